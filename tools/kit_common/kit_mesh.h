#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/render/model_data.h"

namespace velmor::kit {

// A display colour (sRGB, 0..1) as the kit's palette writes it.
struct Rgb {
  float r = 1, g = 1, b = 1;
};
Rgb hex(const char* text);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float f);  // darker below 1, lighter above (clamped)
Rgb lighten(Rgb c, float t);
glm::vec4 to_linear(Rgb c);

// The kit's palette (the UI kit's warm colours and the scenery tones around them).
namespace pal {
extern const Rgb CREAM, CREAM_DEEP, PAPER_EDGE, INK, TERRACOTTA, SEA, SUN, LEAF, BERRY, PETROL;
extern const Rgb ASPHALT, ASPHALT_DARK, PAINT, KERB, PAVING, PAVING_DARK, GRASS, GRASS_DARK, SOIL,
    WOOD, WOOD_DARK, STONE, STONE_DARK, SLATE, ROOF_RED, GLASS, METAL, TYRE, WATER;
}  // namespace pal

// Low-poly geometry with flat faces and one colour per primitive, in a node's own frame. Every
// primitive is also an occluder for the ambient occlusion baked into the vertex colours at the
// end, so parts darken where they meet each other and the ground.
class MeshBuilder {
 public:
  // Geometry added from now on goes through this transform (pushes nest).
  void push(const glm::mat4& m);
  void pop();
  // Primitives added while set do not shadow others (thin decals, glass).
  void set_occluding(bool on) { _occluding = on; }

  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Rgb color);
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb color);
  // A box centred at `center`; `chamfer` cuts every edge at 45 degrees.
  void box(glm::vec3 center, glm::vec3 size, Rgb color, float chamfer = 0.0f);
  // A box whose faces differ: the top in `top`, the sides in `side`.
  void box2(glm::vec3 center, glm::vec3 size, Rgb top, Rgb side, float chamfer = 0.0f);
  // A vertical cylinder standing on `base` (tapered when the radii differ, a cone with top 0);
  // `bevel` rounds the top rim.
  void cylinder(glm::vec3 base, float radius_bottom, float radius_top, float height, int sides,
                Rgb color, float bevel = 0.0f, Rgb cap = Rgb{-1, 0, 0});
  // A cylinder along x (wheels), centred at `center`.
  void wheel(glm::vec3 center, float radius, float width, int sides, Rgb tyre, Rgb hub);
  void sphere(glm::vec3 center, glm::vec3 radii, int sides, int rings, Rgb color);
  // The upper half of a sphere standing on its flat base at `base`.
  void dome(glm::vec3 base, glm::vec3 radii, int sides, int rings, Rgb color);
  // A flat-topped prism: the outline (x, z pairs, counter-clockwise seen from above) extruded
  // from y0 to y1.
  void prism(const std::vector<glm::vec2>& outline, float y0, float y1, Rgb color,
             Rgb top = Rgb{-1, 0, 0});
  // A pitched roof along x: ridge at `ridge_y`, eaves at `eave_y`, covering `size` (x, z).
  void gable_roof(glm::vec3 center, glm::vec2 size, float eave_y, float ridge_y, Rgb roof,
                  Rgb gable, float thickness = 0.06f);
  // A hipped roof (four slopes) over `size`.
  void hip_roof(glm::vec3 center, glm::vec2 size, float eave_y, float ridge_y, float ridge_len,
                Rgb roof);
  // A flat ring lying on y (inner and outer radius).
  void ring(glm::vec3 center, float inner, float outer, int sides, Rgb color, float height = 0.0f);
  // A torus around the vertical axis.
  void torus(glm::vec3 center, float ring_radius, float tube_radius, int sides, int tube_sides,
             Rgb color);
  // A flat polygon at height y (x, z pairs, counter-clockwise seen from above).
  void disc(glm::vec3 center, float radius, int sides, Rgb color);
  void polygon(const std::vector<glm::vec2>& outline, float y, Rgb color);

  bool empty() const { return _tris.empty(); }

  struct Tri {
    glm::vec3 p[3];
    Rgb color;
    int part;
  };
  struct Part {
    glm::vec3 min, max;
    bool occluding;
  };
  const std::vector<Tri>& tris() const { return _tris; }
  const std::vector<Part>& parts() const { return _parts; }

 private:
  int begin_part();
  void end_part(int part);
  glm::vec3 apply(glm::vec3 p) const;

  std::vector<glm::mat4> _stack{glm::mat4(1.0f)};
  std::vector<Tri> _tris;
  std::vector<Part> _parts;
  bool _occluding = true;
  int _current = -1;
};

// How strongly baked occlusion darkens: `strength` at full cover, rays `reach` long, and the
// ground plane (when `ground` is on) at `ground_y` of the model's frame.
struct AoSettings {
  float strength = 0.55f;
  float reach = 0.5f;
  bool ground = true;
  float ground_y = 0.0f;
};

// Builds one surface from mesh builders placed in one model frame: `own` is baked against the
// parts of every builder in `occluders` (each with its node's model transform).
struct PlacedBuilder {
  const MeshBuilder* builder;
  glm::mat4 to_model;
};
ModelSurface bake_surface(const MeshBuilder& own, const glm::mat4& own_to_model,
                          const std::vector<PlacedBuilder>& occluders, const AoSettings& ao,
                          bool vertex_colors = true);

}  // namespace velmor::kit
