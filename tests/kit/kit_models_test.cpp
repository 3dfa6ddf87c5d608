// What the board relies on in the kit's model files: road surfaces where the mask says, lens
// and item part names, lit night windows, vehicles facing +z on their wheels, tile footprints,
// and a generator that writes the same bytes every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/core/files.h"
#include "engine/core/package_root.h"
#include "engine/render/gltf_loader.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// Null stands for both a path that is not packaged and a file the loader rejects. No error text is
// collected, so callers assert on the pointer and print the path themselves.
std::shared_ptr<ModelData> load(const std::string& packaged) {
  auto file = find_packaged_file(packaged);
  if (!file) return nullptr;
  return load_gltf_file(*file);
}

// Takes paths relative to the pack root, as the CityKit tables hold them. The biome tiles live
// under another root and go through load() with their full path.
std::shared_ptr<ModelData> kit_model(std::string_view relative) {
  return load(std::string(CityKit::PACK) + std::string(relative));
}

// Highest surface of the model straight above (x, z), or -1 when nothing is there.
float height_at(const ModelData& m, float x, float z) {
  // Lower than the heights the tests look for, so a hole in a model fails the "near the surface"
  // and the "above the surface" checks alike.
  float best = -1.0f;
  for (size_t n = 0; n < m.nodes.size(); ++n) {
    if (m.nodes[n].mesh < 0) continue;
    glm::mat4 g = m.global_transform(int(n));
    for (const ModelSurface& s : m.meshes[size_t(m.nodes[n].mesh)].surfaces) {
      // Indices are read as a triangle list, three per face; a leftover one or two at the end
      // would be ignored.
      for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k)
          p[k] = glm::vec3(g * glm::vec4(s.positions[s.indices[i + size_t(k)]], 1));
        // Twice the signed area of the triangle seen from above. A vertical wall has none, so it
        // is skipped here, which also keeps the divisions below away from zero.
        float d = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
        if (std::abs(d) < 1e-9f) continue;
        // Weights of the corners at (x, z). With corners (0,0), (1,0) and (0,1) and the point
        // (0.25, 0.25), d is 1, a is 0.5, and b and c are 0.25 each; the height is then the
        // corners' y mixed in those shares.
        float a = ((p[1].z - p[2].z) * (x - p[2].x) + (p[2].x - p[1].x) * (z - p[2].z)) / d;
        float b = ((p[2].z - p[0].z) * (x - p[2].x) + (p[0].x - p[2].x) * (z - p[2].z)) / d;
        float c = 1.0f - a - b;
        // A negative weight means the point is outside. The small slack keeps a point on an edge
        // shared by two triangles from being lost to rounding in both.
        if (a < -1e-5f || b < -1e-5f || c < -1e-5f) continue;
        best = std::max(best, a * p[0].y + b * p[1].y + c * p[2].y);
      }
    }
  }
  return best;
}

bool ends_with(const std::string& s, std::string_view e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The first match in node order wins. Callers must rule out -1 before using the result as an
// index.
int find_node_ending(const ModelData& m, std::string_view ending) {
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    if (ends_with(m.nodes[i].name, ending)) return int(i);
  }
  return -1;
}

// Bounds of the geometry under a node, in the node's own frame.
ModelBounds bounds_below(const ModelData& m, int node) {
  ModelBounds b;
  // Vertices go up to model space and back down into the node's frame, so the node's own position
  // is not part of the result; a caller who needs a height in the model adds it again.
  glm::mat4 inverse = glm::inverse(m.global_transform(node));
  std::vector<int> stack = {node};
  while (!stack.empty()) {
    int n = stack.back();
    stack.pop_back();
    // Children are queued before the mesh check, so a node that only groups others still passes
    // the walk on to them.
    for (int c : m.nodes[size_t(n)].children) stack.push_back(c);
    if (m.nodes[size_t(n)].mesh < 0) continue;
    glm::mat4 to_node = inverse * m.global_transform(n);
    for (const ModelSurface& s : m.meshes[size_t(m.nodes[size_t(n)].mesh)].surfaces) {
      for (const glm::vec3& p : s.positions) b.expand(glm::vec3(to_node * glm::vec4(p, 1)));
    }
  }
  return b;
}

