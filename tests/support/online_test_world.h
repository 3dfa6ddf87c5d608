#pragma once
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/net/curl_http_client.h"
#include "support/frame_pump.h"
#include "support/test_game_server.h"
#include "support/test_support.h"

namespace velmor::testing {

// Sets VELMOR_API_URL for the life of the object (unset afterwards).
class ApiUrl {
 public:
  explicit ApiUrl(const std::string& value) { ::setenv("VELMOR_API_URL", value.c_str(), 1); }
  ~ApiUrl() { ::unsetenv("VELMOR_API_URL"); }
  ApiUrl(const ApiUrl&) = delete;
  ApiUrl& operator=(const ApiUrl&) = delete;
};

template <typename T>
Task<void> store_result(Task<T> task, std::optional<T>* out) {
  T value = co_await task;
  *out = std::move(value);
}

inline Task<void> mark_done(Task<void> task, bool* done) {
  co_await task;
  *done = true;
}

// Everything an online test needs over real sockets: a user data folder of its own, the
// engine's HTTP client on a scene tree, and the test game server on 127.0.0.1. Members are
// declared so the tree (and its waiting routines) goes before the HTTP client.
struct OnlineTestWorld {
  TempDir dir;
  CurlHttpClient http;
  SceneTree tree;
  TestGameServer server;

  OnlineTestWorld() {
    files::set_user_data_dir_override(dir.path());
    http.attach(tree);
    server.start();
  }
  ~OnlineTestWorld() { files::set_user_data_dir_override({}); }

  // Runs the routine to its end (frames of 1/60 s; wall time at most max_seconds).
  template <typename T>
  std::optional<T> await(Task<T> task, double max_seconds = 10.0) {
    std::optional<T> out;
    tree.start(store_result(std::move(task), &out));
    run_frames_until(
        tree, [&] { return out.has_value(); }, max_seconds);
    return out;
  }
  bool await(Task<void> task, double max_seconds = 10.0) {
    bool done = false;
    tree.start(mark_done(std::move(task), &done));
    run_frames_until(
        tree, [&] { return done; }, max_seconds);
    return done;
  }
  bool frames_until(const std::function<bool()>& done, double max_seconds = 10.0) {
    return run_frames_until(tree, done, max_seconds);
  }
  // A few frames, so deferred calls and quick replies land.
  void settle(int frames = 5) {
    for (int i = 0; i < frames; ++i) tree.process_frame(1.0 / 60.0);
  }
};

}  // namespace velmor::testing
