// Writes a small GLB for tests and demos: a house with two named nodes ("FixtureHouse" and its
// child "FixtureRoof"), two named materials and vertex-coloured walls.
//   glb_fixture OUT.glb
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/gltf_loader.h"

namespace {

using velmor::ModelData;
using velmor::ModelSurface;

void add_quad(ModelSurface& s, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
              glm::vec4 color) {
  glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
  uint32_t base = static_cast<uint32_t>(s.positions.size());
  for (const glm::vec3& p : {a, b, c, d}) {
    s.positions.push_back(p);
    s.normals.push_back(n);
    s.colors.push_back(color);
  }
  s.uvs.insert(s.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A box from (-h, 0, -h) to (h, height, h), each side its own colour (counter-clockwise outside).
ModelSurface walls(float h, float height) {
  ModelSurface s;
  const glm::vec4 cream{0.93f, 0.86f, 0.70f, 1.0f}, ochre{0.85f, 0.62f, 0.30f, 1.0f},
      teal{0.25f, 0.60f, 0.62f, 1.0f}, brick{0.70f, 0.30f, 0.22f, 1.0f},
      floor{0.35f, 0.33f, 0.30f, 1.0f};
  glm::vec3 p000{-h, 0, -h}, p100{h, 0, -h}, p101{h, 0, h}, p001{-h, 0, h};
  glm::vec3 p010{-h, height, -h}, p110{h, height, -h}, p111{h, height, h}, p011{-h, height, h};
  add_quad(s, p001, p101, p111, p011, cream);  // +z
  add_quad(s, p100, p000, p010, p110, ochre);  // -z
  add_quad(s, p101, p100, p110, p111, teal);   // +x
  add_quad(s, p000, p001, p011, p010, brick);  // -x
  add_quad(s, p010, p011, p111, p110, cream);  // top
  add_quad(s, p000, p100, p101, p001, floor);  // bottom
  s.material = 0;
  return s;
}

// A gabled roof (a triangular prism along x) standing on y = 0 of its own node.
ModelSurface roof(float h, float rise) {
  ModelSurface s;
  auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    uint32_t base = static_cast<uint32_t>(s.positions.size());
    for (const glm::vec3& p : {a, b, c}) {
      s.positions.push_back(p);
      s.normals.push_back(n);
    }
    s.uvs.insert(s.uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
    s.indices.insert(s.indices.end(), {base, base + 1, base + 2});
  };
  glm::vec3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h}, r0{-h, rise, 0}, r1{h, rise, 0};
  tri(d, c, r1);
  tri(d, r1, r0);
  tri(b, a, r0);
  tri(b, r0, r1);
  tri(c, b, r1);
  tri(a, d, r0);
  s.material = 1;
  return s;
}

ModelData house() {
  ModelData m;
  velmor::ModelMaterial paint;
  paint.name = "Fixture_VertexPaint";
  paint.roughness = 0.85f;
  velmor::ModelMaterial tiles;
  tiles.name = "Fixture_Roof";
  tiles.base_color = {0.62f, 0.16f, 0.12f, 1.0f};
  tiles.roughness = 0.6f;
  m.materials = {paint, tiles};
  m.meshes.push_back({"FixtureWalls", {walls(0.5f, 0.7f)}});
  m.meshes.push_back({"FixtureRoofMesh", {roof(0.55f, 0.35f)}});
  m.nodes.push_back({"FixtureHouse", glm::mat4(1.0f), 0, -1, {1}});
  m.nodes.push_back(
      {"FixtureRoof", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.7f, 0)), 1, 0, {}});
  m.roots = {0};
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glb_fixture OUT.glb\n");
    return 2;
  }
  std::string error;
  if (!velmor::save_glb(house(), argv[1], &error)) {
    std::fprintf(stderr, "glb_fixture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
