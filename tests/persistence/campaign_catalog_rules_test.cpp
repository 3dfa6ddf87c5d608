/*
 * Checks which campaign catalogues are accepted over the one already held, and how chapters and
 * placements are derived when a catalogue brings none. Small builders make valid catalogues as
 * JSON, and the tests edit single values and pass them to accept() with the held catalogue and the
 * packaged ids. An accepted result becomes the held catalogue of a later call, which is how the
 * rules on revisions and map order are exercised. The remaining tests compare the derived
 * structures, and the slots that effective_maps() writes into its copies, with exact records.
 */
#include "persistence/campaign_catalog_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/city_kit.h"

namespace velmor {
namespace {

using Rules = CampaignCatalogRules;

// A valid record on a board of 3 rows and 4 columns. Cells are row and column from 0, so the wall
// at 2, 3 is the last corner; the wall style cases below name that same cell.
Json map_record(const std::string& id) {
  return Json{{"id", id},
              {"name", "Mapa " + id},
              {"rows", 3},
              {"cols", 4},
              {"route", {{0, 0}, {0, 1}, {1, 1}}},
              {"walls", {{2, 3}}},
              {"development_status", "campaign"}};
}

// Keeps the order and any repeated id, since both are things the rules have to judge.
Json maps_of(const std::vector<std::string>& ids) {
  Json maps = Json::array();
  for (const auto& id : ids) maps.push_back(map_record(id));
  return maps;
}

std::vector<std::string> ids_from(int count, const std::string& prefix = "m") {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

// One chapter holding every map in classic.
Json structured(int64_t revision, const std::vector<std::string>& ids) {
  // Orders count from 1 in the order of the ids: for a, b, c the placement of c has order 3.
  Json placements = Json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    placements.push_back(
        {{"map_id", ids[i]}, {"mode", "classic"}, {"chapter_id", 1}, {"order", i + 1}});
  }
  return Json{{"revision", revision},
              {"maps", maps_of(ids)},
              {"ranked_disabled", Json::array()},
              {"chapters", {{{"id", 1}, {"title", "Um"}, {"order", 1}}}},
              {"placements", placements}};
}

// Has neither a chapters nor a placements key, which is the form without structure.
Json plain(int64_t revision, const std::vector<std::string>& ids) {
  return Json{{"revision", revision}, {"maps", maps_of(ids)}, {"ranked_disabled", Json::array()}};
}

// The ids every accepted catalogue here must begin with, in this order.
const std::vector<std::string> PACKAGED = {"a", "b"};

// The starting point for accept(): the packaged maps with a legacy structure. The revision and
// explicit_structure are left at their defaults, which is why revision 0 can still be accepted
// over it and a catalogue without structure is not refused.
CampaignCatalog packaged_catalog() {
  CampaignCatalog held;
  held.maps = maps_of(PACKAGED);
  auto structure = Rules::legacy_structure(held.maps);
  held.chapters = structure.chapters;
  held.placements = structure.placements;
  return held;
}

TEST(CatalogRules, AcceptanceTable) {
  const auto a_b_c = std::vector<std::string>{"a", "b", "c"};
  // Takes the catalogue by value, so the edit touches a copy and every case starts from a fresh,
  // valid one.
  auto change = [](Json catalogue, const std::function<void(Json&)>& edit) {
    edit(catalogue);
    return catalogue;
  };
  auto long_text = [](size_t n) { return std::string(n, 'x'); };
  std::vector<std::string> many_ids = {"a", "b"};
  // Two packaged ids and 499 more make 501, one over the limit; dropping the last gives the 500
  // that still pass.
  for (int i = 0; i < 499; ++i) many_ids.push_back("x" + std::to_string(i));
  std::vector<std::string> most_ids(many_ids.begin(), many_ids.end() - 1);

  struct Case {
    std::string name;
    Json catalogue;
    bool accepted;
  };
  // Where a rule has a limit, the values on both sides of it are listed, such as 96 and 97
  // characters for an id or 250 and 251 chapters. The revision may go up to 2^53 - 1, the last
  // point at which a double still tells every whole number from its neighbour. Whole numbers
  // written as 3.0 pass; 3.5 does not.
  const Case cases[] = {
      {"same maps, no structure", plain(1, PACKAGED), true},
      {"revision 0 over none", plain(0, PACKAGED), true},
      {"revision 3.0 counts as 3", change(plain(1, PACKAGED), [](Json& c) { c["revision"] = 3.0; }),
       true},
      {"revision 3.5", change(plain(1, PACKAGED), [](Json& c) { c["revision"] = 3.5; }), false},
      {"revision -1", plain(-1, PACKAGED), false},
      {"revision 2^53",
       change(plain(1, PACKAGED), [](Json& c) { c["revision"] = 9007199254740992ull; }), false},
      {"revision 2^53 - 1",
       change(plain(1, PACKAGED), [](Json& c) { c["revision"] = 9007199254740991ull; }), true},
      {"revision as text", change(plain(1, PACKAGED), [](Json& c) { c["revision"] = "2"; }), false},
      {"not a record", Json::array(), false},
      {"a map dropped", plain(1, {"a"}), false},
      {"two maps swapped", plain(1, {"b", "a"}), false},
      {"a packaged map renamed", plain(1, {"a", "z"}), false},
      {"a map appended without structure", plain(1, a_b_c), false},
      {"a map appended with structure", structured(1, a_b_c), true},
      {"500 maps", structured(1, most_ids), true},
      {"501 maps", structured(1, many_ids), false},
      {"maps not a list", change(plain(1, PACKAGED), [](Json& c) { c["maps"] = Json::object(); }),
       false},
      {"a map not a record", change(plain(1, PACKAGED), [](Json& c) { c["maps"][1] = "b"; }),
       false},
      {"a map that is not campaign",
       change(plain(1, PACKAGED), [](Json& c) { c["maps"][1]["development_status"] = "DEV"; }),
       false},
      {"an id of 97 characters", change(structured(1, {"a", "b", long_text(97)}), [](Json&) {}),
       false},
      {"an id of 96 characters", structured(1, {"a", "b", long_text(96)}), true},
      {"an id twice", structured(1, {"a", "b", "b"}), false},
      {"rows of 3.5", change(plain(1, PACKAGED), [](Json& c) { c["maps"][0]["rows"] = 3.5; }),
       false},
      {"rows of 3.0", change(plain(1, PACKAGED), [](Json& c) { c["maps"][0]["rows"] = 3.0; }),
       true},
      {"a route cell of three numbers",
       change(plain(1, PACKAGED),
              [](Json& c) {
                // The cell itself lies on the board; it is refused for having three numbers
                // instead of two.
                c["maps"][0]["route"][1] = {0, 1, 0};
              }),
       false},
      {"a route off the board (the level record's validation)",
       change(plain(1, PACKAGED),
              [](Json& c) {
                // Column 9 does not exist on a board whose columns run from 0 to 3.
                c["maps"][0]["route"].push_back({1, 9});
              }),
       false},
      {"an unknown lighting (the level record's validation)",
       change(plain(1, PACKAGED), [](Json& c) { c["maps"][0]["lighting"] = "disco"; }), false},
      {"ranked_disabled missing",
       change(plain(1, PACKAGED), [](Json& c) { c.erase("ranked_disabled"); }), false},
      {"ranked_disabled naming a map",
       change(plain(1, PACKAGED), [](Json& c) { c["ranked_disabled"] = {"b"}; }), true},
      {"ranked_disabled naming an unknown map",
       change(plain(1, PACKAGED), [](Json& c) { c["ranked_disabled"] = {"q"}; }), false},
      {"ranked_disabled naming a map twice",
       change(plain(1, PACKAGED),
              [](Json& c) {
                c["ranked_disabled"] = {"a", "a"};
              }),
       false},
      {"ranked_disabled not text",
       change(plain(1, PACKAGED), [](Json& c) { c["ranked_disabled"] = {1}; }), false},
      {"only chapters", change(structured(1, PACKAGED), [](Json& c) { c.erase("placements"); }),
       false},
      {"only placements", change(structured(1, PACKAGED), [](Json& c) { c.erase("chapters"); }),
       false},
      {"no chapter",
       change(structured(1, PACKAGED), [](Json& c) { c["chapters"] = Json::array(); }), false},
      {"250 chapters",
       change(structured(1, PACKAGED),
              [](Json& c) {
                // The catalogue already has chapter 1, so ids 2 to 250 bring the count to exactly
                // 250.
                for (int id = 2; id <= 250; ++id) {
                  c["chapters"].push_back({{"id", id}, {"title", "C"}, {"order", id}});
                }
              }),
       true},
      {"251 chapters",
       change(structured(1, PACKAGED),
              [](Json& c) {
                for (int id = 2; id <= 251; ++id) {
                  c["chapters"].push_back({{"id", id}, {"title", "C"}, {"order", id}});
                }
              }),
       false},
      {"chapter id 0",
       change(structured(1, PACKAGED),
              [](Json& c) {
                // The order 2 is valid in this and the next two cases, so the id decides: 1 to
                // 1000 is the accepted range.
                c["chapters"].push_back({{"id", 0}, {"title", "C"}, {"order", 2}});
              }),
       false},
      {"chapter id 1001",
       change(structured(1, PACKAGED),
              [](Json& c) {
                c["chapters"].push_back({{"id", 1001}, {"title", "C"}, {"order", 2}});
              }),
       false},
      {"chapter id 1000",
       change(structured(1, PACKAGED),
              [](Json& c) {
                c["chapters"].push_back({{"id", 1000}, {"title", "C"}, {"order", 2}});
              }),
       true},
      {"a chapter id twice",
       change(structured(1, PACKAGED),
              [](Json& c) {
                c["chapters"].push_back({{"id", 1}, {"title", "C"}, {"order", 2}});
              }),
       false},
      {"a title of 120 characters",
       change(structured(1, PACKAGED),
              [&](Json& c) { c["chapters"][0]["title"] = long_text(120); }),
       true},
      {"a title of 121 characters",
       change(structured(1, PACKAGED),
              [&](Json& c) { c["chapters"][0]["title"] = long_text(121); }),
       false},
      {"a title of spaces only",
       change(structured(1, PACKAGED), [](Json& c) { c["chapters"][0]["title"] = "   \t"; }),
       false},
      {"a title that is not text",
       change(structured(1, PACKAGED), [](Json& c) { c["chapters"][0]["title"] = 7; }), false},
      {"a chapter order of -1",
       change(structured(1, PACKAGED), [](Json& c) { c["chapters"][0]["order"] = -1; }), false},
      {"a map without a placement",
       change(structured(1, PACKAGED), [](Json& c) { c["placements"].erase(1); }), false},
      {"two placements in one mode",
       change(structured(1, PACKAGED),
              [](Json& c) { c["placements"].push_back(c["placements"][0]); }),
       false},
      {"a OneShot placement too",
       change(structured(1, PACKAGED),
              [](Json& c) {
                // Map a already has a classic placement with order 1 in chapter 1. A second mode
                // may reuse the same chapter and order, because a map is limited to one placement
                // per mode, not one in total.
                c["placements"].push_back(
                    {{"map_id", "a"}, {"mode", "oneshot"}, {"chapter_id", 1}, {"order", 1}});
              }),
       true},
      {"a placement in endless",
       change(structured(1, PACKAGED), [](Json& c) { c["placements"][0]["mode"] = "endless"; }),
       false},
      {"a placement for an unknown map",
       change(structured(1, PACKAGED), [](Json& c) { c["placements"][0]["map_id"] = "q"; }), false},
      {"a placement in an unknown chapter",
       change(structured(1, PACKAGED), [](Json& c) { c["placements"][0]["chapter_id"] = 2; }),
       false},
      {"a placement order of 1.5",
       change(structured(1, PACKAGED), [](Json& c) { c["placements"][0]["order"] = 1.5; }), false},
      {"a known city style",
       change(plain(1, PACKAGED),
              [](Json& c) {
                // The style is taken from the kit's own list, so the case stays valid when the
                // assets change.
                c["maps"][0]["wall_styles"] = {
                    {{"at", {2, 3}},
                     {"style", "city:" + std::string(CityKit::CITY_PLACEABLE_ASSETS[0])}}};
              }),
       true},
      {"a city style leaving the kit",
       change(plain(1, PACKAGED),
              [](Json& c) {
                // The cell is a real wall, so the refusal is due to the style: its path climbs out
                // of the kit.
                c["maps"][0]["wall_styles"] = {
                    {{"at", {2, 3}}, {"style", "city:../../../../etc/passwd"}}};
              }),
       false},
      {"a city style the kit does not name",
       change(plain(1, PACKAGED),
              [](Json& c) {
                // A well-formed path is not enough; the style has to be one the kit lists.
                c["maps"][0]["wall_styles"] = {
                    {{"at", {2, 3}}, {"style", "city:02_Edificios/outro.glb"}}};
              }),
       false},
  };
  // Every case is judged against this same catalogue; accept() hands its result back instead of
  // writing it into held.
  CampaignCatalog held = packaged_catalog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rules::accept(c.catalogue, held, PACKAGED).has_value(), c.accepted);
  }
}

