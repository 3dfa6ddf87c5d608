#pragma once
// The browser's input vocabulary turned into the game's: a key event's physical "code" ("KeyW",
// "ArrowLeft", "Enter") into our key numbers, a wheel event's deltas into notches. Plain
// functions of the event's fields, so they are tested without a browser.

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/input_event.h"

namespace velmor::dom {

// The key for a KeyboardEvent.code; UNKNOWN for a code the game has no number for.
Key key_from_code(std::string_view code);

// WheelEvent.deltaMode values.
constexpr int WHEEL_PIXELS = 0, WHEEL_LINES = 1, WHEEL_PAGES = 2;
// A browser's pixel deltas for one notch of a mouse wheel, and the lines of one notch.
constexpr double PIXELS_PER_NOTCH = 100.0;
constexpr double LINES_PER_NOTCH = 3.0;

// The wheel turn in notches, x right and y up (a page scrolls down for a positive deltaY).
glm::vec2 wheel_notches(double delta_x, double delta_y, int delta_mode);

// The text a key press types (KeyboardEvent.key when it is one character and no control or
// command key is held); empty for keys that type nothing ("Enter", "ArrowLeft", ctrl+C).
std::string_view typed_text(std::string_view key, bool ctrl, bool meta);

}  // namespace velmor::dom
