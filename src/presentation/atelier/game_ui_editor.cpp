// The atelier screen's life: opening it, the in-place refresh after each change, the rebuild
// for a new layout class, the undo and redo buttons, the status line and the editor payload.
#include "presentation/atelier/game_ui_editor.h"

#include <algorithm>

#include "domain/biome_profiles.h"
#include "domain/fuel_presentation.h"
#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/atelier/editor_form.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_spin_field.h"
#include "presentation/atelier/editor_tool_preview.h"
#include "presentation/ui/game_ui_context.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The faint tint over the board behind the atelier's panels.
constexpr Color SCREEN_TINT{0.01f, 0.06f, 0.055f, 0.08f};

// A missing key or a value that isn't a number gives the fallback. A fraction is cut toward zero,
// so 5.9 reads as 5.
int number(const Json& map, const char* key, int fallback) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_number()) return fallback;
  return static_cast<int>(it->get<double>());
}

}  // namespace

// The grid and palette vectors hold plain pointers, which would dangle once their buttons are
// gone, so they are emptied here. Tabs, sections and top buttons are appended to while building,
// so a new screen has to start from empty lists for its indices to match.
void GameUiEditor::screen_switching(std::vector<Control*>& /*kept*/) {
  // Every control of the editor goes with the screen; the palette's state stays.
  _grid_buttons.clear();
  _palette_buttons.clear();
  _palette_ids.clear();
  _sections.clear();
  _tabs.clear();
  _top_buttons.clear();
}

// ---------------------------------------------------------------- showing

void GameUiEditor::show_map_editor(const Json& map_data, const std::vector<std::string>& saved,
                                   const std::string& message) {
  // Stored before the branch so that a later rebuild can pass the list back in. During that
  // rebuild the argument is this very member, and the assignment leaves it as it was.
  _saved_maps = saved;
  // The in-place path needs a live grid on the editor screen. A rebuild meets both conditions too,
  // so the flag is what sends it on to the full build.
  if (_ctx.screen == SCREEN && _grid && !_rebuilding) {
    _update_map_editor(map_data, saved, message);
    return;
  }
  // A fresh opening starts on the edit tab with no search. A rebuild skips this, so the player
  // stays on the same tab with the same search text.
  if (!_rebuilding) {
    _tab = TAB_EDIT;
    _search_query.clear();
    _search_open = false;
  }
  _ctx.screen = SCREEN;
  _ctx._set_audio_mode("atelier");
  // Anything but an object becomes an empty object, so the builders below can read keys freely and
  // get their fallback values.
  _current_map = map_data.is_object() ? map_data : Json::object();
  _grid_buttons.clear();
  _palette_buttons.clear();
  _palette_ids.clear();
  // Both counters restart with each full build. Later refreshes add to them, so a refresh in place
  // raises only the restyled count.
  _cells_created = _cells_restyled = 0;
  _ctx._clear_screen(SCREEN_TINT);
  _ctx._use_toy_theme();
  // The layout class and orientation are recorded before building because the builders pick sizes
  // from them, and _reflow_editor_layout later compares the window against them.
  _mobile = _ctx._is_mobile_layout();
  Vec2 size = _ctx._layout_viewport_size();
  _landscape = size.x > size.y;
  _ctx._overlay_size = size;
  if (_mobile) {
    build_mobile(message);
  } else {
    build_desktop(message);
  }
  // Needs the sections to exist, so it follows the build. They are stacked on each other, and this
  // call hides all but the chosen one.
  _select_editor_section(_tab);
  update_history_buttons();
  _ctx._animate_screen();
}

