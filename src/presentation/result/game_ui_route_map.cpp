/*
 * Turns a slice of the level list into up to six round buttons on a drawn road, each with a star
 * line and a caption. `configure` stores copies of its inputs, then rebuilds the children, places
 * them and asks for a redraw. The static rule functions work out ids, looks, texts and road points
 * without touching the view, and `rebuild_nodes` combines them into one record per node. Placement
 * and drawing both start from `layout_points`, so buttons and road stay aligned at any size.
 * `_info`, `_nodes` and `_labels` run in parallel: entry i of each belongs to the same node.
 */
#include "presentation/result/game_ui_route_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/game_session.h"
#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "presentation/result/game_ui_result_rules.h"
#include "presentation/ui/game_ui_route_map_shapes.h"
#include "presentation/ui/localization.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Templates made of numbers and separators only, filled as they stand.
constexpr std::string_view NODE_NUMBER = "%02d";
constexpr std::string_view GRID_SIZE = "%d\u00D7%d";
// Name, details and state suffix. The last two placeholders touch because the suffix brings its
// own " · ".
constexpr std::string_view TOOLTIP = "%s \u00B7 %s%s";
constexpr std::string_view CAPTION = "%s\n%s";

// The small shadow discs that `draw` puts at each road point, 8 pixels below its centre.
constexpr float SHADOW_RADIUS = 11;
constexpr float SHADOW_DROP = 8;

// Half the diameter as corner radius makes a square button of that size a circle. The content
// margin is zero so that the box adds no padding to the minimum size `place_nodes` gives the
// button.
StyleBoxFlatRef node_box(Color fill, const RouteMapView::NodeLook& look, float diameter) {
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = fill;
  box->border_color = look.border;
  box->set_border_width_all(look.border_width);
  box->set_corner_radius_all(diameter / 2);
  box->corner_detail = 12;
  box->shadow_color = Toy::SHADOW;
  box->shadow_size = look.shadow_size;
  box->shadow_offset = Vec2(0, 4);
  box->set_content_margin_all(0);
  return box;
}

}  // namespace

RouteMapView::RouteMapView(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
}

// ---------------------------------------------------------------- rules

std::string RouteMapView::map_id(const Json& level, int position) {
  // Ids are compared as text with the completed set and the score maps, so a numeric id 12 matches
  // the entry "12". A null id counts as missing: at position 3 it gives "3".
  if (level.is_object() && level.contains("id")) {
    const Json& id = level["id"];
    if (id.is_string()) return id.get<std::string>();
    if (!id.is_null()) return id.dump();
  }
  return std::to_string(position);
}

// Wide: four nodes zigzag from left to right, the fifth lies straight below the fourth, and the
// sixth turns back to lie above the third. Narrow: the road swings centre, right, centre, left,
// centre, right while going down in steps of 0.16.
const std::array<Vec2, RouteMapView::CHAPTER_NODES>& RouteMapView::layout_fractions(bool wide) {
  static const std::array<Vec2, CHAPTER_NODES> WIDE = {Vec2(0.14f, 0.7f), Vec2(0.36f, 0.32f),
                                                       Vec2(0.58f, 0.7f), Vec2(0.82f, 0.32f),
                                                       Vec2(0.82f, 0.7f), Vec2(0.58f, 0.32f)};
  static const std::array<Vec2, CHAPTER_NODES> NARROW = {Vec2(0.5f, 0.1f),  Vec2(0.76f, 0.26f),
                                                         Vec2(0.5f, 0.42f), Vec2(0.24f, 0.58f),
                                                         Vec2(0.5f, 0.74f), Vec2(0.76f, 0.9f)};
  return wide ? WIDE : NARROW;
}

RouteMapView::NodeLook RouteMapView::node_look(NodeState state) {
  NodeLook look;
  switch (state) {
    case NodeState::COMPLETED:
      look.fill = Toy::SUN;
      look.border_width = 4;
      look.border = Toy::CREAM;
      look.shadow_size = 8;
      look.text = Toy::INK;
      break;
    case NodeState::OPEN:
      look.fill = Toy::TERRACOTTA;
      look.border_width = 3;
      look.border = Toy::CREAM;
      look.shadow_size = 8;
      look.text = Toy::CREAM;
      break;
    case NodeState::LOCKED:
      look.fill = LOCKED_FILL;
      look.border_width = 3;
      look.border = LOCKED_EDGE;
      look.shadow_size = 4;
      look.text = LOCKED_TEXT;
      break;
  }
  // A locked node keeps its fill under the pointer, so it does not look pressable.
  look.hover_fill = state == NodeState::LOCKED ? look.fill : look.fill.lightened(0.08f);
  return look;
}

