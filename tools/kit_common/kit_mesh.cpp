/*
 * Builds low-poly models from coloured triangles and bakes them into an indexed surface with soft
 * shading in the vertex colours. The solid shapes pass their faces through face(), which turns
 * them outward, and end in triangle(), which applies the current transform and grows the bounds of
 * the open part. A part is the group of triangles that one shape opens and closes, and its box,
 * not its triangles, is what blocks light later. bake_surface takes the finished triangles and the
 * part boxes of the placed builders, casts a fixed set of rays from each triangle corner and
 * merges equal vertices.
 */
#include "kit_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace velmor::kit {

namespace {

constexpr float PI = 3.14159265358979f;

// Reads two hex digits as a value from 0 to 1: "80" gives 128 / 255, about 0.502. Other characters
// count as 0. Both characters must exist, which hex() checks.
float channel(const char* s) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  return float(digit(s[0]) * 16 + digit(s[1])) / 255.0f;
}

// A negative red marks a colour that was not given; the shapes then fall back to their body
// colour.
bool has_color(Rgb c) { return c.r >= 0.0f; }

// Points of a convex face in order; the face is turned so its normal agrees with `outward`.
std::vector<glm::vec3> oriented(std::vector<glm::vec3> poly, glm::vec3 outward) {
  // Sums over all edges (Newell's method), so repeated or collinear points do not spoil the normal
  // as they could with a single cross product. The sign of the dot product is all that counts, so
  // no length is normalised.
  glm::vec3 n(0.0f);
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec3& a = poly[i];
    const glm::vec3& b = poly[(i + 1) % poly.size()];
    n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  if (glm::dot(n, outward) < 0.0f) std::reverse(poly.begin(), poly.end());
  return poly;
}

