// The chapter route map and the map route preview swatch: their colours, priorities, open rule
// and layout.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_fixture.h"
#include "presentation/result/game_ui_route_map.h"
#include "presentation/result/map_route_preview.h"

namespace velmor {
namespace {

using Preview = VelmorMapRoutePreview;
using State = RouteMapView::NodeState;

Json cell(int r, int c) { return Json::array({r, c}); }

// Captions bind each " · " part with no-break spaces; read them plainly.
std::string plain(std::string text) {
  for (size_t at; (at = text.find("\u00A0")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

// ---------------------------------------------------------------- swatch

TEST(MapRoutePreview, CellColoursFollowTheLegendAndItsPriority) {
  Preview p;
  p.configure({{"rows", 3},
               {"cols", 4},
               {"start", cell(0, 0)},
               {"goal", cell(2, 3)},
               // A stop on the start cell, one under the goal, and one given as a record.
               {"checkpoints", Json::array({cell(0, 0), cell(2, 3), {{"at", cell(1, 1)}}})},
               {"pickups", Json::array({{{"at", cell(0, 1)}, {"kind", "fuel"}},
                                        {{"at", cell(0, 2)}, {"kind", "trap"}},
                                        {{"at", cell(0, 3)}, {"kind", "coins"}},
                                        {{"at", cell(1, 0)}, {"kind", "extra_run"}},
                                        {{"at", cell(1, 2)}, {"kind", "collectible"}},
                                        {{"at", cell(1, 2)}, {"kind", "shield"}},  // replaces
                                        {{"at", cell(2, 0)}, {"kind", "collectible"}},
                                        {{"at", Json::array({2})}, {"kind", "trap"}},
                                        {{"kind", "trap"}},
                                        "not a record"})}});
  struct Case {
    int r, c;
    Color color;
  };
  for (const Case& k : {
           Case{0, 0, Preview::CHECKPOINT},  // a stop wins over the start
           Case{2, 3, Preview::GOAL},        // the destination wins over everything
           Case{1, 1, Preview::CHECKPOINT},
           Case{0, 1, Preview::RESOURCE},
           Case{0, 2, Preview::TRAP},
           Case{0, 3, Preview::COLLECTIBLE},
           Case{1, 0, Preview::EXTRA_RUN},
           Case{1, 2, Preview::RESOURCE},  // the later pickup on a cell counts
           Case{2, 0, Preview::COLLECTIBLE},
           Case{2, 1, Preview::GRID},
           Case{1, 3, Preview::GRID},
       })
    EXPECT_EQ(p.cell_color(k.r, k.c), k.color) << k.r << "," << k.c;
  EXPECT_TRUE(p.has_checkpoints());
  EXPECT_EQ(p.custom_minimum_size(), ui::Vec2(10, 64));
}

TEST(MapRoutePreview, DefaultsStartWithoutStopsAndGeometry) {
  Preview p;
  p.configure({{"start", cell(4, 4)}, {"checkpoints", Json::array()}});
  EXPECT_EQ(p.rows(), 5);
  EXPECT_EQ(p.cols(), 5);
  EXPECT_FALSE(p.has_checkpoints());
  EXPECT_EQ(p.cell_color(4, 4), Preview::START);

  // A list of unusable entries still counts as having stops; fractions are cut.
  p.configure({{"rows", 2},
               {"cols", 3},
               {"checkpoints", Json::array({"x", Json::array({1})})},
               {"goal", Json::array({1.9, 2.2})}});
  EXPECT_TRUE(p.has_checkpoints());
  EXPECT_EQ(p.cell_color(1, 2), Preview::GOAL);
  EXPECT_EQ(Preview::cell_key(Json::array({1})), std::nullopt);
  EXPECT_EQ(Preview::cell_key(Json::array({"1", 2})), std::nullopt);

  // 3 columns in 64 px: (64 - 2 x 2) / 3 = 20 wide, each 22 apart; 2 rows in 42 px: 20 high.
  ui::Rect2 r = p.cell_rect(1, 2, ui::Vec2(64, 42));
  EXPECT_FLOAT_EQ(r.position.x, 44);
  EXPECT_FLOAT_EQ(r.position.y, 22);
  EXPECT_FLOAT_EQ(r.size.x, 20);
  EXPECT_FLOAT_EQ(r.size.y, 20);
}

// ---------------------------------------------------------------- route map

Json level(const std::string& id, const Json& extra = Json::object()) {
  Json l = {{"id", id}, {"name", "Rua " + id}};
  for (auto it = extra.begin(); it != extra.end(); ++it) l[it.key()] = it.value();
  return l;
}

TEST(RouteMapView, NodeLooksByState) {
  struct Case {
    State state;
    Color fill, border, text;
    float border_width, shadow;
  };
  for (const Case& c : {
           Case{State::COMPLETED, Toy::SUN, Toy::CREAM, Toy::INK, 4, 8},
           Case{State::OPEN, Toy::TERRACOTTA, Toy::CREAM, Toy::CREAM, 3, 8},
           Case{State::LOCKED, Color::from_rgb24(0xE4D7BC), Color::from_rgb24(0xCDBE9F),
                Color::from_rgb24(0x9A8A70), 3, 4},
       }) {
    RouteMapView::NodeLook look = RouteMapView::node_look(c.state);
    EXPECT_EQ(look.fill, c.fill);
    EXPECT_EQ(look.border, c.border);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.border_width, c.border_width);
    EXPECT_EQ(look.shadow_size, c.shadow);
  }
  EXPECT_EQ(RouteMapView::node_look(State::OPEN).hover_fill, Toy::TERRACOTTA.lightened(0.08f));
  EXPECT_EQ(RouteMapView::node_look(State::LOCKED).hover_fill,
            RouteMapView::node_look(State::LOCKED).fill);
}

class RouteMapTest : public ui::testing::UiTest {};

TEST_F(RouteMapTest, OpenRuleStarsAndTexts) {
  Json levels = Json::array({level("a", {{"seconds", 0}}), level("b", {{"seconds", 45}}),
                             level("c", {{"seconds", 61}, {"difficulty", "Difícil"}}),
                             level("cidade_teste_x"), level("e", {{"initial_score", 500}}),
                             level("f"), level("g")});
  auto* view = root->make_child<RouteMapView>();
  // "b" and "e" won: "b" with stored stars, "e" only with a best score; "f" has a score but
  // was never won.
  view->configure(levels, 0, {"b", "e"}, {{"b", 999}, {"e", 300}, {"f", 5000}}, 1280, {{"b", 2}});
  const auto& nodes = view->nodes();
  ASSERT_EQ(nodes.size(), 6u);  // at most one chapter
  struct Case {
    State state;
    int stars;
  };
  const Case expected[] = {{State::OPEN, 0}, {State::COMPLETED, 2}, {State::OPEN, 0},
                           {State::OPEN, 0}, {State::COMPLETED, 3}, {State::OPEN, 0}};
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].state, expected[i].state) << i;
    EXPECT_EQ(nodes[i].stars, expected[i].stars) << i;
    EXPECT_EQ(nodes[i].level_index, static_cast<int>(i));
  }
  EXPECT_EQ(nodes[1].star_line, "★★☆☆☆");
  EXPECT_EQ(nodes[5].star_line, "☆☆☆☆☆");  // a stored score without the win shows nothing
  EXPECT_EQ(nodes[0].number, "01");
  EXPECT_EQ(nodes[5].number, "06");

