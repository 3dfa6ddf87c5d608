#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class EditorPicker;
class GameUiContext;
class TouchScroll;

namespace ui {
class Control;
class Label;
class Button;
class VBoxContainer;
}  // namespace ui

// The atelier's traffic overlay: the author lays out the map's playable vehicles (fixed
// circuits that share the simulation clock and can hit the van) and its decorative ones (loops
// that only animate). It works on a private copy of both lists, picks waypoints on a small grid
// of the board, checks the whole copy after every change and hands back only the groups that
// changed; the map itself changes only through the commit callback.
class TrafficPanel {
 public:
  using DrawSheet = std::function<ui::VBoxContainer*()>;
  using Commit = std::function<void(const Json& changes)>;
  using Close = std::function<void()>;
  using MakeScroll = std::function<std::unique_ptr<TouchScroll>()>;

  static constexpr int MAX_PACE = 8;
  static constexpr int MAX_STOP_BEATS = 32;
  static constexpr int DEFAULT_STOP_BEATS = 4;
  static constexpr double MAX_OFFSET = 3600;
  static constexpr double MIN_SPEED = 0.05, MAX_SPEED = 4.0;
  static constexpr double MAX_PHASE = 225;
  // Below this layout width the actions stand one above the other.
  static constexpr float NARROW_BELOW = 520;

  explicit TrafficPanel(GameUiContext& context);
  ~TrafficPanel();

  void open(const Json& level, DrawSheet draw_sheet, Commit commit, Close close,
            MakeScroll make_scroll);

  // "B3" for row 1, column 2.
  static std::string cell_name(int row, int col);

  // ---- what the controls do (the tests drive them too)
  void show_group(bool decorative);
  void select(int index);
  void add_vehicle();
  void remove_vehicle();
  void press_cell(int row, int col);
  void pop_waypoint();
  void clear_route();
  void set_kind(const std::string& kind);
  void set_pace(int beats);
  void set_offset(double beats);
  // Item 0 is "no stop", item i the i-th cell of the circuit.
  void choose_stop(int item);
  void set_wait(int beats);
  void set_speed(double cells_per_second);
  void set_phase(double cells);
  void set_reverse(bool reverse);
  void apply();
  void cancel();

  // ---- state
  bool editing_decorative() const { return _editing_decorative; }
  int selected() const { return _selected; }
  const std::vector<Json>& playable() const { return _playable; }
  const std::vector<Json>& decorative() const { return _decorative; }
  bool copy_valid() const;
  // The stop picker's item for the shown playable vehicle.
  int stop_item() const;

 private:
  std::vector<Json>& group() { return _editing_decorative ? _decorative : _playable; }
  const std::vector<Json>& group() const { return _editing_decorative ? _decorative : _playable; }
  Json* shown();
  int limit() const;
  void route_changed();
  void redraw();
  void refresh_status();
  void draw_vehicle(ui::VBoxContainer& column, ui::VBoxContainer& route_column, Json& vehicle);
  void draw_cells(ui::VBoxContainer& column, const Json& vehicle);
  void draw_stop(ui::VBoxContainer& column, const Json& vehicle);
  std::string vehicle_label(size_t index) const;
  ui::Button* button(ui::Control& parent, const std::string& text, const std::string& kind,
                     std::function<void()> act, const std::string& name);

  GameUiContext& _ctx;
  Json _level = Json::object();
  std::vector<Json> _playable, _decorative;
  bool _editing_decorative = false;
  int _selected = -1;
  std::vector<Json> _stop_cells;
  float _scroll_position = 0, _grid_position = 0;
  bool _restore_scroll = false;
  DrawSheet _draw_sheet;
  Commit _commit;
  Close _close;
  MakeScroll _make_scroll;

  NodeRef<ui::Label> _status;
  NodeRef<ui::Button> _apply;
  NodeRef<EditorPicker> _vehicle_picker;
  NodeRef<TouchScroll> _fields, _grid;
};

}  // namespace velmor
