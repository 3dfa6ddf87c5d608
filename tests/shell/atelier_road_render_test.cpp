// The atelier in the real game, as a player drives it with the mouse and the keyboard on the
// offscreen video driver: home → "CRIAR MAPA" → the editor; roads, a building, a fuel can, A and
// B moved, the map made taller, undone and redone, a name and fuel typed, a test drive won,
// the map saved, reopened from the list, exported through the game's own file picker and
// imported back. It checks the saved and exported files and that the imported map is the saved
// one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "domain/game_session.h"
#include "engine/core/files.h"
#include "engine/core/json_util.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "game_window_fixture.h"
#include "presentation/atelier/atelier_file_dialogs.h"
#include "presentation/atelier/editor_file_picker.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/ui/game_ui.h"
#include "shell/main.h"
#include "shell/main_game_scene.h"

namespace velmor::testing {
namespace {

namespace fs = std::filesystem;

Json read_json(const fs::path& path) {
  auto text = files::read_text(path, 8u << 20);
  if (!text) return Json();
  auto doc = json::parse(*text, {});
  return doc ? *doc : Json();
}

class AtelierRoadTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    const char* home = std::getenv("HOME");
    if (home) old_home = home;
    // The game's picker opens in the player's home folder.
    setenv("HOME", (data.path() / "home").c_str(), 1);
    fs::create_directories(data.path() / "home");
  }
  void TearDown() override {
    scene.reset();
    if (old_home.empty()) {
      unsetenv("HOME");
    } else {
      setenv("HOME", old_home.c_str(), 1);
    }
    GameWindowTest::TearDown();
  }
  void frame() {
    scene->tree().process_frame(1.0 / 60.0, 1.0 / 60.0);
    GlDevice& device = *platform.gl_device();
    device.bind_target(nullptr);
    std::string why;
    ASSERT_TRUE(scene->draw(device, platform.window_size_pixels(), &why)) << why;
    scene->tree().frame_drawn();
  }
  bool until(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  static ui::Control* find_in(Node& node, const std::string& name) {
    for (Node* child : node.children()) {
      if (auto* c = dynamic_cast<ui::Control*>(child); c && c->is_visible_in_tree()) {
        auto* b = dynamic_cast<ui::Button*>(c);
        if (c->name() == name || (b && b->text() == name)) return c;
      }
      if (ui::Control* found = find_in(*child, name)) return found;
    }
    return nullptr;
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) {
    scene->ui_root().update_layout();
    return dynamic_cast<T*>(find_in(scene->ui_root(), name));
  }
  void click_at(ui::Control& target) {
    // A player scrolls the control into view, then clicks its middle.
    for (Node* up = target.parent(); up; up = up->parent())
      if (auto* area = dynamic_cast<ui::ScrollContainer*>(up))
        area->ensure_control_visible(&target);
    scene->ui_root().update_layout();
    glm::vec2 at = scene->ui_root().to_window(target.global_rect().center());
    scene->tree().push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    scene->tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    scene->tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
    frame();
  }
  void click(const std::string& name) {
    for (int i = 0; i < 4; ++i) frame();
    ui::Control* target = find(name);
    ASSERT_TRUE(target) << name << " on screen \"" << scene->game_ui().screen << "\"";
    click_at(*target);
  }
  void key(Key k, KeyModifiers mods = {}) {
    scene->tree().push_input(InputEvent::key_event(k, true, mods));
    scene->tree().push_input(InputEvent::key_event(k, false, mods));
    frame();
  }
  void type_into(const std::string& field, const std::string& text) {
    click(field);
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    key(Key::A, ctrl);
    key(Key::BACKSPACE);
    InputEvent e;
    e.type = InputEventType::TEXT;
    e.text = text;
    scene->tree().push_input(e);
    frame();
  }
  // Opens the drop-down and walks to the item with the arrow keys, as a keyboard player would.
  void choose(const std::string& name, int index) {
    auto* list = find<ui::DropDown>(name);
    ASSERT_TRUE(list) << name;
    int from = std::max(0, list->selected());
    click_at(*list);
    for (int i = from; i != index; i += index > from ? 1 : -1)
      key(index > from ? Key::DOWN : Key::UP);
    key(Key::ENTER);
    ASSERT_EQ(list->selected(), index) << name;
  }
  void paint(int category, const std::string& tool, int row, int col) {
    choose("EditorCategoryPicker", category);
    click("EditorTile:" + tool);
    ASSERT_EQ(scene->game_ui().editor().active_editor_tool_id(), tool);
    click("EditorCell" + std::to_string(row) + "_" + std::to_string(col));
  }
  const Json& map() { return scene->main().atelier().editor_map(); }
  static bool has_cell(const Json& list, int r, int c) {
    for (const Json& entry : list) {
      const Json& at = entry.is_object() ? entry["at"] : entry;
      if (at == Json::array({r, c})) return true;
    }
    return false;
  }

  std::unique_ptr<GameScene> scene;
  std::string old_home;
};

TEST_F(AtelierRoadTest, AMapMadeSavedExportedAndImportedInTheRealGame) {
  GameSceneOptions options;
  options.silent = true;
  options.system_locale = "pt_BR";
  // No desktop chooser: the game's own picker answers.
  options.file_chooser_roads = [] { return std::vector<std::unique_ptr<FileChooserRoad>>{}; };
  scene = std::make_unique<GameScene>(platform, options);
  scene->start();
  ASSERT_TRUE(until([&] { return scene->home_drawn(); }));
  // The design-time sample board never shows in the game.
  if (Node* preview = scene->board().find_child(VelmorBoardView::EDITOR_PREVIEW_NODE)) {
    auto* spatial = dynamic_cast<Node3D*>(preview);
    ASSERT_TRUE(spatial);
    EXPECT_FALSE(spatial->is_visible_in_tree());
  }

  click("HomeAtelier");
  ASSERT_TRUE(until([&] { return scene->game_ui().screen == "editor"; }));
  ASSERT_EQ(json::get_int(map(), "rows"), 5);

  paint(0, "road", 2, 2);  // the farm in the middle gives way to road
  EXPECT_FALSE(has_cell(map()["walls"], 2, 2));
  paint(1, "building", 2, 4);
  EXPECT_TRUE(has_cell(map()["walls"], 2, 4));
  paint(4, "pickup:fuel", 3, 2);
  EXPECT_TRUE(has_cell(map()["pickups"], 3, 2));
  paint(5, "start", 4, 1);
  click("EditorTile:goal");
  click("EditorCell0_1");
  EXPECT_EQ(map()["start"], Json::array({4, 1}));
  EXPECT_EQ(map()["goal"], Json::array({0, 1}));
  // The board preview shows what the editor holds.
  EXPECT_EQ(scene->board().state().level["start"], Json::array({4, 1}));

  click("EditorTab1");
  click("EditorRowsInputPlus");
  click("EditorApplySize");
  EXPECT_EQ(json::get_int(map(), "rows"), 6);
  KeyModifiers ctrl;
  ctrl.ctrl = true;
  key(Key::Z, ctrl);
  EXPECT_EQ(json::get_int(map(), "rows"), 5);
  KeyModifiers ctrl_shift = ctrl;
  ctrl_shift.shift = true;
  key(Key::Z, ctrl_shift);
  EXPECT_EQ(json::get_int(map(), "rows"), 6);
  EXPECT_EQ(scene->game_ui().editor().editor_grid_buttons().size(), 30u);

  type_into("EditorNameInput", "Porto Velmor");
  type_into("EditorFuelInputValue", "40");
  type_into("EditorFuelValueInputValue", "8");
  click("EditorTab1");

  // The test drive: straight up column B from A to the destination.
  click("EditorPlay");
  ASSERT_TRUE(until([&] { return scene->game_ui().screen == "game"; }));
  ASSERT_TRUE(scene->main().session());
  EXPECT_EQ(json::get_text(scene->main().session()->level(), "name"), "Porto Velmor");
  EXPECT_EQ(scene->main().session()->fuel(), 10);
  for (int i = 0; i < 30; ++i) frame();
  for (int i = 0; i < 4; ++i) key(Key::UP);
  key(Key::SPACE);
  ASSERT_TRUE(until([&] { return scene->game_ui().screen == "result"; }, 1500));
  EXPECT_EQ(scene->main().session()->phase(), SessionPhase::WON);
  EXPECT_FALSE(fs::exists(data.path() / "progress.json"));
  click("ESCOLHER MAPA");
  for (int i = 0; i < 10 && scene->game_ui().screen != "editor"; ++i) frame();
  ASSERT_EQ(scene->game_ui().screen, "editor");
  // The test drive's log names the mode it played.
  ASSERT_FALSE(scene->main().attempt().session_logger().entries().empty());
  EXPECT_EQ(json::get_text(scene->main().attempt().session_logger().entries()[0], "mode"),
            "classic");

  click("EditorSave");
  const fs::path saved_path = data.path() / "custom_maps" / "porto_velmor.json";
  ASSERT_TRUE(fs::exists(saved_path));
  Json saved = read_json(saved_path);
  EXPECT_EQ(saved["name"], "Porto Velmor");
  EXPECT_EQ(saved["rows"], 6);
  EXPECT_EQ(saved["cols"], 5);
  EXPECT_EQ(saved["initial_fuel"], 10);
  EXPECT_EQ(saved["fuel_value"], 2);
  EXPECT_EQ(saved["start"], Json::array({4, 1}));
  EXPECT_EQ(saved["goal"], Json::array({0, 1}));
  EXPECT_TRUE(has_cell(saved["walls"], 2, 4));
  EXPECT_TRUE(has_cell(saved["pickups"], 3, 2));
  EXPECT_EQ(saved["route"].size(), 5u);

  click("EditorTab1");
  click("EditorNewMap");
  EXPECT_NE(json::get_text(map(), "name"), "Porto Velmor");
  click("EditorOpenMap");  // the list's only name
  EXPECT_EQ(json::get_text(map(), "name"), "Porto Velmor");

  click("EditorTab2");
  click("EditorExport");
  ASSERT_NE(scene->file_dialogs().picker(), nullptr);
  EXPECT_EQ(scene->file_dialogs().road_in_use(), "picker");
  type_into("FilePickerName", "porto_export");
  click("FilePickerTake");
  EXPECT_EQ(scene->file_dialogs().picker(), nullptr);
  const fs::path exported_path = data.path() / "home" / "porto_export.json";
  ASSERT_TRUE(fs::exists(exported_path));
  Json exported = read_json(exported_path);
  EXPECT_EQ(exported["schema_version"], 1);
  EXPECT_EQ(exported["route"], saved["route"]);
  EXPECT_EQ(exported["name"], "Porto Velmor");

  // Exporting again onto the same file asks first; keeping it writes nothing.
  click("EditorExport");
  type_into("FilePickerName", "porto_export.json");
  click("FilePickerTake");
  ASSERT_NE(scene->file_dialogs().picker(), nullptr);
  EXPECT_TRUE(scene->file_dialogs().picker()->asking_overwrite());
  click("FilePickerKeep");
  click("FilePickerCancel");
  EXPECT_EQ(scene->file_dialogs().picker(), nullptr);

  click("EditorTab1");
  click("EditorNewMap");
  EXPECT_NE(json::get_text(map(), "name"), "Porto Velmor");
  click("EditorTab2");
  click("EditorImport");
  ASSERT_NE(scene->file_dialogs().picker(), nullptr);
  bool chose = false;
  for (Node* n = find("FilePickerList"); n && !chose;) {
    for (Node* child : n->children()) {
      auto* b = dynamic_cast<ui::Button*>(child);
      if (b && b->text() == "porto_export.json") {
        click_at(*b);
        chose = true;
        break;
      }
    }
    break;
  }
  ASSERT_TRUE(chose);
  frame();
  click("FilePickerTake");
  ASSERT_EQ(scene->file_dialogs().picker(), nullptr);

  // The imported map is the saved one (as the import marks every map: a development map).
  Json imported = map();
  Json expected = saved;
  for (Json* m : {&imported, &expected}) {
    m->erase("schema_version");
    m->erase("development_status");
  }
  EXPECT_EQ(imported, expected);
}

}  // namespace
}  // namespace velmor::testing
