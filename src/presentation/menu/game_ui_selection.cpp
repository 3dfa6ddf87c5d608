// The campaign atlas: the header, the chapter tabs, the chapter's sums and one card per map.
#include "presentation/menu/game_ui_selection.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/screen_navigation.h"
#include "presentation/ui/shown_label.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The empty atlas clears to this solid colour; the regular atlas clears to full transparency and
// lays the tinted toy backdrop over it.
constexpr Color EMPTY_BACKDROP = Color::from_rgb24(0x102F34);
constexpr Color DONE_GREEN = Color::from_rgb24(0x4F7D2E);
constexpr Color STAR_GOLD = Color::from_rgb24(0xC98A12);
constexpr float ATLAS_BACKDROP_TINT = 0.24f;
constexpr float CARD_GAP = 12;

}  // namespace

GameUiSelection::GameUiSelection(GameUiContext& context, ScreenNavigation& screens)
    : _ctx(context), _screens(screens) {}

// Adds nothing to the kept list, because show_selection builds the atlas from scratch on every
// call and holds no control over from one build to the next.
void GameUiSelection::screen_switching(std::vector<Control*>& /*kept*/) {}

// The result says whether the atlas is the current screen, not whether it was rebuilt: it is true
// even when the size is unchanged. A rebuild reuses the stored progress and the current tab, so a
// resize doesn't throw the player back to another chapter.
bool GameUiSelection::relayout() {
  if (_ctx.screen != "selection") return false;
  if (_ctx._overlay_size_changed()) show_selection(_selection_progress, campaign_current_tab());
  return true;
}

// Gathers what the atlas rules need to know from the UI context, so that CampaignAtlas gets plain
// values and one callback instead of the UI itself. Progress that isn't a JSON object counts as
// empty progress.
CampaignAtlas::Context GameUiSelection::atlas_context(const Json& progress) const {
  CampaignAtlas::Context c;
  c.mode = _ctx.selected_game_mode;
  c.progress = progress.is_object() ? progress : Json::object();
  // The callback captures this part, so a Context must not outlive it. show_selection keeps its
  // Context as a local for one build.
  c.granted = [this](int index, const std::string& mode) {
    return _ctx.campaign_granted(index, mode);
  };
  c.developer = _ctx.developer_tools();
  c.atelier = _ctx.atelier_access();
  Vec2 layout = _ctx._layout_viewport_size();
  c.layout_width = layout.x;
  c.layout_height = layout.y;
  c.browser_touch = _ctx.browser_touch();
  return c;
}

// The tab is worked out from the remembered chapter and the season index on each call, since the
// groups depend on the levels and on the game mode, and both may differ from those of the last
// build.
int GameUiSelection::campaign_current_tab() const {
  return _atlas.current_tab(_ctx.levels, _ctx.selected_game_mode,
                            static_cast<int>(_active_atlas_chapter), _ctx.selected_season_index);
}

int GameUiSelection::campaign_chapter_for_level(int index) const {
  return _atlas.chapter_for_level(_ctx.levels, _ctx.selected_game_mode, index,
                                  static_cast<int>(_active_atlas_chapter),
                                  _ctx.selected_season_index);
}

// Reached from show_selection when the mode has no groups, before a tab is chosen, so the season
// index and the active chapter keep their earlier values. The screen is still named "selection",
// which keeps relayout answering for it.
void GameUiSelection::show_empty_atlas() {
  _ctx.screen = "selection";
  _ctx._clear_screen(EMPTY_BACKDROP);
  PanelContainer* card = _ctx._center_card(420);
  auto* stack = card->make_child<VBoxContainer>("AtlasEmpty");
  stack->add_theme_constant_override("separation", 14);
  auto text = _ctx._label(EMPTY_TEXT, 18, GameUiContext::INK);
  text->set_horizontal_alignment(HAlign::CENTER);
  stack->add_child(std::move(text));
  _ctx._add_button(
      *stack, "MODE_BACK", [this] { _screens.show_modes(); }, true);
  _ctx._animate_screen();
}