// Triangles of a simple polygon (ear clipping), counter-clockwise in (x, y).
std::vector<std::array<int, 3>> triangulate(const std::vector<glm::vec2>& pts) {
  std::vector<std::array<int, 3>> out;
  std::vector<int> idx(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) idx[i] = int(i);
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  int guard = 0;
  // Cuts off one corner per round, so n points give n - 2 triangles. The points must run
  // counter-clockwise, which polygon() and prism() ensure first; the guard bounds the loop.
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      // Skips corners that bend inward or lie on a straight line.
      if (cross(pts[a], pts[b], pts[c]) <= 1e-9f) continue;
      bool inside = false;
      // A corner can be cut off when no other remaining point lies in or on its triangle.
      for (int j : idx) {
        if (j == a || j == b || j == c) continue;
        if (cross(pts[a], pts[b], pts[j]) >= 0 && cross(pts[b], pts[c], pts[j]) >= 0 &&
            cross(pts[c], pts[a], pts[j]) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.push_back({a, b, c});
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    // No corner could be cut, so the triangles found so far are returned as they are.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.push_back({idx[0], idx[1], idx[2]});
  return out;
}

// Positive for counter-clockwise outlines, negative for clockwise ones: the unit square gives +1
// or -1.
float signed_area(const std::vector<glm::vec2>& pts) {
  float a = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2& p = pts[i];
    const glm::vec2& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

}  // namespace

// The '#' is optional, characters after the sixth digit are ignored, and text that is too short
// gives magenta.
Rgb hex(const char* text) {
  if (text[0] == '#') ++text;
  if (std::strlen(text) < 6) return {1, 0, 1};
  return {channel(text), channel(text + 2), channel(text + 4)};
}

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamps each channel, so factors above 1 brighten up to full and no further. mix() does not
// clamp.
Rgb scale(Rgb c, float f) {
  return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
          std::clamp(c.b * f, 0.0f, 1.0f)};
}

Rgb lighten(Rgb c, float t) { return mix(c, Rgb{1, 1, 1}, t); }

// Approximates the display curve with a power of 2.2: 0.5 becomes about 0.218. Negative input is
// caught first, because std::pow would return NaN for it.
glm::vec4 to_linear(Rgb c) {
  auto lin = [](float v) { return v <= 0.0f ? 0.0f : std::pow(v, 2.2f); };
  return {lin(c.r), lin(c.g), lin(c.b), 1.0f};
}

namespace pal {
// These are filled by calling hex() during start-up, so static initialisers in other source files
// must not read them.
const Rgb CREAM = hex("#FFF4DD"), CREAM_DEEP = hex("#F6E3BC"), PAPER_EDGE = hex("#E2C58F"),
          INK = hex("#4A2F22"), TERRACOTTA = hex("#D9663F"), SEA = hex("#2F9C95"),
          SUN = hex("#F4B73F"), LEAF = hex("#6FA044"), BERRY = hex("#C94F6D"),
          PETROL = hex("#0E2A33");
const Rgb ASPHALT = hex("#5D5F63"), ASPHALT_DARK = hex("#4C4E52"), PAINT = hex("#F3E4BE"),
          KERB = hex("#B9AD98"), PAVING = hex("#D8CCB4"), PAVING_DARK = hex("#C4B79D"),
          GRASS = hex("#82A659"), GRASS_DARK = hex("#618A45"), SOIL = hex("#8A6A4A"),
          WOOD = hex("#A87548"), WOOD_DARK = hex("#7A5236"), STONE = hex("#B9B2A4"),
          STONE_DARK = hex("#8E877B"), SLATE = hex("#5F6E7A"), ROOF_RED = hex("#C2553A"),
          GLASS = hex("#8EC3CF"), METAL = hex("#9AA3A6"), TYRE = hex("#2E3436"),
          WATER = hex("#8FD0DD");
}  // namespace pal

// The new matrix acts on points before the ones already on the stack, so nested transforms are
// given from the outside in.
void MeshBuilder::push(const glm::mat4& m) { _stack.push_back(_stack.back() * m); }

void MeshBuilder::pop() {
  // The bottom matrix stays, because apply() and triangle() read the top of the stack
  // unconditionally.
  if (_stack.size() > 1) _stack.pop_back();
}

glm::vec3 MeshBuilder::apply(glm::vec3 p) const {
  return glm::vec3(_stack.back() * glm::vec4(p, 1.0f));
}

int MeshBuilder::begin_part() {
  // The box starts inverted, so the first point sets both ends; a part that stays empty can be
  // recognised by min > max. The occluding flag is copied now, so it has to be set before the part
  // is opened.
  _parts.push_back({glm::vec3(1e9f), glm::vec3(-1e9f), _occluding});
  _current = int(_parts.size()) - 1;
  return _current;
}

// Parts do not nest: this closes whatever is open instead of returning to an earlier part. A shape
// that calls another shape has to close its own part first, as gable_roof() does.
void MeshBuilder::end_part(int /*part*/) { _current = -1; }

// Stores the triangle already transformed. Outside an open part it becomes a part of its own.
void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Rgb color) {
  bool own = _current < 0;
  int part = own ? begin_part() : _current;
  Tri t{{apply(a), apply(b), apply(c)}, color, part};
  // A mirroring transform flips the winding back.
  if (glm::determinant(glm::mat3(_stack.back())) < 0.0f) std::swap(t.p[1], t.p[2]);
  for (const glm::vec3& p : t.p) {
    _parts[part].min = glm::min(_parts[part].min, p);
    _parts[part].max = glm::max(_parts[part].max, p);
  }
  _tris.push_back(t);
  if (own) end_part(part);
}

// Takes the corners in order around the edge and splits along a-c. One part holds both halves, so
// that neither shades the other.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb color) {
  bool own = _current < 0;
  int part = own ? begin_part() : _current;
  triangle(a, b, c, color);
  triangle(a, c, d, color);
  if (own) end_part(part);
}

namespace {
// Emits a convex face, fanned, turned toward `outward`.
void face(MeshBuilder& m, const std::vector<glm::vec3>& poly, glm::vec3 outward, Rgb color) {
  // A fan from the first point fills convex faces alone. `outward` needs just a rough direction;
  // its length does not matter.
  std::vector<glm::vec3> p = oriented(poly, outward);
  for (size_t i = 1; i + 1 < p.size(); ++i) m.triangle(p[0], p[i], p[i + 1], color);
}
}  // namespace

void MeshBuilder::box(glm::vec3 center, glm::vec3 size, Rgb color, float chamfer) {
  box2(center, size, color, color, chamfer);
}

