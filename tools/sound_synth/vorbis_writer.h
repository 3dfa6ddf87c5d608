#pragma once
#include <string>

#include "synth_dsp.h"

namespace velmor::synth {

// Ogg Vorbis bytes of a buffer (variable bit rate at the given quality, -0.1..1). The stream's
// serial number is fixed, so the same buffer always gives the same file.
std::string encode_vorbis(const Buffer& buffer, int sample_rate, float quality);

}  // namespace velmor::synth
