/*
 * Joins the game UI and the controller in both directions. Signals of the UI are relayed into the
 * port's own `signals`, so a listener can connect to the port without knowing the game UI's type.
 * Calls towards the UI are mostly plain forwarding; show_menu may have to wait for the tree,
 * open_result_share needs a result view, and the dialogs pick their parent first. The constructor
 * makes the relays and the destructor drops them, while the UI is held by reference and must be
 * alive whenever the port is called.
 */
#include "main_ui_port.h"

#include <utility>

#include "engine/ui/ui_root.h"
#include "presentation/result/result_share_card.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

namespace {

// Every emission of `from` is emitted again by `to`, for as long as the connection lives.
template <typename... Args>
Connection relay(Signal<Args...>& from, Signal<Args...>& to) {
  // `to` is captured by reference, so it has to outlive the connection. The arguments are passed
  // on as named values and not moved. The caller must keep the returned connection, or the relay
  // ends with it.
  return from.connect([&to](Args... args) { to.emit(args...); });
}

}  // namespace

GameUiPort::GameUiPort(VelmorGameUI& ui) : _ui(ui) {
  // This connection serves a menu asked for too early. The flag is cleared before the menu is
  // shown, so a UI that leaves the tree and enters it again does not jump back to the menu.
  _relays.push_back(_ui.tree_entered.connect([this] {
    if (!_menu_pending) return;
    _menu_pending = false;
    _ui.show_menu();
  }));
  ShellUiSignals& s = signals;
  // Stores each connection in _relays, which is what keeps the relay working. Both signals must
  // carry the same argument types, since relay() deduces one list from the two; a mismatched pair
  // does not compile.
  auto link = [this](auto& from, auto& to) { _relays.push_back(relay(from, to)); };
  // Each line pairs a UI signal with the port's signal of the same name. A new UI signal reaches
  // the controller only after it has a counterpart in ShellUiSignals and a line here. Two signals
  // with equal argument types could be crossed without a compile error, so check the names on both
  // sides.
  link(ui.play_requested, s.play_requested);
  link(ui.competition_requested, s.competition_requested);
  link(ui.level_selected, s.level_selected);
  link(ui.planning_requested, s.planning_requested);
  link(ui.move_requested, s.move_requested);
  link(ui.go_requested, s.go_requested);
  link(ui.car_camera_requested, s.car_camera_requested);
  link(ui.map_view_scale_requested, s.map_view_scale_requested);
  link(ui.map_side_hud_requested, s.map_side_hud_requested);
  link(ui.map_hud_band_requested, s.map_hud_band_requested);
  link(ui.undo_requested, s.undo_requested);
  link(ui.clear_requested, s.clear_requested);
  link(ui.pause_requested, s.pause_requested);
  link(ui.resume_requested, s.resume_requested);
  link(ui.collision_replay_requested, s.collision_replay_requested);
  link(ui.collision_replay_closed, s.collision_replay_closed);
  link(ui.collision_replay_seeked, s.collision_replay_seeked);
  link(ui.collision_replay_last_order_requested, s.collision_replay_last_order_requested);
  link(ui.collision_replay_pause_requested, s.collision_replay_pause_requested);
  link(ui.collision_replay_speed_requested, s.collision_replay_speed_requested);
  link(ui.collision_replay_camera_requested, s.collision_replay_camera_requested);
  link(ui.restart_requested, s.restart_requested);
  link(ui.menu_requested, s.menu_requested);
  link(ui.pause_home_requested, s.pause_home_requested);
  link(ui.next_requested, s.next_requested);
  link(ui.editor_requested, s.editor_requested);
  link(ui.editor_campaign_requested, s.editor_campaign_requested);
  link(ui.editor_closed, s.editor_closed);
  link(ui.editor_cell_requested, s.editor_cell_requested);
  link(ui.editor_resize_requested, s.editor_resize_requested);
  link(ui.editor_save_requested, s.editor_save_requested);
  link(ui.editor_export_requested, s.editor_export_requested);
  link(ui.editor_import_requested, s.editor_import_requested);
  link(ui.editor_load_requested, s.editor_load_requested);
  link(ui.editor_play_requested, s.editor_play_requested);
  link(ui.editor_template_requested, s.editor_template_requested);
  link(ui.editor_environment_requested, s.editor_environment_requested);
  link(ui.editor_history_requested, s.editor_history_requested);
  link(ui.editor_duplicate_requested, s.editor_duplicate_requested);
  link(ui.map_recenter_requested, s.map_recenter_requested);
  link(ui.device_profile_requested, s.device_profile_requested);
  link(ui.android_orientation_requested, s.android_orientation_requested);
  link(ui.language_requested, s.language_requested);
  link(ui.game_mode_requested, s.game_mode_requested);
  link(ui.endless_card_requested, s.endless_card_requested);
  link(ui.traffic_routes_toggled, s.traffic_routes_toggled);
  link(ui.logs_requested, s.logs_requested);
  link(ui.logs_closed, s.logs_closed);
  link(ui.home_presented, s.home_presented);
  link(ui.share_delivery_result_requested, s.share_delivery_result_requested);
}

