#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/audio_device.h"

namespace velmor {

// The system's audio output through SDL: 32-bit float stereo, mixed on SDL's audio thread.
// SDL converts to whatever the hardware takes, so the mixer always sees the rate asked for.
// SDL_AUDIODRIVER chooses the driver (for example "disk", which writes to SDL_DISKAUDIOFILE).
class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(int mix_rate = 44100, int buffer_frames = 1024)
      : _rate(mix_rate), _buffer_frames(buffer_frames) {}
  ~SdlAudioDevice() override { stop(); }
  bool start(AudioMixer& mixer, std::string* error = nullptr) override;
  void stop() override;
  bool running() const override { return _device != 0; }
  int mix_rate() const override { return _rate; }
  std::string name() const override { return "sdl"; }

 private:
  int _rate;
  int _buffer_frames;
  uint32_t _device = 0;
  bool _subsystem = false;
};

}  // namespace velmor
