// The atelier's palette: the category picker, the tiles of one category, the catalogue search,
// the list/grid switch and the turning 3D picture of the selected piece.
#include <algorithm>
#include <cmath>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/font.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_catalog_search.h"
#include "presentation/atelier/editor_form.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_sheets.h"
#include "presentation/atelier/editor_tool_preview.h"
#include "presentation/atelier/editor_tool_rules.h"
#include "presentation/atelier/editor_vocabulary.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Picker entry i stands for name i of this list: add_category_picker uses the position as the item
// id, category_index turns a name back into it, and _on_editor_category_selected indexes the list
// with it. The three must keep using the same order.
const auto& CATEGORIES = EditorVocabulary::EDITOR_CATEGORY_NAMES;

// Linear search for the position of a name. The third name gives 2, and a name not in the list
// gives 0, so the result can be passed to the picker as long as the list has at least one entry.
int category_index(const std::string& category) {
  auto it = std::find(CATEGORIES.begin(), CATEGORIES.end(), category);
  return it == CATEGORIES.end() ? 0 : static_cast<int>(it - CATEGORIES.begin());
}

StyleBoxFlatRef tile_box(Color fill, Color border) {
  auto box = GameUiContext::_round_style(fill, 12, border, 1);
  box->set_content_margin_all(2);
  return box;
}

// Overrides each button state, so the whole look of a tile depends on the selected flag. It runs
// again on every selection change, which makes the overrides replace the earlier ones and lets a
// tile go back to its unselected colours.
void style_tile(Button& tile, bool selected) {
  const Color fill = selected ? GameUiContext::MINT : GameUiContext::PANEL;
  const Color hover = selected ? GameUiContext::MINT : GameUiContext::PANEL_LIGHT;
  const Color border = selected ? Toy::WARM_WHITE : Toy::PETROL_500;
  tile.add_theme_stylebox_override("normal", tile_box(fill, border));
  tile.add_theme_stylebox_override("hover", tile_box(hover, border));
  tile.add_theme_stylebox_override("pressed", tile_box(GameUiContext::MINT, Toy::WARM_WHITE));
  tile.add_theme_stylebox_override("hover_pressed", tile_box(GameUiContext::MINT, Toy::WARM_WHITE));
  // The transparent fill leaves just the border of the focus box, so keyboard focus does not hide
  // whether the tile is selected.
  tile.add_theme_stylebox_override("focus", tile_box(Color(0, 0, 0, 0), Toy::SUN));
  // The label is found by the node name that make_tile gives it. If the two names stop matching,
  // nothing fails here, but the text colour no longer follows the selection.
  if (auto* name = dynamic_cast<Label*>(tile.find_descendant("TileName")))
    name->add_theme_color_override("font_color", selected ? Toy::INK : GameUiContext::INK);
}

}  // namespace

// ---------------------------------------------------------------- categories and tiles

void GameUiEditor::add_category_picker(Control& parent) {
  auto* picker = parent.make_child<EditorPicker>("EditorCategoryPicker");
  for (size_t i = 0; i < CATEGORIES.size(); ++i)
    picker->add_item_with_id(std::string(CATEGORIES[i]), static_cast<int>(i));
  // Starts on the category that holds the active tool. add_palette reads this field later and
  // works the category out itself when it is still empty.
  _catalog_category = EditorToolRules::category_for_tool(_active_tool);
  picker->select(category_index(_catalog_category));
  // Connected after the first select, so building the picker cannot run the handler, which would
  // play the click sound and rebuild the palette.
  picker->item_selected.connect_forever([this](int index) { _on_editor_category_selected(index); });
  _category_picker = NodeRef<EditorPicker>(picker);
}

void GameUiEditor::_on_editor_category_selected(int index) {
  // Rejects anything that is not a position in the list before it is cast to size_t. With 5
  // categories, -1 and 5 are dropped and 0 to 4 pass.
  if (index < 0 || index >= static_cast<int>(CATEGORIES.size())) return;
  _ctx._play_ui_click();
  const std::string category(CATEGORIES[static_cast<size_t>(index)]);
  std::vector<std::string> ids = EditorToolRules::tool_ids_for_category(category);
  if (ids.empty()) return;
  // Keeps the active tool if the new category contains it, otherwise takes the category's first
  // one. This has to be settled before the palette is filled, because filling ends by marking the
  // tile of _active_tool.
  if (std::find(ids.begin(), ids.end(), _active_tool) == ids.end()) _active_tool = ids.front();
  if (EditorPicker* picker = _category_picker.get()) picker->select(index);
  _populate_editor_palette(category);
}

