#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "presentation/audio/audio_director_music.h"

namespace velmor {

// The director's effects part: the short sounds of play and of the interface on a pool of eight
// voices, the named cues, and the van's engine loop. Urgent cues dip the music through `music`.
class AudioDirectorEffects {
 public:
  AudioDirectorEffects(AudioDirectorCore& core, AudioDirectorMusic& music)
      : _core(core), _music(music) {}

  void play_click();
  void play_arrow();
  // Kinds "fuel", "clock", "shield", "obstacle_pass", "extra_run", "multiplier"; any other kind
  // plays the plain pickup chime.
  void play_pickup(const std::string& kind = "collectible");
  void play_trap();
  void play_collision();
  void play_checkpoint();
  void play_launch();
  // `turning`: the van's heading changed on this step.
  void play_step(bool turning);
  void play_delivery_complete();
  void play_delivery_failed();
  // A named cue ("queue_undo", "shield_block", "stage_tip", ...); other names are ignored, and
  // the same cue is not repeated within 125 ms.
  void play_cue(const std::string& cue);
  // The engine loop fades in or out; asking for the current state does nothing.
  void set_engine_active(bool active);

  // Inspection (tests, diagnostics).
  int voice_cursor() const { return _cursor; }
  int voice_priority(int voice) const { return _priority.at(voice); }
  bool engine_requested() const { return _engine_requested; }

  void stop_fades();
  // The web gesture unlocked the sound: the engine loop asked for meanwhile starts.
  void on_web_unlocked();

 private:
  // Plays a recording of the effects folder on a free voice, or on a busy one of lower priority.
  void play_effect(const std::string& recording, audio_tables::BuiltIn fallback, float level_db,
                   int priority);
  // The plain or the "_alt" recording of a sound, in turn.
  std::string alternate(const std::string& base);
  void start_engine();

  AudioDirectorCore& _core;
  AudioDirectorMusic& _music;
  std::array<int, audio_tables::EFFECT_VOICES> _priority{};
  int _cursor = 0;
  std::map<std::string, double> _recent_cue_ms;
  std::map<std::string, bool> _alternation;
  bool _engine_requested = false;
  std::shared_ptr<Tween> _engine_fade;
};

}  // namespace velmor
