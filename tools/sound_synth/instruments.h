#pragma once
#include <cstdint>

#include "synth_dsp.h"

namespace velmor::synth {

enum class Instrument {
  EPIANO,   // FM electric piano: warm chords
  MARIMBA,  // wooden bars
  PLUCK,    // plucked nylon string
  BASS,     // round electric bass
  PAD,      // soft detuned strings
  BELL,     // celesta / glockenspiel
  FLUTE,    // breathy whistle lead
  KICK,
  SHAKER,
  RIM,
  BRUSH,
  HAT,
  CLAP,
};

// Adds one note (or drum hit) to the buffer: it starts at `start` seconds, is held for
// `length` seconds and rings on by its own nature. `seed` varies noise-driven voices.
void play_note(Buffer& out, Instrument instrument, double start, double length, double hz,
               double velocity, double pan, uint64_t seed);

}  // namespace velmor::synth
