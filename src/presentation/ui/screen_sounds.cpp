/*
 * Passes the screens' sound calls on to the audio director through a node reference that is looked
 * up again on each call, so the screens can outlive the director.
 */
#include "presentation/ui/screen_sounds.h"

#include "engine/core/node.h"
#include "presentation/audio/audio_director.h"

namespace velmor {

namespace {

class DirectorLink : public ScreenSounds {
 public:
  explicit DirectorLink(AudioDirector& director) : _director(&director) {}

  void set_mode(const std::string& mode, const std::string& level_id, const std::string& play_mode,
                long long challenge) override {
    if (AudioDirector* d = _director.get()) d->set_mode(mode, level_id, play_mode, challenge);
  }
  void play_click() override {
    if (AudioDirector* d = _director.get()) d->play_click();
  }
  void play_arrow() override {
    if (AudioDirector* d = _director.get()) d->play_arrow();
  }
  void play_cue(const std::string& cue) override {
    if (AudioDirector* d = _director.get()) d->play_cue(cue);
  }
  double get_music_volume() const override {
    AudioDirector* d = _director.get();
    // A getter has to return a number even without a director, so it falls back to the default
    // volume.
    return d ? d->get_music_volume() : AudioDirector::DEFAULT_MUSIC_VOLUME;
  }
  double get_effects_volume() const override {
    AudioDirector* d = _director.get();
    return d ? d->get_effects_volume() : AudioDirector::DEFAULT_EFFECTS_VOLUME;
  }
  void set_music_volume(double volume) override {
    // Without a director the new volume is dropped, and the getter goes on giving the default.
    if (AudioDirector* d = _director.get()) d->set_music_volume(volume);
  }
  void set_effects_volume(double volume) override {
    if (AudioDirector* d = _director.get()) d->set_effects_volume(volume);
  }

 private:
  NodeRef<AudioDirector> _director;
};

}  // namespace

// The caller owns only the link, not the director, which must exist when this is called but may be
// gone later.
std::unique_ptr<ScreenSounds> audio_director_link(AudioDirector& director) {
  return std::make_unique<DirectorLink>(director);
}

}  // namespace velmor
