// The traffic overlay: opening on a copy of the map, drawing the sheet anew after every
// structural change, the vehicle editor, the waypoint grid, the validity check and the apply.
#include "presentation/atelier/editor_traffic_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "domain/decorative_traffic.h"
#include "domain/editor_traffic.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_spin_field.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold) {
  Label* label = parent.add_child(Toy::label(text, size, color, bold, true));
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  return label;
}

HBoxContainer* row(Control& parent, const std::string& name) {
  auto* r = parent.make_child<HBoxContainer>(name);
  r->add_theme_constant_override("separation", 8);
  r->set_h_size_flags(SIZE_EXPAND_FILL);
  return r;
}

// A kind missing from the table, or an empty one, is shown as a car.
std::string kind_label(const std::string& kind) {
  for (const auto& [id, key] : EditorTraffic::LABELS) {
    if (id == kind) return ui::tr(std::string(key));
  }
  return ui::tr("AT_TRAFFIC_CAR");
}

Json cell_json(GridCell c) { return Json::array({c.row, c.col}); }

// The size and number tests come first because get would throw on another type. Entries after the
// second are ignored.
bool same_cell(const Json& a, GridCell c) {
  return a.is_array() && a.size() >= 2 && a[0].is_number() && a[1].is_number() &&
         a[0].get<int>() == c.row && a[1].get<int>() == c.col;
}

// Reads a [row, col] pair; on failure row and col keep the values the caller gave them.
bool cell_at(const Json& value, int& row, int& col) {
  if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number())
    return false;
  row = value[0].get<int>();
  col = value[1].get<int>();
  return true;
}

