/*
 * Turns packaged paths into files on disk by trying an ordered list of root folders, and works out
 * that list. The roots live in one process-wide state behind a mutex; they are computed from an
 * explicit folder, the executable's surroundings and the working folder, either by an init call or
 * on the first look-up. Look-ups normalize the path, then test it against a copy of the roots, so
 * the lock is held only while the list is copied or replaced.
 */
#include "engine/core/package_root.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

namespace velmor {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PACKAGE_PREFIX = "res://";
// A roots file longer than this is not one of ours.
constexpr size_t MAX_ROOTS_FILE_LINES = 64;

// `chosen` tells a list that was set, even to nothing, from one never set; the mutex guards both
// fields.
struct ProcessRoots {
  std::mutex mutex;
  bool chosen = false;
  std::vector<fs::path> roots;
};

ProcessRoots& process_roots() {
  static ProcessRoots state;
  return state;
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Purely textual: "../gen" against "/opt/game/bin" gives "/opt/game/gen", with no disk access or
// symlink resolution.
fs::path absolute_from(const fs::path& p, const fs::path& base) {
  fs::path full = p.is_absolute() ? p : base / p;
  return full.lexically_normal();
}

// Folders listed one a line, relative ones against the file's folder; blanks and '#' lines skip.
std::vector<fs::path> read_roots_file(const fs::path& file) {
  std::vector<fs::path> roots;
  std::ifstream in(file);
  std::string line;
  for (size_t n = 0; n < MAX_ROOTS_FILE_LINES && std::getline(in, line); ++n) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    roots.push_back(absolute_from(line.substr(start), file.parent_path()));
  }
  return roots;
}

fs::path running_executable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

}  // namespace

std::optional<std::string> normalize_packaged_path(std::string_view packaged_path) {
  std::string_view p = packaged_path;
  if (p.substr(0, PACKAGE_PREFIX.size()) == PACKAGE_PREFIX) p.remove_prefix(PACKAGE_PREFIX.size());
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : fs::path(p)) {
    if (part == "..") return std::nullopt;
  }
  return std::string(p);
}

std::vector<fs::path> executable_package_roots(const fs::path& executable) {
  if (executable.empty()) return {};
  fs::path folder = executable.parent_path();
  fs::path listed = folder / PACKAGE_ROOTS_FILE;
  // A roots file that exists settles the matter: even when it lists nothing, the folder and its
  // parent are not tried.
  if (is_file(listed)) return read_roots_file(listed);
  // For "/opt/velmor/bin/velmor" this tries "/opt/velmor/bin", then "/opt/velmor".
  for (const fs::path& candidate : {folder, folder.parent_path()}) {
    if (candidate.empty()) continue;
    if (is_dir(candidate / "data") || is_dir(candidate / "assets"))
      return {candidate.lexically_normal()};
  }
  return {};
}

std::vector<fs::path> compute_package_roots(const fs::path& data_dir, const fs::path& executable,
                                            const fs::path& working_dir) {
  std::vector<fs::path> ordered;
  if (!data_dir.empty()) ordered.push_back(absolute_from(data_dir, working_dir));
  for (const fs::path& p : executable_package_roots(executable))
    ordered.push_back(absolute_from(p, working_dir));
  if (!working_dir.empty()) ordered.push_back(working_dir.lexically_normal());

  std::vector<fs::path> roots;
  std::set<fs::path> seen;
  for (fs::path& p : ordered) {
    // "a/b/" and "a/b" are one folder.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    // The first occurrence wins, so a folder named by two rules keeps its earlier place. The
    // insert copies p, which leaves it free to be moved.
    if (seen.insert(p).second) roots.push_back(std::move(p));
  }
  return roots;
}

void init_package_roots(const fs::path& data_dir) {
  fs::path explicit_dir = data_dir;
  if (explicit_dir.empty()) {
    // The string copy supplies the terminating NUL that getenv needs and a string_view does not
    // promise. A variable set to nothing counts as unset.
    if (const char* env = std::getenv(std::string(DATA_DIR_ENVIRONMENT).c_str()); env && *env)
      explicit_dir = env;
  }
  std::error_code ec;
  // On failure cwd is empty, and compute_package_roots then adds no working folder.
  fs::path cwd = fs::current_path(ec);
  set_package_roots(compute_package_roots(explicit_dir, running_executable(), cwd));
}

void set_package_roots(std::vector<fs::path> roots) {
  ProcessRoots& state = process_roots();
  std::lock_guard lock(state.mutex);
  state.roots = std::move(roots);
  state.chosen = true;
}

std::vector<fs::path> package_roots() {
  ProcessRoots& state = process_roots();
  {
    // The lock ends with this block because init_package_roots takes the same non-recursive mutex
    // through set_package_roots; still holding it would deadlock.
    std::lock_guard lock(state.mutex);
    if (state.chosen) return state.roots;
  }
  init_package_roots();
  std::lock_guard lock(state.mutex);
  return state.roots;
}

std::optional<fs::path> find_packaged_file(std::string_view packaged_path,
                                           const std::vector<fs::path>& roots) {
  auto rel = normalize_packaged_path(packaged_path);
  if (!rel) return std::nullopt;
  for (const fs::path& root : roots) {
    fs::path candidate = root / *rel;
    if (is_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> find_packaged_file(std::string_view packaged_path) {
  return find_packaged_file(packaged_path, package_roots());
}

std::vector<std::string> list_packaged_files(std::string_view packaged_folder,
                                             std::string_view extension,
                                             const std::vector<fs::path>& roots) {
  auto rel = normalize_packaged_path(packaged_folder);
  if (!rel) return {};
  while (rel->size() > 1 && rel->back() == '/') rel->pop_back();
  std::set<std::string> names;
  for (const fs::path& root : roots) {
    std::error_code ec;
    // A root without this folder sets ec and is passed over; increment(ec) likewise ends the
    // listing instead of throwing.
    for (fs::directory_iterator it(root / *rel, ec), end; !ec && it != end; it.increment(ec)) {
      if (!is_file(it->path())) continue;
      std::string name = it->path().filename().string();
      // The size test keeps the subtraction from wrapping for names shorter than the extension. An
      // empty extension matches every file.
      if (name.size() >= extension.size() &&
          name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        names.insert(name);
    }
  }
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(*rel + "/" + name);
  return paths;
}

std::vector<std::string> list_packaged_files(std::string_view packaged_folder,
                                             std::string_view extension) {
  return list_packaged_files(packaged_folder, extension, package_roots());
}

}  // namespace velmor
