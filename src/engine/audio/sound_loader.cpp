/*
 * Finds packaged sounds through the resolver and loads them at once or as background jobs keyed by
 * the packaged path.
 */
#include "engine/audio/sound_loader.h"

#include "engine/audio/audio_file.h"

namespace velmor {

SoundLoader::SoundLoader(PackagedFileResolver resolver, int threads)
    : _resolver(std::move(resolver)), _jobs(threads) {}

bool SoundLoader::exists(std::string_view packaged_path) const {
  // An empty resolver counts as finding nothing.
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
  // A path that is loaded but not yet taken still counts as pending, so it is not read again until
  // take() forgets it.
  if (_jobs.pending(packaged_path)) return true;
  // The job keeps its own copy, as it may run after this call returns.
  std::filesystem::path path = *file;
  _jobs.add(std::string(packaged_path),
            [path](std::string* error) { return load_sound_file(path, error); });
  return true;
}

}  // namespace velmor
