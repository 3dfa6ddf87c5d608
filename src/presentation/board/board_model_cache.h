#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/render/material.h"
#include "engine/render/model_scene.h"
#include "engine/render/node3d.h"
#include "presentation/board/board_model_source.h"
#include "presentation/board/board_state.h"

namespace velmor {

// Every model the board places itself is made here: a per-level cache of loaded model files (so a
// build loads each path once, a missing one included), the kit material pass that gives
// vertex-coloured kit surfaces one shared material, and the prewarm that loads a map's models one
// per frame, on the background loader, ahead of its build. Main thread only; the prewarm's serial
// number is its only guard.
class BoardModelCache {
 public:
  // `owner` is the board view: a prewarm only runs while it is in the scene tree.
  BoardModelCache(Node& owner, const BoardState& state, BoardModelSource& source);

  // ---- the per-level cache (on from a level's preparation to the end of its build)
  void begin_level_cache();
  void end_level_cache();
  bool caching() const { return _cache_level_models; }
  bool level_cached(const std::string& path) const {
    return _level_model_resources.count(path) > 0;
  }

  // A new node of the model at a packaged path named `node_name`, not yet in a tree, with the kit
  // material pass done for kit models; null when the model cannot be made.
  std::unique_ptr<Node3D> instantiate_model(const std::string& path, const std::string& node_name);
  // The kit material pass over a node and its descendants: every vertex-coloured surface takes
  // the style, or the kit's vertex-colour material; signal lamps and lit night windows keep
  // their own materials.
  void apply_city_vehicle_material(Node* node,
                                   const std::shared_ptr<Material>& surface_style = nullptr) const;

  // ---- prewarm
  // Loads the listed models ahead of a build, one per frame; returns at once when this key is
  // the current prewarm (running, or done and not yet taken).
  Task<void> prewarm_models(Json key, std::vector<std::string> paths);
  // Ends any prewarm and drops what it loaded.
  void cancel_level_prewarm();
  // At the start of a build: the prewarmed models join the level cache when the keys match; the
  // prewarm ends either way.
  void take_prewarmed_models(const Json& key);

  int prewarm_serial() const { return _prewarm_serial; }
  const Json& prewarm_key() const { return _prewarm_key; }
  size_t prewarmed_count() const { return _prewarmed_models.size(); }
  bool prewarmed(const std::string& path) const { return _prewarmed_models.count(path) > 0; }

 private:
  bool owner_usable() const;

  Node& _owner;
  const BoardState& _state;
  BoardModelSource& _source;
  // Path to loaded model, or null when loading the path failed.
  std::map<std::string, std::shared_ptr<ModelScene>> _level_model_resources;
  bool _cache_level_models = false;
  int _prewarm_serial = 0;
  Json _prewarm_key;  // null when there is no prewarm
  std::map<std::string, std::shared_ptr<ModelScene>> _prewarmed_models;
};

}  // namespace velmor