TEST(CatalogRules, TheCatalogueOnlyMovesForward) {
  CampaignCatalog held = packaged_catalog();
  // Catalogue c is not packaged, so from here on it is protected by being held in first, not by
  // PACKAGED.
  auto first = Rules::accept(structured(5, {"a", "b", "c"}), held, PACKAGED);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->explicit_structure);
  // An equal revision is refused even with the same content; the next line shows that an added map
  // does not rescue a lower one.
  EXPECT_FALSE(Rules::accept(structured(5, {"a", "b", "c"}), *first, PACKAGED));
  EXPECT_FALSE(Rules::accept(structured(4, {"a", "b", "c", "d"}), *first, PACKAGED));
  // A held (not packaged) map keeps its place and cannot vanish.
  EXPECT_FALSE(Rules::accept(structured(6, {"a", "b", "d"}), *first, PACKAGED));
  // Revision 6 is new enough, so the missing c is what refuses it. The packaged ids alone would
  // let this list pass.
  EXPECT_FALSE(Rules::accept(structured(6, {"a", "b"}), *first, PACKAGED));
  EXPECT_TRUE(Rules::accept(structured(6, {"a", "b", "c", "d"}), *first, PACKAGED));
  // Once explicit, a catalogue without structure is refused.
  EXPECT_FALSE(Rules::accept(plain(6, {"a", "b", "c"}), *first, PACKAGED));
}

