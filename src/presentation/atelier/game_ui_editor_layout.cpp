// The atelier screen's two arrangements: the desktop layout (top bar, drawer on the left, board
// panel on the right, the 3D board between them) and the mobile layout (header, board panel
// and drawer sharing the screen), and the form blocks both build from.
#include <algorithm>

#include "domain/biome_profiles.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_fit_button.h"
#include "presentation/atelier/editor_form.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_spin_field.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

const Color PANEL_FILL = Toy::PETROL_900.with_alpha(0.93f);
constexpr float HEADER_TOP = 0.012f;
constexpr float HEADER_HEIGHT = 98;
// The strip's 98 px plus a 10 px gap; the mobile panels start this far below the header's top
// edge.
constexpr float BELOW_HEADER = 108;
constexpr float HEADER_ROW = 42;
// The share of the width each side panel of the desktop layout takes.
constexpr double DESKTOP_SIDE_ROOM = 0.29;
// Below this layout height the desktop top bar takes its compact look.
constexpr float SHORT_DESKTOP_HEIGHT = 600;

// The label expands to the width its parent offers. Callers that pass wrap as false want a single
// line, such as titles beside buttons.
Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold,
                 bool wrap = true) {
  Label* label = parent.add_child(Toy::label(text, size, color, bold, wrap));
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  return label;
}

HBoxContainer* row(Control& parent, const std::string& name, float gap = 8) {
  auto* r = parent.make_child<HBoxContainer>(name);
  r->add_theme_constant_override("separation", static_cast<int>(gap));
  r->set_h_size_flags(SIZE_EXPAND_FILL);
  return r;
}

}  // namespace

// The margins depend on _mobile, so the layout class must be set before this is called. The
// stylebox set here is only the starting look: the desktop top bar and the mobile header replace
// it with their own.
PanelContainer* GameUiEditor::dark_panel(Vec2 from, Vec2 to, const std::string& name) {
  PanelContainer* panel = _ctx._anchored_panel(from, to, PANEL_FILL, 12);
  panel->set_name(name);
  auto box = GameUiContext::_round_style(PANEL_FILL, 18, Toy::PETROL_500, 2);
  box->set_content_margin_all(_mobile ? 10 : 12);
  panel->add_theme_stylebox_override("panel", box);
  return panel;
}

Label* GameUiEditor::heading(Control& parent, const std::string& text, bool small) {
  Label* label = add_label(parent, text, small ? Toy::T_CAPTION : 15, Toy::SUN, true);
  label->set_name("EditorHeading");
  return label;
}

// Makes a button that plays the click and then runs act. The button takes the layout's usual
// height and expands; callers that need another look restyle the returned pointer.
EditorFitButton* GameUiEditor::action(Control& parent, const std::string& text,
                                      const std::string& kind, std::function<void()> act,
                                      const std::string& name) {
  const float height = _mobile ? 48 : 42;
  auto* b = parent.add_child(std::make_unique<EditorFitButton>(text));
  b->style(kind, _mobile ? 15 : 14, height, 12);
  if (!name.empty()) b->set_name(name);
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  b->set_tooltip_text(text);
  // The callback is moved into the connection, so the button keeps it for as long as it lives. The
  // sound comes first because act may ask for the screen to be closed.
  b->pressed.connect_forever([this, act = std::move(act)] {
    _ctx._play_ui_click();
    act();
  });
  return b;
}

// Returns one column per tab, in the order of TAB_EDIT, TAB_MAPS and TAB_FILES, for the layouts to
// fill. The captions below must keep that order too, since a tab's position is its number.
std::vector<VBoxContainer*> GameUiEditor::build_sections(Control& drawer) {
  // The tabs share a row while their captions fit it, else they take two lines.
  auto* tabs = drawer.add_child(std::make_unique<EditorButtonGrid>("EditorTabs", 3));
  tabs->add_theme_constant_override("h_separation", 6);
  tabs->add_theme_constant_override("v_separation", 6);
  tabs->set_h_size_flags(SIZE_EXPAND_FILL);
  const char* captions[] = {"EDITAR", "MAPAS", "ARQUIVOS"};
  // A plain control rather than a box, so the three scroll areas fill the same space on top of
  // each other and changing tab is only a change of visibility.
  auto* body = drawer.make_child<Control>("EditorSectionsBody");
  body->set_v_size_flags(SIZE_EXPAND_FILL);
  body->set_h_size_flags(SIZE_EXPAND_FILL);
  body->set_mouse_filter(MouseFilter::IGNORE);
  std::vector<VBoxContainer*> columns;
  for (int i = 0; i < 3; ++i) {
    auto* tab = tabs->add_child(std::make_unique<EditorFitButton>(captions[i]));
    tab->style("soft", _mobile ? 15 : 14, 44, 8);
    tab->set_name(text::fill("EditorTab%d", {int64_t{i}}));
    tab->set_toggle_mode(true);
    tab->set_h_size_flags(SIZE_EXPAND_FILL);
    // Passing true marks this as the player's press, which plays the click. The call made after
    // building leaves it out and stays silent.
    tab->pressed.connect_forever([this, i] { _select_editor_section(i, true); });
    // The position in _tabs and _sections equals the tab number only if both lists were empty
    // beforehand, which screen_switching sees to.
    _tabs.emplace_back(tab);
    TouchScroll* scroll = body->add_child(_ctx._touch_scroll());
    scroll->set_name(text::fill("EditorSection%d", {int64_t{i}}));
    scroll->set_anchors_preset(LayoutPreset::FULL_RECT);
    scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
    auto* pad = scroll->make_child<MarginContainer>("EditorSectionPad");
    pad->set_margins(0, 6, 12, 10);
    pad->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* column = pad->make_child<VBoxContainer>("EditorSectionColumn");
    column->add_theme_constant_override("separation", 8);
    column->set_h_size_flags(SIZE_EXPAND_FILL);
    _sections.emplace_back(scroll);
    columns.push_back(column);
  }
  return columns;
}

