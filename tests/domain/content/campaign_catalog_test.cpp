// The packaged level catalogue as the game ships it: it loads without a level-check error, holds
// the campaign in its fixed order, and every checked-in winning attempt still wins on a fresh
// delivery session with the star count recorded beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/competition/map_proof.h"
#include "domain/game_session.h"
#include "domain/level_catalog.h"
#include "domain/move_recording.h"
#include "domain/phase_tips.h"
#include "domain/player_access.h"
#include "engine/core/text_util.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// A file that does not parse is recorded with EXPECT, not ASSERT, and a null document comes back,
// so the caller keeps running. A test that cannot go on without the document has to assert its
// shape itself.
Json load_json(const std::filesystem::path& path) {
  auto parsed = json::parse(testing::read_text(path));
  EXPECT_TRUE(parsed.has_value()) << path;
  return parsed.value_or(Json());
}

Json catalog() { return load_json(testing::source_dir() / "data/levels.json"); }

// The catalogue's levels after the loader's own cell normalisation.
Json normalized(const Json& list) {
  // Cells are rewritten in place on this copy. Returning it by value also lets callers pass a list
  // taken from a temporary document, as in normalized(json::get_array(catalog(), "levels")): the
  // temporary dies at the end of that statement, the copy does not.
  Json out = list;
  for (Json& level : out) VelmorLevelCatalog::normalize_cells(level);
  return out;
}

// Ids keep list order and repeats, so comparing the result with an expected vector catches a
// moved, missing, extra or duplicated level.
std::vector<std::string> ids_of(const Json& list) {
  std::vector<std::string> ids;
  for (const Json& level : list) ids.push_back(json::get_text(level, "id"));
  return ids;
}

// One checked-in winning attempt. The file field is the name without its last extension and
// doubles as the key into expected_stars.json; mode and map_id are cut out of the payload's board
// text, and payload stays whole because the verifier takes it unprepared.
struct Proof {
  std::string file;
  std::string mode;
  std::string map_id;
  Json payload;
};

std::vector<Proof> solutions() {
  std::vector<Proof> out;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing::fixture_path("solutions"))) {
    if (entry.path().extension() != ".json") continue;
    Proof p;
    // Only the last extension goes: "x.oneshot.json" becomes "x.oneshot", the form the star file
    // and the closing checks of the solutions test look up.
    p.file = entry.path().stem().string();
    p.payload = load_json(entry.path());
    const std::string board = json::get_text(p.payload, "board");
    const size_t last = board.rfind(':');
    p.map_id = board.substr(last + 1);
    // One colon means classic: in "xyz:m" the first and last colon are both at 3. With a mode
    // between, as in "xyz:oneshot:m", the last colon is at 11, so substr(4, 7) gives "oneshot" and
    // the map id is "m". The 4 relies on a three-character prefix before the first colon.
    p.mode = board.find(':') == last ? "classic" : board.substr(4, last - 4);
    out.push_back(p);
  }
  // Directory iteration has no defined order; sorting by name makes the proofs run, and fail, in
  // the same order on every machine.
  std::sort(out.begin(), out.end(), [](const Proof& a, const Proof& b) { return a.file < b.file; });
  return out;
}

// An empty problem means the session took every input. The defaults are values a won replay cannot
// end with.
struct ReplayResult {
  std::string problem;
  SessionPhase phase = SessionPhase::PREVIEW;
  int64_t stars = 0;
};

// Planning from tick 0, each input at its tick, as the verifier and the game's proof recorder
// agree on them; the first input the session does not take is the problem.
ReplayResult replay(const Json& level, const Json& events) {
  VelmorSession session(level, true);
  session.begin_planning();
  ReplayResult r;
  // With STOP the replay ends at the first input not taken, so stopped_at is the index of the
  // culprit in events and the session's tick below is the moment it happened.
  const MovesReplayed replayed = replay_moves(session, events, OnRefusal::STOP);
  if (!replayed.complete()) {
    std::ostringstream problem;
    problem << "event " << replayed.stopped_at << " " << events.at(replayed.stopped_at).dump()
            << " at session tick " << session.sim_tick() << ": "
            << (replayed.malformed ? "malformed" : refusal_name(replayed.refused.refusal));
    r.problem = problem.str();
  }
  // Phase and stars are read even after a problem, so a failing proof also reports how far the
  // session got.
  r.phase = session.phase();
  r.stars = json::get_int(VelmorSession::evaluate_stars(&session), "stars", 0);
  return r;
}

