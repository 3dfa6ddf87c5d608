// The map briefing: two light panels framing the map's board, one with the route's identity
// and numbers, the other with its introduction and the ways on (back, plan, tips).
#include "presentation/menu/game_ui_preview.h"

#include <algorithm>

#include "domain/phase_tips.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "presentation/menu/phase_tip_cards.h"
#include "presentation/result/game_ui_result_fit.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/shown_label.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

constexpr Color BOARD_TINT{0.02f, 0.08f, 0.09f, 0.14f};
const Color PANEL_FILL = Toy::CREAM.with_alpha(0.95f);
constexpr float PLAN_MIN_WIDTH = 260;

StyleBoxFlatRef panel_box(bool band) {
  auto box = Toy::card_box(band ? 26 : 28, band ? 14 : 16);
  box->bg_color = PANEL_FILL;
  box->shadow_size = 18;
  box->shadow_offset = Vec2(0, 8);
  return box;
}

// The buttons of the mobile action row, as built: back, then plan.
const result_fit::Look BACK_LOOK{"soft", 17, 52, 20};
const result_fit::Look PLAN_LOOK{"primary", 19, 56, 24};
constexpr float ACTION_GAP = 10;

// The room inside a band across the screen's width.
float band_room(float width) { return width * 0.97f - panel_box(true)->minimum_size().x; }

// Whether back and the full plan caption stand side by side in a band of this screen width.
bool full_plan_row_fits(float width) {
  auto back = Toy::button("← MAPAS", BACK_LOOK.kind, BACK_LOOK.font_size, BACK_LOOK.min_height,
                          BACK_LOOK.side_margin);
  auto plan = Toy::button("COMEÇAR A PLANEJAR  →", PLAN_LOOK.kind, PLAN_LOOK.font_size,
                          PLAN_LOOK.min_height, PLAN_LOOK.side_margin);
  return back->combined_minimum_size().x + ACTION_GAP + plan->combined_minimum_size().x <=
         band_room(width);
}

}  // namespace

GameUiPreview::GameUiPreview(GameUiContext& context, PhaseTipCards& tips)
    : _ctx(context), _tips(tips) {}

void GameUiPreview::screen_switching(std::vector<Control*>& /*kept*/) {}

bool GameUiPreview::relayout() {
  if (_ctx.screen != "preview") return false;
  if (_ctx._overlay_size_changed() && _preview_shown)
    show_preview(_preview_level, _ctx.current_level_index, _preview_preparing);
  return true;
}

PanelContainer* GameUiPreview::_toy_preview_chip(Control& parent, const std::string& caption,
                                                 const ShownText& value, bool compact) {
  auto* chip = parent.make_child<PanelContainer>("PreviewChip");
  chip->add_theme_stylebox_override("panel", Toy::inset_box(16, compact ? 8 : 10));
  auto* stack = chip->make_child<VBoxContainer>("PreviewChipStack");
  stack->add_theme_constant_override("separation", 0);
  // The caption is one word or two: it never breaks inside a word, and the chips share out
  // the row by what their captions need.
  add_shown_label(*stack, ShownText::key(caption), Toy::T_CAPTION, Toy::INK_SOFT, true, false)
      ->set_name("PreviewChipCaption");
  add_shown_label(*stack, value, compact ? Toy::T_LABEL + 1 : 21, Toy::INK, true, compact)
      ->set_name("PreviewChipValue");
  if (compact) chip->set_h_size_flags(SIZE_EXPAND_FILL);
  return chip;
}

std::pair<PanelContainer*, Control*> GameUiPreview::add_briefing_panel(const MapBriefing::Layout& l,
                                                                       bool actions) {
  // A side column in the side layout (its content in a scrolling stack), else a band along
  // the top (identity) or the bottom (actions) edge, as high as its content.
  if (l.side) {
    PanelContainer* panel = _ctx._side_hud_panel(actions, PANEL_FILL);
    panel->add_theme_stylebox_override("panel", panel_box(false));
    return {panel, _ctx._side_hud_stack(*panel)};
  }
  float edge = actions ? 1.0f : 0.0f;
  PanelContainer* panel =
      _ctx._anchored_panel(Vec2(0.015f, edge), Vec2(0.985f, edge), PANEL_FILL, 12);
  panel->add_theme_stylebox_override("panel", panel_box(true));
  _ctx._fit_portrait_bar(*panel, actions);
  return {panel, panel};
}

