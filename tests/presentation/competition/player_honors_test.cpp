// Honour titles, account type names, badge choices and pictures, and the honour sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/text_util.h"
#include "engine/ui/label.h"
#include "engine/ui/svg_raster.h"
#include "engine/ui/texture_rect.h"
#include "presentation/competition/player_badge_icon.h"
#include "presentation/competition/player_honors_view.h"
#include "presentation/competition/player_profile_text.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

using Text = PlayerProfileText;

// Expected titles are built with the same table lookup and placeholder fill that the cases name by
// key, so they hold no wording of any one language.
std::string filled(const std::string& key, const std::vector<text::FillArg>& args) {
  return text::fill(Localization::text(key), args);
}

TEST(PlayerProfileText, AccountTypesHaveTheirNames) {
  // The match is exact and case-sensitive: "Gold" is not "gold" and falls back to the common name,
  // as do the empty string and a value that is not a string, such as 3.
  const std::vector<std::pair<Json, std::string>> cases = {
      {"common", "COMP_TYPE_COMMON"},       {"player", "COMP_TYPE_COMMON"},
      {"bronze", "COMP_TYPE_BRONZE"},       {"silver", "COMP_TYPE_SILVER"},
      {"gold", "COMP_TYPE_GOLD"},           {"premium", "COMP_TYPE_PREMIUM"},
      {"devMaster", "COMP_HOME_DEVELOPER"}, {"", "COMP_TYPE_COMMON"},
      {"Gold", "COMP_TYPE_COMMON"},         {3, "COMP_TYPE_COMMON"},
  };
  for (const auto& [type, key] : cases) {
    EXPECT_EQ(Text::account_type(type), Localization::text(key)) << type.dump();
  }
}

TEST(PlayerProfileText, HonoursAreTitledByRoleThenFamilyThenLabel) {
  // The "Mapa " prefix makes a resolved level name differ from the bare id, so the two map_first
  // cases can tell whether the resolver was used.
  auto level_name = [](const std::string& id) { return "Mapa " + id; };
  struct Case {
    Json entry;
    std::string title;
    // When this is off the title gets no resolver, and the target id itself is put into the text.
    bool with_names = false;
  };
  // The first entry has a role id, a known kind and a label at once, and the role wins. Numbers
  // are cut toward zero, not rounded down: 100.9 gives 100 and -20.7 gives -20. A limit written as
  // the string "5" counts as 0, while a target written as "4" is still shown as 4. Free labels are
  // trimmed and cut to 120 characters, not bytes: "Ação" is four characters in six bytes, so 116
  // letters still fit after it.
  const std::vector<Case> cases = {
      {{{"id", "supporter"}, {"kind", "score"}, {"label", "x"}},
       Localization::text("COMP_FLAG_SUPPORTER")},
      {{{"id", "beta_tester"}}, Localization::text("COMP_FLAG_BETA_TESTER")},
      {{{"id", "influencer"}}, Localization::text("COMP_FLAG_INFLUENCER")},
      {{{"kind", "beta_first"}, {"limit", 100.9}}, filled("COMP_BADGE_BETA_FIRST", {100})},
      {{{"kind", "map_first"}, {"limit", 10}, {"target", "m1"}},
       filled("COMP_BADGE_MAP_FIRST", {10, "Mapa m1"}),
       true},
      {{{"kind", "map_first"}, {"limit", 10}, {"target", "m1"}},
       filled("COMP_BADGE_MAP_FIRST", {10, "m1"})},
      {{{"kind", "chapter_first"}, {"limit", 5}, {"target", 3}},
       filled("COMP_BADGE_CHAPTER_FIRST", {5, 3})},
      {{{"kind", "chapter_first"}, {"limit", "5"}, {"target", "4"}},
       filled("COMP_BADGE_CHAPTER_FIRST", {0, 4})},
      {{{"kind", "score"}, {"threshold", -20.7}}, filled("COMP_BADGE_SCORE", {-20})},
      {{{"kind", "endless_points"}, {"threshold", 5000}},
       filled("COMP_BADGE_ENDLESS_SCORE", {5000})},
      {{{"kind", "endless_deliveries"}, {"threshold", 30}},
       filled("COMP_BADGE_ENDLESS_DELIVERIES", {30})},
      {{{"kind", "all_modes"}}, Localization::text("COMP_BADGE_ALL_MODES")},
      {{{"kind", "playtime"}, {"threshold", 1}},
       text::fill(Localization::plural("COMP_BADGE_PLAYTIME", 1), {1})},
      {{{"kind", "other"}, {"label", "  Pioneira da orla \n"}}, "Pioneira da orla"},
      {{{"label", std::string(130, 'a')}}, std::string(120, 'a')},
      {{{"label", "Ação" + std::string(118, 'b')}}, "Ação" + std::string(116, 'b')},
  };
  for (const Case& c : cases) {
    // The entry is printed with a failure, since many cases differ only in one field.
    SCOPED_TRACE(c.entry.dump());
    EXPECT_EQ(Text::label(c.entry, c.with_names ? Text::LevelName(level_name) : nullptr), c.title);
  }
}

