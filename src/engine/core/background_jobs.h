#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmor {

enum class BackgroundLoadStatus {
  INVALID_RESOURCE,  // never requested (or already taken)
  IN_PROGRESS,
  FAILED,
  LOADED,
};

// Loads run by key off the main thread: add() queues the work for a key, status() tells how far
// it got, take() hands the result over on the main thread (waiting while it still runs) and
// forgets the key. Without threads (0, or a build without them) add() runs the work at once, so
// the calling code is the same everywhere. The model and sound loaders stand on it.
template <typename T>
class BackgroundJobs {
 public:
  // Produces the result, or null with a reason.
  using Work = std::function<std::shared_ptr<T>(std::string* error)>;

  explicit BackgroundJobs(int threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 0;  // no threads in this build: load plainly
#endif
    for (int i = 0; i < threads; ++i) _workers.emplace_back([this] { work(); });
  }
  ~BackgroundJobs() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stopping = true;
      _queue.clear();
    }
    _wake.notify_all();
    for (auto& t : _workers) t.join();
  }
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  bool threaded() const { return !_workers.empty(); }

  // Queues the work unless the key is already pending; a known `ready` result needs no work.
  void add(std::string key, Work work, std::shared_ptr<T> ready = nullptr) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (_jobs.count(key)) return;
      _jobs.emplace(std::move(key), job);
      if (ready) {
        job->result = std::move(ready);
        job->stage = 2;
        return;
      }
      if (threaded()) {
        _queue.push_back(job);
        _wake.notify_one();
        return;
      }
    }
    job->result = job->work(&job->error);
    job->stage = 2;
  }

  bool pending(std::string_view key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.find(key) != _jobs.end();
  }

  // `progress` (optional) gets 0 while queued, 0.5 while running, 1 when done.
  BackgroundLoadStatus status(std::string_view key, float* progress = nullptr) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _jobs.find(key);
    if (it == _jobs.end()) {
      if (progress) *progress = 0.0f;
      return BackgroundLoadStatus::INVALID_RESOURCE;
    }
    const Job& job = *it->second;
    if (progress) *progress = job.stage == 0 ? 0.0f : (job.stage == 1 ? 0.5f : 1.0f);
    if (job.stage < 2) return BackgroundLoadStatus::IN_PROGRESS;
    return job.result ? BackgroundLoadStatus::LOADED : BackgroundLoadStatus::FAILED;
  }

  // The result (null when the work failed or the key was never added), then the key is forgotten.
  std::shared_ptr<T> take(std::string_view key, std::string* error = nullptr) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      auto it = _jobs.find(key);
      if (it == _jobs.end()) {
        if (error) *error = "no load was requested for " + std::string(key);
        return nullptr;
      }
      job = it->second;
      _done.wait(lock, [&] { return job->stage == 2; });
      _jobs.erase(it);
    }
    if (!job->result && error) *error = job->error;
    return job->result;
  }

  // Keys not yet taken.
  size_t count() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.size();
  }

 private:
  struct Job {
    Work work;
    int stage = 0;  // 0 queued, 1 running, 2 done
    std::shared_ptr<T> result;
    std::string error;
  };

  void work() {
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
      // Run without the lock; only this thread touches the job until stage 2.
      std::string error;
      auto result = job->work(&error);
      {
        std::lock_guard<std::mutex> lock(_mutex);
        job->result = std::move(result);
        job->error = std::move(error);
        job->stage = 2;
      }
      _done.notify_all();
    }
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> _jobs;
  std::deque<std::shared_ptr<Job>> _queue;
  std::vector<std::thread> _workers;
  bool _stopping = false;
};

}  // namespace velmor