// An index outside the built sections is ignored and the open one stays. The accepted index is
// kept in _tab, which a rebuild uses to return to the same section.
void GameUiEditor::_select_editor_section(int index, bool clicked) {
  if (index < 0 || index >= static_cast<int>(_sections.size())) return;
  _tab = index;
  if (clicked) _ctx._play_ui_click();
  for (size_t i = 0; i < _sections.size(); ++i) {
    const bool open = static_cast<int>(i) == index;
    if (Control* s = _sections[i].get()) s->set_visible(open);
    if (Button* tab = i < _tabs.size() ? _tabs[i].get() : nullptr) {
      // These are toggle buttons, so pressing the tab that is already open would release it.
      // Setting the state here keeps exactly the open one pressed, and doing so without a signal
      // avoids coming back into this method.
      tab->set_pressed_no_signal(open);
      // The size values repeat those in build_sections, so only the colour changes with the
      // selection. Change them in both places or the tabs will jump in size on a click.
      if (auto* fit = dynamic_cast<EditorFitButton*>(tab))
        fit->style(open ? "secondary" : "soft", _mobile ? 15 : 14, 44, 8);
    }
  }
}

void GameUiEditor::add_status(Control& parent, const std::string& message) {
  auto* card = parent.make_child<PanelContainer>("EditorStatus");
  card->add_theme_stylebox_override("panel", Toy::inset_box(12, 8, Toy::PETROL_700));
  card->set_h_size_flags(SIZE_EXPAND_FILL);
  Label* text = card->add_child(Toy::label("", Toy::T_CAPTION, Toy::WARM_WHITE, false, true));
  text->set_name("EditorStatusText");
  // Messages longer than two lines end in an ellipsis; set_editor_publish_status also puts the
  // whole text in the tooltip.
  text->set_max_lines(2);
  text->set_ellipsis(true);
  text->set_auto_translate(false);
  text->set_mouse_filter(MouseFilter::PASS);
  // The reference must be stored before the next call, which writes through it and would otherwise
  // have no label to fill.
  _status_label = NodeRef<Label>(text);
  set_editor_publish_status(message);
}

void GameUiEditor::add_history_buttons(Control& parent) {
  auto* r = row(parent, "EditorHistory", 6);
  Button* undo = action(
      *r, "DESFAZER", "soft", [this] { request_editor_history(false); }, "EditorUndo");
  Button* redo = action(
      *r, "REFAZER", "soft", [this] { request_editor_history(true); }, "EditorRedo");
  _undo_button = NodeRef<Button>(undo);
  _redo_button = NodeRef<Button>(redo);
  // New buttons take the availability last reported by the controller, which is kept while the
  // screen is closed.
  update_history_buttons();
}

void GameUiEditor::add_name_field(Control& parent) {
  auto* field = parent.make_child<LineEdit>("EditorNameInput");
  field->set_placeholder("Nome do mapa");
  // Limits what can be typed to 48 characters.
  field->set_max_length(48);
  field->set_h_size_flags(SIZE_EXPAND_FILL);
  field->set_custom_minimum_size(Vec2(120, _mobile ? 44 : 40));
  field->add_theme_font_size_override("font_size", 16);
  std::string name = json::get_text(_current_map, "name");
  // A map without a name shows the translated default. The field's text goes into the payload, so
  // that default travels with the map unless the player changes it.
  field->set_text(name.empty() ? ui::tr("Mapa novo") : name);
  _name_input = NodeRef<LineEdit>(field);
}

