/*
 * Gives the parts of the controller one place to reach their services, putting a silent member
 * object in place of one not handed in, so that the accessors can return references. Audio and the
 * platform keep their null when absent. The rest forwards to the owner node, which must be in a
 * tree before a routine is started.
 */
#include "main_services.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/platform.h"

namespace velmor {

MainServices::MainServices(Node& owner) : _owner(owner) {}

void MainServices::set(const ShellServices& services) {
  _ui = services.ui ? services.ui : &_silent_ui;
  _board = services.board ? services.board : &_silent_board;
  _audio = services.audio;
  _review = services.review ? services.review : &_silent_review;
  _gestures = services.gestures ? services.gestures : &_silent_gestures;
  _covers = services.covers ? services.covers : &_silent_covers;
  _device = services.device ? services.device : &_silent_device;
  _endless = services.endless ? services.endless : &_silent_endless;
  _platform = services.platform;
}

void MainServices::read_page_facts() {
  // Outside a web build both flags keep their initial false.
  if (!_run.web_build) return;
  _web_touch = device().page_touch_viewport();
  _web_diagnostics = device().page_has_diagnostics();
}

bool MainServices::viewport_portrait() const {
  if (!_platform) return false;
  glm::ivec2 size = _platform->window_size();
  // Strictly taller, so an 800 by 800 window is not portrait.
  return size.y > size.x;
}

bool MainServices::in_tree() const { return _owner.tree() != nullptr; }

void MainServices::start(Task<void> task) { _owner.tree()->start(std::move(task), &_owner); }

void MainServices::defer(std::function<void()> fn) { _owner.call_deferred(std::move(fn)); }

std::weak_ptr<void> MainServices::life_token() const { return _owner.life_token(); }

Task<void> MainServices::drawn_frame() {
  co_await frame_drawn();
  co_await next_frame();
}

}  // namespace velmor