TEST(CampaignCatalog, LoadsWithoutLevelErrorsAndKeepsTheFixedCampaignOrder) {
  const Json data = catalog();
  // ASSERT, because a null document from load_json would make every check below fail for the same
  // reason.
  ASSERT_TRUE(data.is_object());
  const Json levels = normalized(json::get_array(data, "levels"));
  const Json templates = normalized(json::get_array(data, "dev_levels"));

  // Compared with an empty list instead of calling empty(), so a failure prints the loader's own
  // messages.
  EXPECT_EQ(VelmorLevelCatalog::validate(levels), std::vector<std::string>{});
  EXPECT_EQ(VelmorLevelCatalog::validate(templates), std::vector<std::string>{});

  // Three chapters of six, in play order.
  const std::vector<std::string> expected = {
      "cidade_rua_das_janelas",       "cidade_mercado_dos_arcos",      "cidade_correios_da_praca",
      "cidade_avenida_do_semaforo",   "cidade_obra_do_canal",          "cidade_ultima_entrega",
      "cidade_terminal_das_oficinas", "cidade_feira_da_madrugada",     "cidade_beco_dos_galpoes",
      "cidade_ponte_do_observatorio", "cidade_quarteirao_dos_trilhos", "cidade_anel_metropolitano",
      "biomas_estacao_da_lua",        "biomas_largo_da_capela",        "biomas_caminho_do_celeiro",
      "biomas_bosque_da_neblina",     "biomas_refugio_da_neve",        "biomas_anel_da_meia_noite",
  };
  EXPECT_EQ(ids_of(levels), expected);
  // The same list is checked against the constant that player access uses. Adding, removing or
  // moving a campaign level therefore means changing the catalogue, ATELIER_CAMPAIGN and this list
  // together.
  EXPECT_EQ(expected, std::vector<std::string>(PlayerAccess::ATELIER_CAMPAIGN.begin(),
                                               PlayerAccess::ATELIER_CAMPAIGN.end()));
  for (const Json& level : levels) {
    const std::string id = json::get_text(level, "id");
    EXPECT_EQ(json::get_text(level, "development_status"), "campaign") << id;
    EXPECT_FALSE(json::get_text(level, "name").empty()) << id;
    EXPECT_TRUE(PhaseTips::valid(json::get_array(level, "phase_tips"))) << id;
    // Every screen counts fuel in litres; a tip that spoke of gallons would contradict them.
    for (const Json& tip : json::get_array(level, "phase_tips")) {
      for (const char* key : {"title", "text"}) {
        const std::string said = text::to_lower(json::get_text(tip, key));
        // The search is for plain substrings, and neither the singular nor the plural contains the
        // other, nor the accented form the unaccented one, so all four spellings are needed.
        for (const char* word : {"galão", "galões", "galao", "galoes"})
          EXPECT_EQ(said.find(word), std::string::npos) << id << ": " << said;
      }
    }
    // Both sides of the grid must lie between 3 and 15 cells, limits included.
    EXPECT_LE(json::get_int(level, "rows"), 15) << id;
    EXPECT_LE(json::get_int(level, "cols"), 15) << id;
    EXPECT_GE(json::get_int(level, "rows"), 3) << id;
    EXPECT_GE(json::get_int(level, "cols"), 3) << id;
  }

  // The fixed OneShot and delivery-window maps are campaign maps played in those modes too, so
  // none of them may be reserved to one mode.
  const Json& exclusive = json::get_object(data, "exclusive_mode_maps");
  EXPECT_TRUE(json::get_array(exclusive, "oneshot").empty());
  EXPECT_TRUE(json::get_array(exclusive, "delivery_window").empty());
  // The session answers with positions in levels, not ids. They are turned into ids in the order
  // given, so the comparisons below check the order of the maps as well as the choice.
  auto ids_for = [&](std::string_view mode) {
    std::vector<std::string> ids;
    for (int i : VelmorSession::map_indices_for_mode(levels, mode)) {
      ids.push_back(json::get_text(levels[static_cast<size_t>(i)], "id"));
    }
    return ids;
  };
  EXPECT_EQ(ids_for("oneshot"), std::vector<std::string>(VelmorSession::ONESHOT_MAP_IDS.begin(),
                                                         VelmorSession::ONESHOT_MAP_IDS.end()));
  EXPECT_EQ(ids_for("delivery_window"),
            std::vector<std::string>{std::string(VelmorSession::DELIVERY_WINDOW_MAP_ID)});

  // Templates: never campaign maps, at least an empty starter and the three size classes.
  EXPECT_GE(templates.size(), 4u);
  for (const Json& level : templates) {
    EXPECT_NE(json::get_text(level, "development_status"), "campaign");
  }
}

