// The catalogue as one map's proof reads it: exactly the map's entries and the exclusive lists of
// the whole catalogue, for every packaged map and for the odd shapes a catalogue could take.
#include "domain/competition/catalogue_slice.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace velmor {
namespace {

const json::ParseLimits LIMITS{32u << 20, 64};

// What the whole catalogue says for a map: its entries with that id, in order, and the rest a
// proof reads.
Json expected_slice(const Json& whole, const std::string& map_id) {
  if (!whole.is_object()) return Json();
  Json out = Json::object();
  if (whole.contains("exclusive_mode_maps"))
    out["exclusive_mode_maps"] = whole["exclusive_mode_maps"];
  if (whole.contains("levels")) {
    if (!whole["levels"].is_array()) {
      out["levels"] = nullptr;
    } else {
      out["levels"] = Json::array();
      for (const Json& level : whole["levels"]) {
        if (level.is_object() && level.contains("id") && level["id"].is_string() &&
            level["id"] == map_id) {
          out["levels"].push_back(level);
        }
      }
    }
  }
  return out;
}

TEST(CatalogueSlice, EveryPackagedMapReadsWhatTheWholeCatalogueHolds) {
  const std::string text = testing::read_text(testing::source_dir() / "data/levels.json");
  const std::optional<Json> whole = json::parse(text, LIMITS);
  ASSERT_TRUE(whole);
  int maps = 0;
  for (const char* list : {"levels", "dev_levels"}) {
    for (const Json& level : (*whole)[list]) {
      const std::string id = level["id"];
      std::optional<CatalogueSlice> slice = read_catalogue_slice(text, id, LIMITS);
      ASSERT_TRUE(slice) << id;
      EXPECT_TRUE(slice->object);
      EXPECT_TRUE(slice->has_levels);
      EXPECT_TRUE(slice->levels_array);
      EXPECT_EQ(slice->catalog, expected_slice(*whole, id)) << id;
      ++maps;
    }
  }
  EXPECT_GT(maps, 10);
  std::optional<CatalogueSlice> none = read_catalogue_slice(text, "nada", LIMITS);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->catalog["levels"], Json::array());
}

TEST(CatalogueSlice, OddCataloguesReadAsTheWholeReaderReadsThem) {
  struct Case {
    const char* text;
    bool json;  // the full reader takes it
  };
  const Case cases[] = {
      {R"({"levels": [{"id": "a", "x": [1, {"y": 2}]}, {"id": "b"}, {"id": "a", "n": 3}]})", true},
      {R"({"levels": [{"x": 1}, 7, [1, 2], {"id": 5}, {"id": "a"}]})", true},
      {R"({"levels": {"id": "a"}, "exclusive_mode_maps": {"oneshot": ["a"]}})", true},
      {R"({"levels": "a"})", true},
      {R"({"levels": [{"id": "b"}], "levels": [{"id": "a", "k": true}]})", true},
      {R"({"exclusive_mode_maps": [1], "exclusive_mode_maps": {"delivery_window": ["a"]}})", true},
      {R"({"dev_levels": [{"id": "a"}]})", true},
      {R"([{"id": "a"}])", true},
      {R"("a")", true},
      {R"({"levels": [{"id": "a", "route": [[1, 2], [3, 4]]}]} )", true},
      {R"({"levels": [{"id": "a"}]} {"levels": []})", false},
      {R"({"levels": [{"id": "a"},]})", false},
      {"{\"levels\": [{\"id\": \"a\xff\"}]}", false},
      {R"({"levels": [{"id": "a"})", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Json> whole = json::parse(c.text, LIMITS);
    ASSERT_EQ(whole.has_value(), c.json);
    const std::optional<CatalogueSlice> slice = read_catalogue_slice(c.text, "a", LIMITS);
    ASSERT_EQ(slice.has_value(), c.json);
    if (!whole) continue;
    EXPECT_EQ(slice->catalog, expected_slice(*whole, "a"));
    EXPECT_EQ(slice->object, whole->is_object());
    EXPECT_EQ(slice->has_levels, whole->is_object() && whole->contains("levels"));
    EXPECT_EQ(slice->levels_array,
              whole->is_object() && whole->contains("levels") && (*whole)["levels"].is_array());
  }
}

TEST(CatalogueSlice, WhatOnlyTheWholeCatalogueCanTellAndItsLimits) {
  // An entry whose first id is another map's and whose last is this one's.
  bool whole = false;
  EXPECT_FALSE(
      read_catalogue_slice(R"({"levels": [{"id": "b", "id": "a"}]})", "a", LIMITS, &whole));
  EXPECT_TRUE(whole);
  // The first id this map's and the last another's: not this map's entry, as the whole reader has
  // it.
  std::optional<CatalogueSlice> later =
      read_catalogue_slice(R"({"levels": [{"id": "a", "id": "b"}]})", "a", LIMITS, &whole);
  ASSERT_TRUE(later);
  EXPECT_FALSE(whole);
  EXPECT_EQ(later->catalog["levels"], Json::array());
  // The same limits as the whole reader: depth, size and a NUL byte.
  std::string deep = R"({"levels": [{"id": "a", "x": )";
  for (int i = 0; i < 70; ++i) deep += "[";
  for (int i = 0; i < 70; ++i) deep += "]";
  deep += "}]}";
  EXPECT_FALSE(json::parse(deep, LIMITS));
  EXPECT_FALSE(read_catalogue_slice(deep, "a", LIMITS, &whole));
  EXPECT_FALSE(whole);
  EXPECT_FALSE(read_catalogue_slice(R"({"levels": []})", "a", {8, 64}));
  EXPECT_FALSE(read_catalogue_slice(std::string("{\"levels\": []}\0", 15), "a", LIMITS));
}

}  // namespace
}  // namespace velmor
