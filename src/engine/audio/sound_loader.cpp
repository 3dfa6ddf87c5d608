#include "engine/audio/sound_loader.h"

#include "engine/audio/audio_file.h"

namespace velmor {

SoundLoader::SoundLoader(PackagedFileResolver resolver, int threads)
    : _resolver(std::move(resolver)) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threads = 0;  // no threads in this build: load plainly
#endif
  for (int i = 0; i < threads; ++i) _workers.emplace_back([this] { work(); });
}

SoundLoader::~SoundLoader() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    _queue.clear();
  }
  _wake.notify_all();
  for (auto& t : _workers) t.join();
}

bool SoundLoader::exists(std::string_view packaged_path) const {
  return _resolver && _resolver(packaged_path).has_value();
}

std::shared_ptr<AudioStream> SoundLoader::load(std::string_view packaged_path,
                                               std::string* error) const {
  auto file = _resolver ? _resolver(packaged_path) : std::nullopt;
  if (!file) {
    if (error) *error = "no packaged sound " + std::string(packaged_path);
    return nullptr;
  }
  return load_sound_file(*file, error);
}

bool SoundLoader::request(std::string_view packaged_path) {
  auto file = _resolver ? _resolver(packaged_path) : std::nullopt;
  if (!file) return false;
  auto job = std::make_shared<Job>();
  job->file = *file;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_jobs.count(packaged_path)) return true;
    _jobs.emplace(std::string(packaged_path), job);
    if (threaded()) {
      _queue.push_back(job);
      _wake.notify_one();
      return true;
    }
  }
  job->sound = load_sound_file(job->file, &job->error);
  job->stage = 2;
  return true;
}

void SoundLoader::work() {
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
    // Read without the lock; only this thread touches the job until stage 2.
    std::string error;
    auto sound = load_sound_file(job->file, &error);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      job->sound = std::move(sound);
      job->error = std::move(error);
      job->stage = 2;
    }
    _done.notify_all();
  }
}

SoundLoadStatus SoundLoader::status(std::string_view packaged_path, float* progress) const {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _jobs.find(packaged_path);
  if (it == _jobs.end()) {
    if (progress) *progress = 0.0f;
    return SoundLoadStatus::INVALID_RESOURCE;
  }
  const Job& job = *it->second;
  if (progress) *progress = job.stage == 0 ? 0.0f : (job.stage == 1 ? 0.5f : 1.0f);
  if (job.stage < 2) return SoundLoadStatus::IN_PROGRESS;
  return job.sound ? SoundLoadStatus::LOADED : SoundLoadStatus::FAILED;
}

std::shared_ptr<AudioStream> SoundLoader::take(std::string_view packaged_path, std::string* error) {
  std::shared_ptr<Job> job;
  {
    std::unique_lock<std::mutex> lock(_mutex);
    auto it = _jobs.find(packaged_path);
    if (it == _jobs.end()) {
      if (error) *error = "no load was requested for " + std::string(packaged_path);
      return nullptr;
    }
    job = it->second;
    _done.wait(lock, [&] { return job->stage == 2; });
    _jobs.erase(it);
  }
  if (!job->sound && error) *error = job->error;
  return job->sound;
}

size_t SoundLoader::request_count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _jobs.size();
}

}  // namespace velmor
