/*
 * Plays the game's online service in memory: accounts, profiles, the campaign catalogue, progress,
 * leaderboards, runs and sign-in through outside providers. Requests arrive at serve() through the
 * HTTP server's fallback. It takes the one mutex, finds the profile behind the bearer token and
 * parses the body, then answers the simpler routes itself and passes the others to edit_campaign()
 * or serve_competition() with the lock still held. The setters and getters take the same lock, so
 * a test can use them while requests are served. The data lives in State, and export_state() and
 * import_state() carry a part of it as JSON.
 */
#include "support/test_game_server.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <set>

namespace velmor::testing {

// The methods in here take no lock: their caller must already hold the mutex.
struct TestGameServer::State {
  // serve() holds this for the whole request, calls to campaign_check, verifier, code_source and
  // mailer included. The mutex is not recursive, so such a callback must not call a TestGameServer
  // method that locks, card_of() for example, or the request would wait for itself.
  mutable std::mutex mutex;
  // Each token has its own copy of the profile, so an account signed in twice has two entries
  // here. Deleting a player therefore goes through the map by player id.
  std::map<std::string, Json> players;  // token -> profile
  Json catalog;

  // The atelier's campaign editing by a developer account ("devMaster"): POST
  // /v1/campaign/chapters {"title"} and PUT /v1/campaign/maps/ID {"map"?, "placements"?}, each
  // with "expected_revision", which must be the catalogue's; every change raises the revision.
  HttpReply edit_campaign(const RecordedRequest& request, const Json& body, const Json* profile);
  std::function<bool(const Json&)> campaign_check;
  std::map<std::string, Json> progress;  // player id -> rows
  // Keyed by attempt id, not by player. An attempt sent again replaces its seconds instead of
  // adding to them.
  std::map<std::string, int64_t> playtime;

  // the competition
  struct Account {
    PasswordHash password;  // empty until the account has a password
    Json profile;
    bool verified = true;
    // One code serves both for verifying the address and for resetting the password.
    std::string code;
  };
  std::function<std::string()> code_source;
  std::function<void(const std::string&, const std::string&, const std::string&)> mailer;
  // Merged into the health reply, where a key of the same name replaces the reply's own.
  Json capabilities = Json::object();
  std::map<std::string, Account> accounts;  // by e-mail
  bool registration_verifies = false;
  std::set<std::string> issued;  // tokens handed out by a sign-in
  std::vector<std::string> logged_out;
  std::map<std::string, Json> summaries, cards;  // by player id
  // The key is the board's name, with "@" and the season added for a season's board, such as
  // endless@S1. Rows stay in the order they came; sorting is done on a copy when a page is asked
  // for.
  std::map<std::string, std::vector<Json>> boards;
  std::map<std::string, int64_t> period_ends;
  std::function<Json(const Json&, const Json&)> verifier;
  // Run id to its ticket, player and status. Finishing a run adds its events and verdict and moves
  // the status from reserved to verified or rejected.
  Json runs = Json::object();
  Json seasons;
  std::vector<Json> feedback;
  std::string provider_secret;
  Json provider_profile;
  std::map<std::string, Json> provider_tickets;  // ticket -> {"provider", "link"}
  std::set<std::string> nonces;
  int counter = 0;

  // With the counter at 0, ('P', 24) gives P1 followed by 22 letters r. The filler is not a digit,
  // so counts 1 and 11 cannot end up as the same word. The counter is shared by the kinds, so a
  // run made after player P1 starts with R2.
  std::string next_word(char kind, size_t length) {
    std::string out = std::string(1, kind) + std::to_string(++counter);
    out.resize(length, kind == 'T' ? 't' : kind == 'N' ? 'n' : 'r');
    return out;
  }
  // A bearer token nobody can guess from the ones before it.
  static std::string random_token() {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    unsigned char bytes[43];
    RAND_bytes(bytes, sizeof bytes);
    std::string out;
    // The alphabet has 64 characters and 256 is a multiple of 64, so the remainder favours none of
    // them. Each character carries 6 bits.
    for (unsigned char b : bytes) out += alphabet[b % alphabet.size()];
    return out;
  }
  Json sign_in(const Json& profile) {
    // Earlier tokens of the same player are left alone, so one account can be signed in from
    // several devices at once.
    std::string token = random_token();
    players[token] = profile;
    issued.insert(token);
    // The card tells when the player last came in.
    auto card = cards.find(profile.value("id", ""));
    if (card != cards.end()) {
      int64_t now = static_cast<int64_t>(std::time(nullptr));
      // Both forms are stored because they are shown to different people: the owner's card has the
      // exact time, while another player gets at most the day, which is taken in UTC.
      card->second["last_login"] = now;
      char day[16];
      std::time_t t = static_cast<std::time_t>(now);
      std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&t));
      card->second["last_login_day"] = day;
    }
    return Json{{"token", token}, {"profile", profile}};
  }
  // Without a source the code is the same for each account, so a test can type it without reading
  // any mail.
  std::string new_code() { return code_source ? code_source() : std::string("ABCDEF"); }
  void mail(const std::string& email, const char* purpose, const std::string& code) {
    if (mailer) mailer(email, purpose, code);
  }
  // A new account's own card and summary, so its profile page has something to show.
  void start_records(const Json& profile) {
    std::string id = profile.value("id", "");
    if (id.empty()) return;
    // A card or summary already held for this id is kept as it is.
    if (!cards.count(id)) {
      cards[id] = {{"display_name", profile.value("display_name", "")},
                   {"account_type", "common"},
                   {"privacy", {{"public_profile", true}, {"show_last_login", true}}},
                   {"rankings", Json::array()}};
    }
    if (!summaries.count(id)) summaries[id] = {{"classic_maps", 0}, {"classic_stars", 0}};
  }
};