PanelContainer* GameUiPreview::add_info_panel(const MapBriefing::Layout& l) {
  auto [panel, holder] = add_briefing_panel(l, false);
  panel->set_name("PreviewInfoHud");
  const bool stacked = l.mobile;
  auto* body = holder->add_child(std::make_unique<BoxContainer>(stacked, "PreviewInfoBody"));
  body->add_theme_constant_override("separation", stacked ? 8 : 18);

  auto* identity = body->make_child<VBoxContainer>("PreviewIdentity");
  identity->set_h_size_flags(SIZE_EXPAND_FILL);
  identity->set_alignment(BoxAlignment::CENTER);
  identity->add_theme_constant_override("separation", 0);
  const bool wrap = l.side || l.narrow_portrait;
  add_shown_label(
      *identity, ShownText::as_is(MapBriefing::meta_line(_preview_level, _ctx.current_level_index)),
      Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true, wrap)
      ->set_name("PreviewMeta");
  add_shown_label(*identity, ShownText::key(json::get_text(_preview_level, "name", "Entrega")),
                  l.narrow_portrait ? 24 : (l.side ? 26 : Toy::T_TITLE), Toy::INK, true, wrap)
      ->set_name("PreviewName");

  auto* chips = body->add_child(
      std::make_unique<BoxContainer>(l.side, "PreviewChips"));  // stacked in the side panel
  chips->add_theme_constant_override("separation", 8);
  chips->set_alignment(BoxAlignment::CENTER);
  if (stacked && !l.side) chips->set_h_size_flags(SIZE_EXPAND_FILL);
  for (const MapBriefing::Chip& chip : MapBriefing::chips(_preview_level, _ctx.language)) {
    _toy_preview_chip(*chips, chip.caption, chip.value, l.narrow_portrait);
  }
  return panel;
}

PanelContainer* GameUiPreview::add_actions_panel(const MapBriefing::Layout& l, bool has_tips) {
  auto [panel, holder] = add_briefing_panel(l, true);
  panel->set_name("PreviewActionsHud");

  auto intro = Toy::label(MapBriefing::intro(_preview_level).text, l.mobile ? 16 : 17, Toy::INK,
                          false, true);
  intro->set_name("PreviewIntro");
  intro->set_horizontal_alignment(l.side ? HAlign::LEFT : HAlign::CENTER);
  intro->set_h_size_flags(SIZE_EXPAND_FILL);
  intro->set_v_size_flags(SIZE_SHRINK_CENTER);

  auto back = Toy::button("← MAPAS", BACK_LOOK.kind, BACK_LOOK.font_size, BACK_LOOK.min_height,
                          BACK_LOOK.side_margin);
  back->set_name("PreviewBack");
  back->pressed.connect_forever([this] {
    _ctx._play_ui_click();
    _ctx.menu_requested.emit();
  });
  _preview_plan_caption = MapBriefing::plan_caption(l);
  auto plan = Toy::button(
      _preview_preparing ? std::string(MapBriefing::PREPARING_CAPTION) : _preview_plan_caption,
      PLAN_LOOK.kind, PLAN_LOOK.font_size, PLAN_LOOK.min_height, PLAN_LOOK.side_margin);
  plan->set_name("PreviewPlan");
  plan->set_disabled(_preview_preparing);
  plan->pressed.connect_forever([this] {
    _ctx._play_ui_click();
    _ctx.planning_requested.emit();
  });
  if (!l.mobile) plan->set_custom_minimum_size(Vec2(PLAN_MIN_WIDTH, 0));
  if (l.compact_web) {
    _ctx._web_touch_button(*back);
    _ctx._web_touch_button(*plan);
  }
  std::unique_ptr<Button> tips;
  if (has_tips) {
    tips = Toy::button("Dicas da fase", "soft", 16, 48, 18);
    tips->set_name(TIPS_BUTTON);
    tips->set_disabled(_preview_preparing);
    tips->pressed.connect_forever([this] {
      _ctx._play_ui_click();
      _tips._open_phase_tip_cards(_preview_level, false);
    });
  }
  _preview_plan_button = plan.get();

  if (l.side) {
    auto* stack = static_cast<VBoxContainer*>(holder);
    stack->add_theme_constant_override("separation", 10);
    stack->add_child(std::move(plan));
    stack->add_child(std::move(back));
    stack->add_child(std::move(intro));
    if (tips) stack->add_child(std::move(tips));
  } else if (l.mobile) {
    auto* stack = holder->make_child<VBoxContainer>("PreviewActions");
    stack->add_theme_constant_override("separation", 10);
    stack->add_child(std::move(intro));
    auto* row = stack->make_child<HBoxContainer>("PreviewActionRow");
    row->add_theme_constant_override("separation", ACTION_GAP);
    back->set_h_size_flags(SIZE_FILL);
    plan->set_h_size_flags(SIZE_EXPAND_FILL);
    row->add_child(std::move(back));
    row->add_child(std::move(plan));
    // A caption too long for the row (the preparing one on a narrow phone) takes smaller
    // margins and type, and at worst puts the two buttons one above the other.
    if (!result_fit::shrink_row(*row, {BACK_LOOK, PLAN_LOOK},
                                band_room(_ctx._layout_viewport_size().x)))
      result_fit::stack_row(*row, ACTION_GAP);
    if (tips) stack->add_child(std::move(tips));
  } else {
    auto* row = holder->make_child<HBoxContainer>("PreviewActions");
    row->add_theme_constant_override("separation", 16);
    back->set_v_size_flags(SIZE_SHRINK_CENTER);
    plan->set_v_size_flags(SIZE_SHRINK_CENTER);
    row->add_child(std::move(back));
    row->add_child(std::move(intro));
    row->add_child(std::move(plan));
    if (tips) {
      tips->set_v_size_flags(SIZE_SHRINK_CENTER);
      row->add_child(std::move(tips));
    }
  }
  return panel;
}