// With sidewalks, every closed side is raised kerb; every open side's lanes lie on the 0.095
// surface out to the tile's edge; without sidewalks the road is the same and the verge is grass.
TEST(KitModels, RoadSurfacesFollowTheirMasks) {
  // Indexed by mask bit, as (x, z): bit 0 is -z, bit 1 +x, bit 2 +z and bit 3 -x. Mask 5 therefore
  // opens sides 0 and 2, a straight along z.
  const glm::vec2 side_dir[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int mask = 0; mask < 16; ++mask) {
    for (bool sidewalks : {true, false}) {
      std::string path =
          sidewalks ? CityKit::road_scene(mask) : CityKit::without_sidewalk_scene(mask);
      // An empty path means this finish has no model for the mask, so there is nothing to check.
      if (path.empty()) continue;
      auto m = kit_model(path);
      ASSERT_TRUE(m) << path;
      if (mask != 0) {
        EXPECT_NEAR(height_at(*m, 0.0f, 0.0f), CityKit::MODEL_SURFACE_Y, 0.002) << path;
      }
      for (int s = 0; s < 4; ++s) {
        // The vec2's y holds world z. For side 0, d is (0, -1) and right is (1, 0), so the samples
        // below fall at x = -0.24 and 0.24, z = -0.97, just inside the tile's edge at -1.
        glm::vec2 d = side_dir[s], right(-d.y, d.x);
        bool connected = mask & (1 << s);
        for (float lane : {-0.24f, 0.24f}) {
          glm::vec2 p = d * 0.97f + right * lane;
          float h = height_at(*m, p.x, p.y);
          if (connected) {
            EXPECT_NEAR(h, CityKit::MODEL_SURFACE_Y, 0.002) << path << " side " << s;
          } else {
            // The margin is wider than the 0.002 allowed on an open side, so no height can pass as
            // both open and closed.
            EXPECT_GT(h, CityKit::MODEL_SURFACE_Y + 0.005) << path << " side " << s;
          }
        }
      }
      ModelBounds b = m->merged_bounds();
      EXPECT_NEAR(b.min.x, -1.0f, 0.02f) << path;
      EXPECT_NEAR(b.max.x, 1.0f, 0.02f) << path;
      EXPECT_NEAR(b.min.z, -1.0f, 0.02f) << path;
      EXPECT_NEAR(b.max.z, 1.0f, 0.02f) << path;
      EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << path;
    }
  }
}

TEST(KitModels, SignalCrossingHasRedAmberAndGreenLensesForBothAxes) {
  auto m = kit_model(CityKit::ROAD_SIGNAL);
  ASSERT_TRUE(m);
  std::map<std::pair<bool, std::string>, int> lenses;
  for (size_t i = 0; i < m->nodes.size(); ++i) {
    const ModelNode& n = m->nodes[i];
    if (n.name.rfind("Signal_", 0) != 0) continue;
    ASSERT_GE(n.mesh, 0) << n.name;
    ASSERT_GE(n.parent, 0) << n.name;
    // The zero w drops the translation and leaves the direction the parent's -z points in. Only
    // its larger component counts, not its sign, so heads facing opposite ways share an axis.
    glm::vec3 forward = glm::vec3(m->global_transform(n.parent) * glm::vec4(0, 0, -1, 0));
    bool along_z = std::abs(forward.z) > std::abs(forward.x);
    std::string lower = n.name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Amber is filed as "yellow", the name the loop below asks for; a name with neither amber nor
    // green counts as red.
    std::string color = lower.find("amber") != std::string::npos   ? "yellow"
                        : lower.find("green") != std::string::npos ? "green"
                                                                   : "red";
    ++lenses[{along_z, color}];
    // The lens keeps its own material: named "Signal_", without vertex colours.
    const ModelSurface& s = m->meshes[size_t(n.mesh)].surfaces.front();
    EXPECT_FALSE(s.has_vertex_colors()) << n.name;
    EXPECT_EQ(m->materials[size_t(s.material)].name.rfind("Signal_", 0), 0u) << n.name;
  }
  for (bool axis : {true, false}) {
    for (const char* color : {"red", "yellow", "green"}) {
      // Looking up a missing key inserts a zero, which fails the check. The extra parentheses keep
      // the macro from splitting its arguments at the comma inside the braces.
      EXPECT_GE((lenses[{axis, color}]), 1) << (axis ? "north-south " : "east-west ") << color;
    }
  }
  EXPECT_NEAR(height_at(*m, 0.0f, 0.97f), CityKit::MODEL_SURFACE_Y, 0.002);
  auto crosswalk = kit_model(CityKit::ROAD_CROSSWALK);
  ASSERT_TRUE(crosswalk);
  // Authored on a north-south straight: open north and south, kerbs east and west.
  EXPECT_NEAR(height_at(*crosswalk, 0.24f, -0.97f), CityKit::MODEL_SURFACE_Y, 0.003);
  EXPECT_GT(height_at(*crosswalk, 0.97f, 0.0f), CityKit::MODEL_SURFACE_Y + 0.005);
}