// A decimal typed into a field, or none while the text does not read as one.
bool read_decimal(const std::string& text, double& out) {
  std::string t = text::trim(text);
  // A decimal comma counts as a point, so "0,75" is read as "0.75".
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The whole text has to be used up, which rejects "1.5x". strtod also accepts "inf" and "nan",
  // which the finite test turns away.
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Rounds to the nearest step inside the range: 1.3 with step 0.25 is 5.2 steps, so 5, giving 1.25.
// The second clamp is needed when a bound is not a multiple of the step: with an upper bound of
// 1.15, the value 1.15 rounds to 1.25 and has to come back.
double snapped(double v, double lo, double hi, double step) {
  v = std::clamp(v, lo, hi);
  return std::clamp(std::round(v / step) * step, lo, hi);
}

// 1.5 prints as "1.50" and becomes "1.5"; 10 prints as "10.00" and becomes "10". The point stops
// the loop before it reaches the zeros of the whole part.
std::string decimal_text(double v) {
  std::string s = text::fill("%.2f", {v});
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The decorative payload: each vehicle with its waypoints replaced by the loop they make.
Json decorative_payload(const Json& level, const std::vector<Json>& vehicles) {
  Json out = Json::array();
  for (const Json& v : vehicles) {
    // The loop goes into a copy, so the panel's own list keeps the few waypoints the author
    // pressed and they stay editable.
    Json copy = v;
    Json loop = Json::array();
    for (GridCell c : EditorTraffic::circuit(level, json::get_array(v, "route")))
      loop.push_back(cell_json(c));
    copy["route"] = std::move(loop);
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace

TrafficPanel::TrafficPanel(GameUiContext& context) : _ctx(context) {}
TrafficPanel::~TrafficPanel() = default;

// Row 2, column 4 is "C5": rows are letters from A, columns count from 1. The clamp keeps the
// character a letter, so rows after the 26th all show Z.
std::string TrafficPanel::cell_name(int row, int col) {
  std::string name(1, static_cast<char>('A' + std::clamp(row, 0, 25)));
  return name + std::to_string(col + 1);
}

// ---------------------------------------------------------------- opening and groups

void TrafficPanel::open(const Json& level, DrawSheet draw_sheet, Commit commit, Close close,
                        MakeScroll make_scroll) {
  // This copy is both the map the routes are checked against and the baseline that apply compares
  // with. Anything but an object becomes an empty map, which has no rows or columns.
  _level = level.is_object() ? level : Json::object();
  _draw_sheet = std::move(draw_sheet);
  _commit = std::move(commit);
  _close = std::move(close);
  _make_scroll = std::move(make_scroll);
  // Both lists are read from _level, so it must be set first. Edits change the lists and leave
  // _level as it was.
  _playable = EditorTraffic::read(_level);
  _decorative = DecorativeTraffic::resolve(_level);
  // The decorative group opens first only when it has vehicles and the playable one has none.
  show_group(_playable.empty() && !_decorative.empty());
}

// A request for the decorative group falls back to the playable one on a map that does not allow
// it. The selection starts over at the first vehicle, or -1 in an empty group, and the scroll
// positions are dropped because they belonged to another vehicle's sheet.
void TrafficPanel::show_group(bool decorative) {
  if (decorative && !DecorativeTraffic::allowed(_level)) decorative = false;
  _editing_decorative = decorative;
  _selected = group().empty() ? -1 : 0;
  _scroll_position = _grid_position = 0;
  _restore_scroll = false;
  redraw();
}

// An index outside the group is ignored, which also covers the placeholder entry of an empty
// group.
void TrafficPanel::select(int index) {
  if (index < 0 || index >= static_cast<int>(group().size())) return;
  _selected = index;
  _scroll_position = _grid_position = 0;
  _restore_scroll = false;
  redraw();
}

// Points into the group's vector, so the pointer must not be kept across adding or removing a
// vehicle; the methods here fetch it anew. Null means that nothing is selected.
Json* TrafficPanel::shown() {
  if (_selected < 0 || _selected >= static_cast<int>(group().size())) return nullptr;
  return &group()[static_cast<size_t>(_selected)];
}

// The playable group may hold as many vehicles as the map has cells, so 48 on a 6 x 8 map. A
// missing or negative size counts as 0 and leaves no room for a vehicle.
int TrafficPanel::limit() const {
  if (_editing_decorative) return DecorativeTraffic::MAX_VEHICLES;
  return static_cast<int>(std::max<int64_t>(0, json::get_int(_level, "rows", 0)) *
                          std::max<int64_t>(0, json::get_int(_level, "cols", 0)));
}

void TrafficPanel::add_vehicle() {
  if (static_cast<int>(group().size()) >= limit()) return;
  if (_editing_decorative) {
    // A decorative vehicle always carries numbers, whereas the playable one below starts with
    // nulls, which stand for values the author has not set.
    group().push_back(Json{{"route", Json::array()},
                           {"kind", "sedan"},
                           {"speed", DecorativeTraffic::DEFAULT_SPEED},
                           {"phase", 0.0},
                           {"direction", 1}});
  } else {
    group().push_back(Json{{"route", Json::array()},
                           {"kind", "sedan"},
                           {"pace", nullptr},
                           {"stop", nullptr},
                           {"offset", nullptr}});
  }
  // The vehicle must already be in the list, because select refuses an index past the end. select
  // also draws the new sheet.
  select(static_cast<int>(group().size()) - 1);
}

void TrafficPanel::remove_vehicle() {
  if (!shown()) return;
  group().erase(group().begin() + _selected);
  const int count = static_cast<int>(group().size());
  // The index stays where it was, so the next vehicle moves into view; after removing the last of
  // three (index 2) it becomes 1, and -1 once the group is empty.
  _selected = count == 0 ? -1 : std::min(_selected, count - 1);
  _scroll_position = _grid_position = 0;
  _restore_scroll = false;
  redraw();
}

// ---------------------------------------------------------------- the route

void TrafficPanel::press_cell(int row, int col) {
  Json* vehicle = shown();
  if (!vehicle) return;
  // The grid disables cells that are not road, and the same test here keeps them out of the route
  // however this is called.
  if (!EditorTraffic::road(_level, Json::array({row, col}))) return;
  Json& route = (*vehicle)["route"];
  if (!route.is_array()) route = Json::array();
  // A route may have at most as many waypoints as the map has cells.
  if (static_cast<int>(route.size()) >=
      static_cast<int>(json::get_int(_level, "rows", 0) * json::get_int(_level, "cols", 0)))
    return;
  // Pressing the last waypoint again adds nothing, but an earlier cell may be added a second time,
  // so a route can cross itself.
  if (!route.empty() && same_cell(route.back(), GridCell{row, col})) return;
  route.push_back(Json::array({row, col}));
  route_changed();
}

void TrafficPanel::pop_waypoint() {
  Json* vehicle = shown();
  // The empty test guards the erase below, which would otherwise compute an index from size 0
  // minus 1.
  if (!vehicle || json::get_array(*vehicle, "route").empty()) return;
  (*vehicle)["route"].erase((*vehicle)["route"].size() - 1);
  route_changed();
}

void TrafficPanel::clear_route() {
  Json* vehicle = shown();
  if (!vehicle || json::get_array(*vehicle, "route").empty()) return;
  (*vehicle)["route"] = Json::array();
  route_changed();
}

// The shared last step of all route edits. It notes the scroll positions while the old sheet still
// exists, drops a stop the new loop no longer passes, and redraws, since the grid, the stop list
// and the buttons all depend on the route.
void TrafficPanel::route_changed() {
  if (TouchScroll* f = _fields.get()) _scroll_position = f->scroll().y;
  if (TouchScroll* g = _grid.get()) _grid_position = g->scroll().x;
  _restore_scroll = true;
  Json* vehicle = shown();
  if (vehicle && !_editing_decorative) {
    const Json& stop = (*vehicle)["stop"];
    // A stop without a cell of its own is left alone, since it is not tied to a place the route
    // could leave.
    if (stop.is_object() && stop.contains("at")) {
      int r = 0, c = 0;
      bool on = false;
      // A stop cell that cannot be read leaves `on` false and is cleared like one off the loop.
      if (cell_at(stop["at"], r, c)) {
        for (GridCell cell : EditorTraffic::circuit(_level, json::get_array(*vehicle, "route")))
          on = on || (cell.row == r && cell.col == c);
      }
      if (!on) (*vehicle)["stop"] = nullptr;
    }
  }
  redraw();
}

// ---------------------------------------------------------------- the fields

void TrafficPanel::set_kind(const std::string& kind) {
  Json* vehicle = shown();
  if (!vehicle) return;
  (*vehicle)["kind"] = kind;
  // Only this vehicle's entry in the picker changes. The sheet is not redrawn, so the open
  // controls stay as they are.
  if (EditorPicker* p = _vehicle_picker.get()) {
    p->set_item_text(_selected, vehicle_label(static_cast<size_t>(_selected)));
  }
}

void TrafficPanel::set_pace(int beats) {
  Json* vehicle = shown();
  if (!vehicle || _editing_decorative) return;
  // 0 in the field means no pace of its own and is stored as null, so clearing the field and never
  // setting it give the same data.
  beats = std::clamp(beats, 0, MAX_PACE);
  (*vehicle)["pace"] = beats > 0 ? Json(beats) : Json();
  refresh_status();
}

void TrafficPanel::set_offset(double beats) {
  Json* vehicle = shown();
  if (!vehicle || _editing_decorative) return;
  // Offsets go in quarter beats: 0.1 is 0.4 of a step, rounds to 0 and is stored as null. The text
  // field is not rewritten, so it can show 0.1 until the next redraw.
  beats = snapped(beats, 0, MAX_OFFSET, 0.25);
  (*vehicle)["offset"] = beats > 0 ? Json(beats) : Json();
  refresh_status();
}

// Finds the stop picker's entry for the stored stop: 0 is no stop and i + 1 is cell i of the loop.
// With the loop A1, A2, B2 a stop at B2 gives 3. If the loop passes a cell twice, the first
// passage is chosen.
int TrafficPanel::stop_item() const {
  const std::vector<Json>& list = _playable;
  if (_editing_decorative || _selected < 0 || _selected >= static_cast<int>(list.size())) return 0;
  const Json& vehicle = list[static_cast<size_t>(_selected)];
  const Json& stop = vehicle.is_object() && vehicle.contains("stop") ? vehicle["stop"] : Json();
  std::vector<GridCell> circuit = EditorTraffic::circuit(_level, json::get_array(vehicle, "route"));
  if (!stop.is_object() || circuit.empty()) return 0;
  // A stop that names no cell is shown at the first cell of the loop.
  if (!stop.contains("at")) return 1;
  int r = 0, c = 0;
  if (!cell_at(stop["at"], r, c)) return 0;
  for (size_t i = 0; i < circuit.size(); ++i) {
    if (circuit[i].row == r && circuit[i].col == c) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The reverse of stop_item: entry 3 stores the loop's third cell. Entry 0, or one past the loop,
// removes the stop.
void TrafficPanel::choose_stop(int item) {
  Json* vehicle = shown();
  if (!vehicle || _editing_decorative) return;
  std::vector<GridCell> circuit =
      EditorTraffic::circuit(_level, json::get_array(*vehicle, "route"));
  if (item <= 0 || item > static_cast<int>(circuit.size())) {
    (*vehicle)["stop"] = nullptr;
  } else {
    // Moving an existing stop keeps its wait, brought into the range 1 to MAX_STOP_BEATS; a new
    // stop starts with the default. The wait is read before the assignment below replaces the
    // object that `old` refers to.
    const Json& old = (*vehicle)["stop"];
    int beats = DEFAULT_STOP_BEATS;
    if (old.is_object() && old.contains("beats") && old["beats"].is_number())
      beats = std::clamp(old["beats"].get<int>(), 1, MAX_STOP_BEATS);
    (*vehicle)["stop"] =
        Json{{"at", cell_json(circuit[static_cast<size_t>(item - 1)])}, {"beats", beats}};
  }
  // The wait field is editable only with a stop; a redraw keeps the scroll where it was.
  if (TouchScroll* f = _fields.get()) _scroll_position = f->scroll().y;
  if (TouchScroll* g = _grid.get()) _grid_position = g->scroll().x;
  // redraw restores the noted positions only while this flag is set, and clears it afterwards.
  _restore_scroll = true;
  redraw();
}

void TrafficPanel::set_wait(int beats) {
  Json* vehicle = shown();
  if (!vehicle || _editing_decorative) return;
  Json& stop = (*vehicle)["stop"];
  // The wait is stored inside the stop, so without one there is nowhere to put it.
  if (!stop.is_object()) return;
  stop["beats"] = std::clamp(beats, 1, MAX_STOP_BEATS);
  refresh_status();
}

void TrafficPanel::set_speed(double v) {
  Json* vehicle = shown();
  // The mirror of the playable setters: speed, phase and direction exist for decorative vehicles
  // only, so a call in the other group is ignored.
  if (!vehicle || !_editing_decorative) return;
  (*vehicle)["speed"] = snapped(v, MIN_SPEED, MAX_SPEED, 0.01);
  refresh_status();
}

void TrafficPanel::set_phase(double v) {
  Json* vehicle = shown();
  // Phases use the same quarter steps as offsets, but 0 is stored as a number and not as null.
  if (!vehicle || !_editing_decorative) return;
  (*vehicle)["phase"] = snapped(v, 0, MAX_PHASE, 0.25);
  refresh_status();
}

void TrafficPanel::set_reverse(bool reverse) {
  Json* vehicle = shown();
  if (!vehicle || !_editing_decorative) return;
  (*vehicle)["direction"] = reverse ? -1 : 1;
  refresh_status();
}

// ---------------------------------------------------------------- validity and apply

bool TrafficPanel::copy_valid() const {
  // Both groups are checked whichever one is shown, so an unfinished route in the hidden group
  // also blocks the apply. Decorative vehicles are tested with their full loop, because that is
  // the form apply hands over.
  if (!EditorTraffic::valid(_level, _playable)) return false;
  for (const Json& v : decorative_payload(_level, _decorative)) {
    if (!DecorativeTraffic::valid_vehicle(_level, v)) return false;
  }
  return true;
}

// Updates the message and the apply button in place. The field setters call this and not redraw,
// which would replace the text field while the author is typing in it.
void TrafficPanel::refresh_status() {
  const bool valid = copy_valid();
  if (Label* s = _status.get()) s->set_text(valid ? "" : "AT_TRAFFIC_INVALID");
  if (Button* a = _apply.get()) a->set_disabled(!valid);
}

void TrafficPanel::apply() {
  // Checked again at the moment of applying, so an invalid copy is never committed even if the
  // button's state is behind.
  if (!copy_valid()) {
    refresh_status();
    return;
  }
  Json changes = Json::object();
  // The map is read the same way as in open, so a group without edits compares equal and adds
  // nothing to the changes.
  if (_playable != EditorTraffic::read(_level)) {
    Json patch = EditorTraffic::patch(_playable, _level);
    for (auto& [key, value] : patch.items()) changes[key] = value;
  }
  if (_decorative != DecorativeTraffic::resolve(_level))
    changes[std::string(DecorativeTraffic::FIELD)] = decorative_payload(_level, _decorative);
  // With nothing to change the sheet just closes, and commit is not called.
  if (changes.empty()) {
    cancel();
    return;
  }
  // The sheet closes before the changes are committed. The callback is copied first and `changes`
  // is a local, so nothing after _close reads the panel's members.
  Commit commit = _commit;
  if (_close) _close();
  if (commit) commit(changes);
}

// The edits exist only in the panel's two lists, so closing without a commit is enough to discard
// them.
void TrafficPanel::cancel() {
  if (_close) _close();
}

// ---------------------------------------------------------------- drawing

std::string TrafficPanel::vehicle_label(size_t index) const {
  // Numbers start at 1, so index 0 with a taxi reads "1 · " and the translated taxi name. An index
  // past the end is labelled as a sedan.
  const std::vector<Json>& list = group();
  std::string kind = index < list.size() ? json::get_text(list[index], "kind") : "sedan";
  return text::fill("%d · %s", {static_cast<int64_t>(index + 1), kind_label(kind)});
}

Button* TrafficPanel::button(Control& parent, const std::string& text, const std::string& kind,
                             std::function<void()> act, const std::string& name) {
  const bool mobile = _ctx._is_mobile_layout();
  Button* b = _ctx._toy_button(parent, text, kind, std::move(act), mobile ? 15 : 14, 44, 12);
  b->set_name(name);
  b->set_clip_text(true);
  return b;
}

// Builds the whole sheet from the current state and points the node references at the new
// controls. Changes to the selection, the route or the stop come through here; plain value changes
// go to refresh_status. Without a sheet to draw on it does nothing, and the data keeps its edits.
void TrafficPanel::redraw() {
  if (!_draw_sheet) return;
  VBoxContainer* column = _draw_sheet();
  if (!column) return;
  column->set_name("TrafficPanel");
  Label* title = add_label(*column, "AT_TRAFFIC_TITLE", Toy::T_HEADING, Toy::INK, true);
  title->set_name("TrafficTitle");

  // The two groups.
  auto* groups = row(*column, "TrafficGroups");
  const bool decor_allowed = DecorativeTraffic::allowed(_level);
  Button* playable = button(
      *groups, "", _editing_decorative ? "soft" : "primary", [this] { show_group(false); },
      "TrafficPlayableGroup");
  playable->set_text(
      text::fill(ui::tr("AT_TRAFFIC_PLAYABLE"), {static_cast<int64_t>(_playable.size())}));
  // The text is already translated and has its count filled in, so it must not be looked up as a
  // key again.
  playable->set_auto_translate(false);
  playable->set_h_size_flags(SIZE_EXPAND_FILL);
  Button* decorative = button(
      *groups, "", _editing_decorative ? "primary" : "soft", [this] { show_group(true); },
      "TrafficDecorativeGroup");
  decorative->set_text(
      text::fill(ui::tr("AT_TRAFFIC_DECORATIVE"), {static_cast<int64_t>(_decorative.size())}));
  decorative->set_auto_translate(false);
  decorative->set_h_size_flags(SIZE_EXPAND_FILL);
  decorative->set_disabled(!decor_allowed);
  if (_editing_decorative)
    add_label(*column, "AT_TRAFFIC_VISUAL_ONLY", Toy::T_CAPTION, Toy::INK_SOFT, false);

  // The vehicle picker and "+".
  auto* pick = row(*column, "TrafficPickRow");
  auto* picker = pick->make_child<EditorPicker>("TrafficVehicle");
  picker->set_auto_translate(false);
  picker->menu()->set_auto_translate(false);
  picker->set_accessibility_name("AT_TRAFFIC_TITLE");
  picker->set_h_size_flags(SIZE_EXPAND_FILL);
  for (size_t i = 0; i < group().size(); ++i)
    picker->add_item_with_id(vehicle_label(i), static_cast<int>(i));
  // An empty group gets a dash as its one entry; _selected is -1 then, and the max below selects
  // that entry in the disabled picker.
  if (group().empty()) picker->add_item_with_id("—", -1);
  picker->select(std::max(0, _selected));
  picker->set_disabled(group().empty());
  picker->item_selected.connect_forever([this](int index) { select(index); });
  _vehicle_picker = NodeRef<EditorPicker>(picker);
  Button* add = button(
      *pick, "+", "secondary", [this] { add_vehicle(); }, "TrafficAdd");
  add->set_custom_minimum_size(Vec2(52, 44));
  add->set_accessibility_name("AT_TRAFFIC_ADD");
  add->set_tooltip_text("AT_TRAFFIC_ADD");
  // The same limit as in add_vehicle, so the button is disabled exactly when a press would do
  // nothing.
  add->set_disabled(static_cast<int>(group().size()) >= limit());

  // The fields.
  std::unique_ptr<TouchScroll> made = _make_scroll ? _make_scroll() : nullptr;
  TouchScroll* fields = column->add_child(std::move(made));
  fields->set_name("TrafficFieldsScroll");
  fields->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  fields->set_follow_focus(true);
  fields->set_v_size_flags(SIZE_EXPAND_FILL);
  fields->set_h_size_flags(SIZE_EXPAND_FILL);
  _fields = NodeRef<TouchScroll>(fields);
  auto* inner = fields->make_child<VBoxContainer>("TrafficFields");
  inner->add_theme_constant_override("separation", 8);
  inner->set_h_size_flags(SIZE_EXPAND_FILL);
  if (Json* vehicle = shown()) {
    // Wide sheets put the route beside the fields, so the cell grid shows without scrolling.
    if (_ctx._layout_viewport_size().x < NARROW_BELOW) {
      // On a narrow sheet both parts go into the same column, one below the other.
      draw_vehicle(*inner, *inner, *vehicle);
    } else {
      auto* split = row(*inner, "TrafficSplit");
      split->add_theme_constant_override("separation", 16);
      auto* left = split->make_child<VBoxContainer>("TrafficVehicleFields");
      auto* right = split->make_child<VBoxContainer>("TrafficRouteFields");
      for (VBoxContainer* side : {left, right}) {
        side->add_theme_constant_override("separation", 8);
        side->set_h_size_flags(SIZE_EXPAND_FILL);
      }
      draw_vehicle(*left, *right, *vehicle);
    }
  } else {
    add_label(*inner, _editing_decorative ? "AT_TRAFFIC_EMPTY_DECORATIVE" : "AT_TRAFFIC_EMPTY",
              Toy::T_BODY, Toy::INK_SOFT, false);
  }

  // Status and actions.
  Label* status = add_label(*column, "", Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true);
  status->set_name("TrafficStatus");
  _status = NodeRef<Label>(status);
  // Side by side, or the apply above the cancel on a narrow screen where the two would clip.
  const bool narrow = _ctx._layout_viewport_size().x < NARROW_BELOW;
  auto* actions = column->make_child<BoxContainer>(narrow, "TrafficActions");
  actions->add_theme_constant_override("separation", 8);
  actions->set_h_size_flags(SIZE_EXPAND_FILL);
  Button* apply_button = button(
      *actions, "AT_TRAFFIC_APPLY", "primary", [this] { apply(); }, "TrafficApply");
  Button* cancel_button = button(
      *actions, "Cancelar", "soft", [this] { cancel(); }, "TrafficCancel");
  cancel_button->set_h_size_flags(SIZE_EXPAND_FILL);
  // Apply is made first and so stands on top in the narrow layout; side by side, cancel moves in
  // front of it.
  if (!narrow) actions->move_child(cancel_button, 0);
  apply_button->set_h_size_flags(SIZE_EXPAND_FILL);
  _apply = NodeRef<Button>(apply_button);
  // Has to come after _status and _apply refer to the new controls, or the fresh sheet would show
  // no message and leave apply enabled on an invalid copy.
  refresh_status();

  // The scroll positions come back once the new sheet is laid out.
  if (_restore_scroll) {
    // The deferred call runs later, so it takes the values by copy and the scrolls by reference
    // handles: if another redraw has replaced them by then, get returns null and nothing is
    // scrolled.
    const float v = _scroll_position, h = _grid_position;
    NodeRef<TouchScroll> f(fields);
    NodeRef<TouchScroll> g = _grid;
    fields->call_deferred([f, g, v, h] {
      if (TouchScroll* s = f.get()) s->set_scroll(Vec2(0, v));
      if (TouchScroll* s = g.get()) s->set_scroll(Vec2(h, 0));
    });
  }
  _restore_scroll = false;
}

// Fills the two columns for one vehicle; the caller may pass the same column twice. The group
// decides which fields appear: speed, phase and direction, or pace, offset and stop.
void TrafficPanel::draw_vehicle(VBoxContainer& column, VBoxContainer& route_column, Json& vehicle) {
  const bool mobile = _ctx._is_mobile_layout();
  add_label(column, "AT_TRAFFIC_KIND", Toy::T_CAPTION, Toy::INK, true);
  auto* kinds = column.make_child<EditorPicker>("TrafficKind");
  const std::string kind = json::get_text(vehicle, "kind");
  // A kind that is not in the table leaves the first entry chosen.
  int chosen = 0;
  for (size_t i = 0; i < EditorTraffic::LABELS.size(); ++i) {
    kinds->add_item_with_id(std::string(EditorTraffic::LABELS[i].second), static_cast<int>(i));
    if (EditorTraffic::LABELS[i].first == kind) chosen = static_cast<int>(i);
  }
  kinds->select(chosen);
  kinds->item_selected.connect_forever([this](int index) {
    if (index >= 0 && index < static_cast<int>(EditorTraffic::LABELS.size()))
      set_kind(std::string(EditorTraffic::LABELS[static_cast<size_t>(index)].first));
  });

  // Adds a caption and a text field that passes a number on as it is typed. While the text does
  // not read as a decimal, such as an empty field or a lone minus, nothing is written and the last
  // good value stays. The handler copies `write`, because it outlives this call.
  auto decimal_field = [&](const char* caption, const char* name, double value,
                           std::function<void(double)> write) {
    add_label(column, caption, Toy::T_CAPTION, Toy::INK, true);
    auto* field = column.make_child<LineEdit>(name);
    field->set_text(decimal_text(value));
    field->set_virtual_keyboard(VirtualKeyboard::NUMBER);
    field->set_custom_minimum_size(Vec2(120, 44));
    field->set_h_size_flags(SIZE_EXPAND_FILL);
    field->text_changed.connect_forever([write](const std::string& text) {
      double v = 0;
      if (read_decimal(text, v)) write(v);
    });
    return field;
  };

  if (_editing_decorative) {
    decimal_field("AT_TRAFFIC_VISUAL_SPEED", "TrafficVisualSpeed",
                  json::get_real(vehicle, "speed", DecorativeTraffic::DEFAULT_SPEED),
                  [this](double v) { set_speed(v); });
    decimal_field("AT_TRAFFIC_VISUAL_PHASE", "TrafficVisualPhase",
                  json::get_real(vehicle, "phase", 0), [this](double v) { set_phase(v); });
    auto* reverse = column.make_child<ToggleSwitch>("AT_TRAFFIC_REVERSE", "TrafficVisualReverse");
    Toy::style_toggle(*reverse, 44, 15);
    // Set without a signal, so that showing the stored direction does not play the click or write
    // the value back.
    reverse->set_pressed_no_signal(json::get_int(vehicle, "direction", 1) == -1);
    reverse->toggled.connect_forever([this](bool on) {
      _ctx._play_ui_click();
      set_reverse(on);
    });
  } else {
    add_label(column, "AT_TRAFFIC_PACE", Toy::T_CAPTION, Toy::INK, true);
    const Json& pace = vehicle["pace"];
    // A null pace is shown as 0, and set_pace turns 0 back into null.
    auto* pace_field = column.add_child(std::make_unique<EditorSpinField>(
        "TrafficPace", 0, MAX_PACE, 1, pace.is_number() ? pace.get<int>() : 0, mobile));
    pace_field->value_changed.connect_forever([this](int v) { set_pace(v); });
    const Json& offset = vehicle["offset"];
    decimal_field("AT_TRAFFIC_OFFSET", "TrafficOffset",
                  offset.is_number() ? offset.get<double>() : 0.0,
                  [this](double v) { set_offset(v); });
    add_label(column, "AT_TRAFFIC_DEFAULT_PACE", Toy::T_CAPTION, Toy::INK_SOFT, false);
  }

  add_label(route_column, "AT_TRAFFIC_ROUTE", Toy::T_CAPTION, Toy::INK, true);
  add_label(route_column, "AT_TRAFFIC_INSTRUCTIONS", Toy::T_CAPTION, Toy::INK_SOFT, false);
  auto* edits = row(route_column, "TrafficRouteActions");
  // Tests the stored waypoints and not the loop, since those are what the two buttons remove.
  const bool has_points = !json::get_array(vehicle, "route").empty();
  Button* pop = button(
      *edits, "AT_TRAFFIC_POP", "soft", [this] { pop_waypoint(); }, "TrafficPop");
  pop->set_h_size_flags(SIZE_EXPAND_FILL);
  pop->set_disabled(!has_points);
  Button* clear = button(
      *edits, "LIMPAR", "soft", [this] { clear_route(); }, "TrafficClear");
  clear->set_h_size_flags(SIZE_EXPAND_FILL);
  clear->set_disabled(!has_points);
  draw_cells(route_column, vehicle);

  // Decorative vehicles have no stop, so this part is drawn for playable ones only.
  if (!_editing_decorative) draw_stop(column, vehicle);
  button(
      column, "AT_TRAFFIC_REMOVE", "soft", [this] { remove_vehicle(); }, "TrafficRemove")
      ->set_h_size_flags(SIZE_EXPAND_FILL);
}

// Draws the map as a grid of buttons. A waypoint shows its number, another cell on the loop a dot,
// and the rest the letter of a start, checkpoint or goal, if there is one. The first that applies
// wins, so a waypoint on the start shows its number and not the A.
void TrafficPanel::draw_cells(VBoxContainer& column, const Json& vehicle) {
  const int rows = static_cast<int>(json::get_int(_level, "rows", 0));
  const int cols = static_cast<int>(json::get_int(_level, "cols", 0));
  const Json& route = json::get_array(vehicle, "route");
  std::vector<GridCell> circuit = EditorTraffic::circuit(_level, route);
  std::unique_ptr<TouchScroll> made = _make_scroll ? _make_scroll() : nullptr;
  TouchScroll* scroll = column.add_child(std::move(made));
  scroll->set_name("TrafficCellScroll");
  scroll->set_vertical_scroll_mode(ScrollMode::DISABLED);
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  _grid = NodeRef<TouchScroll>(scroll);
  auto* grid = scroll->make_child<GridContainer>("TrafficCells");
  // A map without columns still gives the grid a column count of 1.
  grid->set_columns(std::max(1, cols));
  grid->add_theme_constant_override("h_separation", 3);
  grid->add_theme_constant_override("v_separation", 3);
  const bool checkpoints = !json::get_array(_level, "checkpoints").empty();
  auto letter = [&](GridCell c) -> std::string {
    if (same_cell(json::get_array(_level, "start"), c)) return "A";
    // The letters follow the order of play: A to B without checkpoints, and A, B, C with them,
    // where all checkpoints share the B.
    if (same_cell(json::get_array(_level, "goal"), c)) return checkpoints ? "C" : "B";
    for (const Json& cp : json::get_array(_level, "checkpoints")) {
      // A checkpoint may be an object with an "at" cell or the bare cell itself; both forms are
      // read.
      const Json& at = cp.is_object() && cp.contains("at") ? cp["at"] : cp;
      if (same_cell(at, c)) return "B";
    }
    return "";
  };
  float height = 34;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const GridCell cell{r, c};
      std::string caption;
      std::string look = "soft";
      for (size_t i = 0; i < route.size(); ++i) {
        if (same_cell(route[i], cell)) {
          caption = std::to_string(i + 1);
          look = "primary";
          // Stopping at the first match means a cell visited as waypoints 2 and 5 shows 2.
          break;
        }
      }
      if (caption.empty() && std::find(circuit.begin(), circuit.end(), cell) != circuit.end()) {
        caption = "\u00b7";
        look = "secondary";
      }
      if (caption.empty()) caption = letter(cell);
      auto b = Toy::button(caption, look, 13, height, 2);
      b->set_name(text::fill("TrafficCell_%d_%d", {int64_t{r}, int64_t{c}}));
      b->set_auto_translate(false);
      b->set_custom_minimum_size(Vec2(32, height));
      b->set_accessibility_name(cell_name(r, c));
      b->set_tooltip_text(cell_name(r, c));
      b->set_disabled(!EditorTraffic::road(_level, Json::array({r, c})));
      Button* placed = grid->add_child(std::move(b));
      // Row and column are captured by value, because the loop variables are gone when the button
      // is pressed.
      placed->pressed.connect_forever([this, r, c] {
        _ctx._play_ui_click();
        press_cell(r, c);
      });
    }
  }
}

// Offers the cells of the loop as stopping places, followed by the wait. The entries must keep the
// order that stop_item and choose_stop count in: no stop first, then the loop's cells from 1.
void TrafficPanel::draw_stop(VBoxContainer& column, const Json& vehicle) {
  std::vector<GridCell> circuit = EditorTraffic::circuit(_level, json::get_array(vehicle, "route"));
  _stop_cells.clear();
  for (GridCell c : circuit) _stop_cells.push_back(cell_json(c));
  add_label(column, "AT_TRAFFIC_STOP", Toy::T_CAPTION, Toy::INK, true);
  auto* picker = column.make_child<EditorPicker>("TrafficStopCell");
  picker->set_auto_translate(false);
  picker->menu()->set_auto_translate(false);
  picker->add_item_with_id(ui::tr("AT_TRAFFIC_NO_STOP"), 0);
  for (size_t i = 0; i < circuit.size(); ++i)
    picker->add_item_with_id(cell_name(circuit[i].row, circuit[i].col), static_cast<int>(i) + 1);
  const int item = stop_item();
  picker->select(item);
  picker->item_selected.connect_forever([this](int index) { choose_stop(index); });
  add_label(column, "AT_TRAFFIC_WAIT", Toy::T_CAPTION, Toy::INK, true);
  const Json& stop = vehicle.contains("stop") ? vehicle["stop"] : Json();
  // Without a stop the field shows the default wait, which is also what choose_stop gives a new
  // stop.
  int beats = DEFAULT_STOP_BEATS;
  if (stop.is_object() && stop.contains("beats") && stop["beats"].is_number())
    beats = std::clamp(stop["beats"].get<int>(), 1, MAX_STOP_BEATS);
  auto* wait = column.add_child(std::make_unique<EditorSpinField>(
      "TrafficStopPace", 1, MAX_STOP_BEATS, 1, beats, _ctx._is_mobile_layout()));
  // The wait is locked until a stop is chosen, as set_wait would drop the value; choose_stop
  // redraws the sheet, which unlocks it.
  const bool editable = item > 0;
  wait->field()->set_editable(editable);
  wait->minus()->set_disabled(!editable);
  wait->plus()->set_disabled(!editable);
  wait->value_changed.connect_forever([this](int v) { set_wait(v); });
}

}  // namespace velmor
