/*
 * Renders a music loop from a table of styles. render_music looks up the style, sizes a wrapping
 * stereo buffer to whole bars, and has Song write chords, colour, bass and drums bar by bar, then
 * one melody across the loop. The parts agree in harmony because they read the same chord list and
 * scale. They also share one random generator for loudness, note seeds and melodic choices, so
 * adding, dropping or moving a single note changes what is drawn for the notes after it. Reverb,
 * brightening and peak scaling run last, on the finished mix.
 */
#include "music.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "instruments.h"

namespace velmor::synth {

namespace {

// Selects the rhythm that Song::comp plays; its positions count eighths, 0 to 7, in a bar of four
// beats.
enum class Comp { BOSSA, HALVES, OFFBEATS, ARPEGGIO, SUSTAIN };
enum class BassLine { BOSSA, ROOT_FIFTH, EIGHTHS, SYNCOPATED, WHOLE };
enum class Drums { NONE, SHAKER, LIGHT, POP, FOUR };

// The table fills this by position, so a field added or moved here must be matched in each entry.
// bars comes last with a default so that eight-bar styles can leave it out.
struct Style {
  int key;      // MIDI note of the tonic (around middle C)
  bool dorian;  // a light minor colour instead of major
  double bpm;
  std::vector<int> chords;  // one scale degree (0 = I) per bar, 8 bars
  Comp comp;
  Instrument comp_voice;
  Instrument lead_voice;
  Instrument colour_voice;  // arpeggio or counter-line; PAD for a sustained bed
  BassLine bass;
  Drums drums;
  // Delays the off-beats; see Song::at for the amount in seconds.
  double swing;  // 0 straight, up to about 0.2
  double wet;    // reverb
  uint64_t seed;
  int bars = 8;
};

// A function-local static is built once, on first use, and C++ guards that step against concurrent
// callers, so render jobs can share the table. Being a std::map, it also fixes the order in which
// music_names lists the styles.
const std::map<std::string, Style>& styles() {
  using I = Instrument;
  static const std::map<std::string, Style> table = {
      // Home: a sunny square, gentle bossa.
      {"menu_praca",
       {65,
        false,
        96,
        {0, 5, 1, 4, 0, 5, 3, 4},
        Comp::BOSSA,
        I::EPIANO,
        I::PLUCK,
        I::PAD,
        BassLine::BOSSA,
        Drums::LIGHT,
        0.08,
        0.30,
        11}},
      // Atlas and atelier: the workshop, marimba and a soft bed.
      {"menu_atelie",
       {60,
        false,
        84,
        {0, 3, 5, 4, 0, 3, 1, 4},
        Comp::ARPEGGIO,
        I::MARIMBA,
        I::BELL,
        I::PAD,
        BassLine::WHOLE,
        Drums::SHAKER,
        0.0,
        0.34,
        23}},
      {"cap1_rua",
       {67,
        false,
        112,
        {0, 3, 4, 0, 5, 3, 1, 4},
        Comp::HALVES,
        I::PLUCK,
        I::FLUTE,
        I::MARIMBA,
        BassLine::ROOT_FIFTH,
        Drums::POP,
        0.12,
        0.24,
        31}},
      {"cap1_correio",
       {62,
        false,
        118,
        {0, 4, 5, 3, 0, 4, 3, 4},
        Comp::OFFBEATS,
        I::EPIANO,
        I::BELL,
        I::MARIMBA,
        BassLine::EIGHTHS,
        Drums::LIGHT,
        0.1,
        0.22,
        37}},
      {"cap2_vias",
       {69,
        false,
        120,
        {0, 5, 3, 4, 0, 5, 3, 4},
        Comp::OFFBEATS,
        I::EPIANO,
        I::PLUCK,
        I::PLUCK,
        BassLine::EIGHTHS,
        Drums::POP,
        0.04,
        0.2,
        41}},
      {"cap2_retorno",
       {63,
        false,
        104,
        {3, 4, 2, 5, 1, 4, 0, 4},
        Comp::HALVES,
        I::EPIANO,
        I::FLUTE,
        I::PAD,
        BassLine::ROOT_FIFTH,
        Drums::LIGHT,
        0.14,
        0.3,
        43}},
      // Frost: sparkling bells over a still bed.
      {"cap3_geada",
       {62,
        false,
        90,
        {0, 4, 5, 3, 0, 4, 3, 4},
        Comp::SUSTAIN,
        I::PAD,
        I::BELL,
        I::BELL,
        BassLine::WHOLE,
        Drums::SHAKER,
        0.0,
        0.42,
        53}},
      {"cap3_luzes",
       {70,
        false,
        88,
        {0, 2, 3, 4, 5, 1, 3, 4},
        Comp::BOSSA,
        I::EPIANO,
        I::MARIMBA,
        I::PAD,
        BassLine::BOSSA,
        Drums::SHAKER,
        0.06,
        0.38,
        59}},
      // OneShot: focused, a touch of dorian colour.
      {"oneshot_ultima",
       {62,
        true,
        108,
        {0, 3, 0, 3, 6, 3, 0, 4},
        Comp::ARPEGGIO,
        I::PLUCK,
        I::EPIANO,
        I::PAD,
        BassLine::SYNCOPATED,
        Drums::LIGHT,
        0.05,
        0.26,
        61}},
      {"oneshot_margem",
       {64,
        true,
        114,
        {0, 6, 5, 3, 0, 6, 3, 4},
        Comp::ARPEGGIO,
        I::MARIMBA,
        I::FLUTE,
        I::PAD,
        BassLine::SYNCOPATED,
        Drums::POP,
        0.08,
        0.26,
        67}},
      {"infinito_bairros",
       {65,
        false,
        116,
        {0, 5, 1, 4, 2, 5, 1, 4},
        Comp::OFFBEATS,
        I::EPIANO,
        I::PLUCK,
        I::MARIMBA,
        BassLine::SYNCOPATED,
        Drums::POP,
        0.16,
        0.22,
        71}},
      {"sem_parar_freio",
       {67,
        false,
        126,
        {0, 4, 5, 3, 0, 4, 3, 4},
        Comp::ARPEGGIO,
        I::PLUCK,
        I::BELL,
        I::EPIANO,
        BassLine::EIGHTHS,
        Drums::FOUR,
        0.0,
        0.2,
        73}},
      // Built-in fallbacks: four bars each.
      {"menu_loop",
       {65,
        false,
        96,
        {0, 5, 3, 4},
        Comp::BOSSA,
        I::EPIANO,
        I::PLUCK,
        I::PAD,
        BassLine::BOSSA,
        Drums::SHAKER,
        0.08,
        0.28,
        83,
        4}},
      {"gameplay_loop",
       {67,
        false,
        112,
        {0, 3, 5, 4},
        Comp::HALVES,
        I::PLUCK,
        I::MARIMBA,
        I::PAD,
        BassLine::ROOT_FIFTH,
        Drums::LIGHT,
        0.1,
        0.24,
        89,
        4}},
  };
  return table;
}

// Semitones above the tonic for the seven scale degrees. DORIAN differs in two places: the third
// drops from 4 to 3 and the seventh from 11 to 10.
constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};

// Holds the state of one rendering. The style and the buffer are references and must outlive it;
// rng advances with each note played, so the order of calls matters.
struct Song {
  const Style& s;
  Buffer& out;
  Rng rng;
  double beat;  // seconds

