#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/background_jobs.h"
#include "engine/render/model_data.h"

namespace velmor {

class ResourceCache;

// Loads packaged models off the main thread: request() takes a path, status() reports whether the
// load is still under way and how far it got, take() hands the model over on the main thread (and
// puts it in the cache). Without threads (threads = 0, or a build without them) request() loads
// the model at once, so the same calling code works everywhere.
class BackgroundLoader {
 public:
  explicit BackgroundLoader(ResourceCache& cache, int threads = 1);
  ~BackgroundLoader();
  BackgroundLoader(const BackgroundLoader&) = delete;
  BackgroundLoader& operator=(const BackgroundLoader&) = delete;

  // Main thread. False when the path names no packaged file; true when the load was queued, is
  // already queued, or the model is already in the cache.
  bool request(std::string_view packaged_path);
  // `progress` (optional) gets 0 while queued, 0.5 while reading, 1 when done.
  BackgroundLoadStatus status(std::string_view packaged_path, float* progress = nullptr) const;
  // Main thread. The loaded model (waiting for the load when it is still under way), or null when
  // it failed or was never requested. The request is forgotten afterwards.
  std::shared_ptr<ModelData> take(std::string_view packaged_path, std::string* error = nullptr);

  bool threaded() const { return _jobs.threaded(); }
  // Requests not yet taken.
  size_t request_count() const;

 private:
  ResourceCache& _cache;
  BackgroundJobs<ModelData> _jobs;
};

}  // namespace velmor
