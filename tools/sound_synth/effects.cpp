/*
 * Synthesises the game's effects and ambiences in mono, from a table that maps each name to a
 * recipe. A recipe allocates a one-shot or wrapping buffer, adds layers of gliding tones, filtered
 * noise and instrument notes into it, and hands it to finish, which sets the final level. Layer
 * amplitudes therefore only set the balance inside one sound. Noise comes from fixed seeds, so a
 * recipe repeats the same draws each time. The loops run their filters over the material twice, so
 * that the end leads into the start.
 */
#include "effects.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "instruments.h"

namespace velmor::synth {

namespace {

using I = Instrument;

// ---- small building blocks, all mono

void glide(Buffer& b, double start, double dur, double from_hz, double to_hz, double amp,
           double attack, double decay, Wave w = Wave::SINE) {
  // The pitch moves by equal ratios, not equal steps in Hz, which the ear hears as an even slide:
  // 300 to 620 Hz passes about 431 Hz halfway. Both frequencies must be above zero. The oscillator
  // is fed a frequency per sample and keeps its own phase, so the slide has no jumps.
  Osc o;
  int64_t first = static_cast<int64_t>(start * RATE);
  int64_t n = static_cast<int64_t>(dur * RATE);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double hz = from_hz * std::pow(to_hz / from_hz, t / dur);
    b.add_mono(first + i,
               o.next(w, hz) * amp * env_ad(t, attack, decay) * env_release(t, dur, 0.01));
  }
}

// The filter is taken by value, so each burst works on its own copy of the filter state. Layers in
// one sound use different seeds; with equal seeds they would be the same noise filtered twice.
void burst(Buffer& b, double start, double dur, Biquad filter, double amp, double attack,
           double decay, uint64_t seed) {
  Rng rng(seed);
  int64_t first = static_cast<int64_t>(start * RATE);
  int64_t n = static_cast<int64_t>(dur * RATE);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    b.add_mono(first + i, filter.process(rng.noise()) * amp * env_ad(t, attack, decay) *
                              env_release(t, dur, 0.01));
  }
}

// A band of noise whose centre moves from one frequency to another (whooshes, squeals).
void sweep(Buffer& b, double start, double dur, double from_hz, double to_hz, double q, double amp,
           uint64_t seed) {
  Rng rng(seed);
  int64_t first = static_cast<int64_t>(start * RATE);
  int64_t n = static_cast<int64_t>(dur * RATE);
  Biquad f = Biquad::bandpass(from_hz, q);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    // New coefficients are computed only every 64 samples to save work. The new filter takes over
    // the old one's state, because starting from an empty state would click at each change.
    if (i % 64 == 0) {
      Biquad next = Biquad::bandpass(from_hz * std::pow(to_hz / from_hz, t / dur), q);
      f = next.with_state_of(f);
    }
    // The squared sine is zero at both ends and 1 in the middle, so a sweep needs no attack or
    // release; a quarter of the way in it is 0.5.
    double env = std::sin(PI * t / dur);
    b.add_mono(first + i, f.process(rng.noise()) * amp * env * env);
  }
}

// A sine whose pitch drops faster than its loudness, which gives the knock at the front. With 140
// to 48 Hz and a decay of 0.12 s, the pitch is near 82 Hz after 36 ms.
void thump(Buffer& b, double start, double from_hz, double to_hz, double amp, double decay) {
  double phase = 0;
  int64_t first = static_cast<int64_t>(start * RATE);
  // Six decay times bring the level down to about 0.0025, so the cut at the end is not heard.
  int64_t n = static_cast<int64_t>(decay * 6 * RATE);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double hz = to_hz + (from_hz - to_hz) * std::exp(-t / (decay * 0.3));
    // Phase is summed from the current frequency. Multiplying a changing frequency by t would bend
    // the pitch wrongly.
    phase += hz / RATE;
    b.add_mono(first + i,
               wave(Wave::SINE, phase) * amp * std::exp(-t / decay) * std::min(1.0, t / 0.0008));
  }
}

