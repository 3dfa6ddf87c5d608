/*
 * Turns a map design into the JSON record of one level and collects the design's faults on the
 * way. A single pass over the grid sorts its letters into walls, road features, finishes, stops
 * and pickups. Breadth-first searches then join start, waypoints and goal into one route, and
 * stops and detours are located on that route, so it has to exist first. Faults go to the caller's
 * error list, and a returned record is usable only if its design added none.
 */
#include "level_builder.h"

#include <deque>
#include <map>

namespace velmor::content {

namespace {

// Pickup letters are lower case because build() takes '#' and every capital as a wall before it
// looks here.
const std::map<char, std::string>& pickup_kinds() {
  static const std::map<char, std::string> kinds = {
      {'g', "collectible"},   {'c', "coins"},        {'x', "extra_run"},  {'f', "fuel"},
      {'k', "clock"},         {'s', "shield"},       {'m', "multiplier"}, {'p', "obstacle_pass"},
      {'n', "score_penalty"}, {'h', "hole"},         {'b', "barricade"},  {'o', "oil"},
      {'d', "fuel_drain"},    {'l', "time_penalty"}, {'v', "move_limit"}, {'t', "trap"},
  };
  return kinds;
}

Json cell_json(DesignCell c) { return Json::array({c.row, c.col}); }

bool same(DesignCell a, DesignCell b) { return a.row == b.row && a.col == b.col; }

std::string where(DesignCell c) {
  return "(" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")";
}

struct Grid {
  // A reference, not a copy: the rows must outlive the Grid. The width comes from the first row
  // alone, so reading cells is valid only when all rows are equally long.
  const std::vector<std::string>& rows;
  int height() const { return static_cast<int>(rows.size()); }
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  bool inside(DesignCell c) const {
    return c.row >= 0 && c.col >= 0 && c.row < height() && c.col < width();
  }
  char at(DesignCell c) const { return rows[c.row][c.col]; }
  // The bounds test comes first because at() has none. Everything but a wall counts as open,
  // including holes, barricades and traps, so a route may lead through them.
  bool open(DesignCell c) const { return inside(c) && !LevelBuilder::is_wall(at(c)); }
  // Open-neighbour mask: north 1, east 2, south 4, west 8.
  int mask(DesignCell c) const {
    // A horizontal straight gives 2 + 8 = 10, a vertical one 1 + 4 = 5, a full crossing 15.
    // Neighbours beyond the edge count as closed.
    int m = 0;
    if (open({c.row - 1, c.col})) m |= 1;
    if (open({c.row, c.col + 1})) m |= 2;
    if (open({c.row + 1, c.col})) m |= 4;
    if (open({c.row, c.col - 1})) m |= 8;
    return m;
  }
};

}  // namespace

bool LevelBuilder::is_wall(char c) { return c == '#' || (c >= 'A' && c <= 'Z'); }

std::string LevelBuilder::pickup_kind(char c) {
  auto it = pickup_kinds().find(c);
  return it == pickup_kinds().end() ? std::string() : it->second;
}

std::vector<DesignCell> LevelBuilder::shortest_path(const std::vector<std::string>& rows,
                                                    DesignCell from, DesignCell to) {
  Grid grid{rows};
  if (!grid.open(from) || !grid.open(to)) return {};
  const int w = grid.width();
  // Doubles as the visited mark: -2 is a cell not reached yet, -1 the start, and any other value
  // the key of the cell it was reached from.
  std::vector<int> previous(static_cast<size_t>(grid.height() * w), -2);
  // Numbers cells row by row: with a width of 10, (4, 8) becomes 48, and 48 / 10 and 48 % 10 give
  // the row and column back.
  auto key = [w](DesignCell c) { return c.row * w + c.col; };
  std::deque<DesignCell> queue{from};
  previous[key(from)] = -1;
  // This order decides which of several equally short roads is found, so changing it can change
  // the stored routes of existing maps.
  const DesignCell steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  while (!queue.empty()) {
    DesignCell cell = queue.front();
    queue.pop_front();
    if (same(cell, to)) break;
    for (DesignCell d : steps) {
      DesignCell next{cell.row + d.row, cell.col + d.col};
      if (!grid.open(next) || previous[key(next)] != -2) continue;
      previous[key(next)] = key(cell);
      queue.push_back(next);
    }
  }
  if (previous[key(to)] == -2) return {};
  std::vector<DesignCell> path;
  // Follows the links back from the goal to the -1 of the start, inserting at the front to get
  // driving order. If both ends are the same cell, the path is that one cell.
  for (int k = key(to); k != -1; k = previous[k]) path.insert(path.begin(), {k / w, k % w});
  return path;
}

// Faults that leave nothing to work on return early with an empty record; the others are noted and
// the build goes on, so one run can report several.
Json LevelBuilder::build(const MapDesign& design, std::vector<std::string>& errors) {
  auto fail = [&](const std::string& text) { errors.push_back(design.id + ": " + text); };
  Grid grid{design.grid};
  Json level = Json::object();
  if (grid.height() < 3 || grid.height() > 15 || grid.width() < 3 || grid.width() > 15) {
    fail("the board must be 3 to 15 cells each way");
    return level;
  }
  // Has to run before any cell is read, since Grid trusts the width of the first row.
  for (const std::string& row : design.grid) {
    if (static_cast<int>(row.size()) != grid.width()) {
      fail("ragged grid row \"" + row + "\"");
      return level;
    }
  }
  std::map<char, std::string> palette(design.palette.begin(), design.palette.end());

  DesignCell start{-1, -1};
  DesignCell goal{-1, -1};
  std::map<char, DesignCell> stops;
  Json walls = Json::array();
  Json wall_styles = Json::array();
  Json pickups = Json::array();
  Json features = Json::array();
  Json finishes = Json::array();
  for (int r = 0; r < grid.height(); ++r) {
    for (int c = 0; c < grid.width(); ++c) {
      const DesignCell cell{r, c};
      const char ch = grid.at(cell);
      if (is_wall(ch)) {
        walls.push_back(cell_json(cell));
        auto style = palette.find(ch);
        // Only '#' may lack a palette entry. A letter with an empty style is still a wall but gets
        // no style record.
        if (style == palette.end()) {
          if (ch != '#') fail(std::string("wall letter '") + ch + "' has no style");
        } else if (!style->second.empty()) {
          wall_styles.push_back({{"at", cell_json(cell)}, {"style", style->second}});
        }
        continue;
      }
      switch (ch) {
        case '.':
          break;
        case ':':
          finishes.push_back({{"at", cell_json(cell)}, {"kind", "worn"}});
          break;
        case '+':
          if (grid.mask(cell) != 15) fail("signal at " + where(cell) + " is not on a crossing");
          features.push_back({{"at", cell_json(cell)}, {"kind", "signal"}});
          break;
        case '=':
          if (grid.mask(cell) != 5 && grid.mask(cell) != 10) {
            fail("crosswalk at " + where(cell) + " is not on a straight");
          }
          features.push_back({{"at", cell_json(cell)}, {"kind", "crosswalk"}});
          break;
        case '@':
          start = cell;
          break;
        case '$':
          goal = cell;
          break;
        case '1':
        case '2':
          // The map is sorted by letter, so '1' is handled before '2' wherever they stand on the
          // board.
          stops[ch] = cell;
          break;
        default: {
          const std::string kind = pickup_kind(ch);
          if (kind.empty()) {
            fail(std::string("unknown grid letter '") + ch + "'");
            break;
          }
          Json pickup = {{"at", cell_json(cell)}, {"kind", kind}};
          // When several overrides name one cell, the later one wins field by field. A value of 0
          // or an empty effect leaves that field as it is.
          for (const PickupOverride& o : design.overrides) {
            if (!same(o.at, cell)) continue;
            if (o.value > 0) pickup["value"] = o.value;
            if (!o.effect.empty()) pickup["effect"] = o.effect;
          }
          pickups.push_back(pickup);
        }
      }
    }
  }
  if (start.row < 0 || goal.row < 0) {
    fail("the grid needs a start '@' and a destination '$'");
    return level;
  }

  // The authored route: shortest legs between the designer's waypoints.
  std::vector<DesignCell> waypoints{start};
  waypoints.insert(waypoints.end(), design.route_via.begin(), design.route_via.end());
  waypoints.push_back(goal);
  std::vector<DesignCell> route{start};
  for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
    auto leg = shortest_path(design.grid, waypoints[i], waypoints[i + 1]);
    if (leg.empty()) {
      fail("no road from " + where(waypoints[i]) + " to " + where(waypoints[i + 1]));
      return level;
    }
    // Skips the first cell of the leg, which already ends the route so far. Legs of 6, 7 and 2
    // steps thus give 1 + 6 + 7 + 2 = 16 cells.
    route.insert(route.end(), leg.begin() + 1, leg.end());
  }
  Json route_json = Json::array();
  for (DesignCell c : route) route_json.push_back(cell_json(c));

