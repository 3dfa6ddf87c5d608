/*
 * Builds the endless screen's controls once and then rearranges them for the window's shape, the
 * map's axis and the phase of the run. build makes the header, the stage, the cards and the HUD
 * lines, but the drive pad is made by the first apply_layout, which has to run before undo, go or
 * the directions are used. apply_layout and show_lines both end in place_lines, which moves four
 * labels between the pad and the rows under the stage. show_card separately picks the card shown
 * over the shaded stage. Presses leave through the handlers given at construction.
 */
#include "presentation/endless/endless_pilot_view.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "presentation/endless/endless_map_area.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr float BUTTON_HEIGHT = 44;
constexpr float DRIVE_HEIGHT = 48;
constexpr float PORTRAIT_DRIVE_HEIGHT = 44;
// Directions outside portrait use this size; in portrait the kit sizes them from the window.
constexpr float DIRECTION_WIDTH = 44;
constexpr float DIRECTION_HEIGHT = 48;
// The widest a card gets; apply_layout narrows it for smaller windows.
constexpr float CARD_WIDTH = 440;

// The card's buttons, a little smaller than a menu's; the kit's styling makes a button
// focusable, and only the help openers and the home button keep the focus here.
void card_button_look(Button& b, std::string_view kind) {
  // Read before the styling and put back after it, so the focus mode chosen by the caller
  // survives.
  const FocusMode focus = b.focus_mode();
  VelmorUI::style_button(b, kind, 17, BUTTON_HEIGHT, 18);
  b.set_focus_mode(focus);
}

// Moves a control under a new parent (its connections and state go with it).
template <typename T>
T* move_to(T* node, Control& parent) {
  if (!node) return nullptr;
  // Returning early matters for the order as well: taking the node out and adding it again would
  // put it behind its siblings.
  if (node->parent() == &parent) return node;
  // remove_child hands over the ownership, which passes straight on to the new parent, so the node
  // lives on and pointers to it stay good. The node must have a parent at this point.
  std::unique_ptr<Node> owned = node->parent()->remove_child(node);
  parent.add_child(std::move(owned));
  return node;
}

Label* card_label(Control& parent, const std::string& name, float size, Color colour, bool bold) {
  auto* l = parent.add_child(VelmorUI::label("", size, colour, bold, true));
  l->set_name(name);
  // The callers set finished text, already translated and filled, so the label must not translate
  // it again.
  l->set_auto_translate(false);
  return l;
}

}  // namespace

// Only an exact tie is square: 800 by 800 is, while 801 by 800 is landscape.
EndlessPilotView::Shape EndlessPilotView::shape_of(Vec2 window) {
  if (window.x > window.y) return Shape::LANDSCAPE;
  if (window.x < window.y) return Shape::PORTRAIT;
  return Shape::SQUARE;
}

// The screen is kept by reference and must outlive the view; the handlers are moved in and owned
// here.
EndlessPilotView::EndlessPilotView(Control& screen, Handlers handlers)
    : _screen(screen), _handlers(std::move(handlers)) {}

Button* EndlessPilotView::add_button(Control& parent, const std::string& text,
                                     const std::string& name, std::string_view kind,
                                     std::function<void()> action, float height, float font) {
  auto* b = parent.add_child(VelmorUI::button(text, kind, font, height, 12));
  b->set_name(name);
  b->set_custom_minimum_size({MIN_BUTTON_WIDTH, height});
  // Buttons take no focus by default, so Space, Enter and the arrows stay with the screen's key
  // table. The few that should keep it are given FocusMode::ALL after this call.
  b->set_focus_mode(FocusMode::NONE);
  // An empty action leaves the button unconnected, so a press does not call an empty function.
  if (action) b->pressed.connect_forever(std::move(action));
  return b;
}

// The label comes back unattached and owned by the caller, who chooses the row it goes into.
std::unique_ptr<Label> EndlessPilotView::add_line(const std::string& name, float size, bool bold) {
  auto label = VelmorUI::hud_label("", size, LINE, bold);
  label->set_name(name);
  label->set_auto_translate(false);
  label->set_mouse_filter(MouseFilter::PASS);
  return label;
}

