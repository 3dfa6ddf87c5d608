#pragma once
#include <functional>
#include <string>
#include <vector>

namespace velmor {

namespace ui {
class Button;
class HBoxContainer;
}  // namespace ui

// Rows of kit buttons on the cards around an attempt, kept inside their card when long
// captions (French, Spanish) meet a narrow screen.
namespace result_fit {

// How a button of the row was styled.
struct Look {
  std::string kind;
  float font_size = 17;
  float min_height = 48;
  float side_margin = 28;
};

// The buttons of `row` (one Look each) lose side margin (to 14, then 8 px), then type size
// (down to 13), until the row is no wider than `width`; `restyled` runs after each restyle.
// True when the row fits, false when it does not even then (the buttons keep their looks).
bool shrink_row(ui::HBoxContainer& row, const std::vector<Look>& looks, float width,
                const std::function<void(ui::Button&)>& restyled = {});

// Puts the row's children one under the other in its place (the column takes its name).
void stack_row(ui::HBoxContainer& row, float separation);

}  // namespace result_fit

}  // namespace velmor
