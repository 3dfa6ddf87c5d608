/*
 * Covers how a packaged path is normalized, how the list of root folders is worked out, and how
 * files are searched for in those roots. The first tests pass their roots or folders in and work
 * on temporary trees. The last one goes through the process-wide list, which init_package_roots
 * rebuilds from its argument, the VELMOR_DATA_DIR variable and the executable's place in the build
 * tree. That test therefore sets the variable before each init it should affect, and clears it and
 * runs init again at the end.
 */
#include "engine/core/package_root.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_text;

TEST(PackageRoot, PackagedPathsStayInsideThePackage) {
  struct Case {
    const char* path;
    const char* normalized;  // null: refused
  };
  const Case cases[] = {
      {"assets/kit/road.glb", "assets/kit/road.glb"},
      {"res://assets/kit/road.glb", "assets/kit/road.glb"},
      {"data/levels.json", "data/levels.json"},
      {"", nullptr},
      {"res://", nullptr},
      {"/etc/passwd", nullptr},
      {"res:///etc/passwd", nullptr},
      {"assets/../../secret.glb", nullptr},
      {"..", nullptr},
      {"assets\\kit\\road.glb", nullptr},
  };
  for (const Case& c : cases) {
    auto n = normalize_packaged_path(c.path);
    if (c.normalized) {
      ASSERT_TRUE(n) << c.path;
      EXPECT_EQ(*n, c.normalized);
    } else {
      EXPECT_FALSE(n) << c.path << " -> " << n.value_or("");
    }
  }
  // The length of 14 keeps the NUL and the text after it in the view. Without it the view would
  // end at "assets/a", which is an ordinary path.
  EXPECT_FALSE(normalize_packaged_path(std::string_view("assets/a\0b.png", 14)));
}

// A build tree (roots file beside the executable), an installed game with its executable in the
// package folder or in its bin/ folder, and an executable with no package at all.
TEST(PackageRoot, RootsComeFromTheDataFolderTheExecutablesPackageAndTheWorkingFolder) {
  TempDir t;
  // Comment lines and blank lines are skipped, and spaces around an entry are dropped. A relative
  // entry is resolved from the folder of the roots file: build/bin/../../src becomes src.
  write_text(t / "build/bin/package_roots.txt",
             "# generated first\n\n" + (t / "build/generated").string() + "\n  ../../src  \n");
  write_text(t / "installed/data/levels.json", "{}");
  write_text(t / "split/assets/ui/x.png", "");
  write_text(t / "split/bin/velmor", "");
  write_text(t / "bare/velmor", "");
  const fs::path work = t / "work";

  struct Case {
    fs::path data_dir, executable;
    std::vector<fs::path> expected;
  };
  // Roots come out in search order: data folder, the executable's package, working folder. A
  // relative data folder is resolved from the working folder. In the third case "src/" names a
  // folder that the roots file lists as well, so it appears once, in its earlier place and without
  // the slash.
  const Case cases[] = {
      {"", t / "build/bin/velmor", {t / "build/generated", t / "src", work}},
      {"data", t / "build/bin/velmor", {work / "data", t / "build/generated", t / "src", work}},
      {t / "src/", t / "build/bin/velmor", {t / "src", t / "build/generated", work}},
      {"", t / "installed/velmor", {t / "installed", work}},
      {"", t / "split/bin/velmor", {t / "split", work}},
      {"", t / "bare/velmor", {work}},
      {"", "", {work}},
      {"", work / "velmor", {work}},  // the working folder holds the package: listed once
  };
  // Gives the working folder an assets folder of its own, so that in the last case it qualifies
  // both as the executable's package and as the working folder.
  write_text(work / "assets/ui/y.png", "");
  for (const Case& c : cases) {
    EXPECT_EQ(compute_package_roots(c.data_dir, c.executable, work), c.expected)
        << c.data_dir << " " << c.executable;
  }
}

