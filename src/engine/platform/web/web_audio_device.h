#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace velmor {

// The page's sound output: a Web Audio context at the browser's rate pulling our mixer. With no
// threads in the web build the mixer runs on the page's main thread: an AudioWorklet (where the
// page is a secure context) plays blocks the page mixes a quarter of a second ahead, else a
// ScriptProcessor asks for each block as it plays. Browsers start a page's sound only after a
// gesture, so the context resumes on the first press of a key, a mouse button or a finger.
class WebAudioDevice : public AudioDevice {
 public:
  WebAudioDevice() = default;
  ~WebAudioDevice() override { stop(); }
  bool start(AudioMixer& mixer, std::string* error = nullptr) override;
  void stop() override;
  bool running() const override { return _mixer != nullptr; }
  int mix_rate() const override { return _rate; }
  std::string name() const override { return "web"; }

  // For the page: mixes `frames` interleaved stereo frames and returns them.
  const float* mix(int frames);

 private:
  AudioMixer* _mixer = nullptr;
  int _rate = 44100;
  std::vector<float> _block;
};

}  // namespace velmor
