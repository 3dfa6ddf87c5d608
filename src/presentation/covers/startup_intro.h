#pragma once
#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

namespace velmor {

namespace ui {
class TextureRect;
}

// The intro's video surface. The engine plays no video files, so the packaged intro holds one
// without a stream and ends at once on its poster; the behaviour around it is the intro's own
// (and tests drive it with a video of their own).
class IntroVideo : public ui::Control {
 public:
  explicit IntroVideo(std::string name = "Video") : ui::Control(std::move(name)) {}

  virtual bool has_stream() const { return false; }
  virtual void play() {}
  virtual bool is_playing() const { return false; }
  virtual void stop() {}

  // The video reached its end.
  Signal<> finished;
};

// The short start-up intro: the video until it ends or MAX_DURATION passes, whichever comes
// first; its last frame shows the poster while the start-up goes on, and one frame after it
// finished it frees itself. Finishes exactly once; a missing or silent video finishes on the
// next frame so the start-up never waits for it.
class StartupIntro : public ui::Control {
 public:
  static constexpr double MAX_DURATION = 5.0;
  static constexpr const char* VIDEO_PATH = "Canvas/VideoFrame/Video";
  static constexpr const char* POSTER_PATH = "Canvas/VideoFrame/Poster";

  StartupIntro();

  // The packaged intro: a dark frame with the brand poster and a video without a stream.
  static std::unique_ptr<StartupIntro> make_packaged();
  // The same frame around the given video (tests).
  static std::unique_ptr<StartupIntro> make_with(std::unique_ptr<IntroVideo> video);

  bool done() const { return _done; }
  IntroVideo* video() const;
  ui::TextureRect* poster() const;

  Signal<> finished;

 protected:
  void enter_tree() override;

 private:
  void finish();
  void finish_after_frame();
  Task<void> finish_when_drawn();
  Task<void> free_next_frame();

  bool _done = false;
  bool _started = false;
  Connection _video_end;
  Connection _cap;
};

}  // namespace velmor