TEST(CatalogRules, AcceptedMapsAreNormalisedAndChaptersSorted) {
  Json catalogue = structured(2, PACKAGED);
  // The numbers are written as doubles on purpose, to see them come back as integers.
  catalogue["maps"][0]["route"] = {{0.0, 0.0}, {0.0, 1.0}};
  catalogue["maps"][0]["rows"] = 3.0;
  // Ids 9 and 4 share order 2, so the tie is settled by id and 4 comes first; order 7 puts chapter
  // 1 last. Chapter 1 has to stay in the list because the placements point to it.
  catalogue["chapters"] = {{{"id", 9}, {"title", " Nove "}, {"order", 2}, {"extra", true}},
                           {{"id", 4}, {"title", "Quatro"}, {"order", 2}},
                           {{"id", 1}, {"title", "Um"}, {"order", 7}}};
  auto accepted = Rules::accept(catalogue, packaged_catalog(), PACKAGED);
  ASSERT_TRUE(accepted);
  // Compared as text, which makes the difference between 3 and 3.0 visible.
  EXPECT_EQ(accepted->maps[0]["route"].dump(), "[[0,0],[0,1]]");
  EXPECT_EQ(accepted->maps[0]["rows"].dump(), "3");
  // The unknown key "extra" is dropped, while the spaces around "Nove" are kept: a title is
  // checked for being blank but not trimmed.
  EXPECT_EQ(accepted->chapters.dump(),
            R"([{"id":4,"order":2,"title":"Quatro"},{"id":9,"order":2,"title":" Nove "},)"
            R"({"id":1,"order":7,"title":"Um"}])");
}