std::string RouteMapView::star_line(int stars) {
  // A count outside 0 to 5 is clamped, so the line is always five characters long.
  int full = std::clamp(stars, 0, 5);
  std::string out;
  for (int i = 0; i < 5; ++i) out += i < full ? "\u2605" : "\u2606";
  return out;
}

// Missing fields fall back to "Normal", a 5 by 5 grid and 0 seconds, and a level that is no object
// is read as an empty one.
std::string RouteMapView::details(const Json& level) {
  const Json& record = level.is_object() ? level : Json::object();
  std::string difficulty = json::get_text(record, "difficulty", "Normal");
  int64_t rows = json::get_int(record, "rows", 5);
  int64_t cols = json::get_int(record, "cols", 5);
  double seconds = json::get_real(record, "seconds", 0.0);
  // Rounded up and at least 1: 90 seconds give 2 minutes, 0 seconds give 1.
  int64_t minutes = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds / 60.0)));
  std::string size = text::fill(GRID_SIZE, {rows, cols});
  return result_rules::keep_parts_whole(text::fill(
      Localization::text("%s · %s · ~%d min"), {Localization::text(difficulty), size, minutes}));
}

std::vector<Vec2> RouteMapView::road_points(const std::array<Vec2, CHAPTER_NODES>& p) {
  std::vector<Vec2> out;
  const int last = CHAPTER_NODES - 1;
  // Clamping the index repeats the end points, so the first and last segments need no special
  // case.
  auto at = [&](int i) { return p[static_cast<size_t>(std::clamp(i, 0, last))]; };
  for (int i = 0; i < last; ++i) {
    Vec2 a = at(i), d = at(i + 1);
    // The handles are a sixth of the vector between the neighbours of each end. The segment before
    // a joint and the one after it use the same vector there, so the road passes each node without
    // a corner.
    Vec2 b = a + (at(i + 1) - at(i - 1)) / 6.0f;
    Vec2 c = d - (at(i + 2) - at(i)) / 6.0f;
    // Later segments skip their first sample, which is the last one of the segment before. With 13
    // samples that makes 13 + 4 * 12 = 61 points.
    for (int s = i == 0 ? 0 : 1; s < ROAD_SAMPLES; ++s) {
      float t = static_cast<float>(s) / (ROAD_SAMPLES - 1);
      float u = 1 - t;
      out.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
  }
  return out;
}

// ---------------------------------------------------------------- building

void RouteMapView::configure(const Json& levels, int first_level,
                             const std::set<std::string>& completed,
                             const std::map<std::string, int64_t>& best_scores,
                             float viewport_width, const std::map<std::string, int>& best_stars) {
  // Anything but an array becomes an empty list, which leaves the view without nodes.
  _levels = levels.is_array() ? levels : Json::array();
  _first_level = first_level;
  _completed = completed;
  _best_scores = best_scores;
  _best_stars = best_stars;
  // Decided here only: a later resize moves the nodes but keeps the wide or narrow arrangement. A
  // viewport of exactly 700 counts as wide.
  _wide = viewport_width >= WIDE_VIEWPORT;
  set_custom_minimum_size(Vec2(0, _wide ? WIDE_HEIGHT : NARROW_HEIGHT));
  rebuild_nodes();
  // Does nothing while the control has no area yet; `resized_hook` places the nodes again.
  place_nodes();
  queue_redraw();
}

void RouteMapView::rebuild_nodes() {
  // A node may be rebuilding the view from its own press: the old children go at the end of
  // the frame.
  for (Node* child : children()) {
    // The deferred lambda owns the child and has an empty body: the child is destroyed together
    // with the lambda. The shared pointer keeps the lambda copyable.
    std::shared_ptr<Node> gone(remove_child(child).release());
    call_deferred([gone] {});
  }
  // These lists hold raw pointers to the children just removed, so they are emptied before
  // anything reads them again.
  _nodes.clear();
  _labels.clear();
  _info.clear();

  const int total = static_cast<int>(_levels.size());
  // With 14 maps and a first level of 12 the chapter shows 2 nodes; a first level at or past the
  // end shows none.
  const int count = std::clamp(total - _first_level, 0, CHAPTER_NODES);
  // A negative start would index before the list, so the view stays empty.
  if (_first_level < 0) return;
  const float diameter = _wide ? 72 : 64;
  for (int place = 0; place < count; ++place) {
    const int index = _first_level + place;
    const Json& level = _levels[static_cast<size_t>(index)];
    NodeInfo info;
    info.level_index = index;
    info.id = map_id(level, index);
    bool done = _completed.count(info.id) > 0;
    // Open are the first map of the list, ids that begin with this prefix, and maps whose
    // predecessor is completed. The predecessor may lie in the previous chapter: with a first
    // level of 6, the first node looks at map 5. The test for index 0 must come first, as it keeps
    // `index - 1` from going below zero.
    bool open = index == 0 || info.id.rfind("cidade_teste_", 0) == 0 ||
                _completed.count(map_id(_levels[static_cast<size_t>(index - 1)], index - 1)) > 0;
    // A map already won stays playable even when its predecessor was never won.
    info.state = done ? NodeState::COMPLETED : open ? NodeState::OPEN : NodeState::LOCKED;
    if (done) {
      // A stored star count wins over one worked out from the best score. Without either, the
      // score counts as 0. Maps not completed keep 0 stars.
      if (auto s = _best_stars.find(info.id); s != _best_stars.end()) {
        info.stars = std::clamp(s->second, 0, 5);
      } else {
        auto b = _best_scores.find(info.id);
        int64_t best = b == _best_scores.end() ? 0 : b->second;
        info.stars =
            VelmorSession::stars_for_score(best, json::get_int(level, "initial_score", 1000));
      }
    }
    // Counts within the chapter, not the campaign: list position 7 in a chapter that starts at 6
    // shows "02". The number also ends the names of the three children.
    info.number = text::fill(NODE_NUMBER, {int64_t{place + 1}});
    info.star_line = star_line(info.stars);
    std::string detail = details(level);
    std::string name = json::get_text(level, "name");
    std::string suffix = done   ? Localization::text(" · concluída")
                         : open ? Localization::text(" · disponível")
                                : Localization::text(" · conclua a rota anterior");
    info.tooltip =
        text::fill(TOOLTIP, {name.empty() ? Localization::text("Rota") : name, detail, suffix});
    info.caption =
        text::fill(CAPTION, {name.empty() ? Localization::text("Nova rota") : name, detail});

    NodeLook look = node_look(info.state);
    auto* node = make_child<Button>(info.number, "RouteNode" + info.number);
    // The texts of all three children are final here, already translated where needed, so the
    // controls must not translate them again.
    node->set_auto_translate(false);
    node->set_tooltip_text(info.tooltip);
    node->set_custom_minimum_size(Vec2(diameter));
    node->add_theme_font_override("font", Toy::font_bold());
    node->add_theme_font_size_override("font_size", _wide ? 22 : 19);
    node->add_theme_stylebox_override("normal", node_box(look.fill, look, diameter));
    node->add_theme_stylebox_override("hover", node_box(look.hover_fill, look, diameter));
    node->add_theme_stylebox_override("pressed",
                                      node_box(look.hover_fill.darkened(0.06f), look, diameter));
    node->add_theme_stylebox_override("disabled", node_box(look.fill, look, diameter));
    node->add_theme_stylebox_override("focus", Toy::focus_ring(diameter / 2));
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                          "font_hover_pressed_color", "font_disabled_color"})
      node->add_theme_color_override(c, look.text);
    // A locked node can neither be pressed nor take the focus.
    node->set_disabled(info.state == NodeState::LOCKED);
    node->set_focus_mode(info.state == NodeState::LOCKED ? FocusMode::NONE : FocusMode::ALL);
    // Reports the list position, not the place in the chapter: the third node of a chapter
    // starting at 6 emits 8.
    node->pressed.connect_forever([this, index] { level_selected.emit(index); });

    auto* stars = add_child(
        Toy::hud_label(info.star_line, 14, done ? Toy::TERRACOTTA_DARK : STARS_DIM, true));
    stars->set_name("RouteStars" + info.number);
    stars->set_auto_translate(false);
    stars->set_autowrap(AutowrapMode::OFF);
    stars->set_horizontal_alignment(HAlign::CENTER);
    // The wide star line starts 34 pixels below the centre of a node with radius 36, so the two
    // overlap a little; ignoring the mouse leaves presses there to the button.
    stars->set_mouse_filter(MouseFilter::IGNORE);

    bool readable = info.state != NodeState::LOCKED;
    auto* caption = add_child(Toy::hud_label(info.caption, _wide ? 13 : 12,
                                             readable ? Toy::INK : Toy::INK_SOFT, readable));
    caption->set_name("RouteCaption" + info.number);
    caption->set_auto_translate(false);
    caption->set_horizontal_alignment(HAlign::CENTER);
    caption->set_mouse_filter(MouseFilter::IGNORE);

    // Moved only now, since the children above still read their texts and state from `info`.
    _info.push_back(std::move(info));
    _nodes.push_back(node);
    _labels.push_back({stars, caption});
  }
}

