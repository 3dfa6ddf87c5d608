#pragma once
#include <string>
#include <vector>

#include "synth_dsp.h"

namespace velmor::synth {

// A one-shot effect or a seamless ambience/engine loop of the effects folder, by file name.
Buffer render_effect(const std::string& name);
// Every effect and ambience file name the game loads.
std::vector<std::string> effect_names();
// Whether the sound repeats (its buffer wraps at the seam).
bool effect_loops(const std::string& name);

}  // namespace velmor::synth
