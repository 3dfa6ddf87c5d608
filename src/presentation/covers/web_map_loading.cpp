/*
 * Covers the screen with a drawn road and a centred panel holding a title, a status line and a
 * tip. The widgets are built on first entry to the tree, which lets the caller choose the tip
 * beforehand; later changes to the index have no effect on the label. Sizes come from static
 * functions that depend only on their arguments. On a resize the panel gets a new minimum width,
 * and the backdrop repaints from geometry worked out afresh for its current size.
 */
#include "presentation/covers/web_map_loading.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/canvas.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace ui;

namespace {

constexpr Color GRID = Color::from_rgb24(0x1f3e42);
constexpr Color ROAD_BED = Color::from_rgb24(0x24494d);
constexpr Color ROAD_LINE = Color::from_rgb24(0x386061);
constexpr Color START_DOT = Color::from_rgb24(0x79d9d1);
constexpr Color GOAL_DOT = Color::from_rgb24(0xfac25e);
constexpr Color TIP_COLOR = Color::from_rgb24(0xdaede7);

// The drawn road behind the panel; it only paints and lets every touch through.
class RoadBackdrop : public Control {
 public:
  RoadBackdrop() : Control("RoadBackdrop") {
    set_anchors_preset(LayoutPreset::FULL_RECT);
    set_mouse_filter(MouseFilter::IGNORE);
  }
  void draw(Canvas& canvas) override {
    // The geometry is in the control's own pixels while the canvas is given global positions, so
    // each point is shifted by this origin.
    Vec2 at = global_position();
    WebMapLoading::Backdrop b = WebMapLoading::backdrop(size().x, size().y);
    for (float x : b.columns) {
      canvas.draw_line(at + Vec2(x, 0), at + Vec2(x, size().y), GRID, 1.0f);
    }
    for (float y : b.rows) canvas.draw_line(at + Vec2(0, y), at + Vec2(size().x, y), GRID, 1.0f);
    std::vector<Vec2> road;
    for (Vec2 p : b.road) road.push_back(at + p);
    // The order matters: the wide bed goes down first, the thin line over its middle, and the dots
    // last so that the road does not cover them.
    canvas.draw_polyline(road, ROAD_BED, 10.0f);
    canvas.draw_polyline(road, ROAD_LINE, 1.5f);
    canvas.draw_circle(at + b.start, 5.0f, START_DOT);
    canvas.draw_circle(at + b.goal, 5.0f, GOAL_DOT);
  }
  // The grid and road depend on the size, so the old drawing no longer fits after a resize.
  void resized_hook() override { queue_redraw(); }
};

}  // namespace

WebMapLoading::WebMapLoading() : Control(NODE_NAME) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
}

const char* WebMapLoading::tip_for(int index) {
  int n = static_cast<int>(TIPS.size());
  // In C++ the remainder of a negative number is negative, hence the added n and second remainder:
  // -1 gives -1, then 3, the last tip. An index of 5 gives 1.
  return TIPS[static_cast<size_t>(((index % n) + n) % n)];
}

// Leaves 36 px of the viewport free within the limits: 390 gives 354, 100 is raised to 140 and 600
// is cut to 422.
float WebMapLoading::panel_width(float viewport_width) {
  return std::clamp(viewport_width - 36.0f, PANEL_MIN, PANEL_MAX);
}

WebMapLoading::Backdrop WebMapLoading::backdrop(float w, float h) {
  Backdrop b;
  // About seven cells along the shorter side: 390 x 844 gives floor(55.7) = 55. The lower limit of
  // 22 also keeps the step positive, without which the loops below would not end for a tiny or
  // zero size.
  b.spacing = std::clamp(std::floor(std::min(w, h) / 7.0f), 22.0f, 64.0f);
  const float right = std::ceil(w), bottom = std::ceil(h);
  for (float x = 0; x <= right; x += b.spacing) b.columns.push_back(x);
  for (float y = 0; y <= bottom; y += b.spacing) b.rows.push_back(y);
  // The ends lie 12 px outside the area, more than half the 10 px bed, so the stroke's ends fall
  // beyond the edges. At 400 x 800 the road runs from (-12, 592) by (92, 592), (92, 216), (304,
  // 216) and (304, 592) to (412, 592).
  b.road = {{-12, 0.74f * h},       {0.23f * w, 0.74f * h}, {0.23f * w, 0.27f * h},
            {0.76f * w, 0.27f * h}, {0.76f * w, 0.74f * h}, {w + 12, 0.74f * h}};
  // The dots sit on the road's third and fifth points, so these fractions must change together
  // with the ones above.
  b.start = {0.23f * w, 0.27f * h};
  b.goal = {0.76f * w, 0.74f * h};
  return b;
}

void WebMapLoading::enter_tree() {
  Control::enter_tree();
  if (!_built) build();
  // Called directly because a resize before the build found no panel to adjust.
  resized_hook();
}

void WebMapLoading::build() {
  _built = true;
  auto* back = make_child<ColorRect>(BACKGROUND, "Background");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  back->set_mouse_filter(MouseFilter::STOP);
  // Added after the background and before the panel, which places the road between them.
  make_child<RoadBackdrop>();

  auto* centre = make_child<CenterContainer>("PanelCenter");
  centre->set_anchors_preset(LayoutPreset::FULL_RECT);
  centre->set_mouse_filter(MouseFilter::IGNORE);
  _panel = centre->make_child<PanelContainer>("MapLoadingPanel");
  _panel->add_theme_stylebox_override("panel", VelmorUI::hud_bar_box(20, 17));
  auto* stack = _panel->make_child<VBoxContainer>("MapLoadingStack");
  stack->add_theme_constant_override("separation", 7);

  struct Line {
    const char* name;
    std::string text;
    float size;
    Color color;
    bool bold;
  };
  const Line lines[] = {
      {"MapLoadingKicker", "WEB_LOADING_TIP_TITLE", 13, START_DOT, true},
      {"MapLoadingStatus", "Preparando o tabuleiro…", 19, VelmorUI::WARM_WHITE, true},
      {"MapLoadingTip", tip_for(tip_index), 15, TIP_COLOR, false},
  };
  for (const Line& line : lines) {
    auto label = VelmorUI::hud_label(line.text, line.size, line.color, line.bold);
    label->set_name(line.name);
    label->set_horizontal_alignment(HAlign::CENTER);
    Label* made = static_cast<Label*>(stack->add_child(std::move(label)));
    // Converted to a string so that the text is compared; two char pointers would be compared by
    // address. The stored pointer only borrows the label, which the stack owns.
    if (std::string(line.name) == "MapLoadingTip") _tip = made;
  }
}

void WebMapLoading::resized_hook() {
  // A resize can arrive before the first entry to the tree, when there is no panel yet.
  if (!_panel) return;
  float viewport = size().x;
  // Before layout the cover may still have no width, so the parent's is used. If the parent is not
  // a control, the width stays as it is and the panel gets its 140 px minimum.
  if (viewport <= 0) {
    if (Control* host = dynamic_cast<Control*>(parent())) viewport = host->size().x;
  }
  _panel->set_custom_minimum_size(Vec2(panel_width(viewport), 0));
}

}  // namespace velmor
