#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/node3d.h"

namespace velmor {

// What the board asks of the page it runs in. Outside a web page there is none: the desktop
// answer is "not a web build", so nothing web-only ever applies there. Tests hand in a fake page.
class WebPage {
 public:
  static constexpr std::string_view TOUCH_VIEWPORT_GLOBAL = "velmorTouchViewport";

  virtual ~WebPage() = default;
  // True in the web build.
  virtual bool web_build() const = 0;
  // Whether the page defines a global of that name.
  virtual bool has_global(std::string_view name) const = 0;

  // The page of the running program (on desktop: no page at all).
  static std::shared_ptr<const WebPage> platform();
};

// Lightens the board for a web page shown on a touch viewport: once a board is built, the road
// tiles' many small meshes are merged into a few multi-instance batches, one per distinct mesh,
// material and shadow mode in each 16 x 16 area of the board.
class WebVisualProfile {
 public:
  // Side of the square areas within which road meshes are batched (8 x 8 cells).
  static constexpr double ROAD_CHUNK_SIZE = 16.0;
  static constexpr std::string_view BATCH_NODE = "WebRoadBatch";

  // True only in the web build on a page that defines the touch viewport global.
  static bool should_batch_roads(const WebPage& page);
  // Batches the visible, unworn road tiles that are direct children of the board; every batched
  // piece stays in the tree, hidden.
  static void batch_static_roads(Node3D& board);

  // The batch key of a piece: chunk x, chunk z, mesh, material, shadow mode.
  static std::string batch_key(int chunk_x, int chunk_z, const void* mesh, const void* material,
                               bool casts_shadow);
};

}  // namespace velmor
