#pragma once
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/popup.h"

namespace velmor {

namespace ui {
class Button;
class Label;
class UiRoot;
class VBoxContainer;
}  // namespace ui

// A small modal notice on a paper card: a title, a body, a close button and an optional action
// button, centred over the canvas. It serves the atelier's locked notice and the Android update
// dialog. While it shows nothing below it takes input; the close button, the cancel key
// (Escape) and a caller's dismiss() close it, and a notice that hides for any reason frees
// itself at the end of the frame and gives the keyboard focus back to the control that had it.
// A notice is used once.
class ToyNotice : public ui::Popup {
 public:
  static constexpr float MARGIN = 18;
  static constexpr float MAX_WIDTH = 420;

  explicit ToyNotice(std::string name = "ToyNotice");

  // Makes a notice named `name`, adds it to `parent` (a control under a ui::UiRoot) and shows
  // it centred on that canvas. Title, body and action arrive translated; the close caption is
  // translated here. With an action text the action button exists but stays hidden until
  // set_content shows it. The parent owns the notice until it frees itself.
  static ToyNotice* open_in(ui::Control& parent, const std::string& name,
                            const std::string& title_text, const std::string& body_text,
                            const std::string& action_text = "");
  // Replaces the body, shows or hides the action, refits. Nothing before open_in.
  void set_content(const std::string& body_text, bool action_available = false);
  // Hides and frees the notice.
  void dismiss();
  bool opened() const { return _opened; }

  // The size for a host canvas, from the height of the title's and body's lines at the width
  // the notice gives them.
  ui::Vec2 preferred_size() const;
  // The rule behind it: `text_height` is the title's and body's lines together.
  static ui::Vec2 fit_size(ui::Vec2 view, float text_height);
  static float label_width(float view_width);

  ui::Label* heading = nullptr;         // "NoticeTitle"
  ui::Label* body = nullptr;            // "NoticeBody"
  ui::Button* close_button = nullptr;   // "NoticeClose"
  ui::Button* action_button = nullptr;  // "NoticeAction": callers connect its press

  // The notice hid (it is gone at the end of the frame); emitted once.
  Signal<> hidden_for_good;

  void cancel() override { dismiss(); }

 private:
  void open(ui::Control& parent, const std::string& title_text, const std::string& body_text,
            const std::string& action_text);
  void fit();
  void clean_up();

  ui::VBoxContainer* _stack = nullptr;  // "NoticeContent"
  NodeRef<ui::UiRoot> _host_viewport;
  NodeRef<ui::Control> _previous_focus;
  Connection _host_resized;
  bool _opened = false;
  bool _cleaned = false;
};

}  // namespace velmor
