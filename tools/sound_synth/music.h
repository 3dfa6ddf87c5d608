#pragma once
#include <string>
#include <vector>

#include "synth_dsp.h"

namespace velmor::synth {

// A seamless stereo loop of one of the game's music styles, by file name ("menu_praca.ogg",
// ..., and the built-in "menu_loop.wav" / "gameplay_loop.wav").
Buffer render_music(const std::string& name);
std::vector<std::string> music_names();

}  // namespace velmor::synth
