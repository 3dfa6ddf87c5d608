/*
 * Renders a branch of the scene tree into an off-screen target and paints the result as a quad in
 * the control's place. render_visible() has to run before the canvas is drawn, since draw() only
 * shows the texture that render() left in the shared picture. Without a world, camera, area or
 * texture the placeholder colour is drawn instead.
 */
#include "engine/ui/world_view.h"

#include <cmath>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label_3d_renderer.h"

namespace velmor::ui {

namespace {

// The branch's current camera, else its first one.
Camera3D* camera_of(Node& world) {
  Camera3D* first = nullptr;
  std::vector<Node*> stack{&world};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (auto* c = dynamic_cast<Camera3D*>(node)) {
      if (c->is_current()) return c;
      if (!first) first = c;
    }
    auto children = node->children();
    // Pushed in reverse so that they are popped in tree order, which makes the fallback camera the
    // first one in that order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return first;
}

// Nested and hidden views are collected too, but not the root itself; render() turns hidden ones
// away.
void collect_views(Node& node, std::vector<WorldView*>& out) {
  for (Node* child : node.children()) {
    if (auto* view = dynamic_cast<WorldView*>(child)) out.push_back(view);
    collect_views(*child, out);
  }
}

}  // namespace

WorldView::WorldView(std::string name) : Control(std::move(name)) {
  _view.update = RenderView::Update::ALWAYS;
  set_mouse_filter(MouseFilter::IGNORE);
}

WorldView::~WorldView() = default;

void WorldView::set_world(Node* world, Camera3D* camera) {
  _world = world;
  _camera = camera;
  _view.set_external_world(world);
}

bool WorldView::render(GlDevice& device, Renderer3D& renderer, Label3DRenderer& labels,
                       float scale) {
  Node* world = _world.get();
  if (!world || !is_visible_in_tree()) return false;
  // Rounded to whole pixels: a width of 333 at scale 1.5 is 499.5 and becomes 500.
  const glm::ivec2 pixels(static_cast<int>(std::lround(size().x * scale)),
                          static_cast<int>(std::lround(size().y * scale)));
  if (pixels.x <= 0 || pixels.y <= 0) return false;
  Camera3D* camera = _camera.get();
  // The camera found is not stored, so a change of the current camera takes effect at the next
  // render.
  if (!camera) camera = camera_of(*world);
  if (!camera) return false;
  _view.set_external_world(world);
  _view.camera = camera;
  _view.set_size(pixels);
  _view.update = RenderView::Update::ALWAYS;
  if (!renderer.render_view(_view)) return false;
  GlRenderTarget* target = renderer.view_target(_view);
  if (!target) return false;
  GlRenderTarget* previous = device.bound_target();
  // Labels go on top of the finished 3D picture in the same target; the earlier target is bound
  // again afterwards so later drawing does not land in this one.
  device.bind_target(target);
  labels.render(device, world, *camera, pixels);
  device.bind_target(previous);
  _picture->width = pixels.x;
  _picture->height = pixels.y;
  _picture->gpu = renderer.view_texture(_view);
  _picture_size = pixels;
  ++_pictures;
  return _picture->gpu != nullptr;
}

int WorldView::render_visible(Control& root, GlDevice& device, Renderer3D& renderer,
                              Label3DRenderer& labels, float scale) {
  std::vector<WorldView*> views;
  collect_views(root, views);
  int drawn = 0;
  for (WorldView* view : views) {
    // Cleared first so that a view that fails to render this time shows its placeholder, not an
    // old texture.
    view->_picture->gpu = nullptr;
    if (view->render(device, renderer, labels, scale)) ++drawn;
  }
  return drawn;
}

void WorldView::draw(Canvas& canvas) {
  const Rect2 r = global_rect();
  if (_picture->gpu && _picture->valid()) {
    // Render targets keep their rows bottom-up.
    canvas.draw_quad(_picture.get(), r, 0.0f, 1.0f, 1.0f, 0.0f, Color(1, 1, 1, 1));
  } else {
    canvas.draw_rect(r, placeholder);
  }
}

}  // namespace velmor::ui
