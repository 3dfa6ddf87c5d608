// Keeping the play HUD in step with the session: the title, the metrics, the queue chips and
// lines, the status and feedback lines, the event toast and the IR button. It only reads the
// session; the chips are rebuilt only when what they show changed.
#include <algorithm>
#include <cmath>

#include "domain/game_session.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "presentation/play/game_ui_gameplay.h"
#include "presentation/play/game_ui_gameplay_hud.h"
#include "presentation/play/play_hand_over.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

void set_color(Label& l, Color c) { l.add_theme_color_override("font_color", c); }

void show_line(Label* l, const play_hud::Line& line) {
  if (!l) return;
  l->set_text(line.text);
  l->set_tooltip_text(line.tooltip);
  set_color(*l, line.color);
}

}  // namespace

// Works from the stored _title_parts, so the title can be fitted again without a session. The
// label is written only when the fitted text differs from what it shows.
void GameUiGameplay::_fit_title(Label& title) {
  ui::FontRef font = title.theme_font();
  const std::string whole = _title_parts.name + _title_parts.tail;
  // Before its first layout the title has no width: the whole text, fitted once it has one.
  const std::string shown =
      font && title.size().x > 0
          ? play_hud::fitted_title(*font, title.theme_font_size(), title.size().x, _title_parts)
          : whole;
  if (title.text() != shown) title.set_text(shown);
}

// Does nothing off the game screen. The title parts are stored before they are fitted, and the
// event sequence is marked as seen only after the feedback line and the toast decision have used
// the old value.
void GameUiGameplay::update_game(VelmorSession& session) {
  if (_ctx.screen != "game") return;
  if (session.phase() == SessionPhase::IR_CONTINUE) _hand_over._show_ir_continue(session);
  Json window = session.delivery_window_status();

  // The count check keeps operator[] from inserting an empty entry when the header has no level
  // label.
  if (Label* title = _hud.header_labels.count("level") ? _hud.header_labels["level"] : nullptr) {
    _title_parts = play_hud::title_parts(session);
    title->set_tooltip_text(_title_parts.name + _title_parts.tail);
    _fit_title(*title);
  }
  for (std::string_view key : play_hud::METRIC_KEYS) show_metric(session, std::string(key));

  _refresh_queue_chips(session);

  // Taken once, before _last_event_sequence moves on. Several events between two updates raise the
  // sequence by more than one but still give one toast.
  const bool new_event = session.event_sequence() > _last_event_sequence;
  if (_layout.web_portrait && new_event) _web_feedback_until = now_ms() + play_hud::WEB_FEEDBACK_MS;
  if (_hud.active_status_label) {
    std::string status = play_hud::status_line(session, window);
    _hud.active_status_label->set_text(status);
    _hud.active_status_label->set_tooltip_text(status);
  }
  // The web feedback deadline is set above, so the update that finds a new event already passes
  // the fresh deadline here.
  show_line(_hud.feedback_label, play_hud::feedback_line(session, window, _layout.web_portrait,
                                                         now_ms() < _web_feedback_until));
  if (_hud.feedback_label) _fit_feedback_line(*_hud.feedback_label);
  if (new_event) {
    _last_event_sequence = session.event_sequence();
    _show_game_event(session);
  }

  if (_hud.go_button) {
    play_hud::GoButton go = play_hud::go_button(session, _layout.portrait_controls);
    _hud.go_button->set_text(go.caption);
    _hud.go_button->set_disabled(go.disabled);
    // Tooltip and accessibility name are written only with portrait controls; in other layouts
    // this update leaves them as they are.
    if (_layout.portrait_controls) {
      _hud.go_button->set_tooltip_text(go.accessible_name);
      _hud.go_button->set_accessibility_name(go.accessible_name);
    }
  }
}

void GameUiGameplay::show_metric(VelmorSession& session, const std::string& key) {
  auto found = _hud.header_labels.find(key);
  if (found == _hud.header_labels.end() || !found->second) return;
  play_hud::Metric m = play_hud::metric(session, key, _layout.mobile_hud);
  Label& value = *found->second;
  value.set_text(m.text);
  value.set_tooltip_text(m.tooltip);
  set_color(value, m.color);
  if (auto icon = _hud_metric_icons.find(key); icon != _hud_metric_icons.end() && icon->second)
    icon->second->set_self_modulate(m.color);
  // Only fuel and time have a bar; for other keys the work ends with the label and icon.
  ProgressBar* bar = key == "fuel" ? _hud.fuel_bar : key == "time" ? _hud.time_bar : nullptr;
  if (!bar) return;
  bar->set_visible(m.bar_shown);
  // The maximum is kept at 1 or more, so a metric with a bar_max of 0 still gives the bar a range.
  bar->set_max(std::max(1.0, m.bar_max));
  bar->set_value(m.bar_value);
  // The colour is written straight into the style box, past the bar's own setters, so the redraw
  // is requested by hand, and only when the colour differs. A fill that is not a StyleBoxFlat is
  // left alone.
  if (auto fill = std::dynamic_pointer_cast<StyleBoxFlat>(bar->theme_stylebox("fill"));
      fill && !(fill->bg_color == m.bar_fill)) {
    fill->bg_color = m.bar_fill;
    bar->queue_redraw();
  }
}

