#pragma once
// What the play HUD shows for a delivery session, as plain values: the title, the five metrics,
// the queue chips and lines, the status and feedback lines, the event toast and the IR button.
// The play screen (game_ui_gameplay) copies these into its controls on every update; keeping the
// rules here, apart from the controls, lets them be read and tested without a UI.
//
// Every text is the display text in the current locale (templates translated first, numbers
// filled in afterwards); the controls that show them do not translate again.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "domain/grid_cell.h"
#include "engine/core/color.h"
#include "engine/core/json_util.h"

namespace velmor {

class VelmorSession;
namespace ui {
class Font;
}

namespace play_hud {

// ---- colours of the HUD's texts
inline constexpr Color FEEDBACK_WARNING = Color::from_rgb24(0xFF9B83);
inline constexpr Color QUEUE_LINE = Color::from_rgb24(0xB9DCE0);
inline constexpr Color STATUS_LINE = Color::from_rgb24(0x9EC4CC);
inline constexpr Color QUEUE_HINT = Color::from_rgb24(0x8EB3BA);
inline constexpr Color FUEL_BAR = Color::from_rgb24(0xFF8A1F);
inline constexpr Color TIME_BAR = Color::from_rgb24(0xB8E63B);
inline constexpr Color TIME_BAR_LOW = Color::from_rgb24(0xE5484D);
inline constexpr Color TOAST_COLLISION = Color::from_rgb24(0xFFAD91);
inline constexpr Color TOAST_HAZARD = Color::from_rgb24(0xFFC872);
inline constexpr Color TOAST_GOOD = Color::from_rgb24(0xC8F59A);
inline constexpr Color TOAST_SHIELD = Color::from_rgb24(0x9DE8FF);
// The pickup line above a toast's event line.
inline constexpr Color TOAST_PICKUP = TOAST_GOOD;

// How long a toast holds before it fades, and the fade.
inline constexpr double TOAST_HOLD_WITH_PICKUP = 2.45;
inline constexpr double TOAST_HOLD_COLLISION = 1.65;
inline constexpr double TOAST_HOLD = 1.35;
inline constexpr double TOAST_FADE = 0.35;
// In the web portrait HUD a new event stays in the feedback line this long.
inline constexpr int64_t WEB_FEEDBACK_MS = 1550;
// The time metric turns red at or below this share of the clock.
inline constexpr double LOW_TIME_SHARE = 0.2;

// The metric chips, in display order.
inline constexpr std::array<std::string_view, 5> METRIC_KEYS = {"score", "fuel", "orders", "time",
                                                                "lives"};

struct Metric {
  std::string text;
  std::string tooltip;  // display text; empty for none
  Color color;          // of the value and of the chip's icon
  bool warning = false;
  // The chip's mini bar, for the metrics that have one.
  bool bar_shown = false;
  double bar_value = 0;
  double bar_max = 1;
  Color bar_fill;
};
// One metric by key ("score", "fuel", "orders", "time", "lives"); the orders read as dots
// outside a mobile layout and as "×N" in one.
Metric metric(const VelmorSession& session, std::string_view key, bool mobile_layout);

// "↑", "↓", "←", and "→" for every other move.
std::string arrow_symbol(GridCell move);
// The queue as chips: runs of three or more equal moves fold into one chip ("→×4"); shorter
// runs give one chip per move.
std::vector<std::string> queue_chips(const std::vector<GridCell>& queue);
// The chip of the move being driven: "▶ →".
std::string active_chip(GridCell move);

struct Line {
  std::string text;
  std::string tooltip;
  Color color;
  bool warning = false;
};

// The title with the current leg: the map's name (else "Entrega"), "· OneShot" in OneShot,
// "· A → B", "· B → C", ... on a map with stops (the letters of the board's badges).
std::string title(const VelmorSession& session);
// The title in its two pieces: the name, and what follows it (" · A → B"; "" without a leg).
struct TitleParts {
  std::string name;
  std::string tail;
};
TitleParts title_parts(const VelmorSession& session);
// The title as `width` pixels show it: whole when it fits, else the name cut with "…" first so
// that the leg always shows.
std::string fitted_title(const ui::Font& font, float size, float width, const TitleParts& parts);
// The planned moves and the fuel they leave, "Em movimento" while driving, "0 mov" when empty.
Line queue_line(const VelmorSession& session);
// The same line with each " · " piece held whole (its inner spaces made no-break), so that a
// narrow column wraps between pieces ("sobram 37 L" never loses its "L").
std::string pieces_held_whole(std::string_view line);
// The delivery window's state in words; "" for no window or an unknown state.
std::string delivery_window_caption(const Json& status);
// The window caption, the items and the carried effects, joined by "  ·  ".
std::string status_line(const VelmorSession& session, const Json& window_status);

// The feedback line. `web_portrait` is the web portrait HUD, where the newest event shows in
// this line while `event_fresh` (it arrived moments ago) or while the session's feedback still
// says it.
Line feedback_line(const VelmorSession& session, const Json& window_status, bool web_portrait,
                   bool event_fresh);
// The newest event shortened for the web portrait HUD's feedback line.
std::string web_compact_event(const VelmorSession& session);

// How a line of the HUD shows a text in its width without cutting it: the largest type size
// from `size` down to `floor` (whole steps) at which the text takes at most `lines` lines;
// when even `floor` needs more, the text wraps at `floor` onto as many lines as it needs.
struct LineFit {
  float size = 14;
  bool wraps = false;  // wraps at word boundaries (always when `lines` is above 1)
};
LineFit fit_line(const ui::Font& font, std::string_view text, float width, float size, float floor,
                 int lines);

struct Toast {
  std::string event_line;
  std::string pickup_line;  // the item taken just before an impact; "" when none
  Color color;              // of the event line
  double hold_seconds = TOAST_HOLD;
};
// The toast for the session's newest event.
Toast event_toast(const VelmorSession& session);

struct GoButton {
  std::string caption;
  // In the portrait layout the caption moves into the tooltip and accessible name, and the
  // button shows a short form; empty elsewhere.
  std::string accessible_name;
  bool disabled = false;
};
GoButton go_button(const VelmorSession& session, bool portrait);

}  // namespace play_hud
}  // namespace velmor
