/*
 * Feeds a mixer's output to no sound hardware: one device pulls frames on its own thread at clock
 * pace, the other only when asked. Both set the mixer's rate before pulling and keep a bare
 * pointer to it, so the mixer must outlive the run.
 */
#include "engine/audio/audio_device.h"

#include <chrono>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace velmor {

bool NullAudioDevice::start(AudioMixer& mixer, std::string* /*error*/) {
  // Assigning over a joinable std::thread ends the program, so an earlier run is joined first.
  stop();
  mixer.set_mix_rate(_rate);
  _stop = false;
  AudioMixer* m = &mixer;
  int rate = _rate;
  _thread = std::thread([this, m, rate] {
    using clock = std::chrono::steady_clock;
    constexpr int CHUNK = 882;  // 20 ms at 44.1 kHz
    std::vector<float> scratch(CHUNK * 2);
    auto next = clock::now();
    double owed = 0.0;
    auto last = clock::now();
    while (!_stop) {
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      auto now = clock::now();
      // Frames are owed by measured time, so late wake-ups are caught up: 25 ms at 44100 Hz owes
      // 1102.5, mixed as 882 and 220 with 0.5 carried over.
      owed += std::chrono::duration<double>(now - last).count() * rate;
      last = now;
      while (owed >= 1.0 && !_stop) {
        int n = static_cast<int>(std::min<double>(CHUNK, std::floor(owed)));
        m->mix(scratch.data(), n);
        owed -= n;
      }
    }
  });
  return true;
}

void NullAudioDevice::stop() {
  _stop = true;
  if (_thread.joinable()) _thread.join();
}

bool MemoryAudioDevice::start(AudioMixer& mixer, std::string* /*error*/) {
  mixer.set_mix_rate(_rate);
  _mixer = &mixer;
  return true;
}

void MemoryAudioDevice::render(int frames) {
  if (!_mixer || frames <= 0) return;
  size_t at = _output.size();
  _output.resize(at + static_cast<size_t>(frames) * 2);
  _mixer->mix(_output.data() + at, frames);
}

void MemoryAudioDevice::render_seconds(double seconds) {
  render(static_cast<int>(std::lround(seconds * _rate)));
}

}  // namespace velmor
