// The endless screens: the chooser (with its seed picker), a run being planned, the pause card,
// the help overlay, the reinforcement picker and the result card, on a local run from the
// default seed or on a past weekly route. The endless screen lies over the game UI, which hides,
// as the main controller does when it opens the screen. Personal records live in a folder of
// the tool's own, never in the player's.
#include <filesystem>

#include "domain/endless/endless_run.h"
#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "persistence/endless_record.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/endless/endless_seed_picker.h"
#include "presentation/endless/weekly_challenge.h"
#include "presentation/menu/endless_route_pages.h"
#include "presentation/ui/game_ui.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

// Records of the picture's own, the classic best at `best`.
void own_records(int64_t best) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "velmor-screens-endless";
  std::filesystem::remove_all(dir);
  files::set_user_data_dir_override(dir);
  if (best > 0) EndlessRecord::keep(best, false);
}

// A fresh endless screen for local play (or the route given) over the hidden game UI.
EndlessPilot& open_pilot(VelmorGameUI& ui, bool continuous = false,
                         const Json& route = Json::object(), bool archived = false) {
  set_user_args({"--no-preparacao"});
  own_records(0);
  ui.set_visible(false);
  auto pilot = std::make_unique<EndlessPilot>();
  pilot->configure_route(nullptr, route, continuous, archived);
  return *ui.parent()->add_child(std::move(pilot));
}

// A past week of the calendar, as the server's archive lists it.
Json past_route(const std::string& id) {
  // The server's weeks begin at midnight of the game's home time zone.
  const int64_t start = WeeklyChallenge::route_day(id) + EndlessRoutePages::ZONE_SHIFT_SECONDS;
  return {{"id", id},
          {"seed", 642817},
          {"seed_continuous", 913},
          {"layout_version", 3},
          {"starts_at", start},
          {"ends_at", start + WeeklyChallenge::WEEK}};
}

// The weekly pages on the real calendar: this week is the route of `now`, and the archive
// reaches back to the first route and no further.
Json calendar_answer(int64_t now) {
  const std::string current = WeeklyChallenge::route_of(now);
  const int64_t day = WeeklyChallenge::route_day(current);
  Json history = Json::array();
  for (int64_t start = day - WeeklyChallenge::WEEK; start >= WeeklyChallenge::FIRST_MONDAY;
       start -= WeeklyChallenge::WEEK)
    history.push_back(past_route(WeeklyChallenge::date_of(start)));
  const int64_t total = static_cast<int64_t>(history.size());
  return {{"current", past_route(current)},
          {"history", history},
          {"total", total},
          {"offset", 0},
          {"now", now}};
}

// Starts the run and queues the first moves of the first block's clean route.
void plan_moves(EndlessPilot& pilot, int moves) {
  pilot.request_start();
  const EndlessRun& run = pilot.run;
  auto block = run.blocks.find(0);
  if (block == run.blocks.end() || block->second.routes.empty()) return;
  const EndlessRoute& route = block->second.routes.front();
  EndlessBoard& board = pilot.board();
  for (size_t i = 1; i < route.size() && static_cast<int>(i) <= moves; ++i) {
    pilot.queue_screen_move(board.from_canonical(route[i] - route[i - 1]));
  }
  // One frame of play lays the blocks on the board before anything pauses the run.
  if (SceneTree* tree = pilot.tree()) tree->process_frame(1.0 / 60.0);
}

}  // namespace

std::vector<ScreenMode> endless_modes() {
  return {
      {"endless-choose", "the endless screen's chooser, local play",
       [](VelmorGameUI& ui, const Fixture&) { open_pilot(ui); }},
      {"endless", "a local endless run, the first moves planned",
       [](VelmorGameUI& ui, const Fixture&) { plan_moves(open_pilot(ui), 5); }},
      {"endless-pause", "the endless run paused",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 3);
         pilot.toggle_pause();
       }},
      {"endless-help", "the endless help overlay over a paused local run",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 3);
         pilot.toggle_pause();
         pilot.open_tips(true);
       }},
      {"endless-result",
       "the endless result card of this week's route run out of time, a new record",
       [](VelmorGameUI& ui, const Fixture&) {
         // The route of this week, played without an account: personal records are kept.
         EndlessPilot& pilot = open_pilot(ui, false, past_route("2026-12-14"), false);
         own_records(1260);
         plan_moves(pilot, 0);
         // Six deliveries made; the decision time runs out in the frames before the picture.
         pilot.run.score = 1840;
         pilot.run.checkpoints = 6;
         pilot.run.decision_left = 0.01;
       }},
      {"endless-picker", "the reinforcement picker after the second delivery of a local run",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         plan_moves(pilot, 0);
         pilot.run.checkpoints = 2;
         pilot.run.offered_modifiers = {"tank", "buffer", "shield"};
       }},
      {"endless-seed", "the chooser of a local run with a typed seed",
       [](VelmorGameUI& ui, const Fixture&) {
         EndlessPilot& pilot = open_pilot(ui);
         if (EndlessSeedPicker* seeds = pilot.seed_picker()) {
           seeds->choose_item(EndlessSeedPicker::MANUAL_ITEM);
           seeds->seed_field()->select_all();
           seeds->seed_field()->delete_selection();
           seeds->seed_field()->insert_text("31415");
         }
       }},
      {"weekly-calendar", "the archive of past weeks on the real calendar, back to the first",
       [](VelmorGameUI& ui, const Fixture&) {
         // Wednesday of the route of 2027-01-25: seven weeks of archive.
         const int64_t now = WeeklyChallenge::route_day("2027-01-25") + 2 * 86400;
         ui.show_endless_routes("archive", calendar_answer(now));
       }},
  };
}

}  // namespace velmor::screens
