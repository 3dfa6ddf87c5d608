// The play screen's frame: showing it, the layout flags of a build, the two HUD panels and the
// toast panel at their places, the mobile bars' toggles with the board framing they ask for,
// and suspending and restoring the HUD around the pause and options screens.
#include "presentation/play/game_ui_gameplay.h"

#include <cmath>

#include "domain/game_session.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/play/play_hand_over.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;
using play_layout::LayoutClass;
using play_layout::Placement;

namespace {

// The slack is strict and per axis: widths 640 and 640.4 match, 640 and 640.5 do not. It spares a
// rebuild or a new placement for a tiny change of size.
bool about_the_same(Vec2 a, Vec2 b) {
  return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

// Anchors are fractions of the parent, and zero offsets put the edges exactly on them. This wipes
// offsets set earlier, so any centring or shift has to come after it.
void place(Control& c, const Placement& where) {
  c.set_anchor(SIDE_LEFT, where.from.x);
  c.set_anchor(SIDE_TOP, where.from.y);
  c.set_anchor(SIDE_RIGHT, where.to.x);
  c.set_anchor(SIDE_BOTTOM, where.to.y);
  for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) c.set_offset(s, 0);
}

}  // namespace

GameUiGameplay::GameUiGameplay(GameUiContext& context, PlayHandOver& hand_over)
    : _ctx(context), _hand_over(hand_over) {}

GameUiGameplay::~GameUiGameplay() = default;

// Real-clock seconds rounded to whole milliseconds, 1.2346 giving 1235; 0 while the layer is in no
// tree.
int64_t GameUiGameplay::now_ms() const {
  SceneTree* t = _ctx.layer().tree();
  return t ? static_cast<int64_t>(std::llround(t->clock_now(Clock::REAL) * 1000.0)) : 0;
}

// ---------------------------------------------------------------- showing the screen

void GameUiGameplay::show_game(VelmorSession& session, int level_index) {
  const Json& map = session.level();
  std::string mode(game_mode_name(session.game_mode()));
  // A mode without a name falls back to the map's own text, then to "classic".
  if (mode.empty()) mode = json::get_text(map, "game_mode", "classic");
  // A map with no challenge number counts from one, so level index 0 is announced as 1.
  _ctx._set_audio_mode("gameplay", json::get_text(map, "id"), mode,
                       json::get_int(map, "challenge_number", level_index + 1));

  std::string signature = _ctx._current_game_layout_signature();
  Vec2 size = _ctx._layout_viewport_size();
  // The suspended controls can come back only for the same session, level, signature and size. Any
  // difference means a full build, since they were made for another attempt or placed for another
  // viewport.
  bool resume = !_hud.suspended.empty() && &session == _ctx._active_game_session &&
                level_index == _ctx.current_level_index && signature == _game_layout_signature &&
                about_the_same(size, _game_layout_size);
  _ctx.screen = "game";
  _hand_over._forget_result_session();
  if (resume) {
    _restore_game_hud(session);
    return;
  }

  _ctx.current_level_index = level_index;
  // Compared before the active session is replaced below. Rebuilding for the same session, as a
  // relayout does, therefore keeps the routes switch and the feedback time.
  if (&session != _ctx._active_game_session) {
    _web_feedback_until = 0;
    // A new attempt starts with the routes hidden, on the board too.
    if (_traffic_routes_shown) _ctx.traffic_routes_toggled.emit(false);
    _traffic_routes_shown = false;
  }
  _ctx._active_game_session = &session;
  // These two are what the resume test above and relayout compare with later, so they change
  // together with the build they describe.
  _game_layout_signature = signature;
  _game_layout_size = size;

  // The flags must be set before any control is made: the panel, toast and toggle builders all
  // read _layout.
  _layout = current_layout_flags(size);
  _side_game_hud = _layout.side;
  _web_portrait_hud = _layout.web_portrait;
  _portrait_controls = _layout.portrait_controls;
  _ctx.compact_controls = _layout.compact_controls;

  // Events from before this build raise no toast.
  _last_event_sequence = session.event_sequence();
  _ctx._clear_screen(Color(0, 0, 0, 0));
  // Emptied before building, so a control this layout does not make reads as null in the later
  // checks instead of pointing at one from the previous build.
  forget_hud_widgets();
  _queue_needs_build = true;

  _build_game_panels(session);
  if (_layout.mobile_hud) {
    // Runs after the panels because the collapse button connects to the bottom panel's signals;
    // the visibility pass then needs both bars and toggles.
    build_bar_toggles();
    _apply_mobile_hud_visibility();
  } else {
    _request_desktop_framing();
  }
  build_toast_panel();
  if (PanelContainer* top = _top_hud_panel.get()) _ctx.add_map_reset_button(*top, _layout.side);
  // The bar toggles stand above every other control.
  for (Button* b : {_top_hud_reveal.get(), _bottom_hud_reveal.get(), _bottom_hud_collapse.get()})
    if (b && b->parent() == _ctx.root) _ctx.root->move_child(b, _ctx.root->children().size() - 1);

  // The list is taken once everything is built, because _suspend_game_hud hides only what is in
  // it. A control added to the root later has to be added here as well to vanish under the pause.
  _hud.root_nodes.clear();
  for (Node* child : _ctx.root->children())
    if (auto* c = dynamic_cast<Control*>(child)) _hud.root_nodes.emplace_back(c);
  update_game(session);
  // In portrait the collapse button was created with all its anchors at zero, so it depends on
  // this placement to reach the panel's corner.
  _place_portrait_controls_toggle();
  _ctx._animate_screen();
}

