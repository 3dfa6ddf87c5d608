#pragma once
// What the attempt replay overlay writes: the clock, the speed and play buttons' labels and the
// caption of the moment shown. Pure, so the rules are tested without a window.

#include <functional>
#include <string>

#include "presentation/review/replay_frame.h"

namespace velmor::replay_text {

// "m:ss" of whole seconds (rounded down after adding a millisecond).
std::string clock(double seconds);
// "m:ss / m:ss".
std::string clock_pair(double elapsed, double duration);
// "½×" below speed 1, else "1×" or "2×".
std::string speed(double speed);
// "REVER" at the end (pressing replays from the start), else "CONTINUAR" while paused and
// "PAUSAR" while playing.
std::string play(double elapsed, double duration, bool paused);
// The slider's position: the playback position over the duration, 0 when it is empty.
double progress(double elapsed, double duration);

// The caption of a sample: "Replay  ·  " then the impact or the phase, and while planning or
// driving without an impact the active arrow, the first eight queued arrows and "+N" for more.
struct Caption {
  std::string text;
  bool impact = false;  // drawn in the impact colour
};
Caption caption(const ReplaySample& sample,
                const std::function<std::string(const std::string&)>& translate);

}  // namespace velmor::replay_text