// Chapters hold six classic maps, so 13 maps give 6, 6 and 1. The three renamed maps keep their
// classic placement and gain a second one in a special mode.
TEST(CatalogRules, LegacyStructureOfThirteenMaps) {
  std::vector<std::string> ids = ids_from(13);
  ids[1] = "cidade_rua_das_janelas";    // OneShot 1
  ids[7] = "biomas_estacao_da_lua";     // OneShot 3
  ids[2] = "cidade_correios_da_praca";  // the delivery-window map
  auto structure = Rules::legacy_structure(maps_of(ids));
  EXPECT_EQ(structure.chapters.dump(),
            R"([{"id":1,"order":1,"title":"Capítulo 1"},{"id":2,"order":2,"title":"Capítulo 2"},)"
            R"({"id":3,"order":3,"title":"Capítulo 3"}])");
  // Indexed by chapter id. Ids start at 1, so slot 0 stays 0 in the expected counts.
  std::vector<int> per_chapter(4, 0);
  Json last;
  for (const Json& p : structure.placements) {
    if (p["mode"] == "classic") ++per_chapter[p["chapter_id"].get<int>()];
    if (p["map_id"] == ids[12]) last = p;
  }
  EXPECT_EQ(per_chapter, (std::vector<int>{0, 6, 6, 1}));
  // Index 12 lands in chapter 12 / 6 + 1 = 3 with order 12 % 6 + 1 = 1, so the classic order
  // restarts in each chapter.
  EXPECT_EQ(last,
            Json({{"map_id", ids[12]}, {"mode", "classic"}, {"chapter_id", 3}, {"order", 1}}));
  // Compares whole records and leaves open where in the list they stand.
  auto has = [&](const Json& wanted) {
    for (const Json& p : structure.placements) {
      if (p == wanted) return true;
    }
    return false;
  };
  EXPECT_TRUE(has({{"map_id", ids[1]}, {"mode", "oneshot"}, {"chapter_id", 1}, {"order", 1}}));
  // Index 7 falls in chapter 7 / 6 + 1 = 2, but the order 3 is its OneShot number, not its classic
  // place, which would be 2.
  EXPECT_TRUE(has({{"map_id", ids[7]}, {"mode", "oneshot"}, {"chapter_id", 2}, {"order", 3}}));
  EXPECT_TRUE(
      has({{"map_id", ids[2]}, {"mode", "delivery_window"}, {"chapter_id", 1}, {"order", 1}}));
}