TestGameServer::TestGameServer() : _state(std::make_unique<State>()) {
  _http.set_fallback([this](const RecordedRequest& request) { return serve(request); });
}

// The HTTP server is stopped before the members are destroyed, since a request being served
// reaches _state through the captured this.
TestGameServer::~TestGameServer() { _http.stop(); }

bool TestGameServer::start(int port) { return _http.start(port); }

// Makes a random salt and derives a key from the password with PBKDF2 and SHA-256, both returned
// as hex. The derivation is fed the hex text of the salt, 32 characters, not its 16 bytes. That
// way password_matches() can use the held string without decoding it.
TestGameServer::PasswordHash TestGameServer::hash_password(const std::string& password) {
  // This must equal the count in password_matches(). Changing one alone would make each held
  // password fail, and changing both does the same to passwords from an earlier export.
  static constexpr int ROUNDS = 20000;
  unsigned char salt[16];
  RAND_bytes(salt, sizeof salt);
  auto hex = [](const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
      // The high four bits come first, so the byte 0x3f becomes "3f" and a 32-byte key becomes 64
      // characters.
      out += digits[data[i] >> 4];
      out += digits[data[i] & 15];
    }
    return out;
  };
  PasswordHash out;
  out.salt = hex(salt, sizeof salt);
  unsigned char key[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(out.salt.data()),
                    static_cast<int>(out.salt.size()), ROUNDS, EVP_sha256(), sizeof key, key);
  out.hash = hex(key, sizeof key);
  return out;
}

bool TestGameServer::password_matches(const PasswordHash& held, const std::string& password) {
  // An empty hash marks an account made by e-mail that has no password yet. No password matches
  // it, not even an empty one.
  if (held.hash.empty()) return false;
  static constexpr int ROUNDS = 20000;
  unsigned char key[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(held.salt.data()),
                    static_cast<int>(held.salt.size()), ROUNDS, EVP_sha256(), sizeof key, key);
  static const char* digits = "0123456789abcdef";
  std::string hash;
  for (unsigned char b : key) {
    hash += digits[b >> 4];
    hash += digits[b & 15];
  }
  return hash == held.hash;
}

// The same seed and length give the same word, so a test can name a token in two places without
// storing it. For 'A', which is 65, the first index is 455 % 64 = 7, the letter H, and the second
// is 468 % 64 = 20, the letter U.
std::string TestGameServer::word(char seed, size_t length) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    out += alphabet[(static_cast<unsigned char>(seed) * 7 + i * 13) % alphabet.size()];
  }
  return out;
}

// The token is not entered in issued, so a logout with it is recorded but does not end it. A token
// from sign_in() stops working at logout.
void TestGameServer::add_player(const std::string& token, Json profile) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->players[token] = std::move(profile);
}

void TestGameServer::set_catalog(Json catalog) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->catalog = std::move(catalog);
}

TestGameServer::Json TestGameServer::catalog() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->catalog;
}

void TestGameServer::set_campaign_check(std::function<bool(const Json&)> check) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->campaign_check = std::move(check);
}

// A player without progress gives an empty object, not null, and the lookup adds no entry.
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