// The relays emit into `signals` and the tree handler uses `this`, so they are dropped while the
// whole port still exists. The base class, with `signals` in it, is destroyed only after this body
// and the port's own members.
GameUiPort::~GameUiPort() { _relays.clear(); }

// Returned by value, so the caller's text does not change when the UI moves to another screen.
// MainSettings compares it with "options" to decide what to redraw.
std::string GameUiPort::screen() const { return _ui.screen; }
bool GameUiPort::visible() const { return _ui.is_visible(); }
void GameUiPort::set_visible(bool visible) { _ui.set_visible(visible); }

// Replaces all eight providers at once. One left empty in `p` overwrites the one set before, so a
// caller that changes a single provider must fill in the others too.
void GameUiPort::set_providers(ShellUiProviders p) {
  _ui.menu_summary_provider = std::move(p.menu_summary);
  _ui.android_rotation_locked_provider = std::move(p.android_rotation_locked);
  _ui.city_menu_presenter = std::move(p.city_menu_presenter);
  _ui.developer_tools_provider = std::move(p.developer_tools);
  _ui.atelier_access_provider = std::move(p.atelier_access);
  _ui.campaign_grant_provider = std::move(p.campaign_grant);
  _ui.phase_tip_profile_provider = std::move(p.phase_tip_profile);
  _ui.mode_status_provider = std::move(p.mode_status);
}

void GameUiPort::set_levels(const Json& levels) { _ui.set_levels(levels); }
void GameUiPort::set_editor_templates(const Json& levels) { _ui.set_editor_templates(levels); }
void GameUiPort::set_campaign_chapters(const Json& chapters) {
  _ui.set_campaign_chapters(chapters);
}
void GameUiPort::set_device_profile(const std::string& profile) { _ui.set_device_profile(profile); }
// Only assigns the language. An options screen that is already open is redrawn by
// MainSettings::_set_language, through a deferred show_options().
void GameUiPort::set_language(const std::string& locale) { _ui.language = locale; }
void GameUiPort::set_android_orientation(const std::string& orientation) {
  _ui.android_orientation = orientation;
}
// MainSettings passes the board's answer here, which may differ from what the player asked for.
void GameUiPort::set_car_camera_enabled(bool enabled) { _ui.car_camera_enabled = enabled; }
void GameUiPort::set_selected_game_mode(const std::string& mode) { _ui.selected_game_mode = mode; }
int GameUiPort::campaign_current_tab() const { return _ui.campaign_current_tab(); }
int GameUiPort::campaign_chapter_for_level(int index) const {
  return _ui.campaign_chapter_for_level(index);
}
bool GameUiPort::phase_tip_overlay_open() const { return _ui.phase_tip_overlay_open(); }
bool GameUiPort::phase_tips_need_intro(const Json& level) const {
  return _ui.phase_tips_need_intro(level);
}
bool GameUiPort::map_gesture_available_at(glm::vec2 point) const {
  return _ui.map_gesture_available_at(point);
}

void GameUiPort::show_menu() {
  // A UI outside the tree cannot show the menu yet, so the request is remembered and the
  // tree_entered handler made in the constructor carries it out. It is a flag and not a count:
  // three early requests still show the menu once.
  if (!_ui.tree()) {
    _menu_pending = true;
    return;
  }
  // Drops an early request that this call fulfils. If the UI has its tree but the tree_entered
  // handler has not run yet, the menu would otherwise be shown a second time.
  _menu_pending = false;
  _ui.show_menu();
}
void GameUiPort::update_home_profile(const Json& summary) { _ui.update_home_profile(summary); }
void GameUiPort::reveal_prepared_city_menu() { _ui.reveal_prepared_city_menu(); }
void GameUiPort::show_modes() { _ui.show_modes(); }
void GameUiPort::show_endless_routes(const std::string& page, const Json& routes,
                                     const Json& archived, bool waiting) {
  _ui.show_endless_routes(page, routes, archived, waiting);
}
void GameUiPort::show_options() { _ui.show_options(); }
void GameUiPort::close_options() { _ui.close_options(); }
void GameUiPort::refresh_android_rotation_tip() { _ui.refresh_android_rotation_tip(); }
void GameUiPort::show_logs(const Json& entries, const std::string& log_path) {
  _ui.show_logs(entries, log_path);
}
// Awaits the UI's own task, so the caller resumes only when that has finished. The start-up relies
// on this to move its cover to the sounds step after the visuals are done.
Task<void> GameUiPort::prepare_loading_visuals() { co_await _ui.prepare_loading_visuals(); }