// ---------------------------------------------------------------- layout and drawing

std::array<Vec2, RouteMapView::CHAPTER_NODES> RouteMapView::layout_points() const {
  std::array<Vec2, CHAPTER_NODES> out;
  const auto& f = layout_fractions(_wide);
  // Local coordinates; `draw` adds the control's global position itself.
  for (size_t i = 0; i < out.size(); ++i) out[i] = f[i] * size();
  return out;
}

void RouteMapView::resized_hook() {
  place_nodes();
  queue_redraw();
}

void RouteMapView::place_nodes() {
  Vec2 area = size();
  // Without an area all nodes would collapse onto one point.
  if (area.x <= 0 || area.y <= 0) return;
  const auto points = layout_points();
  for (size_t i = 0; i < _nodes.size(); ++i) {
    Vec2 c = points[i];
    Button* node = _nodes[i];
    Vec2 n = node->combined_minimum_size();
    // The layout point is the centre of the button, so half its size is taken off.
    node->set_position(c - n * 0.5f);
    node->set_size(n);

    Label* stars = _labels[i][0];
    if (_wide) {
      stars->set_position(c + Vec2(-62, 34));
      stars->set_size(Vec2(124, 20));
    } else {
      stars->set_position(c + Vec2(-58, 31));
      stars->set_size(Vec2(116, 18));
    }

    Label* caption = _labels[i][1];
    if (_wide) {
      // Captions go above nodes in the upper half and below the others. At a height of 410, a node
      // at 131 has its caption from 41 to 95, and one at 287 has it from 344 to 398.
      float top = c.y < area.y * 0.5f ? c.y - 90 : c.y + 57;
      caption->set_position(Vec2(c.x - 89, top));
      caption->set_size(Vec2(178, 54));
    } else {
      // Beside the node, on the side with more room; confined to the space between the node
      // and the control's edge, so a node in the middle column does not push its caption
      // past the edge. The text leans toward its node.
      const bool right_side = c.x < area.x * 0.5f;
      // Leaves 38 pixels from the centre for the node itself. In a control 360 wide, a middle node
      // at 180 counts as left-sided and has 142 pixels of room, so its caption spans 0 to 142.
      const float room = right_side ? area.x - (c.x + 38) : c.x - 38;
      // In a very narrow control the room can be negative; the width then becomes 0.
      const float width = std::max(0.0f, std::min({area.x * 0.52f, 190.0f, room}));
      const float left = right_side ? c.x + 38 : c.x - 38 - width;
      caption->set_horizontal_alignment(right_side ? HAlign::LEFT : HAlign::RIGHT);
      caption->set_position(Vec2(left, c.y - 22));
      caption->set_size(Vec2(width, 58));
    }
  }
}

void RouteMapView::draw(Canvas& canvas) {
  if (_nodes.empty()) return;
  const Vec2 origin = global_position();
  std::array<Vec2, CHAPTER_NODES> points = layout_points();
  // The canvas is drawn in global coordinates, while the layout is local.
  for (Vec2& p : points) p += origin;
  std::vector<Vec2> road = road_points(points);
  // Three ribbons from wide to narrow on the same points: the edge, the fill that leaves 3.5
  // pixels of edge on each side, and a thin centre line. The order matters, as each covers part of
  // the one before. The road runs through all six points even when the chapter holds fewer maps.
  shapes::draw_ribbon(canvas, road, 18, ROAD_EDGE.with_alpha(0.55f));
  shapes::draw_ribbon(canvas, road, 11, ROAD_FILL.with_alpha(0.96f));
  shapes::draw_ribbon(canvas, road, 2, Toy::PAPER_EDGE);
  for (Vec2 p : points)
    shapes::draw_disc(canvas, p + Vec2(0, SHADOW_DROP), SHADOW_RADIUS, Toy::SHADOW);
}

}  // namespace velmor
