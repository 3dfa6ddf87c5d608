#pragma once
#include <span>

#include "engine/ui/canvas.h"

namespace velmor::shapes {

// Smooth shapes for the views that draw their own art: the edges fade over about one pixel
// so curves do not look jagged, and a translucent line never darkens where it bends.

// A polyline `width` wide as one strip, with mitred joints (limited on sharp turns).
void draw_ribbon(ui::Canvas& canvas, std::span<const ui::Vec2> points, float width, Color color);
// A filled disc.
void draw_disc(ui::Canvas& canvas, ui::Vec2 center, float radius, Color color);

}  // namespace velmor::shapes