void GameUiEditor::add_environment_picker(Control& parent) {
  heading(parent, "TEMA", true);
  auto* picker = parent.make_child<EditorPicker>("EditorThemePicker");
  // Each item's id is the profile's position in the table; _editor_payload and the handler below
  // use it to get back to the profile.
  const auto& profiles = BiomeProfiles::EDITOR_PROFILES;
  for (size_t i = 0; i < profiles.size(); ++i)
    picker->add_item_with_id(std::string(profiles[i].label), static_cast<int>(i));
  _theme_picker = NodeRef<EditorPicker>(picker);
  select_environment(_current_map);
  // Listening starts after the map's profile is chosen, so building sends nothing.
  picker->item_selected.connect_forever([this](int index) {
    EditorPicker* p = _theme_picker.get();
    // The handler gets the item's position and turns it into an id, which must fall inside the
    // table. A picker that is gone gives -1 and nothing is sent.
    int id = p ? p->id_at(index) : -1;
    if (id < 0 || id >= static_cast<int>(BiomeProfiles::EDITOR_PROFILES.size())) return;
    // The payload is built without the picker's value, so the new profile reaches the controller
    // only as the first argument.
    _ctx.editor_environment_requested.emit(
        std::string(BiomeProfiles::EDITOR_PROFILES[static_cast<size_t>(id)].id),
        _editor_payload(_current_map, false));
  });
}

// Unlike the fuel and time spinners, these two have no change handler: a new size does nothing
// until the apply button sends it. Without captions a × stands between them instead.
void GameUiEditor::add_size_spinners(Control& parent, bool captions) {
  heading(parent, _mobile ? "DIMENSÕES DO TABULEIRO" : "DIMENSÕES", !_mobile);
  // The two spinners share a line where it holds both; a narrow drawer puts one under the other.
  auto* r = parent.make_child<FlowContainer>("EditorSizeRow");
  r->add_theme_constant_override("h_separation", 6);
  r->add_theme_constant_override("v_separation", 6);
  r->set_h_size_flags(SIZE_EXPAND_FILL);
  const int rows = static_cast<int>(json::get_int(_current_map, "rows", 5));
  const int cols = static_cast<int>(json::get_int(_current_map, "cols", 5));
  // Each spinner sits in a box of its own, named after it, such as EditorRowsInputBox, so that a
  // caption and its spinner move to the next line together.
  auto add = [&](const char* caption, const char* name, int value) {
    auto* box = r->make_child<VBoxContainer>(std::string(name) + "Box");
    box->set_h_size_flags(SIZE_EXPAND_FILL);
    if (captions) add_label(*box, caption, Toy::T_CAPTION, Toy::WARM_WHITE, false, false);
    const auto& range = EditorForm::SIZE_RANGE;
    return box->add_child(
        std::make_unique<EditorSpinField>(name, range.min, range.max, range.step, value, _mobile));
  };
  _rows_input = NodeRef<EditorSpinField>(add("Linhas", "EditorRowsInput", rows));
  if (!captions) {
    Label* times = r->add_child(Toy::label("×", Toy::T_BODY, Toy::WARM_WHITE, true, false));
    times->set_auto_translate(false);
    times->set_v_size_flags(SIZE_SHRINK_CENTER);
  }
  _cols_input = NodeRef<EditorSpinField>(add("Colunas", "EditorColsInput", cols));
}

// The map's stored amounts are limited to 0 to 999 and then converted to litres for display. The
// same conversion has to be applied when the spinners are refreshed in _update_map_editor.
void GameUiEditor::add_fuel_spinners(Control& parent) {
  auto add = [&](const char* caption, const char* name, const char* key, int fallback) {
    add_label(parent, caption, Toy::T_CAPTION, Toy::WARM_WHITE, false);
    int gallons = std::clamp(static_cast<int>(json::get_int(_current_map, key, fallback)), 0, 999);
    const auto& range = EditorForm::FUEL_RANGE;
    auto* spin = parent.add_child(std::make_unique<EditorSpinField>(
        name, range.min, range.max, range.step, EditorForm::litres(gallons), _mobile));
    // The balance line is added after the spinners. Until it exists, update_balance_summary finds
    // no label and does nothing.
    spin->value_changed.connect_forever([this](int) { update_balance_summary(); });
    return spin;
  };
  _fuel_input =
      NodeRef<EditorSpinField>(add("FUEL_EDITOR_INITIAL", "EditorFuelInput", "initial_fuel", 5));
  _fuel_value_input =
      NodeRef<EditorSpinField>(add("FUEL_EDITOR_REFILL", "EditorFuelValueInput", "fuel_value", 1));
}

void GameUiEditor::add_seconds_spinner(Control& parent) {
  add_label(parent, "TEMPO LIMITE (s)", Toy::T_CAPTION, Toy::WARM_WHITE, false);
  // Kept between one second and one hour, the same limits _update_map_editor applies, so that
  // building and refreshing show the same value.
  int seconds = std::clamp(static_cast<int>(json::get_int(_current_map, "seconds", 90)), 1, 3600);
  const auto& range = EditorForm::SECONDS_RANGE;
  auto* spin = parent.add_child(std::make_unique<EditorSpinField>(
      "EditorSecondsInput", range.min, range.max, range.step, seconds, _mobile));
  spin->value_changed.connect_forever([this](int) { update_balance_summary(); });
  _seconds_input = NodeRef<EditorSpinField>(spin);
}

