#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/render/camera3d.h"
#include "engine/render/material.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_assets.h"
#include "presentation/board/board_geometry.h"

namespace velmor {

// One lettered marker of the route, made by the level build and painted every frame by the
// session drawing.
struct EndpointBeacon {
  NodeRef<Node3D> root;  // the same node as in endpoint_nodes
  GridCell cell;
  std::string kind;                           // "start", "checkpoint" or "goal"
  std::string label;                          // "A", "B", "C", "2", "3", ...
  std::shared_ptr<StandardMaterial> pad_mat;  // shared by the pad and the badge disc
  NodeRef<Node3D> beam;                       // empty for the start
  Color base_color;
  // Turned about the vertical every frame to face the camera: the badge's disc, and the finish
  // gate's model (empty without one), so neither shows edge-on as a pole.
  NodeRef<Node3D> badge_disc;
  NodeRef<Node3D> facing_model;
};

// The fields every concern of the board view shares (the board view owns one). Nodes are weak
// handles: the board root owns every node built for a level, so retiring the root empties them
// all at once. Fields that only one concern reads live in that concern instead.
struct BoardState {
  // ---- the level shown and its look (set by the level preparation)
  Json level = Json::object();
  double tile_width = board::BASE_TILE_WIDTH;
  double tile_depth = board::BASE_TILE_DEPTH;
  std::string current_theme = "village";
  std::string current_lighting = "day";
  std::string current_biome;  // "" for none
#ifdef __EMSCRIPTEN__
  const bool web_presentation = true;
#else
  const bool web_presentation = false;
#endif

  // No display (the headless run mode): no warm-up draw and no pointer picking.
  bool headless = false;
  // The visible size of the viewport in pixels, for screen rays and framing.
  glm::vec2 viewport_size{1280.0f, 800.0f};

  // ---- nodes of the stage and of the current build
  // The board root is made STATIC (MotionHint): the renderer keeps its shadows between frames.
  // Whatever moves under it (vehicles, tokens, effects) says so with its own MOVING hint.
  NodeRef<Node3D> board_root;
  NodeRef<Node3D> planning_grid;
  NodeRef<Camera3D> camera;

  // ---- cameras
  glm::vec3 overview_camera_position{0.0f};
  double overview_camera_size = 16.0;
  double overview_size_target = 16.0;
  double mobile_map_scale = 1.0;
  glm::vec3 overview_focus{0.0f};
  double overview_camera_distance = 19.1;
  bool drive_camera_active = false;
  bool navigation_overview = false;
  double drive_camera_blend = 0.0;

  // ---- the player's van
  NodeRef<Node3D> player;
  bool vehicle_moving = false;
  static constexpr double vehicle_base_y = board::VEHICLE_RIDE_Y;
  double vehicle_turn_lean = 0.0;
  double player_target_yaw = 0.0;
  bool player_yaw_initialized = false;
  GridCell last_player_cell{-999, -999};
  std::map<std::string, NodeRef<Node3D>> powerup_rings;  // "shield", "obstacle_pass", "multiplier"

  // ---- guides, pickups, markers
  std::vector<NodeRef<Node3D>> route_nodes;
  std::vector<NodeRef<Node3D>> branch_nodes;
  std::vector<NodeRef<Node3D>> trail_nodes;
  std::map<int, NodeRef<Node3D>> pickup_nodes;  // by index in the level's "pickups"
  std::map<int, glm::vec3> pickup_origins;
  std::set<int> shown_pickups;
  std::vector<NodeRef<Node3D>> endpoint_nodes;
  std::vector<EndpointBeacon> endpoint_beacons;
  NodeRef<Node3D> target_compass_arrow;
  GridCell active_target_cell{-1, -1};

  // ---- traffic (the traffic view keeps its lamp, guide and ambient records itself)
  std::vector<NodeRef<Node3D>> traffic_nodes;
  int hovered_traffic_index = -1;
  int selected_traffic_index = -1;
  bool show_all_traffic_circuits = false;  // kept across levels

  // Set by the collision replay view while it is open.
  bool collision_replay_active = false;

  // ---- effect timers and what of the session was already drawn
  double collision_shake_time = 0.0;
  double victory_celebration_time = 0.0;
  double visual_time = 0.0;  // never reset
  int previous_history_size = 0;
  int previous_collision_count = 0;
  int previous_shield_block_count = 0;

  // ---- materials
  board::SharedMaterials materials;  // made once when the board view enters the tree
  // A tinted copy of the city street material per biome build, null without a biome.
  std::shared_ptr<Material> biome_road_material;

  // Puts the per-level fields back to their initial values before a build (the nodes go with the
  // retired board root).
  void reset_level();

  // The cell mapping of the level shown.
  glm::vec3 world(GridCell cell) const { return board::world(level, cell); }
};

}  // namespace velmor
