#pragma once
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/sdl_platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/image.h"
#include "engine/render/light3d.h"
#include "engine/render/material.h"
#include "engine/render/model_scene.h"
#include "engine/render/node3d.h"
#include "engine/render/renderer3d.h"
#include "engine/ui/canvas.h"

namespace velmor::kit {

// Where the kit's packaged files are found: package roots in look-up order (a build's
// generated tree first, then its source tree).
struct KitFiles {
  std::vector<std::filesystem::path> roots;

  // The file of a packaged path, or nothing (unsafe or missing paths included).
  std::optional<std::filesystem::path> find(std::string_view packaged) const;
  // The process's package roots.
  static KitFiles of_build();
};

// Loads kit models by packaged path (once each), lays the kit material over their
// vertex-coloured surfaces and keeps shader materials by name.
class KitLibrary {
 public:
  explicit KitLibrary(KitFiles files);
  const KitFiles& files() const { return _files; }

  // A new instance named `name`, or null when the model is missing or unreadable.
  std::unique_ptr<Node3D> instance(std::string_view packaged, const std::string& name = "Model");
  // The kit's vertex-colour material (null when its shader file is missing).
  std::shared_ptr<Material> kit_material();
  // A board shader from materials/ (null when missing).
  std::shared_ptr<ShaderMaterial> shader(const std::string& name);
  std::string last_error;

 private:
  KitFiles _files;
  std::map<std::string, std::shared_ptr<ModelScene>, std::less<>> _scenes;
  std::map<std::string, std::shared_ptr<ShaderMaterial>> _shaders;
  std::shared_ptr<Material> _kit_material;
  bool _kit_material_tried = false;
};

// The kit material pass: every vertex-coloured surface under `node` takes `material`, except
// surfaces whose own material is a signal lens or a lit night window.
void apply_kit_material(Node* node, const std::shared_ptr<Material>& material);
// Lights the signal lenses under `node`: the heads along z show `ns`, those along x `ew`
// ("red", "yellow" or "green"); unlit lenses dim.
void light_signal_lenses(Node* node, const std::string& ns, const std::string& ew);

// The look of a board by theme and lighting: environment, sun and fill light.
struct StageLook {
  Environment env;
  glm::vec3 sun_degrees{-37, -50, 0};
  Color sun_color{1, 1, 1, 1};
  float sun_energy = 1.0f;
  Color fill_color{1, 1, 1, 1};
  float fill_energy = 0.1f;
  float fill_yaw = 150.0f;
};
StageLook stage_look(const std::string& theme, const std::string& lighting,
                     const std::string& biome);
// Adds the environment, sun and fill light of a look to a world.
void add_stage(Node* world, const StageLook& look, float shadow_distance = 38.0f);

// A small world showing one model framed like the editor's previews: the model's box centred
// on the origin with its largest side scaled to `extent`, a warm sun and a camera above and to
// the front-right.
struct ThumbnailWorld {
  std::unique_ptr<Node> world;
  Camera3D* camera = nullptr;
  Node3D* pivot = nullptr;
};
ThumbnailWorld thumbnail_world(std::unique_ptr<Node3D> model, Color background,
                               float extent = 1.32f);

// An offscreen GL context for the tools and tests (SDL's offscreen driver).
class OffscreenGl {
 public:
  bool init(std::string* error);
  GlDevice& device() { return *_platform.gl_device(); }
  Renderer3D& renderer() { return *_renderer; }
  // Renders `world` through `camera` at `size` times `supersample` and returns the picture
  // scaled down to `size` (smooth edges without multisampling).
  Image render(Node* world, Camera3D* camera, glm::ivec2 size, int supersample = 2,
               bool transparent = false);

 private:
  SdlPlatform _platform;
  std::unique_ptr<Renderer3D> _renderer;
};

// Draws 2D over a picture (text, frames) with the UI canvas and returns the result.
Image draw_over(OffscreenGl& gl, const Image& base, const std::function<void(ui::Canvas&)>& draw);
// Alpha-composites `top` over `bottom` (same size).
Image composite(const Image& bottom, const Image& top);

// Writes a picture as WebP (lossy at `quality`, or lossless when quality is above 100).
bool save_webp(const Image& image, const std::filesystem::path& path, float quality,
               std::string* error);

}  // namespace velmor::kit
