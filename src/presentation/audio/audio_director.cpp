/*
 * Loads the packaged sounds in stages, as coroutines that spread the work over frames, and leaves
 * playback to the core, music and effects members. Start-up fetches the menu track and the
 * interface effects; a stage request waits for its turn and fetches what is not yet playing,
 * prepared or cached. Both go through load_in_background, which returns the sounds by path, and
 * put them in the core's prepared slots and cache. The director can go away during a wait, so its
 * members are touched afterwards only once the NodeRef has been checked.
 */
#include "presentation/audio/audio_director.h"

#include <optional>

#include "engine/core/json_util.h"

namespace velmor {

using namespace audio_tables;

AudioDirector::AudioDirector(AudioMixer& mixer, AudioDirectorOptions options)
    : Node("AudioDirector"), _core(*this, mixer, std::move(options)) {
  // Fades and the save delay follow the frame clock even while the game is paused.
  set_process_mode(ProcessMode::ALWAYS);
}

AudioDirector::~AudioDirector() = default;

void AudioDirector::enter_tree() { _core.enter_tree(); }

void AudioDirector::exit_tree() {
  // Fades end first, before the core stops the players and takes their streams away.
  _music.stop_fades();
  _effects.stop_fades();
  _core.exit_tree();
}

void AudioDirector::input(const InputEvent& event) {
  if (_music.take_web_gesture(event)) _effects.on_web_unlocked();
}

// The paths come by value because the coroutine still needs them after the caller's expression has
// ended.
Task<AudioDirector::LoadedSounds> AudioDirector::load_in_background(std::vector<std::string> paths,
                                                                    bool count_progress) {
  NodeRef<AudioDirector> self(this);
  bool plain = _core.options().web;
  std::vector<bool> pending(paths.size(), false);
  if (!plain) {
    for (size_t i = 0; i < paths.size(); ++i) {
      // Requests for all paths go out before the first wait, so later sounds can load while
      // earlier ones are collected. A path that is missing or refused stays false and gets no
      // entry in the result.
      pending[i] = _core.loader().exists(paths[i]) && _core.loader().request(paths[i]);
    }
  }
  LoadedSounds loaded;
  for (size_t i = 0; i < paths.size(); ++i) {
    co_await next_frame();
    if (!self || self->gone()) co_return LoadedSounds{};
    const std::string& path = paths[i];
    if (plain) {
      if (_core.loader().exists(path)) {
        if (auto sound = _core.loader().load(path)) loaded[path] = std::move(sound);
      }
    } else if (pending[i]) {
      while (_core.loader().status(path) == BackgroundLoadStatus::IN_PROGRESS) {
        co_await next_frame();
        if (!self || self->gone()) co_return LoadedSounds{};
      }
      if (auto sound = _core.loader().take(path)) loaded[path] = std::move(sound);
    }
    // Skipped and failed paths count as well, so the value reaches 1 whatever loads. The second of
    // four paths gives 2 / 4 = 0.5; without the cast the division would be done in integers.
    if (count_progress) _progress = static_cast<double>(i + 1) / paths.size();
  }
  co_return loaded;
}

Task<bool> AudioDirector::prepare_for_loading() {
  NodeRef<AudioDirector> self(this);
  if (_progress >= 1.0) co_return true;
  if (_startup_running) {
    // The answer is shared with the slot, so it stays valid whichever of the two ends first. If
    // the director disappears before the signal, it stays empty and the result is false.
    auto answer = std::make_shared<std::optional<bool>>();
    Connection wait = loading_preparation_finished.connect([answer](bool ok) { *answer = ok; });
    // Named awaiters and tasks: g++ 12 mishandles temporaries with state inside co_await.
    auto finished = until([answer, self] { return answer->has_value() || !self; });
    co_await finished;
    co_return answer->value_or(false);
  }
  if (gone()) co_return false;
  _startup_running = true;
  // The menu track must stay first: it is looked up below as paths[0].
  std::vector<std::string> paths = {std::string(MUSIC_FOLDER) + MENU_MUSIC};
  for (const StagedEffect& e : STARTUP_EFFECTS)
    paths.push_back(EFFECTS_FOLDER + std::string(e.file));
  Task<LoadedSounds> loading = load_in_background(paths, true);
  LoadedSounds loaded = co_await loading;
  if (!self) co_return false;
  // Still alive but out of the tree: the flag is cleared so that a later call can start over, and
  // the signal releases callers waiting above.
  if (gone()) {
    _startup_running = false;
    loading_preparation_finished.emit(false);
    co_return false;
  }
  auto menu = loaded.find(paths[0]);
  _core.prepared.opening = menu != loaded.end() ? menu->second : nullptr;
  for (const StagedEffect& e : STARTUP_EFFECTS) {
    auto it = loaded.find(EFFECTS_FOLDER + std::string(e.file));
    _core.cache_loaded(e.file, it != loaded.end() ? it->second : nullptr, e.fallback);
  }
  // State is settled before the signal, so a listener that calls back in finds the preparation
  // done.
  _progress = 1.0;
  _startup_running = false;
  loading_preparation_finished.emit(true);
  co_return true;
}

Task<bool> AudioDirector::prepare_stage_audio(std::string level_id, std::string play_mode,
                                              long long challenge) {
  NodeRef<AudioDirector> self(this);
  if (gone()) co_return false;
  // Written as a JSON array, the quoted fields cannot run together: "a", "bc" and "ab", "c" give
  // different keys.
  std::string key = json::write_compact(Json::array({level_id, play_mode, challenge}));
  // Several callers may wait here. The first to find the flag down raises it again without a wait
  // in between, so the others go on waiting.
  while (_stage_busy) {
    co_await next_frame();
    if (!self || self->gone()) co_return false;
  }
  std::string music = audio_tables::music_cue_for("gameplay", level_id, play_mode, challenge);
  std::string ambience = ambience_for("gameplay", level_id, play_mode);
  // The same key is not enough, since the prepared sounds may have been used or dropped since;
  // each must still be playing, prepared or cached.
  if (key == _last_stage_key) {
    bool music_ready = (current_music_cue() == music && music_player(active_music_player()) &&
                        music_player(active_music_player())->is_playing()) ||
                       (_core.prepared.stage_track && _core.prepared.stage_file == music);
    bool ambience_ready = ambience.empty() || is_cached(ambience) ||
                          (_core.prepared.ambience && _core.prepared.ambience_file == ambience);
    if (music_ready && ambience_ready) co_return true;
  }
  _stage_busy = true;
  Task<bool> step = run_stage_step(music, ambience);
  bool ok = co_await step;
  if (!self) co_return false;
  // After a failure the old key stays, so asking for this stage again does not count as a repeat.
  if (ok) _last_stage_key = key;
  _stage_busy = false;
  co_return ok;
}

Task<bool> AudioDirector::run_stage_step(std::string music, std::string ambience) {
  NodeRef<AudioDirector> self(this);
  // A step that no longer holds the newest number when its load ends discards what it loaded.
  uint64_t serial = ++_stage_serial;
  // Slots filled for another stage are emptied first, so a filled slot below means the right file.
  if (_core.prepared.stage_track && _core.prepared.stage_file != music) {
    _core.prepared.stage_track.reset();
    _core.prepared.stage_file.clear();
  }
  if (_core.prepared.ambience && _core.prepared.ambience_file != ambience) {
    _core.prepared.ambience.reset();
    _core.prepared.ambience_file.clear();
  }
  auto music_is_active = [&] {
    AudioStreamPlayer* active = music_player(active_music_player());
    return current_music_cue() == music && active && active->is_playing();
  };
  std::string music_path = MUSIC_FOLDER + music;
  std::string ambience_path = EFFECTS_FOLDER + ambience;
  std::vector<std::string> paths;
  if (!music_is_active() && !_core.prepared.stage_track) paths.push_back(music_path);
  bool want_ambience = !ambience.empty() && !is_cached(ambience) && !_core.prepared.ambience;
  if (want_ambience) paths.push_back(ambience_path);
  std::vector<StagedEffect> effects(STAGE_ENTRY_EFFECTS.begin(), STAGE_ENTRY_EFFECTS.end());
  std::vector<std::string> cue_files;
  for (const NamedCue& cue : NEW_CUES) cue_files.push_back(std::string(cue.name) + ".wav");
  // The entries point into the strings of cue_files, so that vector must be complete before this
  // loop and live as long as effects.
  for (const std::string& f : cue_files) effects.push_back({f.c_str(), BuiltIn::CLICK});
  for (const StagedEffect& e : effects) {
    if (!is_cached(e.file)) paths.push_back(EFFECTS_FOLDER + std::string(e.file));
  }

  Task<LoadedSounds> loading = load_in_background(paths, false);
  LoadedSounds loaded = co_await loading;
  if (!self || gone() || serial != _stage_serial) co_return false;

  auto found = [&](const std::string& path) {
    auto it = loaded.find(path);
    return it != loaded.end() ? it->second : nullptr;
  };
  // Asked again because the music may have started during the load; a second copy would then be
  // kept for nothing.
  if (!music_is_active()) {
    if (auto track = found(music_path)) {
      _core.prepared.stage_track = std::move(track);
      _core.prepared.stage_file = music;
    }
  }
  if (!ambience.empty() && !is_cached(ambience)) {
    if (auto sound = found(ambience_path)) {
      _core.prepared.ambience = std::move(sound);
      _core.prepared.ambience_file = ambience;
    }
  }
  for (const StagedEffect& e : effects) {
    // An effect played during the load may have been cached by now; its entry stays.
    if (!is_cached(e.file))
      _core.cache_loaded(e.file, found(EFFECTS_FOLDER + std::string(e.file)), e.fallback);
  }
  co_return true;
}

}  // namespace velmor
