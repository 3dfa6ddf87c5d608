/*
 * Keeps each node's local transform together with the Euler angles and scale it was built from,
 * and derives world-space values on request by walking up the Node3D ancestors. World-space
 * setters convert into the parent's space and end in the local setters. A flag tells whether the
 * stored angles and scale still describe the matrix, so a whole matrix written directly wins over
 * them until the next rotation or scale change.
 */
#include "engine/render/node3d.h"

#include <glm/trigonometric.hpp>

namespace velmor {

Node3D* Node3D::parent_3d() const {
  for (Node* p = parent(); p; p = p->parent()) {
    if (auto* n = dynamic_cast<Node3D*>(p)) return n;
  }
  return nullptr;
}

void Node3D::set_transform(const Transform3D& t) {
  _transform = t;
  // The stored angles and scale no longer match, so the getters now read them back from the
  // matrix.
  _euler_valid = false;
}

void Node3D::rebuild_basis() {
  _transform = Transform3D::from_euler(_euler, _transform.origin, _scale);
  _euler_valid = true;
}

void Node3D::set_position(const glm::vec3& p) { _transform.origin = p; }

glm::vec3 Node3D::rotation() const { return _euler_valid ? _euler : _transform.euler(); }

void Node3D::set_rotation(const glm::vec3& euler_yxz) {
  // Saves the scale held in the matrix before rebuild_basis overwrites it; set_scale does the same
  // for the angles.
  if (!_euler_valid) _scale = _transform.scale();
  _euler = euler_yxz;
  rebuild_basis();
}

glm::vec3 Node3D::rotation_degrees() const { return glm::degrees(rotation()); }
void Node3D::set_rotation_degrees(const glm::vec3& d) { set_rotation(glm::radians(d)); }

glm::vec3 Node3D::scale() const { return _euler_valid ? _scale : _transform.scale(); }

void Node3D::set_scale(const glm::vec3& s) {
  if (!_euler_valid) _euler = _transform.euler();
  _scale = s;
  rebuild_basis();
}

Transform3D Node3D::global_transform() const {
  Transform3D t = _transform;
  // Nothing is cached, so moving an ancestor shows at once; each call costs one product per
  // ancestor.
  for (Node3D* p = parent_3d(); p; p = p->parent_3d()) t = p->_transform * t;
  return t;
}

void Node3D::set_global_transform(const Transform3D& t) {
  Node3D* p = parent_3d();
  set_transform(p ? p->global_transform().affine_inverse() * t : t);
}

void Node3D::set_global_position(const glm::vec3& pos) {
  Node3D* p = parent_3d();
  set_position(p ? p->global_transform().affine_inverse().xform(pos) : pos);
}

void Node3D::look_at(const glm::vec3& target, const glm::vec3& up) {
  set_global_transform(global_transform().looking_at(target, up));
}

void Node3D::look_at_from_position(const glm::vec3& position, const glm::vec3& target,
                                   const glm::vec3& up) {
  Transform3D g = global_transform();
  g.origin = position;
  set_global_transform(g.looking_at(target, up));
}

void Node3D::rotate_y(float radians) {
  glm::mat3 r = basis_from_euler_yxz({0.0f, radians, 0.0f});
  Transform3D t = _transform;
  // Multiplying from the left turns about the parent's y axis, not the node's own; the origin
  // stays put.
  t.basis = r * t.basis;
  set_transform(t);
}

bool Node3D::is_visible_in_tree() const {
  for (const Node3D* n = this; n; n = n->parent_3d()) {
    if (!n->_visible) return false;
  }
  return true;
}

namespace {
void merge_branch(const Node* node, const Transform3D& parent_global, Aabb& out) {
  Transform3D g = parent_global;
  if (auto* n3 = dynamic_cast<const Node3D*>(node)) {
    g = parent_global * n3->transform();
    // A hidden node drops its whole branch from the bounds.
    if (!n3->visible()) return;
    Aabb local = n3->local_aabb();
    if (local.valid) out = out.merged(local.transformed(g));
  }
  for (size_t i = 0; i < node->child_count(); ++i) merge_branch(node->child(i), g, out);
}
}  // namespace

Aabb Node3D::global_aabb_of_branch() const {
  Aabb out;
  Node3D* p = parent_3d();
  merge_branch(this, p ? p->global_transform() : Transform3D(), out);
  return out;
}

}  // namespace velmor
