#include "presentation/board/board_static_batch.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <tuple>

#include "engine/render/mesh_instance3d.h"

namespace velmor {

namespace {

std::shared_ptr<Material> material_of(const MeshInstance3D& mi, size_t surface) {
  if (mi.material_override) return mi.material_override;
  if (auto m = mi.surface_override_material(surface)) return m;
  return mi.mesh()->surface_material(surface);
}

// Model files each bring their own copies of the same plain materials; a mesh's own untextured
// material is therefore grouped by what it looks like. Materials the game set on a piece (an
// override it may recolour later) are grouped by identity.
std::string look_of(const StandardMaterial& m) {
  char text[320];
  std::snprintf(text, sizeof text, "%g %g %g %g|%d|%g %g %g %g %g|%g %g|%d %d %d %d %d %d %d %g",
                m.albedo.r, m.albedo.g, m.albedo.b, m.albedo.a, m.vertex_color ? 1 : 0,
                m.emission.r, m.emission.g, m.emission.b, m.emission.a, m.emission_energy,
                m.roughness, m.metallic, int(m.transparency), int(m.cull_mode), m.unshaded ? 1 : 0,
                m.no_depth_test ? 1 : 0, m.casts_shadow ? 1 : 0, m.specular ? 1 : 0,
                m.render_priority, m.alpha_scissor_threshold);
  return text;
}

struct Key {
  int chunk_x, chunk_z;
  const Material* material;
  bool casts_shadow;
  bool operator<(const Key& o) const {
    return std::tie(chunk_x, chunk_z, material, casts_shadow) <
           std::tie(o.chunk_x, o.chunk_z, o.material, o.casts_shadow);
  }
};

struct Finder {
  const std::set<const Node*>& apart;
  std::map<std::string, std::shared_ptr<Material>> by_look;
  std::map<Key, size_t> group_of;
  std::vector<BoardStaticBatch::Group>& groups;
  std::vector<BoardStaticBatch::Piece> pieces;
  std::vector<size_t> members;   // pieces per group
  std::vector<size_t> vertices;  // vertices per group

  std::shared_ptr<Material> batch_material(const MeshInstance3D& mi, size_t surface) {
    std::shared_ptr<Material> m = material_of(mi, surface);
    const bool own = !mi.material_override && !mi.surface_override_material(surface);
    auto* plain = dynamic_cast<const StandardMaterial*>(m.get());
    if (!own || !plain || plain->albedo_texture) return m;
    return by_look.try_emplace(look_of(*plain), m).first->second;
  }

  void add(MeshInstance3D& mi, const Transform3D& t) {
    for (size_t s = 0; s < mi.mesh()->surface_count(); ++s) {
      std::shared_ptr<Material> m = material_of(mi, s);
      if (!m || m->is_transparent()) return;
    }
    // Areas centred on the board's middle, so a board up to 16 cells wide is one area.
    const double half = BoardStaticBatch::CHUNK_SIZE * 0.5;
    const int cx = int(std::floor((t.origin.x + half) / BoardStaticBatch::CHUNK_SIZE));
    const int cz = int(std::floor((t.origin.z + half) / BoardStaticBatch::CHUNK_SIZE));
    for (size_t s = 0; s < mi.mesh()->surface_count(); ++s) {
      std::shared_ptr<Material> m = batch_material(mi, s);
      const size_t count = mi.mesh()->surface(s).arrays.positions.size();
      auto [it, added] = group_of.try_emplace(Key{cx, cz, m.get(), mi.cast_shadow}, groups.size());
      // A full batch starts another, so no single step of the merge grows too large.
      if (added || vertices[it->second] + count > BoardStaticBatch::MAX_BATCH_VERTICES) {
        it->second = groups.size();
        groups.push_back({m, mi.cast_shadow, {}});
        members.push_back(0);
        vertices.push_back(0);
      }
      ++members[it->second];
      vertices[it->second] += count;
      pieces.push_back({&mi, s, t, it->second});
    }
  }

