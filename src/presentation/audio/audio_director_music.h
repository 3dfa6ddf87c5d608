#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/input_event.h"
#include "engine/core/tween.h"
#include "presentation/audio/audio_director_core.h"

namespace velmor {

// The director's music part: music and ambience chosen by screen mode, their crossfades, the
// ducking of the music under urgent cues, and the web build's wait for the first gesture. Its
// ramps are tweens of the director's node.
class AudioDirectorMusic {
 public:
  explicit AudioDirectorMusic(AudioDirectorCore& core) : _core(core) {}

  // Selects the music and ambience of a screen mode ("menu", "atlas", "atelier", "preview",
  // "gameplay", "pause", "result"; other texts behave like "menu"). Map screens pass the map's
  // id, its game mode and its challenge number; the endless screen passes play mode "endless"
  // or "continuous".
  void set_mode(const std::string& mode, const std::string& level_id = "",
                const std::string& play_mode = "", long long challenge = 0);
  // The music file of a mode, without playing it.
  static std::string music_cue_for(const std::string& mode, const std::string& level_id = "",
                                   const std::string& play_mode = "", long long challenge = 0) {
    return audio_tables::music_cue_for(mode, level_id, play_mode, challenge);
  }
  // The music file of the active music player; "" before any music.
  std::string current_music_cue() const;

  // Inspection (tests, diagnostics).
  int active_music_player() const { return _active; }
  float music_target_db() const { return _target_db; }
  const std::string& loaded_ambience() const { return _ambience_loaded; }
  bool crossfade_running() const { return _crossfade && _crossfade->is_valid(); }
  bool duck_running() const { return _duck && _duck->is_valid(); }

  // The web build's first gesture: unlocks the sound and restarts the music asked for; true
  // when this event was that gesture.
  bool take_web_gesture(const InputEvent& event);
  void stop_fades();
  // Dips the music for an urgent cue.
  void duck_music();
  // A ramp on the director's node that runs while the game is paused too.
  std::shared_ptr<Tween> new_tween();

 private:
  void update_ambience(const std::string& mode, const std::string& level_id,
                       const std::string& play_mode);
  std::shared_ptr<AudioStream> take_track(const std::string& file);

  AudioDirectorCore& _core;
  std::array<std::string, 2> _music_files;
  int _active = -1;
  float _target_db = audio_tables::SILENT_MUSIC_DB;
  std::shared_ptr<Tween> _crossfade;
  std::string _last_mode, _last_level, _last_play_mode;
  long long _last_challenge = 0;
  bool _has_request = false;

  std::string _ambience_requested;
  float _ambience_requested_db = audio_tables::SILENT_AMBIENCE_DB;
  std::string _ambience_loaded;
  std::shared_ptr<Tween> _ambience_fade;
  std::shared_ptr<Tween> _duck;
};

}  // namespace velmor