void GameUiEditor::add_palette(Control& parent) {
  auto* grid = parent.make_child<GridContainer>("EditorPieceCatalog");
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  grid->add_theme_constant_override("h_separation", 6);
  grid->add_theme_constant_override("v_separation", 6);
  _palette = NodeRef<GridContainer>(grid);
  _populate_editor_palette(_catalog_category.empty()
                               ? EditorToolRules::category_for_tool(_active_tool)
                               : _catalog_category);
}

// Builds one tile for the current view mode and hands it to the palette grid, which owns it. The
// returned pointer is just a borrowed reference. The grid must exist, since it is used here
// without a check; _populate_editor_palette makes sure of that first.
Button* GameUiEditor::make_tile(const std::string& tool_id, float /*width*/) {
  const EditorForm::TileSize size = EditorForm::palette_tile(_catalog_grid_mode, _mobile);
  const std::string name = EditorToolRules::tool_label(tool_id);
  auto tile = std::make_unique<Button>("", "EditorTile:" + tool_id);
  tile->set_toggle_mode(true);
  tile->set_h_size_flags(SIZE_EXPAND_FILL);
  tile->set_custom_minimum_size(Vec2(0, size.height));
  tile->set_tooltip_text(name);
  tile->set_accessibility_name(name);
  tile->set_auto_translate(false);
  auto* body = tile->add_child(std::make_unique<BoxContainer>(_catalog_grid_mode, "TileBody"));
  body->set_anchors_preset(LayoutPreset::FULL_RECT);
  // Offsets count from the anchored edges, so the right and bottom ones are negative to move
  // inwards. In a tile 100 wide the body runs from 4 to 96.
  for (Side side : {SIDE_LEFT, SIDE_TOP}) body->set_offset(side, 4);
  for (Side side : {SIDE_RIGHT, SIDE_BOTTOM}) body->set_offset(side, -4);
  body->add_theme_constant_override("separation", 4);
  // The body, icon and label all ignore the mouse, so a click anywhere on the tile reaches the
  // button beneath them.
  body->set_mouse_filter(MouseFilter::IGNORE);
  auto* icon = body->make_child<TextureRect>(_sheets.catalog_icon(tool_id), "TileIcon");
  icon->set_ignore_texture_size(true);
  icon->set_stretch_mode(StretchMode::FIT_CENTERED);
  icon->set_mouse_filter(MouseFilter::IGNORE);
  // In the grid the icon fixes just its height and stretches with the column; in the list it keeps
  // a fixed size, which leaves the rest of the row to the name.
  if (_catalog_grid_mode) {
    icon->set_custom_minimum_size(Vec2(0, size.icon.y));
    icon->set_h_size_flags(SIZE_EXPAND_FILL);
  } else {
    icon->set_custom_minimum_size(size.icon);
  }
  Label* label =
      body->add_child(Toy::label(name, _mobile ? 12 : 12, GameUiContext::INK, true, true));
  label->set_name("TileName");
  label->set_auto_translate(false);
  label->set_max_lines(_catalog_grid_mode ? 2 : 1);
  label->set_ellipsis(true);
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  label->set_v_size_flags(_catalog_grid_mode ? SIZE_EXPAND_FILL : SIZE_SHRINK_CENTER);
  label->set_horizontal_alignment(_catalog_grid_mode ? HAlign::CENTER : HAlign::LEFT);
  label->set_mouse_filter(MouseFilter::IGNORE);
  Button* made = tile.get();
  // tool_id is captured as a copy. The parameter refers to an element of a list local to
  // _populate_editor_palette, which is gone by the time someone clicks.
  made->pressed.connect_forever([this, tool_id] {
    _ctx._play_ui_click();
    _select_tool(tool_id);
  });
  return _palette->add_child(std::move(tile));
}

