/*
 * Plays PCM held in memory, resampled to the rate the caller asks for. AudioPlayback::read() moves
 * a fractional position over a small window of source frames; when the window runs short, refill()
 * tops it up from the AudioSource, which for samples is SampleSource. Each playback has its own
 * source and position, while the sample data is shared and read-only. Nothing here locks, so
 * read() and seek() on one playback must not overlap.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmor {

namespace {

// Source frames held ahead of the read position.
constexpr int PLAYBACK_BUFFER_FRAMES = 1024;

class SampleSource : public AudioSource {
 public:
  // An empty loop range turns looping off, because fetch() would otherwise wrap forever without
  // writing a frame.
  SampleSource(std::shared_ptr<const std::vector<float>> data, int channels, int64_t frames,
               bool loop, int64_t loop_begin, int64_t loop_end)
      : _data(std::move(data)),
        _channels(channels),
        _frames(frames),
        _loop(loop && loop_end > loop_begin),
        _loop_begin(loop_begin),
        _loop_end(loop_end) {}

  int fetch(float* stereo, int frames) override {
    const float* src = _data->data();
    int written = 0;
    while (written < frames) {
      int64_t end = _loop ? _loop_end : _frames;
      if (_pos >= end) {
        if (!_loop) break;
        _pos = _loop_begin;
      }
      // Copies up to the end of the pass at most. With a loop of 0..100, _pos at 90 and 30 frames
      // wanted, this takes 10, wraps, then takes 20.
      int n = static_cast<int>(std::min<int64_t>(frames - written, end - _pos));
      if (_channels == 1) {
        for (int i = 0; i < n; ++i) {
          float v = src[_pos + i];
          stereo[(written + i) * 2] = v;
          stereo[(written + i) * 2 + 1] = v;
        }
      } else {
        std::memcpy(stereo + written * 2, src + _pos * 2, sizeof(float) * 2 * n);
      }
      _pos += n;
      written += n;
    }
    return written;
  }

  void seek_frame(int64_t frame) override { _pos = std::clamp<int64_t>(frame, 0, _frames); }

 private:
  std::shared_ptr<const std::vector<float>> _data;
  int _channels;
  int64_t _frames;
  bool _loop;
  int64_t _loop_begin;
  int64_t _loop_end;
  int64_t _pos = 0;
};

}  // namespace

AudioPlayback::AudioPlayback(std::unique_ptr<AudioSource> source, int source_rate)
    : _source(std::move(source)),
      _rate(std::max(1, source_rate)),
      _buffer(static_cast<size_t>(PLAYBACK_BUFFER_FRAMES) * 2, 0.0f) {}

// Drops the frames already passed, then tops the window up; true only when frames were added. At a
// high pitch _pos can lie beyond the window: with 1024 frames held and _pos at 1025.5, all 1024
// are dropped and _pos becomes 1.5, so the skip carries on into the next frames.
bool AudioPlayback::refill() {
  int keep_from = std::min(static_cast<int>(_pos), _count);
  if (keep_from > 0) {
    std::memmove(_buffer.data(), _buffer.data() + keep_from * 2,
                 sizeof(float) * 2 * (_count - keep_from));
    _count -= keep_from;
    _pos -= keep_from;
    _consumed += keep_from;
  }
  if (_ended || _count >= PLAYBACK_BUFFER_FRAMES) return false;
  int got = _source->fetch(_buffer.data() + _count * 2, PLAYBACK_BUFFER_FRAMES - _count);
  if (got <= 0) {
    _ended = true;
    return false;
  }
  _count += got;
  return true;
}

int AudioPlayback::read(float* stereo, int frames, int mix_rate, double pitch) {
  // Source frames per output frame: 22050 Hz into 44100 Hz at pitch 1 gives 0.5. The lower bound
  // on pitch keeps the position moving forward.
  double step = std::max(1e-4, pitch) * _rate / std::max(1, mix_rate);
  int written = 0;
  while (written < frames) {
    int i0 = static_cast<int>(_pos);
    // Interpolation needs the following frame too, so the window is refilled while one frame is
    // still left.
    if (i0 + 1 >= _count && !_ended) {
      refill();
      continue;
    }
    if (i0 >= _count) break;
    float f = static_cast<float>(_pos - i0);
    const float* a = _buffer.data() + i0 * 2;
    // After the end the missing neighbour counts as silence, so the last frame slopes down to
    // zero.
    float bl = 0.0f, br = 0.0f;
    if (i0 + 1 < _count) {
      bl = a[2];
      br = a[3];
    }
    stereo[written * 2] = a[0] + (bl - a[0]) * f;
    stereo[written * 2 + 1] = a[1] + (br - a[1]) * f;
    _pos += step;
    ++written;
  }
  return written;
}

void AudioPlayback::seek(double seconds) {
  int64_t frame = static_cast<int64_t>(std::llround(std::max(0.0, seconds) * _rate));
  _source->seek_frame(frame);
  // The window is emptied so that no frame from the old position is heard; clearing _ended lets a
  // finished playback run again.
  _count = 0;
  _pos = 0.0;
  _consumed = frame;
  _ended = false;
}

double AudioPlayback::position() const { return (_consumed + _pos) / _rate; }

AudioSample::AudioSample(std::vector<float> interleaved, int channels, int sample_rate)
    : _channels(std::clamp(channels, 1, 2)), _rate(std::max(1, sample_rate)) {
  // A trailing partial frame is cut: 5 floats in stereo make 2 frames.
  _frames = static_cast<int64_t>(interleaved.size()) / _channels;
  interleaved.resize(static_cast<size_t>(_frames * _channels));
  _data = std::make_shared<const std::vector<float>>(std::move(interleaved));
  _loop_end = _frames;
}

void AudioSample::set_loop_range(int64_t begin, int64_t end) {
  _loop_begin = std::clamp<int64_t>(begin, 0, _frames);
  // Clamping against the new begin keeps the range from inverting. Playbacks already made keep
  // their old range.
  _loop_end = std::clamp<int64_t>(end, _loop_begin, _frames);
}

std::shared_ptr<AudioStream> AudioSample::looping_copy() const {
  auto copy = std::make_shared<AudioSample>(*this);
  copy->_loop = true;
  return copy;
}

std::unique_ptr<AudioPlayback> AudioSample::make_playback() const {
  return std::make_unique<AudioPlayback>(
      std::make_unique<SampleSource>(_data, _channels, _frames, _loop, _loop_begin, _loop_end),
      _rate);
}

}  // namespace velmor