  // Minutes round up and are at least one; texts stay untranslated without tables.
  EXPECT_EQ(plain(RouteMapView::details(levels[0])), "Normal · 5×5 · ~1 min");
  EXPECT_EQ(plain(RouteMapView::details(levels[1])), "Normal · 5×5 · ~1 min");
  EXPECT_EQ(plain(RouteMapView::details(levels[2])), "Difícil · 5×5 · ~2 min");
  EXPECT_EQ(plain(nodes[1].tooltip), "Rua b · Normal · 5×5 · ~1 min · concluída");
  EXPECT_EQ(plain(nodes[2].tooltip), "Rua c · Difícil · 5×5 · ~2 min · disponível");
  EXPECT_EQ(plain(nodes[1].caption), "Rua b\nNormal · 5×5 · ~1 min");

  // Locked: a map after one never won.
  view->configure(levels, 0, {}, {}, 1280);
  EXPECT_EQ(view->nodes()[1].state, State::LOCKED);
  EXPECT_EQ(plain(view->nodes()[1].tooltip),
            "Rua b · Normal · 5×5 · ~1 min · conclua a rota anterior");
  EXPECT_TRUE(view->node_buttons()[1]->disabled());
  EXPECT_EQ(view->nodes()[3].state, State::OPEN);  // a test map is always open
  Json unnamed = Json::array({Json::object(), Json::object()});
  view->configure(unnamed, 0, {}, {}, 1280);
  EXPECT_EQ(view->nodes()[1].id, "1");  // the position stands in for a missing id
  EXPECT_EQ(plain(view->nodes()[0].caption), "Nova rota\nNormal · 5×5 · ~1 min");
  EXPECT_EQ(view->nodes()[0].tooltip.rfind("Rota · ", 0), 0u);
}

TEST_F(RouteMapTest, PressingAnOpenNodeReportsItsListPosition) {
  Json levels = Json::array();
  for (int i = 0; i < 9; ++i) levels.push_back(level("m" + std::to_string(i)));
  auto* view = root->make_child<RouteMapView>();
  view->set_size(ui::Vec2(1000, 410));
  view->configure(levels, 6, {"m5", "m6"}, {}, 1280);
  ASSERT_EQ(view->nodes().size(), 3u);
  std::vector<int> picked;
  view->level_selected.connect_forever([&](int i) { picked.push_back(i); });
  layout();
  for (ui::Button* b : view->node_buttons()) {
    ui::Vec2 at = b->global_rect().center();
    press(at);
    release(at);
  }
  tree.process_frame(0.016);
  EXPECT_EQ(picked, (std::vector<int>{6, 7}));  // the third is locked
}

TEST_F(RouteMapTest, LayoutRoadAndEmptyChapter) {
  Json levels = Json::array({level("a"), level("b"), level("c"), level("d")});
  auto* view = root->make_child<RouteMapView>();
  view->configure(levels, 0, {}, {}, 699);
  EXPECT_FALSE(view->wide());
  EXPECT_EQ(view->custom_minimum_size().y, 600);
  view->configure(levels, 0, {}, {}, 700);
  EXPECT_TRUE(view->wide());
  EXPECT_EQ(view->custom_minimum_size().y, 410);
  EXPECT_EQ(view->nodes().size(), 4u);

  view->set_size(ui::Vec2(1000, 410));
  layout();
  // Node 2 sits at (0.36, 0.32) of the control, 72 px round; its caption above it, node 1's
  // below.
  ui::Button* second = view->node_buttons()[1];
  EXPECT_FLOAT_EQ(second->position().x, 360 - 36);
  EXPECT_FLOAT_EQ(second->position().y, 131.2f - 36);
  EXPECT_FLOAT_EQ(view->node_labels()[1][1]->position().y, 131.2f - 90);
  EXPECT_FLOAT_EQ(view->node_labels()[0][1]->position().y, 287 + 57);
  EXPECT_FLOAT_EQ(view->node_labels()[0][0]->position().x, 140 - 62);

  // The road passes all six points although the chapter has four maps.
  std::array<ui::Vec2, 6> points;
  for (size_t i = 0; i < 6; ++i) points[i] = RouteMapView::layout_fractions(true)[i] * 1000.0f;
  std::vector<ui::Vec2> road = RouteMapView::road_points(points);
  ASSERT_EQ(road.size(), 5u * 12 + 1);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(road[i * 12].x, points[i].x) << i;
    EXPECT_FLOAT_EQ(road[i * 12].y, points[i].y) << i;
  }
  ui::Canvas canvas;
  view->draw(canvas);
  EXPECT_FALSE(canvas.commands().empty());

