#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/mode_access.h"
#include "engine/core/json_util.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/theme.h"
#include "presentation/ui/responsive_layout.h"
#include "presentation/ui/screen_sounds.h"

namespace velmor {

class AudioDirector;
class DeviceQueries;
class ScreenPart;
class TouchScroll;
class Tween;
class VelmorSession;

namespace ui {
class Button;
class Label;
class PanelContainer;
class TextureRect;
class VBoxContainer;
class MarginContainer;
}  // namespace ui

// What every screen family of the game UI (`VelmorGameUI`, game_ui.h) shares, handed to each
// family's part by reference:
//   - the layer (the "GameUI" control) and its "UIRoot", under which every screen's controls
//     are built, one screen at a time;
//   - the state the screens share, which the main controller writes in part;
//   - the notifications that report the player's intentions to the main controller (the UI
//     never changes game state itself) and the providers through which the controller answers;
//   - the screen switch (`_clear_screen`), the responsive layout rules and the relayout of the
//     visible screen when the canvas changes size, both carried out with every registered part
//     (screen_part.h);
//   - the shared builders (legacy and kit buttons, labels, panels, the centred card, the
//     illustrated backdrop, the screen fade, touch scrolling, the map reset button and the
//     direction buttons), the two themes of the root and the sound calls.
// The layer is a control under the application's ui::UiRoot (the window's canvas); its content
// scale is that root's. All of it runs on the main thread.
class GameUiContext {
 public:
  // ---- the older dark look (editor panels, the legacy buttons)
  static constexpr Color INK = Color::from_rgb24(0xF3EFE2);
  static constexpr Color MUTED = Color::from_rgb24(0xB6C7C7);
  static constexpr Color MINT = Color::from_rgb24(0xC8E58F);
  static constexpr Color PANEL = Color::from_rgb24(0x1B3539);
  static constexpr Color PANEL_LIGHT = Color::from_rgb24(0x29494D);
  static constexpr Color PANEL_GLASS = Color::from_rgb24(0x12292F);

  // The painted title illustration behind the menus, and the control that shows it.
  static constexpr const char* MENU_ART = "assets/brand/velmor_coastal_menu.png";
  static constexpr const char* BACKDROP_NAME = "TitleDiorama";
  static constexpr float SIDE_HUD_FRACTION = responsive::SIDE_HUD_FRACTION;
  static constexpr int CAMPAIGN_CHAPTER_SIZE = 6;
  // The screen fade: the root's opacity from FADE_FROM to 1 over FADE_SECONDS.
  static constexpr float FADE_FROM = 0.88f;
  static constexpr double FADE_SECONDS = 0.16;
  // The direction buttons' moves as (row delta, column delta); rows grow southward.
  static constexpr std::array<std::pair<const char*, GridCell>, 4> ARROWS = {{
      {"up", {-1, 0}},
      {"down", {1, 0}},
      {"left", {0, -1}},
      {"right", {0, 1}},
  }};

  // `layer` is the game UI's own control; it outlives the context.
  explicit GameUiContext(ui::Control& layer);
  ~GameUiContext();
  GameUiContext(const GameUiContext&) = delete;
  GameUiContext& operator=(const GameUiContext&) = delete;

  // The "GameUI" control: deferred calls, the scene tree, the notices opened over the screens.
  ui::Control& layer() const { return _layer; }

  // ---- the parts, in the order the switch and the relayout ask them
  void add_part(ScreenPart& part);

  // ---- the layer's life (its control forwards these)
  void enter_tree();
  void exit_tree();
  void process(double delta);

  // ---- state the screens share (the main controller writes the first group)
  ui::Control* root = nullptr;  // "UIRoot": every screen's controls are its direct children
  std::string screen;           // the screen shown; "" before the first one
  int current_level_index = 0;
  Json levels = Json::array();
  Json editor_template_levels = Json::array();
  std::string language = "pt_BR";
  std::string device_profile = "desktop";
  bool car_camera_enabled = true;
  bool web_presentation = false;
  std::string android_orientation = "landscape";
  std::string selected_game_mode = "classic";
  int selected_season_index = 0;
  // The play HUD's compact controls; the legacy buttons and the direction pad follow it.
  bool compact_controls = false;
  // The attempt the play screen shows (or showed last); the pause and the extra-order dialog
  // belong to it.
  VelmorSession* _active_game_session = nullptr;
  // The layout size the visible overlay screen was built for.
  ui::Vec2 _overlay_size{0.0f};