// Restyles the existing tiles and does not rebuild them. It is called from a tile's own pressed
// signal, so the button that is emitting must stay alive.
void GameUiEditor::_select_tool(const std::string& tool_id) {
  _active_tool = tool_id;
  _update_palette_selection();
}

// Rebuilds the tiles from the category, the search query and the view mode. Every change to one of
// these goes through here, while a plain change of tool needs just _update_palette_selection.
void GameUiEditor::_populate_editor_palette(const std::string& category) {
  GridContainer* grid = _palette.get();
  // Without a grid nothing changes, not even _catalog_category.
  if (!grid) return;
  _catalog_category = category;
  // _palette_buttons holds raw pointers to the tiles freed here, so both lists are emptied at
  // once, before _update_palette_selection can walk them again.
  grid->free_children();
  _palette_buttons.clear();
  _palette_ids.clear();
  grid->set_name("EditorPieceCatalog");
  _sync_catalog_grid_columns();
  // The search receives a way to look up labels, so it can compare the query with the names shown
  // on the tiles as well as with the ids.
  std::vector<std::string> ids = EditorCatalogSearch::search(
      EditorToolRules::tool_ids_for_category(category), _search_query,
      [](const std::string& id) { return EditorToolRules::tool_label(id); });
  // The message needs both an empty result and a query with something left after folding. A
  // category without tools and without a query therefore shows no "nothing found" text.
  if (Label* empty = _search_empty.get())
    empty->set_visible(ids.empty() && !EditorCatalogSearch::fold(_search_query).empty());
  for (const std::string& id : ids) {
    // The two lists grow in step: button i belongs to id i, and _update_palette_selection relies
    // on that.
    _palette_buttons.push_back(make_tile(id, 0));
    _palette_ids.push_back(id);
  }
  _update_palette_selection();
}

// Brings tiles, caption and 3D picture in line with _active_tool. If the search has filtered the
// active tool out, no tile is marked, but caption and picture still show it.
void GameUiEditor::_update_palette_selection() {
  for (size_t i = 0; i < _palette_buttons.size(); ++i) {
    const bool selected = _palette_ids[i] == _active_tool;
    // Tiles are toggle buttons and flip their own state when clicked. Writing the state for each
    // tile keeps exactly the active one down, even after a second click on it, and the no-signal
    // variant avoids setting off handlers.
    _palette_buttons[i]->set_pressed_no_signal(selected);
    style_tile(*_palette_buttons[i], selected);
  }
  if (Label* caption = _tool_caption.get()) {
    std::string name = EditorToolRules::tool_label(_active_tool);
    caption->set_text(_mobile ? text::fill(ui::tr("Peça selecionada: %s"), {name}) : name);
  }
  // The comparison keeps the model from being loaded again on rebuilds that leave the tool alone,
  // such as each letter typed in the search.
  if (EditorToolPreview* preview = _preview.get(); preview && preview->shown_tool() != _active_tool)
    preview->show_tool(_active_tool);
}

void GameUiEditor::_sync_catalog_grid_columns() {
  if (GridContainer* grid = _palette.get()) {
    grid->set_columns(EditorCatalogSearch::grid_columns(_ctx._layout_viewport_size().x, _mobile,
                                                        _landscape, _catalog_grid_mode));
  }
}

// ---------------------------------------------------------------- search