void note(Buffer& b, I voice, double start, double len, double midi, double vel,
          uint64_t seed = 1) {
  // The seed only matters to the voices that use noise: pluck, flute and the drums.
  play_note(b, voice, start, len, midi_hz(midi), vel, 0.0, seed);
}

// The last argument sets the buffer's wrap flag, which finish reads to decide whether the edges
// may be faded.
Buffer shot(double seconds) { return Buffer(1, static_cast<int64_t>(seconds * RATE), false); }
Buffer loop(double seconds) { return Buffer(1, static_cast<int64_t>(seconds * RATE), true); }

// Loud enough to read over the music, never clipped; one-shots fade at their edges.
Buffer finish(Buffer b, double peak = 0.7, double reverb_wet = 0.0) {
  // Reverb comes first so that its tail is faded too, and normalize comes last because both
  // earlier steps change the peak. A 2.4 s sound fades over 0.3 s, while a 0.09 s click gets the
  // 20 ms minimum instead of 11 ms. A wrapping buffer is not faded, as that would leave a dip at
  // the seam.
  if (reverb_wet > 0) reverb(b, reverb_wet, 0.7, 0.4);
  // The last eighth (at least 20 ms) fades on a curve, so no tail is cut short.
  if (!b.wrap) edge_fades(b, 0.0005, std::max(0.02, 0.125 * b.frames() / RATE));
  normalize(b, peak);
  return b;
}

// ---- the effects

Buffer click(double hz) {
  // Everything scales with hz: at 1300 the body falls from 2080 to 1300 Hz, under a noise tick
  // centred on 2860 Hz.
  Buffer b = shot(0.09);
  thump(b, 0, hz * 1.6, hz, 0.8, 0.012);
  burst(b, 0, 0.02, Biquad::bandpass(hz * 2.2, 1.5), 0.35, 0.0005, 0.004, 3);
  return finish(b, 0.6);
}

// The glide climbs five semitones into the note, so 81 starts at 76 (659 to 880 Hz). The marimba
// enters after 12 ms, while the glide is still rising.
Buffer arrow(double midi) {
  Buffer b = shot(0.32);
  glide(b, 0, 0.07, midi_hz(midi - 5), midi_hz(midi), 0.35, 0.004, 0.03);
  note(b, I::MARIMBA, 0.012, 0.2, midi, 0.8);
  return finish(b, 0.6, 0.15);
}

// The offset of 7 on the seed keeps the second burst's noise different from the first, and the two
// step recipes use 31 and 32 so that their noise differs as well.
Buffer step(double lp_hz, double body_hz, uint64_t seed) {
  Buffer b = shot(0.14);
  burst(b, 0, 0.1, Biquad::lowpass(lp_hz), 0.8, 0.003, 0.03, seed);
  thump(b, 0, body_hz * 1.5, body_hz, 0.6, 0.03);
  burst(b, 0, 0.03, Biquad::bandpass(1700, 2.0), 0.35, 0.0005, 0.006, seed + 7);  // the tread
  return finish(b, 0.5);
}

// The band rises by 15 percent, from 1800 to 2070 Hz for example, over a short low rumble.
Buffer corner(double chirp_hz, uint64_t seed) {
  Buffer b = shot(0.2);
  sweep(b, 0, 0.12, chirp_hz, chirp_hz * 1.15, 5, 1.4, seed);
  burst(b, 0, 0.08, Biquad::lowpass(320), 0.6, 0.003, 0.03, seed + 1);
  return finish(b, 0.5);
}

// Starts one note every gap seconds. Four notes at 0.09 s start at 0, 0.09, 0.18 and 0.27 s, so
// seconds must leave room for the last one to ring. The seed grows with each note so that plucks
// do not all start from the same noise.
Buffer chord_notes(I voice, std::initializer_list<double> notes, double gap, double len,
                   double seconds, double wet, double vel = 0.7) {
  Buffer b = shot(seconds);
  double t = 0;
  uint64_t seed = 5;
  for (double n : notes) {
    note(b, voice, t, len, n, vel, seed++);
    t += gap;
  }
  return finish(b, 0.68, wet);
}

