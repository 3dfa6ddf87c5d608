#pragma once
// A stage for the endless screen's tests: a scene tree with a UI root of a chosen size, a
// recording sound service, a stand-in reinforcement picker, and helpers to press keys, click
// buttons and tap the map as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "domain/endless/endless_run.h"
#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/render/camera3d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "presentation/endless/endless_audio.h"
#include "presentation/endless/endless_board.h"
#include "presentation/endless/endless_map_area.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/endless/endless_reward_picker.h"
#include "presentation/ui/localization.h"
#include "support/test_support.h"

namespace velmor::testing {

// Every request, in order: "cue:NAME", "mode:MODE:PLAY_MODE", "arrow", "launch", "collision",
// "failed", "pickup:KIND", "engine:on" / "engine:off".
class RecordingAudio : public EndlessAudio {
 public:
  explicit RecordingAudio(std::vector<std::string>& log) : _log(log) {}
  void set_mode(const std::string& mode, const std::string&, const std::string& play_mode,
                long long) override {
    _log.push_back("mode:" + mode + ":" + play_mode);
  }
  void play_cue(const std::string& cue) override { _log.push_back("cue:" + cue); }
  void play_arrow() override { _log.push_back("arrow"); }
  void play_launch() override { _log.push_back("launch"); }
  void play_collision() override { _log.push_back("collision"); }
  void play_delivery_failed() override { _log.push_back("failed"); }
  void play_pickup(const std::string& kind) override { _log.push_back("pickup:" + kind); }
  void set_engine_active(bool active) override {
    _log.push_back(active ? "engine:on" : "engine:off");
  }
  bool can_prepare_stage() const override { return prepares; }
  Task<bool> prepare_stage_audio(std::string, std::string play_mode, long long) override {
    _log.push_back("prepare:" + play_mode);
    co_await next_frame();
    co_return true;
  }
  bool prepares = false;

