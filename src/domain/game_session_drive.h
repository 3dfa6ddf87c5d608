#pragma once
// Third link of the delivery session: fed time becomes whole ticks of SIM_DT, and in each tick
// the clock, the delivery windows and the van move on. The van's one-cell steps meet walls, the
// board edge, traffic vehicles, checkpoints and the destination. The order of work inside a tick
// and inside an arrival is part of the rules: the game and the verifier must agree on it.

#include <cstdint>

#include "domain/game_session_pickups.h"
#include "domain/traffic_lanes.h"

namespace velmor {

class VelmorSessionDrive : public VelmorSessionPickups {
 public:
  using VelmorSessionPickups::VelmorSessionPickups;

  // Feeds real time; runs the whole ticks it completes (at most MAX_TICKS_PER_CALL per call).
  void tick(double delta);
  // Runs exactly `ticks` ticks, stopping early when paused or no longer planning or driving.
  void advance_sim(int64_t ticks);

 protected:
  // Begins the next step of the order (or ends the order when nothing is left to drive).
  void begin_step(bool round_start = false);
  // The van waits at a delivery-window stop, or its delivery is accepted at once.
  void resume_at_stop();
  // The van's lane pose at a progress of the step under way.
  LanePose step_pose(double progress) const;

 private:
  enum class Contact { NONE, ABSORBED, CRASH };

  void run_tick();
  void drive_tick();
  Contact contact_test();
  GridCell corner_lookahead(GridCell direction, GridCell target) const;
  void crash(GridCell target, std::string_view text, bool shields_allowed = true);
  void arrive();
  // Route and detour following at an arrival; true when a detour was completed, with its bonus.
  bool follow_route(GridCell cell, double& bonus);
  void arrive_at_stop(const Stop& stop);
  void accept_delivery();
};

}  // namespace velmor