// Builds the six faces first, then, if there is a bevel, twelve edge strips and eight corner
// triangles, all in one part.
void MeshBuilder::box2(glm::vec3 center, glm::vec3 size, Rgb top, Rgb side, float chamfer) {
  glm::vec3 h = size * 0.5f;
  // Keeps the bevel below the smallest half extent: a box 0.1 thick asked for 0.06 gets 0.05 * 0.9
  // = 0.045.
  float c = std::min({chamfer, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
  // A bevel on a sliver (frames, slats, trims) is never seen at the board's zoom: plain box.
  if (std::min({size.x, size.y, size.z}) < 0.045f) c = 0.0f;
  int part = begin_part();
  // Vertex of the corner with signs s on the face of axis a.
  auto v = [&](glm::ivec3 s, int a) {
    // The corner reaches full extent along axis `a` and is drawn back by the bevel along the other
    // two. Each corner thus has three points, one per face, which coincide when the bevel is 0.
    glm::vec3 p;
    for (int k = 0; k < 3; ++k) p[k] = float(s[k]) * (k == a ? h[k] : h[k] - c);
    return center + p;
  };
  const glm::ivec2 around[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int a = 0; a < 3; ++a) {
    int b = (a + 1) % 3, d = (a + 2) % 3;
    for (int s = -1; s <= 1; s += 2) {
      std::vector<glm::vec3> poly;
      for (const glm::ivec2& q : around) {
        glm::ivec3 sg;
        sg[a] = s;
        sg[b] = q.x;
        sg[d] = q.y;
        poly.push_back(v(sg, a));
      }
      glm::vec3 out(0.0f);
      out[a] = float(s);
      face(*this, poly, out, (a == 1 && s > 0) ? top : side);
    }
  }
  if (c > 1e-5f) {
    // Each strip joins the two faces that meet along an edge running in direction `a`, using the
    // same points as those faces, so no gap opens.
    for (int a = 0; a < 3; ++a) {
      int b = (a + 1) % 3, d = (a + 2) % 3;
      for (const glm::ivec2& q : around) {
        glm::ivec3 lo, hi;
        lo[a] = -1;
        hi[a] = 1;
        lo[b] = hi[b] = q.x;
        lo[d] = hi[d] = q.y;
        std::vector<glm::vec3> poly = {v(lo, b), v(hi, b), v(hi, d), v(lo, d)};
        glm::vec3 out(0.0f);
        out[b] = float(q.x);
        out[d] = float(q.y);
        // Edges that touch the upper face get a blend of both colours.
        bool up = (b == 1 && q.x > 0) || (d == 1 && q.y > 0);
        face(*this, poly, out, up ? mix(top, side, 0.35f) : side);
      }
    }
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i give the signs of the corner.
      glm::ivec3 s(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      face(*this, {v(s, 0), v(s, 1), v(s, 2)}, glm::vec3(s),
           s.y > 0 ? mix(top, side, 0.35f) : side);
    }
  }
  end_part(part);
}

void MeshBuilder::cylinder(glm::vec3 base, float r0, float r1, float height, int sides, Rgb color,
                           float bevel, Rgb cap) {
  Rgb cap_color = has_color(cap) ? cap : color;
  int part = begin_part();
  // Limits the bevel so that the cap keeps a radius above zero and the bevel takes at most half
  // the height. A top radius of 0 gives no bevel, hence a plain cone.
  float b = std::min(bevel, std::min(r1 * 0.8f, height * 0.5f));
  float top_body = height - b;
  // Radius of the sloping side where the bevel begins: from 1 to 0.5 over height 2 with bevel 0.2,
  // the body ends at 1.8 with 1 - 0.5 * 0.9 = 0.55. `height` must not be zero.
  float r_at_top = r0 + (r1 - r0) * (top_body / height);
  auto ring = [&](float r, float y) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < sides; ++i) {
      // The half step puts flat sides toward the axes: with 4 sides the corners lie at 45, 135,
      // 225 and 315 degrees.
      float a = 2.0f * PI * (float(i) + 0.5f) / float(sides);
      pts.push_back(base + glm::vec3(std::cos(a) * r, y, std::sin(a) * r));
    }
    return pts;
  };
  std::vector<glm::vec3> bottom = ring(r0, 0.0f);
  std::vector<glm::vec3> upper = ring(r_at_top, top_body);
  glm::vec3 axis_mid = base + glm::vec3(0, height * 0.5f, 0);
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    glm::vec3 mid = (bottom[i] + bottom[j] + upper[i] + upper[j]) * 0.25f;
    // At a pointed tip the upper points coincide, so a triangle replaces the quad.
    if (r_at_top < 1e-5f) {
      face(*this, {bottom[i], bottom[j], upper[i]}, mid - axis_mid, color);
    } else {
      face(*this, {bottom[i], bottom[j], upper[j], upper[i]}, mid - axis_mid, color);
    }
  }
  if (r0 > 1e-5f) face(*this, bottom, glm::vec3(0, -1, 0), color);
  if (b > 1e-5f) {
    std::vector<glm::vec3> cap_ring = ring(r_at_top - b, height);
    for (int i = 0; i < sides; ++i) {
      int j = (i + 1) % sides;
      glm::vec3 mid = (upper[i] + upper[j] + cap_ring[i] + cap_ring[j]) * 0.25f;
      // Measured from a point on the axis below the bevel, so the direction leans both outward and
      // up.
      glm::vec3 out = mid - (base + glm::vec3(0, top_body - b, 0));
      face(*this, {upper[i], upper[j], cap_ring[j], cap_ring[i]}, out, mix(color, cap_color, 0.5f));
    }
    face(*this, cap_ring, glm::vec3(0, 1, 0), cap_color);
  } else if (r_at_top > 1e-5f) {
    face(*this, upper, glm::vec3(0, 1, 0), cap_color);
  }
  end_part(part);
}

