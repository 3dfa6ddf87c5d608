/*
 * Turns game and interface events into one-shot sounds on a shared pool of voices, and fades one
 * looping engine sound in and out. The one-shots end in play_effect, which finds a free voice,
 * takes over a less important one or drops the sound. Recordings and voices come from the core,
 * while tweens and ducking come from the music part. The engine keeps a requested state apart from
 * what is audible, so a request made before the web gesture is honoured by on_web_unlocked.
 */
#include "presentation/audio/audio_director_effects.h"

#include "engine/core/scene_tree.h"

namespace velmor {

using namespace audio_tables;

namespace {
constexpr double ENGINE_IN = 0.32;
constexpr double ENGINE_OUT = 0.28;
// Far enough in the past that a cue's first use passes the repeat check even when the clock reads
// 0: 0 - (-1000) = 1000 ms, above the 125 ms limit.
constexpr double NEVER_PLAYED_MS = -1000.0;

// Priorities: steps never cut anything; an attempt's end cuts everything else.
constexpr int PRIORITY_STEP = 0;
constexpr int PRIORITY_NORMAL = 1;
constexpr int PRIORITY_URGENT = 2;
constexpr int PRIORITY_END = 3;
}  // namespace

// The first call for a base finds no entry and returns the plain name; each later call flips the
// stored flag, so "corner" gives corner.wav, corner_alt.wav, corner.wav. The flag moves even when
// play_effect then drops the sound.
std::string AudioDirectorEffects::alternate(const std::string& base) {
  auto it = _alternation.find(base);
  bool alt = it == _alternation.end() ? false : !it->second;
  _alternation[base] = alt;
  return base + (alt ? "_alt.wav" : ".wav");
}

void AudioDirectorEffects::play_effect(const std::string& recording, BuiltIn fallback,
                                       float level_db, int priority) {
  if (_core.web_gesture_pending() || !_core.players_ready()) return;
  auto sound = _core.cached_sound(recording, fallback);
  int chosen = -1;
  // The search for a free voice starts at the cursor and wraps. With the cursor at 6, voices 6 and
  // 7 busy and 0 idle, voice 0 is chosen and the cursor moves to 1.
  for (int i = 0; i < EFFECT_VOICES && chosen < 0; ++i) {
    int v = (_cursor + i) % EFFECT_VOICES;
    if (!_core.effect_player(v)->is_playing()) chosen = v;
  }
  // Reached with no voice chosen only when all are busy, so the priorities left behind by finished
  // sounds never matter. The comparison is strict: equal priorities do not cut each other, and a
  // step at 0 finds nothing lower.
  for (int i = 0; i < EFFECT_VOICES && chosen < 0; ++i) {
    int v = (_cursor + i) % EFFECT_VOICES;
    if (_priority[v] < priority) chosen = v;
  }
  if (chosen < 0) return;
  _cursor = (chosen + 1) % EFFECT_VOICES;
  _priority[chosen] = priority;
  AudioStreamPlayer* voice = _core.effect_player(chosen);
  voice->stop();
  voice->set_stream(sound);
  voice->set_pitch_scale(1.0f);
  voice->set_volume_db(level_db);
  voice->play();
}

void AudioDirectorEffects::play_click() {
  play_effect(alternate("ui_click"), BuiltIn::CLICK, -4.5f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_arrow() {
  play_effect(alternate("ui_arrow"), BuiltIn::ARROW, -4.0f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_pickup(const std::string& kind) {
  play_effect(pickup_recording(kind), BuiltIn::CHIME, -2.5f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_trap() {
  play_effect("trap.wav", BuiltIn::CLICK, -3.5f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_collision() {
  play_effect("collision.wav", BuiltIn::ARROW, -3.5f, PRIORITY_URGENT);
}

void AudioDirectorEffects::play_checkpoint() {
  play_effect("checkpoint.wav", BuiltIn::CHIME, -2.5f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_launch() {
  play_effect("ir_launch.wav", BuiltIn::CLICK, -4.5f, PRIORITY_NORMAL);
}

void AudioDirectorEffects::play_step(bool turning) {
  if (turning) {
    play_effect(alternate("corner"), BuiltIn::CLICK, -5.0f, PRIORITY_STEP);
  } else {
    play_effect(alternate("step_roll"), BuiltIn::CLICK, -7.0f, PRIORITY_STEP);
  }
}

void AudioDirectorEffects::play_delivery_complete() {
  play_effect("victory.wav", BuiltIn::CHIME, -2.0f, PRIORITY_END);
}

void AudioDirectorEffects::play_delivery_failed() {
  play_effect("failure.wav", BuiltIn::ARROW, -3.0f, PRIORITY_END);
}

void AudioDirectorEffects::play_cue(const std::string& cue) {
  const NamedCue* entry = find_cue(cue);
  if (!entry) return;
  double now = _core.now_ms();
  auto it = _recent_cue_ms.find(cue);
  double last = it == _recent_cue_ms.end() ? NEVER_PLAYED_MS : it->second;
  if (now - last < CUE_REPEAT_MS) return;
  // Stamped only when the cue is accepted, so refused repeats do not extend the wait: accepted at
  // 1000 ms, refused at 1100, accepted again at 1130.
  _recent_cue_ms[cue] = now;
  if (entry->ducks_music) _music.duck_music();
  std::string recording = cue == "editor_place" ? alternate("editor_place") : cue + ".wav";
  play_effect(recording, BuiltIn::CLICK, entry->level_db, entry->priority);
}

void AudioDirectorEffects::set_engine_active(bool active) {
  if (active == _engine_requested) return;
  _engine_requested = active;
  // The fade-out ends in a callback that stops the player. Killing it first keeps a quick
  // off-and-on from silencing the engine that was just asked for again.
  if (_engine_fade) _engine_fade->kill();
  _engine_fade.reset();
  if (active) {
    if (_core.web_gesture_pending()) return;
    start_engine();
    return;
  }
  AudioStreamPlayer* engine = _core.engine_player();
  if (!engine || !engine->is_playing() || !_core.owner().tree()) return;
  _engine_fade = _music.new_tween();
  _engine_fade
      ->tween_property<float>([engine] { return engine->volume_db(); },
                              [engine](const float& v) { engine->set_volume_db(v); },
                              SILENT_MUSIC_DB, ENGINE_OUT)
      .set_trans(TransitionType::SINE)
      .set_ease(EaseType::IN);
  _engine_fade->tween_callback([engine] { engine->stop(); });
}

void AudioDirectorEffects::start_engine() {
  AudioStreamPlayer* engine = _core.engine_player();
  if (!engine || !_core.owner().tree()) return;
  // An engine still fading out keeps its stream and position and rises from its present level;
  // only a stopped one is loaded and started from silence.
  if (!engine->is_playing()) {
    auto sound = _core.cached_sound("engine_loop.wav", BuiltIn::ENGINE);
    engine->set_stream(sound ? sound->looping_copy() : nullptr);
    engine->set_volume_db(SILENT_MUSIC_DB);
    engine->play();
  }
  _engine_fade = _music.new_tween();
  _engine_fade
      ->tween_property<float>([engine] { return engine->volume_db(); },
                              [engine](const float& v) { engine->set_volume_db(v); }, ENGINE_ON_DB,
                              ENGINE_IN)
      .set_trans(TransitionType::SINE)
      .set_ease(EaseType::OUT);
}

void AudioDirectorEffects::on_web_unlocked() {
  if (_engine_requested) start_engine();
}

// The fades hold a raw pointer to the engine player, so they must end before that player goes
// away.
void AudioDirectorEffects::stop_fades() {
  if (_engine_fade) _engine_fade->kill();
  _engine_fade.reset();
}

}  // namespace velmor