Buffer engine_loop() {
  // Exactly 90 firing cycles of 56.25 Hz, so the loop closes on a whole cycle. The growl
  // around 300 Hz carries the engine on small speakers that cannot play its fundamental.
  Buffer b = loop(1.6);
  Rng rng(91);
  int64_t n = b.frames();
  Biquad body = Biquad::lowpass(900, 0.9);
  Biquad growl = Biquad::bandpass(320, 1.2);
  Biquad air = Biquad::bandpass(1400, 1.0);
  // The noise is drawn once and stored, because both passes must hear the same samples. Fresh
  // noise in the second pass would leave the filters in a state that does not match the seam.
  std::vector<double> noise(n);
  for (auto& v : noise) v = rng.noise();
  // The first pass only warms up the filters. The second starts with the state left by the last
  // sample of the loop and is the one that is kept, so sample 0 follows on from the end.
  for (int pass = 0; pass < 2; ++pass) {
    for (int64_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / RATE;
      double cyc = t * 56.25;
      // The sixth power narrows the cosine to a short pulse on each firing: 1 at the start of a
      // cycle and about 0.016 a quarter of a cycle later.
      double pulse = std::pow(0.5 + 0.5 * std::cos(2 * PI * cyc), 6.0);
      double hum = wave(Wave::SAW, cyc) * 0.4 + wave(Wave::SINE, cyc * 2) * 0.3 + pulse * 0.8;
      double rumble = 1.0 + 0.12 * std::sin(2 * PI * t * 2.5);  // 4 slow swells per loop
      // Partials 4 to 8 beat with each firing: the growl.
      double partials = wave(Wave::SINE, cyc * 4) + 0.8 * wave(Wave::SINE, cyc * 5) +
                        0.6 * wave(Wave::SINE, cyc * 6) + 0.4 * wave(Wave::SINE, cyc * 8);
      // The pulse also scales the growl and the air noise, so both throb with the firing instead
      // of lying on top as a steady tone or hiss.
      double v = body.process(hum * rumble) * 0.6 +
                 growl.process(partials * (0.3 + pulse) * rumble) * 1.2 +
                 air.process(noise[i]) * 0.08 * (0.6 + pulse);
      if (pass == 1) b.data[i] = static_cast<float>(v);
    }
  }
  return finish(b, 0.55);
}

// The run of three notes plays first, at 0, 0.11 and 0.22 s. The held chord and bass answer at
// 0.32 s, and the high bell tops them at 0.36 s. Each pluck doubles its bell an octave lower.
Buffer fanfare() {
  Buffer b = shot(2.4);
  for (double n : {60.0, 64.0, 67.0, 71.0}) note(b, I::EPIANO, 0.32, 1.7, n, 0.35);
  note(b, I::BASS, 0.32, 1.6, 36, 0.6);
  double t = 0;
  for (double n : {72.0, 76.0, 79.0}) {
    note(b, I::BELL, t, 0.3, n, 0.6);
    note(b, I::PLUCK, t, 0.3, n - 12, 0.5, 7);
    t += 0.11;
  }
  note(b, I::BELL, 0.36, 1.0, 84, 0.7);
  return finish(b, 0.72, 0.3);
}

// The falling notes start at 0, 0.26 and 0.52 s, and the pad chord enters exactly with the last
// one. The flute doubles the piano an octave higher.
Buffer failure() {
  Buffer b = shot(1.6);
  double t = 0;
  for (double n : {67.0, 64.0, 60.0}) {
    note(b, I::EPIANO, t, 0.42, n, 0.5);
    note(b, I::FLUTE, t, 0.4, n + 12, 0.25, 3);
    t += 0.26;
  }
  for (double n : {57.0, 60.0, 64.0}) note(b, I::PAD, 0.52, 0.7, n, 0.25);
  return finish(b, 0.62, 0.3);
}

