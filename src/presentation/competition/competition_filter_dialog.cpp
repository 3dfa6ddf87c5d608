/*
 * Sorts the boards into modes, chapters and maps and offers them in pickers that depend on one
 * another. A choice runs downwards: the mode refills the chapters, the chapter refills the maps,
 * and the map decides the metrics. The choices gather in _pending, and the page hears of them only
 * when they are applied. Each picker has a list of keys in the same order as its items, which
 * turns a selected index back into a value.
 */
#include "presentation/competition/competition_filter_dialog.h"

#include <algorithm>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/choice_list.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/competition/competition_page.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Selects the item whose key is `wanted`, else the first; returns the selected key.
std::string select_key(DropDown& picker, const std::vector<std::string>& keys,
                       const std::string& wanted) {
  // With nothing to select the empty key is returned, which callers can tell from a real choice.
  if (keys.empty()) {
    picker.select(-1);
    return "";
  }
  auto it = std::find(keys.begin(), keys.end(), wanted);
  size_t index = it == keys.end() ? 0 : static_cast<size_t>(it - keys.begin());
  picker.select(static_cast<int>(index));
  return keys[index];
}

// Items and keys are rebuilt together; the handlers rely on item i standing for keys[i].
void fill(DropDown& picker, std::vector<std::string>& keys,
          const std::vector<std::pair<std::string, std::string>>& items) {
  picker.clear();
  keys.clear();
  for (const auto& [key, text] : items) {
    keys.push_back(key);
    picker.add_item(text);
  }
}

std::string metric_key(const std::string& metric) {
  if (metric == "time") return "COMP_TIME";
  if (metric == "stars") return "COMP_STARS";
  if (metric == "deliveries") return "COMP_DELIVERIES";
  return "COMP_POINTS";
}

std::string mode_title(const std::string& group) {
  if (group == "classic") return ui::tr("Clássico");
  if (group == "oneshot") return ui::tr("OneShot");
  if (group == "delivery_window") return ui::tr("Janela de Entrega");
  return ui::tr("ENDLESS_TITLE");
}

}  // namespace

CompetitionFilterDialog::CompetitionFilterDialog(CompetitionPage& page) : _page(page) {}

// ------------------------------------------------------------------ rules

std::string CompetitionFilterDialog::group_of(const std::string& board) {
  if (board == "endless" || board == "endless_continuous") return "endless";
  size_t first = board.find(':');
  size_t second = first == std::string::npos ? first : board.find(':', first + 1);
  // Only an id with exactly two colons names its mode, between them: "map:oneshot:3" gives
  // "oneshot", while "map:3" and an id with three colons count as "classic".
  if (second != std::string::npos && board.find(':', second + 1) == std::string::npos) {
    return board.substr(first + 1, second - first - 1);
  }
  return "classic";
}

// Modes, chapters and maps keep the order in which the list first names them.
std::vector<CompetitionFilterDialog::Group> CompetitionFilterDialog::groups(const Json& boards) {
  std::vector<Group> out;
  if (!boards.is_array()) return out;
  for (const Json& row : boards) {
    std::string id = json::get_text(row, "id");
    // Boards that are not maps, such as "endless", are left out of the pickers.
    if (id.rfind("map:", 0) != 0) continue;
    std::string group = group_of(id);
    auto g = std::find_if(out.begin(), out.end(), [&](const Group& x) { return x.id == group; });
    if (g == out.end()) {
      out.push_back({group, {}});
      // push_back may move the vector's storage, which makes the iterator from the search invalid,
      // so it is taken anew. The same goes for the chapters below.
      g = out.end() - 1;
    }
    // A board without a chapter number goes into chapter 1.
    int64_t number = json::get_int(row, "chapter", 1);
    auto c = std::find_if(g->chapters.begin(), g->chapters.end(),
                          [&](const Chapter& x) { return x.number == number; });
    if (c == g->chapters.end()) {
      g->chapters.push_back({number, {}});
      c = g->chapters.end() - 1;
    }
    std::string name = json::get_text(row, "map_name");
    // The title falls back from the map's name to the board's name and then to the id, so no item
    // is blank.
    if (name.empty()) name = json::get_text(row, "name");
    if (name.empty()) name = id;
    c->maps.emplace_back(id, name);
  }
  return out;
}

