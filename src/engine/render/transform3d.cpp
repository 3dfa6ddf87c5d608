/*
 * Builds, inverts, blends and takes apart affine transforms stored as a basis and an origin. Euler
 * angles, scale and rotation are not stored but worked out from the basis columns, so euler() and
 * interpolate_with() first divide out scale() and need every axis to have a length above zero.
 */
#include "engine/render/transform3d.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace velmor {

glm::mat3 basis_from_euler_yxz(const glm::vec3& e) {
  float cx = std::cos(e.x), sx = std::sin(e.x);
  float cy = std::cos(e.y), sy = std::sin(e.y);
  float cz = std::cos(e.z), sz = std::sin(e.z);
  // glm is column-major: m[col][row].
  glm::mat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
  glm::mat3 ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
  glm::mat3 rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
  return ry * rx * rz;
}

glm::vec3 euler_yxz_from_basis(const glm::mat3& m) {
  // With M = Ry Rx Rz: M[2][1] (row 1, col 2) = -sin x.
  float m12 = m[2][1];
  glm::vec3 e;
  if (m12 < 0.99999f && m12 > -0.99999f) {
    // Column 2 is (sin y cos x, -sin x, cos y cos x), and row 1 starts with cos x sin z and cos x
    // cos z. The shared cos x is positive here and cancels in atan2.
    e.x = std::asin(-m12);
    e.y = std::atan2(m[2][0], m[2][2]);
    e.z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
    e.x = m12 <= -0.99999f ? static_cast<float>(M_PI_2) : -static_cast<float>(M_PI_2);
    // At a pitch of pi/2 only yaw minus roll can be recovered: yaw 0.5 with roll 0.2 comes back as
    // yaw 0.3 and roll 0.
    e.y = std::atan2(-m[0][2], m[0][0]);
    e.z = 0.0f;
  }
  return e;
}

Transform3D Transform3D::from_euler(const glm::vec3& euler_yxz, const glm::vec3& position,
                                    const glm::vec3& scale) {
  glm::mat3 b = basis_from_euler_yxz(euler_yxz);
  b[0] *= scale.x;
  b[1] *= scale.y;
  b[2] *= scale.z;
  return {b, position};
}

Transform3D Transform3D::affine_inverse() const {
  glm::mat3 inv = glm::inverse(basis);
  // Solving p = basis * q + origin for q gives inv * p - inv * origin.
  return {inv, -(inv * origin)};
}

Transform3D Transform3D::looking_at(const glm::vec3& target, const glm::vec3& up) const {
  glm::vec3 forward = target - origin;
  float len = glm::length(forward);
  if (len < 1e-6f) return *this;
  glm::vec3 z = -forward / len;  // the local +z points away from the target
  glm::vec3 x = glm::cross(up, z);
  float xl = glm::length(x);
  if (xl < 1e-6f) return *this;
  x /= xl;
  // z and x are perpendicular unit vectors, so y needs no normalizing.
  glm::vec3 y = glm::cross(z, x);
  glm::vec3 s = scale();
  return {glm::mat3(x * s.x, y * s.y, z * s.z), origin};
}

glm::vec3 Transform3D::scale() const {
  float det = glm::determinant(basis);
  // A mirrored basis reports all three scales as negative, whichever axis was flipped: (-1, 1, 1)
  // reads back as (-1, -1, -1). Dividing by that leaves a proper rotation, which quaternions and
  // Euler angles require.
  float sign = det < 0.0f ? -1.0f : 1.0f;
  return glm::vec3(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])) * sign;
}

Transform3D Transform3D::orthonormalized() const {
  glm::vec3 x = glm::normalize(basis[0]);
  // Takes out the part of each axis that lies along the earlier ones: x keeps its direction, y
  // stays in the x-y plane, and z keeps its side, so a mirrored basis stays mirrored.
  glm::vec3 y = basis[1] - x * glm::dot(x, basis[1]);
  y = glm::normalize(y);
  glm::vec3 z = basis[2] - x * glm::dot(x, basis[2]) - y * glm::dot(y, basis[2]);
  z = glm::normalize(z);
  return {glm::mat3(x, y, z), origin};
}

glm::vec3 Transform3D::euler() const {
  glm::vec3 s = scale();
  glm::mat3 r(basis[0] / s.x, basis[1] / s.y, basis[2] / s.z);
  return euler_yxz_from_basis(r);
}

Transform3D Transform3D::interpolate_with(const Transform3D& to, float weight) const {
  glm::vec3 s0 = scale(), s1 = to.scale();
  glm::mat3 r0(basis[0] / s0.x, basis[1] / s0.y, basis[2] / s0.z);
  glm::mat3 r1(to.basis[0] / s1.x, to.basis[1] / s1.y, to.basis[2] / s1.z);
  glm::quat q = glm::slerp(glm::quat_cast(r0), glm::quat_cast(r1), weight);
  glm::mat3 r = glm::mat3_cast(q);
  // The weight is not clamped, so values outside 0 to 1 extrapolate.
  glm::vec3 s = s0 + (s1 - s0) * weight;
  return {glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z), origin + (to.origin - origin) * weight};
}

glm::mat4 Transform3D::to_mat4() const {
  glm::mat4 m(basis);
  m[3] = glm::vec4(origin, 1.0f);
  return m;
}

Transform3D Transform3D::from_mat4(const glm::mat4& m) { return {glm::mat3(m), glm::vec3(m[3])}; }

bool Transform3D::is_equal_approx(const Transform3D& o, float eps) const {
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      if (std::fabs(basis[c][r] - o.basis[c][r]) > eps) return false;
    }
    if (std::fabs(origin[c] - o.origin[c]) > eps) return false;
  }
  return true;
}

}  // namespace velmor
