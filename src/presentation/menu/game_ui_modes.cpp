// The mode screen and the page and card builders it shares with the weekly route pages.
#include "presentation/menu/game_ui_modes.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/ui/card_button.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/screen_navigation.h"
#include "presentation/ui/shown_label.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Lays out full-screen pages of large pressable cards under the context's root, tearing down the
// old screen each time a page is built. show_modes names the screen, gets an empty grid from
// _mode_catalog, fills it through _build_mode_card and then starts the entry animation; the weekly
// pages follow the same order. The screen name in the context is shared state: relayout reads it
// to choose what to rebuild, and _mode_catalog reads it for the subtitle, so it has to be set
// before the page is built. A press on a mode card leaves here only as an emitted signal.
const Color WASH = Toy::PETROL_900.with_alpha(0.46f);
constexpr Color CARD_DULL = Color::from_rgb24(0xEFE4CC);
// Used for the grid's separations and again in _build_mode_card's width estimate, so both must
// keep using the same value.
constexpr float GRID_GAP = 16;
// Set on both sides by _mode_box, which is why the card's inner width loses it twice.
constexpr float CARD_MARGIN = 14;
// Cards lay their picture beside the texts from this inner width, above them below it.
constexpr float SIDE_BY_SIDE_FROM = 380;

// Marks a control and its nested controls so the pointer passes through them. A child that is no
// Control is skipped together with whatever hangs below it, and children added after the call are
// not covered.
void ignore_pointer(Control& c) {
  c.set_mouse_filter(MouseFilter::IGNORE);
  for (size_t i = 0; i < c.child_count(); ++i) {
    if (auto* child = dynamic_cast<Control*>(c.child(i))) ignore_pointer(*child);
  }
}

}  // namespace

// Returns a new box on each call, so a caller may change borders, shadows or margins without
// touching another card. The border starts one unit wide; callers that need more widen it
// themselves.
StyleBoxFlatRef GameUiModes::_mode_box(Color fill, Color border, float radius) {
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = fill;
  box->border_color = border;
  box->set_border_width_all(1);
  box->set_corner_radius_all(radius);
  box->set_content_margin_all(CARD_MARGIN);
  return box;
}

GameUiModes::GameUiModes(GameUiContext& context, ScreenNavigation& screens)
    : _ctx(context), _screens(screens) {}

// Adds nothing to the kept list: the pages hold no control that should outlive a switch.
void GameUiModes::screen_switching(std::vector<Control*>& /*kept*/) {}

// False means another screen is showing; true means one of these two is, whether or not it had to
// be rebuilt.
bool GameUiModes::relayout() {
  if (_ctx.screen != "modes" && _ctx.screen != "endless_routes") return false;
  // An unchanged size skips the rebuild, which would clear the screen and run the entry animation
  // again.
  if (!_ctx._overlay_size_changed()) return true;
  if (_ctx.screen == "modes")
    show_modes();
  else
    _rebuild_endless_routes();
  return true;
}

// ---------------------------------------------------------------- the page

