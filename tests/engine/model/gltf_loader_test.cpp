/*
 * Checks that glTF models survive loading with their names, hierarchy, materials, colours and
 * bounds, and that broken input is refused with a message. Good input comes from three sources: a
 * ModelData written by save_glb, a file assembled by hand with tinygltf, and the output of a
 * separate fixture program. The damage cases start from a file known to load and spoil one thing
 * in it, so a refusal can be traced to that change. Files go into a temporary directory owned by
 * the test that writes them.
 */
#include "engine/render/gltf_loader.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "support/test_support.h"

namespace velmor {
namespace {

using namespace velmor::testing;

// Builds a flat square in the y = 0 plane, centred on the origin, so its bounds are plus and minus
// half the size in x and z. Leaving colors empty gives a surface without vertex colours, which the
// material checks rely on.
ModelSurface quad(float size, int material, std::vector<glm::vec4> colors = {}) {
  ModelSurface s;
  float h = size * 0.5f;
  s.positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  s.normals.assign(4, glm::vec3(0, 1, 0));
  s.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  s.colors = std::move(colors);
  // Two triangles share the 0-2 diagonal, so four vertices are enough and the valid indices are 0
  // to 3.
  s.indices = {0, 1, 2, 0, 2, 3};
  s.material = material;
  return s;
}

// Two named nodes (the second a child of the first), two named materials, one surface with vertex
// colours and one without.
ModelData two_node_model() {
  ModelData m;
  // vertex_color is left unset on both materials here; the test expects it to come back true for
  // the one whose surface carries colours.
  ModelMaterial paint;
  paint.name = "Kit_VertexPaint";
  paint.roughness = 0.8f;
  ModelMaterial lamp;
  lamp.name = "Signal_Lamp";
  lamp.base_color = {1.0f, 0.2f, 0.1f, 1.0f};
  lamp.emission = {2.0f, 0.5f, 0.0f};
  lamp.roughness = 0.3f;
  lamp.transparent = true;
  m.materials = {paint, lamp};

  ModelMesh ground{"GroundMesh",
                   {quad(2.0f, 0, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}})}};
  ModelMesh sign{"SignMesh", {quad(1.0f, 1)}};
  m.meshes = {ground, sign};

  // The fields after the transform are the mesh index, the parent index (-1 for a root) and the
  // child indices. The parent and child links must agree with each other and with m.roots.
  ModelNode base{"Base", glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), 0, -1, {1}};
  // The scale is applied to the mesh before the translation, so the offset stays at 3 and is not
  // multiplied by 4.
  ModelNode top{"Top",
                glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0)), glm::vec3(4.0f)),
                1,
                0,
                {}};
  m.nodes = {base, top};
  m.roots = {0};
  return m;
}

