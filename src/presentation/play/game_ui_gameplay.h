#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/ui/rect2.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/play/game_ui_gameplay_layout.h"
#include "presentation/play/play_hud_controls.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;
class PlayHandOver;
class Tween;
class VelmorSession;

namespace ui {
class Button;
class Control;
class GridContainer;
class HBoxContainer;
class Label;
class PanelContainer;
class ProgressBar;
class TextureRect;
class VBoxContainer;
}  // namespace ui

// The kit's buttons are made for cards; on the HUD bars their boxes keep the same edge and press
// travel with `less` pixels less above and below the caption (never under 3).
void tighten_hud_button(ui::Button& b, float less = 7);

// The game UI's play-screen part: the screen "game", the HUD drawn over the board while the
// player queues arrows and the van drives.
//
// The main controller calls `show_game` when planning begins, when a paused attempt resumes and
// when the editor starts a test drive (index -1), and `update_game` on every `changed` of the
// session while the screen is "game". Everything the player does leaves as one of the context's
// notifications: `move_requested(delta)`, `go_requested`, `undo_requested`, `clear_requested`,
// `pause_requested`, `traffic_routes_toggled(on)`, `car_camera_requested(on)` and
// `map_recenter_requested`; the board is asked for room through `map_view_scale_requested` and
// `map_side_hud_requested`. The HUD only reads the session. The extra-order dialog and the
// result screen take over through `hand_over`.
//
// The HUD is built once per session and layout class (the context's layout signature); a resize
// that keeps the class, a pause and a visit to the options keep the built controls, and a resize
// puts the panels at the places the new size gives them. Which
// controls exist and where they sit follows the six layout classes of game_ui_gameplay_layout.h;
// what they show follows the rules of game_ui_gameplay_hud.h.
class GameUiGameplay final : public ScreenPart {
 public:
  GameUiGameplay(GameUiContext& context, PlayHandOver& hand_over);
  ~GameUiGameplay() override;

  void show_game(VelmorSession& session, int level_index);
  void update_game(VelmorSession& session);

  // The layout flags and class of the last HUD build.
  const play_layout::LayoutFlags& game_layout_flags() const { return _layout; }
  play_layout::LayoutClass game_layout_class() const { return _layout.layout_class(); }
  // The player's collapse of the mobile bars; kept for the life of the UI.
  bool mobile_top_hud_collapsed() const { return _mobile_top_hud_collapsed; }
  bool mobile_bottom_hud_collapsed() const { return _mobile_bottom_hud_collapsed; }

  // The mobile bars' toggles: flip one bar, apply, play the click once.
  void _toggle_top_hud();
  void _toggle_bottom_hud();

  // Hides the HUD under the pause (or the options opened from it), remembering what showed.
  void _suspend_game_hud();
  void _restore_game_hud(VelmorSession& session);
  // The HUD's controls (its tests read them, and stand them in).
  PlayHudControls& hud_controls() { return _hud; }
  const std::string& game_layout_signature() const { return _game_layout_signature; }

  // ---- the part: the suspended HUD stays under the pause and the options; the HUD is built
  // again when the layout class changes
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  // ---- the frame (game_ui_gameplay.cpp)
  void _rebuild_game_layout();
  void _apply_mobile_hud_visibility();
  void _place_portrait_controls_toggle();
  ui::Button* _create_mobile_hud_toggle(const std::string& caption, const std::string& tooltip,
                                        play_layout::Placement where,
                                        std::function<void()> callback);
  // Requests the board framing of a layout without mobile bars.
  void _request_desktop_framing();
  // Tells the board how much of the height the bars cover, once the layout has sized them.
  void _request_hud_band();

  // ---- the controls (game_ui_gameplay_controls.cpp)
  void _build_game_panels(VelmorSession& session);
  void _build_gameplay_metrics(ui::Control& stats_row, bool mobile_hud);
  std::unique_ptr<ui::ProgressBar> _mini_hud_bar(Color fill) const;
  void _on_car_camera_toggled(bool enabled);

  // ---- keeping them current (game_ui_gameplay_update.cpp)
  void _refresh_queue_chips(VelmorSession& session);
  void _add_arrow_chip(ui::Control& parent, const std::string& text_value, bool active = false);
  void _clear_arrow_chips(ui::Control& parent);
  void _queue_range_changed();
  // Two frames later, unless the chips were rebuilt again, scrolls the strip to its end.
  Task<void> _reveal_queue_tail_after_layout(int revision);
  void _show_game_event(VelmorSession& session);

  // Sizes the feedback line to show its whole text in its width.
  void _fit_feedback_line(ui::Label& line);
  // Shows as much of the title's name as its width leaves beside the leg.
  void _fit_title(ui::Label& title);

