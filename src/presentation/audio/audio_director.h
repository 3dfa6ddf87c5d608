#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "presentation/audio/audio_director_effects.h"

namespace velmor {

// The game's one long-lived sound service, the child "AudioDirector" of the main controller.
// Every call is fire-and-forget: nothing here reports an error to its caller.
//
//   Screens:     set_mode(mode, level_id, play_mode, challenge) when shown; current_music_cue().
//   Options:     get/set_music_volume, get/set_effects_volume (0..1; written to audio.cfg 0.35 s
//                after the last change), DEFAULT_MUSIC_VOLUME, DEFAULT_EFFECTS_VOLUME.
//   Play:        play_click, play_arrow, play_pickup(kind), play_trap, play_collision,
//                play_checkpoint, play_launch, play_step(turning), play_delivery_complete,
//                play_delivery_failed, play_cue(name), set_engine_active(on).
//   Loading:     co_await prepare_for_loading() under the start-up cover, co_await
//                prepare_stage_audio(level_id, play_mode, challenge) before a map's preview or an
//                endless run; get_loading_progress().
//
// Setting up: the owner keeps an AudioMixer and a device that outlive the director (an
// SdlAudioDevice on desktop, a NullAudioDevice in a run without a display), starts the device on
// the mixer and adds the director: root->make_child<AudioDirector>(mixer, options).
//
// Built as a chain of links: AudioDirectorCore (buses, volumes, players, cache) ->
// AudioDirectorMusic (music, ambience, ducking) -> AudioDirectorEffects (voices, cues, engine)
// -> AudioDirector (staged loading of the packaged sounds).
class AudioDirector : public AudioDirectorEffects {
 public:
  AudioDirector(AudioMixer& mixer, AudioDirectorOptions options = {});

  // Loads the home screen's music and the interface sounds once per run; true once they are
  // ready (at once when they already are). A second call while one runs shares its answer.
  Task<bool> prepare_for_loading();
  // Loads a stage's music, ambience and play sounds; true once they are ready. One stage
  // preparation runs at a time; the same stage again loads nothing.
  Task<bool> prepare_stage_audio(std::string level_id, std::string play_mode, long long challenge);
  // 0..1: how much of the start-up set has been collected; 1 once it is done.
  double get_loading_progress() const { return _progress; }
  bool stage_preparation_busy() const { return _stage_busy; }

  // The start-up preparation ended, with whether its sounds were adopted.
  Signal<bool> loading_preparation_finished;

 private:
  using LoadedSounds = std::map<std::string, std::shared_ptr<AudioStream>>;
  // Loads the paths in the background and collects them in order, at most one per frame (in
  // the web build: one plain load per frame). Empty when the director went away meanwhile.
  Task<LoadedSounds> load_in_background(std::vector<std::string> paths, bool count_progress);
  Task<bool> run_stage_step(std::string music, std::string ambience);
  bool gone() const { return !is_inside_tree() || is_queued_for_deletion(); }

  double _progress = 0.0;
  bool _startup_running = false;
  bool _stage_busy = false;
  std::string _last_stage_key;
  uint64_t _stage_serial = 0;
};

}  // namespace velmor
