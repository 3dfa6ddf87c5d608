// The screens between the home and play: the mode screen, the weekly route pages, the campaign
// atlas, the map briefing and the phase-tip reader, each with a player's progress to show.
#include <filesystem>

#include "domain/phase_tip_prefs.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/game_ui.h"
#include "screen_board.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

// 03:00 UTC on Monday 1 June 2026: a week of the server's.
constexpr int64_t WEEK_START = 1780282800;
constexpr int64_t WEEK = 7 * 86400;

int done_count(const Fixture& f) {
  int total = f.levels.is_array() ? static_cast<int>(f.levels.size()) : 0;
  if (f.player == "new") return 0;
  if (f.player == "finished") return total;
  return std::min(total, 5);
}

// The campaign progress view of the fixture's player: the first maps done, with scores and
// stars of varied success (one completed without a score, as a first win offline).
Json progress_of(const Fixture& f) {
  Json completed = Json::array(), scores = Json::object(), stars = Json::object();
  const int done = done_count(f);
  for (int i = 0; i < done; ++i) {
    std::string id = json::get_text(f.levels[static_cast<size_t>(i)], "id");
    completed.push_back(id);
    if (i == 3) continue;
    scores[id] = 1480 - 130 * (i % 4);
    if (i % 2 == 0) stars[id] = 5 - (i % 3);
  }
  return {{"completed", completed}, {"best_scores", scores}, {"best_stars", stars}};
}

Json week(const std::string& id, int64_t start) {
  return {{"id", id},
          {"seed", 642817},
          {"seed_continuous", 913},
          {"layout_version", 3},
          {"starts_at", start},
          {"ends_at", start + WEEK}};
}

Json routes_answer(int64_t offset) {
  Json history = Json::array();
  for (int i = 0; i < 12 && offset + i < 30; ++i) {
    int64_t n = offset + i + 1;
    history.push_back(week("w" + std::to_string(100 - n), WEEK_START - n * WEEK));
  }
  return {{"current", week("w100", WEEK_START)},
          {"history", history},
          {"total", 30},
          {"offset", offset},
          {"now", WEEK_START + 2 * 86400}};
}

// The map's board behind its briefing, as the game opens a map.
void show_board(const Fixture& f, const Json& level) {
  if (f.board) f.board->show_level(level);
}

const Json& level_at(const Fixture& f, size_t index) {
  static const Json empty = Json::object();
  return f.levels.is_array() && index < f.levels.size() ? f.levels[index] : empty;
}

// Tip choices of the picture's own: never hidden, with automatic tips on or off.
void own_tip_choices(VelmorGameUI& ui, bool automatic) {
  std::filesystem::path prefs = std::filesystem::temp_directory_path() / "velmor-screens-tips.cfg";
  std::error_code ignored;
  std::filesystem::remove(prefs, ignored);
  ui.phase_tip_prefs_path = prefs;
  if (!automatic) PhaseTipPrefs::set_automatic(false, ui.tip_profile(), prefs);
}

}  // namespace

std::vector<ScreenMode> menu_modes() {
  return {
      {"modes", "the mode screen with its four modes and the community teaser",
       [](VelmorGameUI& ui, const Fixture&) { ui.show_modes(); }},
      {"weekly", "the weekly endless hub for this week",
       [](VelmorGameUI& ui, const Fixture&) { ui.show_endless_routes("hub", routes_answer(0)); }},
      {"weekly-archive", "the archive of past weeks, second page",
       [](VelmorGameUI& ui, const Fixture&) {
         ui.show_endless_routes("archive", routes_answer(12));
       }},
      {"atlas", "the classic campaign atlas at the first chapter with a map to do",
       [](VelmorGameUI& ui, const Fixture& f) {
         ui.selected_game_mode = "classic";
         ui.developer_tools_provider = [&f] { return f.player == "developer"; };
         ui.show_selection(progress_of(f), -1);
       }},
      {"atlas-oneshot", "the OneShot atlas",
       [](VelmorGameUI& ui, const Fixture& f) {
         ui.selected_game_mode = "oneshot";
         ui.show_selection(progress_of(f), 0);
       }},
      {"briefing", "the fifth map's briefing over its board",
       [](VelmorGameUI& ui, const Fixture& f) {
         own_tip_choices(ui, false);
         show_board(f, level_at(f, 4));
         ui.show_preview(level_at(f, 4), 4, false);
       }},
      {"briefing-preparing", "a briefing while the board is still being prepared",
       [](VelmorGameUI& ui, const Fixture& f) {
         own_tip_choices(ui, true);
         ui.show_preview(level_at(f, 4), 4, true);
       }},
      {"tips", "the phase-tip reader opening by itself over the first map's briefing",
       [](VelmorGameUI& ui, const Fixture& f) {
         own_tip_choices(ui, true);
         show_board(f, level_at(f, 0));
         ui.show_preview(level_at(f, 0), 0, false);
       }},
  };
}

}  // namespace velmor::screens