  // Turns a scale degree, which may be negative or above 6, into a MIDI note. The octave is
  // rounded down rather than towards zero to keep the index d within 0 to 6: degree -1 gives
  // octave -1 and d = 6, so with a major key of 60 the result is 60 - 12 + 11 = 59.
  int scale_note(int degree) const {
    const int* scale = s.dorian ? DORIAN : MAJOR;
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    return s.key + octave * 12 + scale[d];
  }
  // The scale note nearest below-or-at a MIDI note (keeps walking lines in the key).
  int scale_note_near(int midi) const {
    const int* scale = s.dorian ? DORIAN : MAJOR;
    // Neighbouring scale notes are at most two semitones apart, so the search ends after one step
    // down at the latest. With a major key of 60, note 61 has pitch class 1, which is not in the
    // scale, and becomes 60.
    for (int down = 0; down < 12; ++down) {
      int pc = ((midi - down - s.key) % 12 + 12) % 12;
      for (int k = 0; k < 7; ++k) {
        if (scale[k] == pc) return midi - down;
      }
    }
    return midi;
  }
  // Seconds of an eighth-note step within a bar, with swing on the off-beats.
  double at(int bar, double eighth) const {
    // Only odd eighths are delayed, by swing / 4 of a beat. At 96 bpm a beat is 0.625 s, so bar 1,
    // eighth 3 with swing 0.08 falls at (4 + 3.04 * 0.5) * 0.625 = 3.45 s instead of 3.4375 s.
    double swing = (static_cast<int>(eighth) % 2 == 1) ? s.swing * 0.5 : 0.0;
    return (bar * 4 + (eighth + swing) * 0.5) * beat;
  }
  // Scales a loudness by a random factor from 0.9 up to 1.1, which uses up one draw.
  double human(double v) { return v * (0.9 + 0.2 * rng.uniform()); }
  // Mind the units: start is in seconds, as at() returns it, while the length is in beats. Each
  // note takes two draws, one for loudness and one for its seed.
  void note(Instrument i, double start, double beats, int midi, double vel, double pan) {
    play_note(out, i, start, beats * beat, midi_hz(midi), human(vel), pan, rng.next());
  }

