#include "presentation/board/board_lifecycle.h"

#include "engine/core/memory.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {

bool BoardLifecycle::view_usable() const {
  return _view.is_inside_tree() && !_view.is_queued_for_deletion();
}

bool BoardLifecycle::is_current_level_build(int generation) const {
  return _level_building && generation == _level_build_generation && view_usable();
}

void BoardLifecycle::retire_board_root() {
  BoardState& s = _view.state();
  if (Node3D* old = s.board_root.get()) {
    old->hide();
    // Dropping the detached root releases every node of the old level with it.
    if (old->parent()) {
      old->parent()->remove_child(old);
    }
  }
  s.board_root.reset();
}

void BoardLifecycle::reset_level_state() {
  _view.state().reset_level();
  _view.streets().reset_level();
  _view.traffic().reset_level();
}

void BoardLifecycle::prepare_level(const Json& level) {
  BoardState& s = _view.state();
  // A new map ends an open replay before anything else.
  _view.replay().end_collision_replay();
  _view.models().begin_level_cache();
  // The live camera starts from the overview on every map.
  _view.cameras().reset_for_build();
  s.level = level.is_object() ? level : Json::object();
  // The map shows under its own light from its first tile on.
  _view.apply_look(s.level);
  if (Node* preview = _view.find_child(VelmorBoardView::EDITOR_PREVIEW_NODE)) {
    if (auto* preview3d = dynamic_cast<Node3D*>(preview)) preview3d->hide();
  }
  s.tile_width = board::BASE_TILE_WIDTH;
  s.tile_depth = board::BASE_TILE_DEPTH;
  retire_board_root();
  reset_level_state();
  auto* root = _view.make_child<Node3D>(_level_building ? PENDING_BOARD_NODE : BOARD_NODE);
  // The renderer keeps the shadows of a still board between frames; what moves says so itself.
  root->set_motion_hint(MotionHint::STATIC);
  root->set_visible(!_level_building);
  s.board_root = root;
}

void BoardLifecycle::finish_level() {
  _view.models().end_level_cache();
  _view.cameras().fit_camera();
  if (Node3D* root = _view.state().board_root.get()) {
    root->set_name(BOARD_NODE);
    root->show();
  }
  // The old board and the build's scratch are gone: the process need not stay at its peak.
  return_free_memory();
}

void BoardLifecycle::show_level(const Json& level) {
  cancel_level_build();
  prepare_level(level);
  _view.level_build().build_board_now();
  finish_level();
}

Task<bool> BoardLifecycle::show_level_incremental(Json level) {
  if (!view_usable()) co_return false;
  cancel_level_build();
  const int generation = ++_level_build_generation;
  _level_building = true;
  prepare_level(level);
  // The routine may outlive the board view: after a wait nothing is touched unless it lives.
  const std::weak_ptr<void> life = _view.life_token();
  co_await next_frame();
  if (life.expired() || !is_current_level_build(generation)) co_return false;
  if (!co_await _view.level_build().build_board_incremental(generation)) co_return false;
  _level_building = false;
  finish_level();
  co_return true;
}

void BoardLifecycle::cancel_level_build() {
  if (!_level_building) return;
  _level_building = false;
  ++_level_build_generation;
  retire_board_root();
  reset_level_state();
  _view.models().end_level_cache();
  _view.state().level = Json::object();
}

void BoardLifecycle::spawn_sample_effects(bool collision, bool delivery) {
  BoardState& s = _view.state();
  Node3D* stage = s.board_root.get();
  Node3D* van = s.player.get();
  if (!stage || !van) return;
  auto* holder = stage->make_child<Node3D>(PREPARATION_EFFECTS_NODE);
  // The effects land under the board root: the holder stands in for it while they spawn.
  s.board_root = holder;
  if (collision) {
    auto start = s.level.find("start");
    std::optional<GridCell> cell = start == s.level.end() ? std::nullopt : board::cell(*start);
    _view.effects().spawn_collision_effect(cell.value_or(GridCell{0, 0}));
  }
  if (delivery) {
    _view.effects().spawn_delivery_effect(van->position() + glm::vec3(0.0f, 0.5f, 0.0f), 1);
  }
  s.board_root = stage;
}

namespace {

// Removes the warm-up holder and everything in it.
void release_holder(Node3D* stage) {
  if (!stage) return;
  if (Node* holder = stage->find_child(BoardLifecycle::PREPARATION_EFFECTS_NODE)) {
    if (auto* h = dynamic_cast<Node3D*>(holder)) h->hide();
    holder->queue_free();
  }
}

}  // namespace

Task<void> BoardLifecycle::warm_gameplay_draw(bool include_effects, bool split_batches) {
  BoardState& s = _view.state();
  if (!s.board_root || s.headless) co_return;
  const NodeRef<Node3D> stage = s.board_root;
  Node3D* grid = s.planning_grid.get();
  const bool grid_was_visible = grid && grid->visible();
  if (grid) grid->show();
  const NodeRef<Node3D> grid_ref = grid;
  const std::weak_ptr<void> life = _view.life_token();
  auto restore_grid = [&] {
    if (Node3D* g = grid_ref.get()) g->set_visible(grid_was_visible);
  };
  // A prepared frame: the renderer has drawn one, and the next one begins.
  auto board_still_shown = [&] {
    return !life.expired() && stage.get() && stage.get() == s.board_root.get();
  };

  if (split_batches) {
    co_await frame_drawn();
    co_await next_frame();
    if (life.expired()) co_return;
    restore_grid();
    if (!include_effects) co_return;
    for (int sample = 0; sample < 2; ++sample) {
      if (!board_still_shown() || !s.player) continue;
      spawn_sample_effects(sample == 0, sample == 1);
      for (int k = 0; k < 2; ++k) {
        co_await frame_drawn();
        co_await next_frame();
      }
      if (life.expired()) co_return;
      release_holder(stage.get());
    }
    co_return;
  }

  bool spawned = false;
  if (include_effects && s.player) {
    spawn_sample_effects(true, true);
    spawned = true;
  }
  co_await frame_drawn();
  co_await next_frame();
  if (life.expired()) co_return;
  if (spawned) {
    co_await frame_drawn();
    co_await next_frame();
    if (life.expired()) co_return;
    release_holder(stage.get());
  }
  restore_grid();
}

}  // namespace velmor