  Json checkpoints = Json::array();
  size_t search_from = 0;
  for (const auto& [letter, cell] : stops) {
    size_t found = route.size();
    for (size_t i = search_from; i < route.size(); ++i) {
      if (same(route[i], cell)) {
        found = i;
        break;
      }
    }
    if (found == route.size())
      fail(std::string("stop ") + letter + " is not on the route in order");
    // The next stop is searched from here on, which enforces the order. In
    // cidade_quarteirao_dos_trilhos the stops are found at route indices 4 and 14. After a miss
    // this is the route's end, so later stops are reported as well.
    search_from = found;
    checkpoints.push_back(cell_json(cell));
  }

  Json branches = Json::array();
  for (const BranchDesign& branch : design.branches) {
    // A detour needs at least one waypoint, as front() is undefined on an empty list.
    std::vector<DesignCell> path{branch.waypoints.front()};
    for (size_t i = 0; i + 1 < branch.waypoints.size(); ++i) {
      auto leg = shortest_path(design.grid, branch.waypoints[i], branch.waypoints[i + 1]);
      if (leg.empty()) {
        fail("detour leg cannot be driven");
        break;
      }
      path.insert(path.end(), leg.begin() + 1, leg.end());
    }
    int start_index = -1;
    int end_index = -1;
    for (size_t i = 0; i < route.size(); ++i) {
      if (start_index < 0 && same(route[i], path.front())) start_index = static_cast<int>(i);
      // A route can cross a cell twice, so the start keeps the first match and the end the last
      // one. The end must come later than the start, or the detour is reported.
      if (start_index >= 0 && same(route[i], path.back())) end_index = static_cast<int>(i);
    }
    if (start_index < 0 || end_index <= start_index)
      fail("detour does not leave and rejoin the route");
    Json path_json = Json::array();
    for (DesignCell c : path) path_json.push_back(cell_json(c));
    branches.push_back({{"start_index", start_index},
                        {"end_index", end_index},
                        {"path", path_json},
                        {"time_bonus", branch.time_bonus}});
  }

