#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace velmor {

// Sound files above this size are refused unread.
constexpr size_t MAX_SOUND_FILE_BYTES = 64u << 20;

// A RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, any channel count (the first
// two channels are kept). Null with a reason when the bytes are not such a file.
std::shared_ptr<AudioSample> decode_wav(std::string_view bytes, std::string* error = nullptr);

// A WAV or Ogg Vorbis file, told apart by its first bytes.
std::shared_ptr<AudioStream> decode_sound(std::string bytes, std::string* error = nullptr);
std::shared_ptr<AudioStream> load_sound_file(const std::filesystem::path& path,
                                             std::string* error = nullptr);

// 16-bit PCM WAV bytes of interleaved samples in -1..1 (clamped, rounded to nearest).
std::string encode_wav16(const std::vector<float>& interleaved, int channels, int sample_rate);

}  // namespace velmor
