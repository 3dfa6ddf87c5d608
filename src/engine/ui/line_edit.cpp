/*
 * Edits a string held as Unicode code points, so that caret, selection and maximum length all
 * count characters; UTF-8 appears only at the borders. The selection is the span between _anchor
 * and _caret, and it is empty when they are equal. Input events become caret moves, insertions or
 * deletions, and the edits end in changed(), which emits the new text. Hit testing, vertical
 * movement and drawing share visual_lines and caret_x, so a click lands on the character that is
 * seen there.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text_util.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_actions.h"

namespace velmor::ui {

namespace {
constexpr char32_t SECRET_CHAR = U'\u2022';
constexpr float MIN_FIELD_WIDTH = 80;
}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void LineEdit::set_text(const std::string& text) {
  _chars = text::utf8_decode(text);
  if (!_multiline) std::erase(_chars, U'\n');
  if (_max_length > 0 && length() > _max_length) _chars.resize(_max_length);
  // The caret keeps its index as far as the new text reaches, and any selection is dropped.
  // text_changed is not emitted, so a handler of that signal may call this without triggering
  // itself.
  _caret = _anchor = std::min(_caret, length());
  update_minimum_size();
}

std::string LineEdit::text() const { return text::utf8_encode(_chars); }

void LineEdit::set_placeholder(std::string t) {
  _placeholder = std::move(t);
  queue_redraw();
}

void LineEdit::set_max_length(int chars) {
  _max_length = std::max(0, chars);
  // Shortening an existing text counts as an edit and is announced. Caret and anchor are pulled in
  // first, because listeners may read them.
  if (_max_length > 0 && length() > _max_length) {
    _chars.resize(_max_length);
    _caret = std::min(_caret, length());
    _anchor = std::min(_anchor, length());
    changed();
  }
}

void LineEdit::set_secret(bool on) {
  _secret = on;
  queue_redraw();
}

void LineEdit::set_editable(bool on) {
  _editable = on;
  queue_redraw();
}

void LineEdit::set_caret(int index) {
  _caret = _anchor = std::clamp(index, 0, length());
  queue_redraw();
}

void LineEdit::select(int from, int to) {
  // `from` becomes the fixed end and `to` the moving one. They may come in either order: select(5,
  // 2) covers characters 2 to 4 with the caret at 2.
  _anchor = std::clamp(from, 0, length());
  _caret = std::clamp(to, 0, length());
  queue_redraw();
}

std::string LineEdit::selected_text() const {
  return text::utf8_encode(
      std::u32string_view(_chars).substr(selection_from(), selection_to() - selection_from()));
}

void LineEdit::changed() {
  queue_redraw();
  // A wrapping field's height follows its text.
  if (_wrap) update_minimum_size();
  // Listeners run inside this call, so callers must have the text, caret and anchor consistent
  // beforehand.
  text_changed.emit(text());
}

void LineEdit::delete_selection() {
  if (!has_selection()) return;
  int from = selection_from();
  _chars.erase(from, selection_to() - from);
  _caret = _anchor = from;
  changed();
}

void LineEdit::insert_text(const std::string& typed) {
  std::u32string add = text::utf8_decode(typed);
  if (!_multiline) std::erase(add, U'\n');
  // Other control characters are dropped, tabs and carriage returns included, so a pasted CR LF
  // becomes a single line break in a multi-line field.
  std::erase_if(add, [this](char32_t c) { return c < 0x20 && !(c == U'\n' && _multiline); });
  // The selected characters are about to go, so they do not use up room. With a maximum of 10, a
  // length of 8 and 3 selected, 10 - (8 - 3) = 5 characters may come in.
  int room = _max_length > 0 ? _max_length - (length() - (selection_to() - selection_from()))
                             : static_cast<int>(add.size());
  if (room < static_cast<int>(add.size())) add.resize(std::max(0, room));
  // An empty insertion still goes on when something is selected, and then just removes the
  // selection.
  if (add.empty() && !has_selection()) return;
  int from = selection_from();
  _chars.erase(from, selection_to() - from);
  _chars.insert(static_cast<size_t>(from), add);
  _caret = _anchor = from + static_cast<int>(add.size());
  changed();
}

std::string LineEdit::display_text() const {
  if (!_secret) return text();
  return text::utf8_encode(std::u32string(_chars.size(), SECRET_CHAR));
}

std::vector<int> LineEdit::line_starts() const {
  std::vector<int> starts{0};
  // A break belongs to the line it ends: "ab\ncd" gives the starts 0 and 3. A text ending in a
  // break gets an empty last line.
  for (int i = 0; i < length(); ++i)
    if (_chars[i] == U'\n') starts.push_back(i + 1);
  return starts;
}

std::vector<LineEdit::Line> LineEdit::visual_lines() const {
  std::vector<int> starts = line_starts();
  std::vector<Line> out;
  FontRef font = theme_font();
  float width = inner_rect().size.x;
  // Without a font or a usable width nothing could be measured to fit, so lines are then split at
  // breaks alone.
  bool wrapping = _multiline && _wrap && font && width > 1;
  for (size_t l = 0; l < starts.size(); ++l) {
    int start = starts[l];
    // The break itself is left out: the lines of "ab\ncd" are [0, 2) and [3, 5).
    int end = l + 1 < starts.size() ? starts[l + 1] - 1 : length();
    if (!wrapping) {
      out.push_back({start, end});
      continue;
    }
    int from = start;
    while (true) {
      if (caret_x(from, end) <= width) {
        out.push_back({from, end});
        break;
      }
      // The longest run that fits, cut after its last blank when it has one.
      int fit = from + 1;
      while (fit < end && caret_x(from, fit + 1) <= width) ++fit;
      int cut = fit;
      // If 11 characters of "hello big world" fit, the scan steps back over the "w" to the blank
      // at index 9 and cuts at 10, giving [0, 10) and [10, 15). A word without a blank before the
      // limit is cut at the limit.
      for (int i = fit; i > from; --i) {
        if (_chars[i - 1] == U' ') {
          cut = i;
          break;
        }
      }
      out.push_back({from, cut});
      // The next piece starts exactly at this one's end, while a real line break leaves a gap of
      // one. draw() tells the two apart by this.
      from = cut;
    }
  }
  return out;
}

Rect2 LineEdit::inner_rect() const {
  // The result is relative to the control, as pointer positions are; draw() adds the global
  // position itself.
  Rect2 r(Vec2(0.0f), size());
  StyleBoxRef box = theme_stylebox("normal");
  return box ? box->content_rect(r) : r;
}

float LineEdit::caret_x(int line_start, int index) const {
  FontRef font = theme_font();
  if (!font) return 0;
  // Secret fields are measured in bullets, so that positions match what is drawn and not the
  // hidden characters.
  std::u32string part = _secret ? std::u32string(index - line_start, SECRET_CHAR)
                                : _chars.substr(line_start, index - line_start);
  return font->string_width(text::utf8_encode(part), theme_font_size());
}

int LineEdit::index_at(Vec2 local) const {
  FontRef font = theme_font();
  float fs = theme_font_size();
  Rect2 inner = inner_rect();
  auto lines = visual_lines();
  float lh = font ? font->height(fs) : fs;
  // Points above or below the text fall on the first or last line, so a drag may leave the field.
  int line = _multiline ? std::clamp(static_cast<int>((local.y - inner.top()) / lh), 0,
                                     static_cast<int>(lines.size()) - 1)
                        : 0;
  int start = lines[line].start;
  int end = lines[line].end;
  // The scroll offset is the one draw() last settled on, which turns the point into a position
  // within the whole text.
  float x = local.x - inner.left() + (_multiline ? 0 : _scroll_x);
  int best = start;
  float best_d = std::fabs(x);
  for (int i = start + 1; i <= end; ++i) {
    float d = std::fabs(caret_x(start, i) - x);
    // With caret positions at 0, 10 and 20, x = 14 picks index 1, being 4 away against 6. An exact
    // tie keeps the earlier index.
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

Vec2 LineEdit::minimum_size() const {
  StyleBoxRef box = theme_stylebox("normal");
  Vec2 m = box ? box->minimum_size() : Vec2(0.0f);
  FontRef font = theme_font();
  float fs = theme_font_size();
  float lh = font ? font->height(fs) : fs;
  int lines = _multiline ? 3 : 1;
  return m + Vec2(MIN_FIELD_WIDTH, std::ceil(lh * lines));
}

void LineEdit::move_caret(int index, bool extend) {
  // Callers pass _caret - 1 or _caret + 1 without checking the ends; the clamp here makes that
  // harmless.
  _caret = std::clamp(index, 0, length());
  if (!extend) _anchor = _caret;
  queue_redraw();
}

// Returns whether the field used the key. Navigation keys work in a read-only field too, and
// Backspace, Delete and a multi-line Enter are swallowed there without effect. A false result lets
// gui_input decide whether the key would type something.
bool LineEdit::handle_key(const InputEvent& e) {
  bool shift = e.modifiers.shift;
  auto lines = visual_lines();
  auto line_of = [&](int idx) {
    int l = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].start <= idx) l = static_cast<int>(i);
    return l;
  };
  auto line_end = [&](int l) { return lines[l].end; };
  switch (e.key) {
    case Key::LEFT:
      // Without Shift, an arrow key first collapses the selection to the side it points at, and
      // does not step further.
      if (has_selection() && !shift)
        move_caret(selection_from(), false);
      else
        move_caret(_caret - 1, shift);
      return true;
    case Key::RIGHT:
      if (has_selection() && !shift)
        move_caret(selection_to(), false);
      else
        move_caret(_caret + 1, shift);
      return true;
    case Key::HOME:
      move_caret(lines[line_of(_caret)].start, shift);
      return true;
    case Key::END:
      move_caret(line_end(line_of(_caret)), shift);
      return true;
    case Key::UP:
    case Key::DOWN: {
      if (!_multiline) return false;
      int l = line_of(_caret);
      int to = e.key == Key::UP ? l - 1 : l + 1;
      // The key is still consumed on the first and last line, so it does not leave the field from
      // there.
      if (to < 0 || to >= static_cast<int>(lines.size())) return true;
      int column = _caret - lines[l].start;
      // The column is counted in characters and cut to the target line: from column 7, a line of 3
      // characters puts the caret at its end.
      move_caret(std::min(lines[to].start + column, line_end(to)), shift);
      return true;
    }
    case Key::BACKSPACE:
      if (!_editable) return true;
      // A single deletion is made into a selection of one character: at caret 3 it covers [2, 3).
      // At the start of the text nothing gets selected and delete_selection returns at once.
      if (!has_selection() && _caret > 0) _anchor = _caret - 1;
      delete_selection();
      return true;
    case Key::DELETE:
      if (!_editable) return true;
      if (!has_selection() && _caret < length()) _anchor = _caret + 1;
      delete_selection();
      return true;
    case Key::A:
      if (e.modifiers.ctrl) {
        select_all();
        return true;
      }
      return false;
    case Key::ENTER:
    case Key::KP_ENTER:
      if (_multiline) {
        if (_editable) insert_text("\n");
      } else {
        text_submitted.emit(text());
      }
      return true;
    default:
      return false;
  }
}

void LineEdit::gui_input(const InputEvent& e) {
  if (e.type == InputEventType::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
    if (e.pressed) {
      move_caret(index_at(e.position), e.modifiers.shift);
      // Selecting everything has to follow the caret move, which would otherwise collapse the
      // selection again.
      if (e.double_click) select_all();
      _selecting = true;
    } else {
      _selecting = false;
    }
    accept_event();
    return;
  }
  if (e.type == InputEventType::MOUSE_MOTION && _selecting) {
    // The anchor stays where the press put it, so the selection stretches from there to the
    // pointer.
    move_caret(index_at(e.position), true);
    accept_event();
    return;
  }
  if (e.type == InputEventType::TEXT) {
    if (_editable) insert_text(e.text);
    accept_event();
    return;
  }
  if (e.type == InputEventType::KEY) {
    if (e.pressed && handle_key(e)) {
      accept_event();
      return;
    }
    // Keys that type characters belong to the field (the text arrives as a TEXT event), so the
    // game's key shortcuts do not fire while the player types.
    bool typing = _editable && !e.modifiers.ctrl && !e.modifiers.alt && !e.modifiers.meta &&
                  ((e.key >= Key::A && e.key <= Key::DIGIT_0) || e.key == Key::SPACE ||
                   e.key == Key::MINUS || e.key == Key::EQUALS);
    // Key releases come through here as well as the presses handle_key declined. The range test
    // depends on the order of the Key enum: whatever lies between A and DIGIT_0 counts as typing.
    if (typing) accept_event();
  }
}

void LineEdit::focus_exited_hook() {
  // Ends a drag whose release may not reach the field, or later pointer motion would go on
  // selecting.
  _selecting = false;
  queue_redraw();
}

void LineEdit::draw(Canvas& canvas) {
  Rect2 r = global_rect();
  StyleBoxRef box = theme_stylebox(_editable ? "normal" : "read_only");
  if (!box) box = theme_stylebox("normal");
  if (box) box->draw(canvas, r);
  FontRef font = theme_font();
  // Leaving here, before the clip is pushed, keeps push_clip and pop_clip paired.
  if (!font) return;
  float fs = theme_font_size();
  Rect2 inner = inner_rect();
  inner.position += r.position;
  float lh = font->height(fs);
  float asc = font->ascent(fs);
  canvas.push_clip(inner.grown_sides(0, 0, 2, 0));
  if (_chars.empty() && !_placeholder.empty()) {
    if (_multiline && _wrap) {
      // A wrapping field wraps its placeholder too.
      TextLayout hint;
      TextLayoutParams params;
      params.font = font.get();
      params.size = fs;
      params.width = inner.size.x;
      params.wrap = AutowrapMode::WORD_SMART;
      hint.build(params, atr(_placeholder));
      hint.draw(canvas, inner, HAlign::LEFT, VAlign::TOP, theme_color("placeholder_color"));
    } else {
      float y = _multiline ? inner.top() : inner.top() + (inner.size.y - lh) * 0.5f;
      font->draw_string(canvas, Vec2(inner.left(), std::round(y + asc)), atr(_placeholder), fs,
                        theme_color("placeholder_color"));
    }
  }
  // Keep the caret in view on a single line.
  if (!_multiline) {
    float cx = caret_x(0, _caret);
    // Two pixels are kept free for the caret, which is 1.5 wide. In a field 100 wide, a caret at
    // 130 scrolls the text by 32 and appears at 98.
    if (cx - _scroll_x > inner.size.x - 2) _scroll_x = cx - inner.size.x + 2;
    // Moving back left of the visible part scrolls just far enough to show the caret at the left
    // edge.
    if (cx < _scroll_x) _scroll_x = cx;
    _scroll_x = std::max(0.0f, _scroll_x);
  }
  auto lines = visual_lines();
  Color color = theme_color(_editable ? "font_color" : "read_only_color");
  Color sel = theme_color("selection_color");
  for (size_t l = 0; l < lines.size(); ++l) {
    int start = lines[l].start;
    int end = lines[l].end;
    // At a wrap the caret stands at the start of the next line, not also at this one's end.
    bool wrapped_here = l + 1 < lines.size() && lines[l + 1].start == end;
    float top = _multiline ? inner.top() + lh * l : inner.top() + (inner.size.y - lh) * 0.5f;
    float left = inner.left() - (_multiline ? 0 : _scroll_x);
    // Cuts the selection to this line. For the lines [0, 10) and [10, 15), a selection from 8 to
    // 12 marks 8 to 10 on the first and 10 to 12 on the second.
    int s0 = std::max(start, selection_from()), s1 = std::min(end, selection_to());
    if (has_selection() && s0 < s1)
      canvas.draw_rect(
          Rect2(left + caret_x(start, s0), top, caret_x(start, s1) - caret_x(start, s0), lh), sel);
    std::u32string part =
        _secret ? std::u32string(end - start, SECRET_CHAR) : _chars.substr(start, end - start);
    font->draw_string(canvas, Vec2(left, std::round(top + asc)), text::utf8_encode(part), fs,
                      color);
    if (has_focus() && _editable && _caret >= start &&
        (_caret < end || (_caret == end && !wrapped_here)))
      canvas.draw_rect(Rect2(std::round(left + caret_x(start, _caret)), top, 1.5f, lh),
                       theme_color("caret_color"));
  }
  canvas.pop_clip();
  // The focus frame uses the whole control's rectangle, so it is drawn once the text clip is gone.
  if (has_focus()) {
    if (StyleBoxRef focus = theme_stylebox("focus")) focus->draw(canvas, r);
  }
}

}  // namespace velmor::ui
