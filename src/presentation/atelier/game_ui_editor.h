#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture.h"
#include "presentation/atelier/editor_fit_button.h"
#include "presentation/atelier/editor_publish_controls.h"
#include "presentation/atelier/editor_tip_editor.h"
#include "presentation/atelier/editor_traffic_panel.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class EditorCampaignPanel;
class EditorPicker;
class EditorSheets;
class EditorSpinField;
class EditorToolPreview;
class GameUiContext;

namespace ui {
class Button;
class Control;
class GridContainer;
class Label;
class LineEdit;
class PanelContainer;
class VBoxContainer;
}  // namespace ui

// The game UI's atelier part: the editor screen ("editor"). The atelier's controller owns the
// map and presents it after every change (show_map_editor); the screen keeps a copy, refreshes
// its fields and the board grid's cells in place, and answers every player action with one of
// the context's editor notifications carrying the editor payload (the copy with the form's
// values written in). It is built in a desktop layout (a top bar, a drawer with three sections
// on the left, the board grid on the right and the 3D board showing between them) or a mobile
// one (header, board panel and drawer sharing the screen), and rebuilt whole only when the
// layout class or the phone's orientation changes. The active tool, the palette's view and the
// undo availability outlive the screen.
//
// The traffic panel and the phase-tip editor are overlays of their own on the game UI's single
// sheet (set_overlays may replace their openers); the campaign's publishing controls go into
// the "EditorCampaignSlot" columns of the MAPAS and ARQUIVOS sections, and the campaign
// organiser is a modal panel over the whole screen.
class GameUiEditor final : public ScreenPart {
 public:
  using TrafficCommit = std::function<void(const Json& draft)>;
  struct Overlays {
    std::function<void(const Json& payload)> traffic;  // opens the traffic panel
    std::function<void(const Json& payload)> tips;     // opens the phase-tip editor
    std::function<bool()> open;                        // one of them shows
  };

  static constexpr const char* SCREEN = "editor";
  static constexpr int TAB_EDIT = 0, TAB_MAPS = 1, TAB_FILES = 2;

  GameUiEditor(GameUiContext& context, EditorSheets& sheets);
  ~GameUiEditor() override;

  // ---- what the atelier's controller calls
  void show_map_editor(const Json& map_data, const std::vector<std::string>& saved_maps = {},
                       const std::string& message = "");
  void set_editor_history_available(bool can_undo, bool can_redo);
  void request_editor_history(bool redo);
  void set_editor_publish_status(const std::string& message);
  void set_editor_traffic_handler(TrafficCommit commit) { _commit_traffic = std::move(commit); }
  void set_overlays(Overlays overlays) { _overlays = std::move(overlays); }
  // The campaign controls (empty callbacks withdraw them) and the organiser panel.
  void set_editor_campaign_publish(EditorPublishControls::Publish publish, bool pending,
                                   EditorPublishControls::AdoptSaved adopt_saved = {},
                                   const std::string& target = "");
  void set_editor_campaign_organizer(EditorPublishControls::Organise organise, bool busy = false);
  // Opens the organiser over the editor; false off the editor or while one is open.
  bool open_campaign_organizer(std::function<Json()> load_snapshot,
                               std::function<void(const std::string&, const std::string&, int64_t,
                                                  const Json&, std::function<void(const Json&)>)>
                                   submit,
                               const std::string& draft_name, const std::string& initial_id);
  bool campaign_organizer_open() const;
  void close_campaign_organizer();
  EditorCampaignPanel* campaign_organizer() const;
  void _confirm_campaign_publish(bool tips_only = false) {
    _publish._confirm_campaign_publish(tips_only);
  }
  void _open_traffic_panel();
  void _open_tip_editor();
  EditorPublishControls& publish_controls() { return _publish; }
  TrafficPanel& traffic_panel() { return _traffic; }
  EditorTipEditor& tip_editor() { return _tips; }

  // ---- the part
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

  // ---- state
  const std::string& active_editor_tool_id() const { return _active_tool; }
  const Json& editor_current_map() const { return _current_map; }
  bool editor_mobile_layout() const { return _mobile; }
  bool editor_landscape() const { return _landscape; }
  int editor_tab() const { return _tab; }
  const std::string& catalog_category() const { return _catalog_category; }
  const std::string& catalog_search_query() const { return _search_query; }
  bool catalog_search_open() const { return _search_open; }
  bool catalog_grid_mode() const { return _catalog_grid_mode; }
  const std::vector<std::string>& editor_palette_tool_ids() const { return _palette_ids; }
  const std::vector<ui::Button*>& editor_grid_buttons() const { return _grid_buttons; }
  ui::GridContainer* editor_grid_control() const { return _grid.get(); }
  EditorToolPreview* editor_tool_preview() const { return _preview.get(); }
  // How many grid cells were created and restyled since the screen was built (the refresh's
  // cost, for the tests and the benchmark).
  int grid_cells_created() const { return _cells_created; }
  int grid_cells_restyled() const { return _cells_restyled; }

