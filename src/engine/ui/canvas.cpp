/*
 * Records shapes as vertices, indices and commands for a renderer to draw later. Each shape method
 * rejects what would not show, calls begin to join or open a command, appends its vertices and
 * then its indices, and adds the index count to the last command. The tops of the modulate, clip
 * and translation stacks already hold the combined state, so a shape reads only the top entry.
 * That state is baked in while recording; pushing or popping later does not alter shapes already
 * in the list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {
constexpr float PI_F = 3.14159265358979f;

// Grows with the square root of the radius, so large circles stay smooth without a matching rise
// in vertices. A full circle of radius 16 gets 4 * 4 = 16 segments and a half circle 8; 128 is
// reached at radius 1024.
int segments_for(float radius, float sweep) {
  int n =
      static_cast<int>(std::ceil(std::sqrt(std::max(radius, 1.0f)) * 4.0f * sweep / (2 * PI_F)));
  return std::clamp(n, 3, 128);
}
}  // namespace

void Canvas::clear() {
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  // The modulate and translation stacks keep one neutral entry at the bottom, because drawing
  // reads back() unconditionally. The clip stack may be empty, which means no clipping.
  _modulate.assign(1, colors::WHITE);
  _clips.clear();
  _translation.assign(1, Vec2(0.0f));
}

void Canvas::push_modulate(const Color& c) { _modulate.push_back(_modulate.back() * c); }
void Canvas::pop_modulate() {
  // The bottom entry stays even when pops outnumber pushes.
  if (_modulate.size() > 1) _modulate.pop_back();
}

void Canvas::push_clip(const Rect2& r) {
  // The clip is stored with the current translation applied, in the same space as the recorded
  // vertices, so a translation pushed afterwards moves the content but not the clip.
  Rect2 moved(r.position + _translation.back(), r.size);
  _clips.push_back(_clips.empty() ? moved : _clips.back().intersection(moved));
}
void Canvas::pop_clip() {
  if (!_clips.empty()) _clips.pop_back();
}

void Canvas::push_translation(Vec2 by) { _translation.push_back(_translation.back() + by); }
void Canvas::pop_translation() {
  if (_translation.size() > 1) _translation.pop_back();
}

// Returns the index the shape's first vertex will have, so it must be called before any vertex is
// added. Panel, text from texture A, panel and text from A under one clip make a single command; a
// shape with texture B then opens a second.
uint32_t Canvas::begin(const Texture* tex, int vertex_count) {
  (void)vertex_count;
  bool clipped = !_clips.empty();
  Rect2 clip = clipped ? _clips.back() : Rect2();
  bool same_clip = !_commands.empty() && _commands.back().clipped == clipped &&
                   (!clipped || _commands.back().clip == clip);
  // Untextured shapes carry UNTEXTURED coordinates and join any run; a textured shape can take
  // over a run that so far holds only untextured ones. Panels and their text thus batch.
  if (same_clip && tex && !_commands.back().texture) _commands.back().texture = tex;
  if (!same_clip || (tex && _commands.back().texture != tex)) {
    CanvasCommand cmd;
    cmd.texture = tex;
    cmd.clip = clip;
    cmd.clipped = clipped;
    // A command's indices are one contiguous range, which holds because shapes append only to the
    // newest command.
    cmd.first_index = static_cast<uint32_t>(_indices.size());
    _commands.push_back(cmd);
  }
  return static_cast<uint32_t>(_vertices.size());
}

// The translation is applied here, so callers pass untranslated points.
void Canvas::vertex(Vec2 p, float u, float v, uint32_t color) {
  Vec2 t = p + _translation.back();
  _vertices.push_back({t.x, t.y, u, v, color});
}

void Canvas::draw_quad(const Texture* tex, const Rect2& r, float u0, float v0, float u1, float v1,
                       const Color& c) {
  // Checked before begin, so an invisible shape neither opens a command nor gives the current one
  // a texture.
  if (invisible(c)) return;
  if (!tex) u0 = v0 = u1 = v1 = UNTEXTURED;
  uint32_t base = begin(tex, 4);
  uint32_t packed = pack(c);
  vertex(r.position, u0, v0, packed);
  vertex(Vec2(r.right(), r.top()), u1, v0, packed);
  vertex(r.end(), u1, v1, packed);
  vertex(Vec2(r.left(), r.bottom()), u0, v1, packed);
  // The corners run top left, top right, bottom right, bottom left; the two triangles share the
  // diagonal from corner 0 to corner 2.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
  _commands.back().index_count += 6;
}

void Canvas::draw_rect(const Rect2& r, const Color& c) { draw_quad(nullptr, r, 0, 0, 0, 0, c); }

void Canvas::draw_texture_rect(const TextureRef& tex, const Rect2& r, const Color& modulate) {
  if (!tex || !tex->valid()) return;
  draw_quad(tex.get(), r, 0, 0, 1, 1, modulate);
}

void Canvas::draw_texture_region(const Texture* tex, const Rect2& r, const Rect2& source,
                                 const Color& modulate) {
  if (!tex || !tex->valid()) return;
  float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
  // Texels become fractions of the texture size: a source from 32 to 64 in a texture 128 wide maps
  // to 0.25 to 0.5.
  draw_quad(tex, r, source.left() / w, source.top() / h, source.right() / w, source.bottom() / h,
            modulate);
}

void Canvas::draw_nine_patch(const TextureRef& tex, const Rect2& r, const float margins[4],
                             bool draw_center, const Color& modulate) {
  if (!tex || !tex->valid()) return;
  float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
  float l = margins[0], t = margins[1], rr = margins[2], b = margins[3];
  // Opposite margins shrink by a common factor when they do not fit. Margins of 20 and 20 in a
  // width of 30 give 0.75, so both columns are 15 wide and the middle one is empty. The texture
  // coordinates stay unscaled, so the whole border is still shown, only smaller.
  float sx = (l + rr > r.size.x && l + rr > 0) ? r.size.x / (l + rr) : 1.0f;
  float sy = (t + b > r.size.y && t + b > 0) ? r.size.y / (t + b) : 1.0f;
  float xs[4] = {r.left(), r.left() + l * sx, r.right() - rr * sx, r.right()};
  float ys[4] = {r.top(), r.top() + t * sy, r.bottom() - b * sy, r.bottom()};
  float us[4] = {0, l / tw, (tw - rr) / tw, 1};
  float vs[4] = {0, t / th, (th - b) / th, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !draw_center) continue;
      Rect2 cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      // Skips columns and rows without extent, such as those of a zero margin or a squeezed
      // middle.
      if (cell.size.x <= 0 || cell.size.y <= 0) continue;
      draw_quad(tex.get(), cell, us[i], vs[j], us[i + 1], vs[j + 1], modulate);
    }
  }
}

void Canvas::draw_line(Vec2 a, Vec2 b, const Color& c, float width) {
  if (invisible(c)) return;
  Vec2 d = b - a;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A line without length has no direction, and the division below would be by zero.
  if (len <= 0.0f) return;
  // The perpendicular scaled to half the width, so the quad lies evenly on both sides of the line.
  Vec2 n = Vec2(-d.y, d.x) * (0.5f * width / len);
  uint32_t base = begin(nullptr, 4);
  uint32_t packed = pack(c);
  vertex(a + n, UNTEXTURED, UNTEXTURED, packed);
  vertex(b + n, UNTEXTURED, UNTEXTURED, packed);
  vertex(b - n, UNTEXTURED, UNTEXTURED, packed);
  vertex(a - n, UNTEXTURED, UNTEXTURED, packed);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
  _commands.back().index_count += 6;
}

void Canvas::draw_polyline(std::span<const Vec2> points, const Color& c, float width, bool closed) {
  if (points.size() < 2) return;
  for (size_t i = 0; i + 1 < points.size(); ++i) draw_line(points[i], points[i + 1], c, width);
  if (closed && points.size() > 2) draw_line(points.back(), points.front(), c, width);
  // Round joins: a small disc at each inner point keeps corners from showing gaps.
  if (width > 2.0f) {
    // A closed line has a join at every point, an open one only between its ends: four open points
    // get discs at 1 and 2.
    size_t first = closed ? 0 : 1, last = closed ? points.size() : points.size() - 1;
    for (size_t i = first; i < last; ++i) draw_circle(points[i], width * 0.5f, c, 8);
  }
}

void Canvas::draw_circle(Vec2 center, float radius, const Color& c, int segments) {
  if (invisible(c)) return;
  if (radius <= 0.0f) return;
  int n = segments > 0 ? segments : segments_for(radius, 2 * PI_F);
  uint32_t base = begin(nullptr, n + 1);
  uint32_t packed = pack(c);
  vertex(center, UNTEXTURED, UNTEXTURED, packed);
  for (int i = 0; i < n; ++i) {
    float a = 2 * PI_F * i / n;
    vertex(center + Vec2(std::cos(a), std::sin(a)) * radius, UNTEXTURED, UNTEXTURED, packed);
  }
  for (int i = 0; i < n; ++i) {
    _indices.push_back(base);
    _indices.push_back(base + 1 + i);
    // The modulo joins the last rim point to the first: with 8 segments, the final triangle uses
    // base + 8 and base + 1.
    _indices.push_back(base + 1 + (i + 1) % n);
  }
  _commands.back().index_count += 3 * n;
}

void Canvas::draw_arc(Vec2 center, float radius, float a0, float a1, const Color& c, float width,
                      int segments) {
  if (invisible(c)) return;
  int n = segments > 0 ? segments : segments_for(radius, std::fabs(a1 - a0));
  // The width is centred on the radius: radius 10 and width 4 span 8 to 12. An inner radius held
  // at 0 turns a very thick arc into a filled sector.
  float ro = radius + width * 0.5f, ri = std::max(0.0f, radius - width * 0.5f);
  uint32_t packed = pack(c);
  uint32_t base = begin(nullptr, 2 * (n + 1));
  // One more pair of points than segments, as an arc does not wrap round to its start.
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    Vec2 dir(std::cos(a), std::sin(a));
    vertex(center + dir * ro, UNTEXTURED, UNTEXTURED, packed);
    vertex(center + dir * ri, UNTEXTURED, UNTEXTURED, packed);
  }
  for (int i = 0; i < n; ++i) {
    uint32_t o0 = base + 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    for (uint32_t k : {o0, o1, i1, o0, i1, i0}) _indices.push_back(k);
  }
  _commands.back().index_count += 6 * n;
}

// Points beyond the end of the colour list take its last colour, so a single colour fills the
// whole shape. The fan from point 0 makes two triangles fewer than there are points.
void Canvas::draw_polygon(std::span<const Vec2> points, std::span<const Color> point_colors) {
  if (points.size() < 3 || point_colors.empty()) return;
  if (std::all_of(point_colors.begin(), point_colors.end(),
                  [&](const Color& c) { return invisible(c); }))
    return;
  uint32_t last = pack(point_colors.back());
  uint32_t base = begin(nullptr, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    vertex(points[i], UNTEXTURED, UNTEXTURED,
           i < point_colors.size() ? pack(point_colors[i]) : last);
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    _indices.push_back(base);
    _indices.push_back(base + i);
    _indices.push_back(base + i + 1);
  }
  _commands.back().index_count += 3 * static_cast<uint32_t>(points.size() - 2);
}

void Canvas::draw_ring(std::span<const Vec2> outer, const Color& outer_color,
                       std::span<const Vec2> inner, const Color& inner_color) {
  // Drawn as long as one contour is visible, which allows an edge that fades from a colour to
  // transparent.
  if (invisible(outer_color) && invisible(inner_color)) return;
  // Surplus points of the longer contour are ignored.
  size_t n = std::min(outer.size(), inner.size());
  if (n < 3) return;
  uint32_t outer_packed = pack(outer_color), inner_packed = pack(inner_color);
  uint32_t base = begin(nullptr, static_cast<int>(2 * n));
  for (size_t i = 0; i < n; ++i) {
    vertex(outer[i], UNTEXTURED, UNTEXTURED, outer_packed);
    vertex(inner[i], UNTEXTURED, UNTEXTURED, inner_packed);
  }
  for (uint32_t i = 0; i < n; ++i) {
    // The last pair connects back to the first, closing the strip without repeating vertices.
    uint32_t j = (i + 1) % n;
    uint32_t o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
    for (uint32_t k : {o0, o1, i1, o0, i1, i0}) _indices.push_back(k);
  }
  _commands.back().index_count += 6 * static_cast<uint32_t>(n);
}

}  // namespace velmor::ui
