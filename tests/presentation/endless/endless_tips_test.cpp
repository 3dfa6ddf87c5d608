// The endless help overlay: its cards and closing lines for each kind of run, the rule numbers
// in its texts, its margins, its keys, and a card whose model is missing.
#include "presentation/endless/endless_tips.h"

#include <gtest/gtest.h>

#include "domain/endless/endless_run.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/render/resource_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// Each test gets its own scene tree and UI root. Keys go in through tree.push_input, so they reach
// the overlay by the normal input path and not by a direct call. The root owns the overlay, and
// tips only points at it. closes adds up over every overlay a test opens.
struct Tips : ::testing::Test {
  SceneTree tree;
  ui::UiRoot* root = tree.root()->make_child<ui::UiRoot>();
  EndlessTips* tips = nullptr;
  int closes = 0;

  void SetUp() override {
    // The tables are loaded once per process, by the first test that runs. The result is kept, so
    // a failed load stops every test here in its set-up.
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    // The language is shared by the whole process, so each test starts by choosing it instead of
    // relying on what ran before.
    Localization::apply("pt_BR");
    root->set_window_size({1280.0f, 800.0f});
  }
  // The kind of run is configured and the signal connected before the overlay joins the tree.
  // Settling then gives it a size, so callers can read margins and scroll ranges at once. The
  // returned reference ends with the overlay: a test that opens another one first calls
  // queue_free() and settle().
  EndlessTips& open(bool continuous, bool fuel_pressure, bool practice) {
    auto made = std::make_unique<EndlessTips>();
    made->configure(continuous, fuel_pressure, practice);
    made->closed.connect_forever([this] { ++closes; });
    tips = root->add_child(std::move(made));
    settle();
    return *tips;
  }
  // The frame runs work put off until the next frame, such as a queue_free(). The second layout
  // then places whatever that frame changed.
  void settle() {
    root->update_layout();
    tree.process_frame(1.0 / 60.0);
    root->update_layout();
  }
  // Only the key going down is sent, never its release. An echo stands for the repeats of a held
  // key.
  void press(Key k, bool echo = false) {
    InputEvent e = InputEvent::key_event(k, true);
    e.echo = echo;
    tree.push_input(e);
  }
};

TEST_F(Tips, CardsAndLinesFollowTheKindOfRun) {
  struct Case {
    bool continuous, fuel_pressure, practice;
    std::vector<std::string> cards;
    size_t lines;
  };
  // The names are compared as a whole list, so their order counts too. Practice runs add two cards
  // at the end.
  const std::vector<std::string> six = {"Delivery", "Parcel",  "Fuel",
                                        "Clock",    "Pothole", "Barricade"};
  std::vector<std::string> eight = six;
  eight.push_back("Traffic");
  eight.push_back("Reinforcements");
  const Case cases[] = {
      {false, true, true, eight, 5},  // a classic practice run with fuel pressure
      {false, false, false, six, 1},  // a weekly run: no reinforcements, the practice line
      {true, true, false, six, 1},
      {true, false, true, eight, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.continuous << c.fuel_pressure << c.practice);
    EndlessTips& t = open(c.continuous, c.fuel_pressure, c.practice);
    EXPECT_EQ(t.card_names(), c.cards);
    ASSERT_EQ(t.closing_lines().size(), c.lines);
    if (c.lines == 1) {
      EXPECT_EQ(t.closing_lines()[0], Localization::text("ENDLESS_GUIDE_PRACTICE"));
    } else {
      const std::string tank = Localization::text("ENDLESS_MOD_TANK") + ": " +
                               Localization::text("ENDLESS_MOD_TANK_DESC");
      EXPECT_EQ(t.closing_lines()[0], tank);
      // The buffer text depends on the clock mode and is only part of its line, hence the search
      // and not a comparison.
      const std::string buffer = Localization::text(
          c.continuous ? "ENDLESS_MOD_BUFFER_DESC_CONTINUOUS" : "ENDLESS_MOD_BUFFER_DESC");
      EXPECT_NE(t.closing_lines()[1].find(buffer), std::string::npos);
    }
    // Under fuel pressure the refill sentence carries two numbers, 7 and 10; without it a fixed
    // sentence is used. Either one follows the delivery text after a single space.
    const std::string refill =
        c.fuel_pressure
            ? text::fill(Localization::text("ENDLESS_GUIDE_REFILL"), {int64_t{7}, int64_t{10}})
            : Localization::text("ENDLESS_GUIDE_FULL_REFILL");
    EXPECT_EQ(t.card_detail("Delivery"),
              Localization::text("ENDLESS_GUIDE_DELIVERY") + " " + refill);
    t.queue_free();
    settle();
  }
}

