/*
 * Drops the last level's node handles, selections, timers and counters from the shared state,
 * while the cameras, materials and visual_time keep their values.
 */
#include "presentation/board/board_state.h"

namespace velmor {

void BoardState::reset_level() {
  player.reset();
  planning_grid.reset();
  route_nodes.clear();
  branch_nodes.clear();
  trail_nodes.clear();
  traffic_nodes.clear();
  pickup_nodes.clear();
  pickup_origins.clear();
  shown_pickups.clear();
  endpoint_nodes.clear();
  endpoint_beacons.clear();
  target_compass_arrow.reset();
  active_target_cell = {-1, -1};
  hovered_traffic_index = -1;
  selected_traffic_index = -1;
  collision_shake_time = 0.0;
  victory_celebration_time = 0.0;
  // Back to zero so extend_trail begins with the new level's first step.
  previous_history_size = 0;
  previous_collision_count = 0;
  previous_shield_block_count = 0;
  player_yaw_initialized = false;
  vehicle_moving = false;
  powerup_rings.clear();
}

}  // namespace velmor
