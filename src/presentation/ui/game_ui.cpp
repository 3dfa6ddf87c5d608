/*
 * Forwards calls made on the one UI object to the part or the shared context that does the work,
 * keeping no screen state of its own. The context is built first, then the parts with references
 * to it, and the constructor registers eight of them in a fixed order. Tree entry, tree exit and
 * frame time go to the context alone. Buttons inside parts reach other screens through Navigation,
 * which calls the public methods here, so such a jump takes the same path as a call from outside.
 * Only show_pause adds logic, because it involves two parts in order.
 */
#include "presentation/ui/game_ui.h"

namespace velmor {

using namespace velmor::ui;

// The context, the parts and the public reference aliases are already set up by the member
// initializers in the header when this body runs. The registration order is therefore free to
// differ from the declaration order: the gameplay part is registered before the result part
// although it is declared after it. The context receives references to members, so they are valid
// only as long as this object lives.
VelmorGameUI::VelmorGameUI() : Control("GameUI") {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  // This control covers the full rect, so it must not take pointer input itself; otherwise it
  // would catch presses meant for what lies behind it.
  set_mouse_filter(MouseFilter::IGNORE);
  // The switch and the relayout ask the parts in this order: the home lets its city go first.
  for (ScreenPart* part : std::initializer_list<ScreenPart*>{
           &_menu, &_phase_tips, &_modes, &_selection, &_preview, &_gameplay, &_result, &_editor})
    _ctx.add_part(*part);
}

// Members are destroyed in reverse declaration order, so the context goes after the parts that
// hold references to it. Moving its declaration below theirs would break both construction and
// destruction.
VelmorGameUI::~VelmorGameUI() = default;

// The base enters first, so the context starts its work on a control that is already set up;
// exit_tree mirrors this, with the context leaving before the base.
void VelmorGameUI::enter_tree() {
  Control::enter_tree();
  _ctx.enter_tree();
}

void VelmorGameUI::exit_tree() {
  _ctx.exit_tree();
  Control::exit_tree();
}

void VelmorGameUI::process(double delta) { _ctx.process(delta); }

// ---------------------------------------------------------------- the screens parts lead to

void VelmorGameUI::Navigation::show_menu() { _ui.show_menu(); }
void VelmorGameUI::Navigation::show_options() { _ui.show_options(); }
void VelmorGameUI::Navigation::show_modes() { _ui.show_modes(); }
// Goes through the outer show_pause rather than straight to the result part, so a pause asked for
// by a part's button also suspends the play HUD.
void VelmorGameUI::Navigation::show_pause() { _ui.show_pause(); }

// ---------------------------------------------------------------- the context

void VelmorGameUI::set_levels(Json level_list) { _ctx.set_levels(std::move(level_list)); }
// The list is taken by value and moved on: a caller that passes a temporary or moves its own list
// avoids a deep copy, while a named list is copied once and left intact.
void VelmorGameUI::set_editor_templates(Json level_list) {
  _ctx.set_editor_templates(std::move(level_list));
}
void VelmorGameUI::set_device_profile(const std::string& profile) {
  _ctx.set_device_profile(profile);
}
// Only the raw pointer is handed on, and nothing here deletes the director. The sounds set by
// set_audio differ: their shared ownership moves to the context.
void VelmorGameUI::set_audio_director(AudioDirector* director) {
  _ctx.set_audio_director(director);
}
void VelmorGameUI::set_audio(std::shared_ptr<ScreenSounds> audio) {
  _ctx.set_audio(std::move(audio));
}
void VelmorGameUI::set_device_queries(const DeviceQueries& device) {
  _ctx.set_device_queries(device);
}
bool VelmorGameUI::map_gesture_available_at(Vec2 point) const {
  return _ctx.map_gesture_available_at(point);
}
void VelmorGameUI::show_map_reset(bool shown) { _ctx.show_map_reset(shown); }
void VelmorGameUI::set_layout_size_override(std::optional<Vec2> size) {
  _ctx.set_layout_size_override(size);
}

// Returns the warm-up's task itself instead of awaiting it, so the caller decides when to await it
// and learns from it when the work is done.
Task<void> VelmorGameUI::prepare_loading_visuals() { return _warmup.prepare_loading_visuals(); }

// ---------------------------------------------------------------- menu

void VelmorGameUI::show_menu() { _menu.show_menu(); }
void VelmorGameUI::update_home_profile(const Json& summary) { _menu.update_home_profile(summary); }
void VelmorGameUI::reveal_prepared_city_menu() { _menu.reveal_prepared_city_menu(); }
void VelmorGameUI::show_options() { _menu.show_options(); }
void VelmorGameUI::close_options() { _menu.close_options(); }
void VelmorGameUI::refresh_android_rotation_tip() { _menu.refresh_android_rotation_tip(); }
void VelmorGameUI::show_how_to() { _menu.show_how_to(); }
void VelmorGameUI::show_logs(const Json& entries, const std::string& log_path) {
  _menu.show_logs(entries, log_path);
}
void VelmorGameUI::_show_android_update_dialog() { _menu._show_android_update_dialog(); }
void VelmorGameUI::show_android_update_status(const std::string& status,
                                              const AndroidRelease& release) {
  _menu.show_android_update_status(status, release);
}

// ---------------------------------------------------------------- phase tips

bool VelmorGameUI::phase_tips_need_intro(const Json& level) const {
  return _phase_tips.phase_tips_need_intro(level);
}
// The header defaults intro_only to true, so a caller that wants more than the intro cards has to
// pass false explicitly.
void VelmorGameUI::_open_phase_tip_cards(const Json& level, bool intro_only) {
  _phase_tips._open_phase_tip_cards(level, intro_only);
}
// The caller owns the returned card and must add it to a parent or let it be destroyed. The
// atelier gets the same cards through EditorSheetsOfTips, which calls the phase-tip part directly.
std::unique_ptr<Control> VelmorGameUI::_tip_asset_card(const std::string& asset_id) {
  return _phase_tips._tip_asset_card(asset_id);
}
TextureRef VelmorGameUI::_catalog_icon(const std::string& tool_id) {
  return _phase_tips._catalog_icon(tool_id);
}

// ---------------------------------------------------------------- modes

void VelmorGameUI::show_modes() { _modes.show_modes(); }
void VelmorGameUI::show_endless_routes(const std::string& page, const Json& routes,
                                       const Json& archived, bool waiting) {
  _modes.show_endless_routes(page, routes, archived, waiting);
}

// ---------------------------------------------------------------- selection

void VelmorGameUI::set_campaign_chapters(const Json& chapters) {
  _selection.set_campaign_chapters(chapters);
}
// With no arguments the part receives an empty object and chapter -1, which as an index names no
// chapter.
void VelmorGameUI::show_selection(const Json& progress_view, int requested_chapter) {
  _selection.show_selection(progress_view, requested_chapter);
}
int VelmorGameUI::campaign_chapter_for_level(int index) const {
  return _selection.campaign_chapter_for_level(index);
}

// ---------------------------------------------------------------- preview

void VelmorGameUI::show_preview(const Json& level, int index, bool preparing) {
  _preview.show_preview(level, index, preparing);
}
void VelmorGameUI::reveal_prepared_preview() { _preview.reveal_prepared_preview(); }

// ---------------------------------------------------------------- the atelier

void VelmorGameUI::show_map_editor(const Json& map_data, const std::vector<std::string>& saved_maps,
                                   const std::string& message) {
  _editor.show_map_editor(map_data, saved_maps, message);
}
void VelmorGameUI::set_editor_history_available(bool can_undo, bool can_redo) {
  _editor.set_editor_history_available(can_undo, can_redo);
}
void VelmorGameUI::request_editor_history(bool redo) { _editor.request_editor_history(redo); }
void VelmorGameUI::set_editor_publish_status(const std::string& message) {
  _editor.set_editor_publish_status(message);
}
// The handler is moved into the editor part, so anything it captures by reference has to outlive
// the editor's use of it.
void VelmorGameUI::set_editor_traffic_handler(std::function<void(const Json&)> commit) {
  _editor.set_editor_traffic_handler(std::move(commit));
}

// ---------------------------------------------------------------- gameplay

void VelmorGameUI::show_game(VelmorSession& session, int level_index) {
  _gameplay.show_game(session, level_index);
}
void VelmorGameUI::update_game(VelmorSession& session) { _gameplay.update_game(session); }
void VelmorGameUI::_toggle_top_hud() { _gameplay._toggle_top_hud(); }
void VelmorGameUI::_toggle_bottom_hud() { _gameplay._toggle_bottom_hud(); }

// ---------------------------------------------------------------- result and replay

void VelmorGameUI::show_pause() {
  // The result part is built before the gameplay part and has no reference to it, so the two steps
  // are joined here. `screen` is an alias of the context's field and shows the current value even
  // when a part changed it. It must be read before the pause screen opens, while it still names
  // the screen being left; from any screen other than "game" the HUD is not touched.
  if (screen == "game") _gameplay._suspend_game_hud();
  _result.show_pause();
}
void VelmorGameUI::show_result(bool won, const std::string& reason, VelmorSession& session) {
  _result.show_result(won, reason, session);
}
void VelmorGameUI::set_result_rank_status(const std::string& message) {
  _result.set_result_rank_status(message);
}
void VelmorGameUI::show_campaign_complete() { _result.show_campaign_complete(); }
void VelmorGameUI::set_collision_replay_available(bool available) {
  _result.set_collision_replay_available(available);
}
void VelmorGameUI::show_collision_replay(bool has_order) {
  _result.show_collision_replay(has_order);
}
// The sample holds two whole frames with their vectors, so it is passed by reference and not
// copied on the way. Elapsed, duration and speed are adjacent doubles: swapping them at a call
// still compiles, so keep their order.
void VelmorGameUI::update_collision_replay(const ReplaySample& sample, double elapsed,
                                           double duration, double speed, bool paused) {
  _result.update_collision_replay(sample, elapsed, duration, speed, paused);
}
void VelmorGameUI::set_collision_replay_following_car(bool active) {
  _result.set_collision_replay_following_car(active);
}
void VelmorGameUI::close_collision_replay() { _result.close_collision_replay(); }
void VelmorGameUI::_show_ir_continue(VelmorSession& session) { _result._show_ir_continue(session); }

}  // namespace velmor