// Shared by show_game and relayout, so the flags relayout compares are worked out in the same way
// as the stored ones.
play_layout::LayoutFlags GameUiGameplay::current_layout_flags(Vec2 size) const {
  play_layout::Viewport viewport;
  viewport.size = size;
  viewport.device.profile = _ctx.device_profile;
  viewport.device.mobile_os = _ctx.device().is_mobile_os();
  viewport.device.browser_touch = _ctx.browser_touch();
  viewport.web_build = _ctx.web_presentation;
  viewport.mobile_layout = _ctx._is_mobile_layout();
  viewport.touch_height = _ctx._touch_height();
  return play_layout::layout_flags(viewport);
}

void GameUiGameplay::_rebuild_game_layout() {
  // During play nothing is suspended, so show_game cannot resume and builds the layout anew.
  // Without a session there is nothing to build.
  if (_ctx._active_game_session) show_game(*_ctx._active_game_session, _ctx.current_level_index);
}

// ---------------------------------------------------------------- the part

void GameUiGameplay::screen_switching(std::vector<Control*>& kept) {
  // The HUD stays, hidden, under the pause and the options opened from it, and comes back
  // with its own restore; every other screen takes it away.
  bool keep = !_hud.suspended.empty() &&
              (_restoring_hud || _ctx.screen == "pause" || _ctx.screen == "options");
  // Stopped whether the HUD is kept or not, so that it does not go on driving a toast that is
  // being hidden or taken away.
  if (_event_toast_tween) {
    _event_toast_tween->kill();
    _event_toast_tween.reset();
  }
  if (keep) {
    for (auto& [node, visible] : _hud.suspended)
      if (Control* c = node.get()) kept.push_back(c);
  } else {
    // This also empties the suspended list, so the next show_game cannot resume and has to build.
    _hud = PlayHudControls();
  }
}

bool GameUiGameplay::relayout() {
  // False means the game screen is not showing; every other path answers true, even when nothing
  // had to move.
  if (_ctx.screen != "game") return false;
  VelmorSession* session = _ctx._active_game_session;
  if (!session) return true;
  const Vec2 size = _ctx._layout_viewport_size();
  if (_ctx._current_game_layout_signature() != _game_layout_signature) {
    show_game(*session, _ctx.current_level_index);
    return true;
  }
  // The same arrangement at another size keeps its controls, but every placement worked out
  // from the size (the desktop bar's width, the mobile bar's top edge) follows the new one:
  // a bar left at its old width runs off both edges of a narrower window.
  if (about_the_same(size, _game_layout_size)) return true;
  // A new size can change the arrangement even when the signature is the same, and moving the old
  // controls would not be enough then.
  const play_layout::LayoutFlags flags = current_layout_flags(size);
  if (!play_layout::same_arrangement(flags, _layout)) {
    show_game(*session, _ctx.current_level_index);
    return true;
  }
  // Stored even though nothing is rebuilt: with the old size the next call would place everything
  // again, and a return from pause would fail the resume test.
  _game_layout_size = size;
  _layout = flags;
  if (PanelContainer* top = _top_hud_panel.get())
    place_hud_panel(*top, play_layout::top_panel(_layout, glm::vec2(size.x, size.y)), true);
  if (PanelContainer* bottom = _bottom_hud_panel.get())
    place_hud_panel(*bottom, play_layout::bottom_panel(_layout, glm::vec2(size.x, size.y)), false);
  // place() clears the button's offsets, so the rise over a grown panel has to be worked out again
  // straight after it.
  if (Button* b = _bottom_hud_collapse.get();
      b && _layout.layout_class() == LayoutClass::MOBILE_BAR) {
    place(*b, play_layout::bottom_collapse(_layout, glm::vec2(size.x, size.y)));
    place_bottom_collapse();
  }
  _place_portrait_controls_toggle();
  // The band is measured from the panels' rectangles, so the request waits until the new
  // placements have been made.
  _ctx.layer().call_deferred([this] { _request_hud_band(); });
  return true;
}