// Edits a copy of the catalogue and stores it only at the end, so a refusal at any step leaves the
// held one untouched. The order of the checks decides which error a client sees: signed in,
// developer account, a catalogue to edit, the revision, then the edit itself and last
// campaign_check on the whole result.
HttpReply TestGameServer::State::edit_campaign(const RecordedRequest& request, const Json& body,
                                               const Json* profile) {
  if (!profile) return HttpReply::unauthorized();
  if (profile->value("account_type", "") != "devMaster")
    return HttpReply::json(403, R"({"ok":false,"error":"dev_master_required"})");
  if (!catalog.is_object()) return HttpReply::json(404, R"({"ok":false,"error":"not_found"})");
  // Guards against two editors working from the same copy. If both read revision 7, the first
  // change makes it 8, and the second, still sending 7, gets a 409 instead of overwriting the
  // first.
  if (!body.is_object() || !body.contains("expected_revision") ||
      body["expected_revision"] != catalog.value("revision", Json())) {
    return HttpReply::json(409, R"({"ok":false,"error":"revision_conflict"})");
  }
  Json next = catalog;
  Json reply = {{"ok", true}};
  if (request.path == "/v1/campaign/chapters") {
    std::string title =
        body.value("title", Json()).is_string() ? body["title"].get<std::string>() : std::string();
    if (title.find_first_not_of(' ') == std::string::npos)
      return HttpReply::json(422, R"({"ok":false,"error":"invalid_chapter"})");
    int64_t id = 0;
    // The new id is one above the highest integer id, so chapters 1 and 5 are followed by 6 and a
    // gap is not filled. Its order comes from the count instead and would be 3. With no chapters
    // both are 1.
    for (const Json& chapter : next["chapters"])
      id = std::max<int64_t>(
          id, chapter.value("id", Json(0)).is_number_integer() ? chapter["id"].get<int64_t>() : 0);
    Json chapter = {{"id", id + 1}, {"title", title}, {"order", next["chapters"].size() + 1}};
    next["chapters"].push_back(chapter);
    reply["chapter"] = chapter;
  } else {
    std::string id = request.path.substr(std::string("/v1/campaign/maps/").size());
    bool known = false;
    // The map is replaced here before its own checks below. That is harmless, because a refused
    // body is dropped together with the copy.
    for (Json& map : next["maps"]) {
      if (map.value("id", "") != id) continue;
      known = true;
      if (body.contains("map")) map = body["map"];
    }
    // A known id is replaced and an unknown one added, as long as the map names the same id as the
    // path. Without a map in the body the id must be known, and only its placements can change.
    if (body.contains("map")) {
      if (!body["map"].is_object() || body["map"].value("id", "") != id)
        return HttpReply::json(422, R"({"ok":false,"error":"invalid_campaign_map"})");
      if (!known) next["maps"].push_back(body["map"]);
    } else if (!known) {
      return HttpReply::json(404, R"({"ok":false,"error":"invalid_campaign_map"})");
    }
    // The list replaces this map's links as a whole: its old ones are dropped, those of other maps
    // stay, and the new ones are appended. An empty list removes the map from the campaign's
    // chapters, while leaving the key out changes no link.
    if (body.contains("placements")) {
      const std::set<std::string> modes = {"classic", "oneshot", "delivery_window"};
      Json kept = Json::array();
      for (const Json& placement : next["placements"]) {
        if (placement.value("map_id", "") != id) kept.push_back(placement);
      }
      const auto refused = [] {
        return HttpReply::json(422, R"({"ok":false,"error":"invalid_placements"})");
      };
      if (!body["placements"].is_array()) return refused();
      for (const Json& link : body["placements"]) {
        // Checked before anything is read of it: a link of another shape is refused, never
        // thrown on.
        if (!link.is_object() || !link.contains("mode") || !link["mode"].is_string() ||
            !modes.count(link["mode"].get<std::string>()))
          return refused();
        bool chapter_known = false;
        for (const Json& chapter : next["chapters"])
          chapter_known =
              chapter_known || chapter.value("id", Json()) == link.value("chapter_id", Json());
        if (!chapter_known) return refused();
        int64_t order = 1;
        for (const Json& placement : kept) {
          if (placement.value("mode", "") == link["mode"] &&
              placement.value("chapter_id", Json()) == link["chapter_id"])
            ++order;
        }
        kept.push_back({{"map_id", id},
                        {"mode", link["mode"]},
                        {"chapter_id", link["chapter_id"]},
                        {"order", order}});
      }
      next["placements"] = kept;
    }
    reply["map_id"] = id;
  }
  next["revision"] = next.value("revision", int64_t{0}) + 1;
  // The check sees the complete new catalogue with its revision already raised, just as clients
  // would receive it.
  if (campaign_check && !campaign_check(next)) {
    return HttpReply::json(422, request.path == "/v1/campaign/chapters"
                                    ? R"({"ok":false,"error":"invalid_chapter"})"
                                    : R"({"ok":false,"error":"invalid_campaign_map"})");
  }
  catalog = next;
  reply["revision"] = next["revision"];
  return HttpReply::json(200, reply.dump());
}

HttpReply TestGameServer::serve(const RecordedRequest& request) {
  auto unauthorized = HttpReply::unauthorized();
  std::lock_guard<std::mutex> lock(_state->mutex);
  std::string bearer = request.header("Authorization");
  // Points into players. A std::map keeps its entries in place when others are added, so the
  // pointer survives a sign_in(), but not the removal of its own token.
  const Json* profile = nullptr;
  if (bearer.rfind("Bearer ", 0) == 0) {
    auto it = _state->players.find(bearer.substr(7));
    if (it != _state->players.end()) profile = &it->second;
  }
  // The last argument turns off exceptions: a malformed body becomes a discarded value, which is
  // not an object, so the is_object() checks in the routes catch it. An empty body counts as {}.
  Json body = Json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
  const std::string key = request.method + " " + request.path;

  if (key == "GET /v1/health") {
    Json health = {{"ok", true}};
    health.update(_state->capabilities);
    return HttpReply::json(200, health.dump());
  }
  if (key == "POST /v1/auth/logout") {
    std::string token = bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : "";
    // The token is recorded even when it is empty or unknown, so a test can see exactly what the
    // client sent.
    _state->logged_out.push_back(token);
    if (_state->issued.count(token)) _state->players.erase(token);
    return HttpReply::json(200, R"({"ok":true})");
  }
  if (key == "GET /v1/campaign/catalog") {
    if (_state->catalog.is_null()) return HttpReply::json(404, R"({"error":"not_found"})");
    return HttpReply::json(200, _state->catalog.dump());
  }
  if (key == "POST /v1/campaign/chapters" ||
      (request.method == "PUT" && request.path.rfind("/v1/campaign/maps/", 0) == 0)) {
    return _state->edit_campaign(request, body, profile);
  }
  if (key == "GET /v1/profile") {
    if (!profile) return unauthorized;
    return HttpReply::json(200, Json{{"profile", *profile}}.dump());
  }
  if (request.path == "/v1/profile/progress" &&
      (request.method == "GET" || request.method == "POST")) {
    if (!profile) return unauthorized;
    Json& rows = _state->progress[profile->value("id", "")];
    // A player's first request creates a null entry. It is made an object here so that even the
    // first GET answers with {}.
    if (!rows.is_object()) rows = Json::object();
    if (request.method == "POST") {
      if (!body.is_object() || !body.contains("completed") || !body["completed"].is_object()) {
        return HttpReply::json(422, R"({"error":"invalid_input"})");
      }
      for (const auto& [map, stars] : body["completed"].items()) {
        // Stars only go up: with 2 held, a 1 sent later leaves 2, so results may arrive late or
        // twice. A map not yet held counts as -1, so a finish with 0 stars is stored as well.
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
  return serve_competition(request, body, profile, bearer);
}

// ------------------------------------------------------------------ the competition

void TestGameServer::set_capabilities(Json capabilities) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->capabilities = std::move(capabilities);
}

// An account already held under this address is replaced. Unlike a registration over HTTP, this
// makes no card or summary, so a test that needs them sets them itself.
void TestGameServer::add_account(const std::string& email, const std::string& password,
                                 Json profile, bool verified, const std::string& code) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->accounts[email] = {hash_password(password), std::move(profile), verified, code};
}

void TestGameServer::set_registration_verifies(bool verifies) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->registration_verifies = verifies;
}

