// The biome kit: for the village (vila), the countryside (campo) and the snow (neve), one piece
// per role: terrain, house, landmark, woods and obstacle. Each is a 2.0 tile standing like the
// city kit's tiles, in the biome's own palette.
#include "building_parts.h"
#include "domain/biome_profiles.h"
#include "kit_catalog.h"

namespace velmor::kit {
namespace {

// Pieces stand on this height, so a part of height h that rests on the tile has its centre at Y0 +
// h / 2.
constexpr float Y0 = SURFACE;
const Rgb GOLD = hex("#D9A441");

struct Biome {
  std::string id;
  Rgb ground, edge, base, trim;
  bool snow;
};

// The palette is used without a null check, so the id must be one that BiomeProfiles has a palette
// for; add_biomes() passes the ids listed there.
Biome biome(const std::string& id) {
  const auto* p = BiomeProfiles::palette(id);
  Biome b{id,
          hex(std::string(p->ground).c_str()),
          hex(std::string(p->edge).c_str()),
          hex(std::string(p->base).c_str()),
          hex(std::string(p->trim).c_str()),
          id == "neve"};
  return b;
}

// Snow replaces the palette's ground colour with a fixed near-white, while the slab's second
// colour still comes from the palette.
void ground_tile(MeshBuilder& m, const Biome& b) {
  tile_slab(m, b.snow ? hex("#EEF3F6") : lighten(b.ground, 0.08f), b.base);
}

void pine(MeshBuilder& m, glm::vec3 p, float s, bool snow) {
  const Rgb needles = snow ? hex("#3F6B5A") : hex("#4A7A4E");
  m.cylinder(p, 0.07f * s, 0.05f * s, 0.3f * s, 6, hex("#6E4E38"));
  for (int i = 0; i < 3; ++i) {
    float y = 0.22f + 0.36f * float(i);
    float r = 0.5f - 0.12f * float(i);
    m.cylinder(p + glm::vec3(0, y * s, 0), r * s, 0.02f * s, 0.62f * s, 8, needles);
    if (snow) {
      // The cap starts 0.3 up its tier and is 0.32 tall, so both end at the same height. On the
      // lowest tier its radius of 0.275 just clears the needles, which have narrowed to about
      // 0.268 there.
      m.cylinder(p + glm::vec3(0, (y + 0.3f) * s, 0), r * 0.55f * s, 0.0f, 0.32f * s, 8,
                 hex("#F4F8FB"));
    }
  }
}

// The trunk reaches 0.55 and the lower crown spans 0.4 to 1.2 at scale 1, so the trunk ends hidden
// inside the leaves. The smaller, lighter ball is off centre to break the symmetry.
void round_tree(MeshBuilder& m, glm::vec3 p, float s, Rgb leaf) {
  m.cylinder(p, 0.09f * s, 0.06f * s, 0.55f * s, 6, hex("#7A5238"));
  m.sphere(p + glm::vec3(0, 0.8f * s, 0), glm::vec3(0.45f, 0.4f, 0.45f) * s, 8, 5, leaf);
  m.sphere(p + glm::vec3(0.18f * s, 1.05f * s, -0.05f * s), glm::vec3(0.28f) * s, 7, 4,
           lighten(leaf, 0.12f));
}

// Ids other than "vila" and "campo" fall through to the snow version, as they do in casa(),
// marco() and obstaculo().
ModelData terreno(const Biome& b) {
  KitModel k("terreno");
  MeshBuilder& m = k.paint();
  ground_tile(m, b);
  if (b.id == "vila") {
    // Terraced ground: a raised bed held by a dry-stone wall, with flowers on top.
    m.box2({0, Y0 + 0.14f, -0.2f}, {1.8f, 0.28f, 1.2f}, lighten(b.ground, 0.12f), b.trim, 0.04f);
    for (int i = 0; i < 7; ++i) {
      // Stones 0.24 wide at a spacing of 0.26 leave joints of 0.02. They straddle z 0.4, the front
      // face of the raised bed.
      m.box({-0.78f + 0.26f * float(i), Y0 + 0.1f, 0.41f}, {0.24f, 0.18f, 0.06f},
            i % 2 ? b.trim : scale(b.trim, 0.9f), 0.02f);
    }
    const Rgb petals[3] = {pal::BERRY, pal::SUN, pal::CREAM};
    for (int i = 0; i < 9; ++i) {
      // The flowers' undersides are at Y0 + 0.28, exactly the top of the bed; change the bed's
      // height and this has to follow. The noise moves them at most 0.15 either way from the bed's
      // middle line.
      m.box({-0.7f + 0.17f * float(i), Y0 + 0.31f, -0.2f + 0.3f * (noise01(i, 2) - 0.5f)},
            {0.06f, 0.06f, 0.06f}, petals[i % 3], 0.02f);
    }
  } else if (b.id == "campo") {
    // A ploughed field: furrows with young crops.
    m.box2({0, Y0 + 0.02f, 0}, {1.8f, 0.04f, 1.8f}, hex("#9A7A55"), hex("#7A5E40"), 0.01f);
    for (int i = 0; i < 6; ++i) {
      float z = -0.72f + 0.29f * float(i);
      m.box({0, Y0 + 0.06f, z}, {1.7f, 0.06f, 0.14f}, hex("#876A48"), 0.03f);
      for (int j = 0; j < 7; ++j) {
        // The index sum shifts the lighter plants from row to row: columns 0, 3 and 6 in the first
        // furrow, 2 and 5 in the second, which reads as diagonals.
        m.sphere({-0.72f + 0.24f * float(j), Y0 + 0.12f, z}, {0.06f, 0.07f, 0.06f}, 5, 3,
                 (i + j) % 3 ? hex("#8CB04E") : hex("#A9C15A"));
      }
    }
  } else {
    // A snowdrift mound with rocks poking through.
    m.dome({-0.2f, Y0, 0}, {0.8f, 0.42f, 0.7f}, 10, 3, hex("#F4F8FB"));
    m.dome({0.45f, Y0, 0.35f}, {0.5f, 0.28f, 0.45f}, 9, 3, hex("#EAF1F6"));
    m.dome({0.5f, Y0, -0.45f}, {0.22f, 0.24f, 0.2f}, 6, 2, hex("#8E9AA8"));
    m.sphere({-0.6f, Y0 + 0.2f, 0.45f}, {0.16f, 0.15f, 0.14f}, 6, 3, hex("#7F8B99"));
  }
  return k.build();
}

ModelData casa(const Biome& b) {
  // casa() and marco() use Building for its doors and windows; the other pieces need only the
  // plain KitModel.
  Building h("casa");
  MeshBuilder& m = h.paint();
  ground_tile(m, b);
  const glm::vec3 front(0, 0, 1);
  if (b.id == "vila") {
    // A whitewashed village house with a terracotta roof and blue trim.
    Rgb white = hex("#F4EFE2"), blue = hex("#3F74A8");
    h.block({0, -0.1f}, {1.4f, 1.2f}, Y0, 0.85f, white);
    // The skirting is 0.02 wider than the wall on each side, so the two faces never lie in the
    // same plane.
    m.box({0, Y0 + 0.06f, -0.1f}, {1.44f, 0.12f, 1.24f}, blue, 0.02f);
    // The roof starts at 0.83, just under the wall's top of 0.85, to leave no gap, and overhangs
    // the walls by 0.08 on each side.
    m.gable_roof({0, 0, -0.1f}, {1.56f, 1.36f}, 0.83f, 1.25f, roofs::TERRACOTTA, white);
    // The z of 0.5 is the front wall: the block's centre at -0.1 plus half its depth of 1.2. Doors
    // and windows need this updated when the block changes.
    h.door({-0.3f, Y0, 0.5f}, front, {0.26f, 0.46f}, blue, white);
    h.window({0.3f, 0.52f, 0.5f}, front, {0.26f, 0.24f}, white, true, blue);
    h.planter({0.3f, 0.35f, 0.5f}, front, 0.32f);
    // With a single floor the floor height is multiplied by 0, so passing 0.0 for it has no
    // effect.
    h.windows({0, -0.1f}, {1.4f, 1.2f}, 0.52f, 0.0f, 1, 2, 4 | 8, white);
    h.chimney({0.4f, 1.0f, -0.35f}, 0.35f, white);
  } else if (b.id == "campo") {
    // A red barn with white trim, a hay loft door and a lean-to.
    Rgb red = hex("#B5473A"), white = hex("#F1E7CF");
    h.block({-0.1f, -0.1f}, {1.3f, 1.3f}, Y0, 0.95f, red);
    m.push(turn(PI_F * 0.5f));
    // Coordinates here are in the turned frame: a centre of (0.1, -0.1) in x and z lands on (-0.1,
    // -0.1), the middle of the barn. The two sides of the footprint swap as well.
    m.gable_roof({0.1f, 0, -0.1f}, {1.46f, 1.44f}, 0.93f, 1.45f, hex("#6E6A64"), red, 0.05f);
    m.pop();
    m.box({-0.1f, Y0 + 0.3f, 0.56f}, {0.56f, 0.6f, 0.03f}, white, 0.01f);
    // The door is built in layers, each reaching further out: frame to z 0.575, panel to 0.585 and
    // braces to 0.593. Equal depths would make the faces flicker.
    m.box({-0.1f, Y0 + 0.3f, 0.575f}, {0.5f, 0.54f, 0.02f}, scale(red, 0.85f));
    // The angle of 0.83 follows the diagonal of the 0.5 by 0.54 panel, whose arctangent is about
    // 0.82. The second brace mirrors it with the opposite sign.
    m.push(at({-0.1f, Y0 + 0.3f, 0.588f}) * tilt_z(0.83f));
    m.box({0, 0, 0}, {0.72f, 0.04f, 0.01f}, white);
    m.pop();
    m.push(at({-0.1f, Y0 + 0.3f, 0.588f}) * tilt_z(-0.83f));
    m.box({0, 0, 0}, {0.72f, 0.04f, 0.01f}, white);
    m.pop();
    // The loft frame begins at 1.01, above the wall's top of 0.95, so it sits in the gable.
    m.box({-0.1f, 1.12f, 0.56f}, {0.28f, 0.22f, 0.03f}, white, 0.01f);
    h.window({-0.1f, 1.12f, 0.56f}, front, {0.18f, 0.14f}, white);
    // The lean-to's inner side is at x 0.52 and the barn wall at 0.55, so they overlap and no slit
    // shows between them.
    m.box({0.72f, Y0 + 0.25f, -0.1f}, {0.4f, 0.5f, 1.1f}, hex("#9E7A55"), 0.02f);
    for (int i = 0; i < 2; ++i) {
      m.cylinder({0.75f, Y0, 0.62f - 0.28f * float(i)}, 0.13f, 0.13f, 0.22f, 10, hex("#E2C46E"),
                 0.04f);
    }
  } else {
    // A timber chalet with a steep snowy roof and a warm window.
    Rgb wood = hex("#8C5E3C"), snow = hex("#F4F8FB");
    h.block({0, -0.1f}, {1.3f, 1.1f}, Y0, 0.2f, hex("#9AA4AF"));
    // The timber starts where the stone footing ends, at 0.2, and is set back 0.02 on each side so
    // the footing shows as a ledge.
    h.block({0, -0.1f}, {1.26f, 1.06f}, 0.2f, 0.9f, wood);
    // The switch stays in force for whatever is added next, so it is turned back on right after
    // the board lines.
    m.set_occluding(false);
    for (int i = 0; i < 6; ++i) {
      // The wall's front is at z 0.43; these strips are half sunk into it and stand out by 0.007.
      m.box({0, 0.28f + 0.11f * float(i), 0.432f}, {1.26f, 0.015f, 0.01f}, scale(wood, 0.8f));
    }
    m.set_occluding(true);
    m.gable_roof({0, 0, -0.1f}, {1.44f, 1.3f}, 0.88f, 1.5f, snow, wood, 0.08f);
    h.door({-0.3f, 0.2f, 0.43f}, front, {0.24f, 0.42f}, hex("#5E3E2A"), snow);
    h.window({0.3f, 0.55f, 0.43f}, front, {0.28f, 0.26f}, snow);
    h.windows({0, -0.1f}, {1.26f, 1.06f}, 0.55f, 0.0f, 1, 2, 4 | 8, snow);
    h.chimney({-0.4f, 1.1f, -0.3f}, 0.45f, hex("#9AA4AF"));
    m.box({0.55f, Y0 + 0.12f, 0.6f}, {0.5f, 0.24f, 0.18f}, hex("#A57A52"), 0.02f);
    // The snow layer begins just below the top of the stack at Y0 + 0.24, so no gap shows between
    // them.
    m.box({0.55f, Y0 + 0.26f, 0.6f}, {0.52f, 0.05f, 0.2f}, snow, 0.02f);
  }
  return h.build();
}

ModelData marco(const Biome& b) {
  Building h("marco");
  MeshBuilder& m = h.paint();
  ground_tile(m, b);
  const glm::vec3 front(0, 0, 1);
  if (b.id == "vila") {
    // The chapel's bell tower on a cobbled square.
    m.box2({0, Y0 + 0.01f, 0}, {1.7f, 0.02f, 1.7f}, hex("#C9B997"), b.trim, 0.01f);
    Rgb white = hex("#F4EFE2");
    h.block({0, 0}, {0.8f, 0.8f}, Y0, 1.7f, white);
    m.box({0, 1.72f, 0}, {0.9f, 0.06f, 0.9f}, b.trim, 0.02f);
    for (int i = 0; i < 4; ++i) {
      float a = PI_F * 0.5f * float(i);
      glm::vec3 out(std::sin(a), 0, std::cos(a));
      m.box(out * 0.41f + glm::vec3(0, 1.3f, 0),
            out.x != 0 ? glm::vec3(0.02f, 0.4f, 0.3f) : glm::vec3(0.3f, 0.4f, 0.02f),
            hex("#4C3A33"));
    }
    m.cylinder({0, 1.18f, 0}, 0.12f, 0.18f, 0.22f, 10, hex("#D9A441"), 0.02f);
    // The roof's base of 1.75 is the top of the cornice, which is centred on 1.72 and 0.06 thick.
    m.hip_roof({0, 0, 0}, {0.9f, 0.9f}, 1.75f, 2.3f, 0.0f, roofs::TERRACOTTA);
    // The upright starts at 2.29, just below the roof's peak of 2.3, so it looks fixed in place.
    m.box({0, 2.42f, 0}, {0.03f, 0.26f, 0.03f}, GOLD);
    m.box({0, 2.47f, 0}, {0.16f, 0.03f, 0.03f}, GOLD);
    h.door({0, Y0, 0.4f}, front, {0.3f, 0.5f}, hex("#6C4A3A"), b.trim);
    h.window({0, 0.9f, 0.4f}, front, {0.16f, 0.24f}, b.trim);
  } else if (b.id == "campo") {
    // A windmill: stone tower, cap and four sails.
    m.cylinder({0, Y0, 0}, 0.55f, 0.38f, 1.5f, 12, hex("#E9DFC8"), 0.02f);
    m.cylinder({0, Y0 + 1.5f, 0}, 0.42f, 0.05f, 0.45f, 12, hex("#8C5E3C"));
    h.door({0, Y0, 0.52f}, front, {0.26f, 0.44f}, hex("#8C5E3C"), hex("#C9B997"));
    // The tower narrows from 0.55 to 0.38, so the window sits at a smaller z than the door below
    // it. Changing the taper means moving both.
    h.window({0, 1.0f, 0.43f}, front, {0.16f, 0.18f}, hex("#C9B997"));
    // The hub's frame stays pushed for the whole loop and each sail adds its own turn on top. The
    // inner pop returns to the hub and the last one to the tile.
    m.push(at({0, Y0 + 1.35f, 0.45f}));
    m.box({0, 0, 0}, {0.1f, 0.1f, 0.12f}, hex("#6E4E38"), 0.02f);
    for (int i = 0; i < 4; ++i) {
      m.push(tilt_z(PI_F * 0.5f * float(i) + 0.3f));
      // An arm runs from 0.05 to 0.95 out from a hub at Y0 + 1.35, so even pointing straight down
      // it would clear the ground by 0.4.
      m.box({0, 0.5f, 0.05f}, {0.05f, 0.9f, 0.03f}, hex("#6E4E38"));
      m.box({0.09f, 0.55f, 0.05f}, {0.16f, 0.7f, 0.015f}, hex("#F1E7CF"));
      m.pop();
    }
    m.pop();
  } else {
    // A snowman by a lantern signpost.
    m.sphere({-0.1f, Y0 + 0.3f, 0.05f}, {0.42f, 0.36f, 0.42f}, 10, 6, hex("#F7FAFC"));
    m.sphere({-0.1f, Y0 + 0.86f, 0.05f}, glm::vec3(0.28f), 10, 6, hex("#F7FAFC"));
    m.sphere({-0.1f, Y0 + 1.25f, 0.05f}, glm::vec3(0.19f), 10, 6, hex("#F7FAFC"));
    m.cylinder({-0.1f, Y0 + 1.4f, 0.05f}, 0.16f, 0.16f, 0.03f, 10, pal::INK);
    m.cylinder({-0.1f, Y0 + 1.42f, 0.05f}, 0.11f, 0.1f, 0.2f, 10, pal::INK);
    // A quarter turn about x lays the upright cone along z, pointing out of the face. Its base is
    // at z 0.24, the front of the head: 0.05 plus the radius of 0.19.
    m.push(at({-0.1f, Y0 + 1.25f, 0.24f}) * tilt_x(PI_F * 0.5f));
    m.cylinder({0, 0, 0}, 0.035f, 0.0f, 0.16f, 6, hex("#F08A3C"));
    m.pop();
    m.torus({-0.1f, Y0 + 1.06f, 0.05f}, 0.2f, 0.05f, 12, 5, hex("#C94F6D"));
    for (int s = -1; s <= 1; s += 2) {
      m.sphere({-0.1f + 0.07f * float(s), Y0 + 1.3f, 0.22f}, glm::vec3(0.025f), 5, 3, pal::INK);
    }
    m.cylinder({0.55f, Y0, -0.3f}, 0.035f, 0.03f, 1.4f, 8, hex("#3F4B4E"));
    m.box({0.55f, Y0 + 1.52f, -0.3f}, {0.18f, 0.22f, 0.18f}, hex("#FFE6A8"), 0.03f);
    m.box({0.55f, Y0 + 1.66f, -0.3f}, {0.24f, 0.06f, 0.24f}, hex("#3F4B4E"), 0.01f);
    m.box({0.72f, Y0 + 1.0f, -0.3f}, {0.34f, 0.12f, 0.04f}, hex("#8C5E3C"), 0.02f);
  }
  return h.build();
}

ModelData bosque(const Biome& b) {
  KitModel k("bosque");
  MeshBuilder& m = k.paint();
  ground_tile(m, b);
  if (b.id == "neve") {
    // The largest tree stands at the back and the smallest at the front, so none is hidden behind
    // a taller one.
    pine(m, {-0.45f, Y0, -0.4f}, 1.2f, true);
    pine(m, {0.45f, Y0, -0.2f}, 1.0f, true);
    pine(m, {-0.1f, Y0, 0.5f}, 0.9f, true);
    pine(m, {0.6f, Y0, 0.6f}, 0.7f, true);
  } else if (b.id == "campo") {
    // Orchard-like woods in warm greens and a touch of autumn.
    round_tree(m, {-0.45f, Y0, -0.4f}, 1.0f, hex("#7E9F45"));
    round_tree(m, {0.45f, Y0, -0.3f}, 0.9f, hex("#C08A3E"));
    round_tree(m, {-0.2f, Y0, 0.5f}, 0.85f, hex("#93A94B"));
    round_tree(m, {0.55f, Y0, 0.55f}, 0.7f, hex("#6F9443"));
  } else {
    round_tree(m, {-0.45f, Y0, -0.35f}, 1.0f, hex("#6E9A4A"));
    pine(m, {0.45f, Y0, -0.35f}, 1.0f, false);
    round_tree(m, {-0.15f, Y0, 0.5f}, 0.85f, hex("#86AA55"));
    round_tree(m, {0.6f, Y0, 0.55f}, 0.6f, hex("#5E8A46"));
  }
  for (int i = 0; i < 6; ++i) {
    // Swapping the arguments gives z a different noise value from x; using the same pair would
    // line the tufts up on a diagonal. The result stays within 0.85 of the centre.
    float x = (noise01(i, 31) - 0.5f) * 1.7f, z = (noise01(31, i) - 0.5f) * 1.7f;
    // Centred on the surface, so only the upper half shows.
    m.sphere({x, Y0, z}, {0.09f, 0.06f, 0.09f}, 5, 3, b.snow ? hex("#E4ECF2") : hex("#6E8F48"));
  }
  return k.build();
}

ModelData obstaculo(const Biome& b) {
  KitModel k("obstaculo");
  MeshBuilder& m = k.paint();
  ground_tile(m, b);
  if (b.id == "vila") {
    // A stone well with a winch roof, and a pile of barrels.
    m.cylinder({-0.2f, Y0, 0}, 0.42f, 0.42f, 0.4f, 12, b.trim, 0.04f, scale(b.trim, 1.1f));
    m.cylinder({-0.2f, Y0 + 0.38f, 0}, 0.32f, 0.32f, 0.02f, 12, hex("#3F6E7A"));
    for (int s = -1; s <= 1; s += 2) {
      // The posts end at Y0 + 1.02, 0.04 above the roof's base, so the roof rests on them without
      // a gap.
      m.box({-0.2f + 0.38f * float(s), Y0 + 0.7f, 0}, {0.06f, 0.64f, 0.06f}, hex("#6E4E38"), 0.01f);
    }
    m.push(turn(PI_F * 0.5f));
    // In the turned frame the z of -0.2 becomes x -0.2, over the well, and the longer side of 0.95
    // spans the two posts.
    m.gable_roof({0, 0, -0.2f}, {0.5f, 0.95f}, Y0 + 0.98f, Y0 + 1.2f, roofs::TERRACOTTA,
                 hex("#6E4E38"), 0.04f);
    m.pop();
    for (int i = 0; i < 3; ++i) {
      // The first two barrels stand at z -0.2 and 0.2. The third is raised by one barrel height of
      // 0.34 and placed at z -0.1, resting mainly on the first.
      m.cylinder({0.55f, Y0 + (i == 2 ? 0.34f : 0.0f),
                  0.2f * float(i % 2 ? 1 : -1) + (i == 2 ? 0.1f : 0.0f)},
                 0.15f, 0.15f, 0.34f, 10, hex("#9E6B45"), 0.03f);
    }
  } else if (b.id == "campo") {
    // Hay bales behind a rail fence.
    for (int i = 0; i < 3; ++i) {
      // The tilt applies before the move, so the bale is laid on its side first and then placed.
      // Its centre is lifted by its radius of 0.26 to rest on the ground.
      m.push(at({-0.45f + 0.45f * float(i), Y0 + 0.26f, -0.1f + 0.1f * float(i % 2)}) *
             tilt_z(PI_F * 0.5f));
      // Starting at -0.22 centres the 0.44 length on the pushed origin. With the bales 0.45 apart,
      // a gap of 0.01 remains between them.
      m.cylinder({0, -0.22f, 0}, 0.26f, 0.26f, 0.44f, 12, hex("#E2C46E"), 0.04f, hex("#D4B45E"));
      m.pop();
    }
    // Its underside at Y0 + 0.32 is below the round bales' top of Y0 + 0.52, so it looks settled
    // between them.
    m.box({0.1f, Y0 + 0.5f + 0.0f, -0.1f}, {0.5f, 0.36f, 0.36f}, hex("#E2C46E"), 0.06f);
    for (int i = 0; i < 5; ++i) {
      m.box({-0.8f + 0.4f * float(i), Y0 + 0.24f, 0.72f}, {0.06f, 0.48f, 0.06f}, hex("#8C6A48"),
            0.01f);
    }
    // The rails are 1.7 long and the outer posts stand at 0.8 either side, so each end sticks out
    // 0.05 past the post's centre.
    m.box({0, Y0 + 0.38f, 0.72f}, {1.7f, 0.05f, 0.04f}, hex("#A57A52"));
    m.box({0, Y0 + 0.2f, 0.72f}, {1.7f, 0.05f, 0.04f}, hex("#A57A52"));
  } else {
    // Ice boulders with a sled leaning on them.
    m.dome({-0.3f, Y0, -0.1f}, {0.5f, 0.55f, 0.45f}, 6, 2, hex("#BFD9E8"));
    m.dome({0.35f, Y0, 0.1f}, {0.42f, 0.46f, 0.4f}, 6, 2, hex("#A9CADF"));
    m.dome({0.0f, Y0, 0.5f}, {0.3f, 0.22f, 0.26f}, 7, 2, hex("#F4F8FB"));
    m.push(at({0.45f, Y0 + 0.2f, 0.55f}) * tilt_x(-0.9f));
    m.box({0, 0, 0}, {0.36f, 0.03f, 0.6f}, hex("#C94F6D"), 0.01f);
    // The runners' tops meet the deck's underside at -0.015. Both are in the sled's tilted frame,
    // so they stay attached if the angle changes.
    m.box({-0.16f, -0.04f, 0}, {0.03f, 0.05f, 0.66f}, hex("#3F4B4E"));
    m.box({0.16f, -0.04f, 0}, {0.03f, 0.05f, 0.66f}, hex("#3F4B4E"));
    m.pop();
  }
  return k.build();
}

}  // namespace

void add_biomes(Catalog& c) {
  for (std::string_view id : BiomeProfiles::BIOMES) {
    std::string folder = std::string(BiomeProfiles::ROOT) + std::string(id) + "/";
    // The lambdas run after this loop has moved on, so each captures its own copy of the id. The
    // palette is looked up when a piece is built, not when it is registered.
    std::string bid(id);
    c.add(folder + "terreno.glb", [bid] { return terreno(biome(bid)); });
    c.add(folder + "casa.glb", [bid] { return casa(biome(bid)); });
    c.add(folder + "marco.glb", [bid] { return marco(biome(bid)); });
    c.add(folder + "bosque.glb", [bid] { return bosque(biome(bid)); });
    c.add(folder + "obstaculo.glb", [bid] { return obstaculo(biome(bid)); });
  }
}

}  // namespace velmor::kit