TEST(CatalogRules, ExclusiveModeStructure) {
  std::vector<std::string> ids = ids_from(8);
  ids[0] = "cidade_rua_das_janelas";
  Json maps = maps_of(ids);
  // Takes m3, m5 and m7 out of the eight maps, leaving five for classic play.
  Json list = {{"oneshot", {"m3", "m5"}}, {"delivery_window", {"m7"}}};
  auto structure = Rules::exclusive_structure(maps, list);
  ASSERT_TRUE(structure);
  // Five classic maps make one legacy chapter; the exclusive chapter comes first, order 0.
  EXPECT_EQ(structure->chapters[0],
            Json({{"id", 2}, {"title", "Entregas exclusivas"}, {"order", 0}}));
  EXPECT_EQ(structure->chapters.size(), 2u);
  Json placements = structure->placements;
  // The first map is not in the list, so it keeps its legacy OneShot placement right after its
  // classic one.
  EXPECT_EQ(placements[1],
            Json({{"map_id", ids[0]}, {"mode", "oneshot"}, {"chapter_id", 1}, {"order", 1}}));
  // The exclusive placements are appended last, as m3, m5, m7. The order restarts for each mode,
  // so m7 has order 1 again.
  EXPECT_EQ(placements[placements.size() - 3],
            Json({{"map_id", "m3"}, {"mode", "oneshot"}, {"chapter_id", 2}, {"order", 1}}));
  EXPECT_EQ(placements[placements.size() - 1],
            Json({{"map_id", "m7"}, {"mode", "delivery_window"}, {"chapter_id", 2}, {"order", 1}}));
  // This is the placement m3 would have as the fourth map of a legacy structure; an exclusive map
  // must lose it.
  for (const Json& p : placements)
    EXPECT_NE(p, Json({{"map_id", "m3"}, {"mode", "classic"}, {"chapter_id", 1}, {"order", 4}}));

  const Json refused[] = {
      Json::object(),
      {{"oneshot", Json::array()}},
      {{"endless", {"m3"}}},
      {{"oneshot", {"nowhere"}}},
      {{"oneshot", {"m3"}}, {"delivery_window", {"m3"}}},
      {{"oneshot", {"m3", "m3"}}},
      {{"oneshot", {ids[0]}}},
      {{"delivery_window", {"cidade_correios_da_praca"}}},
      {{"oneshot", {3}}},
  };
  // A list is refused as a whole when it is empty, names an unknown mode or map, repeats a map
  // within or across modes, or names one that already has a OneShot placement by legacy, as the
  // first map does.
  for (const Json& list_case : refused) {
    EXPECT_FALSE(Rules::exclusive_structure(maps, list_case)) << list_case.dump();
  }
}