TEST(KitModels, FloatingItemsHaveTheirPartAndRing) {
  for (const auto& row : CityKit::ITEM_ASSETS) {
    // These three styles are not held to the floating part and ring rule.
    if (row.style == "hole" || row.style == "oil" || row.style == "barricade") continue;
    auto m = kit_model(row.model);
    ASSERT_TRUE(m) << row.model;
    int item = find_node_ending(*m, CityKit::ITEM_PART_ENDING);
    int ring = find_node_ending(*m, CityKit::ITEM_RING_ENDING);
    ASSERT_GE(item, 0) << row.model;
    ASSERT_GE(ring, 0) << row.model;
    // The floating part turns about its own origin, above the road; the ring lies on it.
    glm::vec3 origin = glm::vec3(m->global_transform(item)[3]);
    EXPECT_GT(origin.y, 0.25f) << row.model;
    ModelBounds part = bounds_below(*m, item);
    // Measured from the part's own origin, the point it turns about; a centre far from it would
    // make the item swing in a circle instead of spinning in place.
    glm::vec3 centre = (part.min + part.max) * 0.5f;
    EXPECT_LT(std::abs(centre.x), 0.06f) << row.model;
    EXPECT_LT(std::abs(centre.z), 0.06f) << row.model;
    ModelBounds r = bounds_below(*m, ring);
    // The bounds are in the ring's frame, so its origin's height is added back. The sum is the
    // height in the model as long as the ring's node is neither tilted nor scaled.
    EXPECT_LT(r.max.y + m->global_transform(ring)[3].y, 0.05f) << row.model;
  }
}

TEST(KitModels, BuildingsHaveLitNightWindows) {
  int buildings = 0;
  for (std::string_view path : CityKit::models()) {
    if (path.find("02_Edificios/") == std::string_view::npos &&
        path.find("/Especiais/") == std::string_view::npos)
      continue;
    auto m = kit_model(path);
    ASSERT_TRUE(m) << path;
    bool windows = false;
    for (const ModelMesh& mesh : m->meshes) {
      for (const ModelSurface& s : mesh.surfaces) {
        if (m->materials[size_t(s.material)].name == CityKit::NIGHT_WINDOW_MATERIAL) {
          windows = true;
          EXPECT_FALSE(s.has_vertex_colors()) << path;
          EXPECT_GT(glm::length(m->materials[size_t(s.material)].emission), 0.05f) << path;
        }
      }
    }
    EXPECT_TRUE(windows) << "no night windows in " << path;
    ++buildings;
  }
  // Without a count, a renamed folder would leave the loop with nothing to check and the test
  // would still pass. Adding or removing a building means changing this number.
  EXPECT_EQ(buildings, 24);
}

