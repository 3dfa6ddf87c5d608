/*
 * Turns the camera's settings and node transform into matrices, and converts between screen pixels
 * and world points. Drawing and picking both start from eye_transform(), so the offsets shift them
 * alike. The ray methods take a pixel through to_ndc() into camera space and then world space;
 * unproject_position() goes the other way through the matrices.
 */
#include "engine/render/camera3d.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velmor {

void Camera3D::set_perspective(float fov_degrees, float near, float far) {
  _projection = Projection::PERSPECTIVE;
  _fov = fov_degrees;
  _near = near;
  _far = far;
}

void Camera3D::set_orthogonal(float size, float near, float far) {
  _projection = Projection::ORTHOGONAL;
  _size = size;
  _near = near;
  _far = far;
}

void Camera3D::make_current() {
  // One current camera per branch: clear the others under the same topmost ancestor.
  Node* top = this;
  while (top->parent()) top = top->parent();
  std::vector<Node*> stack{top};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (auto* c = dynamic_cast<Camera3D*>(n)) c->_current = false;
    for (size_t i = 0; i < n->child_count(); ++i) stack.push_back(n->child(i));
  }
  // The walk above clears this camera too, so the flag has to be set after it.
  _current = true;
}

glm::mat4 Camera3D::projection_matrix(float aspect) const {
  if (_projection == Projection::PERSPECTIVE) {
    return glm::perspective(glm::radians(_fov), aspect, _near, _far);
  }
  float h = _size * 0.5f, w = h * aspect;
  return glm::ortho(-w, w, -h, h, _near, _far);
}

Transform3D Camera3D::eye_transform() const {
  // Scale is removed first, so the offsets are in world units and a scaled parent does not scale
  // the view.
  Transform3D g = global_transform().orthonormalized();
  if (_h_offset != 0.0f || _v_offset != 0.0f) {
    g.origin += g.basis[0] * _h_offset + g.basis[1] * _v_offset;
  }
  return g;
}

glm::mat4 Camera3D::view_matrix() const { return eye_transform().affine_inverse().to_mat4(); }

namespace {
// Screen pixel to normalised device x, y (-1..1, y up).
glm::vec2 to_ndc(const glm::vec2& s, const glm::vec2& vp) {
  // In an 800x600 viewport, pixel (200, 150) gives (-0.5, 0.5). The max() keeps an empty viewport
  // from dividing by zero.
  return {s.x / std::max(1.0f, vp.x) * 2.0f - 1.0f, 1.0f - s.y / std::max(1.0f, vp.y) * 2.0f};
}
}  // namespace

glm::vec3 Camera3D::project_ray_origin(const glm::vec2& screen, const glm::vec2& viewport) const {
  Transform3D g = eye_transform();
  if (_projection == Projection::PERSPECTIVE) return g.origin;
  float aspect = viewport.x / std::max(1.0f, viewport.y);
  glm::vec2 n = to_ndc(screen, viewport);
  glm::vec3 local(n.x * _size * 0.5f * aspect, n.y * _size * 0.5f, -_near);
  return g.xform(local);
}

glm::vec3 Camera3D::project_ray_normal(const glm::vec2& screen, const glm::vec2& viewport) const {
  Transform3D g = eye_transform();
  if (_projection == Projection::ORTHOGONAL) return glm::normalize(-g.basis[2]);
  float aspect = viewport.x / std::max(1.0f, viewport.y);
  glm::vec2 n = to_ndc(screen, viewport);
  // t is half the view height one unit ahead: at a 90 degree field of view it is 1, so the top
  // centre pixel looks 45 degrees up.
  float t = std::tan(glm::radians(_fov) * 0.5f);
  glm::vec3 local(n.x * t * aspect, n.y * t, -1.0f);
  return glm::normalize(g.basis * local);
}

glm::vec2 Camera3D::unproject_position(const glm::vec3& world, const glm::vec2& viewport) const {
  float aspect = viewport.x / std::max(1.0f, viewport.y);
  glm::vec4 clip = projection_matrix(aspect) * view_matrix() * glm::vec4(world, 1.0f);
  // For a perspective camera w is the view depth, which is zero level with the eye. Points behind
  // it still give a pixel, mirrored, so ask is_position_behind() first.
  if (std::fabs(clip.w) < 1e-9f) return {0, 0};
  glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  return {(ndc.x + 1.0f) * 0.5f * viewport.x, (1.0f - ndc.y) * 0.5f * viewport.y};
}

glm::vec3 Camera3D::project_position(const glm::vec2& screen, float depth,
                                     const glm::vec2& viewport) const {
  Transform3D g = eye_transform();
  glm::vec3 o = project_ray_origin(screen, viewport);
  glm::vec3 d = project_ray_normal(screen, viewport);
  // `depth` is measured along the view axis, not along the ray.
  glm::vec3 forward = -glm::normalize(g.basis[2]);
  float along = glm::dot(d, forward);
  // Orthographic rays already start on the near plane, so that distance comes off. A perspective
  // ray 45 degrees off the axis has to run 14.14 units to reach depth 10.
  if (_projection == Projection::ORTHOGONAL) return o + d * (depth - _near);
  return o + d * (depth / std::max(1e-6f, along));
}

bool Camera3D::is_position_behind(const glm::vec3& world) const {
  Transform3D g = eye_transform();
  // Points between the eye and the near plane count as behind too.
  return glm::dot(world - g.origin, -g.basis[2]) < _near;
}

std::array<glm::vec3, 8> Camera3D::frustum_corners(float near, float far, float aspect) const {
  Transform3D g = eye_transform();
  std::array<glm::vec3, 8> out;
  for (int plane = 0; plane < 2; ++plane) {
    float d = plane == 0 ? near : far;
    // A perspective slice grows with its distance; an orthographic one keeps the same size at both
    // planes.
    float h = _projection == Projection::PERSPECTIVE ? d * std::tan(glm::radians(_fov) * 0.5f)
                                                     : _size * 0.5f;
    float w = h * aspect;
    glm::vec3 local[4] = {{-w, -h, -d}, {w, -h, -d}, {w, h, -d}, {-w, h, -d}};
    for (int i = 0; i < 4; ++i) out[plane * 4 + i] = g.xform(local[i]);
  }
  return out;
}

}  // namespace velmor
