#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmor {

// Produces a sound's frames in order at the sound's own rate, as interleaved stereo floats.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Writes up to `frames` frames; fewer (or 0) means the sound has ended.
  virtual int fetch(float* stereo, int frames) = 0;
  // Restarts at `frame` (clamped to the sound).
  virtual void seek_frame(int64_t frame) = 0;
};

// One playing instance of a sound: its source resampled to the mixer's rate with a pitch.
class AudioPlayback {
 public:
  AudioPlayback(std::unique_ptr<AudioSource> source, int source_rate);
  // Writes up to `frames` stereo frames at `mix_rate` (interleaved), the source advancing
  // `pitch` times as fast as real time. Returns the frames written; fewer means it ended.
  int read(float* stereo, int frames, int mix_rate, double pitch);
  void seek(double seconds);
  // Seconds of the source played so far (counting every pass of a loop).
  double position() const;

 private:
  bool refill();

  std::unique_ptr<AudioSource> _source;
  int _rate;
  std::vector<float> _buffer;  // source frames, stereo
  int _count = 0;              // frames held in _buffer
  double _pos = 0.0;           // read position in _buffer, in frames
  int64_t _consumed = 0;       // source frames dropped from the front of _buffer
  bool _ended = false;
};

// An immutable, shareable sound. Copies made with looping_copy() share the data.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual int sample_rate() const = 0;
  virtual int channels() const = 0;
  virtual int64_t frame_count() const = 0;
  double length_seconds() const {
    return sample_rate() > 0 ? static_cast<double>(frame_count()) / sample_rate() : 0.0;
  }
  bool loops() const { return _loop; }
  // The same sound set to repeat without end (music, ambience and engine loops).
  virtual std::shared_ptr<AudioStream> looping_copy() const = 0;
  virtual std::unique_ptr<AudioPlayback> make_playback() const = 0;
  // "wav", "ogg" or "generated".
  virtual std::string kind() const = 0;

 protected:
  bool _loop = false;
};

// Decoded PCM in memory (WAV files and sounds made in code). A looping copy repeats the frames
// from loop_begin up to loop_end (the whole sound unless set).
class AudioSample : public AudioStream {
 public:
  // `interleaved` holds frames × channels floats; channels is 1 or 2.
  AudioSample(std::vector<float> interleaved, int channels, int sample_rate);

  int sample_rate() const override { return _rate; }
  int channels() const override { return _channels; }
  int64_t frame_count() const override { return _frames; }
  std::shared_ptr<AudioStream> looping_copy() const override;
  std::unique_ptr<AudioPlayback> make_playback() const override;
  std::string kind() const override { return "wav"; }

  void set_loop_range(int64_t begin, int64_t end);
  int64_t loop_begin() const { return _loop_begin; }
  int64_t loop_end() const { return _loop_end; }
  const std::vector<float>& data() const { return *_data; }

 private:
  std::shared_ptr<const std::vector<float>> _data;
  int _channels;
  int _rate;
  int64_t _frames;
  int64_t _loop_begin = 0;
  int64_t _loop_end;
};

// An Ogg Vorbis file kept compressed in memory and decoded while it plays; it loops as a whole.
class OggVorbisStream : public AudioStream {
 public:
  // Null (with a reason) when the bytes are not a playable Ogg Vorbis stream.
  static std::shared_ptr<OggVorbisStream> from_bytes(std::string bytes,
                                                     std::string* error = nullptr);

  int sample_rate() const override { return _rate; }
  int channels() const override { return _channels; }
  int64_t frame_count() const override { return _frames; }
  std::shared_ptr<AudioStream> looping_copy() const override;
  std::unique_ptr<AudioPlayback> make_playback() const override;
  std::string kind() const override { return "ogg"; }

  // Decodes the whole stream (tests and tools measure it).
  std::vector<float> decode_all() const;

 private:
  OggVorbisStream() = default;
  std::shared_ptr<const std::string> _bytes;
  int _rate = 0;
  int _channels = 0;
  int64_t _frames = 0;
};

}  // namespace velmor
