#pragma once
// Small hand-made maps and drivers shared by the delivery session's tests.

#include <initializer_list>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "engine/core/signal.h"

namespace velmor::testing {

inline constexpr GridCell N{-1, 0};
inline constexpr GridCell E{0, 1};
inline constexpr GridCell S{1, 0};
inline constexpr GridCell W{0, -1};

inline Json cells_json(const std::vector<GridCell>& cells) {
  Json out = Json::array();
  for (GridCell c : cells) out.push_back(Json::array({c.row, c.col}));
  return out;
}

// The cells of row `row` from column `from` to column `to`, both included.
inline std::vector<GridCell> row_cells(int row, int from, int to) {
  std::vector<GridCell> out;
  for (int c = from; c <= to; ++c) out.push_back({row, c});
  return out;
}

// An open board whose route runs along row 0 from (0, 0) to (0, cols - 1), counted in gallons,
// with plenty of fuel and time. `extra` keys replace the defaults.
inline Json strip_level(int cols, const Json& extra = Json::object(), int rows = 1) {
  Json level = {{"id", "test_strip"},
                {"rows", rows},
                {"cols", cols},
                {"fuel_unit", "gallons"},
                {"initial_fuel", 10},
                {"seconds", 60},
                {"route", cells_json(row_cells(0, 0, cols - 1))}};
  for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
  return level;
}

// Delivery-window map: route along row 0 to (0,5), stop B at (0,3), windows [[50,75],[100,150]];
// with at_goal, no B and the final stop at (0,5) instead.
inline Json window_level(bool at_goal = false) {
  Json level = strip_level(6, {{"game_mode", "delivery_window"},
                               {"delivery_windows_ticks", Json::parse("[[50, 75], [100, 150]]")}});
  if (at_goal) {
    level["delivery_window_at_goal"] = true;
  } else {
    level["checkpoints"] = Json::array({Json::array({0, 3})});
  }
  return level;
}

// One bus shuttling along row 1 of an open 3 x 6 board, across the van's way south from row 0.
inline Json traffic_level(const Json& pickups) {
  return strip_level(6,
                     {{"traffic", Json::parse("[[[1, 0], [1, 5]]]")},
                      {"traffic_types", Json::array({"bus"})},
                      {"traffic_beats", 1},
                      {"pickups", pickups}},
                     3);
}

inline Json pickup(GridCell at, const std::string& kind) {
  return Json{{"at", Json::array({at.row, at.col})}, {"kind", kind}};
}

inline Json pickup(GridCell at, const std::string& kind, int value) {
  Json p = pickup(at, kind);
  p["value"] = value;
  return p;
}

// Queues the arrows and launches them as one order.
inline bool order(VelmorSession& session, std::initializer_list<GridCell> arrows) {
  for (GridCell a : arrows) session.enqueue(a);
  return session.execute_order();
}

// Runs ticks while the van drives (at most max_ticks).
inline void drive_out(VelmorSession& session, int max_ticks = 20000) {
  for (int i = 0; i < max_ticks && session.phase() == SessionPhase::DRIVING; ++i)
    session.advance_sim(1);
}

// Records the order of the session's notifications.
class NotificationLog {
 public:
  explicit NotificationLog(VelmorSession& session)
      : _changed(session.changed.connect([this] { entries.push_back("changed"); })),
        _finished(session.finished.connect([this](bool won, const std::string& reason) {
          entries.push_back(won ? "won" : "lost");
          reasons.push_back(reason);
        })) {}

  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : entries) n += e == entry ? 1 : 0;
    return n;
  }

  std::vector<std::string> entries;
  std::vector<std::string> reasons;

 private:
  Connection _changed;
  Connection _finished;
};

}  // namespace velmor::testing
