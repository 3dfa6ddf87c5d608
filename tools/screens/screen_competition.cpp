// The competition screens as the controller presents them, from made-up snapshots: the entry
// page (sign in, sign up), the boards page with its filter dialog, another player's card, the
// profile page and the feedback dialog over it. The legal pages are on, so every piece shows.
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition_ranking_page.h"
#include "presentation/competition/competition_screen.h"
#include "presentation/competition/feedback_dialog.h"
#include "presentation/ui/game_ui.h"
#include "screen_modes.h"

namespace velmor::screens {

namespace {

// The boards section reads one name per row with a fixed loop of 20, so this list must hold at
// least that many.
const char* const PLAYERS[] = {"Clara Brito", "Tiago Reis",  "Lia Fontes",  "Rafa Moura",
                               "Bia Lacerda",   "Caio Nunes",  "Duda Prates", "Enzo Sales",
                               "Gabi Torres",   "Heitor Luz",  "Iara Campos", "João Pires",
                               "Kátia Rocha",   "Léo Barros",  "Nina Castro", "Otto Vidal",
                               "Paula Sena",    "Quim Araújo", "Rosa Teles",  "Saulo Dias"};

// Runs through the modes in turn and takes at most 12 levels for each, so 12 levels or more give
// 36 boards, the classic ones first. Anything but an array gives an empty list.
Json boards_of(const Json& levels) {
  Json boards = Json::array();
  if (!levels.is_array()) return boards;
  for (const char* mode : {"classic", "oneshot", "delivery_window"}) {
    for (size_t i = 0; i < levels.size() && i < 12; ++i) {
      std::string id = json::get_text(levels[i], "id");
      std::string name = ui::tr(json::get_text(levels[i], "name"));
      bool classic = std::string(mode) == "classic";
      std::string suffix = classic                          ? ""
                           : std::string(mode) == "oneshot" ? " · " + ui::tr("OneShot")
                                                            : " · " + ui::tr("Janela de Entrega");
      // Classic ids carry no mode: level "x" becomes "map:x" in classic and "map:oneshot:x" in
      // OneShot. Chapters hold six levels each, so i = 5 is in chapter 1 and i = 6 in chapter 2.
      boards.push_back({{"id", classic ? "map:" + id : "map:" + std::string(mode) + ":" + id},
                        {"name", name + suffix},
                        {"map_name", name},
                        {"chapter", static_cast<int64_t>(i / 6 + 1)}});
    }
  }
  return boards;
}

// Searches the levels in order and falls back to the id itself, so an unknown level still has
// something to show.
std::string level_name(const Json& levels, const std::string& id) {
  for (const Json& level : levels) {
    if (json::get_text(level, "id") == id) return ui::tr(json::get_text(level, "name"));
  }
  return id;
}

// Both kinds of card start from these same honours; card_record then adds what tells them apart.
Json honours() {
  return {{"milestones",
           {{{"kind", "score"}, {"label", "s"}, {"threshold", 1000}, {"rank", 3}},
            {{"kind", "endless_points"}, {"label", "e"}, {"threshold", 5000}, {"rank", 2}}}},
          {"badges", {{{"kind", "all_modes"}, {"label", "a"}}}},
          {"flags", {{{"id", "beta_tester"}, {"label", "Beta"}}}}};
}

// Makes the player's own card or another player's from the same fields. Only the name, the account
// type and the choice to show the last login depend on own.
Json card_record(const Json& boards, bool own) {
  Json card = honours();
  card["display_name"] = own ? "Marina Duarte" : "Tiago Reis";
  card["account_type"] = own ? "gold" : "silver";
  // Midnight UTC at the start of the day written in last_login_day; change the two together.
  card["last_login"] = 1767225600;
  card["last_login_day"] = "2026-01-01";
  card["privacy"] = {{"public_profile", true}, {"show_last_login", !own}};
  card["progress"] = {{"total", 36}, {"completed", 14}, {"stars", 51}};
  Json rankings = Json::array();
  // Takes the first two boards, which are classic maps because boards_of lists that mode first:
  // scores 1180 and 1140, ranks 2 and 3. With no boards the card keeps just the endless ranking
  // below.
  for (size_t i = 0; i < boards.size() && i < 2; ++i) {
    rankings.push_back({{"board", boards[i]["id"]}, {"score", 1180 - 40 * i}, {"rank", 2 + i}});
  }
  rankings.push_back({{"board", "endless"}, {"score", 4180}, {"deliveries", 12}, {"rank", 7}});
  card["rankings"] = rankings;
  return card;
}

// A snapshot the controller would make for a section.
CompetitionSnapshot snapshot_for(const std::string& section, const Fixture& fixture) {
  // The common values come first, then each section adds its own. The profile section also gets
  // the sign-in values of the entry section, and an unknown section gets the common ones alone.
  CompetitionSnapshot out;
  Json& s = out.values;
  Json boards = boards_of(fixture.levels);
  Json levels = fixture.levels;
  // The provider owns a copy of the levels, so it still works after this function has returned and
  // its locals are gone.
  out.level_name_provider = [levels](const std::string& id) { return level_name(levels, id); };
  s = {{"error", ""},       {"busy", false},  {"weekly", Json::object()},
       {"available", true}, {"online", true}, {"profile", Json::object()}};
  if (section == "entry" || section == "profile") {
    s["registration"] = "open";
    s["terms_version"] = "2026-01";
    s["email_recovery"] = true;
    s["email_code_length"] = 6;
    s["social_auth"] = {{"google", true}, {"apple", true}, {"facebook", false}, {"tiktok", false}};
    s["social_profile_link"] = true;
    s["account_stage"] = "";
    s["social_link"] = false;
    s["social_provider"] = "";
    s["restoring_campaign"] = false;
  }
  if (section == "profile") {
    s["profile"] = {{"id", std::string(24, 'm')},         {"email", "marina@exemplo.com.br"},
                    {"display_name", "Marina Duarte"},    {"deletion_available", true},
                    {"social_links", {{"google", true}}}, {"account_type", "gold"}};
    s["signed_in"] = true;
    s["guest_name"] = "Marina";
    // These figures repeat the 14 maps and 51 stars of campaign_progress below and of the progress
    // in card_record; keep all three in step so the page agrees with itself.
    s["profile_summary"] = {{"classic_maps", 14}, {"classic_stars", 51}};
    // Only a flag among the values; the function itself travels in out.level_name_provider.
    s["level_name_provider"] = true;
    s["campaign_progress"] = {{"completed", 14},    {"total", 36},       {"stars", 51},
                              {"status", "synced"}, {"available", true}, {"can_import", false}};
    s["self_card"] = card_record(boards, true);
    s["card_status"] = "";
    s["card_busy"] = false;
    s["deletion_notice"] = "";
  }
  if (section == "player") {
    s["public_card"] = card_record(boards, false);
    s["player_label"] = "Tiago Reis";
    s["card_status"] = "";
    s["level_name_provider"] = true;
  }
  // The public card's rankings name their boards by id, so the player section carries the board
  // list as well.
  if (section == "boards" || section == "player") s["boards"] = boards;
  if (section == "boards") {
    Json entries = Json::array();
    // Scores fall and ticks rise with the rank: the first row has 1360 points, 60 ticks and 5
    // stars, the last (i = 19) 1037 points, 117 ticks and 2 stars. The final letter, a to t, keeps
    // the 24-character profile ids distinct.
    for (int i = 0; i < 20; ++i) {
      entries.push_back({{"rank", i + 1},
                         {"display_name", PLAYERS[i]},
                         {"profile_id", std::string(23, 'p') + static_cast<char>('a' + i)},
                         {"score", 1360 - 17 * i},
                         {"ticks", 60 + 3 * i},
                         {"stars", 5 - i / 6}});
    }
    s["metric"] = "score";
    s["period"] = "week";
    s["offset"] = 0;
    // More than the 20 entries given, so this is one page of a longer ranking.
    s["total"] = 57;
    // Without packaged levels there is no first board to read an id from.
    s["board"] = boards.empty() ? "" : json::get_text(boards[0], "id");
    s["demo_enabled"] = false;
    s["demo"] = false;
    s["period_end"] = 1767484800;
    s["seed"] = 0;
    s["official_first"] = true;
    s["entries"] = entries;
    // Rank 23 lies past the 20 rows and 980 is below the last row's 1037, so the player's own
    // place is not on the page.
    s["me"] = {{"rank", 23}, {"score", 980}, {"display_name", "Marina Duarte"}};
    s["board_loaded"] = true;
    s["local"] = Json::array();
    // The same id as in the profile section. No row carries it, since theirs all begin with p.
    s["profile"] = {{"id", std::string(24, 'm')}, {"display_name", "Marina Duarte"}};
  }
  return out;
}

// Adds the screen to the tree's root, beside the UI root and not inside it, then presents the
// section. The game UI must already be in a tree with a Control as its parent, because that parent
// becomes the screen's host.
CompetitionScreen& open_screen(VelmorGameUI& ui, const Fixture& fixture,
                               const std::string& section) {
  CompetitionScreenServices services;
  services.device = fixture.device;
  services.legal_pages_enabled = true;
  auto* host = dynamic_cast<ui::Control*>(ui.parent());
  auto* screen = ui.tree()->root()->add_child(std::make_unique<CompetitionScreen>(*host, services));
  screen->present(section, snapshot_for(section, fixture));
  return *screen;
}

// Fires the button's signal directly, with no pointer input. If no button has that name nothing
// happens and the page stays as it was, so the names passed here must follow those in the screen.
void press(CompetitionScreen& screen, const std::string& name) {
  if (auto* b = dynamic_cast<ui::Button*>(screen.view()->find_descendant(name))) b->pressed.emit();
}

}  // namespace

// The setup functions capture nothing and get all they need from the UI and the fixture at the
// moment they run.
std::vector<ScreenMode> competition_modes() {
  return {
      {"competition-entry", "the entry page: sign in, outside providers, play offline",
       [](VelmorGameUI& ui, const Fixture& fixture) { open_screen(ui, fixture, "entry"); }},
      {"competition-signup", "the entry page's sign-up form",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         // The form has no section of its own: it is the entry page after its sign-up switch has
         // been pressed.
         press(open_screen(ui, fixture, "entry"), "CompetitionSignUpMode");
       }},
      {"competition-ranking", "the official board of a map, own rank off the page",
       [](VelmorGameUI& ui, const Fixture& fixture) { open_screen(ui, fixture, "boards"); }},
      {"competition-filters", "the boards page's filter dialog",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         open_screen(ui, fixture, "boards").ranking().open_filters();
       }},
      {"competition-card", "another player's public card",
       [](VelmorGameUI& ui, const Fixture& fixture) { open_screen(ui, fixture, "player"); }},
      {"competition-profile", "the signed-in profile page with the own card",
       [](VelmorGameUI& ui, const Fixture& fixture) { open_screen(ui, fixture, "profile"); }},
      {"competition-feedback", "the feedback dialog over the profile page",
       [](VelmorGameUI& ui, const Fixture& fixture) {
         // The profile page goes into the tree first, so that the dialog becomes a later child of
         // the same root and lies over it.
         open_screen(ui, fixture, "profile");
         CompetitionScreenServices services;
         services.device = fixture.device;
         auto* host = dynamic_cast<ui::Control*>(ui.parent());
         ui.tree()->root()->add_child(std::make_unique<FeedbackDialog>(
             *host, 3,
             [](Json) -> Task<Json> {
               // Answers success at once and drops the message, so sending feedback here reaches
               // no server.
               co_return Json{{"ok", true}};
             },
             services));
       }},
  };
}

}  // namespace velmor::screens
