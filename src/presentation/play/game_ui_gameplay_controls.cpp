// The controls of the play HUD and how each layout class arranges them in the two panels: the
// title, the routes toggle, the five metric chips, pause, the direction pad, the queue strip
// with its three lines, IR, undo and clear, and the follow-camera switch.
#include <algorithm>
#include <cmath>

#include "domain/game_session.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/toggle_switch.h"
#include "presentation/play/game_ui_gameplay.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;
using play_layout::LayoutClass;

namespace {

// Builds the widgets of the play HUD and arranges them in two panels according to the layout
// class. _build_game_panels creates the panels, picks one build_ method, and that method composes
// the shared add_ pieces; a final walk then settles the buttons. The pieces read _layout and
// _game_layout_size, so both must hold the current layout before a build starts. They leave
// pointers in _hud and in the node members, through which later code reaches the widgets. Input
// goes the other way, as signals emitted on the context.
constexpr GridCell UP{-1, 0};
constexpr GridCell DOWN{1, 0};
// The first component counts rows and grows downward, the second counts columns and grows to the
// right, so UP is minus one row and LEFT is minus one column.
constexpr GridCell LEFT{0, -1};
constexpr GridCell RIGHT{0, 1};

// A line of the HUD that shows texts already translated and filled.
Label* hud_line(Control& parent, const std::string& name, float size, Color color,
                bool bold = false) {
  auto* l = parent.add_child(VelmorUI::hud_label("", size, color, bold));
  l->set_name(name);
  // The text set here later is already final, so a second translation must not treat it as a
  // lookup key.
  l->set_auto_translate(false);
  return l;
}

// Every button of the HUD leaves the keyboard to the game's own keys (Space launches the order
// whichever button was pressed last); kit buttons on touch pages keep the context's touch sizing.
void settle_buttons(Node& node, bool tighten_boxes) {
  // The walk reaches buttons at every depth under the node but sees only what exists at that
  // moment, so it has to run after the arrangement is complete. Check boxes lose keyboard focus
  // like the other buttons yet keep their box margins.
  for (Node* child : node.children()) {
    if (auto* b = dynamic_cast<Button*>(child)) {
      b->set_focus_mode(FocusMode::NONE);
      if (tighten_boxes && !dynamic_cast<CheckBox*>(child)) tighten_hud_button(*b);
    }
    settle_buttons(*child, tighten_boxes);
  }
}

// With cut set, the label also expands: it takes the width its neighbours leave and shortens its
// text with an ellipsis. Without cut, the size flags stay as they were and the text is not
// shortened.
void one_line(Label& l, bool cut) {
  l.set_autowrap(AutowrapMode::OFF);
  l.set_ellipsis(cut);
  if (cut) l.set_h_size_flags(SIZE_EXPAND_FILL);
}

}  // namespace

// ---------------------------------------------------------------- building blocks

void tighten_hud_button(Button& b, float less) {
  for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
    StyleBoxRef box = b.theme_stylebox(state);
    if (!box) continue;
    // The margins change on a duplicate, so the box handed out by the theme stays as it was for
    // whatever else uses it. With less at 7, a margin of 12 becomes 5, while one of 8 stops at 3
    // rather than reaching 1. States without a box are skipped.
    StyleBoxRef copy = box->duplicate();
    for (Side side : {SIDE_TOP, SIDE_BOTTOM})
      copy->set_content_margin(side, std::max(3.0f, box->content_margin_setting(side) - less));
    b.add_theme_stylebox_override(state, copy);
  }
}

// The parent owns the new row; the returned pointer is just for filling it, and stays valid as
// long as the parent keeps the child.
HBoxContainer* GameUiGameplay::add_row(Control& parent, float separation, const std::string& name) {
  auto* row = parent.make_child<HBoxContainer>(name);
  row->add_theme_constant_override("separation", separation);
  return row;
}

VBoxContainer* GameUiGameplay::add_column(Control& parent, float separation,
                                          const std::string& name) {
  auto* column = parent.make_child<VBoxContainer>(name);
  column->add_theme_constant_override("separation", separation);
  return column;
}

Label* GameUiGameplay::add_title(Control& parent) {
  // The mobile test comes first, so a mobile layout that also has compact controls gets 15, not
  // 17.
  float size = _layout.mobile_hud ? 15.0f : (_layout.compact_controls ? 17.0f : 19.0f);
  Label* title = hud_line(parent, "GameplayTitle", size, VelmorUI::WARM_WHITE, true);
  one_line(*title, true);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  // A narrow title cuts the map's name and keeps the leg ("Últim… · A → B").
  title->resized.connect_forever([this, title] { _fit_title(*title); });
  // The title shares this map with the metric values, under the key "level".
  _hud.header_labels["level"] = title;
  return title;
}

