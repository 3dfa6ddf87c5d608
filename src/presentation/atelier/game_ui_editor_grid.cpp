// The atelier's board grid: one square button per cell, showing what the cell holds; a press
// asks the controller to apply the active tool there.
#include <algorithm>

#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "presentation/atelier/editor_cell_style.h"
#include "presentation/atelier/editor_form.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_context.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The zero content margin leaves the whole cell to its symbol, which matters when a large board
// makes the cells small.
StyleBoxFlatRef cell_box(Color fill, Color border, float width) {
  auto box = GameUiContext::_round_style(fill, 8, border, width);
  box->set_content_margin_all(0);
  return box;
}

Color lighter(Color c, float by) { return c.lerp(Color(1, 1, 1, c.a), by); }
Color darker(Color c, float by) { return c.lerp(Color(0, 0, 0, c.a), by); }

// Column 0 is A and column 25 is Z; the result is a letter only within that range.
std::string column_letter(int col) { return std::string(1, static_cast<char>('A' + col)); }

}  // namespace

void GameUiEditor::_populate_editor_grid(const Json& map) {
  GridContainer* grid = _grid.get();
  if (!grid) return;
  // The old buttons are freed and their pointers dropped together, before the first new cell is
  // stored.
  grid->free_children();
  _grid_buttons.clear();
  // At least one row and one column, so a map with zero or negative sizes still gives a grid of
  // one cell.
  const int rows = std::max(1, static_cast<int>(json::get_int(map, "rows", 5)));
  const int cols = std::max(1, static_cast<int>(json::get_int(map, "cols", 5)));
  grid->set_columns(cols);
  Vec2 layout = _ctx._layout_viewport_size();
  // The side depends on the window and the board's size, and the symbol's font size follows from
  // the side. Both are fixed here and stay the same while cells are merely restyled.
  _cell_side = EditorForm::grid_cell_side(layout, _mobile, layout.x > layout.y, rows, cols);
  const float font = static_cast<float>(EditorForm::grid_symbol_size(_cell_side));
  _grid_buttons.reserve(static_cast<size_t>(rows * cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      auto* cell =
          grid->make_child<Button>("", text::fill("EditorCell%d_%d", {int64_t{r}, int64_t{c}}));
      cell->set_custom_minimum_size(Vec2(_cell_side, _cell_side));
      cell->set_auto_translate(false);
      cell->set_focus_mode(FocusMode::NONE);
      cell->add_theme_font_size_override("font_size", font);
      cell->add_theme_color_override("font_color", GameUiContext::INK);
      cell->add_theme_color_override("font_hover_color", GameUiContext::INK);
      cell->add_theme_color_override("font_pressed_color", GameUiContext::INK);
      // Only the position is captured. The tool and the map are read at the moment of the press,
      // so the connection stays right after a refresh or a change of tool.
      cell->pressed.connect_forever([this, r, c] {
        _ctx._play_ui_click();
        _ctx.editor_cell_requested.emit(r, c, _active_tool, _editor_payload(_current_map));
      });
      _grid_buttons.push_back(cell);
      ++_cells_created;
      style_cell(*cell, map, r, c);
    }
  }
}

// Runs for each cell on a refresh, so text, tooltip and style are written only where they differ
// from what the button already has.
void GameUiEditor::style_cell(Button& button, const Json& map, int row, int col) {
  VelmorEditorCellStyle::Look look = VelmorEditorCellStyle::look(map, row, col);
  ++_cells_restyled;
  if (button.text() != look.symbol) button.set_text(look.symbol);
  // Column letter, then the row counted from 1: row 0, column 1 starts with B1.
  const std::string tip =
      text::fill("%s%d · %s", {column_letter(col), int64_t{row + 1}, look.symbol});
  if (button.tooltip_text() != tip) {
    button.set_tooltip_text(tip);
    button.set_accessibility_name(tip);
  }
  auto found = _cell_looks.find(look.color);
  if (found == _cell_looks.end()) {
    // A colour string that can't be parsed falls back to a fixed fill. The looks are still stored
    // under that string, so the parse isn't repeated.
    Color fill = Color::from_hex(look.color).value_or(Color::from_rgb24(0x455F60));
    CellLooks looks{cell_box(fill, Color(1, 1, 1, 0.22f), 1),
                    cell_box(lighter(fill, 0.15f), GameUiContext::MINT, 1),
                    cell_box(darker(fill, 0.14f), GameUiContext::MINT, 2)};
    found = _cell_looks.emplace(look.color, std::move(looks)).first;
  }
  const CellLooks& looks = found->second;
  // The boxes are shared per colour and set together, so comparing the normal one tells whether
  // the others need changing too.
  if (button.theme_stylebox("normal") != looks.normal) {
    button.add_theme_stylebox_override("normal", looks.normal);
    button.add_theme_stylebox_override("hover", looks.hover);
    button.add_theme_stylebox_override("pressed", looks.pressed);
    button.add_theme_stylebox_override("hover_pressed", looks.pressed);
  }
}

}  // namespace velmor
