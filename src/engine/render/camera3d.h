#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/node3d.h"

namespace velmor {

// A camera looking along its own -z. Perspective takes a vertical field of view in degrees;
// orthographic takes `size`, the visible height in world units (the width follows the aspect).
// Screen points are in viewport pixels, origin top-left.
class Camera3D : public Node3D {
 public:
  enum class Projection { PERSPECTIVE, ORTHOGONAL };

  explicit Camera3D(std::string name = "Camera3D") : Node3D(std::move(name)) {}

  Projection projection() const { return _projection; }
  void set_projection(Projection p) { _projection = p; }
  void set_perspective(float fov_degrees, float near, float far);
  void set_orthogonal(float size, float near, float far);
  float fov() const { return _fov; }
  void set_fov(float degrees) { _fov = degrees; }
  float size() const { return _size; }
  void set_size(float size) { _size = size; }
  float near() const { return _near; }
  float far() const { return _far; }
  void set_near(float n) { _near = n; }
  void set_far(float f) { _far = f; }

  // Shifts the point the camera draws from along its own x and y axes without moving the node
  // (a framing that puts the subject off centre while the node's position keeps easing).
  float h_offset() const { return _h_offset; }
  float v_offset() const { return _v_offset; }
  void set_offsets(float h, float v) {
    _h_offset = h;
    _v_offset = v;
  }
  // The transform the camera draws from: its global transform, orthonormal, with the offsets.
  Transform3D eye_transform() const;

  // The renderer draws a world through its current camera (else its first camera).
  bool is_current() const { return _current; }
  void make_current();
  void clear_current() { _current = false; }

  glm::mat4 projection_matrix(float aspect) const;
  glm::mat4 view_matrix() const;

  // The ray through a screen point: origin on the near plane for orthographic cameras (the
  // camera's position for perspective ones) and a unit direction.
  glm::vec3 project_ray_origin(const glm::vec2& screen, const glm::vec2& viewport) const;
  glm::vec3 project_ray_normal(const glm::vec2& screen, const glm::vec2& viewport) const;
  // Screen point of a world position.
  glm::vec2 unproject_position(const glm::vec3& world, const glm::vec2& viewport) const;
  // The world point at `depth` along the ray through a screen point.
  glm::vec3 project_position(const glm::vec2& screen, float depth, const glm::vec2& viewport) const;
  // Whether a world point lies in front of the camera.
  bool is_position_behind(const glm::vec3& world) const;

  // World-space corners of the view volume between view depths `near` and `far`:
  // near plane first (bl, br, tr, tl), then the far plane in the same order.
  std::array<glm::vec3, 8> frustum_corners(float near, float far, float aspect) const;

 private:
  Projection _projection = Projection::PERSPECTIVE;
  float _fov = 75.0f;
  float _size = 1.0f;
  float _near = 0.05f;
  float _far = 4000.0f;
  float _h_offset = 0.0f;
  float _v_offset = 0.0f;
  bool _current = false;
};

}  // namespace velmor
