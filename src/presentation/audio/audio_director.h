#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "presentation/audio/audio_director_core.h"
#include "presentation/audio/audio_director_effects.h"
#include "presentation/audio/audio_director_music.h"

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
// One node owning its parts: AudioDirectorCore (buses, volumes, players, cache), the music part
// AudioDirectorMusic (music, ambience, ducking), the effects part AudioDirectorEffects (voices,
// cues, engine); the staged loading of the packaged sounds is the director's own. The calls
// below forward to the part that holds them.
class AudioDirector : public Node {
 public:
  static constexpr double DEFAULT_MUSIC_VOLUME = AudioDirectorCore::DEFAULT_MUSIC_VOLUME;
  static constexpr double DEFAULT_EFFECTS_VOLUME = AudioDirectorCore::DEFAULT_EFFECTS_VOLUME;
  static constexpr double SAVE_DELAY = AudioDirectorCore::SAVE_DELAY;
  static constexpr double MUTE_VOLUME = AudioDirectorCore::MUTE_VOLUME;

  AudioDirector(AudioMixer& mixer, AudioDirectorOptions options = {});
  ~AudioDirector() override;

  // ---- volumes, settings, players and sounds (the core)
  double get_music_volume() const { return _core.get_music_volume(); }
  double get_effects_volume() const { return _core.get_effects_volume(); }
  // Clamped to 0..1, applied to the bus at once and written shortly after the last change.
  void set_music_volume(double value) { _core.set_music_volume(value); }
  void set_effects_volume(double value) { _core.set_effects_volume(value); }
  bool web_gesture_pending() const { return _core.web_gesture_pending(); }
  bool settings_dirty() const { return _core.settings_dirty(); }
  const std::filesystem::path& settings_path() const { return _core.settings_path(); }
  AudioMixer& mixer() const { return _core.mixer(); }
  // Players (children once the director has entered the tree).
  AudioStreamPlayer* music_player(int index) const { return _core.music_player(index); }
  AudioStreamPlayer* effect_player(int index) const { return _core.effect_player(index); }
  AudioStreamPlayer* engine_player() const { return _core.engine_player(); }
  AudioStreamPlayer* ambience_player() const { return _core.ambience_player(); }
  bool players_ready() const { return _core.players_ready(); }
  const std::shared_ptr<AudioStream>& built_in(audio_tables::BuiltIn sound) const {
    return _core.built_in(sound);
  }
  // The sound of an effects-folder file, read on first use and kept for the run; a missing or
  // unreadable file is replaced by the fallback (logged once).
  std::shared_ptr<AudioStream> cached_sound(const std::string& name,
                                            audio_tables::BuiltIn fallback) {
    return _core.cached_sound(name, fallback);
  }
  bool is_cached(const std::string& name) const { return _core.is_cached(name); }

  // ---- music and ambience (game UI screens pass their mode; see audio_director_music.h)
  void set_mode(const std::string& mode, const std::string& level_id = "",
                const std::string& play_mode = "", long long challenge = 0) {
    _music.set_mode(mode, level_id, play_mode, challenge);
  }
  static std::string music_cue_for(const std::string& mode, const std::string& level_id = "",
                                   const std::string& play_mode = "", long long challenge = 0) {
    return AudioDirectorMusic::music_cue_for(mode, level_id, play_mode, challenge);
  }
  std::string current_music_cue() const { return _music.current_music_cue(); }
  int active_music_player() const { return _music.active_music_player(); }
  float music_target_db() const { return _music.music_target_db(); }
  const std::string& loaded_ambience() const { return _music.loaded_ambience(); }
  bool crossfade_running() const { return _music.crossfade_running(); }
  bool duck_running() const { return _music.duck_running(); }

  // ---- effects (see audio_director_effects.h)
  void play_click() { _effects.play_click(); }
  void play_arrow() { _effects.play_arrow(); }
  void play_pickup(const std::string& kind = "collectible") { _effects.play_pickup(kind); }
  void play_trap() { _effects.play_trap(); }
  void play_collision() { _effects.play_collision(); }
  void play_checkpoint() { _effects.play_checkpoint(); }
  void play_launch() { _effects.play_launch(); }
  void play_step(bool turning) { _effects.play_step(turning); }
  void play_delivery_complete() { _effects.play_delivery_complete(); }
  void play_delivery_failed() { _effects.play_delivery_failed(); }
  void play_cue(const std::string& cue) { _effects.play_cue(cue); }
  void set_engine_active(bool active) { _effects.set_engine_active(active); }
  int voice_cursor() const { return _effects.voice_cursor(); }
  int voice_priority(int voice) const { return _effects.voice_priority(voice); }
  bool engine_requested() const { return _effects.engine_requested(); }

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

 protected:
  void enter_tree() override;
  void exit_tree() override;
  void input(const InputEvent& event) override;

 private:
  using LoadedSounds = std::map<std::string, std::shared_ptr<AudioStream>>;
  // Loads the paths in the background and collects them in order, at most one per frame (in
  // the web build: one plain load per frame). Empty when the director went away meanwhile.
  Task<LoadedSounds> load_in_background(std::vector<std::string> paths, bool count_progress);
  Task<bool> run_stage_step(std::string music, std::string ambience);
  bool gone() const { return !is_inside_tree() || is_queued_for_deletion(); }

  AudioDirectorCore _core;
  AudioDirectorMusic _music{_core};
  AudioDirectorEffects _effects{_core, _music};
  double _progress = 0.0;
  bool _startup_running = false;
  bool _stage_busy = false;
  std::string _last_stage_key;
  uint64_t _stage_serial = 0;
};

}  // namespace velmor
