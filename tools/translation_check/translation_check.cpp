// Lists translation keys used in the code that a table lacks, and placeholder mismatches.
//   translation_check [--source DIR]... [--tables DIR] [--call NAME]...
// Defaults: the repository's src/ and translations/. Exit code 1 when anything is listed.
#include "engine/ui/translation_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/ui/translation_server.h"

namespace fs = std::filesystem;
using namespace velmor::ui;

namespace {
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> sources;
  fs::path tables_dir = fs::path(VELMOR_SOURCE_DIR) / "translations";
  std::vector<std::string> calls = default_translation_calls();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--source" || arg == "--tables" || arg == "--call") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--source") sources.emplace_back(value);
      if (arg == "--tables") tables_dir = value;
      if (arg == "--call") calls.push_back(value);
    } else {
      std::cerr << "usage: translation_check [--source DIR]... [--tables DIR] [--call NAME]...\n";
      return 2;
    }
  }
  if (sources.empty()) sources.push_back(fs::path(VELMOR_SOURCE_DIR) / "src");

  std::vector<TranslationKeyUse> uses;
  for (const auto& root : sources) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      auto ext = it->path().extension();
      if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(it->path());
    }
    if (ec) {
      std::cerr << "cannot read " << root << ": " << ec.message() << "\n";
      return 2;
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      auto found =
          find_translation_keys(read_all(f), fs::relative(f, root.parent_path()).string(), calls);
      uses.insert(uses.end(), found.begin(), found.end());
    }
  }

  TranslationServer server;
  std::string errors;
  int loaded = server.load_directory(tables_dir.string(), &errors);
  if (!errors.empty()) std::cerr << errors << "\n";
  if (loaded == 0) {
    std::cerr << "no translation tables in " << tables_dir << "\n";
    return 2;
  }
  std::map<std::string, PoTable> tables;
  for (const auto& locale : server.locales()) tables[locale] = *server.table(locale);

  auto problems = check_translations(tables, uses);
  for (const auto& p : problems) std::cout << p << "\n";
  std::cout << uses.size() << " key uses, " << tables.size() << " tables, " << problems.size()
            << " problems\n";
  return problems.empty() && errors.empty() ? 0 : 1;
}