TEST(PlayerProfileText, OnlyHonoursWithALabelAreShownAndRanksAreBounded) {
  // Only two of the six entries have a label that is a string with something besides white space.
  // The kept rows stay in order and keep their other fields, such as the rank of "B".
  Json raw = Json::array({{{"label", "A"}},
                          {{"label", "  \t"}},
                          {{"kind", "score"}},
                          "text",
                          {{"label", 5}},
                          {{"label", "B"}, {"rank", 2}}});
  EXPECT_EQ(Text::rows(raw), Json::array({{{"label", "A"}}, {{"label", "B"}, {"rank", 2}}}));
  // A single object is not taken as a list of one row.
  EXPECT_EQ(Text::rows(Json::object({{"label", "A"}})), Json::array());

  // The range is 1 to 1000000000 with both ends included. A fraction is cut before it is returned,
  // so 2.9 ranks as 2, while 0.5 gives no rank. A number written as a string is not parsed.
  const std::vector<std::pair<Json, std::optional<int64_t>>> ranks = {
      {2, 2},
      {2.9, 2},
      {1, 1},
      {0, std::nullopt},
      {-3, std::nullopt},
      {1000000000, 1000000000},
      {1000000001, std::nullopt},
      {"2", std::nullopt},
      {nullptr, std::nullopt},
      {0.5, std::nullopt},
  };
  for (const auto& [rank, expected] : ranks) {
    EXPECT_EQ(Text::rank({{"rank", rank}}), expected) << rank.dump();
  }
}

TEST(PlayerBadgeIcon, EachSectionHasItsFrameGlyphAndPalette) {
  // The key reads frame:glyph:palette. For milestones the kind picks the glyph and the rank picks
  // the palette: 1 gold, 2 silver, 3 bronze, anything else sea. A rank of 3.5 is cut to 3 and so
  // is bronze, while the string "1" is no rank and gives sea. Badges ignore kind and rank, so a
  // first-ranked map_first is still a plain seal. Flags go by id, and an unknown id gets the flag
  // glyph.
  const std::vector<std::tuple<std::string, Json, std::string>> cases = {
      {"milestones", {{"kind", "score"}, {"rank", 2}}, "medal:bolt:silver"},
      {"milestones", {{"kind", "map_first"}, {"rank", 1}}, "medal:map:gold"},
      {"milestones", {{"kind", "playtime"}, {"rank", 3.5}}, "medal:clock:bronze"},
      {"milestones", {{"kind", "endless_points"}, {"rank", 4}}, "medal:infinity:sea"},
      {"milestones", {{"kind", "all_modes"}, {"rank", "1"}}, "medal:modes:sea"},
      {"milestones", {{"kind", "mystery"}}, "medal:star:sea"},
      {"milestones", {{"kind", "endless_deliveries"}}, "medal:parcel:sea"},
      {"milestones", {{"kind", "chapter_first"}}, "medal:chapter:sea"},
      {"milestones", {{"kind", "beta_first"}}, "medal:flag:sea"},
      {"badges", {{"kind", "map_first"}, {"rank", 1}}, "seal:star:seal"},
      {"flags", {{"id", "influencer"}}, "shield:megaphone:role"},
      {"flags", {{"id", "supporter"}}, "shield:heart:role"},
      {"flags", {{"id", "beta_tester"}}, "shield:flag:role"},
      {"flags", {{"id", "someone"}}, "shield:flag:role"},
  };
  for (const auto& [section, entry, key] : cases) {
    EXPECT_EQ(PlayerBadgeIcon::choose(section, entry).key(), key) << section << entry.dump();
  }
  // Light is the stop at the top of the gradient and dark the one at its bottom, as the gold
  // medal's SVG below shows.
  const std::vector<std::tuple<std::string, std::string, std::string>> palettes = {
      {"gold", "#fff0a3", "#e8a42f"},   {"silver", "#f3fbfc", "#9cb5bd"},
      {"bronze", "#f9d5a7", "#d68d57"}, {"sea", "#c7f1de", "#5cb7a8"},
      {"seal", "#feddbd", "#e49476"},   {"role", "#deecfb", "#91b3d9"},
  };
  for (const auto& [name, light, dark] : palettes) {
    EXPECT_EQ(PlayerBadgeIcon::palette(name).light, light);
    EXPECT_EQ(PlayerBadgeIcon::palette(name).dark, dark);
  }
}