// Rebuilds the whole atlas: it stores the progress, picks a tab, clears the screen, then adds the
// header, the sums and one card per map. Opening the atlas, pressing a tab and resizing all end up
// here. Without a root it returns before changing any state.
void GameUiSelection::show_selection(const Json& progress, int requested_season) {
  if (!_ctx.root) return;
  // The argument can be _selection_progress itself, as relayout and the tab buttons pass it. The
  // conditional yields a copy before the assignment, so the stored value isn't read while it is
  // being replaced.
  _selection_progress = progress.is_object() ? progress : Json::object();
  _ctx._set_audio_mode("atlas");
  // Must be read before the screen name is set further down; after that it would be true on every
  // call, and choose_tab couldn't tell a first opening from a rebuild.
  const bool already_here = _ctx.screen == "selection";
  const std::string mode = _ctx.selected_game_mode;
  std::vector<CampaignAtlas::Group> groups = _atlas.groups(_ctx.levels, mode);
  if (groups.empty()) {
    show_empty_atlas();
    return;
  }
  // The result indexes groups directly, here and again for the cards, so it has to lie between 0
  // and groups.size() - 1. The early return above guarantees that there is at least one group to
  // choose.
  int tab = CampaignAtlas::choose_tab(groups, _ctx.levels, _selection_progress, requested_season,
                                      already_here, _ctx.selected_season_index);
  _ctx.selected_season_index = tab;
  _active_atlas_chapter = groups[static_cast<size_t>(tab)].id;

  _ctx.screen = "selection";
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _ctx._use_toy_theme();
  _ctx._add_toy_backdrop(ATLAS_BACKDROP_TINT);
  Vec2 layout = _ctx._layout_viewport_size();
  // Records the size this build was laid out for, before relayout next asks whether the overlay
  // size has changed.
  _ctx._overlay_size = layout;
  // The tabs, the sums and the cards all read this one context, so they agree on the mode, the
  // progress and the layout size within a build.
  CampaignAtlas::Context context = atlas_context(_selection_progress);
  const float side = CampaignAtlas::side_margin(layout.x);
  // The two flags are independent. An 800 by 450 layout is short but not narrow: top margin 8 and
  // separation 8, with the header still in a row. A 500 by 900 layout is narrow but not short: top
  // margin 14 and a stacked header.
  const bool narrow = layout.x < 560;
  const bool short_screen = layout.y < 500;

  auto* frame = _ctx.root->make_child<MarginContainer>("AtlasFrame");
  frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  // The bottom margin is 0 so that the scrolling map list runs down to the screen's edge.
  frame->set_margins(side, short_screen ? 8 : (narrow ? 14 : 24), side, 0);
  auto* column = frame->make_child<VBoxContainer>("AtlasColumn");
  column->add_theme_constant_override("separation", narrow || short_screen ? 8 : 12);
  column->set_mouse_filter(MouseFilter::IGNORE);

  // ---- header card: title and the way back, the chapter tabs, the chapter's sums
  auto* header = column->make_child<PanelContainer>("AtlasHeader");
  header->add_theme_stylebox_override("panel", Toy::card_box(28, narrow ? 14 : 20));
  auto* header_stack = header->make_child<VBoxContainer>("AtlasHeaderStack");
  header_stack->add_theme_constant_override("separation", narrow ? 8 : 10);
  // Narrow screens put the way back above the title, so neither squeezes the other.
  auto* head = header_stack->add_child(std::make_unique<BoxContainer>(narrow, "AtlasHeadRow"));
  head->add_theme_constant_override("separation", narrow ? 4 : 12);
  auto back_button =
      Toy::button("MODE_BACK", "soft", narrow ? 15 : 17, narrow ? 40 : 48, narrow ? 14 : 20);
  // The raw pointer is taken before the button is moved into the tree, because back_button is
  // empty afterwards. The order of adding decides the place: before the titles on narrow screens,
  // after the titles and any tabs on wide ones.
  Button* back = back_button.get();
  back->set_name("BackToModes");
  back->pressed.connect_forever([this] {
    _ctx._play_ui_click();
    _screens.show_modes();
  });
  if (narrow) {
    back->set_h_size_flags(SIZE_SHRINK_BEGIN);
    head->add_child(std::move(back_button));
  }
  auto* titles = head->make_child<VBoxContainer>("AtlasTitles");
  titles->set_h_size_flags(SIZE_EXPAND_FILL);
  titles->set_alignment(BoxAlignment::CENTER);
  titles->add_theme_constant_override("separation", 0);
  // Where the title, the tabs and the way back fit on one line, the tabs stand between them;
  // the title then keeps to one line.
  const bool tabs_in_head = !narrow && _atlas.shows_tabs(mode) &&
                            head_width(mode, groups, context, *back) <= layout.x - 2 * side - 40;
  add_shown_label(*titles, ShownText::key(CampaignAtlas::header_title(mode)),
                  narrow ? Toy::T_HEADING + 2 : Toy::T_TITLE, Toy::INK, true, !tabs_in_head)
      ->set_name("AtlasTitle");
  if (std::string subtitle = _atlas.header_subtitle(mode); !subtitle.empty()) {
    add_shown_label(*titles, ShownText::key(subtitle), Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true)
        ->set_name("AtlasSubtitle");
  }
  if (tabs_in_head) {
    // The title gives up its claim to spare width here, so that the expanding tab strip gets all
    // of it.
    titles->set_h_size_flags(SIZE_FILL);
    add_atlas_tabs(*head, groups, context);
  }
  if (!narrow) {
    back->set_v_size_flags(SIZE_SHRINK_CENTER);
    head->add_child(std::move(back_button));
  }
  // The counterpart of the call above: a mode with tabs gets them exactly once, either inside the
  // head row or on a line of their own below it.
  if (_atlas.shows_tabs(mode) && !tabs_in_head) add_atlas_tabs(*header_stack, groups, context);

  CampaignAtlas::Summary sums = _atlas.summary(_ctx.levels, groups, tab, context);
  auto* summary = header_stack->make_child<PanelContainer>("AtlasSummary");
  summary->add_theme_stylebox_override("panel", Toy::inset_box(20, narrow ? 10 : 14));
  auto* sums_stack = summary->make_child<VBoxContainer>("AtlasSummaryStack");
  sums_stack->add_theme_constant_override("separation", 4);
  auto* sums_row = sums_stack->add_child(std::make_unique<BoxContainer>(narrow, "AtlasSummaryRow"));
  sums_row->add_theme_constant_override("separation", narrow ? 0 : 12);
  Label* caption = add_shown_label(*sums_row, sums.caption, Toy::T_CAPTION, Toy::SEA_DARK, true);
  caption->set_name("AtlasCaption");
  caption->set_h_size_flags(SIZE_EXPAND_FILL);
  if (!sums.theme_line.empty()) {
    Label* theme = add_shown_label(*sums_row, ShownText::key(sums.theme_line), Toy::T_CAPTION,
                                   Toy::INK_SOFT, true, narrow);
    theme->set_name("AtlasThemeLine");
  }
  add_shown_label(*sums_stack, ShownText::as_is(sums.line),
                  narrow ? Toy::T_CAPTION + 1 : Toy::T_LABEL, Toy::INK, true)
      ->set_name("AtlasSummaryLine");
  // The maximum is held at 1 or more, so a chapter that counts no maps shows an empty bar, 0 of 1,
  // instead of a bar with no range.
  auto* bar = sums_stack->add_child(Toy::progress_bar(sums.done, std::max(1, sums.count)));
  bar->set_custom_minimum_size(Vec2(0, narrow ? 10 : 12));

  // ---- the maps
  MarginContainer* pad = _ctx._card_scroll(*column, "CampaignScroll");
  const int columns = CampaignAtlas::grid_columns(mode, layout.x);
  auto* grid = pad->make_child<GridContainer>("CampaignCards");
  grid->set_columns(columns);
  grid->add_theme_constant_override("h_separation", CARD_GAP);
  grid->add_theme_constant_override("v_separation", CARD_GAP);
  // Depends on the column count as well as the width, so it has to be computed after the columns;
  // every card of the grid then gets the same picture height.
  const float art_height = CampaignAtlas::card_art_height(layout.x, columns);
  for (const CampaignAtlas::Card& card :
       _atlas.cards(_ctx.levels, groups[static_cast<size_t>(tab)], context)) {
    add_map_card(*grid, card, art_height);
  }
  _ctx._animate_screen();
}

