// The real game, start to result, on the offscreen video driver (it needs a GL context, so it
// runs with the render tests): home → atlas → the first campaign map → its packaged winning
// moves, typed as arrow keys → IR → the result card. The input goes through the scene tree and
// the UI root as a player's would. It checks the proof events, the play log, progress.json, and
// that the game's own verifier, run as the real executable, gives the recorded proof the score
// and stars the result card shows (and so does the verifier's own executable).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "domain/game_session.h"
#include "engine/core/files.h"
#include "engine/core/json_util.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/gl_device.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game_window_fixture.h"
#include "presentation/ui/game_ui.h"
#include "presentation/ui/localization.h"
#include "shell/main.h"
#include "shell/main_game_scene.h"
#include "shell/main_offline_roads.h"
#include "support/test_support.h"

namespace velmor::testing {
namespace {

// The controller's online roads as they answer when the score of an ordinary map attempt has
// been reserved with the server: the attempt then records its proof events.
class ScoredRoads : public MainOfflineRoads {
 public:
  using MainOfflineRoads::MainOfflineRoads;
  bool _reserve_ordinary_score_attempt(const std::string& board_key, int64_t) override {
    reserved = board_key;
    return true;
  }
  std::string reserved;
};

Json read_json(const std::filesystem::path& path) {
  auto text = files::read_text(path, 8u << 20);
  if (!text) return Json();
  auto doc = json::parse(*text, {});
  return doc ? *doc : Json();
}

class PlaythroughTest : public GameWindowTest {
 protected:
  void TearDown() override {
    scene.reset();
    set_user_args({});
    GameWindowTest::TearDown();
  }

  void frame(double delta = 1.0 / 60.0) {
    scene->tree().process_frame(delta, delta);
    GlDevice& device = *platform.gl_device();
    device.bind_target(nullptr);
    std::string why;
    ASSERT_TRUE(scene->draw(device, platform.window_size_pixels(), &why)) << why;
    scene->tree().frame_drawn();
  }
  // Frames until `done`; `delta` longer than a drawn frame's lets the clock run quicker
  // (the session's ticks stay whole ticks of its fixed step).
  bool until(const std::function<bool()>& done, int limit = 900, double delta = 1.0 / 60.0) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame(delta);
    }
    std::fprintf(stderr, "gave up on screen \"%s\"\n", scene->game_ui().screen.c_str());
    return done();
  }
  bool until_screen(const std::string& name) {
    return until([&] { return scene->game_ui().screen == name; });
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(scene->game_ui().find_descendant(name));
  }
  // A click in the middle of a control, as the window would report it.
  void click(const std::string& name) {
    // The screen settles first (its fade, deferred fits), as it would before a player's tap.
    for (int i = 0; i < 8; ++i) frame();
    scene->ui_root().update_layout();
    auto* target = find(name);
    ASSERT_TRUE(target) << name << " on screen \"" << scene->game_ui().screen << "\"";
    glm::vec2 at = scene->ui_root().to_window(target->global_rect().center());
    scene->tree().push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    scene->tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    scene->tree().push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
    frame();
  }
  void key(Key k) {
    scene->tree().push_input(InputEvent::key_event(k, true));
    scene->tree().push_input(InputEvent::key_event(k, false));
    frame();
  }

  std::unique_ptr<GameScene> scene;
};

