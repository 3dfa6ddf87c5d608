/*
 * Checks the tip reader's layout arithmetic, its mapping from piece ids to model files, and what
 * happens when the player closes it. The first tests call static functions with plain numbers and
 * strings. The later ones go through PhaseTipChoices, which saves to a preferences file, and read
 * that file back through PhaseTipPrefs to see what was really stored for a profile.
 */
#include "presentation/menu/phase_tip_reader.h"

#include <gtest/gtest.h>

#include "domain/phase_tip_prefs.h"
#include "support/test_support.h"

namespace velmor {
namespace {

using R = PhaseTipReader;

TEST(PhaseTipReader, ReaderAndSheetSizes) {
  // Heights follow the same pattern as widths: 0.53 x 500 = 265 is raised to 330, 0.53 x 800 = 424
  // is held at 408, and a 300 px viewport leaves just 280.
  const struct {
    glm::vec2 viewport, reader, sheet;
  } cases[] = {
      {{1280, 800}, {720, 408}, {290, 42}},
      {{1000, 700}, {600, 371}, {150, 42}},  // 0.6 x 1000, floor(0.53 x 700)
      {{800, 500}, {570, 330}, {50, 35}},
      {{360, 640}, {336, 339}, {14, 42}},  // narrower than the 570 floor: the viewport - 24
      {{320, 300}, {296, 280}, {14, 21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.viewport.x << "x" << c.viewport.y);
    EXPECT_EQ(R::reader_size(c.viewport), c.reader);
    // The side margin centres a 700 px sheet, (1280 - 700) / 2 = 290, and does not drop below 14.
    // The vertical margin is 7% of the height up to 42, so 500 gives 35.
    EXPECT_EQ(R::sheet_margins(c.viewport), c.sheet);
  }
}

TEST(PhaseTipReader, CarouselCardsStepsAndArrows) {
  // Three cards in 492 px: two columns of 242 (a row of 3 x 242 + 2 x 8 = 742 px).
  EXPECT_EQ(R::columns(492, 3), 2);
  EXPECT_EQ(R::card_width(492, 3), 242);
  EXPECT_EQ(R::step(242), 250);
  // The row is 742 px long and 492 px are visible, so it can scroll 250 px, exactly one step of
  // 242 + 8. The pair tells whether the back and forward arrows are usable.
  const float range = 3 * 242 + 2 * R::CARD_GAP, page = 492;
  EXPECT_EQ(R::arrows(0, range, page), std::make_pair(false, true));
  float end = std::min(R::step(242), range - page);
  EXPECT_EQ(end, 250);
  EXPECT_EQ(R::arrows(end, range, page), std::make_pair(true, false));

  // Two cards share the area from 390 px, (390 - 8) / 2 = 191; at 389 px one card takes it all. A
  // lone card stops growing at 310, and a 60 px area still gets a 100 px card.
  const struct {
    float area;
    int cards;
    float width;
  } widths[] = {
      {492, 1, 310}, {250, 1, 250}, {389, 2, 389}, {390, 2, 191}, {60, 1, 100}, {150, 4, 150},
  };
  for (const auto& w : widths) {
    EXPECT_EQ(R::card_width(w.area, w.cards), w.width) << w.area << " " << w.cards;
  }
  EXPECT_FALSE(R::has_rails(1));
  EXPECT_TRUE(R::has_rails(2));
}

TEST(PhaseTipReader, PieceModels) {
  const std::pair<const char*, const char*> cases[] = {
      {"traffic:taxi", "assets/tandel_cidade/07_Veiculos/Lote_02_Transito_P0/veh_taxi.glb"},
      {"traffic:van", "assets/tandel_cidade/07_Veiculos/veh_heroi.glb"},
      {"traffic:tram", ""},
      {"start", "assets/tandel_cidade/08_Itens_Marcadores_P0/mrk_partida.glb"},
      {"goal", "assets/tandel_cidade/08_Itens_Marcadores_P0/mrk_destino.glb"},
      {"checkpoint", "assets/tandel_cidade/08_Itens_Marcadores_P0/mrk_checkpoint.glb"},
      {"pickup:trap", ""},
      {"pickup:oil", "assets/tandel_cidade/01_Estradas/Complementos_P0/itm-oleo.glb"},
      {"road:signal", "assets/tandel_cidade/01_Estradas/Complementos_P0/road-signal.glb"},
      {"erase", ""},
      {"landmark:well", ""},
      {"city:03_Paisagem/Agua/tr_city_pond_a_1x1.glb",
       "assets/tandel_cidade/03_Paisagem/Agua/tr_city_pond_a_1x1.glb"},
      {"biome:neve/casa.glb", "assets/tandel_biomas/neve/casa.glb"},
      {"biome:neve/../casa.glb", ""},
  };
  // An empty path means that the piece has no model to show. An id containing ".." gives one as
  // well, so a biome id cannot name a file outside its folder.
  for (const auto& [id, path] : cases) EXPECT_EQ(R::tip_asset_path(id), path) << id;
  EXPECT_EQ(R::material_for("assets/tandel_cidade/07_Veiculos/veh_heroi.glb"),
            "assets/tandel_cidade/04_Materiais/cidade_vertex_colors");
  EXPECT_EQ(R::material_for("assets/tandel_biomas/neve/casa.glb"), "");
  // Every piece a tip may explain, but the trap, shows a model.
  for (const auto& group : R::TEACHABLE_GROUPS()) {
    for (std::string_view piece : group.pieces) {
      // The comparison works both ways: it fails if a teachable piece lacks a model, and also if
      // the trap gains one.
      EXPECT_EQ(R::tip_asset_path(piece).empty(), piece == "pickup:trap") << piece;
    }
  }
}

class PhaseTipChoicesTest : public ::testing::Test {
 protected:
  Json cards =
      Json::array({{{"id", "tip_a"}, {"asset", "pickup:fuel"}, {"title", "A"}, {"text", "a"}},
                   {{"id", "tip_b"}, {"asset", "road"}, {"title", "B"}, {"text", "b"}}});
  // Must stay declared before the two paths, because members are initialised in declaration order
  // and both are built from this folder.
  velmor::testing::TempDir dir;
  std::filesystem::path good = dir / "phase_tips_hidden.cfg";
  // A file where the preferences' folder should be: nothing can be saved below it.
  std::filesystem::path bad = [this] {
    velmor::testing::write_text(dir / "blocker", "x");
    return dir / "blocker" / "phase_tips_hidden.cfg";
  }();
};

TEST_F(PhaseTipChoicesTest, HidingTheShownCards) {
  PhaseTipChoices choices(cards, "ana", good);
  auto kept = choices.close(false);
  EXPECT_TRUE(kept.close);
  // Closing without the box ticked leaves both cards visible for the next time.
  EXPECT_EQ(PhaseTipPrefs::visible_cards(cards, "ana", good).size(), 2u);

  auto hidden = choices.close(true);
  EXPECT_TRUE(hidden.close);
  EXPECT_TRUE(hidden.message.empty());
  EXPECT_TRUE(PhaseTipPrefs::visible_cards(cards, "ana", good).empty());
  // Hidden cards are stored by profile, so hiding them for "ana" leaves both visible to "bia" in
  // the same file.
  EXPECT_EQ(PhaseTipPrefs::visible_cards(cards, "bia", good).size(), 2u);
}

// When saving fails, the result keeps the reader open, carries a message and asks for the box to
// be unticked. Without the untick, the next press would try the same save again and the player
// could not leave.
TEST_F(PhaseTipChoicesTest, AFailedSaveKeepsTheReaderOpen) {
  PhaseTipChoices choices(cards, "ana", bad);
  auto failed = choices.close(true);
  EXPECT_FALSE(failed.close);
  EXPECT_EQ(failed.message, "PHASE_TIPS_SAVE_FAILED");
  EXPECT_TRUE(failed.untick_hide);
  // The box is cleared: the next press just closes.
  EXPECT_TRUE(choices.close(false).close);

  auto off = choices.disable_automatic();
  EXPECT_FALSE(off.close);
  EXPECT_EQ(off.message, "PHASE_TIPS_SAVE_FAILED");
  // The failed save must leave automatic tips on, in line with the message the player saw.
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled("ana", bad));
}

TEST_F(PhaseTipChoicesTest, TurningAutomaticTipsOffForTheProfile) {
  auto off = PhaseTipChoices(cards, "ana", good).disable_automatic();
  EXPECT_TRUE(off.close);
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled("ana", good));
  // No card was hidden one by one here; turning automatic tips off is enough to empty the list for
  // this profile.
  EXPECT_TRUE(PhaseTipPrefs::visible_cards(cards, "ana", good).empty());
  EXPECT_TRUE(PhaseTipPrefs::automatic_enabled("bia", good));
}

}  // namespace
}  // namespace velmor
