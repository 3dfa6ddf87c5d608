#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/image.h"

namespace velmor {

// An offscreen picture with its own world and camera (model thumbnails, the shared result
// image). The view owns its world branch; the renderer draws it into a target of `size` that it
// creates itself, so a view can be built and filled without a GL context.
class RenderView {
 public:
  explicit RenderView(glm::ivec2 size = {256, 256});
  uint64_t id() const { return _id; }

  glm::ivec2 size() const { return _size; }
  void set_size(glm::ivec2 size);

  // The world drawn in this view (a plain root; nothing processes it unless the owner does).
  Node* world() const { return _external ? _external : _world.get(); }
  // Draws a branch that lives elsewhere (a live view of part of the scene tree) instead of the
  // owned world; null goes back to the owned one. The branch must outlive the renders.
  void set_external_world(Node* world) {
    _external = world;
    _dirty = true;
  }
  // Replaces the world (the old branch is destroyed).
  void set_world(std::unique_ptr<Node> world);

  // The camera to draw through; null means the world's current (else first) camera.
  Camera3D* camera = nullptr;
  // Used instead of any WorldEnvironment in the world when set.
  std::shared_ptr<Environment> environment;
  // Clears to transparent instead of the environment's background.
  bool transparent_background = false;

  enum class Update { ONCE, ALWAYS, DISABLED };
  Update update = Update::ONCE;
  bool needs_render() const { return update == Update::ALWAYS || _dirty; }
  void request_render() { _dirty = true; }
  void mark_rendered() {
    _dirty = false;
    if (update == Update::ONCE) update = Update::DISABLED;
  }

  // Keeps a copy of each render in memory (image()) for saving or sharing.
  bool keep_image = false;
  const Image& image() const { return _image; }
  void set_image(Image image) { _image = std::move(image); }

  // Expires when the view is destroyed, so the renderer can drop the view's GPU target.
  std::weak_ptr<void> life_token() const { return _life; }

 private:
  uint64_t _id;
  glm::ivec2 _size;
  std::unique_ptr<Node> _world;
  Node* _external = nullptr;
  Image _image;
  std::shared_ptr<int> _life = std::make_shared<int>(0);
  bool _dirty = true;
};

}  // namespace velmor
