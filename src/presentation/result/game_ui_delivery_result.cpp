/*
 * Draws a DeliveryResultModel as a card of kit controls and turns button presses into signals. The
 * session is read into facts and those into the model; the helpers work from the stored model, so
 * `build` stores it and works out the column width before calling them. They append to a column in
 * call order, which is the order on screen. Each button is also kept with its action for lookup.
 * The status line starts hidden and is filled later.
 */
#include "presentation/result/game_ui_delivery_result.h"

#include <algorithm>

#include "domain/game_session.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "presentation/result/game_ui_result_fit.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

// The control covers the screen but ignores the pointer itself; the card's panel stops it, so a
// press on the card's background goes no further.
DeliveryResult::DeliveryResult(std::string name) : Control(std::move(name)) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::IGNORE);
}

// The facts are copied out of the session here and the reference is not kept, so later changes to
// the session do not reach the card until it is built again.
void DeliveryResult::build(bool won, const std::string& reason, const VelmorSession& session,
                           Vec2 viewport, bool short_wide, bool replay_available,
                           const ButtonFactory& button_factory, bool headless) {
  build(DeliveryResultModel::make(DeliveryResultFacts::read(won, reason, session), viewport,
                                  short_wide, replay_available, headless),
        button_factory);
}

void DeliveryResult::build(const DeliveryResultModel& model, const ButtonFactory& factory) {
  // `_buttons` holds plain pointers to children of the old card, so it is emptied together with
  // them; otherwise `button()` would find the old entries first after a second build.
  free_children();
  _buttons.clear();
  _model = model;
  const bool compact = model.compact;

  // A card taller than the screen scrolls; otherwise it sits in the middle.
  auto* scroll = make_child<ScrollContainer>("ResultScroll");
  scroll->set_anchors_preset(LayoutPreset::FULL_RECT);
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_mouse_filter(MouseFilter::PASS);
  auto* center = scroll->make_child<CenterContainer>("ResultCenter");
  center->set_h_size_flags(SIZE_EXPAND_FILL);
  center->set_v_size_flags(SIZE_EXPAND_FILL);
  // The card keeps clear of the screen's edges, its shadow included.
  auto* margin = center->make_child<MarginContainer>("ResultMargin");
  margin->set_margin_all(compact ? 2 : 10);

  _card = margin->make_child<PanelContainer>(CARD_NAME);
  const float padding = compact ? 14 : 22;
  auto box = Toy::card_box(compact ? 24 : 32, padding);
  _card->add_theme_stylebox_override("panel", box);
  _card->set_custom_minimum_size(Vec2(model.min_width, 0));
  _card->set_mouse_filter(MouseFilter::STOP);

  const float gap = compact ? 5 : 8;
  Control* main_column = nullptr;
  Control* details_column = nullptr;
  const float column_gap = compact ? 16 : 22;
  // The room inside the padding, which `fit_row` later holds button rows against. On an 800-wide
  // short screen the card is 720: less twice 14 leaves 692, less the gap of 16 leaves 676, so each
  // column gets 338.
  _column_width = model.min_width - 2 * padding;
  if (model.two_columns) {
    _column_width = (_column_width - column_gap) / 2;
    auto* columns = _card->make_child<HBoxContainer>("ResultColumns");
    columns->add_theme_constant_override("separation", column_gap);
    auto* left = columns->make_child<VBoxContainer>("ResultMain");
    auto* right = columns->make_child<VBoxContainer>("ResultDetails");
    for (VBoxContainer* c : {left, right}) {
      c->set_h_size_flags(SIZE_EXPAND_FILL);
      c->add_theme_constant_override("separation", gap);
    }
    right->set_v_size_flags(SIZE_SHRINK_CENTER);
    main_column = left;
    details_column = right;
  } else {
    auto* column = _card->make_child<VBoxContainer>("ResultMain");
    column->add_theme_constant_override("separation", gap);
    // One column serves as both targets, so the calls below put the details between the score and
    // the buttons.
    main_column = details_column = column;
  }

  Label* title = add_line(*main_column, model.title);
  title->set_autowrap(AutowrapMode::WORD_SMART);
  if (model.reason) add_line(*main_column, *model.reason);
  if (model.pickup_note) add_line(*main_column, *model.pickup_note);
  add_score_band(*main_column);
  add_details(*details_column);
  add_buttons(*main_column, factory);
}

