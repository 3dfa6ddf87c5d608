/*
 * Gives each view a unique id and a world, and marks it dirty when its size or world changes.
 */
#include "engine/render/render_view.h"

#include <algorithm>
#include <atomic>

namespace velmor {

namespace {
std::atomic<uint64_t> g_next_view_id{1};
}

RenderView::RenderView(glm::ivec2 size)
    : _id(g_next_view_id++),
      _size(glm::max(size, glm::ivec2(1))),
      _world(std::make_unique<Node>("World")) {}

void RenderView::set_size(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (size != _size) _dirty = true;
  _size = size;
}

void RenderView::set_world(std::unique_ptr<Node> world) {
  _world = world ? std::move(world) : std::make_unique<Node>("World");
  _external = nullptr;
  // It may point into the world just destroyed, so it must not outlive it.
  camera = nullptr;
  _dirty = true;
}

}  // namespace velmor
