#include "presentation/audio/audio_director_core.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_file.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"

namespace velmor {

using namespace audio_tables;

namespace {

constexpr const char* SETTINGS_FILE = "audio.cfg";
constexpr const char* SECTION = "audio";

}  // namespace

AudioDirectorCore::AudioDirectorCore(Node& owner, AudioMixer& mixer, AudioDirectorOptions options)
    : _owner(owner), _mixer(mixer), _options(std::move(options)) {
  if (!_options.resolver) {
    _options.resolver = [](std::string_view path) { return find_packaged_file(path); };
  }
  // Decided before the loader is built, since it takes its thread count at construction.
  if (_options.web) _options.loader_threads = 0;
  _settings_path = _options.settings_path.empty() ? files::user_data_dir() / SETTINGS_FILE
                                                  : _options.settings_path;
  _loader = std::make_unique<SoundLoader>(_options.resolver, _options.loader_threads);
}

AudioDirectorCore::~AudioDirectorCore() = default;

void AudioDirectorCore::enter_tree() {
  _web_locked = _options.web;
  ensure_buses();
  load_settings();
  // The owner may enter the tree more than once; the timer, the built-in sounds and the players
  // are made once and used again.
  if (!_save_timer) {
    _save_timer = _owner.make_child<Timer>("SaveTimer");
    _save_timer->set_one_shot(true);
    _save_timer->set_clock(Clock::FRAME);
    _save_timer->set_process_mode(ProcessMode::ALWAYS);
    _save_timer->set_wait_time(SAVE_DELAY);
    _save_timer->timeout.connect_forever([this] { save_settings(); });
  }
  for (int i = 0; i < BUILT_IN_COUNT; ++i) {
    if (_built_in[i]) continue;
    const char* path = built_in_path(static_cast<BuiltIn>(i));
    std::string why;
    _built_in[i] = _loader->load(path, &why);
    // A built-in sound that fails stays null and is tried again at the next entry.
    if (!_built_in[i]) log_missing_once(path, why);
  }
  make_players();
}

void AudioDirectorCore::exit_tree() {
  // Players release their streams before the cache and the prepared slots let go of theirs.
  stop_players();
  _cache.clear();
  prepared = Prepared();
  // A change made less than SAVE_DELAY ago is still unsaved here, so it is written now instead of
  // waiting for the timer.
  if (_dirty && !_options.headless) save_settings();
}

void AudioDirectorCore::ensure_buses() {
  for (const char* name : {MUSIC_BUS, FOCUS_BUS, EFFECTS_BUS}) {
    if (_mixer.bus_index(name) >= 0) continue;
    int bus = _mixer.add_bus();
    _mixer.set_bus_name(bus, name);
    _mixer.set_bus_send(bus, AudioMixer::MASTER_BUS);
  }
  // The music players sit on the focus bus, so this route is what puts them under the music
  // volume. It follows the loop because both buses must exist, and it replaces the master route
  // given there.
  _mixer.set_bus_send(_mixer.bus_index(FOCUS_BUS), MUSIC_BUS);
}

void AudioDirectorCore::load_settings() {
  ConfigFile config;
  ConfigFile::Error result = config.load(_settings_path);
  if (result == ConfigFile::Error::Ok) {
    // The old switch only supplies a default: enabled = false without a stored volume gives 0.0,
    // while enabled = false with music_volume = 0.4 gives 0.4.
    bool enabled = config.get_bool(SECTION, "enabled", true);
    _music_volume = std::clamp(
        config.get_real(SECTION, "music_volume", enabled ? DEFAULT_MUSIC_VOLUME : 0.0), 0.0, 1.0);
    _effects_volume = std::clamp(
        config.get_real(SECTION, "effects_volume", enabled ? DEFAULT_EFFECTS_VOLUME : 0.0), 0.0,
        1.0);
  } else {
    // A damaged or unreadable file has been kept aside by the store; the defaults stand until the
    // next save.
    if (result == ConfigFile::Error::Damaged || result == ConfigFile::Error::Unreadable) {
      log::warning("Audio settings unreadable, using the defaults: " + config.error_text());
    }
    _music_volume = DEFAULT_MUSIC_VOLUME;
    _effects_volume = DEFAULT_EFFECTS_VOLUME;
  }
  apply_volume(MUSIC_BUS, _music_volume);
  apply_volume(EFFECTS_BUS, _effects_volume);
}

void AudioDirectorCore::apply_volume(const char* bus, double volume) {
  int index = _mixer.bus_index(bus);
  if (index < 0) return;
  // Converts a linear volume to decibels: 1.0 gives 0 dB and 0.5 gives about -6 dB. Zero has no
  // finite logarithm and takes SILENT_DB.
  float db = volume > 0.0 ? static_cast<float>(20.0 * std::log10(volume)) : SILENT_DB;
  _mixer.set_bus_volume_db(index, db);
  _mixer.set_bus_mute(index, volume <= MUTE_VOLUME);
}

void AudioDirectorCore::set_music_volume(double value) {
  // NaN and infinities keep the previous volume, as clamping would not catch NaN; a finite 1.5
  // becomes 1.0.
  _music_volume = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : _music_volume;
  apply_volume(MUSIC_BUS, _music_volume);
  schedule_save();
}

void AudioDirectorCore::set_effects_volume(double value) {
  _effects_volume = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : _effects_volume;
  apply_volume(EFFECTS_BUS, _effects_volume);
  schedule_save();
}

void AudioDirectorCore::schedule_save() {
  _dirty = true;
  // The change stays marked as dirty even when no timer can be started.
  if (_options.headless || !_save_timer) return;
  // Each change starts the delay afresh, so dragging a slider ends in one write: with a delay of
  // 0.35 s, changes at 0, 0.2 and 0.3 s are saved once at about 0.65 s.
  _save_timer->start(SAVE_DELAY);
}

void AudioDirectorCore::save_settings() {
  if (!_dirty) return;
  // Other keys (the legacy "enabled" among them) survive, read under the folder's lock; a damaged
  // or unreadable file is kept aside by the store before a fresh one is written.
  ConfigFile config;
  ConfigFile::Error saved = config.update(_settings_path, [this](ConfigFile& c, ConfigFile::Error) {
    c.set_value(SECTION, "music_volume", _music_volume);
    c.set_value(SECTION, "effects_volume", _effects_volume);
    return true;
  });
  if (saved != ConfigFile::Error::Ok) {
    log::warning(text::fill("Could not save audio settings: %s", {config.error_text()}));
    // The dirty mark stays after a failure, so the next change or leaving the tree tries again.
    return;
  }
  _dirty = false;
}

void AudioDirectorCore::make_players() {
  if (_players_ready) return;
  auto make = [&](const std::string& name, const char* bus, float db) {
    auto* player = _owner.make_child<AudioStreamPlayer>(_mixer, name);
    player->set_bus(bus);
    player->set_volume_db(db);
    if (_options.web) player->set_playback_type(AudioStreamPlayer::PlaybackType::SAMPLE);
    return player;
  };
  for (int i = 0; i < 2; ++i) {
    // Music, engine and ambience players start at a silent level; the effect voices start at 0 dB,
    // which leaves their sounds unchanged.
    _music[i] = make("MusicPlayer" + std::to_string(i), FOCUS_BUS, SILENT_MUSIC_DB);
  }
  for (int i = 0; i < EFFECT_VOICES; ++i) {
    _effects[i] = make("EffectPlayer" + std::to_string(i), EFFECTS_BUS, 0.0f);
  }
  _engine = make("EnginePlayer", EFFECTS_BUS, SILENT_MUSIC_DB);
  _ambience = make("AmbiencePlayer", EFFECTS_BUS, SILENT_AMBIENCE_DB);
  _players_ready = true;
}

void AudioDirectorCore::stop_players() {
  // Before the players are made the pointers have nothing to stop.
  if (!_players_ready) return;
  auto drop = [](AudioStreamPlayer* p) {
    p->stop();
    p->set_stream(nullptr);
  };
  for (auto* p : _music) drop(p);
  for (auto* p : _effects) drop(p);
  drop(_engine);
  drop(_ambience);
}

AudioStreamPlayer* AudioDirectorCore::music_player(int index) const {
  // An index outside the pair gives null, so callers must test the result.
  return index >= 0 && index < 2 ? _music[index] : nullptr;
}

AudioStreamPlayer* AudioDirectorCore::effect_player(int index) const {
  return index >= 0 && index < EFFECT_VOICES ? _effects[index] : nullptr;
}

const std::shared_ptr<AudioStream>& AudioDirectorCore::built_in(BuiltIn sound) const {
  return _built_in[static_cast<int>(sound)];
}

void AudioDirectorCore::log_missing_once(const std::string& path, const std::string& why) {
  // insert() reports false for a path already in the set, which limits the warning to one per
  // path.
  if (!_logged_missing.insert(path).second) return;
  log::warning("Sound " + path + " unavailable (" + why + "); its built-in stand-in plays");
}

std::shared_ptr<AudioStream> AudioDirectorCore::cached_sound(const std::string& name,
                                                             BuiltIn fallback) {
  // A prepared ambience moves into the cache on its first request, which saves reading the file
  // again, and its slot becomes free for another stage.
  if (prepared.ambience && name == prepared.ambience_file) {
    _cache[name] = std::move(prepared.ambience);
    prepared.ambience.reset();
    prepared.ambience_file.clear();
  }
  auto it = _cache.find(name);
  if (it != _cache.end()) return it->second;
  std::string why;
  auto sound = _loader->load(EFFECTS_FOLDER + name, &why);
  cache_loaded(name, std::move(sound), fallback);
  // The entry exists by now, holding either the file's sound or the fallback. It is null only if
  // the built-in failed too, and a failed file is not read again while its entry stands.
  return _cache[name];
}

void AudioDirectorCore::cache_loaded(const std::string& name, std::shared_ptr<AudioStream> sound,
                                     BuiltIn fallback) {
  // The first sound stored under a name stays, so a late background load does not replace one
  // already in use.
  if (_cache.count(name)) return;
  if (!sound) {
    log_missing_once(EFFECTS_FOLDER + name, "missing or unreadable");
    sound = built_in(fallback);
  }
  _cache[name] = std::move(sound);
}

// Music is not cached here and gets no fallback: each call reads the file, and a failure returns
// null to the caller.
std::shared_ptr<AudioStream> AudioDirectorCore::load_music_file(const std::string& file) {
  std::string path = MUSIC_FOLDER + file;
  std::string why;
  auto track = _loader->load(path, &why);
  if (!track) log_missing_once(path, why);
  return track;
}

double AudioDirectorCore::now_ms() const {
  SceneTree* tree = _owner.tree();
  // Outside a tree there is no clock and the time is 0; inside, 1.5 s on the real clock gives
  // 1500.
  return tree ? tree->clock_now(Clock::REAL) * 1000.0 : 0.0;
}

}  // namespace velmor
