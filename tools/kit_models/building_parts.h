#pragma once
#include <string>

#include "domain/city_kit.h"
#include "tile_parts.h"

namespace velmor::kit {

// Faces of a building body, as bits.
enum Face { FRONT = 1, BACK = 2, LEFT = 4, RIGHT = 8, ALL_FACES = 15 };

// A building under construction: its model, its paint (body) and its lit windows.
class Building {
 public:
  explicit Building(const std::string& name);
  KitModel& model() { return _k; }
  MeshBuilder& paint() { return _k.paint(_body); }
  MeshBuilder& glass() {
    return _k.plain(_windows, std::string(CityKit::NIGHT_WINDOW_MATERIAL), hex("#7E9CA6"), 0.25f,
                    hex("#FFC36E"), 0.95f);
  }

  // A chamfered block from y0 to y1 over a footprint centred at (x, z).
  void block(glm::vec2 center, glm::vec2 size, float y0, float y1, Rgb color,
             float chamfer = 0.03f);
  // Rows of windows on the faces of a block: `floors` rows starting at y0, `floor_h` apart,
  // `per_face` windows across each face. Each window is lit glass in a frame with a sill.
  void windows(glm::vec2 center, glm::vec2 size, float y0, float floor_h, int floors, int per_face,
               int faces, Rgb frame, glm::vec2 window = {0.2f, 0.24f});
  // One window centred at p on a face with outward normal `out` (x or z axis).
  void window(glm::vec3 p, glm::vec3 out, glm::vec2 size, Rgb frame, bool shutters = false,
              Rgb shutter = Rgb{});
  // A door on the face with outward normal `out`, its foot at p.
  void door(glm::vec3 p, glm::vec3 out, glm::vec2 size, Rgb color, Rgb frame);
  // A striped awning above p on the face `out`.
  void awning(glm::vec3 p, glm::vec3 out, float width, Rgb a, Rgb b, int stripes = 6,
              float depth = 0.34f);
  // A flower box under a window.
  void planter(glm::vec3 p, glm::vec3 out, float width);
  void chimney(glm::vec3 base, float height, Rgb color);

  ModelData build() { return _k.build(); }

 private:
  KitModel _k;
  int _body;
  int _windows;
};

// The lots buildings stand on.
void building_lot(MeshBuilder& m, int variant);
// A small round tree (for yards and courtyards) standing at p.
void yard_tree(MeshBuilder& m, glm::vec3 p, float scale, Rgb leaf);
void bush(MeshBuilder& m, glm::vec3 p, float r, Rgb leaf);

// Wall and roof colours of the city (soft pastels and creams; terracotta and slate roofs).
namespace walls {
extern const Rgb CREAM, PEACH, ROSE, MINT, SKY, BUTTER, LILAC, SAND, BRICK, CONCRETE;
}
namespace roofs {
extern const Rgb TERRACOTTA, CLAY, SLATE, MOSS, TEAL;
}

}  // namespace velmor::kit