 private:
  std::vector<std::string>& _log;
};

// Shows the offer's ids and chooses one when asked, while it is shown.
class FakePicker : public EndlessRewardPicker {
 public:
  FakePicker() : EndlessRewardPicker("FakePicker") {}
  void offer(const std::vector<std::string>& ids, int district, bool continuous) override {
    offered = ids;
    offered_district = district;
    offered_continuous = continuous;
  }
  void select_index(int index) override {
    if (!is_visible_in_tree() || index < 0 || index >= static_cast<int>(offered.size())) return;
    selected.emit(offered[static_cast<size_t>(index)]);
  }
  std::vector<std::string> offered;
  int offered_district = 0;
  bool offered_continuous = false;
};

class EndlessStage : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    set_user_args({});
    device.no_display = true;
    root->set_window_size({1280.0f, 800.0f});
    // Personal records of the test's own, never the player's.
    files::set_user_data_dir_override(data_dir.path());
  }
  void TearDown() override {
    set_user_args({});
    files::set_user_data_dir_override({});
  }

  // A fresh screen (not yet in the tree) with the recording audio and the fake picker.
  EndlessPilot& make_pilot() {
    auto made = std::make_unique<EndlessPilot>();
    made->configure_audio(std::make_unique<RecordingAudio>(sounds));
    made->set_device_queries(device);
    made->picker_factory = [] { return std::make_unique<FakePicker>(); };
    held = std::move(made);
    return *held;
  }
  // Configured for local play (or the route given) and added to the tree.
  EndlessPilot& open(const Json& route = Json::object(), bool continuous = false,
                     bool archived = false) {
    EndlessPilot& p = make_pilot();
    p.configure_route(nullptr, route, continuous, archived);
    return add();
  }
  EndlessPilot& open_ranked(const Json& ticket) {
    EndlessPilot& p = make_pilot();
    p.configure_ranked(ticket);
    return add();
  }
  EndlessPilot& add() {
    pilot = root->add_child(std::move(held));
    pilot->closed.connect_forever([this] {
      ++closes;
      closed_to_home = pilot->exit_to_home;  // the screen is freed on the next frame
    });
    frame();
    return *pilot;
  }
  void frame(double delta = 1.0 / 60.0) {
    root->update_layout();
    tree.process_frame(delta, delta);
    root->update_layout();
    tree.frame_drawn();
  }
  void frames(int n, double delta = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) frame(delta);
  }
  void resize(float w, float h) {
    root->set_window_size({w, h});
    frame();
  }
  void key(Key k) {
    tree.push_input(InputEvent::key_event(k, true));
    tree.push_input(InputEvent::key_event(k, false));
  }
  // A click in the middle of a visible button, through the UI's routing.
  void click(ui::Button* b) {
    ASSERT_NE(b, nullptr);
    root->update_layout();
    ASSERT_TRUE(b->is_visible_in_tree()) << b->name();
    glm::vec2 at = root->to_window(b->global_rect().center());
    tree.push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
  }
  // The window point of a point of the map area.
  glm::vec2 map_point(glm::vec2 local) {
    root->update_layout();
    return root->to_window(pilot->view().map->global_position() + local);
  }
  // Where a run cell is seen in the map area.
  glm::vec2 cell_in_map(const EndlessCell& cell) {
    EndlessBoard& b = pilot->board();
    glm::dvec3 p =
        EndlessFrames::world_point({static_cast<double>(cell.lane), static_cast<double>(cell.row)},
                                   b.render_origin(), b.horizontal());
    p.y = EndlessFrames::GRID_Y;
    return b.camera()->unproject_position(glm::vec3(p), b.view().viewport_size());
  }
  void tap_cell(const EndlessCell& cell) {
    glm::vec2 at = map_point(cell_in_map(cell));
    tree.push_input(InputEvent::touch(0, at, true));
    tree.push_input(InputEvent::touch(0, at, false));
  }
  // The screen step of the first move of the clean route from the van, in this run.
  glm::ivec2 clean_step(size_t index = 0) {
    const EndlessRun& run = pilot->run;
    const EndlessRoute& route = run.blocks.at(0).routes.front();
    return pilot->board().from_canonical(route[index + 1] - route[index]);
  }
  // Uneven frames, a long one among them, as a busy machine draws them.
  void uneven_frames(int n) {
    static const double deltas[] = {0.013, 0.021, 1.0 / 60.0, 0.034, 0.3, 0.009};
    for (int i = 0; i < n; ++i) frame(deltas[(_tick++) % 6]);
  }
  // A move toward the next cell of the path, by a key or by a tap on that cell.
  void move_to(const EndlessCell& cell, bool by_tap) {
    const EndlessCell step = cell - pilot->run.endpoint();
    if (by_tap) {
      tap_cell(cell);
    } else {
      const glm::ivec2 s = pilot->board().from_canonical(step);
      key(s.x < 0 ? Key::LEFT : s.x > 0 ? Key::RIGHT : s.y < 0 ? Key::UP : Key::DOWN);
    }
  }
  // The clean route of the block the next delivery is in, in run cells, from the plan's end.
  std::vector<EndlessCell> path_to_delivery() {
    const EndlessRun& run = pilot->run;
    const int64_t b = run.checkpoints;
    const EndlessBlock& block = run.blocks.at(b);
    std::vector<EndlessCell> path;
    for (const EndlessCell& c : block.routes.front())
      path.push_back({c.lane, static_cast<int>(c.row + 8 * b)});
    const EndlessCell end = run.endpoint();
    auto here = std::find(path.begin(), path.end(), end);
    if (here != path.end()) path.erase(path.begin(), here + 1);
    return path;
  }
  // Plans to the next delivery and drives there; false when the run ended on the way.
  bool deliver(bool continuous) {
    const int before = pilot->run.checkpoints;
    std::vector<EndlessCell> path = path_to_delivery();
    for (size_t i = 0; i < path.size(); ++i) {
      const size_t queued = pilot->run.commands.size();
      move_to(path[i], i % 2 == 1);
      if (pilot->run.commands.size() != queued + 1 && !(continuous && pilot->run.driving)) {
        ADD_FAILURE() << "move " << i << " refused";
        return false;
      }
      if (i == 0 && !continuous) {
        // A second thought: the move is taken back and made again.
        key(Key::BACKSPACE);
        move_to(path[i], false);
      }
    }
    if (!continuous) key(Key::SPACE);
    for (int i = 0; i < 2000 && pilot->state == "play" && pilot->run.checkpoints == before; ++i)
      uneven_frames(1);
    return pilot->state == "play" && pilot->run.checkpoints > before;
  }
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (const std::string& s : sounds)
      if (s.rfind("cue:", 0) == 0) out.push_back(s.substr(4));
    return out;
  }
  bool heard(const std::string& entry) const {
    return std::find(sounds.begin(), sounds.end(), entry) != sounds.end();
  }
  FakePicker* fake_picker() const { return dynamic_cast<FakePicker*>(pilot->picker()); }

  TempDir data_dir;
  SceneTree tree;
  ui::UiRoot* root = tree.root()->make_child<ui::UiRoot>();
  FakeDeviceQueries device;
  std::vector<std::string> sounds;
  std::unique_ptr<EndlessPilot> held;
  EndlessPilot* pilot = nullptr;
  int closes = 0;
  bool closed_to_home = false;
  int _tick = 0;
};

}  // namespace velmor::testing