// Estimates the width of title, tabs and way back on one line, before the tabs exist. Its numbers
// mirror those used to build the row: 12 between the parts, type size 16, 16 of margin on each
// side of a caption and 8 between tabs. Change them together, or the tabs may land in a row too
// small for them.
float GameUiSelection::head_width(const std::string& mode,
                                  const std::vector<CampaignAtlas::Group>& groups,
                                  const CampaignAtlas::Context& context, const Button& back) const {
  // Without a font every text measures 0, and only the fixed widths and the button's own minimum
  // count.
  ui::FontRef bold = Toy::font_bold();
  auto text_width = [&](const std::string& key, float size) {
    return bold ? bold->string_width(Localization::text(key), size) : 0.0f;
  };
  float width = text_width(CampaignAtlas::header_title(mode), Toy::T_TITLE) +
                back.combined_minimum_size().x + 2 * 12;
  const float tab_min = CampaignAtlas::tab_min_width(context);
  for (const CampaignAtlas::Tab& tab : _atlas.tabs(groups, _ctx.selected_season_index, context)) {
    std::string caption =
        tab.caption.translated ? Localization::text(tab.caption.text) : tab.caption.text;
    // With no minimum, a caption 90 wide adds 90 + 32 + 8 = 130; with a minimum of 150 it adds
    // 158. The gap is counted for every tab, one more than the row has, which leaves a little
    // slack.
    width += std::max(tab_min, (bold ? bold->string_width(caption, 16) : 0) + 32) + 8;
  }
  return width;
}