void GameUiGameplay::add_routes_toggle(Control& parent, VelmorSession& session) {
  const Json& traffic = json::get_array(session.level(), "traffic");
  // A level without traffic gets no toggle, and this method then leaves _hud.traffic_routes_toggle
  // untouched. Code that uses the pointer must allow for a HUD without this button.
  if (!traffic.is_array() || traffic.empty()) return;
  // On mobile the height follows the touch height within 40 to 44: a touch height of 36 gives 40,
  // 42 gives 42 and 52 gives 44.
  float height = _layout.mobile_hud ? std::max(40.0f, std::min(_layout.touch_height, 44.0f)) : 40;
  // The caption says what a press does: show the routes, or hide the ones showing.
  const bool mobile = _layout.mobile_hud, short_bar = _layout.short_bars;
  // The flags are copied into the lambda because the toggled handler below keeps its own copy and
  // runs long after this method has returned.
  auto caption = [mobile, short_bar](bool shown) -> const char* {
    if (mobile) return "Rotas";
    if (short_bar) return shown ? "Ocultar rotas" : "Ver rotas";
    return shown ? "Ocultar rotas do trânsito" : "Ver rotas do trânsito";
  };
  auto* b =
      parent.add_child(VelmorUI::button(caption(_traffic_routes_shown), "soft", 13, height, 12));
  b->set_name("GameplayTrafficRoutes");
  b->set_toggle_mode(true);
  b->set_tooltip_text("Mostra ou oculta os circuitos do trânsito no mapa (ou clica num veículo).");
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  _ctx._web_touch_button(*b);
  // A rebuild for the same attempt shows the routes as the player left them.
  b->set_pressed_no_signal(_traffic_routes_shown);
  // The new state is stored before the signal goes out, so a HUD rebuilt by a listener would
  // already start from it. The caption then names the opposite action: once the routes show, the
  // button offers to hide them.
  b->toggled.connect_forever([this, b, caption](bool on) {
    _ctx._play_ui_click();
    _traffic_routes_shown = on;
    b->set_text(caption(on));
    _ctx.traffic_routes_toggled.emit(on);
  });
  _hud.traffic_routes_toggle = b;
}

Button* GameUiGameplay::add_pause(Control& parent) {
  Button* b = _ctx._add_button(
      parent, "Ⅱ", [this] { _ctx.pause_requested.emit(); }, false);
  b->set_name("GameplayPause");
  // On mobile the button is a square of at least 44 pixels that grows with the touch height;
  // elsewhere it is 44 wide and 42 high.
  float side = _layout.mobile_hud ? std::max(44.0f, _layout.touch_height) : 44.0f;
  b->set_custom_minimum_size(Vec2(side, _layout.mobile_hud ? side : 42.0f));
  VelmorUI::style_button(*b, "soft", 20, _layout.mobile_hud ? side : 42, 8);
  b->set_tooltip_text("Pausar a entrega");
  b->set_accessibility_name("PAUSAR");
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  _ctx._web_touch_button(*b);
  return b;
}

Button* GameUiGameplay::add_top_collapse(Control& parent) {
  // The context's factory plays the click; the flip itself stays silent.
  Button* b = _ctx._add_button(
      parent, "⌃", [this] { set_top_collapsed(!_mobile_top_hud_collapsed); }, false);
  b->set_name("GameplayTopCollapse");
  b->set_custom_minimum_size(Vec2(34, 34));
  VelmorUI::style_button(*b, "soft", 20, 34, 4);
  b->set_tooltip_text("Minimizar informações do jogo");
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  _ctx._web_touch_button(*b);
  return b;
}

void GameUiGameplay::add_direction_row(Control& parent) {
  HBoxContainer* row = add_row(parent, 6, "DirectionRow");
  if (_layout.mobile_hud) row->set_alignment(BoxAlignment::CENTER);
  for (auto [symbol, delta] :
       {std::pair{"↑", UP}, std::pair{"←", LEFT}, std::pair{"↓", DOWN}, std::pair{"→", RIGHT}})
    _ctx._add_direction(*row, symbol, delta);
}

void GameUiGameplay::add_direction_cross(Control& parent, bool spacers) {
  auto* cross = parent.make_child<GridContainer>("DirectionCross");
  cross->set_columns(3);
  cross->add_theme_constant_override("h_separation", 4);
  cross->add_theme_constant_override("v_separation", 4);
  // The grid fills row by row in three columns, so the up arrow needs one filler before it to land
  // in the middle column and one after it to push the left arrow onto the second row. Without the
  // fillers the cross would collapse into a plain sequence.
  auto empty = [&] {
    if (spacers) {
      _ctx._add_pad_spacer(*cross);
    } else {
      // A filler cell has nothing to press, so it ignores the mouse instead of taking the event
      // itself.
      cross->make_child<Control>("PadCell")->set_mouse_filter(MouseFilter::IGNORE);
    }
  };
  empty();
  _ctx._add_direction(*cross, "↑", UP);
  empty();
  _ctx._add_direction(*cross, "←", LEFT);
  _ctx._add_direction(*cross, "↓", DOWN);
  _ctx._add_direction(*cross, "→", RIGHT);
}

void GameUiGameplay::add_portrait_pad(Control& parent) {
  auto* pad = parent.make_child<GridContainer>("PortraitDirectionPad");
  pad->set_columns(3);
  pad->add_theme_constant_override("h_separation", 4);
  pad->add_theme_constant_override("v_separation", 4);
  pad->set_v_size_flags(SIZE_SHRINK_CENTER);
  // The arrows are styled from the layout size of this build, not from the pad's own size, which
  // is not laid out yet.
  Vec2 viewport = _game_layout_size;
  auto arrow = [&](const char* symbol, GridCell delta) {
    _ctx._add_direction(*pad, symbol, delta);
    // _add_direction is used here without a returned pointer, so the new button is fetched as the
    // pad's last child. This relies on that call appending the Button last; anything appended
    // after it would be styled in its place.
    auto* b = dynamic_cast<Button*>(pad->children().back());
    VelmorUI::style_portrait_direction(*b, viewport);
  };
  auto empty = [&] {
    auto* cell = pad->make_child<Control>("PadCell");
    cell->set_mouse_filter(MouseFilter::IGNORE);
  };
  empty();
  arrow("↑", UP);
  empty();
  arrow("←", LEFT);
  arrow("↓", DOWN);
  arrow("→", RIGHT);
}