void GameUiPreview::show_preview(const Json& level, int index, bool preparing) {
  if (!_ctx.root) return;
  _preview_preparing = preparing;
  const Json record = level.is_object() ? level : Json::object();
  std::string play_mode = json::get_text(record, "game_mode", _ctx.selected_game_mode);
  _ctx._set_audio_mode("preview", json::get_text(record, "id"), play_mode,
                       json::get_int(record, "challenge_number", static_cast<int64_t>(index) + 1));
  _ctx.screen = "preview";
  _ctx.current_level_index = index;
  _preview_level = record;
  _preview_shown = true;
  Vec2 size = _ctx._layout_viewport_size();
  _ctx._overlay_size = size;

  MapBriefing::Layout l =
      MapBriefing::layout(size.x, size.y, _ctx._is_mobile_layout(), _ctx.browser_touch());
  // A phone held upright too narrow for back and the full plan caption side by side takes the
  // narrow forms (the short caption, compact chips, wrapping name lines), as below 400 px.
  if (l.portrait && !l.narrow_portrait && !full_plan_row_fits(size.x)) l.narrow_portrait = true;
  _ctx._clear_screen(BOARD_TINT);
  _ctx._use_toy_theme();
  if (preparing) _ctx._add_image_backdrop();
  _ctx.map_side_hud_requested.emit(MapBriefing::side_fraction(l));

  const bool has_tips = !PhaseTips::cards(_preview_level).empty();
  PanelContainer* info = add_info_panel(l);
  PanelContainer* actions = add_actions_panel(l, has_tips);
  // The board keeps the map clear of the two panels, at the height their content gives them.
  NodeRef<PanelContainer> top(info), bottom(actions);
  auto band = [this, top, bottom, side = l.side] {
    const Rect2 area = _ctx.layer().global_rect();
    PanelContainer* t = top.get();
    PanelContainer* b = bottom.get();
    if (_ctx.screen != "preview" || !t || !b || area.size.y <= 0.0f) return;
    if (side) {
      _ctx.map_hud_band_requested.emit(0.0, 0.0);
      return;
    }
    _ctx.map_hud_band_requested.emit(
        std::max(0.0f, (t->global_rect().bottom() - area.top()) / area.size.y),
        std::max(0.0f, (area.bottom() - b->global_rect().top()) / area.size.y));
  };
  for (PanelContainer* p : {info, actions})
    if (p) p->resized.connect_forever([this, band] { _ctx.layer().call_deferred(band); });
  if (has_tips && !preparing && _tips.phase_tips_need_intro(_preview_level)) {
    _tips._open_phase_tip_cards(_preview_level, true);
  }
  _ctx.add_map_reset_button(*info, l.side);
  _ctx._animate_screen();
}

void GameUiPreview::reveal_prepared_preview() {
  if (_ctx.screen != "preview" || !_preview_preparing || !_ctx.root) return;
  _preview_preparing = false;
  if (Node* art = _ctx.root->find_child(GameUiContext::BACKDROP_NAME)) {
    if (auto owned = _ctx.root->remove_child(art)) {
      // Freed at the end of the frame, like any control leaving the screen.
      auto held = std::make_shared<std::unique_ptr<Node>>(std::move(owned));
      _ctx.layer().call_deferred([held] { held->reset(); });
    }
  }
  if (Button* plan = _preview_plan_button.get()) {
    plan->set_text(_preview_plan_caption);
    plan->set_disabled(false);
  }
  if (auto* tips = dynamic_cast<Button*>(_ctx.root->find_descendant(TIPS_BUTTON))) {
    tips->set_disabled(false);
    if (_tips.phase_tips_need_intro(_preview_level))
      _tips._open_phase_tip_cards(_preview_level, true);
  }
}

}  // namespace velmor
