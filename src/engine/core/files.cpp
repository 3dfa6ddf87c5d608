#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/secure_random.h"

namespace velmor::files {
namespace fs = std::filesystem;
namespace {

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

// Flushes a written file's data to the disk so the rename cannot expose an empty file after a
// crash.
bool sync_file(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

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

bool atomic_write(const fs::path& path, const std::function<bool(std::ostream&)>& writer,
                  std::string* error, FileAccess access) {
  std::error_code ec;
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  if (ec) {
    set_error(error, "cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }
  fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + random_hex(6));
  if (access == FileAccess::OWNER_ONLY) {
    // Made owner-only before any byte goes in, so the secret is never readable by others; the
    // rename keeps the mode.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
      if (fd >= 0) ::close(fd);
      fs::remove(temp, ec);
      set_error(error, "cannot create " + temp.string());
      return false;
    }
    ::close(fd);
  }
  bool written = false;
  try {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      set_error(error, "cannot create " + temp.string());
      return false;
    }
    written = writer(out);
    out.flush();
    if (written && !out) {
      written = false;
      set_error(error, "write failed for " + path.string());
    } else if (!written) {
      set_error(error, "write abandoned for " + path.string());
    }
  } catch (const std::exception& e) {
    written = false;
    set_error(error, std::string("write failed for ") + path.string() + ": " + e.what());
  }
  if (written && !sync_file(temp)) {
    written = false;
    set_error(error, "cannot flush " + temp.string());
  }
  if (!written) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    set_error(error, "cannot replace " + path.string() + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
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
  data.resize(static_cast<size_t>(in.gcount()));
  // A file that grew while we read is still capped.
  char extra;
  if (in.read(&extra, 1) && in.gcount() == 1) {
    set_error(error, "file larger than the limit: " + path.string());
    return std::nullopt;
  }
  return data;
}

fs::path keep_aside(const fs::path& path) {
  std::error_code ec;
  fs::path target = path;
  target += ".bad";
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
    target = path;
    target += ".bad." + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return {};
  log::warning("kept a damaged file aside as " + target.string());
  return target;
}

JsonLoad load_json(const fs::path& path, const json::ParseLimits& limits) {
  JsonLoad result;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    result.status = LoadStatus::Missing;
    result.error = "no such file: " + path.string();
    return result;
  }
  auto size = fs::file_size(path, ec);
  if (!ec && size > limits.max_bytes) {
    result.status = LoadStatus::TooLarge;
    result.error = "file larger than the limit: " + path.string();
    return result;
  }
  auto text = read_text(path, limits.max_bytes, &result.error);
  if (!text) {
    result.status = LoadStatus::Unreadable;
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