void GameUiGameplay::forget_hud_widgets() {
  _top_hud_panel.reset();
  _bottom_hud_panel.reset();
  _top_hud_reveal.reset();
  _bottom_hud_reveal.reset();
  _bottom_hud_collapse.reset();
  _hud_metric_icons.clear();
  _queue_active_slot.reset();
  _undo_button.reset();
  _clear_button.reset();
  _follow_camera_switch.reset();
}

// ---------------------------------------------------------------- panels

PanelContainer* GameUiGameplay::hud_panel(const Placement& where, bool top,
                                          const std::string& name) {
  const float margin = play_layout::panel_margin(_layout, top);
  PanelContainer* panel = nullptr;
  if (where.kind == Placement::Kind::SIDE) {
    panel = _ctx._side_hud_panel(where.right, VelmorUI::PETROL_900, _layout.side_fraction);
  } else {
    panel = _ctx._anchored_panel(Vec2(where.from.x, where.from.y), Vec2(where.to.x, where.to.y),
                                 VelmorUI::PETROL_900, margin);
  }
  panel->set_name(name);
  // The board keeps the map clear of the bars at whatever height their content gives them.
  panel->resized.connect_forever(
      [this] { _ctx.layer().call_deferred([this] { _request_hud_band(); }); });
  panel->add_theme_stylebox_override(
      "panel",
      VelmorUI::hud_bar_box(top ? play_layout::TOP_RADIUS : play_layout::BOTTOM_RADIUS, margin));
  // The panel was created from its corners alone; this adds what its kind needs, such as a fixed
  // width or a growing direction.
  if (where.kind != Placement::Kind::SIDE) place_hud_panel(*panel, where, top);
  return panel;
}

// Used for the first placement and again on every resize that keeps the controls, so it must give
// the same result when repeated. That holds because place() resets the offsets before the kind
// adjusts them.
void GameUiGameplay::place_hud_panel(PanelContainer& panel, const Placement& where, bool top) {
  if (where.kind == Placement::Kind::SIDE) return;  // the side columns keep their anchors
  place(panel, where);
  switch (where.kind) {
    case Placement::Kind::PIN_TOP:
    case Placement::Kind::PIN_BOTTOM:
      _ctx._fit_portrait_bar(panel, where.kind == Placement::Kind::PIN_BOTTOM);
      break;
    case Placement::Kind::CENTRED:
      // The width is split around the anchors: with both on one point, 600 gives offsets of -300
      // and 300. Growing towards the beginning keeps the bottom edge still when the content gets
      // taller.
      panel.set_offset(SIDE_LEFT, -where.width / 2);
      panel.set_offset(SIDE_RIGHT, where.width / 2);
      panel.set_v_grow_direction(GrowDirection::BEGIN);
      break;
    case Placement::Kind::ANCHORED:
      // A bottom bar whose content is taller than its place grows upwards, off the screen's
      // edge; a top bar grows downwards.
      if (!top) panel.set_v_grow_direction(GrowDirection::BEGIN);
      break;
    case Placement::Kind::SIDE:
      break;
  }
}

