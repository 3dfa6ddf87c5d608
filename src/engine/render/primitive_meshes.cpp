/*
 * Builds vertex and index arrays for simple solids and wraps them as one-surface meshes. Each
 * generator appends vertices through one helper, so positions, normals and uvs stay the same
 * length, then adds triangles in whatever winding is handy. As a last step, orient turns the
 * triangles to agree with the vertex normals, so the normals must already point outwards by then.
 * Round shapes repeat their first column of vertices at the end, which lets the texture coordinate
 * reach 1 at the seam and spares the index arithmetic a wrap-around.
 */
#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace velmor::primitives {

namespace {

constexpr float TAU = 6.28318530717958647692f;

// Flips any triangle whose winding disagrees with its vertex normals, so every generator can
// emit its grid in whatever order is simplest.
void orient(MeshArrays& a) {
  // An empty index list skips the loop, and triangles of zero area give a dot product of 0 and
  // stay as they are. In plane(), the triangle 0, 1, 2 has a face normal pointing to -y while its
  // vertex normals point to +y, so it becomes 0, 2, 1.
  for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
    uint32_t i0 = a.indices[t], i1 = a.indices[t + 1], i2 = a.indices[t + 2];
    glm::vec3 f = glm::cross(a.positions[i1] - a.positions[i0], a.positions[i2] - a.positions[i0]);
    glm::vec3 n = a.normals[i0] + a.normals[i1] + a.normals[i2];
    if (glm::dot(f, n) < 0.0f) std::swap(a.indices[t + 1], a.indices[t + 2]);
  }
}

// The corners must run round the outline, since the split is along the i0 to i2 diagonal.
void quad(MeshArrays& a, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3) {
  a.indices.insert(a.indices.end(), {i0, i1, i2, i0, i2, i3});
}

uint32_t vert(MeshArrays& a, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  a.positions.push_back(p);
  a.normals.push_back(n);
  a.uvs.push_back(uv);
  return static_cast<uint32_t>(a.positions.size() - 1);
}

// A disc cap at height y facing `up` (+1 or -1).
void cap(MeshArrays& a, float radius, float y, float up, int segments) {
  // The pointed end of a cone has no disc.
  if (radius <= 0.0f) return;
  // Caps get vertices of their own because their normals point straight up or down, unlike those
  // of the side they meet. With 16 segments that is 1 centre and 17 rim vertices for 16 triangles.
  uint32_t centre = vert(a, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(a.positions.size());
  for (int i = 0; i <= segments; ++i) {
    float ang = TAU * i / segments;
    float c = std::cos(ang), s = std::sin(ang);
    vert(a, {c * radius, y, s * radius}, {0, up, 0}, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
  }
  for (int i = 0; i < segments; ++i)
    a.indices.insert(a.indices.end(), {centre, first + i, first + i + 1});
}

}  // namespace

MeshArrays box(const glm::vec3& size) {
  MeshArrays a;
  glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const auto& n : normals) {
    // Picks an axis lying in the face; the cross product gives the other one. For the +x face, u
    // is y and v is z.
    glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    glm::vec3 c = n * h;
    glm::vec3 du = u * h, dv = v * h;
    // Faces share no corners, since each needs its own flat normal: 24 vertices and 36 indices in
    // total.
    uint32_t b = static_cast<uint32_t>(a.positions.size());
    vert(a, c - du - dv, n, {0, 1});
    vert(a, c + du - dv, n, {1, 1});
    vert(a, c + du + dv, n, {1, 0});
    vert(a, c - du + dv, n, {0, 0});
    quad(a, b, b + 1, b + 2, b + 3);
  }
  orient(a);
  return a;
}

MeshArrays plane(const glm::vec2& size) {
  MeshArrays a;
  // The second component of the size is the extent along z.
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  glm::vec3 n(0, 1, 0);
  vert(a, {-hx, 0, -hz}, n, {0, 0});
  vert(a, {hx, 0, -hz}, n, {1, 0});
  vert(a, {hx, 0, hz}, n, {1, 1});
  vert(a, {-hx, 0, hz}, n, {0, 1});
  quad(a, 0, 1, 2, 3);
  orient(a);
  return a;
}

