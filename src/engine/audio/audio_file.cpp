/*
 * Decodes WAV bytes into float samples, hands Ogg bytes to the Vorbis stream and writes 16-bit
 * WAV. Loading runs from a size-capped read to a choice by the first four bytes; the WAV path then
 * walks the chunks, checks the format and converts frame by frame. A failed decode returns null,
 * with the reason in the caller's string if one was given.
 */
#include "engine/audio/audio_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"

namespace velmor {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint32_t read_u32(const unsigned char* p) {
  // The top byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t read_u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

float decode_one(const unsigned char* p, uint16_t format, int bits) {
  if (format == FORMAT_FLOAT) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN and infinity become silence; a clamp alone would let NaN through into the mix.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(read_u16(p)) / 32768.0f;
    case 24: {
      int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign from bit 23: 0xFFFFFF is 16777215, less 16777216 gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return v / 8388608.0f;
    }
    default:
      return static_cast<int32_t>(read_u32(p)) / 2147483648.0f;
  }
}

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::shared_ptr<AudioSample> decode_wav(std::string_view bytes, std::string* error) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    fail(error, "not a RIFF WAVE file");
    return nullptr;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t data_size = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t chunk = read_u32(b + pos + 4);
    const unsigned char* body = b + pos + 8;
    size_t avail = size - pos - 8;
    if (std::memcmp(b + pos, "fmt ", 4) == 0) {
      if (chunk < 16 || chunk > avail) {
        fail(error, "WAV format chunk is truncated");
        return nullptr;
      }
      format = read_u16(body);
      channels = read_u16(body + 2);
      rate = read_u32(body + 4);
      bits = read_u16(body + 14);
      // The extensible form keeps the real format code in the first two bytes of its subformat, at
      // offset 24. A shorter chunk leaves the code as it is, and the encoding check refuses it.
      if (format == FORMAT_EXTENSIBLE && chunk >= 26) format = read_u16(body + 24);
    } else if (std::memcmp(b + pos, "data", 4) == 0) {
      data = body;
      data_size = std::min<size_t>(chunk, avail);  // a short last chunk keeps what is there
      // The walk ends at the first data chunk, so the format chunk must come before it.
      break;
    }
    if (chunk > avail) break;
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    pos += 8 + chunk + (chunk & 1);
  }
  if (format == 0) {
    fail(error, "WAV file without a format chunk");
    return nullptr;
  }
  // Limiting the bit depths here, and the channels below, also keeps frame_bytes above zero for
  // the division.
  bool pcm_ok = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool float_ok = format == FORMAT_FLOAT && bits == 32;
  if (!pcm_ok && !float_ok) {
    fail(error, "unsupported WAV encoding (format " + std::to_string(format) + ", " +
                    std::to_string(bits) + " bits)");
    return nullptr;
  }
  if (channels < 1 || channels > 16 || rate < 1000 || rate > 384000) {
    fail(error, "WAV file with " + std::to_string(channels) + " channels at " +
                    std::to_string(rate) + " Hz");
    return nullptr;
  }
  if (!data) {
    fail(error, "WAV file without a data chunk");
    return nullptr;
  }
  int bytes_per_sample = bits / 8;
  size_t frame_bytes = static_cast<size_t>(bytes_per_sample) * channels;
  // A partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames and leave 2 bytes
  // over.
  size_t frames = data_size / frame_bytes;
  int kept = std::min<int>(channels, 2);
  std::vector<float> samples(frames * kept);
  for (size_t f = 0; f < frames; ++f) {
    const unsigned char* p = data + f * frame_bytes;
    for (int c = 0; c < kept; ++c) {
      samples[f * kept + c] = decode_one(p + c * bytes_per_sample, format, bits);
    }
  }
  return std::make_shared<AudioSample>(std::move(samples), kept, static_cast<int>(rate));
}

std::shared_ptr<AudioStream> decode_sound(std::string bytes, std::string* error) {
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) {
    return OggVorbisStream::from_bytes(std::move(bytes), error);
  }
  return decode_wav(bytes, error);
}

std::shared_ptr<AudioStream> load_sound_file(const std::filesystem::path& path,
                                             std::string* error) {
  auto bytes = files::read_text(path, MAX_SOUND_FILE_BYTES, error);
  if (!bytes) return nullptr;
  std::string why;
  auto sound = decode_sound(std::move(*bytes), &why);
  // Only decoding errors get the path put in front here; a failed read has already returned.
  if (!sound && error) *error = path.string() + ": " + why;
  return sound;
}

std::string encode_wav16(const std::vector<float>& interleaved, int channels, int sample_rate) {
  channels = std::clamp(channels, 1, 2);
  size_t frames = interleaved.size() / channels;
  uint32_t data_bytes = static_cast<uint32_t>(frames * channels * 2);
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put_u32(out, 16);
  put_u16(out, FORMAT_PCM);
  put_u16(out, static_cast<uint16_t>(channels));
  put_u32(out, static_cast<uint32_t>(sample_rate));
  put_u32(out, static_cast<uint32_t>(sample_rate * channels * 2));
  put_u16(out, static_cast<uint16_t>(channels * 2));
  put_u16(out, 16);
  out += "data";
  put_u32(out, data_bytes);
  for (size_t i = 0; i < frames * channels; ++i) {
    float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps +1 within 16 bits: 1 becomes 32767, -1 becomes -32767 and 0.5 becomes
    // 16384.
    auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
    put_u16(out, static_cast<uint16_t>(s));
  }
  return out;
}

}  // namespace velmor