CompetitionFilterDialog::Geometry CompetitionFilterDialog::geometry(glm::vec2 viewport) {
  Geometry out;
  // From 700 up, the card sits in the right half. A viewport of 900 by 500 is centred at 675, at
  // most 450 - 24 = 426 wide, with two columns because it is low. One of 360 by 700 is centred at
  // 180, at most 336 wide, with one column.
  bool wide = viewport.x >= 700;
  float region = wide ? viewport.x * 0.5f : viewport.x;
  out.width = std::max(0.0f, std::min(MAX_WIDTH, region - 24));
  out.center_x = wide ? viewport.x * 0.75f : viewport.x * 0.5f;
  out.center_y = viewport.y * 0.5f;
  out.columns = viewport.y < 515 && viewport.x >= 425 ? 2 : 1;
  return out;
}

// The same lists as Competition::metrics_of. They must agree, or the controller drops an applied
// choice.
std::vector<std::string> CompetitionFilterDialog::metrics_for(const std::string& board) {
  if (board == "endless" || board == "endless_continuous") return {"score", "deliveries"};
  return {"score", "time", "stars"};
}

// ------------------------------------------------------------------ the dialog

DropDown* CompetitionFilterDialog::picker(const std::string& name) const {
  // Gives null while the dialog is closed or when no picker has that name.
  Control* layer = _layer.get();
  return layer ? dynamic_cast<DropDown*>(layer->find_descendant(name)) : nullptr;
}