void GameUiGameplay::add_queue_strip(Control& parent) {
  HBoxContainer* strip = add_row(parent, 5, "ArrowQueue");
  strip->set_h_size_flags(SIZE_EXPAND_FILL);
  // The active slot stands outside the scroll area, so the arrow it holds stays in place while the
  // queued chips scroll beside it. It starts hidden and takes no part in the strip until it is
  // shown.
  auto* slot = add_row(*strip, 0, "ArrowActiveSlot");
  slot->hide();
  _queue_active_slot = slot;

  auto* scroll = strip->add_child(_ctx._touch_scroll());
  scroll->set_name("ArrowSequenceScroll");
  scroll->set_horizontal_scroll_mode(ScrollMode::AUTO);
  scroll->set_vertical_scroll_mode(ScrollMode::DISABLED);
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  LayoutClass layout = _layout.layout_class();
  Vec2 least(300, 40);
  // Portrait, web inline and side are tested before the general mobile flag, because the first
  // match wins and their strips may shrink much further: 44 or 36 pixels wide against 100. The
  // wide desktop bar matches no branch and keeps 300 by 40.
  if (layout == LayoutClass::PORTRAIT || layout == LayoutClass::WEB_INLINE) {
    least = Vec2(44, 36);
  } else if (layout == LayoutClass::SIDE) {
    least = Vec2(36, 36);
  } else if (_layout.mobile_hud) {
    least = Vec2(100, 36);
  } else if (layout == LayoutClass::COMPACT_DESKTOP) {
    least = Vec2(110, 40);
  }
  // The least size holds for the whole strip: the active slot takes its room from the chips.
  strip->set_custom_minimum_size(least);
  // The scroll area asks for height alone. A least width here would be added to that of the active
  // slot and could make the strip wider than its own minimum.
  scroll->set_custom_minimum_size(Vec2(0, least.y));
  auto* chips = scroll->make_child<HBoxContainer>("ArrowChipsRow");
  chips->add_theme_constant_override("separation", 5);
  chips->set_v_size_flags(SIZE_SHRINK_CENTER);
  scroll->scroll_range_changed.connect_forever([this] { _queue_range_changed(); });
  // Chips are later added to and removed from this row, while scrolling goes through the scroll
  // area, so both pointers are kept.
  _hud.queue_scroll = scroll;
  _hud.queue_chips_row = chips;
}

Label* GameUiGameplay::add_queue_line(Control& parent) {
  Label* l = hud_line(parent, "GameplayQueueLine", 13, play_hud::QUEUE_LINE);
  LayoutClass layout = _layout.layout_class();
  if (layout == LayoutClass::PORTRAIT) {
    // An upright phone's column is narrow: the litres left wrap onto a second line rather
    // than being cut away.
    l->set_autowrap(AutowrapMode::WORD_SMART);
    l->set_h_size_flags(SIZE_EXPAND_FILL);
  } else {
    // Only the side and web inline layouts shorten this line with an ellipsis. In the remaining
    // ones it keeps its full text on one line and claims the width for it.
    one_line(*l, layout == LayoutClass::SIDE || layout == LayoutClass::WEB_INLINE);
  }
  _hud.queue_label = l;
  return l;
}

Label* GameUiGameplay::add_status_line(Control& parent) {
  Label* l = hud_line(parent, "GameplayStatusLine", 13, play_hud::STATUS_LINE);
  LayoutClass layout = _layout.layout_class();
  if (layout == LayoutClass::SIDE || layout == LayoutClass::WEB_INLINE ||
      layout == LayoutClass::PORTRAIT) {
    // These three layouts hold the status to one line, so a long text is cut instead of making the
    // panel taller. The others let it wrap and grow in height.
    one_line(*l, true);
  } else {
    l->set_autowrap(AutowrapMode::WORD_SMART);
  }
  _hud.active_status_label = l;
  return l;
}

Label* GameUiGameplay::add_feedback_line(Control& parent) {
  const float size = _layout.mobile_hud ? 13 : 14;
  Label* l = hud_line(parent, "GameplayFeedback", size, VelmorUI::SUN, true);
  l->set_text(Localization::text("Planeje as setas e pressione IR."));
  // Where the line has a set number of lines it shrinks a little to keep to them, and wraps
  // on rather than cut a sentence the player needs (the stop's next leg, a collision).
  _feedback_fit = {size, size - 2, 0};
  // The fit starts at 13 with a floor of 11 on mobile, or at 14 with a floor of 12 elsewhere. Zero
  // lines means no fitting, which stays in force for the side layout and the taller mobile bar;
  // the other cases set a number of lines below.
  switch (_layout.layout_class()) {
    case LayoutClass::SIDE:
      l->set_autowrap(AutowrapMode::WORD_SMART);
      break;
    case LayoutClass::PORTRAIT:
      l->set_autowrap(AutowrapMode::WORD_SMART);
      l->set_ellipsis(true);
      _feedback_fit.lines = 2;
      break;
    case LayoutClass::MOBILE_BAR:
      if (_layout.short_wide_touch) {
        one_line(*l, true);
        _feedback_fit.lines = 1;
      } else {
        l->set_autowrap(AutowrapMode::WORD_SMART);
        // The line keeps 30 pixels of height even while its text is short or empty.
        l->set_custom_minimum_size(Vec2(0, 30));
      }
      break;
    case LayoutClass::WEB_INLINE:
    case LayoutClass::DESKTOP:
    case LayoutClass::COMPACT_DESKTOP:
      one_line(*l, true);
      _feedback_fit.lines = 1;
      break;
  }
  // Fitting depends on the width, which is unknown until the first layout, so it hangs on the
  // resize signal. The line count must be settled before this test, or the handler would not be
  // connected.
  if (_feedback_fit.lines > 0) l->resized.connect_forever([this, l] { _fit_feedback_line(*l); });
  _hud.feedback_label = l;
  return l;
}

