// Leaderboards, the rank a just-sent score holds, the profile summary and the player cards.

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_demo.h"
#include "presentation/competition/server_errors.h"

namespace velmor {
namespace {

// Counted in bytes, since it is compared with std::string::size. _player_open ignores a longer id.
constexpr size_t MAX_PLAYER_ID = 64;

// A missing key and a value of another type both give false, so the value can be read afterwards
// without a check.
bool is_boolean(const Json& record, std::string_view key) {
  auto it = record.find(key);
  return it != record.end() && it->is_boolean();
}

// A whole number from any JSON number, a real truncated toward zero.
std::optional<int64_t> truncated(const Json& value) {
  if (value.is_number_integer()) return json::as_int(value);
  if (!value.is_number_float()) return std::nullopt;
  double real = value.get<double>();
  // NaN and the infinities go first. The bound 9.0e18 lies below 2^63 (about 9.22e18), so the cast
  // that follows cannot overflow. 20.9 gives 20 and -3.7 gives -3.
  if (!std::isfinite(real) || std::fabs(real) > 9.0e18) return std::nullopt;
  return static_cast<int64_t>(std::trunc(real));
}

}  // namespace

std::string Competition::uri_component(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and index HEX out
    // of range. The check and the shift work on the unsigned value.
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      // High half first, then low half: ':' is 0x3A, so "map:1" becomes "map%3A1".
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    }
  }
  return out;
}

std::vector<std::string_view> Competition::metrics_of(const std::string& board) {
  // The filters and the categories accept a metric only if it is in this list, so time and stars
  // cannot be asked of an endless board.
  if (board == "endless" || board == "endless_continuous") return {"score", "deliveries"};
  return {"score", "time", "stars"};
}

std::string Competition::_board_route(const std::string& board, const std::string& metric,
                                      const std::string& period, int64_t offset) const {
  // Only the board and the season are escaped; metric and period are joined as they are and must
  // hold plain words, such as those _filters has checked against its lists.
  std::string route = "/v1/leaderboard?board=" + uri_component(board) + "&metric=" + metric +
                      "&period=" + period + "&limit=" + std::to_string(LIMIT) +
                      "&offset=" + std::to_string(offset);
  // In the weekly ranking the route is tied to the season named by _endless_ranking.
  if (_weekly()) route += "&season=" + uri_component(json::get_text(_endless_ranking, "id"));
  return route;
}

// ------------------------------------------------------------------ the leaderboard page

void Competition::_load_board() {
  // A load asked for while another action runs is dropped, not queued.
  if (busy()) return;
  if (_demo) {
    // The demo page is computed on the spot, so it needs neither the busy mark nor a coroutine.
    _standings = CompetitionDemo::standings(_board_id, _metric, _period, LIMIT, _offset);
    _render();
    return;
  }
  if (_client->base_url().empty() || _board_id.empty()) {
    _render();
    return;
  }
  _start(_load_board_routine());
}

// Each pass sends the filters as they stand at that moment. The loop starts over when the reply
// belongs to an earlier screen or session that must still get its standings, or when the page
// asked for no longer exists.
Task<void> Competition::_load_board_routine() {
  while (true) {
    _action_busy = true;
    _render();
    auto end = _standings.find("period_end");
    std::optional<Json> noted_end;
    // Copied before the wait, because _standings is replaced by the reply and the two period ends
    // are compared after that.
    if (end != _standings.end()) noted_end = *end;
    // The screen and the session can both change while the coroutine is suspended. These copies
    // let the reply be matched against what asked for it.
    uint64_t screen_id = _screen_id();
    std::string token = _client->token();
    RequestResult result =
        co_await _client->send(HttpMethod::GET, _board_route(_board_id, _metric, _period, _offset));
    _action_busy = false;
    if (_screen_id() != screen_id || _section != "boards" || _client->token() != token) {
      // The page (or the session) it was for is gone; a boards page that asked for the official
      // standings first gets them loaded again, for the new screen or session.
      if (_screen && _section == "boards" && _official_first && !_demo) continue;
      // The stale reply is dropped, but the busy mark has just been cleared and the screen has to
      // show that.
      _render();
      co_return;
    }
    _standings = result.ok ? result.data : Json::object();
    _notice = ServerErrors::notice(result);
    if (result.ok && _offset > 0) {
      auto fresh_end = _standings.find("period_end");
      // Counts as a new period only if the earlier standings named an end and the fresh ones name
      // another or none.
      bool new_period = noted_end && (fresh_end == _standings.end() || *fresh_end != *noted_end);
      // Offset 40 with a total of 35 points past the end, and a page number from the last period
      // means nothing in the new one; both go back to the first page. At offset 0 this check is
      // skipped, so an empty board does not loop.
      if (_offset >= json::get_int(_standings, "total", 0) || new_period) {
        _offset = 0;
        continue;
      }
    }
    _render();
    co_return;
  }
}