  void walk(Node* node, const Transform3D& to_board) {
    for (size_t i = 0; i < node->child_count(); ++i) {
      Node* child = node->child(i);
      auto* n3 = dynamic_cast<Node3D*>(child);
      if (apart.count(child) || !n3) continue;
      if (!n3->visible() || n3->motion_hint() == MotionHint::MOVING) continue;
      const Transform3D t = to_board * n3->transform();
      // Only leaf pieces: hiding a piece must not hide anything that stays apart.
      if (auto* mi = dynamic_cast<MeshInstance3D*>(n3);
          mi && mi->mesh() && mi->mesh()->surface_count() > 0 && mi->child_count() == 0) {
        add(*mi, t);
      }
      walk(child, t);
    }
  }
};

// Appends a surface moved into the board's frame.
void append_moved(MeshArrays& into, const MeshArrays& source, const Transform3D& t) {
  MeshArrays moved;
  moved.positions.reserve(source.positions.size());
  for (const glm::vec3& p : source.positions) moved.positions.push_back(t.xform(p));
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(t.basis));
  moved.normals.reserve(source.normals.size());
  for (const glm::vec3& n : source.normals) {
    const glm::vec3 turned = normal_matrix * n;
    const float length = glm::length(turned);
    moved.normals.push_back(length > 0.0f ? turned / length : turned);
  }
  moved.uvs = source.uvs;
  moved.colors = source.colors;
  moved.indices = source.indices;
  into.append(moved);
}

}  // namespace

BoardStaticBatch::BoardStaticBatch(Node3D& board, const std::set<const Node*>& apart)
    : _board(board) {
  Finder finder{apart, {}, {}, _groups, {}, {}, {}};
  finder.walk(&board, Transform3D());
  // A piece is merged only when every surface of it joins a group of two or more: it is then
  // hidden, and none of it is drawn twice.
  std::map<MeshInstance3D*, bool> whole;
  for (const Piece& p : finder.pieces) {
    const bool shared = finder.members[p.group] >= 2;
    auto [it, added] = whole.try_emplace(p.node, shared);
    if (!added) it->second = it->second && shared;
  }
  // Room for every batch at once, so the copying never moves a growing batch.
  std::vector<size_t> positions(_groups.size(), 0), indices(_groups.size(), 0);
  for (const Piece& p : finder.pieces) {
    if (!whole[p.node]) continue;
    _work.push_back(p);
    const MeshArrays& a = p.node->mesh()->surface(p.surface).arrays;
    positions[p.group] += a.positions.size();
    indices[p.group] += a.indices.empty() ? a.positions.size() : a.indices.size();
  }
  for (size_t g = 0; g < _groups.size(); ++g) {
    MeshArrays& a = _groups[g].arrays;
    a.positions.reserve(positions[g]);
    a.normals.reserve(positions[g]);
    a.colors.reserve(positions[g]);
    a.uvs.reserve(positions[g]);
    a.indices.reserve(indices[g]);
  }
  for (const Piece& p : _work) {
    if (_merged.empty() || _merged.back() != p.node) _merged.push_back(p.node);
  }
}

void BoardStaticBatch::step() {
  if (_next < _work.size()) {
    const Piece& p = _work[_next++];
    append_moved(_groups[p.group].arrays, p.node->mesh()->surface(p.surface).arrays, p.to_board);
    return;
  }
  if (_next_group >= _groups.size()) return;
  Group& group = _groups[_next_group++];
  if (group.arrays.positions.empty()) return;
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(group.arrays), group.material);
  // Only ever drawn: the game's renderer may keep its one copy of the vertices on the GPU.
  mesh->set_drawn_only(true);
  auto* batch = _board.make_child<MeshInstance3D>(std::string(BATCH_NODE), mesh);
  batch->cast_shadow = group.casts_shadow;
}

int BoardStaticBatch::finish() {
  while (!done()) step();
  for (MeshInstance3D* piece : _merged) piece->hide();
  return int(_merged.size());
}

int BoardStaticBatch::merge(Node3D& board, const std::set<const Node*>& apart) {
  BoardStaticBatch batch(board, apart);
  return batch.finish();
}

}  // namespace velmor