  // The chord of a bar as MIDI notes close to middle C (root, third, fifth, seventh).
  std::vector<int> chord(int degree) const {
    // Every second scale degree gives stacked thirds, and each note is then folded by octaves into
    // 55 to 71. With a major key of 60, degree 4 yields 67, 71, 74, 77, which fold to 67, 71, 62,
    // 65.
    std::vector<int> notes;
    for (int k = 0; k < 4; ++k) {
      int n = scale_note(degree + 2 * k);
      while (n > 71) n -= 12;
      while (n < 55) n += 12;
      notes.push_back(n);
    }
    // Folding breaks the pitch order, and callers take index 0 as the lowest note. After sorting,
    // that is not necessarily the root: in the example above it is 62.
    std::sort(notes.begin(), notes.end());
    return notes;
  }

  void comp(int bar, int degree) {
    auto notes = chord(degree);
    Instrument v = s.comp_voice;
    auto hit = [&](double eighth, double beats, double vel) {
      // The fourth note trails the first by 36 ms on a plucked voice and by 9 ms on others, while
      // the pan moves from -0.25 to 0.2.
      for (size_t k = 0; k < notes.size(); ++k) {
        // A little strum: lower strings first.
        double strum = v == Instrument::PLUCK ? k * 0.012 : k * 0.003;
        note(v, at(bar, eighth) + strum, beats, notes[k], vel, -0.25 + 0.15 * k);
      }
    };
    switch (s.comp) {
      case Comp::BOSSA:
        // Positions are eighths but lengths are beats: the next hit comes three eighths, or 1.5
        // beats, later, so 1.4 leaves a short gap.
        hit(0, 1.4, 0.24);
        hit(3, 1.4, 0.2);
        hit(6, 0.95, 0.18);
        break;
      case Comp::HALVES:
        // Held to the bar line (or to a push on the last eighth), so bars join without a gap.
        hit(0, 1.9, 0.24);
        hit(4, bar % 2 == 1 ? 1.4 : 1.95, 0.2);
        if (bar % 2 == 1) hit(7, 0.5, 0.14);
        break;
      case Comp::OFFBEATS:
        for (int e = 1; e < 8; e += 2) hit(e, 0.35, e == 1 ? 0.22 : 0.18);
        break;
      case Comp::ARPEGGIO:
        // Runs up the chord, back down and up again, one note per eighth. A length of 0.55 beats
        // slightly overlaps the next note, 0.5 beats on, and higher chord notes sit further right.
        for (int e = 0; e < 8; ++e) {
          static const int ORDER[8] = {0, 1, 2, 3, 2, 1, 2, 3};
          int n = notes[ORDER[e]] + (e >= 4 && ORDER[e] == 3 ? 0 : 0);
          note(v, at(bar, e), 0.55, n, e % 2 == 0 ? 0.26 : 0.18, -0.3 + 0.2 * ORDER[e]);
        }
        break;
      case Comp::SUSTAIN:
        hit(0, 3.8, 0.3);
        break;
    }
  }

