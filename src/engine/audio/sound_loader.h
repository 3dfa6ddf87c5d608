#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace velmor {

// The file a packaged path names, or nothing when there is no such packaged file.
using PackagedFileResolver =
    std::function<std::optional<std::filesystem::path>(std::string_view packaged_path)>;

enum class SoundLoadStatus {
  INVALID_RESOURCE,  // never requested (or already taken)
  IN_PROGRESS,
  FAILED,
  LOADED,
};

// Reads and decodes packaged sounds, plainly (load) or off the main thread: request() queues a
// path, status() tells how far it got, take() hands the sound over. Without threads (0, or a
// build without them) request() loads at once, so the calling code is the same everywhere.
class SoundLoader {
 public:
  explicit SoundLoader(PackagedFileResolver resolver, int threads = 2);
  ~SoundLoader();
  SoundLoader(const SoundLoader&) = delete;
  SoundLoader& operator=(const SoundLoader&) = delete;

  bool exists(std::string_view packaged_path) const;
  // Reads the sound now; null with a reason when it is missing or does not decode.
  std::shared_ptr<AudioStream> load(std::string_view packaged_path,
                                    std::string* error = nullptr) const;

  // Main thread. False when no packaged file has the path; true when queued (or already).
  bool request(std::string_view packaged_path);
  // `progress` (optional) gets 0 while queued, 0.5 while reading, 1 when done.
  SoundLoadStatus status(std::string_view packaged_path, float* progress = nullptr) const;
  // Main thread. The loaded sound (waiting while it is still being read), or null when it
  // failed or was never requested. The request is forgotten afterwards.
  std::shared_ptr<AudioStream> take(std::string_view packaged_path, std::string* error = nullptr);

  bool threaded() const { return !_workers.empty(); }
  size_t request_count() const;

 private:
  struct Job {
    std::filesystem::path file;
    int stage = 0;  // 0 queued, 1 reading, 2 done
    std::shared_ptr<AudioStream> sound;
    std::string error;
  };
  void work();

  PackagedFileResolver _resolver;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::map<std::string, std::shared_ptr<Job>, std::less<>> _jobs;
  std::deque<std::shared_ptr<Job>> _queue;
  std::vector<std::thread> _workers;
  bool _stopping = false;
};

}  // namespace velmor