void GameUiGameplay::_fit_feedback_line(Label& line) {
  // Without a set number of lines the label wraps freely at its own size, and there is nothing to
  // fit.
  if (_feedback_fit.lines <= 0) return;
  FontRef font = line.theme_font();
  if (!font) return;
  // The displayed text is measured, at the width the line has now, so the result matches what is
  // on screen. A new text in an unchanged width raises no resize and needs its own call.
  play_hud::LineFit fit =
      play_hud::fit_line(*font, line.displayed_text(), line.size().x, _feedback_fit.size,
                         _feedback_fit.floor, _feedback_fit.lines);
  // The size and the wrap mode are written only when they differ. This method runs from the resize
  // signal, and unconditional writes could set off another layout and so call it again.
  if (line.theme_font_size() != fit.size) line.add_theme_font_size_override("font_size", fit.size);
  // The ellipsis stays on only so that the line asks for no width of its own: at the fitted
  // size it never cuts.
  const AutowrapMode wrap = fit.wraps ? AutowrapMode::WORD_SMART : AutowrapMode::OFF;
  if (line.autowrap() != wrap) line.set_autowrap(wrap);
}

// Stacks the strip and its three lines in one column that takes the spare width of its row. The
// side, portrait and web inline layouts don't use it; they place the same pieces separately, so a
// change here doesn't reach them.
void GameUiGameplay::add_queue_block(Control& parent, bool caption) {
  VBoxContainer* block = add_column(parent, 3, "QueueBlock");
  block->set_h_size_flags(SIZE_EXPAND_FILL);
  block->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (caption) {
    Label* c = block->add_child(
        VelmorUI::hud_label("SUA PRÓXIMA ORDEM · SETAS / WASD", 12, VelmorUI::CREAM, true));
    c->set_name("QueueCaption");
    one_line(*c, true);
  }
  add_queue_strip(*block);
  add_queue_line(*block);
  add_status_line(*block);
  add_feedback_line(*block);
}

Button* GameUiGameplay::add_go(Control& parent) {
  Button* b = _ctx._add_button(
      parent, "IR  ▶", [this] { _ctx.go_requested.emit(); }, true);
  b->set_name("GameplayGo");
  // The caption is translated by hand on the next line, so automatic translation is switched off
  // first to keep it from working on the translated text.
  b->set_auto_translate(false);
  b->set_text(Localization::text("IR  ▶"));
  Vec2 least = b->custom_minimum_size();
  // The least size is raised step by step. On mobile a touch height of 52 gives a height of at
  // least 52, and one of 40 still gives 48.
  if (_layout.mobile_hud) least.y = std::max({least.y, 48.0f, _layout.touch_height});
  if (_layout.browser_touch) least = Vec2(std::max(least.x, 58.0f), std::max(least.y, 44.0f));
  // Portrait replaces the size instead of raising it, dropping what the steps above worked out:
  // the button shares a narrow column and gets its width from expanding. It must therefore stay
  // the last of these adjustments.
  if (_layout.layout_class() == LayoutClass::PORTRAIT) least = Vec2(44, 46);
  b->set_custom_minimum_size(least);
  VelmorUI::style_button(*b, "primary", 16, least.y, 10);
  _ctx._web_touch_button(*b, 58);
  _hud.go_button = b;
  return b;
}

void GameUiGameplay::add_edit_buttons(Control& parent, bool symbols) {
  // Touch pages always take the short forms.
  symbols = symbols || _layout.browser_touch;
  // Zero outside mobile leaves the height as the button already has it, since it only enters
  // through a max below.
  float height = _layout.mobile_hud ? std::max(46.0f, _layout.touch_height) : 0.0f;
  // The lambda keeps a reference to the signal itself, not to this parameter. That holds because
  // the two signals passed in are members of the context, which has to outlive the buttons.
  auto make = [&](const char* word, const char* symbol, const char* name, Signal<>& notification) {
    Button* b = _ctx._add_button(
        parent, symbols ? symbol : word, [&notification] { notification.emit(); }, false);
    b->set_name(name);
    // A symbol alone says little, so the word moves to the tooltip and the accessibility name. On
    // mobile with a touch height of 50, the 44 by 44 set here becomes 44 by 50 in the step below.
    if (symbols) {
      b->set_tooltip_text(word);
      b->set_accessibility_name(word);
      b->set_custom_minimum_size(Vec2(44, 44));
    }
    Vec2 least = b->custom_minimum_size();
    least.y = std::max(least.y, height);
    b->set_custom_minimum_size(least);
    VelmorUI::style_button(*b, "soft", symbols ? 22 : 14, least.y, symbols ? 6 : 10);
    _ctx._web_touch_button(*b);
    return b;
  };
  // Both buttons are kept in members because some layouts resize them after this call, as
  // build_side and build_portrait do.
  _undo_button = make("DESFAZER", "↶", "GameplayUndo", _ctx.undo_requested);
  _clear_button = make("LIMPAR", "×", "GameplayClear", _ctx.clear_requested);
  // From here on only the wide desktop bar is concerned: symbol buttons, mobile layouts and
  // compact controls already have their final size.
  if (symbols || _layout.mobile_hud || _layout.compact_controls) return;
  // On the desktop bar the two stand as wide as the longer word needs, so that the row keeps
  // room for the strip and the camera switch at the narrowest desktop width.
  ui::FontRef font = VelmorUI::font_bold();
  // The width is measured on the translated words, so it follows the language. If the longer word
  // measures 71.3 pixels, 24 of padding gives 95.3, rounded up to 96; words up to 60 pixels leave
  // it at 84.
  float width = 84;
  for (const char* word : {"DESFAZER", "LIMPAR"})
    width = std::max(width, font->string_width(Localization::text(word), 14) + 24);
  for (Button* b : {_undo_button.get(), _clear_button.get()})
    b->set_custom_minimum_size(Vec2(std::ceil(width), b->custom_minimum_size().y));
}

