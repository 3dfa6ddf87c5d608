/*
 * Plays a video over a dark frame and swaps it for a poster when the video ends, the time cap
 * passes or nothing can play. Entering the tree starts it, and all these outcomes lead to one
 * finishing step that runs once. That step shows the poster, tells listeners, and schedules the
 * node's removal a frame later. The factory builds the children; the constructor alone leaves the
 * intro without them.
 */
#include "presentation/covers/startup_intro.h"

#include "engine/core/scene_timer.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/covers/preparation_cover.h"

namespace velmor {

using namespace ui;

StartupIntro::StartupIntro() : Control("StartupIntro") {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
}

std::unique_ptr<StartupIntro> StartupIntro::make_with(std::unique_ptr<IntroVideo> video) {
  auto intro = std::make_unique<StartupIntro>();
  auto* canvas = intro->make_child<Control>("Canvas");
  canvas->set_anchors_preset(LayoutPreset::FULL_RECT);
  canvas->set_mouse_filter(MouseFilter::IGNORE);
  auto* back = canvas->make_child<ColorRect>(PreparationCover::BACKGROUND, "Background");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  back->set_mouse_filter(MouseFilter::IGNORE);
  // The names "Canvas", "VideoFrame", "Video" and "Poster" form the lookup paths in the header.
  // Renaming or moving a node without changing those paths would leave video() or poster() unable
  // to find it.
  auto* frame = canvas->make_child<Control>("VideoFrame");
  frame->set_anchors_preset(LayoutPreset::FULL_RECT);
  frame->set_mouse_filter(MouseFilter::IGNORE);
  // Replaces whatever name the given video came with, because the lookup goes by name.
  video->set_name("Video");
  video->set_anchors_preset(LayoutPreset::FULL_RECT);
  video->set_mouse_filter(MouseFilter::IGNORE);
  frame->add_child(std::move(video));
  auto* poster = frame->make_child<TextureRect>(load_texture(PreparationCover::POSTER), "Poster");
  poster->set_anchors_preset(LayoutPreset::FULL_RECT);
  poster->set_ignore_texture_size(true);
  poster->set_stretch_mode(StretchMode::FIT_CENTERED);
  poster->set_mouse_filter(MouseFilter::IGNORE);
  poster->hide();
  return intro;
}

std::unique_ptr<StartupIntro> StartupIntro::make_packaged() {
  return make_with(std::make_unique<IntroVideo>());
}

// The cast gives null when the node is of another type, so callers test the pointer.
IntroVideo* StartupIntro::video() const { return dynamic_cast<IntroVideo*>(get_node(VIDEO_PATH)); }

TextureRect* StartupIntro::poster() const {
  return dynamic_cast<TextureRect*>(get_node(POSTER_PATH));
}

void StartupIntro::enter_tree() {
  Control::enter_tree();
  // Entering the tree a second time must not replay the video or start another timer.
  if (_started) return;
  _started = true;
  IntroVideo* v = video();
  if (!v || !v->has_stream()) {
    finish_after_frame();
    return;
  }
  // Connected before play, so an end signalled during that call is not missed. If that happens,
  // the fallback below may still schedule a second finish, which then does nothing.
  _video_end = v->finished.connect([this] { finish(); });
  v->play();
  if (!v->is_playing()) {
    finish_after_frame();
    return;
  }
  // Real time, running through a pause: the intro never outlasts its cap.
  auto timer = tree()->create_timer(MAX_DURATION, Clock::REAL, this);
  _cap = timer->timeout.connect([this] { finish(); });
}

// Finishing is put off until a frame has been drawn, so the signal is not emitted from inside
// enter_tree. Outside a tree nothing is scheduled.
void StartupIntro::finish_after_frame() {
  if (SceneTree* t = tree()) t->start(finish_when_drawn(), this);
}

Task<void> StartupIntro::finish_when_drawn() {
  co_await frame_drawn();
  finish();
}

Task<void> StartupIntro::free_next_frame() {
  co_await next_frame();
  queue_free();
}

void StartupIntro::finish() {
  if (_done) return;
  // Set before anything else, because stopping the video or a listener's reaction could lead back
  // here, and the timer may still fire after the video has ended.
  _done = true;
  if (IntroVideo* v = video()) {
    v->stop();
    v->hide();
  }
  // Shown before the signal goes out, so listeners already find the poster in place of the video.
  if (TextureRect* p = poster()) p->show();
  finished.emit();
  // The poster stays one frame, then the intro goes.
  if (SceneTree* t = tree()) t->start(free_next_frame(), this);
}

}  // namespace velmor
