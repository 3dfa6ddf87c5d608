// Score attempts (a run reserved in the background and finished with its proof), the submission
// of a finished run with its receipt wait, ranked tickets and the weekly endless routes.

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/server_errors.h"

namespace velmor {
namespace {

// The substr call clamps to the text's length, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool Competition::can_score_ordinary_run() const {
  return !_client->base_url().empty() && !_client->token().empty();
}

// Optional fields are left out rather than sent empty. A catalog_revision below 0 means none,
// while 0 is a real revision and is sent. _reserve later checks the ticket against this same body.
Json Competition::reservation_body(const std::string& board, const std::string& season,
                                   int64_t catalog_revision, int64_t layout_version, bool pace) {
  Json body = {{"board", board}};
  if (starts_with(board, "map:") && pace) body["score_model"] = std::string(PACE_MODEL);
  if (!season.empty()) {
    body["season"] = season;
    // The layout goes out only with a season and only when it differs from the base one; _reserve
    // reads a missing layout_version in the reply as the base version too.
    if (layout_version != BASE_LAYOUT_VERSION) body["layout_version"] = layout_version;
  }
  if (catalog_revision >= 0) body["catalog_revision"] = catalog_revision;
  return body;
}

// ------------------------------------------------------------------ reservations

std::shared_ptr<ScoreAttempt> Competition::begin_score_attempt(const std::string& board,
                                                               int64_t expected_seed,
                                                               const std::string& season,
                                                               int64_t catalog_revision,
                                                               int64_t layout_version) {
  // The null returned here is a valid argument for finish_score_attempt, which answers it with an
  // empty message.
  if (!can_score_ordinary_run()) return nullptr;
  auto attempt = std::make_shared<ScoreAttempt>(_client->token());
  Json body =
      reservation_body(board, season, catalog_revision, layout_version, campaign_pace_enabled);
  // The coroutine holds its own shared_ptr, so the attempt outlives a caller that drops its copy
  // before the reply comes.
  _start(_reserve(attempt, std::move(body), expected_seed, catalog_revision, layout_version));
  return attempt;
}

Task<void> Competition::_reserve(std::shared_ptr<ScoreAttempt> attempt, Json body,
                                 int64_t expected_seed, int64_t catalog_revision,
                                 int64_t layout_version) {
  // Starting as OFFLINE lets an unconfirmed session take the same path as a failed request: no
  // ticket, but an error code and message on the attempt.
  RequestResult result = RequestResult::own(RequestResult::OFFLINE);
  bool confirmed = co_await _client->await_score_session(attempt->token);
  if (confirmed) result = co_await _client->send(HttpMethod::POST, "/v1/runs", body);

  const Json& ticket = result.data;
  std::string season = json::get_text(body, "season");
  // The login may have changed during the awaits, so the token is compared first; then the ticket
  // must echo what was asked. An expected_seed of 0 accepts whatever seed comes back, while 90
  // refuses a ticket with 91. An empty season or a negative catalog_revision skips its own check.
  bool accepted =
      _client->token() == attempt->token && result.ok &&
      json::get_text(ticket, "board") == json::get_text(body, "board") &&
      json::get_int(ticket, "rules", 0) == 2 &&
      (expected_seed == 0 || json::get_int(ticket, "seed", 0) == expected_seed) &&
      (season.empty() ||
       (json::get_text(ticket, "season") == season &&
        json::get_int(ticket, "layout_version", BASE_LAYOUT_VERSION) == layout_version)) &&
      (catalog_revision < 0 || json::get_int(ticket, "catalog_revision", -1) == catalog_revision) &&
      json::get_text(ticket, "score_model") == json::get_text(body, "score_model");
  if (accepted) attempt->ticket = json::get_text(ticket, "run_id");
  // A reply that is ok but fails the check above sets neither ticket nor error, which
  // finish_score_attempt reports as COMP_SCORE_LOCAL.
  if (!result.ok) {
    attempt->reservation_code = result.error;
    attempt->reservation_error = ServerErrors::notice(result);
    if (result.error == "campaign_revision_changed") ranked_catalog_changed.emit();
  }
  // Cleared before the signal, because listeners and the wait in finish_score_attempt test this
  // flag.
  attempt->pending = false;
  attempt->settled.emit();
}

Task<std::string> Competition::finish_score_attempt(std::shared_ptr<ScoreAttempt> attempt,
                                                    Json events) {
  // The consumed flag is set before the first co_await, so a second call made during the wait
  // returns an empty string and the proof is not submitted twice.
  if (!attempt || attempt->consumed) co_return std::string();
  attempt->consumed = true;
  if (attempt->pending) {
    // A named awaiter: g++ 12 can destroy a capturing temporary inside co_await twice.
    auto settled = until([attempt] { return !attempt->pending; });
    co_await settled;
  }
  // Compared after the wait, so a login change while the reservation was still pending is caught
  // as well.
  if (_client->token() != attempt->token) co_return ui::tr("COMP_LOCAL_LOGIN");
  // These two refusals return their own message as it is; the other refusals are wrapped in
  // COMP_LOCAL_REASON below.
  if (attempt->reservation_code == "campaign_map_not_ranked" ||
      attempt->reservation_code == "campaign_revision_changed") {
    co_return attempt->reservation_error;
  }
  if (attempt->ticket.empty() && !attempt->reservation_error.empty()) {
    co_return text::fill(ui::tr("COMP_LOCAL_REASON"), {attempt->reservation_error});
  }
  if (attempt->ticket.empty()) co_return ui::tr("COMP_SCORE_LOCAL");
  std::string message = co_await submit(attempt->ticket, std::move(events));
  co_return message;
}

// ------------------------------------------------------------------ submission

Task<std::string> Competition::submit(std::string run_id, Json events) {
  std::string token = _client->token();
  Json body = {{"run_id", run_id}, {"events", std::move(events)}};
  RequestResult result = co_await _client->send(HttpMethod::POST, "/v1/runs/finish", body);
  // Only "offline" and "queue_full" are tried again, with the same run id and events. The number
  // of delays bounds the retries: three delays would mean at most four sends. If the login changes
  // during a pause, the last failure stands.
  for (double delay : FINISH_RETRY_SECONDS) {
    if (result.ok || (result.error != "offline" && result.error != "queue_full")) break;
    co_await seconds(delay, Clock::REAL);
    if (_client->token() != token) break;
    result = co_await _client->send(HttpMethod::POST, "/v1/runs/finish", body);
  }
  // The verdict is known by its key; only the text returned is translated, so no comparison
  // depends on what a language's table happens to say.
  std::string key(ServerErrors::message_key(result));
  // An ok reply is only a receipt, so the key from the wait replaces the one derived from the
  // reply.
  if (result.ok) key = co_await _receipt_wait(run_id, result.data, token);

  if (key == SCORE_SENT_KEY && _client->token() == token) {
    _summary_requested_ms = SUMMARY_NEVER_MS;
    _start(_load_summary());
  }
  // The open board reloads whatever the verdict was, as long as the login is still the one that
  // submitted.
  if (_screen && _section == "boards" && !_demo && _client->token() == token) _load_board();
  co_return ui::tr(key);
}

Task<std::string> Competition::_receipt_wait(std::string run_id, Json receipt, std::string token) {
  int64_t deadline = _now_ms() + RECEIPT_WAIT_MS;
  while (true) {
    // The status is tested before the deadline, so a verdict carried by the last poll still counts
    // even if it arrived late.
    std::string status = json::get_text(receipt, "status");
    if (status == "verified") co_return std::string(SCORE_SENT_KEY);
    if (status == "rejected") co_return "COMP_RUN_INVALID";
    if (status == "failed") co_return "COMP_VERIFY_UNAVAILABLE";
    // With a status outside the known ones, the presence of a score field alone decides between
    // sent and network error.
    if (status != "queued" && status != "checking") {
      co_return receipt.contains("score") ? std::string(SCORE_SENT_KEY) : "COMP_NETWORK_ERROR";
    }
    if (_now_ms() >= deadline || _client->token() != token) co_return "COMP_SCORE_PENDING";
    co_await seconds(RECEIPT_POLL_SECONDS, Clock::REAL);
    // Checked again after the pause, so the poll is not sent under another login.
    if (_client->token() != token) co_return "COMP_SCORE_PENDING";
    RequestResult polled =
        co_await _client->send(HttpMethod::GET, "/v1/runs/status/" + uri_component(run_id));
    // The three errors below are treated as passing: the old receipt stays, and the loop polls
    // again until the deadline. Other errors end the wait with their own message.
    if (polled.ok) {
      receipt = polled.data;
    } else if (polled.error != "offline" && polled.error != "rate_limited" &&
               polled.error != "service_unavailable") {
      co_return std::string(ServerErrors::message_key(polled));
    }
  }
}

// ------------------------------------------------------------------ ranked tickets

void Competition::_request_ranked() {
  if (_demo) return;
  if (_client->token().empty()) {
    _notice = ui::tr("COMP_LOGIN_REQUIRED");
    _render();
    return;
  }
  _start(_request_ranked_routine());
}

Task<void> Competition::_request_ranked_routine() {
  // The board and the screen id are copied before the await, since the player can pick another
  // board or close the screen while the request runs.
  std::string board = _board_id;
  Json body = reservation_body(board, "", -1, BASE_LAYOUT_VERSION, campaign_pace_enabled);
  uint64_t screen_id = _screen_id();
  _action_busy = true;
  _render();
  RequestResult result = co_await _client->send(HttpMethod::POST, "/v1/runs", body);
  // Cleared before the screen check, so the early return cannot leave the busy flag set.
  _action_busy = false;
  if (!_screen || _screen_id() != screen_id) co_return;
  Json ticket = result.data;
  bool accepted = result.ok && !json::get_text(ticket, "run_id").empty() &&
                  json::get_int(ticket, "rules", 0) == 2 &&
                  json::get_text(ticket, "score_model") == json::get_text(body, "score_model");
  if (accepted) {
    // The ticket's board is not compared here; the board that was requested is written into it for
    // the listeners of ranked_started.
    ticket["board"] = board;
    _close(false);
    ranked_started.emit(ticket);
    co_return;
  }
  _notice = result.ok ? ui::tr("COMP_RUN_INVALID") : ServerErrors::notice(result);
  _render();
}

// ------------------------------------------------------------------ weekly routes

bool Competition::valid_route(const Json& route) {
  if (!route.is_object() || json::get_text(route, "id").empty()) return false;
  int64_t seed = json::get_int(route, "seed", 0);
  int64_t layout = json::get_int(route, "layout_version", BASE_LAYOUT_VERSION);
  int64_t continuous = json::get_int(route, "seed_continuous", 0);
  int64_t starts = json::get_int(route, "starts_at", 0);
  int64_t ends = json::get_int(route, "ends_at", 0);
  static constexpr std::array<int64_t, 4> OFFICIAL = {3, 5, 6, 7};
  // Layouts from 7 on need a second seed that differs from the first. Layout 5 with seed 12 passes
  // without seed_continuous, layout 7 with 12 for both fails, and layout 4 fails because it is not
  // in the list.
  return seed > 0 && (layout < 7 || (continuous > 0 && continuous != seed)) && starts > 0 &&
         ends > starts && std::find(OFFICIAL.begin(), OFFICIAL.end(), layout) != OFFICIAL.end();
}

Task<Json> Competition::load_endless_routes(int64_t archive_offset) {
  if (_client->base_url().empty()) co_return Json::object();
  RequestResult result = co_await _client->send(
      HttpMethod::GET, "/v1/endless/seasons?limit=12&offset=" + std::to_string(archive_offset));
  // A failed request and a malformed reply both give an empty object, so a caller sees no
  // difference between them.
  if (!result.ok) co_return Json::object();
  auto current = result.data.find("current");
  auto history = result.data.find("history");
  if (current == result.data.end() || !valid_route(*current) || history == result.data.end() ||
      !history->is_array()) {
    co_return Json::object();
  }
  Json kept = Json::array();
  // A bad current route rejects the whole reply, but bad history entries are dropped one by one.
  // The kept list can therefore be shorter than the server's page, while total stays the server's
  // count.
  for (const Json& route : *history) {
    if (valid_route(route)) kept.push_back(route);
  }
  co_return Json{{"current", *current},
                 {"history", std::move(kept)},
                 {"total", json::get_int(result.data, "total", 0)},
                 {"offset", archive_offset},
                 {"now", json::get_int(result.data, "now", 0)}};
}

}  // namespace velmor