void GameUiGameplay::build_toast_panel() {
  if (_layout.web_portrait) return;  // the event shows in the feedback line instead
  auto* panel = _ctx._anchored_panel(Vec2(0), Vec2(1), VelmorUI::PETROL_900, 10);
  // As wide as its words: centred in its band, never wider than the band.
  const Placement band = play_layout::toast_panel(_layout);
  Placement centred = band;
  // Both side anchors sit on the band's middle, so a band from 0.2 to 0.8 gives 0.5 twice. The
  // panel starts with no width of its own and its content widens it equally to both sides.
  centred.from.x = centred.to.x = (band.from.x + band.to.x) / 2;
  place(*panel, centred);
  panel->set_h_grow_direction(GrowDirection::BOTH);
  // A fraction of the parent's width, not pixels: the same band gives 0.6.
  _toast_band = band.to.x - band.from.x;
  panel->set_name("GameplayEventToast");
  panel->add_theme_stylebox_override("panel", VelmorUI::hud_bar_box(16, 10));
  // The toast lies over the board, so the panel, its box and both labels let the pointer through.
  panel->set_mouse_filter(MouseFilter::IGNORE);
  panel->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* lines = panel->make_child<VBoxContainer>("ToastLines");
  lines->set_mouse_filter(MouseFilter::IGNORE);
  lines->set_alignment(BoxAlignment::CENTER);
  lines->add_theme_constant_override("separation", 2);
  auto* pickup = lines->add_child(VelmorUI::hud_label("", 14, play_hud::TOAST_PICKUP));
  pickup->set_name("ToastPickup");
  auto* event = lines->add_child(VelmorUI::hud_label("", 17, VelmorUI::WARM_WHITE, true));
  event->set_name("ToastEvent");
  for (Label* l : {pickup, event}) {
    l->set_auto_translate(false);
    l->set_mouse_filter(MouseFilter::IGNORE);
    l->set_horizontal_alignment(HAlign::CENTER);
    l->set_vertical_alignment(VAlign::CENTER);
    l->set_autowrap(AutowrapMode::WORD_SMART);
  }
  event->set_v_size_flags(SIZE_EXPAND_FILL);
  pickup->hide();
  panel->hide();
  // Held in _hud so that they are dropped with the rest of the HUD. The web portrait layout builds
  // none of them, so users must check for null.
  _hud.event_toast_panel = panel;
  _hud.event_toast_label = event;
  _hud.event_toast_pickup_label = pickup;
}

// ---------------------------------------------------------------- the mobile bars

Button* GameUiGameplay::_create_mobile_hud_toggle(const std::string& caption,
                                                  const std::string& tooltip, Placement where,
                                                  std::function<void()> callback) {
  auto* b = _ctx.root->add_child(
      VelmorUI::button(caption, "soft", 14, _ctx.browser_touch() ? 44 : 42, 10));
  place(*b, where);
  b->set_tooltip_text(tooltip);
  b->set_clip_text(true);
  tighten_hud_button(*b);
  _ctx._web_touch_button(*b);
  // An empty callback is accepted and does nothing. The ones passed in capture this object, which
  // must therefore outlive any press of the button.
  b->pressed.connect_forever([callback = std::move(callback)] {
    if (callback) callback();
  });
  return b;
}

void GameUiGameplay::build_bar_toggles() {
  const Vec2 size = _game_layout_size;
  _top_hud_reveal =
      _create_mobile_hud_toggle("HUD  ⌄", "Mostrar estado do jogo",
                                play_layout::top_reveal(_layout), [this] { _toggle_top_hud(); });
  _top_hud_reveal->set_name("GameplayTopReveal");
  _bottom_hud_reveal = _create_mobile_hud_toggle("CONTROLES  ⌃", "Mostrar controles",
                                                 play_layout::bottom_reveal(_layout),
                                                 [this] { _toggle_bottom_hud(); });
  _bottom_hud_reveal->set_name("GameplayBottomReveal");
  // Only these two layouts get a collapse button; in the others _bottom_hud_collapse stays null,
  // and the code that moves or shows it checks for that.
  LayoutClass layout = _layout.layout_class();
  if (layout == LayoutClass::MOBILE_BAR || layout == LayoutClass::PORTRAIT) {
    // Portrait places it over the panel's corner once the panel has its size.
    Placement where = play_layout::bottom_collapse(_layout, glm::vec2(size.x, size.y));
    if (layout == LayoutClass::PORTRAIT) where.from = where.to = glm::vec2(0.0f);
    _bottom_hud_collapse = _create_mobile_hud_toggle("⌄", "Minimizar controles", where,
                                                     [this] { _toggle_bottom_hud(); });
    // A bare caret as large as the 42 px allow: the box keeps its bottom edge and little else.
    _bottom_hud_collapse->add_theme_font_size_override("font_size", 22);
    tighten_hud_button(*_bottom_hud_collapse.get(), 4);
    _bottom_hud_collapse->set_name("GameplayBottomCollapse");
    if (layout == LayoutClass::PORTRAIT)
      _bottom_hud_collapse->set_custom_minimum_size(Vec2(44, portrait_collapse_height()));
    // The button follows the panel through both signals. A changed minimum size is handled in a
    // deferred call, so the panel can take its new size before its position is read.
    if (PanelContainer* panel = _bottom_hud_panel.get()) {
      panel->resized.connect_forever([this] { place_bottom_collapse(); });
      panel->minimum_size_changed.connect_forever(
          [this] { _ctx.layer().call_deferred([this] { place_bottom_collapse(); }); });
    }
  }
}

