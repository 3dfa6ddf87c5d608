/*
 * Checks compressed Ogg Vorbis bytes once, then decodes them afresh for each playback through
 * stb_vorbis. from_bytes() opens a decoder just to read the format and length. make_playback()
 * gives each VorbisSource its own decoder over the shared bytes, so playbacks of one stream keep
 * separate positions.
 */
#include <algorithm>
#include <vector>

#include "engine/audio/audio_stream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace velmor {

namespace {

// The decoder takes its length as an int, so larger data is refused before the cast, leaving
// error_code untouched. It reads the bytes in place, so they must stay alive and unmoved until it
// is closed.
stb_vorbis* open_vorbis(const std::string& bytes, int* error_code) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  return stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()), error_code, nullptr);
}

// Decodes in order; a looping stream starts again from its first sample at the end, so the
// whole file repeats without a gap.
class VorbisSource : public AudioSource {
 public:
  VorbisSource(std::shared_ptr<const std::string> bytes, bool loop)
      : _bytes(std::move(bytes)), _loop(loop) {
    int error = 0;
    _vorbis = open_vorbis(*_bytes, &error);
    // If opening fails, _vorbis stays null and fetch() reports the end at once.
    if (_vorbis) _channels = stb_vorbis_get_info(_vorbis).channels;
  }
  ~VorbisSource() override {
    if (_vorbis) stb_vorbis_close(_vorbis);
  }

  int fetch(float* stereo, int frames) override {
    if (!_vorbis || _channels <= 0) return 0;
    int written = 0;
    bool restarted = false;
    while (written < frames) {
      int want = frames - written;
      _scratch.resize(static_cast<size_t>(want) * _channels);
      // The size passed is in floats but the result is in frames: 512 stereo frames wanted means
      // passing 1024 and getting at most 512 back.
      int got = stb_vorbis_get_samples_float_interleaved(_vorbis, _channels, _scratch.data(),
                                                         want * _channels);
      if (got <= 0) {
        // A file that yields nothing even from its start must not spin.
        if (!_loop || restarted) break;
        stb_vorbis_seek_start(_vorbis);
        restarted = true;
        continue;
      }
      // Frames have arrived since the rewind, so the next end may rewind again. A looping file of
      // 100 frames asked for 250 gives 100, 100 and 50 within one call.
      restarted = false;
      for (int i = 0; i < got; ++i) {
        const float* s = _scratch.data() + i * _channels;
        stereo[(written + i) * 2] = s[0];
        // Mono goes to both sides; beyond two channels, just the first two are heard.
        stereo[(written + i) * 2 + 1] = _channels > 1 ? s[1] : s[0];
      }
      written += got;
    }
    return written;
  }

  void seek_frame(int64_t frame) override {
    if (!_vorbis) return;
    // Handling these frames here also keeps a negative value out of the unsigned cast below.
    if (frame <= 0) {
      stb_vorbis_seek_start(_vorbis);
    } else {
      stb_vorbis_seek(_vorbis, static_cast<unsigned int>(frame));
    }
  }

 private:
  std::shared_ptr<const std::string> _bytes;
  stb_vorbis* _vorbis = nullptr;
  int _channels = 0;
  bool _loop;
  std::vector<float> _scratch;
};

}  // namespace

std::shared_ptr<OggVorbisStream> OggVorbisStream::from_bytes(std::string bytes,
                                                             std::string* error) {
  int code = 0;
  stb_vorbis* v = open_vorbis(bytes, &code);
  if (!v) {
    if (error) *error = "not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    return nullptr;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  int64_t frames = stb_vorbis_stream_length_in_samples(v);
  // Closed before the bytes are moved into the stream, since the decoder points into them.
  stb_vorbis_close(v);
  if (info.channels <= 0 || info.sample_rate == 0 || frames <= 0) {
    if (error) *error = "Ogg Vorbis stream without samples";
    return nullptr;
  }
  // The constructor is private, so make_shared could not call it.
  auto stream = std::shared_ptr<OggVorbisStream>(new OggVorbisStream());
  stream->_bytes = std::make_shared<const std::string>(std::move(bytes));
  stream->_rate = static_cast<int>(info.sample_rate);
  stream->_channels = info.channels;
  stream->_frames = frames;
  return stream;
}

std::shared_ptr<AudioStream> OggVorbisStream::looping_copy() const {
  auto copy = std::shared_ptr<OggVorbisStream>(new OggVorbisStream(*this));
  copy->_loop = true;
  return copy;
}

std::unique_ptr<AudioPlayback> OggVorbisStream::make_playback() const {
  return std::make_unique<AudioPlayback>(std::make_unique<VorbisSource>(_bytes, _loop), _rate);
}

std::vector<float> OggVorbisStream::decode_all() const {
  // Opened without looping even when this stream loops, or the decode would not end. The result is
  // stereo whatever channels() says: a mono file gives two floats per frame.
  VorbisSource source(_bytes, false);
  std::vector<float> out;
  std::vector<float> chunk(4096 * 2);
  for (;;) {
    int got = source.fetch(chunk.data(), 4096);
    if (got <= 0) break;
    out.insert(out.end(), chunk.begin(), chunk.begin() + got * 2);
  }
  return out;
}

}  // namespace velmor
