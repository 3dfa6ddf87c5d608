// Draws ahead, with librsvg, every SVG picture the game makes at run time, for the web build,
// which has no SVG renderer: each is written as a PNG under the packaged path
// ui::svg_prerender_path gives (named by the text's hash and size) in the folder given, where the
// web build's render_svg takes it. Today these are the honour badges: every frame, glyph and
// metal the badge chooser can pick.
//
// svg_prerender OUTPUT_ROOT
#include <filesystem>
#include <iostream>
#include <map>

#include "engine/render/image.h"
#include "engine/ui/svg_raster.h"
#include "presentation/competition/player_badge_icon.h"

namespace {

using velmor::Json;
using velmor::PlayerBadgeIcon;

// Every choice the chooser makes, asked of the chooser itself so the two never drift apart.
std::map<std::string, PlayerBadgeIcon::Choice> every_badge() {
  std::map<std::string, PlayerBadgeIcon::Choice> out;
  auto add = [&out](const PlayerBadgeIcon::Choice& choice) { out.emplace(choice.key(), choice); };
  add(PlayerBadgeIcon::choose("badges", Json::object()));
  for (const char* id : {"influencer", "supporter", "beta"}) {
    add(PlayerBadgeIcon::choose("flags", Json{{"id", id}}));
  }
  for (const char* kind : {"beta_first", "map_first", "chapter_first", "score", "endless_points",
                           "endless_deliveries", "all_modes", "playtime", "other"}) {
    for (Json rank : {Json(1), Json(2), Json(3), Json(nullptr)}) {
      add(PlayerBadgeIcon::choose("milestones", Json{{"kind", kind}, {"rank", rank}}));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: svg_prerender OUTPUT_ROOT\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  int written = 0;
  for (const auto& [key, choice] : every_badge()) {
    const std::string svg = PlayerBadgeIcon::svg(choice);
    const int size = PlayerBadgeIcon::PIXELS;
    std::string error;
    velmor::ui::TextureRef drawn = velmor::ui::render_svg(svg, size, size, &error);
    if (!drawn) {
      std::cerr << "svg_prerender: " << key << ": " << error << "\n";
      return 1;
    }
    velmor::Image image;
    image.assign(drawn->width, drawn->height, drawn->pixels.data());
    const std::filesystem::path file = root / velmor::ui::svg_prerender_path(svg, size, size);
    std::filesystem::create_directories(file.parent_path());
    if (!image.save_png(file, &error)) {
      std::cerr << "svg_prerender: " << error << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << "svg_prerender: " << written << " pictures\n";
  return 0;
}