TEST(PlayerBadgeIcon, TheSvgOfAGoldScoreMedal) {
  std::string svg = PlayerBadgeIcon::svg({"medal", "bolt", "gold"});
  // The parts stand in paint order, because later SVG shapes cover earlier ones: background,
  // ribbon, disc, inner ring, glyph. The disc's literal needs the x delimiter, since its text
  // contains a closing bracket followed by a quote, which would end a plain raw string early.
  const std::vector<std::string> parts = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="112" height="112" viewBox="0 0 80 80">)",
      R"(<linearGradient id="metal" x1="0" y1="0" x2="0" y2="1"><stop offset="0" )"
      R"(stop-color="#fff0a3"/><stop offset="1" stop-color="#e8a42f"/></linearGradient>)",
      R"(<rect x="1" y="1" width="78" height="78" rx="17" fill="#16424f"/>)",
      R"(fill="#f7e8bf" stroke="#102a33" stroke-width="2.1" stroke-linejoin="round" )"
      R"(stroke-linecap="round")",
      R"(fill="#278882" stroke="#102a33")",
      R"x(<circle cx="40" cy="46" r="26" fill="url(#metal)" stroke="#102a33" stroke-width="2.1")x",
      R"(<circle cx="40" cy="46" r="20" fill="none" stroke="#fff8e6" stroke-opacity="0.8" )"
      R"(stroke-width="2")",
      R"(<g fill="none" stroke="#203e48" stroke-width="2.6" stroke-linejoin="round" )"
      R"(stroke-linecap="round"><path d="M44 32 L33 48 L40 48 L36 60 L47 43 L40 43 Z"/></g></svg>)",
  };
  size_t at = 0;
  for (const std::string& part : parts) {
    // Each search starts where the previous part was found, so a part that moved ahead of its
    // predecessor fails even though its text is present.
    size_t found = svg.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin\n" << svg;
    at = found;
  }

  // Drawn: transparent outside the rounded square, petrol inside, the metal light at the top of
  // the disc and darker at its bottom.
  ui::TextureRef icon = PlayerBadgeIcon::icon({"medal", "bolt", "gold"});
  // This has to stop the test, because the lines below read through the pointer.
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, 112);
  ASSERT_EQ(icon->height, 112);
  // The picture is 112 pixels wide for a view box of 80 units, which is 1.4 pixels per unit. The
  // point (5, 40) is therefore read at pixel (7, 56).
  auto at_units = [&icon](double x, double y) {
    return icon->pixel(static_cast<int>(x * 1.4), static_cast<int>(y * 1.4));
  };
  EXPECT_EQ(at_units(0.2, 0.2)[3], 0);
  // This point is inside the background square, which starts at 1, and left of the disc, whose
  // edge is at 40 - 26 = 14, so only the background fill shows. The tolerance of 2 leaves room for
  // rounding in the rasteriser.
  const uint8_t* petrol = at_units(5, 40);
  EXPECT_EQ(petrol[3], 255);
  EXPECT_NEAR(petrol[0], 0x16, 2);
  EXPECT_NEAR(petrol[1], 0x42, 2);
  EXPECT_NEAR(petrol[2], 0x4f, 2);
  // The disc runs from 20 to 72 on the vertical axis and its inner ring crosses near 26 and 66.
  // Heights 23 and 70 fall between outline and ring, where the bare gradient is seen.
  const uint8_t* top = at_units(40, 23);
  const uint8_t* bottom = at_units(40, 70);
  EXPECT_GT(top[2], bottom[2] + 40);  // #fff0a3 above #e8a42f: the blue channel tells them apart
  EXPECT_GT(top[0], 0xf0);
}