void GameUiGameplay::add_bottom_collapse(Control& parent, float side) {
  // This button is made without the context's factory, because _toggle_bottom_hud plays the click
  // itself and the factory would play it a second time.
  Button* b = parent.add_child(VelmorUI::button("⌄", "soft", 24, side, 6));
  b->set_name("GameplayBottomCollapse");
  b->set_tooltip_text("Minimizar controles");
  b->set_custom_minimum_size(Vec2(side, side));
  b->set_v_size_flags(SIZE_SHRINK_CENTER);
  _ctx._web_touch_button(*b);
  b->pressed.connect_forever([this] { _toggle_bottom_hud(); });
  _bottom_hud_collapse = b;
}

void GameUiGameplay::add_follow_switch(Control& parent, bool short_caption) {
  // The web presentation has no follow camera switch, so _follow_camera_switch is not set here and
  // whoever reads it must expect it to be empty.
  if (_ctx.web_presentation) return;
  auto* s = parent.make_child<ToggleSwitch>(short_caption ? "Câmera" : "Câmera do carro",
                                            "FollowVehicleHud");
  s->set_tooltip_text(
      "Ativa a câmera suave atrás do carro ao pressionar IR. Desativada, mantém a visão geral.");
  VelmorUI::style_toggle(*s, _layout.mobile_hud ? 40 : 36, 13, true);
  // The HUD keeps room for the whole caption: a cut one reads as a different switch.
  s->set_clip_text(false);
  // The switch takes over the stored choice silently. With a signal, merely building the HUD would
  // send out a camera request.
  s->set_pressed_no_signal(_ctx.car_camera_enabled);
  s->set_focus_mode(FocusMode::NONE);
  s->set_v_size_flags(SIZE_SHRINK_CENTER);
  s->set_h_size_flags(SIZE_SHRINK_BEGIN);
  s->toggled.connect_forever([this](bool on) { _on_car_camera_toggled(on); });
  _follow_camera_switch = s;
}

void GameUiGameplay::_on_car_camera_toggled(bool enabled) {
  if (_ctx.web_presentation) return;
  // The choice is stored before the signal, so listeners already read the new value from the
  // context, and the next HUD build starts the switch from it.
  _ctx.car_camera_enabled = enabled;
  _ctx.car_camera_requested.emit(enabled);
}

// ---------------------------------------------------------------- metric chips

std::unique_ptr<ProgressBar> GameUiGameplay::_mini_hud_bar(Color fill) const {
  // The bar starts full on a scale of 0 to 100, so its value is a percentage. The caller receives
  // ownership and passes it on when it adds the bar to a chip.
  auto bar = std::make_unique<ProgressBar>();
  bar->set_min(0);
  bar->set_max(100);
  bar->set_value(100);
  bar->set_show_percentage(false);
  bar->set_custom_minimum_size(Vec2(36, 5));
  auto track = std::make_shared<StyleBoxFlat>();
  track->bg_color = Color(0.04f, 0.12f, 0.15f, 0.85f);
  track->set_corner_radius_all(3);
  auto fill_box = std::make_shared<StyleBoxFlat>();
  fill_box->bg_color = fill;
  fill_box->set_corner_radius_all(3);
  bar->add_theme_stylebox_override("background", track);
  bar->add_theme_stylebox_override("fill", fill_box);
  return bar;
}

