// The verifier as the game server runs it: the game executable in its headless mode, or the
// verifier's own executable on the rules library alone, with the same command line; one proof
// file, verdict lines on standard output and the exit code. Every case runs against both.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/competition/proof_level_bounds.h"
#include "domain/competition/verdict_line.h"
#include "support/hostile_proofs.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

fs::path program_binary(const std::string& name) {
  return fs::path(VELMOR_BINARY_DIR) / "bin" / name;
}

// A build of the rules library alone has no game executable (the verifier's own it has).
bool core_only_build() {
  fs::path cache = fs::path(VELMOR_BINARY_DIR) / "CMakeCache.txt";
  if (!fs::exists(cache)) return false;
  return testing::read_text(cache).find("VELMOR_CORE_ONLY:BOOL=ON") != std::string::npos;
}

// A running game process with pipes to its standard input and output.
class Program {
 public:
  // Standard error goes to the file named, else nowhere.
  Program(const std::vector<std::string>& args, const fs::path& working_dir, const fs::path& binary,
          const fs::path& error_file = "/dev/null") {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return;
    std::vector<std::string> argv_text = {binary.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      // As a server starts it: with the default disposition, whatever this test ignores.
      signal(SIGPIPE, SIG_DFL);
      dup2(in_pipe[0], STDIN_FILENO);
      dup2(out_pipe[1], STDOUT_FILENO);
      int error_fd = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error_fd >= 0) dup2(error_fd, STDERR_FILENO);
      close(in_pipe[0]);
      close(in_pipe[1]);
      close(out_pipe[0]);
      close(out_pipe[1]);
      if (chdir(working_dir.c_str()) != 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    _in = in_pipe[1];
    _out = out_pipe[0];
  }
  ~Program() {
    close_input();
    if (_out >= 0) close(_out);
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }

  bool started() const { return _pid > 0; }

  void write(const std::string& text) {
    size_t done = 0;
    while (_in >= 0 && done < text.size()) {
      ssize_t n = ::write(_in, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  void close_input() {
    if (_in >= 0) close(_in);
    _in = -1;
  }
  // The reader goes away: whatever the program writes from now on has nowhere to go.
  void close_output() {
    if (_out >= 0) close(_out);
    _out = -1;
  }

  // The next line of output, line break included; "" at the end of output or after 20 s.
  std::string read_line() {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.empty() || line.back() != '\n') {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return "";
      pollfd p{_out, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
      char c;
      if (read(_out, &c, 1) != 1) return line;
      line.push_back(c);
    }
    return line;
  }
  std::string read_all() {
    std::string all;
    for (std::string line = read_line(); !line.empty(); line = read_line()) all += line;
    return all;
  }
  // The exit code once the program ended (-1 when it was killed by a signal).
  int wait() {
    int status = 0;
    if (waitpid(_pid, &status, 0) != _pid) return -1;
    _reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  int _in = -1;
  int _out = -1;
  bool _reaped = false;
};

struct Outcome {
  int code;
  std::string out;
};

std::string line(const char* verdict) { return VerdictLine::encode(Json::parse(verdict)); }

const std::string INVALID_PAYLOAD = line(R"({"ok": false, "error": "invalid_payload"})");
// A standing endless run on this seed runs out of time in its 96th step of 0.25 s.
const std::string ENDLESS_WON =
    R"({"seed": 123456, "board": "endless", "events": [[0, 250000, 96]]})";
const std::string ENDLESS_VERDICT = line(R"({"ok": true, "score": 0, "deliveries": 0})");

// The parameter names the executable: "velmor" (run with --headless) or "velmor-verify".
class VerifierProgramTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "velmor" && core_only_build()) {
      GTEST_SKIP() << "this build has no game executable";
    }
    ASSERT_TRUE(fs::exists(binary())) << binary();
    // A program that quits early must not take the test down with it when we write to it.
    signal(SIGPIPE, SIG_IGN);
    // The test's own catalogue, in a data folder named on the command line.
    fs::create_directories(_dir / "data");
    fs::copy_file(testing::fixture_path("verifier/levels.json"), _dir / "data" / "levels.json");
  }

  fs::path binary() const { return program_binary(GetParam()); }

  std::string file(const std::string& name, const std::string& text) {
    testing::write_text(_dir / name, text);
    return (_dir / name).string();
  }

  Outcome run(const std::string& entry, const std::vector<std::string>& user_args,
              const std::string& input = "") {
    std::vector<std::string> args = {"--headless",         "--main", entry, "--data-dir",
                                     _dir.path().string(), "--"};
    args.insert(args.end(), user_args.begin(), user_args.end());
    Program program(args, _dir.path(), binary());
    EXPECT_TRUE(program.started());
    program.write(input);
    program.close_input();
    std::string out = program.read_all();
    return {program.wait(), out};
  }

  testing::TempDir _dir;
};

TEST_P(VerifierProgramTest, StandalonePrograms) {
  std::string endless = file("endless.json", ENDLESS_WON);
  std::string array = file("array.json", "[]");
  // One byte over the endless cap; the worker's cap is larger.
  std::string head = R"({"board": "endless", "seed": 5, "events": [[0, 1]]})";
  std::string big = file("big.json", head + std::string(1048577 - head.size(), ' '));
  ASSERT_EQ(fs::file_size(big), 1048577u);
  std::string unknown_map = file("map.json", R"({"board": "map:nada", "events": [[0, 4]]})");

  struct Case {
    const char* entry;
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  const Case cases[] = {
      {"verify_endless", {endless}, 0, ENDLESS_VERDICT},
      {"verify_endless", {}, 1, INVALID_PAYLOAD},
      {"verify_endless", {endless, endless}, 1, INVALID_PAYLOAD},
      {"verify_endless", {array}, 1, INVALID_PAYLOAD},
      {"verify_endless", {big}, 1, INVALID_PAYLOAD},
      {"verify_endless", {(_dir / "missing.json").string()}, 1, INVALID_PAYLOAD},
      {"verify_map", {}, 1, INVALID_PAYLOAD},
      {"verify_map", {array}, 1, INVALID_PAYLOAD},
      {"verify_map", {unknown_map, unknown_map}, 1, INVALID_PAYLOAD},
      {"verify_map", {unknown_map}, 1, line(R"({"ok": false, "error": "invalid_board"})")},
      {"verify_map", {big}, 1, line(R"({"ok": false, "error": "invalid_board"})")},
  };
  for (const Case& c : cases) {
    Outcome result = run(c.entry, c.args);
    EXPECT_EQ(result.code, c.code) << c.entry << " with " << c.args.size() << " arguments";
    EXPECT_EQ(result.out, c.out) << c.entry << " with " << c.args.size() << " arguments";
  }
}

TEST_P(VerifierProgramTest, MapProofAgainstThePackagedCatalogue) {
  // Four moves east in one order: the van reaches the end of the five-cell strip at tick 16.
  std::string won = file("won.json", R"({"board": "map:teste_faixa", "events": [
      [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [16, 4]]})");
  Outcome result = run("verify_map", {won});
  EXPECT_EQ(result.code, 0) << result.out;
  ASSERT_EQ(result.out.rfind(std::string(VerdictLine::MARKER), 0), 0u) << result.out;
  Json verdict = Json::parse(result.out.substr(VerdictLine::MARKER.size()));
  EXPECT_EQ(verdict["ok"], true);
  EXPECT_EQ(verdict["ticks"], 16);
  EXPECT_EQ(verdict["deliveries"], 1);

  std::string late = file("late.json", R"({"board": "map:teste_faixa", "events": [
      [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [17, 4]]})");
  result = run("verify_map", {late});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, line(R"({"ok": false, "error": "invalid_tick"})"));

