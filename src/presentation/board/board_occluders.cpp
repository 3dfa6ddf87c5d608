/*
 * Hides scenery that blocks the line from the chase camera to the van and shows it again
 * afterwards. collect measures one box per scenery piece when the board root changes; update then
 * tests lines from the camera to six points on the van against those boxes. The hidden flag of a
 * piece records what this class did, so restore and cut_away touch just those pieces. Boxes are
 * not measured again while the root stays the same, so they hold as long as the scenery stands
 * still.
 */
#include "presentation/board/board_occluders.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/board_state.h"

namespace velmor {

namespace {

// The meshes under a node, in the space of the node's parent.
void merge_bounds(const Node3D& node, const Transform3D& to_parent, Aabb& box) {
  const Transform3D t = to_parent * node.transform();
  // The first mesh found sets the box; merging it into the still invalid one would draw in a
  // meaningless extent.
  if (auto* mesh = dynamic_cast<const MeshInstance3D*>(&node); mesh && mesh->mesh())
    box = box.valid ? box.merged(mesh->mesh()->aabb().transformed(t))
                    : mesh->mesh()->aabb().transformed(t);
  for (size_t i = 0; i < node.child_count(); ++i)
    if (auto* child = dynamic_cast<const Node3D*>(node.child(i))) merge_bounds(*child, t, box);
}

// Whether the segment from `a` to `b` passes through the box (slab test), its ends excluded by a
// small margin so that the van's own cell and the camera's never count.
bool crosses(const glm::vec3& a, const glm::vec3& b, const Aabb& box) {
  // t0 and t1 bound the part of the segment inside the slabs tested so far. From x 0 to 10 with a
  // box from 4 to 6, x leaves 0.4 to 0.6; if z then allows 0.7 to 0.9, t0 exceeds t1 and the
  // segment misses.
  const glm::vec3 d = b - a;
  float t0 = 0.04f, t1 = 0.96f;
  const glm::vec3 lo = box.position, hi = box.end();
  for (int k = 0; k < 3; ++k) {
    // A segment almost parallel to the slab would divide by nearly zero, so its start alone
    // decides this axis.
    if (std::fabs(d[k]) < 1e-6f) {
      if (a[k] < lo[k] || a[k] > hi[k]) return false;
      continue;
    }
    float near = (lo[k] - a[k]) / d[k], far = (hi[k] - a[k]) / d[k];
    // On an axis where the segment runs backwards, the high face is met first.
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool BoardOccluders::is_scenery(std::string_view name) {
  for (std::string_view prefix :
       {"Obstacle_", "WideObstacle_", "ObstacleProp_", "Biome_", "Decor_", "CornerTree_"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

void BoardOccluders::collect() {
  _pieces.clear();
  Node3D* root = _state.board_root.get();
  // Stored even when null, so that update does not collect again in each frame without a board.
  _root = root;
  if (!root) return;
  for (size_t i = 0; i < root->child_count(); ++i) {
    auto* node = dynamic_cast<Node3D*>(root->child(i));
    if (!node || !is_scenery(node->name())) continue;
    Aabb box;
    merge_bounds(*node, Transform3D(), box);
    // A piece without meshes has nothing to hide.
    if (!box.valid) continue;
    _pieces.push_back({NodeRef<Node3D>(node), box, false});
  }
}

void BoardOccluders::update() {
  Node3D* root = _state.board_root.get();
  if (root != _root.get()) collect();
  const Camera3D* camera = _state.camera.get();
  const Node3D* van = _state.player.get();
  const bool chase = camera && van && root && !_state.collision_replay_active &&
                     camera->projection() == Camera3D::Projection::PERSPECTIVE &&
                     _state.drive_camera_blend > 0.001;
  if (!chase) {
    restore();
    return;
  }
  // The camera, and the van's middle, roof and four corners, in the board root's space: a piece
  // that hides any of them hides part of the van.
  const Transform3D to_root = root->global_transform().affine_inverse();
  // The van's transform carries its heading, so the corner points turn with it.
  const Transform3D van_to_root = to_root * van->global_transform();
  const glm::vec3 eye = to_root.xform(camera->global_transform().origin);
  const glm::vec3 targets[] = {
      van_to_root.xform({0.0f, 0.2f, 0.0f}),     van_to_root.xform({0.0f, 0.45f, 0.0f}),
      van_to_root.xform({0.22f, 0.25f, 0.32f}),  van_to_root.xform({-0.22f, 0.25f, 0.32f}),
      van_to_root.xform({0.22f, 0.25f, -0.32f}), van_to_root.xform({-0.22f, 0.25f, -0.32f})};
  for (Piece& piece : _pieces) {
    Node3D* node = piece.node.get();
    if (!node) continue;
    bool blocks = false;
    for (const glm::vec3& target : targets) blocks = blocks || crosses(eye, target, piece.box);
    // Visibility is written on a change only, not once a frame.
    if (blocks != piece.hidden) {
      piece.hidden = blocks;
      node->set_visible(!blocks);
    }
  }
}

void BoardOccluders::restore() {
  for (Piece& piece : _pieces) {
    if (!piece.hidden) continue;
    // The flag is cleared even if the node is gone, so the piece no longer counts as cut away.
    piece.hidden = false;
    if (Node3D* node = piece.node.get()) node->set_visible(true);
  }
}

std::vector<Node3D*> BoardOccluders::cut_away() const {
  std::vector<Node3D*> out;
  for (const Piece& piece : _pieces)
    if (piece.hidden && piece.node.get()) out.push_back(piece.node.get());
  return out;
}

}  // namespace velmor