// The order of the steps matters: the background goes in first and the overlay layer last, and the
// column holds the header, the stage and the text rows from top to bottom.
void EndlessPilotView::build() {
  auto* background = _screen.make_child<ColorRect>(BACKGROUND, "Background");
  background->set_anchors_preset(LayoutPreset::FULL_RECT);
  background->set_mouse_filter(MouseFilter::STOP);

  _safe = _screen.make_child<MarginContainer>("SafeArea");
  _safe->set_anchors_preset(LayoutPreset::FULL_RECT);
  _safe->set_margin_all(SAFE_MARGIN);
  auto* column = _safe->make_child<VBoxContainer>("Column");
  column->add_theme_constant_override("separation", 6);
  build_header(*column);

  // The stage is a plain control that takes the height the header and the rows leave over. Its
  // grid and the shade can therefore both fill the same area, one over the other.
  auto* stage = column->make_child<Control>("Stage");
  stage->set_v_size_flags(SIZE_EXPAND_FILL);
  stage->set_h_size_flags(SIZE_EXPAND_FILL);
  stage->set_mouse_filter(MouseFilter::IGNORE);
  _stage_grid = stage->make_child<GridContainer>("StageGrid");
  _stage_grid->set_anchors_preset(LayoutPreset::FULL_RECT);
  _stage_grid->add_theme_constant_override("h_separation", 8);
  _stage_grid->add_theme_constant_override("v_separation", 8);
  _body = _stage_grid->make_child<Control>("StageBody");
  _body->set_h_size_flags(SIZE_EXPAND_FILL);
  _body->set_v_size_flags(SIZE_EXPAND_FILL);
  _body->set_mouse_filter(MouseFilter::IGNORE);
  map = _body->add_child(std::make_unique<EndlessMapArea>());
  map->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* pad_panel = _stage_grid->make_child<PanelContainer>("EndlessDrivePad");
  pad_panel->add_theme_stylebox_override("panel", VelmorUI::hud_bar_box(16, 8));
  pad_panel->set_v_size_flags(SIZE_SHRINK_CENTER);
  // The panel stays empty until build_pad fills it.
  pad = pad_panel;

  // The shade lies over the whole stage, pad included.
  auto* shade_rect = stage->make_child<ColorRect>(SHADE, "Shade");
  shade_rect->set_anchors_preset(LayoutPreset::FULL_RECT);
  // While a card is up the shade stops presses, so the map and the pad beneath cannot be used.
  shade_rect->set_mouse_filter(MouseFilter::STOP);
  shade = shade_rect;
  // A card taller than a short landscape window scrolls instead of running off the screen.
  auto* scroll = shade_rect->make_child<TouchScroll>("ShadeScroll");
  scroll->set_anchors_preset(LayoutPreset::FULL_RECT);
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_vertical_scroll_mode(ScrollMode::AUTO);
  scroll->set_follow_focus(true);
  auto* centre = scroll->make_child<CenterContainer>("ShadeCentre");
  centre->set_h_size_flags(SIZE_EXPAND_FILL);
  centre->set_v_size_flags(SIZE_EXPAND_FILL);
  card = centre->make_child<PanelContainer>("EndlessCard");
  card->add_theme_stylebox_override("panel", VelmorUI::card_box(22, 18));
  card->set_theme(VelmorUI::make_theme());
  // This has to come after the card, the shade and its scroll container exist, because build_cards
  // ends in show_card, which uses all of them.
  build_cards();

  _status_row = column->make_child<HBoxContainer>("StatusRow");
  _status_row->add_theme_constant_override("separation", 10);
  status = _status_row->add_child(add_line("EndlessStatus", 17, true));
  status->set_h_size_flags(SIZE_EXPAND_FILL);
  timer = _status_row->add_child(add_line("EndlessTimer", 17, true));
  // The timer stays on one line at its own width, and the status beside it expands into the rest.
  timer->set_autowrap(AutowrapMode::OFF);
  _details = column->make_child<GridContainer>("DetailsRow");
  _details->add_theme_constant_override("h_separation", 12);
  _feedback = column->make_child<GridContainer>("FeedbackRow");
  _feedback->add_theme_constant_override("h_separation", 12);
  // The four lines start in these rows; place_lines moves them into the pad in portrait play and
  // back again.
  fuel = _details->add_child(add_line("EndlessFuel", 15, false));
  radar = _details->add_child(add_line("EndlessRadar", 15, false));
  queue = _feedback->add_child(add_line("EndlessQueue", 16, true));
  hint = _feedback->add_child(add_line("EndlessHint", 15, false));
  for (Label* l : {fuel, radar, queue, hint}) l->set_h_size_flags(SIZE_EXPAND_FILL);

  _overlay_margins = _screen.make_child<MarginContainer>("OverlayArea");
  _overlay_margins->set_anchors_preset(LayoutPreset::FULL_RECT);
  _overlay_margins->set_margin_all(SAFE_MARGIN);
  // The overlay area covers the whole screen, so it and its layer must let presses through to the
  // controls below.
  _overlay_margins->set_mouse_filter(MouseFilter::IGNORE);
  overlay_layer = _overlay_margins->make_child<Control>("Overlays");
  overlay_layer->set_mouse_filter(MouseFilter::IGNORE);
}

