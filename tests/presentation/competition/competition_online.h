#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/translation_server.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_fakes.h"
#include "support/online_test_world.h"

namespace velmor::testing {

// The controller against the local test game server over real sockets, with a recording screen
// and a recording URL opener.
class CompetitionOnline : public ::testing::Test {
 protected:
  CompetitionOnline() : api(world.server.base_url()) {}

  void SetUp() override {
    competition = world.tree.root()->make_child<Competition>(world.http);
    record_screens(*competition, log);
    competition->handoff_services.open_url = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  void TearDown() override { world.tree.root()->free_children(); }

  CompetitionClient& client() { return competition->client(); }
  RecordingScreen* screen() { return dynamic_cast<RecordingScreen*>(competition->screen()); }
  Json shown() const { return log.last_values(); }
  std::string notice() const { return competition->notice(); }

  // Frames until nothing is in flight for the screen (and a few more for what follows).
  void idle() {
    world.settle(2);
    // Card requests do not make the screen busy; they are waited for too.
    ASSERT_TRUE(world.frames_until([this] {
      Json shown = competition->snapshot().values;
      return !competition->busy() && !shown.value("card_busy", false) &&
             shown.value("card_status", "") != "loading";
    }));
    world.settle();
  }
  // Opens a section and waits for its health probe.
  void open(const std::string& section) {
    competition->open(section);
    idle();
  }
  void act(const std::string& kind, const Json& payload = Json::object()) {
    ASSERT_NE(screen(), nullptr) << kind;
    screen()->act(kind, payload);
    idle();
  }
  size_t count(const std::string& method, const std::string& path) {
    size_t n = 0;
    for (const auto& r : world.server.http().requests()) n += r.method == method && r.path == path;
    return n;
  }
  Json last_body(const std::string& path) {
    auto sent = requests_to(world.server.http(), path);
    return sent.empty() ? Json() : Json::parse(sent.back().body);
  }
  // A verified e-mail account and its 24-character id.
  Json add_account(const std::string& email, const std::string& password, char seed = 'a') {
    Json profile = {{"id", TestGameServer::word(seed, 24)},
                    {"display_name", "Rui"},
                    {"email", email},
                    {"deletion_available", true}};
    world.server.add_account(email, password, profile);
    return profile;
  }

  OnlineTestWorld world;
  ApiUrl api;
  Competition* competition = nullptr;
  ScreenLog log;
  std::vector<std::string> opened;
};

}  // namespace velmor::testing
