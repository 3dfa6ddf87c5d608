/*
 * Builds a pickup's token from primitive meshes and animates it. configure() clears the old
 * children, puts a pedestal on the token itself and hangs the kind's parts under a separate
 * floating node kept in _spin. process() then moves just that node, so the parts bob and turn
 * together while the pedestal stays still. palette() picks the main colour and configure() the
 * shape, each matching the kind's text on its own, so a new kind has to be handled in both.
 */
#include "scenes/pickups/pickup_token.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/primitive_meshes.h"
#include "scenes/mesh_assembly.h"

namespace velmor {

using assembly::add_part;
using assembly::hex;
using assembly::plain_material;
namespace prim = primitives;

namespace {

// Milliseconds since the program started: the bob follows one clock for every token, so tokens
// built at different times still bob together.
double ticks_msec() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

std::shared_ptr<StandardMaterial> token_material(const Color& c, float roughness = 0.56f) {
  return plain_material(c, roughness, 0.08f);
}

}  // namespace

Color VelmorPickupToken::palette(std::string_view kind) {
  struct Row {
    std::string_view kind;
    const char* color;
  };
  static constexpr Row rows[] = {
      {"fuel", "#48b97c"},          {"coins", "#f3bd48"},     {"clock", "#4caed0"},
      {"obstacle_pass", "#8589e6"}, {"shield", "#8589e6"},    {"multiplier", "#e7a936"},
      {"score_penalty", "#d75350"}, {"oil", "#7b57a5"},       {"fuel_drain", "#d75350"},
      {"time_penalty", "#dc7449"},  {"move_limit", "#d75350"}};
  for (const Row& r : rows) {
    if (r.kind == kind) return hex(r.color);
  }
  // A kind without a row gets the coin yellow, though configure() gives it the warning sign's
  // shape.
  return hex("#f3bd48");
}

void VelmorPickupToken::enter_tree() {
  // A token configured before it enters the tree keeps its shape; a bare one becomes coins.
  if (child_count() == 0) configure("coins");
}

void VelmorPickupToken::process(double delta) {
  Node3D* spin = _spin.get();
  if (!spin) return;
  glm::vec3 p = spin->position();
  // The height is set from FLOAT_Y each frame rather than added up, so it can't drift: it swings
  // between 0.485 and 0.595, one cycle in about 1.76 seconds (2π × 280 ms). The turn is scaled by
  // delta: 0.55 radians a second, a full circle in about 11.4 seconds.
  p.y = FLOAT_Y + 0.055f * float(std::sin(ticks_msec() / 280.0));
  spin->set_position(p);
  spin->rotate_y(0.55f * float(delta));
}

void VelmorPickupToken::configure(const std::string& kind, double /*value*/) {
  // Freeing is deferred, so the list isn't changed while it is walked.
  for (Node* child : children()) child->queue_free();
  const Color P = palette(kind);
  add_part(this, "Pedestal", prim::cylinder(0.19f, 0.23f, 0.065f),
           token_material(hex("#d9cda8"), 0.82f), {{0.0f, 0.04f, 0.0f}});
  auto* spin = make_child<Node3D>(std::string(FLOATING_NODE));
  spin->set_position({0.0f, FLOAT_Y, 0.0f});
  _spin = spin;

  if (kind == "fuel") {
    add_part(spin, "Can", prim::box({0.28f, 0.34f, 0.22f}), token_material(P),
             {{0.0f, 0.16f, 0.0f}});
    add_part(spin, "Spout", prim::box({0.11f, 0.1f, 0.12f}), token_material(P.darkened(0.2f)),
             {{0.07f, 0.37f, 0.0f}});
    // The can's front face lies at z 0.11 (half of 0.22); bars 0.018 deep centred at 0.12 start at
    // 0.111, just clear of it.
    auto cross = token_material(hex("#f7efd8"));
    add_part(spin, "CrossBar", prim::box({0.13f, 0.055f, 0.018f}), cross, {{0.0f, 0.16f, 0.12f}});
    add_part(spin, "CrossStem", prim::box({0.035f, 0.13f, 0.018f}), cross, {{0.0f, 0.16f, 0.12f}});
  } else if (kind == "coins" || kind == "multiplier") {
    int count = kind == "coins" ? 2 : 3;
    auto inset = token_material(hex("#ffe19a"), 0.34f);
    for (int n = 0; n < count; ++n) {
      // Coins stack upwards and shift by turns: n = 0, 1, 2 gives x -0.02, 0.025, -0.02 and y
      // 0.11, 0.155, 0.2, while n / 2 moves the third one to z 0.035.
      glm::vec3 at(0.045f * float(n % 2) - 0.02f, 0.11f + 0.045f * n, 0.035f * float(n / 2));
      add_part(spin, "Coin" + std::to_string(n), prim::cylinder(0.19f, 0.19f, 0.075f),
               token_material(n % 2 ? P.lightened(0.16f) : P, 0.3f), {at});
      add_part(spin, "CoinInset" + std::to_string(n), prim::cylinder(0.115f, 0.115f, 0.012f), inset,
               {at + glm::vec3(0.0f, 0.045f, 0.0f)});
    }
  } else if (kind == "clock" || kind == "time_penalty") {
    add_part(spin, "ClockFace", prim::cylinder(0.22f, 0.22f, 0.085f), token_material(P),
             {{0.0f, 0.16f, 0.0f}});
    auto hands = token_material(hex("#f8f1dc"));
    add_part(spin, "HourHand", prim::box({0.035f, 0.025f, 0.14f}), hands, {{0.0f, 0.22f, 0.075f}});
    add_part(spin, "MinuteHand", prim::box({0.12f, 0.025f, 0.035f}), hands,
             {{0.045f, 0.22f, 0.02f}});
    if (kind == "time_penalty") {
      add_part(spin, "ClockStem", prim::box({0.045f, 0.11f, 0.045f}),
               token_material(hex("#fff2dc")), {{0.0f, 0.34f, 0.0f}});
    }
  } else if (kind == "obstacle_pass" || kind == "shield") {
    // The half turn about z flips the prism, which sets the gem apart from the unturned warning
    // sign.
    add_part(spin, "Gem", prim::prism({0.34f, 0.37f, 0.18f}), token_material(P, 0.3f),
             {{0.0f, 0.18f, 0.0f}, {0.0f, 0.0f, glm::pi<float>()}});
    auto mark = token_material(hex("#f6f0dc"));
    add_part(spin, "GemMarkStem", prim::box({0.045f, 0.19f, 0.035f}), mark,
             {{0.0f, 0.19f, 0.105f}});
    add_part(spin, "GemMarkBar", prim::box({0.15f, 0.045f, 0.035f}), mark, {{0.0f, 0.13f, 0.12f}});
  } else {
    // Takes the remaining kinds, among them oil and move_limit, and text that matches no branch.
    add_part(spin, "WarningSign", prim::prism({0.34f, 0.38f, 0.25f}), token_material(P, 0.38f),
             {{0.0f, 0.18f, 0.0f}});
    auto mark = token_material(hex("#fff4dc"));
    add_part(spin, "WarningBar", prim::box({0.045f, 0.15f, 0.025f}), mark, {{0.0f, 0.19f, 0.14f}});
    add_part(spin, "WarningDot", prim::sphere(0.035f, 0.07f), mark, {{0.0f, 0.085f, 0.145f}});
  }
}

}  // namespace velmor
