#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/node.h"
#include "engine/render/aabb.h"
#include "engine/render/transform3d.h"

namespace velmor {

// How often a branch changes, for the renderer's caches of what it drew: a STATIC branch keeps
// its place, shape and look for many frames (the renderer keeps its shadows until something in it
// changes, which it notices by itself), a MOVING one changes every frame. INHERIT takes the
// nearest ancestor's hint; a branch with none counts as MOVING. A wrong hint costs speed, never
// a wrong picture.
enum class MotionHint { INHERIT, STATIC, MOVING };

// A node with a 3D transform relative to its nearest Node3D ancestor (plain Nodes in between pass
// the transform through unchanged). Rotation is Euler YXZ in radians; the degree helpers exist
// because the board's tables are written in degrees. Holds no GPU objects.
class Node3D : public Node {
 public:
  explicit Node3D(std::string name = "Node3D") : Node(std::move(name)) {}

  const Transform3D& transform() const { return _transform; }
  void set_transform(const Transform3D& t);

  glm::vec3 position() const { return _transform.origin; }
  void set_position(const glm::vec3& p);
  glm::vec3 rotation() const;
  void set_rotation(const glm::vec3& euler_yxz);
  glm::vec3 rotation_degrees() const;
  void set_rotation_degrees(const glm::vec3& degrees);
  glm::vec3 scale() const;
  void set_scale(const glm::vec3& s);

  // In world space (through every Node3D ancestor).
  Transform3D global_transform() const;
  void set_global_transform(const Transform3D& t);
  glm::vec3 global_position() const { return global_transform().origin; }
  void set_global_position(const glm::vec3& p);

  // Turns so -z points at a world-space target, keeping the world position and scale.
  void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
  void look_at_from_position(const glm::vec3& position, const glm::vec3& target,
                             const glm::vec3& up = {0, 1, 0});
  void translate(const glm::vec3& offset) { set_position(position() + offset); }
  void rotate_y(float radians);

  glm::vec3 to_global(const glm::vec3& local) const { return global_transform().xform(local); }
  glm::vec3 to_local(const glm::vec3& global) const {
    return global_transform().affine_inverse().xform(global);
  }

  // Hidden nodes and their branches are not drawn.
  bool visible() const { return _visible; }
  void set_visible(bool v) { _visible = v; }
  void show() { _visible = true; }
  void hide() { _visible = false; }
  // Visible, and so is every Node3D ancestor.
  bool is_visible_in_tree() const;

  MotionHint motion_hint() const { return _motion_hint; }
  void set_motion_hint(MotionHint hint) { _motion_hint = hint; }

  // Local-space bounds of what this node draws itself (empty for a plain Node3D).
  virtual Aabb local_aabb() const { return {}; }
  // World-space bounds of this node and every drawing descendant.
  Aabb global_aabb_of_branch() const;

  // The nearest Node3D ancestor, or null.
  Node3D* parent_3d() const;

 private:
  Transform3D _transform;
  // Kept so set_rotation / set_scale round-trip exactly (the basis alone loses the sign split).
  glm::vec3 _euler{0.0f};
  glm::vec3 _scale{1.0f};
  bool _euler_valid = true;
  bool _visible = true;
  MotionHint _motion_hint = MotionHint::INHERIT;
  void rebuild_basis();
};

}  // namespace velmor
