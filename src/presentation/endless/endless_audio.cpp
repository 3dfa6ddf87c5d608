/*
 * Adapts an AudioDirector node to the EndlessAudio interface. endless_audio_link wraps the
 * director in a DirectorLink, which looks the node up through its NodeRef on each call and
 * forwards the arguments unchanged. When the lookup gives null, the sound calls do nothing and the
 * stage preparation calls answer false.
 */
#include "presentation/endless/endless_audio.h"

#include "engine/core/node.h"
#include "presentation/audio/audio_director.h"

namespace velmor {

namespace {

class DirectorLink : public EndlessAudio {
 public:
  explicit DirectorLink(AudioDirector& director) : _director(&director) {}

  void set_mode(const std::string& mode, const std::string& level_id, const std::string& play_mode,
                long long challenge) override {
    if (AudioDirector* d = _director.get()) d->set_mode(mode, level_id, play_mode, challenge);
  }
  void play_cue(const std::string& cue) override {
    if (AudioDirector* d = _director.get()) d->play_cue(cue);
  }
  void play_arrow() override {
    if (AudioDirector* d = _director.get()) d->play_arrow();
  }
  void play_launch() override {
    if (AudioDirector* d = _director.get()) d->play_launch();
  }
  void play_collision() override {
    if (AudioDirector* d = _director.get()) d->play_collision();
  }
  void play_delivery_failed() override {
    if (AudioDirector* d = _director.get()) d->play_delivery_failed();
  }
  void play_pickup(const std::string& kind) override {
    if (AudioDirector* d = _director.get()) d->play_pickup(kind);
  }
  void set_engine_active(bool active) override {
    if (AudioDirector* d = _director.get()) d->set_engine_active(active);
  }
  bool can_prepare_stage() const override { return _director.get() != nullptr; }
  Task<bool> prepare_stage_audio(std::string level_id, std::string play_mode,
                                 long long challenge) override {
    // The strings are taken by value so that they live in the coroutine's frame; the caller's own
    // may be gone when it resumes. With no director the task ends with false at once.
    AudioDirector* d = _director.get();
    if (!d) co_return false;
    co_return co_await d->prepare_stage_audio(std::move(level_id), std::move(play_mode), challenge);
  }

 private:
  // Kept as a NodeRef, not a raw pointer, so the link may outlive the director node.
  NodeRef<AudioDirector> _director;
};

}  // namespace

std::unique_ptr<EndlessAudio> endless_audio_link(AudioDirector& director) {
  return std::make_unique<DirectorLink>(director);
}

}  // namespace velmor