void GameUiGameplay::_build_gameplay_metrics(Control& stats_row, bool mobile_hud) {
  const bool web_touch = _layout.browser_touch;
  const float icon = mobile_hud ? 14 : 18;
  // The least chip size falls with the room there is: 108 by 48 on the wide desktop, 68 by 40 with
  // compact controls, 48 by 38 on mobile and 38 by 30 on browser touch pages.
  Vec2 least = mobile_hud ? (web_touch ? Vec2(38, 30) : Vec2(48, 38))
                          : (_layout.compact_controls ? Vec2(68, 40) : Vec2(108, 48));
  for (std::string_view key_view : play_hud::METRIC_KEYS) {
    std::string key(key_view);
    auto* chip = stats_row.make_child<PanelContainer>("Metric_" + key);
    chip->add_theme_stylebox_override(
        "panel", VelmorUI::hud_chip_box(mobile_hud ? 11 : 14, mobile_hud ? 6 : 10, 4));
    chip->set_custom_minimum_size(least);
    // Mobile chips share the width of their row or grid evenly. On desktop they stay at their
    // least size unless the arrangement expands them afterwards.
    if (mobile_hud) chip->set_h_size_flags(SIZE_EXPAND_FILL);
    chip->set_v_size_flags(SIZE_SHRINK_CENTER);
    HBoxContainer* row = add_row(*chip, mobile_hud ? 4 : 7, "MetricRow");
    row->set_alignment(BoxAlignment::CENTER);
    auto* image = row->make_child<TextureRect>(VelmorUI::hud_icon(key), "MetricIcon");
    image->set_ignore_texture_size(true);
    image->set_stretch_mode(StretchMode::FIT_CENTERED);
    image->set_custom_minimum_size(Vec2(icon, icon));
    image->set_v_size_flags(SIZE_SHRINK_CENTER);
    // Icons and value labels are filed under the metric's key, which lets one metric be updated
    // without searching the tree. The entries are plain pointers into this build and are replaced
    // when the chips are built again.
    _hud_metric_icons[key] = image;
    VBoxContainer* column = add_column(*row, 2, "MetricValue");
    column->set_v_size_flags(SIZE_SHRINK_CENTER);
    Label* value = hud_line(*column, "Value", mobile_hud ? 13 : 16, VelmorUI::WARM_WHITE, true);
    // A value is never shortened: a number with its end cut off would read as a different number.
    one_line(*value, false);
    _hud.header_labels[key] = value;
    // Only fuel and time carry a bar under their number; the other chips consist of icon and
    // value.
    if (key == "fuel") _hud.fuel_bar = column->add_child(_mini_hud_bar(play_hud::FUEL_BAR));
    if (key == "time") _hud.time_bar = column->add_child(_mini_hud_bar(play_hud::TIME_BAR));
  }
}

// ---------------------------------------------------------------- arrangements

void GameUiGameplay::_build_game_panels(VelmorSession& session) {
  const Vec2 size = _game_layout_size;
  glm::vec2 s(size.x, size.y);
  PanelContainer* top = hud_panel(play_layout::top_panel(_layout, s), true, "GameplayTopHud");
  PanelContainer* bottom =
      hud_panel(play_layout::bottom_panel(_layout, s), false, "GameplayBottomHud");
  // Both panels are stored before the arrangement runs, because build_side reads the anchors of
  // the bottom panel to work out its inner width.
  _top_hud_panel = top;
  _bottom_hud_panel = bottom;
  switch (_layout.layout_class()) {
    case LayoutClass::DESKTOP:
      build_desktop(*top, *bottom, session);
      break;
    case LayoutClass::COMPACT_DESKTOP:
      build_compact_desktop(*top, *bottom, session);
      break;
    case LayoutClass::MOBILE_BAR:
      build_mobile_bar(*top, *bottom, session);
      break;
    case LayoutClass::SIDE:
      // In the side layout the top panel serves as the left column and the bottom panel as the
      // right one. Each is wrapped in a stack first, because build_side adds several pieces
      // directly to what it is given.
      build_side(*_ctx._side_hud_stack(*top), *_ctx._side_hud_stack(*bottom), session);
      break;
    case LayoutClass::PORTRAIT:
      build_portrait(*top, *bottom, session);
      break;
    case LayoutClass::WEB_INLINE:
      build_web_inline(*top, *bottom, session);
      break;
  }
  // This pass comes last, since it can only reach buttons already in the panels. Browser touch
  // pages keep their full box margins.
  for (PanelContainer* panel : {top, bottom}) settle_buttons(*panel, !_layout.browser_touch);
}

void GameUiGameplay::build_desktop(Control& top, Control& bottom, VelmorSession& session) {
  HBoxContainer* head = add_row(top, 10, "TopRow");
  add_title(*head);
  add_routes_toggle(*head, session);
  HBoxContainer* chips = add_row(*head, 8, "Metrics");
  chips->set_v_size_flags(SIZE_SHRINK_CENTER);
  _build_gameplay_metrics(*chips, false);
  add_pause(*head);

  HBoxContainer* row = add_row(bottom, 12, "BottomRow");
  add_direction_row(*row);
  // The queue block is the expanding part of this row, so it absorbs the spare width between the
  // arrows and the action buttons.
  add_queue_block(*row, true);
  HBoxContainer* actions = add_row(*row, 8, "Actions");
  actions->set_v_size_flags(SIZE_SHRINK_CENTER);
  add_go(*actions);
  add_edit_buttons(*actions, false);
  add_follow_switch(*row, false);
}

void GameUiGameplay::build_compact_desktop(Control& top, Control& bottom, VelmorSession& session) {
  if (_layout.short_bars) {
    build_short_desktop(top, bottom, session);
    return;
  }
  VBoxContainer* head = add_column(top, 6, "TopColumn");
  HBoxContainer* title_row = add_row(*head, 8, "TitleRow");
  add_title(*title_row);
  add_routes_toggle(*title_row, session);
  add_pause(*title_row);
  HBoxContainer* chips = add_row(*head, 6, "Metrics");
  _build_gameplay_metrics(*chips, false);
  // Desktop chips don't expand by themselves, so here, where they have a row of their own, they
  // are told to fill it evenly.
  for (Node* chip : chips->children())
    dynamic_cast<Control*>(chip)->set_h_size_flags(SIZE_EXPAND_FILL);

  VBoxContainer* column = add_column(bottom, 6, "BottomColumn");
  HBoxContainer* row = add_row(*column, 12, "PadAndQueue");
  add_direction_cross(*row, true);
  add_queue_block(*row, true);
  // The switch closes the action row: a row of its own would push the bar far up the board.
  HBoxContainer* actions = add_row(*column, 8, "Actions");
  add_go(*actions);
  add_edit_buttons(*actions, false);
  // The empty expanding control takes the spare width and pushes the camera switch to the far end
  // of the row.
  actions->make_child<Control>("Gap")->set_h_size_flags(SIZE_EXPAND_FILL);
  add_follow_switch(*actions, false);
}