MeshArrays cylinder(float top_radius, float bottom_radius, float height, int radial_segments,
                    bool caps) {
  MeshArrays a;
  int seg = std::max(3, radial_segments);
  float hy = height * 0.5f;
  // The side normal leans by the slope between the two radii.
  float slope = (bottom_radius - top_radius) / std::max(1e-6f, height);
  // Side vertices alternate top and bottom, so column i starts at index 2i. The slope is the y
  // part of the normal before normalizing: a cone with bottom radius 1, top radius 0 and height 1
  // has slope 1, and its normals lean up by 45 degrees.
  uint32_t base = 0;
  for (int i = 0; i <= seg; ++i) {
    float ang = TAU * i / seg;
    float c = std::cos(ang), s = std::sin(ang);
    glm::vec3 n = glm::normalize(glm::vec3(c, slope, s));
    vert(a, {c * top_radius, hy, s * top_radius}, n, {float(i) / seg, 0});
    vert(a, {c * bottom_radius, -hy, s * bottom_radius}, n, {float(i) / seg, 1});
  }
  for (int i = 0; i < seg; ++i) {
    uint32_t t0 = base + i * 2, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    // At a radius of 0 the two vertices of that end coincide, so the triangle between them would
    // have no area and is left out.
    if (top_radius > 0.0f) a.indices.insert(a.indices.end(), {t0, b0, t1});
    if (bottom_radius > 0.0f) a.indices.insert(a.indices.end(), {t1, b0, b1});
  }
  if (caps) {
    cap(a, top_radius, hy, 1.0f, seg);
    cap(a, bottom_radius, -hy, -1.0f, seg);
  }
  orient(a);
  return a;
}

namespace {
// Latitude/longitude grid; `profile(v)` gives (radius, y, normal y-part scale) for v in 0..1.
MeshArrays lathe(int seg, const std::vector<glm::vec2>& ring_r_y,
                 const std::vector<glm::vec2>& ring_normals) {
  // Each entry of ring_r_y is a radius and a height, and the matching entry of ring_normals is the
  // outward and upward part of the normal, so both lists need the same length. Rows run from top
  // to bottom.
  MeshArrays a;
  int rows = static_cast<int>(ring_r_y.size());
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i <= seg; ++i) {
      float ang = TAU * i / seg;
      float c = std::cos(ang), s = std::sin(ang);
      glm::vec2 ry = ring_r_y[r], nn = ring_normals[r];
      glm::vec3 n(c * nn.x, nn.y, s * nn.x);
      float l = glm::length(n);
      // A normal of zero length cannot be normalized and falls back to straight up.
      vert(a, {c * ry.x, ry.y, s * ry.x}, l > 0 ? n / l : glm::vec3(0, 1, 0),
           {float(i) / seg, float(r) / std::max(1, rows - 1)});
    }
  }
  uint32_t stride = seg + 1;
  for (int r = 0; r + 1 < rows; ++r) {
    for (int i = 0; i < seg; ++i) {
      uint32_t a0 = r * stride + i, a1 = a0 + 1, b0 = a0 + stride, b1 = b0 + 1;
      // A row of radius 0 is a pole, where only one of the two triangles has any area.
      if (ring_r_y[r].x > 0.0f) a.indices.insert(a.indices.end(), {a0, b0, a1});
      if (ring_r_y[r + 1].x > 0.0f) a.indices.insert(a.indices.end(), {a1, b0, b1});
    }
  }
  orient(a);
  return a;
}
}  // namespace

MeshArrays sphere(float radius, float height, int radial_segments, int rings) {
  int seg = std::max(3, radial_segments), rg = std::max(2, rings);
  std::vector<glm::vec2> ry, nn;
  // Height stretches or squashes the ball along y. Normals take the inverse factor to stay at
  // right angles to the surface: with radius 1 and height 1 the factor is 0.5, so y positions are
  // halved and the y part of the normal is doubled.
  float yscale = height * 0.5f / std::max(1e-6f, radius);
  for (int r = 0; r <= rg; ++r) {
    float phi = 3.14159265f * r / rg;  // 0 at the top
    float s = std::sin(phi), c = std::cos(phi);
    ry.push_back({s * radius, c * radius * yscale});
    nn.push_back({s, c / std::max(1e-6f, yscale)});
  }
  return lathe(seg, ry, nn);
}

