#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor::files {

// The player's data folder: $XDG_DATA_HOME/velmor, else ~/.local/share/velmor, unless overridden
// (the --user-data-dir option, and always in tests). Found without SDL so headless tools need none.
std::filesystem::path user_data_dir();
void set_user_data_dir_override(const std::filesystem::path& dir);  // empty path clears it

// Who may read a written file: the system's default (the umask decides), or its owner alone
// (0600 from the moment the temporary file exists, for files holding secrets such as tokens).
enum class FileAccess { DEFAULT, OWNER_ONLY };

// Writes a file atomically: a temporary file in the same folder, flushed to disk, then renamed over
// the old one. The writer returns false (or throws) to abandon the write; the old file then stays
// as it was. Creates missing parent folders. On failure returns false with a reason in error.
bool atomic_write(const std::filesystem::path& path,
                  const std::function<bool(std::ostream&)>& writer, std::string* error = nullptr,
                  FileAccess access = FileAccess::DEFAULT);
bool atomic_write_text(const std::filesystem::path& path, std::string_view text,
                       std::string* error = nullptr, FileAccess access = FileAccess::DEFAULT);

// Reads a whole file, refusing one larger than max_bytes.
std::optional<std::string> read_text(const std::filesystem::path& path, size_t max_bytes,
                                     std::string* error = nullptr);

// Renames a damaged file to "<name>.bad" (or "<name>.bad.N" when that exists) so it is kept for
// inspection and never silently overwritten. Returns the new path, or empty on failure.
std::filesystem::path keep_aside(const std::filesystem::path& path);

enum class LoadStatus { Ok, Missing, TooLarge, Unreadable, Damaged };

struct JsonLoad {
  LoadStatus status = LoadStatus::Missing;
  Json value;                        // null unless Ok
  std::filesystem::path kept_aside;  // where a damaged file went
  std::string error;
};

// Loads a JSON save file. A file that does not parse is kept aside and reported as Damaged.
JsonLoad load_json(const std::filesystem::path& path, const json::ParseLimits& limits = {});
bool save_json(const std::filesystem::path& path, const Json& value, std::string* error = nullptr);

}  // namespace velmor::files
