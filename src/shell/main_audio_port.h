/*
 * Passes sound requests made through ShellAudio on to one AudioDirector. Cues and the engine
 * switch are plain forwards, while the two preparation calls are coroutines that wait for the
 * director and hand back its bool. The port keeps no state beyond its reference.
 */
#pragma once
// The audio director as the main controller's sound service.

#include "main_core_ports.h"
#include "presentation/audio/audio_director.h"

namespace velmor {

class AudioDirectorPort : public ShellAudio {
 public:
  explicit AudioDirectorPort(AudioDirector& director) : _director(director) {}

  void play_arrow() override { _director.play_arrow(); }
  void play_pickup(const std::string& kind) override { _director.play_pickup(kind); }
  void play_trap() override { _director.play_trap(); }
  void play_collision() override { _director.play_collision(); }
  void play_checkpoint() override { _director.play_checkpoint(); }
  void play_launch() override { _director.play_launch(); }
  void play_step(bool turning) override { _director.play_step(turning); }
  void play_delivery_complete() override { _director.play_delivery_complete(); }
  void play_delivery_failed() override { _director.play_delivery_failed(); }
  void play_cue(const std::string& cue) override { _director.play_cue(cue); }
  void set_engine_active(bool active) override { _director.set_engine_active(active); }
  Task<bool> prepare_for_loading() override { co_return co_await _director.prepare_for_loading(); }
  Task<bool> prepare_stage_audio(std::string level_id, std::string play_mode,
                                 int64_t challenge) override {
    // The strings arrive by value, so the coroutine frame owns them while it is suspended, and
    // they can be moved onwards without a copy.
    co_return co_await _director.prepare_stage_audio(std::move(level_id), std::move(play_mode),
                                                     static_cast<long long>(challenge));
  }

 private:
  // Held by reference and not owned: the director has to outlive this port.
  AudioDirector& _director;
};

}  // namespace velmor
