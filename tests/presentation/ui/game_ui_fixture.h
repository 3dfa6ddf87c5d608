#pragma once
// A game UI under a UI root on a 1280 x 800 window, no GPU: a fake device, a recording sound
// service, a temporary user data folder and the translation tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "support/test_support.h"

namespace velmor::testing {

// The packaged campaign's level records, empty when the package has none.
inline Json campaign_levels() {
  auto path = find_packaged_file(VelmorLevelCatalog::PACKAGED_PATH);
  if (!path) return Json::array();
  auto text = files::read_text(*path, 32u << 20);
  auto doc = text ? json::parse(*text, json::ParseLimits{32u << 20, 64}) : std::nullopt;
  return doc ? json::get_array(*doc, "levels") : Json::array();
}

// Every call of the screens' sound service, in order ("mode menu", "click", "cue stage_tip",
// "music 0.5"), and the volumes it holds.
class RecordingAudio : public ScreenSounds {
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

// The game UI with its inner workings in reach: the shared context's builders, layout and
// screen switch, and the play part's HUD controls, under the names the screens use.
class GameUiProbe : public VelmorGameUI {
 public:
  VelmorSession*& _active_game_session = context()._active_game_session;
  ui::Vec2& _overlay_size = context()._overlay_size;
  std::vector<NodeRef<ui::Control>>& _game_hud_nodes = gameplay().hud_controls().root_nodes;
  std::vector<std::pair<NodeRef<ui::Control>, bool>>& _suspended_hud =
      gameplay().hud_controls().suspended;
  std::map<std::string, ui::Label*>& header_labels = gameplay().hud_controls().header_labels;
  ui::Button*& go_button = gameplay().hud_controls().go_button;
  ui::HBoxContainer*& queue_chips_row = gameplay().hud_controls().queue_chips_row;

  ui::Button* _add_button(ui::Control& parent, const std::string& text,
                          std::function<void()> callback, bool primary) {
    return context()._add_button(parent, text, std::move(callback), primary);
  }
  void _add_direction(ui::Control& parent, const std::string& symbol, GridCell delta) {
    context()._add_direction(parent, symbol, delta);
  }
  ui::PanelContainer* _anchored_panel(ui::Vec2 from, ui::Vec2 to, Color fill, float margin) {
    return context()._anchored_panel(from, to, fill, margin);
  }
  ui::PanelContainer* _center_card(float width) { return context()._center_card(width); }
  void _clear_screen(Color overlay) { context()._clear_screen(overlay); }
  void _configure_responsive_scale() { context()._configure_responsive_scale(); }
  void _fit_portrait_bar(ui::Control& panel, bool lower) {
    context()._fit_portrait_bar(panel, lower);
  }
  void _on_layout_size_changed() { context()._on_layout_size_changed(); }
  void add_map_reset_button(ui::Control& header) { context().add_map_reset_button(header); }
  ui::Button* map_reset_button() { return context().map_reset_button(); }
};

class GameUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::set_user_data_dir_override(data.path());
    // The packaged tables, loaded for this test when the service holds none (a test before it
    // may have cleared it), and let go again afterwards so the next test finds what it left.
    if (!ui::translation_server().find("en", "JOGAR")) {
      ui::translation_server().clear();
      loaded_tables = true;
      ASSERT_GT(Localization::load_tables(), 0);
    }
    Localization::apply("pt_BR");
    ui_root = tree.root()->make_child<ui::UiRoot>();
    ui_root->set_window_size(ui::Vec2(1280, 800));
  }
  void TearDown() override {
    Localization::apply("pt_BR");
    if (loaded_tables) ui::translation_server().clear();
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
  bool loaded_tables = false;
  SceneTree tree;
  ui::UiRoot* ui_root = nullptr;
  FakeDeviceQueries device;
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  GameUiProbe* ui = nullptr;
};

}  // namespace velmor::testing