void GameUiEditor::add_catalog_search(Control& parent, const std::string& caption) {
  // The heading and the search toggle share a line while the heading's longest word fits
  // beside the toggle; in a narrow drawer the toggle goes under it, so no word is broken.
  auto* head = parent.make_child<FlowContainer>("EditorCatalogHead");
  head->add_theme_constant_override("h_separation", 6);
  head->add_theme_constant_override("v_separation", 6);
  head->set_h_size_flags(SIZE_EXPAND_FILL);
  Label* title = heading(*head, caption, _mobile);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  if (FontRef font = title->theme_font()) {
    // Measures the translated text, since that is what the title displays.
    const std::string shown = ui::tr(caption);
    float word = 0;
    for (size_t at = 0; at < shown.size();) {
      // find gives npos for the last word, and min turns that into the text's end. For "ab cde"
      // the pieces are 0 to 2 and 3 to 6; then at becomes 7 and the loop stops. Widths are rounded
      // up so a fraction of a pixel cannot make the word too wide for its minimum size.
      size_t end = std::min(shown.find(' ', at), shown.size());
      word = std::max(word, std::ceil(font->string_width(shown.substr(at, end - at),
                                                         title->theme_font_size())));
      at = end + 1;
    }
    title->set_custom_minimum_size(Vec2(word, 0));
  }
  Button* toggle = head->add_child(Toy::button("EDITOR_CATALOG_SEARCH_TOGGLE", "soft", 13, 40, 10));
  toggle->set_name("EditorCatalogSearchToggle");
  toggle->set_toggle_mode(true);
  toggle->set_tooltip_text("EDITOR_CATALOG_SEARCH_HINT");
  toggle->set_accessibility_name("EDITOR_CATALOG_SEARCH_HINT");
  toggle->set_pressed_no_signal(_search_open);
  toggle->pressed.connect_forever([this] {
    _ctx._play_ui_click();
    _set_catalog_search_open(!_search_open);
  });
  _search_toggle = NodeRef<Button>(toggle);

  auto* field_row = parent.make_child<HBoxContainer>("EditorCatalogSearchRow");
  field_row->add_theme_constant_override("separation", 4);
  auto* field = field_row->make_child<LineEdit>("EditorCatalogSearch");
  field->set_placeholder("EDITOR_CATALOG_SEARCH_HINT");
  field->set_max_length(EditorCatalogSearch::MAX_QUERY);
  field->set_h_size_flags(SIZE_EXPAND_FILL);
  field->set_custom_minimum_size(Vec2(80, _mobile ? 44 : 38));
  field->add_theme_font_size_override("font_size", 15);
  // Restores the current query, so a rebuilt screen shows the text that the palette is filtered
  // by.
  field->set_text(_search_query);
  field->text_changed.connect_forever(
      [this](const std::string& text) { _update_catalog_search(text); });
  Button* clear = field_row->add_child(Toy::button("×", "soft", 16, _mobile ? 44 : 38, 8));
  clear->set_name("EditorCatalogSearchClear");
  clear->set_auto_translate(false);
  clear->set_tooltip_text("Limpar busca");
  clear->pressed.connect_forever([this] {
    if (LineEdit* f = _search_input.get()) f->set_text("");
    _update_catalog_search("");
  });
  field_row->set_visible(_search_open);
  _search_input = NodeRef<LineEdit>(field);

  Label* empty = parent.add_child(
      Toy::label("EDITOR_CATALOG_SEARCH_EMPTY", Toy::T_CAPTION, GameUiContext::MUTED, false, true));
  empty->set_name("EditorCatalogSearchEmpty");
  // Starts hidden; _populate_editor_palette decides about it each time the tiles are filled.
  empty->set_visible(false);
  _search_empty = NodeRef<Label>(empty);
}

void GameUiEditor::_set_catalog_search_open(bool open) {
  _search_open = open;
  if (Button* toggle = _search_toggle.get()) toggle->set_pressed_no_signal(open);
  LineEdit* field = _search_input.get();
  // The field's parent is the row made in add_catalog_search, so the clear button is shown and
  // hidden together with the field. The cast depends on that parent being a Control.
  if (field && field->parent()) static_cast<Control*>(field->parent())->set_visible(open);
  if (open) {
    if (field) field->grab_focus();
    return;
  }
  // Closing also drops the query, so the palette is never left filtered by a field that is hidden.
  // Opening returns earlier and leaves the tiles as they are.
  if (field) field->set_text("");
  _update_catalog_search("");
}

void GameUiEditor::_update_catalog_search(const std::string& query) {
  // Writes to the field only when the text differs, so typing, where the field already holds the
  // query, does not set its text again.
  if (LineEdit* field = _search_input.get(); field && field->text() != query)
    field->set_text(query);
  // A repeated query ends here without a rebuild. The clear button and closing both set the
  // field's text and then call this method, and the tiles are still rebuilt at most once, whether
  // or not set_text emits text_changed.
  if (query == _search_query) return;
  _search_query = query;
  _populate_editor_palette(_catalog_category.empty()
                               ? EditorToolRules::category_for_tool(_active_tool)
                               : _catalog_category);
}

