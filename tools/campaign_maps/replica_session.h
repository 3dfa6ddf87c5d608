#pragma once
// A compact stand-in for the delivery session used only while designing: it follows the same
// driving, pickup, stop and traffic-contact rules so that the planner can search launch ticks
// before the game's own session is at hand. The checked-in inputs are always confirmed against
// the real session by the content tests.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/traffic_sim.h"
#include "engine/core/json_util.h"

namespace velmor::content {

class ReplicaSession {
 public:
  explicit ReplicaSession(const Json& level);

  void begin_planning();
  void enqueue(GridCell direction);
  bool execute_order();
  void advance_sim(int64_t ticks);
  void resolve_ir_continue(bool accept);
  int stars() const;

  std::string phase = "preview";
  std::string reason;
  std::string mode = "classic";
  int64_t sim_tick = 0;
  GridCell position;
  int lives = 3;
  int collision_count = 0;
  int64_t fuel = 0;
  double seconds_left = 0;
  int64_t score = 0;
  int found = 0;
  int total = 0;
  int orders_left = 3;
  int shield_block_count = 0;
  bool awaiting = false;

 private:
  struct Pickup {
    GridCell at;
    std::string kind;
    int64_t value = 0;
    std::string effect;
  };
  struct Branch {
    int start_index = -1;
    int end_index = -1;
    std::vector<GridCell> path;
    double bonus = 0;
  };

  bool on_board(GridCell c) const;
  bool is_wall(GridCell c) const;
  GridCell next_stop() const;
  bool window_open(int64_t tick, int* index) const;
  void end(bool won, const std::string& why);
  void exhausted(const std::string& why);
  bool absorb();
  void crash(GridCell target, const std::string& what);
  void begin_step(bool round_start);
  void drive_tick();
  void arrive();
  void follow_route(GridCell cell);
  void take_pickup(GridCell cell);
  void award(const std::string& kind);
  void one_tick();
  void accept_delivery();
  void arrive_at_stop();
  GridCell lookahead(GridCell dir, GridCell target) const;
  std::string trap_effect(size_t index) const;

  Json _level;
  VelmorTrafficSim _traffic;
  int _rows = 0;
  int _cols = 0;
  std::set<GridCell> _walls;
  std::vector<GridCell> _route;
  std::vector<GridCell> _checkpoints;
  std::vector<Pickup> _pickups;
  std::set<size_t> _collected;
  std::vector<Branch> _branches;
  std::vector<std::pair<int64_t, int64_t>> _windows;
  bool _final_stop = false;
  std::set<GridCell> _reached;
  GridCell _heading{-1, 0};
  std::vector<GridCell> _history;
  std::vector<GridCell> _queue;
  int _steps_used = 0;
  int _shields = 0;
  int _passes = 0;
  double _multiplier = 0;
  int64_t _order_limit = -1;
  GridCell _slide;
  int _cursor = 0;
  int _branch = -1;
  int _branch_step = -1;
  bool _used_continue = false;
  bool _continue_at_stop = false;
  std::string _continue_reason;
  // Step under way.
  bool _moving = false;
  int _substep = 0;
  GridCell _from, _to, _incoming, _next;
  bool _round_start = false;
  bool _wall_pass = false;
  std::set<int> _shielded;
};

}  // namespace velmor::content