  // These five arrays run in parallel with one entry per vehicle. A vehicle without its own beats
  // or without a stop gets null, which keeps the indices aligned.
  Json traffic = Json::array();
  Json types = Json::array();
  Json beats = Json::array();
  Json offsets = Json::array();
  Json traffic_stops = Json::array();
  for (const TrafficDesign& t : design.traffic) {
    Json cycle = Json::array();
    for (DesignCell c : t.waypoints) {
      if (!grid.open(c)) fail("traffic waypoint " + where(c) + " is not on a road");
      cycle.push_back(cell_json(c));
    }
    traffic.push_back(cycle);
    types.push_back(t.kind);
    beats.push_back(t.beats > 0 ? Json(t.beats) : Json(nullptr));
    offsets.push_back(t.offset);
    if (t.stop_beats > 0) {
      traffic_stops.push_back({{"at", cell_json(t.stop_at)}, {"beats", t.stop_beats}});
    } else {
      traffic_stops.push_back(nullptr);
    }
  }

  Json landmarks = Json::array();
  for (const LandmarkDesign& l : design.landmarks) {
    landmarks.push_back({{"at", cell_json(l.at)}, {"asset", l.asset}});
  }
  Json tips = Json::array();
  for (const TipDesign& tip : design.tips) {
    tips.push_back(
        {{"id", tip.id}, {"asset", tip.asset}, {"title", tip.title}, {"text", tip.text}});
  }

  level["id"] = design.id;
  level["name"] = design.name;
  level["district"] = design.district;
  level["difficulty"] = design.difficulty;
  level["intro"] = design.intro;
  if (design.campaign) level["development_status"] = "campaign";
  level["theme"] = design.theme;
  if (!design.biome.empty()) level["biome"] = design.biome;
  level["lighting"] = design.lighting;
  level["rows"] = grid.height();
  level["cols"] = grid.width();
  level["start"] = cell_json(start);
  level["goal"] = cell_json(goal);
  level["route"] = route_json;
  level["walls"] = walls;
  level["wall_styles"] = wall_styles;
  level["landmarks"] = landmarks;
  level["road_features"] = features;
  level["road_finishes"] = finishes;
  level["checkpoints"] = checkpoints;
  level["branches"] = branches;
  level["pickups"] = pickups;
  // A missing allowance is written as 1 but also reported below, so such a map never reaches the
  // catalogue file.
  level["initial_fuel"] = design.fuel > 0 ? design.fuel : 1;
  level["fuel_unit"] = "gallons";
  level["fuel_value"] = design.fuel_value;
  level["lives"] = design.lives;
  level["seconds"] = design.seconds;
  level["initial_score"] = design.initial_score;
  level["traffic"] = traffic;
  level["traffic_types"] = types;
  level["traffic_beats_each"] = beats;
  level["traffic_offsets"] = offsets;
  level["traffic_stops"] = traffic_stops;
  level["traffic_beats"] = design.traffic_beats;
  level["phase_tips"] = tips;
  if (design.fuel <= 0) fail("the map needs a fuel allowance");
  return level;
}

}  // namespace velmor::content
