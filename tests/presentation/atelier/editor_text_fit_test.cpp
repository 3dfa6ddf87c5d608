// The atelier's editor screen keeps every caption whole and its panels inside the window, in
// each language, on phones, on short desktop windows and on a full desktop.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"
#include "presentation/atelier/editor_fit_button.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_fixture.h"

namespace velmor::testing {
namespace {

Json cell(int r, int c) { return Json::array({r, c}); }

Json board() {
  return {{"name", "Porto"},
          {"rows", 5},
          {"cols", 5},
          {"theme", "village"},
          {"start", cell(4, 0)},
          {"goal", cell(0, 0)},
          {"checkpoints", Json::array()},
          {"route", Json::array()},
          {"walls", Json::array()},
          {"initial_fuel", 5},
          {"fuel_value", 1},
          {"seconds", 90}};
}

// Every visible button whose caption does not fit its width (text, side margins and all) or
// that reaches past the window's sides (outside a scrolling area, which shows the rest on a
// drag), described for the failure message.
void collect_clipped(const Node& node, float window_width, std::vector<std::string>& out,
                     bool scrolled = false) {
  for (Node* child : node.children()) {
    auto* control = dynamic_cast<ui::Control*>(child);
    if (control && !control->is_visible_in_tree()) continue;
    if (auto* b = dynamic_cast<ui::Button*>(child); b && !b->displayed_text().empty()) {
      ui::FontRef font = b->theme_font();
      ui::StyleBoxRef box = b->theme_stylebox("normal");
      float text = font ? font->string_width(b->displayed_text(), b->theme_font_size()) : 0;
      const float margins = box ? box->minimum_size().x : 0;
      const ui::Rect2 r = b->global_rect();
      auto* fit = dynamic_cast<EditorFitButton*>(b);
      if (fit && fit->wrapped()) {
        // Whole lines, each inside the button, and the button tall enough for them.
        ui::TextLayoutParams p;
        p.font = font.get();
        p.size = b->theme_font_size();
        p.width = r.size.x - margins;
        p.wrap = ui::AutowrapMode::WORD_SMART;
        ui::TextLayout lines;
        lines.build(p, b->displayed_text());
        const float frame = box ? box->minimum_size().y : 0;
        text = lines.line_count() <= EditorFitButton::MAX_LINES &&
                       lines.size().y + frame <= r.size.y + 0.5f
                   ? lines.max_line_width()
                   : 1e9f;
      }
      const bool outside = !scrolled && (r.left() < -0.5f || r.right() > window_width + 0.5f);
      if (text + margins > r.size.x + 0.5f || outside)
        out.push_back(b->name() + " \"" + b->displayed_text() + "\" " +
                      std::to_string(text + margins) + " in " + std::to_string(r.size.x) +
                      " at x " + std::to_string(r.left()));
    }
    collect_clipped(*child, window_width, out,
                    scrolled || dynamic_cast<ui::ScrollContainer*>(child) != nullptr);
  }
}

// Every visible control under `node` that reaches past the right edge `right`. The drawer's
// sections scroll up and down only, so nothing in them may stick out sideways; what an area
// scrolling sideways holds (the board grid) is left to it.
void collect_wider(const Node& node, float right, std::vector<std::string>& out) {
  for (Node* child : node.children()) {
    auto* control = dynamic_cast<ui::Control*>(child);
    if (!control || !control->is_visible_in_tree()) continue;
    const ui::Rect2 r = control->global_rect();
    if (r.right() > right + 0.5f)
      out.push_back(control->name() + " ends at " + std::to_string(r.right()) + " (min " +
                    std::to_string(control->combined_minimum_size().x) + ")");
    auto* scroll = dynamic_cast<ui::ScrollContainer*>(child);
    if (scroll && scroll->horizontal_scroll_mode() != ui::ScrollMode::DISABLED) continue;
    collect_wider(*child, right, out);
  }
}

class EditorTextFit : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    make_ui();
  }
  GameUiEditor& editor() { return ui->editor(); }
  void open_editor() {
    ui->show_menu();
    ui->show_map_editor(board(), {"Porto"}, "");
    // The publish and organise buttons show as they do for a developer.
    editor().set_editor_campaign_publish([](const Json&, bool) {}, false, [](const std::string&) {},
                                         "Porto oficial");
    editor().set_editor_campaign_organizer([](const Json&) {});
    frame();
  }
  // Opens each drawer section in turn and checks every caption and the panels' places.
  void check_sections(const std::string& locale, ui::Vec2 size) {
    for (int tab : {GameUiEditor::TAB_EDIT, GameUiEditor::TAB_MAPS, GameUiEditor::TAB_FILES}) {
      editor()._select_editor_section(tab);
      frame();
      frame();
      std::ostringstream where;
      where << locale << " " << size.x << "x" << size.y << " section " << tab;
      SCOPED_TRACE(where.str());
      std::vector<std::string> clipped;
      collect_clipped(*ui, size.x, clipped);
      for (const std::string& c : clipped) ADD_FAILURE() << c;

      // The top bar (desktop) or header (mobile) never runs into the panels under it.
      ui::Control* bar = find(editor().editor_mobile_layout() ? "EditorHeader" : "EditorTopBar");
      ASSERT_NE(bar, nullptr);
      const ui::Rect2 top = bar->global_rect();
      EXPECT_LE(top.right(), size.x + 0.5f);
      EXPECT_LE(top.bottom(), size.y + 0.5f);
      for (const char* name : {"EditorDrawer", "EditorBoardPanel"}) {
        ui::Control* panel = find(name);
        ASSERT_NE(panel, nullptr) << name;
        const ui::Rect2 r = panel->global_rect();
        EXPECT_FALSE(top.intersects(r))
            << name << " at y " << r.top() << " under a bar ending at " << top.bottom();
        EXPECT_LE(r.bottom(), size.y + 0.5f) << name;
        std::vector<std::string> wider;
        collect_wider(*panel, r.right(), wider);
        for (const std::string& w : wider) ADD_FAILURE() << name << ": " << w;
      }
    }
  }
};

TEST_F(EditorTextFit, EveryCaptionFitsAndThePanelsStayApartInEveryLanguageAndWindow) {
  const ui::Vec2 sizes[] = {{390, 844}, {360, 640},  {844, 390},
                            {800, 500}, {1024, 600}, {1280, 800}};
  for (const char* locale : {"pt_BR", "en", "es_ES", "fr_FR"}) {
    Localization::apply(locale);
    for (ui::Vec2 size : sizes) {
      layout_at(size);
      open_editor();
      check_sections(locale, size);
    }
  }
}

TEST_F(EditorTextFit, ResizingADesktopWindowRefitsTheTopBarWithoutARebuild) {
  // Desktop to desktop keeps the built screen: the bar turns compact on short windows and back.
  Localization::apply("fr_FR");
  layout_at({1280, 800});
  open_editor();
  ui::Control* bar = find("EditorTopBar");
  const float tall = find("EditorSave")->size().y;
  for (ui::Vec2 size : {ui::Vec2(844, 390), ui::Vec2(1024, 600), ui::Vec2(800, 500),
                        ui::Vec2(1280, 800), ui::Vec2(844, 390)}) {
    layout_at(size);
    frame();
    ASSERT_EQ(find("EditorTopBar"), bar);
    check_sections("fr_FR", size);
  }
  EXPECT_LT(find("EditorSave")->size().y, tall);  // compact again at 844 x 390
}

}  // namespace
}  // namespace velmor::testing