  // ---- operations the screen's controls and shortcuts use
  Json _editor_payload(const Json& map_data, bool apply_environment = true) const;
  void _on_editor_category_selected(int index);
  void _select_tool(const std::string& tool_id);
  void _populate_editor_palette(const std::string& category);
  void _update_palette_selection();
  void _update_catalog_search(const std::string& query);
  void _set_catalog_search_open(bool open);
  void _set_catalog_view(bool grid);
  void _sync_catalog_grid_columns();
  void _select_editor_section(int index, bool clicked = false);
  void _update_map_editor(const Json& map_data, const std::vector<std::string>& saved_maps,
                          const std::string& message);
  void _populate_editor_grid(const Json& map_data);
  void _reflow_editor_layout();
  std::vector<int> _available_editor_template_indices() const;

 private:
  // ---- building (game_ui_editor_layout.cpp)
  void build_desktop(const std::string& message);
  void build_mobile(const std::string& message);
  // The desktop top bar's look for the window as it is now: the nominal look while the bar's
  // share of the height holds it, a compact one on short windows.
  void fit_desktop_top_bar();
  // Keeps the drawer and the board panel under the top bar when it grows (short windows, a
  // second line of buttons).
  void keep_panels_under_top_bar();
  std::vector<ui::VBoxContainer*> build_sections(ui::Control& drawer);
  ui::PanelContainer* dark_panel(ui::Vec2 from, ui::Vec2 to, const std::string& name);
  ui::Label* heading(ui::Control& parent, const std::string& text, bool small = false);
  EditorFitButton* action(ui::Control& parent, const std::string& text, const std::string& kind,
                          std::function<void()> act, const std::string& name = "");
  void add_name_field(ui::Control& parent);
  void add_environment_picker(ui::Control& parent);
  void add_size_spinners(ui::Control& parent, bool captions);
  void add_fuel_spinners(ui::Control& parent);
  void add_seconds_spinner(ui::Control& parent);
  void add_balance_line(ui::Control& parent);
  void add_template_block(ui::Control& parent, bool count_in_heading);
  void add_saved_block(ui::Control& parent, bool mobile);
  void add_history_buttons(ui::Control& parent);
  void add_status(ui::Control& parent, const std::string& message);
  void add_overlay_shortcuts(ui::Control& parent, bool traffic, bool tips);
  ui::Control* add_board_grid(ui::Control& parent);
  void add_campaign_slot(ui::Control& parent, bool files);
  // ---- the palette (game_ui_editor_palette.cpp)
  void add_catalog_search(ui::Control& parent, const std::string& caption);
  void add_category_picker(ui::Control& parent);
  void add_catalog_view_switch(ui::Control& parent, bool compact);
  void add_palette(ui::Control& parent);
  void add_tool_preview(ui::Control& parent);
  void style_catalog_view_switch();
  ui::Button* make_tile(const std::string& tool_id, float width);
  // ---- the grid (game_ui_editor_grid.cpp)
  void style_cell(ui::Button& button, const Json& map, int row, int col);
  // ---- refresh (game_ui_editor.cpp)
  void populate_saved_picker(const std::vector<std::string>& saved_maps);
  void update_history_buttons();
  void update_balance_summary();
  void select_environment(const Json& map);
  bool text_field_focused() const;

  GameUiContext& _ctx;
  EditorSheets& _sheets;
  Overlays _overlays;
  TrafficCommit _commit_traffic;
  EditorPublishControls _publish;
  TrafficPanel _traffic;
  EditorTipEditor _tips;
  NodeRef<EditorCampaignPanel> _organizer;

  // The map last shown and what came with it.
  Json _current_map = Json::object();
  std::vector<std::string> _saved_maps;
  int _tab = TAB_EDIT;
  bool _mobile = false;
  bool _landscape = false;
  bool _rebuilding = false;
  bool _can_undo = false, _can_redo = false;

  // The palette; outlives the screen.
  std::string _active_tool = "road";
  std::string _catalog_category;
  bool _catalog_grid_mode = true;
  std::string _search_query;
  bool _search_open = false;

  // The controls that later updates reach.
  NodeRef<ui::LineEdit> _name_input;
  NodeRef<EditorPicker> _theme_picker;
  NodeRef<EditorSpinField> _rows_input, _cols_input, _fuel_input, _fuel_value_input, _seconds_input;
  NodeRef<ui::Label> _balance_label, _status_label, _tool_caption, _dimensions_label;
  NodeRef<EditorPicker> _saved_picker, _template_picker, _category_picker;
  NodeRef<ui::Button> _load_button, _undo_button, _redo_button;
  NodeRef<ui::GridContainer> _grid, _palette;
  std::vector<ui::Button*> _grid_buttons;
  std::vector<ui::Button*> _palette_buttons;
  std::vector<std::string> _palette_ids;
  NodeRef<ui::LineEdit> _search_input;
  NodeRef<ui::Label> _search_empty;
  NodeRef<ui::Button> _search_toggle, _list_button, _grid_button;
  NodeRef<EditorToolPreview> _preview;
  std::vector<NodeRef<ui::Control>> _sections;
  std::vector<NodeRef<ui::Button>> _tabs;
  NodeRef<ui::PanelContainer> _top_bar, _drawer_panel, _board_panel;
  NodeRef<ui::Label> _title_label;
  std::vector<NodeRef<EditorFitButton>> _top_buttons;
  std::vector<int> _template_ids;
  float _cell_side = 54;

  // The three looks of a cell's fill, shared by every cell of that colour.
  struct CellLooks {
    ui::StyleBoxFlatRef normal, hover, pressed;
  };
  std::map<std::string, CellLooks> _cell_looks;
  int _cells_created = 0;
  int _cells_restyled = 0;
};

}  // namespace velmor