void EndlessPilotView::build_header(Control& column) {
  auto* header = column.make_child<HBoxContainer>("Header");
  header->add_theme_constant_override("separation", 10);
  back = add_button(*header, "VOLTAR", "EndlessBack", "soft", _handlers.back, BUTTON_HEIGHT);
  auto* title = header->add_child(VelmorUI::hud_label("ENDLESS_TITLE", 20, LINE, true));
  title->set_name("EndlessTitle");
  // The title takes the space between the two buttons and is cut with an ellipsis when that is too
  // narrow.
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  title->set_horizontal_alignment(HAlign::CENTER);
  title->set_vertical_alignment(VAlign::CENTER);
  title->set_autowrap(AutowrapMode::OFF);
  title->set_ellipsis(true);
  pause = add_button(*header, "PAUSAR", "EndlessPause", "soft", _handlers.pause, BUTTON_HEIGHT);
}

void EndlessPilotView::build_cards() {
  // All three cards share this holder, and show_card makes at most one of them visible. The width
  // set here is only a start, as apply_layout works it out again for the window.
  auto* holder = card->make_child<VBoxContainer>("CardHolder");
  holder->set_custom_minimum_size({CARD_WIDTH, 0});

  // ---- the chooser
  chooser.box = holder->make_child<VBoxContainer>("EndlessChooser");
  chooser.box->add_theme_constant_override("separation", 10);
  chooser.heading = card_label(*chooser.box, "ChooserHeading", 24, VelmorUI::INK, true);
  chooser.route_note = card_label(*chooser.box, "ChooserRouteNote", 15, VelmorUI::INK_SOFT, false);
  chooser.start = add_button(*chooser.box, "ENDLESS_START", "EndlessStart", "primary",
                             _handlers.start, BUTTON_HEIGHT);
  card_button_look(*chooser.start, "primary");
  chooser.tips = add_button(*chooser.box, "ENDLESS_TIPS", "EndlessChooseTips", "soft",
                            _handlers.choose_tips, BUTTON_HEIGHT);
  card_button_look(*chooser.tips, "soft");
  // Set after the styling. EndlessPilot::input leaves Space and Enter to a focused control, so
  // this button can be pressed by keyboard.
  chooser.tips->set_focus_mode(FocusMode::ALL);
  chooser.free_practice = add_button(*chooser.box, "ENDLESS_WEEKLY_PRACTICE", "EndlessFreePractice",
                                     "secondary", _handlers.free_practice, BUTTON_HEIGHT);
  card_button_look(*chooser.free_practice, "secondary");
  chooser.free_practice_note =
      card_label(*chooser.box, "FreePracticeNote", 14, VelmorUI::INK_SOFT, false);
  chooser.circuit_preview =
      add_button(*chooser.box, "ENDLESS_CIRCUIT_PREVIEW", "EndlessCircuitPreview", "soft",
                 _handlers.circuit_preview, BUTTON_HEIGHT);
  card_button_look(*chooser.circuit_preview, "soft");
  chooser.circuit_preview->set_tooltip_text("ENDLESS_CIRCUIT_PREVIEW_NOTE");

  // ---- the pause card
  pause_card.box = holder->make_child<VBoxContainer>("EndlessPauseCard");
  pause_card.box->add_theme_constant_override("separation", 10);
  pause_card.tips = VelmorUI::pause_heading(*pause_card.box, "ENDLESS_TIPS", _handlers.pause_tips,
                                            "EndlessPauseTips");
  if (pause_card.tips) pause_card.tips->set_focus_mode(FocusMode::ALL);
  pause_card.rules = card_label(*pause_card.box, "EndlessRules", 16, VelmorUI::INK, false);
  pause_card.route_note =
      card_label(*pause_card.box, "PauseRouteNote", 14, VelmorUI::INK_SOFT, false);
  pause_card.resume = add_button(*pause_card.box, "CONTINUAR", "EndlessResume", "primary",
                                 _handlers.resume, BUTTON_HEIGHT);
  card_button_look(*pause_card.resume, "primary");
  pause_card.home = add_button(*pause_card.box, "PAUSE_HOME", "EndlessPauseReturnHome", "soft",
                               _handlers.home, BUTTON_HEIGHT);
  card_button_look(*pause_card.home, "soft");
  pause_card.home->set_focus_mode(FocusMode::ALL);

  // ---- the result card
  result.box = holder->make_child<VBoxContainer>("EndlessResultCard");
  result.box->add_theme_constant_override("separation", 10);
  result.title = card_label(*result.box, "ResultTitle", 24, VelmorUI::INK, true);
  HBoxContainer* band = VelmorUI::result_score_band(*result.box, "RESULT_SHARE_SCORE", true);
  // The kit creates the score label inside the band, so it is found by name; the name has to match
  // the kit's, because show_result writes through this pointer.
  result.score = dynamic_cast<Label*>(result.box->find_descendant("ResultScoreValue"));
  result.deliveries = band->add_child(VelmorUI::label("", 16, VelmorUI::CREAM, true, true));
  result.deliveries->set_name("ResultDeliveries");
  result.deliveries->set_auto_translate(false);
  result.deliveries->set_h_size_flags(SIZE_EXPAND_FILL);
  result.deliveries->set_horizontal_alignment(HAlign::RIGHT);
  result.deliveries->set_vertical_alignment(VAlign::CENTER);
  result.event = card_label(*result.box, "ResultEvent", 15, VelmorUI::INK_SOFT, false);
  result.record = card_label(*result.box, "ResultRecord", 15, VelmorUI::INK_SOFT, true);
  result.scoring = card_label(*result.box, "ResultScoring", 15, VelmorUI::SEA_DARK, true);
  result.retry = add_button(*result.box, "ENDLESS_RETRY", "EndlessRetry", "primary",
                            _handlers.retry, BUTTON_HEIGHT);
  card_button_look(*result.retry, "primary");
  // Challenging a friend and sharing the picture sit side by side under the retry, or one over
  // the other when the card is too narrow for both (apply_layout).
  auto* passes = result.box->make_child<GridContainer>("ResultPasses");
  passes->set_columns(2);
  passes->add_theme_constant_override("h_separation", 8);
  passes->add_theme_constant_override("v_separation", 8);
  result.passes = passes;
  result.challenge = add_button(*passes, "CHALLENGE_FRIEND", "EndlessChallengeFriend", "soft",
                                _handlers.challenge, BUTTON_HEIGHT);
  result.share = add_button(*passes, "RESULT_SHARE", "ShareEndlessResult", "soft", _handlers.share,
                            BUTTON_HEIGHT);
  for (Button* b : {result.challenge, result.share}) {
    card_button_look(*b, "soft");
    b->set_h_size_flags(SIZE_EXPAND_FILL);
  }
  // The screen starts with every card and the shade hidden.
  show_card(Card::NONE);
}

