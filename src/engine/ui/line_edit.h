#pragma once
#include <string>

#include "engine/ui/control.h"

namespace velmor::ui {

// Which on-screen keyboard a field asks for.
enum class VirtualKeyboard { DEFAULT, NUMBER, EMAIL, URL };

// A one-line text field: caret, selection (shift with the arrows, a pointer drag, Ctrl+A),
// a translated placeholder shown while empty, a maximum length counted in Unicode characters
// (0: none) and a secret mode that shows every character as "•". The typed text itself is
// never translated. Enter emits `text_submitted`.
class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = "LineEdit");

  void set_text(const std::string& text);
  std::string text() const;
  // Length in Unicode characters.
  int length() const { return static_cast<int>(_chars.size()); }
  void set_placeholder(std::string text);
  const std::string& placeholder() const { return _placeholder; }
  // Longer texts are cut to this many characters (typed text beyond it is refused).
  void set_max_length(int chars);
  int max_length() const { return _max_length; }
  void set_secret(bool on);
  bool secret() const { return _secret; }
  void set_editable(bool on);
  bool editable() const { return _editable; }
  void set_virtual_keyboard(VirtualKeyboard k) { _keyboard = k; }
  VirtualKeyboard virtual_keyboard() const { return _keyboard; }

  // Caret and selection as character indices.
  void set_caret(int index);
  int caret() const { return _caret; }
  void select(int from, int to);
  void select_all() { select(0, length()); }
  void deselect() { _anchor = _caret; }
  bool has_selection() const { return _anchor != _caret; }
  int selection_from() const { return std::min(_anchor, _caret); }
  int selection_to() const { return std::max(_anchor, _caret); }
  std::string selected_text() const;
  // Replaces the selection (or inserts at the caret), respecting the maximum length.
  void insert_text(const std::string& text);
  void delete_selection();
  // What is drawn: the text, or a bullet per character in secret mode.
  std::string display_text() const;
  // The lines as drawn: [start, end) of each, without its line break; a multi-line field that
  // wraps breaks long lines at word boundaries (or inside a word longer than the width).
  struct Line {
    int start = 0;
    int end = 0;
  };
  std::vector<Line> visual_lines() const;

  std::string theme_type() const override { return "LineEdit"; }
  Vec2 minimum_size() const override;
  void draw(Canvas& canvas) override;
  void gui_input(const InputEvent& event) override;
  bool wants_text_input() const override { return _editable; }
  void focus_exited_hook() override;
  void translation_changed_hook() override { queue_redraw(); }

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;

 protected:
  // TextEdit turns these on: Enter inserts a line break, Up and Down move between lines.
  bool _multiline = false;
  std::u32string _chars;
  int _caret = 0;
  int _anchor = 0;
  // Character index nearest a control-local point.
  int index_at(Vec2 local) const;
  // Start index of every line.
  std::vector<int> line_starts() const;
  bool _wrap = false;
  Rect2 inner_rect() const;
  float caret_x(int line_start, int index) const;
  void changed();

 private:
  void move_caret(int index, bool extend);
  bool handle_key(const InputEvent& e);

  std::string _placeholder;
  int _max_length = 0;
  bool _secret = false;
  bool _editable = true;
  bool _selecting = false;
  VirtualKeyboard _keyboard = VirtualKeyboard::DEFAULT;
  float _scroll_x = 0;
};

}  // namespace velmor::ui
