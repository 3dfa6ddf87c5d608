/*
 * Builds the fixed data a new development server opens with: accounts, player cards, standings,
 * weekly routes and a campaign catalogue. Most figures of a planted player are computed from one
 * skill number, so cards, summaries and boards agree with each other. plant writes into the server
 * it is given, while the other functions return values for the caller to install.
 */
#include "dev_seed.h"

#include <ctime>

#include "persistence/campaign_catalog_rules.h"
#include "support/test_game_server.h"

namespace velmor::dev {

namespace {

// The seed is all that tells one player's id from another's, so each row needs its own letter, and
// 'x' is taken by the developer account. Skills must differ too, or two players would share a
// rank, and 26 is the top: it gives all 18 maps completed.
struct Player {
  const char* name;
  char seed;
  bool public_card;
  int skill;  // higher plays better
};

// Ordered from the best: Rita leads, Tiago is fifth (a private card), Lia is 22nd, off the first
// page of twenty.
const Player PLAYERS[] = {
    {"Rita Moura", 'r', true, 26},  {"Caio Nunes", 'c', true, 25},  {"Duda Prates", 'd', true, 24},
    {"Enzo Sales", 'e', true, 23},  {"Tiago Reis", 't', false, 22}, {"Gabi Torres", 'g', true, 21},
    {"Iara Campos", 'i', true, 20}, {"Joao Pires", 'j', true, 19},  {"Katia Rocha", 'k', true, 18},
    {"Leo Barros", 'l', true, 17},  {"Nina Castro", 'o', true, 16}, {"Otto Vidal", 'q', true, 15},
    {"Paula Sena", 'p', true, 14},  {"Quim Araujo", 'a', true, 13}, {"Rosa Teles", 's', true, 12},
    {"Saulo Dias", 'w', true, 11},  {"Teo Lins", 'f', true, 10},    {"Uma Faria", 'u', true, 9},
    {"Vera Cunha", 'v', true, 8},   {"Davi Neves", 'n', true, 7},   {"Ana Paz", 'b', true, 6},
    {"Lia Fontes", 'L', true, 5},   {"Beto Ramos", 'h', true, 4},   {"Cris Melo", 'm', true, 3},
    {"Dora Lima", 'y', true, 2},    {"Ivo Rangel", 'z', true, 1},
};

std::string day_of(int64_t seconds) {
  char day[16];
  std::time_t t = static_cast<std::time_t>(seconds);
  std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&t));
  return day;
}

constexpr int64_t FIRST_WEEK = 1796612400;  // Monday 7 December 2026, 03:00 UTC
constexpr int64_t WEEK = 7 * 86400;

// Seeds stay between 100000 and 999999: week 0 gives 642817, and week 1 gives 336534 after 1136534
// wraps at 900000. The step shares no factor with 900000, so no seed returns before 900000 weeks
// have passed.
Json week_route(int64_t week) {
  const int64_t starts = FIRST_WEEK + week * WEEK;
  // The id is the Monday's date; the seeds differ from week to week.
  return {{"id", day_of(starts)},
          {"seed", 100000 + (542817 + week * 593717) % 900000},
          {"layout_version", 3},
          {"starts_at", starts},
          {"ends_at", starts + WEEK}};
}

}  // namespace

Json DevSeed::weekly_routes(int64_t now) {
  // Division rounds toward zero, so without this check the last days before the first week would
  // already count as week 0.
  if (now < FIRST_WEEK) return Json();
  const int64_t current = (now - FIRST_WEEK) / WEEK;
  Json history = Json::array();
  // Ten days after the first start, current is 1, so the history holds week 0 alone and total is
  // 1.
  for (int64_t week = current - 1; week >= 0; --week) history.push_back(week_route(week));
  const auto total = static_cast<int64_t>(history.size());
  return {{"current", week_route(current)}, {"history", history}, {"total", total}, {"now", now}};
}

