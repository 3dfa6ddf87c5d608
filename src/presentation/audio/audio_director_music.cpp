/*
 * Maps a screen mode to music and ambience and moves between them with tweens. Music alternates
 * between two players: the new track rises on one while the other sinks and is then stopped.
 * Ambience has a single player, so it fades out, swaps its sound and fades in. Ducking works on a
 * mixer bus instead of the players, which keeps it independent of both. The last request is
 * remembered, so that take_web_gesture can replay it once sound is unlocked.
 */
#include "presentation/audio/audio_director_music.h"

#include <cmath>

#include "engine/core/scene_tree.h"

namespace velmor {

using namespace audio_tables;

namespace {
constexpr double STAY_FADE = 0.32;
constexpr double SWITCH_FADE = 0.9;
constexpr double OUTGOING_FADE = 0.8;
constexpr double AMBIENCE_OUT = 0.22;
constexpr double AMBIENCE_IN = 0.36;
constexpr double DUCK_ATTACK = 0.055;
constexpr double DUCK_HOLD = 0.19;
constexpr double DUCK_RELEASE = 0.3;
// Levels closer than this count as equal, so an unchanged request does not restart a ramp.
constexpr float LEVEL_TOLERANCE = 1e-4f;

void kill(std::shared_ptr<Tween>& tween) {
  if (tween) tween->kill();
  tween.reset();
}

// A ramp of a player's level.
PropertyTweener<float>& ramp(Tween& tween, AudioStreamPlayer* player, float db, double seconds) {
  return tween.tween_property<float>([player] { return player->volume_db(); },
                                     [player](const float& v) { player->set_volume_db(v); }, db,
                                     seconds);
}
}  // namespace

// The owner's tree is used without a check, so callers must first make sure the node is in the
// tree.
std::shared_ptr<Tween> AudioDirectorMusic::new_tween() {
  auto tween = _core.owner().tree()->create_tween(&_core.owner());
  tween->set_pause_mode(TweenPauseMode::PROCESS);
  return tween;
}

std::string AudioDirectorMusic::current_music_cue() const {
  return _active >= 0 ? _music_files[_active] : std::string();
}

// Moving a prepared track out leaves its slot empty, so it is used once; a later request for the
// same file reads it from the music folder.
std::shared_ptr<AudioStream> AudioDirectorMusic::take_track(const std::string& file) {
  AudioDirectorCore::Prepared& prepared = _core.prepared;
  if (file == MENU_MUSIC && prepared.opening) return std::move(prepared.opening);
  if (prepared.stage_track && prepared.stage_file == file) {
    prepared.stage_file.clear();
    return std::move(prepared.stage_track);
  }
  return _core.load_music_file(file);
}

void AudioDirectorMusic::set_mode(const std::string& mode, const std::string& level_id,
                                  const std::string& play_mode, long long challenge) {
  // Stored before the readiness check, because a request refused while the web lock is on is
  // replayed from these fields.
  _last_mode = mode;
  _last_level = level_id;
  _last_play_mode = play_mode;
  _last_challenge = challenge;
  _has_request = true;
  if (_core.web_gesture_pending() || !_core.players_ready() || !_core.owner().tree()) return;

  std::string file = audio_tables::music_cue_for(mode, level_id, play_mode, challenge);
  // Must come before the early return below: the ambience can change while the music file and
  // level stay the same.
  update_ambience(mode, level_id, play_mode);

  float target = music_level_for(mode, play_mode);
  // Going from "gameplay" to "pause" on one map keeps the file, so the same player only ramps from
  // -5 to -15 dB. A different file goes to the other player, or to player 0 when nothing has
  // played yet.
  bool stay =
      _active >= 0 && _core.music_player(_active)->is_playing() && _music_files[_active] == file;
  if (stay && std::fabs(target - _target_db) <= LEVEL_TOLERANCE) return;
  _target_db = target;
  int next = stay ? _active : (_active < 0 ? 0 : 1 - _active);
  // The old crossfade may still be due to stop the player about to become active, so it has to be
  // killed before that player is reused.
  kill(_crossfade);

  AudioStreamPlayer* player = _core.music_player(next);
  // When the screen returns to the previous track before its fade-out has ended, that player still
  // holds the file. It then continues from its position instead of restarting.
  if (!stay && !(player->is_playing() && _music_files[next] == file)) {
    auto track = take_track(file);
    player->stop();
    if (track) {
      player->set_stream(track->looping_copy());
    } else {
      auto loop = _core.built_in(is_play_mode(mode) ? BuiltIn::PLAY_LOOP : BuiltIn::MENU_LOOP);
      player->set_stream(loop ? loop->looping_copy() : nullptr);
    }
    // The requested name is recorded even when a built-in loop stands in for it, so asking again
    // for the same file counts as staying and does not retry the load.
    _music_files[next] = file;
    player->set_volume_db(MUSIC_START_DB);
    player->play();
  }
  _active = next;

  _crossfade = new_tween();
  _crossfade->set_parallel(true);
  ramp(*_crossfade, player, target, stay ? STAY_FADE : SWITCH_FADE)
      .set_trans(TransitionType::SINE)
      .set_ease(EaseType::OUT);
  // Also needed when staying: killing the earlier crossfade left its outgoing player sounding, and
  // this ramp finishes the job. The stop is chained after both ramps, so on a switch it comes
  // after 0.9 s, not 0.8.
  AudioStreamPlayer* other = _core.music_player(1 - next);
  if (other->is_playing()) {
    ramp(*_crossfade, other, SILENT_MUSIC_DB, OUTGOING_FADE)
        .set_trans(TransitionType::SINE)
        .set_ease(EaseType::IN);
    _crossfade->chain();
    _crossfade->tween_callback([other] {
      other->stop();
      other->set_stream(nullptr);
    });
  }
}

void AudioDirectorMusic::update_ambience(const std::string& mode, const std::string& level_id,
                                         const std::string& play_mode) {
  std::string wanted = ambience_for(mode, level_id, play_mode);
  float level = ambience_level_for(mode);
  // Compared with the last request, not with the loaded sound, so repeating a request during its
  // fade does not restart it. The level is irrelevant when no ambience is wanted.
  if (wanted == _ambience_requested &&
      (wanted.empty() || std::fabs(level - _ambience_requested_db) <= LEVEL_TOLERANCE)) {
    return;
  }
  _ambience_requested = wanted;
  _ambience_requested_db = level;
  kill(_ambience_fade);
  if (wanted.empty() && _ambience_loaded.empty()) return;

  AudioStreamPlayer* player = _core.ambience_player();
  _ambience_fade = new_tween();
  // The loaded name changes only in the swap callback. If wind is requested over city and city is
  // asked for again before the swap, the names still match and the player simply rises again
  // without a reload.
  if (wanted != _ambience_loaded) {
    _ambience_fade->tween_property<float>([player] { return player->volume_db(); },
                                          [player](const float& v) { player->set_volume_db(v); },
                                          SILENT_AMBIENCE_DB, AMBIENCE_OUT);
    // Runs once the old sound has faded out, so the cut is not heard. The name is captured by
    // value because the callback outlives this call.
    _ambience_fade->tween_callback([this, player, wanted] {
      _ambience_loaded = wanted;
      player->stop();
      player->set_stream(nullptr);
      if (wanted.empty()) return;
      auto sound = _core.cached_sound(wanted, BuiltIn::ENGINE);
      player->set_stream(sound ? sound->looping_copy() : nullptr);
      player->play();
    });
  }
  if (!wanted.empty()) {
    _ambience_fade->tween_property<float>([player] { return player->volume_db(); },
                                          [player](const float& v) { player->set_volume_db(v); },
                                          level, AMBIENCE_IN);
  }
}

void AudioDirectorMusic::duck_music() {
  if (!_core.owner().tree()) return;
  // A second urgent cue replaces the running dip, so two tweens never drive the bus at once. The
  // whole dip lasts 0.055 + 0.19 + 0.3 = 0.545 s and ends at 0 dB.
  kill(_duck);
  AudioMixer* m = &_core.mixer();
  int bus = m->bus_index(FOCUS_BUS);
  auto get = [m, bus] { return m->bus_volume_db(bus); };
  auto set = [m, bus](const float& v) { m->set_bus_volume_db(bus, v); };
  _duck = new_tween();
  _duck->tween_property<float>(get, set, DUCK_DB, DUCK_ATTACK);
  _duck->tween_interval(DUCK_HOLD);
  _duck->tween_property<float>(get, set, 0.0f, DUCK_RELEASE);
}

// The ramps hold raw player and mixer pointers, and the ambience swap also holds this object, so
// they must be stopped before any of these goes away.
void AudioDirectorMusic::stop_fades() {
  kill(_crossfade);
  kill(_ambience_fade);
  kill(_duck);
}

bool AudioDirectorMusic::take_web_gesture(const InputEvent& event) {
  if (!_core.web_gesture_pending() || !event.pressed) return false;
  bool gesture = event.type == InputEventType::TOUCH || event.type == InputEventType::KEY ||
                 (event.type == InputEventType::MOUSE_BUTTON && event.button == MouseButton::LEFT);
  if (!gesture) return false;
  // The lock has to be cleared first, or set_mode would only store the request and return.
  _core.clear_web_lock();
  if (_has_request) set_mode(_last_mode, _last_level, _last_play_mode, _last_challenge);
  return true;
}

}  // namespace velmor