TEST(CatalogRules, EffectiveMapsCarryTheirSlots) {
  Json catalogue = structured(1, {"a", "b", "c"});
  // Chapter 5 is added second but has order 0, so a slot that recorded the position or the id in
  // place of the order would be noticed.
  catalogue["chapters"].push_back({{"id", 5}, {"title", "Cinco"}, {"order", 0}});
  catalogue["placements"].push_back(
      {{"map_id", "c"}, {"mode", "oneshot"}, {"chapter_id", 5}, {"order", 2}});
  auto accepted = Rules::accept(catalogue, packaged_catalog(), PACKAGED);
  ASSERT_TRUE(accepted);
  Json maps = Rules::effective_maps(*accepted);
  // Map c has one slot per mode, keyed by the mode. Each joins the placement's chapter and order
  // with the order of that chapter: 1, 1 and 3 for classic, 5, 0 and 2 for OneShot.
  EXPECT_EQ(maps[2]["__campaign_slots"],
            Json({{"classic", {{"chapter_id", 1}, {"chapter_order", 1}, {"order", 3}}},
                  {"oneshot", {{"chapter_id", 5}, {"chapter_order", 0}, {"order", 2}}}}));
  // The held maps are copies: the slots are not written into the catalogue.
  EXPECT_FALSE(accepted->maps[2].contains("__campaign_slots"));
  // The packaged catalogue does have chapters and placements, but they are derived ones, and its
  // maps come back without slots.
  EXPECT_FALSE(Rules::effective_maps(packaged_catalog())[0].contains("__campaign_slots"));
}

}  // namespace
}  // namespace velmor
