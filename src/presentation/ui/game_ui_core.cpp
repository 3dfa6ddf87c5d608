/*
 * Keeps the root control under which screens are built, together with the themes, device facts,
 * provider callbacks and audio link they use. Entering the tree builds the root if there is none
 * and subscribes to canvas size changes; leaving it drops the subscription but keeps the root. On
 * a switch, `screen` must be set before the old screen is cleared, because the clearing step reads
 * it to decide whether the suspended HUD survives and which map requests are reset. Controls taken
 * off the root wait in a list for a deferred call, so a handler still running on one of them can
 * finish. Providers are optional, and each query has a default answer.
 */
#include "presentation/ui/game_ui_core.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/platform/device_queries.h"
#include "engine/render/node3d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

GameUiCore::GameUiCore() : Control("GameUI"), _device(&desktop_device_queries()) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  // This control spans the whole canvas, so it must not catch the pointer itself.
  set_mouse_filter(MouseFilter::IGNORE);
#ifdef __EMSCRIPTEN__
  web_presentation = true;
  car_camera_enabled = false;
#endif
}

GameUiCore::~GameUiCore() = default;

// ---------------------------------------------------------------- life

void GameUiCore::enter_tree() {
  Control::enter_tree();
  // The control can enter the tree again after leaving it, and then finds its old root still in
  // place.
  if (!root) build_root();
  if (UiRoot* ui = ui_root())
    _canvas_connection = ui->canvas_resized.connect([this] { _on_layout_size_changed(); });
  _configure_responsive_scale();
}

void GameUiCore::exit_tree() {
  _canvas_connection.disconnect();
  Control::exit_tree();
}

void GameUiCore::build_root() {
  if (_device->is_web()) {
    _browser_touch = _device->web_touch_viewport();
    _refresh_browser_viewport_size();
  }
  // Both themes are made once. The root starts with the legacy one, and _clear_screen puts it back
  // at each switch, so a screen that wants the other theme has to set it after clearing.
  _legacy_theme = make_legacy_theme();
  _toy_theme = Toy::make_theme();
  auto made = std::make_unique<Control>("UIRoot");
  made->set_anchors_preset(LayoutPreset::FULL_RECT);
  made->set_mouse_filter(MouseFilter::PASS);
  made->set_theme(_legacy_theme);
  root = add_child(std::move(made));
}

void GameUiCore::process(double delta) {
  // The editor's tool preview turns slowly; touch pages keep it still to spare their GPUs.
  if (screen == "editor" && !_browser_touch) {
    // Scaling by delta keeps the turning speed independent of the frame rate.
    if (Node3D* pivot = editor_tool_preview_pivot.get())
      pivot->rotate_y(static_cast<float>(EDITOR_PREVIEW_TURN * delta));
  }
  // Frees nodes still waiting once this control is outside the tree, without relying on the
  // deferred call.
  if (!_discarded.empty() && !is_inside_tree()) _discarded.clear();
}

// ---------------------------------------------------------------- providers

Json GameUiCore::menu_summary() const {
  // A missing provider or a result that is not an object gives an empty object, so callers can
  // look up keys without checking the type.
  if (!menu_summary_provider) return Json::object();
  Json summary = menu_summary_provider();
  return summary.is_object() ? summary : Json::object();
}

bool GameUiCore::developer_tools() const {
  return developer_tools_provider && developer_tools_provider();
}

// Without a provider the answer here is yes, the opposite of developer_tools and campaign_granted,
// which refuse.
bool GameUiCore::atelier_access() const {
  return !atelier_access_provider || atelier_access_provider();
}

bool GameUiCore::campaign_granted(int index, const std::string& mode) const {
  return campaign_grant_provider && campaign_grant_provider(index, mode);
}

std::string GameUiCore::tip_profile() const {
  return phase_tip_profile_provider ? phase_tip_profile_provider() : std::string("visitor");
}

ModeAccess::Status GameUiCore::mode_status(const std::string& mode) const {
  return mode_status_provider ? mode_status_provider(mode) : ModeAccess::Status::AVAILABLE;
}

// ---------------------------------------------------------------- set-up by the controller

void GameUiCore::set_levels(Json level_list) {
  // Input that is not an array becomes an empty array, so `levels` can be iterated after this call
  // whatever was passed.
  levels = level_list.is_array() ? std::move(level_list) : Json::array();
}

void GameUiCore::set_editor_templates(Json level_list) {
  editor_template_levels = level_list.is_array() ? std::move(level_list) : Json::array();
}

void GameUiCore::set_device_profile(const std::string& profile) {
  // Anything but the exact word "mobile", an empty string included, selects the desktop profile.
  device_profile = profile == "mobile" ? "mobile" : "desktop";
}

void GameUiCore::set_audio_director(AudioDirector* director) {
  // A null director removes the link, after which the forwarding methods below do nothing.
  if (director)
    _audio = audio_director_link(*director);
  else
    _audio.reset();
}

void GameUiCore::set_audio(std::shared_ptr<GameUiAudio> audio) { _audio = std::move(audio); }

void GameUiCore::set_device_queries(const DeviceQueries& device) {
  // Only the address is kept, so the object passed in must outlive its use here.
  _device = &device;
  // Before the root exists there is nothing to update, as build_root asks the device the same
  // questions.
  if (root && _device->is_web()) {
    _browser_touch = _device->web_touch_viewport();
    _refresh_browser_viewport_size();
  }
}