void GameUiGameplay::place_bottom_collapse() {
  if (_layout.layout_class() == LayoutClass::PORTRAIT) {
    _place_portrait_controls_toggle();
    return;
  }
  // The mobile bar's button straddles the panel's top edge; a panel whose content outgrew its
  // place (a long feedback sentence, large touch targets) takes the button up with it.
  Button* b = _bottom_hud_collapse.get();
  PanelContainer* panel = _bottom_hud_panel.get();
  // The panel's position is compared with a fraction of the root's height, which makes sense only
  // while both are direct children of the root.
  if (!b || !panel || panel->parent() != _ctx.root || b->parent() != _ctx.root) return;
  float height = _ctx.root->size().y;
  float anchored = panel->anchor(SIDE_TOP) * height;
  // With a root 800 high and a top anchor of 0.8 the edge belongs at 640; a panel grown up to 600
  // gives a rise of -40. A panel at or below its anchor gives 0. The same value goes to both
  // offsets, so the button moves without stretching.
  float rise = std::min(0.0f, panel->position().y - anchored);
  b->set_offset(SIDE_TOP, rise);
  b->set_offset(SIDE_BOTTOM, rise);
}

// 44 x 42 over the panel's corner; a touch page's fingers get their 44 px both ways.
float GameUiGameplay::portrait_collapse_height() const { return _layout.browser_touch ? 44 : 42; }

void GameUiGameplay::_place_portrait_controls_toggle() {
  Button* b = _bottom_hud_collapse.get();
  PanelContainer* panel = _bottom_hud_panel.get();
  Vec2 size = _ctx._layout_viewport_size();
  // Called from show_game, the restore and relayout whatever the layout, so it has to do nothing
  // outside an upright portrait game screen. A square viewport does not count as upright.
  if (!b || !panel || panel->parent() != _ctx.root || _ctx.screen != "game" || !(size.y > size.x) ||
      _layout.layout_class() != LayoutClass::PORTRAIT)
    return;
  Rect2 r = panel->rect();
  float right = r.position.x + r.size.x;
  // With every anchor at zero the offsets are plain root coordinates, the same space as the
  // panel's rectangle.
  for (Side s : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) b->set_anchor(s, 0);
  b->set_offset(SIDE_LEFT, right - 44);
  b->set_offset(SIDE_RIGHT, right);
  // A panel at y 500 whose right edge is 352 puts the button from 308 to 352 across and from 455
  // down to 497, or 499 on a touch page, just clear of the panel.
  b->set_offset(SIDE_TOP, r.position.y - 45);
  b->set_offset(SIDE_BOTTOM, r.position.y - 45 + portrait_collapse_height());
}

void GameUiGameplay::set_top_collapsed(bool collapsed) {
  // The flag outlives the controls: show_game does not reset it, so a bar folded by the player is
  // still folded after a rebuild or a pause.
  _mobile_top_hud_collapsed = collapsed;
  _apply_mobile_hud_visibility();
}

void GameUiGameplay::set_bottom_collapsed(bool collapsed) {
  _mobile_bottom_hud_collapsed = collapsed;
  _apply_mobile_hud_visibility();
}

void GameUiGameplay::_toggle_top_hud() {
  set_top_collapsed(!_mobile_top_hud_collapsed);
  _ctx._play_ui_click();
}

void GameUiGameplay::_toggle_bottom_hud() {
  set_bottom_collapsed(!_mobile_bottom_hud_collapsed);
  _ctx._play_ui_click();
}