TEST(PlayerBadgeIcon, PicturesAreKeptOncePerKeyUpToForty) {
  ui::TextureRef first = PlayerBadgeIcon::icon({"shield", "heart", "role"});
  ASSERT_NE(first, nullptr);
  // The same pointer comes back, so the second request did not draw the picture again.
  EXPECT_EQ(PlayerBadgeIcon::icon({"shield", "heart", "role"}), first);
  // Fifty new keys are more than the cache holds, so it ends up full whatever was in it before.
  // The palette names are made up, and an unknown palette must still give a picture.
  for (int i = 0; i < 50; ++i) {
    EXPECT_NE(PlayerBadgeIcon::icon({"seal", "star", "extra" + std::to_string(i)}), nullptr);
  }
  EXPECT_EQ(PlayerBadgeIcon::cached_count(), PlayerBadgeIcon::MAX_ICONS);

  // What cannot be drawn gives no picture.
  std::string why;
  // Broken markup gives null, and the reason is written through the optional last argument.
  EXPECT_EQ(ui::render_svg("<svg", 112, 112, &why), nullptr);
  EXPECT_FALSE(why.empty());
  // A width of zero is refused even though the SVG itself can be drawn.
  EXPECT_EQ(ui::render_svg(PlayerBadgeIcon::svg({"seal", "star", "seal"}), 0, 112), nullptr);
}

// The names of the controls below `node`, depth first.
void collect(const Node& node, std::vector<std::string>& names) {
  for (Node* child : node.children()) {
    names.push_back(child->name());
    collect(*child, names);
  }
}

TEST(PlayerHonorsView, SectionsComeFromTheProfileElseTheFallback) {
  // The profile covers three situations: milestones with one showable row and one blank one,
  // badges present but empty, and flags missing altogether.
  Json profile = {
      {"milestones",
       {{{"kind", "endless_points"},
         {"label", "E"},
         {"threshold", 900},
         {"rank", 2},
         {"source", "reported"}},
        {{"kind", "score"}, {"label", " "}}}},
      {"badges", Json::array()},
  };
  // Only the flags are taken from here. The profile has its own badges list, and although it is
  // empty it still wins, so "Selo" must not appear.
  Json fallback = {{"badges", {{{"label", "Selo"}}}},
                   {"flags", {{{"id", "supporter"}, {"label", "s"}}}}};
  ui::Control parent;
  PlayerHonorsView::append(parent, profile, fallback);
  std::vector<std::string> names;
  for (Node* child : parent.children()) names.push_back(child->name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"PlayerHonorsMilestones", "PlayerHonorsFlags", "Label"}));
  // The note comes after the sections, and one of the milestone rows has the source "reported".
  // The label holds the translation key, not a finished sentence.
  auto* note = dynamic_cast<ui::Label*>(parent.children().back());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), "COMP_REPORTED_MILESTONES");

  // One milestone row: its icon, the family, the title and the rank.
  Node* milestones = parent.find_child("PlayerHonorsMilestones");
  std::vector<std::string> inside;
  collect(*milestones, inside);
  // The row with the blank label must not leave an icon behind either.
  EXPECT_EQ(std::count(inside.begin(), inside.end(), "PlayerHonorIcon"), 1);
  std::vector<std::string> texts;
  // The function calls itself by name, which a lambda stored in an auto variable could not do,
  // hence std::function.
  std::function<void(const Node&)> read = [&](const Node& node) {
    for (Node* child : node.children()) {
      if (auto* label = dynamic_cast<ui::Label*>(child)) texts.push_back(label->text());
      read(*child);
    }
  };
  read(*milestones);
  // The label "E" is not among the texts: a known kind builds its own title from the threshold,
  // 900 here. Rank 2 is written as "#2".
  EXPECT_EQ(texts, (std::vector<std::string>{"COMP_MILESTONES", "COMP_HONOR_ENDLESS_POINTS",
                                             filled("COMP_BADGE_ENDLESS_SCORE", {900}), "#2"}));
  auto* icon = dynamic_cast<ui::TextureRect*>(milestones->find_descendant("PlayerHonorIcon"));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->texture(), nullptr);
  // The texture's source carries the badge key, so this checks the choice of picture without
  // looking at pixels: rank 2 makes it silver.
  EXPECT_EQ(icon->texture()->source, "badge:medal:infinity:silver");
  EXPECT_EQ(icon->combined_minimum_size(), ui::Vec2(48));

  // Lists of nothing showable add nothing.
  ui::Control empty;
  // A section whose rows are all dropped must not leave its heading behind.
  PlayerHonorsView::append(empty, {{"milestones", {{{"label", ""}}}}}, Json::object());
  EXPECT_EQ(empty.child_count(), 0u);
}

}  // namespace
}  // namespace velmor
