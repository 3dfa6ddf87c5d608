#pragma once
// The game UI under a UI root of 1280 x 800 (or another size), with no GPU: a fake desktop
// device, a sound service that records its calls and tip choices in a folder of the test's own.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/game_ui.h"
#include "support/test_support.h"

namespace velmor::testing {

class SoundLog : public GameUiAudio {
 public:
  std::vector<std::string> calls;
  void set_mode(const std::string& mode, const std::string& id, const std::string& play_mode,
                long long challenge) override {
    calls.push_back(
        "mode " + mode +
        (id.empty() ? "" : " " + id + " " + play_mode + " " + std::to_string(challenge)));
  }
  void play_click() override { calls.push_back("click"); }
  void play_arrow() override { calls.push_back("arrow"); }
  void play_cue(const std::string& cue) override { calls.push_back("cue " + cue); }
  double get_music_volume() const override { return 1; }
  double get_effects_volume() const override { return 1; }
  void set_music_volume(double) override {}
  void set_effects_volume(double) override {}
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }
};

// What the screens' links keep to themselves, in reach of the tests.
class MenuProbe : public VelmorGameUI {
 public:
  using GameUiPhaseTips::phase_tip_overlay;
  using GameUiPreview::_reflow_preview;
  using GameUiSelection::_reflow_selection;
};

class MenuScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { make_ui({1280, 800}); }

  void make_ui(ui::Vec2 size) {
    if (game) canvas->remove_child(game);
    if (!canvas) canvas = tree.root()->make_child<ui::UiRoot>();
    canvas->set_base_size(size);
    canvas->set_window_size(size);
    auto owned = std::make_unique<MenuProbe>();
    game = owned.get();
    game->set_device_queries(device);
    game->set_audio(sound);
    game->set_layout_size_override(size);
    game->phase_tip_prefs_path = dir / "phase_tips_hidden.cfg";
    canvas->add_child(std::move(owned));
    settle();
  }
  // Lays out and runs the end-of-frame work twice, as two frames would.
  void settle() {
    for (int i = 0; i < 2; ++i) {
      canvas->update_layout();
      tree.process_frame(0.016);
    }
    canvas->update_layout();
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(game->root->find_descendant(name));
  }
  ui::Button* button(const std::string& name) const { return find<ui::Button>(name); }
  std::string label_text(const std::string& name) const {
    auto* l = find<ui::Label>(name);
    return l ? l->displayed_text() : "<none: " + name + ">";
  }
  // The controls named `name` under `parent`, depth first.
  static void collect(Node& parent, const std::string& prefix, std::vector<ui::Control*>& out) {
    for (size_t i = 0; i < parent.child_count(); ++i) {
      Node* c = parent.child(i);
      if (c->name().rfind(prefix, 0) == 0)
        if (auto* control = dynamic_cast<ui::Control*>(c)) out.push_back(control);
      collect(*c, prefix, out);
    }
  }
  std::vector<ui::Control*> all(const std::string& prefix) const {
    std::vector<ui::Control*> out;
    collect(*game->root, prefix, out);
    return out;
  }
  // Only the controls named `prefix` followed by a number ("CampaignMap7").
  std::vector<ui::Control*> numbered(const std::string& prefix) const {
    std::vector<ui::Control*> out;
    for (ui::Control* c : all(prefix)) {
      const std::string& n = c->name();
      if (n.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(n[prefix.size()])))
        out.push_back(c);
    }
    return out;
  }

  TempDir dir;
  SceneTree tree;
  ui::UiRoot* canvas = nullptr;
  MenuProbe* game = nullptr;
  FakeDeviceQueries device;
  std::shared_ptr<SoundLog> sound = std::make_shared<SoundLog>();
};

}  // namespace velmor::testing
