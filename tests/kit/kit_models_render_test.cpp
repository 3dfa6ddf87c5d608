// The kit drawn by the renderer: every road mask and finish, the crosswalk and the signal
// crossing with lit lenses, every vehicle and every item, each checked by what shows (not a
// blank frame, and the colours the piece is painted in).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "domain/city_kit.h"
#include "engine/render/mesh_instance3d.h"
#include "kit_common/kit_render.h"

namespace velmor {
namespace {

using kit::KitLibrary;

class KitRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gl = new kit::OffscreenGl();
    std::string error;
    ASSERT_TRUE(gl->init(&error)) << error;
    library = new KitLibrary(kit::KitFiles::of_build());
  }
  static void TearDownTestSuite() {
    // The kit material and the board shaders the pieces were drawn with all compiled.
    for (const std::string& e : gl->renderer().shader_errors()) ADD_FAILURE() << e;
    delete library;
    delete gl;
  }

  // The piece alone under plain white light, so pixels show its paint (shaded by its baked
  // occlusion) on a magenta ground nothing in the kit uses.
  // (Energies scale linear light: 0.33 is the plain white these checks were tuned for.)
  Image draw(std::unique_ptr<Node3D> model, glm::ivec2 size = {120, 100}, float ambient = 0.33f) {
    kit::ThumbnailWorld t = kit::thumbnail_world(std::move(model), BACKGROUND);
    for (size_t i = 0; i < t.world->child_count(); ++i) {
      if (auto* env = dynamic_cast<WorldEnvironment*>(t.world->child(i))) {
        env->environment->ambient_color = Color(1, 1, 1, 1);
        env->environment->ambient_energy = ambient;
        env->environment->tonemap = ToneMapper::LINEAR;
        env->environment->exposure = 1.0f;
      }
      if (auto* light = dynamic_cast<Light3D*>(t.world->child(i))) light->energy = 0.0f;
    }
    return gl->render(t.world.get(), t.camera, size, 1);
  }

  std::unique_ptr<Node3D> model(std::string_view relative) {
    auto n = library->instance(std::string(CityKit::PACK) + std::string(relative), "Model");
    EXPECT_TRUE(n) << relative << ": " << library->last_error;
    return n;
  }

  static inline kit::OffscreenGl* gl = nullptr;
  static inline KitLibrary* library = nullptr;
  static inline const Color BACKGROUND = Color(1.0f, 0.0f, 1.0f, 1.0f);
};

bool is_background(const Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; }

float covered(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) n += !is_background(img.pixel(x, y));
  }
  return float(n) / float(img.width() * img.height());
}

// Share of the picture in a hue close to `want` (any shade of it, from shadow to full light).
float share_of(const Image& img, const char* hex) {
  Color want = Color::from_hex(hex).value();
  float wm = std::max({want.r, want.g, want.b});
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      Color c = img.pixel(x, y);
      float m = std::max({c.r, c.g, c.b});
      if (m < 0.12f || is_background(c)) continue;
      float d = std::abs(c.r / m - want.r / wm) + std::abs(c.g / m - want.g / wm) +
                std::abs(c.b / m - want.b / wm);
      if (d < 0.16f && m > wm * 0.35f) ++n;
    }
  }
  return float(n) / float(img.width() * img.height());
}

TEST_F(KitRender, EveryRoadMaskAndFinishDraws) {
  for (int mask = 0; mask < 16; ++mask) {
    for (int finish = 0; finish < 3; ++finish) {
      std::string path =
          finish == 1 ? CityKit::without_sidewalk_scene(mask) : CityKit::road_scene(mask);
      if (path.empty()) continue;
      auto road = model(path);
      ASSERT_TRUE(road);
      if (finish == 2) {
        // Worn: the overlay of the base mask on top, as the board lays it.
        auto wear =
            model(std::string(CityKit::ROAD_FOLDER) + std::string(CityKit::WEAR_OVERLAYS[0].model));
        ASSERT_TRUE(wear);
        wear->set_position({0, 0.002f, 0});
        road->add_child(std::move(wear));
      }
      Image img = draw(std::move(road));
      SCOPED_TRACE(path + (finish == 2 ? " worn" : ""));
      EXPECT_GT(covered(img), 0.15f);
      if (mask != 0) {
        EXPECT_GT(share_of(img, "#5D5F63"), 0.04f) << "asphalt";
      }
      EXPECT_GT(share_of(img, finish == 1 ? "#82A659" : "#D8CCB4"), 0.015f) << "kerb or verge";
    }
  }
}