// Writes the new map into the controls that already exist. Each control is checked first, since
// the two layouts don't build the same set: the dimensions label, for one, is made only by the
// mobile layout.
void GameUiEditor::_update_map_editor(const Json& map_data, const std::vector<std::string>& saved,
                                      const std::string& message) {
  _current_map = map_data.is_object() ? map_data : Json::object();
  const Json& map = _current_map;
  const int rows = number(map, "rows", 5), cols = number(map, "cols", 5);
  if (LineEdit* name = _name_input.get()) {
    std::string shown = json::get_text(map, "name");
    name->set_text(shown.empty() ? ui::tr("Mapa novo") : shown);
  }
  if (Label* size = _dimensions_label.get())
    size->set_text(text::fill("%d \u00d7 %d", {int64_t{rows}, int64_t{cols}}));
  // The spinners are set without signals, so a refresh doesn't run the handlers meant for the
  // player's own changes. The balance line is therefore updated by hand, once, after all of them
  // hold their new values.
  if (EditorSpinField* r = _rows_input.get()) r->set_value_no_signal(rows);
  if (EditorSpinField* c = _cols_input.get()) c->set_value_no_signal(cols);
  if (EditorSpinField* f = _fuel_input.get())
    f->set_value_no_signal(static_cast<int>(FuelUI::litres(number(map, "initial_fuel", 5))));
  if (EditorSpinField* f = _fuel_value_input.get())
    f->set_value_no_signal(static_cast<int>(FuelUI::litres(number(map, "fuel_value", 1))));
  if (EditorSpinField* s = _seconds_input.get())
    s->set_value_no_signal(std::clamp(number(map, "seconds", 90), 1, 3600));
  update_balance_summary();
  // An empty message leaves the status line as it was, unlike a direct call to
  // set_editor_publish_status, which would show the ready text.
  if (!message.empty()) set_editor_publish_status(message);
  select_environment(map);
  GridContainer* grid = _grid.get();
  // Both checks are needed: going from 5 × 6 to 6 × 5 keeps 30 buttons, but the column count
  // changes from 6 to 5 and the cells must be laid out anew.
  if (grid && (grid->columns() != cols ||
               _grid_buttons.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols))) {
    _populate_editor_grid(map);
  } else if (grid) {
    // The buttons are stored row by row, so row 2, column 3 of a board with 5 columns is button
    // 13.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        style_cell(*_grid_buttons[static_cast<size_t>(r * cols + c)], map, r, c);
  }
  _update_palette_selection();
  populate_saved_picker(saved);
}

// ---------------------------------------------------------------- relayout

bool GameUiEditor::relayout() {
  // True means the editor is on screen, even when the reflow below finds nothing to rebuild or
  // puts it off.
  if (_ctx.screen != SCREEN) return false;
  _reflow_editor_layout();
  return true;
}

bool GameUiEditor::text_field_focused() const {
  const UiRoot* ui = _ctx.layer().ui_root();
  Control* focused = ui ? ui->focus_owner() : nullptr;
  return focused && focused->wants_text_input();
}

void GameUiEditor::_reflow_editor_layout() {
  if (_ctx.screen != SCREEN) return;
  // A rebuild would replace the screen beneath an open overlay, so nothing is done while one
  // shows.
  if (_overlays.open && _overlays.open()) return;
  const bool mobile = _ctx._is_mobile_layout();
  const Vec2 size = _ctx._layout_viewport_size();
  const bool landscape = size.x > size.y;
  // Orientation counts only on mobile: a phone turned from 400 × 800 to 800 × 400 is rebuilt,
  // while a desktop window that stays in the desktop class only has its columns and top bar
  // adjusted.
  if (mobile == _mobile && (!mobile || landscape == _landscape)) {
    _ctx._overlay_size = size;
    _sync_catalog_grid_columns();
    if (!_mobile) fit_desktop_top_bar();
    return;
  }
  // A rebuild would replace the field being typed in. The stored layout class is left as it was,
  // so a later call still sees the difference and can rebuild then.
  if (text_field_focused()) return;
  // Read while the old fields still exist. The payload becomes the current map of the new screen,
  // so values typed but not yet saved survive the rebuild.
  Json payload = _editor_payload(_current_map);
  std::string status = _status_label ? _status_label->tooltip_text() : std::string();
  _rebuilding = true;
  show_map_editor(payload, _saved_maps, status);
  _rebuilding = false;
}

// ---------------------------------------------------------------- history and status

void GameUiEditor::set_editor_history_available(bool can_undo, bool can_redo) {
  // Kept as members as well as shown, so that buttons built later start in the right state.
  _can_undo = can_undo;
  _can_redo = can_redo;
  update_history_buttons();
}

void GameUiEditor::update_history_buttons() {
  if (Button* undo = _undo_button.get()) undo->set_disabled(!_can_undo);
  if (Button* redo = _redo_button.get()) redo->set_disabled(!_can_redo);
}

