// A ranked endless run played on the screen as a player plays it (keys and taps, go, a brake, an
// undo, uneven frames), its journal handed over at the result exactly as a ranked run hands it,
// and the game executable's headless verifier replaying that journal to the score and the
// deliveries the result card showed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "domain/competition/verdict_line.h"
#include "endless_fixture.h"
#include "support/test_support.h"

namespace velmor::testing {
namespace {

namespace fs = std::filesystem;

fs::path game_binary() { return fs::path(VELMOR_BINARY_DIR) / "bin" / "velmor"; }

// The verdict the game executable prints for a proof file.
Json verify(const fs::path& proof) {
  const std::string command = "'" + game_binary().string() +
                              "' --headless --main verify_endless -- '" + proof.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return Json();
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  const std::string marker(VerdictLine::MARKER);
  const size_t at = out.find(marker);
  if (at == std::string::npos) return Json();
  const size_t end = out.find('\n', at);
  return Json::parse(out.substr(at + marker.size(), end - at - marker.size()), nullptr, false);
}

using RankedEndlessRun = EndlessStage;

TEST_F(RankedEndlessRun, TheVerifierScoresTheRunAsTheScreenShowedIt) {
  if (!fs::exists(game_binary())) GTEST_SKIP() << "no game executable in this build";
  struct Case {
    const char* board;
    int64_t seed;
    int64_t layout;
  };
  for (Case c : {Case{"endless", 345678, 3}, Case{"endless_continuous", 512093, 3},
                 Case{"endless", 731245, 6}}) {
    SCOPED_TRACE(::testing::Message() << c.board << " " << c.seed << " v" << c.layout);
    std::vector<Json> sent;
    make_pilot();
    held->configure_ranked(
        {{"run_id", "run-42"}, {"seed", c.seed}, {"board", c.board}, {"layout_version", c.layout}});
    held->ranked_finished.connect_forever(
        [&](std::string, Json events) { sent.push_back(events); });
    add();
    key(Key::ENTER);
    frames(2);
    ASSERT_EQ(pilot->state, "play");
    const bool continuous = std::string(c.board) == "endless_continuous";
    int delivered = 0;
    for (int d = 0; d < 3 && deliver(continuous); ++d) ++delivered;
    EXPECT_GE(delivered, 2);
    if (!continuous && pilot->state == "play") {
      // Set off again and brake: the van stops after the step it is on.
      std::vector<EndlessCell> path = path_to_delivery();
      ASSERT_GE(path.size(), 3u);
      move_to(path[0], false);
      move_to(path[1], false);
      key(Key::SPACE);
      uneven_frames(1);
      key(Key::SPACE);
      EXPECT_TRUE(pilot->run.commands.empty());
    }
    // Then the player stops deciding and the time runs out.
    for (int i = 0; i < 6000 && pilot->state == "play"; ++i) uneven_frames(1);
    ASSERT_EQ(pilot->state, "result");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(pilot->view().result.scoring->text(), Localization::text("COMP_SCORE_SENDING"));

    TempDir dir;
    const fs::path proof = dir / "proof.json";
    write_text(
        proof,
        Json{
            {"board", c.board}, {"seed", c.seed}, {"layout_version", c.layout}, {"events", sent[0]}}
            .dump());
    const Json verdict = verify(proof);
    ASSERT_TRUE(verdict.is_object()) << sent[0].dump().substr(0, 200);
    EXPECT_EQ(verdict.value("ok", false), true) << verdict.dump();
    EXPECT_EQ(std::to_string(verdict.value("score", int64_t{-1})),
              pilot->view().result.score->text());
    EXPECT_EQ(verdict.value("deliveries", -1), pilot->run.checkpoints);
    EXPECT_EQ(pilot->run.checkpoints, delivered);
    pilot->request_close();
    frames(2);
  }
}

}  // namespace
}  // namespace velmor::testing
