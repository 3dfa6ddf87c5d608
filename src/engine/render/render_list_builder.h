#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/render/transform3d.h"

namespace velmor {

class Camera3D;
class DirectionalLight3D;
class Node;
class StandardMaterial;

// What the builder needs to know of the frame besides the world.
struct RenderListRequest {
  Camera3D* camera = nullptr;                // null: the world's current camera, else its first
  const Environment* environment = nullptr;  // null: the world's own
  glm::ivec2 target_size{0};
  bool transparent_background = false;
  int shadow_cascade_resolution = 2048;  // pixels a side of each cascade's part of the atlas
  // One shadow cascade fitted around everything STATIC that casts a shadow (a board and what
  // stands on it) instead of the view's depth split in slices: coarser, but it never moves with
  // the camera, so its still shadows are drawn once even while the view follows a car.
  bool shadows_around_still_casters = false;
  // Opaque instances of STATIC branches batched apart from the others (RenderBatch::still), so
  // that their picture can be kept from frame to frame.
  bool split_still_opaque = false;
};

// The GL-free half of the 3D renderer: walks a world branch, culls against the view, groups
// identical mesh surface + material pairs into instanced batches, picks each instance's nearest
// lights and lays out the sun's shadow cascades with their casters. Keeps its working storage
// from frame to frame.
class RenderListBuilder {
 public:
  RenderListBuilder();
  ~RenderListBuilder();
  RenderListBuilder(const RenderListBuilder&) = delete;
  RenderListBuilder& operator=(const RenderListBuilder&) = delete;

  // Fills `out` for one frame; false (and `out` cleared) when there is no camera to draw through.
  bool build(Node* world, const RenderListRequest& request, RenderList& out);

  // The material of surfaces that have none (vertex colours, white).
  const StandardMaterial& default_material() const { return *_default_material; }

 private:
  struct Item;
  struct Collected;

  // `still`: the branch is STATIC.
  void collect(Node* node, const Transform3D& parent, Collected& out, bool still);
  void add_shadow_cascades(const Camera3D& camera, float aspect, const DirectionalLight3D& sun,
                           const RenderListRequest& request, RenderList& out) const;
  // The casters of one cascade of this view-projection, with the key of its still ones.
  void add_cascade_casters(ShadowCascade& cascade) const;
  void choose_lights(RenderList& out) const;
  void batch_visible(const glm::vec3& camera_forward, bool split_still, RenderList& out);

  std::shared_ptr<StandardMaterial> _default_material;
  std::unique_ptr<Collected> _collected;
};

}  // namespace velmor
