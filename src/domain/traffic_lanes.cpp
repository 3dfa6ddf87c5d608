/*
 * Places vehicles on their lanes and tests their bodies for contact. pose builds a move from up to
 * three pieces: the second half of the arc begun on the previous move, a straight, and the first
 * half of the arc at the next cell. Progress is spread over their summed length, which keeps the
 * speed even within a move. Where a change of heading is not rounded, a cubic connector joins the
 * lanes instead.
 */
#include "domain/traffic_lanes.h"

#include <algorithm>
#include <cmath>

#include "domain/traffic_vehicle_state.h"
#include "engine/core/det_math.h"
#include "engine/core/numbers.h"

namespace velmor {

namespace {

constexpr double QUARTER_PI = det_math::PI / 4.0;
constexpr double HALF_PI = det_math::PI / 2.0;
// Below this size in both components a derivative is taken to have no usable direction.
constexpr double ZERO_TANGENT = 0.00001;

PlaneVector add(PlaneVector a, PlaneVector b) { return {a.x + b.x, a.y + b.y}; }
PlaneVector sub(PlaneVector a, PlaneVector b) { return {a.x - b.x, a.y - b.y}; }
PlaneVector scale(PlaneVector a, double k) { return {a.x * k, a.y * k}; }
double dot(PlaneVector a, PlaneVector b) { return a.x * b.x + a.y * b.y; }
double length(PlaneVector a) { return std::sqrt(dot(a, a)); }

PlaneVector unit(PlaneVector a) {
  double len = length(a);
  // A zero vector stays zero instead of dividing by zero; offset tests for this result.
  if (len == 0.0) return {};
  return {a.x / len, a.y / len};
}

PlaneVector centre(GridCell c) {
  return {c.col * TrafficLanes::TILE_SPACING, c.row * TrafficLanes::TILE_SPACING};
}

LanePose make_pose(PlaneVector position, PlaneVector tangent) {
  return {position.x, position.y, tangent.x, tangent.y};
}

PlaneVector position_of(const LanePose& p) { return {p.x, p.y}; }

// Quarter arc at cell c turning from heading i to heading o; angle 0 on the entry edge, pi/2 on
// the exit edge, centred on the corner of the cell inside the turn.
LanePose corner_pose(GridCell c, GridCell i, GridCell o, double radius, double angle) {
  PlaneVector pi = TrafficLanes::planar(i);
  PlaneVector po = TrafficLanes::planar(o);
  // The point where the entry and exit lane lines cross, not the centre of the arc. Angle 0 lies
  // one radius before it along i, and pi/2 one radius past it along o.
  PlaneVector pivot = add(add(centre(c), TrafficLanes::offset(i)), TrafficLanes::offset(o));
  double s = det_math::sin(angle);
  double k = det_math::cos(angle);
  PlaneVector position = add(pivot, scale(add(scale(pi, s - 1.0), scale(po, 1.0 - k)), radius));
  PlaneVector tangent = add(scale(pi, k), scale(po, s));
  return make_pose(position, tangent);
}

// Cubic lane-change curve from s (leaving along i) to e (arriving along o).
LanePose connector(PlaneVector s, PlaneVector e, GridCell i, GridCell o, double t) {
  PlaneVector ui = unit(TrafficLanes::planar(i));
  PlaneVector uo = unit(TrafficLanes::planar(o));
  // Ends closer than 1.26 get shorter handles, so that the two control points do not overshoot
  // each other.
  double handle = std::min(TrafficLanes::HANDLE_LENGTH, length(sub(e, s)) / 3.0);
  PlaneVector a = add(s, scale(ui, handle));
  PlaneVector b = sub(e, scale(uo, handle));
  double u = 1.0 - t;
  PlaneVector position = add(add(scale(s, u * u * u), scale(a, 3.0 * u * u * t)),
                             add(scale(b, 3.0 * u * t * t), scale(e, t * t * t)));
  // The derivative of the cubic without its factor 3, since only the direction is used.
  PlaneVector d =
      add(add(scale(sub(a, s), u * u), scale(sub(b, a), 2.0 * u * t)), scale(sub(e, b), t * t));
  PlaneVector tangent =
      (std::abs(d.x) <= ZERO_TANGENT && std::abs(d.y) <= ZERO_TANGENT) ? uo : unit(d);
  return make_pose(position, tangent);
}

bool is_unit_move(GridCell d) { return std::abs(d.row) + std::abs(d.col) == 1; }

}  // namespace

PlaneVector TrafficLanes::planar(GridCell direction) {
  return {static_cast<double>(direction.col), static_cast<double>(direction.row)};
}

PlaneVector TrafficLanes::offset(GridCell direction) {
  PlaneVector u = unit(planar(direction));
  if (u.x == 0.0 && u.y == 0.0) return {};
  // Heading east, (1, 0) in the plane, gives (0, 0.24): south of the centre line, because y grows
  // southward.
  return {-u.y * CENTER_OFFSET, u.x * CENTER_OFFSET};
}

bool TrafficLanes::is_corner(GridCell incoming, GridCell outgoing) {
  // The zero dot product rules out going straight on and turning back. A zero heading is no unit
  // move, so the default next of pose rounds nothing.
  return is_unit_move(incoming) && is_unit_move(outgoing) &&
         incoming.row * outgoing.row + incoming.col * outgoing.col == 0;
}

double TrafficLanes::turn_radius(GridCell incoming, GridCell outgoing) {
  PlaneVector i = planar(incoming);
  PlaneVector o = planar(outgoing);
  double cross = i.x * o.y - i.y * o.x;
  // East to south, a right turn, has cross 1 and radius 0.76; east to north has cross -1 and
  // radius 1.24. This correction makes both arcs start and end exactly on the cell edges.
  return CORNER_RADIUS - cross * CENTER_OFFSET;
}

LanePose TrafficLanes::pose(GridCell from, GridCell to, GridCell incoming, double progress,
                            GridCell next, bool round_start) {
  GridCell out = to - from;
  // A missing heading is taken from the other one, so a first move or a standing vehicle counts as
  // going straight.
  if (incoming.is_zero()) incoming = out;
  if (out.is_zero()) out = incoming;

  PlaneVector s = add(centre(from), offset(incoming));
  PlaneVector e = add(centre(to), offset(out));
  double t = clamp_value(progress, 0.0, 1.0);
  PlaneVector d_unit = unit(planar(out));

  bool leaves = round_start && is_corner(incoming, out);
  bool enters = is_corner(out, next);
  if (!leaves && !enters) {
    if (incoming == out) return make_pose(add(s, scale(sub(e, s), t)), d_unit);
    return connector(s, e, incoming, out, t);
  }

  double r1 = leaves ? turn_radius(incoming, out) : 0.0;
  double r2 = enters ? turn_radius(out, next) : 0.0;
  // The straight now runs between the arcs' outer ends, on the cell edges. With arcs at both ends
  // these points meet and its length is about 0.
  if (leaves) s = position_of(corner_pose(from, incoming, out, r1, HALF_PI));
  if (enters) e = position_of(corner_pose(to, out, next, r2, 0.0));
  double l1 = r1 * QUARTER_PI;
  double l2 = r2 * QUARTER_PI;
  double straight = std::max(0.0, dot(sub(e, s), d_unit));
  // Leaving a right turn with no turn ahead, l1 is about 0.597 and the straight 1.0, so t = 0.5
  // gives d of about 0.798, some 0.20 into the straight.
  double d = t * (l1 + straight + l2);

  // Starts at the middle of the arc, where the previous move stopped at angle pi/4; a different
  // split would make the vehicle jump between moves.
  if (leaves && d < l1) return corner_pose(from, incoming, out, r1, QUARTER_PI + d / r1);
  if (enters && d >= l1 + straight) {
    double angle = clamp_value((d - l1 - straight) / r2, 0.0, QUARTER_PI);
    return corner_pose(to, out, next, r2, angle);
  }
  if (leaves || incoming == out) return make_pose(add(s, scale(d_unit, d - l1)), d_unit);
  // Reached when the heading changed without a rounded start but the next corner is rounded. The
  // lower bound avoids dividing by zero.
  return connector(s, e, incoming, out, (d - l1) / std::max(straight, 0.001));
}

LanePose TrafficLanes::traffic_pose(const TrafficVehicleState& state) {
  return pose(state.from, state.to, state.incoming, state.progress, state.next_heading, true);
}

VehicleBody TrafficLanes::body(std::string_view kind) {
  if (kind == "bus") return {0.94, 0.18};
  if (kind == "van" || kind == "cargo_van") return VAN_BODY;
  if (kind == "bike" || kind == "moto") return {0.3, 0.1};
  return {0.41, 0.16};
}

bool TrafficLanes::overlaps(const LanePose& a, VehicleBody a_body, const LanePose& b,
                            VehicleBody b_body) {
  PlaneVector delta = {b.x - a.x, b.y - a.y};
  double reach = length({a_body.half_length, a_body.half_width}) +
                 length({b_body.half_length, b_body.half_width});
  // Quick way out: bodies whose enclosing circles do not meet cannot overlap.
  if (length(delta) > reach) return false;

  PlaneVector f = {a.tangent_x, a.tangent_y};
  PlaneVector g = {b.tangent_x, b.tangent_y};
  PlaneVector rf = {-f.y, f.x};
  PlaneVector rg = {-g.y, g.x};
  // One axis with a gap is enough to separate the rectangles. Vans passing in opposite lanes are
  // 0.48 apart sideways against a summed half width of 0.34, so they do not overlap.
  for (PlaneVector axis : {f, rf, g, rg}) {
    double radius =
        std::abs(dot(axis, f)) * a_body.half_length + std::abs(dot(axis, rf)) * a_body.half_width +
        std::abs(dot(axis, g)) * b_body.half_length + std::abs(dot(axis, rg)) * b_body.half_width;
    if (std::abs(dot(delta, axis)) >= radius) return false;
  }
  return true;
}

}  // namespace velmor
