#pragma once
// Small in-memory models, a package of them on disk, and a model source whose background loads
// the test finishes by hand.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/packaged_maps.h"
#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/model_data.h"
#include "engine/render/model_scene.h"
#include "engine/render/resource_cache.h"
#include "presentation/board/board_model_source.h"
#include "scenes/kit_materials.h"
#include "support/test_support.h"

namespace velmor::testing {

// One quad mesh node; with `vertex_colors` its surface carries a colour array; the surface uses
// a material named `material_name`.
inline ModelData quad_model(const std::string& node_name, bool vertex_colors = true,
                            const std::string& material_name = "Kit") {
  ModelData m;
  ModelSurface s;
  s.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  s.indices = {0, 2, 1, 0, 3, 2};
  if (vertex_colors) s.colors.assign(4, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  s.material = 0;
  ModelMaterial mat;
  mat.name = material_name;
  m.materials.push_back(mat);
  m.meshes.push_back({node_name + "Mesh", {s}});
  ModelNode n;
  n.name = node_name;
  n.mesh = 0;
  m.nodes.push_back(n);
  m.roots = {0};
  return m;
}

inline std::shared_ptr<ModelScene> quad_scene(const std::string& node_name,
                                              bool vertex_colors = true,
                                              const std::string& material_name = "Kit") {
  return ModelScene::from_model(
      std::make_shared<ModelData>(quad_model(node_name, vertex_colors, material_name)));
}

// A package folder holding a quad model at each packaged path (its node named after the file),
// made the process's package while it lives (with the source tree behind it for the shaders).
class ModelPackage {
 public:
  explicit ModelPackage(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) add(p);
    _previous = package_roots();
    set_package_roots({_dir.path(), source_dir()});
    ResourceCache::shared().clear();
    KitMaterials::reset();
  }
  ~ModelPackage() {
    set_package_roots(_previous);
    ResourceCache::shared().clear();
    KitMaterials::reset();
  }
  void add(const std::string& packaged_path) {
    std::filesystem::path file = _dir.path() / packaged_path;
    std::filesystem::create_directories(file.parent_path());
    std::string stem = file.stem().string();
    save_glb(quad_model(stem), file);
  }
  const std::filesystem::path& path() const { return _dir.path(); }

 private:
  TempDir _dir;
  std::vector<std::filesystem::path> _previous;
};

// Models by path; background requests stay in progress until finish() is called.
class FakeModelSource : public BoardModelSource {
 public:
  std::map<std::string, std::shared_ptr<ModelScene>> files;   // what exists
  std::map<std::string, std::shared_ptr<ModelScene>> engine;  // already loaded in the engine
  std::set<std::string> refuse;                               // the loader says no
  std::set<std::string> loading;                              // requested, not finished
  std::set<std::string> finished;                             // requested and done
  std::map<std::string, int> loads;                           // synchronous loads per path
  std::vector<std::string> requests;                          // in order
  bool plain = false;                                         // load synchronously

  void add(const std::string& path, bool vertex_colors = true,
           const std::string& material_name = "Kit") {
    files[path] =
        quad_scene(std::filesystem::path(path).stem().string(), vertex_colors, material_name);
  }
  void finish(const std::string& path) {
    loading.erase(path);
    finished.insert(path);
  }

  bool exists(const std::string& path) override { return files.count(path) > 0; }
  std::shared_ptr<ModelScene> cached(const std::string& path) override {
    auto it = engine.find(path);
    return it == engine.end() ? nullptr : it->second;
  }
  std::shared_ptr<ModelScene> load(const std::string& path) override {
    ++loads[path];
    auto it = files.find(path);
    return it == files.end() ? nullptr : it->second;
  }
  bool synchronous() const override { return plain; }
  bool request(const std::string& path) override {
    if (refuse.count(path)) return false;
    requests.push_back(path);
    loading.insert(path);
    return true;
  }
  bool in_progress(const std::string& path) override { return loading.count(path) > 0; }
  std::shared_ptr<ModelScene> take(const std::string& path) override {
    finished.erase(path);
    auto it = files.find(path);
    return it == files.end() ? nullptr : it->second;
  }
};

}  // namespace velmor::testing

