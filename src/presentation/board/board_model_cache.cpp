/*
 * Turns model paths into scene nodes, keeping shared models in two maps. prewarm_models fills one
 * map across frames, take_prewarmed_models copies it into the level map when the keys match, and
 * instantiate_model looks in the level map before asking the source. begin_level_cache has to run
 * before take_prewarmed_models, because it empties the level map. Cancelling raises a serial
 * number, by which a suspended prewarm learns that it has been replaced.
 */
#include "presentation/board/board_model_cache.h"

#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "scenes/kit_materials.h"

namespace velmor {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a text shorter than
  // the suffix, and substr would then throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lamps of traffic signals and lit night windows keep the look they were made with.
bool keeps_own_material(const Material* m) {
  // The cast gives null for a surface without a material too, so such a surface counts as free to
  // restyle.
  auto* imported = dynamic_cast<const ImportedMaterial*>(m);
  if (!imported) return false;
  return starts_with(imported->resource_name, CityKit::SIGNAL_MATERIAL_PREFIX) ||
         imported->resource_name == CityKit::NIGHT_WINDOW_MATERIAL;
}

}  // namespace

BoardModelCache::BoardModelCache(Node& owner, const BoardState& state, BoardModelSource& source)
    : _owner(owner), _state(state), _source(source) {}

void BoardModelCache::begin_level_cache() {
  _level_model_resources.clear();
  _cache_level_models = true;
}

void BoardModelCache::end_level_cache() {
  _level_model_resources.clear();
  _cache_level_models = false;
}

std::unique_ptr<Node3D> BoardModelCache::instantiate_model(const std::string& path,
                                                           const std::string& node_name) {
  std::shared_ptr<ModelScene> scene;
  auto it = _level_model_resources.find(path);
  if (it != _level_model_resources.end()) {
    scene = it->second;
  } else {
    if (!path.empty() && _source.exists(path)) scene = _source.load(path);
    if (_cache_level_models) _level_model_resources[path] = scene;
  }
  if (!scene) return nullptr;
  std::unique_ptr<Node3D> node = scene->instantiate(node_name);
  if (starts_with(path, CityKit::PACK)) {
    std::shared_ptr<Material> style;
    if (_state.current_theme == "city") {
      if (path.find("/03_Paisagem/Agua/") != std::string::npos) {
        style = KitMaterials::city_water();
      } else if (ends_with(path, "/road-crosswalk.glb") || ends_with(path, "/road-signal.glb")) {
        style = KitMaterials::city_street();
      }
    }
    // A null style is normal here: outside the city theme, or for other kit paths, the pass falls
    // back to the vertex-colour material.
    apply_city_vehicle_material(node.get(), style);
  }
  return node;
}

void BoardModelCache::apply_city_vehicle_material(
    Node* node, const std::shared_ptr<Material>& surface_style) const {
  if (!node) return;
  if (auto* mi = dynamic_cast<MeshInstance3D*>(node); mi && mi->mesh()) {
    const Mesh& mesh = *mi->mesh();
    for (size_t i = 0; i < mesh.surface_count(); ++i) {
      if (keeps_own_material(mesh.surface_material(i).get())) continue;
      if (mesh.surface(i).arrays.colors.empty()) continue;
      // The override sits on the instance, so the mesh, which other instances may share, stays
      // unchanged.
      mi->set_surface_override_material(
          i, surface_style ? surface_style : KitMaterials::city_vertex_colors());
    }
  }
  for (size_t i = 0; i < node->child_count(); ++i) {
    apply_city_vehicle_material(node->child(i), surface_style);
  }
}

bool BoardModelCache::owner_usable() const {
  return _owner.is_inside_tree() && !_owner.is_queued_for_deletion();
}

// Key and paths come by value so that they live in the coroutine's frame across the waits.
Task<void> BoardModelCache::prewarm_models(Json key, std::vector<std::string> paths) {
  if (!owner_usable() || (!_prewarm_key.is_null() && _prewarm_key == key)) co_return;
  cancel_level_prewarm();
  _prewarm_key = key;
  // Read after the cancel, which raises it: from 4 the cancel makes 5, this run remembers 5, and a
  // later cancel makes 6 and ends it.
  const int serial = _prewarm_serial;
  // The routine may outlive the board view (a caller's routine awaits it): nothing touches the
  // view after a wait unless it still exists.
  const std::weak_ptr<void> life = _owner.life_token();
  // The life token is tested first, so the members behind the later tests are not read once the
  // owner is gone.
  auto stale = [&] { return life.expired() || _prewarm_serial != serial || !owner_usable(); };
  for (const std::string& path : paths) {
    co_await next_frame();
    if (stale()) co_return;
    std::shared_ptr<ModelScene> model = _source.cached(path);
    if (!model && _source.exists(path)) {
      if (_source.synchronous()) {
        model = _source.load(path);
      } else if (_source.request(path)) {
        // A cancelled run keeps waiting here and still takes its result, so the request does not
        // stay with the loader; the stale test below then drops the model.
        while (_source.in_progress(path)) {
          co_await next_frame();
          if (life.expired()) co_return;
        }
        model = _source.take(path);
      }
    }
    if (stale()) co_return;
    if (model) _prewarmed_models[path] = model;
  }
}

void BoardModelCache::cancel_level_prewarm() {
  ++_prewarm_serial;
  _prewarm_key = Json();
  _prewarmed_models.clear();
}

void BoardModelCache::take_prewarmed_models(const Json& key) {
  if (!_prewarm_key.is_null() && key == _prewarm_key) {
    // emplace leaves a path that is already in the level cache as it is.
    for (const auto& [path, model] : _prewarmed_models) _level_model_resources.emplace(path, model);
  }
  cancel_level_prewarm();
}

}  // namespace velmor
