#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class CompetitionPage;

namespace ui {
class Control;
class DropDown;
class GridContainer;
class PanelContainer;
}  // namespace ui

// The boards page's filter dialog: mode, chapter, map, period and metric pickers over a dimmed
// screen, applied together. Choosing a mode or a chapter moves the choice to its first map;
// the metrics offered follow the board. It reports only the applied choice ("filters").
class CompetitionFilterDialog {
 public:
  static constexpr float DIM = 0.33f;
  static constexpr float MAX_WIDTH = 386;

  struct Chapter {
    int64_t number = 1;
    std::vector<std::pair<std::string, std::string>> maps;  // board id, name
  };
  struct Group {
    std::string id;  // "classic", "oneshot", "delivery_window" (or "endless")
    std::vector<Chapter> chapters;
  };
  struct Geometry {
    float center_x = 0;
    float center_y = 0;
    float width = 0;
    int columns = 1;
  };

  explicit CompetitionFilterDialog(CompetitionPage& page);

  // Opens over `parent` with the snapshot's choice; nothing when one is open or no board has
  // a map group. Returns whether a dialog is open.
  bool open(ui::Control& parent);
  void close();
  bool is_open() const { return static_cast<bool>(_layer); }
  // Places the card for the viewport (on opening and at every layout pass while open).
  void size();
  // The choice the dialog would apply: {"board", "period", "metric"}.
  const Json& pending() const { return _pending; }
  ui::DropDown* picker(const std::string& name) const;

  // ---- rules
  static std::string group_of(const std::string& board);
  // The map boards grouped by mode, then by chapter, in order of first appearance.
  static std::vector<Group> groups(const Json& boards);
  static Geometry geometry(glm::vec2 viewport);
  // The metrics a board's picker offers.
  static std::vector<std::string> metrics_for(const std::string& board);

 private:
  void sync_modes();
  void sync_chapters(bool first_map);
  void set_chapter_boards(bool first_map);
  void set_metrics();
  const Group* current_group() const;
  void choose_group(const std::string& group);

  CompetitionPage& _page;
  NodeRef<ui::Control> _layer;
  ui::PanelContainer* _card = nullptr;
  ui::GridContainer* _grid = nullptr;
  ui::DropDown* _mode = nullptr;
  ui::DropDown* _chapter = nullptr;
  ui::DropDown* _board = nullptr;
  ui::DropDown* _period = nullptr;
  ui::DropDown* _metric = nullptr;
  std::vector<Group> _groups;
  std::vector<std::string> _mode_keys, _chapter_keys, _board_keys, _period_keys, _metric_keys;
  std::string _group;
  size_t _chapter_index = 0;
  Json _pending = Json::object();
};

}  // namespace velmor