// Goes after the fuel and time spinners: its first text is worked out from the payload, which
// reads their values.
void GameUiEditor::add_balance_line(Control& parent) {
  Label* line = add_label(parent, "", Toy::T_CAPTION, GameUiContext::MUTED, false);
  line->set_name("EditorBalance");
  line->set_auto_translate(false);
  _balance_label = NodeRef<Label>(line);
  update_balance_summary();
}

// The list may leave some levels out, so each item carries the level's index as its id. If levels
// 0 and 3 are offered, the second item has position 1 but id 3, and it is the id that gets sent.
void GameUiEditor::add_template_block(Control& parent, bool count_in_heading) {
  std::vector<int> offered = _available_editor_template_indices();
  if (count_in_heading) {
    Label* h = heading(parent, "", false);
    // The text is translated and then filled with the count here, so the label must not try to
    // translate the finished string again.
    h->set_auto_translate(false);
    h->set_text(
        text::fill(ui::tr("MAPAS DE REFERÊNCIA · %d"), {static_cast<int64_t>(offered.size())}));
  } else {
    heading(parent, "USAR UMA FASE COMO BASE", false);
  }
  auto* picker = parent.make_child<EditorPicker>("EditorTemplatePicker");
  picker->set_auto_translate(false);
  picker->menu()->set_auto_translate(false);
  for (int index : offered)
    picker->add_item_with_id(EditorForm::template_label(_ctx.editor_template_levels, index), index);
  _template_picker = NodeRef<EditorPicker>(picker);
  action(
      parent, "USAR COMO MODELO", "soft",
      [this] {
        // Nothing is sent when the picker is gone or its selected id is negative.
        EditorPicker* p = _template_picker.get();
        if (p && p->selected_id() >= 0) _ctx.editor_template_requested.emit(p->selected_id());
      },
      "EditorUseTemplate");
}

// The picker's reference is stored early because the open button's handler and
// populate_saved_picker both reach it through the member.
void GameUiEditor::add_saved_block(Control& parent, bool mobile) {
  heading(parent, mobile ? "ESCOLHER UM MAPA SALVO" : "MAPAS SALVOS", false);
  auto* picker = parent.make_child<EditorPicker>("EditorSavedPicker");
  picker->set_auto_translate(false);
  picker->menu()->set_auto_translate(false);
  _saved_picker = NodeRef<EditorPicker>(picker);
  auto open = [this] {
    EditorPicker* p = _saved_picker.get();
    // With no saved maps the picker still holds one item, the placeholder. Checking the list
    // itself keeps that text from being sent as a map's name.
    if (!p || _saved_maps.empty() || p->item_count() == 0) return;
    // A negative position, meaning no selection, is raised to 0, so the first map is opened.
    int index = std::max(0, p->selected());
    _ctx.editor_load_requested.emit(p->item_text(index));
  };
  Control* holder = &parent;
  if (mobile) holder = row(parent, "EditorOpenRow", 6);
  _load_button = NodeRef<Button>(
      action(*holder, mobile ? "ABRIR" : "ABRIR MAPA", "soft", open, "EditorOpenMap"));
  action(
      *holder, "NOVO MAPA", mobile ? "primary" : "soft", [this] { _ctx.editor_requested.emit(); },
      "EditorNewMap");
  // Comes last because it also enables or disables the open button, which has to exist by then.
  populate_saved_picker(_saved_maps);
}

// Adds an empty column and hands it to _publish, which fills it with the controls for either the
// maps or the files section.
void GameUiEditor::add_campaign_slot(Control& parent, bool files) {
  auto* slot = parent.make_child<VBoxContainer>("EditorCampaignSlot");
  slot->add_theme_constant_override("separation", 8);
  slot->set_h_size_flags(SIZE_EXPAND_FILL);
  if (files) {
    _publish.build_files_slot(*slot, _mobile);
  } else {
    _publish.build_maps_slot(*slot, _mobile);
  }
}

// A button is made only if its opener is set while the screen is being built; an opener set later
// shows up after the next full build.
void GameUiEditor::add_overlay_shortcuts(Control& parent, bool traffic, bool tips) {
  if (traffic && _overlays.traffic) {
    action(
        parent, "AT_TRAFFIC_TITLE", "secondary",
        [this] {
          // Checked again on the press, since the handlers can be replaced while the button
          // exists. The traffic panel also needs the commit handler. The payload is taken now, so
          // it holds the latest form values.
          if (_ctx.screen == SCREEN && _commit_traffic && _overlays.traffic)
            _overlays.traffic(_editor_payload(_current_map));
        },
        "EditorTrafficShortcut");
  }
  if (tips && _overlays.tips) {
    action(
        parent, "Dicas da fase", "secondary",
        [this] {
          if (_ctx.screen == SCREEN && _overlays.tips)
            _overlays.tips(_editor_payload(_current_map));
        },
        "PhaseTipsShortcut");
  }
}

