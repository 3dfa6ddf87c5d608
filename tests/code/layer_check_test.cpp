// The code's layers only look down. Every #include under src/ is read and checked against the
// rule; an include that reaches up a layer fails the test with its file and line.
//   engine        never includes domain, persistence, presentation, scenes or the shell;
//                 engine/core (part of the rules' library, no SDL or GL) only engine/core
//   domain        includes only engine/core and itself
//   persistence   never includes presentation, scenes or the shell
//   presentation  never includes the shell
//   scenes        never includes the shell
// The program's entry files at the root of src/ may include anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer of a path relative to src/ ("presentation/menu/x.h"), or "" for the root's entry files.
std::string layer_of(const std::string& path) {
  if (path.rfind("engine/core/", 0) == 0) return "engine/core";
  size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash);
}

// Which layers a layer may include besides its own.
bool may_include(const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return true;
  static const std::set<std::string> known = {"engine/core",  "engine", "domain", "persistence",
                                              "presentation", "scenes", "shell"};
  if (!known.count(to)) return true;  // third-party and system headers
  if (from == "engine/core") return false;
  if (from == "engine") return to == "engine/core";
  if (from == "domain") return to == "engine/core";
  if (from == "persistence") return to == "engine/core" || to == "engine" || to == "domain";
  if (from == "presentation" || from == "scenes") return to != "shell";
  if (from == "shell") return true;
  return true;
}

struct SourceFile {
  std::string path;  // relative to src/
  std::string text;
};

// Every include that breaks the rule, as "file:line: includes \"target\"".
std::vector<std::string> upward_includes(const std::vector<SourceFile>& files) {
  static const std::regex include_line(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<std::string> found;
  for (const SourceFile& file : files) {
    const std::string from = layer_of(file.path);
    std::istringstream in(file.text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      std::string target = m[1].str();
      // A bare name is the including file's neighbour, in its own layer.
      std::string to = target.find('/') == std::string::npos ? from : layer_of(target);
      if (!may_include(from, to)) {
        found.push_back(file.path + ":" + std::to_string(number) + ": includes \"" + target + "\"");
      }
    }
  }
  return found;
}

std::vector<SourceFile> read_tree(const fs::path& src) {
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({fs::relative(entry.path(), src).generic_string(), text.str()});
  }
  return files;
}

TEST(LayerCheck, NoIncludeUnderSrcReachesUpALayer) {
  auto files = read_tree(fs::path(VELMOR_SOURCE_DIR) / "src");
  ASSERT_GT(files.size(), 100u) << "the source tree was not found";
  std::vector<std::string> found = upward_includes(files);
  std::string report;
  for (const auto& f : found) report += "  " + f + "\n";
  EXPECT_TRUE(found.empty()) << "includes that reach up a layer:\n" << report;
}

TEST(LayerCheck, TellsUpwardIncludesFromAllowedOnes) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"engine/render/a.cpp", "engine/core/node.h", true},
      {"engine/render/a.cpp", "engine/ui/control.h", true},
      {"engine/render/a.cpp", "domain/game_session.h", false},
      {"engine/ui/a.cpp", "presentation/ui/velmor_ui.h", false},
      {"engine/core/a.cpp", "engine/render/mesh.h", false},
      {"engine/core/a.cpp", "persistence/progress_store.h", false},
      {"domain/a.cpp", "engine/core/json_util.h", true},
      {"domain/endless/a.cpp", "domain/game_session.h", true},
      {"domain/a.cpp", "engine/render/mesh.h", false},
      {"domain/a.cpp", "persistence/progress_store.h", false},
      {"persistence/a.cpp", "domain/level_catalog.h", true},
      {"persistence/a.cpp", "presentation/ui/localization.h", false},
      {"persistence/a.cpp", "scenes/tree.h", false},
      {"persistence/a.cpp", "shell/main.h", false},
      {"presentation/menu/a.cpp", "presentation/board/velmor_board_view.h", true},
      {"presentation/menu/a.cpp", "scenes/tree.h", true},
      {"presentation/menu/a.cpp", "shell/main_ui_port.h", false},
      {"scenes/props/a.cpp", "shell/main.h", false},
      {"shell/main.cpp", "presentation/ui/game_ui.h", true},
      {"app_main.cpp", "shell/main.h", true},
      {"presentation/menu/a.cpp", "b.h", true},
      {"presentation/menu/a.cpp", "nlohmann/json.hpp", true},
  };
  for (const Case& c : cases) {
    std::vector<SourceFile> tree{{c.file, std::string("// x\n#include \"") + c.include + "\"\n"}};
    std::vector<std::string> found = upward_includes(tree);
    EXPECT_EQ(found.empty(), c.allowed) << c.file << " -> " << c.include;
    if (!found.empty()) {
      EXPECT_EQ(found[0], std::string(c.file) + ":2: includes \"" + c.include + "\"");
    }
  }
}

}  // namespace