GridContainer* GameUiModes::_mode_catalog(const std::string& title, const ShownText& subtitle,
                                          std::function<void()> go_back) {
  _ctx._set_audio_mode("atlas");
  Vec2 layout = _ctx._layout_viewport_size();
  // Records the size this page is built for, so that relayout can tell a real change.
  _ctx._overlay_size = layout;
  // Clearing has to come before the first child is added below, or the new page would go with the
  // old one.
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _ctx._use_toy_theme();
  _ctx._add_image_backdrop();
  auto* wash = _ctx.root->make_child<ColorRect>(WASH, "ModeBackdropWash");
  wash->set_anchors_preset(LayoutPreset::FULL_RECT);
  wash->set_mouse_filter(MouseFilter::IGNORE);

  const float side = MenuCards::page_side_margin(layout.x);
  const bool short_screen = layout.y < MenuCards::SHORT_SCREEN_HEIGHT;
  auto* frame = _ctx.root->make_child<MarginContainer>("ModePageFrame");
  frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  // No bottom margin, so the scrolling cards run down to the screen's edge.
  frame->set_margins(side, short_screen ? 10 : 22, side, 0);
  auto* center = frame->make_child<HBoxContainer>("ModePageCenter");
  center->set_alignment(BoxAlignment::CENTER);
  center->set_mouse_filter(MouseFilter::IGNORE);
  auto* page = center->make_child<VBoxContainer>("ModePage");
  // The width is what the side margins leave, capped at the page maximum. The inner max keeps it
  // from going negative: a width of 30 with margins of 20 gives -10, which becomes 0.
  page->set_custom_minimum_size(
      Vec2(std::min(MenuCards::PAGE_MAX_WIDTH, std::max(0.0f, layout.x - 2 * side)), 0));
  page->add_theme_constant_override("separation", short_screen ? 8 : 14);
  page->set_mouse_filter(MouseFilter::IGNORE);

  // ---- heading card
  auto* heading = page->make_child<PanelContainer>("ModeHeading");
  heading->add_theme_stylebox_override("panel", Toy::card_box(28, layout.x < 560 ? 14 : 20));
  auto* head_row = heading->make_child<HBoxContainer>("ModeHeadingRow");
  head_row->add_theme_constant_override("separation", 12);
  auto* texts = head_row->make_child<VBoxContainer>("ModeHeadingTexts");
  // Taking the spare width pushes the back button to the far end of the row.
  texts->set_h_size_flags(SIZE_EXPAND_FILL);
  texts->add_theme_constant_override("separation", 2);
  texts->set_alignment(BoxAlignment::CENTER);
  add_shown_label(*texts, ShownText::key(title), layout.x < 560 ? Toy::T_HEADING : Toy::T_TITLE,
                  Toy::INK, true)
      ->set_name("ModeTitle");
  // The subtitle depends on the screen's height and on which screen is named in the context, so a
  // caller that names the screen too late gets the wrong rule.
  if (!subtitle.empty() && MenuCards::shows_subtitle(layout.y, _ctx.screen == "endless_routes")) {
    add_shown_label(*texts, subtitle, layout.x < 560 ? Toy::T_CAPTION + 1 : Toy::T_LABEL,
                    Toy::INK_SOFT, false)
        ->set_name("ModeSubtitle");
  }
  Button* back = _ctx._toy_button(*head_row, "VOLTAR", "soft", std::move(go_back), 17, 48, 20);
  back->set_name("ModeBack");
  back->set_v_size_flags(SIZE_SHRINK_CENTER);

  // ---- the cards
  MarginContainer* pad = _ctx._card_scroll(*page, "ModeCardsScroll");
  // The grid sits in a column of its own so that a caller can add rows below the cards through the
  // grid's parent, as the weekly paging does.
  auto* column = pad->make_child<VBoxContainer>("ModeCardsColumn");
  column->add_theme_constant_override("separation", GRID_GAP);
  auto* grid = column->make_child<GridContainer>("ModeCards");
  // A starting value; both callers set the count again from their own model.
  grid->set_columns(MenuCards::grid_columns(layout.x));
  grid->add_theme_constant_override("h_separation", GRID_GAP);
  grid->add_theme_constant_override("v_separation", GRID_GAP);
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  return grid;
}

// ---------------------------------------------------------------- one card