// Checks the whole choice before it changes anything: the period, the metric for that board, and
// the board against the listed ones. One bad value drops the choice, and so does a choice equal to
// the current one.
void Competition::_filters(const Json& payload) {
  if (_weekly()) return;
  std::string board = json::get_text(payload, "board");
  std::string period = json::get_text(payload, "period");
  std::string metric = json::get_text(payload, "metric");
  if (std::find(PERIODS.begin(), PERIODS.end(), period) == PERIODS.end()) return;
  auto metrics = metrics_of(board);
  if (std::find(metrics.begin(), metrics.end(), metric) == metrics.end()) return;
  bool listed = false;
  for (const Json& descriptor : _boards())
    listed = listed || json::get_text(descriptor, "id") == board;
  if (!listed) return;
  if (board == _board_id && metric == _metric && period == _period) return;
  // The demo can set the fields at once. The server path leaves them alone until its reply is in,
  // so the page keeps the old filters with the old rows meanwhile.
  if (_demo) {
    _board_id = board;
    _metric = metric;
    _period = period;
    _offset = 0;
    _load_board();
    return;
  }
  _start(_filters_request(board, metric, period));
}

// The texts are taken by value so that the coroutine owns them; references could dangle once it is
// suspended.
Task<void> Competition::_filters_request(std::string board, std::string metric,
                                         std::string period) {
  _action_busy = true;
  _render();
  uint64_t screen_id = _screen_id();
  std::string token = _client->token();
  RequestResult result =
      co_await _client->send(HttpMethod::GET, _board_route(board, metric, period, 0));
  _action_busy = false;
  // A reply for another screen, section or session is dropped before the fields are set, so the
  // former filters stay in force.
  if (_screen_id() != screen_id || _section != "boards" || _client->token() != token) {
    _render();
    co_return;
  }
  // A failed request still switches to the chosen filters, with empty standings.
  _board_id = std::move(board);
  _metric = std::move(metric);
  _period = std::move(period);
  _offset = 0;
  _standings = result.ok ? result.data : Json::object();
  _notice = ServerErrors::notice(result);
  _render();
}

void Competition::_board_view(const Json& payload) {
  auto demo = payload.find("demo");
  // The payload can ask for the demo, but without _demo_enabled it has no effect.
  _demo = _demo_enabled && demo != payload.end() && demo->is_boolean() && demo->get<bool>();
  _offset = 0;
  _standings = Json::object();
  auto local = payload.find("local");
  // With "local" set to true the emptied page is drawn and no request is sent.
  if (local != payload.end() && local->is_boolean() && local->get<bool>()) {
    _render();
    return;
  }
  _load_board();
}

void Competition::_category(const Json& payload) {
  std::string metric = json::get_text(payload, "metric");
  auto metrics = metrics_of(_board_id);
  // A metric the current board does not offer falls back to "score".
  _metric = std::find(metrics.begin(), metrics.end(), metric) != metrics.end() ? metric : "score";
  _offset = 0;
  _standings = Json::object();
  _load_board();
}

void Competition::_weekly_board(const Json& payload) {
  std::string board = json::get_text(payload, "board");
  // Works only in the weekly ranking and switches between the two endless boards; choosing the one
  // already shown does nothing.
  if (!_weekly() || (board != "endless" && board != "endless_continuous") || board == _board_id) {
    return;
  }
  _board_id = board;
  _offset = 0;
  _standings = Json::object();
  _load_board();
}