TEST(PackageRoot, TheFirstRootHoldingAFileGivesItAndFoldersListOverEveryRoot) {
  TempDir generated, source;
  write_text(generated / "assets/ui/check_on.png", "made");
  write_text(source / "assets/ui/check_on.png", "stale");
  write_text(source / "assets/ui/check_on.svg", "<svg/>");
  write_text(source / "translations/pt_BR.po", "");
  write_text(source / "translations/en.po", "");
  write_text(source / "translations/notes.txt", "");
  write_text(generated / "translations/zz.po", "");
  fs::create_directories(generated / "data/levels.json");  // a folder is not a file
  write_text(source / "data/levels.json", "{}");
  // The generated root comes first, so its "made" image hides the "stale" one of the same name in
  // the source root.
  const std::vector<fs::path> roots = {generated.path(), source.path()};

  EXPECT_EQ(find_packaged_file("res://assets/ui/check_on.png", roots),
            generated / "assets/ui/check_on.png");
  EXPECT_EQ(find_packaged_file("assets/ui/check_on.svg", roots), source / "assets/ui/check_on.svg");
  // The folder named levels.json in the first root is passed over and the search goes on to the
  // second root.
  EXPECT_EQ(find_packaged_file("data/levels.json", roots), source / "data/levels.json");
  EXPECT_FALSE(find_packaged_file("assets/ui/none.png", roots));
  EXPECT_FALSE(find_packaged_file("assets", roots));
  // This path would end up inside the package, but a path with ".." is refused whatever it
  // resolves to. The absolute path below is refused too, although the file exists under a root.
  EXPECT_FALSE(find_packaged_file("assets/../assets/ui/check_on.png", roots));
  EXPECT_FALSE(find_packaged_file((source / "data/levels.json").string(), roots));

  // The result merges both roots and sorts by path, so zz.po comes last although its root is
  // searched first. notes.txt is dropped by its extension.
  EXPECT_EQ(list_packaged_files("translations/", ".po", roots),
            (std::vector<std::string>{"translations/en.po", "translations/pt_BR.po",
                                      "translations/zz.po"}));
  EXPECT_TRUE(list_packaged_files("nowhere", ".po", roots).empty());
  EXPECT_TRUE(list_packaged_files("../translations", ".po", roots).empty());
}

// This test executable sits in the build tree, so its package is the generated tree and then the
// source tree, after the explicit data folder.
TEST(PackageRoot, TheProcessLooksInTheDataFolderThenTheBuildsTreesThenTheWorkingFolder) {
  TempDir data;
  write_text(data / "data/levels.json", "{\"levels\": []}");
  const fs::path generated = fs::path(VELMOR_BINARY_DIR) / "generated";
  const fs::path source = fs::path(VELMOR_SOURCE_DIR);
  // Gives the position of a folder in the list, or -1. Both sides are made canonical, so links and
  // dots don't matter, and weakly_canonical also accepts a folder that doesn't exist.
  auto index_of = [](const std::vector<fs::path>& roots, const fs::path& p) {
    for (size_t i = 0; i < roots.size(); ++i)
      if (fs::weakly_canonical(roots[i]) == fs::weakly_canonical(p)) return static_cast<int>(i);
    return -1;
  };

  ::setenv("VELMOR_DATA_DIR", data.path().c_str(), 1);
  init_package_roots();
  std::vector<fs::path> roots = package_roots();
  EXPECT_EQ(index_of(roots, data.path()), 0);
  EXPECT_EQ(index_of(roots, generated), 1);
  EXPECT_EQ(index_of(roots, source), 2);
  EXPECT_EQ(find_packaged_file("data/levels.json"), data / "data/levels.json");
  EXPECT_EQ(find_packaged_file("assets/ui/check_on.svg"), source / "assets/ui/check_on.svg");

  // The command line's folder stands before the environment's.
  TempDir other;
  init_package_roots(other.path());
  EXPECT_EQ(index_of(package_roots(), other.path()), 0);
  // An explicit folder replaces the environment's one: the variable is still set here, yet its
  // folder is not in the list.
  EXPECT_EQ(index_of(package_roots(), data.path()), -1);

  ::unsetenv("VELMOR_DATA_DIR");
  // Besides checking the list without a data folder, this keeps the temporary folders, deleted
  // when the test ends, from staying in the process-wide list.
  init_package_roots();
  roots = package_roots();
  EXPECT_EQ(index_of(roots, generated), 0);
  EXPECT_EQ(find_packaged_file("data/levels.json"), source / "data/levels.json");
}

}  // namespace
}  // namespace velmor
