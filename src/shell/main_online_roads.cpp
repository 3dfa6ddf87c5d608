/*
 * Connects the game to the competition client and to three synchronisers: campaign progress,
 * catalogue and play time. The constructor wires the callbacks, and _start_online_services then
 * configures the nodes, subscribes to their signals and moves them into the tree. From there
 * signals come back as redraws, access refreshes or catalogue updates queued on the host. Calls to
 * the server run as tasks, started only while the services are in the tree. Endless play still
 * uses the offline roads' endless object, here given server routes and ranked sending. One flag,
 * _return_to_endless, decides where closing the competition leads.
 */
#include "main_online_roads.h"

#include <algorithm>

#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/node.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"
#include "main_services.h"
#include "persistence/campaign_catalog_sync.h"
#include "persistence/campaign_progress_sync.h"
#include "persistence/competition_client.h"
#include "persistence/competition_guest.h"
#include "persistence/playtime_tracker.h"
#include "presentation/competition/competition.h"
#include "shell_roads_host.h"

namespace velmor {
namespace {

// Anything but an array gives an empty list, and entries that are not strings are skipped: ["a",
// 3, "b"] yields "a" and "b".
std::vector<std::string> text_list(const Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const Json& item : list) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// The match is exact and case-sensitive. Another name, such as "DELETE" or "put", gives no value,
// which _send_editor_catalog answers with "forbidden".
std::optional<HttpMethod> method_named(const std::string& name) {
  if (name == "POST") return HttpMethod::POST;
  if (name == "PUT") return HttpMethod::PUT;
  if (name == "PATCH") return HttpMethod::PATCH;
  if (name == "GET") return HttpMethod::GET;
  return std::nullopt;
}

// A request result's error code: the server's, the client's own, or "network" for none.
std::string error_code(const RequestResult& result) {
  return result.error.empty() ? std::string("network") : result.error;
}

}  // namespace

MainOnlineRoads::MainOnlineRoads(MainServices& services, ShellRoadsHost& host,
                                 Competition& competition, std::unique_ptr<Competition> owned,
                                 HttpClient& http)
    : _services(services),
      _host(host),
      _offline(services, host),
      _competition(competition),
      _owned(std::move(owned)),
      _http(http),
      _scores(services, host, competition),
      _own_campaign_sync(std::make_unique<CampaignSync>()),
      _own_playtime(std::make_unique<PlaytimeTracker>()),
      _own_catalog_sync(std::make_unique<CampaignCatalogSync>(http)) {
  // These plain pointers keep reaching the three nodes after start-up has moved their owning
  // pointers into the tree. Before that the owning members keep the nodes alive, so the roads can
  // be asked about progress or the catalogue even before the services start.
  _campaign_sync = _own_campaign_sync.get();
  _playtime = _own_playtime.get();
  _catalog_sync = _own_catalog_sync.get();
  _scores.open_boards = [this] { _open_competition("boards", true); };
  MainEndlessRoad& endless = _offline.endless_road();
  endless.controller = &_competition;
  endless.load_routes = [this](int64_t offset) { return _competition.load_endless_routes(offset); };
  endless.send_ranked = [this](std::string run_id, Json events) {
    return _competition.submit(std::move(run_id), std::move(events));
  };
  // Replaces the callback the offline roads set in their own constructor, which would have led to
  // the home menu.
  endless.open_boards = [this] { _open_competition("boards", true); };
  endless.open_ranking = [this](const Json& ranking) { _open_endless_ranking(ranking); };
  endless.competition_open = [this] { return _competition_open(); };
  // A ticket may be opened from the ranking that endless itself showed. Dropping the flag keeps a
  // later close from restoring the endless pages over the run that has just begun.
  _scores.open_endless_ticket = [this](const Json& ticket) {
    _return_to_endless = false;
    _offline.endless_road().open_ticket(ticket);
  };
}

MainOnlineRoads::~MainOnlineRoads() {
  // The controller's children outlive the roads: nothing they report may reach here any more.
  _hooks.clear();
}

CompetitionClient& MainOnlineRoads::client() const { return _competition.client(); }

// ------------------------------------------------------------------ start-up

void MainOnlineRoads::_start_online_services() {
  // A second pass would move from owning pointers that are already empty and connect each signal
  // twice.
  if (_started) return;
  _started = true;
  Node& owner = _services.node();
  CompetitionClient& server = client();
  // Each connection is stored in _hooks, because the handlers capture this object and the
  // destructor has to be able to cut them all.
  auto keep = [this](Connection c) { _hooks.push_back(std::move(c)); };

  // The account's campaign copy: handed to the competition before it enters the tree, which is
  // when it connects to it.
  _campaign_sync->configure(&server, _host.levels(),
                            [this]() -> const Json& { return _host.local_progress(); });
  keep(_campaign_sync->progress_changed.connect([this] { _refresh_campaign_progress(); }));
  _competition.campaign_sync = _campaign_sync;
  owner.add_child(std::move(_own_campaign_sync));

  keep(_competition.closed.connect([this] { _close_competition(); }));
  keep(_competition.profile_summary_changed.connect([this] { _update_home_profile(); }));
  keep(_competition.ranked_catalog_changed.connect([this] { _force_catalog_refresh(); }));
  keep(_competition.ranked_started.connect(
      [this](const Json& ticket) { _scores.open_ranked(ticket); }));
  keep(server.profile_changed.connect([this] { _update_home_profile(); }));
  keep(server.player_access_changed.connect([this] { _host._refresh_player_access(); }));
  keep(server.authority_changed.connect([this] { _host._refresh_developer_access(); }));

  // The client reads and checks its server address as it enters the tree with the controller.
  if (_owned) owner.add_child(std::move(_owned));
  _playtime->configure(&server);
  owner.add_child(std::move(_own_playtime));

  // This comes after the controller has entered the tree, since base_url() is only settled once
  // the client has read its address there.
  _catalog_sync->configure(server.base_url(), _host.levels(), _host.bundled_exclusive_mode_maps());
  keep(_catalog_sync->catalog_changed.connect([this] { _host._queue_campaign_catalog_update(); }));
  // A login and a logout both arrive here. The catalogue goes first, then the access rights that
  // depend on who is signed in.
  keep(server.session_changed.connect([this] {
    _refresh_catalog_on_login();
    _host._refresh_player_access();
  }));
  keep(server.session_revalidated.connect([this] { _host._refresh_player_access(); }));
  owner.add_child(std::move(_own_catalog_sync));
}

// ------------------------------------------------------------------ rights and profile

bool MainOnlineRoads::can_access_developer_tools() const {
  return client().can_access_developer_tools();
}

// The first rule that applies decides: developer tools, then the server's "block" or "allow", then
// campaign completion. A signed-in player is judged by the account's completed maps alone, never
// by what this device holds.
bool MainOnlineRoads::can_access_atelier() const {
  if (can_access_developer_tools()) return true;
  const std::string rule = client().atelier_access();
  if (rule == "block") return false;
  if (rule == "allow") return true;
  if (!client().token().empty()) {
    return PlayerAccess::atelier_campaign_completed(_campaign_sync->atelier_completed_maps());
  }
  const Json& progress = _host.local_progress();
  const Json& stats = json::get_object(progress, "mode_stats");
  const Json& classic = json::get_object(stats, ModeCatalog::CLASSIC);
  // The classic entry wins as soon as it exists, even with an empty list; the top-level
  // "completed" is read only when that entry is absent. With neither present the atelier stays
  // shut.
  if (classic.contains("completed")) {
    return PlayerAccess::atelier_campaign_completed(classic["completed"]);
  }
  if (progress.contains("completed")) {
    return PlayerAccess::atelier_campaign_completed(progress["completed"]);
  }
  return false;
}

std::string MainOnlineRoads::_atelier_denial_key() const {
  return client().atelier_access() == "block" ? "COMP_ATELIER_BLOCKED"
                                              : "COMP_ATELIER_CAMPAIGN_REQUIRED";
}

// The server address is part of the hash, so the same account id on two servers gives two local
// ids. Main compares this value to tell whether an open edit still belongs to the active profile.
std::string MainOnlineRoads::active_profile_local_id() const {
  const CompetitionClient& server = client();
  if (server.token().empty()) return "visitor";
  return sha256_hex("account|" + server.base_url() + "|" + json::get_text(server.profile(), "id"));
}

bool MainOnlineRoads::_signed_in() const { return !client().token().empty(); }

std::string MainOnlineRoads::_profile_name() const {
  const CompetitionClient& server = client();
  if (!server.token().empty()) return json::get_text(server.profile(), "display_name");
  return CompetitionGuest::read_name();
}

Json MainOnlineRoads::_profile_stats() const { return _competition.home_profile_summary(); }

std::string MainOnlineRoads::_profile_type() const {
  const CompetitionClient& server = client();
  return server.token().empty() ? "" : json::get_text(server.profile(), "account_type");
}

bool MainOnlineRoads::_campaign_granted(int index, const std::string& mode) const {
  const Json& levels = _host.levels();
  // The sign check has to come before the cast: -1 turned into size_t would be a huge number. A
  // visitor has no grants, so the level is not even looked up.
  if (client().token().empty() || index < 0 || static_cast<size_t>(index) >= levels.size()) {
    return false;
  }
  return PlayerAccess::campaign_granted(client().player_access(),
                                        levels[static_cast<size_t>(index)], index, mode);
}

// ------------------------------------------------------------------ the account's progress

Json* MainOnlineRoads::_account_campaign_progress() {
  return _campaign_sync->active() ? &_campaign_sync->local() : nullptr;
}

const Json* MainOnlineRoads::_account_campaign_progress() const {
  return _campaign_sync->active() ? &_campaign_sync->local() : nullptr;
}

void MainOnlineRoads::_save_account_campaign_progress() { _campaign_sync->save_and_sync(); }

void MainOnlineRoads::_refresh_account_progress_if_due() { _campaign_sync->refresh_if_due(); }

// Redraws only where progress is visible: on the menu, or in a mode that uses chapter progress.
// Under the competition screen or a hidden interface the signal is dropped.
void MainOnlineRoads::_refresh_campaign_progress() {
  if (!_services.ui().visible() || _competition_open()) return;
  const std::string screen = _services.ui().screen();
  if (screen == "menu" || ModeCatalog::uses_chapter_progress(_host.game_mode())) {
    _host._queue_campaign_redraw();
  }
}

// ------------------------------------------------------------------ the catalogue

std::optional<ShellOnlineRoads::CatalogUpdate> MainOnlineRoads::_campaign_catalog_update() const {
  // A negative revision alone does not mean there is nothing to apply: with an explicit structure
  // at revision -1 the update is still returned.
  if (_catalog_sync->revision() < 0 && !_catalog_sync->explicit_structure()) return std::nullopt;
  CatalogUpdate update;
  update.maps = _catalog_sync->effective_maps();
  update.chapters = _catalog_sync->chapters();
  update.revision = _catalog_sync->revision();
  update.explicit_structure = _catalog_sync->explicit_structure();
  return update;
}

void MainOnlineRoads::_replace_official_catalog(const Json& maps) {
  _campaign_sync->replace_official_catalog(maps);
}

// The unforced form, for routine checks. Outside the tree nothing is started, and the request is
// dropped rather than kept for later.
void MainOnlineRoads::_refresh_catalog_sync() {
  if (_services.in_tree()) _services.start(_catalog_sync->refresh(false));
}

// The forced form follows a login, a change in the ranked catalogue, a revision conflict, or a
// published change the local copy could not take in.
void MainOnlineRoads::_force_catalog_refresh() {
  if (_services.in_tree()) _services.start(_catalog_sync->refresh(true));
}

bool MainOnlineRoads::_map_ranked_disabled(const std::string& map_id) const {
  std::vector<std::string> ids = text_list(_catalog_sync->ranked_disabled());
  return std::find(ids.begin(), ids.end(), map_id) != ids.end();
}

// The redraw is queued for a logout too, since the progress on show may change from the account's
// copy to the local one. Only a login asks the server again.
void MainOnlineRoads::_refresh_catalog_on_login() {
  if (!client().token().empty()) _force_catalog_refresh();
  _host._queue_campaign_redraw();
}

// ------------------------------------------------------------------ scores

bool MainOnlineRoads::_reserve_ordinary_score_attempt(const std::string& board_key,
                                                      int64_t catalog_revision) {
  return _scores.reserve(board_key, catalog_revision);
}

bool MainOnlineRoads::_campaign_pace_enabled() const { return _competition.campaign_pace_enabled; }

void MainOnlineRoads::_show_feedback(int64_t chapter) {
  _competition.show_feedback(static_cast<int>(chapter));
}

// ------------------------------------------------------------------ the competition screens

void MainOnlineRoads::_open_competition(const std::string& section, bool official_first) {
  // Opening the boards in the ordinary way cancels an earlier promise to return to endless, so
  // closing them leads to the menu.
  _return_to_endless = false;
  _host.cancel_board_work();
  // The screen covers the game, which stops its own frame work under it.
  _services.ui().set_visible(false);
  _services.board().set_visible(false);
  _competition.open(section, official_first);
}

bool MainOnlineRoads::_competition_open() const { return _competition.screen() != nullptr; }

// Repeats the steps of _open_competition instead of calling it, because that road clears the flag
// set on the last line here. The ranking is passed along so that the boards open on it.
void MainOnlineRoads::_open_endless_ranking(const Json& ranking) {
  _host.cancel_board_work();
  _services.ui().set_visible(false);
  _services.board().set_visible(false);
  _competition.open("boards", true, ranking);
  _return_to_endless = true;
}

void MainOnlineRoads::_close_competition() {
  // The flag serves one closing only. It is cleared before the pages return, so the next close
  // takes the menu path unless endless opens the ranking again.
  if (_return_to_endless) {
    _return_to_endless = false;
    _offline.endless_road().restore_pages();
    return;
  }
  // The board built step by step is shown by the main loop; elsewhere it comes back here.
  if (_services.run().web_build || _services.run().headless) _services.board().set_visible(true);
  _services.ui().set_visible(true);
  _services.ui().show_menu();
}

// ------------------------------------------------------------------ session and home

bool MainOnlineRoads::_resume_saved_session() { return client().resume_saved_session(); }

void MainOnlineRoads::_refresh_home_profile() { _competition.refresh_home_profile(); }

// Profile signals can arrive at any moment, so they are ignored unless the menu is in front; the
// summary is built afresh from the host each time.
void MainOnlineRoads::_update_home_profile() {
  if (!_services.ui().visible() || _services.ui().screen() != "menu") return;
  _services.ui().update_home_profile(_host._home_summary());
}

// ------------------------------------------------------------------ play time

void MainOnlineRoads::_sample_playtime(double delta) {
  const bool foreground = !_host.in_background();
  std::string key, mode, map;
  bool active = false;
  const VelmorSession* attempt = _host.session();
  const std::string screen = _services.ui().screen();
  ShellEndless& endless = _services.endless();
  if (endless.is_open()) {
    // Each run staged on each endless screen is its own attempt.
    const int64_t run = endless.run_serial();
    // The key joins the screen's opening count and the run's serial: the second run on the third
    // opening is "3:2". Both are needed to tell apart runs with the same serial on different
    // openings. With serial 0 no run is staged and the key stays empty.
    if (run != 0) key = std::to_string(endless_road().opened()) + ":" + std::to_string(run);
    mode = endless.continuous() ? "endless_continuous" : "endless";
    active = foreground && endless.state() == "play";
  } else if (attempt && !_host.testing_custom_map() && (screen == "game" || screen == "pause") &&
             json::get_text(attempt->level(), "development_status") == "campaign") {
    key = "map:" + std::to_string(_host.session_serial());
    mode = _host.game_mode();
    map = json::get_text(attempt->level(), "id");
    const SessionPhase phase = attempt->phase();
    // Time runs only while the player plans or drives, so a finished run, a replayed review or a
    // game in the background adds nothing.
    active = foreground && !attempt->paused() && !_services.review().playing() &&
             (phase == SessionPhase::PLANNING || phase == SessionPhase::DRIVING);
  }
  _playtime->update_attempt(key, mode, map, active, delta);
}

void MainOnlineRoads::_playtime_checkpoint() { _playtime->checkpoint(); }

// ------------------------------------------------------------------ the atelier's server calls

void MainOnlineRoads::_submit_campaign_map(const std::string& id, int64_t expected_revision,
                                           const Json& payload, PublishCompleted completed) {
  // The refusals answer before returning, while an accepted request answers later from
  // publish_map. Callers must therefore expect the callback both during this call and long after
  // it.
  if (!can_access_developer_tools()) {
    if (completed) completed(false, _catalog_sync->revision(), "forbidden");
    return;
  }
  if (!_services.in_tree()) {
    if (completed) completed(false, _catalog_sync->revision(), "network");
    return;
  }
  _services.start(publish_map(id, expected_revision, payload, std::move(completed)));
}

// The arguments are taken by value because the coroutine is suspended during the request, when
// references to the caller's variables could already be dangling.
Task<void> MainOnlineRoads::publish_map(std::string id, int64_t expected_revision, Json payload,
                                        PublishCompleted completed) {
  Json body{{"expected_revision", expected_revision}, {"map", std::move(payload)}};
  RequestResult result = co_await client().send(
      HttpMethod::PUT, "/v1/campaign/maps/" + Competition::uri_component(id), std::move(body));
  if (result.ok) {
    // If the local catalogue cannot take the reply in on top of the expected revision, the whole
    // catalogue is fetched again; the publish itself still counts as done. A reply without a
    // revision reports the expected one, so publishing against 7 then answers 7.
    if (!_catalog_sync->accept_publish(expected_revision, result.data)) _force_catalog_refresh();
    if (completed) {
      completed(true, json::get_int(result.data, "revision", expected_revision), "");
    }
    co_return;
  }
  std::string error = error_code(result);
  // A conflict means the server has moved on, so the catalogue is fetched while the caller is
  // told. The two client-side codes become "network", the answer the offline roads give as well.
  if (error == "revision_conflict") _force_catalog_refresh();
  if (error == RequestResult::OFFLINE || error == RequestResult::NOT_CONFIGURED) error = "network";
  if (completed) completed(false, _catalog_sync->revision(), error);
}

Json MainOnlineRoads::_campaign_editor_snapshot() const {
  // The first look at an unknown catalogue asks for it; this snapshot still says -1.
  if (_catalog_sync->revision() < 0 && _services.in_tree()) {
    _services.start(_catalog_sync->refresh(true));
  }
  return Json{{"revision", _catalog_sync->revision()},
              {"maps", _catalog_sync->maps()},
              {"chapters", _catalog_sync->chapters()},
              {"placements", _catalog_sync->placements()}};
}

// An unknown verb is refused here together with missing rights, which lets send_organizer_change
// read the verb without checking it again. Being outside the tree answers "offline", where
// publishing a map answers "network".
void MainOnlineRoads::_send_editor_catalog(const std::string& method, const std::string& path,
                                           const Json& payload, CatalogReply done) {
  std::optional<HttpMethod> verb = method_named(method);
  if (!can_access_developer_tools() || !can_access_atelier() || !verb) {
    if (done) done(Json{{"ok", false}, {"error", "forbidden"}});
    return;
  }
  if (!_services.in_tree()) {
    if (done) done(Json{{"ok", false}, {"error", "offline"}});
    return;
  }
  _services.start(send_organizer_change(method, path, payload, std::move(done)));
}

Task<void> MainOnlineRoads::send_organizer_change(std::string method, std::string path,
                                                  Json payload, CatalogReply done) {
  // Read before the payload is moved into the request, as it is still needed to match the reply
  // against the local catalogue.
  const int64_t expected = json::get_int(payload, "expected_revision", -1);
  RequestResult result =
      co_await client().send(*method_named(method), std::move(path), std::move(payload));
  if (result.ok) {
    // As with a published map, a reply that does not fit the local catalogue triggers a full fetch
    // without turning the success into a failure.
    if (!_catalog_sync->accept_editor_publish(expected, result.data)) _force_catalog_refresh();
    if (done) {
      done(Json{{"ok", true}, {"revision", json::get_int(result.data, "revision", expected)}});
    }
    co_return;
  }
  std::string error = error_code(result);
  if (error == "revision_conflict") _force_catalog_refresh();
  if (done) done(Json{{"ok", false}, {"error", error}});
}

}  // namespace velmor
