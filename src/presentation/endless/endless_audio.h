#pragma once
#include <memory>
#include <string>

#include "engine/core/task.h"

namespace velmor {

class AudioDirector;

// What the endless screen asks of the sound service: music per state, named cues, the play
// effects and the engine loop, and the stage preparation before a run. The audio director
// answers in the game (through endless_audio_link); tests hand in a recording stand-in. A screen
// without one plays nothing.
class EndlessAudio {
 public:
  virtual ~EndlessAudio() = default;
  virtual void set_mode(const std::string& mode, const std::string& level_id,
                        const std::string& play_mode, long long challenge) = 0;
  virtual void play_cue(const std::string& cue) = 0;
  virtual void play_arrow() = 0;
  virtual void play_launch() = 0;
  virtual void play_collision() = 0;
  virtual void play_delivery_failed() = 0;
  virtual void play_pickup(const std::string& kind) = 0;
  virtual void set_engine_active(bool active) = 0;
  // Whether stage preparation is offered; the start routine waits for it only then.
  virtual bool can_prepare_stage() const = 0;
  virtual Task<bool> prepare_stage_audio(std::string level_id, std::string play_mode,
                                         long long challenge) = 0;
};

// The audio director behind that interface; its calls stop once the director node is gone.
std::unique_ptr<EndlessAudio> endless_audio_link(AudioDirector& director);

}  // namespace velmor
