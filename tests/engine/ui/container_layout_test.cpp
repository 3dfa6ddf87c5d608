/*
 * Builds small control trees under the fixture's `root` and compares minimum sizes, rectangles,
 * scroll offsets and canvas scales with numbers worked out by hand. A test usually makes a
 * container, fills it with `block` children of known minimum size, gives it a rectangle with
 * `place`, runs `layout()` and then reads the result. Minimum sizes are also read without a layout
 * in between, while rectangles are read after one. A child's `rect()` is relative to its parent,
 * so expected positions inside a container leave out where the container itself stands.
 */
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box_flat.h"
#include "ui_fixture.h"

namespace velmor::ui {
namespace {

using testing::UiTest;
using LayoutTest = UiTest;

// Pins `c` to the rectangle `r` in its parent's units. With the anchors at the top left corner,
// the four offsets are plain edge coordinates, so right and bottom take edges and not sizes:
// Rect2(10, 20, 200, 68) becomes 10, 20, 210, 88. A control whose minimum is larger still grows
// beyond `r`.
void place(Control* c, Rect2 r) {
  c->set_anchors_preset(LayoutPreset::TOP_LEFT);
  c->set_offset(SIDE_LEFT, r.left());
  c->set_offset(SIDE_TOP, r.top());
  c->set_offset(SIDE_RIGHT, r.right());
  c->set_offset(SIDE_BOTTOM, r.bottom());
}

TEST_F(LayoutTest, VerticalBoxStacksMinimumsWithSeparationAndFillsAcross) {
  auto* box = root->make_child<VBoxContainer>();
  box->add_theme_constant_override("separation", 4);
  Control* a = block(box, Vec2(50, 10));
  Control* b = block(box, Vec2(70, 20), SIZE_SHRINK_CENTER);
  Control* c = block(box, Vec2(60, 30), SIZE_SHRINK_END);
  // Across, the widest child counts (70); down, the heights and two gaps add up: 10 + 20 + 30 + 2
  // * 4 = 68.
  EXPECT_EQ(box->combined_minimum_size(), Vec2(70, 68));

  place(box, Rect2(10, 20, 200, 68));
  layout();
  EXPECT_EQ(box->size(), Vec2(200, 68));
  // Each child starts one gap after the end of the one before: 0, then 10 + 4 = 14, then 14 + 20 +
  // 4 = 38. Across, the shrinking ones land at (200 - 70) / 2 = 65 and 200 - 60 = 140.
  EXPECT_EQ(a->rect(), Rect2(0, 0, 200, 10));    // fill across
  EXPECT_EQ(b->rect(), Rect2(65, 14, 70, 20));   // centred at its minimum
  EXPECT_EQ(c->rect(), Rect2(140, 38, 60, 30));  // against the end
  EXPECT_EQ(a->global_position(), Vec2(10, 20));

  // A box given less than its minimum still gets its minimum.
  place(box, Rect2(0, 0, 10, 10));
  layout();
  EXPECT_EQ(box->size(), Vec2(70, 68));
}

TEST_F(LayoutTest, HorizontalBoxSharesRoomAmongExpandersByRatio) {
  // The vectors run in parallel with one entry per child. The loops take their length from `mins`
  // and index the others unchecked, so a new case must fill all of them equally.
  struct Case {
    const char* name;
    std::vector<float> mins;
    std::vector<bool> expand;
    std::vector<float> ratios;
    float width;
    std::vector<float> widths;
  };
  // Where ratios share evenly, 400 splits 1 to 3 into 100 and 300. In the third case an even split
  // would give 200 each, but the first child needs 300, so it keeps that and the second gets the
  // remaining 100. In the last case the minimums add up to 200, so the children reach past the 150
  // asked for.
  const Case cases[] = {
      {"one expander takes the rest",
       {50, 50, 50},
       {false, true, false},
       {1, 1, 1},
       400,
       {50, 300, 50}},
      {"ratios 1 and 3", {0, 0}, {true, true}, {1, 3}, 400, {100, 300}},
      {"an expander whose share is below its minimum keeps it",
       {300, 10},
       {true, true},
       {1, 1},
       400,
       {300, 100}},
      {"no room left: minimums", {100, 100}, {true, true}, {1, 1}, 150, {100, 100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto* box = root->make_child<HBoxContainer>();
    // Without gaps, each child's expected position is simply the sum of the widths before it,
    // which `x` collects below.
    box->add_theme_constant_override("separation", 0);
    std::vector<Control*> kids;
    for (size_t i = 0; i < k.mins.size(); ++i) {
      Control* c = block(box, Vec2(k.mins[i], 10), k.expand[i] ? SIZE_EXPAND_FILL : SIZE_FILL);
      c->set_stretch_ratio(k.ratios[i]);
      kids.push_back(c);
    }
    place(box, Rect2(0, 0, k.width, 40));
    layout();
    float x = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_FLOAT_EQ(kids[i]->size().x, k.widths[i]) << "child " << i;
      EXPECT_FLOAT_EQ(kids[i]->position().x, x) << "child " << i;
      EXPECT_FLOAT_EQ(kids[i]->size().y, 40);
      x += k.widths[i];
    }
    // Freeing is only queued here; the frame step carries it out, so the next case does not share
    // the root with this box.
    box->queue_free();
    tree.process_frame(0.016);
  }
}

TEST_F(LayoutTest, BoxAlignmentAndHiddenChildren) {
  auto* box = root->make_child<HBoxContainer>();
  box->add_theme_constant_override("separation", 10);
  box->set_alignment(BoxAlignment::CENTER);
  Control* a = block(box, Vec2(40, 10));
  Control* hidden = block(box, Vec2(500, 10));
  Control* b = block(box, Vec2(60, 10));
  hidden->hide();
  // The hidden child adds neither its 500 nor a gap: 40 + 10 + 60 = 110.
  EXPECT_EQ(box->combined_minimum_size(), Vec2(110, 10));
  place(box, Rect2(0, 0, 310, 10));
  layout();
  // Centring leaves (310 - 110) / 2 = 100 in front, and b follows at 100 + 40 + 10 = 150. Aligned
  // to the end, b starts at 310 - 60 = 250.
  EXPECT_FLOAT_EQ(a->position().x, 100);
  EXPECT_FLOAT_EQ(b->position().x, 150);
  box->set_alignment(BoxAlignment::END);
  layout();
  EXPECT_FLOAT_EQ(b->position().x, 250);
  // Showing the child again grows the minimum.
  hidden->show();
  // Three children and two gaps now: 40 + 500 + 60 + 2 * 10 = 620, read without another layout.
  EXPECT_EQ(box->combined_minimum_size(), Vec2(620, 10));
}

TEST_F(LayoutTest, GridColumnsRowsAndSeparations) {
  auto* grid = root->make_child<GridContainer>();
  grid->set_columns(3);
  grid->add_theme_constant_override("h_separation", 5);
  grid->add_theme_constant_override("v_separation", 7);
  std::vector<Vec2> mins = {{10, 10}, {30, 12}, {20, 8}, {15, 20}, {5, 5}};
  std::vector<Control*> kids;
  for (Vec2 m : mins) kids.push_back(block(grid, m));
  // Columns 15, 30, 20; rows 12, 20.
  EXPECT_EQ(grid->combined_minimum_size(), Vec2(15 + 30 + 20 + 2 * 5, 12 + 20 + 7));
  // Exactly the minimum, so there is no spare room to hand out. Columns start at 0, 15 + 5 = 20
  // and 20 + 30 + 5 = 55, the second row at 12 + 7 = 19, and each child fills its cell even when
  // its own minimum is smaller.
  place(grid, Rect2(0, 0, 75, 39));
  layout();
  EXPECT_EQ(kids[0]->rect(), Rect2(0, 0, 15, 12));
  EXPECT_EQ(kids[1]->rect(), Rect2(20, 0, 30, 12));
  EXPECT_EQ(kids[2]->rect(), Rect2(55, 0, 20, 12));
  EXPECT_EQ(kids[3]->rect(), Rect2(0, 19, 15, 20));
  EXPECT_EQ(kids[4]->rect(), Rect2(20, 19, 30, 20));

  // An expanding child widens its whole column.
  kids[4]->set_h_size_flags(SIZE_EXPAND_FILL);
  // 100 wider than before, and all of it goes to the middle column: 30 + 100 = 130. The check
  // reads kids[1], which has no expand flag itself but shares that column; the third column moves
  // to 15 + 5 + 130 + 5 = 155.
  place(grid, Rect2(0, 0, 175, 39));
  layout();
  EXPECT_FLOAT_EQ(kids[1]->size().x, 130);
  EXPECT_FLOAT_EQ(kids[2]->position().x, 155);
}

TEST_F(LayoutTest, CenterContainerCentresOnWholePixels) {
  auto* center = root->make_child<CenterContainer>();
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  // Odd sizes make the centred position fall on halves, (1280 - 101) / 2 = 589.5 and (800 - 51) /
  // 2 = 374.5, which are expected to be rounded down.
  Control* c = block(center, Vec2(101, 51));
  layout();
  EXPECT_EQ(center->size(), Vec2(1280, 800));
  EXPECT_EQ(c->rect(), Rect2(589, 374, 101, 51));
  EXPECT_EQ(center->combined_minimum_size(), Vec2(101, 51));
}

TEST_F(LayoutTest, MarginAndPanelContainersInsetTheirChildren) {
  auto* margin = root->make_child<MarginContainer>();
  // The order is left, top, right, bottom. Four different values make a swapped side show up: the
  // minimum is 100 + 10 + 30 by 50 + 20 + 40, and the child gets 300 - 40 by 200 - 60.
  margin->set_margins(10, 20, 30, 40);
  Control* inner = block(margin, Vec2(100, 50));
  EXPECT_EQ(margin->combined_minimum_size(), Vec2(140, 110));
  place(margin, Rect2(0, 0, 300, 200));
  layout();
  EXPECT_EQ(inner->rect(), Rect2(10, 20, 260, 140));

  auto* panel = root->make_child<PanelContainer>();
  auto box = std::make_shared<StyleBoxFlat>();
  box->set_content_margin_all(12);
  // Set after the call for all sides, which would otherwise replace it. The minimum height becomes
  // 40 + 4 + 12 = 56.
  box->set_content_margin(SIDE_TOP, 4);
  panel->add_theme_stylebox_override("panel", box);
  Control* content = block(panel, Vec2(40, 40), SIZE_SHRINK_CENTER, SIZE_SHRINK_CENTER);
  EXPECT_EQ(panel->combined_minimum_size(), Vec2(64, 56));
  place(panel, Rect2(0, 0, 164, 104));
  layout();
  // Across, the inside runs from 12 to 152, so the child starts at 12 + (140 - 40) / 2 = 62; down,
  // at 4 + (88 - 40) / 2 = 28.
  EXPECT_EQ(content->rect(), Rect2(62, 28, 40, 40));  // centred in 4..92
}

TEST_F(LayoutTest, FlowContainerWrapsIntoLines) {
  auto* flow = root->make_child<FlowContainer>();
  flow->add_theme_constant_override("h_separation", 10);
  flow->add_theme_constant_override("v_separation", 5);
  std::vector<Control*> kids;
  // Heights run from 20 to 24, so the height of a line tells which child was the tallest in it.
  for (int i = 0; i < 5; ++i) kids.push_back(block(flow, Vec2(100, 20 + i)));
  place(flow, Rect2(0, 0, 330, 10));
  layout();
  // Three fit on a line of 330 (100 + 10 + 100 + 10 + 100); two go to the next.
  EXPECT_EQ(flow->line_count(), 2);
  EXPECT_EQ(kids[2]->position(), Vec2(220, 0));
  EXPECT_EQ(kids[3]->position(), Vec2(0, 27));  // first line is 22 high, plus 5
  EXPECT_FLOAT_EQ(flow->size().y, 22 + 5 + 24);
  // Narrower: two per line, lines 21, 23 and 24 high.
  place(flow, Rect2(0, 0, 210, 10));
  // 210 is exactly 100 + 10 + 100, so a line filled to its last unit still takes the second child.
  // The height of 10 given above is too small both times, and the flow grows to the height of its
  // lines.
  layout();
  EXPECT_EQ(flow->line_count(), 3);
  EXPECT_EQ(kids[4]->position(), Vec2(0, 21 + 5 + 23 + 5));
  EXPECT_FLOAT_EQ(flow->size().y, 21 + 5 + 23 + 5 + 24);
}

TEST_F(LayoutTest, ScrollContainerLimitsAndFollowsFocus) {
  auto* scroll = root->make_child<ScrollContainer>();
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  auto* column = scroll->make_child<VBoxContainer>();
  column->add_theme_constant_override("separation", 0);
  std::vector<Control*> rows;
  for (int i = 0; i < 10; ++i) {
    Control* r = block(column, Vec2(150, 50));
    r->set_focus_mode(FocusMode::ALL);
    rows.push_back(r);
  }
  // Horizontal scrolling off: the content's width becomes the minimum; vertical stays free.
  EXPECT_EQ(scroll->combined_minimum_size(), Vec2(150, 0));
  place(scroll, Rect2(0, 0, 300, 200));
  layout();
  // The column is stretched to the view's width and keeps its full height of 10 * 50. What exceeds
  // the view's 200 is the scroll range, 300.
  EXPECT_EQ(column->size(), Vec2(300, 500));
  EXPECT_EQ(scroll->max_scroll(), Vec2(0, 300));
  EXPECT_TRUE(scroll->can_scroll_vertically());
  EXPECT_FALSE(scroll->can_scroll_horizontally());

  // Clamped on both axes at once: there is no range across, so 40 becomes 0, and 1000 becomes 300.
  // The rows themselves move with the layout that follows.
  scroll->set_scroll(Vec2(40, 1000));
  EXPECT_EQ(scroll->scroll(), Vec2(0, 300));
  layout();
  EXPECT_FLOAT_EQ(rows[0]->global_position().y, -300);

  // Follow focus scrolls just enough to show the focused row.
  scroll->set_scroll(Vec2(0, 0));
  scroll->set_follow_focus(true);
  layout();
  // The row's lower edge at 300 must fit in a view 200 high, so the scroll goes to 300 - 200 =
  // 100. Row 1 then lies above the view, and the scroll goes back to its top edge, 50.
  rows[5]->grab_focus();  // rows 250..300
  EXPECT_FLOAT_EQ(scroll->scroll().y, 100);
  rows[1]->grab_focus();  // rows 50..100
  EXPECT_FLOAT_EQ(scroll->scroll().y, 50);

  // A strip that follows its end: each range change scrolls to the new end within the frame.
  int range_changes = 0;
  // Setting the scroll from inside the handler leaves the range as it is, so the signal does not
  // set itself off again; the count stays at 1 through the second layout below.
  scroll->scroll_range_changed.connect_forever([&] {
    ++range_changes;
    scroll->set_scroll(scroll->max_scroll());
  });
  // An eleventh row makes the content 550 high and the range 350. The new row starts at 500 - 350
  // = 150 on screen after a single layout, so the handler's scroll already counts in that pass.
  block(column, Vec2(150, 50));
  layout();
  EXPECT_EQ(range_changes, 1);
  EXPECT_FLOAT_EQ(scroll->scroll().y, 350);
  EXPECT_FLOAT_EQ(dynamic_cast<Control*>(column->children().back())->global_position().y, 150);
  layout();
  EXPECT_EQ(range_changes, 1);

  // The wheel scrolls too.
  scroll->set_scroll(Vec2(0, 50));
  layout();
  // The pointer lies inside the 300 by 200 view. Starting at 50 keeps the notch of 48 clear of
  // both ends of the range, so clamping cannot hide its size.
  tree.push_input([] {
    InputEvent e;
    e.type = InputEventType::MOUSE_WHEEL;
    e.position = Vec2(100, 100);
    e.wheel = Vec2(0, -1);
    return e;
  }());
  EXPECT_FLOAT_EQ(scroll->scroll().y, 98);  // one notch
}

TEST_F(LayoutTest, AnchorsAndOffsetsFollowTheParent) {
  auto* panel = root->make_child<Control>("Panel");
  panel->set_anchor(SIDE_LEFT, 0.25f);
  panel->set_anchor(SIDE_RIGHT, 0.75f);
  panel->set_anchor(SIDE_TOP, 0.5f);
  panel->set_anchor(SIDE_BOTTOM, 1.0f);
  panel->set_offset(SIDE_LEFT, 10);
  panel->set_offset(SIDE_RIGHT, -10);
  panel->set_offset(SIDE_BOTTOM, -20);
  auto* corner = panel->make_child<Control>("Corner");
  corner->set_custom_minimum_size(Vec2(30, 20));
  corner->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 5);
  layout();
  // On the 1280 by 800 canvas the edges are 0.25 * 1280 + 10 = 330, 0.75 * 1280 - 10 = 950, 400
  // and 800 - 20 = 780. The corner's rectangle is relative to the panel and keeps 5 from its right
  // and bottom edges.
  EXPECT_EQ(panel->rect(), Rect2(330, 400, 620, 380));
  EXPECT_EQ(corner->rect(), Rect2(620 - 35, 380 - 25, 30, 20));

  // A wider window moves both (the canvas expands on the long side).
  root->set_window_size(Vec2(1920, 800));
  layout();
  EXPECT_EQ(panel->rect(), Rect2(490, 400, 940, 380));
}

TEST_F(LayoutTest, ContentScaleKeepsTheBaseCanvasVisible) {
  struct Case {
    Vec2 window;
    float scale;
    Vec2 canvas;
  };
  // The scale is the smaller of width / 1280 and height / 800, and the canvas is the window
  // divided by it. For 640 by 800 that is min(0.5, 1) = 0.5, giving 1280 by 1600.
  const Case cases[] = {
      {{1280, 800}, 1.0f, {1280, 800}},
      {{2560, 1600}, 2.0f, {1280, 800}},
      {{1920, 800}, 1.0f, {1920, 800}},  // wider: more canvas across
      {{640, 800}, 0.5f, {1280, 1600}},  // portrait: more canvas down
      {{390, 844}, 390.0f / 1280, {1280, 844 * 1280.0f / 390}},
  };
  for (const Case& k : cases) {
    root->set_window_size(k.window);
    EXPECT_FLOAT_EQ(root->content_scale(), k.scale);
    EXPECT_NEAR(root->canvas_size().x, k.canvas.x, 1e-3);
    EXPECT_NEAR(root->canvas_size().y, k.canvas.y, 1e-3);
    EXPECT_EQ(root->to_canvas(k.window), root->canvas_size());
  }
  // A factor on top of the stretch makes the canvas smaller (everything larger).
  root->set_window_size(Vec2(600, 400));
  root->set_content_scale_factor(2.0f);
  // The stretch is min(600 / 1280, 400 / 800) = 0.46875; doubled it is 0.9375, and 600 / 0.9375 =
  // 640.
  EXPECT_FLOAT_EQ(root->content_scale(), 600.0f / 1280 * 2);
  EXPECT_NEAR(root->canvas_size().x, 640, 1e-3);
  root->set_content_scale_factor(-1.0f);  // refused: back to 1
  EXPECT_FLOAT_EQ(root->content_scale_factor(), 1.0f);
  root->set_window_size(Vec2(2560, 1600));
  Canvas canvas;
  root->render(canvas);
  EXPECT_FLOAT_EQ(canvas.raster_scale(), 2.0f);  // glyphs rasterised at device pixels
  // Given in device pixels and read back in canvas units, so at scale 2 each number is halved.
  root->set_safe_area(Rect2(0, 80, 2560, 1480));
  EXPECT_EQ(root->safe_area_canvas(), Rect2(0, 40, 1280, 740));
  // A pointer event in device pixels lands on the control under it in canvas units.
  auto* target = root->make_child<Control>();
  place(target, Rect2(100, 100, 50, 50));
  layout();
  // Device pixel 220 is canvas unit 110, inside the target's 100 to 150. Without the conversion
  // the point would miss it.
  EXPECT_EQ(root->control_at(root->to_canvas(Vec2(220, 220))), target);
}

TEST_F(LayoutTest, RemovedAndFreedChildrenShrinkTheirContainer) {
  auto* box = root->make_child<VBoxContainer>();
  box->add_theme_constant_override("separation", 0);
  Control* a = block(box, Vec2(10, 10));
  Control* b = block(box, Vec2(40, 30));
  layout();
  EXPECT_EQ(box->combined_minimum_size(), Vec2(40, 40));
  b->queue_free();
  tree.process_frame(0.016);
  EXPECT_EQ(box->combined_minimum_size(), Vec2(10, 10));
  // The returned pointer owns the child while it is outside the tree, and it must be moved back in
  // to add the child again.
  std::unique_ptr<Node> taken = box->remove_child(a);
  EXPECT_EQ(box->combined_minimum_size(), Vec2(0, 0));
  box->add_child(std::move(taken));
  EXPECT_EQ(box->combined_minimum_size(), Vec2(10, 10));
  box->free_children();
  // Unlike `queue_free` above, this needs no frame step before the minimum shrinks.
  EXPECT_EQ(box->combined_minimum_size(), Vec2(0, 0));
  EXPECT_TRUE(root->layout_pending());
}

TEST_F(LayoutTest, HidingTheFocusedControlReleasesFocus) {
  auto* panel = root->make_child<Control>();
  auto* field = block(panel, Vec2(10, 10));
  field->set_focus_mode(FocusMode::ALL);
  int exits = 0;
  field->focus_exited.connect_forever([&] { ++exits; });
  field->grab_focus();
  // The parent is hidden, not the focused field itself: focus must also go when an ancestor
  // disappears, and the exit signal fires once.
  panel->hide();
  EXPECT_EQ(root->focus_owner(), nullptr);
  EXPECT_EQ(exits, 1);
}

TEST_F(LayoutTest, UnchangedFrameReusesTheLayout) {
  auto* box = root->make_child<VBoxContainer>();
  block(box, Vec2(10, 10));
  EXPECT_TRUE(root->update_layout());
  // Taken after the first pass, so the later checks count only what follows: an unchanged tree
  // adds no pass, and one new child adds exactly one.
  uint64_t passes = root->layout_pass_count();
  EXPECT_FALSE(root->update_layout());
  EXPECT_EQ(root->layout_pass_count(), passes);
  block(box, Vec2(10, 10));
  EXPECT_TRUE(root->update_layout());
  EXPECT_EQ(root->layout_pass_count(), passes + 1);
}

}  // namespace
}  // namespace velmor::ui
