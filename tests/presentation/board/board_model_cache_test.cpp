/*
 * Checks how models are loaded, kept and given materials, with a fake source that counts plain
 * loads and records background requests separately. Two stores are involved: the level cache, open
 * from begin_level_cache to end_level_cache, and the prewarmed models, which a routine collects
 * one at a time under a map key. take_prewarmed_models hands the second to the first when the keys
 * match and ends the prewarm in either case, so the tests open the level cache before calling it.
 * The remaining tests follow which surfaces get a shared material, by theme, path and material
 * name.
 */
#include "presentation/board/board_model_cache.h"

#include <gtest/gtest.h>

#include "board_test_support.h"
#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance3d.h"
#include "presentation/board/velmor_board_view.h"

namespace velmor {
namespace {

// The folder matters as much as the file: BIOME lies outside KIT and so gets no kit material,
// while MISSING lies inside it but is never added to the source.
const std::string KIT = "assets/tandel_cidade/";
const std::string HOUSE = KIT + "02_Edificios/casa.glb";
const std::string POND = KIT + "03_Paisagem/Agua/tr_city_pond_a_1x1.glb";
const std::string CROSSWALK = KIT + "01_Estradas/Complementos_P0/road-crosswalk.glb";
const std::string SIGNAL = KIT + "01_Estradas/Complementos_P0/road-signal.glb";
const std::string BIOME = "assets/tandel_biomas/vila/casa.glb";
const std::string MISSING = KIT + "missing.glb";

// The tree owns the view and the view owns the source; both pointers here only borrow, and source
// is taken before the move that gives it away.
struct Board {
  SceneTree tree;
  testing::FakeModelSource* source;
  VelmorBoardView* view;
  Board() {
    auto fake = std::make_unique<testing::FakeModelSource>();
    source = fake.get();
    for (const std::string& p : {HOUSE, POND, CROSSWALK, SIGNAL, BIOME}) source->add(p);
    view = tree.root()->add_child(std::make_unique<VelmorBoardView>("BoardView", std::move(fake)));
  }
  BoardModelCache& models() { return view->models(); }
  void frame() {
    tree.process_frame(1.0 / 60.0);
    tree.frame_drawn();
  }
  // Starting the routine runs it up to its first wait, so the key is already set when this
  // returns, while loading needs frames.
  TaskHandle prewarm(const Json& key, std::vector<std::string> paths) {
    return tree.start(models().prewarm_models(key, std::move(paths)));
  }
};

// Looks at the first surface of the first child only, and gives null both when that child is no
// mesh and when the mesh has no override.
std::shared_ptr<Material> override_of(const Node3D& model) {
  auto* mesh = dynamic_cast<const MeshInstance3D*>(model.child(0));
  return mesh ? mesh->surface_override_material(0) : nullptr;
}

TEST(BoardModelCache, ALevelLoadsEachPathOnceAMissingOneIncluded) {
  Board b;
  b.models().begin_level_cache();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(b.models().instantiate_model(HOUSE, "House"), nullptr);
    EXPECT_EQ(b.models().instantiate_model(MISSING, "Missing"), nullptr);
  }
  EXPECT_EQ(b.source->loads[HOUSE], 1);
  EXPECT_EQ(b.source->loads[MISSING], 0);  // looked up (not found) once, then remembered
  EXPECT_TRUE(b.models().level_cached(MISSING));
  b.models().end_level_cache();
  // Ending the cache forgets its entries, found and missing ones alike, so the next build looks
  // everything up afresh.
  EXPECT_FALSE(b.models().level_cached(HOUSE));
  // Outside a build every call loads (the engine's own cache may serve it).
  b.models().instantiate_model(HOUSE, "House");
  b.models().instantiate_model(HOUSE, "House");
  // One load from the three cached calls above plus one for each of the two calls after the cache
  // was closed.
  EXPECT_EQ(b.source->loads[HOUSE], 3);
}

TEST(BoardModelCache, InstancesAreNamedAndKitSurfacesShareTheKitMaterial) {
  Board b;
  auto house = b.models().instantiate_model(HOUSE, "Obstacle_0_1_building");
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->name(), "Obstacle_0_1_building");
  // The instance comes back without a parent; the caller owns it and decides where it goes.
  EXPECT_EQ(house->parent(), nullptr);
  // Compares pointers: instances have to share the one kit material, and an equal copy would fail.
  EXPECT_EQ(override_of(*house), KitMaterials::city_vertex_colors());
  // Models outside the kit get no pass from instancing.
  auto biome = b.models().instantiate_model(BIOME, "Biome_0_0");
  EXPECT_EQ(override_of(*biome), nullptr);
}

