/*
 * Keys model loads by normalized path and passes the results from a job queue to the shared
 * ResourceCache. request() adds a job, status() polls it under the same key, and take() collects
 * the model and stores it.
 */
#include "engine/render/background_loader.h"

#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/resource_cache.h"

namespace velmor {

BackgroundLoader::BackgroundLoader(ResourceCache& cache, int threads)
    : _cache(cache), _jobs(threads) {}

BackgroundLoader::~BackgroundLoader() = default;

bool BackgroundLoader::request(std::string_view packaged_path) {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) return false;
  auto file = _cache.resolve(*key);
  if (!file) return false;
  if (_jobs.pending(*key)) return true;
  std::string path = file->string();
  // The job captures its own copy of the path and not the cache, so the lambda never touches
  // _cache from another thread; the last argument hands over what the cache already holds for this
  // key.
  _jobs.add(
      *key, [path](std::string* error) { return load_gltf_file(path, error); },
      _cache.cached_model(*key));
  return true;
}

BackgroundLoadStatus BackgroundLoader::status(std::string_view packaged_path,
                                              float* progress) const {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) {
    if (progress) *progress = 0.0f;
    return BackgroundLoadStatus::INVALID_RESOURCE;
  }
  return _jobs.status(*key, progress);
}

std::shared_ptr<ModelData> BackgroundLoader::take(std::string_view packaged_path,
                                                  std::string* error) {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) {
    if (error) *error = "no load was requested for " + std::string(packaged_path);
    return nullptr;
  }
  auto model = _jobs.take(*key, error);
  // A failed load leaves the cache as it was.
  if (model) _cache.store_model(*key, model);
  return model;
}

size_t BackgroundLoader::request_count() const { return _jobs.count(); }

}  // namespace velmor
