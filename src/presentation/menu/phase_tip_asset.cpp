/*
 * Makes small still pictures of 3D models for the UI. TipAsset builds a private world with light,
 * camera and the scaled model, and wraps it in a TipAssetView that enters itself in a shared
 * waiting list. draw_pending() later renders the views that are visible in a UI tree; each one
 * then keeps only its finished picture and gives up its 3D world. Until that happens, the view
 * draws a plain background.
 */
#include "presentation/menu/phase_tip_asset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "domain/city_kit.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/model_scene.h"
#include "engine/render/renderer3d.h"
#include "engine/render/resource_cache.h"
#include "engine/ui/canvas.h"

namespace velmor {
namespace {

constexpr size_t MATERIAL_SOURCE_CAP = 1 << 20;

// Thumbnails made and not yet drawn (weak: a screen switch may free them first).
std::vector<NodeRef<TipAssetView>>& waiting_views() {
  static std::vector<NodeRef<TipAssetView>> views;
  return views;
}

// Signal and night window materials are recognised by their imported resource name, so renaming
// them in the models would let the city material cover them.
bool keeps_own_material(const std::shared_ptr<Material>& material) {
  auto imported = std::dynamic_pointer_cast<ImportedMaterial>(material);
  if (!imported) return false;
  const std::string& name = imported->resource_name;
  return name.rfind(CityKit::SIGNAL_MATERIAL_PREFIX, 0) == 0 ||
         name == CityKit::NIGHT_WINDOW_MATERIAL;
}

// Depth first from the root, carrying the transforms of the 3D nodes on the way down.
template <typename F>
void walk_meshes(const Node& node, const Transform3D& parent, const F& visit) {
  Transform3D carried = parent;
  if (const auto* spatial = dynamic_cast<const Node3D*>(&node)) {
    // Parent times local: a node's own transform applies first. Nodes that are not 3D pass the
    // carried transform on unchanged.
    carried = parent * spatial->transform();
    // Nodes without a mesh are skipped, so visitors may dereference mesh() unchecked.
    if (const auto* mesh = dynamic_cast<const MeshInstance3D*>(spatial); mesh && mesh->mesh()) {
      visit(*mesh, carried);
    }
  }
  for (size_t i = 0; i < node.child_count(); ++i) walk_meshes(*node.child(i), carried, visit);
}

}  // namespace

TipAssetView::TipAssetView(std::unique_ptr<RenderView> view)
    : ui::Control("TipAsset"), _view(std::move(view)) {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  auto& waiting = waiting_views();
  // Clears out views freed before they were drawn, so the list does not grow with each screen
  // switch.
  std::erase_if(waiting, [](const NodeRef<TipAssetView>& ref) { return !ref; });
  waiting.emplace_back(this);
}

TipAssetView::~TipAssetView() = default;

// Returns true once, when the picture is made. On failure the render view is kept, so a later
// draw_pending() can try again.
bool TipAssetView::take_picture(Renderer3D& renderer, float scale) {
  if (!_view) return false;
  glm::vec2 shown = size() * std::max(scale, 0.01f);
  // A 120 x 80 control at scale 1.5 gives a 180 x 120 picture. A control not yet laid out, under
  // one pixel on a side, uses VIEW_SIZE instead.
  glm::ivec2 out = shown.x >= 1 && shown.y >= 1
                       ? glm::ivec2(std::lround(shown.x), std::lround(shown.y))
                       : TipAsset::VIEW_SIZE;
  // Rendered SUPERSAMPLE times larger on each side and reduced below, which smooths the edges.
  _view->set_size(out * TipAsset::SUPERSAMPLE);
  _view->keep_image = true;
  _view->request_render();
  if (!renderer.render_view(*_view) || _view->image().empty()) return false;
  Image reduced = _view->image().resized(out.x, out.y);
  auto picture = std::make_shared<ui::Texture>(reduced.width(), reduced.height());
  std::memcpy(picture->pixels.data(), reduced.data(), picture->pixels.size());
  picture->source = "tip asset thumbnail";
  _picture = std::move(picture);
  // The renderer has to let go of the view before it is destroyed. The empty _view then marks this
  // thumbnail as done, and draw_pending() drops it from the list.
  renderer.release_view(*_view);
  _view.reset();
  queue_redraw();
  return true;
}

void TipAssetView::draw(ui::Canvas& canvas) {
  ui::Rect2 area = global_rect();
  if (_picture) {
    canvas.draw_texture_rect(_picture, area);
  } else {
    canvas.draw_rect(area, TipAsset::BACKGROUND);
  }
}

TipAsset::Framing TipAsset::framing(const Node3D& model) {
  Framing f;
  walk_meshes(model, Transform3D(), [&](const MeshInstance3D& mesh, const Transform3D& at) {
    Aabb box = mesh.mesh()->aabb().transformed(at);
    // The first box replaces the default bounds; merging with them could pull the origin into the
    // frame.
    f.bounds = f.found ? f.bounds.merged(box) : box;
    f.found = true;
  });
  if (f.found) {
    glm::vec3 size = f.bounds.size;
    // The longest side is scaled to FRAME_SIZE, and the lower limit avoids dividing by zero for a
    // flat or empty box.
    f.factor = FRAME_SIZE / std::max(0.001f, std::max({size.x, size.y, size.z}));
    // The pivot scales before it moves, so the centre is scaled too. A box from (0,0,0) to (2,4,2)
    // has its centre at (1,2,1) and gets the offset (-1,-2,-1) * factor, which puts it at the
    // origin the camera looks at.
    f.offset = -f.bounds.center() * f.factor;
  }
  return f;
}

void TipAsset::apply_city_material(Node3D& model, const std::shared_ptr<Material>& material) {
  if (!material) return;
  walk_meshes(model, Transform3D(), [&](const MeshInstance3D& found, const Transform3D&) {
    auto& mesh_node = const_cast<MeshInstance3D&>(found);
    const Mesh& mesh = *mesh_node.mesh();
    for (size_t i = 0; i < mesh.surface_count(); ++i) {
      if (keeps_own_material(mesh.surface_material(i))) continue;
      // Only surfaces with vertex colours take the city material. It is set as an override on the
      // node, so the mesh itself, which other instances may share, stays unchanged.
      if (!mesh.surface(i).arrays.colors.empty()) {
        mesh_node.set_surface_override_material(i, material);
      }
    }
  });
}

std::shared_ptr<Material> TipAsset::city_material(const std::string& material_path) {
  static std::map<std::string, std::shared_ptr<Material>> loaded;
  auto it = loaded.find(material_path);
  if (it != loaded.end()) return it->second;
  std::shared_ptr<Material> material;
  std::string shader = material_path + std::string(CityKit::MATERIAL_SHADER_ENDING);
  if (auto file = find_packaged_file(shader)) {
    if (auto source = files::read_text(*file, MATERIAL_SOURCE_CAP)) {
      size_t slash = material_path.find_last_of('/');
      std::string name =
          slash == std::string::npos ? material_path : material_path.substr(slash + 1);
      material = ShaderMaterial::from_source(name, *source);
    }
  }
  // A failed load is stored as null too, so a missing shader is looked up only once per path.
  loaded.emplace(material_path, material);
  return material;
}

// Gives nullptr for an empty path, an unknown scene or a failed load, so callers must check the
// result.
std::unique_ptr<TipAssetView> TipAsset::create(const std::string& scene_path,
                                               const std::string& city_material_path) {
  if (scene_path.empty()) return nullptr;
  auto& cache = ResourceCache::shared();
  if (!cache.exists(scene_path)) return nullptr;
  std::shared_ptr<ModelScene> scene = cache.load_scene(scene_path);
  if (!scene) return nullptr;
  return create_model(scene->instantiate("Model"), city_material_path);
}

std::unique_ptr<TipAssetView> TipAsset::create_model(std::unique_ptr<Node3D> model,
                                                     const std::string& city_material_path) {
  if (!model) return nullptr;
  auto view = std::make_unique<RenderView>(VIEW_SIZE);
  auto world = std::make_unique<Node>("TipAssetWorld");

  auto environment = std::make_shared<Environment>();
  environment->background = BackgroundMode::COLOR;
  environment->background_color = BACKGROUND;
  environment->ambient_color = AMBIENT;
  environment->ambient_energy = AMBIENT_ENERGY;
  view->environment = environment;

  auto* sun = world->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees(SUN_ROTATION_DEGREES);
  sun->energy = SUN_ENERGY;
  auto* camera = world->make_child<Camera3D>("Camera");
  camera->set_perspective(CAMERA_FOV, 0.05f, 50.0f);
  camera->look_at_from_position(CAMERA_POSITION, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  camera->make_current();
  // A plain pointer to a node the world owns. It stays valid when the world moves into the view
  // below, since only the ownership moves.
  view->camera = camera;

  if (!city_material_path.empty()) apply_city_material(*model, city_material(city_material_path));
  // Measured before the model is moved into the pivot, and with the model's own transform
  // included, because that still applies beneath the pivot.
  Framing f = framing(*model);
  auto* pivot = world->make_child<Node3D>("Pivot");
  if (f.found) {
    pivot->set_scale(glm::vec3(f.factor));
    pivot->set_position(f.offset);
  }
  pivot->add_child(std::move(model));
  view->set_world(std::move(world));
  return std::make_unique<TipAssetView>(std::move(view));
}

int TipAsset::draw_pending(Renderer3D& renderer, float scale) {
  auto& waiting = waiting_views();
  int drawn = 0;
  for (const NodeRef<TipAssetView>& ref : waiting) {
    // Views that are hidden or not yet in a UI tree are passed over but stay on the list for a
    // later call.
    TipAssetView* view = ref.get();
    if (view && view->view() && view->ui_root() && view->is_visible_in_tree() &&
        view->take_picture(renderer, scale)) {
      ++drawn;
    }
  }
  // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
  std::erase_if(waiting, [](const NodeRef<TipAssetView>& ref) { return !ref || !ref->view(); });
  return drawn;
}

}  // namespace velmor