  // Past the end of the list: no node, no road.
  view->configure(levels, 4, {}, {}, 1280);
  EXPECT_TRUE(view->nodes().empty());
  ui::Canvas empty;
  view->draw(empty);
  EXPECT_TRUE(empty.commands().empty());
}

TEST_F(RouteMapTest, NarrowCaptionsSitBesideTheirNodes) {
  Json levels = Json::array({level("a"), level("b"), level("c"), level("d")});
  auto* view = root->make_child<RouteMapView>();
  view->configure(levels, 0, {}, {}, 360);
  struct Case {
    float width, caption;
  };
  // 52 % of the width, at most 190.
  for (const Case& c : {Case{360, 360 * 0.52f}, Case{390, 190}}) {
    view->set_size(ui::Vec2(c.width, 600));
    layout();
    // Node 2 at x 0.76 lies right of the middle: its caption ends 38 px before its centre;
    // node 4 at x 0.24 has its caption starting 38 px after its centre.
    ui::Label* right_caption = view->node_labels()[1][1];
    EXPECT_FLOAT_EQ(right_caption->size().x, c.caption);
    EXPECT_FLOAT_EQ(right_caption->position().x + right_caption->size().x, c.width * 0.76f - 38);
    EXPECT_FLOAT_EQ(right_caption->position().y, 600 * 0.26f - 22);
    EXPECT_FLOAT_EQ(view->node_labels()[3][1]->position().x, c.width * 0.24f + 38);
    // Node 3 in the middle column: its caption fills the room left of it and no more.
    ui::Label* middle = view->node_labels()[2][1];
    EXPECT_FLOAT_EQ(middle->position().x, 0);
    EXPECT_FLOAT_EQ(middle->size().x, c.width * 0.5f - 38);
  }
}

}  // namespace
}  // namespace velmor
