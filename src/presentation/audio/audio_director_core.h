#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/sound_loader.h"
#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "presentation/audio/audio_director_tables.h"

namespace velmor {

// How the director is built into a run; tests set every field.
struct AudioDirectorOptions {
  // The web build: nothing is heard before the first gesture, sounds load one per frame.
  bool web = false;
  // A run without a display: volume changes are not written.
  bool headless = false;
  // Where packaged sounds are; empty means the game's package (find_packaged_file).
  PackagedFileResolver resolver;
  // The audio settings file; empty means "audio.cfg" in the user data folder.
  std::filesystem::path settings_path;
  // Threads of the background sound loader (web: none).
  int loader_threads = 2;
};

// The director's (audio_director.h) shared core: the mixer buses and the two user volumes with
// their settings file, the players, the built-in sounds, the sound cache and the items the staged
// loading prepares. The players and the save timer are children of the director's node, which
// calls enter_tree() and exit_tree() as it enters and leaves the scene tree.
class AudioDirectorCore {
 public:
  static constexpr double DEFAULT_MUSIC_VOLUME = 0.72;
  static constexpr double DEFAULT_EFFECTS_VOLUME = 0.82;
  static constexpr double SAVE_DELAY = 0.35;
  static constexpr double MUTE_VOLUME = 0.0001;

  // `owner` is the director's node: it holds the players and outlives the core.
  AudioDirectorCore(Node& owner, AudioMixer& mixer, AudioDirectorOptions options);
  ~AudioDirectorCore();
  AudioDirectorCore(const AudioDirectorCore&) = delete;
  AudioDirectorCore& operator=(const AudioDirectorCore&) = delete;

  double get_music_volume() const { return _music_volume; }
  double get_effects_volume() const { return _effects_volume; }
  // Clamped to 0..1, applied to the bus at once and written shortly after the last change.
  void set_music_volume(double value);
  void set_effects_volume(double value);

  bool web_gesture_pending() const { return _web_locked; }
  bool settings_dirty() const { return _dirty; }
  const std::filesystem::path& settings_path() const { return _settings_path; }
  AudioMixer& mixer() const { return _mixer; }
  Node& owner() const { return _owner; }

  // ---- players (children once the director has entered the tree)
  AudioStreamPlayer* music_player(int index) const;
  AudioStreamPlayer* effect_player(int index) const;
  AudioStreamPlayer* engine_player() const { return _engine; }
  AudioStreamPlayer* ambience_player() const { return _ambience; }
  bool players_ready() const { return _players_ready; }

  // ---- sounds
  const std::shared_ptr<AudioStream>& built_in(audio_tables::BuiltIn sound) const;
  // The sound of an effects-folder file, read on first use and kept for the run; a missing or
  // unreadable file is replaced by the fallback (logged once).
  std::shared_ptr<AudioStream> cached_sound(const std::string& name,
                                            audio_tables::BuiltIn fallback);
  bool is_cached(const std::string& name) const { return _cache.count(name) > 0; }

  // ---- the director's life
  void enter_tree();
  // Drops the players' sounds, the cache and the prepared items, and writes pending volumes;
  // the parts stop their ramps first.
  void exit_tree();

  // ---- for the director's parts
  // Caches a sound loaded elsewhere under its name, or the fallback when it is null. A name
  // already cached keeps its entry.
  void cache_loaded(const std::string& name, std::shared_ptr<AudioStream> sound,
                    audio_tables::BuiltIn fallback);
  // A music file of the music folder, read now; null when it is missing (logged once).
  std::shared_ptr<AudioStream> load_music_file(const std::string& file);
  void log_missing_once(const std::string& path, const std::string& why);
  void clear_web_lock() { _web_locked = false; }
  SoundLoader& loader() { return *_loader; }
  const AudioDirectorOptions& options() const { return _options; }
  double now_ms() const;

  // Filled by the staged loading, each taken by its first use.
  struct Prepared {
    std::shared_ptr<AudioStream> opening;
    std::shared_ptr<AudioStream> stage_track;
    std::string stage_file;
    std::shared_ptr<AudioStream> ambience;
    std::string ambience_file;
  };
  Prepared prepared;

 private:
  void ensure_buses();
  void load_settings();
  void apply_volume(const char* bus, double volume);
  void schedule_save();
  void save_settings();
  void make_players();
  void stop_players();

  Node& _owner;
  AudioMixer& _mixer;
  AudioDirectorOptions _options;
  std::filesystem::path _settings_path;
  std::unique_ptr<SoundLoader> _loader;
  double _music_volume = DEFAULT_MUSIC_VOLUME;
  double _effects_volume = DEFAULT_EFFECTS_VOLUME;
  bool _dirty = false;
  bool _web_locked = false;
  bool _players_ready = false;
  Timer* _save_timer = nullptr;
  std::array<AudioStreamPlayer*, 2> _music{};
  std::array<AudioStreamPlayer*, audio_tables::EFFECT_VOICES> _effects{};
  AudioStreamPlayer* _engine = nullptr;
  AudioStreamPlayer* _ambience = nullptr;
  std::array<std::shared_ptr<AudioStream>, audio_tables::BUILT_IN_COUNT> _built_in;
  std::map<std::string, std::shared_ptr<AudioStream>> _cache;
  std::set<std::string> _logged_missing;
};

}  // namespace velmor