Button* GameUiModes::_build_mode_card(Control& grid, const ModeCardView& card, bool short_screen,
                                      std::function<void()> action) {
  Vec2 layout = _ctx._layout_viewport_size();
  auto* button = grid.add_child(std::make_unique<CardButton>("ModeCard_" + card.id));
  button->set_h_size_flags(SIZE_EXPAND_FILL);
  // Whether a card can be pressed is separate from available(), which picks the disabled look
  // further down.
  button->set_disabled(!card.pressable);
  button->set_accessibility_name(card.title.text);
  if (card.teaser) {
    // Not a way anywhere yet: no focus, and the pointer tells why.
    button->set_focus_mode(FocusMode::NONE);
    button->set_tooltip_text(card.accessible_description());
  } else {
    button->set_focus_mode(FocusMode::ALL);
  }

  auto normal = _mode_box(Toy::CREAM, Toy::PAPER_EDGE, 24);
  normal->set_border_width_all(2);
  normal->shadow_color = Toy::SHADOW.with_alpha(0.26f);
  normal->shadow_size = 16;
  normal->shadow_offset = Vec2(0, 8);
  // Each state starts as a copy of the one before: hover takes the shadow from normal, and pressed
  // takes the accent border from hover. Changing the order of these steps changes what is
  // inherited.
  auto hover = std::static_pointer_cast<StyleBoxFlat>(normal->duplicate());
  hover->border_color = card.accent;
  hover->set_border_width_all(3);
  auto pressed = std::static_pointer_cast<StyleBoxFlat>(hover->duplicate());
  pressed->bg_color = Toy::CREAM_DEEP;
  pressed->shadow_size = 6;
  pressed->shadow_offset = Vec2(0, 3);
  auto focus = _mode_box(Color(0, 0, 0, 0), card.accent, 24);
  // Only the outline is wanted, so that the focus box does not cover the card's fill.
  focus->draw_center = false;
  focus->set_border_width_all(2);
  // A card waiting for the server keeps its look; a closed mode takes the duller cream.
  auto disabled = card.available() ? std::static_pointer_cast<StyleBoxFlat>(normal->duplicate())
                                   : _mode_box(CARD_DULL, Toy::PAPER_EDGE.with_alpha(0.7f), 24);
  // _mode_box gives a one-unit border; two matches the normal state, which the copied box already
  // has.
  if (!card.available()) disabled->set_border_width_all(2);
  button->add_theme_stylebox_override("normal", normal);
  button->add_theme_stylebox_override("hover", hover);
  button->add_theme_stylebox_override("pressed", pressed);
  button->add_theme_stylebox_override("hover_pressed", pressed);
  button->add_theme_stylebox_override("focus", focus);
  button->add_theme_stylebox_override("disabled", disabled);

  // Keeps the division below from running on zero columns.
  const int columns = std::max(1, MenuCards::grid_columns(layout.x));
  const float page =
      std::min(MenuCards::PAGE_MAX_WIDTH, layout.x - 2 * MenuCards::page_side_margin(layout.x));
  // The card has no laid-out size yet, so its inner width is worked out from the window. A page of
  // 900 in two columns gives (900 - 8 - 16) / 2 - 28 = 410, enough for side by side; a page of 800
  // gives 360, so the picture goes above.
  const float inner = (page - 8 - GRID_GAP * (columns - 1)) / columns - 2 * CARD_MARGIN;
  const bool beside = inner >= SIDE_BY_SIDE_FROM;
  auto* body = button->add_child(std::make_unique<BoxContainer>(!beside, "ModeCardBody"));
  body->add_theme_constant_override("separation", beside ? 16 : 10);

  if (card.shows_picture(layout.x)) {
    std::string illustration = card.illustration();
    auto* frame = body->make_child<PanelContainer>("ModeArtFrame");
    auto box = _mode_box(illustration.empty() ? Toy::PETROL_700 : Toy::CREAM_DEEP,
                         card.accent.with_alpha(0.55f), 16);
    box->set_border_width_all(2);
    box->set_content_margin_all(3);
    frame->add_theme_stylebox_override("panel", box);
    auto* art = frame->make_child<TextureRect>(
        load_texture(card.picture()), illustration.empty() ? "ModeDiorama" : "ModeIllustration");
    art->set_ignore_texture_size(true);
    art->set_stretch_mode(illustration.empty() ? StretchMode::COVER : StretchMode::FIT_CENTERED);
    // Above the texts the height follows the width within limits: an inner width of 360 gives
    // 151.2, cut to 120 on a short screen, while 200 gives 84, raised to 96. Beside them it is
    // fixed, and the width below is 46 percent of the inner width, at most 236.
    float height = beside ? (short_screen ? 96.0f : 124.0f)
                          : std::clamp(inner * 0.42f, 96.0f, short_screen ? 120.0f : 168.0f);
    frame->set_custom_minimum_size(Vec2(beside ? std::min(236.0f, inner * 0.46f) : 0, height));
    // Beside the texts the art keeps its own height: a card made taller by a two-line title
    // would otherwise stretch its picture (blown up and blurry) to the card's height.
    if (beside) frame->set_v_size_flags(SIZE_SHRINK_CENTER);
    if (card.dimmed()) art->set_modulate(Color(1, 1, 1, 0.5f));
  }

  auto* texts = body->make_child<VBoxContainer>("ModeCardTexts");
  texts->set_h_size_flags(SIZE_EXPAND_FILL);
  texts->set_alignment(BoxAlignment::CENTER);
  texts->add_theme_constant_override("separation", 4);
  Label* eyebrow =
      add_shown_label(*texts, ShownText::key(card.eyebrow), Toy::T_CAPTION, card.accent, true);
  eyebrow->set_name("ModeStatus");
  auto* title_row = texts->make_child<HBoxContainer>("ModeTitleRow");
  title_row->add_theme_constant_override("separation", 10);
  Label* title = add_shown_label(*title_row, card.title, layout.x < 420 ? 22 : Toy::T_HEADING,
                                 card.dimmed() ? Toy::INK_SOFT : Toy::INK, true);
  title->set_name("ModeTitle");
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  // The arrow wins if a card asks for both marks.
  if (card.shows_arrow()) {
    Label* arrow = add_shown_label(*title_row, ShownText::as_is("→"), Toy::T_HEADING, card.accent,
                                   true, false);
    arrow->set_name("ModeArrow");
  } else if (card.shows_lock()) {
    auto* lock = title_row->make_child<TextureRect>(
        load_texture(std::string(MenuCards::COMMUNITY_LOCK_ICON)), "ModeLocked");
    lock->set_ignore_texture_size(true);
    lock->set_stretch_mode(StretchMode::FIT_CENTERED);
    lock->set_custom_minimum_size(Vec2(26, 26));
    lock->set_v_size_flags(SIZE_SHRINK_CENTER);
  }
  add_shown_label(*texts, ShownText::key(card.description), short_screen ? Toy::T_CAPTION : 15,
                  Toy::INK_SOFT, false)
      ->set_name("ModeDescription");
  // Runs once the body is complete, so presses on the picture or texts reach the button
  // underneath.
  ignore_pointer(*body);
  // Calling an empty std::function throws, so a card without an action gets no handler at all.
  if (action) {
    button->pressed.connect_forever([this, action = std::move(action)] {
      // The click comes first because the action may replace the screen.
      _ctx._play_ui_click();
      action();
    });
  }
  return button;
}