TEST(BoardModelCache, SurfaceStylesByThemeAndPath) {
  struct Case {
    const char* theme;
    std::string path;
    // Holds the function, not the material, so the material is fetched while the case runs and not
    // while the table is filled.
    std::shared_ptr<Material> (*style)();
  };
  // Water and street styles depend on both theme and path: the pond and the crosswalk fall back to
  // vertex colours as soon as the theme is not the city.
  const Case cases[] = {
      {"city", POND, &KitMaterials::city_water},
      {"city", CROSSWALK, &KitMaterials::city_street},
      {"city", SIGNAL, &KitMaterials::city_street},
      {"city", HOUSE, &KitMaterials::city_vertex_colors},
      {"village", POND, &KitMaterials::city_vertex_colors},
      {"village", CROSSWALK, &KitMaterials::city_vertex_colors},
  };
  for (const Case& c : cases) {
    Board b;
    // The theme is read from the state when a model is instanced, so it has to be set first.
    b.view->state().current_theme = c.theme;
    auto node = b.models().instantiate_model(c.path, "Model");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(override_of(*node), c.style()) << c.theme << " " << c.path;
  }
}

TEST(BoardModelCache, MaterialPassKeepsLampsWindowsAndUncolouredSurfaces) {
  Board b;
  struct Case {
    bool colours;
    const char* material;
    bool overridden;
  };
  // A surface is overridden only if it has vertex colours and its material is not an exempt one.
  // The window name has to match in full: City_Window_Night keeps its own material,
  // City_Window_Night_2 does not.
  const Case cases[] = {{true, "Kit", true},
                        {true, "Signal_red", false},
                        {true, "City_Window_Night", false},
                        {true, "City_Window_Night_2", true},
                        {false, "Kit", false}};
  auto style = StandardMaterial::make(Color(0.2f, 0.3f, 0.4f));
  for (const Case& c : cases) {
    auto scene = testing::quad_scene("Part", c.colours, c.material);
    auto root = std::make_unique<Node3D>("Root");
    // Deeper than one level: the pass walks plain nodes too.
    root->make_child<Node3D>("Holder")->add_child(scene->instantiate("Model"));
    b.models().apply_city_vehicle_material(root.get(), style);
    auto* mesh = dynamic_cast<MeshInstance3D*>(root->get_node("Holder/Model/Part"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->surface_override_material(0), c.overridden ? style : nullptr) << c.material;
  }
}

// Collecting a finished load and asking for the next take separate frames: the first frame
// requests the house, two more only wait, the fourth collects it and the fifth requests the pond.
TEST(BoardModelCache, PrewarmLoadsOneModelPerFrameInTheBackground) {
  Board b;
  const Json key = Json::array({"map", 5, 5, Json::array({HOUSE, POND, MISSING})});
  TaskHandle run = b.prewarm(key, {HOUSE, POND, MISSING});
  EXPECT_EQ(b.models().prewarm_key(), key);
  EXPECT_TRUE(b.source->requests.empty());  // the first starts one frame after the request
  b.frame();
  EXPECT_EQ(b.source->requests, std::vector<std::string>{HOUSE});
  b.frame();
  b.frame();
  EXPECT_EQ(b.source->requests.size(), 1u);  // waits while the load runs
  b.source->finish(HOUSE);
  b.frame();
  EXPECT_TRUE(b.models().prewarmed(HOUSE));
  b.frame();
  EXPECT_EQ(b.source->requests.back(), POND);
  b.source->finish(POND);
  // Enough frames to collect the pond, pass over the missing path and let the routine end.
  for (int i = 0; i < 4; ++i) b.frame();
  EXPECT_TRUE(run.done());
  EXPECT_EQ(b.models().prewarmed_count(), 2u);  // the missing path yields nothing
  EXPECT_EQ(b.models().prewarm_key(), key);     // held until taken or cancelled
}

TEST(BoardModelCache, TheSameMapTwiceReturnsAtOnceEvenWhileLoading) {
  Board b;
  const Json key = Json::array({"map", 5, 5, Json::array({HOUSE, POND})});
  TaskHandle first = b.prewarm(key, {HOUSE, POND});
  b.frame();
  // The serial tells runs apart; staying the same shows that the second call joined the running
  // prewarm instead of starting another.
  const int serial = b.models().prewarm_serial();
  TaskHandle second = b.prewarm(key, {HOUSE, POND});
  EXPECT_TRUE(second.done());
  EXPECT_EQ(b.models().prewarm_serial(), serial);
  EXPECT_FALSE(first.done());
  // A build of that map takes what is loaded so far and ends the prewarm.
  b.source->finish(HOUSE);
  // The first of these frames collects the house and the second requests the pond, so the pond is
  // still loading when the build takes over.
  b.frame();
  b.frame();
  b.models().begin_level_cache();
  b.models().take_prewarmed_models(key);
  EXPECT_TRUE(b.models().level_cached(HOUSE));
  EXPECT_FALSE(b.models().level_cached(POND));
  EXPECT_TRUE(b.models().prewarm_key().is_null());
  b.source->finish(POND);
  b.frame();
  b.frame();
  EXPECT_TRUE(first.done());
  EXPECT_FALSE(b.models().level_cached(POND));  // the late result is dropped
  EXPECT_EQ(b.models().prewarmed_count(), 0u);
  // The build instances the taken model without loading it again.
  b.models().instantiate_model(HOUSE, "House");
  // The house came in through a background request, which is not counted as a plain load, and the
  // level cache then served this instance.
  EXPECT_EQ(b.source->loads[HOUSE], 0);
}

TEST(BoardModelCache, AnotherMapDropsTheLoadedModels) {
  Board b;
  b.source->plain = true;  // the web build loads plainly, still one per frame
  const Json first = Json::array({"a", 5, 5, Json::array({HOUSE, POND})});
  const Json second = Json::array({"b", 7, 7, Json::array({SIGNAL})});
  b.prewarm(first, {HOUSE, POND});
  b.frame();
  EXPECT_EQ(b.models().prewarmed_count(), 1u);
  TaskHandle other = b.prewarm(second, {SIGNAL});
  // No frame lies between the new request and this check: changing the key drops the old map's
  // models at once.
  EXPECT_EQ(b.models().prewarmed_count(), 0u);
  b.frame();
  b.frame();
  EXPECT_TRUE(other.done());
  EXPECT_EQ(b.models().prewarmed_count(), 1u);
  EXPECT_TRUE(b.models().prewarmed(SIGNAL));
  EXPECT_EQ(b.source->loads[POND], 0);  // the first never got to it
  // A build of a third map takes nothing and ends the prewarm.
  b.models().begin_level_cache();
  // The key held by now is the second one, so the first counts as a foreign map here and gets
  // nothing.
  b.models().take_prewarmed_models(first);
  EXPECT_FALSE(b.models().level_cached(SIGNAL));
  EXPECT_TRUE(b.models().prewarm_key().is_null());
  EXPECT_EQ(b.models().prewarmed_count(), 0u);
}

TEST(BoardModelCache, EngineCachedRefusedAndOffTreePrewarms) {
  Board b;
  // Puts the pond into the engine's cache beforehand, while the signal below is turned down when
  // asked for; neither keeps the run from finishing.
  b.source->engine[POND] = b.source->files[POND];
  b.source->refuse.insert(SIGNAL);
  const Json key = Json::array({"m", 5, 5, Json::array({POND, SIGNAL})});
  TaskHandle run = b.prewarm(key, {POND, SIGNAL});
  b.frame();
  b.frame();
  b.frame();
  EXPECT_TRUE(run.done());
  EXPECT_TRUE(b.models().prewarmed(POND));  // served by the engine's cache, no request
  EXPECT_FALSE(b.models().prewarmed(SIGNAL));
  EXPECT_TRUE(b.source->requests.empty());
  // A cancel after the run has ended still matters, because loaded models are held until they are
  // taken or dropped.
  b.models().cancel_level_prewarm();
  EXPECT_EQ(b.models().prewarmed_count(), 0u);

  // A board view outside the scene tree does not prewarm at all.
  auto off = std::make_unique<VelmorBoardView>("Off", std::make_unique<testing::FakeModelSource>());
  TaskHandle none = b.tree.start(off->models().prewarm_models(key, {POND}));
  EXPECT_TRUE(none.done());
  EXPECT_TRUE(off->models().prewarm_key().is_null());
}

// The routine sees on its next step that the view has left the tree, and ends before it asks for
// the first model. The key is left alone, unlike after a cancel.
TEST(BoardModelCache, LeavingTheTreeStopsAPrewarmAndKeepsItsKey) {
  Board b;
  const Json key = Json::array({"m", 5, 5, Json::array({HOUSE, POND})});
  TaskHandle run = b.prewarm(key, {HOUSE, POND});
  std::unique_ptr<Node> detached = b.tree.root()->remove_child(b.view);
  b.frame();
  EXPECT_TRUE(run.done());
  EXPECT_TRUE(b.source->requests.empty());
  EXPECT_EQ(static_cast<VelmorBoardView*>(detached.get())->models().prewarm_key(), key);
}

}  // namespace
}  // namespace velmor
