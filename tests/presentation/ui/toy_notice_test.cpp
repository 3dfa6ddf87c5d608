// The notice popup: its size on hosts large and small, the action that waits for set_content,
// closing by key with the focus given back, and refitting when the host changes size.
#include "presentation/ui/toy_notice.h"

#include <gtest/gtest.h>

#include "engine/ui/style_box_flat.h"
#include "game_ui_fixture.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {
namespace {

using velmor::testing::GameUiTest;
using namespace velmor::ui;

TEST(ToyNoticeSize, WidthAndHeightFollowTheHost) {
  struct Case {
    Vec2 host;
    float text;
    Vec2 size;
    float labels;
  };
  for (const Case& k : {Case{{1280, 720}, 74, {420, 185}, 384},  // a 30 px title, two 22 px lines
                        Case{{300, 720}, 74, {272, 185}, 236}, Case{{100, 720}, 74, {120, 185}, 84},
                        Case{{1280, 720}, 20, {420, 144}, 384},     // short texts: the floor
                        Case{{1280, 140}, 74, {420, 128}, 384}}) {  // a low host: below it
    EXPECT_EQ(ToyNotice::fit_size(k.host, k.text), k.size) << k.host.x << "x" << k.host.y;
    EXPECT_FLOAT_EQ(ToyNotice::label_width(k.host.x), k.labels) << k.host.x;
  }
}

class ToyNoticeTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
    before = ui->root->add_child(Toy::button("VOLTAR"));
    before->set_focus_mode(FocusMode::ALL);
    before->grab_focus();
    frame();
  }
  Color fill_of(Button& b) {
    auto* box = dynamic_cast<StyleBoxFlat*>(b.theme_stylebox("normal").get());
    return box ? box->bg_color : Color();
  }
  Button* before = nullptr;
};

TEST_F(ToyNoticeTest, TheActionWaitsForSetContentAndTheCloseButtonGivesWay) {
  ToyNotice* plain = ToyNotice::open_in(*ui, "Plain", "Ateliê fechado", "Termine a campanha.");
  EXPECT_EQ(fill_of(*plain->close_button), Toy::TERRACOTTA) << "alone it is the primary button";
  plain->dismiss();

  ToyNotice* notice = ToyNotice::open_in(*ui, "Update", "Atualização", "Verificando…", "Baixar");
  frame();
  EXPECT_EQ(fill_of(*notice->close_button), Toy::CREAM_DEEP);
  EXPECT_FALSE(notice->action_button->is_visible());
  EXPECT_EQ(notice->heading->name(), "NoticeTitle");
  EXPECT_EQ(notice->body->name(), "NoticeBody");
  notice->set_content("Versão 2.0.1 disponível.", true);
  frame();
  EXPECT_TRUE(notice->action_button->is_visible());
  EXPECT_EQ(notice->body->text(), "Versão 2.0.1 disponível.");
  // The card is as the rule says for the labels' lines, and the labels wrap at its width.
  Vec2 expected = notice->preferred_size();
  EXPECT_EQ(notice->size(), expected);
  EXPECT_FLOAT_EQ(notice->body->size().x, ToyNotice::label_width(1280));
  EXPECT_GE(expected.y, 144);
}

TEST_F(ToyNoticeTest, EscapeClosesItAndTheFocusComesBack) {
  int hidden = 0;
  ToyNotice* notice = ToyNotice::open_in(*ui, "Notice", "Ateliê", "Ainda não.");
  notice->hidden_for_good.connect_forever([&] { ++hidden; });
  NodeRef<ToyNotice> ref(notice);
  frame();
  EXPECT_TRUE(notice->close_button->has_focus());
  // Clicks outside the card reach nothing below it.
  int pressed = 0;
  before->pressed.connect_forever([&] { ++pressed; });
  click(*before);
  EXPECT_EQ(pressed, 0);

  tree.push_input(InputEvent::key_event(Key::ESCAPE, true));
  tree.push_input(InputEvent::key_event(Key::ESCAPE, false));
  EXPECT_FALSE(notice->is_visible());
  notice->dismiss();  // a second clean-up does nothing
  frame();
  EXPECT_FALSE(ref) << "freed at the end of the frame";
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(before->has_focus());
}

TEST_F(ToyNoticeTest, AResizedHostRefitsAndCentresIt) {
  ToyNotice* notice = ToyNotice::open_in(*ui, "Notice", "Ateliê", "Ainda não.");
  frame();
  EXPECT_NEAR(notice->global_rect().center().x, 640, 1);
  EXPECT_NEAR(notice->global_rect().center().y, 400, 1);
  layout_at({360, 640});
  EXPECT_FLOAT_EQ(notice->size().x, 332);
  EXPECT_NEAR(notice->global_rect().center().x, 180, 1);
  EXPECT_NEAR(notice->global_rect().center().y, 320, 1);
}

}  // namespace
}  // namespace velmor