TEST_F(Tips, RuleNumbersComeFromTheRun) {
  // The numbers are searched for as digits, so the checks hold in every language whatever the
  // wording around them.
  for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
    SCOPED_TRACE(locale);
    Localization::apply(locale);
    EndlessTips& classic = open(false, false, false);
    const std::string clock5 =
        text::fill(Localization::text("ENDLESS_GUIDE_CLOCK_DETAIL"), {int64_t{5}});
    EXPECT_EQ(classic.card_detail("Clock"), clock5);
    EXPECT_NE(classic.guide_text().find("24"), std::string::npos);
    EXPECT_NE(classic.guide_text().find("12"), std::string::npos);
    EXPECT_NE(classic.card_detail("Parcel").find("35"), std::string::npos);
    EXPECT_NE(classic.card_detail("Fuel").find("6"), std::string::npos);
    EXPECT_NE(classic.card_detail("Pothole").find("2"), std::string::npos);
    classic.queue_free();
    settle();
    EndlessTips& nonstop = open(true, false, false);
    // The clock card shows 2 in a continuous run, against 5 in the classic one above.
    EXPECT_EQ(nonstop.card_detail("Clock"),
              text::fill(Localization::text("ENDLESS_GUIDE_CLOCK_DETAIL"), {int64_t{2}}));
    EXPECT_EQ(nonstop.guide_text(),
              text::fill(Localization::text("ENDLESS_GUIDE_CONTINUOUS"), {int64_t{4}}));
    nonstop.queue_free();
    settle();
  }
  Localization::apply("pt_BR");
}

TEST_F(Tips, TheCardIsSixHundredSixtyWideOnWideScreensAndFillsNarrowOnes) {
  struct Case {
    float width;
    float margin;
  };
  // The margin is half of what 660 leaves over, but at least 4. A width of 1280 gives (1280 - 660)
  // / 2 = 310, 671 gives 5.5 and comes out as 6, and 661 gives 0.5 and is raised to 4. At 500
  // nothing is left over, so the card is 500 - 8 = 492 wide.
  for (Case c : {Case{700, 20}, Case{500, 4}, Case{1280, 310}, Case{661, 4}, Case{671, 6}}) {
    root->set_window_size({c.width, 800.0f});
    root->set_base_size({c.width, 800.0f});
    EndlessTips& t = open(false, false, true);
    EXPECT_FLOAT_EQ(t.side_margin(), c.margin) << c.width;
    Node* card = t.find_descendant("TipsCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(static_cast<ui::Control*>(card)->size().x, c.width - 2 * c.margin);
    t.queue_free();
    settle();
  }
}

TEST_F(Tips, EscapeClosesAndTheArrowKeysScroll) {
  root->set_window_size({412.0f, 500.0f});
  root->set_base_size({412.0f, 500.0f});
  EndlessTips& t = open(false, true, true);
  TouchScroll* scroll = t.scroll();
  ASSERT_NE(scroll, nullptr);
  // The range must exceed the 144 scrolled below, or the end of the content would cut the steps
  // short.
  EXPECT_GT(scroll->max_scroll().y, 200.0f);
  EXPECT_EQ(root->focus_owner(), t.close_button());
  press(Key::DOWN);
  // One arrow press moves 48, so the press and two repeats make 144, and one step up returns to
  // 96.
  EXPECT_FLOAT_EQ(scroll->scroll().y, 48.0f);
  press(Key::DOWN, true);  // held down: the repeats keep scrolling
  press(Key::DOWN, true);
  EXPECT_FLOAT_EQ(scroll->scroll().y, 144.0f);
  press(Key::UP);
  EXPECT_FLOAT_EQ(scroll->scroll().y, 96.0f);
  press(Key::PAGE_DOWN);
  // A page is the visible height less 35, but at least 50, and the move stops at the end of the
  // content.
  EXPECT_FLOAT_EQ(scroll->scroll().y,
                  std::min(scroll->max_scroll().y, 96.0f + std::max(50.0f, scroll->size().y - 35)));
  press(Key::TAB);
  EXPECT_EQ(root->focus_owner(), t.close_button());  // the focus stays on the close button
  EXPECT_EQ(closes, 0);
  // Escape only emits closed; the overlay stays in the tree until its owner removes it. That is
  // why Enter can still press the focused button and raise the count to 2.
  press(Key::ESCAPE);
  EXPECT_EQ(closes, 1);
  tree.push_input(InputEvent::key_event(Key::ENTER, true));  // presses the focused close button
  tree.push_input(InputEvent::key_event(Key::ENTER, false));
  EXPECT_EQ(closes, 2);
}

TEST_F(Tips, ACardWhoseModelIsMissingKeepsItsTexts) {
  // A package of the source tree alone lacks the generated kit models.
  const auto previous = package_roots();
  // Roots and cache are both process-wide. Without the clear, a model loaded by an earlier test
  // could still be served and the card would get its picture.
  set_package_roots({testing::source_dir()});
  ResourceCache::shared().clear();
  EndlessTips& t = open(false, false, true);
  Node* fuel = t.find_descendant("Fuel");
  ASSERT_NE(fuel, nullptr);
  EXPECT_EQ(fuel->find_descendant("ItemImage"), nullptr);
  EXPECT_EQ(t.card_detail("Fuel"),
            text::fill(Localization::text("ENDLESS_GUIDE_FUEL_DETAIL"), {int64_t{6}}));
  // The parcel and the pin are made, not loaded: they keep their pictures.
  EXPECT_NE(t.find_descendant("Parcel")->find_descendant("ItemImage"), nullptr);
  EXPECT_NE(t.find_descendant("Delivery")->find_descendant("ItemImage"), nullptr);
  // The old roots come back first and the cache is emptied after, so nothing remembered from the
  // reduced package reaches later tests.
  set_package_roots(previous);
  ResourceCache::shared().clear();
}

}  // namespace
}  // namespace velmor