// The layers start a few milliseconds apart, with the low thump first and the crunch and ring just
// behind it.
Buffer collision() {
  Buffer b = shot(0.7);
  thump(b, 0, 140, 48, 1.0, 0.12);
  burst(b, 0.004, 0.3, Biquad::bandpass(900, 0.9), 0.7, 0.002, 0.07, 17);
  burst(b, 0.01, 0.2, Biquad::bandpass(2600, 3), 0.25, 0.001, 0.05, 18);
  glide(b, 0.01, 0.5, 2310, 2290, 0.06, 0.001, 0.1);  // a small metallic ring
  return finish(b, 0.66, 0.12);
}

Buffer ambience(const std::string& kind) {
  // Built at the full rate; the writer halves it (nothing above 10 kHz matters here).
  Buffer b = loop(8.0);
  // Each kind has its own seed, so the beds do not share noise. A kind that matches no name still
  // gets the quiet bed of the last branch, without any events.
  Rng rng(kind == "city" ? 101 : kind == "wind" ? 103 : 107);
  int64_t n = b.frames();
  std::vector<double> white(n), white2(n);
  for (auto& v : white) v = rng.noise();
  for (auto& v : white2) v = rng.noise();
  // Taken from the real frame count, so the swells below complete exactly 2 and 3 cycles even if
  // the length was rounded down.
  double total = static_cast<double>(n) / RATE;
  Biquad low = Biquad::lowpass(kind == "city" ? 260 : 500, 0.7);
  Biquad mid = Biquad::bandpass(kind == "city" ? 700 : 1100, kind == "city" ? 0.8 : 0.6);
  for (int pass = 0; pass < 2; ++pass) {
    for (int64_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / RATE;
      // Swells with a whole number of cycles per loop, so the seam cannot be heard.
      double s1 = 0.5 + 0.5 * std::sin(2 * PI * t * 2 / total);
      double s2 = 0.5 + 0.5 * std::sin(2 * PI * t * 3 / total + 1.3);
      double v;
      if (kind == "city") {
        v = low.process(white[i]) * (0.9 + 0.3 * s1) + mid.process(white2[i]) * 0.12 * s2;
      } else if (kind == "wind") {
        // The upper band is scaled by both swells, so a gust whistles only when the two rise
        // together.
        v = low.process(white[i]) * 0.5 * (0.5 + s1) + mid.process(white2[i]) * 0.5 * s2 * s1;
      } else {
        v = low.process(white[i]) * 0.25 * (0.6 + 0.4 * s1);
      }
      if (pass == 1) b.data[i] = static_cast<float>(v);
    }
  }
  // The events are added after both passes because the passes assign samples. Anything mixed in
  // earlier would be overwritten.
  if (kind == "city") {
    // Distant cars passing, and a far bicycle bell.
    for (double at : {0.6, 3.4, 5.9}) sweep(b, at, 2.2, 380, 300, 1.2, 0.5, rng.next());
    note(b, I::BELL, 4.6, 0.2, 88, 0.05);
    note(b, I::BELL, 4.75, 0.2, 88, 0.04);
  } else if (kind == "country") {
    // Birds: quick rising chirps in little phrases; a cricket's pulses.
    for (double at : {0.4, 2.7, 5.1, 6.6}) {
      for (int k = 0; k < 3; ++k) {
        // Each chirp draws its own pitch and rises by 35 percent: a draw of 0.5 gives 3750 Hz
        // rising to about 5063 Hz.
        double hz = 3000 + rng.uniform() * 1500;
        glide(b, at + k * 0.11, 0.07, hz, hz * 1.35, 0.06, 0.01, 0.03);
      }
    }
    for (int k = 0; k < 28; ++k) {
      // The integer division adds half a second after every seven pulses. Pulse 6 falls at 1.76 s
      // and pulse 7 at 2.32 s, which makes four groups.
      double at = 1.4 + k * 0.06 + (k / 7) * 0.5;
      glide(b, at, 0.03, 4600, 4500, 0.025, 0.004, 0.01);
    }
  }
  return finish(b, 0.5);
}

