#pragma once
#include "engine/core/json_util.h"
#include "engine/core/task.h"

namespace velmor {

class VelmorBoardView;

// The life of the board shown: replacing the level by another at once or over several frames,
// giving up an incremental build that became pointless, retiring the previous board, and one
// warm-up draw of a fresh board before the player sees it. A build run is current only while it
// holds the latest generation; every start and every cancel takes a new one, and an incremental
// build reads it again after each wait. There is no lock.
class BoardLifecycle {
 public:
  static constexpr const char* BOARD_NODE = "Board";
  static constexpr const char* PENDING_BOARD_NODE = "PendingBoard";
  static constexpr const char* PREPARATION_EFFECTS_NODE = "PreparationEffects";

  explicit BoardLifecycle(VelmorBoardView& view) : _view(view) {}

  // Replaces the board shown by a complete board of the level before returning.
  void show_level(const Json& level);
  // Replaces it by one built over several frames: true when the new board is complete and shown,
  // false when the board view was not in the scene tree or the build was cancelled or superseded.
  Task<bool> show_level_incremental(Json level);
  // Abandons an incremental build in progress (the board then shows nothing); nothing otherwise.
  void cancel_level_build();
  // Draws the fresh board with its planning grid (and optionally one collision and one delivery
  // effect) before it is revealed, so the renderer has prepared what play will draw.
  Task<void> warm_gameplay_draw(bool include_effects, bool split_batches = false);

  bool level_building() const { return _level_building; }
  int level_build_generation() const { return _level_build_generation; }
  // While an incremental build of that generation is running and the board view is usable.
  bool is_current_level_build(int generation) const;

 private:
  bool view_usable() const;
  void prepare_level(const Json& level);
  void finish_level();
  void retire_board_root();
  void reset_level_state();
  // Spawns the sample effects into a "PreparationEffects" holder under the board root; nothing
  // without a van.
  void spawn_sample_effects(bool collision, bool delivery);

  VelmorBoardView& _view;
  int _level_build_generation = 0;
  bool _level_building = false;
};

}  // namespace velmor
