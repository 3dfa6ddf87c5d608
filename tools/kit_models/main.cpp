// kit_models: writes every model of the city kit, the biome kit and the base tile as GLB files
// under their packaged paths.
//   kit_models OUT_DIR [--only SUBSTRING]
// The output is the same bytes on every run. Fails naming any packaged model it cannot make.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "domain/city_kit.h"
#include "engine/render/gltf_loader.h"
#include "kit_catalog.h"

using namespace velmor;

namespace velmor::kit {
// Keeps only the file name, then cuts a trailing ".glb": "a/b/road.glb" gives "road". A name with
// another ending stays whole.
std::string stem(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // The size test comes first because size() is unsigned: for a name shorter than four characters
  // the start position would wrap and compare would throw.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".glb") == 0)
    name.resize(name.size() - 4);
  return name;
}
}  // namespace velmor::kit

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kit_models OUT_DIR [--only SUBSTRING]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::string only;
  for (int i = 2; i < argc; ++i) {
    // A last "--only" without a value falls through to the usage error. If the option is repeated,
    // the last value wins.
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: kit_models OUT_DIR [--only SUBSTRING]\n");
      return 2;
    }
  }
  kit::Catalog catalog;
  kit::add_roads(catalog);
  kit::add_buildings(catalog);
  kit::add_specials(catalog);
  kit::add_landscape(catalog);
  kit::add_props(catalog);
  kit::add_vehicles(catalog);
  kit::add_items(catalog);
  kit::add_biomes(catalog);

  // The set drops duplicates and gives the write loop a sorted order.
  std::set<std::string> wanted;
  for (const std::string& p : CityKit::packaged_models()) wanted.insert(p);
  int failures = 0;
  // This check covers the whole catalog even under --only, so a stray path fails a filtered run
  // too.
  for (const auto& [path, maker] : catalog.makers()) {
    if (!wanted.count(path)) {
      std::fprintf(stderr, "kit_models: %s is not a model of the kit tables\n", path.c_str());
      ++failures;
    }
  }
  size_t written = 0;
  for (const std::string& path : wanted) {
    // A filter that matches nothing writes no models and does not count as a failure.
    if (!only.empty() && path.find(only) == std::string::npos) continue;
    auto it = catalog.makers().find(path);
    if (it == catalog.makers().end()) {
      std::fprintf(stderr, "kit_models: no maker for %s\n", path.c_str());
      ++failures;
      continue;
    }
    // The model is built only here, so makers that the filter skips never run.
    ModelData model = it->second();
    std::filesystem::path file = out / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!save_glb(model, file, &error)) {
      std::fprintf(stderr, "kit_models: %s: %s\n", path.c_str(), error.c_str());
      ++failures;
      continue;
    }
    ++written;
  }
  std::printf("kit_models: %zu models written to %s\n", written, out.string().c_str());
  return failures == 0 ? 0 : 1;
}
