#pragma once
// What every part of the main controller shares: the services around it (screens, board, sound,
// review, gestures, covers, device, window) with silent stand-ins for those not handed in, the
// facts of the build and of this run, and the frame of the controller's node, on which the parts
// start their routines and defer their calls (both end with the controller).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "main_core_ports.h"

namespace velmor {

class Node;
class Platform;

// Facts of the build and of this run that change what the controller does.
struct ShellRun {
  bool headless = false;
  bool web_build = false;
  bool mobile_build = false;  // a phone or tablet build (Android)
  bool android = false;
  std::string system_locale;  // the system's language, as the platform names it
};

// The services handed to the controller; each left out answers as nothing at all would.
struct ShellServices {
  ShellUi* ui = nullptr;
  ShellBoard* board = nullptr;
  ShellAudio* audio = nullptr;  // none: no sound is asked for
  ShellReview* review = nullptr;
  ShellGestures* gestures = nullptr;
  ShellCovers* covers = nullptr;
  ShellDevice* device = nullptr;
  Platform* platform = nullptr;     // the window; none in a run without one
  ShellEndless* endless = nullptr;  // none: the endless screen never opens
};

class MainServices {
 public:
  // `owner` is the controller's node: routines and deferred calls are bound to it.
  explicit MainServices(Node& owner);
  MainServices(const MainServices&) = delete;
  MainServices& operator=(const MainServices&) = delete;

  void set(const ShellServices& services);
  void set_run(ShellRun run) { _run = std::move(run); }
  const ShellRun& run() const { return _run; }

  ShellUi& ui() const { return *_ui; }
  ShellBoard& board() const { return *_board; }
  ShellReview& review() const { return *_review; }
  ShellGestures& gestures() const { return *_gestures; }
  ShellCovers& covers() const { return *_covers; }
  ShellDevice& device() const { return *_device; }
  ShellEndless& endless() const { return *_endless; }
  Platform* platform() const { return _platform; }
  bool has_audio() const { return _audio != nullptr; }
  ShellAudio& audio() const { return _audio ? *_audio : _silence; }

  // The web page's touch viewport and diagnostics flags, read once when the runtime starts.
  void read_page_facts();
  bool web_touch() const { return _web_touch; }
  bool web_diagnostics() const { return _web_diagnostics; }
  // A window taller than wide.
  bool viewport_portrait() const;

  // ---- The controller's frame.
  // The controller's node: the online services become its children.
  Node& node() const { return _owner; }
  bool in_tree() const;
  // Starts a routine owned by the controller; call only while in_tree().
  void start(Task<void> task);
  // Runs `fn` at the end of the frame, dropped when the controller goes first.
  void defer(std::function<void()> fn);
  // Expires with the controller.
  std::weak_ptr<void> life_token() const;
  // One frame drawn and the next begun.
  static Task<void> drawn_frame();

 private:
  Node& _owner;
  ShellRun _run;
  bool _web_touch = false;
  bool _web_diagnostics = false;

  ShellUi _silent_ui;
  ShellBoard _silent_board;
  ShellReview _silent_review;
  ShellGestures _silent_gestures;
  ShellCovers _silent_covers;
  ShellDevice _silent_device;
  ShellEndless _silent_endless;
  mutable ShellAudio _silence;
  ShellUi* _ui = &_silent_ui;
  ShellBoard* _board = &_silent_board;
  ShellAudio* _audio = nullptr;
  ShellReview* _review = &_silent_review;
  ShellGestures* _gestures = &_silent_gestures;
  ShellCovers* _covers = &_silent_covers;
  ShellDevice* _device = &_silent_device;
  ShellEndless* _endless = &_silent_endless;
  Platform* _platform = nullptr;
};

}  // namespace velmor