void Competition::_page(const Json& payload) {
  auto it = payload.find("offset");
  std::optional<int64_t> offset = it == payload.end() ? std::nullopt : truncated(*it);
  // A missing, non-numeric or negative offset becomes 0. There is no upper limit here;
  // _load_board_routine goes back to the first page when the total shows the offset is too high.
  _offset = std::max<int64_t>(0, offset.value_or(0));
  _load_board();
}

// ------------------------------------------------------------------ rank for sharing

Task<int64_t> Competition::share_result_rank(std::string board, int64_t score, std::string season) {
  // 0 stands for "no rank to show" on each way out that finds none.
  if (_client->token().empty() || _demo) co_return 0;
  std::string token = _client->token();
  // One row is enough, since the answer is read from "me" and not from the entries.
  std::string route =
      "/v1/leaderboard?board=" + uri_component(board) + "&metric=score&period=all&limit=1";
  if (!season.empty()) route += "&season=" + uri_component(season);
  RequestResult result = co_await _client->send(HttpMethod::GET, route);
  if (_client->token() != token || !result.ok) co_return 0;
  auto me = result.data.find("me");
  if (me == result.data.end() || !me->is_object()) co_return 0;
  auto held = me->find("score");
  int64_t held_score = held == me->end() ? -1 : json::to_int(*held, -1);
  // The rank belongs to the score the board holds. If it holds 900 and the score just sent was
  // 700, that rank would be wrong for the shared result, so 0 is returned.
  if (held_score != score) co_return 0;
  co_return std::max<int64_t>(0, json::get_int(*me, "rank", 0));
}

// ------------------------------------------------------------------ profile summary

Json Competition::home_profile_summary() const {
  const std::string& token = _client->token();
  // The summary is handed out only to the session it was loaded for, so one account's figures do
  // not appear under another.
  if (token.empty() || _summary_owner != token) return Json::object();
  return _summary;
}

void Competition::refresh_home_profile() {
  // The time compared here is set by _load_summary, so the throttle also limits how often the
  // account check below is started.
  if (_client->token().empty() || _now_ms() - _summary_requested_ms < SUMMARY_THROTTLE_MS) return;
  if (!_client->profile_is_recent()) _start(_client->refresh_account_authority());
  _start(_load_summary());
}

Task<void> Competition::_load_summary() {
  std::string token = _client->token();
  // _summary_in_flight holds the token of the running request, so a second call in the same
  // session leaves at once while a new session can start its own.
  if (token.empty() || _client->awaiting_session_revalidation() || _summary_in_flight == token) {
    co_return;
  }
  if (_summary_owner == token && _now_ms() - _summary_requested_ms < SUMMARY_THROTTLE_MS) {
    co_return;
  }
  // Owner, mark and time are set before the wait. A failed request therefore also counts for the
  // throttle, and the next try waits out SUMMARY_THROTTLE_MS.
  _summary_owner = token;
  _summary_in_flight = token;
  _summary_requested_ms = _now_ms();
  RequestResult result = co_await _client->send(HttpMethod::GET, "/v1/profile/summary");
  // After a session change the mark may already belong to a newer request, which must keep it.
  if (_summary_in_flight == token) _summary_in_flight.clear();
  if (_client->token() != token || !result.ok) co_return;
  auto access = result.data.find("access");
  if (access != result.data.end()) _client->accept_profile_access(*access);
  // An unchanged summary neither emits the signal nor redraws the page.
  if (result.data != _summary) {
    _summary = result.data;
    profile_summary_changed.emit();
    if (_section == "profile") _render();
  }
}

// Drops what belonged to the former session: summary, own card and the "me" record. The other rows
// of the standings are the same for everyone and stay.
void Competition::_session_changed() {
  _deletion_notice.clear();
  _summary = Json::object();
  _summary_owner.clear();
  _summary_in_flight.clear();
  // refresh_home_profile looks at the time alone, so clearing the owner would not be enough to let
  // the new session load.
  _summary_requested_ms = SUMMARY_NEVER_MS;
  _cancel_self_card_request();
  _self_card = Json::object();
  if (_standings.is_object()) _standings.erase("me");
  profile_summary_changed.emit();
  _render();
}

// ------------------------------------------------------------------ own card