MeshArrays capsule(float radius, float height, int radial_segments, int rings) {
  int seg = std::max(3, radial_segments), rg = std::max(1, rings);
  // Half the straight part: radius 0.5 and height 2 give 0.5, which puts the poles at y = 1 and
  // -1. A height below twice the radius is clamped to 0 and yields a plain ball.
  float half_body = std::max(0.0f, height * 0.5f - radius);
  std::vector<glm::vec2> ry, nn;
  for (int r = 0; r <= rg; ++r) {  // top cap
    float phi = 1.57079633f * r / rg;
    ry.push_back({std::sin(phi) * radius, half_body + std::cos(phi) * radius});
    nn.push_back({std::sin(phi), std::cos(phi)});
  }
  // This repeats the equator row lower down; lathe joins the two equators into the straight wall.
  for (int r = 0; r <= rg; ++r) {  // bottom cap
    float phi = 1.57079633f + 1.57079633f * r / rg;
    ry.push_back({std::sin(phi) * radius, -half_body + std::cos(phi) * radius});
    nn.push_back({std::sin(phi), std::cos(phi)});
  }
  return lathe(seg, ry, nn);
}

MeshArrays torus(float inner_radius, float outer_radius, int rings, int ring_segments) {
  MeshArrays a;
  int rg = std::max(3, rings), rs = std::max(3, ring_segments);
  // Inner radius 1 and outer radius 2 give a tube radius of 0.5 around a circle of radius 1.5.
  float tube = (outer_radius - inner_radius) * 0.5f;
  float mid = inner_radius + tube;
  for (int i = 0; i <= rg; ++i) {
    float u = TAU * i / rg;
    glm::vec3 dir(std::cos(u), 0, std::sin(u));
    for (int j = 0; j <= rs; ++j) {
      float v = TAU * j / rs;
      glm::vec3 n = dir * std::cos(v) + glm::vec3(0, std::sin(v), 0);
      vert(a, dir * mid + n * tube, n, {float(i) / rg, float(j) / rs});
    }
  }
  uint32_t stride = rs + 1;
  for (int i = 0; i < rg; ++i) {
    for (int j = 0; j < rs; ++j) {
      uint32_t a0 = i * stride + j;
      quad(a, a0, a0 + stride, a0 + stride + 1, a0 + 1);
    }
  }
  orient(a);
  return a;
}

MeshArrays prism(const glm::vec3& size, float left_to_right) {
  MeshArrays a;
  glm::vec3 h = size * 0.5f;
  // The apex x is measured from the left edge: width 2 and left_to_right 0.25 put it at -1 + 0.5 =
  // -0.5.
  glm::vec2 p0(-h.x, -h.y), p1(h.x, -h.y), p2(-h.x + size.x * left_to_right, h.y);
  // Two triangle ends.
  for (float z : {h.z, -h.z}) {
    glm::vec3 n(0, 0, z > 0 ? 1.0f : -1.0f);
    uint32_t b = static_cast<uint32_t>(a.positions.size());
    vert(a, {p0, z}, n, {0, 1});
    vert(a, {p1, z}, n, {1, 1});
    vert(a, {p2, z}, n, {left_to_right, 0});
    a.indices.insert(a.indices.end(), {b, b + 1, b + 2});
  }
  // Three sides, each a flat quad.
  glm::vec2 edges[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};
  for (auto& e : edges) {
    glm::vec2 d = e[1] - e[0];
    // The edges run counter-clockwise, so turning their direction a quarter clockwise points
    // outwards; the bottom edge, running to +x, gives -y.
    glm::vec3 n = glm::normalize(glm::vec3(d.y, -d.x, 0));
    uint32_t b = static_cast<uint32_t>(a.positions.size());
    vert(a, {e[0], h.z}, n, {0, 0});
    vert(a, {e[1], h.z}, n, {1, 0});
    vert(a, {e[1], -h.z}, n, {1, 1});
    vert(a, {e[0], -h.z}, n, {0, 1});
    quad(a, b, b + 1, b + 2, b + 3);
  }
  orient(a);
  return a;
}

std::shared_ptr<Mesh> make_mesh(MeshArrays arrays, std::shared_ptr<Material> material,
                                std::string name) {
  auto m = std::make_shared<Mesh>();
  // The name is still needed here, so it is moved from only afterwards.
  m->add_surface(std::move(arrays), std::move(material), name);
  m->name = std::move(name);
  return m;
}

void set_color(MeshArrays& arrays, const glm::vec4& color) {
  // Replaces earlier colours and sizes the list to the current vertices, so call it once all of
  // them are in.
  arrays.colors.assign(arrays.positions.size(), color);
}

void translate(MeshArrays& arrays, const glm::vec3& offset) {
  // Normals are directions and do not change under a shift.
  for (auto& p : arrays.positions) p += offset;
}

}  // namespace velmor::primitives
