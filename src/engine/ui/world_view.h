#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/color.h"
#include "engine/render/render_view.h"
#include "engine/ui/control.h"
#include "engine/ui/texture.h"

namespace velmor {
class Camera3D;
class GlDevice;
class Renderer3D;
}  // namespace velmor

namespace velmor::ui {

class Label3DRenderer;

// A live 3D picture inside a 2D screen: a branch of the scene tree (usually a child of this
// control, so it is processed with it) drawn through its camera every frame into a target of
// the control's size, its 3D labels included, and shown in the control's place among the other
// controls (so panels drawn later lie over it). The frame loop renders every visible view with
// render_visible() before the canvas; until a view has been drawn it shows `placeholder`.
class WorldView : public Control {
 public:
  explicit WorldView(std::string name = "WorldView");
  ~WorldView() override;

  // The branch shown and its camera (the branch's current camera, else its first, when null).
  void set_world(Node* world, Camera3D* camera = nullptr);
  Node* world() const { return _world.get(); }
  Camera3D* camera() const { return _camera.get(); }

  Color placeholder{0.0f, 0.0f, 0.0f, 1.0f};

  // Draws every visible view under `root` at `scale` device pixels per canvas unit; returns how
  // many were drawn. Leaves the window bound.
  static int render_visible(Control& root, GlDevice& device, Renderer3D& renderer,
                            Label3DRenderer& labels, float scale);
  // Draws this view now (false when it has nothing to show or no area).
  bool render(GlDevice& device, Renderer3D& renderer, Label3DRenderer& labels, float scale);
  // The size in device pixels of the last picture, and how many were drawn.
  glm::ivec2 picture_size() const { return _picture_size; }
  uint64_t pictures_drawn() const { return _pictures; }

  std::string theme_type() const override { return "WorldView"; }
  void draw(Canvas& canvas) override;

 private:
  NodeRef<Node> _world;
  NodeRef<Camera3D> _camera;
  RenderView _view;
  TextureRef _picture = std::make_shared<Texture>();
  glm::ivec2 _picture_size{0};
  uint64_t _pictures = 0;
};

}  // namespace velmor::ui