// The quarter turn lays the cylinder's axis along x, with the tyre centred on `center`.
void MeshBuilder::wheel(glm::vec3 center, float radius, float width, int sides, Rgb tyre, Rgb hub) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), center) *
                glm::rotate(glm::mat4(1.0f), PI * 0.5f, glm::vec3(0, 0, 1));
  push(m);
  cylinder(glm::vec3(0, -width * 0.5f, 0), radius, radius, width, sides, tyre, radius * 0.18f,
           tyre);
  // The hubs are kept from blocking light, so they do not darken the tyre they sit on. Each is
  // sunk 0.004 into it and stands out 0.016. Occluding is on after this call, whatever it was
  // before.
  set_occluding(false);
  cylinder(glm::vec3(0, width * 0.5f - 0.004f, 0), radius * 0.52f, radius * 0.46f, 0.02f, sides,
           hub);
  cylinder(glm::vec3(0, -width * 0.5f - 0.016f, 0), radius * 0.46f, radius * 0.52f, 0.02f, sides,
           hub);
  set_occluding(true);
  pop();
}

void MeshBuilder::sphere(glm::vec3 center, glm::vec3 radii, int sides, int rings, Rgb color) {
  int part = begin_part();
  auto point = [&](int ring, int side) {
    float lat = PI * float(ring) / float(rings);
    // Every other ring is turned by half a step, which staggers the triangles.
    float lon = 2.0f * PI * (float(side) + 0.5f * float(ring % 2)) / float(sides);
    return center + glm::vec3(std::sin(lat) * std::cos(lon) * radii.x, std::cos(lat) * radii.y,
                              std::sin(lat) * std::sin(lon) * radii.z);
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      glm::vec3 mid = (a + b + c + d) * 0.25f;
      // At the poles one side of the patch shrinks to a point, so one triangle is enough there.
      if (r == 0) {
        face(*this, {a, c, d}, mid - center, color);
      } else if (r == rings - 1) {
        face(*this, {a, b, d}, mid - center, color);
      } else {
        face(*this, {a, b, c}, mid - center, color);
        face(*this, {a, c, d}, mid - center, color);
      }
    }
  }
  end_part(part);
}

