#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_fakes.h"
#include "support/fake_http_client.h"
#include "support/test_support.h"

namespace velmor::testing {

// The controller on a fake HTTP client and a fake clock: the test answers every request by
// hand and moves time with frames.
class CompetitionUnit : public ::testing::Test {
 protected:
  static constexpr const char* BASE = "https://game.example";
  const std::string TOKEN = std::string(43, 't');
  const std::string PLAYER = std::string(24, 'p');

  void SetUp() override {
    files::set_user_data_dir_override(dir.path());
    ::setenv("VELMOR_API_URL", BASE, 1);
    competition = tree.root()->make_child<Competition>(http);
    record_screens(*competition, log);
  }
  void TearDown() override {
    tree.root()->free_children();
    ::unsetenv("VELMOR_API_URL");
    files::set_user_data_dir_override({});
  }

  void frame(double dt = 1.0 / 60.0) { tree.process_frame(dt); }
  // Runs frames of dt for `seconds` of clock time.
  void pass(double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
  }
  void sign_in() {
    ASSERT_TRUE(client().adopt({{"token", TOKEN}, {"profile", {{"id", PLAYER}}}}));
    frame();
  }
  CompetitionClient& client() { return competition->client(); }
  RecordingScreen* screen() { return dynamic_cast<RecordingScreen*>(competition->screen()); }

  // The route of request i (the address without the server part) and its body.
  std::string route(size_t i) const { return http.sent.at(i).request.url.substr(strlen(BASE)); }
  Json body(size_t i) const { return *json::parse(http.sent.at(i).request.body); }
  std::string header(size_t i, const std::string& name) const {
    for (const auto& [key, value] : http.sent.at(i).request.headers) {
      if (key == name) return value;
    }
    return {};
  }
  bool answered(size_t i) const { return http.sent.at(i).exchange->done(); }
  void reply(size_t i, int status, const Json& data) {
    http.reply(i, status, data.dump());
    frame();
    frame();
  }
  // Requests not answered yet whose route begins with `prefix`.
  size_t open_requests(const std::string& prefix = "") const {
    size_t n = 0;
    for (size_t i = 0; i < http.sent.size(); ++i) {
      if (!answered(i) && route(i).rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  // The newest request to a route prefix.
  size_t last_to(const std::string& prefix) const {
    for (size_t i = http.sent.size(); i-- > 0;) {
      if (route(i).rfind(prefix, 0) == 0) return i;
    }
    ADD_FAILURE() << "no request to " << prefix;
    return 0;
  }
  size_t count_to(const std::string& prefix) const {
    size_t n = 0;
    for (size_t i = 0; i < http.sent.size(); ++i) n += route(i).rfind(prefix, 0) == 0;
    return n;
  }
  // Answers the health probe that is waiting.
  void answer_probe(const Json& capabilities = Json::object()) {
    reply(last_to("/v1/health"), 200, capabilities);
  }

  template <typename T>
  void run(Task<T> task, std::optional<T>& out) {
    tree.start(store(std::move(task), &out));
  }
  template <typename T>
  static Task<void> store(Task<T> task, std::optional<T>* out) {
    T value = co_await task;
    *out = std::move(value);
  }

  TempDir dir;
  FakeHttpClient http;
  SceneTree tree;
  Competition* competition = nullptr;
  ScreenLog log;
};

}  // namespace velmor::testing
