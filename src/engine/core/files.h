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

// Called with the file's path after every save that changed the player's files (each atomic write
// that landed, each damaged file kept aside), on the thread that saved. The web build flushes its
// browser-kept folder there, so a save survives a reload. Empty (the default) calls nothing.
void set_save_observer(std::function<void(const std::filesystem::path&)> observer);

// Who may read a written file: the system's default (the umask decides), or its owner alone
// (0600 from the moment the temporary file exists, for files holding secrets such as tokens).
enum class FileAccess { DEFAULT, OWNER_ONLY };

// Writes a file atomically: a temporary file in the same folder, flushed to disk, then renamed over
// the old one, and the folder flushed so the rename itself survives a power loss. The writer
// returns false (or throws) to abandon the write; the old file then stays as it was. Creates
// missing parent folders. On failure returns false with a reason in error. The temporary file's
// name is short whatever the final name's length (".velmor-" + 16 hex digits + ".tmp"), and the
// writer holds a lock on it until the rename, so remove_stale_temporaries can tell a save in flight
// from one that was killed.
bool atomic_write(const std::filesystem::path& path,
                  const std::function<bool(std::ostream&)>& writer, std::string* error = nullptr,
                  FileAccess access = FileAccess::DEFAULT);
bool atomic_write_text(const std::filesystem::path& path, std::string_view text,
                       std::string* error = nullptr, FileAccess access = FileAccess::DEFAULT);

// Removes the temporary files our saves left in folder and in its direct subfolders when they were
// killed before their rename. A save still in flight (in this or another game process) holds a lock
// on its file and keeps it; files of the older naming (".NAME.tmp-" + 12 hex digits), which had no
// lock, go once they are a minute old. Returns how many were removed.
size_t remove_stale_temporaries(const std::filesystem::path& folder);

// Holds the advisory lock of the folder a store lives in (flock on the folder itself, so no lock
// file joins the player's files) while the store reads, merges and writes, so two game processes
// on one user folder take turns and neither writes over what the other just saved. Waits for the
// lock. The same thread may take it again inside (nested stores of one folder); other threads and
// processes wait. Without the folder (and create_folder false), or where the file system refuses
// locks, it holds nothing and the store goes on unlocked, as before.
class StoreLock {
 public:
  explicit StoreLock(const std::filesystem::path& store_file, bool create_folder = true);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return !_key.empty(); }

 private:
  std::string _key;  // the locked folder, empty when nothing is held
};

// Reads a whole file, refusing one larger than max_bytes.
std::optional<std::string> read_text(const std::filesystem::path& path, size_t max_bytes,
                                     std::string* error = nullptr);

// Renames a damaged or unreadable file to "<name>.bad", or "<name>.bad.N" with N one more than the
// newest copy kept, so it is kept for inspection and never silently overwritten. Only the newest
// MAX_KEPT_ASIDE copies stay: older ones are removed, so the latest damage is always kept. Returns
// the new path, or empty on failure.
constexpr size_t MAX_KEPT_ASIDE = 5;
std::filesystem::path keep_aside(const std::filesystem::path& path);

// A file name of the safe subset: ASCII letters, digits, "_", "-" and "." (never leading) from
// stem, every other character "_", at most MAX_NAME_STEM bytes of it, then extension; fallback
// (which must itself be safe) when stem is empty. For names made from outside data, such as a map
// id, so that no control character, separator or path part reaches a file name.
constexpr size_t MAX_NAME_STEM = 200;
std::string portable_file_name(std::string_view stem, std::string_view fallback,
                               std::string_view extension);

enum class LoadStatus { Ok, Missing, TooLarge, Unreadable, Damaged };

struct JsonLoad {
  LoadStatus status = LoadStatus::Missing;
  Json value;                        // null unless Ok
  std::filesystem::path kept_aside;  // where a damaged or unreadable file went
  std::string error;
};

// Loads a JSON save file, under the folder's store lock. A file that does not parse is kept aside
// and reported as Damaged; one that exists but cannot be read (no permission, not a file, larger
// than the cap) is kept aside too, as Unreadable or TooLarge, so no later save buries it.
JsonLoad load_json(const std::filesystem::path& path, const json::ParseLimits& limits = {});
bool save_json(const std::filesystem::path& path, const Json& value, std::string* error = nullptr);

}  // namespace velmor::files