// ---------------------------------------------------------------- audio forwarding

void GameUiCore::_play_ui_click() {
  if (_audio) _audio->play_click();
}

void GameUiCore::_play_ui_arrow() {
  if (_audio) _audio->play_arrow();
}

void GameUiCore::_play_audio_cue(const std::string& cue) {
  if (_audio) _audio->play_cue(cue);
}

void GameUiCore::_set_audio_mode(const std::string& mode, const std::string& level_id,
                                 const std::string& play_mode, long long challenge) {
  if (_audio) _audio->set_mode(mode, level_id, play_mode, challenge);
}

// ---------------------------------------------------------------- the screen switch

void GameUiCore::_clear_screen(Color overlay, bool restore_hud) {
  if (!root) return;
  // `screen` already names the screen being entered.
  bool keep_hud =
      !_suspended_hud.empty() && (restore_hud || screen == "pause" || screen == "options");
  // A fade left running would go on acting while the next screen is being built.
  if (_screen_fade) {
    _screen_fade->kill();
    _screen_fade.reset();
  }
  _configure_responsive_scale();
  // The presenter is told to hide the city menu once, on leaving the menu. The flag drops only
  // when there is a presenter to tell.
  if (_city_menu_active && screen != "menu" && city_menu_presenter) {
    city_menu_presenter(false, false);
    _city_menu_active = false;
  }
  // The preview gets its map scale reset but, like the game, keeps its HUD band and side HUD.
  // Every other screen resets all three.
  if (screen != "game") map_view_scale_requested.emit(1.0);
  if (screen != "game" && screen != "preview") map_hud_band_requested.emit(0.0, 0.0);
  if (screen != "game" && screen != "preview") map_side_hud_requested.emit(0.0);
  root->set_theme(_legacy_theme);
  // Stopped before the nodes below are detached, since it may still be animating the toast.
  if (event_toast_tween) {
    event_toast_tween->kill();
    event_toast_tween.reset();
  }

  std::vector<Control*> kept;
  if (keep_hud)
    for (auto& [node, visible] : _suspended_hud)
      if (Control* c = node.get()) kept.push_back(c);
  for (Node* child : root->children()) {
    auto* c = dynamic_cast<Control*>(child);
    // Only nodes of the kept HUD stay. The previous screen's overlay goes too, so moving from
    // pause to options does not stack two shades.
    if (c && std::find(kept.begin(), kept.end(), c) != kept.end()) continue;
    discard(child);
  }
  // These pointers refer to HUD nodes that have just been discarded and would dangle. When the HUD
  // is kept they stay valid and are left alone.
  if (!keep_hud) {
    _game_hud_nodes.clear();
    _suspended_hud.clear();
    _map_reset_button.reset();
    event_toast_panel = nullptr;
    event_toast_label = nullptr;
    event_toast_pickup_label = nullptr;
    header_labels.clear();
    queue_label = nullptr;
    queue_scroll = nullptr;
    queue_chips_row = nullptr;
    fuel_bar = nullptr;
    time_bar = nullptr;
    traffic_routes_toggle = nullptr;
    active_status_label = nullptr;
    feedback_label = nullptr;
    go_button = nullptr;
  }
  // A fully transparent overlay adds no node at all.
  if (overlay.a > 0.0f) {
    // Above the kept HUD, under whatever the new screen adds.
    auto* shade = root->make_child<ColorRect>(overlay, "ScreenOverlay");
    shade->set_anchors_preset(LayoutPreset::FULL_RECT);
    shade->set_mouse_filter(MouseFilter::IGNORE);
  }
  // Clears any tint or transparency left on the root, so the new screen starts fully visible.
  root->set_modulate(Color(1, 1, 1, 1));
}

void GameUiCore::discard(Node* node) {
  std::unique_ptr<Node> owned = root->remove_child(node);
  // Without ownership of the node there is nothing to free.
  if (!owned) return;
  if (!is_inside_tree()) return;  // freed here and now
  _discarded.push_back(std::move(owned));
  // Only the first node of a batch queues the clearing: five controls discarded in one switch
  // share one call. Once the list is empty, the next node queues a new one.
  if (_discarded.size() == 1) call_deferred([this] { _discarded.clear(); });
}

// ---------------------------------------------------------------- map gestures and reset

bool GameUiCore::map_gesture_available_at(Vec2 point) const {
  if (!root || (screen != "preview" && screen != "game")) return false;
  // Tests the rectangles of the root's direct children only, so even an empty corner of a panel
  // blocks the map. Hidden children and those that ignore the mouse let the gesture through.
  for (Node* child : root->children()) {
    auto* c = dynamic_cast<Control*>(child);
    if (!c || !c->is_visible() || c->mouse_filter() == MouseFilter::IGNORE) continue;
    if (c->global_rect().contains(point)) return false;
  }
  return root->global_rect().contains(point);
}

void GameUiCore::show_map_reset(bool shown) {
  // The reference is reset with the HUD, so calling this without a HUD has no effect.
  if (Button* b = _map_reset_button.get()) b->set_visible(shown);
}

}  // namespace velmor
