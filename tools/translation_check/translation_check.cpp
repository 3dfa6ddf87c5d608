// Lists translation keys that a table lacks, placeholder mismatches and unused entries.
//   translation_check [--source DIR]... [--literals PATH]... [--tables DIR] [--keys FILE]
//                     [--call NAME]... [--quiet]
// The keys are those the code passes to the translation calls and builders, every upper-case
// literal of the --literals files and folders, plus the key list (translations/velmor.pot by
// default). Defaults: the repository's src/ (its screens for the literals) and translations/.
// Exit code 1 when a key is missing or its placeholders differ (unused entries are only listed),
// 2 on a bad command line or unreadable input.
#include "engine/ui/translation_check.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace velmor::ui;

int main(int argc, char** argv) {
  TranslationCheckInputs in;
  in.tables_dir = (fs::path(VELMOR_SOURCE_DIR) / "translations").string();
  in.key_list = (fs::path(in.tables_dir) / "velmor.pot").string();
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--quiet") {
      quiet = true;
    } else if ((arg == "--source" || arg == "--literals" || arg == "--tables" || arg == "--keys" ||
                arg == "--call") &&
               i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--source") in.source_dirs.push_back(value);
      if (arg == "--literals") in.key_literal_paths.push_back(value);
      if (arg == "--tables") in.tables_dir = value;
      if (arg == "--keys") in.key_list = value;
      if (arg == "--call") in.calls.push_back(value);
    } else {
      std::cerr << "usage: translation_check [--source DIR]... [--literals PATH]... [--tables DIR] "
                   "[--keys FILE] [--call NAME]... [--quiet]\n";
      return 2;
    }
  }
  if (in.source_dirs.empty() && in.key_literal_paths.empty()) {
    std::string src = (fs::path(VELMOR_SOURCE_DIR) / "src").string();
    in.source_dirs.push_back(src);
    in.key_literal_paths = screen_sources(src);
  }

  TranslationReport report = run_translation_check(in);
  for (const auto& e : report.errors) std::cerr << e << "\n";
  for (const auto& p : report.problems) std::cout << p << "\n";
  if (!quiet)
    for (const auto& u : report.unused) std::cout << u << "\n";
  std::cout << report.key_uses << " key uses, " << report.listed_keys << " listed keys, "
            << report.tables << " tables: " << report.problems.size() << " problems, "
            << report.unused.size() << " unused entries\n";
  if (!report.errors.empty()) return 2;
  return report.problems.empty() ? 0 : 1;
}
