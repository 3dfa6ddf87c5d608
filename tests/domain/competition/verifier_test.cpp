/*
 * Runs the verifier's entry programs inside the test process and checks their exit codes and exact
 * output. Proofs are written as files in a temporary folder, an entry is run on string streams in
 * place of standard input and output, and the result is compared with an encoded verdict. The
 * fixture points the map rules at a catalogue without levels before each of its tests and clears
 * that path afterwards. Further tests call the verdict encoder, the worker's choice of proof and
 * its request reader directly, without any file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "domain/competition/headless_entries.h"
#include "domain/competition/map_proof.h"
#include "domain/competition/verdict_line.h"
#include "domain/competition/verify_worker.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// A standing endless run on this seed runs out of time in its 96th step of 0.25 s.
const char* ENDLESS_WON = R"({"seed": 123456, "board": "endless", "events": [[0, 250000, 96]]})";

struct Outcome {
  int code;
  std::string out;
};

// The end of the input string stands for a closed standard input, so a worker run always comes to
// an end here. The code is the entry's own return value, not a process exit status, which is why
// it can be -1.
Outcome run(std::string_view entry, const std::vector<std::string>& args,
            const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  int code = run_headless_entry(entry, args, in, out);
  return {code, out.str()};
}

// Expected text comes from the same encoder the entries use, so these comparisons cannot notice a
// change of format. The literal strings in VerdictLineTest are what pin the format down.
std::string line(const char* verdict) { return VerdictLine::encode(Json::parse(verdict)); }

// GoogleTest builds a new fixture object for each test, so each has its own folder and file names
// may repeat between tests.
class VerifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With no levels in the catalogue, a well-formed proof for map:nada ends as invalid_board.
    // That verdict therefore also shows that the file was read and parsed.
    testing::write_text(_dir / "levels.json", R"({"levels": []})");
    MapProof::set_levels_path(_dir / "levels.json");
  }
  // The path is held by MapProof, not by the fixture. Left set, it would still point into this
  // test's folder when later tests run.
  void TearDown() override { MapProof::set_levels_path({}); }
  std::string file(const std::string& name, const std::string& text) {
    testing::write_text(_dir / name, text);
    return (_dir / name).string();
  }
  testing::TempDir _dir;
};

// A whole number held as a double loses its fraction, so 1200.0 is written as 1200. Only the
// boolean true counts as ok: the number 1 does not, and a verdict that is no object is simply not
// ok.
TEST(VerdictLineTest, OneLineWithIntegers) {
  EXPECT_EQ(VerdictLine::encode(Json::parse(R"({"ok": true, "score": 1200.0, "ticks": 8})")),
            "VELMOR_VERIFIED {\"ok\":true,\"score\":1200,\"ticks\":8}\n");
  EXPECT_EQ(VerdictLine::encode(Json{{"ok", false}}), "VELMOR_VERIFIED {\"ok\":false}\n");
  EXPECT_TRUE(VerdictLine::ok(Json::parse(R"({"ok": true})")));
  EXPECT_FALSE(VerdictLine::ok(Json::parse(R"({"ok": 1})")));
  EXPECT_FALSE(VerdictLine::ok(Json::array()));
}

TEST_F(VerifierTest, StandaloneProgramsTurnEveryDefectIntoAVerdict) {
  std::string endless = file("endless.json", ENDLESS_WON);
  std::string array = file("array.json", "[]");
  std::string garbage = file("garbage.json", "{\"board\": ");
  std::string map = file("map.json", R"({"board": "map:nada", "events": [[0, 4]]})");
  std::string missing = (_dir / "missing.json").string();
  struct Case {
    const char* entry;
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  // A wrong argument count, an unreadable path (a folder included), broken JSON and a root that is
  // no object all give invalid_payload. invalid_board needs a readable object first, as when
  // verify_map is handed an endless proof.
  const Case cases[] = {
      {"verify_endless", {endless}, 0, line(R"({"ok": true, "score": 0, "deliveries": 0})")},
      {"verify_endless", {}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_endless",
       {endless, endless},
       1,
       line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_endless", {array}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_endless", {garbage}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_endless", {missing}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_endless",
       {_dir.path().string()},
       1,
       line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_map", {}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_map", {map, map}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_map", {array}, 1, line(R"({"ok": false, "error": "invalid_payload"})")},
      {"verify_map", {map}, 1, line(R"({"ok": false, "error": "invalid_board"})")},
      {"verify_map", {endless}, 1, line(R"({"ok": false, "error": "invalid_board"})")},
  };
  for (const Case& c : cases) {
    Outcome result = run(c.entry, c.args);
    EXPECT_EQ(result.code, c.code) << c.entry << " " << c.args.size();
    EXPECT_EQ(result.out, c.out) << c.entry << " " << c.args.size();
  }
  // An unknown entry gives -1 and no output, which sets it apart from the 0, 1 and 2 that the
  // known entries return here.
  EXPECT_EQ(run("verify_everything", {endless}).code, -1);
  EXPECT_EQ(run("verify_everything", {endless}).out, "");
}

TEST_F(VerifierTest, SizeCaps) {
  // One byte over the endless cap: refused alone, read by the worker (whose cap holds a map).
  std::string proof = R"({"board": "endless", "seed": 5, "events": [[0, 1]]})";
  // White space after the closing brace is valid JSON, so the padding changes the size and nothing
  // else. The worker's invalid_seed below proves that it parsed the file.
  std::string big = file("big.json", proof + std::string(1048577 - proof.size(), ' '));
  ASSERT_EQ(fs::file_size(big), 1048577u);
  EXPECT_EQ(run("verify_endless", {big}).out, line(R"({"ok": false, "error": "invalid_payload"})"));
  EXPECT_EQ(run("verify_worker", {big}, "go\n").out,
            "VELMOR_READY\n" + line(R"({"ok": false, "error": "invalid_seed"})"));

  std::string map_proof = R"({"board": "map:nada", "events": [[0, 4]]})";
  // The map cap is inclusive: 1183744 bytes still reach the board check, one more is refused as
  // unreadable. The worker refuses that larger file too, with a verdict that carries no error key.
  std::string at_cap = file("cap.json", map_proof + std::string(1183744 - map_proof.size(), ' '));
  std::string over = file("over.json", map_proof + std::string(1183745 - map_proof.size(), ' '));
  EXPECT_EQ(run("verify_map", {at_cap}).out, line(R"({"ok": false, "error": "invalid_board"})"));
  EXPECT_EQ(run("verify_map", {over}).out, line(R"({"ok": false, "error": "invalid_payload"})"));
  EXPECT_EQ(run("verify_worker", {over}, "go").out, "VELMOR_READY\n" + line(R"({"ok": false})"));
}

TEST_F(VerifierTest, DeepNestingIsRefusedNotParsed) {
  // These 200000 bytes are far below both caps, so size plays no part. A plain [] gets the same
  // verdicts; what counts here is that the program comes back with one at all.
  std::string deep = file("deep.json", std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_EQ(run("verify_map", {deep}).out, line(R"({"ok": false, "error": "invalid_payload"})"));
  EXPECT_EQ(run("verify_worker", {deep}, "go").out, "VELMOR_READY\n" + line(R"({"ok": false})"));
}

TEST_F(VerifierTest, WorkerProtocol) {
  std::string endless = file("endless.json", ENDLESS_WON);
  std::string array = file("array.json", "[]");
  std::string no_board = file("no_board.json", R"({"events": [[0, 4]]})");
  const std::string won = line(R"({"ok": true, "score": 0, "deliveries": 0})");
  struct Case {
    std::string path;
    std::string input;
    std::string out;
  };
  // The worker stops at the first request that is not "go" once trimmed, and still exits with 0.
  // Sixteen blanks before "go" fill a whole request, which trims to nothing and ends the run
  // before "go" is read.
  const Case cases[] = {
      {endless, "", "VELMOR_READY\n"},
      {endless, "go", "VELMOR_READY\n" + won},
      {endless, "go\ngo\n", "VELMOR_READY\n" + won + won},
      {endless, "  go \r\n\tgo\t\ngo", "VELMOR_READY\n" + won + won + won},
      {endless, "go\nGO\ngo\n", "VELMOR_READY\n" + won},
      {endless, "go\nstop\ngo\n", "VELMOR_READY\n" + won},
      // Blank lines around a request belong to it: "go" between line breaks is a "go".
      {endless, "go\n\ngo\n", "VELMOR_READY\n" + won + won},
      {endless, "\r\n\ngo\n\n\n", "VELMOR_READY\n" + won},
      {endless, "\n\n\n", "VELMOR_READY\n"},
      // Sixteen bytes ending in a line break are one request, however the blanks fall.
      {endless, "go            \n go\n", "VELMOR_READY\n" + won + won},
      {endless, "go\n\n\n\n\n\n\n\n\n\n\n\n\n\ngo\n", "VELMOR_READY\n" + won + won},
      {endless, "\n\n\n\n\n\n\ngo\n\n\n\n\n\n\n\ngo\n", "VELMOR_READY\n" + won + won},
      // Sixteen bytes without a line break are a request too; the word must stand alone.
      {endless, "go              go\n", "VELMOR_READY\n" + won + won},
      {endless, std::string(16, ' ') + "go\n", "VELMOR_READY\n"},
      {endless, "gogo\n", "VELMOR_READY\n"},
      {endless, "go go\n", "VELMOR_READY\n"},
      {array, "go\n", "VELMOR_READY\n" + line(R"({"ok": false})")},
      {(_dir / "missing.json").string(), "go\n", "VELMOR_READY\n" + line(R"({"ok": false})")},
      {no_board, "go\n", "VELMOR_READY\n" + line(R"({"ok": false, "error": "invalid_board"})")},
  };
  for (const Case& c : cases) {
    Outcome result = run("verify_worker", {c.path}, c.input);
    EXPECT_EQ(result.code, 0) << c.input;
    EXPECT_EQ(result.out, c.out) << c.input;
  }
  // The argument count is checked before the ready line is written, so a wrong call leaves the
  // output empty.
  EXPECT_EQ(run("verify_worker", {}, "go\n").code, 2);
  EXPECT_EQ(run("verify_worker", {}, "go\n").out, "");
  EXPECT_EQ(run("verify_worker", {endless, endless}, "go\n").code, 2);
  EXPECT_EQ(run("verify_worker", {endless, endless}, "go\n").out, "");
}

TEST_F(VerifierTest, WorkerChoosesTheProofByBoard) {
  struct Case {
    const char* proof;
    const char* verdict;
  };
  // The board must match exactly, letter case included. The first two proofs have no events yet
  // report invalid_seed, so the seed is judged first. A root that is no object gets a verdict
  // without an error key.
  const Case cases[] = {
      {R"({"board": "endless", "seed": 1})", R"({"ok": false, "error": "invalid_seed"})"},
      {R"({"board": "endless_continuous", "seed": 1})",
       R"({"ok": false, "error": "invalid_seed"})"},
      {R"({"board": "map:nada", "seed": 1, "events": [[0, 4]]})",
       R"({"ok": false, "error": "invalid_board"})"},
      {R"({"board": "Endless", "seed": 1, "events": [[0, 4]]})",
       R"({"ok": false, "error": "invalid_board"})"},
      {R"({"board": 3})", R"({"ok": false, "error": "invalid_board"})"},
      {R"("endless")", R"({"ok": false})"},
      {R"(null)", R"({"ok": false})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VerifyWorker::verdict_for(Json::parse(c.proof)), Json::parse(c.verdict)) << c.proof;
  }
}

TEST(WorkerRequests, ReadAtMostSixteenBytesPerRequest) {
  // The twenty x's split at the limit: sixteen make one request, the other four and their line
  // break the next. The blank lines left over are then trimmed off "stop". At the end of input the
  // result is empty, just as for a request of blanks.
  std::istringstream in("go\n  go  \n" + std::string(20, 'x') + "\n\n\n stop\n");
  EXPECT_EQ(VerifyWorker::read_request(in), "go");
  EXPECT_EQ(VerifyWorker::read_request(in), "go");
  EXPECT_EQ(VerifyWorker::read_request(in), std::string(16, 'x'));
  EXPECT_EQ(VerifyWorker::read_request(in), "xxxx");
  EXPECT_EQ(VerifyWorker::read_request(in), "stop");
  EXPECT_EQ(VerifyWorker::read_request(in), "");
}

}  // namespace
}  // namespace velmor
