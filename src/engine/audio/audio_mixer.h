#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace velmor {

using VoiceId = uint32_t;

// Gain of a level in decibels; 0 at or below SILENT_DB.
constexpr float SILENT_DB = -80.0f;
float db_to_linear(float db);
float linear_to_db(float linear);

// Float mixer: voices play sounds into named buses; each bus applies its gain (dB) and mute and
// sends to another bus, down to "Master", which is the output. Gain changes are smoothed over
// one mixing block so that fades stepped per frame do not click. The control operations run on
// the main thread, mix() on the audio device's thread; one lock keeps them apart.
class AudioMixer {
 public:
  static constexpr int DEFAULT_MIX_RATE = 44100;
  static constexpr const char* MASTER_BUS = "Master";

  explicit AudioMixer(int mix_rate = DEFAULT_MIX_RATE);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int mix_rate() const;
  // The device's rate, once it is open.
  void set_mix_rate(int rate);

  // ---- buses; bus 0 is "Master" and always exists
  int bus_count() const;
  // -1 when no bus has the name.
  int bus_index(std::string_view name) const;
  // Appends a bus named "Bus N" that sends to "Master"; returns its index.
  int add_bus();
  std::string bus_name(int bus) const;
  void set_bus_name(int bus, std::string name);
  float bus_volume_db(int bus) const;
  void set_bus_volume_db(int bus, float db);
  bool is_bus_mute(int bus) const;
  void set_bus_mute(int bus, bool mute);
  // The bus this one feeds (by name; an unknown name means "Master"). A bus whose sends go
  // round in a circle is silent.
  std::string bus_send(int bus) const;
  void set_bus_send(int bus, std::string target);

  // ---- voices
  VoiceId create_voice();
  void destroy_voice(VoiceId voice);
  // Stops the voice and gives it a sound (null for none).
  void set_voice_stream(VoiceId voice, std::shared_ptr<AudioStream> stream);
  // Starts the voice's sound from `from_seconds`; nothing without a sound.
  void play_voice(VoiceId voice, double from_seconds = 0.0);
  void stop_voice(VoiceId voice);
  // True from play_voice until stop_voice or the end of a sound that does not loop.
  bool is_voice_playing(VoiceId voice) const;
  double voice_position(VoiceId voice) const;
  void set_voice_volume_db(VoiceId voice, float db);
  void set_voice_pitch(VoiceId voice, float pitch);
  // The bus by name; an unknown name plays on "Master".
  void set_voice_bus(VoiceId voice, std::string bus);
  size_t voice_count() const;
  size_t playing_voice_count() const;

  // Renders `frames` stereo frames (interleaved) into `out`, replacing what is there. The
  // output stays within -1..1: above 0.9 it is bent softly towards full scale.
  void mix(float* out, int frames);
  uint64_t frames_mixed() const;

 private:
  struct Bus {
    std::string name;
    float volume_db = 0.0f;
    bool mute = false;
    std::string send = MASTER_BUS;
    float applied = -1.0f;  // gain at the end of the last block; < 0 before the first
    std::vector<float> buffer;
  };
  struct Voice {
    std::shared_ptr<AudioStream> stream;
    std::unique_ptr<AudioPlayback> playback;
    bool playing = false;
    float volume_db = 0.0f;
    float pitch = 1.0f;
    std::string bus = MASTER_BUS;
    float applied = -1.0f;
  };

  void mix_block(float* out, int frames);
  int bus_index_locked(std::string_view name) const;
  bool valid_bus(int bus) const { return bus >= 0 && bus < static_cast<int>(_buses.size()); }

  mutable std::mutex _mutex;
  int _rate;
  std::vector<Bus> _buses;
  std::map<VoiceId, Voice> _voices;
  VoiceId _next_voice = 1;
  uint64_t _frames_mixed = 0;
  std::vector<float> _scratch;
  std::vector<int> _order;
  std::vector<int> _targets;
};

}  // namespace velmor
