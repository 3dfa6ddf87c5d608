// The atelier's catalogue sheet: a 12-column grid of 96-pixel icons, one per piece of the
// palette in the catalogue's order, each the piece's model framed like the editor's previews,
// on a transparent ground so the palette tile shows through.
#include <glm/gtc/matrix_transform.hpp>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/render/model_scene.h"
#include "kit_art.h"
#include "kit_common/kit_model.h"

namespace velmor::kit {
namespace {

// Turns a path relative to the pack into the form the library loads. Results of resolve_city_style
// and asset_path go to the library as they are, without this prefix.
std::string kit(std::string_view relative) {
  return std::string(CityKit::PACK) + std::string(relative);
}

// A piece drawn from shapes (no model of its own): it goes through the same model path.
std::unique_ptr<Node3D> from_shapes(KitLibrary& library, KitModel& k) {
  // Gives null when the built shapes yield no scene. The kit material is applied only if the
  // library has one; otherwise the node keeps the materials it was instantiated with.
  auto scene = ModelScene::from_model(std::make_shared<ModelData>(k.build()));
  if (!scene) return nullptr;
  auto node = scene->instantiate("Shapes");
  if (auto m = library.kit_material()) apply_kit_material(node.get(), m);
  return node;
}

// The board's small landmarks, from their table of shapes.
std::unique_ptr<Node3D> landmark(KitLibrary& library, const std::string& kind) {
  // The kind picks the shapes put on a shared round base. An unknown kind falls to the last branch
  // and still gets a signpost, so a misspelt landmark id shows up as a sign and not as a missing
  // picture.
  KitModel k(kind);
  MeshBuilder& m = k.paint();
  const Rgb wood = hex("#9c7150"), trim = hex("#f3d279"), teal = hex("#4c9fac"),
            white = hex("#f1f0d9");
  m.cylinder({0, -0.03f, 0}, 0.36f, 0.36f, 0.03f, 16, hex("#D8CCB4"));
  if (kind == "gazebo") {
    // The two bits of i choose the corner: i % 2 sets the side in x and i / 2 the side in z, so i
    // = 1 gives (0.13, -0.13) and i = 2 gives (-0.13, 0.13).
    for (int i = 0; i < 4; ++i) {
      m.box({i % 2 ? 0.13f : -0.13f, 0.25f, i / 2 ? 0.13f : -0.13f}, {0.055f, 0.48f, 0.055f}, wood);
    }
    // A second radius of zero draws the eight-sided cylinder to a point, which makes the pavilion
    // roof.
    m.cylinder({0, 0.44f, 0}, 0.39f, 0.0f, 0.32f, 8, hex("#e69b6d"));
  } else if (kind == "station") {
    m.box({0, 0.24f, 0}, {0.24f, 0.42f, 0.21f}, hex("#e25f4f"), 0.02f);
    m.box({0, 0.5f, 0}, {0.17f, 0.1f, 0.15f}, white, 0.02f);
  } else if (kind == "bakery") {
    m.box({0, 0.2f, 0}, {0.46f, 0.09f, 0.28f}, wood, 0.01f);
    m.box({0, 0.44f, 0}, {0.5f, 0.12f, 0.34f}, hex("#e98b6c"), 0.02f);
    m.box({-0.2f, 0.3f, 0.12f}, {0.03f, 0.26f, 0.03f}, wood);
    m.box({0.2f, 0.3f, 0.12f}, {0.03f, 0.26f, 0.03f}, wood);
  } else if (kind == "fountain") {
    m.cylinder({0, 0.06f, 0}, 0.29f, 0.29f, 0.12f, 14, trim, 0.02f);
    m.cylinder({0, 0.16f, 0}, 0.1f, 0.1f, 0.22f, 10, teal, 0.02f);
  } else {
    m.cylinder({0, 0.0f, 0}, 0.035f, 0.035f, 0.5f, 10, wood);
    m.box({0, 0.48f, 0}, {0.24f, 0.17f, 0.08f}, teal, 0.02f);
  }
  return from_shapes(library, k);
}

// The trap's token: an amber warning sign on a pedestal.
std::unique_ptr<Node3D> trap(KitLibrary& library) {
  KitModel k("trap");
  MeshBuilder& m = k.paint();
  m.cylinder({0, 0, 0}, 0.23f, 0.19f, 0.065f, 14, hex("#d9cda8"));
  // The quarter turn (1.5708 radians) stands the flat triangle upright and turns its extrusion of
  // -0.12 to 0.12 into depth along z. The lift is on the left of the product, so it applies after
  // the tilt and stays vertical.
  m.push(at({0, 0.36f, 0}) * tilt_x(1.5708f));
  m.prism({{-0.19f, 0.15f}, {0.19f, 0.15f}, {0.0f, -0.2f}}, -0.12f, 0.12f, hex("#f3bd48"));
  m.pop();
  // Drawn after the pop, in untilted coordinates. The sign's face is at z = 0.12, so the bar and
  // the dot sit at about 0.13 to stand proud of it and not be buried inside.
  m.box({0, 0.38f, 0.13f}, {0.045f, 0.15f, 0.025f}, hex("#fff4dc"));
  m.sphere({0, 0.27f, 0.135f}, glm::vec3(0.035f), 6, 3, hex("#fff4dc"));
  return from_shapes(library, k);
}

// The eraser: the neutral road piece with a coral cross over it.
std::unique_ptr<Node3D> eraser(KitLibrary& library) {
  // The road piece is required and its absence fails the icon; the cross is then hung under it as
  // a child, so the two move and are framed as one model.
  auto base = library.instance(kit(CityKit::road_scene(0)), "Erase");
  if (!base) return nullptr;
  KitModel k("cross");
  MeshBuilder& m = k.paint();
  // Stepping by 2 visits only -1 and 1, giving turns of about -45 and 45 degrees. The two bars
  // therefore cross at right angles, both centred 0.3 above the road.
  for (int s = -1; s <= 1; s += 2) {
    m.push(at({0, 0.3f, 0}) * glm::rotate(glm::mat4(1.0f), 0.785f * float(s), glm::vec3(0, 1, 0)));
    m.box({0, 0, 0}, {1.6f, 0.16f, 0.28f}, hex("#E5484D"), 0.06f);
    m.pop();
  }
  if (auto cross = from_shapes(library, k)) base->add_child(std::move(cross));
  return base;
}

// Maps a palette id to a new model, by prefix for the families and by exact match for the single
// tools. Null means there is no picture, which the caller reports as a failure. A new kind of id
// needs a branch here.
std::unique_ptr<Node3D> icon_model(KitLibrary& library, std::string_view id) {
  std::string tool(id);
  if (tool.rfind("city:", 0) == 0) {
    // The resolver gets the whole id, prefix included, and its result is used without kit(). An id
    // it can't resolve ends in null here and is not tried against the later branches.
    if (auto path = CityKit::resolve_city_style(tool)) {
      auto n = library.instance(*path, "Icon");
      if (n && tool.find("road-signal") != std::string::npos)
        light_signal_lenses(n.get(), "green", "red");
      return n;
    }
    return nullptr;
  }
  if (tool.rfind("biome:", 0) == 0)
    return library.instance(BiomeProfiles::asset_path(tool), "Icon");
  // The 9 is the length of "landmark:", so "landmark:gazebo" passes on "gazebo". The 7 used for
  // "pickup:" below works the same way and must change with its prefix.
  if (tool.rfind("landmark:", 0) == 0) return landmark(library, tool.substr(9));
  // Must come before the general pickup branch, whose prefix also matches this id and would look
  // for a packaged item model.
  if (tool == "pickup:trap") return trap(library);
  if (tool.rfind("pickup:", 0) == 0) {
    std::string_view model = CityKit::item_model(tool.substr(7));
    return model.empty() ? nullptr : library.instance(kit(model), "Icon");
  }
  if (tool == "start" || tool == "goal" || tool == "checkpoint") {
    return library.instance(kit(CityKit::marker_model(tool)), "Icon");
  }
  if (tool == "erase") return eraser(library);
  if (tool == "road") return library.instance(kit(CityKit::road_scene(15)), "Icon");
  if (tool == "road:crosswalk") return library.instance(kit(CityKit::ROAD_CROSSWALK), "Icon");
  if (tool == "road:signal") {
    auto n = library.instance(kit(CityKit::ROAD_SIGNAL), "Icon");
    if (n) light_signal_lenses(n.get(), "green", "red");
    return n;
  }
  if (tool == "road:without_sidewalk")
    return library.instance(kit(CityKit::without_sidewalk_scene(5)), "Icon");
  if (tool == "road:worn") {
    auto n = library.instance(kit(CityKit::road_scene(5)), "Icon");
    auto wear = library.instance(
        kit(std::string(CityKit::ROAD_FOLDER) + std::string(CityKit::WEAR_OVERLAYS[3].model)),
        "RoadWear");
    if (n && wear) {
      // The slight lift keeps the overlay from sharing a depth with the road surface, where the
      // two would flicker through each other.
      wear->set_position({0, 0.002f, 0});
      n->add_child(std::move(wear));
    }
    return n;
  }
  return nullptr;
}

}  // namespace

// The position of an id in CATALOG_ICONS alone decides its cell, so inserting or reordering ids
// moves the icons after them, and whatever reads the sheet must use the same order.
void render_atelier_catalog(ArtContext& art) {
  const int side = CityKit::CATALOG_ICON_SIZE, columns = CityKit::CATALOG_COLUMNS;
  const int count = int(CityKit::CATALOG_ICONS.size());
  // Rounds up so that a partly filled last row is kept: with 12 columns, 25 icons give (25 + 11) /
  // 12 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  Image sheet(columns * side, rows * side, Color(0, 0, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::string_view id = CityKit::CATALOG_ICONS[size_t(i)];
    auto model = icon_model(art.library, id);
    if (!model) {
      // A missing icon leaves its cell transparent and the loop goes on, so one run reports every
      // gap and later icons keep their places.
      art.fail("catalogue: no picture for " + std::string(id));
      continue;
    }
    // The model moves into the thumbnail world, which has to stay alive until the render is done.
    ThumbnailWorld t = thumbnail_world(std::move(model), Color(0, 0, 0, 0), 1.38f);
    Image icon = art.gl.render(t.world.get(), t.camera, {side, side}, 3, true);
    // Fills row by row: with 12 columns of 96 pixels, i = 13 lands in column 1 of row 1, at (96,
    // 96).
    sheet.blit(icon, (i % columns) * side, (i / columns) * side);
  }
  art.save_webp(sheet, "assets/brand/atelier_catalog.webp", 101.0f);
}

}  // namespace velmor::kit
