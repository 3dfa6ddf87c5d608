#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/color.h"
#include "engine/ui/rect2.h"
#include "engine/ui/texture.h"

namespace velmor::ui {

struct CanvasVertex {
  float x, y;
  float u, v;      // UNTEXTURED for solid colour
  uint32_t color;  // RGBA8, straight alpha
};

// Texture coordinate of untextured vertices: the renderer draws them in their colour alone.
inline constexpr float UNTEXTURED = -1.0f;

// One run of triangles sharing a texture and a clip rectangle. Untextured vertices may sit in
// any run.
struct CanvasCommand {
  const Texture* texture = nullptr;  // null: only untextured shapes
  Rect2 clip;                        // in canvas units
  bool clipped = false;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

// The 2D draw list of one frame: controls append shapes in tree order and consecutive shapes
// with the same texture (or none) and clip merge into one command, so a screen draws in a
// handful of calls. Pure CPU data; the GL side lives in CanvasRenderer.
class Canvas {
 public:
  // Clears the list; the raster scale stays.
  void clear();

  // Device pixels per canvas unit of the target this list will be drawn to (the content scale).
  // Text rasterises its glyphs at that many pixels so a stretched canvas keeps crisp text.
  void set_raster_scale(float scale) { _raster_scale = scale > 0.0f ? scale : 1.0f; }
  float raster_scale() const { return _raster_scale; }

  // Modulation multiplies every colour drawn until it is popped (fades of a subtree).
  void push_modulate(const Color& c);
  void pop_modulate();
  const Color& modulate() const { return _modulate.back(); }

  // Clip rectangles nest by intersection.
  void push_clip(const Rect2& r);
  void pop_clip();
  bool clipping() const { return !_clips.empty(); }
  const Rect2& clip() const { return _clips.back(); }

  // Shifts everything drawn until popped (scrolled content).
  void push_translation(Vec2 by);
  void pop_translation();
  Vec2 translation() const { return _translation.back(); }

  void draw_rect(const Rect2& r, const Color& c);
  void draw_texture_rect(const TextureRef& tex, const Rect2& r,
                         const Color& modulate = colors::WHITE);
  // Part of a texture (source in texels) into a rectangle.
  void draw_texture_region(const Texture* tex, const Rect2& r, const Rect2& source,
                           const Color& modulate = colors::WHITE);
  // Nine-patch: the margins (left, top, right, bottom in texels) keep their size, the middle
  // stretches. Margins scale down when the rectangle is smaller than they are.
  void draw_nine_patch(const TextureRef& tex, const Rect2& r, const float margins[4],
                       bool draw_center = true, const Color& modulate = colors::WHITE);
  void draw_line(Vec2 a, Vec2 b, const Color& c, float width = 1.0f);
  void draw_polyline(std::span<const Vec2> points, const Color& c, float width = 1.0f,
                     bool closed = false);
  void draw_circle(Vec2 center, float radius, const Color& c, int segments = 0);
  // Arc from angle a0 to a1 (radians, clockwise on screen since y grows downward).
  void draw_arc(Vec2 center, float radius, float a0, float a1, const Color& c, float width = 1.0f,
                int segments = 0);
  // A convex polygon filled as a fan, each point with its own colour.
  void draw_polygon(std::span<const Vec2> points, std::span<const Color> point_colors);
  // A strip between two closed contours of equal length (outer[i] pairs with inner[i]).
  void draw_ring(std::span<const Vec2> outer, const Color& outer_color, std::span<const Vec2> inner,
                 const Color& inner_color);

  // Raw quad for text: corner positions and texel coordinates.
  void draw_quad(const Texture* tex, const Rect2& r, float u0, float v0, float u1, float v1,
                 const Color& c);

  const std::vector<CanvasVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  const std::vector<CanvasCommand>& commands() const { return _commands; }

 private:
  uint32_t begin(const Texture* tex, int vertex_count);
  // Fully transparent after modulation: nothing to record.
  bool invisible(const Color& c) const { return c.a * _modulate.back().a <= 0.0f; }
  void vertex(Vec2 p, float u, float v, uint32_t color);
  // A colour after modulation, packed once per shape rather than per vertex.
  uint32_t pack(const Color& c) const { return to_rgba8(c * _modulate.back()); }

  std::vector<CanvasVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<CanvasCommand> _commands;
  std::vector<Color> _modulate{colors::WHITE};
  std::vector<Rect2> _clips;
  std::vector<Vec2> _translation{Vec2(0.0f)};
  float _raster_scale = 1.0f;
};

}  // namespace velmor::ui