#include <functional>
#include <optional>
#include <sstream>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor::testing {

// A page for the board: a web build or not, with or without the touch viewport.
class FakePage : public WebPage {
 public:
  FakePage(bool web, bool touch) : _web(web), _touch(touch) {}
  bool web_build() const override { return _web; }
  bool has_global(std::string_view name) const override {
    return _touch && name == TOUCH_VIEWPORT_GLOBAL;
  }

 private:
  bool _web, _touch;
};

// A board view in a scene tree whose models come from a fake source (empty unless a test adds
// paths) or, with `packaged_models`, from the game's package; the frame clock is the test's.
struct BoardFixture {
  SceneTree tree;
  FakeModelSource* source = nullptr;
  VelmorBoardView* view = nullptr;

  explicit BoardFixture(bool packaged_models = false) {
    std::unique_ptr<BoardModelSource> models;
    if (!packaged_models) {
      auto fake = std::make_unique<FakeModelSource>();
      fake->plain = true;
      source = fake.get();
      models = std::move(fake);
    }
    view =
        tree.root()->add_child(std::make_unique<VelmorBoardView>("BoardView", std::move(models)));
  }
  BoardState& state() { return view->state(); }
  Node3D* root() { return view->state().board_root.get(); }
  void frame() {
    tree.process_frame(1.0 / 60.0);
    tree.frame_drawn();
  }
  // Starts a routine that answers true or false; the answer shows once it has finished.
  std::shared_ptr<std::optional<bool>> start(Task<bool> task) {
    auto answer = std::make_shared<std::optional<bool>>();
    tree.start(record(std::move(task), answer));
    return answer;
  }
  // Frames until the answer is in (at most `limit`); the number of frames it took.
  int frames_until(const std::shared_ptr<std::optional<bool>>& answer, int limit = 10000) {
    int frames = 0;
    while (!answer->has_value() && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }

 private:
  static Task<void> record(Task<bool> task, std::shared_ptr<std::optional<bool>> answer) {
    *answer = co_await std::move(task);
  }
};

// Every packaged map (the campaign's, then the developer templates), cells normalised.
inline std::vector<Json> packaged_levels() { return read_packaged_maps(); }
inline Json packaged_level(const std::string& id) {
  for (Json& level : packaged_levels()) {
    if (json::get_text(level, "id") == id) return level;
  }
  return Json();
}

// Every node under `node`, one line each: its path, its transform and visibility rounded to a
// tenth of a millimetre, in tree order. The children of nodes `sealed` says yes to are left out
// (pieces that animate themselves once they are in a running tree).
inline void describe_tree(const Node* node, const std::string& path, std::ostringstream& out,
                          const std::function<bool(const Node*)>& sealed) {
  out << path;
  if (auto* n3 = dynamic_cast<const Node3D*>(node)) {
    const Transform3D t = n3->transform();
    auto r = [](float v) { return std::lround(v * 10000.0f); };
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < 3; ++k) out << ' ' << r(t.basis[c][k]);
    }
    out << " @" << r(t.origin.x) << ',' << r(t.origin.y) << ',' << r(t.origin.z)
        << (n3->visible() ? "" : " hidden");
  }
  out << '\n';
  if (sealed && sealed(node)) return;
  for (size_t i = 0; i < node->child_count(); ++i) {
    const Node* child = node->child(i);
    describe_tree(child, path + "/" + child->name(), out, sealed);
  }
}
inline std::string describe_tree(const Node* node,
                                 const std::function<bool(const Node*)>& sealed = nullptr) {
  std::ostringstream out;
  if (node) describe_tree(node, node->name(), out, sealed);
  return out.str();
}

// Children named `name`, or `name` with the number the tree adds to keep sibling names apart.
inline int count_named(const Node* node, const std::string& name) {
  int n = 0;
  for (size_t i = 0; i < node->child_count(); ++i) {
    if (node->child(i)->is_queued_for_deletion()) continue;
    const std::string& child = node->child(i)->name();
    if (child.rfind(name, 0) != 0) continue;
    const std::string rest = child.substr(name.size());
    n += rest.find_first_not_of("0123456789") == std::string::npos ? 1 : 0;
  }
  return n;
}

}  // namespace velmor::testing