using Recipe = std::function<Buffer()>;

// Built on the first call and then shared by reference. A new looping sound needs an entry here
// and a name that effect_loops recognises.
const std::map<std::string, Recipe>& recipes() {
  static const std::map<std::string, Recipe> table = {
      {"ui_click", [] { return click(1300); }},
      {"ui_click_alt", [] { return click(1180); }},
      {"ui_arrow", [] { return arrow(81); }},
      {"ui_arrow_alt", [] { return arrow(83); }},
      {"ui_back",
       [] {
         return chord_notes(I::MARIMBA, {79, 74}, 0.07, 0.2, 0.5, 0.15);
       }},
      {"ir_launch",
       [] {
         Buffer b = shot(1.0);
         sweep(b, 0, 0.4, 400, 3200, 1.4, 0.9, 21);
         // The chord enters at 0.3 s, before the sweep ends at 0.4 s, so the whoosh runs into it.
         for (double n : {67.0, 71.0, 74.0, 79.0}) note(b, I::PLUCK, 0.3, 0.4, n, 0.45, 22);
         note(b, I::BELL, 0.32, 0.4, 86, 0.35);
         return finish(b, 0.7, 0.2);
       }},
      {"step_roll", [] { return step(300, 90, 31); }},
      {"step_roll_alt", [] { return step(260, 100, 32); }},
      {"corner", [] { return corner(1800, 33); }},
      {"corner_alt", [] { return corner(2100, 34); }},
      {"trap",
       [] {
         Buffer b = shot(0.6);
         glide(b, 0, 0.45, 460, 150, 0.6, 0.005, 0.2, Wave::TRIANGLE);
         thump(b, 0.02, 200, 70, 0.7, 0.06);
         return finish(b, 0.66, 0.1);
       }},
      {"editor_place", [] { return chord_notes(I::MARIMBA, {67}, 0, 0.2, 0.45, 0.1, 0.9); }},
      {"editor_place_alt", [] { return chord_notes(I::MARIMBA, {69}, 0, 0.2, 0.45, 0.1, 0.9); }},
      {"editor_remove",
       [] {
         Buffer b = shot(0.3);
         glide(b, 0, 0.14, 900, 300, 0.6, 0.003, 0.05);
         burst(b, 0, 0.06, Biquad::bandpass(1500, 1.2), 0.3, 0.001, 0.015, 41);
         return finish(b, 0.6);
       }},
      {"engine_loop", engine_loop},
      {"pickup_chime",
       [] {
         return chord_notes(I::BELL, {88, 95}, 0.085, 0.3, 1.0, 0.2);
       }},
      {"pickup_fuel",
       [] {
         Buffer b = shot(0.9);
         glide(b, 0, 0.09, 300, 620, 0.5, 0.005, 0.04);
         glide(b, 0.1, 0.09, 360, 740, 0.5, 0.005, 0.04);
         note(b, I::BELL, 0.2, 0.3, 91, 0.6);
         return finish(b, 0.66, 0.2);
       }},
      {"pickup_clock",
       [] {
         Buffer b = shot(0.9);
         // The rim voice has a fixed length and pitch, so the 0.05 and the 0 Hz have no effect
         // here. The seeds make the two ticks differ slightly.
         play_note(b, I::RIM, 0, 0.05, 0, 0.8, 0, 51);
         play_note(b, I::RIM, 0.13, 0.05, 0, 0.6, 0, 52);
         note(b, I::BELL, 0.26, 0.3, 93, 0.6);
         return finish(b, 0.66, 0.2);
       }},
      {"pickup_shield",
       [] {
         return chord_notes(I::BELL, {84, 88, 91, 96}, 0.05, 0.3, 1.2, 0.35, 0.55);
       }},
      {"pickup_pass",
       [] {
         Buffer b = shot(0.9);
         sweep(b, 0, 0.35, 800, 4200, 2, 0.7, 61);
         note(b, I::BELL, 0.25, 0.3, 91, 0.5);
         return finish(b, 0.64, 0.2);
       }},
      {"pickup_extra",
       [] {
         return chord_notes(I::MARIMBA, {84, 88, 91, 96}, 0.07, 0.25, 1.0, 0.2);
       }},
      {"pickup_multiplier",
       [] {
         return chord_notes(I::PLUCK, {79, 83, 86, 91, 95}, 0.05, 0.25, 1.0, 0.2);
       }},
      {"checkpoint",
       [] {
         return chord_notes(I::MARIMBA, {79, 83, 86, 91}, 0.09, 0.3, 1.2, 0.25);
       }},
      {"victory", fanfare},
      {"collision", collision},
      {"failure", failure},
      {"queue_rejected",
       [] {
         Buffer b = shot(0.32);
         glide(b, 0, 0.09, 230, 210, 0.5, 0.005, 0.05, Wave::SQUARE);
         glide(b, 0.12, 0.11, 200, 180, 0.5, 0.005, 0.05, Wave::SQUARE);
         // The low-pass softens the square waves' upper harmonics. It runs over the finished mix
         // and before finish, so the peak is set on the filtered sound.
         Buffer f = b;
         Biquad lp = Biquad::lowpass(1200);
         for (auto& v : f.data) v = static_cast<float>(lp.process(v));
         return finish(f, 0.55);
       }},
      {"queue_undo",
       [] {
         Buffer b = shot(0.2);
         glide(b, 0, 0.1, 1000, 600, 0.5, 0.003, 0.05);
         return finish(b, 0.55);
       }},
      {"queue_clear",
       [] {
         Buffer b = shot(0.6);
         sweep(b, 0, 0.3, 2500, 500, 1.5, 0.5, 71);
         double t = 0.05;
         for (double n : {84.0, 79.0, 76.0}) {
           note(b, I::MARIMBA, t, 0.2, n, 0.6);
           t += 0.07;
         }
         return finish(b, 0.6, 0.1);
       }},
      {"shield_block",
       [] {
         Buffer b = shot(0.9);
         thump(b, 0, 160, 70, 0.7, 0.06);
         note(b, I::BELL, 0.005, 0.3, 86, 0.8);
         note(b, I::BELL, 0.005, 0.3, 93, 0.4);
         return finish(b, 0.7, 0.2);
       }},
      {"pothole",
       [] {
         Buffer b = shot(0.4);
         thump(b, 0, 120, 55, 0.9, 0.07);
         burst(b, 0.03, 0.2, Biquad::bandpass(600, 1.0), 0.4, 0.002, 0.04, 81);
         return finish(b, 0.62);
       }},
      {"brake",
       [] {
         Buffer b = shot(0.5);
         sweep(b, 0, 0.42, 2500, 2200, 9, 2.0, 83);
         return finish(b, 0.5);
       }},
      {"fuel_low",
       [] {
         return chord_notes(I::MARIMBA, {81, 76, 81, 76}, 0.14, 0.2, 0.8, 0.1, 0.8);
       }},
      {"deadline_warning",
       [] {
         Buffer b = shot(0.7);
         // The gaps shrink from 0.2 to 0.14 s and then to 0.12 s before the marimba, so the ticks
         // seem to hurry.
         for (double at : {0.0, 0.2, 0.34}) play_note(b, I::RIM, at, 0.05, 0, 0.8, 0, 85);
         note(b, I::MARIMBA, 0.46, 0.2, 84, 0.7);
         return finish(b, 0.66);
       }},
      {"reward_offer",
       [] {
         return chord_notes(I::BELL, {84, 91, 88, 96, 93}, 0.06, 0.3, 1.2, 0.35, 0.5);
       }},
      {"reward_chosen",
       [] {
         Buffer b = shot(1.1);
         for (double n : {60.0, 64.0, 67.0, 72.0}) note(b, I::EPIANO, 0, 0.6, n, 0.4);
         note(b, I::BELL, 0.02, 0.4, 84, 0.5);
         return finish(b, 0.68, 0.25);
       }},
      {"parcel",
       [] {
         Buffer b = shot(0.7);
         burst(b, 0, 0.12, Biquad::lowpass(500), 0.8, 0.002, 0.03, 87);
         thump(b, 0, 180, 110, 0.6, 0.04);
         note(b, I::BELL, 0.1, 0.3, 88, 0.35);
         return finish(b, 0.64, 0.15);
       }},
      {"delivery",
       [] {
         return chord_notes(I::BELL, {88, 84}, 0.26, 0.5, 1.4, 0.3, 0.7);
       }},
      {"pause_resume",
       [] {
         return chord_notes(I::MARIMBA, {74, 79}, 0.06, 0.2, 0.45, 0.1, 0.7);
       }},
      {"record_best",
       [] {
         return chord_notes(I::PLUCK, {72, 76, 79, 84, 88}, 0.07, 0.4, 1.4, 0.3, 0.6);
       }},
      {"stage_tip",
       [] {
         Buffer b = shot(0.8);
         sweep(b, 0, 0.22, 1800, 4200, 1.2, 0.35, 89);
         note(b, I::BELL, 0.14, 0.3, 91, 0.4);
         return finish(b, 0.6, 0.25);
       }},
      {"replay_mark",
       [] {
         Buffer b = shot(0.35);
         glide(b, 0, 0.16, 1400, 420, 0.55, 0.003, 0.08, Wave::TRIANGLE);
         play_note(b, I::RIM, 0.17, 0.05, 0, 0.6, 0, 93);
         return finish(b, 0.58);
       }},
      {"tutorial_close",
       [] {
         return chord_notes(I::MARIMBA, {79, 72}, 0.08, 0.2, 0.5, 0.12, 0.7);
       }},
      {"door_stop",
       [] {
         Buffer b = shot(0.5);
         thump(b, 0, 110, 60, 0.9, 0.08);
         burst(b, 0, 0.05, Biquad::bandpass(1100, 2), 0.5, 0.001, 0.01, 95);
         return finish(b, 0.62, 0.12);
       }},
      {"traffic_horn",
       [] {
         Buffer b = shot(0.45);
         // Equal start and end frequencies make the glide a steady tone. The two saws lie about a
         // major third apart, and the 0.6 s decay outlasts the 0.38 s tone, so the horn is still
         // sounding when it is released.
         glide(b, 0, 0.38, 392, 392, 0.45, 0.01, 0.6, Wave::SAW);
         glide(b, 0, 0.38, 494, 494, 0.4, 0.01, 0.6, Wave::SAW);
         Biquad lp = Biquad::lowpass(1600);
         for (auto& v : b.data) v = static_cast<float>(lp.process(v));
         return finish(b, 0.55);
       }},
      {"ambience_city", [] { return ambience("city"); }},
      {"ambience_wind", [] { return ambience("wind"); }},
      {"ambience_country", [] { return ambience("country"); }},
  };
  return table;
}

}  // namespace

// The names come out in alphabetical order because the table is a std::map, and they carry no file
// extension.
std::vector<std::string> effect_names() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : recipes()) names.push_back(name);
  return names;
}

// The search is limited to position 0, so it tests for the prefix only. The answer must stay in
// step with the recipes that allocate with loop.
bool effect_loops(const std::string& name) {
  return name == "engine_loop" || name.rfind("ambience_", 0) == 0;
}

// Everything from the first dot on is dropped, so corner.wav finds corner; a name without a dot is
// used whole. An unknown name throws. Nothing is cached, so each call renders the sound again.
Buffer render_effect(const std::string& name) {
  auto it = recipes().find(name.substr(0, name.find('.')));
  if (it == recipes().end()) throw std::runtime_error("no effect " + name);
  return it->second();
}

}  // namespace velmor::synth
