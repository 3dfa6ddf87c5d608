#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream.h"
#include "engine/core/background_jobs.h"

namespace velmor {

// The file a packaged path names, or nothing when there is no such packaged file.
using PackagedFileResolver =
    std::function<std::optional<std::filesystem::path>(std::string_view packaged_path)>;

// Reads and decodes packaged sounds, plainly (load) or off the main thread: request() queues a
// path, status() tells how far it got, take() hands the sound over. Without threads (0, or a
// build without them) request() loads at once, so the calling code is the same everywhere.
class SoundLoader {
 public:
  explicit SoundLoader(PackagedFileResolver resolver, int threads = 2);

  bool exists(std::string_view packaged_path) const;
  // Reads the sound now; null with a reason when it is missing or does not decode.
  std::shared_ptr<AudioStream> load(std::string_view packaged_path,
                                    std::string* error = nullptr) const;

  // Main thread. False when no packaged file has the path; true when queued (or already).
  bool request(std::string_view packaged_path);
  // `progress` (optional) gets 0 while queued, 0.5 while reading, 1 when done.
  BackgroundLoadStatus status(std::string_view packaged_path, float* progress = nullptr) const {
    return _jobs.status(packaged_path, progress);
  }
  // Main thread. The loaded sound (waiting while it is still being read), or null when it
  // failed or was never requested. The request is forgotten afterwards.
  std::shared_ptr<AudioStream> take(std::string_view packaged_path, std::string* error = nullptr) {
    return _jobs.take(packaged_path, error);
  }

  bool threaded() const { return _jobs.threaded(); }
  size_t request_count() const { return _jobs.count(); }

 private:
  PackagedFileResolver _resolver;
  BackgroundJobs<AudioStream> _jobs;
};

}  // namespace velmor