  // The worker answers the same proof with the same verdict.
  Outcome worker = run("verify_worker", {won}, "go\n");
  EXPECT_EQ(worker.code, 0);
  EXPECT_EQ(worker.out, "VELMOR_READY\n" + VerdictLine::encode(verdict));
}

TEST_P(VerifierProgramTest, WorkerRequests) {
  std::string endless = file("endless.json", ENDLESS_WON);
  std::string array = file("array.json", "[]");
  std::string head = R"({"board": "endless", "seed": 5, "events": [[0, 1]]})";
  std::string big = file("big.json", head + std::string(1048577 - head.size(), ' '));
  std::string no_board = file("no_board.json", R"({"events": [[0, 4]]})");
  const std::string ready = "VELMOR_READY\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string out;
  };
  const Case cases[] = {
      {{endless}, "", 0, ready},
      {{endless}, "go\n", 0, ready + ENDLESS_VERDICT},
      {{endless}, "go\ngo\n", 0, ready + ENDLESS_VERDICT + ENDLESS_VERDICT},
      {{endless}, "  go \t\r\n\n go\n", 0, ready + ENDLESS_VERDICT + ENDLESS_VERDICT},
      {{endless}, "go", 0, ready + ENDLESS_VERDICT},
      {{endless}, "GO\n", 0, ready},
      {{endless}, "go\nGO\ngo\n", 0, ready + ENDLESS_VERDICT},
      {{endless}, "go\nstop\ngo\n", 0, ready + ENDLESS_VERDICT},
      // Only ASCII white space goes round a request: a byte-order mark or a no-break space
      // makes another request.
      {{endless}, "\xEF\xBB\xBFgo\n", 0, ready},
      {{endless}, "\xC2\xA0go\n", 0, ready},
      {{endless}, "go\xC2\xA0\n", 0, ready},
      {{endless}, "go\n\xEF\xBB\xBFgo\ngo\n", 0, ready + ENDLESS_VERDICT},
      {{array}, "go\n", 0, ready + line(R"({"ok": false})")},
      {{big}, "go\n", 0, ready + line(R"({"ok": false, "error": "invalid_seed"})")},
      {{no_board}, "go\n", 0, ready + line(R"({"ok": false, "error": "invalid_board"})")},
      {{}, "go\n", 2, ""},
      {{endless, endless}, "go\n", 2, ""},
  };
  for (const Case& c : cases) {
    Outcome result = run("verify_worker", c.args, c.input);
    EXPECT_EQ(result.code, c.code) << ::testing::PrintToString(c.input);
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.input);
  }
}