  // Has two behaviours, chosen by the voice: a PAD holds the chord through the whole bar, while
  // other voices play a short figure in its second half.
  void colour(int bar, int degree) {
    auto notes = chord(degree);
    Instrument v = s.colour_voice;
    if (v == Instrument::PAD) {
      for (size_t k = 0; k < notes.size(); ++k) {
        // The lowest note drops an octave to widen the bed, and alternate notes go to opposite
        // sides. Four beats fill the bar, so each chord lasts until the next begins.
        note(v, at(bar, 0), 4.0, notes[k] - (k == 0 ? 12 : 0), 0.07, k % 2 ? 0.5 : -0.5);
      }
      return;
    }
    // A sparkling figure an octave up on the second half of the bar.
    for (int e = 4; e < 8; ++e) {
      // Adding the bar number rotates the figure: bar 0 starts on the lowest chord note, bar 1 on
      // the second.
      int n = notes[(e + bar) % 4] + 12;
      note(v, at(bar, e), 0.4, n, e == 4 ? 0.13 : 0.09, 0.55 - 0.1 * e);
    }
  }

  // Places the root between MIDI 38 and 50 whatever the key, with the fifth 6 or 7 semitones above
  // it, then plays the style's pattern.
  void bass(int bar, int degree) {
    int root = scale_note(degree) - 24;
    while (root < 38) root += 12;
    while (root > 50) root -= 12;
    int fifth = scale_note(degree + 4) - 24;
    while (fifth < root) fifth += 12;
    while (fifth > root + 9) fifth -= 12;
    Instrument b = Instrument::BASS;
    double v = 0.32;
    // The last eighth of a bar walks a step towards the next bar's root.
    int next_root = scale_note(s.chords[(bar + 1) % s.chords.size()]) - 24;
    while (next_root < root - 6) next_root += 12;
    while (next_root > root + 6) next_root -= 12;
    // The next root has been folded to within six semitones of this one, and the chord index
    // wraps, so the last bar leads into the first. In gameplay_loop the first root is 43 and the
    // next 48, so the approach is 47, which is already in the scale. A repeated root is approached
    // from its octave. Only BOSSA and ROOT_FIFTH use this note.
    int approach = next_root == root
                       ? root + 12
                       : scale_note_near(next_root > root ? next_root - 1 : next_root + 1);
    switch (s.bass) {
      case BassLine::BOSSA:
        note(b, at(bar, 0), 1.4, root, v, 0);
        note(b, at(bar, 3), 0.45, fifth, v * 0.8, 0);
        note(b, at(bar, 4), 1.4, fifth, v * 0.85, 0);
        note(b, at(bar, 7), 0.45, approach, v * 0.8, 0);
        break;
      case BassLine::ROOT_FIFTH:
        note(b, at(bar, 0), 1.8, root, v, 0);
        note(b, at(bar, 4), 1.3, fifth, v * 0.85, 0);
        note(b, at(bar, 7), 0.4, approach, v * 0.6, 0);
        break;
      case BassLine::EIGHTHS:
        for (int e = 0; e < 8; ++e) {
          // Six repeated roots, then the fifth and the upper octave, lift the end of the bar.
          int n = e == 6 ? fifth : (e == 7 ? root + 12 : root);
          note(b, at(bar, e), 0.42, n, e % 2 == 0 ? v : v * 0.7, 0);
        }
        break;
      case BassLine::SYNCOPATED:
        note(b, at(bar, 0), 0.9, root, v, 0);
        note(b, at(bar, 3), 0.45, root, v * 0.8, 0);
        note(b, at(bar, 5), 0.45, fifth, v * 0.8, 0);
        note(b, at(bar, 6), 0.9, root + 12, v * 0.7, 0);
        break;
      case BassLine::WHOLE:
        note(b, at(bar, 0), 3.6, root, v * 0.85, 0);
        break;
    }
  }

