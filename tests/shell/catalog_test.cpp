/*
 * Starts the shell's Main on small made-up catalogues through ShellWorld and checks which maps are
 * kept, which are open in each mode and what the player is told. The catalogue is handed to
 * headless_run, written to or removed from the world's data folder, or left as the world's
 * default, in each case before world.start(), which loads it and logs its errors. After that the
 * tests change progress and game mode on main.catalog() directly and ask Main again, so later
 * checks in a test build on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include "shell_fakes.h"

namespace velmor::testing {
namespace {

// Keeps the catalogue's order, so a comparison checks both which maps survived and where they
// stand.
std::vector<std::string> ids_of(const Json& levels) {
  std::vector<std::string> ids;
  for (const Json& level : levels) ids.push_back(json::get_text(level, "id"));
  return ids;
}

// Only Error lines are kept; other levels are dropped while the sink is in place. The sink writes
// to a local vector by reference, so the previous one has to be back before this returns.
std::vector<std::string> capture_errors(const std::function<void()>& run) {
  std::vector<std::string> lines;
  auto previous = log::set_sink([&](log::Level level, const std::string& line) {
    if (level == log::Level::Error) lines.push_back(line);
  });
  run();
  log::set_sink(previous);
  return lines;
}

TEST(Catalogue, LoadsMarksDevelopmentMapsAndKeepsTheExclusiveLists) {
  Json plain = straight_level("b1");
  // Without the field the loader has to choose a status itself, and it chooses DEV rather than
  // campaign.
  plain.erase("development_status");
  Json catalogue{{"levels", Json::array({straight_level("a1"), plain})},
                 {"exclusive_mode_maps", {{"oneshot", {"a1"}}, {"delivery_window", Json::array()}}},
                 {"dev_levels", Json::array({straight_level("t1")})}};
  ShellWorld world(ShellRunOptions::headless_run(catalogue));
  Main& main = world.start();
  EXPECT_EQ(ids_of(main.levels()), (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(main.levels()[0]["development_status"], "campaign");
  EXPECT_EQ(main.levels()[1]["development_status"], "DEV");
  // t1 comes from the same helper as a1, which stays "campaign", so it is its place in dev_levels
  // that makes it DEV.
  EXPECT_EQ(main.catalog().dev_levels()[0]["development_status"], "DEV");
  EXPECT_EQ(main.catalog().bundled_exclusive_mode_maps()["oneshot"], Json({"a1"}));
  EXPECT_TRUE(main.catalog_errors().empty());
  main._open_selection();
  EXPECT_TRUE(world.ui.notices.empty());
}

TEST(Catalogue, FaultyEntriesAreLeftOutReportedAndThePlayerIsTold) {
  Json jumping = straight_level("broken");
  // The route goes from column or row 0 straight to 2, so the entry at index 1 is not next to the
  // one before it; that index is the "step 1" of the message.
  jumping["route"] = Json::array({{0, 0}, {0, 2}});
  Json unmarked = straight_level("b1");
  unmarked.erase("development_status");
  Json catalogue{
      {"levels", Json::array({straight_level("a1"), jumping, straight_level("a1"), unmarked})}};
  ShellWorld world(ShellRunOptions::headless_run(catalogue));
  // The errors are logged during start(), so it has to run inside the capture; Main is then
  // fetched through world.raw.
  std::vector<std::string> errors = capture_errors([&] { world.start(); });
  Main& main = *world.raw;
  EXPECT_EQ(ids_of(main.levels()), (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(main.levels()[1]["development_status"], "DEV");
  // One line for each dropped entry, in catalogue order. The first a1 is kept and only its repeat
  // is refused, and the missing status of b1 is no error.
  EXPECT_EQ(errors, (std::vector<std::string>{"Level catalog: broken route jumps at step 1.",
                                              "Level catalog: Duplicate map id: a1."}));
  // Opened twice on purpose: the notice belongs to the first opening and must not come back on the
  // second.
  main._open_selection();
  main._open_selection();
  ASSERT_EQ(world.ui.notices.size(), 1u);
  EXPECT_EQ(world.ui.notices[0].first, Main::CATALOG_NOTICE);
  EXPECT_NE(world.ui.notices[0].second.find("ficaram de fora"), std::string::npos);
}

TEST(Catalogue, AMissingOrMalformedCatalogueLeavesNoMapsAndATold) {
  // Both texts with content are valid JSON of the wrong shape: in one "levels" is an object
  // instead of an array, in the other the root is an array.
  for (const char* text : {"", "{\"levels\": {}}", "[1]"}) {
    SCOPED_TRACE(text);
    ShellWorld world;
    if (*text) {
      write_text(world.data / "levels.json", text);
    } else {
      std::filesystem::remove(world.data / "levels.json");
    }
    std::vector<std::string> errors = capture_errors([&] { world.start(); });
    EXPECT_TRUE(world.raw->levels().empty());
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 is a starts-with test, so whatever detail follows the prefix is left
    // unchecked.
    EXPECT_EQ(errors[0].rfind(*text ? "The level catalog JSON is invalid."
                                    : "Velmor could not load its level data: ",
                              0),
              0u);
    world.raw->_open_selection();
    ASSERT_EQ(world.ui.notices.size(), 1u);
    EXPECT_NE(world.ui.notices[0].second.find("não puderam ser carregados"), std::string::npos);
  }
}

// The three OneShot maps and the delivery-window map, in a catalogue without campaign slots.
Json packaged_modes_catalogue() {
  Json levels = Json::array();
  // The position here is the index the tests use: OneShot maps at 0, 2 and 4, the delivery-window
  // map at 3, x1 at 1 and the test map at 5. With no slots in the maps, their ids alone decide the
  // mode they belong to.
  for (const char* id : {"cidade_rua_das_janelas", "x1", "cidade_mercado_dos_arcos",
                         "cidade_correios_da_praca", "biomas_estacao_da_lua", "cidade_teste_b"}) {
    levels.push_back(straight_level(id));
  }
  return Json{{"levels", levels}};
}

TEST(Catalogue, AvailabilityByMode) {
  ShellWorld world(ShellRunOptions::headless_run(packaged_modes_catalogue()));
  Main& main = world.start();
  // Classic wins are the top-level list, OneShot wins sit under mode_stats. Index 2 is therefore
  // won only in classic and index 0 only in OneShot, which is why classic index 1 stays closed
  // below.
  main.catalog().progress() =
      Json{{"completed", {"cidade_mercado_dos_arcos"}},
           {"mode_stats", {{"oneshot", {{"completed", {"cidade_rua_das_janelas"}}}}}}};
  struct Case {
    const char* mode;
    int index;
    bool open;
  };
  const Case cases[] = {
      {"classic", 0, true},   // first of the order
      {"classic", 1, false},  // the one before was not won
      {"classic", 2, true},   // won: open again even though x1 was never won
      {"classic", 3, true},   // the one before it was won
      {"classic", 4, false},        {"classic", 5, true},  // test maps are always open
      {"oneshot", 0, true},                                // first
      {"oneshot", 2, true},                                // after a won first
      {"oneshot", 4, false},                               // after an unwon second
      {"oneshot", 1, false},                               // not in the OneShot order
      {"delivery_window", 3, true}, {"delivery_window", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
    // _level_open judges by the current mode, so the mode has to be set before each question.
    main.catalog().assign_game_mode(c.mode);
    EXPECT_EQ(main._level_open(c.index), c.open);
  }
  // A won OneShot map is not replayed ahead of its order: winning the third alone does not open
  // it again when the second is still to win.
  main.catalog().assign_game_mode("oneshot");
  // This replaces the whole list, so index 0 no longer counts as won either. Index 4 is won but
  // index 2 is not, and it stays closed, whereas in classic a won map opens regardless of the one
  // before it.
  main.catalog().progress()["mode_stats"]["oneshot"]["completed"] = {"biomas_estacao_da_lua"};
  EXPECT_FALSE(main._level_open(4));
}

TEST(Catalogue, ChallengeNumbersAndModeIntros) {
  ShellWorld world(ShellRunOptions::headless_run(packaged_modes_catalogue()));
  Main& main = world.start();
  main.catalog().assign_game_mode("oneshot");
  const char* intro_2 =
      "A rota curta poupa tempo. O desvio pode render mais estrelas. Escolha antes de apertar IR.";
  struct Case {
    int index;
    int64_t number;
    bool final;
    std::string intro_start;
  };
  // Catalogue indexes 0, 2 and 4 become challenges 1, 2 and 3: numbers count places in the mode's
  // order, and only the last is final.
  const Case oneshot[] = {{0, 1, false, "Enfileire o caminho inteiro"},
                          {2, 2, false, intro_2},
                          {4, 3, true, "Observe o trânsito antes de sair."}};
  for (const Case& c : oneshot) {
    Json level = main._campaign_level_for_mode(c.index);
    EXPECT_EQ(level["game_mode"], "oneshot");
    EXPECT_EQ(level["challenge_number"], c.number);
    EXPECT_EQ(level["challenge_is_final"], c.final);
    EXPECT_EQ(json::get_text(level, "intro").rfind(c.intro_start, 0), 0u) << level["intro"];
  }
  main.catalog().assign_game_mode("delivery_window");
  // A mode with a single map makes it both the first challenge and the final one.
  Json pilot = main._campaign_level_for_mode(3);
  EXPECT_EQ(pilot["challenge_number"], 1);
  EXPECT_EQ(pilot["challenge_is_final"], true);
  EXPECT_EQ(json::get_text(pilot, "intro").rfind("B só recebe durante as janelas.", 0), 0u);
  main.catalog().assign_game_mode("classic");
  // Index 0 was asked for in OneShot above, so this also shows that the challenge fields were not
  // left behind in the stored map.
  Json classic = main._campaign_level_for_mode(0);
  EXPECT_FALSE(classic.contains("challenge_number"));
  EXPECT_FALSE(classic.contains("intro"));
}

TEST(Catalogue, MapsPlacedByTheServerTakeTheDefaultIntrosWhenTheirsIsBlank) {
  auto placed = [](const char* id, const char* intro, Json slots) {
    return straight_level(id, 5, {{"intro", intro}, {"__campaign_slots", std::move(slots)}});
  };
  // Slot order wins over array order: in delivery_window p2, at index 1, has order 1 and p1, at
  // index 0, has order 2. The intro of p1 is only spaces, which counts as blank.
  Json levels = Json::array(
      {placed("p1", "  ",
              {{"oneshot", {{"chapter_id", 1}, {"order", 1}}},
               {"delivery_window", {{"chapter_id", 1}, {"order", 2}}}}),
       placed("p2", "Minha entrada.", {{"delivery_window", {{"chapter_id", 1}, {"order", 1}}}})});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", levels}}));
  Main& main = world.start();
  main.catalog().assign_game_mode("oneshot");
  Json one = main._campaign_level_for_mode(0);
  EXPECT_EQ(json::get_text(one, "intro").rfind("Enfileire o caminho inteiro", 0), 0u);
  // The slots serve to place the map and are taken out of the level that is handed on.
  EXPECT_FALSE(one.contains("__campaign_slots"));
  main.catalog().assign_game_mode("delivery_window");
  Json first = main._campaign_level_for_mode(1);
  Json second = main._campaign_level_for_mode(0);
  EXPECT_EQ(first["intro"], "Minha entrada.");
  EXPECT_EQ(first["challenge_number"], 1);
  EXPECT_EQ(first["challenge_is_final"], false);
  // The default intro follows the challenge number: this second place gets another text than the
  // first place of the same mode.
  EXPECT_EQ(json::get_text(second, "intro").rfind("A entrega só é registrada durante", 0), 0u);
  EXPECT_EQ(second["challenge_is_final"], true);
}

TEST(Catalogue, HomeSummaryModesAndThePlainOpening) {
  ShellWorld world;
  Main& main = world.start();
  Json summary = main._menu_summary();
  EXPECT_EQ(summary,
            Json({{"completed", 0}, {"total", 3}, {"next_index", 0}, {"next_name", "Mapa a1"}}));
  // With all three maps won there is no next one, which the summary shows as index -1 and no name.
  main.catalog().progress()["completed"] = {"a1", "a2", "a3"};
  summary = main._menu_summary();
  EXPECT_EQ(summary["completed"], 3);
  EXPECT_EQ(summary["next_index"], -1);
  EXPECT_EQ(summary["next_name"], "");
  // The summary given to the UI carries a field that _menu_summary() lacks, as the exact
  // comparison above shows.
  EXPECT_EQ(world.ui.providers.menu_summary()["atelier_allowed"], true);

  for (const char* mode : {"endless", "weekly"}) {
    // Reset on each pass, or "modes" left by the first mode would satisfy the check for the
    // second.
    world.ui.current = "menu";
    main._set_game_mode(mode);
    EXPECT_EQ(world.ui.current, "modes");
    EXPECT_EQ(main.catalog().game_mode(), "classic");
  }
  main._set_game_mode("oneshot");
  EXPECT_EQ(world.ui.current, "selection");
  EXPECT_EQ(main.catalog().game_mode(), "oneshot");
  EXPECT_TRUE(journal_has(world.journal, "ui.selection:0"));
  main._set_game_mode("classic");
  // The screen was already "selection", so only the journal can show that it was opened again.
  EXPECT_TRUE(journal_has(world.journal, "ui.selection:-1"));

  // The three wins set above would leave map 1 open, so progress goes back to its default first.
  main.catalog().progress() = Main::default_progress();
  main._select_level(1);  // not open yet
  EXPECT_EQ(world.ui.current, "selection");
  main._select_level(0);
  EXPECT_EQ(world.ui.current, "preview");
  EXPECT_EQ(world.board.level()["id"], "a1");
  EXPECT_EQ(main.catalog().current_level_index(), 0);
}

TEST(Catalogue, AQueuedRedrawRunsOnceAndOnlyOnItsScreen) {
  ShellWorld world;
  Main& main = world.start();
  world.ui.current = "menu";
  main._queue_campaign_redraw();
  main._queue_campaign_redraw();
  // Counted after both requests, so only a redraw made by the next frame can raise it, and two
  // requests must add just one.
  size_t before = std::count(world.journal.begin(), world.journal.end(), "ui.show:menu");
  world.frames(1);
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "ui.show:menu"), before + 1);
  main._queue_campaign_redraw();
  // The request was made on the menu; by the time the frame runs another screen is up, so it is
  // dropped.
  world.ui.current = "options";
  world.frames(1);
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "ui.show:menu"), before + 1);
}

}  // namespace
}  // namespace velmor::testing
