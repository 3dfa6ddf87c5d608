#pragma once
// The start-up of the main controller: the intro once per process, then the preparation cover
// with its four steps (runtime, interface, sounds, the city behind the menu) or the runtime at
// once, and the first screen (the competition's entry, or the home menu). It owns the
// preparation cover the map openings use too.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "shell_preparation.h"

namespace velmor {

class ShellOnlineRoads;
class MainServices;

class MainStartup : public ShellPreparation {
 public:
  static constexpr std::string_view STARTUP_INTRO_SCENE = "scenes/startup_intro";
  static constexpr int STARTUP_STEPS = 4;

  // What the start-up asks of the owner: the runtime made ready (settings, catalogue, progress,
  // the screens' wiring), and the city built behind the menu.
  struct Links {
    std::function<void()> initialize_runtime;
    std::function<Task<void>()> build_menu_city;
  };

  MainStartup(MainServices& services, ShellOnlineRoads& online);
  void link(Links links) { _links = std::move(links); }

  // The intro is shown once per run of the process, whatever scene is made after it.
  static bool startup_shown();
  static void reset_startup_shown();  // a new process, as far as the intro knows

  // ---- ShellPreparation.
  bool _preparation_enabled() const override;
  int _begin_preparation(const std::string& caption, int total) override;
  void _set_preparation_step(int cover, const std::string& caption, int completed,
                             int total) override;
  void _end_preparation(int cover) override;
  int preparation_cover() const override { return _preparation_cover; }

  void _open_startup();
  void _after_startup_intro();
  Task<void> _prepare_startup();
  void _open_entry_or_menu();

 private:
  MainServices& _services;
  ShellOnlineRoads& _online;
  Links _links;
  int _preparation_cover = 0;
};

}  // namespace velmor