// Labels start out centred; callers realign the returned one where a row needs it. `key` decides
// whether the label translates its text: a line that is already translated and filled must not be
// looked up a second time.
Label* DeliveryResult::add_line(Control& parent, const DeliveryResultModel::Line& line) {
  auto* l = parent.add_child(Toy::label(line.text, line.size, line.color, line.bold, true));
  l->set_name(line.name);
  l->set_auto_translate(line.key);
  l->set_horizontal_alignment(HAlign::CENTER);
  if (!line.tooltip.empty()) l->set_tooltip_text(line.tooltip);
  return l;
}

void DeliveryResult::add_score_band(Control& parent) {
  HBoxContainer* row = Toy::result_score_band(parent, _model.score_caption, _model.compact);
  // The kit builds the band, so the number's label is found by its node name; without a match the
  // band stays as the kit made it.
  if (auto* value = dynamic_cast<Label*>(row->find_descendant("ResultScoreValue"))) {
    value->set_auto_translate(false);
    value->set_text(_model.score_value);
    if (_model.score_font_size > 0)
      value->add_theme_font_size_override("font_size", _model.score_font_size);
  }
  auto* stars = row->add_child(Toy::label(_model.star_line.text, _model.star_line.size,
                                          _model.star_line.color, true, false));
  stars->set_name(_model.star_line.name);
  stars->set_auto_translate(false);
  stars->set_v_size_flags(SIZE_SHRINK_CENTER);
  stars->set_horizontal_alignment(HAlign::RIGHT);
}

void DeliveryResult::add_details(Control& parent) {
  const bool compact = _model.compact;
  if (!_model.criteria.empty()) {
    auto* panel = parent.make_child<PanelContainer>("ResultCriteria");
    panel->add_theme_stylebox_override("panel",
                                       Toy::inset_box(18, compact ? 6 : 10, Toy::CREAM_DEEP));
    auto* stack = panel->make_child<VBoxContainer>("Rows");
    stack->add_theme_constant_override("separation", compact ? 0 : 1);
    Label* heading = add_line(*stack, _model.criteria_heading);
    heading->set_horizontal_alignment(HAlign::LEFT);
    for (const DeliveryResultModel::CriterionRow& r : _model.criteria) {
      auto* row = stack->make_child<HBoxContainer>("CriterionRow");
      row->add_theme_constant_override("separation", 6);
      Label* mark = add_line(*row, r.mark);
      mark->set_horizontal_alignment(HAlign::LEFT);
      mark->set_autowrap(AutowrapMode::OFF);
      Label* left = add_line(*row, r.label);
      left->set_horizontal_alignment(HAlign::LEFT);
      left->set_h_size_flags(SIZE_EXPAND_FILL);
      // 1.22 to 1 gives the label about 55 percent of the width the two share.
      left->set_stretch_ratio(1.22f);
      Label* right = add_line(*row, r.detail);
      right->set_horizontal_alignment(HAlign::RIGHT);
      right->set_h_size_flags(SIZE_EXPAND_FILL);
      right->set_stretch_ratio(1.0f);
      // A label or detail on two lines keeps the row's first line level.
      for (Label* l : {mark, left, right}) {
        l->set_v_size_flags(SIZE_FILL);
        l->set_vertical_alignment(VAlign::TOP);
      }
    }
  }

  auto* stats = parent.make_child<PanelContainer>("ResultStatisticsPanel");
  auto stats_box = Toy::inset_box(18, compact ? 5 : 8, Toy::CREAM_DEEP.lerp(Toy::CREAM, 0.5f));
  stats->add_theme_stylebox_override("panel", stats_box);
  auto* lines = stats->make_child<VBoxContainer>("Lines");
  lines->add_theme_constant_override("separation", 2);
  add_line(*lines, _model.statistics);
  if (_model.merit) add_line(*lines, *_model.merit);

  // The line goes straight into the column, below the statistics panel. It has no text yet, so it
  // is hidden until `set_rank_status` brings one.
  _rank_status = add_line(parent, _model.status);
  _rank_status->hide();
}