// The server's side of the pipe goes away (it was restarted, or gave up on a slow verdict): the
// worker's next verdict has no reader, and it ends as at the end of its requests.
TEST_P(VerifierProgramTest, WorkerEndsCleanlyWhenItsReaderGoesAway) {
  std::string path = file("proof.json", ENDLESS_WON);
  Program worker(
      {"--headless", "--main", "verify_worker", "--data-dir", _dir.path().string(), "--", path},
      _dir.path(), binary());
  ASSERT_TRUE(worker.started());
  EXPECT_EQ(worker.read_line(), "VELMOR_READY\n");
  worker.close_output();
  worker.write("go\ngo\n");
  worker.close_input();
  EXPECT_EQ(worker.wait(), 0) << "ended by a signal, or with another code";
}

// A proof with a key twice: the server's reader may keep the first value ([[0, 4]], a delivery
// that never happened) while a last-value reader scores the winning events.
TEST_P(VerifierProgramTest, AProofWithARepeatedKeyIsMalformed) {
  const std::string won_events =
      "[[0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1], [0, 3], [16, 4]]";
  struct Case {
    const char* what;
    std::string entry;
    std::string text;
  };
  const Case cases[] = {
      {"events twice", "verify_map",
       R"({"board": "map:teste_faixa", "events": [[0, 4]], "events": )" + won_events + "}"},
      {"board twice", "verify_map",
       R"({"board": "map:nada", "board": "map:teste_faixa", "events": )" + won_events + "}"},
      {"a key twice inside the map snapshot", "verify_map",
       R"({"board": "map:teste_faixa", "official_map": {"id": "x", "id": "y"}, "events": )" +
           won_events + "}"},
      {"seed twice", "verify_endless", R"({"seed": 1, "seed": 123456, "board": "endless",
          "events": [[0, 250000, 96]]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string proof = file("repeated.json", c.text);
    Outcome result = run(c.entry, {proof});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, INVALID_PAYLOAD);
    Outcome worker = run("verify_worker", {proof}, "go\n");
    EXPECT_EQ(worker.code, 0);
    EXPECT_EQ(worker.out, "VELMOR_READY\n" + line(R"({"ok": false})"));
  }
  // Written once, the same events still win.
  Outcome plain =
      run("verify_map",
          {file("plain.json", R"({"board": "map:teste_faixa", "events": )" + won_events + "}")});
  EXPECT_EQ(plain.code, 0) << plain.out;
}

TEST_P(VerifierProgramTest, WorkerAnswersEachRequestBeforeTheNext) {
  // The peer waits for every verdict and rewrites the proof file in between.
  std::string path = file("proof.json", ENDLESS_WON);
  Program worker(
      {"--headless", "--main", "verify_worker", "--data-dir", _dir.path().string(), "--", path},
      _dir.path(), binary());
  ASSERT_TRUE(worker.started());
  EXPECT_EQ(worker.read_line(), "VELMOR_READY\n");
  worker.write("go\n");
  EXPECT_EQ(worker.read_line(), ENDLESS_VERDICT);
  file("proof.json", R"({"board": "endless_continuous", "seed": 99999, "events": []})");
  worker.write("go\n");
  EXPECT_EQ(worker.read_line(), line(R"({"ok": false, "error": "invalid_seed"})"));
  file("proof.json", "[]");
  worker.write("go\n");
  EXPECT_EQ(worker.read_line(), line(R"({"ok": false})"));
  worker.write("GO\n");
  EXPECT_EQ(worker.read_line(), "");
  EXPECT_EQ(worker.wait(), 0);
}

