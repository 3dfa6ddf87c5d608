// The endless screen's two pickers on their own: the reinforcement picker (its layout at the
// widths where it changes, its choice guards, its texts) and the seed picker (the typed seed
// table, random draws with an injected generator, shared and earlier seeds).
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "presentation/endless/endless_modifier_picker.h"
#include "presentation/endless/endless_seed_picker.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// Holds the tree and the root that the tests add pickers to. The tree is declared before the root
// because the root's initializer makes it inside the tree. Members start in declaration order, and
// gtest builds a new fixture for each test, so no picker outlives its test.
struct Pickers : ::testing::Test {
  SceneTree tree;
  ui::UiRoot* root = tree.root()->make_child<ui::UiRoot>();

  void SetUp() override {
    // The static initializer loads the text tables once per process, on the first test that gets
    // here. The assertion reads the kept result, so after a failed load each test stops in SetUp
    // and does not go on to compare texts.
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    window(1280, 800);
  }
  // A window whose canvas is as wide and as tall as the window itself.
  void window(float w, float h) {
    // Base size and window size change together. With only the window changed, a width such as 559
    // might not be the width the picker is laid out in, and the checks around 560 would lose their
    // meaning.
    root->set_base_size({w, h});
    root->set_window_size({w, h});
  }
  // The language is shared by the whole process. Resetting it here also covers a test that leaves
  // early, on a failed assertion, while another language is applied.
  void TearDown() override { Localization::apply("pt_BR"); }
  // Clears the field and types, as a player does.
  static void type(EndlessSeedPicker& picker, const std::string& text) {
    // The text goes in through insert_text, where the field's length limit applies: ten digits
    // typed here leave nine. With an empty text the field just ends up cleared.
    picker.seed_field()->select_all();
    picker.seed_field()->delete_selection();
    picker.seed_field()->insert_text(text);
  }
  // Layout runs on both sides of the frame: the first pass gives the frame current sizes, the
  // second places whatever the frame changed. Tests call this after a change and before they read
  // sizes, positions or visibility.
  void settle() {
    root->update_layout();
    tree.process_frame(1.0 / 60.0);
    root->update_layout();
  }
};

// ---------------------------------------------------------------- reinforcements

