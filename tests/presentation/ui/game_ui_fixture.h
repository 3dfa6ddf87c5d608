#pragma once
// A game UI under a UI root on a 1280 x 800 window, no GPU: a fake device, a recording sound
// service, a temporary user data folder and the translation tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "support/test_support.h"

namespace velmor::testing {

// Every call of the screens' sound service, in order ("mode menu", "click", "cue stage_tip",
// "music 0.5"), and the volumes it holds.
class RecordingAudio : public GameUiAudio {
 public:
  std::vector<std::string> calls;
  double music = 0.72, effects = 0.82;

  void set_mode(const std::string& mode, const std::string&, const std::string&,
                long long) override {
    calls.push_back("mode " + mode);
  }
  void play_click() override { calls.push_back("click"); }
  void play_arrow() override { calls.push_back("arrow"); }
  void play_cue(const std::string& cue) override { calls.push_back("cue " + cue); }
  double get_music_volume() const override { return music; }
  double get_effects_volume() const override { return effects; }
  void set_music_volume(double v) override {
    music = v;
    calls.push_back("music " + std::to_string(v).substr(0, 4));
  }
  void set_effects_volume(double v) override {
    effects = v;
    calls.push_back("effects " + std::to_string(v).substr(0, 4));
  }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

// The game UI with its inner workings in reach, and stand-ins for the later links' screens
// that the base and the menu reach by name.
class GameUiProbe : public VelmorGameUI {
 public:
  using GameUiCore::_active_game_session;
  using GameUiCore::_add_button;
  using GameUiCore::_add_direction;
  using GameUiCore::_anchored_panel;
  using GameUiCore::_center_card;
  using GameUiCore::_clear_screen;
  using GameUiCore::_configure_responsive_scale;
  using GameUiCore::_fit_portrait_bar;
  using GameUiCore::_game_hud_nodes;
  using GameUiCore::_game_layout_signature;
  using GameUiCore::_on_layout_size_changed;
  using GameUiCore::_overlay_size;
  using GameUiCore::_side_hud_panel;
  using GameUiCore::_suspended_hud;
  using GameUiCore::_touch_scroll;
  using GameUiCore::_use_toy_theme;
  using GameUiCore::add_map_reset_button;
  using GameUiCore::map_reset_button;

  int pause_shown = 0, game_shown = 0, overlay_reflows = 0;

  void show_pause() override {
    ++pause_shown;
    screen = "pause";
    _clear_screen(Color(0.05f, 0.13f, 0.15f, 0.62f));
  }
  void show_game(VelmorSession& session, int level_index) override {
    ++game_shown;
    _active_game_session = &session;
    current_level_index = level_index;
    _game_layout_signature = _current_game_layout_signature();
    screen = "game";
    _clear_screen(Color(0, 0, 0, 0));
  }

 protected:
  void _reflow_visible_overlay() override {
    ++overlay_reflows;
    VelmorGameUI::_reflow_visible_overlay();
  }
};

class GameUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::set_user_data_dir_override(data.path());
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    ui_root = tree.root()->make_child<ui::UiRoot>();
    ui_root->set_window_size(ui::Vec2(1280, 800));
  }
  void TearDown() override {
    Localization::apply("pt_BR");
    files::set_user_data_dir_override({});
  }

  // Makes the game UI on the device as it is now and puts it in the tree.
  GameUiProbe& make_ui(bool with_audio = true) {
    auto made = std::make_unique<GameUiProbe>();
    made->set_device_queries(device);
    if (with_audio) made->set_audio(audio);
    ui = ui_root->add_child(std::move(made));
    return *ui;
  }
  // Makes the canvas this size, one logical pixel per window pixel, and builds every screen for
  // it from now on.
  void layout_at(ui::Vec2 size) {
    ui_root->set_base_size(size);
    ui_root->set_window_size(size);
    ui->set_layout_size_override(size);
    frame();
  }
  void frame(double delta = 0.02) {
    tree.process_frame(delta);
    ui_root->update_layout();
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(ui->find_descendant(name));
  }
  std::string shown(const std::string& name) const {
    auto* l = find<ui::Label>(name);
    if (l) return l->displayed_text();
    auto* b = find<ui::Button>(name);
    return b ? b->displayed_text() : "<missing " + name + ">";
  }
  // A tap on a control: press and release in its middle, in canvas (= window) pixels.
  void click(const ui::Control& c) {
    ui_root->update_layout();
    glm::vec2 at = ui_root->to_window(c.global_rect().center());
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
  }

  TempDir data;
  SceneTree tree;
  ui::UiRoot* ui_root = nullptr;
  FakeDeviceQueries device;
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  GameUiProbe* ui = nullptr;
};

}  // namespace velmor::testing
