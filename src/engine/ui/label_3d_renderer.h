#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_renderer.h"
#include "engine/ui/label_3d.h"

namespace velmor {
class Camera3D;
class Node;
}  // namespace velmor

namespace velmor::ui {

// Draws the visible Overlay3D nodes (labels, sprites) of a world branch through a camera, after
// the 3D pass: those that test depth first (depth read, not written), far to near, then the ones
// drawn over everything, far to near. Unshaded, alpha blended, both faces.
class Label3DRenderer {
 public:
  Label3DRenderer();
  ~Label3DRenderer();

  // Draws into the bound target; `viewport` is its size in pixels. False (with a reason) when
  // the shader cannot be built.
  bool render(GlDevice& device, Node* world, const Camera3D& camera, glm::ivec2 viewport,
              std::string* error = nullptr);
  void release();
  int labels_drawn() const { return _labels_drawn; }

  // The overlays of a branch in drawing order for a camera (exposed for tests).
  static std::vector<const Overlay3D*> collect(Node* world, const Camera3D& camera);

 private:
  std::unique_ptr<GlShader> _shader;
  std::unique_ptr<GlMeshBuffer> _mesh;
  CanvasRenderer _textures;
  int _labels_drawn = 0;
};

}  // namespace velmor::ui
