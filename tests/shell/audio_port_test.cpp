#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "shell/main_audio_port.h"
#include "shell_fakes.h"

namespace velmor::testing {
namespace {

// A whole attempt with the real audio director as the controller's sound service: every sound
// the attempt asks for reaches the director, and its loading steps answer.
TEST(AudioDirectorPort, AnAttemptPlaysThroughTheRealDirector) {
  Json level = straight_level("a1", 5, {{"pickups", {{{"at", {0, 2}}, {"kind", "coins"}}}}});
  ShellWorld world(ShellRunOptions::headless_run(Json{{"levels", Json::array({level})}}));
  // The package has no sound files here: the director's notes about stand-ins are not the test's.
  auto quiet = log::set_sink([](log::Level, const std::string&) {});
  AudioMixer mixer;
  AudioDirectorOptions options;
  options.headless = true;
  options.loader_threads = 0;
  options.settings_path = world.data / "audio.cfg";
  options.resolver = [](std::string_view) { return std::optional<std::filesystem::path>(); };
  auto* director = world.tree.root()->make_child<AudioDirector>(mixer, options);
  AudioDirectorPort port(*director);
  world.main->set_services({&world.ui, &world.board, &port, &world.review, &world.gestures,
                            &world.covers, &world.device, &world.platform});
  Main& main = world.start();
  main._select_level(0);
  main._begin_planning();
  for (int i = 0; i < 4; ++i) main._queue_move({0, 1});
  main._undo();
  main._queue_move({0, 1});
  main._execute_order();
  for (int i = 0; i < 60 && !is_final(main.session()->phase()); ++i) {
    world.frames(1, VelmorSession::SIM_DT);
  }
  EXPECT_EQ(main.session()->phase(), SessionPhase::WON);
  // Without packaged sounds the stage step still answers.
  std::optional<bool> answer;
  world.tree.start([](AudioDirectorPort& p, std::optional<bool>& out) -> Task<void> {
    out = co_await p.prepare_stage_audio("a1", "classic", 1);
  }(port, answer));
  for (int i = 0; i < 600 && !answer; ++i) world.frames(1);
  EXPECT_TRUE(answer.has_value());
  world.tree.root()->free_children();  // before the mixer goes
  log::set_sink(quiet);
}

}  // namespace
}  // namespace velmor::testing
