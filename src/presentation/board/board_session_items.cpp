// The session drawing's trail, pickups and carried items.
#include <algorithm>
#include <cmath>

#include "domain/city_kit.h"
#include "domain/game_session.h"
#include "engine/core/scene_tree.h"
#include "presentation/board/board_session_drawing.h"
#include "presentation/board/velmor_board_view.h"
#include "scenes/pickups/pickup_token.h"

namespace velmor {

namespace {

Color rgb(uint32_t v) { return Color::from_rgb24(v); }

// A kind that is present but empty counts the same as a missing one, so callers never see an empty
// string.
std::string pickup_kind(const Json& pickup) {
  std::string kind = json::get_text(pickup, "kind", "coins");
  return kind.empty() ? "coins" : kind;
}

}  // namespace

// ---- trail

void BoardSessionDrawing::extend_trail(const std::vector<GridCell>& history) {
  const int size = int(history.size());
  Node3D* root = _state.board_root.get();
  const auto& teal = _state.materials.teal;
  for (int i = std::max(1, _state.previous_history_size); i < size && root && teal; ++i) {
    // Segments join cell centres, not the lane.
    const glm::vec3 up(0.0f, 0.39f, 0.0f);
    // Each segment gets its own copy, because fade_trail gives each one a different alpha. Writing
    // to the shared teal would fade everything painted with it.
    auto material = std::static_pointer_cast<StandardMaterial>(teal->duplicate());
    material->transparency = Transparency::ALPHA;
    material->albedo.a = TRAIL_ALPHA;
    Node3D* segment =
        BoardPrimitives::add_segment(root, _state.world(history[i - 1]) + up,
                                     _state.world(history[i]) + up, 0.055f, material, "RealTrail");
    if (!segment) continue;
    segment->set_motion_hint(MotionHint::MOVING);
    _trail.push_back({segment, material, 0.0});
    _state.trail_nodes.push_back(segment);
  }
  _state.previous_history_size = size;
}

// Ages the segments and compacts _trail in place. kept never runs ahead of the entry being read,
// so a write only lands on an entry already visited. Segments that have expired or whose node is
// gone are not copied forward, and the resize then cuts them off.
void BoardSessionDrawing::fade_trail(double delta) {
  size_t kept = 0;
  for (TrailSegment& segment : _trail) {
    segment.age += delta;
    Node3D* node = segment.node.get();
    if (!node) continue;
    if (segment.age >= TRAIL_LIFETIME) {
      node->queue_free();
      continue;
    }
    // Alpha falls in a straight line with age: halfway through TRAIL_LIFETIME it is half of
    // TRAIL_ALPHA.
    segment.material->albedo.a = float(TRAIL_ALPHA * (1.0 - segment.age / TRAIL_LIFETIME));
    _trail[kept++] = segment;
  }
  _trail.resize(kept);
  // Rebuilt from the survivors, so the shared list keeps no handle to a segment just queued for
  // freeing.
  _state.trail_nodes.clear();
  for (const TrailSegment& segment : _trail) _state.trail_nodes.push_back(segment.node);
}

// ---- pickups on the board

void BoardSessionDrawing::draw_pickups(const VelmorSession& session) {
  const Json& pickups = json::get_array(session.level(), "pickups");
  const std::set<int>& collected = session.collected();
  for (auto& [index, ref] : _state.pickup_nodes) {
    Node3D* node = ref.get();
    if (!node || index < 0 || index >= int(pickups.size())) continue;
    const bool taken = collected.count(index) > 0;
    // insert().second is true only the first time an index goes in, so the reaction plays once per
    // pickup until reset_level empties shown_pickups. The visibility below is set again on each
    // call from the session's collected set.
    if (taken && _state.shown_pickups.insert(index).second) react_to_pickup(index, pickups[index]);
    node->set_visible(!taken);
  }
}

void BoardSessionDrawing::react_to_pickup(int index, const Json& pickup) {
  Node3D* node = _state.pickup_nodes[index].get();
  if (!node) return;
  const std::string kind = pickup_kind(pickup);
  const bool trap = is_trap_kind(kind);
  const Color color = board::pickup_color(kind);
  const glm::vec3 at = node->position();
  // In the city a trap pings on every platform, while other kinds get a ping and a burst, or
  // nothing at all in the web presentation. Other themes play the burst for traps too.
  if (_state.current_theme == "city") {
    if (trap) {
      _view.effects().spawn_city_ping(at, rgb(0xFFAB60), 1.68f, 0.38f);
    } else if (!_state.web_presentation) {
      _view.effects().spawn_city_ping(at, color, 1.68f, 0.38f);
      _view.primitives().spawn_pickup_burst(at, color);
    }
  } else {
    _view.primitives().spawn_pickup_burst(at, color);
  }
  if (kind != "oil") return;
  // The van skids round once on oil (only an imported model spins; the wrapper keeps its yaw).
  Node3D* van = _state.player.get();
  Node3D* model = van ? dynamic_cast<Node3D*>(van->find_child("CityVehicleModel")) : nullptr;
  SceneTree* tree = model ? model->tree() : nullptr;
  if (!tree) return;
  // The tween runs on after this method returns, so its callback holds a weak handle and does
  // nothing once the model is gone. Each step adds to the yaw captured here, and a full turn of 2
  // pi therefore ends on the starting heading.
  NodeRef<Node3D> spun(model);
  const float start = model->rotation().y;
  tree->create_tween(model)->tween_method<float>(
      [spun, start](const float& turned) {
        if (Node3D* m = spun.get()) {
          glm::vec3 r = m->rotation();
          r.y = start + turned;
          m->set_rotation(r);
        }
      },
      0.0f, float(2.0 * 3.14159265358979323846), 0.42);
}

void BoardSessionDrawing::float_pickups(double delta) {
  const Json& pickups = json::get_array(_state.level, "pickups");
  const double t = _state.visual_time;
  for (auto& [index, ref] : _state.pickup_nodes) {
    Node3D* node = ref.get();
    if (!node || !node->visible() || index >= int(pickups.size())) continue;
    if (is_trap_kind(pickup_kind(pickups[index]))) continue;
    // A bob of 0.055 either way, repeating about every 2.6 seconds. Adding the index shifts the
    // phase, so neighbouring pickups do not rise together.
    const float offset = float(std::sin(2.4 * t + index) * 0.055);
    Node3D* part = find_suffix(*node, "__item");
    Node3D* moving = part ? part : node;
    float base = 0.0f;
    if (part) {
      // emplace stores the height only on the first visit and afterwards returns the stored one.
      // Reading the current height each time would add the new offset to the last one, and the
      // item would drift.
      auto [it, fresh] = _item_heights.emplace(index, part->position().y);
      base = it->second;
    } else {
      auto origin = _state.pickup_origins.find(index);
      base = origin != _state.pickup_origins.end() ? origin->second.y : node->position().y;
    }
    glm::vec3 p = moving->position();
    moving->set_position({p.x, base + offset, p.z});
    glm::vec3 r = moving->rotation();
    r.y += float(0.65 * delta);
    moving->set_rotation(r);
  }
}

// ---- carried items

std::unique_ptr<Node3D> BoardSessionDrawing::make_item_icon(int index, const Json& pickup) const {
  const std::string kind = pickup_kind(pickup);
  const std::string name = board::node_name("CarriedPickup_%d_%s", index, kind.c_str());
  std::unique_ptr<Node3D> icon;
  // The city kit's model is the first choice. A kind without one, or a model that could not be
  // instantiated, falls through to the drawn token, so the icon is set by the time it is scaled.
  if (std::string_view model = CityKit::item_model(kind); !model.empty()) {
    icon = _view.models().instantiate_model(std::string(CityKit::PACK) + std::string(model), name);
  }
  if (!icon) {
    auto token = std::make_unique<VelmorPickupToken>(name);
    token->configure(kind, json::get_real(pickup, "value"));
    icon = std::move(token);
  }
  icon->set_scale(glm::vec3(0.42f));
  icon->set_motion_hint(MotionHint::MOVING);
  if (Node3D* ring = find_suffix(*icon, "__anel")) ring->hide();
  return icon;
}

// Moves each newly collected index into the carried list. Collected indices stay in the session
// after a delivery, so without the check against the delivered set the same goods would be loaded
// again. Traps are collected but never carried.
void BoardSessionDrawing::take_up_items(const VelmorSession& session) {
  Node3D* van = _state.player.get();
  if (!van) return;
  const Json& pickups = json::get_array(session.level(), "pickups");
  for (int index : session.collected()) {
    if (index < 0 || index >= int(pickups.size())) continue;
    if (_delivered_pickup_indices.count(index)) continue;
    if (std::find(_carried_pickup_indices.begin(), _carried_pickup_indices.end(), index) !=
        _carried_pickup_indices.end()) {
      continue;
    }
    if (is_trap_kind(pickup_kind(pickups[index]))) continue;
    // The web presentation shows no icons but still records the index, because deliver_items takes
    // its count from the indices and not from the icons.
    if (_state.web_presentation) {
      _carried_pickup_indices.push_back(index);
      continue;
    }
    std::unique_ptr<Node3D> icon = make_item_icon(index, pickups[index]);
    if (!icon) continue;  // tried again on the next update
    _carried_item_icons.push_back(van->add_child(std::move(icon)));
    _carried_pickup_indices.push_back(index);
  }
}

void BoardSessionDrawing::deliver_items(const VelmorSession& session) {
  Node3D* van = _state.player.get();
  if (!van) return;
  const GridCell cell = session.position();
  // A delivery is due while the van stands on a reached checkpoint, or anywhere once the session
  // is won.
  const bool due =
      session.reached_checkpoints().count(cell) > 0 || session.phase() == SessionPhase::WON;
  // A cell delivers once, even when nothing was carried on the first arrival.
  if (!due || !_delivered_endpoint_cells.insert(cell).second) return;
  if (_carried_pickup_indices.empty()) return;
  _view.effects().spawn_delivery_effect(van->position() + glm::vec3(0.0f, 1.2f, 0.0f),
                                        int(_carried_pickup_indices.size()));
  // The indices must reach the delivered set before the carried list is cleared, or the next
  // take_up_items would load them again.
  _delivered_pickup_indices.insert(_carried_pickup_indices.begin(), _carried_pickup_indices.end());
  for (auto& icon : _carried_item_icons) {
    if (Node3D* node = icon.get()) node->queue_free();
  }
  _carried_item_icons.clear();
  _carried_pickup_indices.clear();
}

void BoardSessionDrawing::lay_out_carried_icons(double delta) {
  const double t = _state.visual_time;
  const int count = int(_carried_item_icons.size());
  for (int i = 0; i < count; ++i) {
    Node3D* icon = _carried_item_icons[i].get();
    if (!icon) continue;
    // Rows hold four icons, and each row is centred by its own count. With six icons the first row
    // stands at x -0.825, -0.275, 0.275 and 0.825, and the second at -0.275 and 0.275, 0.46
    // higher. The sine gives each icon its own phase.
    const int row = i / 4, column = i % 4;
    const int in_row = std::min(4, count - row * 4);
    icon->set_position({float((column - (in_row - 1) / 2.0) * 0.55),
                        float(1.32 + 0.46 * row + std::sin(3.2 * t + 1.15 * i) * 0.055), 0.0f});
    glm::vec3 r = icon->rotation();
    r.y += float(0.55 * delta);
    icon->set_rotation(r);
  }
}

}  // namespace velmor