Control* GameUiEditor::add_board_grid(Control& parent) {
  TouchScroll* scroll = parent.add_child(_ctx._touch_scroll());
  scroll->set_name("EditorGridScroll");
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* center = scroll->make_child<CenterContainer>("EditorGridCenter");
  center->set_h_size_flags(SIZE_EXPAND_FILL);
  center->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* grid = center->make_child<GridContainer>("EditorGrid");
  const int gap =
      static_cast<int>(_mobile ? EditorForm::MOBILE_GRID_GAP : EditorForm::DESKTOP_GRID_GAP);
  grid->add_theme_constant_override("h_separation", gap);
  grid->add_theme_constant_override("v_separation", gap);
  // _populate_editor_grid works on the member, so it must be set before that call or no cells are
  // made.
  _grid = NodeRef<GridContainer>(grid);
  _populate_editor_grid(_current_map);
  return scroll;
}

// ---------------------------------------------------------------- desktop

void GameUiEditor::build_desktop(const std::string& message) {
  // Top bar: the title, then the buttons at their captions' widths; a line too narrow for them
  // all sends the last ones to a second line.
  PanelContainer* bar = dark_panel(Vec2(0.02f, 0.02f), Vec2(0.98f, 0.13f), "EditorTopBar");
  _top_bar = NodeRef<PanelContainer>(bar);
  auto* top = bar->make_child<FlowContainer>("EditorTopRow");
  top->add_theme_constant_override("h_separation", 10);
  top->add_theme_constant_override("v_separation", 6);
  top->set_h_size_flags(SIZE_EXPAND_FILL);
  top->set_v_size_flags(SIZE_SHRINK_CENTER);
  Label* title = add_label(*top, "COMP_ATELIER", Toy::T_HEADING, Toy::WARM_WHITE, true, false);
  title->set_name("EditorTitle");
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  _title_label = NodeRef<Label>(title);
  // Keeps a button at its own width instead of sharing out the line, and records it so that
  // fit_desktop_top_bar can restyle it when the window changes.
  auto fixed = [this](Button* b) {
    b->set_h_size_flags(SIZE_FILL);
    b->set_v_size_flags(SIZE_SHRINK_CENTER);
    b->set_clip_text(false);
    if (auto* fit = dynamic_cast<EditorFitButton*>(b))
      _top_buttons.emplace_back(NodeRef<EditorFitButton>(fit));
  };
  add_overlay_shortcuts(*top, false, true);
  // At this point the row holds the title and, if its opener is set, the tips button. Running this
  // loop after the buttons below were added would record them twice.
  for (Node* child : top->children()) {
    if (auto* b = dynamic_cast<Button*>(child)) fixed(b);
  }
  // The payload is built inside the handler, so it carries what the fields hold at the press and
  // not what they held when the screen was built.
  fixed(action(
      *top, "SALVAR", "soft",
      [this] { _ctx.editor_save_requested.emit(_editor_payload(_current_map)); }, "EditorSave"));
  fixed(action(
      *top, "TESTAR ROTA", "primary",
      [this] { _ctx.editor_play_requested.emit(_editor_payload(_current_map)); }, "EditorPlay"));
  fixed(action(
      *top, "SAIR", "soft", [this] { _ctx.editor_closed.emit(); }, "EditorExit"));
  // The bar grows when its buttons wrap to a second line, which can happen without a call to
  // fit_desktop_top_bar; the panels have to follow then as well.
  bar->resized.connect_forever([this] { keep_panels_under_top_bar(); });

  // Drawer.
  PanelContainer* drawer_panel = dark_panel(Vec2(0.02f, 0.16f), Vec2(0.29f, 0.97f), "EditorDrawer");
  _drawer_panel = NodeRef<PanelContainer>(drawer_panel);
  auto* drawer = drawer_panel->make_child<VBoxContainer>("EditorDrawerColumn");
  drawer->add_theme_constant_override("separation", 8);
  // The references taken from this list below rely on build_sections returning a column for each
  // of the three tabs.
  std::vector<VBoxContainer*> s = build_sections(*drawer);

  VBoxContainer& edit = *s[TAB_EDIT];
  add_overlay_shortcuts(edit, true, false);
  add_catalog_search(edit, "BIBLIOTECA 3D · PEÇAS POR CATEGORIA");
  add_category_picker(edit);
  add_tool_preview(edit);
  add_catalog_view_switch(edit, false);
  add_palette(edit);

  VBoxContainer& maps = *s[TAB_MAPS];
  heading(maps, "MAPA");
  add_name_field(maps);
  add_environment_picker(maps);
  add_size_spinners(maps, true);
  heading(maps, "BALANCEAMENTO DO MAPA");
  add_label(maps, "Valores salvos individualmente neste mapa.", Toy::T_CAPTION, Toy::WARM_WHITE,
            false);
  add_fuel_spinners(maps);
  add_seconds_spinner(maps);
  add_balance_line(maps);
  action(
      maps, "APLICAR TAMANHO", "soft",
      [this] {
        // Both spinners are needed for a size; if either is gone, no request is sent.
        if (!_rows_input || !_cols_input) return;
        // The new size goes as separate arguments because _editor_payload doesn't read the size
        // spinners.
        _ctx.editor_resize_requested.emit(_rows_input->value(), _cols_input->value(),
                                          _editor_payload(_current_map));
      },
      "EditorApplySize");
  add_template_block(maps, true);
  add_saved_block(maps, false);
  add_campaign_slot(maps, false);
  action(
      maps, "DUPLICAR MAPA", "soft",
      [this] { _ctx.editor_duplicate_requested.emit(_editor_payload(_current_map)); },
      "EditorDuplicate");

  VBoxContainer& files = *s[TAB_FILES];
  heading(files, "SALVE OU COMPARTILHE SEU MAPA");
  action(
      files, "EXPORTAR JSON…", "soft",
      [this] { _ctx.editor_export_requested.emit(_editor_payload(_current_map)); }, "EditorExport");
  action(
      files, "IMPORTAR JSON…", "soft", [this] { _ctx.editor_import_requested.emit(); },
      "EditorImport");
  add_campaign_slot(files, true);
  // Added to the drawer and not to a section, so the status stays visible under whichever tab is
  // open.
  add_status(*drawer, message);

  // Board panel.
  PanelContainer* board = dark_panel(Vec2(0.71f, 0.23f), Vec2(0.98f, 0.82f), "EditorBoardPanel");
  // The panel starts at 0.71 of the width and the drawer ends at 0.29, so both sides take the
  // share named by DESKTOP_SIDE_ROOM. Change them together, or the 3D board will be framed for the
  // wrong gap.
  _board_panel = NodeRef<PanelContainer>(board);
  auto* column = board->make_child<VBoxContainer>("EditorBoardColumn");
  column->add_theme_constant_override("separation", 8);
  heading(*column, "CAMADAS DO TABULEIRO");
  add_history_buttons(*column);
  add_board_grid(*column);
  Label* legend = add_label(*column, "ESTRADA · BOSQUE · ÁGUA · ROCHA · CASA · ITEM",
                            Toy::T_CAPTION, Toy::WARM_WHITE, false);
  legend->set_name("EditorLegend");
  legend->set_horizontal_alignment(HAlign::CENTER);
  // Called once the drawer and the board panel exist, because it ends by pushing them below the
  // bar.
  fit_desktop_top_bar();
  // The board frames the map in the gap between the drawer and the board panel.
  _ctx.map_side_hud_requested.emit(DESKTOP_SIDE_ROOM);
}