TEST(KitModels, VehiclesFaceForwardOnTheirWheels) {
  for (const auto& row : CityKit::VEHICLE_ASSETS) {
    auto m = kit_model(row.model);
    ASSERT_TRUE(m) << row.model;
    ModelBounds b = m->merged_bounds();
    EXPECT_NEAR(b.min.y, 0.0f, 0.01f) << row.model;
    // The sum of the two ends is twice the centre's offset, so 0.06 lets the body sit 0.03 off
    // centre in x, and 0.12 below lets it sit 0.06 off in z.
    EXPECT_LT(std::abs(b.min.x + b.max.x), 0.06f) << row.model;
    EXPECT_LT(std::abs(b.min.z + b.max.z), 0.12f) << row.model;
    EXPECT_GT(b.max.z - b.min.z, b.max.x - b.min.x) << row.model << " is longer along z";
    int wheels = 0;
    for (const ModelNode& n : m->nodes) wheels += n.name.rfind("Wheel_", 0) == 0;
    bool two_wheeler = row.style == "bike" || row.style == "moto";
    EXPECT_EQ(wheels, two_wheeler ? 2 : 4) << row.model;
    // Headlamps (pale yellow) sit at the front, +z; tail lamps (red) at the back.
    float head_z = 0, tail_z = 0;
    int heads = 0, tails = 0;
    for (size_t n = 0; n < m->nodes.size(); ++n) {
      if (m->nodes[n].mesh < 0) continue;
      glm::mat4 g = m->global_transform(int(n));
      for (const ModelSurface& s : m->meshes[size_t(m->nodes[n].mesh)].surfaces) {
        // Lamps are found by vertex colour alone, so surfaces without colours add nothing. Each
        // colour is paired with the position at the same index.
        for (size_t i = 0; i < s.colors.size(); ++i) {
          glm::vec4 c = s.colors[i];
          float z = (g * glm::vec4(s.positions[i], 1)).z;
          if (c.r > 0.8f && c.g > 0.75f && c.b > 0.3f && c.b < 0.55f) head_z += z, ++heads;
          if (c.r > 0.6f && c.g < 0.15f && c.b < 0.12f) tail_z += z, ++tails;
        }
      }
    }
    // Both counts must be above zero before the averages below divide by them.
    ASSERT_GT(heads, 0) << row.model;
    ASSERT_GT(tails, 0) << row.model;
    EXPECT_GT(head_z / float(heads), 0.1f) << row.model;
    EXPECT_LT(tail_z / float(tails), -0.1f) << row.model;
  }
}

TEST(KitModels, TilesFillTheirCells) {
  std::vector<std::string> tiles;
  for (std::string_view p : CityKit::models()) {
    if (p.find("Tiles_1x1/") != std::string_view::npos ||
        p.find("/Agua/") != std::string_view::npos ||
        p.find("Especiais/") != std::string_view::npos ||
        p.find("Tiles_2x1/") != std::string_view::npos) {
      tiles.push_back(std::string(CityKit::PACK) + std::string(p));
    }
  }
  // Building every biome and role pair makes a missing combination fail at load instead of going
  // unnoticed.
  for (std::string_view biome : BiomeProfiles::BIOMES) {
    for (std::string_view role : BiomeProfiles::ROLES) {
      tiles.push_back(std::string(BiomeProfiles::ROOT) + std::string(biome) + "/" +
                      std::string(role) + ".glb");
    }
  }
  for (const std::string& path : tiles) {
    auto m = load(path);
    ASSERT_TRUE(m) << path;
    ModelBounds b = m->merged_bounds();
    // A cell is 2 units wide and centred on the origin, so the cell count is also the half extent:
    // a tile two cells wide runs from -2 to 2 in x.
    float cells_x = 1, cells_z = 1;
    if (ends_with(path, "_2x1.glb") || ends_with(path, "bld_oficina.glb") ||
        ends_with(path, "bld_posto.glb"))
      cells_x = 2;
    if (ends_with(path, "bld_correios.glb")) cells_x = cells_z = 2;
    EXPECT_NEAR(b.min.x, -cells_x, 0.03f) << path;
    EXPECT_NEAR(b.max.x, cells_x, 0.03f) << path;
    EXPECT_NEAR(b.min.z, -cells_z, 0.03f) << path;
    EXPECT_NEAR(b.max.z, cells_z, 0.03f) << path;
    EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << path;
    // The tile's ground at its corner is at the shared surface height or above it.
    EXPECT_GE(height_at(*m, cells_x * 0.97f, cells_z * 0.97f), CityKit::MODEL_SURFACE_Y - 0.03f)
        << path;
  }
}

TEST(KitModels, GeneratorWritesTheSameBytesEveryRun) {
  testing::TempDir a, b;
  std::string tool = std::string(VELMOR_BINARY_DIR) + "/bin/kit_models";
  for (const auto* dir : {&a, &b}) {
    // The quotes let the paths hold spaces. Only standard output is silenced, so the tool's error
    // messages still reach the log.
    std::string cmd =
        "\"" + tool + "\" \"" + dir->path().string() + "\" --only road-signal > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::string path = std::string(CityKit::PACK) + std::string(CityKit::ROAD_SIGNAL);
  auto first = files::read_text(a / path, 8u << 20), second = files::read_text(b / path, 8u << 20);
  ASSERT_TRUE(first && second);
  // Two empty files would compare equal, so emptiness is ruled out first.
  EXPECT_FALSE(first->empty());
  // Compared as a bool so that a mismatch does not print the binary contents.
  EXPECT_TRUE(*first == *second);
}

}  // namespace
}  // namespace velmor
