#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmor {

class AudioMixer;

// Where the mixer's output goes. start() sets the mixer's rate to the device's and keeps
// pulling frames from it until stop().
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool start(AudioMixer& mixer, std::string* error = nullptr) = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
  virtual int mix_rate() const = 0;
  // "sdl", "null" or "memory".
  virtual std::string name() const = 0;
};

// Headless runs: mixes in real time on a thread of its own and drops the output, so sounds
// still end on time and voices come free.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int mix_rate = 44100) : _rate(mix_rate) {}
  ~NullAudioDevice() override { stop(); }
  bool start(AudioMixer& mixer, std::string* error = nullptr) override;
  void stop() override;
  bool running() const override { return _thread.joinable(); }
  int mix_rate() const override { return _rate; }
  std::string name() const override { return "null"; }

 private:
  int _rate;
  std::thread _thread;
  std::atomic<bool> _stop{false};
};

// Tests: renders only when asked, and keeps everything it rendered.
class MemoryAudioDevice : public AudioDevice {
 public:
  explicit MemoryAudioDevice(int mix_rate = 44100) : _rate(mix_rate) {}
  bool start(AudioMixer& mixer, std::string* error = nullptr) override;
  void stop() override { _mixer = nullptr; }
  bool running() const override { return _mixer != nullptr; }
  int mix_rate() const override { return _rate; }
  std::string name() const override { return "memory"; }

  // Mixes `seconds` of output (rounded to whole frames) and appends it.
  void render_seconds(double seconds);
  void render(int frames);
  // Every frame rendered so far, interleaved stereo.
  const std::vector<float>& output() const { return _output; }
  void clear_output() { _output.clear(); }

 private:
  int _rate;
  AudioMixer* _mixer = nullptr;
  std::vector<float> _output;
};

}  // namespace velmor
