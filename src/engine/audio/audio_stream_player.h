#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/node.h"

namespace velmor {

// A node that plays one sound at a time on one voice of a mixer, at a level (dB) and a pitch,
// into a named bus. The voice lives as long as the node.
class AudioStreamPlayer : public Node {
 public:
  // How sounds reach the platform: streamed in blocks, or handed over whole (the web's audio).
  enum class PlaybackType { STREAM, SAMPLE };

  explicit AudioStreamPlayer(AudioMixer& mixer, std::string name = "AudioStreamPlayer");
  ~AudioStreamPlayer() override;

  // Stops what plays and takes the sound (null drops it).
  void set_stream(std::shared_ptr<AudioStream> stream);
  const std::shared_ptr<AudioStream>& stream() const { return _stream; }
  void play(double from_seconds = 0.0);
  void stop();
  bool is_playing() const;
  double playback_position() const;
  // How many times play() started the sound; a fade that must not restart a loop checks it.
  uint64_t start_count() const { return _starts; }

  void set_volume_db(float db);
  float volume_db() const { return _volume_db; }
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return _pitch; }
  void set_bus(std::string bus);
  const std::string& bus() const { return _bus; }
  void set_playback_type(PlaybackType type) { _playback_type = type; }
  PlaybackType playback_type() const { return _playback_type; }

  AudioMixer& mixer() const { return _mixer; }

 private:
  AudioMixer& _mixer;
  VoiceId _voice;
  std::shared_ptr<AudioStream> _stream;
  float _volume_db = 0.0f;
  float _pitch = 1.0f;
  std::string _bus = AudioMixer::MASTER_BUS;
  PlaybackType _playback_type = PlaybackType::STREAM;
  uint64_t _starts = 0;
};

}  // namespace velmor