void GameUiGameplay::_apply_mobile_hud_visibility() {
  // Each reveal button shows exactly when its bar is folded, so there is always a way to bring the
  // bar back. The collapse button goes with the bottom bar it folds.
  if (PanelContainer* p = _top_hud_panel.get()) p->set_visible(!_mobile_top_hud_collapsed);
  if (PanelContainer* p = _bottom_hud_panel.get()) p->set_visible(!_mobile_bottom_hud_collapsed);
  if (Button* b = _bottom_hud_collapse.get()) b->set_visible(!_mobile_bottom_hud_collapsed);
  if (Button* b = _top_hud_reveal.get()) b->set_visible(_mobile_top_hud_collapsed);
  if (Button* b = _bottom_hud_reveal.get()) b->set_visible(_mobile_bottom_hud_collapsed);

  play_layout::MapFraming framing = play_layout::collapse_framing(
      _layout, _mobile_top_hud_collapsed, _mobile_bottom_hud_collapsed);
  // Side columns take a share of the width, so the band is zeroed at once and no panel needs
  // measuring. A framing without a scale leaves the map's current one alone.
  if (_layout.side) {
    if (framing.scale) _ctx.map_view_scale_requested.emit(*framing.scale);
    _ctx.map_side_hud_requested.emit(framing.side_fraction);
    _ctx.map_hud_band_requested.emit(0.0, 0.0);
    return;
  }
  // Clears the share a side layout may have reserved before; the bars' heights follow once their
  // new visibility has been laid out.
  _ctx.map_side_hud_requested.emit(0.0);
  if (framing.scale) _ctx.map_view_scale_requested.emit(*framing.scale);
  _ctx.layer().call_deferred([this] { _request_hud_band(); });
}

void GameUiGameplay::_request_desktop_framing() {
  _ctx.map_side_hud_requested.emit(0.0);
  _ctx.layer().call_deferred([this] { _request_hud_band(); });
}

void GameUiGameplay::_request_hud_band() {
  // This mostly runs deferred, and the pause may have opened in the meantime; measuring the hidden
  // bars then would report a band of zero.
  if (_ctx.screen != "game") return;
  const Rect2 area = _ctx.layer().global_rect();
  // A layer without height yet would make the divisions below meaningless.
  if (area.size.y <= 0.0f) return;
  double top = 0.0, bottom = 0.0;
  // Side panels leave the whole height to the map; a folded bar covers nothing.
  if (!_layout.side) {
    PanelContainer* t = _top_hud_panel.get();
    PanelContainer* b = _bottom_hud_panel.get();
    // Shares of the layer's height: in a layer 800 high starting at 0, a top bar ending at 80
    // gives 0.1 and a bottom bar starting at 680 gives 0.15.
    if (t && t->is_visible()) top = (t->global_rect().bottom() - area.top()) / area.size.y;
    if (b && b->is_visible()) bottom = (area.bottom() - b->global_rect().top()) / area.size.y;
  }
  // A bar lying wholly beyond its edge would give a negative share, which counts as none.
  _ctx.map_hud_band_requested.emit(std::max(0.0, top), std::max(0.0, bottom));
}

// ---------------------------------------------------------------- pause and options

void GameUiGameplay::_suspend_game_hud() {
  // Hidden before the visibilities are recorded, so an old toast does not reappear after the
  // pause.
  if (_hud.event_toast_panel) _hud.event_toast_panel->hide();
  _hud.suspended.clear();
  for (NodeRef<Control>& ref : _hud.root_nodes) {
    Control* c = ref.get();
    if (!c || c->parent() != _ctx.root) continue;
    // Visibility is read before hiding, because folded bars and hidden lines must come back
    // hidden. One call belongs to one restore: a second in a row would record everything as
    // hidden.
    _hud.suspended.emplace_back(ref, c->is_visible());
    c->hide();
  }
}

void GameUiGameplay::_restore_game_hud(VelmorSession& session) {
  // The screen is already "game" here, so this flag is what makes screen_switching keep the HUD;
  // without it the controls to restore would be dropped.
  _restoring_hud = true;
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _restoring_hud = false;
  for (auto& [ref, visible] : _hud.suspended)
    if (Control* c = ref.get()) c->set_visible(visible);
  // An empty list marks the HUD as live again, so the next show_game builds instead of resuming.
  _hud.suspended.clear();
  // The board's framing is asked for again along with the bars' visibility, since other screens
  // may have been shown in between.
  if (_layout.mobile_hud) {
    _apply_mobile_hud_visibility();
  } else {
    _request_desktop_framing();
  }
  _place_portrait_controls_toggle();
  // The controls still show the values from before the pause until this refresh.
  update_game(session);
  _ctx._animate_screen();
}

}  // namespace velmor