TEST_F(Pickers, TheChoicesStandInARowFrom560PxAndTheCardFollowsTheWidth) {
  struct Case {
    float width;
    bool row;
    float least_card;
  };
  // The expected widths fit the window width less 20, capped at 370 in a column and 710 in a row,
  // and never under 120. So 300 gives 280, 560 gives 540, 1000 stops at 710 and 100 is raised to
  // 120.
  for (Case c : {Case{559, false, 370}, Case{560, true, 540}, Case{1000, true, 710},
                 Case{300, false, 280}, Case{100, false, 120}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(ModifierPicker::in_row(c.width), c.row);
    EXPECT_FLOAT_EQ(ModifierPicker::card_width(c.width), c.least_card);
  }
  auto* picker = root->add_child(std::make_unique<ModifierPicker>());
  picker->offer({"tank", "shield", "repair"}, 3, false);
  // One picker, offered once, is resized through all three widths, so the columns must follow the
  // window without a new offer. The 100 case could not pass here: its 120 card is wider than the
  // window.
  for (Case c : {Case{559, false, 370}, Case{560, true, 540}, Case{1000, true, 710}}) {
    SCOPED_TRACE(c.width);
    window(c.width, 800);
    settle();
    EXPECT_EQ(picker->choices()->columns(), c.row ? 3 : 1) << picker->size().x;
    EXPECT_GE(picker->card()->size().x, c.least_card);
    EXPECT_LE(picker->card()->size().x, c.width);
    const float first_y = picker->choice(0)->global_position().y;
    // The third choice shares the first one's top edge only when all three stand in one row; in a
    // column it lies lower.
    EXPECT_EQ(picker->choice(2)->global_position().y == first_y, c.row);
  }
}

TEST_F(Pickers, OnlyAShownPickerChoosesAndOnlyAnOfferedIndex) {
  auto* picker = root->add_child(std::make_unique<ModifierPicker>());
  std::vector<std::string> chosen;
  picker->selected.connect_forever([&](std::string id) { chosen.push_back(id); });
  picker->offer({"tank", "buffer", "tires"}, 2, false);
  picker->set_visible(false);
  settle();
  picker->select_index(0);
  EXPECT_TRUE(chosen.empty());
  picker->set_visible(true);
  settle();
  // Three reinforcements are offered, so 3 is the first index past the end. Neither it nor a
  // negative index may emit anything.
  for (int index : {-1, 3, 7}) picker->select_index(index);
  EXPECT_TRUE(chosen.empty());
  // Two choices in a row both get through: the picker does not lock itself after the first, so a
  // listener that wants a single choice has to see to that.
  picker->select_index(1);
  picker->select_index(2);
  EXPECT_EQ(chosen, (std::vector<std::string>{"buffer", "tires"}));
  // A picker out of the tree is not on screen.
  std::unique_ptr<Node> taken = root->remove_child(picker);
  // The pointer stays valid because `taken` now owns the removed picker. Its visible flag was last
  // set to true, so it is being outside the tree that makes this choice do nothing.
  static_cast<ModifierPicker*>(taken.get())->select_index(0);
  EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(Pickers, AnOfferNamesEachReinforcementForItsMode) {
  auto* picker = root->add_child(std::make_unique<ModifierPicker>());
  settle();
  // The second pass offers to the same picker again, so the texts must be replaced, not added to.
  // Of the two details checked, the buffer's depends on the mode and the shield's does not.
  for (bool continuous : {false, true}) {
    picker->offer({"shield", "buffer", "repair"}, 4, continuous);
    EXPECT_EQ(picker->heading()->text(),
              text::fill(Localization::text("ENDLESS_MOD_CHOOSE"), {int64_t{4}}));
    EXPECT_EQ(picker->headline(1)->text(), "2 · " + Localization::text("ENDLESS_MOD_BUFFER"));
    EXPECT_EQ(picker->detail(1)->text(),
              Localization::text(continuous ? "ENDLESS_MOD_BUFFER_DESC_CONTINUOUS"
                                            : "ENDLESS_MOD_BUFFER_DESC"));
    EXPECT_EQ(picker->detail(0)->text(), Localization::text("ENDLESS_MOD_SHIELD_DESC"));
    EXPECT_EQ(picker->choice(1)->tooltip_text(),
              picker->headline(1)->text() + "\n" + picker->detail(1)->text());
  }
  // Guards the loop above: if both keys held the same text, it would pass even when the mode was
  // ignored.
  EXPECT_NE(Localization::text("ENDLESS_MOD_BUFFER_DESC_CONTINUOUS"),
            Localization::text("ENDLESS_MOD_BUFFER_DESC"));
  // title gives the localization key, not the translated text, and an empty string for an id it
  // does not know.
  EXPECT_EQ(ModifierPicker::title("tank"), "ENDLESS_MOD_TANK");
  EXPECT_EQ(ModifierPicker::title("repair"), "ENDLESS_MOD_REPAIR");
  EXPECT_EQ(ModifierPicker::title("nitro"), "");
  EXPECT_EQ(ModifierPicker::title(""), "");
  EXPECT_EQ(picker->choice(0)->name(), "EndlessReinforcement1");
  EXPECT_EQ(picker->choice(2)->name(), "EndlessReinforcement3");
}

TEST_F(Pickers, ALongDescriptionMakesItsButtonTallerInsteadOfCuttingIt) {
  window(412, 915);
  for (const char* language : {"pt_BR", "en", "es_ES", "fr_FR"}) {
    SCOPED_TRACE(language);
    // The language is applied before the picker is made and offered, so its texts are looked up in
    // that language from the start.
    Localization::apply(language);
    auto* picker = root->add_child(std::make_unique<ModifierPicker>());
    picker->offer({"tank", "buffer", "tires"}, 2, true);
    settle();
    for (int i = 0; i < 3; ++i) {
      ui::Button* b = picker->choice(i);
      ui::Label* d = picker->detail(i);
      EXPECT_GE(b->size().y, 64.0f);
      // The detail sits wholly inside its button.
      EXPECT_LE(d->global_rect().bottom(), b->global_rect().bottom() + 0.5f);
      // Fitting inside the button is not enough, since a squeezed label would fit too. The label
      // must also get its own minimum height; the half pixel allows for rounding.
      EXPECT_GE(d->size().y, d->combined_minimum_size().y - 0.5f);
    }
    // The old picker has to leave the root before the next one is added, and queue_free only takes
    // effect once a frame has run.
    picker->queue_free();
    settle();
  }
  Localization::apply("pt_BR");
  auto* picker = root->add_child(std::make_unique<ModifierPicker>());
  picker->offer({"tank", "buffer", "tires"}, 2, false);
  settle();
  const float before = picker->choice(0)->size().y;
  // The text grows after the layout has settled, so the button has to follow its label's new
  // minimum height without a new offer.
  picker->detail(0)->set_text(std::string(600, 'x') + " " + std::string(600, 'y'));
  settle();
  EXPECT_GT(picker->choice(0)->size().y, before);
  EXPECT_GT(picker->choice(0)->size().y, 64.0f);
}

// ---------------------------------------------------------------- seeds

TEST_F(Pickers, ATypedSeedIsDigitsOnlyWithinTheRange) {
  struct Case {
    const char* typed;
    int64_t seed;
  };
  // A seed of 0 means the text is not a seed. Spaces, tabs and line breaks around the digits are
  // dropped, but a space between them, a sign or a letter spoils the whole text. Leading zeros are
  // accepted, and full-width digits do not count as digits.
  const Case cases[] = {{"000", 0},
                        {" 42 ", 42},
                        {"\t7\n", 7},
                        {"4a2", 0},
                        {"-5", 0},
                        {"+5", 0},
                        {"999999999", 999999999},
                        {"", 0},
                        {"   ", 0},
                        {"1 2", 0},
                        {"0042", 42},
                        {"9999999999", 999999999},
                        {"１２", 0}};
  auto* picker = root->add_child(std::make_unique<EndlessSeedPicker>());
  std::vector<int64_t> reported;
  picker->seed_changed.connect_forever([&](int64_t s) { reported.push_back(s); });
  picker->choose_item(EndlessSeedPicker::MANUAL_ITEM);
  for (const Case& c : cases) {
    EXPECT_EQ(EndlessSeedPicker::typed_seed(c.typed), c.seed) << c.typed;
    type(*picker, c.typed);
    // Only the ten-digit case is skipped, after typed_seed has been checked on the full text,
    // because the field never holds all of it. The size is in bytes: the two full-width digits
    // take six and stay in.
    if (std::string(c.typed).size() > 9) continue;  // cut at nine characters
    EXPECT_EQ(picker->value(), c.seed) << c.typed;
    // A text that is no seed is reported too, as 0, so a listener learns that the earlier seed no
    // longer holds.
    EXPECT_EQ(reported.back(), c.seed) << c.typed;
    settle();
    EXPECT_EQ(picker->error_line()->is_visible_in_tree(), c.seed == 0) << c.typed;
  }
  // A tenth character cannot be typed.
  type(*picker, "1234567890");
  EXPECT_EQ(picker->seed_field()->text(), "123456789");
  EXPECT_EQ(picker->value(), 123456789);
}

TEST_F(Pickers, TheItemsAndWhatEachShows) {
  auto* picker = root->add_child(std::make_unique<EndlessSeedPicker>());
  settle();
  ASSERT_EQ(picker->choice()->item_count(), 5);
  EXPECT_EQ(picker->value(), 184273);
  EXPECT_EQ(picker->choice()->item_text(1),
            text::fill(Localization::text("ENDLESS_PRESET_2"), {int64_t{527946}}));
  EXPECT_FALSE(picker->seed_field()->is_visible_in_tree());
  EXPECT_FALSE(picker->reroll()->is_visible_in_tree());
  EXPECT_FALSE(picker->error_line()->is_visible_in_tree());
  EXPECT_FALSE(picker->choice()->fit_to_longest_item());
  picker->choose_item(EndlessSeedPicker::MANUAL_ITEM);
  settle();
  EXPECT_TRUE(picker->seed_field()->is_visible_in_tree());
  EXPECT_TRUE(picker->error_line()->is_visible_in_tree());  // empty: not a seed
  picker->choose_item(EndlessSeedPicker::RANDOM_ITEM);
  settle();
  EXPECT_FALSE(picker->seed_field()->is_visible_in_tree());
  EXPECT_TRUE(picker->reroll()->is_visible_in_tree());
}

TEST_F(Pickers, ARandomSeedNeverRepeatsThePreviousOne) {
  // The generator's draw, then whether it is moved past the previous seed.
  std::deque<int64_t> draws;
  std::vector<std::pair<int64_t, int64_t>> ranges;
  // Records the range asked for and hands out the queued numbers in order. Each expected call
  // needs a number queued first, since front on an empty deque is undefined.
  auto draw = [&](int64_t lo, int64_t hi) {
    ranges.emplace_back(lo, hi);
    int64_t d = draws.front();
    draws.pop_front();
    return d;
  };
  struct Case {
    int64_t previous, drawn, seed;
  };
  // One draw is enough, with no retry: a draw below the previous seed is kept, and one equal or
  // above moves up by one. After 10, a 9 stays 9, 10 becomes 11 and 11 becomes 12. A previous
  // value of 0 or -1 is no seed and moves nothing.
  for (Case c : {Case{0, 5, 5}, Case{-1, 999999998, 999999998}, Case{10, 9, 9}, Case{10, 10, 11},
                 Case{10, 11, 12}, Case{1, 1, 2}, Case{999999999, 999999998, 999999998},
                 Case{999999998, 999999998, 999999999}}) {
    draws.push_back(c.drawn);
    EXPECT_EQ(EndlessSeedPicker::different_random(c.previous, draw), c.seed)
        << c.previous << " " << c.drawn;
  }
  // The upper bound is one below the largest seed, which leaves room for the move: 999999998 drawn
  // after 999999998 gives 999999999, still in range.
  for (auto r : ranges) EXPECT_EQ(r, (std::pair<int64_t, int64_t>{1, 999999998}));
  // The game's own generator: in range, never the previous one.
  int64_t previous = 0;
  for (int i = 0; i < 200; ++i) {
    const int64_t s = EndlessSeedPicker::different_random(previous);
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 999999999);
    EXPECT_NE(s, previous);
    previous = s;
  }
  // Choosing the random item, then the reroll button, gives two different seeds.
  auto* picker = root->add_child(std::make_unique<EndlessSeedPicker>());
  // Both draws are 700. The first stands, and the reroll finds it equal to the current seed and
  // moves to 701. The generator is set before the random item is chosen because choosing it
  // already draws.
  draws = {700, 700};
  picker->set_draw(draw);
  picker->choose_item(EndlessSeedPicker::RANDOM_ITEM);
  const int64_t first = picker->value();
  picker->press_reroll();
  EXPECT_EQ(first, 700);
  EXPECT_EQ(picker->value(), 701);
}

TEST_F(Pickers, SharedAndEarlierSeeds) {
  auto* picker = root->add_child(std::make_unique<EndlessSeedPicker>());
  std::vector<int64_t> reported;
  picker->seed_changed.connect_forever([&](int64_t s) { reported.push_back(s); });
  // The values lie just below the range, well below it and just above it. Each is refused without
  // adding an item or reporting a seed.
  for (int64_t bad : {int64_t{0}, int64_t{-4}, int64_t{1000000000}}) picker->set_shared_seed(bad);
  EXPECT_EQ(picker->choice()->item_count(), 5);
  EXPECT_TRUE(reported.empty());
  // Setting a shared seed only adds its item; the selection stays on the first preset.
  // select_shared_seed, further down, also switches to it.
  picker->set_shared_seed(4242);
  ASSERT_EQ(picker->choice()->item_count(), 6);
  EXPECT_FALSE(picker->uses_shared_seed());
  EXPECT_EQ(picker->value(), 184273);
  picker->set_shared_seed(777);
  ASSERT_EQ(picker->choice()->item_count(), 6);  // the one shared item, its text changed
  EXPECT_EQ(picker->choice()->item_text(5),
            text::fill(Localization::text("ENDLESS_SCOREBOARD_SEED"), {int64_t{777}}));
  picker->select_shared_seed(999999999);
  EXPECT_TRUE(picker->uses_shared_seed());
  EXPECT_EQ(picker->value(), 999999999);
  EXPECT_EQ(reported.back(), 999999999);
  picker->select_shared_seed(0);  // refused: the selection stays
  EXPECT_EQ(picker->value(), 999999999);

  int draws = 0;
  // Returns 3, which none of the checks below expect, and counts its calls, so an unwanted draw
  // shows up twice over.
  picker->set_draw([&](int64_t, int64_t) {
    ++draws;
    return int64_t{3};
  });
  // The item follows from the seed and the flag: 527946 is a preset and selects that preset, 42 is
  // not and goes into the typed field, and with the flag set 7 is shown under the random item as
  // it is, without a draw.
  picker->set_practice_seed(527946, false);
  EXPECT_EQ(picker->choice()->selected(), 1);
  EXPECT_EQ(picker->value(), 527946);
  picker->set_practice_seed(42, false);
  EXPECT_EQ(picker->choice()->selected(), EndlessSeedPicker::MANUAL_ITEM);
  EXPECT_EQ(picker->seed_field()->text(), "42");
  EXPECT_EQ(picker->value(), 42);
  picker->set_practice_seed(7, true);
  EXPECT_EQ(picker->choice()->selected(), EndlessSeedPicker::RANDOM_ITEM);
  EXPECT_EQ(picker->value(), 7);
  EXPECT_EQ(draws, 0);
}

TEST_F(Pickers, EnterSubmitsOnlyAValidTypedSeed) {
  auto* picker = root->add_child(std::make_unique<EndlessSeedPicker>());
  int submits = 0;
  picker->submitted.connect_forever([&] { ++submits; });
  picker->choose_item(EndlessSeedPicker::MANUAL_ITEM);
  settle();
  // Key events go to the tree, not to the field, so the field needs the focus for Enter to reach
  // it.
  picker->seed_field()->grab_focus();
  auto enter = [&] {
    tree.push_input(InputEvent::key_event(Key::ENTER, true));
    tree.push_input(InputEvent::key_event(Key::ENTER, false));
    settle();
  };
  // The three refused texts build on each other: empty, then 00, then 00x. The field is cleared
  // before the valid seed, which would otherwise be added to them.
  enter();
  picker->seed_field()->insert_text("00");
  enter();
  picker->seed_field()->insert_text("x");
  enter();
  EXPECT_EQ(submits, 0);
  picker->seed_field()->set_text("");
  picker->seed_field()->insert_text("31415");
  enter();
  // Exactly one: the press and the release of Enter together submit once.
  EXPECT_EQ(submits, 1);
}

}  // namespace
}  // namespace velmor
