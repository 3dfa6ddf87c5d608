/*
 * Reads and raises the best endless score, kept separately for each variant. read loads the file
 * and takes the variant's value, while keep compares and sets inside the callback of
 * ConfigFile::update, whose return value tells whether there is something to write. Both get the
 * stored value through best_in and treat the same load errors as unusable.
 */
#include "persistence/endless_record.h"

#include <algorithm>
#include <string>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace velmor {
namespace {

constexpr std::string_view READ_FAILED = "Não foi possível ler os recordes da Corrida Infinita.";
constexpr std::string_view SAVE_FAILED = "Não foi possível salvar o recorde da Corrida Infinita.";

std::string section_of(bool continuous) {
  return std::string(continuous ? EndlessRecord::CONTINUOUS_SECTION
                                : EndlessRecord::CLASSIC_SECTION);
}

// A missing file is not among these errors, so a first run gives 0 without a warning.
bool unusable(ConfigFile::Error e) {
  return e == ConfigFile::Error::Damaged || e == ConfigFile::Error::Unreadable;
}

int64_t best_in(const ConfigFile& file, bool continuous) {
  return std::max<int64_t>(
      0, file.get_int(section_of(continuous), std::string(EndlessRecord::KEY), 0));
}

}  // namespace

std::filesystem::path EndlessRecord::default_path() {
  return files::user_data_dir() / std::string(FILE_NAME);
}

int64_t EndlessRecord::read(bool continuous) { return read(continuous, default_path()); }

int64_t EndlessRecord::read(bool continuous, const std::filesystem::path& path) {
  ConfigFile file;
  const ConfigFile::Error loaded = file.load(path);
  if (unusable(loaded)) {
    log::warning(std::string(READ_FAILED) + " " + file.error_text());
    return 0;
  }
  return loaded == ConfigFile::Error::Ok ? best_in(file, continuous) : 0;
}

int64_t EndlessRecord::keep(int64_t score, bool continuous) {
  return keep(score, continuous, default_path());
}

int64_t EndlessRecord::keep(int64_t score, bool continuous, const std::filesystem::path& path) {
  int64_t best = 0;
  ConfigFile file;
  const ConfigFile::Error result =
      file.update(path, [&](ConfigFile& contents, ConfigFile::Error loaded) {
        // A damaged file was moved aside: its records are lost to the game, the new one starts
        // here.
        if (unusable(loaded)) log::warning(std::string(READ_FAILED) + " " + contents.error_text());
        // Kept outside the callback so that the result can be worked out after the update. Since
        // best_in never goes below 0, a score of 0 or less is never stored.
        best = best_in(contents, continuous);
        if (score <= best) return false;
        contents.set_value(section_of(continuous), std::string(KEY), score);
        return true;
      });
  if (unusable(result)) {
    // Neither readable nor movable: never written over.
    log::warning(std::string(READ_FAILED) + " " + file.error_text());
    return 0;
  }
  if (result == ConfigFile::Error::WriteFailed) {
    log::warning(std::string(SAVE_FAILED) + " " + file.error_text());
    return best;
  }
  // With 500 stored, a score of 300 gives 500 and a saved 700 gives 700. Had saving the 700
  // failed, the branch above would have returned 500.
  return std::max(best, score);
}

}  // namespace velmor
