#pragma once
#include <memory>
#include <string>

#include "engine/render/background_loader.h"
#include "engine/render/model_scene.h"
#include "engine/render/resource_cache.h"

namespace velmor {

// Where the board's models come from: the engine's resource cache and its background loader.
// Tests hand the model cache a fake one to drive the prewarm's states frame by frame.
class BoardModelSource {
 public:
  virtual ~BoardModelSource() = default;
  // Whether a packaged model exists at the path.
  virtual bool exists(const std::string& path) = 0;
  // The model when the engine already holds it loaded, else null; never reads a file.
  virtual std::shared_ptr<ModelScene> cached(const std::string& path) = 0;
  // Loads the model now, on this frame; null when it cannot be read.
  virtual std::shared_ptr<ModelScene> load(const std::string& path) = 0;
  // True when models load one after another on this thread (the web build, or no loader threads).
  virtual bool synchronous() const = 0;
  // Hands a path to the background loader; false when it refuses the request.
  virtual bool request(const std::string& path) = 0;
  // While a requested load is still under way.
  virtual bool in_progress(const std::string& path) = 0;
  // The result of a finished request (null when it failed); the request is forgotten.
  virtual std::shared_ptr<ModelScene> take(const std::string& path) = 0;
};

// The engine's own: the shared resource cache, and one loader thread outside the web build.
class EngineModelSource : public BoardModelSource {
 public:
  explicit EngineModelSource(ResourceCache& cache = ResourceCache::shared());
  bool exists(const std::string& path) override { return _cache.exists(path); }
  std::shared_ptr<ModelScene> cached(const std::string& path) override;
  std::shared_ptr<ModelScene> load(const std::string& path) override;
  bool synchronous() const override { return !_loader.threaded(); }
  bool request(const std::string& path) override { return _loader.request(path); }
  bool in_progress(const std::string& path) override;
  std::shared_ptr<ModelScene> take(const std::string& path) override;

 private:
  ResourceCache& _cache;
  BackgroundLoader _loader;
};

}  // namespace velmor
