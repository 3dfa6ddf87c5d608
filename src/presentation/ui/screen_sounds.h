#pragma once
#include <memory>
#include <string>

namespace velmor {

class AudioDirector;

// The sound calls of the game UI's screens: music per screen, the interface click and arrow,
// named cues and the two user volumes. The audio director answers them in the game; tests hand
// in a recording stand-in.
class ScreenSounds {
 public:
  virtual ~ScreenSounds() = default;
  virtual void set_mode(const std::string& mode, const std::string& level_id,
                        const std::string& play_mode, long long challenge) = 0;
  virtual void play_click() = 0;
  virtual void play_arrow() = 0;
  virtual void play_cue(const std::string& cue) = 0;
  virtual double get_music_volume() const = 0;
  virtual double get_effects_volume() const = 0;
  // Clamped to 0..1 by the service, which also stores them.
  virtual void set_music_volume(double volume) = 0;
  virtual void set_effects_volume(double volume) = 0;
};

// The audio director behind that interface; its calls stop once the director node is gone.
std::unique_ptr<ScreenSounds> audio_director_link(AudioDirector& director);

}  // namespace velmor