// ---------------------------------------------------------------- the queue strip

void GameUiGameplay::_refresh_queue_chips(VelmorSession& session) {
  const bool driving = session.phase() == SessionPhase::DRIVING;
  // Outside DRIVING the active direction counts as zero, which empties and hides its slot.
  const GridCell active = driving ? session.active_direction() : GridCell{};
  const bool rebuild = _queue_needs_build;
  if (Control* slot = _queue_active_slot.get();
      slot && (rebuild || active != _shown_active_direction)) {
    _clear_arrow_chips(*slot);
    slot->set_visible(!active.is_zero());
    if (!active.is_zero()) _add_arrow_chip(*slot, play_hud::active_chip(active), true);
  }
  // The hint depends on the active chip as well as on the queue. If the queue is empty and the
  // last direction ends, the queue compares equal, yet the row must be rebuilt to show the hint. A
  // turn from one direction to another leaves the row alone.
  const bool presence_changed = active.is_zero() != _shown_active_direction.is_zero();
  if (_hud.queue_chips_row && (rebuild || session.queue() != _shown_queue || presence_changed)) {
    _clear_arrow_chips(*_hud.queue_chips_row);
    // Drops the extra width that _queue_range_changed may have given the row for its earlier
    // chips.
    _hud.queue_chips_row->set_custom_minimum_size(Vec2(0.0f));
    if (session.queue().empty() && active.is_zero()) {
      auto* hint = _hud.queue_chips_row->add_child(
          VelmorUI::hud_label(Localization::text("Adicione setas"), 14, play_hud::QUEUE_HINT));
      hint->set_name("QueueHint");
      // The text has already gone through Localization, so it is not to be translated a second
      // time.
      hint->set_auto_translate(false);
      hint->set_autowrap(AutowrapMode::OFF);
      hint->set_v_size_flags(SIZE_SHRINK_CENTER);
    }
    for (const std::string& chip : play_hud::queue_chips(session.queue()))
      _add_arrow_chip(*_hud.queue_chips_row, chip);
    _shown_queue = session.queue();
    // While planning, the strip follows the newest chip at the end; while driving, or with an
    // empty queue, it returns to the start.
    _queue_follow_tail = !driving && !session.queue().empty();
    // Raised on every rebuild, even when no new scroll task starts, so a task still waiting on the
    // old chips gives up.
    ++_queue_scroll_revision;
    if (_queue_follow_tail) {
      if (SceneTree* t = _ctx.layer().tree())
        t->start(_reveal_queue_tail_after_layout(_queue_scroll_revision), &_ctx.layer());
    } else if (_hud.queue_scroll) {
      _hud.queue_scroll->set_scroll(Vec2(0, _hud.queue_scroll->scroll().y));
    }
  }
  _shown_active_direction = active;
  _queue_needs_build = false;
  // The text line is refreshed on every call, whether or not the chips were rebuilt.
  play_hud::Line queue = play_hud::queue_line(session);
  if (_layout.layout_class() == play_layout::LayoutClass::PORTRAIT)
    queue.text = play_hud::pieces_held_whole(queue.text);
  show_line(_hud.queue_label, queue);
}

void GameUiGameplay::_add_arrow_chip(Control& parent, const std::string& text_value, bool active) {
  auto* chip = parent.make_child<PanelContainer>(active ? "ActiveArrowChip" : "ArrowChip");
  chip->add_theme_stylebox_override("panel", VelmorUI::arrow_chip_box(active));
  chip->set_v_size_flags(SIZE_SHRINK_CENTER);
  auto* l = chip->add_child(
      VelmorUI::hud_label(text_value, 15, active ? VelmorUI::INK : VelmorUI::WARM_WHITE, true));
  l->set_auto_translate(false);
  l->set_autowrap(AutowrapMode::OFF);
  l->set_horizontal_alignment(HAlign::CENTER);
  l->set_vertical_alignment(VAlign::CENTER);
}

// Frees every child, the queue hint included, so the slot and the row can hold nothing that must
// outlive a rebuild.
void GameUiGameplay::_clear_arrow_chips(Control& parent) { parent.free_children(); }

