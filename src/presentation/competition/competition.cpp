/*
 * Runs the competition's single screen as a loop: open() or a screen action changes the
 * controller's fields, _render() turns them into a fresh snapshot, and the screen's next action
 * comes back through handle_action(). The health probe feeds that loop with the server's
 * capabilities, which decide the sign-in choices the snapshot offers. Requests run as coroutines
 * on the scene tree, so nearly any field may have changed by the time one resumes; serial numbers
 * let it recognise that its result is out of date. The two busy flags hold back most new actions
 * meanwhile, while closing and cancelling stay possible. The feedback post and the logout of
 * dropped sessions bypass the client and go straight to the HTTP layer.
 */
#include "presentation/competition/competition.h"

#include <cstdlib>

#include "domain/map_performance.h"
#include "engine/core/build_info.h"
#include "engine/core/build_settings.h"
#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/google_sign_in.h"
#include "engine/ui/translation_server.h"
#include "persistence/campaign_progress_sync.h"
#include "persistence/competition_guest.h"
#include "presentation/competition/server_errors.h"

namespace velmor {

Competition::Competition(HttpClient& http) : Node("Competition"), _http(http) {
  google_sign_in = platform_google_sign_in();
  // Only a default: the field is public, so the owner may overwrite it after construction.
  campaign_pace_enabled = build_settings::has_feature(MapPerformance::PACE_FEATURE);
  // The client exists as soon as the controller does (Main hands it to the campaign sync before
  // the controller enters the tree); it reads its server address when it enters with us.
  _client = make_child<CompetitionClient>(http);
  // process() does nothing but poll the provider sign-in, so per-frame work starts switched off.
  set_processing(false);
}

Competition::~Competition() {
  // Disconnected before the cancel, so that nothing emitted while cancelling can call into a
  // controller that is being destroyed.
  _credential_hook.disconnect();
  if (_google_in_use) _google_in_use->cancel_google();
}

// ------------------------------------------------------------------ start-up

void Competition::enter_tree() {
  // Entering the tree a second time must not connect the hooks again, or each signal would run its
  // handler twice.
  if (_started) return;
  _started = true;
  set_processing(false);
  // getenv needs a terminated C string, which a string_view does not promise, hence the temporary
  // std::string.
  const char* demo = std::getenv(std::string(DEMO_VARIABLE).c_str());
  // Needs a debug build plus either switch. The variable counts only when it is exactly "1";
  // "true" or "0" leaves the demo off unless the argument is given.
  _demo_enabled =
      is_debug_build() && ((demo && std::string_view(demo) == "1") || has_user_arg(DEMO_ARGUMENT));
  _hooks.push_back(_client->session_revalidated.connect([this] { _session_revalidated(); }));
  _hooks.push_back(_client->profile_changed.connect([this] {
    if (_section == "profile") _render();
  }));
  _hooks.push_back(_client->session_changed.connect([this] { _session_changed(); }));
  if (campaign_sync) {
    _hooks.push_back(campaign_sync->changed.connect([this] {
      if (_section == "profile") _render();
    }));
  }
}

void Competition::input(const InputEvent& event) {
  // Rights may have changed on the server while the window was away.
  if (event.type == InputEventType::FOCUS_IN) _start(_client->refresh_account_authority());
}

void Competition::process(double /*delta*/) { _poll_social(); }

// Outside a tree the routine is not scheduled, and the caller gets no sign of it.
void Competition::_start(Task<void> routine) {
  if (tree()) tree()->start(std::move(routine), this);
}

// Whole milliseconds of the tree's real clock (1.5 s gives 1500), or 0 outside a tree. Even a
// reading of 0 lies 15000 ms after SUMMARY_NEVER_MS, which is more than the 12000 ms of
// SUMMARY_THROTTLE_MS.
int64_t Competition::_now_ms() const {
  return tree() ? static_cast<int64_t>(tree()->clock_now(Clock::REAL) * 1000.0) : 0;
}

// Identifies a screen by its creation number, not its address, which a later screen could reuse.
// The first screen is 1, so 0 can stand for "no screen".
uint64_t Competition::_screen_id() const { return _screen ? _screen_serial : 0; }

// Returns a shared null for a missing key, so callers test the type and not the presence. The
// reference points into _capabilities and must not be kept across a wait, as a successful probe
// replaces that object.
const Json& Competition::_capability(std::string_view key) const {
  static const Json none;
  auto it = _capabilities.find(key);
  return it == _capabilities.end() ? none : *it;
}

// Strict on purpose of type: a capability sent as 1 or "true" reads as false, just like a missing
// one.
bool Competition::_capability_true(std::string_view key) const {
  const Json& value = _capability(key);
  return value.is_boolean() && value.get<bool>();
}

Json Competition::_boards() const {
  Json boards = boards_provider ? boards_provider() : Json::array();
  return boards.is_array() ? boards : Json::array();
}

// ------------------------------------------------------------------ sections

void Competition::open(const std::string& target, bool official_first, Json endless_ranking) {
  if (!endless_ranking.is_object()) endless_ranking = Json::object();
  // Must be worked out before _section and _screen change below. Re-presenting the section already
  // on screen is not entering, so it leaves a running probe alone.
  bool entering = !_screen || target != _section;
  if (target == "boards") {
    // Ordinary boards: the selected board survives while the provider still lists it. Otherwise,
    // for example when "endless" is left over from a weekly ranking and not listed, the first
    // board is taken with its filters reset, or an empty id when there are no boards.
    if (endless_ranking.empty()) {
      Json boards = _boards();
      bool known = false;
      for (const Json& board : boards) known = known || json::get_text(board, "id") == _board_id;
      if (!known) {
        _board_id = boards.empty() ? std::string() : json::get_text(boards.front(), "id");
        _metric = "score";
        _period = "all";
      }
    } else if (endless_ranking != _endless_ranking ||
               (_board_id != "endless" && _board_id != "endless_continuous")) {
      // Reached when the weekly ranking differs from the stored one or the selected board is not
      // an endless one. Reopening the same ranking on "endless_continuous" therefore keeps that
      // board and its filters.
      _board_id = "endless";
      _metric = "score";
      _period = "all";
    }
  }
  // Stored only now, because the branch above compares the new ranking with the previous one.
  _endless_ranking = std::move(endless_ranking);
  if (entering) _cancel_probe();
  // The next three steps still look at the section being left, so they have to run before _section
  // is assigned.
  if (_section == "player") _clear_public_card();
  if (entering && _section == "profile") _cancel_self_card_request();
  // A new visit to the entry page gets a new serial, which makes the result of an e-mail request
  // from an earlier visit stale.
  if (target == "entry" && entering) ++_entry_serial;
  // Rows and page offset belong to the view being left. With official_first they go even when the
  // section stays the same, since the board is loaded again from its first page.
  if (target != _section || official_first) {
    _demo = false;
    _offset = 0;
    _standings = Json::object();
  }
  _section = target;
  _official_first = official_first;
  _notice.clear();

  if (!_screen) {
    std::unique_ptr<CompetitionScreenApi> made =
        screen_factory ? screen_factory() : std::make_unique<CompetitionScreenApi>();
    // A factory may return null; the base screen then stands in, so the code below can rely on
    // having one.
    if (!made) made = std::make_unique<CompetitionScreenApi>();
    CompetitionScreenApi* raw = add_child(std::move(made));
    _screen = raw;
    // Changes _screen_id(), so routines that noted an earlier screen drop their results.
    ++_screen_serial;
    _screen_hook = raw->action.connect(
        [this](const std::string& kind, const Json& payload) { handle_action(kind, payload); });
  }

  if (entering && (target == "entry" || target == "profile") && !_client->base_url().empty() &&
      !busy()) {
    // The probe renders at its start and end and asks for the own card itself, so the plain path
    // below is skipped. That path serves a setup without a server address, or a moment when an
    // action is still running.
    _probe();
    return;
  }
  _render();
  if (target == "boards" && official_first) _load_board();
  if (target == "profile") _request_self_card(false);
}

// Cancels the screen's pending work before letting the screen go. The section, board choice and
// ordinary standings stay for the next open(); demo standings are discarded.
void Competition::_close(bool notify) {
  _cancel_probe();
  _cancel_social();
  _clear_public_card();
  _cancel_self_card_request();
  if (CompetitionScreenApi* screen = _screen.get()) {
    // handle_action() can reach this point from inside the screen's own signal, so the screen is
    // disconnected and hidden at once but freed later through the queue.
    _screen_hook.disconnect();
    screen->hide();
    screen->queue_free();
  }
  _screen.reset();
  if (_demo) {
    _demo = false;
    _offset = 0;
    _standings = Json::object();
  }
  // Emitted last, when screen() is already null and the state settled, so a listener may call
  // open() again right away.
  if (notify) closed.emit();
}

void Competition::_render() {
  CompetitionScreenApi* screen = _screen.get();
  if (!screen) return;
  screen->present(_section, snapshot());
}

// Builds the record from scratch on each call and fills in only the keys the current section uses.
// Missing or mistyped server values become defaults here, so screens need not check for them.
CompetitionSnapshot Competition::snapshot() const {
  CompetitionSnapshot out;
  Json& s = out.values;
  const std::string& section = _section;
  bool entry = section == "entry";
  bool profile = section == "profile";
  bool player = section == "player";
  bool boards = section == "boards";

  s["error"] = _notice;
  s["busy"] = busy();
  s["weekly"] = _endless_ranking;
  if (entry || profile || boards) {
    s["available"] = !_client->base_url().empty();
    s["online"] = _client->online();
    s["profile"] = _client->profile();
  }
  if (entry || profile) {
    // Sign-up counts as "closed" until a probe has delivered a string for it.
    const Json& registration = _capability("registration");
    s["registration"] = registration.is_string() ? registration : Json("closed");
    const Json& terms = _capability("terms_version");
    s["terms_version"] = terms.is_string() ? terms : Json("");
    s["email_recovery"] = _capability_true("email_recovery");
    s["email_code_length"] = json::to_int(_capability("email_code_length"), 0);
    const Json& social = _capability("social_auth");
    // Providers are offered only if the server also reports the hand-off; an object in social_auth
    // alone is not enough.
    s["social_auth"] =
        _capability_true("social_handoff") && social.is_object() ? social : Json::object();
    s["social_profile_link"] = _capability_true("social_profile_link");
    s["account_stage"] = _account_stage;
    s["social_link"] = _social_attempt.contains("link_session");
    s["social_provider"] = json::get_text(_social_attempt, "provider");
    s["restoring_campaign"] = _restoring_campaign;
  }
  if (profile) {
    s["guest_name"] = CompetitionGuest::read_name();
    s["profile_summary"] = _summary;
    s["signed_in"] = !_client->token().empty();
    s["campaign_progress"] = campaign_sync ? campaign_sync->summary() : Json::object();
    s["self_card"] = _self_card;
    s["card_status"] = _self_card_status;
    s["card_busy"] = _self_card_busy;
    s["deletion_notice"] = _deletion_notice;
  }
  if (profile || player) {
    // A function cannot travel inside JSON, so the values carry a flag and the callable goes
    // beside them in the record.
    s["level_name_provider"] = static_cast<bool>(level_name_provider);
    out.level_name_provider = level_name_provider;
  }
  if (player) {
    s["public_card"] = _public_card;
    s["player_label"] = _public_card_label;
    s["card_status"] = _public_card_status;
  }
  if (player || boards) s["boards"] = _boards();
  if (boards) {
    s["metric"] = _metric;
    s["period"] = _period;
    s["offset"] = _offset;
    s["total"] = json::get_int(_standings, "total", 0);
    s["board"] = _board_id;
    s["demo_enabled"] = _demo_enabled;
    s["demo"] = _demo;
    auto end = _standings.find("period_end");
    s["period_end"] = end == _standings.end() ? Json() : *end;
    s["seed"] = json::get_int(_standings, "seed", 0);
    s["official_first"] = _official_first;
    const Json& entries = json::get_array(_standings, "entries");
    s["entries"] = entries;
    const Json& me = json::get_object(_standings, "me");
    s["me"] = me;
    // Tells a board that was loaded but has no rows from one not loaded yet; both give an empty
    // "entries".
    s["board_loaded"] = _standings.contains("entries");
    Json local = local_provider ? local_provider() : Json::array();
    s["local"] = local.is_array() ? local : Json::array();
  }
  return out;
}

// ------------------------------------------------------------------ actions

void Competition::handle_action(const std::string& kind, const Json& raw_payload) {
  static const Json EMPTY = Json::object();
  // Handlers may then look up keys without checking the type: a payload that is not an object
  // reads as an empty one.
  const Json& payload = raw_payload.is_object() ? raw_payload : EMPTY;
  // These first three kinds are handled ahead of the busy() check, so a running request does not
  // stop the player from leaving or cancelling.
  if (kind == "close") {
    // Closing a player card goes back one step to the boards. They are rendered from the standings
    // still held, with no new load.
    if (_section == "player") {
      _clear_public_card();
      _section = "boards";
      _official_first = true;
      _render();
      return;
    }
    // Close is ignored while the campaign is being restored, so the screen stays up until that has
    // ended.
    if (_restoring_campaign) return;
    if (_section == "entry") {
      // Makes a sign-in still under way stale, so its reply cannot act on an entry page that was
      // left.
      ++_entry_serial;
      _account_stage.clear();
      // Leaving without an account: the session a sign-in just made must end on the server too,
      // not only here, so it goes out the way a sign-out does.
      if (!_client->token().empty()) {
        _client->sign_out();
      } else {
        _client->clear_session();
      }
    }
    _close(true);
    return;
  }
  if (kind == "cancel_account_stage") {
    _cancel_account_stage();
    return;
  }
  if (kind == "feedback") {
    if (_section == "profile") show_feedback(0);
    return;
  }

  using Handler = void (*)(Competition&, const Json&);
  // The lambdas capture nothing, which lets them convert to plain function pointers and the table
  // be static; the controller is passed in as an argument.
  struct Route {
    std::string_view kind;
    Handler handler;
  };
  // The size must match the number of rows. A spare slot would hold an empty kind and a null
  // handler, and an action with an empty name would then call it.
  static const std::array<Route, 30> ROUTES = {{
      {"section",
       [](Competition& c, const Json& p) {
         bool boards = json::get_text(p, "section") == "boards";
         // Any value other than "boards" leads to the profile. The omitted third argument also
         // clears a weekly ranking, so this action always ends up on the ordinary boards.
         c.open(boards ? "boards" : "profile", boards);
       }},
      {"refresh",
       [](Competition& c, const Json&) {
         if (c._section == "boards") {
           c._load_board();
         } else {
           c._probe();
         }
       }},
      {"guest",
       [](Competition& c, const Json& p) {
         // The key is checked first because operator[] on a const Json must not be used with a
         // missing key. A missing name becomes null and ends as COMP_BAD_INPUT.
         const Json& name = p.contains("display_name") ? p["display_name"] : Json();
         bool saved = name.is_string() && CompetitionGuest::save_name(name.get<std::string>());
         c._notice = ui::tr(saved ? "COMP_GUEST_SAVED" : "COMP_BAD_INPUT");
         c._render();
       }},
      {"login", [](Competition& c, const Json& p) { c._start(c._email_action("login", p)); }},
      {"register",
       [](Competition& c, const Json& p) { c._start(c._email_action("register", p)); }},
      {"rename", [](Competition& c, const Json& p) { c._start(c._email_action("rename", p)); }},
      {"logout", [](Competition& c, const Json&) { c._sign_out(); }},
      {"verify", [](Competition& c, const Json& p) { c._start(c._email_action("verify", p)); }},
      {"reset", [](Competition& c, const Json& p) { c._start(c._email_action("reset", p)); }},
      {"recover", [](Competition& c, const Json& p) { c._start(c._email_action("recover", p)); }},
      {"verify_resend",
       [](Competition& c, const Json& p) { c._start(c._email_action("verify_resend", p)); }},
      {"resume_email_verification",
       [](Competition& c, const Json&) {
         c._account_stage = "verify";
         c._render();
       }},
      {"social_start",
       [](Competition& c, const Json& p) {
         c._social_start(json::get_text(p, "provider"), false, false,
                         json::get_text(p, "terms_accepted"));
       }},
      {"social_link_start",
       [](Competition& c, const Json& p) {
         c._social_start(json::get_text(p, "provider"), false, true, "");
       }},
      {"social_open", [](Competition& c, const Json&) { c._social_open(); }},
      {"google_code_start",
       [](Competition& c, const Json&) {
         // Starts over with a typed code but keeps the running attempt's link mode and accepted
         // terms, so the player is not asked for them again.
         c._social_start("google", true, c._social_attempt.contains("link_session"),
                         json::get_text(c._social_attempt, "terms_accepted"));
       }},
      {"google_code_submit", [](Competition& c, const Json& p) { c._google_code_submit(p); }},
      {"delete_account",
       [](Competition& c, const Json& p) { c._start(c._delete_account(p)); }},
      {"campaign_sync",
       [](Competition& c, const Json&) {
         // Sync runs in the background and does not set either busy flag here; the render shows
         // its state so far.
         if (c.campaign_sync) c._start(c.campaign_sync->sync_now());
         c._render();
       }},
      {"campaign_import",
       [](Competition& c, const Json&) {
         if (c.campaign_sync) c.campaign_sync->import_guest();
         c._render();
       }},
      {"my_card_retry", [](Competition& c, const Json&) { c._request_self_card(false); }},
      {"card_privacy", [](Competition& c, const Json& p) { c._card_privacy(p); }},
      {"board_view", [](Competition& c, const Json& p) { c._board_view(p); }},
      {"filters", [](Competition& c, const Json& p) { c._filters(p); }},
      {"category", [](Competition& c, const Json& p) { c._category(p); }},
      {"weekly_board", [](Competition& c, const Json& p) { c._weekly_board(p); }},
      {"page", [](Competition& c, const Json& p) { c._page(p); }},
      {"ranked", [](Competition& c, const Json&) { c._request_ranked(); }},
      {"player_open", [](Competition& c, const Json& p) { c._player_open(p); }},
      {"player_retry",
       [](Competition& c, const Json&) {
         if (c._section == "player" && !c._public_card_id.empty()) c._fetch_public_card();
       }},
  }};
  const Route* route = nullptr;
  for (const Route& candidate : ROUTES) {
    if (candidate.kind == kind) route = &candidate;
  }
  // The screens send no other kinds; everything else waits for the request in flight.
  if (!route || busy()) return;
  // Cleared before the handler runs, because a handler such as "guest" sets its own notice.
  _notice.clear();
  route->handler(*this, payload);
}

// ------------------------------------------------------------------ health probe

void Competition::_cancel_probe() {
  // Raising the serial makes a waiting probe stale, and dropping the flag lets a new one start
  // without waiting for the old reply.
  ++_probe_serial;
  _probe_busy = false;
}

void Competition::_probe() {
  if (_probe_busy || !_screen || _client->base_url().empty()) return;
  _start(_probe_routine());
}

Task<void> Competition::_probe_routine() {
  uint64_t serial = ++_probe_serial;
  uint64_t screen_id = _screen_id();
  // A copy, since _section may change during the waits and the result must be judged against the
  // section the probe began for.
  std::string target = _section;
  _probe_busy = true;
  _render();
  std::function<bool()> relevant = [this, serial, screen_id, target] {
    return _probe_busy && serial == _probe_serial && _screen_id() == screen_id &&
           _section == target;
  };
  // A probe that lost its screen or section ends without any effect, but never leaves the
  // screen busy on its account.
  auto abandon = [this, serial] {
    // The flag may already belong to a newer probe. If probe 4 is cancelled (serial 5) and another
    // starts (serial 6), the late return of 4 must not clear the flag of 6.
    if (serial == _probe_serial) _probe_busy = false;
  };

  RequestResult result = co_await _client->send_if_relevant(
      HttpMethod::GET, std::string(CompetitionClient::HEALTH_ROUTE), Json::object(), relevant);
  if (!relevant()) {
    abandon();
    co_return;
  }
  if (result.ok) {
    // Replaced only on success, so a failed probe leaves the last known capabilities in force.
    _capabilities = result.data;
    if (campaign_sync) {
      std::vector<std::string> keys;
      for (const Json& key : json::get_array(_capabilities, "map_boards")) {
        if (key.is_string()) keys.push_back(key.get<std::string>());
      }
      // Done before the sync is started below, so that it runs with the boards this server
      // supports.
      campaign_sync->set_supported(_capability_true("campaign_progress"), keys);
    }
  }
  // The account steps serve a signed-in profile page; the entry page needs just the capabilities.
  // Relevance is checked after each wait, as the player may leave during any of them.
  if (!_client->token().empty() && target == "profile") {
    co_await _client->refresh_account_authority();
    if (!relevant()) {
      abandon();
      co_return;
    }
    co_await _load_summary();
    if (!relevant()) {
      abandon();
      co_return;
    }
    // Started without waiting for it, so a slow sync does not keep the screen busy.
    if (campaign_sync) _start(campaign_sync->sync_now());
  }
  _probe_busy = false;
  // Reports the health request alone; the results of the account refresh and the summary load are
  // not looked at here.
  _notice = ServerErrors::notice(result);
  _render();
  if (target == "profile") _request_self_card(false);
}

// Summary and campaign sync start whatever section is current, while the own card is requested
// only with the profile on screen.
void Competition::_session_revalidated() {
  _start(_load_summary());
  if (campaign_sync) _start(campaign_sync->sync_now());
  if (_section == "profile" && _screen) {
    _render();
    _request_self_card(false);
  }
}

// ------------------------------------------------------------------ feedback

void Competition::show_feedback(int chapter) {
  // One dialog at a time: a request made while one is open is ignored.
  if (_feedback || !feedback_factory) return;
  FeedbackSender sender = [this](Json payload) { return _send_feedback(std::move(payload)); };
  std::unique_ptr<Node> dialog = feedback_factory(chapter, std::move(sender));
  if (!dialog) return;
  // As a child, the dialog is owned by the controller that its sender captured by pointer.
  _feedback = add_child(std::move(dialog));
}

// Uses the HTTP layer directly and adds no Authorization header, which keeps the post anonymous
// even when a player is signed in.
Task<Json> Competition::_send_feedback(Json payload) {
  const std::string base = _client->base_url();
  if (base.empty()) co_return Json{{"ok", false}, {"error", "not_configured"}};
  HttpRequest request;
  request.method = HttpMethod::POST;
  request.url = base + "/v1/feedback";
  request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  request.body = json::write_compact(payload);
  request.timeout_seconds = CompetitionClient::TIMEOUT_SECONDS;
  request.max_body_bytes = FEEDBACK_REPLY_LIMIT;
  HttpResponse response = co_await _http.request(std::move(request));
  std::optional<Json> body;
  if (response.completed()) body = json::parse(response.body, {FEEDBACK_REPLY_LIMIT, 64});
  // Anything but a JSON object counts as "offline", including an HTML error page that did arrive.
  if (!body || !body->is_object()) co_return Json{{"ok", false}, {"error", "offline"}};
  auto flag = body->find("ok");
  // Status 200 and a boolean true are both required; a 200 reply with "ok" as the string "true" is
  // reported as not sent.
  bool sent =
      response.status == 200 && flag != body->end() && flag->is_boolean() && flag->get<bool>();
  co_return Json{{"ok", sent}, {"error", json::get_text(*body, "error")}};
}

// ------------------------------------------------------------------ dropped sessions

void Competition::_release_dropped_session(const RequestResult& result) {
  if (!result.ok) return;
  std::string token = json::get_text(result.data, "token");
  const std::string& base = _client->base_url();
  // A token equal to the current one is left alone, since logging it out would end the session in
  // use.
  if (token.empty() || token == _client->token() || base.empty()) return;
  HttpRequest request;
  request.method = HttpMethod::POST;
  request.url = base + std::string(CompetitionClient::LOGOUT_ROUTE);
  request.headers = {{"Accept", "application/json"},
                     {"Content-Type", "application/json"},
                     {"Authorization", "Bearer " + token}};
  request.body = "{}";
  request.timeout_seconds = CompetitionClient::TIMEOUT_SECONDS;
  request.max_body_bytes = CompetitionClient::MAX_REPLY;
  // Nobody waits for the answer; the exchange runs on in the HTTP client.
  _http.start(std::move(request));
}

}  // namespace velmor