void GameUiEditor::request_editor_history(bool redo) {
  // The organiser covers the map: an undo key pressed there must not change the map unseen.
  if (_ctx.screen != SCREEN || campaign_organizer_open() || !(redo ? _can_redo : _can_undo)) return;
  _ctx.editor_history_requested.emit(redo, _editor_payload(_current_map));
}

void GameUiEditor::set_editor_publish_status(const std::string& message) {
  Label* status = _status_label.get();
  if (!status) return;
  // An empty message shows the ready text. The tooltip gets the same string because the label cuts
  // long ones short, and _reflow_editor_layout reads it back from there.
  std::string shown = message.empty() ? ui::tr("Pronto para editar.") : message;
  status->set_text(shown);
  status->set_tooltip_text(shown);
}

// ---------------------------------------------------------------- the payload and the form

Json GameUiEditor::_editor_payload(const Json& map_data, bool apply_environment) const {
  // While the editor shows a map, the screen's own copy is the base and the argument is ignored.
  // The argument counts only when there is no such copy.
  const bool showing = _ctx.screen == SCREEN && _current_map.is_object() && !_current_map.empty();
  EditorForm::Fields fields;
  if (LineEdit* name = _name_input.get()) fields.name = name->text();
  // The theme picker's handler passes false here, because it sends the chosen profile as a
  // separate value beside the payload.
  if (apply_environment) {
    if (EditorPicker* picker = _theme_picker.get(); picker && picker->selected() >= 0) {
      int id = picker->selected_id();
      if (id >= 0 && id < static_cast<int>(BiomeProfiles::EDITOR_PROFILES.size()))
        fields.profile = std::string(BiomeProfiles::EDITOR_PROFILES[static_cast<size_t>(id)].id);
    }
  }
  // The two fuel values go in together: if either spinner is missing, neither is filled in.
  if (_fuel_input && _fuel_value_input) {
    fields.fuel_litres = _fuel_input->value();
    fields.refill_litres = _fuel_value_input->value();
  }
  if (_seconds_input) fields.seconds = _seconds_input->value();
  return EditorForm::payload(showing ? _current_map : map_data, fields);
}

void GameUiEditor::update_balance_summary() {
  if (Label* line = _balance_label.get())
    line->set_text(EditorForm::balance_summary(_editor_payload(_current_map)));
}

// Picker ids are positions in EDITOR_PROFILES, so the position of the matching profile is what
// gets selected. With no match the selection stays as it is.
void GameUiEditor::select_environment(const Json& map) {
  EditorPicker* picker = _theme_picker.get();
  if (!picker) return;
  const std::string profile = BiomeProfiles::editor_profile(map);
  const auto& profiles = BiomeProfiles::EDITOR_PROFILES;
  for (size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i].id == profile) {
      picker->select_id(static_cast<int>(i));
      return;
    }
  }
}

std::vector<int> GameUiEditor::_available_editor_template_indices() const {
  return EditorForm::template_indices(_ctx.editor_template_levels, _ctx.developer_tools());
}

void GameUiEditor::populate_saved_picker(const std::vector<std::string>& saved) {
  EditorPicker* picker = _saved_picker.get();
  if (!picker) return;
  // The choice is remembered by name, since positions shift as maps are added: with B chosen in A,
  // B, a new list A, AB, B selects position 2. A disabled picker holds only the placeholder, which
  // is no map's name.
  std::string chosen = picker->selected() >= 0 && !picker->disabled()
                           ? picker->item_text(picker->selected())
                           : std::string();
  picker->clear_items();
  // Position 0 is used when the earlier choice is no longer in the list.
  int keep = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    picker->add_item_with_id(saved[i], static_cast<int>(i));
    if (saved[i] == chosen) keep = static_cast<int>(i);
  }
  if (saved.empty()) picker->add_item_with_id(ui::tr("Nenhum mapa salvo"), -1);
  picker->select(saved.empty() ? 0 : keep);
  picker->set_disabled(saved.empty());
  if (Button* load = _load_button.get()) load->set_disabled(saved.empty());
  _publish._update_campaign_saved_button();
}

}  // namespace velmor