TEST_F(PlaythroughTest, FirstCampaignMapFromHomeToTheResultCard) {
  GameSceneOptions options;
  options.silent = true;
  options.system_locale = "pt_BR";
  ScoredRoads* roads = nullptr;
  options.make_main = [&roads] {
    return std::make_unique<Main>(platform_file_dialogs(),
                                  [&roads](MainServices& services, ShellRoadsHost& host) {
                                    auto made = std::make_unique<ScoredRoads>(services, host);
                                    roads = made.get();
                                    return made;
                                  });
  };
  set_user_args({"--loading-diagnostics"});
  scene = std::make_unique<GameScene>(platform, options);
  std::ostringstream diagnostics;
  scene->main().set_loading_output(&diagnostics);
  scene->start();
  ASSERT_TRUE(until([&] { return scene->home_drawn(); }));

  ASSERT_FALSE(scene->main().levels().empty());
  const Json first = scene->main().levels()[0];
  const std::string id = json::get_text(first, "id");
  const Json solution = read_json(std::filesystem::path(VELMOR_SOURCE_DIR) /
                                  "tests/fixtures/solutions" / (id + ".json"));
  ASSERT_TRUE(solution.is_object()) << id;

  click("HomePlay");
  ASSERT_TRUE(until_screen("modes"));
  click("ModeCard_classic");
  ASSERT_TRUE(until_screen("selection"));
  ASSERT_TRUE(until([&] { return find("CampaignPlay") != nullptr; }));
  click("CampaignPlay");
  ASSERT_TRUE(until_screen("preview"));
  // The first map opens with its tips; they are closed as a player would, and the plan button
  // waits for the board behind the briefing.
  ASSERT_TRUE(until([&] {
    if (scene->game_ui().phase_tip_overlay_open()) {
      if (auto* close = find("PhaseTipClose"); close && close->is_visible_in_tree()) {
        click("PhaseTipClose");
      }
      return false;
    }
    auto* plan = find<ui::Button>("PreviewPlan");
    return plan && plan->is_visible_in_tree() && !plan->disabled();
  }));
  EXPECT_EQ(diagnostics.str().rfind("[Velmor loading] {", 0), 0u) << diagnostics.str();
  click("PreviewPlan");
  ASSERT_TRUE(until_screen("game"));
  ASSERT_TRUE(scene->main().session());
  EXPECT_EQ(roads->reserved, "map:" + id);

  // The solution's moves and orders as keys. The clock runs while the player plans, so each
  // group of inputs the solution gives one tick is typed within one frame, the first group as
  // soon as the play screen shows and every later one as many ticks after it as in the
  // solution.
  const std::map<std::pair<int, int>, Key> arrows = {
      {{-1, 0}, Key::UP}, {{1, 0}, Key::DOWN}, {{0, -1}, Key::LEFT}, {{0, 1}, Key::RIGHT}};
  const Json& inputs = json::get_array(solution, "events");
  const int64_t offset = scene->main().session()->sim_tick();
  Json expected = Json::array();
  for (size_t i = 0; i < inputs.size();) {
    const int64_t tick = json::to_int(inputs[i][0], 0);
    if (json::to_int(inputs[i][1], -1) == 4) break;  // the win, recorded by the game itself
    ASSERT_TRUE(until([&] { return scene->main().session()->sim_tick() >= tick + offset; }, 900,
                      1.0 / 60.0));
    ASSERT_EQ(scene->main().session()->sim_tick(), tick + offset) << "the van went past the plan";
    for (; i < inputs.size() && json::to_int(inputs[i][0], 0) == tick; ++i) {
      const Json& event = inputs[i];
      const int64_t op = json::to_int(event[1], -1);
      ASSERT_TRUE(op == 0 || op == 3) << event.dump();
      Key k = op == 3 ? Key::ENTER
                      : arrows.at({static_cast<int>(json::to_int(event[2], 0)),
                                   static_cast<int>(json::to_int(event[3], 0))});
      scene->tree().push_input(InputEvent::key_event(k, true));
      scene->tree().push_input(InputEvent::key_event(k, false));
      Json moved = event;
      moved[0] = tick + offset;
      expected.push_back(moved);
    }
    frame();
  }
  ASSERT_TRUE(until([&] { return scene->game_ui().screen == "result"; }, 900, 0.1));

  // The proof: every input at its tick, the win last.
  Json events = scene->main().ranked_map_events();
  ASSERT_GE(events.size(), 2u);
  Json inputs_recorded = events;
  inputs_recorded.erase(inputs_recorded.size() - 1);
  EXPECT_EQ(inputs_recorded, expected);
  EXPECT_EQ(json::to_int(events.back()[1], -1), 4);
  EXPECT_EQ(events.back().size(), 2u);

  // The play log of the attempt.
  const Json& log = scene->main().attempt().session_logger().entries();
  auto count = [&](const std::string& name) {
    int n = 0;
    for (const Json& e : log) n += json::get_text(e, "event") == name;
    return n;
  };
  EXPECT_EQ(count("session_started"), 1);
  EXPECT_GE(count("order_executed"), 1);
  EXPECT_EQ(count("session_finished"), 1);
  ASSERT_FALSE(scene->main().attempt().session_logger().current_path().empty());

  // The win is kept in progress.json.
  Json progress = read_json(data.path() / "progress.json");
  ASSERT_TRUE(progress.is_object());
  const int64_t shown_score = scene->main().session()->official_score();
  const int64_t shown_stars =
      json::get_int(VelmorSession::evaluate_stars(scene->main().session()), "stars", 0);
  EXPECT_EQ(json::get_int(progress["best_scores"], id, -1), shown_score);
  EXPECT_EQ(json::get_int(progress["best_stars"], id, -1), shown_stars);
  EXPECT_EQ(json::get_array(progress, "completed"), Json::array({id}));
  EXPECT_EQ(json::get_int(progress["mode_stats"]["classic"]["best_scores"], id, -1), shown_score);

  // The result card shows that score, and the verifier agrees with it.
  auto* score_label = find<ui::Label>("ResultScoreValue");
  ASSERT_TRUE(score_label);
  EXPECT_NE(score_label->displayed_text().find(std::to_string(shown_score)), std::string::npos)
      << score_label->displayed_text();
  std::filesystem::path proof = data.path() / "proof.json";
  ASSERT_TRUE(files::atomic_write_text(
      proof, json::write_pretty(Json{{"board", "map:" + id}, {"events", events}})));
  // The game executable's headless mode and the verifier's own executable give the same verdict.
  for (const char* verifier : {"/bin/velmor --headless --main", "/bin/velmor-verify"}) {
    SCOPED_TRACE(verifier);
    std::string command =
        std::string(VELMOR_BINARY_DIR) + verifier + " verify_map -- " + proof.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pclose(pipe), 0) << out;
    const std::string mark = "VELMOR_VERIFIED ";
    ASSERT_EQ(out.rfind(mark, 0), 0u) << out;
    auto verdict = json::parse(out.substr(mark.size()), {});
    ASSERT_TRUE(verdict);
    EXPECT_EQ(json::get_int(*verdict, "score", -1), shown_score);
    EXPECT_EQ(json::get_int(*verdict, "stars", -1), shown_stars);
  }
}

}  // namespace
}  // namespace velmor::testing