void GameUiEditor::fit_desktop_top_bar() {
  PanelContainer* bar = _top_bar.get();
  if (!bar) return;
  // The bar's share of the height holds the nominal 42 px buttons from about 600 px up; below
  // that the bar takes its compact look instead of running into the drawer.
  const Vec2 size = _ctx._layout_viewport_size();
  // The bar takes 0.11 of the height. At 600 px that is 66 px, just enough for a 42 px button and
  // two margins of 12. The compact look needs 36 + 2 × 6 = 48 px.
  const bool compact = size.y < SHORT_DESKTOP_HEIGHT;
  auto box = GameUiContext::_round_style(PANEL_FILL, 18, Toy::PETROL_500, 2);
  box->set_content_margin_all(compact ? 6 : 12);
  // The side margins stay at 12 in both looks; only the top and bottom ones shrink.
  box->set_content_margin(SIDE_LEFT, 12);
  box->set_content_margin(SIDE_RIGHT, 12);
  bar->add_theme_stylebox_override("panel", box);
  if (Label* title = _title_label.get())
    title->add_theme_font_size_override("font_size", compact ? Toy::T_BODY : Toy::T_HEADING);
  for (const auto& ref : _top_buttons) {
    EditorFitButton* b = ref.get();
    if (!b) continue;
    // The colour kind is worked out from the button's name, since style needs it again each time.
    // A button renamed in build_desktop would lose its colour here.
    const std::string kind = b->name() == "EditorPlay"          ? "primary"
                             : b->name() == "PhaseTipsShortcut" ? "secondary"
                                                                : "soft";
    if (compact) {
      b->style(kind, 13, 36, 10, true);
    } else {
      b->style(kind, 14, 42, 12);
    }
  }
  keep_panels_under_top_bar();
}

// Pushes each side panel down by as much as the bar reaches past the panel's own top, and returns
// it to its place when the bar shrinks again.
void GameUiEditor::keep_panels_under_top_bar() {
  PanelContainer* bar = _top_bar.get();
  if (!bar) return;
  const float height = _ctx._layout_viewport_size().y;
  // The bar's real bottom edge plus a gap of 8 px, taken from its present size because wrapped
  // buttons make it taller than its anchors say.
  const float below = bar->position().y + bar->size().y + 8;
  for (PanelContainer* panel : {_drawer_panel.get(), _board_panel.get()}) {
    if (!panel) continue;
    const float top = panel->anchor(SIDE_TOP) * height;
    // With a height of 800, a two-line bar 114 px tall ends at 130, so below is 138. The drawer's
    // top is at 128 and moves down by 10; the board panel's is at 184 and stays, as a negative
    // difference counts as 0.
    const float push = std::max(0.0f, std::ceil(below - top));
    // The offset is written only when it changes, so repeated resize events don't set off needless
    // layout work.
    if (panel->offset(SIDE_TOP) != push) panel->set_offset(SIDE_TOP, push);
  }
}

