#pragma once
// The 3D picture of an endless run: a road strip five lanes wide, built block by block as the
// run lays new blocks ahead (at most two rows a frame during play) and dropped as the run forgets
// old ones, with the van, road tiles, neighbourhood props, feature markers, checkpoint pins and
// patrol cars. It only reads the run's records. The board is the root of a world of its own,
// drawn by the endless screen's map view; its pose, camera, ground strip, plan overlay and tap
// picking are the part `view()`.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/endless/endless_block.h"
#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/node3d.h"
#include "presentation/endless/endless_board_view.h"
#include "presentation/endless/endless_frames.h"

namespace velmor {

class Camera3D;
class MeshInstance3D;

class EndlessBoard : public Node3D {
 public:
  static constexpr std::string_view NODE_NAME = "EndlessBoard";
  static constexpr Color BACKGROUND = Color::from_rgb24(0x183339);

  EndlessBoard();
  ~EndlessBoard() override;

  // ---- the run's blocks
  // Clears everything for a new run in the given orientation.
  void reset(bool use_horizontal);
  // Switches the orientation; false (nothing changed) when it already was so.
  bool set_horizontal(bool value);
  bool horizontal() const { return _horizontal; }
  // The run's blocks (index to record) and leading block, after its graph changed.
  void sync_blocks(const std::map<int64_t, EndlessBlock>& blocks, int64_t leading_block);
  // The run's spent features (absolute cells): their markers hide.
  void set_spent_features(const std::set<EndlessCell>& cells);
  // Places the patrol cars at this moment of the run's traffic clock.
  void update_traffic(double elapsed);

  // ---- orientation
  glm::ivec2 from_canonical(const EndlessCell& step) const {
    return EndlessFrames::from_canonical(step, _horizontal);
  }
  EndlessCell to_canonical(const glm::ivec2& step) const {
    return EndlessFrames::to_canonical(step, _horizontal);
  }

  // ---- the view (see EndlessBoardView)
  void update_pose(const EndlessPoint& at, const EndlessCell& direction, double delta) {
    _view.update_pose(at, direction, delta);
  }
  void set_planning(bool active) { _view.set_planning(active); }
  void set_plan(const std::vector<EndlessCell>& cells) { _view.set_plan(cells); }
  EndlessCell cell_at(const glm::vec2& point) const { return _view.cell_at(point); }
  EndlessBoardView& view() { return _view; }
  const EndlessBoardView& view() const { return _view; }
  bool floating_pad = false;

  // ---- what the view and the tests read
  int64_t render_origin() const { return _origin; }
  const std::map<int64_t, EndlessBlock>& block_set() const { return _block_set; }
  bool holds_block(int64_t index) const { return _block_set.count(index) > 0; }
  // The group of a block ("Bairro_%d"), or null.
  Node3D* group(int64_t index) const;
  size_t group_count() const { return _groups.size(); }
  size_t pending_jobs() const { return _jobs.size(); }
  // Rows built: the last row of the built part of the strip (0 when nothing is built).
  double last_drawn_row() const;
  // Builds up to `rows` pending rows, lowest pending block first; returns how many it built.
  int build_rows(int rows);
  void build_all_rows();
  // Feature markers by absolute cell, and whether one shows.
  Node3D* marker_at(const EndlessCell& cell) const;
  size_t marker_count() const { return _markers.size(); }
  // The patrol car of a block, or null.
  Node3D* patrol_car(int64_t index) const;
  Node3D* van() const { return _van.get(); }
  Camera3D* camera() const;
  // Places a block group for the current origin and orientation.
  void place_group(int64_t index, Node3D& group) const;
  // Rebuilds the plan overlay (the view's), after the origin or the orientation changed.
  void rebuild_plan() { _view.rebuild_plan(); }

 protected:
  void enter_tree() override;

 private:
  struct Job {
    int64_t index = 0;
    EndlessBlock block;
    int next_row = 0;
  };
  struct Patrol {
    NodeRef<Node3D> car;
    NodeRef<MeshInstance3D> beacon;
    EndlessPatrol patrol;
  };

  void build_world();
  void build_row(Job& job);
  void finish_block(const Job& job, Node3D& group);
  void forget_block(int64_t index);

  EndlessBoardView _view;
  bool _world_built = false;
  bool _horizontal = false;
  int64_t _origin = 0;
  std::map<int64_t, EndlessBlock> _block_set;
  std::map<int64_t, NodeRef<Node3D>> _groups;
  std::deque<Job> _jobs;
  std::map<EndlessCell, NodeRef<Node3D>> _markers;
  std::map<int64_t, Patrol> _patrols;
  std::set<EndlessCell> _spent;
  NodeRef<Node3D> _van;
};

}  // namespace velmor
