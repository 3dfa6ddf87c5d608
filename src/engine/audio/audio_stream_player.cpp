/*
 * Forwards a node's playback controls to the mixer voice it creates on construction and destroys
 * with itself, keeping its own copy of the settings for the getters. The mixer is held by
 * reference, so it must outlive the node.
 */
#include "engine/audio/audio_stream_player.h"

namespace velmor {

AudioStreamPlayer::AudioStreamPlayer(AudioMixer& mixer, std::string name)
    : Node(std::move(name)), _mixer(mixer), _voice(mixer.create_voice()) {}

AudioStreamPlayer::~AudioStreamPlayer() { _mixer.destroy_voice(_voice); }

void AudioStreamPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
  _stream = std::move(stream);
  _mixer.set_voice_stream(_voice, _stream);
}

void AudioStreamPlayer::play(double from_seconds) {
  // Without a sound nothing starts, and start_count() stays as it was.
  if (!_stream) return;
  _mixer.play_voice(_voice, from_seconds);
  ++_starts;
}

void AudioStreamPlayer::stop() { _mixer.stop_voice(_voice); }

bool AudioStreamPlayer::is_playing() const { return _mixer.is_voice_playing(_voice); }

double AudioStreamPlayer::playback_position() const { return _mixer.voice_position(_voice); }

void AudioStreamPlayer::set_volume_db(float db) {
  _volume_db = db;
  _mixer.set_voice_volume_db(_voice, db);
}

void AudioStreamPlayer::set_pitch_scale(float pitch) {
  // The negated test refuses NaN as well as zero and negative pitches.
  if (!(pitch > 0.0f)) return;
  _pitch = pitch;
  _mixer.set_voice_pitch(_voice, pitch);
}

void AudioStreamPlayer::set_bus(std::string bus) {
  _bus = std::move(bus);
  _mixer.set_voice_bus(_voice, _bus);
}

}  // namespace velmor