// ---------------------------------------------------------------- mobile

void GameUiEditor::build_mobile(const std::string& message) {
  const Vec2 size = _ctx._layout_viewport_size();
  // Header: a fixed strip.
  PanelContainer* header =
      dark_panel(Vec2(0.025f, HEADER_TOP), Vec2(0.975f, HEADER_TOP), "EditorHeader");
  // Top and bottom are anchored at the same height, so this offset alone sets the strip's height,
  // whatever the screen's size.
  header->set_offset(SIDE_BOTTOM, HEADER_HEIGHT);
  // Two rows of HEADER_ROW px inside the strip's 98 px, so the header never grows into the
  // panels under it.
  auto header_box = GameUiContext::_round_style(PANEL_FILL, 18, Toy::PETROL_500, 2);
  header_box->set_content_margin_all(10);
  // What is left after two rows of 42 and the 4 px between them is halved: (98 - 84 - 4) / 2 = 5
  // px above and below. The row separation set further down must stay at 4 for this to add up.
  header_box->set_content_margin(SIDE_TOP, (HEADER_HEIGHT - 2 * HEADER_ROW - 4) / 2);
  header_box->set_content_margin(SIDE_BOTTOM, (HEADER_HEIGHT - 2 * HEADER_ROW - 4) / 2);
  header->add_theme_stylebox_override("panel", header_box);
  auto* lines = header->make_child<VBoxContainer>("EditorHeaderRows");
  lines->add_theme_constant_override("separation", 4);
  auto* first = row(*lines, "EditorHeaderFirst", 6);
  Label* title = add_label(*first, "COMP_ATELIER", 17, Toy::WARM_WHITE, true, false);
  title->set_name("EditorTitle");
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  // On a narrow phone the title gives way first: it may shrink to 40 px and end in an ellipsis,
  // while the buttons beside it keep their captions whole.
  title->set_ellipsis(true);
  title->set_custom_minimum_size(Vec2(40, 0));
  auto compact = [this](Control& parent, const char* text, const char* kind,
                        std::function<void()> act, const char* name) {
    EditorFitButton* b = action(parent, text, kind, std::move(act), name);
    // Restyled because action gives mobile buttons a height of 48, which is more than a header row
    // holds.
    b->style(kind, 13, HEADER_ROW, 8, true);
    b->set_h_size_flags(SIZE_FILL);
    b->set_clip_text(false);
    return b;
  };
  compact(
      *first, "SALVAR", "soft",
      [this] { _ctx.editor_save_requested.emit(_editor_payload(_current_map)); }, "EditorSave");
  compact(
      *first, "TESTAR", "primary",
      [this] { _ctx.editor_play_requested.emit(_editor_payload(_current_map)); }, "EditorPlay");
  compact(
      *first, "SAIR", "soft", [this] { _ctx.editor_closed.emit(); }, "EditorExit");
  auto* second = row(*lines, "EditorHeaderSecond", 6);
  add_name_field(*second);
  // add_name_field asks for 44 px on mobile; the header's second row has only 42, so the minimum
  // is lowered here.
  if (LineEdit* name = _name_input.get()) name->set_custom_minimum_size(Vec2(120, HEADER_ROW));
  add_overlay_shortcuts(*second, false, true);
  // The tips button exists only if its opener was set, so the search may find nothing and the
  // restyling is then skipped.
  if (auto* tips = dynamic_cast<EditorFitButton*>(second->find_child("PhaseTipsShortcut")))
    tips->style("secondary", 13, HEADER_ROW, 8, true);

  // Board panel and drawer.
  const float band = HEADER_TOP * size.y + BELOW_HEADER;
  PanelContainer* board =
      _landscape ? dark_panel(Vec2(0.025f, 0), Vec2(0.53f, 0.985f), "EditorBoardPanel")
                 : dark_panel(Vec2(0.025f, 0), Vec2(0.975f, 0.55f), "EditorBoardPanel");
  // The panel's top anchor is 0, so the offset is its distance from the top of the screen. That
  // keeps it clear of the header, whose height is fixed in pixels and doesn't scale.
  board->set_offset(SIDE_TOP, band);
  auto* column = board->make_child<VBoxContainer>("EditorBoardColumn");
  column->add_theme_constant_override("separation", 6);
  auto* head = row(*column, "EditorBoardHead", 6);
  heading(*head, "TABULEIRO");
  Label* dims = head->add_child(Toy::label("", Toy::T_LABEL, Toy::WARM_WHITE, true, false));
  dims->set_name("EditorDimensions");
  dims->set_auto_translate(false);
  dims->set_text(text::fill("%d \u00d7 %d", {json::get_int(_current_map, "rows", 5),
                                             json::get_int(_current_map, "cols", 5)}));
  // Kept so that _update_map_editor can rewrite the size after a resize without building the
  // header again.
  _dimensions_label = NodeRef<Label>(dims);
  add_history_buttons(*column);
  add_board_grid(*column);
  Label* legend = add_label(*column, "Toque numa casa para colocar a peça selecionada",
                            Toy::T_CAPTION, Toy::WARM_WHITE, false);
  legend->set_name("EditorLegend");
  legend->set_horizontal_alignment(HAlign::CENTER);

  PanelContainer* drawer_panel =
      _landscape ? dark_panel(Vec2(0.545f, 0), Vec2(0.975f, 0.985f), "EditorDrawer")
                 : dark_panel(Vec2(0.025f, 0.565f), Vec2(0.975f, 0.985f), "EditorDrawer");
  // In landscape the drawer stands beside the board and must start below the header too. In
  // portrait it begins at 0.565 of the height, under the board panel that ends at 0.55, so it
  // needs no offset.
  if (_landscape) drawer_panel->set_offset(SIDE_TOP, band);
  auto* drawer = drawer_panel->make_child<VBoxContainer>("EditorDrawerColumn");
  drawer->add_theme_constant_override("separation", 6);
  std::vector<VBoxContainer*> s = build_sections(*drawer);

  VBoxContainer& edit = *s[TAB_EDIT];
  add_overlay_shortcuts(edit, true, false);
  add_catalog_search(edit, "CATEGORIA DE PEÇAS");
  // On the phone the category picker and the view switch share a line to save height; the desktop
  // drawer gives each its own.
  auto* pick = row(edit, "EditorCategoryRow", 6);
  add_category_picker(*pick);
  add_catalog_view_switch(*pick, true);
  // The phone's edit section gets this line of text in the place where the desktop drawer adds a
  // tool preview. It starts empty and is filled through _tool_caption.
  Label* caption = add_label(edit, "", Toy::T_LABEL, Toy::WARM_WHITE, true, false);
  caption->set_name("EditorToolPreviewLabel");
  caption->set_auto_translate(false);
  caption->set_ellipsis(true);
  _tool_caption = NodeRef<Label>(caption);
  add_palette(edit);

  VBoxContainer& maps = *s[TAB_MAPS];
  add_saved_block(maps, true);
  add_campaign_slot(maps, false);
  action(
      maps, "DUPLICAR MAPA", "soft",
      [this] { _ctx.editor_duplicate_requested.emit(_editor_payload(_current_map)); },
      "EditorDuplicate");
  add_template_block(maps, false);
  heading(maps, "PERSONALIZAR MAPA");
  add_environment_picker(maps);
  // Without captions, so the two spinners sit on one line with a × between them where the width
  // allows it.
  add_size_spinners(maps, false);
  action(
      maps, "APLICAR TAMANHO", "primary",
      [this] {
        // The same check as on the desktop: both spinners must still exist before a size is
        // requested.
        if (!_rows_input || !_cols_input) return;
        _ctx.editor_resize_requested.emit(_rows_input->value(), _cols_input->value(),
                                          _editor_payload(_current_map));
      },
      "EditorApplySize");
  add_fuel_spinners(maps);
  heading(maps, "CRONÓMETRO");
  add_seconds_spinner(maps);
  // Follows the fuel and time spinners, as on the desktop, so that its first summary already
  // counts their values.
  add_balance_line(maps);

  VBoxContainer& files = *s[TAB_FILES];
  heading(files, "SALVE OU COMPARTILHE SEU MAPA");
  // Two by two while every caption fits its half; one column when a long language needs it.
  auto* grid = files.add_child(std::make_unique<EditorButtonGrid>("EditorFileButtons", 2));
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  grid->add_theme_constant_override("h_separation", 6);
  grid->add_theme_constant_override("v_separation", 6);
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  // Saving and testing are offered here as well as in the header. They send the same requests
  // under different control names, so a search by name can tell the two apart.
  action(
      *grid, "SALVAR MAPA", "primary",
      [this] { _ctx.editor_save_requested.emit(_editor_payload(_current_map)); }, "EditorSaveMap");
  action(
      *grid, "EXPORTAR JSON", "soft",
      [this] { _ctx.editor_export_requested.emit(_editor_payload(_current_map)); }, "EditorExport");
  action(
      *grid, "IMPORTAR JSON", "soft", [this] { _ctx.editor_import_requested.emit(); },
      "EditorImport");
  action(
      *grid, "TESTAR ROTA", "primary",
      [this] { _ctx.editor_play_requested.emit(_editor_payload(_current_map)); },
      "EditorPlayRoute");
  add_campaign_slot(files, true);
  // Sends the same notification as the header's exit button, so leaving works alike from both
  // places.
  action(
      files, "VOLTAR AO MENU", "soft", [this] { _ctx.editor_closed.emit(); }, "EditorBackHome");
  // Placed below the sections in the drawer, so messages can be read from any tab. On a rebuild
  // the message passed in is the one the old screen was showing.
  add_status(*drawer, message);
}

}  // namespace velmor
