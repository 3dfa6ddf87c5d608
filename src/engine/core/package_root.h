#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// Packaged files are named by packaged paths: relative, '/'-separated paths inside the game's
// package ("data/levels.json", "assets/ui/check_on.png", "materials/city_water.glsl"), with an
// optional "res://" prefix that means the same. The package is an ordered list of folders, the
// package roots; a packaged file is the one in the first root that holds it. The game, the tools,
// the tests and the verifier all find their files this way.
//
// The roots, in order:
//   1. an explicit data folder: `velmor --data-dir DIR`, else the VELMOR_DATA_DIR environment
//      setting;
//   2. the executable's package: the folders listed in "package_roots.txt" beside the executable
//      (a build tree writes one naming its generated tree, then the source tree), else the
//      executable's folder or its parent, whichever holds "data" or "assets" (an installed game);
//   3. the working folder.

// The file name, beside an executable, of its list of package roots.
inline constexpr std::string_view PACKAGE_ROOTS_FILE = "package_roots.txt";
// The environment setting naming an explicit data folder.
inline constexpr std::string_view DATA_DIR_ENVIRONMENT = "VELMOR_DATA_DIR";

// The path without a "res://" prefix, or nothing when it is empty, absolute, or holds a ".."
// part, a backslash or a NUL, so a packaged path can never leave the package.
std::optional<std::string> normalize_packaged_path(std::string_view packaged_path);

// Sets the process's roots from the rules above; `data_dir` (when not empty) stands before the
// environment setting. Safe to call again (the last call wins). Without a call, the first look-up
// sets them as if called with no data folder.
void init_package_roots(const std::filesystem::path& data_dir = {});
// Replaces the process's roots outright (tests, tools packaging a temporary folder).
void set_package_roots(std::vector<std::filesystem::path> roots);
// The process's roots, in look-up order.
std::vector<std::filesystem::path> package_roots();

// The file a packaged path names in the first root that holds it as a regular file; nothing for
// an unsafe path or when no root holds it.
std::optional<std::filesystem::path> find_packaged_file(std::string_view packaged_path);
std::optional<std::filesystem::path> find_packaged_file(
    std::string_view packaged_path, const std::vector<std::filesystem::path>& roots);

// The packaged paths of the regular files directly inside a packaged folder whose names end in
// `extension` (".po"), over every root; a name held by several roots counts once. Sorted.
std::vector<std::string> list_packaged_files(std::string_view packaged_folder,
                                             std::string_view extension);
std::vector<std::string> list_packaged_files(std::string_view packaged_folder,
                                             std::string_view extension,
                                             const std::vector<std::filesystem::path>& roots);

// The roots the rules give for these inputs, duplicates removed (the pieces init uses).
// `executable` may be empty (unknown); relative folders are taken from `working_dir`.
std::vector<std::filesystem::path> compute_package_roots(const std::filesystem::path& data_dir,
                                                         const std::filesystem::path& executable,
                                                         const std::filesystem::path& working_dir);
// The roots of the executable's package (rule 2); empty when it has none.
std::vector<std::filesystem::path> executable_package_roots(
    const std::filesystem::path& executable);

}  // namespace velmor
