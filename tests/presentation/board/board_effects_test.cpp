/*
 * Spawns effects on a fixture board and reads the resulting nodes back from the board root, by
 * name and particle amount. A level has to be shown first, since the effects hang from the root it
 * creates. Frames are then stepped by hand until the nodes have removed themselves, so a raw node
 * pointer is good for only part of a test. The particle counts are checked as plain arithmetic,
 * and the mesh cache by its keys, across a level change.
 */
#include "presentation/board/board_effects.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/render/cpu_particles3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"

namespace velmor {
namespace {

using testing::BoardFixture;

// What the board root holds of each effect kind: node counts and the particle amounts.
struct Spawned {
  int rings = 0, smoke = 0, lights = 0;
  std::vector<int> sparks;
};
Spawned spawned(const Node* root) {
  Spawned s;
  s.rings = testing::count_named(root, "CityFeedbackRing");
  s.smoke = testing::count_named(root, "CollisionSmoke");
  s.lights =
      testing::count_named(root, "CollisionFlash") + testing::count_named(root, "DeliveryFlash");
  for (size_t i = 0; i < root->child_count(); ++i) {
    const Node* n = root->child(i);
    // Nodes already queued for deletion still hang from the root, so they are skipped. The name is
    // matched as a prefix, and the cast below relies on it: a child so named must be a
    // CpuParticles3D.
    if (!n->is_queued_for_deletion() && n->name().rfind("CollisionSparks", 0) == 0) {
      s.sparks.push_back(static_cast<const CpuParticles3D*>(n)->amount);
    }
  }
  return s;
}

TEST(BoardEffects, ACollisionLooksItsThemesPart) {
  struct Case {
    const char* theme;
    bool van;
    std::vector<int> sparks;
    int rings, smoke, lights;
  };
  // Spark amounts are compared in child order, so the village van's 18 must be spawned before the
  // 24. Without a van the 18 drops out and the 24 stays.
  for (const Case& c : {Case{"city", true, {13}, 1, 0, 0}, Case{"village", true, {18, 24}, 0, 1, 1},
                        Case{"village", false, {24}, 0, 1, 1}}) {
    BoardFixture b;
    b.view->show_level({{"theme", c.theme}});
    if (!c.van) b.state().player.reset();
    b.view->effects().spawn_collision_effect({1, 1});
    const Spawned s = spawned(b.root());
    EXPECT_EQ(s.sparks, c.sparks) << c.theme << c.van;
    EXPECT_EQ(s.rings, c.rings) << c.theme;
    EXPECT_EQ(s.smoke, c.smoke) << c.theme;
    EXPECT_EQ(s.lights, c.lights) << c.theme;
    // Everything releases itself.
    for (int i = 0; i < 150; ++i) b.frame();
    const Spawned after = spawned(b.root());
    EXPECT_TRUE(after.sparks.empty() && after.rings + after.smoke + after.lights == 0) << c.theme;
  }
  // No board root: nothing at all.
  BoardFixture none;
  none.view->effects().spawn_collision_effect({0, 0});
  EXPECT_EQ(none.root(), nullptr);
}

TEST(BoardEffects, ParticleCountsOnDesktopAndOnTheWeb) {
  struct Case {
    int asked;
    bool web;
    int sparks, delivery;
  };
  // The web sparks fit half the request rounded up, with a floor of 4: 13 gives 7, 9 gives 5, and
  // 5 gives 4 rather than 3. The desktop delivery counts fit 16 plus 6 per unit up to 46, so 5 and
  // 6 give the same.
  for (const Case& c : {Case{0, false, 0, 16}, Case{5, false, 5, 46}, Case{6, false, 6, 46},
                        Case{5, true, 4, 9}, Case{6, true, 4, 10}, Case{13, true, 7, 10},
                        Case{24, true, 12, 10}, Case{7, true, 4, 10}, Case{9, true, 5, 10}}) {
    EXPECT_EQ(BoardEffects::spark_count(c.asked, c.web), c.sparks) << c.asked << c.web;
    EXPECT_EQ(BoardEffects::delivery_particle_count(c.asked, c.web), c.delivery)
        << c.asked << c.web;
  }
}

TEST(BoardEffects, MeshesAreSharedByKeyAndTheFirstRequestFixesThem) {
  BoardFixture b;
  b.view->show_level({{"theme", "village"}});
  BoardEffects& fx = b.view->effects();
  auto first = fx.effect_sphere("smoke", 0.16f, Color(0.3f, 0.3f, 0.3f, 0.55f), Color(0, 0, 0, 1),
                                0.0f, false);
  // Everything but the key differs from the first request, yet the same mesh must come back.
  auto again = fx.effect_sphere("smoke", 0.9f, Color(1, 0, 0, 1), Color(1, 0, 0, 1), 2.0f, true);
  EXPECT_EQ(first, again);
  // One sparks key per colour; pings share the ring; a new level keeps the cache.
  fx.spawn_collision_particles({0, 0, 0}, Color::from_rgb24(0xFFAD72), 13);
  fx.spawn_collision_particles({0, 0, 0}, Color::from_rgb24(0xFFAD72), 13);
  fx.spawn_collision_particles({0, 0, 0}, Color::from_rgb24(0xff7148), 24);
  fx.spawn_city_ping({0, 3.0f, 0}, Color::from_rgb24(0xFF9270), 1.75f, 0.34f);
  fx.spawn_city_ping({1, 0, 1}, Color::from_rgb24(0xFF9270), 1.75f, 0.34f);
  fx.spawn_delivery_effect({0, 0.5f, 0}, 2);
  b.view->show_level({{"theme", "city"}});
  EXPECT_EQ(fx.prepared_mesh_count(), 5u);  // smoke, two spark colours, ring, delivery
  for (const char* key : {"smoke", "ring", "delivery"}) EXPECT_TRUE(fx.has_prepared_mesh(key));

  // A ping lies on the road whatever height it was asked at, with a material of its own.
  fx.spawn_city_ping({2.0f, 3.0f, -1.0f}, Color::from_rgb24(0xFF9270), 1.75f, 0.34f);
  fx.spawn_city_ping({0.0f, 0.0f, 0.0f}, Color::from_rgb24(0xFF9270), 1.75f, 0.34f);
  std::vector<MeshInstance3D*> rings;
  for (size_t i = 0; i < b.root()->child_count(); ++i) {
    if (auto* r = dynamic_cast<MeshInstance3D*>(b.root()->child(i));
        r && r->name().rfind("CityFeedbackRing", 0) == 0 && !r->is_queued_for_deletion()) {
      rings.push_back(r);
    }
  }
  // The two pings spawned before the switch to the city went with the old board, so just the later
  // pair counts.
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_FLOAT_EQ(rings[0]->position().x, 2.0f);
  // The ping was asked for at height 3.0 but lies at 0.3625 + 0.055 = 0.4175.
  EXPECT_NEAR(rings[0]->position().y, 0.3625f + 0.055f, 1e-6);
  EXPECT_FLOAT_EQ(rings[0]->position().z, -1.0f);
  EXPECT_EQ(rings[0]->mesh(), rings[1]->mesh());
  // Each ring fades through its material, so a shared one would make pings of different ages fade
  // together.
  EXPECT_NE(rings[0]->material_override, rings[1]->material_override);
  EXPECT_FALSE(rings[0]->cast_shadow);
  // It spreads and fades, then goes.
  for (int i = 0; i < 10; ++i) b.frame();
  EXPECT_GT(rings[0]->scale().x, 1.0f);
  for (int i = 0; i < 20; ++i) b.frame();
  // The ring is gone by now, so rings[0] must not be read after these frames.
  EXPECT_EQ(spawned(b.root()).rings, 0);
}

TEST(BoardEffects, TheDeliveryFlashRisesAndFades) {
  BoardFixture b;
  b.view->show_level({{"theme", "village"}});
  b.view->effects().spawn_delivery_effect({1.0f, 1.0f, 1.0f}, 3);
  auto* flash = dynamic_cast<OmniLight3D*>(b.root()->find_child("DeliveryFlash"));
  auto* burst = dynamic_cast<CpuParticles3D*>(b.root()->find_child("DeliveryBurst"));
  ASSERT_TRUE(flash && burst);
  EXPECT_EQ(burst->amount, 34);
  EXPECT_FALSE(flash->shadow_enabled);
  float peak = 0.0f;
  for (int i = 0; i < 20; ++i) {
    b.frame();
    // The lookup comes before the read because the light frees itself, which would leave the flash
    // pointer dangling.
    if (b.root()->find_child("DeliveryFlash")) peak = std::max(peak, flash->energy);
  }
  // The energy is sampled once a frame and can miss the exact top, hence the wide tolerance.
  EXPECT_NEAR(peak, 1.7f, 0.1f);
  for (int i = 0; i < 100; ++i) b.frame();
  EXPECT_EQ(b.root()->find_child("DeliveryFlash"), nullptr);
  EXPECT_EQ(b.root()->find_child("DeliveryBurst"), nullptr);
}

}  // namespace
}  // namespace velmor
