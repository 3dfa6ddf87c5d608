#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_http_server.h"

namespace velmor::testing {

// A stand-in game server on 127.0.0.1 (a TestHttpServer underneath): it serves the routes of
// the game's client with state of its own, while scripted replies (http().reply) take
// precedence per route, for misbehaviour. Routes served:
//   GET  /v1/health                 {"ok": true}
//   GET  /v1/profile                {"profile": ...} for a known bearer token, else 401
//   POST /v1/auth/logout            {"ok": true}
//   GET  /v1/campaign/catalog       the catalogue set with set_catalog (404 until then)
//   GET/POST /v1/profile/progress   the player's rows, merged upwards by POST {"completed"}
//   POST /v1/profile/playtime       running totals per attempt id
// Every request is recorded (http().requests()).
class TestGameServer {
 public:
  using Json = nlohmann::json;

  TestGameServer();
  ~TestGameServer();
  TestGameServer(const TestGameServer&) = delete;
  TestGameServer& operator=(const TestGameServer&) = delete;

  bool start();
  std::string base_url() const { return _http.base_url(); }
  TestHttpServer& http() { return _http; }

  // A signed-in player: `token` (43 characters) names `profile` (with its 24-character "id").
  void add_player(const std::string& token, Json profile);
  void set_catalog(Json catalog);
  // The progress rows the server holds for a player id.
  Json progress_of(const std::string& player_id) const;
  void set_progress(const std::string& player_id, Json rows);
  // The last "active_seconds" received per attempt id.
  std::map<std::string, int64_t> playtime() const;

  // A well-formed token or id for tests: `length` characters made from `seed`.
  static std::string word(char seed, size_t length);

 private:
  struct State;
  HttpReply serve(const RecordedRequest& request);

  TestHttpServer _http;
  std::unique_ptr<State> _state;
};

// Requests recorded for one path (in order).
std::vector<RecordedRequest> requests_to(const TestHttpServer& server, const std::string& path);

}  // namespace velmor::testing
