#include "engine/render/background_loader.h"

#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/resource_cache.h"

namespace velmor {

BackgroundLoader::BackgroundLoader(ResourceCache& cache, int threads) : _cache(cache) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threads = 0;  // no threads in this build: load plainly
#endif
  for (int i = 0; i < threads; ++i) _workers.emplace_back([this] { work(); });
}

BackgroundLoader::~BackgroundLoader() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    _queue.clear();
  }
  _wake.notify_all();
  for (auto& t : _workers) t.join();
}

bool BackgroundLoader::request(std::string_view packaged_path) {
  auto key = normalize_packaged_path(packaged_path);
  if (!key) return false;
  auto file = _cache.resolve(*key);
  if (!file) return false;
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_jobs.count(*key)) return true;
    job = std::make_shared<Job>();
    job->key = *key;
    job->file = file->string();
    if (auto cached = _cache.cached_model(*key)) {
      job->model = std::move(cached);
      job->stage = 2;
    }
    _jobs[*key] = job;
    if (job->stage == 2) return true;
    if (threaded()) {
      _queue.push_back(job);
      _wake.notify_one();
      return true;
    }
  }
  run_job(*job);
  return true;
}

void BackgroundLoader::run_job(Job& job) {
  std::string error;
  auto model = load_gltf_file(job.file, &error);
  job.model = std::move(model);
  job.error = std::move(error);
  job.stage = 2;
}

void BackgroundLoader::work() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
      if (_stopping) return;
      job = _queue.front();
      _queue.pop_front();
      job->stage = 1;
    }
    // The file is read without the lock; only this thread touches the job until stage 2.
    std::string error;
    auto model = load_gltf_file(job->file, &error);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      job->model = std::move(model);
      job->error = std::move(error);
      job->stage = 2;
    }
    _done.notify_all();
  }
}

BackgroundLoadStatus BackgroundLoader::status(std::string_view packaged_path,
                                              float* progress) const {
  auto key = normalize_packaged_path(packaged_path);
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = key ? _jobs.find(*key) : _jobs.end();
  if (it == _jobs.end()) {
    if (progress) *progress = 0.0f;
    return BackgroundLoadStatus::INVALID_RESOURCE;
  }
  const Job& job = *it->second;
  if (progress) *progress = job.stage == 0 ? 0.0f : (job.stage == 1 ? 0.5f : 1.0f);
  if (job.stage < 2) return BackgroundLoadStatus::IN_PROGRESS;
  return job.model ? BackgroundLoadStatus::LOADED : BackgroundLoadStatus::FAILED;
}

std::shared_ptr<ModelData> BackgroundLoader::take(std::string_view packaged_path,
                                                  std::string* error) {
  auto key = normalize_packaged_path(packaged_path);
  std::shared_ptr<Job> job;
  {
    std::unique_lock<std::mutex> lock(_mutex);
    auto it = key ? _jobs.find(*key) : _jobs.end();
    if (it == _jobs.end()) {
      if (error) *error = "no load was requested for " + std::string(packaged_path);
      return nullptr;
    }
    job = it->second;
    _done.wait(lock, [&] { return job->stage == 2; });
    _jobs.erase(it);
  }
  if (!job->model) {
    if (error) *error = job->error;
    return nullptr;
  }
  _cache.store_model(job->key, job->model);
  return job->model;
}

size_t BackgroundLoader::request_count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.size();
}

}  // namespace velmor