TEST(CampaignCatalog, EveryMechanicGetsATipCardOnTheMapThatIntroducesIt) {
  // What a map asks of the player, named the way tip cards name pieces.
  auto pieces_of = [](const Json& level) {
    // A set, so a map with three pickups of one kind asks for a single card.
    std::set<std::string> pieces;
    for (const Json& p : json::get_array(level, "pickups")) {
      pieces.insert("pickup:" + json::get_text(p, "kind"));
    }
    for (const Json& f : json::get_array(level, "road_features")) {
      pieces.insert("road:" + json::get_text(f, "kind"));
    }
    if (!json::get_array(level, "traffic").empty()) pieces.insert("traffic");
    const size_t stops = json::get_array(level, "checkpoints").size();
    if (stops >= 1) pieces.insert("checkpoint");
    // A map with two stops yields both pieces. If an earlier map already taught "checkpoint", the
    // second stop still asks for a card on the first map that has two.
    if (stops >= 2) pieces.insert("checkpoint:second");
    return pieces;
  };
  // Levels are walked in campaign order, and that order decides which map introduces a piece:
  // moving a level can move the duty to carry a card to another map.
  const Json levels = normalized(json::get_array(catalog(), "levels"));
  std::set<std::string> taught;
  for (const Json& level : levels) {
    const std::string id = json::get_text(level, "id");
    std::set<std::string> assets;
    size_t stop_cards = 0;
    bool traffic_card = false;
    for (const Json& card : PhaseTips::cards(level)) {
      const std::string asset = json::get_text(card, "asset");
      assets.insert(asset);
      stop_cards += asset == "checkpoint";
      // Traffic cards have assets that start with "traffic:" and go on, so the bare piece name
      // "traffic" would not be found in the asset set. The flag records that at least one such
      // card was seen.
      traffic_card = traffic_card || asset.rfind("traffic:", 0) == 0;
    }
    for (const std::string& piece : pieces_of(level)) {
      // insert() reports false for a piece met on an earlier map, and only the first meeting needs
      // a card. A piece is marked as taught even when its card is missing, so one missing card
      // gives one failure and not one for each later map.
      if (!taught.insert(piece).second) continue;
      if (piece == "traffic") {
        EXPECT_TRUE(traffic_card) << id << " brings in traffic without a card";
      } else if (piece == "checkpoint:second") {
        EXPECT_GE(stop_cards, 1u) << id << " brings in a second stop without a card";
      } else {
        EXPECT_TRUE(assets.count(piece)) << id << " brings in " << piece << " without a card";
      }
    }
  }
}

TEST(CampaignCatalog, ShowcaseCityBehindTheMenuIsTheMetropolitanRing) {
  // The menu shows the daytime city map with the most styled walls, the first on a tie.
  const Json levels = normalized(json::get_array(catalog(), "levels"));
  std::string showcase;
  size_t most = 0;
  for (const Json& level : levels) {
    // The defaults matter: a level without a theme counts as a village and is passed over, while
    // one without lighting counts as day and stays in the running.
    if (json::get_text(level, "theme", "village") != "city") continue;
    if (json::get_text(level, "lighting", "day") != "day") continue;
    const size_t styled = json::get_array(level, "wall_styles").size();
    // The empty test lets the first city map in even with no styled walls; the strict comparison
    // then keeps the earlier map on a tie. Counts of 0, 4, 4 pick the second map.
    if (showcase.empty() || styled > most) {
      showcase = json::get_text(level, "id");
      most = styled;
    }
  }
  EXPECT_EQ(showcase, "cidade_anel_metropolitano");
}