TEST_F(KitRender, CrosswalkAndSignalLensesLight) {
  Image cross = draw(model(CityKit::ROAD_CROSSWALK));
  EXPECT_GT(covered(cross), 0.15f);
  EXPECT_GT(share_of(cross, "#FBF3DC"), 0.01f) << "zebra";
  for (auto [ns, ew] : {std::pair{"green", "red"}, std::pair{"yellow", "green"}}) {
    auto signal = model(CityKit::ROAD_SIGNAL);
    ASSERT_TRUE(signal);
    kit::light_signal_lenses(signal.get(), ns, ew);
    Image img = draw(std::move(signal), {360, 300});
    SCOPED_TRACE(std::string(ns) + "/" + ew);
    float lit[3] = {share_of(img, "#FF514D"), share_of(img, "#FFC857"), share_of(img, "#65E49A")};
    std::string colors[3] = {"red", "yellow", "green"};
    for (int i = 0; i < 3; ++i) {
      bool on = colors[i] == ns || colors[i] == ew;
      if (on) {
        EXPECT_GT(lit[i], 0.0004f) << colors[i] << " lit";
      } else {
        EXPECT_LT(lit[i], 0.0004f) << colors[i] << " dark";
      }
    }
  }
}

TEST_F(KitRender, EveryVehicleDrawsInItsPaint) {
  const std::pair<const char*, const char*> paint[] = {
      {"car", "#A6B9AF"},  {"van", "#FFC21A"},       {"bus", "#A6B9AF"},  {"sedan", "#A9C3D9"},
      {"taxi", "#EDF2F4"}, {"cargo_van", "#DDD3C2"}, {"bike", "#2F9C95"}, {"moto", "#C94F6D"},
  };
  for (const auto& [type, color] : paint) {
    Image img = draw(model(CityKit::vehicle_model(type)));
    SCOPED_TRACE(type);
    EXPECT_GT(covered(img), 0.05f);
    EXPECT_GT(share_of(img, color), 0.005f);
    EXPECT_GT(share_of(img, "#2E3436") + share_of(img, "#26383a"), 0.001f) << "tyres";
  }
}

TEST_F(KitRender, EveryItemDrawsInItsColour) {
  const std::pair<const char*, const char*> items[] = {
      {"fuel", "#FF8A1F"},          {"coins", "#FF5BA7"}, {"extra_run", "#8B5CF6"},
      {"shield", "#7CC8FF"},        {"clock", "#B8E63B"}, {"multiplier", "#FFD23F"},
      {"obstacle_pass", "#D5DBE3"}, {"hole", "#E5484D"},  {"oil", "#7B57A5"},
      {"barricade", "#E5484D"},
  };
  for (const auto& [kind, color] : items) {
    Image img = draw(model(CityKit::item_model(kind)));
    SCOPED_TRACE(kind);
    EXPECT_GT(covered(img), 0.05f);
    EXPECT_GT(share_of(img, color), 0.005f);
  }
}

TEST_F(KitRender, NightLanternGlowsInTheDark) {
  // With no light at all, the lantern shader lights the lamp's glass and nothing else; the plain
  // kit material leaves the lamp dark.
  auto lit = model(CityKit::NIGHT_STREETLAMP);
  ASSERT_TRUE(lit);
  auto lantern = library->shader("city_night_lantern");
  ASSERT_TRUE(lantern) << library->last_error;
  kit::apply_kit_material(lit.get(), lantern);
  Image glowing = draw(std::move(lit), {120, 200}, 0.0f);
  Image dark = draw(model(CityKit::NIGHT_STREETLAMP), {120, 200}, 0.0f);
  EXPECT_GT(share_of(glowing, "#FFC773"), 0.002f);
  EXPECT_LT(share_of(dark, "#FFC773"), 0.0005f);
}

TEST_F(KitRender, ContactSheetShowsTheWholeKit) {
  std::string out = ::testing::TempDir() + "kit_sheet_vehicles.png";
  std::string cmd = std::string("\"") + VELMOR_BINARY_DIR + "/bin/kit_sheet\" --screenshot \"" +
                    out + "\" --only 07_Veiculos --columns 4 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Image sheet;
  std::string error;
  ASSERT_TRUE(Image::load_file(out, sheet, &error)) << error;
  // Eight vehicles in two rows of four cells, each cell drawn on the sheet's cream card.
  EXPECT_EQ(sheet.width(), 24 * 2 + 4 * 184 - 8);
  EXPECT_GT(share_of(sheet, "#FFC21A"), 0.002f) << "the player's van";
  EXPECT_GT(share_of(sheet, "#FFF4DD"), 0.3f) << "the cards";
}

}  // namespace
}  // namespace velmor