// The names must match rows of PLAYERS letter for letter: plant finds an account's player by name,
// and an account without a match would not be added.
const std::vector<DevSeed::Account>& DevSeed::accounts() {
  static const std::vector<Account> list = {
      {"rita@velmor.dev", "velmor-dev-1", "Rita Moura"},
      {"tiago@velmor.dev", "velmor-dev-2", "Tiago Reis"},
      {"lia@velmor.dev", "velmor-dev-3", "Lia Fontes"},
  };
  return list;
}

const DevSeed::Account& DevSeed::developer() {
  static const Account account = {"nara@velmor.dev", "velmor-dev-4", "Nara Duarte"};
  return account;
}

Json DevSeed::catalog(const Json& campaign_levels, const Json& exclusive_mode_maps) {
  CampaignCatalogRules::Structure structure =
      CampaignCatalogRules::exclusive_structure(campaign_levels, exclusive_mode_maps)
          .value_or(CampaignCatalogRules::legacy_structure(campaign_levels));
  return {{"revision", 1},
          {"maps", campaign_levels},
          {"ranked_disabled", Json::array()},
          {"chapters", structure.chapters},
          {"placements", structure.placements}};
}

// The code length has to agree with short_code in main.cpp, which makes one character from each of
// six random bytes.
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
    // Rank is one more than the number of players with higher skill. One rank serves every map,
    // because the deduction per map is the same for all players and leaves their order alone.
    for (const Player& other : PLAYERS) {
      if (other.skill > p.skill) ++rank;
    }
    for (size_t m = 0; m < map_ids.size(); ++m) {
      std::string board = "map:" + map_ids[m];
      // Rita, at 26, gets 600 + 650 = 1250 on the first map and 1233 on the second.
      int64_t score = 600 + 25 * p.skill - 17 * static_cast<int64_t>(m);
      server.add_score(board, {{"profile_id", id},
                               {"display_name", p.name},
                               {"score", score},
                               {"ticks", 200 - 4 * p.skill + 3 * static_cast<int64_t>(m)},
                               {"stars", 1 + p.skill / 6},
                               {"deliveries", 1}});
      if (m < 2) rankings.push_back({{"board", board}, {"score", score}, {"rank", rank}});
    }
    // Skill 26 was last seen one hour ago and skill 1 twenty-six hours ago; a skill above 27 would
    // put the login in the future.
    int64_t last = now - 3600 * (27 - p.skill);
    server.set_card(
        id,
        {{"display_name", p.name},
         {"account_type", p.skill >= 22 ? "gold" : "common"},
         {"privacy", {{"public_profile", p.public_card}, {"show_last_login", true}}},
         {"last_login", last},
         {"last_login_day", day_of(last)},
         {"progress", {{"total", 18}, {"completed", p.skill * 18 / 26}, {"stars", 2 * p.skill}}},
         {"rankings", rankings}});
    // These totals repeat the formulas of the card's progress, so both must change together.
    // Integer division gives Lia, at 5, 90 / 26 = 3 maps.
    server.set_summary(id, {{"classic_maps", p.skill * 18 / 26},
                            {"classic_stars", 2 * p.skill},
                            {"endless_points", 400 * p.skill},
                            {"endless_deliveries", p.skill}});
  }
  const Account& dev = developer();
  std::string dev_id = testing::TestGameServer::word('x', 24);
  server.add_account(dev.email, dev.password,
                     {{"id", dev_id},
                      {"display_name", dev.name},
                      {"email", dev.email},
                      {"account_type", "devMaster"},
                      {"deletion_available", true}});
  server.set_card(dev_id, {{"display_name", dev.name},
                           {"account_type", "devMaster"},
                           {"privacy", {{"public_profile", true}, {"show_last_login", true}}},
                           {"last_login", now},
                           {"last_login_day", day_of(now)},
                           {"rankings", Json::array()}});
  server.set_summary(dev_id, {{"classic_maps", 0}, {"classic_stars", 0}});
}

}  // namespace velmor::dev