void DeliveryResult::add_buttons(Control& parent, const ButtonFactory& factory) {
  auto* stack = parent.make_child<VBoxContainer>("ResultButtons");
  stack->add_theme_constant_override("separation", _model.compact ? 5 : 8);
  add_button(*stack, _model.primary, factory);
  if (_model.secondary_side_by_side) {
    auto* row = stack->make_child<HBoxContainer>("ResultSecondaryRow");
    row->add_theme_constant_override("separation", 8);
    for (const auto& b : _model.secondary) add_button(*row, b, factory);
    fit_row(*row, _model.secondary);
  } else {
    for (const auto& b : _model.secondary) add_button(*stack, b, factory);
  }
  if (!_model.actions.empty()) {
    auto* row = stack->make_child<HBoxContainer>("ResultActions");
    row->add_theme_constant_override("separation", 8);
    for (const auto& b : _model.actions) add_button(*row, b, factory);
    fit_row(*row, _model.actions);
  }
}

// Tries to get a row of buttons into the column width and, when `shrink_row` reports false, stacks
// them instead. `looks` holds each button's requested style in the order the buttons were added.
void DeliveryResult::fit_row(HBoxContainer& row,
                             const std::vector<DeliveryResultModel::Button>& buttons) {
  std::vector<result_fit::Look> looks;
  for (const auto& b : buttons) looks.push_back({b.kind, b.font_size, b.min_height, b.side_margin});
  auto tightened = [this](Button& b) {
    if (_model.compact) tighten(b);
  };
  if (!result_fit::shrink_row(row, looks, _column_width, tightened))
    result_fit::stack_row(row, _model.compact ? 5 : 8);
}

// Both ways of making a button end in the same callback, but a factory wires it itself while the
// kit's plain button is connected here. Connecting a factory's button as well would emit the
// signal twice per press.
Button* DeliveryResult::add_button(Control& parent, const DeliveryResultModel::Button& button,
                                   const ButtonFactory& factory) {
  DeliveryResultAction action = button.action;
  auto on_press = [this, action] { emit_action(action); };
  Button* b = nullptr;
  if (factory) {
    b = factory(parent, button.caption, button.kind, on_press, button.font_size, button.min_height,
                button.side_margin);
  } else {
    b = parent.add_child(Toy::button(button.caption, button.kind, button.font_size,
                                     button.min_height, button.side_margin));
    b->pressed.connect_forever(on_press);
  }
  // A factory may return null; that button is then neither styled nor found by `button()`.
  if (!b) return nullptr;
  if (_model.compact) tighten(*b);
  b->set_name(button.name);
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  _buttons.emplace_back(action, b);
  return b;
}

void DeliveryResult::tighten(Button& b) {
  // The kit's boxes leave room above and below the text for a tall button; a compact card's
  // buttons keep to their stated heights.
  for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
    StyleBoxRef box = b.theme_stylebox(state);
    if (!box) continue;
    // The box may be shared with other buttons, so the change goes into a copy. Four units come
    // off the top and the bottom, stopping at zero: 10 becomes 6 and 3 becomes 0.
    StyleBoxRef copy = box->duplicate();
    copy->set_content_margin(SIDE_TOP, std::max(0.0f, box->margin(SIDE_TOP) - 4));
    copy->set_content_margin(SIDE_BOTTOM, std::max(0.0f, box->margin(SIDE_BOTTOM) - 4));
    b.add_theme_stylebox_override(state, copy);
  }
}

// The card only reports the choice; it neither closes nor changes itself. There is no default
// case, so a new action needs its own case here or its button does nothing.
void DeliveryResult::emit_action(DeliveryResultAction action) {
  switch (action) {
    case DeliveryResultAction::NEXT:
      next_requested.emit();
      break;
    case DeliveryResultAction::RETRY:
      retry_requested.emit();
      break;
    case DeliveryResultAction::MAP:
      map_requested.emit();
      break;
    case DeliveryResultAction::SHARE:
      share_result_requested.emit();
      break;
    case DeliveryResultAction::REPLAY:
      replay_requested.emit();
      break;
  }
}

// Gives the first button made for the action, or null before the first build and for an action
// this card does not offer, such as NEXT after a loss.
Button* DeliveryResult::button(DeliveryResultAction action) const {
  for (const auto& [a, b] : _buttons)
    if (a == action) return b;
  return nullptr;
}

void DeliveryResult::set_rank_status(const std::string& message, bool key) {
  // A message that arrives before the card is built is dropped, not kept for later.
  if (!_rank_status) return;
  _rank_status->set_auto_translate(key);
  _rank_status->set_text(message);
  _rank_status->set_visible(!message.empty());
}

}  // namespace velmor
