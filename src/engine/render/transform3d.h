#pragma once
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace velmor {

// An affine 3D transform: a basis (columns are the local x, y, z axes, scale included) and an
// origin. Angles are radians; Euler angles use the YXZ order (yaw about y first, then pitch about
// x, then roll about z), so "-z is forward" after a yaw reads naturally on a map.
struct Transform3D {
  glm::mat3 basis{1.0f};
  glm::vec3 origin{0.0f};

  Transform3D() = default;
  Transform3D(const glm::mat3& b, const glm::vec3& o) : basis(b), origin(o) {}

  static Transform3D identity() { return {}; }
  static Transform3D from_translation(const glm::vec3& t) { return {glm::mat3(1.0f), t}; }
  static Transform3D from_euler(const glm::vec3& euler_yxz, const glm::vec3& position = {},
                                const glm::vec3& scale = glm::vec3(1.0f));

  Transform3D operator*(const Transform3D& o) const {
    return {basis * o.basis, basis * o.origin + origin};
  }
  glm::vec3 xform(const glm::vec3& p) const { return basis * p + origin; }
  glm::vec3 xform_direction(const glm::vec3& d) const { return basis * d; }
  // Inverse of any invertible affine transform.
  Transform3D affine_inverse() const;

  // Same origin, turned so -z points at `target`. A target at the origin or an `up` parallel to
  // the view direction leaves the transform as it is (there is no single answer).
  Transform3D looking_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0}) const;
  // Rotation and scale blended (rotations by slerp), origin linearly.
  Transform3D interpolate_with(const Transform3D& to, float weight) const;
  Transform3D orthonormalized() const;
  Transform3D translated(const glm::vec3& offset) const { return {basis, origin + offset}; }

  glm::vec3 scale() const;
  // Euler angles (YXZ) of the rotation part (scale removed).
  glm::vec3 euler() const;

  glm::mat4 to_mat4() const;
  static Transform3D from_mat4(const glm::mat4& m);

  bool is_equal_approx(const Transform3D& o, float eps = 1e-5f) const;
};

// Basis of the YXZ Euler angles (radians): Ry * Rx * Rz.
glm::mat3 basis_from_euler_yxz(const glm::vec3& euler);
// Euler angles of a pure rotation basis, inverse of basis_from_euler_yxz (x in -pi/2..pi/2).
glm::vec3 euler_yxz_from_basis(const glm::mat3& rotation);

}  // namespace velmor
