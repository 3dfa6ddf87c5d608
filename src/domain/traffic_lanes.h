#pragma once
// Road geometry shared by the van, the traffic and the decorative cars: where a vehicle stands on
// its lane at a fraction of a move, which way it faces, and whether two vehicles touch. Traffic
// keeps to the right, so right turns are tight and left turns wide.

#include <string_view>

#include "domain/grid_cell.h"

namespace velmor {

struct TrafficVehicleState;

// A point or vector of the board plane: x eastward (with the column), y southward (with the row).
struct PlaneVector {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PlaneVector&) const = default;
};

// Position on the lane and the unit tangent of travel.
struct LanePose {
  double x = 0.0;
  double y = 0.0;
  double tangent_x = 0.0;
  double tangent_y = 0.0;
};

struct VehicleBody {
  double half_length = 0.0;
  double half_width = 0.0;
};

class TrafficLanes {
 public:
  static constexpr double TILE_SPACING = 2.0;
  static constexpr double CENTER_OFFSET = 0.24;
  static constexpr double HANDLE_LENGTH = 0.42;
  static constexpr double CORNER_RADIUS = 1.0;
  static constexpr VehicleBody VAN_BODY = {0.49, 0.17};

  // The plane vector (column delta, row delta) of a heading or cell.
  static PlaneVector planar(GridCell direction);
  // The unit plane vector of direction turned a quarter to the right, times CENTER_OFFSET.
  static PlaneVector offset(GridCell direction);
  // Both headings unit moves and perpendicular.
  static bool is_corner(GridCell incoming, GridCell outgoing);
  // Radius of the quarter arc turning from incoming to outgoing (right turns tighter).
  static double turn_radius(GridCell incoming, GridCell outgoing);

  // Lane pose of a vehicle moving from `from` to the neighbouring `to`, having arrived at `from`
  // with heading `incoming`, at progress 0..1; `next` is the heading after `to` and
  // `round_start` says whether the move finishes a turn rounded on the previous move.
  static LanePose pose(GridCell from, GridCell to, GridCell incoming, double progress,
                       GridCell next = {}, bool round_start = false);
  // Traffic always rounds its corners.
  static LanePose traffic_pose(const TrafficVehicleState& state);

  static VehicleBody body(std::string_view kind);
  // Separating-axis test of two oriented rectangles; touching is not overlapping.
  static bool overlaps(const LanePose& a, VehicleBody a_body, const LanePose& b,
                       VehicleBody b_body);
};

}  // namespace velmor
