#include "support/test_game_server.h"

#include <algorithm>
#include <mutex>

namespace velmor::testing {

struct TestGameServer::State {
  mutable std::mutex mutex;
  std::map<std::string, Json> players;  // token -> profile
  Json catalog;
  std::map<std::string, Json> progress;  // player id -> rows
  std::map<std::string, int64_t> playtime;
};

TestGameServer::TestGameServer() : _state(std::make_unique<State>()) {
  _http.set_fallback([this](const RecordedRequest& request) { return serve(request); });
}

TestGameServer::~TestGameServer() { _http.stop(); }

bool TestGameServer::start() { return _http.start(); }

std::string TestGameServer::word(char seed, size_t length) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    out += alphabet[(static_cast<unsigned char>(seed) * 7 + i * 13) % alphabet.size()];
  }
  return out;
}

void TestGameServer::add_player(const std::string& token, Json profile) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->players[token] = std::move(profile);
}

void TestGameServer::set_catalog(Json catalog) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->catalog = std::move(catalog);
}

TestGameServer::Json TestGameServer::progress_of(const std::string& player_id) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  auto it = _state->progress.find(player_id);
  return it == _state->progress.end() ? Json::object() : it->second;
}

void TestGameServer::set_progress(const std::string& player_id, Json rows) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->progress[player_id] = std::move(rows);
}

std::map<std::string, int64_t> TestGameServer::playtime() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->playtime;
}

HttpReply TestGameServer::serve(const RecordedRequest& request) {
  auto unauthorized = HttpReply::unauthorized();
  std::lock_guard<std::mutex> lock(_state->mutex);
  std::string bearer = request.header("Authorization");
  const Json* profile = nullptr;
  if (bearer.rfind("Bearer ", 0) == 0) {
    auto it = _state->players.find(bearer.substr(7));
    if (it != _state->players.end()) profile = &it->second;
  }
  Json body = Json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
  const std::string key = request.method + " " + request.path;

  if (key == "GET /v1/health") return HttpReply::json(200, R"({"ok":true})");
  if (key == "POST /v1/auth/logout") return HttpReply::json(200, R"({"ok":true})");
  if (key == "GET /v1/campaign/catalog") {
    if (_state->catalog.is_null()) return HttpReply::json(404, R"({"error":"not_found"})");
    return HttpReply::json(200, _state->catalog.dump());
  }
  if (key == "GET /v1/profile") {
    if (!profile) return unauthorized;
    return HttpReply::json(200, Json{{"profile", *profile}}.dump());
  }
  if (request.path == "/v1/profile/progress" &&
      (request.method == "GET" || request.method == "POST")) {
    if (!profile) return unauthorized;
    Json& rows = _state->progress[profile->value("id", "")];
    if (!rows.is_object()) rows = Json::object();
    if (request.method == "POST") {
      if (!body.is_object() || !body.contains("completed") || !body["completed"].is_object()) {
        return HttpReply::json(422, R"({"error":"invalid_input"})");
      }
      for (const auto& [map, stars] : body["completed"].items()) {
        int64_t held = rows.value(map, int64_t{-1});
        rows[map] = std::max<int64_t>(held, stars.get<int64_t>());
      }
    }
    return HttpReply::json(200, Json{{"completed", rows}}.dump());
  }
  if (key == "POST /v1/profile/playtime") {
    if (!profile) return unauthorized;
    if (!body.is_object() || !body.contains("attempts") || !body["attempts"].is_array()) {
      return HttpReply::json(422, R"({"error":"invalid_input"})");
    }
    for (const Json& attempt : body["attempts"]) {
      _state->playtime[attempt.value("id", "")] = attempt.value("active_seconds", int64_t{0});
    }
    return HttpReply::json(200, R"({"ok":true})");
  }
  return HttpReply::json(404, R"({"error":"not_found"})");
}

std::vector<RecordedRequest> requests_to(const TestHttpServer& server, const std::string& path) {
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& request : server.requests()) {
    if (request.path == path) out.push_back(request);
  }
  return out;
}

}  // namespace velmor::testing