// Makes the pad anew for the current shape. The undo, go and direction pointers are replaced, so
// they must be read from the view each time and not kept elsewhere; refresh_hud gives the new
// buttons their text and disabled state.
void EndlessPilotView::build_pad() {
  // The labels that sit in the pad in portrait come out before the pad is rebuilt.
  for (Label* l : {fuel, radar})
    if (l) move_to(l, *_details);
  for (Label* l : {queue, hint})
    if (l) move_to(l, *_feedback);
  // The returned owner is not kept, so the old holder is destroyed here with its buttons and its
  // column. Both pointers are cleared so that neither is left pointing at it.
  if (_pad_holder) pad->remove_child(_pad_holder);
  _pad_holder = nullptr;
  _pad_lines = nullptr;
  const bool portrait = _shape == Shape::PORTRAIT;
  const bool square = _shape == Shape::SQUARE;
  BoxContainer* holder = square ? static_cast<BoxContainer*>(new VBoxContainer("PadHolder"))
                                : static_cast<BoxContainer*>(new HBoxContainer("PadHolder"));
  // The panel takes ownership of the holder made above; _pad_holder only refers to it.
  pad->add_child(std::unique_ptr<Node>(holder));
  holder->add_theme_constant_override("separation", 8);
  _pad_holder = holder;

  // Undo and go: beside the grid in landscape, under it when square, in the left column (with
  // the four HUD lines) in portrait.
  BoxContainer* side = nullptr;
  // The holder lays out its children in the order they are added. In portrait the column comes
  // before the grid and so stands to its left; in the other shapes the buttons are added after the
  // grid and stand beside or under it.
  if (portrait) {
    _pad_lines = holder->make_child<VBoxContainer>("PadColumn");
    _pad_lines->add_theme_constant_override("separation", 4);
    _pad_lines->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* buttons = _pad_lines->make_child<HBoxContainer>("PadButtons");
    buttons->add_theme_constant_override("separation", 6);
    side = buttons;
  }
  auto* grid = holder->make_child<GridContainer>("EndlessDirectionGrid");
  // The grid fills row by row, three cells at a time, so the order of the spacer and arrow calls
  // below is the layout itself.
  grid->set_columns(3);
  grid->add_theme_constant_override("h_separation", 4);
  grid->add_theme_constant_override("v_separation", 4);
  grid->set_v_size_flags(SIZE_SHRINK_CENTER);
  grid->set_h_size_flags(SIZE_SHRINK_CENTER);
  if (!portrait) {
    side = square ? static_cast<BoxContainer*>(holder->make_child<HBoxContainer>("PadButtons"))
                  : static_cast<BoxContainer*>(holder->make_child<VBoxContainer>("PadButtons"));
    side->add_theme_constant_override("separation", 6);
    side->set_v_size_flags(SIZE_SHRINK_CENTER);
    if (square) side->set_alignment(BoxAlignment::CENTER);
  }

  auto spacer = [&] {
    auto* cell = grid->make_child<Control>("PadCell");
    cell->set_mouse_filter(MouseFilter::IGNORE);
  };
  // The slot is the index in directions and the number in the button's name: 0 left, 1 up, 2 down,
  // 3 right. The step is in screen terms with rows growing downwards, so up is {0, -1}.
  auto arrow = [&](const char* symbol, glm::ivec2 step, int slot) {
    Button* b = add_button(
        *grid, symbol, std::string("EndlessDirection") + std::to_string(slot), "secondary",
        [this, step] {
          // The closure reads the handler through this view at the time of the press, so the view
          // must stay in place as long as its buttons live.
          if (_handlers.direction) _handlers.direction(step);
        },
        DIRECTION_HEIGHT, 22);
    b->set_accessibility_name(VelmorUI::direction_accessibility(symbol));
    if (portrait) {
      // The size depends on the window, which is why apply_layout rebuilds a portrait pad whenever
      // the window changes. The focus mode is set again afterwards, since the kit's styling can
      // make a button focusable.
      VelmorUI::style_portrait_direction(*b, _window);
      b->set_focus_mode(FocusMode::NONE);
    } else {
      b->set_custom_minimum_size({DIRECTION_WIDTH, DIRECTION_HEIGHT});
    }
    directions[slot] = b;
  };
  // In landscape and square, nine cells form a cross: up is the second cell, left the fourth,
  // right the sixth and down the eighth. Portrait uses six cells, with left, down and right
  // filling the second row.
  spacer();
  arrow("↑", {0, -1}, 1);
  spacer();
  if (portrait) {
    // The inverted T: the third row is left out.
    arrow("←", {-1, 0}, 0);
    arrow("↓", {0, 1}, 2);
    arrow("→", {1, 0}, 3);
  } else {
    arrow("←", {-1, 0}, 0);
    spacer();
    arrow("→", {1, 0}, 3);
    spacer();
    arrow("↓", {0, 1}, 2);
    spacer();
  }

  const float drive_height = portrait ? PORTRAIT_DRIVE_HEIGHT : DRIVE_HEIGHT;
  undo = add_button(*side, "↶", "EndlessUndo", "soft", _handlers.undo, drive_height, 22);
  undo->set_tooltip_text("DESFAZER");
  undo->set_accessibility_name("DESFAZER");
  go = add_button(*side, "IR", "EndlessGo", "primary", _handlers.go, drive_height, 18);
  // Replaces the minimum width that add_button set, keeping the height.
  go->set_custom_minimum_size({72, drive_height});
}