bool CompetitionFilterDialog::open(Control& parent) {
  // A second call leaves the open dialog and its pending choices as they are.
  if (_layer) return true;
  _groups = groups(_page.list("boards"));
  // False tells the caller that there is no map to filter by, so nothing was shown.
  if (_groups.empty()) return false;
  // A working copy of the page's filters; cancelling simply leaves it unused.
  _pending = {
      {"board", _page.str("board", "endless").empty() ? "endless" : _page.str("board", "endless")},
      {"period", _page.str("period", "all")},
      {"metric", _page.str("metric", "score")}};

  auto* layer = parent.make_child<Control>("CompetitionFilterDialog");
  layer->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The layer covers the whole parent and stops the pointer, so the page beneath cannot be used
  // meanwhile.
  layer->set_mouse_filter(MouseFilter::STOP);
  _layer = layer;
  auto* dim = layer->make_child<ColorRect>(Color(0, 0, 0, DIM), "FilterDim");
  dim->set_anchors_preset(LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(MouseFilter::STOP);
  _card = layer->make_child<PanelContainer>("CompetitionFilterCard");
  _card->add_theme_stylebox_override("panel", Toy::card_box(18, 14));
  auto* stack = _card->make_child<VBoxContainer>("FilterStack");
  stack->add_theme_constant_override("separation", 10);
  _page.label(*stack, "COMP_RANK_FILTERS", 21, true);
  _grid = stack->make_child<GridContainer>("FilterGrid");
  _grid->add_theme_constant_override("h_separation", 8);
  _grid->add_theme_constant_override("v_separation", 8);
  auto make_picker = [this](const std::string& name) {
    auto* p = _grid->make_child<DropDown>(name);
    Toy::style_button(*p, "soft", 15, 42, 12);
    // The items are already translated with ui::tr or are names of maps, so they must not go
    // through translation again.
    p->set_auto_translate(false);
    p->menu()->set_auto_translate(false);
    p->set_clip_text(true);
    p->set_h_size_flags(SIZE_EXPAND_FILL);
    p->set_custom_minimum_size(Vec2(80, 42));
    return p;
  };
  _mode = make_picker("CompetitionModeSelector");
  _chapter = make_picker("CompetitionChapterSelector");
  _board = make_picker("CompetitionBoardSelector");
  _period = make_picker("CompetitionPeriodSelector");
  _metric = make_picker("CompetitionMetricSelector");

  auto* buttons = stack->make_child<HBoxContainer>("FilterButtons");
  buttons->add_theme_constant_override("separation", 8);
  _page.button(
      *buttons, "Cancelar", "soft", [this] { close(); }, "CompetitionFilterCancel", true);
  _page.button(
      *buttons, "COMP_APPLY_FILTERS", "primary",
      [this] {
        // The choice is copied and the dialog closed before the event goes out, so the page's
        // reaction finds no open dialog. The keys are those Competition::_filters reads.
        Json choice = _pending;
        close();
        _page.emit("filters", choice);
      },
      "CompetitionFilterApply", true);

  // Fills mode, chapter and map in turn and may change the pending board, so set_metrics has to
  // come after it.
  sync_modes();
  std::vector<std::pair<std::string, std::string>> periods;
  for (const char* p : {"all", "week", "month"}) {
    std::string key = std::string(p) == "week"    ? "COMP_WEEK"
                      : std::string(p) == "month" ? "COMP_MONTH"
                                                  : "COMP_ALL";
    periods.emplace_back(p, ui::tr(key));
  }
  fill(*_period, _period_keys, periods);
  _pending["period"] = select_key(*_period, _period_keys, json::get_text(_pending, "period"));
  set_metrics();

  // Connected after the first filling, so the handlers cannot run while the pickers are being set
  // up.
  _mode->item_selected.connect_forever([this](int i) {
    if (i >= 0 && static_cast<size_t>(i) < _mode_keys.size()) choose_group(_mode_keys[i]);
  });
  _chapter->item_selected.connect_forever([this](int i) {
    if (i < 0 || static_cast<size_t>(i) >= _chapter_keys.size()) return;
    _chapter_index = static_cast<size_t>(i);
    // A new chapter starts at its first map. The metrics follow, since they depend on the board.
    set_chapter_boards(true);
    set_metrics();
  });
  _board->item_selected.connect_forever([this](int i) {
    if (i < 0 || static_cast<size_t>(i) >= _board_keys.size()) return;
    _pending["board"] = _board_keys[i];
    set_metrics();
  });
  _period->item_selected.connect_forever([this](int i) {
    if (i >= 0 && static_cast<size_t>(i) < _period_keys.size())
      _pending["period"] = _period_keys[i];
  });
  _metric->item_selected.connect_forever([this](int i) {
    if (i >= 0 && static_cast<size_t>(i) < _metric_keys.size())
      _pending["metric"] = _metric_keys[i];
  });
  // Comes last because the height is measured from the finished content.
  size();
  _mode->grab_focus();
  return true;
}

void CompetitionFilterDialog::close() {
  // The pointer is kept for the discard while the members are cleared first, so from here on the
  // dialog counts as closed and open can build a new one.
  Control* layer = _layer.get();
  _layer.reset();
  _card = nullptr;
  _grid = nullptr;
  _mode = _chapter = _board = _period = _metric = nullptr;
  if (layer) _page.discard(layer);
}

// Points into _groups and is valid only until open replaces that list.
const CompetitionFilterDialog::Group* CompetitionFilterDialog::current_group() const {
  for (const Group& g : _groups) {
    if (g.id == _group) return &g;
  }
  return nullptr;
}

void CompetitionFilterDialog::sync_modes() {
  std::vector<std::pair<std::string, std::string>> items;
  // The three known modes come in this fixed order, whatever the order of the boards, and one
  // without boards is skipped.
  for (const char* id : {"classic", "oneshot", "delivery_window"}) {
    for (const Group& g : _groups) {
      if (g.id == id) items.emplace_back(id, mode_title(id));
    }
  }
  // A mode outside the three keeps its place at the end, so no board is left out.
  for (const Group& g : _groups) {
    bool listed = std::any_of(items.begin(), items.end(),
                              [&](const auto& item) { return item.first == g.id; });
    if (!listed) items.emplace_back(g.id, mode_title(g.id));
  }
  fill(*_mode, _mode_keys, items);
  std::string wanted = group_of(json::get_text(_pending, "board"));
  // If the pending board's mode is not listed, the first one is selected. With "endless" pending
  // and only map modes on offer, the dialog thus starts at the first mode, and its first map
  // becomes the pending board.
  _group = select_key(*_mode, _mode_keys, wanted);
  sync_chapters(false);
}

void CompetitionFilterDialog::choose_group(const std::string& group) {
  _group = group;
  sync_chapters(true);
  set_metrics();
}

// With first_map false the pending board is looked up and its chapter opened; with true, as after
// a change of mode, the choice starts at the first chapter and map.
void CompetitionFilterDialog::sync_chapters(bool first_map) {
  const Group* group = current_group();
  std::vector<std::pair<std::string, std::string>> items;
  _chapter_index = 0;
  if (group) {
    std::string board = json::get_text(_pending, "board");
    for (size_t i = 0; i < group->chapters.size(); ++i) {
      const Chapter& c = group->chapters[i];
      items.emplace_back(std::to_string(c.number),
                         text::fill(ui::tr("COMP_CHAPTER_NUMBER"), {c.number}));
      if (!first_map) {
        for (const auto& [id, name] : c.maps) {
          if (id == board) _chapter_index = i;
        }
      }
    }
  }
  fill(*_chapter, _chapter_keys, items);
  // Selected by index, as the chapter was found by its position; -1 leaves an empty list without a
  // selection.
  _chapter->select(items.empty() ? -1 : static_cast<int>(_chapter_index));
  // A single chapter offers no choice, so its picker is hidden but still filled.
  _chapter->set_visible(group && group->id != "endless" && group->chapters.size() > 1);
  set_chapter_boards(first_map);
}

void CompetitionFilterDialog::set_chapter_boards(bool first_map) {
  const Group* group = current_group();
  std::vector<std::pair<std::string, std::string>> items;
  if (group && _chapter_index < group->chapters.size()) {
    items = group->chapters[_chapter_index].maps;
  }
  fill(*_board, _board_keys, items);
  // The empty key matches no map, which makes select_key take the first.
  std::string wanted = first_map ? "" : json::get_text(_pending, "board");
  std::string chosen = select_key(*_board, _board_keys, wanted);
  // With no map to choose, the pending board stays as it was.
  if (!chosen.empty()) _pending["board"] = chosen;
}

void CompetitionFilterDialog::set_metrics() {
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& m : metrics_for(json::get_text(_pending, "board"))) {
    items.emplace_back(m, ui::tr(metric_key(m)));
  }
  fill(*_metric, _metric_keys, items);
  std::string wanted = json::get_text(_pending, "metric");
  // A metric the new board also offers is kept, so "time" survives a change from one map to
  // another; otherwise "score" takes over.
  if (std::find(_metric_keys.begin(), _metric_keys.end(), wanted) == _metric_keys.end()) {
    wanted = "score";
  }
  _pending["metric"] = select_key(*_metric, _metric_keys, wanted);
}

void CompetitionFilterDialog::size() {
  Control* layer = _layer.get();
  if (!layer || !_card) return;
  UiRoot* root = layer->ui_root();
  glm::vec2 viewport = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  Geometry g = geometry(viewport);
  _grid->set_columns(g.columns);
  _card->set_custom_minimum_size(Vec2(g.width, 0));
  // Measured only after the columns and the width are set, as both can change the height.
  float height = _card->combined_minimum_size().y;
  float left = std::floor(g.center_x - g.width * 0.5f);
  // A card taller than the canvas starts at the top edge, so its title stays visible: 480 high
  // with a card of 520 would give -20 and becomes 0.
  float top = std::max(0.0f, std::floor(g.center_y - height * 0.5f));
  _card->set_anchors_preset(LayoutPreset::TOP_LEFT);
  _card->set_offset(SIDE_LEFT, left);
  _card->set_offset(SIDE_TOP, top);
  _card->set_offset(SIDE_RIGHT, left + g.width);
  _card->set_offset(SIDE_BOTTOM, top + height);
}

}  // namespace velmor