TEST(GltfLoader, KeepsNamesMaterialsVertexColoursAndTransforms) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(save_glb(two_node_model(), dir / "kit.glb", &error)) << error;
  auto model = load_gltf_file(dir / "kit.glb", &error);
  ASSERT_TRUE(model) << error;

  // The counts are asserted before indexing, because a wrong size would make the following lines
  // read out of range.
  ASSERT_EQ(model->nodes.size(), 2u);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  EXPECT_EQ(model->nodes[0].name, "Base");
  EXPECT_EQ(model->nodes[1].name, "Top");
  EXPECT_EQ(model->nodes[1].parent, 0);
  EXPECT_EQ(model->find_node("Top"), 1);
  EXPECT_EQ(model->find_node("Nope"), -1);
  ASSERT_EQ(model->meshes.size(), 2u);
  EXPECT_EQ(model->meshes[model->nodes[0].mesh].name, "GroundMesh");
  EXPECT_EQ(model->meshes[model->nodes[1].mesh].name, "SignMesh");

  ASSERT_EQ(model->materials.size(), 2u);
  const ModelMaterial& paint = model->materials[0];
  const ModelMaterial& lamp = model->materials[1];
  EXPECT_EQ(paint.name, "Kit_VertexPaint");
  // The written model never set this flag, so the true here and the false for the lamp are worked
  // out from the surfaces that use each material.
  EXPECT_TRUE(paint.vertex_color);
  EXPECT_FLOAT_EQ(paint.roughness, 0.8f);
  EXPECT_EQ(lamp.name, "Signal_Lamp");
  EXPECT_FALSE(lamp.vertex_color);
  EXPECT_TRUE(lamp.transparent);
  EXPECT_EQ(lamp.base_color, glm::vec4(1.0f, 0.2f, 0.1f, 1.0f));
  EXPECT_EQ(lamp.emission, glm::vec3(2.0f, 0.5f, 0.0f));

  const ModelSurface& ground = model->meshes[0].surfaces.at(0);
  ASSERT_TRUE(ground.has_vertex_colors());
  EXPECT_EQ(ground.colors[0], glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ground.colors[3], glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(ground.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(ground.uvs.size(), 4u);
  EXPECT_FALSE(model->meshes[1].surfaces.at(0).has_vertex_colors());

  // Ground: x 9..11, z -1..1 at y 0. Sign: scaled 4 and raised 3 under Base: x 8..12, z -2..2.
  glm::mat4 top = model->global_transform(1);
  // Column 3 of the matrix is the translation: Base's (10, 0, 0) plus Top's own (0, 3, 0). The
  // scale of 4 on Top does not touch it.
  EXPECT_EQ(glm::vec3(top[3]), glm::vec3(10, 3, 0));
  ModelBounds b = model->merged_bounds();
  ASSERT_TRUE(b.valid);
  EXPECT_EQ(b.min, glm::vec3(8, 0, -2));
  EXPECT_EQ(b.max, glm::vec3(12, 3, 2));
}

// A file as other exporters write it: TRS transforms, normalised byte RGB colours, short
// indices, a primitive without indices, a mesh shared by two nodes, no default scene.
TEST(GltfLoader, ReadsTrsTransformsAndPackedAttributes) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  std::vector<unsigned char> bytes;
  // Appends raw bytes as a new buffer view and returns its index. Zero padding keeps the next view
  // on a 4-byte boundary, but byteLength leaves it out: the 6 bytes of indices take up 8 in the
  // buffer.
  auto put = [&](const void* p, size_t n) {
    size_t at = bytes.size();
    bytes.insert(bytes.end(), static_cast<const unsigned char*>(p),
                 static_cast<const unsigned char*>(p) + n);
    while (bytes.size() % 4) bytes.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = at;
    v.byteLength = n;
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size()) - 1;
  };
  // Describes how to read a view and returns the accessor's index. count is in elements, so three
  // VEC3 positions are 3 and not 9.
  auto accessor = [&](int view, size_t count, int type, int component, bool normalized) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.count = count;
    a.type = type;
    a.componentType = component;
    a.normalized = normalized;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
  };
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 0, 2};
  const unsigned char colors[] = {255, 0, 0, 0, 0, 128, 0, 0, 0, 0, 255, 0};  // 4-byte stride
  const uint16_t indices[] = {0, 1, 2};
  int pos = accessor(put(positions, sizeof positions), 3, TINYGLTF_TYPE_VEC3,
                     TINYGLTF_COMPONENT_TYPE_FLOAT, false);
  // glTF requires min and max on position accessors. They match the array above: x reaches 1 and z
  // reaches 2.
  m.accessors[pos].minValues = {0, 0, 0};
  m.accessors[pos].maxValues = {1, 0, 2};
  int col_view = put(colors, sizeof colors);
  // Without the stride the colours would be read as packed triples, and the second one would be
  // bytes 3 to 5, (0, 0, 128), blue instead of green.
  m.bufferViews[col_view].byteStride = 4;
  int col = accessor(col_view, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, true);
  int idx = accessor(put(indices, sizeof indices), 3, TINYGLTF_TYPE_SCALAR,
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, false);
  // The bytes are copied into the model here, so this has to follow the last call to put. Data
  // added later would have a view but no contents.
  m.buffers.emplace_back();
  m.buffers[0].data = bytes;

  tinygltf::Primitive indexed;
  indexed.attributes = {{"POSITION", pos}, {"COLOR_0", col}};
  indexed.indices = idx;
  indexed.mode = TINYGLTF_MODE_TRIANGLES;
  indexed.material = 0;
  // It shares the position accessor but has neither indices nor a material, so the loader must
  // number the vertices 0, 1, 2 itself.
  tinygltf::Primitive plain;
  plain.attributes = {{"POSITION", pos}};
  plain.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "Wedge";
  mesh.primitives = {indexed, plain};
  m.meshes.push_back(mesh);
  tinygltf::Material mat;
  mat.name = "Tinted";
  m.materials.push_back(mat);

  tinygltf::Node turned;  // a quarter turn about +Y, then moved up by 1
  turned.name = "Turned";
  turned.mesh = 0;
  // glTF stores quaternions as x, y, z, w. Half of 90 degrees is 45, whose sine and cosine are
  // both sqrt(0.5).
  turned.rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)};
  turned.translation = {0, 1, 0};
  tinygltf::Node copy;
  copy.name = "Copy";
  copy.mesh = 0;
  copy.scale = {2, 2, 2};
  m.nodes = {turned, copy};

  TempDir dir;
  tinygltf::TinyGLTF writer;
  // The last argument asks for the binary container, and the second embeds the buffer, so the .glb
  // needs no file beside it.
  ASSERT_TRUE(
      writer.WriteGltfSceneToFile(&m, (dir / "wedge.glb").string(), true, true, false, true));
  std::string error;
  auto model = load_gltf_file(dir / "wedge.glb", &error);
  ASSERT_TRUE(model) << error;

  EXPECT_EQ(model->roots, (std::vector<int>{0, 1}));  // no scene: every top-level node
  ASSERT_EQ(model->meshes.at(0).surfaces.size(), 2u);
  const ModelSurface& s = model->meshes[0].surfaces[0];
  ASSERT_EQ(s.colors.size(), 3u);
  EXPECT_EQ(s.colors[0], glm::vec4(1, 0, 0, 1));  // RGB reads with an opaque alpha
  // Normalised bytes are divided by 255, so 128 becomes about 0.502.
  EXPECT_NEAR(s.colors[1].g, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(s.colors[2], glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(s.indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(model->meshes[0].surfaces[1].indices, (std::vector<uint32_t>{0, 1, 2}));
  // One coloured primitive is enough to set the flag, although the same mesh also has a primitive
  // without colours.
  EXPECT_TRUE(model->materials.at(0).vertex_color);

  // A quarter turn about +Y takes +X to -Z and +Z to +X.
  glm::vec3 x_end = glm::vec3(model->global_transform(0) * glm::vec4(1, 0, 0, 1));
  // The point (1, 0, 0) turns to (0, 0, -1), and the translation then lifts it to y = 1.
  // Translating first would give the same result here only because the move is along the turning
  // axis.
  EXPECT_NEAR(x_end.x, 0.0f, 1e-5f);
  EXPECT_NEAR(x_end.y, 1.0f, 1e-5f);
  EXPECT_NEAR(x_end.z, -1.0f, 1e-5f);
  // Turned: x 0..2, y 1, z -1..0; Copy: x 0..2, y 0, z 0..4.
  ModelBounds b = model->merged_bounds();
  EXPECT_NEAR(b.min.x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max.x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.min.z, -1.0f, 1e-5f);
  EXPECT_NEAR(b.max.z, 4.0f, 1e-5f);
}

TEST(GltfLoader, DamagedFilesFailWithAReason) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(load_gltf_file(dir / "missing.glb", &error));
  EXPECT_FALSE(error.empty());

  write_text(dir / "garbage.glb", "this is not a model");
  // Cleared so that the message from the missing file cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(load_gltf_file(dir / "garbage.glb", &error));
  EXPECT_FALSE(error.empty());

  // A good file cut short.
  ASSERT_TRUE(save_glb(two_node_model(), dir / "good.glb"));
  std::string good = read_text(dir / "good.glb");
  write_text(dir / "cut.glb", good.substr(0, good.size() / 2));
  EXPECT_FALSE(load_gltf_file(dir / "cut.glb", &error));
  std::vector<uint8_t> bytes(good.begin(), good.end());
  // The untouched bytes must load, which shows that the next failure comes from the cut alone.
  EXPECT_TRUE(load_glb_bytes(bytes, &error)) << error;
  // A GLB header states the total length, so losing even the last 8 bytes leaves less data than
  // the file declares.
  bytes.resize(bytes.size() - 8);
  EXPECT_FALSE(load_glb_bytes(bytes, &error));

  // Indices that point past the vertices.
  ModelData bad = two_node_model();
  // The sign's quad has vertices 0 to 3, so 7 is out of range. save_glb still writes it, which
  // leaves the check to the loader.
  bad.meshes[1].surfaces[0].indices = {0, 1, 7};
  ASSERT_TRUE(save_glb(bad, dir / "bad_index.glb"));
  error.clear();
  EXPECT_FALSE(load_gltf_file(dir / "bad_index.glb", &error));
  EXPECT_NE(error.find("index"), std::string::npos) << error;

  // Accessors that claim more data than their buffer holds, or name no accessor at all.
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing; the model to
    // spoil arrives as the argument.
    void (*damage)(tinygltf::Model&);
  };
  const Case cases[] = {
      {"positions past the buffer", [](tinygltf::Model& m) { m.accessors[0].count = 1000; }},
      {"huge count", [](tinygltf::Model& m) { m.accessors[0].count = size_t{1} << 40; }},
      {"offset past the buffer", [](tinygltf::Model& m) { m.accessors[0].byteOffset = 4096; }},
      {"missing index accessor",
       [](tinygltf::Model& m) { m.meshes[0].primitives[0].indices = 99; }},
  };
  // The good file is read afresh on each pass, so damage from one case does not carry into the
  // next. The damaged file is simply overwritten.
  for (const Case& c : cases) {
    tinygltf::TinyGLTF gltf;
    tinygltf::Model m;
    std::string err, warn;
    ASSERT_TRUE(gltf.LoadBinaryFromFile(&m, &err, &warn, (dir / "good.glb").string())) << err;
    c.damage(m);
    std::string file = (dir / "damaged.glb").string();
    ASSERT_TRUE(gltf.WriteGltfSceneToFile(&m, file, true, true, false, true));
    error.clear();
    EXPECT_FALSE(load_gltf_file(file, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// The fixture tool's house, as render demos and board tests load it.
TEST(GltfLoader, FixtureToolWritesTheHouse) {
  // The tool is a separate build target, so a build without it skips this test and does not fail
  // it.
  std::filesystem::path tool = std::filesystem::path(VELMOR_BINARY_DIR) / "bin/glb_fixture";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "glb_fixture is not built";
  TempDir dir;
  std::string out = (dir / "house.glb").string();
  // The single quotes keep paths with spaces in one piece in the shell. The exit status must be 0
  // before the output is worth loading.
  ASSERT_EQ(std::system(("'" + tool.string() + "' '" + out + "'").c_str()), 0);
  std::string error;
  auto model = load_gltf_file(out, &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->nodes.size(), 2u);
  EXPECT_EQ(model->nodes[model->roots.at(0)].name, "FixtureHouse");
  EXPECT_EQ(model->find_node("FixtureRoof"), 1);
  ASSERT_EQ(model->materials.size(), 2u);
  EXPECT_EQ(model->materials[0].name, "Fixture_VertexPaint");
  EXPECT_TRUE(model->materials[0].vertex_color);
  EXPECT_EQ(model->materials[1].name, "Fixture_Roof");
  EXPECT_FALSE(model->materials[1].vertex_color);
  const ModelSurface& walls = model->meshes.at(0).surfaces.at(0);
  ASSERT_EQ(walls.colors.size(), walls.positions.size());
  // First and last colours must differ, so a loader that spread one colour over all the walls
  // would fail.
  EXPECT_NE(walls.colors.front(), walls.colors.back());
  ModelBounds b = model->merged_bounds();
  EXPECT_NEAR(b.min.x, -0.55f, 1e-5f);
  EXPECT_NEAR(b.max.x, 0.55f, 1e-5f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 1.05f, 1e-5f);
  EXPECT_NEAR(b.max.z, 0.55f, 1e-5f);
}

}  // namespace
}  // namespace velmor