// Null for an unknown token, which is also how a test sees that a logout or a deletion ended one.
TestGameServer::Json TestGameServer::profile_of_token(const std::string& token) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  auto it = _state->players.find(token);
  return it == _state->players.end() ? Json() : it->second;
}

std::vector<std::string> TestGameServer::logged_out() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->logged_out;
}

bool TestGameServer::account_exists(const std::string& email) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->accounts.count(email) > 0;
}

void TestGameServer::set_summary(const std::string& player_id, Json summary) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->summaries[player_id] = std::move(summary);
}

void TestGameServer::set_card(const std::string& player_id, Json card) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->cards[player_id] = std::move(card);
}

TestGameServer::Json TestGameServer::card_of(const std::string& player_id) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  auto it = _state->cards.find(player_id);
  return it == _state->cards.end() ? Json() : it->second;
}

void TestGameServer::add_score(const std::string& board, Json row) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->boards[board].push_back(std::move(row));
}

void TestGameServer::set_period_end(const std::string& period, int64_t unix_seconds) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->period_ends[period] = unix_seconds;
}

// The function gets the run's ticket and the events sent by the client. It answers with "ok" and,
// for a good run, the score, ticks, stars and deliveries that go into the leaderboard row.
void TestGameServer::set_verifier(std::function<Json(const Json&, const Json&)> verifier) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->verifier = std::move(verifier);
}

TestGameServer::Json TestGameServer::runs() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->runs;
}

void TestGameServer::set_seasons(Json page) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->seasons = std::move(page);
}

std::vector<TestGameServer::Json> TestGameServer::feedback() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->feedback;
}

// The finish steps compare the client's code, proof or id_token with this secret. The profile is
// the one a successful provider sign-in returns.
void TestGameServer::set_provider_secret(const std::string& secret, Json profile) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->provider_secret = secret;
  _state->provider_profile = std::move(profile);
}

void TestGameServer::set_code_source(std::function<std::string()> source) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->code_source = std::move(source);
}

void TestGameServer::set_mailer(
    std::function<void(const std::string&, const std::string&, const std::string&)> mailer) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->mailer = std::move(mailer);
}

// Passwords leave only as salt and hash. The callbacks cannot be written as JSON, so whoever
// imports the state sets them again. Provider tickets, nonces, the provider's secret and profile
// and the list of logouts are not part of it.
TestGameServer::Json TestGameServer::export_state() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  const State& s = *_state;
  Json accounts = Json::object();
  for (const auto& [email, a] : s.accounts) {
    accounts[email] = {{"salt", a.password.salt},
                       {"hash", a.password.hash},
                       {"profile", a.profile},
                       {"verified", a.verified},
                       {"code", a.code}};
  }
  Json boards = Json::object();
  for (const auto& [board, rows] : s.boards) boards[board] = rows;
  return {{"players", s.players},
          {"catalog", s.catalog},
          {"progress", s.progress},
          {"playtime", s.playtime},
          {"capabilities", s.capabilities},
          {"accounts", accounts},
          {"registration_verifies", s.registration_verifies},
          {"issued", s.issued},
          {"summaries", s.summaries},
          {"cards", s.cards},
          {"boards", boards},
          {"period_ends", s.period_ends},
          {"runs", s.runs},
          {"seasons", s.seasons},
          {"feedback", s.feedback},
          {"counter", s.counter}};
}

