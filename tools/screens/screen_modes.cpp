/*
 * Builds the table of screens that can be shown by name, and supplies the made-up player summary
 * and device they are shown with. The table is put together on the first call to modes(): the rows
 * written here come first, then those the other screen sources return. find_mode searches that
 * table, and a row's show function then drives a game UI using the Fixture it is handed.
 * Fixture::summary turns the player's situation into home-menu data, while device_for turns a
 * platform name into device answers.
 */
#include "screen_modes.h"

#include "engine/core/text_util.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/game_ui.h"
#include "screen_play.h"

namespace velmor::screens {

namespace {

// Returns by value, so the empty object for a missing or empty list is as usable as a real level.
Json first_level(const Json& levels) {
  return levels.is_array() && !levels.empty() ? levels[0] : Json::object();
}

}  // namespace

// Fills the summary in stages, with early returns: "new" leaves first, "returning" and "finished"
// leave before the account fields, and any other player name, even an unknown one, ends up signed
// in.
Json Fixture::summary() const {
  int64_t total = levels.is_array() && !levels.empty() ? static_cast<int64_t>(levels.size()) : 18;
  Json s = {{"total", total}, {"atelier_allowed", true}};
  // An index outside the list gives an empty name, so the fallback total of 18 works with no
  // levels loaded.
  auto name_of = [&](int64_t index) {
    if (!levels.is_array() || index < 0 || index >= static_cast<int64_t>(levels.size()))
      return std::string();
    return json::get_text(levels[static_cast<size_t>(index)], "name");
  };
  if (player == "new") {
    s["completed"] = 0;
    s["next_index"] = 0;
    s["next_name"] = name_of(0);
    return s;
  }
  // Indices count from zero: five maps done means the next is index 5, the sixth map. A finished
  // player gets -1 and no name. The atlas counts progress separately in done_count, so change both
  // fives together.
  s["completed"] = player == "finished" ? total : 5;
  s["next_index"] = player == "finished" ? -1 : 5;
  s["next_name"] = player == "finished" ? "" : name_of(5);
  if (player == "returning" || player == "finished") {
    s["profile_name"] = "Marina";
    return s;
  }
  s["signed_in"] = true;
  s["profile_name"] = "Marina Duarte";
  s["profile_stats"] = {{"classic_stars", 27}, {"endless_points", 4180}, {"account_type", "gold"}};
  s["profile_type"] = "gold";
  if (player == "developer") {
    s["developer_tools"] = true;
    s["profile_type"] = "devMaster";
  }
  return s;
}

const std::vector<ScreenMode>& modes() {
  // Built once and never changed afterwards, so pointers from find_mode stay valid until the
  // program ends.
  static const std::vector<ScreenMode> table = [] {
    std::vector<ScreenMode> rows = {
        {"home", "the home menu over the painted city",
         [](VelmorGameUI& ui, const Fixture&) { ui.show_menu(); }},
        {"options", "the options, opened from the home",
         [](VelmorGameUI& ui, const Fixture&) {
           ui.show_menu();
           ui.show_options();
         }},
        {"howto", "the how-to, opened from the home",
         [](VelmorGameUI& ui, const Fixture&) { ui.show_how_to(); }},
        {"options-language", "the options with the language list open",
         [](VelmorGameUI& ui, const Fixture&) {
           ui.show_menu();
           ui.show_options();
           // Laid out first, so the list opens under the selector as a click would open it.
           if (ui::UiRoot* root = ui.ui_root()) root->update_layout();
           // The cast gives null if the selector is absent or of another type, and the options
           // then show with the list closed.
           if (auto* list = dynamic_cast<ui::DropDown*>(ui.find_descendant("LanguageSelector")))
             list->show_menu();
         }},
        {"logs", "the developers' play-log viewer with two entries",
         [](VelmorGameUI& ui, const Fixture& fixture) {
           // Without levels the id falls back to "mapa", which both entries use in their log file
           // name.
           std::string map_id = json::get_text(first_level(fixture.levels), "id", "mapa");
           Json entries = Json::array({{{"event", "session_finished"},
                                        {"at", "2025-05-04T18:22:09"},
                                        {"won", true},
                                        {"score", 1336},
                                        {"log_file", map_id + "_20250504_182140.jsonl"}},
                                       {{"event", "movement_queued"},
                                        {"at", "2025-05-04T18:21:51"},
                                        {"direction", {0, 1}},
                                        {"queue_size", 3},
                                        {"log_file", map_id + "_20250504_182140.jsonl"}}});
           ui.show_logs(entries, "Últimos arquivos em /home/marina/.local/share/velmor/logs");
         }},
        {"update", "the Android update dialog over the home, a release on offer",
         [](VelmorGameUI& ui, const Fixture&) {
           // Replaced before the menu is shown, so that calling the check does nothing and the
           // release below is the one on offer.
           ui.android_update_check = [] {};
           ui.show_menu();
           ui._show_android_update_dialog();
           ui.show_android_update_status(
               "available",
               AndroidRelease{"1.4.2", "https://velmordrift.com/velmor/android/velmor-1.4.2.apk",
                              142});
         }},
        {"play", "the play screen over the map's board, an order planned (--level ID)", show_play},
    };
    for (ScreenMode& m : menu_modes()) rows.push_back(std::move(m));
    for (ScreenMode& m : review_modes()) rows.push_back(std::move(m));
    for (ScreenMode& m : result_modes()) rows.push_back(std::move(m));
    for (ScreenMode& m : endless_modes()) rows.push_back(std::move(m));
    for (ScreenMode& m : competition_modes()) rows.push_back(std::move(m));
    for (ScreenMode& m : editor_modes()) rows.push_back(std::move(m));
    return rows;
  }();
  return table;
}

// Names match exactly and the first row wins, so a later row with a repeated name can't be
// reached. An unknown name gives null.
const ScreenMode* find_mode(const std::string& name) {
  for (const ScreenMode& m : modes())
    if (m.name == name) return &m;
  return nullptr;
}

// Writes `out` only for a known platform; otherwise it returns false and leaves `out` as it was.
// Desktop ignores `size`.
bool device_for(const std::string& platform, glm::ivec2 size, FakeDeviceQueries& out) {
  if (platform == "desktop") {
    out = FakeDeviceQueries();
  } else if (platform == "android") {
    // The size is multiplied by the same 3 passed as scale: a 360 by 800 layout becomes 1080 by
    // 2400. Change both together.
    out = FakeDeviceQueries::android_phone(size * 3, 3.0f);
    out.accelerometer_rotation = 1;
  } else if (platform == "web") {
    out = FakeDeviceQueries::web_page(glm::dvec2(size), false);
  } else if (platform == "web-touch") {
    out = FakeDeviceQueries::web_page(glm::dvec2(size), true);
  } else {
    return false;
  }
  return true;
}

}  // namespace velmor::screens