// ---------------------------------------------------------------- the mode screen

void GameUiModes::show_modes() {
  if (!_ctx.root) return;
  _ctx.screen = "modes";
  GridContainer* grid = _mode_catalog("MODE_SELECT_TITLE", ShownText::key("MODE_SELECT_SUBTITLE"),
                                      [this] { _screens.show_menu(); });
  Vec2 layout = _ctx._layout_viewport_size();
  const bool short_screen = layout.y < MenuCards::SHORT_SCREEN_HEIGHT;
  ModeScreenModel model =
      mode_screen_model([this](const std::string& mode) { return _ctx.mode_status(mode); });
  grid->set_columns(model.columns(layout.x));
  for (const ModeCardView& card : model.cards) {
    // Copied because the model is local to this function, while the handler runs long after it
    // returns.
    std::string mode = card.id;
    _build_mode_card(*grid, card, short_screen,
                     [this, mode] { _ctx.game_mode_requested.emit(mode); });
  }
  // The notice takes a grid cell of its own, ahead of the teaser.
  if (model.none()) {
    auto* none = grid->add_child(Toy::label("MODE_NONE", Toy::T_BODY, Toy::CREAM, true, true));
    none->set_name("ModeNone");
    none->set_horizontal_alignment(HAlign::CENTER);
  }
  // The empty action leaves the teaser without a press handler.
  _build_mode_card(*grid, model.teaser, short_screen, {});
  _ctx._animate_screen();
}

}  // namespace velmor