// Replaces the exported sections with those in the given state. A section that is missing or of
// the wrong kind counts as empty, so an older or partial export still loads. A wrong type deeper
// inside throws and gives false, with the sections read before it already replaced.
bool TestGameServer::import_state(const Json& state) {
  if (!state.is_object()) return false;
  auto object = [&state](const char* key) -> const Json& {
    // Static because a reference to it is returned and used after the lambda has ended.
    static const Json empty = Json::object();
    auto it = state.find(key);
    return it != state.end() && it->is_object() ? *it : empty;
  };
  auto array = [&state](const char* key) -> const Json& {
    static const Json empty = Json::array();
    auto it = state.find(key);
    return it != state.end() && it->is_array() ? *it : empty;
  };
  try {
    std::lock_guard<std::mutex> lock(_state->mutex);
    State& s = *_state;
    s.players.clear();
    for (const auto& [k, v] : object("players").items()) s.players[k] = v;
    s.catalog = state.value("catalog", Json());
    s.progress.clear();
    for (const auto& [k, v] : object("progress").items()) s.progress[k] = v;
    s.playtime.clear();
    for (const auto& [k, v] : object("playtime").items()) s.playtime[k] = v.get<int64_t>();
    s.capabilities = object("capabilities");
    s.accounts.clear();
    for (const auto& [email, a] : object("accounts").items()) {
      State::Account account;
      account.password = {a.value("salt", ""), a.value("hash", "")};
      account.profile = a.value("profile", Json::object());
      account.verified = a.value("verified", true);
      account.code = a.value("code", "");
      s.accounts[email] = account;
    }
    s.registration_verifies = state.value("registration_verifies", false);
    s.issued.clear();
    for (const Json& token : array("issued")) s.issued.insert(token.get<std::string>());
    s.summaries.clear();
    for (const auto& [k, v] : object("summaries").items()) s.summaries[k] = v;
    s.cards.clear();
    for (const auto& [k, v] : object("cards").items()) s.cards[k] = v;
    s.boards.clear();
    for (const auto& [board, rows] : object("boards").items()) {
      for (const Json& row : rows) s.boards[board].push_back(row);
    }
    s.period_ends.clear();
    for (const auto& [k, v] : object("period_ends").items()) s.period_ends[k] = v.get<int64_t>();
    s.runs = object("runs");
    s.seasons = state.value("seasons", Json());
    s.feedback.clear();
    for (const Json& f : array("feedback")) s.feedback.push_back(f);
    // Restoring the counter lets next_word() go on after the imported ids instead of making them
    // again.
    s.counter = state.value("counter", 0);
  } catch (const Json::exception&) {
    return false;
  }
  return true;
}

// Splits the query of a request target into decoded names and values: /x?a=1&b=x+y gives a = "1"
// and b = "x y". A name without "=" gets an empty value, and of two equal names the later one
// wins.
std::map<std::string, std::string> query_of(const std::string& target) {
  std::map<std::string, std::string> out;
  size_t start = target.find('?');
  if (start == std::string::npos) return out;
  auto decode = [](std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
      // Both hex digits must be there before stoi is called, which would throw on other text.
      // "%41" becomes A, while a "%4" at the end is kept as written.
      if (text[i] == '%' && i + 2 < text.size() &&
          std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        plain += text[i] == '+' ? ' ' : text[i];
      }
    }
    return plain;
  };
  std::string_view query = std::string_view(target).substr(start + 1);
  while (!query.empty()) {
    size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    size_t eq = pair.find('=');
    // Decoding comes after the split, so an encoded & or = inside a value does not cut it in two.
    out[decode(pair.substr(0, eq))] =
        eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return out;
}