  void forget_hud_widgets();
  // The HUD panel at its place, in the HUD bar style.
  ui::PanelContainer* hud_panel(const play_layout::Placement& where, bool top,
                                const std::string& name);
  // Puts a built top or bottom panel at its place (again, after a resize).
  void place_hud_panel(ui::PanelContainer& panel, const play_layout::Placement& where, bool top);
  // The layout flags for a layout size on this UI's device.
  play_layout::LayoutFlags current_layout_flags(ui::Vec2 size) const;
  void build_toast_panel();
  void build_bar_toggles();
  void place_bottom_collapse();
  float portrait_collapse_height() const;
  void set_top_collapsed(bool collapsed);
  void set_bottom_collapsed(bool collapsed);
  // Milliseconds of the frame loop's real-time clock.
  int64_t now_ms() const;

  // Pieces shared by the arrangements (game_ui_gameplay_controls.cpp).
  ui::Label* add_title(ui::Control& parent);
  void add_routes_toggle(ui::Control& parent, VelmorSession& session);
  ui::Button* add_pause(ui::Control& parent);
  ui::Button* add_top_collapse(ui::Control& parent);
  void add_direction_row(ui::Control& parent);
  void add_direction_cross(ui::Control& parent, bool spacers);
  void add_portrait_pad(ui::Control& parent);
  void add_queue_strip(ui::Control& parent);
  ui::Label* add_queue_line(ui::Control& parent);
  ui::Label* add_status_line(ui::Control& parent);
  ui::Label* add_feedback_line(ui::Control& parent);
  void add_queue_block(ui::Control& parent, bool caption);
  ui::Button* add_go(ui::Control& parent);
  void add_edit_buttons(ui::Control& parent, bool symbols);
  void add_follow_switch(ui::Control& parent, bool short_caption);
  // The bottom bar's collapse button inside a panel row, `side` pixels square.
  void add_bottom_collapse(ui::Control& parent, float side);
  ui::HBoxContainer* add_row(ui::Control& parent, float separation, const std::string& name);
  ui::VBoxContainer* add_column(ui::Control& parent, float separation, const std::string& name);

  void build_desktop(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  void build_compact_desktop(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  // The compact desktop layout on a short window: one row per bar.
  void build_short_desktop(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  void build_mobile_bar(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  void build_side(ui::Control& left, ui::Control& right, VelmorSession& session);
  void build_portrait(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  void build_web_inline(ui::Control& top, ui::Control& bottom, VelmorSession& session);
  // The title row and chips row of the mobile bar, portrait and web inline top panels.
  void build_top_bar(ui::Control& top, VelmorSession& session, bool follow_switch);

  // Applies one metric to its chip.
  void show_metric(VelmorSession& session, const std::string& key);

  GameUiContext& _ctx;
  PlayHandOver& _hand_over;
  PlayHudControls _hud;
  std::shared_ptr<Tween> _event_toast_tween;
  // The share of the width the toast may take at most.
  float _toast_band = 0.76f;
  int64_t _last_event_sequence = 0;
  // The switch under way is the HUD's own restore.
  bool _restoring_hud = false;
  std::string _game_layout_signature;
  ui::Vec2 _game_layout_size{0.0f};

  // ---- layout state of the last build
  play_layout::LayoutFlags _layout;
  bool _side_game_hud = false;
  bool _web_portrait_hud = false;
  bool _portrait_controls = false;
  bool _mobile_top_hud_collapsed = false;
  bool _mobile_bottom_hud_collapsed = false;
  // The player showed the traffic routes during this attempt.
  bool _traffic_routes_shown = false;
  NodeRef<ui::PanelContainer> _top_hud_panel;
  NodeRef<ui::PanelContainer> _bottom_hud_panel;
  NodeRef<ui::Button> _top_hud_reveal;
  NodeRef<ui::Button> _bottom_hud_reveal;
  NodeRef<ui::Button> _bottom_hud_collapse;

  // ---- HUD widgets besides the shared ones
  std::map<std::string, ui::TextureRect*> _hud_metric_icons;
  NodeRef<ui::Control> _queue_active_slot;
  NodeRef<ui::Button> _undo_button;
  NodeRef<ui::Button> _clear_button;
  NodeRef<ui::Button> _follow_camera_switch;

  // ---- what the HUD shows now
  play_hud::TitleParts _title_parts;
  int64_t _web_feedback_until = 0;  // monotonic milliseconds
  std::vector<GridCell> _shown_queue;
  GridCell _shown_active_direction;
  bool _queue_needs_build = true;
  bool _queue_follow_tail = false;
  int _queue_scroll_revision = 0;
  // The feedback line's type size, the least it may shrink to and the lines it may take before
  // it wraps further; no lines: it wraps freely at its size.
  struct FeedbackFit {
    float size = 14;
    float floor = 12;
    int lines = 0;
  } _feedback_fit;
};

}  // namespace velmor
