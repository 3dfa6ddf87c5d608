// The start-up of the main controller: the intro once per process, the preparation cover with
// its four steps, and the first screen.

#include "main_startup.h"

#include <memory>

#include "engine/core/user_args.h"
#include "main_services.h"
#include "shell_online_roads.h"

namespace velmor {
namespace {

bool g_startup_shown = false;

}  // namespace

MainStartup::MainStartup(MainServices& services, ShellOnlineRoads& online)
    : _services(services), _online(online) {}

bool MainStartup::startup_shown() { return g_startup_shown; }
void MainStartup::reset_startup_shown() { g_startup_shown = false; }

// ---------------------------------------------------------------- the preparation cover

bool MainStartup::_preparation_enabled() const {
  return !_services.run().web_build && !_services.run().headless &&
         !has_user_arg("--no-preparacao");
}

int MainStartup::_begin_preparation(const std::string& caption, int total) {
  int cover = _services.covers().open_preparation_cover();
  // Opening a cover replaces the held id. If cover 4 is opened while 3 is held, later steps and
  // the end for 3 no longer match and do nothing.
  _preparation_cover = cover;
  _services.covers().set_preparation_step(cover, caption, 0, total);
  return cover;
}

void MainStartup::_set_preparation_step(int cover, const std::string& caption, int completed,
                                        int total) {
  if (cover != 0 && cover == _preparation_cover) {
    _services.covers().set_preparation_step(cover, caption, completed, total);
  }
}

void MainStartup::_end_preparation(int cover) {
  // Zero stands for no cover, so it is refused even though it would equal an empty
  // _preparation_cover.
  if (cover == 0 || cover != _preparation_cover) return;
  // Cleared before the close, so that a call made from within it finds no cover held.
  _preparation_cover = 0;
  _services.covers().close_preparation_cover(cover);
}

// ---------------------------------------------------------------- the intro and the steps

void MainStartup::_open_startup() {
  if (g_startup_shown || _services.run().headless || _services.run().web_build) {
    _after_startup_intro();
    return;
  }
  // The flag is shared by every copy of the callback, so a second call does nothing. The life
  // token is tested before `this` is used, in case the call comes after the controller has gone.
  auto once = std::make_shared<bool>(false);
  std::weak_ptr<void> life = _services.life_token();
  bool opened = _services.covers().open_startup_intro([this, once, life] {
    if (*once || life.expired()) return;
    *once = true;
    _after_startup_intro();
  });
  if (opened) {
    // Set only when the intro did open. After a failed opening the start-up goes straight on, and
    // a later start-up in the same process may try the intro again.
    g_startup_shown = true;
  } else {
    _after_startup_intro();
  }
}

void MainStartup::_after_startup_intro() {
  if (_preparation_enabled()) {
    if (_services.in_tree()) _services.start(_prepare_startup());
  } else {
    _open_entry_or_menu();
  }
}

Task<void> MainStartup::_prepare_startup() {
  int cover = _begin_preparation("Preparando o Velmor…", STARTUP_STEPS);
  // initialize_runtime is an ordinary call that holds the frame until it returns, so the cover
  // gets its drawn frame first.
  co_await MainServices::drawn_frame();
  _links.initialize_runtime();
  _set_preparation_step(cover, "Preparando interface e animações…", 1, STARTUP_STEPS);
  co_await _services.ui().prepare_loading_visuals();
  _set_preparation_step(cover, "Preparando sons e música…", 2, STARTUP_STEPS);
  if (_services.has_audio()) co_await _services.audio().prepare_for_loading();
  _set_preparation_step(cover, "Preparando modelos, texturas e materiais…", 3, STARTUP_STEPS);
  co_await next_frame();
  co_await _links.build_menu_city();
  // The first screen opens while the cover is still up and gets a drawn frame before the cover
  // closes, so the player does not see it being put together.
  _open_entry_or_menu();
  co_await MainServices::drawn_frame();
  _set_preparation_step(cover, "Tudo pronto", STARTUP_STEPS, STARTUP_STEPS);
  _end_preparation(cover);
}

void MainStartup::_open_entry_or_menu() {
  // A headless run ends at the menu without trying to resume a saved session, unless --show-entry
  // is given.
  if (_services.run().headless && !has_user_arg("--show-entry")) {
    _services.ui().show_menu();
    return;
  }
  if (_online._resume_saved_session()) {
    _services.ui().show_menu();
    return;
  }
  _online._open_competition("entry", false);
}

}  // namespace velmor