HttpReply TestGameServer::serve_competition(const RecordedRequest& request, const Json& body,
                                            const Json* profile, const std::string& bearer) {
  State& state = *_state;
  const std::string key = request.method + " " + request.path;
  // A body that is no object is treated as {}, so value() can be called on it below and a missing
  // field reads as its default.
  const Json in = body.is_object() ? body : Json::object();
  auto reply = [](int status, const Json& data) { return HttpReply::json(status, data.dump()); };
  auto error = [&reply](int status, const char* code) {
    return reply(status, Json{{"error", code}});
  };
  auto text = [&in](const char* name) { return in.value(name, std::string()); };
  std::string token = bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : "";
  std::string player = profile ? profile->value("id", "") : "";

  // ---- e-mail accounts
  if (key == "POST /v1/auth/login") {
    auto it = state.accounts.find(text("email"));
    // An unknown address and a wrong password get the same answer. That the address is unverified
    // is told only to someone who gave the right password.
    if (it == state.accounts.end() || !password_matches(it->second.password, text("password"))) {
      return error(401, "invalid_credentials");
    }
    if (!it->second.verified) return error(403, "email_unverified");
    return reply(200, state.sign_in(it->second.profile));
  }
  if (key == "POST /v1/auth/register") {
    std::string email = text("email");
    // Without a password the account is made by e-mail first: the code sets the password.
    bool email_first = !in.contains("password");
    if (email.empty() || (!email_first && text("password").size() < 8)) {
      return error(422, "invalid_input");
    }
    if (state.accounts.count(email)) return error(409, "email_in_use");
    Json made = {{"id", state.next_word('P', 24)},
                 {"display_name", text("display_name")},
                 {"email", email},
                 {"deletion_available", true}};
    // An account made without a password must verify, because its code is the way to set one. With
    // a password, registration_verifies decides, and if no check is needed the account starts out
    // verified and is signed in at once.
    bool verifies = state.registration_verifies || email_first;
    State::Account account{email_first ? PasswordHash{} : hash_password(text("password")), made,
                           !verifies, state.new_code()};
    state.accounts[email] = account;
    state.start_records(made);
    if (verifies) {
      state.mail(email, "verify", account.code);
      return reply(200, Json{{"verification_required", true}});
    }
    return reply(200, state.sign_in(made));
  }
  // A code names its account with the address, or alone (a long code).
  auto by_code = [&]() {
    if (in.contains("email")) {
      auto it = state.accounts.find(text("email"));
      return it != state.accounts.end() && it->second.code == text("code") ? it
                                                                           : state.accounts.end();
    }
    return std::find_if(state.accounts.begin(), state.accounts.end(), [&](const auto& a) {
      // Accounts can hold an empty code, and a request without one must not pick the first of
      // them.
      return !text("code").empty() && a.second.code == text("code");
    });
  };
  if (key == "POST /v1/auth/verify") {
    auto it = by_code();
    if (it == state.accounts.end()) return error(422, "invalid_email_code");
    if (in.contains("password")) {
      // Tested before anything changes, so a password that is too short leaves the account
      // unverified and the same code can be sent again.
      if (text("password").size() < 8) return error(422, "invalid_input");
      it->second.password = hash_password(text("password"));
    }
    it->second.verified = true;
    return reply(200, state.sign_in(it->second.profile));
  }
  if (key == "POST /v1/auth/verify/resend" || key == "POST /v1/auth/recover") {
    auto it = state.accounts.find(text("email"));
    // The same answer whether or not the address has an account.
    if (it != state.accounts.end()) {
      // Only a code source makes a fresh code, which then replaces the old one. Without a source
      // the account keeps its code, so one given to add_account() goes on working after a resend.
      if (state.code_source) it->second.code = state.new_code();
      state.mail(it->first, key == "POST /v1/auth/recover" ? "reset" : "verify", it->second.code);
    }
    return reply(200, Json{{"ok", true}});
  }
  if (key == "POST /v1/auth/reset") {
    auto it = by_code();
    if (it == state.accounts.end()) return error(422, "invalid_email_code");
    if (text("password").size() < 8) return error(422, "invalid_input");
    it->second.password = hash_password(text("password"));
    // No token is handed out here: the player signs in afterwards with the new password.
    return reply(200, Json{{"ok", true}});
  }

  // ---- the signed-in player's own records
  if (key == "PATCH /v1/profile") {
    if (!profile) return HttpReply::unauthorized();
    // profile points to this same entry, so the token is known to be present and the lookup adds
    // nothing.
    Json& held = state.players[token];
    held["display_name"] = text("display_name");
    // The name is held in three places: this token's profile, the account and the card. The
    // account must follow, or the next sign-in would bring the old name back.
    for (auto& [email, account] : state.accounts) {
      if (account.profile.value("id", "") == player) account.profile = held;
    }
    auto card = state.cards.find(player);
    if (card != state.cards.end()) card->second["display_name"] = held["display_name"];
    return reply(200, Json{{"profile", held}});
  }
  if (key == "POST /v1/profile/delete") {
    if (!profile) return HttpReply::unauthorized();
    for (auto it = state.accounts.begin(); it != state.accounts.end(); ++it) {
      if (it->second.profile.value("id", "") != player) continue;
      // Deleting needs both the right password and "confirm" set to true. An account that has no
      // password yet cannot pass.
      if (!password_matches(it->second.password, text("password")) ||
          in.value("confirm", false) != true) {
        return error(403, "invalid_credentials");
      }
      // The iterator is invalid after this, which is fine only because the block returns before
      // the loop could step on.
      state.accounts.erase(it);
      // The player's tokens from other devices go too. From here on profile may point to a removed
      // entry, so the code below uses player, which is a copy of the id.
      for (auto p = state.players.begin(); p != state.players.end();) {
        p = p->second.value("id", "") == player ? state.players.erase(p) : std::next(p);
      }
      // Nothing of the player stays behind: card, summary, progress and standings go too.
      state.cards.erase(player);
      state.summaries.erase(player);
      state.progress.erase(player);
      for (auto& [board, rows] : state.boards) {
        std::erase_if(rows, [&](const Json& row) { return row.value("profile_id", "") == player; });
      }
      return reply(200, Json{{"deleted", true}});
    }
    // Reached by a player given with add_player() alone, who has a token but no account.
    return error(404, "not_found");
  }
  if (key == "GET /v1/profile/summary") {
    if (!profile) return HttpReply::unauthorized();
    auto it = state.summaries.find(player);
    return it == state.summaries.end() ? error(404, "not_found") : reply(200, it->second);
  }
  if (request.path == "/v1/profile/card" || request.path == "/v1/profile/card/privacy") {
    if (!profile) return HttpReply::unauthorized();
    auto it = state.cards.find(player);
    if (it == state.cards.end()) return error(404, "not_found");
    if (key == "PATCH /v1/profile/card/privacy") {
      // The body is stored whole as the card's privacy, so it must hold exactly these two
      // booleans. The size check refuses a third key.
      if (!in.contains("public_profile") || !in["public_profile"].is_boolean() ||
          !in.contains("show_last_login") || !in["show_last_login"].is_boolean() ||
          in.size() != 2) {
        return error(422, "invalid_input");
      }
      it->second["privacy"] = in;
    } else if (request.method != "GET") {
      return error(404, "not_found");
    }
    return reply(200, Json{{"card", it->second}});
  }
  if (request.method == "GET" && request.path.rfind("/v1/players/", 0) == 0) {
    // "/v1/players/" has 12 characters, so the id starts there.
    auto it = state.cards.find(request.path.substr(12));
    if (it == state.cards.end()) return error(404, "not_found");
    // Another player sees what the card's owner lets them see.
    Json card = it->second;
    card.erase("last_login");
    const Json privacy = card.value("privacy", Json::object());
    if (privacy.is_object() && privacy.value("show_last_login", true) == false) {
      card.erase("last_login_day");
    }
    if (privacy.is_object() && privacy.value("public_profile", true) == false) {
      // A private card is built anew from the few fields that may be shown, not stripped of the
      // others, so a field added to cards later stays hidden without a change here.
      card = {{"display_name", card.value("display_name", "")},
              {"privacy", privacy},
              {"restricted", true}};
    }
    return reply(200, Json{{"card", card}});
  }

  // ---- leaderboards
  if (key == "GET /v1/leaderboard") {
    auto query = query_of(request.target);
    // board=endless with season=S1 reads endless@S1, the same key under which a finished run is
    // stored.
    std::string board = query["board"] + (query["season"].empty() ? "" : "@" + query["season"]);
    std::string metric = query["metric"];
    // A copy is sorted, so the board itself keeps its order. A board nobody has played is created
    // empty and gives an empty page.
    std::vector<Json> rows = state.boards[board];
    // "time" ranks by ticks with the fewest first; another metric names the row's field directly
    // and ranks the highest first. The sort is stable, so equal rows stay in the order they were
    // added, and each still gets a rank of its own.
    std::string field = metric == "time" ? "ticks" : metric;
    std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
      int64_t x = a.value(field, int64_t{0}), y = b.value(field, int64_t{0});
      return metric == "time" ? x < y : x > y;
    });
    // A missing number reads as 0. Without a limit the page therefore has no entries, though total
    // and the player's own row are still given.
    int64_t limit = std::atoll(query["limit"].c_str());
    int64_t offset = std::atoll(query["offset"].c_str());
    Json page = {{"entries", Json::array()}, {"total", static_cast<int64_t>(rows.size())}};
    // The loop covers the whole board and not just the page, so the player's own row is found
    // outside it too: with offset 0 and limit 10, a player in 25th place still gets "me" with rank
    // 25.
    for (size_t i = 0; i < rows.size(); ++i) {
      Json row = rows[i];
      row["rank"] = static_cast<int64_t>(i + 1);
      auto at = static_cast<int64_t>(i);
      if (at >= offset && at < offset + limit) page["entries"].push_back(row);
      if (!player.empty() && row.value("profile_id", "") == player) page["me"] = row;
    }
    auto end = state.period_ends.find(query["period"]);
    if (end != state.period_ends.end()) page["period_end"] = end->second;
    return reply(200, page);
  }

  // ---- runs
  if (key == "POST /v1/runs") {
    if (!profile) return HttpReply::unauthorized();
    std::string run_id = state.next_word('R', 24);
    const std::string board = in.value("board", "");
    // Only boards whose name starts with "endless" get a seed. The 0 of the others also keeps them
    // out of the season lookup below.
    int64_t seed = board.rfind("endless", 0) == 0 ? 642817 : 0;
    // A week's run plays that week's route, as the routes page gives it.
    const std::string season = in.value("season", "");
    if (seed != 0 && !season.empty() && state.seasons.is_object()) {
      Json routes = state.seasons.value("history", Json::array());
      // The current season is added last, and later matches overwrite earlier ones, so it wins if
      // the history lists the same id. routes is a copy, so the seasons page itself is not
      // changed.
      if (state.seasons.contains("current")) routes.push_back(state.seasons["current"]);
      for (const Json& route : routes) {
        if (!route.is_object() || route.value("id", "") != season) continue;
        const bool continuous = board == "endless_continuous" && route.contains("seed_continuous");
        seed = route.value(continuous ? "seed_continuous" : "seed", seed);
      }
    }
    Json ticket = {{"run_id", run_id}, {"rules", 2}, {"board", board}, {"seed", seed}};
    // Copied only when the client sent them. The ticket is what counts later: finishing a run
    // takes its board and season from here, not from the finish request.
    for (const char* field : {"season", "layout_version", "catalog_revision", "score_model"}) {
      if (in.contains(field)) ticket[field] = in[field];
    }
    state.runs[run_id] = {{"ticket", ticket}, {"player", player}, {"status", "reserved"}};
    return reply(200, ticket);
  }
  if (key == "POST /v1/runs/finish") {
    if (!profile) return HttpReply::unauthorized();
    std::string run_id = text("run_id");
    // A run of another player gets the same answer as one that does not exist.
    if (!state.runs.contains(run_id) || state.runs[run_id]["player"] != player) {
      return error(404, "not_found");
    }
    Json& run = state.runs[run_id];
    // A run can be finished once. The first submission moves it out of reserved whatever the
    // verdict, and a second one gets a 409.
    if (run["status"] != "reserved") return error(409, "submission_conflict");
    Json events = in.value("events", Json::array());
    // The verifier is given the stored ticket, so board and seed are those handed out at the
    // start, whatever the client sends now. With no verifier set, the run is rejected.
    Json verdict = state.verifier ? state.verifier(run["ticket"], events)
                                  : Json{{"ok", false}, {"error", "no_verifier"}};
    run["events"] = events;
    run["verdict"] = verdict;
    run["status"] = verdict.value("ok", false) ? "verified" : "rejected";
    if (run["status"] == "verified") {
      Json row = {{"profile_id", player},
                  {"display_name", profile->value("display_name", "")},
                  {"score", verdict.value("score", int64_t{0})},
                  {"ticks", verdict.value("ticks", int64_t{0})},
                  {"stars", verdict.value("stars", int64_t{0})},
                  {"deliveries", verdict.value("deliveries", int64_t{0})}};
      std::string season = run["ticket"].value("season", "");
      // A board holds each player once, with their best score.
      std::vector<Json>& rows =
          state.boards[run["ticket"].value("board", "") + (season.empty() ? "" : "@" + season)];
      auto held = std::find_if(rows.begin(), rows.end(),
                               [&](const Json& r) { return r.value("profile_id", "") == player; });
      // The held row is replaced as a whole, and only by a strictly higher score: with 500 held,
      // another 500 changes nothing, while 700 brings its own ticks, stars and deliveries along.
      if (held == rows.end()) {
        rows.push_back(row);
      } else if (row["score"].get<int64_t>() > held->value("score", int64_t{0})) {
        *held = row;
      }
    }
    // The verdict is told by the receipt route, as a real queue would.
    return reply(200, Json{{"run_id", run_id}, {"status", "queued"}});
  }
  if (request.method == "GET" && request.path.rfind("/v1/runs/status/", 0) == 0) {
    // "/v1/runs/status/" has 16 characters, and the run id is what follows.
    std::string run_id = request.path.substr(16);
    if (!state.runs.contains(run_id)) return error(404, "not_found");
    const Json& run = state.runs[run_id];
    Json receipt = {{"run_id", run_id}, {"status", run["status"]}};
    if (run["status"] == "verified") receipt["score"] = run["verdict"].value("score", int64_t{0});
    return reply(200, receipt);
  }
  if (key == "GET /v1/endless/seasons") {
    return state.seasons.is_null() ? error(404, "not_found") : reply(200, state.seasons);
  }
  if (key == "POST /v1/feedback") {
    state.feedback.push_back(in);
    return reply(200, Json{{"ok", true}});
  }

  // ---- outside providers
  auto provider_route = [&](std::string_view prefix, std::string& provider, std::string& step) {
    if (request.method != "POST" || request.path.rfind(prefix, 0) != 0) return false;
    // Only the first slash after the prefix divides: /v1/auth/google/native/start gives the
    // provider google and the step native/start. An unknown provider makes the lambda return
    // false, and the request ends in the 404 at the bottom.
    std::string rest = request.path.substr(prefix.size());
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    provider = rest.substr(0, slash);
    step = rest.substr(slash + 1);
    return provider == "google" || provider == "apple" || provider == "facebook" ||
           provider == "tiktok";
  };
  std::string provider, step;
  // The same steps serve two purposes: under /v1/profile/ they link a provider to the signed-in
  // player, and so need a token, while under /v1/auth/ they sign someone in.
  bool link = provider_route("/v1/profile/", provider, step);
  if (link || provider_route("/v1/auth/", provider, step)) {
    if (link && !profile) return HttpReply::unauthorized();
    static const std::map<std::string, std::string> HOSTS = {{"google", "accounts.google.com"},
                                                             {"apple", "appleid.apple.com"},
                                                             {"facebook", "www.facebook.com"},
                                                             {"tiktok", "www.tiktok.com"}};
    auto finish = [&]() -> HttpReply {
      if (link) return reply(200, Json{{"linked", true}});
      return reply(200, state.sign_in(state.provider_profile));
    };
    if (step == "start") {
      std::string ticket = State::random_token().substr(0, 32);
      state.provider_tickets[ticket] = {{"provider", provider}, {"link", link}};
      return reply(
          200, Json{{"ticket", ticket},
                    {"authorization_url", "https://" + HOSTS.at(provider) + "/signin?t=" + ticket},
                    {"expires_in", 300}});
    }
    if (step == "finish") {
      auto it = state.provider_tickets.find(text("ticket"));
      if (it == state.provider_tickets.end()) return error(422, "invalid_input");
      bool by_code = in.contains("code");
      // A sign-in is finished with either a typed code or a proof. Both are compared with the same
      // secret, and the choice only decides which error a wrong one gets.
      std::string secret = by_code ? text("code") : text("proof");
      if (secret != state.provider_secret) {
        return error(422, by_code ? "google_code_invalid" : "google_identity_invalid");
      }
      // Only a success uses up the ticket, so after a wrong code the player can try again with the
      // same one.
      state.provider_tickets.erase(it);
      return finish();
    }
    if (provider == "google" && step == "native/start") {
      std::string nonce = State::random_token();
      state.nonces.insert(nonce);
      return reply(
          200,
          Json{{"nonce", nonce}, {"server_client_id", "velmor-test.apps"}, {"expires_in", 300}});
    }
    if (provider == "google" && step == "native/finish") {
      // The nonce is erased before the token is looked at, so each nonce allows a single try, even
      // when the token turns out to be wrong.
      if (!state.nonces.erase(text("nonce")) || text("id_token") != state.provider_secret) {
        return error(422, "google_identity_invalid");
      }
      return finish();
    }
  }
  // A known provider with an unknown step also ends up here.
  return HttpReply::json(404, R"({"error":"not_found"})");
}

// Copies the requests recorded for exactly this path, in the order the server lists them, whatever
// their method.
std::vector<RecordedRequest> requests_to(const TestHttpServer& server, const std::string& path) {
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& request : server.requests()) {
    if (request.path == path) out.push_back(request);
  }
  return out;
}

}  // namespace velmor::testing