void EndlessPilotView::apply_layout(Vec2 window, bool horizontal_axis, bool hint_follows_axis) {
  const Shape shape = shape_of(window);
  // The pad is made on the first call, when the shape changes, and on any size change in portrait.
  // Going from 1280 by 720 to 1400 by 720 keeps it; going from 400 by 800 to 420 by 800 makes it
  // anew.
  const bool rebuild =
      !_pad_holder || shape != _shape || (shape == Shape::PORTRAIT && window != _window);
  // Shape and window are stored first because build_pad reads both.
  _shape = shape;
  _window = window;
  if (rebuild) build_pad();
  const bool portrait = _shape == Shape::PORTRAIT;
  // One column puts the pad under the map, two put it beside the map.
  _stage_grid->set_columns(portrait ? 1 : 2);
  pad->set_h_size_flags(portrait ? SIZE_EXPAND_FILL : SIZE_SHRINK_CENTER);
  pad->set_v_size_flags(portrait ? SIZE_SHRINK_END : SIZE_SHRINK_CENTER);
  // Both flags have to be set before place_lines, which reads them to choose the columns and the
  // hint's wrapping.
  _horizontal_axis = horizontal_axis;
  _hint_follows_axis = hint_follows_axis;
  place_lines();
  card->set_custom_minimum_size({0, 0});
  if (Node* holder = card->find_child("CardHolder")) {
    // The width follows the window between two limits: a window 1280 wide reaches the full 440,
    // while one 220 wide is held at 200.
    const float width = std::max(200.0f, std::min(CARD_WIDTH, window.x - 2 * SAFE_MARGIN - 36));
    static_cast<Control*>(holder)->set_custom_minimum_size({width, 0});
    if (result.passes) {
      // The 8 is the gap between the two columns. Buttons at least 180 and 190 wide need 378, so
      // they share a row on a card of 440 and stand one over the other on a card of 340.
      const float both =
          result.challenge->combined_minimum_size().x + result.share->combined_minimum_size().x + 8;
      result.passes->set_columns(both <= width ? 2 : 1);
    }
  }
}

