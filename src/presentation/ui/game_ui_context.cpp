/*
 * Runs the shared side of every screen: builds the root control, answers questions through
 * optional providers, forwards sounds, and empties the root when the screen changes. enter_tree
 * builds the root once and connects the size signals that exit_tree cuts. For a switch, `screen`
 * must hold the new name before _clear_screen runs, because that name decides which map framing is
 * reset. Registered parts then say which controls stay, and the others pass through discard, which
 * delays their destruction while the layer is in the tree.
 */
#include "presentation/ui/game_ui_context.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/screen_part.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

// _device starts at the desktop answers and is later replaced only from a reference, so device()
// can dereference it without a check.
GameUiContext::GameUiContext(Control& layer) : _layer(layer), _device(&desktop_device_queries()) {
#ifdef __EMSCRIPTEN__
  web_presentation = true;
  car_camera_enabled = false;
#endif
}

GameUiContext::~GameUiContext() = default;

// Keeps a plain pointer without owning it, so the part must live as long as switches can happen.
// Registration order is the order in which _clear_screen asks the parts.
void GameUiContext::add_part(ScreenPart& part) { _parts.push_back(&part); }

// ---------------------------------------------------------------- life

void GameUiContext::enter_tree() {
  // The root survives leaving and re-entering the tree; only the connections are made anew.
  if (!root) build_root();
  if (UiRoot* ui = _layer.ui_root()) {
    _canvas_connection = ui->canvas_resized.connect([this] { _on_layout_size_changed(); });
    // A window of the same shape keeps its canvas but may need another scale: the relayout
    // works it out first (a new scale resizes the canvas, which lays out again).
    _window_connection = ui->window_resized.connect([this] { _on_layout_size_changed(); });
  }
  // Comes after the connections, so a canvas resize caused by this scaling already reaches the
  // relayout.
  _configure_responsive_scale();
}

void GameUiContext::exit_tree() {
  _canvas_connection.disconnect();
  _window_connection.disconnect();
}

void GameUiContext::build_root() {
  if (_device->is_web()) {
    _browser_touch = _device->web_touch_viewport();
    _refresh_browser_viewport_size();
  }
  _legacy_theme = make_legacy_theme();
  _toy_theme = Toy::make_theme();
  auto made = std::make_unique<Control>("UIRoot");
  made->set_anchors_preset(LayoutPreset::FULL_RECT);
  made->set_mouse_filter(MouseFilter::PASS);
  made->set_theme(_legacy_theme);
  // The layer owns the control; `root` is only a pointer to it.
  root = _layer.add_child(std::move(made));
}

void GameUiContext::process(double /*delta*/) {
  // Backstop for controls still waiting when the layer has left the tree. discard adds none in
  // that state.
  if (!_discarded.empty() && !_layer.is_inside_tree()) _discarded.clear();
}

// ---------------------------------------------------------------- providers

Json GameUiContext::menu_summary() const {
  if (!menu_summary_provider) return Json::object();
  Json summary = menu_summary_provider();
  // An answer that is not an object becomes {}, so callers can look up keys without checking the
  // type.
  return summary.is_object() ? summary : Json::object();
}

bool GameUiContext::developer_tools() const {
  return developer_tools_provider && developer_tools_provider();
}

bool GameUiContext::atelier_access() const {
  // Unset means true here, while developer_tools and campaign_granted give false. The test on the
  // left also guards the call, since calling an empty std::function throws.
  return !atelier_access_provider || atelier_access_provider();
}

bool GameUiContext::campaign_granted(int index, const std::string& mode) const {
  return campaign_grant_provider && campaign_grant_provider(index, mode);
}

std::string GameUiContext::tip_profile() const {
  return phase_tip_profile_provider ? phase_tip_profile_provider() : std::string("visitor");
}

ModeAccess::Status GameUiContext::mode_status(const std::string& mode) const {
  return mode_status_provider ? mode_status_provider(mode) : ModeAccess::Status::AVAILABLE;
}

// ---------------------------------------------------------------- set-up by the controller

void GameUiContext::set_levels(Json level_list) {
  levels = level_list.is_array() ? std::move(level_list) : Json::array();
}

void GameUiContext::set_editor_templates(Json level_list) {
  editor_template_levels = level_list.is_array() ? std::move(level_list) : Json::array();
}

void GameUiContext::set_device_profile(const std::string& profile) {
  // Anything but "mobile" is stored as "desktop", so "tablet" would become "desktop".
  device_profile = profile == "mobile" ? "mobile" : "desktop";
}

