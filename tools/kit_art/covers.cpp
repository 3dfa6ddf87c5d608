// The menu backdrop (the showcase city on its plinth in the sea, late-afternoon light) and the
// start-up poster (the brand over a close view of the first map).
#include <cstring>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/ui/font.h"
#include "kit_art.h"
#include "kit_common/kit_board.h"

namespace velmor::kit {
namespace {

// Text that doesn't parse becomes magenta, so a mistyped colour stands out in the picture instead
// of stopping the run.
Color hexc(const char* t) { return Color::from_hex(t).value_or(Color(1, 0, 1)); }

// Returns the first level with this id, or null. The pointer refers into the catalogue, so it is
// good only while the catalogue lives and its levels are left unchanged.
const Json* find_level(const Json& catalogue, const std::string& id) {
  for (const Json& l : json::get_array(catalogue, "levels")) {
    if (json::get_text(l, "id") == id) return &l;
  }
  return nullptr;
}

// Starts from the coast day look and overwrites the light and tone settings; anything not set here
// keeps the value from stage_look. Both pictures use it, so a change shows in the menu and the
// poster alike.
StageLook golden_hour() {
  StageLook look = stage_look("coast", "day", "");
  look.env.ambient_color = hexc("#DCE6F2");
  look.env.ambient_energy = 0.42f;
  look.env.tonemap = ToneMapper::ACES;
  look.env.exposure = 1.0f;
  look.sun_degrees = {-34, -58, 0};
  look.sun_color = hexc("#FFD9A6");
  look.sun_energy = 1.2f;
  look.fill_color = hexc("#BFD8FF");
  look.fill_energy = 0.22f;
  return look;
}

// A wide sea around the board, under the plinth's top.
void add_sea(Node* world, KitLibrary& library) {
  // Stays null when the library has no water shader; the sea plane is still added, only without a
  // material of its own.
  std::shared_ptr<Material> m;
  if (auto base = library.shader("city_water")) {
    // Unshaded: the sea takes no shadow, so the board's shadow never falls on it in coarse
    // far-cascade blocks.
    auto water = ShaderMaterial::from_source(base->name() + "_sea",
                                             "#pragma surface unshaded\n" + base->source());
    // These settings go on a material built under its own name with the "_sea" suffix, apart from
    // the water shader it was derived from.
    water->set_param("water_tint", hexc("#86C4CF"));
    water->set_param("ripple_scale", 0.45f);
    m = water;
  }
  auto* sea = world->make_child<MeshInstance3D>(
      "Sea", primitives::make_mesh(primitives::plane({260.0f, 260.0f}), m));
  sea->set_position({0, -0.58f, 0});
  sea->cast_shadow = false;
}

// A file that isn't found and a font that won't load both come back as null, so callers must check
// before drawing.
ui::FontRef font(KitLibrary& library, const char* packaged) {
  auto file = library.files().find(packaged);
  std::string error;
  return file ? ui::Font::load(file->string(), &error) : nullptr;
}

}  // namespace

// Renders the whole scene in one opaque pass: the sea and the sky of the look fill the frame, so
// no backdrop is composited as it is for the poster. A missing map ends the function before
// anything is written.
void render_menu_backdrop(ArtContext& art) {
  const Json* level = find_level(art.catalogue, "cidade_anel_metropolitano");
  if (!level) return art.fail("menu backdrop: the showcase map is missing from the catalogue");
  const glm::ivec2 size(1600, 1000);
  auto world = std::make_unique<Node>("Menu");
  add_stage(world.get(), golden_hour(), 70.0f);
  add_sea(world.get(), art.library);
  BoardModel board = build_board(art.library, *level, false);
  // Ownership of the board passes to the world here, and the world must outlive the render below.
  world->add_child(std::move(board.root));
  auto* camera = world->make_child<Camera3D>("Camera");
  camera->set_perspective(34.0f, 0.5f, 300.0f);
  // About 36 units from the point looked at; the poster's camera stands about 26 units from its
  // own, with a narrower angle, for a closer view.
  camera->look_at_from_position({21.0f, 17.5f, 25.0f}, {0.5f, -1.2f, 1.5f});
  camera->make_current();
  Image picture = art.gl.render(world.get(), camera, size, 2);
  art.save_png(picture, "assets/brand/velmor_coastal_menu.png");
}

void render_intro_poster(ArtContext& art) {
  const Json* level = find_level(art.catalogue, "cidade_rua_das_janelas");
  if (!level) return art.fail("intro poster: the first map is missing from the catalogue");
  const glm::ivec2 size(1600, 1000);
  auto world = std::make_unique<Node>("Poster");
  StageLook look = golden_hour();
  // The look's own background isn't wanted here: the board is rendered on transparency and a
  // gradient takes the place of the sky.
  look.env.background = BackgroundMode::COLOR;
  add_stage(world.get(), look, 60.0f);
  BoardModel board = build_board(art.library, *level, false);
  world->add_child(std::move(board.root));
  auto* camera = world->make_child<Camera3D>("Camera");
  camera->set_perspective(30.0f, 0.5f, 200.0f);
  camera->look_at_from_position({3.0f, 17.0f, 21.0f}, {0.6f, 2.6f, -0.4f});
  camera->make_current();
  Image layer = art.gl.render(world.get(), camera, size, 2, true);
  Image back = gradient(size, hexc("#1A4148"), hexc("#0B2228"));
  // The shadow is taken from the board layer and put on the gradient first, so that the board
  // composited next covers it.
  back = drop_shadow(back, layer, 18, 26, 0.55f);
  Image picture = composite(back, layer);

  ui::FontRef bold = font(art.library, "assets/fonts/Poppins-Bold.ttf");
  // Remains null if the icon file is absent or can't be decoded; both cases end in the failure
  // below.
  std::shared_ptr<ui::Texture> icon;
  if (auto file = art.library.files().find("assets/brand/velmor_icon.png")) {
    Image img;
    std::string error;
    if (Image::load_file(*file, img, &error)) {
      icon = std::make_shared<ui::Texture>(img.width(), img.height());
      // Copies the decoded pixels in one block, which relies on the texture's buffer having the
      // same size and pixel layout as the image.
      std::memcpy(icon->pixels.data(), img.data(), img.byte_size());
    }
  }
  // The drawing callback uses the font and the icon without checking them, so both are settled
  // first and no poster is saved if either is absent.
  if (!bold) {
    return art.fail(
        "intro poster: assets/fonts/Poppins-Bold.ttf is missing (tools/setup.sh installs it)");
  }
  if (!icon)
    return art.fail("intro poster: the brand icon assets/brand/velmor_icon.png was not rasterised");
  picture = draw_over(art.gl, picture, [&](ui::Canvas& canvas) {
    // The brand in the upper left, clear of the board and of the caption band at the bottom.
    const ui::Color cream(1.0f, 0.945f, 0.816f, 1.0f), mint(0.62f, 0.945f, 0.827f, 1.0f);
    canvas.draw_texture_rect(icon, ui::Rect2(96, 92, 148, 148));
    bold->draw_string(canvas, ui::Vec2(270, 198), "Velmor Drift", 104.0f, cream, 6.0f,
                      ui::Color(0.04f, 0.13f, 0.15f, 0.9f));
    // First part of a two-colour underline: this bar ends at x = 394 and the short amber one drawn
    // last starts at 406, leaving a gap of 12.
    canvas.draw_rect(ui::Rect2(274, 226, 120, 8), mint);
    // The bottom fades into the petrol ground, where the loading caption and bar are drawn.
    const ui::Color clear(0.043f, 0.133f, 0.157f, 0.0f), ground(0.043f, 0.133f, 0.157f, 0.94f);
    float h = float(size.y), w = float(size.x);
    ui::Vec2 band[4] = {{0, h - 230}, {w, h - 230}, {w, h}, {0, h}};
    // Colours pair with the corners by index, the two upper ones clear and the two lower ones
    // nearly opaque. Both share the same red, green and blue, so only the opacity changes over the
    // 230 pixels, reaching about 0.47 halfway, with no tint of another colour.
    ui::Color shade[4] = {clear, clear, ground, ground};
    canvas.draw_polygon(band, shade);
    canvas.draw_rect(ui::Rect2(406, 226, 40, 8), ui::Color(1.0f, 0.796f, 0.404f, 1.0f));
  });
  art.save_png(picture, "assets/brand/quillmarsh_intro_poster.png");
}

}  // namespace velmor::kit