void GameUiPort::show_selection(const Json& progress_view, int requested_chapter) {
  _ui.show_selection(progress_view, requested_chapter);
}
void GameUiPort::show_preview(const Json& level, int index, bool preparing) {
  _ui.show_preview(level, index, preparing);
}
void GameUiPort::reveal_prepared_preview() { _ui.reveal_prepared_preview(); }
// The session is handed on by reference here and in update_game and show_result; the port keeps no
// copy or pointer of it.
void GameUiPort::show_game(VelmorSession& session, int level_index) {
  _ui.show_game(session, level_index);
}
void GameUiPort::update_game(VelmorSession& session) { _ui.update_game(session); }
void GameUiPort::show_pause() { _ui.show_pause(); }
void GameUiPort::show_result(bool won, const std::string& reason, VelmorSession& session) {
  _ui.show_result(won, reason, session);
}
void GameUiPort::set_result_rank_status(const std::string& text) {
  _ui.set_result_rank_status(text);
}
void GameUiPort::show_campaign_complete() { _ui.show_campaign_complete(); }
bool GameUiPort::result_rank_confirmed() const { return _ui.result_rank_confirmed(); }
bool GameUiPort::open_result_share(const Json& data, std::function<Task<int>()> rank_lookup) {
  DeliveryResult* card = _ui.result_view();
  // Without a result view there is nothing to attach the share card to, and the rank lookup is
  // dropped without being called.
  if (!card) return false;
  // The card's pointer is used only as a sign of success and is not kept. A null one gives false,
  // the same answer as a missing result view.
  return ResultShareCard::open(*card, data, std::move(rank_lookup)) != nullptr;
}
void GameUiPort::show_map_reset(bool shown) { _ui.show_map_reset(shown); }

void GameUiPort::show_map_editor(const Json& map, const std::vector<std::string>& saved,
                                 const std::string& status) {
  _ui.show_map_editor(map, saved, status);
}

// The history, traffic and publish status calls go through the UI itself, whereas the campaign
// publishing and organiser calls go to the object that editor() returns.
void GameUiPort::request_editor_history(bool redo) { _ui.request_editor_history(redo); }
void GameUiPort::set_editor_history_available(bool can_undo, bool can_redo) {
  _ui.set_editor_history_available(can_undo, can_redo);
}
void GameUiPort::set_editor_campaign_publish(MainEditorHost::PublishRequest publish, bool pending,
                                             MainEditorHost::AdoptSaved adopt_saved,
                                             const std::string& title) {
  // Both callbacks were taken by value and are moved on, so the port holds nothing of them after
  // the call.
  _ui.editor().set_editor_campaign_publish(std::move(publish), pending, std::move(adopt_saved),
                                           title);
}

void GameUiPort::set_editor_campaign_organizer(MainEditorHost::OrganizerOpen organise, bool busy) {
  _ui.editor().set_editor_campaign_organizer(std::move(organise), busy);
}

bool GameUiPort::open_campaign_organizer(MainEditorHost::SnapshotProvider load_snapshot,
                                         MainEditorHost::OrganizerSubmit submit,
                                         const std::string& draft_name,
                                         const std::string& initial_id) {
  // The result is the editor's own answer, passed back unchanged. The two callbacks are moved away
  // whether it is true or false, so a caller that wants to try again must pass them anew.
  return _ui.editor().open_campaign_organizer(std::move(load_snapshot), std::move(submit),
                                              draft_name, initial_id);
}

bool GameUiPort::campaign_organizer_open() const { return _ui.editor().campaign_organizer_open(); }

void GameUiPort::close_campaign_organizer() { _ui.editor().close_campaign_organizer(); }

void GameUiPort::set_editor_traffic_handler(MainEditorHost::TrafficCommit commit) {
  _ui.set_editor_traffic_handler(std::move(commit));
}
void GameUiPort::set_editor_publish_status(const std::string& message) {
  _ui.set_editor_publish_status(message);
}

// The small dialogs sit on the canvas's root, over every layer and centred on the window
// whatever the game UI's own placement.
ui::Control& GameUiPort::_dialog_parent() const {
  ui::UiRoot* root = _ui.ui_root();
  // Without a root the UI itself serves as the parent. The casts give both branches one type,
  // which the conditional needs. The parent is looked up on every call, so a dialog opened under
  // the UI is not searched for there once a root exists.
  return root ? static_cast<ui::Control&>(*root) : static_cast<ui::Control&>(_ui);
}

bool GameUiPort::notice_open(const std::string& name) const {
  // The name alone decides: a dialog counts as open while a child of that name is found under the
  // dialog parent. Each kind of dialog therefore needs its own name, the same one at opening and
  // at asking.
  return _dialog_parent().find_child(name) != nullptr;
}

void GameUiPort::open_notice(const std::string& name, const std::string& title,
                             const std::string& text) {
  // The port does not check for a notice of this name that is already up; notice_open() can tell
  // the caller beforehand.
  VelmorUI::notice(_dialog_parent(), name, title, text);
}

bool GameUiPort::open_confirmation(const std::string& name, const std::string& title,
                                   const std::string& text, const std::string& confirm,
                                   const std::string& cancel, std::function<void(bool)> answered) {
  // The answer arrives later through `answered`, or not through the return value at all, which is
  // only VelmorUI's reply to the request to open.
  return VelmorUI::confirmation(_dialog_parent(), name, title, text, confirm, cancel,
                                std::move(answered));
}

}  // namespace velmor