void GameUiContext::set_audio_director(AudioDirector* director) {
  if (director)
    _audio = audio_director_link(*director);
  else
    _audio.reset();
}

void GameUiContext::set_audio(std::shared_ptr<ScreenSounds> audio) { _audio = std::move(audio); }

void GameUiContext::set_device_queries(const DeviceQueries& device) {
  _device = &device;
  // Before the root exists there is nothing to refresh: build_root reads the same two values from
  // whichever device is set by then.
  if (root && _device->is_web()) {
    _browser_touch = _device->web_touch_viewport();
    _refresh_browser_viewport_size();
  }
}

// ---------------------------------------------------------------- audio forwarding

void GameUiContext::_play_ui_click() {
  if (_audio) _audio->play_click();
}

void GameUiContext::_play_ui_arrow() {
  if (_audio) _audio->play_arrow();
}

void GameUiContext::_play_audio_cue(const std::string& cue) {
  if (_audio) _audio->play_cue(cue);
}

void GameUiContext::_set_audio_mode(const std::string& mode, const std::string& level_id,
                                    const std::string& play_mode, long long challenge) {
  if (_audio) _audio->set_mode(mode, level_id, play_mode, challenge);
}

// ---------------------------------------------------------------- the screen switch

void GameUiContext::_clear_screen(Color overlay) {
  if (!root) return;
  // `screen` already names the screen being entered.
  if (_screen_fade) {
    _screen_fade->kill();
    _screen_fade.reset();
  }
  _configure_responsive_scale();
  std::vector<Control*> kept;
  for (ScreenPart* part : _parts) part->screen_switching(kept);
  // A card over the play screen (the pause, the options opened from it) keeps the HUD under it,
  // and with it the board's framing: the board would jump away and back around the card.
  const bool over_play = !kept.empty();
  if (!over_play) {
    // Entering "preview" resets the scale but keeps the bands and side HUD; entering "game" resets
    // none of them; other screens reset all three.
    if (screen != "game") map_view_scale_requested.emit(1.0);
    if (screen != "game" && screen != "preview") map_hud_band_requested.emit(0.0, 0.0);
    if (screen != "game" && screen != "preview") map_side_hud_requested.emit(0.0);
  }
  root->set_theme(_legacy_theme);

  for (Node* child : root->children()) {
    auto* c = dynamic_cast<Control*>(child);
    if (c && std::find(kept.begin(), kept.end(), c) != kept.end()) continue;
    discard(child);
  }
  // A discarded button can stay alive until the deferred clear, so the reference would still find
  // it. It is dropped here unless a part kept that button.
  Button* reset = _map_reset_button.get();
  if (!reset || std::find(kept.begin(), kept.end(), reset) == kept.end()) _map_reset_button.reset();
  if (overlay.a > 0.0f) {
    // Above the kept HUD, under whatever the new screen adds.
    auto* shade = root->make_child<ColorRect>(overlay, "ScreenOverlay");
    shade->set_anchors_preset(LayoutPreset::FULL_RECT);
    shade->set_mouse_filter(MouseFilter::IGNORE);
  }
  // A fade killed halfway leaves the root's opacity between FADE_FROM and 1; this makes it opaque
  // again.
  root->set_modulate(Color(1, 1, 1, 1));
}

void GameUiContext::discard(Node* node) {
  std::unique_ptr<Node> owned = root->remove_child(node);
  // Nothing came off the root, so there is nothing to free.
  if (!owned) return;
  if (!_layer.is_inside_tree()) return;  // freed here and now
  _discarded.push_back(std::move(owned));
  // Only the first control schedules the clear. Five controls discarded in one switch give one
  // deferred call that frees all five.
  if (_discarded.size() == 1) _layer.call_deferred([this] { _discarded.clear(); });
}

// ---------------------------------------------------------------- map gestures and reset

bool GameUiContext::map_gesture_available_at(Vec2 point) const {
  if (!root || (screen != "preview" && screen != "game")) return false;
  for (Node* child : root->children()) {
    auto* c = dynamic_cast<Control*>(child);
    // Only direct children of the root are tested. Hidden ones and those set to IGNORE, such as
    // ScreenOverlay, let the point through; any other blocks the map over its whole rectangle.
    if (!c || !c->is_visible() || c->mouse_filter() == MouseFilter::IGNORE) continue;
    if (c->global_rect().contains(point)) return false;
  }
  return root->global_rect().contains(point);
}

void GameUiContext::show_map_reset(bool shown) {
  if (Button* b = _map_reset_button.get()) b->set_visible(shown);
}

}  // namespace velmor