// The game's own catalogue is found in the executable's package, whatever folder the verifier is
// started from; without it, the verifier says so on stderr and refuses the proof as before.
TEST_P(VerifierProgramTest, PackagedCatalogueFromAnyFolder) {
  const fs::path solution = testing::fixture_path("solutions/cidade_rua_das_janelas.json");
  ASSERT_TRUE(fs::exists(solution));
  const std::vector<std::string> args = {"--headless", "--main", "verify_map", "--",
                                         solution.string()};
  auto verify_from = [&](const fs::path& folder, const fs::path& binary) {
    Program program(args, folder, binary, _dir / "stderr.txt");
    EXPECT_TRUE(program.started());
    program.close_input();
    std::string out = program.read_all();
    return Outcome{program.wait(), out};
  };
  const Outcome from_root = verify_from(testing::source_dir(), binary());
  EXPECT_EQ(from_root.code, 0) << from_root.out;
  ASSERT_EQ(from_root.out.rfind(std::string(VerdictLine::MARKER), 0), 0u) << from_root.out;
  EXPECT_EQ(Json::parse(from_root.out.substr(VerdictLine::MARKER.size()))["ok"], true);
  const Outcome from_tmp = verify_from("/tmp", binary());
  EXPECT_EQ(from_tmp.code, from_root.code);
  EXPECT_EQ(from_tmp.out, from_root.out);
  EXPECT_EQ(testing::read_text(_dir / "stderr.txt"), "");

  // A copy of the executable with no package beside it or above it, started in its folder.
  testing::TempDir bare;
  const fs::path alone = bare / "bin";
  fs::create_directories(alone);
  fs::copy_file(binary(), alone / GetParam());
  fs::permissions(alone / GetParam(), fs::perms::owner_exec, fs::perm_options::add);
  const Outcome lost = verify_from(alone, alone / GetParam());
  EXPECT_EQ(lost.code, 1);
  EXPECT_EQ(lost.out, line(R"({"ok": false, "error": "invalid_board"})"));
  const std::string said = testing::read_text(_dir / "stderr.txt");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("data/levels.json"), std::string::npos) << said;
}

// Nothing a proof holds reaches stderr. The worker's stderr here is a pipe nobody reads: a
// program that wrote a line for each faulty vehicle of each proof would fill it and stall.
TEST_P(VerifierProgramTest, NothingOnStderrForAnyProof) {
  // As many vehicles as a level may hold, every waypoint of theirs a wall: none of them can drive.
  Json level = testing::hostile::open_level(3, 5);
  level["walls"] = Json::parse("[[2, 3], [2, 4]]");
  level = testing::hostile::with_vehicles(level, Json::parse("[[2, 3], [2, 4]]"),
                                          ProofLevelBounds::MAX_VEHICLES);
  const std::string path = file("proof.json", json::write_compact(testing::hostile::map_proof(
                                                  level, testing::hostile::finish_only())));
  const fs::path pipe_path = _dir / "stderr.pipe";
  ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
  const int unread = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(unread, 0);

  Program worker(
      {"--headless", "--main", "verify_worker", "--data-dir", _dir.path().string(), "--", path},
      _dir.path(), binary(), pipe_path);
  ASSERT_TRUE(worker.started());
  EXPECT_EQ(worker.read_line(), "VELMOR_READY\n");
  const std::string incomplete = line(R"({"ok": false, "error": "incomplete"})");
  for (int i = 0; i < 100; ++i) {
    worker.write("go\n");
    ASSERT_EQ(worker.read_line(), incomplete) << "request " << i;
  }
  worker.close_input();
  EXPECT_EQ(worker.wait(), 0);
  char byte;
  EXPECT_LE(read(unread, &byte, 1), 0) << "something was written to stderr";
  close(unread);
}

TEST_P(VerifierProgramTest, UnknownEntryProgramIsAUsageError) {
  Outcome result = run("verify_everything", {"x"});
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.out.find(std::string(VerdictLine::MARKER)), std::string::npos);
}

// The verifier's own executable also takes the entry program first, and nothing else: without an
// entry program it is a usage error.
TEST(VerifierExecutable, TakesTheEntryProgramFirst) {
  signal(SIGPIPE, SIG_IGN);
  testing::TempDir dir;
  const std::string proof = (dir / "endless.json").string();
  testing::write_text(proof, ENDLESS_WON);
  auto run = [&](const std::vector<std::string>& args) {
    Program program(args, dir.path(), program_binary("velmor-verify"));
    EXPECT_TRUE(program.started());
    program.close_input();
    std::string out = program.read_all();
    return Outcome{program.wait(), out};
  };
  const Outcome short_form = run({"verify_endless", "--", proof});
  EXPECT_EQ(short_form.code, 0);
  EXPECT_EQ(short_form.out, ENDLESS_VERDICT);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{}, {"--", proof}, {"--data-dir", dir.path().string()}}) {
    const Outcome refused = run(bad);
    EXPECT_EQ(refused.code, 2) << ::testing::PrintToString(bad);
    EXPECT_EQ(refused.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Executables, VerifierProgramTest,
                         ::testing::Values("velmor", "velmor-verify"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param == "velmor" ? std::string("Game")
                                                         : std::string("Verifier");
                         });

}  // namespace
}  // namespace velmor
