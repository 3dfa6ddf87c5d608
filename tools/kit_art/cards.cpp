// Campaign card pictures: each packaged campaign map's own board, seen from above with the
// overview's angle, standing on a backdrop in its chapter's colour.
#include <algorithm>

#include "domain/biome_profiles.h"
#include "kit_art.h"
#include "kit_common/kit_board.h"

namespace velmor::kit {
namespace {

constexpr glm::ivec2 CARD_SIZE(600, 320);

// The ids the atlas shows art for (and so the only ones worth a file).
bool valid_file_name(const std::string& id) {
  if (id.empty() || id.front() == ' ' || id.back() == ' ') return false;
  return id.find_first_of(":/\\?*|%<>\"") == std::string::npos;
}

}  // namespace

void render_campaign_cards(ArtContext& art, const std::string& only) {
  const Json& levels = json::get_array(art.catalogue, "levels");
  for (size_t i = 0; i < levels.size(); ++i) {
    const Json& level = levels[i];
    std::string id = json::get_text(level, "id");
    if (!valid_file_name(id) || (!only.empty() && id != only)) continue;
    auto world = std::make_unique<Node>("Card");
    StageLook look =
        stage_look(json::get_text(level, "theme", "village"),
                   json::get_text(level, "lighting", "day"), BiomeProfiles::biome_of(level));
    look.env.fog_enabled = false;
    // A higher sun than the board's keeps the streets readable at card size, and a little more
    // sky light softens the shadows.
    look.sun_degrees.x = std::min(look.sun_degrees.x, -52.0f);
    if (json::get_text(level, "lighting") != "night") look.env.ambient_energy += 0.1f;
    add_stage(world.get(), look, 60.0f);
    BoardModel board = build_board(art.library, level, false);
    bool tall = board.depth > board.width * 1.05f;
    auto* camera = world->make_child<Camera3D>("Camera");
    frame_board(*camera, board, float(CARD_SIZE.x) / float(CARD_SIZE.y), tall, 1.04f);
    camera->make_current();
    world->add_child(std::move(board.root));

    Image layer = art.gl.render(world.get(), camera, CARD_SIZE, 2, true);
    Color c = chapter_color(int(i) / 6);
    Color top = c.lerp(Color(1, 0.97f, 0.9f, 1), 0.5f), bottom = c.lerp(Color(0, 0, 0, 1), 0.12f);
    if (json::get_text(level, "lighting") == "night") {
      // Night maps sit in a dusk of their chapter's colour.
      Color petrol = Color::from_hex("#0E2A33").value();
      top = c.lerp(petrol, 0.55f);
      bottom = c.lerp(petrol, 0.8f);
    }
    Image back = gradient(CARD_SIZE, top, bottom);
    back = drop_shadow(back, layer, 9, 10, 0.5f);
    Image picture = composite(back, layer);
    art.save_webp(picture, "assets/brand/campaign_cards/" + id + ".webp", 90.0f);
  }
}

}  // namespace velmor::kit