void GameUiSelection::add_atlas_tabs(Control& parent,
                                     const std::vector<CampaignAtlas::Group>& groups,
                                     const CampaignAtlas::Context& context) {
  auto* row = parent.make_child<HBoxContainer>("AtlasChapterRow");
  row->set_mouse_filter(MouseFilter::IGNORE);
  row->set_h_size_flags(SIZE_EXPAND_FILL);
  row->set_v_size_flags(SIZE_SHRINK_CENTER);
  TouchScroll* strip = row->add_child(_ctx._touch_scroll());
  // A strip wider than the card fades into it where more tabs lie beyond.
  strip->add_theme_color_override("fade_color", Toy::CREAM);
  strip->add_theme_constant_override("fade_size", 36);
  strip->set_name("AtlasChapterScroll");
  // Only sideways scrolling is possible, and its bar stays hidden, so the fade at the edge is the
  // cue that more tabs follow.
  strip->set_vertical_scroll_mode(ScrollMode::DISABLED);
  strip->set_horizontal_scroll_mode(ScrollMode::SHOW_NEVER);
  strip->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* tabs_row = strip->make_child<HBoxContainer>("AtlasChapterTabs");
  tabs_row->add_theme_constant_override("separation", 8);
  tabs_row->set_v_size_flags(SIZE_SHRINK_CENTER);
  const float min_width = CampaignAtlas::tab_min_width(context);
  // A minimum width of zero or less means the tabs divide the row among themselves; otherwise each
  // is at least min_width wide and the strip scrolls when they don't fit.
  const bool share = min_width <= 0;
  int position = 0;
  for (const CampaignAtlas::Tab& tab : _atlas.tabs(groups, _ctx.selected_season_index, context)) {
    const bool small = context.layout_width < 430;
    Button* b =
        tabs_row->add_child(Toy::button(tab.caption.text, tab.selected ? "secondary" : "soft",
                                        small ? 14 : 16, 44, small ? 10 : 16));
    b->set_name(tab.name());
    // Captions that are already final text must not be looked up as translation keys. head_width
    // makes the same distinction when it measures them.
    b->set_auto_translate(tab.caption.translated);
    b->set_tooltip_text(tab.tooltip);
    if (tab.ellipsis) b->set_clip_text(true);
    if (share) {
      b->set_h_size_flags(SIZE_EXPAND_FILL);
      _ctx._web_touch_button(*b, 54);
    } else {
      b->set_custom_minimum_size(Vec2(min_width, 44));
    }
    // Each handler needs its own copy of the position: the third tab keeps 2, whereas a captured
    // reference to the counter would give every tab the final count. The value goes to
    // show_selection as the requested season.
    int chosen = position++;
    b->pressed.connect_forever([this, chosen] {
      _ctx._play_ui_click();
      show_selection(_selection_progress, chosen);
    });
  }
  // Room for the raised tabs' edges and shadows inside the strip.
  strip->set_custom_minimum_size(Vec2(0, 54));
}