  // ---- providers the main controller sets; each falls back as noted when unset
  std::function<Json()> menu_summary_provider;                           // {} when unset
  std::function<bool(bool enabled, bool portrait)> city_menu_presenter;  // image backdrop
  std::function<bool()> developer_tools_provider;                        // false
  std::function<bool()> atelier_access_provider;                         // true
  std::function<bool(int index, const std::string& mode)> campaign_grant_provider;  // false
  std::function<std::string()> phase_tip_profile_provider;                          // "visitor"
  std::function<ModeAccess::Status(const std::string& mode)> mode_status_provider;  // available
  std::function<bool()> android_rotation_locked_provider;                           // false
  std::function<void()> android_update_check;                          // no update dialog
  std::function<int(const std::string& url)> android_update_open_url;  // system opener

  // The providers' answers with their fallbacks.
  Json menu_summary() const;
  bool developer_tools() const;
  bool atelier_access() const;
  bool campaign_granted(int index, const std::string& mode) const;
  std::string tip_profile() const;
  ModeAccess::Status mode_status(const std::string& mode) const;

  // ---- operations of the main controller
  void set_levels(Json level_list);
  void set_editor_templates(Json level_list);
  void set_device_profile(const std::string& profile);
  // The director (a node that must outlive its use here, or be cleared with null).
  void set_audio_director(AudioDirector* director);
  // Any sound service behind the UI's interface (tests hand in a recording one).
  void set_audio(std::shared_ptr<ScreenSounds> audio);
  ScreenSounds* audio() const { return _audio.get(); }
  // The device answers (desktop values until set); must outlive the UI.
  void set_device_queries(const DeviceQueries& device);
  const DeviceQueries& device() const { return *_device; }
  // Whether a touch or click at a canvas point may move the map.
  bool map_gesture_available_at(ui::Vec2 point) const;
  // Shows or hides the map reset button when one exists.
  void show_map_reset(bool shown);
  // Builds every screen for this layout size instead of the canvas's, and leaves the content
  // scale alone (tools that draw a screen at a chosen size, tests). nullopt returns to the
  // canvas; a change schedules a relayout.
  void set_layout_size_override(std::optional<ui::Vec2> size);

  // ---- notifications (the main controller answers each one)
  Signal<const std::string&> language_requested;  // a locale of Localization::LOCALES
  Signal<> play_requested;
  Signal<int> level_selected;
  Signal<> planning_requested;
  Signal<GridCell> move_requested;  // (row delta, column delta)
  Signal<> go_requested;
  Signal<> undo_requested;
  Signal<> clear_requested;
  Signal<> pause_requested;
  Signal<> resume_requested;
  Signal<> restart_requested;
  Signal<> menu_requested;
  Signal<> next_requested;
  Signal<> editor_requested;
  Signal<int> editor_campaign_requested;
  Signal<> editor_closed;
  Signal<int, int, const std::string&, const Json&> editor_cell_requested;  // row, col, tool
  Signal<int, int, const Json&> editor_resize_requested;                    // rows, cols
  Signal<const Json&> editor_save_requested;
  Signal<const Json&> editor_export_requested;
  Signal<> editor_import_requested;
  Signal<const std::string&> editor_load_requested;
  Signal<const Json&> editor_play_requested;
  Signal<int> editor_template_requested;
  Signal<const std::string&, const Json&> editor_environment_requested;
  Signal<bool, const Json&> editor_history_requested;  // redo
  Signal<const Json&> editor_duplicate_requested;
  Signal<> map_recenter_requested;
  Signal<const std::string&> device_profile_requested;       // "mobile" or "desktop"
  Signal<const std::string&> android_orientation_requested;  // "landscape", "portrait", "auto"
  Signal<const std::string&> game_mode_requested;
  Signal<const std::string&> competition_requested;  // "profile" or "boards"
  Signal<bool> car_camera_requested;
  Signal<double> map_view_scale_requested;
  Signal<double> map_side_hud_requested;  // fraction of the width per side
  // Shares of the height the top and bottom panels of the play screen or the briefing cover
  // (0, 0 on the other screens).
  Signal<double, double> map_hud_band_requested;
  Signal<bool> traffic_routes_toggled;
  Signal<> logs_requested;
  Signal<> logs_closed;
  Signal<> home_presented;
  Signal<const std::string&, const Json&> endless_card_requested;  // action, route
  Signal<> pause_home_requested;
  Signal<> share_delivery_result_requested;
  Signal<> collision_replay_requested;
  Signal<> collision_replay_closed;
  Signal<double> collision_replay_seeked;  // progress fraction
  Signal<> collision_replay_last_order_requested;
  Signal<> collision_replay_camera_requested;
  Signal<> collision_replay_pause_requested;
  Signal<> collision_replay_speed_requested;