void GameUiGameplay::build_short_desktop(Control& top, Control& bottom, VelmorSession& session) {
  // One row each: the title, the routes toggle, the chips and pause over the board; under it the
  // direction cross, the queue block, and IR with the camera switch above undo and clear.
  HBoxContainer* head = add_row(top, 8, "TopRow");
  add_title(*head);
  add_routes_toggle(*head, session);
  HBoxContainer* chips = add_row(*head, 6, "Metrics");
  chips->set_v_size_flags(SIZE_SHRINK_CENTER);
  _build_gameplay_metrics(*chips, false);
  add_pause(*head);

  HBoxContainer* row = add_row(bottom, 10, "PadAndQueue");
  add_direction_cross(*row, true);
  // The caption is left out to save a line of height on a short window.
  add_queue_block(*row, false);
  VBoxContainer* actions = add_column(*row, 6, "Actions");
  actions->set_v_size_flags(SIZE_SHRINK_CENTER);
  HBoxContainer* go_row = add_row(*actions, 8, "GoRow");
  add_go(*go_row)->set_h_size_flags(SIZE_EXPAND_FILL);
  add_follow_switch(*go_row, true);
  HBoxContainer* edits = add_row(*actions, 6, "EditActions");
  add_edit_buttons(*edits, false);
  // The row holds just undo and clear, so expanding both gives each an equal share of the width.
  for (Node* b : edits->children()) dynamic_cast<Control*>(b)->set_h_size_flags(SIZE_EXPAND_FILL);
}

void GameUiGameplay::build_top_bar(Control& top, VelmorSession& session, bool follow_switch) {
  VBoxContainer* head = add_column(top, 5, "TopColumn");
  HBoxContainer* title_row = add_row(*head, 6, "TitleRow");
  add_title(*title_row);
  // Portrait asks for the switch up here because its bottom panel has none; the mobile bar places
  // it at the bottom instead.
  if (follow_switch) add_follow_switch(*title_row, true);
  add_routes_toggle(*title_row, session);
  add_pause(*title_row);
  add_top_collapse(*title_row);
  HBoxContainer* chips = add_row(*head, 5, "Metrics");
  _build_gameplay_metrics(*chips, true);
}

void GameUiGameplay::build_mobile_bar(Control& top, Control& bottom, VelmorSession& session) {
  build_top_bar(top, session, false);

  VBoxContainer* column = add_column(bottom, 6, "BottomColumn");
  // A short, wide touch screen has width to spare but little height, so the arrows stand beside
  // the queue and the camera switch joins the action row. That makes two rows where the stacked
  // form below needs four.
  if (_layout.short_wide_touch) {
    HBoxContainer* row = add_row(*column, 10, "PadAndQueue");
    add_direction_row(*row);
    add_queue_block(*row, false);
    HBoxContainer* actions = add_row(*column, 8, "Actions");
    add_go(*actions)->set_h_size_flags(SIZE_EXPAND_FILL);
    add_edit_buttons(*actions, false);
    add_follow_switch(*actions, true);
    return;
  }
  add_direction_row(*column);
  add_queue_block(*column, false);
  HBoxContainer* actions = add_row(*column, 8, "Actions");
  add_go(*actions)->set_h_size_flags(SIZE_EXPAND_FILL);
  add_edit_buttons(*actions, false);
  add_follow_switch(*column, false);
}