// Works out the whole arrangement from the stored shape, lines and axis, so it can be called again
// after a change to any of them.
void EndlessPilotView::place_lines() {
  // In portrait the four lines ride in the pad's column while the pad shows; else in the rows.
  const bool in_pad = _shape == Shape::PORTRAIT && _lines == Lines::PLAY && _pad_lines;
  if (in_pad) {
    // Each moved label is added at the end, so they line up under the buttons in this order;
    // labels already in the column keep their places.
    for (Label* l : {fuel, radar, queue, hint}) move_to(l, *_pad_lines);
  } else {
    move_to(fuel, *_details);
    move_to(radar, *_details);
    move_to(queue, *_feedback);
    move_to(hint, *_feedback);
    // Each row holds two labels, so putting the first one at index 0 is enough to restore the
    // order after a return from the pad.
    _details->move_child(fuel, 0);
    _feedback->move_child(queue, 0);
  }
  _details->set_columns(_horizontal_axis ? 2 : 1);
  _feedback->set_columns(_horizontal_axis ? 2 : 1);
  // This has to run before the hint's own rule below: it resets the hint to wrapping, which would
  // otherwise undo the single line wanted along a horizontal map.
  style_lines_in_pad(in_pad);
  if (!in_pad && _hint_follows_axis) {
    // One line with an ellipsis along a horizontal map, wrapping along a vertical one.
    hint->set_autowrap(_horizontal_axis ? AutowrapMode::OFF : AutowrapMode::WORD_SMART);
    hint->set_ellipsis(_horizontal_axis);
  }
  const bool play = _lines == Lines::PLAY;
  status->set_visible(_lines != Lines::NONE);
  hint->set_visible(_lines != Lines::NONE);
  // The timer, fuel, radar and queue belong to play alone, while the status and the hint show in
  // every mode but NONE.
  for (Label* l : {timer, fuel, radar, queue}) l->set_visible(play);
  // While the labels ride in the pad the rows are empty, and hiding them gives their height to the
  // stage.
  _details->set_visible(play && !in_pad);
  _feedback->set_visible(_lines != Lines::NONE && !in_pad);
  pad->set_visible(play);
}

