#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/render/node3d.h"
#include "engine/ui/color.h"
#include "engine/ui/texture.h"

namespace velmor::ui {

enum class BillboardMode {
  DISABLED,  // lies in the node's own xy plane
  ENABLED,   // always faces the camera
  FIXED_Y,   // turns about the world's vertical axis only
};

// One vertex of 2D content placed in the world.
struct Label3DVertex {
  float x, y, z;
  float u, v;      // UNTEXTURED for solid colour
  uint32_t color;  // RGBA8, straight alpha
};

// A run of triangles sharing one texture.
struct Label3DRun {
  const Texture* texture = nullptr;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

// 2D content in the 3D world (text labels, icon sprites): centred on the node, one source pixel
// is `pixel_size` world units, optionally facing the camera and drawn over everything. Unshaded.
// Holds no GPU objects; Label3DRenderer draws every one of a branch after the 3D pass.
class Overlay3D : public Node3D {
 public:
  explicit Overlay3D(std::string name) : Node3D(std::move(name)) {}

  void set_pixel_size(float size) { _pixel_size = size; }
  float pixel_size() const { return _pixel_size; }

  Color modulate{1, 1, 1, 1};
  BillboardMode billboard = BillboardMode::DISABLED;
  bool no_depth_test = false;

  // World-space triangles seen by a camera whose right and up axes are given (world space,
  // unit length), appended to the lists.
  virtual void build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                              std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                              std::vector<Label3DRun>& runs) const = 0;

 protected:
  // World vectors of one source pixel along x (rightward) and y (upward) for this camera.
  void pixel_axes(const glm::vec3& camera_right, const glm::vec3& camera_up, glm::vec3& right,
                  glm::vec3& up) const;

  float _pixel_size = 0.005f;
};

// An image in the world, such as a tinted HUD icon over the board.
class Sprite3D : public Overlay3D {
 public:
  explicit Sprite3D(std::string name = "Sprite3D") : Overlay3D(std::move(name)) {}

  void set_texture(TextureRef texture) { _texture = std::move(texture); }
  const TextureRef& texture() const { return _texture; }

  void build_geometry(const glm::vec3& camera_right, const glm::vec3& camera_up,
                      std::vector<Label3DVertex>& vertices, std::vector<uint32_t>& indices,
                      std::vector<Label3DRun>& runs) const override;

 private:
  TextureRef _texture;
};

}  // namespace velmor::ui
