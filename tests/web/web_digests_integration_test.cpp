// The rules compiled to WebAssembly must decide exactly what the native build decides: the web
// build's digest runner, run under node, prints the digests of the golden session traces, the
// traffic trace, the endless runs and the verdicts on every packaged proof, and they must equal
// the native ones line for line. Runs when the web build exists (cmake --preset web and
// cmake --build --preset web); VELMOR_WEB_RUNNER names another runner and makes it required.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "web/rules_digests.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

struct NodeRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string errors;
};

NodeRun run_under_node(const fs::path& runner, const fs::path& error_file) {
  // Node 20's runtime would fetch the .wasm by URL; the flag makes it read the file.
  const std::string command =
      "node --no-experimental-fetch '" + runner.string() + "' 2>'" + error_file.string() + "'";
  NodeRun out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.lines.push_back(line);
  out.errors = testing::read_text(error_file);
  return out;
}

TEST(WebDigests, WebAssemblyBuildDecidesLikeTheNativeOne) {
  const char* given = std::getenv("VELMOR_WEB_RUNNER");
  const fs::path runner =
      given != nullptr ? fs::path(given) : testing::source_dir() / "build-web/bin/digest_runner.js";
  if (!fs::exists(runner)) {
    ASSERT_EQ(given, nullptr) << "VELMOR_WEB_RUNNER names no file: " << runner;
    GTEST_SKIP() << "no web build (cmake --preset web && cmake --build --preset web)";
  }

  const std::vector<testing::Digest> native = testing::RulesDigests::all();
  // The comparison means something only if every group was produced.
  std::map<std::string, std::set<std::string>> names;
  for (const testing::Digest& d : native) names[d.group].insert(d.name);
  EXPECT_EQ(names["session"].size(), 3u);
  EXPECT_EQ(names["traffic"].size(), 2u);
  EXPECT_EQ(names["endless"].size(), testing::traced_scripts().size());
  EXPECT_EQ(names["endless_proof"].size(), testing::official_scripts().size());
  EXPECT_GE(names["solution"].size(), 18u);

  testing::TempDir temp;
  const NodeRun web = run_under_node(runner, temp / "stderr.txt");
  ASSERT_EQ(web.status, 0) << "the web runner failed:\n" << web.errors;

  for (size_t i = 0; i < native.size() && i < web.lines.size(); ++i) {
    ASSERT_TRUE(native[i].line() == web.lines[i])
        << "first difference, line " << i + 1 << ": " << native[i].place()
        << "\nnative: " << native[i].line() << "\nweb:    " << web.lines[i];
  }
  ASSERT_EQ(native.size(), web.lines.size())
      << "the web runner printed " << web.lines.size() << " lines, the native build "
      << native.size() << "; the first missing or extra one: "
      << (native.size() > web.lines.size() ? native[web.lines.size()].line()
                                           : web.lines[native.size()]);
}

}  // namespace
}  // namespace velmor