TEST(CampaignCatalog, PilotMapCarriesWhatItsDeliveryWindowSetUpAdds) {
  const Json levels = normalized(json::get_array(catalog(), "levels"));
  const Json* pilot = nullptr;
  for (const Json& level : levels) {
    // The pointer goes into levels, which must stay alive and unchanged while pilot is used. It
    // stays null if no id matches, hence the assertion before it is followed.
    if (json::get_text(level, "id") == VelmorSession::DELIVERY_WINDOW_MAP_ID) pilot = &level;
  }
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(pilot->at("pickups").is_array());
  EXPECT_FALSE(json::get_array(*pilot, "checkpoints").empty());
  // The set-up drops a gem on [1, 1]: it must be a road cell the van can reach.
  for (const Json& wall : json::get_array(*pilot, "walls")) {
    EXPECT_NE(wall, Json::array({1, 1}));
  }
  const Json prepared = VelmorSession::setup_campaign_mode(*pilot, "delivery_window");
  // Compared as an exact list, so a change in the number of windows, their order or any tick shows
  // here.
  EXPECT_EQ(prepared.at("delivery_windows_ticks"), Json::parse("[[50, 75], [100, 150]]"));
}

TEST(CampaignCatalog, EveryCheckedInSolutionWinsWithItsRecordedStars) {
  const Json levels = normalized(json::get_array(catalog(), "levels"));
  const Json expected = load_json(testing::fixture_path("content/expected_stars.json"));
  // The pointers go into levels, which must not be changed or copied over while the map is in use.
  std::map<std::string, const Json*> by_id;
  for (const Json& level : levels) by_id[json::get_text(level, "id")] = &level;

  // Two tallies for the checks after the loop: proven holds maps won in classic mode, files the
  // name of each solution in any mode.
  std::set<std::string> proven;
  std::set<std::string> files;
  for (const Proof& p : solutions()) {
    SCOPED_TRACE(p.file);
    files.insert(p.file);
    // Must stay ahead of by_id[p.map_id] below: for an unknown id, operator[] would insert a null
    // pointer, which is then dereferenced.
    ASSERT_TRUE(by_id.count(p.map_id));
    const Json& events = json::get_array(p.payload, "events");
    ASSERT_FALSE(events.empty());
    // The expected pair borrows the last event's own tick, so only the rest is tested: [812, 4]
    // passes, while [812, 3] or a longer entry fails.
    EXPECT_EQ(events.back(), Json::array({events.back().at(0), 4})) << "ends with the finish";

    const Json level = VelmorSession::setup_campaign_mode(*by_id[p.map_id], p.mode);
    const ReplayResult r = replay(level, events);
    EXPECT_EQ(r.problem, "");
    EXPECT_EQ(r.phase, SessionPhase::WON);
    EXPECT_GE(r.stars, 1);
    // A proof with no recorded count falls back to -1, which a winning replay does not give, so a
    // forgotten entry fails here.
    EXPECT_EQ(r.stars, json::get_int(expected, p.file, -1)) << "stars changed";

    // The verifier reads the same proof the same way.
    const Json verdict = MapProof::verify(p.payload);
    EXPECT_TRUE(json::get_bool(verdict, "ok")) << verdict.dump();
    EXPECT_EQ(json::get_int(verdict, "stars", -1), r.stars);
    // A win in another mode does not count, because the loop below asks for a classic win on each
    // campaign level.
    if (p.mode == "classic") proven.insert(p.map_id);
  }
  for (const Json& level : levels) {
    EXPECT_TRUE(proven.count(json::get_text(level, "id"))) << json::get_text(level, "id");
  }
  for (std::string_view id : VelmorSession::ONESHOT_MAP_IDS) {
    EXPECT_TRUE(files.count(std::string(id) + ".oneshot")) << id;
  }
  EXPECT_TRUE(files.count(std::string(VelmorSession::DELIVERY_WINDOW_MAP_ID) + ".delivery_window"));
  // Each solution has already been looked up in the star file, so equal sizes leave no room for an
  // entry whose solution is gone.
  EXPECT_EQ(expected.size(), files.size()) << "every recorded star count has its solution";
}

}  // namespace
}  // namespace velmor