void Competition::_request_self_card(bool privacy_save, const Json& body) {
  // One request at a time: a privacy change made while the card is loading or saving is ignored.
  if (_section != "profile" || _client->token().empty() || _self_card_busy || !_screen) return;
  uint64_t serial = ++_self_card_serial;
  _self_card_busy = true;
  _self_card_status = "loading";
  _render();
  _start(_self_card_routine(serial, privacy_save, body));
}

Task<void> Competition::_self_card_routine(uint64_t serial, bool privacy_save, Json body) {
  uint64_t screen_id = _screen_id();
  std::string token = _client->token();
  // Passed to the client with the request and asked again after the wait. The serial catches a
  // later request or a cancel; the other three conditions catch a change of session, section or
  // screen.
  std::function<bool()> relevant = [this, serial, screen_id, token] {
    return serial == _self_card_serial && _client->token() == token && _section == "profile" &&
           _screen_id() == screen_id;
  };
  HttpMethod method = privacy_save ? HttpMethod::PATCH : HttpMethod::GET;
  std::string route = privacy_save ? "/v1/profile/card/privacy" : "/v1/profile/card";
  RequestResult result =
      co_await _client->send_if_relevant(method, route, std::move(body), relevant);
  // A later request or a cancel took over.
  if (!relevant()) co_return;
  _self_card_busy = false;
  auto card = result.data.find("card");
  if (result.ok && card != result.data.end() && card->is_object()) {
    _self_card = *card;
    _self_card_status = privacy_save ? "saved" : "";
  } else {
    // The card loaded earlier is kept on failure; only the status changes.
    _self_card_status = "error";
  }
  _render();
}

void Competition::_cancel_self_card_request() {
  // Raising the serial makes a request still under way irrelevant, so its reply cannot overwrite
  // the cleared state.
  ++_self_card_serial;
  _self_card_busy = false;
  _self_card_status.clear();
}

void Competition::_card_privacy(const Json& payload) {
  // Both switches must be present as booleans, because the request sends the pair together.
  if (!is_boolean(payload, "public_profile") || !is_boolean(payload, "show_last_login")) return;
  _request_self_card(true, {{"public_profile", payload["public_profile"]},
                            {"show_last_login", payload["show_last_login"]}});
}

// ------------------------------------------------------------------ public card

void Competition::_player_open(const Json& payload) {
  if (_section != "boards" || _demo) return;
  std::string id = json::get_text(payload, "id");
  if (id.empty() || id.size() > MAX_PLAYER_ID) return;
  bool on_page = false;
  // The id must belong to a row of the page now shown; an id from elsewhere opens nothing.
  for (const Json& row : json::get_array(_standings, "entries")) {
    on_page = on_page || json::get_text(row, "profile_id") == id;
  }
  if (!on_page) return;
  _section = "player";
  _public_card_id = id;
  _public_card_label = json::get_text(payload, "name");
  _public_card = Json::object();
  _fetch_public_card();
}

void Competition::_fetch_public_card() {
  // A newer fetch raises the serial, so the reply to an older one is ignored even if it arrives
  // last.
  uint64_t serial = ++_public_card_serial;
  _public_card_status = "loading";
  _render();
  _start(_public_card_routine(serial));
}

Task<void> Competition::_public_card_routine(uint64_t serial) {
  uint64_t screen_id = _screen_id();
  // Unlike the own card, this one does not depend on the session token: a sign-in or sign-out
  // leaves the request valid.
  std::function<bool()> relevant = [this, serial, screen_id] {
    return serial == _public_card_serial && _section == "player" && _screen_id() == screen_id;
  };
  RequestResult result = co_await _client->send_if_relevant(
      HttpMethod::GET, "/v1/players/" + uri_component(_public_card_id), Json::object(), relevant);
  if (!relevant()) co_return;
  auto card = result.data.find("card");
  if (result.ok && card != result.data.end() && card->is_object()) {
    _public_card = *card;
    _public_card_status.clear();
  } else {
    // A player the server does not find is told apart from a failed request.
    _public_card_status = result.error == "not_found" ? "unavailable" : "error";
  }
  _render();
}

void Competition::_clear_public_card() {
  // Without the new serial, a late reply for the player just left could fill the cleared card.
  ++_public_card_serial;
  _public_card = Json::object();
  _public_card_id.clear();
  _public_card_label.clear();
  _public_card_status.clear();
}

}  // namespace velmor