// The upper half of the sphere pattern: the last ring reaches 90 degrees at the height of `base`,
// and its points also form the closing face below.
void MeshBuilder::dome(glm::vec3 base, glm::vec3 radii, int sides, int rings, Rgb color) {
  int part = begin_part();
  auto point = [&](int ring, int side) {
    float lat = 0.5f * PI * float(ring) / float(rings);
    float lon = 2.0f * PI * (float(side) + 0.5f * float(ring % 2)) / float(sides);
    return base + glm::vec3(std::sin(lat) * std::cos(lon) * radii.x, std::cos(lat) * radii.y,
                            std::sin(lat) * std::sin(lon) * radii.z);
  };
  // A point inside the dome, from which the outward direction of each patch is taken.
  glm::vec3 inside = base + glm::vec3(0, radii.y * 0.3f, 0);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      glm::vec3 mid = (a + b + c + d) * 0.25f;
      if (r == 0) {
        face(*this, {a, c, d}, mid - inside, color);
      } else {
        face(*this, {a, b, c}, mid - inside, color);
        face(*this, {a, c, d}, mid - inside, color);
      }
    }
  }
  std::vector<glm::vec3> rim;
  for (int s = 0; s < sides; ++s) rim.push_back(point(rings, s));
  face(*this, rim, glm::vec3(0, -1, 0), color);
  end_part(part);
}