  void drums(int bar) {
    using I = Instrument;
    auto sixteenth = [&](int k) {
      // k counts sixteenths from 0 to 15. Only k = 2, 6, 10 and 14, the off-beat eighths, are
      // delayed; odd sixteenths stay straight.
      return (bar * 4 + k * 0.25 + ((k % 4 == 2) ? s.swing * 0.125 : 0.0)) * beat;
    };
    auto hit = [&](I kind, double t, double vel, double pan) {
      // Drum hits have no pitch, so hz is passed as 0; they still take two draws each, like notes.
      play_note(out, kind, t, 0.1, 0, human(vel), pan, rng.next());
    };
    // A little fill on the last bar leads back to the top of the loop.
    bool fill = bar == s.bars - 1 &&
                (s.drums == Drums::LIGHT || s.drums == Drums::POP || s.drums == Drums::FOUR);
    if (fill) {
      // The fill grows over the last beat, from 0.08 to 0.17 before random variation, and sounds
      // on top of the normal pattern below.
      for (int k = 12; k < 16; ++k) hit(I::BRUSH, sixteenth(k), 0.08 + 0.03 * (k - 12), -0.2);
    }
    switch (s.drums) {
      case Drums::NONE:
        break;
      case Drums::SHAKER:
        for (int k = 0; k < 16; k += 2)
          hit(I::SHAKER, sixteenth(k), k % 4 == 0 ? 0.08 : 0.13, 0.35);
        break;
      case Drums::LIGHT:
        for (int k = 0; k < 16; ++k) hit(I::SHAKER, sixteenth(k), k % 2 ? 0.08 : 0.14, 0.35);
        for (int k : {0, 10}) hit(I::KICK, sixteenth(k), 0.3, 0);
        for (int k : {3, 6, 12}) hit(I::RIM, sixteenth(k), 0.12, -0.3);
        break;
      case Drums::POP:
        for (int k = 0; k < 16; k += 2) hit(I::HAT, sixteenth(k), k % 4 == 0 ? 0.11 : 0.16, 0.3);
        // The kick on sixteenth 7 is a softer pick-up into the one on 8, the third beat.
        for (int k : {0, 7, 8}) hit(I::KICK, sixteenth(k), k == 7 ? 0.22 : 0.34, 0);
        for (int k : {4, 12}) hit(I::CLAP, sixteenth(k), 0.16, -0.1);
        if (bar % 2 == 1) hit(I::BRUSH, sixteenth(14), 0.1, 0.1);
        break;
      case Drums::FOUR:
        // Kicks land on all four beats and hats halfway between them, with claps on beats two and
        // four.
        for (int k = 0; k < 16; k += 4) hit(I::KICK, sixteenth(k), 0.32, 0);
        for (int k = 2; k < 16; k += 4) hit(I::HAT, sixteenth(k), 0.17, 0.3);
        for (int k : {4, 12}) hit(I::CLAP, sixteenth(k), 0.15, -0.1);
        for (int k = 1; k < 16; k += 2) hit(I::SHAKER, sixteenth(k), 0.07, -0.4);
        break;
    }
  }

