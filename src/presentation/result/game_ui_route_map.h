#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

namespace ui {
class Button;
class Label;
}  // namespace ui

// One chapter of the campaign (up to six maps) drawn as a winding road with a round numbered
// node per map, a star line and a caption by each node. Nodes of open maps can be pressed and
// report the map's position in the level list; the view changes no progress.
class RouteMapView : public ui::Control {
 public:
  static constexpr int CHAPTER_NODES = 6;
  static constexpr float WIDE_VIEWPORT = 700;
  static constexpr float WIDE_HEIGHT = 410;
  static constexpr float NARROW_HEIGHT = 600;
  static constexpr Color LOCKED_FILL = Color::from_rgb24(0xE4D7BC);
  static constexpr Color LOCKED_EDGE = Color::from_rgb24(0xCDBE9F);
  static constexpr Color LOCKED_TEXT = Color::from_rgb24(0x9A8A70);
  static constexpr Color STARS_DIM = Color::from_rgb24(0xB59E7D);
  static constexpr Color ROAD_EDGE = Color::from_rgb24(0x8D6B4A);
  static constexpr Color ROAD_FILL = Color::from_rgb24(0xF6DFB0);
  static constexpr int ROAD_SAMPLES = 13;  // per segment, both ends included

  enum class NodeState { COMPLETED, OPEN, LOCKED };

  // How a node is drawn in a state.
  struct NodeLook {
    Color fill;
    Color hover_fill;
    float border_width = 3;
    Color border;
    float shadow_size = 4;
    Color text;
  };

  // What one node shows.
  struct NodeInfo {
    int level_index = 0;  // position in the level list
    std::string id;
    NodeState state = NodeState::LOCKED;
    int stars = 0;
    std::string number;   // "01" ... "06"
    std::string tooltip;  // shown text
    std::string star_line;
    std::string caption;
  };

  explicit RouteMapView(std::string name = "RouteMapView");

  void configure(const Json& levels, int first_level, const std::set<std::string>& completed,
                 const std::map<std::string, int64_t>& best_scores, float viewport_width,
                 const std::map<std::string, int>& best_stars = {});

  // The list position of the map whose node was pressed.
  Signal<int> level_selected;

  bool wide() const { return _wide; }
  const std::vector<NodeInfo>& nodes() const { return _info; }
  const std::vector<ui::Button*>& node_buttons() const { return _nodes; }
  // Per node: its star line, then its caption.
  const std::vector<std::array<ui::Label*, 2>>& node_labels() const { return _labels; }

  // ---- rules (pure)
  // A map's id: its "id" as text, or its list position when it has none.
  static std::string map_id(const Json& level, int position);
  // The node centres as fractions of the control's width and height.
  static const std::array<ui::Vec2, CHAPTER_NODES>& layout_fractions(bool wide);
  static NodeLook node_look(NodeState state);
  // "★" per star, then "☆" up to five.
  static std::string star_line(int stars);
  // "difficulty · rows×cols · ~minutes min", the difficulty translated.
  static std::string details(const Json& level);
  // The road through the six points: five cubic segments, each sampled ROAD_SAMPLES times, as
  // one polyline (the joints once).
  static std::vector<ui::Vec2> road_points(const std::array<ui::Vec2, CHAPTER_NODES>& points);

  void draw(ui::Canvas& canvas) override;
  void resized_hook() override;

 private:
  void rebuild_nodes();
  void place_nodes();
  std::array<ui::Vec2, CHAPTER_NODES> layout_points() const;

  Json _levels = Json::array();
  int _first_level = 0;
  std::set<std::string> _completed;
  std::map<std::string, int64_t> _best_scores;
  std::map<std::string, int> _best_stars;
  bool _wide = false;
  std::vector<NodeInfo> _info;
  std::vector<ui::Button*> _nodes;
  std::vector<std::array<ui::Label*, 2>> _labels;
};

}  // namespace velmor