// ---------------------------------------------------------------- list or grid

void GameUiEditor::add_catalog_view_switch(Control& parent, bool compact) {
  auto* r = parent.make_child<HBoxContainer>("EditorCatalogViews");
  r->add_theme_constant_override("separation", 4);
  if (!compact) r->set_h_size_flags(SIZE_EXPAND_FILL);
  // This helper captures locals by reference and is called only inside this method. The click
  // handler within it outlives the method, so it copies the grid flag.
  auto make = [&](const char* text, const char* name, bool grid) {
    Button* b = r->add_child(Toy::button(text, "soft", 13, 44, compact ? 8 : 12));
    b->set_name(name);
    if (compact) b->set_custom_minimum_size(Vec2(44, 44));
    if (!compact) b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->pressed.connect_forever([this, grid] {
      _ctx._play_ui_click();
      _set_catalog_view(grid);
    });
    return b;
  };
  _list_button = NodeRef<Button>(make("Lista", "EditorCatalogList", false));
  _grid_button = NodeRef<Button>(make("Grade", "EditorCatalogGrid", true));
  // Needs both button references set above, because it marks the button of the current mode as
  // "secondary" and the other as "soft".
  style_catalog_view_switch();
}

void GameUiEditor::style_catalog_view_switch() {
  const bool compact = _mobile;
  if (Button* list = _list_button.get())
    Toy::style_button(*list, _catalog_grid_mode ? "soft" : "secondary", 13, 44, compact ? 8 : 12);
  if (Button* grid = _grid_button.get())
    Toy::style_button(*grid, _catalog_grid_mode ? "secondary" : "soft", 13, 44, compact ? 8 : 12);
}

void GameUiEditor::_set_catalog_view(bool grid) {
  if (grid == _catalog_grid_mode) return;
  // The mode is stored first because the restyling, the column count and make_tile all read it.
  // Tiles take their layout from it when they are built, so a switch needs a full refill.
  _catalog_grid_mode = grid;
  style_catalog_view_switch();
  _populate_editor_palette(EditorToolRules::category_for_tool(_active_tool));
}

// ---------------------------------------------------------------- the 3D piece

void GameUiEditor::add_tool_preview(Control& parent) {
  auto* card = parent.make_child<PanelContainer>("EditorToolCard");
  card->add_theme_stylebox_override("panel", Toy::inset_box(14, 8, Toy::PETROL_700));
  card->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* r = card->make_child<HBoxContainer>("EditorToolCardRow");
  r->add_theme_constant_override("separation", 8);
  auto* texts = r->make_child<VBoxContainer>("EditorToolCardTexts");
  texts->set_h_size_flags(SIZE_EXPAND_FILL);
  texts->set_alignment(BoxAlignment::CENTER);
  heading(*texts, "PEÇA SELECIONADA", true);
  Label* name = texts->add_child(Toy::label("", Toy::T_LABEL, Toy::WARM_WHITE, true, true));
  name->set_name("EditorToolPreviewLabel");
  // The caption receives a finished text from _update_palette_selection, so it is not translated a
  // second time.
  name->set_auto_translate(false);
  name->set_max_lines(3);
  name->set_ellipsis(true);
  _tool_caption = NodeRef<Label>(name);
  auto* preview = r->add_child(std::make_unique<EditorToolPreview>(!_ctx.browser_touch()));
  preview->set_name("EditorToolPreviewViewport");
  preview->set_custom_minimum_size(Vec2(118, 94));
  _preview = NodeRef<EditorToolPreview>(preview);
  // The model comes once the screen is built.
  _ctx.layer().call_deferred([this] {
    // By the time the deferred call runs, the preview may be gone or another screen may be open,
    // so both are checked. The tool is read at that moment, so a choice made in between is the one
    // shown.
    if (EditorToolPreview* p = _preview.get(); p && _ctx.screen == SCREEN)
      p->show_tool(_active_tool);
  });
}

}  // namespace velmor
