/*
 * Checks the geometry behind traffic: which side of a cell a vehicle keeps to, where it is and
 * faces at a given progress along a one-cell move, how big its body is, and when two bodies
 * overlap. Grid cells are (row, col), but poses use plane coordinates with x from the column and y
 * from the row, spaced 2.0 per cell. Most tests loop over a table of cases; full poses are
 * compared through expect_pose, while move_length samples many poses to measure the path itself.
 */
#include "domain/traffic_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "domain/traffic_vehicle_state.h"

namespace velmor {
namespace {

// Expected poses are written to four decimals, so the tolerance covers that rounding; exact values
// such as lane offsets are checked much tighter.
constexpr double EPS = 1e-4;
// Steps are {row, col} and rows grow southward, so NORTH is row -1. NONE is the zero step, used
// where there is no incoming or next move.
const GridCell NORTH{-1, 0}, EAST{0, 1}, SOUTH{1, 0}, WEST{0, -1}, NONE{0, 0};

void expect_pose(const LanePose& p, double x, double y, double tx, double ty,
                 const std::string& label) {
  EXPECT_NEAR(p.x, x, EPS) << label;
  EXPECT_NEAR(p.y, y, EPS) << label;
  EXPECT_NEAR(p.tangent_x, tx, EPS) << label;
  EXPECT_NEAR(p.tangent_y, ty, EPS) << label;
}

TEST(TrafficLanes, LaneOffsetsKeepToTheRight) {
  struct Case {
    GridCell direction;
    PlaneVector offset;
  };
  // Since y grows southward, a vehicle heading east has its right-hand side at +y: EAST gives (0,
  // 0.24) and WEST mirrors it. Only the direction counts, not its length: {0, 3} gives the same
  // 0.24 as EAST, and a zero step gives no offset.
  for (const Case& c : std::vector<Case>{{EAST, {0.0, 0.24}},
                                         {NORTH, {0.24, 0.0}},
                                         {WEST, {0.0, -0.24}},
                                         {SOUTH, {-0.24, 0.0}},
                                         {NONE, {0.0, 0.0}},
                                         {{0, 3}, {0.0, 0.24}}}) {
    PlaneVector o = TrafficLanes::offset(c.direction);
    EXPECT_NEAR(o.x, c.offset.x, 1e-12) << c.direction.row << "," << c.direction.col;
    EXPECT_NEAR(o.y, c.offset.y, 1e-12) << c.direction.row << "," << c.direction.col;
  }
  // The axes swap here: row 2, col -3 becomes x = -3, y = 2, without scaling by the cell spacing.
  EXPECT_EQ(TrafficLanes::planar({2, -3}), (PlaneVector{-3.0, 2.0}));
}

TEST(TrafficLanes, CornersAndRadii) {
  // A corner needs two perpendicular unit steps. Going straight on, turning back, stopping and a
  // two-cell step such as {0, 2} do not count.
  EXPECT_TRUE(TrafficLanes::is_corner(EAST, SOUTH));
  EXPECT_TRUE(TrafficLanes::is_corner(NORTH, WEST));
  EXPECT_FALSE(TrafficLanes::is_corner(EAST, EAST));
  EXPECT_FALSE(TrafficLanes::is_corner(EAST, WEST));
  EXPECT_FALSE(TrafficLanes::is_corner(EAST, NONE));
  EXPECT_FALSE(TrafficLanes::is_corner({0, 2}, SOUTH));
  // East to south is a right turn on a south-growing board.
  EXPECT_NEAR(TrafficLanes::turn_radius(EAST, SOUTH), 0.76, 1e-12);
  // The arc is centred on a corner point of the cell, 1.0 from each centre line. The lane runs
  // 0.24 closer to that point on a right turn, 1 - 0.24 = 0.76, and 0.24 farther on a left turn, 1
  // + 0.24 = 1.24.
  EXPECT_NEAR(TrafficLanes::turn_radius(EAST, NORTH), 1.24, 1e-12);
  EXPECT_NEAR(TrafficLanes::turn_radius(SOUTH, WEST), 0.76, 1e-12);
  // A rounded turn is a quarter circle shared equally by the move into the corner cell and the
  // move out of it, so each gets an eighth: radius times pi / 4. The lengths expected in
  // MoveLengths build on these two values.
  EXPECT_NEAR(0.76 * M_PI / 4.0, 0.5969, EPS);
  EXPECT_NEAR(1.24 * M_PI / 4.0, 0.9739, EPS);
}

TEST(TrafficLanes, PosesAlongMoves) {
  struct Case {
    const char* label;
    GridCell from, to, incoming;
    double progress;
    GridCell next;
    // When true, a move that begins with a turn starts halfway round the arc; when false, it
    // starts on the lane of the incoming step.
    bool round_start;
    double x, y, tx, ty;
  };
  // Traced for the right turn: the corner cell (0, 1) is centred at (2, 0) and the arc at (1, 1).
  // Halfway round, the pose is (1 + 0.76 * 0.7071, 1 - 0.76 * 0.7071) = (1.5374, 0.4626). The move
  // in ends there and the move out starts there, so the two join without a jump. The U-turn rows
  // start on the westbound lane and finish on the eastbound one.
  for (const Case& c : std::vector<Case>{
           {"straight, half way", {0, 0}, {0, 1}, EAST, 0.5, NONE, false, 1.0, 0.24, 1, 0},
           {"straight, progress clamped", {0, 0}, {0, 1}, EAST, 1.7, NONE, false, 2.0, 0.24, 1, 0},
           {"into a right turn, end",
            {0, 0},
            {0, 1},
            EAST,
            1.0,
            SOUTH,
            true,
            1.5374,
            0.4626,
            0.7071,
            0.7071},
           {"into a right turn, start", {0, 0}, {0, 1}, EAST, 0.0, SOUTH, true, 0.0, 0.24, 1, 0},
           {"out of a right turn, start",
            {0, 1},
            {1, 1},
            EAST,
            0.0,
            SOUTH,
            true,
            1.5374,
            0.4626,
            0.7071,
            0.7071},
           {"out of a right turn, end", {0, 1}, {1, 1}, EAST, 1.0, SOUTH, true, 1.76, 2.0, 0, 1},
           {"into a left turn, end",
            {0, 0},
            {0, 1},
            EAST,
            1.0,
            NORTH,
            true,
            1.8768,
            -0.1232,
            0.7071,
            -0.7071},
           {"U-turn, start", {0, 0}, {0, 1}, WEST, 0.0, WEST, true, 0.0, -0.24, -1, 0},
           {"U-turn, end", {0, 0}, {0, 1}, WEST, 1.0, WEST, true, 2.0, 0.24, 1, 0},
           {"zero move", {2, 3}, {2, 3}, NONE, 0.5, NONE, false, 6.0, 4.0, 0, 0},
           // A turn that is not rounded is a lane-change curve ending on the new lane.
           {"unrounded turn, end", {0, 1}, {1, 1}, EAST, 1.0, SOUTH, false, 1.76, 2.0, 0, 1},
           {"unrounded turn, start", {0, 1}, {1, 1}, EAST, 0.0, SOUTH, false, 2.0, 0.24, 1, 0},
       }) {
    expect_pose(TrafficLanes::pose(c.from, c.to, c.incoming, c.progress, c.next, c.round_start),
                c.x, c.y, c.tx, c.ty, c.label);
  }
}

// Walks a move in small steps and returns its length; the speed along one move is constant.
double move_length(GridCell from, GridCell to, GridCell incoming, GridCell next) {
  // Adding up straight chords slightly undercuts an arc; with this many steps the error is far
  // below the 1e-3 that MoveLengths allows.
  constexpr int STEPS = 4000;
  double total = 0.0;
  LanePose prev = TrafficLanes::pose(from, to, incoming, 0.0, next, true);
  for (int i = 1; i <= STEPS; ++i) {
    // Without the cast, i / STEPS would be integer division and stay 0 until the last step.
    LanePose p = TrafficLanes::pose(from, to, incoming, static_cast<double>(i) / STEPS, next, true);
    total += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  return total;
}

TEST(TrafficLanes, MoveLengths) {
  struct Case {
    const char* label;
    GridCell incoming, next;  // move is always (1,1) -> (1,2), heading east
    double length;
  };
  // Each half of the move is 1.0 long when straight, or an eighth of a circle when it belongs to a
  // turn: 1 + 0.5969 = 1.5969 for a right turn, 1 + 0.9739 = 1.9739 for a left. Turns at both ends
  // leave no straight part.
  for (const Case& c :
       std::vector<Case>{{"straight", EAST, EAST, 2.0},
                         {"into a right turn", EAST, SOUTH, 1.5969},
                         {"into a left turn", EAST, NORTH, 1.9739},
                         {"out of a right turn", NORTH, EAST, 1.5969},
                         {"out of a left turn", SOUTH, EAST, 1.9739},
                         {"right turn into right turn", NORTH, SOUTH, 2 * 0.5969}}) {
    EXPECT_NEAR(move_length({1, 1}, {1, 2}, c.incoming, c.next), c.length, 1e-3) << c.label;
  }
}

TEST(TrafficLanes, TrafficPoseRoundsCorners) {
  TrafficVehicleState s;
  s.active = true;
  s.from = {0, 1};
  s.to = {1, 1};
  s.incoming = EAST;
  s.next_heading = SOUTH;
  s.progress = 0.0;
  // Starting at (1.5374, 0.4626) rather than (2.0, 0.24) shows that traffic_pose uses the rounded
  // start.
  expect_pose(TrafficLanes::traffic_pose(s), 1.5374, 0.4626, 0.7071, 0.7071, "rounded start");
}

TEST(TrafficLanes, Bodies) {
  struct Case {
    const char* kind;
    double half_length, half_width;
  };
  // Sizes are half extents, so a bus is 1.88 long. A taxi has no size of its own and gets the
  // car's.
  for (const Case& c : std::vector<Case>{{"bus", 0.94, 0.18},
                                         {"van", 0.49, 0.17},
                                         {"cargo_van", 0.49, 0.17},
                                         {"bike", 0.3, 0.1},
                                         {"moto", 0.3, 0.1},
                                         {"car", 0.41, 0.16},
                                         {"taxi", 0.41, 0.16},
                                         {"", 0.41, 0.16}}) {
    VehicleBody b = TrafficLanes::body(c.kind);
    EXPECT_DOUBLE_EQ(b.half_length, c.half_length) << c.kind;
    EXPECT_DOUBLE_EQ(b.half_width, c.half_width) << c.kind;
  }
}

TEST(TrafficLanes, Overlaps) {
  const VehicleBody car = TrafficLanes::body("car");
  const VehicleBody bus = TrafficLanes::body("bus");
  const double d45 = std::sqrt(0.5);
  struct Case {
    const char* label;
    LanePose a;
    VehicleBody a_body;
    LanePose b;
    VehicleBody b_body;
    bool overlap;
  };
  // Touching is not overlapping: two cars in line overlap when their centres are closer than 0.41
  // + 0.41 = 0.82, side by side when closer than 0.16 + 0.16 = 0.32. In the corner-gap row, boxes
  // drawn parallel to the axes would reach 0.806 against a distance of 0.6 and report a false hit;
  // across the cars' own width the centres are 0.849 apart, well over 0.32.
  for (const Case& c : std::vector<Case>{
           {"nose to nose, closer than both half-lengths",
            {0, 0.24, 1, 0},
            car,
            {0.81, 0.24, 1, 0},
            car,
            true},
           {"nose to nose, exactly touching", {0, 0.24, 1, 0}, car, {0.82, 0.24, 1, 0}, car, false},
           {"nose to nose, apart", {0, 0.24, 1, 0}, car, {0.83, 0.24, 1, 0}, car, false},
           {"bus behind car", {0, 0.24, 1, 0}, bus, {1.3, 0.24, 1, 0}, car, true},
           {"opposite lanes passing", {1, 0.24, 1, 0}, bus, {1, -0.24, -1, 0}, bus, false},
           {"side by side, touching", {0, 0, 1, 0}, car, {0, 0.32, 1, 0}, car, false},
           {"side by side, overlapping", {0, 0, 1, 0}, car, {0, 0.31, 1, 0}, car, true},
           {"crossing at right angles", {0, 0, 1, 0}, car, {0.3, 0.3, 0, 1}, car, true},
           {"right angles, nose short of the side", {0, 0, 1, 0}, car, {0, 0.58, 0, 1}, car, false},
           // Rotated 45 degrees: the separating axis is a diagonal.
           {"diagonal, corner gap", {0, 0, d45, d45}, car, {0.6, -0.6, d45, d45}, car, false},
           {"diagonal, same line", {0, 0, d45, d45}, car, {0.5, 0.5, d45, d45}, car, true},
           {"far apart", {0, 0, 1, 0}, car, {10, 10, 1, 0}, car, false},
       }) {
    EXPECT_EQ(TrafficLanes::overlaps(c.a, c.a_body, c.b, c.b_body), c.overlap) << c.label;
    // The answer must not depend on which body is named first.
    EXPECT_EQ(TrafficLanes::overlaps(c.b, c.b_body, c.a, c.a_body), c.overlap)
        << c.label << " (swapped)";
  }
}

}  // namespace
}  // namespace velmor