  // ---- layout rules (responsive_layout.h over this UI's device and size)
  ui::Vec2 _layout_viewport_size() const;
  bool _is_mobile_layout() const;
  bool _is_touch_layout() const { return _is_mobile_layout(); }
  // Whether the player most likely plays with a keyboard (a desktop, whatever its window's size).
  bool _has_keyboard() const;
  bool _short_touch_landscape(ui::Vec2 viewport_size) const;
  float _touch_height() const;
  bool _uses_side_hud(ui::Vec2 viewport_size, bool web_gameplay = false) const;
  float _side_hud_fraction(ui::Vec2 viewport_size) const;
  std::string _current_game_layout_signature() const;
  static glm::ivec2 _android_canvas_size(glm::ivec2 physical, float density) {
    return responsive::android_canvas_size(physical, density);
  }
  bool browser_touch() const { return _browser_touch; }
  // The arrow text of a move: "↑", "↓", "←", otherwise "→".
  static std::string _arrow_symbol(GridCell direction);

  // ---- audio forwarding: nothing happens without a sound service
  void _play_ui_click();
  void _play_ui_arrow();
  void _play_audio_cue(const std::string& cue);
  void _set_audio_mode(const std::string& mode, const std::string& level_id = "",
                       const std::string& play_mode = "", long long challenge = 0);

  // ---- the screen switch: see game_ui_context.cpp
  void _clear_screen(Color overlay);

  // ---- layout and content scale
  void _configure_responsive_scale();
  void _refresh_browser_viewport_size();
  // Schedules one relayout for the end of the frame, however many changes come before it.
  void _on_layout_size_changed();
  void _reflow_current_layout();
  bool _layout_reflow_pending() const { return _reflow_pending; }
  // How many relayouts ran.
  int relayouts_run() const { return _relayouts_run; }
  // Whether the layout size is no longer the one the visible overlay screen was built for.
  bool _overlay_size_changed() const;
  void _web_touch_button(ui::Button& button, float width = responsive::TOUCH_SIZE) const;
  void _fit_portrait_bar(ui::Control& panel, bool lower) const;
  ui::PanelContainer* _side_hud_panel(bool right, Color color, float fraction = SIDE_HUD_FRACTION);
  ui::VBoxContainer* _side_hud_stack(ui::PanelContainer& parent);

  // ---- builders (texts are Portuguese sentences or keys, shown translated)
  ui::Button* _add_button(ui::Control& parent, const std::string& text,
                          std::function<void()> callback, bool primary);
  ui::Button* _toy_button(ui::Control& parent, const std::string& text, std::string_view kind,
                          std::function<void()> callback, float font_size = 20,
                          float min_height = 56, float side_margin = 28);
  std::unique_ptr<ui::Label> _label(const std::string& text, float size, Color color) const;
  ui::PanelContainer* _panel(ui::Control& parent, float min_width, Color fill, float margin);
  ui::PanelContainer* _anchored_panel(ui::Vec2 from, ui::Vec2 to, Color fill, float margin);
  ui::PanelContainer* _center_card(float width);
  ui::TextureRect* _add_image_backdrop();
  void _add_toy_backdrop(float shade = 0);
  void _use_toy_theme();
  static ui::StyleBoxFlatRef _round_style(Color fill, float radius, Color border,
                                          float border_width);
  static void _set_panel_style(ui::PanelContainer& panel, Color fill, float radius, Color border);
  void _animate_screen();
  std::shared_ptr<Tween> _create_screen_fade(ui::Control& target);
  void add_map_reset_button(ui::Control& header, bool side_panel = false);
  std::unique_ptr<TouchScroll> _touch_scroll() const;
  // A vertical touch scroll area named `name` filling the rest of `parent`; returns the padded
  // holder its cards go in.
  ui::MarginContainer* _card_scroll(ui::Control& parent, const std::string& name);
  void _add_direction(ui::Control& parent, const std::string& symbol, GridCell delta);
  void _add_pad_spacer(ui::Control& parent);

  const ui::ThemeRef& legacy_theme() const { return _legacy_theme; }
  const ui::ThemeRef& toy_theme() const { return _toy_theme; }
  ui::Button* map_reset_button() const { return _map_reset_button.get(); }

 private:
  void build_root();
  static ui::ThemeRef make_legacy_theme();
  // Frees a control taken off the root at the end of the frame (a button may be switching
  // screens from its own press).
  void discard(Node* node);

  ui::Control& _layer;
  std::vector<ScreenPart*> _parts;
  std::shared_ptr<ScreenSounds> _audio;
  const DeviceQueries* _device;
  ui::ThemeRef _legacy_theme;
  ui::ThemeRef _toy_theme;
  bool _browser_touch = false;
  bool _reflow_pending = false;
  int _relayouts_run = 0;
  std::optional<ui::Vec2> _layout_override;
  ui::Vec2 _cached_browser_viewport_size{0.0f};
  std::shared_ptr<Tween> _screen_fade;
  NodeRef<ui::Button> _map_reset_button;
  Connection _canvas_connection;
  Connection _window_connection;
  std::vector<std::unique_ptr<Node>> _discarded;
};

}  // namespace velmor