void EndlessPilotView::style_lines_in_pad(bool in_pad) {
  // The same labels move back and forth, so each property set in one branch is set in the other
  // too; one left out would carry the pad's look into the rows or the reverse.
  for (Label* l : {fuel, radar, queue, hint}) {
    l->add_theme_font_size_override("font_size", in_pad ? 13.0f : (l == queue ? 16.0f : 15.0f));
    l->set_horizontal_alignment(in_pad ? HAlign::LEFT : HAlign::CENTER);
    if (in_pad) {
      l->set_autowrap(AutowrapMode::WORD_SMART);
      // In the narrow pad column a line gets two rows at most and then an ellipsis; the full text
      // can still be read from the tooltip where set_line was asked for one.
      l->set_max_lines(2);
      l->set_ellipsis(true);
    } else {
      l->set_max_lines(0);
      // Outside the pad the queue is the line kept on one row and cut, while the others wrap.
      const bool cut = l == queue;
      l->set_autowrap(cut ? AutowrapMode::OFF : AutowrapMode::WORD_SMART);
      l->set_ellipsis(cut);
    }
  }
  status->set_horizontal_alignment(HAlign::LEFT);
}

// The overlay area gets the same margins as the content, so overlays stay inside the same bounds.
void EndlessPilotView::set_safe_margins(float left, float top, float right, float bottom) {
  _safe->set_margins(left, top, right, bottom);
  _overlay_margins->set_margins(left, top, right, bottom);
}

void EndlessPilotView::show_card(Card which) {
  _card = which;
  chooser.box->set_visible(which == Card::CHOOSER);
  pause_card.box->set_visible(which == Card::PAUSE);
  result.box->set_visible(which == Card::RESULT);
  // With no card the shade goes as well, and the stage takes presses again.
  shade->set_visible(which != Card::NONE);
  // Each card is shown from its top.
  if (auto* scroll = dynamic_cast<ScrollContainer*>(shade->find_child("ShadeScroll")))
    scroll->set_scroll({0, 0});
}

void EndlessPilotView::show_lines(Lines which) {
  // Stored before place_lines, which needs it both for visibility and for deciding whether the
  // labels ride in the portrait pad.
  _lines = which;
  place_lines();
}

void EndlessPilotView::set_line(Label& line, const std::string& text, bool warning, bool tooltip) {
  // refresh_hud rewrites its lines after each input, so text that has not changed is not set
  // again.
  if (line.text() != text) line.set_text(text);
  // The colour is written on every call, so a line returns to normal once its warning ends, even
  // if the text stayed the same.
  line.add_theme_color_override("font_color", warning ? WARNING : LINE);
  // Without the flag an earlier tooltip is left as it was.
  if (tooltip) line.set_tooltip_text(text);
}

}  // namespace velmor
