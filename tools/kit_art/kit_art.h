#pragma once
#include <filesystem>
#include <string>

#include "engine/core/json_util.h"
#include "kit_common/kit_render.h"

namespace velmor::kit {

// What every picture job shares: the GL context, the kit and where pictures go.
struct ArtContext {
  OffscreenGl& gl;
  KitLibrary& library;
  std::filesystem::path out;  // the generated tree (pictures go under their packaged paths)
  const Json& catalogue;      // data/levels.json
  int failures = 0;

  void fail(const std::string& what);
  bool save_png(const Image& image, const std::string& packaged);
  bool save_webp(const Image& image, const std::string& packaged, float quality);
};

// One card picture per packaged campaign map: its board from above in its chapter's colour.
void render_campaign_cards(ArtContext& art, const std::string& only = "");
// The menu backdrop and the start-up poster.
void render_menu_backdrop(ArtContext& art);
void render_intro_poster(ArtContext& art);
// The atelier's catalogue sheet: one icon per piece, in the catalogue's order.
void render_atelier_catalog(ArtContext& art);

// Chapter colours of the campaign (chapters of six maps).
Color chapter_color(int chapter_index);
// A vertical gradient picture.
Image gradient(glm::ivec2 size, Color top, Color bottom);
// Softly darkens the picture under the opaque parts of `layer`, offset down by `drop` pixels.
Image drop_shadow(const Image& background, const Image& layer, int blur, int drop, float strength);

}  // namespace velmor::kit