  // A singable line in two-bar phrases: A, A' (the same rhythm over the next chords), B, and A
  // again closing on the tonic so the loop comes round home.
  void melody() {
    // Each pair is a start and a length, both in eighths, counted over a two-bar phrase from 0 to
    // 15. Starts must stay below 16, or the note would move into the next phrase.
    static const std::vector<std::vector<std::pair<double, double>>> RHYTHMS = {
        {{0, 1.5}, {3, 1}, {4, 2}, {8, 1}, {9, 1}, {10, 2}, {12, 3}},
        {{1, 1}, {2, 2}, {4, 1}, {5, 2.5}, {9, 1}, {10, 1}, {11, 1}, {12, 4}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 3}, {8, 1.5}, {10, 1}, {11, 1}, {12, 3}},
        {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {8, 2}, {10, 2}, {12, 3}},
    };
    int phrases = s.bars / 2;
    int base = 7;  // scale degree of the lead's home, one octave above the key
    std::vector<int> motif;
    const auto& rhythm_a = RHYTHMS[rng.below(4)];
    const auto& rhythm_b = RHYTHMS[rng.below(4)];
    int degree = base + 2;
    for (int p = 0; p < phrases; ++p) {
      // Only loops of eight bars or more have a B part; a four-bar loop has two phrases, the motif
      // and its closing echo.
      bool b_part = phrases >= 4 && p == 2;
      const auto& rhythm = b_part ? rhythm_b : rhythm_a;
      bool last = p == phrases - 1;
      for (size_t k = 0; k < rhythm.size(); ++k) {
        auto [eighth, len] = rhythm[k];
        // Splits the phrase position into bar and eighth: in phrase 1, eighth 10 becomes bar 3,
        // eighth 2.
        int bar = p * 2 + static_cast<int>(eighth) / 8;
        double e = eighth - (bar - p * 2) * 8;
        int chord_root = s.chords[bar % s.chords.size()];
        bool strong = static_cast<int>(e) % 4 == 0;
        if (p == 0 || b_part) {
          if (strong) {
            // Nearest chord tone to where the line stands.
            int best = degree, best_d = 99;
            for (int c = chord_root - 7; c <= chord_root + 14; c += 2) {
              int rel = ((c - chord_root) % 7 + 7) % 7;
              if (rel != 0 && rel != 2 && rel != 4) continue;
              int d = std::abs(c - degree);
              if (d < best_d && c >= base - 2 && c <= base + 9) best = c, best_d = d;
            }
            degree = best;
          } else {
            // Draws a step from -2 to 2 and turns 0 into 1, so the line keeps moving unless the
            // clamp holds it at degree 5 or 16.
            int step = rng.below(5) - 2;
            degree = std::clamp(degree + (step == 0 ? 1 : step), base - 2, base + 9);
          }
          // Only the first phrase is recorded. Later echoes use the same rhythm, so index k finds
          // the matching note.
          if (p == 0) motif.push_back(degree);
        } else {
          // Echo the opening motif, nudged to the chord underneath.
          int m = motif[k % motif.size()];
          // Only the second phrase is shifted, by less than three degrees, and % keeps the sign:
          // in cap2_retorno the first chord is 3, so a bar on 2 moves the motif down one and a bar
          // on 5 moves it up two.
          degree = m + (p == 1 ? (chord_root - s.chords[0]) % 3 : 0);
          degree = std::clamp(degree, base - 2, base + 9);
        }
        if (last && k == rhythm.size() - 1) degree = base;  // home
        double vel = strong ? 0.44 : 0.37;
        // Halving turns eighths into beats, and 0.92 leaves a small breath before the next note: a
        // length of 2 lasts 0.92 beats.
        note(s.lead_voice, at(bar, e), len * 0.5 * 0.92, scale_note(degree), vel, 0.12);
      }
    }
  }
};

}  // namespace

std::vector<std::string> music_names() {
  std::vector<std::string> names;
  for (const auto& [name, style] : styles()) names.push_back(name);
  return names;
}

Buffer render_music(const std::string& name) {
  // Drops the extension, so "menu_praca.ogg" finds "menu_praca". Without a dot, find returns npos
  // and the whole name is kept.
  std::string key = name.substr(0, name.find('.'));
  auto it = styles().find(key);
  if (it == styles().end()) throw std::runtime_error("no music style " + name);
  const Style& s = it->second;
  double beat = 60.0 / s.bpm;
  // The length must match the bars exactly or the loop would drift at the seam: eight bars at 96
  // bpm are 20 s, or 882000 frames. Rounding stops a product just under a whole number from losing
  // a frame.
  int64_t frames = static_cast<int64_t>(std::llround(s.bars * 4 * beat * RATE));
  Buffer out(2, frames, true);
  Song song{s, out, Rng(s.seed), beat};
  for (int bar = 0; bar < s.bars; ++bar) {
    int degree = s.chords[bar % s.chords.size()];
    song.comp(bar, degree);
    song.colour(bar, degree);
    song.bass(bar, degree);
    song.drums(bar);
  }
  // Runs after the bars, so its random choices depend on all the draws made there; calling it
  // earlier would change the tune.
  song.melody();
  reverb(out, s.wet);
  brighten(out, 2000, 1.2);
  // Comes last because the two steps before it change the peak.
  normalize(out, 0.79);
  return out;
}

}  // namespace velmor::synth
