#include "dev_seed.h"

#include <ctime>

#include "support/test_game_server.h"

namespace velmor::dev {

namespace {

struct Player {
  const char* name;
  char seed;
  bool public_card;
  int skill;  // higher plays better
};

const Player PLAYERS[] = {
    {"Rita Moura", 'r', true, 9},  {"Tiago Reis", 't', false, 8}, {"Lia Fontes", 'l', true, 7},
    {"Caio Nunes", 'c', true, 6},  {"Duda Prates", 'd', true, 5}, {"Enzo Sales", 'e', true, 4},
    {"Gabi Torres", 'g', true, 3}, {"Iara Campos", 'i', true, 2},
};

std::string day_of(int64_t seconds) {
  char day[16];
  std::time_t t = static_cast<std::time_t>(seconds);
  std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&t));
  return day;
}

}  // namespace

const std::vector<DevSeed::Account>& DevSeed::accounts() {
  static const std::vector<Account> list = {
      {"rita@velmor.dev", "velmor-dev-1", "Rita Moura"},
      {"tiago@velmor.dev", "velmor-dev-2", "Tiago Reis"},
      {"lia@velmor.dev", "velmor-dev-3", "Lia Fontes"},
  };
  return list;
}

Json DevSeed::capabilities() {
  return {{"registration", "email"},      {"terms_version", "2026-01"},
          {"email_recovery", true},       {"email_code_length", 6},
          {"social_handoff", false},      {"social_auth", Json::object()},
          {"social_profile_link", false}, {"google_android_native", false},
          {"campaign_progress", true},    {"map_boards", Json::array()}};
}

void DevSeed::plant(testing::TestGameServer& server, const std::vector<std::string>& map_ids) {
  server.set_capabilities(capabilities());
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const Player& p : PLAYERS) {
    std::string id = testing::TestGameServer::word(p.seed, 24);
    Json profile = {{"id", id}, {"display_name", p.name}, {"deletion_available", true}};
    for (const Account& a : accounts()) {
      if (std::string(a.name) == p.name) {
        profile["email"] = a.email;
        server.add_account(a.email, a.password, profile);
      }
    }
    Json rankings = Json::array();
    int rank = 1;
    for (const Player& other : PLAYERS) {
      if (other.skill > p.skill) ++rank;
    }
    for (size_t m = 0; m < map_ids.size(); ++m) {
      std::string board = "map:" + map_ids[m];
      int64_t score = 900 + 45 * p.skill - 17 * static_cast<int64_t>(m);
      server.add_score(board, {{"profile_id", id},
                               {"display_name", p.name},
                               {"score", score},
                               {"ticks", 140 - 6 * p.skill + 3 * static_cast<int64_t>(m)},
                               {"stars", 2 + p.skill / 3},
                               {"deliveries", 1}});
      if (m < 2) rankings.push_back({{"board", board}, {"score", score}, {"rank", rank}});
    }
    int64_t last = now - 3600 * (10 - p.skill);
    server.set_card(
        id, {{"display_name", p.name},
             {"account_type", p.skill >= 8 ? "gold" : "common"},
             {"privacy", {{"public_profile", p.public_card}, {"show_last_login", true}}},
             {"last_login", last},
             {"last_login_day", day_of(last)},
             {"progress", {{"total", 18}, {"completed", p.skill + 3}, {"stars", 3 * p.skill}}},
             {"rankings", rankings}});
    server.set_summary(id, {{"classic_maps", p.skill + 3},
                            {"classic_stars", 3 * p.skill},
                            {"endless_points", 400 * p.skill},
                            {"endless_deliveries", p.skill}});
  }
}

}  // namespace velmor::dev