// Scrolls the strip to its end, widening the row first if a chip would be cut at the left edge.
// With a strip 200 wide, a maximum scroll of 300 and chips at 288 and 336, the row becomes 336 +
// 200 = 536 wide and the target moves to 336. A second call then finds the chip at the edge and
// adds nothing.
void GameUiGameplay::_queue_range_changed() {
  if (!_queue_follow_tail || !_hud.queue_scroll) return;
  ScrollContainer& strip = *_hud.queue_scroll;
  float end = std::max(0.0f, strip.max_scroll().x);
  // Scrolled to its end, the strip would cut its first chip in view ("×3" of "→×3"): the row
  // gets room after its last chip so that the first chip in view begins at the strip's edge.
  if (HBoxContainer* row = _hud.queue_chips_row; row && end > 0.5f) {
    // Stays at -1 when no visible chip starts at or after the end, and then no room is added.
    float first_whole = -1;
    for (Node* child : row->children()) {
      auto* chip = dynamic_cast<Control*>(child);
      if (!chip || !chip->is_visible()) continue;
      // One pixel of tolerance, here and below, lets a chip that misses the edge by a fraction
      // count as aligned.
      if (chip->position().x >= end - 1.0f) {
        first_whole = chip->position().x;
        break;
      }
    }
    if (first_whole > end + 1.0f) {
      row->set_custom_minimum_size(Vec2(first_whole + strip.size().x, 0));
      end = first_whole;
    }
  }
  strip.set_scroll(Vec2(std::round(end), strip.scroll().y));
}

// Freshly added chips have no final positions yet, so the measuring waits two frames. The revision
// and the strip are checked again after the waits, because a rebuild may have come in between: of
// two tasks with revisions 4 and 5, only the second scrolls.
Task<void> GameUiGameplay::_reveal_queue_tail_after_layout(int revision) {
  co_await next_frame();
  co_await next_frame();
  if (revision != _queue_scroll_revision || !_hud.queue_scroll) co_return;
  _queue_range_changed();
  // Room added after the last chip is laid out in the next frame; the strip scrolls into it then.
  co_await next_frame();
  if (revision != _queue_scroll_revision || !_hud.queue_scroll) co_return;
  _queue_range_changed();
  // Ends the following, so later range changes no longer pull the strip to its end.
  _queue_follow_tail = false;
}

// ---------------------------------------------------------------- the event toast

void GameUiGameplay::_show_game_event(VelmorSession& session) {
  if (!_hud.event_toast_panel || !_hud.event_toast_label) return;
  // An earlier toast's tween must stop first, or its remaining fade and hide would act on the new
  // text.
  if (_event_toast_tween) {
    _event_toast_tween->kill();
    _event_toast_tween.reset();
  }
  play_hud::Toast toast = play_hud::event_toast(session);
  _hud.event_toast_label->set_text(toast.event_line);
  set_color(*_hud.event_toast_label, toast.color);
  if (_hud.event_toast_pickup_label) {
    _hud.event_toast_pickup_label->set_text(toast.pickup_line);
    _hud.event_toast_pickup_label->set_visible(!toast.pickup_line.empty());
  }
  PanelContainer* panel = _hud.event_toast_panel;
  // One line as wide as its text; a sentence longer than the band wraps within it.
  const float widest = std::max(0.0f, _ctx._layout_viewport_size().x * _toast_band - 20);
  float text_width = 0;
  for (Label* l : {_hud.event_toast_label, _hud.event_toast_pickup_label}) {
    if (!l || l->text().empty()) continue;
    if (ui::FontRef font = l->theme_font())
      text_width = std::max(text_width, font->string_width(l->text(), l->theme_font_size()));
  }
  // Two pixels of slack: with 740 available, a text 730 wide stays on one line and one 739 wide
  // wraps.
  const bool wraps = text_width + 2 > widest;
  // Both labels get the same mode, decided by the wider text. The zero width clears what an
  // earlier wrapped toast left behind.
  for (Label* l : {_hud.event_toast_label, _hud.event_toast_pickup_label}) {
    if (!l) continue;
    l->set_autowrap(wraps ? AutowrapMode::WORD_SMART : AutowrapMode::OFF);
    l->set_custom_minimum_size(Vec2(wraps ? widest : 0.0f, 0));
  }
  // The previous toast may have left the panel partly or fully transparent.
  panel->set_modulate(Color(1, 1, 1, 1));
  panel->show();
  SceneTree* t = _ctx.layer().tree();
  if (!t) return;
  // The tween's steps run later, when the panel may be gone, so they hold a reference that they
  // check instead of the bare pointer.
  NodeRef<PanelContainer> ref(panel);
  _event_toast_tween = t->create_tween(panel);
  // The steps run one after another: hold at full opacity, fade to zero, then hide the panel.
  _event_toast_tween->tween_interval(toast.hold_seconds);
  _event_toast_tween->tween_method<float>(
      [ref](const float& alpha) {
        if (PanelContainer* p = ref.get()) p->set_modulate(Color(1, 1, 1, alpha));
      },
      1.0f, 0.0f, play_hud::TOAST_FADE);
  _event_toast_tween->tween_callback([ref] {
    if (PanelContainer* p = ref.get()) p->hide();
  });
}

}  // namespace velmor