// The left column informs and the right one takes the order. The queue's text lines therefore
// stand on the left while its strip of chips stands on the right, split between the panels.
void GameUiGameplay::build_side(Control& left, Control& right, VelmorSession& session) {
  HBoxContainer* title_row = add_row(left, 6, "TitleRow");
  add_title(*title_row);
  add_pause(*title_row);
  add_top_collapse(*title_row);
  auto* chips = left.make_child<GridContainer>("Metrics");
  chips->set_columns(2);
  chips->add_theme_constant_override("h_separation", 5);
  chips->add_theme_constant_override("v_separation", 5);
  _build_gameplay_metrics(*chips, true);
  add_routes_toggle(left, session);
  add_queue_line(left);
  add_status_line(left);
  add_follow_switch(left, true);
  add_feedback_line(left);

  HBoxContainer* head = add_row(right, 6, "OrderTitleRow");
  Label* order = head->add_child(VelmorUI::hud_label("ORDEM IR", 14, VelmorUI::CREAM, true));
  order->set_name("OrderTitle");
  one_line(*order, true);
  order->set_v_size_flags(SIZE_SHRINK_CENTER);
  add_bottom_collapse(*head, 40);

  auto* pad = right.make_child<CenterContainer>("PadCenter");
  // The cross needs three columns and the compact grid two. At a width of 800 without browser
  // touch the cross is used; at 700 the arrows stand as up and left over down and right.
  if (_game_layout_size.x >= 740 && !_layout.browser_touch) {
    add_direction_cross(*pad, false);
  } else {
    auto* grid = pad->make_child<GridContainer>("DirectionGrid");
    grid->set_columns(2);
    grid->add_theme_constant_override("h_separation", 4);
    grid->add_theme_constant_override("v_separation", 4);
    _ctx._add_direction(*grid, "↑", UP);
    _ctx._add_direction(*grid, "←", LEFT);
    _ctx._add_direction(*grid, "↓", DOWN);
    _ctx._add_direction(*grid, "→", RIGHT);
  }
  add_queue_strip(right);
  // A narrow panel (a phone held sideways) has no room for every caption at the bars' type:
  // IR's longest caption is set smaller, and the edit buttons take their symbols when the two
  // words cannot stand side by side.
  float span = _layout.side_fraction - 0.018f;
  // When the panel exists, its actual anchors replace the estimate from the side fraction, because
  // the panel may have been placed narrower than that.
  if (PanelContainer* panel = _bottom_hud_panel.get())  // inside a phone's safe area
    span = panel->anchor(SIDE_RIGHT) - panel->anchor(SIDE_LEFT);
  // The usable width is the panel's share of the screen less both margins and 4 pixels. With a
  // span of 0.25, a width of 700 and a margin of 10, this is 175 - 20 - 4 = 151.
  const float inner =
      span * _game_layout_size.x - 2 * play_layout::panel_margin(_layout, false) - 4;
  ui::FontRef font = VelmorUI::font_bold();
  Button* go = add_go(right);
  go->set_h_size_flags(SIZE_EXPAND_FILL);
  // The size carries over from one caption to the next and only falls, so the result suits the
  // widest of them and the button keeps one type size whatever it shows. It stops at 12 even if a
  // caption is still too wide.
  float go_font = 16;
  for (const char* caption : {"EM MOVIMENTO", "AGUARDE B", "SEM IR", "IR  ▶"})
    while (go_font > 12 && font->string_width(Localization::text(caption), go_font) + 20 > inner)
      go_font -= 1;
  go->add_theme_font_size_override("font_size", go_font);
  // Clipping covers a caption that is too wide even at size 12, so it cannot force the panel
  // wider.
  go->set_clip_text(true);
  bool words = true;
  // Both words must fit in half the row less its gap of 6. With an inner width of 151 each button
  // gets 72.5, so after 20 of padding a word may measure at most 52.5; one that is longer turns
  // both buttons to symbols.
  for (const char* word : {"DESFAZER", "LIMPAR"})
    words = words && font->string_width(Localization::text(word), 14) + 20 <= (inner - 6) / 2;
  HBoxContainer* edits = add_row(right, 6, "EditActions");
  add_edit_buttons(*edits, !words);
  for (Button* b : {_undo_button.get(), _clear_button.get()}) {
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    // The least width drops to 44 so that expansion alone divides the row, while the height chosen
    // for touch is kept.
    b->set_custom_minimum_size(Vec2(44, b->custom_minimum_size().y));
  }
}

void GameUiGameplay::build_portrait(Control& top, Control& bottom, VelmorSession& session) {
  build_top_bar(top, session, true);

  VBoxContainer* column = add_column(bottom, 6, "BottomColumn");
  // The feedback stands above the row, across the whole panel, because its sentences need more
  // width than the narrow queue column offers.
  add_feedback_line(*column);
  HBoxContainer* row = add_row(*column, 8, "PortraitRow");
  VBoxContainer* left = add_column(*row, 5, "PortraitQueue");
  // The queue column expands and the pad does not, so the arrows keep their size at the right edge
  // and the queue gets what remains.
  left->set_h_size_flags(SIZE_EXPAND_FILL);
  left->set_v_size_flags(SIZE_SHRINK_CENTER);
  add_queue_strip(*left);
  add_queue_line(*left);
  add_status_line(*left);
  VBoxContainer* actions = add_column(*left, 6, "PortraitActionStack");
  HBoxContainer* edits = add_row(*actions, 6, "PortraitEditActions");
  add_edit_buttons(*edits, true);
  for (Button* b : {_undo_button.get(), _clear_button.get()}) b->set_h_size_flags(SIZE_EXPAND_FILL);
  add_go(*actions)->set_h_size_flags(SIZE_EXPAND_FILL);
  add_portrait_pad(*row);
}

void GameUiGameplay::build_web_inline(Control& top, Control& bottom, VelmorSession& session) {
  build_top_bar(top, session, false);

  VBoxContainer* column = add_column(bottom, 4, "BottomColumn");
  // Arrows and IR share the first row, the queue strip and its edit buttons the second. The strip
  // expands there, so the symbol buttons and the collapse button stay at the end of the row.
  HBoxContainer* first = add_row(*column, 6, "PadAndGo");
  add_direction_row(*first);
  add_go(*first)->set_h_size_flags(SIZE_EXPAND_FILL);
  HBoxContainer* second = add_row(*column, 6, "QueueAndEdits");
  add_queue_strip(*second);
  add_edit_buttons(*second, true);
  add_bottom_collapse(*second, 44);
  HBoxContainer* lines = add_row(*column, 10, "QueueLines");
  add_queue_line(*lines);
  add_status_line(*lines);
  // Feedback gets a row of its own below the other two lines, since it holds whole sentences and
  // is fitted to a single line.
  add_feedback_line(*column);
}

}  // namespace velmor