// Builds one card from top to bottom: status, picture, name, detail, stars, then the play button
// or the locked text, then the edit button. The control's name uses card.number, but the signals
// carry card.index, so the two must not be swapped.
void GameUiSelection::add_map_card(Control& grid, const CampaignAtlas::Card& card,
                                   float art_height) {
  auto* panel = grid.make_child<PanelContainer>("CampaignMap" + std::to_string(card.number));
  panel->set_h_size_flags(SIZE_EXPAND_FILL);
  if (card.open) {
    panel->add_theme_stylebox_override("panel", Toy::card_box(26, 14));
  } else {
    auto sunken = Toy::inset_box(26, 14, Toy::CREAM_DEEP);
    sunken->border_color = Toy::PAPER_EDGE;
    sunken->set_border_width_all(2);
    panel->add_theme_stylebox_override("panel", sunken);
  }
  auto* stack = panel->make_child<VBoxContainer>("CampaignMapStack");
  stack->add_theme_constant_override("separation", 6);

  // Completed is tested before open, so a finished map that can be replayed shows green, and the
  // terracotta is left for open maps not yet completed.
  Color status_color = card.completed ? DONE_GREEN
                       : card.open    ? Toy::TERRACOTTA_DARK
                                      : Toy::INK_SOFT;
  add_shown_label(*stack, ShownText::as_is(card.status_line), Toy::T_CAPTION, status_color, true,
                  false)
      ->set_name("CampaignStatus");

  if (!card.art.empty()) {
    auto* frame = stack->make_child<PanelContainer>("CampaignArtFrame");
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Toy::PETROL_700;
    box->border_color = card.open ? Toy::PAPER_EDGE : Toy::PAPER_EDGE.with_alpha(0.6f);
    box->set_border_width_all(3);
    box->set_corner_radius_all(14);
    box->set_content_margin_all(3);
    frame->add_theme_stylebox_override("panel", box);
    frame->set_mouse_filter(MouseFilter::IGNORE);
    auto* art = frame->make_child<TextureRect>(load_texture(card.art), "CampaignArt");
    // The picture's own pixel size must not set the card's size: the grid column gives the width,
    // art_height gives the height, and COVER fills that area.
    art->set_ignore_texture_size(true);
    art->set_stretch_mode(StretchMode::COVER);
    art->set_mouse_filter(MouseFilter::IGNORE);
    art->set_custom_minimum_size(Vec2(0, art_height));
    if (!card.open) art->set_modulate(Color(1, 1, 1, 0.55f));
  }

  add_shown_label(*stack, card.name, 21, card.open ? Toy::INK : Toy::INK_SOFT, true)
      ->set_name("CampaignName");
  add_shown_label(*stack, ShownText::as_is(card.detail), Toy::T_CAPTION + 1, Toy::INK_SOFT, false)
      ->set_name("CampaignDetail");
  if (!card.stars_line.empty()) {
    add_shown_label(*stack, ShownText::as_is(card.stars_line), Toy::T_LABEL, STAR_GOLD, true, false)
        ->set_name("CampaignStars");
  }
  // The caption, not card.open, decides between the play button and the locked text, so a card
  // always has one of them and never both.
  if (!card.play.caption.empty()) {
    // The index is copied because card refers to an element of a list that lives only while
    // show_selection loops over it, and the button is pressed later.
    int index = card.index;
    Button* play = _ctx._toy_button(
        *stack, card.play.caption, card.play.kind,
        [this, index] { _ctx.level_selected.emit(index); }, 17, 48, 20);
    play->set_name("CampaignPlay");
  } else {
    Label* locked = add_shown_label(*stack, ShownText::key(card.locked_text), Toy::T_CAPTION + 1,
                                    Toy::INK_SOFT, true);
    locked->set_name("CampaignLocked");
    locked->set_horizontal_alignment(HAlign::CENTER);
  }
  // Independent of the play button, so a locked card can offer editing too.
  if (card.edit) {
    int index = card.index;
    Button* edit = _ctx._toy_button(
        *stack, "EDITAR NO ATELIÊ", "soft",
        [this, index] { _ctx.editor_campaign_requested.emit(index); }, 15, 42, 16);
    edit->set_name("EditCampaignMap");
  }
}

}  // namespace velmor
