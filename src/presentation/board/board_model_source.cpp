#include "presentation/board/board_model_source.h"

namespace velmor {

namespace {
#ifdef __EMSCRIPTEN__
constexpr int LOADER_THREADS = 0;
#else
constexpr int LOADER_THREADS = 1;
#endif
}  // namespace

EngineModelSource::EngineModelSource(ResourceCache& cache)
    : _cache(cache), _loader(cache, LOADER_THREADS) {}

std::shared_ptr<ModelScene> EngineModelSource::cached(const std::string& path) {
  // A loaded model becomes shared scene resources without reading the file again.
  return _cache.cached_model(path) ? _cache.load_scene(path) : nullptr;
}

std::shared_ptr<ModelScene> EngineModelSource::load(const std::string& path) {
  return _cache.load_scene(path);
}

bool EngineModelSource::in_progress(const std::string& path) {
  return _loader.status(path) == BackgroundLoadStatus::IN_PROGRESS;
}

std::shared_ptr<ModelScene> EngineModelSource::take(const std::string& path) {
  // take() stores the model in the cache, so the scene is built from it without a file read.
  return _loader.take(path) ? _cache.load_scene(path) : nullptr;
}

}  // namespace velmor
