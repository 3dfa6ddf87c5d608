/*
 * Merges, completes and checks triangle geometry held in main memory. Mesh::add_surface is the
 * gate: it refuses inconsistent arrays, fills in missing normals, grows the box and only then
 * stores the surface and bumps the revision. A global count of destroyed meshes tells holders of
 * copies when to look for expired ones.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <glm/geometric.hpp>

namespace velmor {

namespace {
std::atomic<uint64_t> g_next_mesh_id{1};
std::atomic<uint64_t> g_meshes_destroyed{0};
}  // namespace

void MeshArrays::append(const MeshArrays& o) {
  uint32_t base = static_cast<uint32_t>(positions.size());
  auto fill_to = [&](auto& v, size_t n, auto def) {
    if (v.size() < n) v.resize(n, def);
  };
  bool had_normals = !normals.empty() || !o.normals.empty();
  bool had_uvs = !uvs.empty() || !o.uvs.empty();
  bool had_colors = !colors.empty() || !o.colors.empty();
  // Once either side has indices the result needs them for all its vertices, so the ones already
  // here are numbered first. Three plain vertices joined by an indexed triangle 0 1 2 give 0 1 2 3
  // 4 5.
  if (indices.empty() && !o.indices.empty()) {
    for (uint32_t i = 0; i < base; ++i) indices.push_back(i);
  }
  // Padding up to `base` comes before the insert; otherwise the other side's normals would land on
  // this side's vertices.
  if (had_normals) fill_to(normals, base, glm::vec3(0, 1, 0));
  if (had_uvs) fill_to(uvs, base, glm::vec2(0));
  if (had_colors) fill_to(colors, base, glm::vec4(1));
  positions.insert(positions.end(), o.positions.begin(), o.positions.end());
  size_t n = positions.size();
  if (had_normals) {
    normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    fill_to(normals, n, glm::vec3(0, 1, 0));
  }
  if (had_uvs) {
    uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
    fill_to(uvs, n, glm::vec2(0));
  }
  if (had_colors) {
    colors.insert(colors.end(), o.colors.begin(), o.colors.end());
    fill_to(colors, n, glm::vec4(1));
  }
  if (!o.indices.empty()) {
    // The other side's indices count from its own first vertex, which now sits at `base`.
    for (uint32_t i : o.indices) indices.push_back(base + i);
  } else if (!indices.empty()) {
    for (uint32_t i = base; i < n; ++i) indices.push_back(i);
  }
}

void MeshArrays::generate_normals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  size_t tri_count = indices.empty() ? positions.size() / 3 : indices.size() / 3;
  for (size_t t = 0; t < tri_count; ++t) {
    uint32_t a = indices.empty() ? t * 3 : indices[t * 3];
    uint32_t b = indices.empty() ? t * 3 + 1 : indices[t * 3 + 1];
    uint32_t c = indices.empty() ? t * 3 + 2 : indices[t * 3 + 2];
    // The cross product keeps its length, twice the triangle's area, so larger triangles pull a
    // shared vertex's normal harder. Without indices no vertex is shared, and each triangle comes
    // out flat.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float l = glm::length(n);
    // Vertices used by no triangle, or only by ones without area, have no sum to normalise and
    // point up.
    n = l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
  }
}

Mesh::Mesh() : _id(g_next_mesh_id++) {}

Mesh::~Mesh() { g_meshes_destroyed.fetch_add(1, std::memory_order_relaxed); }

uint64_t Mesh::destroyed_count() { return g_meshes_destroyed.load(std::memory_order_relaxed); }

bool Mesh::add_surface(MeshArrays arrays, std::shared_ptr<Material> material, std::string name,
                       std::string* error) {
  size_t n = arrays.positions.size();
  auto bad = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if ((!arrays.normals.empty() && arrays.normals.size() != n) ||
      (!arrays.uvs.empty() && arrays.uvs.size() != n) ||
      (!arrays.colors.empty() && arrays.colors.size() != n)) {
    return bad("surface arrays differ in length");
  }
  // Four positions alone are refused, but with six indices they make a quad. A surface with no
  // vertices and no indices passes.
  if (arrays.indices.empty() ? n % 3 != 0 : arrays.indices.size() % 3 != 0) {
    return bad("surface is not a triangle list");
  }
  for (uint32_t i : arrays.indices) {
    if (i >= n) return bad("surface index out of range");
  }
  // This waits for the range check because generating normals follows each index into the
  // positions.
  if (arrays.normals.empty() && n > 0) arrays.generate_normals();
  for (const auto& p : arrays.positions) _aabb.expand_to(p);
  _surfaces.push_back({std::move(name), std::move(arrays), std::move(material)});
  ++_revision;
  return true;
}

void Mesh::set_surface_material(size_t i, std::shared_ptr<Material> m) {
  // The revision stays as it is, since the geometry has not changed; an index past the end is
  // ignored.
  if (i < _surfaces.size()) _surfaces[i].material = std::move(m);
}

int Mesh::find_surface(const std::string& surface_name) const {
  for (size_t i = 0; i < _surfaces.size(); ++i) {
    if (_surfaces[i].name == surface_name) return static_cast<int>(i);
  }
  return -1;
}

void Mesh::clear() {
  _surfaces.clear();
  _aabb = Aabb();
  _arrays_released = false;
  ++_revision;
}

void Mesh::release_arrays() {
  // Assigning fresh arrays gives the memory back, whereas clearing the vectors would keep their
  // capacity.
  for (MeshSurface& s : _surfaces) s.arrays = MeshArrays();
  _arrays_released = true;
}

}  // namespace velmor