// The outline is given in (x, z) with either winding; a negative area is reversed, as
// triangulate() expects. Concave outlines are allowed.
void MeshBuilder::polygon(const std::vector<glm::vec2>& outline, float y, Rgb color) {
  std::vector<glm::vec2> pts = outline;
  if (signed_area(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  int part = begin_part();
  for (const auto& t : triangulate(pts)) {
    std::vector<glm::vec3> tri;
    for (int i : t) tri.push_back({pts[i].x, y, pts[i].y});
    face(*this, tri, glm::vec3(0, 1, 0), color);
  }
  end_part(part);
}

void MeshBuilder::prism(const std::vector<glm::vec2>& outline, float y0, float y1, Rgb color,
                        Rgb top) {
  std::vector<glm::vec2> pts = outline;
  if (signed_area(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  int part = begin_part();
  for (size_t i = 0; i < pts.size(); ++i) {
    glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    glm::vec2 e = b - a;
    // With a positive area the outside lies on this side of each edge: edge (1, 0) gives (0, 0,
    // -1). Using the edge instead of the middle of the outline keeps this right for concave
    // shapes.
    glm::vec3 out(e.y, 0.0f, -e.x);
    face(*this, {{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}}, out, color);
  }
  // Without a top colour the upper face takes the colour of the sides.
  Rgb top_color = has_color(top) ? top : color;
  for (const auto& t : triangulate(pts)) {
    std::vector<glm::vec3> up, down;
    for (int i : t) {
      up.push_back({pts[i].x, y1, pts[i].y});
      down.push_back({pts[i].x, y0, pts[i].y});
    }
    face(*this, up, glm::vec3(0, 1, 0), top_color);
    face(*this, down, glm::vec3(0, -1, 0), color);
  }
  end_part(part);
}

// The ridge runs along x and the slopes fall toward -z and +z. Two upright triangles close the
// ends and two tilted boxes form the slopes.
void MeshBuilder::gable_roof(glm::vec3 center, glm::vec2 size, float eave_y, float ridge_y,
                             Rgb roof, Rgb gable, float thickness) {
  float hz = size.y * 0.5f;
  float rise = ridge_y - eave_y;
  // Length and angle of one slope: half depth 0.8 and rise 0.6 give length 1.0 at about 37
  // degrees.
  float len = std::sqrt(hz * hz + rise * rise);
  float angle = std::atan2(rise, hz);
  // The attic under the slopes, in the wall colour.
  float inset = 0.04f;
  int part = begin_part();
  for (int s = -1; s <= 1; s += 2) {
    float x = center.x + float(s) * (size.x * 0.5f - inset);
    face(*this,
         {{x, eave_y, center.z - hz + 0.02f},
          {x, eave_y, center.z + hz - 0.02f},
          {x, ridge_y - 0.02f, center.z}},
         glm::vec3(float(s), 0, 0), gable);
  }
  // Closed here because each box2() below opens a part of its own.
  end_part(part);
  for (int s = -1; s <= 1; s += 2) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(center.x, eave_y + rise * 0.5f,
                                                            center.z + float(s) * hz * 0.5f)) *
                  glm::rotate(glm::mat4(1.0f), float(s) * angle, glm::vec3(1, 0, 0));
    push(m);
    // Raised by half its thickness so that its underside lies on the slope line. The extra size is
    // an overhang of 0.06 at each end of the ridge and 0.05 at the eave.
    box2(glm::vec3(0, thickness * 0.5f, 0), glm::vec3(size.x + 0.12f, thickness, len + 0.1f), roof,
         scale(roof, 0.8f), 0.02f);
    pop();
  }
}

void MeshBuilder::hip_roof(glm::vec3 c, glm::vec2 size, float eave_y, float ridge_y,
                           float ridge_len, Rgb roof) {
  float hx = size.x * 0.5f, hz = size.y * 0.5f, hr = ridge_len * 0.5f;
  glm::vec3 a(c.x - hx, eave_y, c.z - hz), b(c.x + hx, eave_y, c.z - hz),
      d(c.x + hx, eave_y, c.z + hz), e(c.x - hx, eave_y, c.z + hz);
  glm::vec3 r0(c.x - hr, ridge_y, c.z), r1(c.x + hr, ridge_y, c.z);
  glm::vec3 mid(c.x, (eave_y + ridge_y) * 0.5f, c.z);
  int part = begin_part();
  auto out = [&](std::vector<glm::vec3> f) {
    // The direction from the middle of the roof to the middle of the face serves as outward.
    glm::vec3 m(0.0f);
    for (auto& p : f) m += p;
    m /= float(f.size());
    face(*this, f, m - mid, roof);
  };
  // Without a ridge length both ridge ends are one point, so the long sides become triangles and
  // the roof a pyramid.
  if (hr > 1e-4f) {
    out({a, b, r1, r0});
    out({d, e, r0, r1});
  } else {
    out({a, b, r1});
    out({d, e, r1});
  }
  out({b, d, r1});
  out({e, a, r0});
  face(*this, {a, b, d, e}, glm::vec3(0, -1, 0), scale(roof, 0.7f));
  end_part(part);
}

void MeshBuilder::ring(glm::vec3 center, float inner, float outer, int sides, Rgb color,
                       float height) {
  int part = begin_part();
  for (int i = 0; i < sides; ++i) {
    float a0 = 2.0f * PI * float(i) / float(sides), a1 = 2.0f * PI * float(i + 1) / float(sides);
    glm::vec3 o0 = center + glm::vec3(std::cos(a0) * outer, height, std::sin(a0) * outer);
    glm::vec3 o1 = center + glm::vec3(std::cos(a1) * outer, height, std::sin(a1) * outer);
    glm::vec3 i0 = center + glm::vec3(std::cos(a0) * inner, height, std::sin(a0) * inner);
    glm::vec3 i1 = center + glm::vec3(std::cos(a1) * inner, height, std::sin(a1) * inner);
    face(*this, {o0, o1, i1, i0}, glm::vec3(0, 1, 0), color);
    // A height of 0 gives a flat ring. Otherwise an outer and an inner wall go down to the height
    // of `center`, the inner one facing the middle and a little darker; the underside stays open.
    if (height > 1e-5f) {
      glm::vec3 down(0, height, 0);
      face(*this, {o0 - down, o1 - down, o1, o0}, (o0 + o1) * 0.5f - center - down, color);
      face(*this, {i0 - down, i1 - down, i1, i0}, center + down - (i0 + i1) * 0.5f,
           scale(color, 0.85f));
    }
  }
  end_part(part);
}

void MeshBuilder::torus(glm::vec3 center, float ring_radius, float tube, int sides, int tube_sides,
                        Rgb color) {
  int part = begin_part();
  auto point = [&](int i, int j) {
    float a = 2.0f * PI * float(i) / float(sides);
    float b = 2.0f * PI * float(j) / float(tube_sides);
    float r = ring_radius + tube * std::cos(b);
    return center + glm::vec3(std::cos(a) * r, tube * std::sin(b), std::sin(a) * r);
  };
  for (int i = 0; i < sides; ++i) {
    for (int j = 0; j < tube_sides; ++j) {
      glm::vec3 p0 = point(i, j), p1 = point(i + 1, j), p2 = point(i + 1, j + 1),
                p3 = point(i, j + 1);
      float a = 2.0f * PI * (float(i) + 0.5f) / float(sides);
      // Outward is measured from the middle of the tube, not of the ring, because the inner half
      // of the tube faces the hole.
      glm::vec3 tube_center = center + glm::vec3(std::cos(a), 0, std::sin(a)) * ring_radius;
      face(*this, {p0, p1, p2, p3}, (p0 + p1 + p2 + p3) * 0.25f - tube_center, color);
    }
  }
  end_part(part);
}

// A single flat face that looks up; it has no underside.
void MeshBuilder::disc(glm::vec3 center, float radius, int sides, Rgb color) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < sides; ++i) {
    float a = 2.0f * PI * (float(i) + 0.5f) / float(sides);
    pts.push_back(center + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
  }
  int part = begin_part();
  face(*this, pts, glm::vec3(0, 1, 0), color);
  end_part(part);
}

namespace {

struct Box {
  glm::vec3 min, max;
};

// Fixed directions over the hemisphere around +y, denser toward the pole (cosine weighted), so
// every run bakes the same colours.
const std::vector<glm::vec3>& hemisphere() {
  static const std::vector<glm::vec3> dirs = [] {
    std::vector<glm::vec3> d;
    const int n = 14;
    for (int i = 0; i < n; ++i) {
      // Takes the middle of each of the 14 equal steps, so heights run from about 0.98 down to
      // 0.19. The cosine weight is already in this spacing, so bake_surface can use a plain
      // average.
      float u = (float(i) + 0.5f) / float(n);
      float r = std::sqrt(u);
      float a = 2.39996323f * float(i);
      d.push_back(glm::normalize(glm::vec3(r * std::cos(a), std::sqrt(1.0f - u), r * std::sin(a))));
    }
    return d;
  }();
  return dirs;
}

// Narrows the stretch of the ray between the box's planes axis by axis; an empty stretch is a
// miss. On a hit `t_hit` is the entry distance, from 0 to `reach`. Starting at 0 leaves out boxes
// behind the origin.
bool ray_box(glm::vec3 o, glm::vec3 d, const Box& b, float reach, float& t_hit) {
  float t0 = 0.0f, t1 = reach;
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    if (o[k] < b.min[k] || o[k] > b.max[k]) inside = false;
    // The ray runs along these planes, so it either stays between them or misses; dividing by the
    // near-zero component is avoided.
    if (std::abs(d[k]) < 1e-8f) {
      if (o[k] < b.min[k] || o[k] > b.max[k]) return false;
      continue;
    }
    float inv = 1.0f / d[k];
    float a = (b.min[k] - o[k]) * inv, c = (b.max[k] - o[k]) * inv;
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  if (inside) return false;  // a part never shades what lies inside its own box
  t_hit = t0;
  return true;
}

// Bounds the eight transformed corners, so a rotated part gets a larger box than its shape: a unit
// square turned 45 degrees becomes about 1.41 wide.
Box model_box(const MeshBuilder::Part& p, const glm::mat4& m) {
  Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c(i & 1 ? p.max.x : p.min.x, i & 2 ? p.max.y : p.min.y, i & 4 ? p.max.z : p.min.z);
    glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

}  // namespace

// Positions and normals stay in the builder's own space; model space is used for the light alone.
// For a model to shade itself, `occluders` must hold a pointer to this same `own` object, since
// parts are matched by address.
ModelSurface bake_surface(const MeshBuilder& own, const glm::mat4& own_to_model,
                          const std::vector<PlacedBuilder>& occluders, const AoSettings& ao,
                          bool vertex_colors) {
  struct Occluder {
    Box box;
    const MeshBuilder* builder;
    int part;
  };
  std::vector<Occluder> boxes;
  for (const PlacedBuilder& pb : occluders) {
    const auto& parts = pb.builder->parts();
    for (size_t i = 0; i < parts.size(); ++i) {
      // Leaves out parts marked as not occluding and parts that stayed empty, whose box is still
      // inverted.
      if (!parts[i].occluding || parts[i].min.x > parts[i].max.x) continue;
      boxes.push_back({model_box(parts[i], pb.to_model), pb.builder, int(i)});
    }
  }
  const auto& dirs = hemisphere();
  // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
  glm::mat3 normal_to_model = glm::inverseTranspose(glm::mat3(own_to_model));

  ModelSurface s;
  // Corners merge when position, normal and colour agree bit for bit. Faces at an angle have
  // different normals, so hard edges keep separate vertices.
  std::map<std::array<uint32_t, 10>, uint32_t> seen;
  auto bits = [](float f) {
    uint32_t u;
    if (f == 0.0f) f = 0.0f;  // one spelling of zero
    std::memcpy(&u, &f, 4);
    return u;
  };
  for (const MeshBuilder::Tri& t : own.tris()) {
    glm::vec3 n = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    float len = glm::length(n);
    // Drops triangles with practically no area, which have no usable normal and would divide by
    // zero next.
    if (len < 1e-10f) continue;
    n /= len;
    glm::vec3 nm = glm::normalize(normal_to_model * n);
    // Basis around the model-space normal for the ray directions.
    glm::vec3 helper = std::abs(nm.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 tx = glm::normalize(glm::cross(helper, nm));
    glm::vec3 tz = glm::cross(nm, tx);
    for (int k = 0; k < 3; ++k) {
      glm::vec3 p = t.p[k];
      float shade = 1.0f;
      if (vertex_colors && ao.strength > 0.0f) {
        glm::vec3 pm = glm::vec3(own_to_model * glm::vec4(p, 1.0f));
        // Start just off the face, a little toward the face's middle, so edges shared with a
        // neighbour part are not treated as inside it.
        glm::vec3 centroid =
            glm::vec3(own_to_model * glm::vec4((t.p[0] + t.p[1] + t.p[2]) / 3.0f, 1));
        glm::vec3 o = pm + nm * 0.004f + (centroid - pm) * 0.02f;
        float hit_sum = 0.0f;
        for (const glm::vec3& d0 : dirs) {
          glm::vec3 d = tx * d0.x + nm * d0.y + tz * d0.z;
          // Starting beyond the reach means that nothing has been hit yet.
          float best = ao.reach + 1.0f;
          // The ground plane darkens rays that point down from above it, without needing a part of
          // its own.
          if (ao.ground && d.y < -1e-4f && o.y >= ao.ground_y - 1e-3f) {
            float tg = (ao.ground_y - o.y) / d.y;
            if (tg >= 0.0f && tg <= ao.reach) best = tg;
          }
          for (const Occluder& oc : boxes) {
            // A part's own box encloses its faces and would darken them, so it is passed over.
            if (oc.builder == &own && oc.part == t.part) continue;
            float th;
            if (ray_box(o, d, oc.box, std::min(best, ao.reach), th)) best = std::min(best, th);
          }
          // Near hits count more: 1 at contact, 0.7 at half the reach and 0.4 at the full reach.
          if (best <= ao.reach) hit_sum += 1.0f - 0.6f * (best / ao.reach);
        }
        // With strength 0.5, 7 of 14 rays blocked at contact give 1 - 0.5 * 7 / 14 = 0.75.
        shade = 1.0f - ao.strength * hit_sum / float(dirs.size());
      }
      // Shading is applied to the display colour, before the conversion to linear.
      Rgb c = scale(t.color, shade);
      glm::vec4 lin = to_linear(c);
      std::array<uint32_t, 10> key = {bits(p.x), bits(p.y),   bits(p.z),   bits(n.x),   bits(n.y),
                                      bits(n.z), bits(lin.r), bits(lin.g), bits(lin.b), 0};
      auto it = seen.find(key);
      if (it != seen.end()) {
        s.indices.push_back(it->second);
        continue;
      }
      uint32_t index = uint32_t(s.positions.size());
      seen.emplace(key, index);
      s.positions.push_back(p);
      s.normals.push_back(n);
      // Without vertex colours the list stays empty, yet the colour is still part of the key, so
      // corners of different colours are not merged.
      if (vertex_colors) s.colors.push_back(lin);
      s.indices.push_back(index);
    }
  }
  return s;
}

}  // namespace velmor::kit
