/*
 * Finds the user's data folder and reads and writes the files in it so that a crash or a second
 * process does not leave half a file. A save goes to a locked temporary file in the target's
 * folder, is flushed and then renamed over the target; the cleaner removes only temporaries whose
 * lock it can get. StoreLock locks the folder itself, for callers that read, change and write as
 * one step. Files that cannot be used are renamed to numbered ".bad" copies. A process-wide
 * observer is told of each finished save and each copy kept aside.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/secure_random.h"

namespace velmor::files {
namespace fs = std::filesystem;
namespace {

// A static inside a function is built at its first use, so this also works when called while other
// globals are still being set up.
std::mutex& override_mutex() {
  static std::mutex m;
  return m;
}

fs::path& override_dir() {
  static fs::path dir;
  return dir;
}

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

constexpr std::string_view TEMP_PREFIX = ".velmor-";
constexpr std::string_view TEMP_SUFFIX = ".tmp";
// create_temp builds names from these three and is_temp_name must accept the same form, or
// leftovers would never be cleaned up.
constexpr size_t TEMP_HEX_DIGITS = 16;
// Temporary files of the older naming carried no lock; one this old is no save in flight.
constexpr auto LEGACY_TEMP_MIN_AGE = std::chrono::minutes(1);

// Upper-case digits do not count.
bool is_hex_digits(std::string_view text, size_t count) {
  if (text.size() != count) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool is_temp_name(std::string_view name) {
  if (!name.starts_with(TEMP_PREFIX) || !name.ends_with(TEMP_SUFFIX)) return false;
  name.remove_prefix(TEMP_PREFIX.size());
  name.remove_suffix(TEMP_SUFFIX.size());
  return is_hex_digits(name, TEMP_HEX_DIGITS);
}

// ".NAME.tmp-" and 12 hex digits: what saves wrote before their temporary files were locked.
bool is_legacy_temp_name(std::string_view name) {
  constexpr std::string_view MARK = ".tmp-";
  // The shortest match has 20 characters: the dot, one for the name, 6 for the mark and 12 digits.
  if (name.size() < 1 + 1 + MARK.size() + 12 || name.front() != '.') return false;
  std::string_view tail = name.substr(name.size() - 12 - MARK.size());
  return tail.starts_with(MARK) && is_hex_digits(tail.substr(MARK.size()), 12);
}

// Compares device and inode, so a name that was removed or given to another file no longer
// matches. lstat looks at the name itself and does not follow a link.
bool same_file(int fd, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new temporary file in folder, created, locked and still ours: a cleaner that found it in the
// instant between its creation and its lock has removed it, and another name is tried.
int create_temp(const fs::path& folder, FileAccess access, fs::path& temp) {
  // 0666 is still narrowed by the process's umask.
  mode_t mode = access == FileAccess::OWNER_ONLY ? (S_IRUSR | S_IWUSR) : 0666;
  for (int attempt = 0; attempt < 4; ++attempt) {
    temp = folder /
           (std::string(TEMP_PREFIX) + random_hex(TEMP_HEX_DIGITS / 2) + std::string(TEMP_SUFFIX));
    // O_EXCL makes the open fail when the name exists, so another writer's file is never opened;
    // the loop then tries a new name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Made owner-only before any byte goes in, so a secret is never readable by others; the
    // rename keeps the mode.
    if (access == FileAccess::OWNER_ONLY && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return -1;
    }
    // A cleaner may unlink the file before the lock is taken. The lock would then guard a file
    // without a name, which same_file finds out.
    if (::flock(fd, LOCK_EX) == 0 && same_file(fd, temp)) return fd;
    ::close(fd);
  }
  return -1;
}

// Flushes the folder, so that a rename into it is on the disk too.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // some file systems cannot; the file itself is already on the disk
  ::close(fd);
}

// Removes one temporary file when no writer holds it. The lock is taken before the name is
// removed, and the name is checked to still be that file.
bool remove_if_unlocked(const fs::path& path) {
  // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a pipe.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  bool removed = false;
  // LOCK_NB gives up at once when a writer holds the file: that save is still running and its
  // temporary must stay.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && same_file(fd, path)) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

bool old_enough(const fs::path& path) {
  std::error_code ec;
  auto written = fs::last_write_time(path, ec);
  // A file whose time cannot be read counts as new and is left alone.
  if (ec) return false;
  return fs::file_time_type::clock::now() - written >= LEGACY_TEMP_MIN_AGE;
}

size_t remove_temporaries_in(const fs::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  // Collected first and removed afterwards, so the folder does not change while it is being
  // walked.
  std::vector<fs::path> found;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec)) continue;
    if (is_temp_name(name) || (is_legacy_temp_name(name) && old_enough(entry.path()))) {
      found.push_back(entry.path());
    }
  }
  for (const fs::path& path : found) removed += remove_if_unlocked(path) ? 1 : 0;
  return removed;
}

// The folders this thread holds locked, with the descriptor and how many holders nest inside.
struct HeldLock {
  int fd = -1;
  int depth = 0;
};
// flock treats two opens of one folder as rivals even within a thread, so a nested StoreLock that
// opened it again would wait for itself forever. Nesting is therefore counted here. The map is per
// thread, so other threads open their own descriptor and do wait.
std::map<std::string, HeldLock>& held_locks() {
  thread_local std::map<std::string, HeldLock> held;
  return held;
}

// The copies kept aside for path, oldest first: "<name>.bad" counts as 1, "<name>.bad.N" as N.
std::vector<std::pair<int64_t, fs::path>> kept_copies(const fs::path& path) {
  std::vector<std::pair<int64_t, fs::path>> copies;
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string base = path.filename().string() + ".bad";
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return copies;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (name == base) {
      copies.emplace_back(1, entry.path());
      continue;
    }
    if (!name.starts_with(base + ".")) continue;
    std::string_view digits = std::string_view(name).substr(base.size() + 1);
    // At most 15 digits always fit in int64_t, so stoll cannot overflow. A leading zero is
    // refused, so ".bad.02" is not taken for copy 2.
    if (digits.empty() || digits.size() > 15 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    copies.emplace_back(std::stoll(std::string(digits)), entry.path());
  }
  // Sorted by number and not by name, so ".bad.10" comes after ".bad.9".
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace

namespace {
std::mutex& observer_mutex() {
  static std::mutex m;
  return m;
}
std::function<void(const fs::path&)>& save_observer() {
  static std::function<void(const fs::path&)> observer;
  return observer;
}
void tell_saved(const fs::path& path) {
  // Copied under the mutex and called after it is released, so the observer may itself call
  // set_save_observer without a deadlock. It runs on the thread that saved.
  std::function<void(const fs::path&)> observer;
  {
    std::lock_guard<std::mutex> lock(observer_mutex());
    observer = save_observer();
  }
  if (observer) observer(path);
}
}  // namespace

void set_save_observer(std::function<void(const fs::path&)> observer) {
  std::lock_guard<std::mutex> lock(observer_mutex());
  save_observer() = std::move(observer);
}

// The override wins, then XDG_DATA_HOME if it is an absolute path, then HOME, then the system's
// temporary folder. With HOME=/home/u alone the result is /home/u/.local/share/velmor. The folder
// is not created here; atomic_write does that.
fs::path user_data_dir() {
  {
    std::lock_guard<std::mutex> lock(override_mutex());
    if (!override_dir().empty()) return override_dir();
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "velmor";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "velmor";
  return fs::temp_directory_path() / "velmor";
}

void set_user_data_dir_override(const fs::path& dir) {
  std::lock_guard<std::mutex> lock(override_mutex());
  override_dir() = dir;
}

// Returns true only once the new contents stand under path. On failure path keeps its old contents
// and the temporary is removed. An exception derived from std::exception in writer counts as a
// failure and goes no further.
bool atomic_write(const fs::path& path, const std::function<bool(std::ostream&)>& writer,
                  std::string* error, FileAccess access) {
  std::error_code ec;
  // The temporary shares the target's folder because a rename replaces a file in one step only
  // within one file system.
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  if (ec) {
    set_error(error, "cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }
  fs::path temp;
  // This descriptor stays open until the end: it holds the lock that keeps cleaners away, and the
  // fsync goes through it.
  int lock_fd = create_temp(folder, access, temp);
  if (lock_fd < 0) {
    set_error(error, "cannot create a temporary file in " + folder.string());
    return false;
  }
  bool written = false;
  try {
    // A second open of the same file, for stream output. It closes at the end of the try block, so
    // all bytes have left the stream before the fsync.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      set_error(error, "cannot create " + temp.string());
    } else {
      written = writer(out);
      // Flushed before the check, because a full disk may show only when the buffer is written
      // out.
      out.flush();
      if (written && !out) {
        written = false;
        set_error(error, "write failed for " + path.string());
      } else if (!written) {
        set_error(error, "write abandoned for " + path.string());
      }
    }
  } catch (const std::exception& e) {
    written = false;
    set_error(error, std::string("write failed for ") + path.string() + ": " + e.what());
  }
  // On the disk before the rename, so the rename cannot expose an empty file after a crash.
  if (written && ::fsync(lock_fd) != 0) {
    written = false;
    set_error(error, "cannot flush " + temp.string());
  }
  if (written) {
    fs::rename(temp, path, ec);
    if (ec) {
      written = false;
      set_error(error, "cannot replace " + path.string() + ": " + ec.message());
    }
  }
  if (!written) {
    fs::remove(temp, ec);
  } else {
    sync_folder(folder);
  }
  ::close(lock_fd);  // the lock goes with it
  // Told last, when the file is in place and the temporary's lock is gone.
  if (written) tell_saved(path);
  return written;
}

bool atomic_write_text(const fs::path& path, std::string_view text, std::string* error,
                       FileAccess access) {
  return atomic_write(
      path,
      [&](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
      },
      error, access);
}

std::optional<std::string> read_text(const fs::path& path, size_t max_bytes, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    set_error(error, "no such file: " + path.string());
    return std::nullopt;
  }
  auto size = fs::file_size(path, ec);
  if (ec) {
    set_error(error, "cannot read " + path.string());
    return std::nullopt;
  }
  // Checked before the buffer is sized, so a huge file costs no memory.
  if (size > max_bytes) {
    set_error(error, "file larger than the limit: " + path.string());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    set_error(error, "cannot open " + path.string());
    return std::nullopt;
  }
  std::string data;
  data.resize(static_cast<size_t>(size));
  in.read(data.data(), static_cast<std::streamsize>(size));
  // A file that shrank since its size was taken is cut to what was really read.
  data.resize(static_cast<size_t>(in.gcount()));
  // A file that grew while we read is still capped.
  char extra;
  if (in.read(&extra, 1) && in.gcount() == 1) {
    set_error(error, "file larger than the limit: " + path.string());
    return std::nullopt;
  }
  return data;
}

size_t remove_stale_temporaries(const fs::path& folder) {
  size_t removed = remove_temporaries_in(folder);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return removed;
  std::vector<fs::path> subfolders;
  for (const auto& entry : it) {
    // Goes one level down only, and not through symbolic links, which may lead out of the folder.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) subfolders.push_back(entry.path());
  }
  for (const fs::path& sub : subfolders) removed += remove_temporaries_in(sub);
  return removed;
}

// Waits until no other holder has the folder. If the folder cannot be opened or locked, _key stays
// empty and the destructor has nothing to release.
StoreLock::StoreLock(const fs::path& store_file, bool create_folder) {
  fs::path folder = store_file.has_parent_path() ? store_file.parent_path() : fs::path(".");
  std::error_code ec;
  if (create_folder) fs::create_directories(folder, ec);
  fs::path absolute = fs::absolute(folder, ec);
  // The absolute, normalised folder is the key, so "saves/a.cfg" and "./saves/b.cfg" share one
  // lock.
  std::string key = (ec ? folder : absolute).lexically_normal().string();
  auto& held = held_locks();
  auto it = held.find(key);
  if (it != held.end()) {
    ++it->second.depth;
    _key = std::move(key);
    return;
  }
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int locked;
  do {
    // A signal can interrupt the wait, so it is started again.
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  held[key] = HeldLock{fd, 1};
  _key = std::move(key);
}

StoreLock::~StoreLock() {
  if (_key.empty()) return;
  // The map belongs to the thread, so a StoreLock must be destroyed on the thread that made it.
  auto& held = held_locks();
  auto it = held.find(_key);
  if (it == held.end()) return;
  if (--it->second.depth > 0) return;
  ::close(it->second.fd);  // closing the folder's descriptor releases its lock
  held.erase(it);
}

fs::path keep_aside(const fs::path& path) {
  std::error_code ec;
  auto copies = kept_copies(path);
  // One past the highest number in use: with ".bad" and ".bad.2" there, the next is ".bad.3".
  int64_t next = copies.empty() ? 1 : copies.back().first + 1;
  fs::path target = path;
  target += next == 1 ? std::string(".bad") : ".bad." + std::to_string(next);
  fs::rename(path, target, ec);
  // An empty path tells the caller that the file is still where it was.
  if (ec) return {};
  log::warning("kept a damaged file aside as " + target.string());
  // The newest copies stay; the oldest go, so a new damage never takes the place of the last one.
  copies.emplace_back(next, target);
  while (copies.size() > MAX_KEPT_ASIDE) {
    fs::remove(copies.front().second, ec);
    copies.erase(copies.begin());
  }
  tell_saved(target);
  return target;
}

// Letters, digits, '_', '-' and inner dots stay, and each other character becomes one '_'. "Été 1"
// gives "_t__1". MAX_NAME_STEM limits the stem, not the extension.
std::string portable_file_name(std::string_view stem, std::string_view fallback,
                               std::string_view extension) {
  std::string out;
  size_t pos = 0;
  while (pos < stem.size() && out.size() < MAX_NAME_STEM) {
    auto byte = static_cast<unsigned char>(stem[pos]);
    // One "_" for each character, however many bytes it takes in UTF-8.
    size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    length = std::min(length, stem.size() - pos);
    // A sequence that breaks off early is cut at the first byte that does not continue it, so a
    // plain letter after a broken one is kept.
    for (size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(stem[pos + i]) & 0xC0) != 0x80) length = i;
    }
    char c = stem[pos];
    bool safe = length == 1 &&
                ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || (c == '.' && !out.empty()));
    out += safe ? c : '_';
    pos += length;
  }
  // Each character adds one to out, so only an empty stem leads here. The fallback is used as
  // given.
  if (out.empty()) out = fallback;
  out += extension;
  return out;
}

JsonLoad load_json(const fs::path& path, const json::ParseLimits& limits) {
  JsonLoad result;
  // Held while a bad file is moved aside, so another process's good save cannot be moved instead.
  StoreLock lock(path, /*create_folder=*/false);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    result.status = LoadStatus::Missing;
    result.error = "no such file: " + path.string();
    return result;
  }
  auto size = fs::file_size(path, ec);
  // Tested here as well as in read_text, so that an oversized file gets its own status.
  if (!ec && size > limits.max_bytes) {
    result.status = LoadStatus::TooLarge;
    result.error = "file larger than the limit: " + path.string();
    result.kept_aside = keep_aside(path);
    return result;
  }
  auto text = read_text(path, limits.max_bytes, &result.error);
  if (!text) {
    result.status = LoadStatus::Unreadable;
    // The file may have vanished since the first check; then there is nothing to keep.
    if (fs::exists(path, ec)) result.kept_aside = keep_aside(path);
    return result;
  }
  std::string why;
  auto parsed = json::parse(*text, limits, &why);
  if (!parsed) {
    result.status = LoadStatus::Damaged;
    result.error = path.string() + ": " + why;
    result.kept_aside = keep_aside(path);
    return result;
  }
  result.status = LoadStatus::Ok;
  result.value = std::move(*parsed);
  return result;
}

bool save_json(const fs::path& path, const Json& value, std::string* error) {
  return atomic_write_text(path, json::write_pretty(value), error);
}

}  // namespace velmor::files
