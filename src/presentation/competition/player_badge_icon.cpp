/*
 * Turns a profile entry into a badge texture in three steps: choosing a frame, a glyph and a
 * palette, composing them into an SVG text, and rasterising that text. The steps are linked by
 * plain names, and a name that is not recognised falls back to a default drawing or colour instead
 * of failing. Finished textures are shared through a bounded cache keyed by the choice, so entries
 * that look alike use one image.
 */
#include "presentation/competition/player_badge_icon.h"

#include <array>
#include <cstdio>
#include <map>

#include "engine/ui/svg_raster.h"
#include "presentation/competition/player_profile_text.h"

namespace velmor {
namespace {

// These colours are the same whatever the palette; only the metal gradient changes with it.
constexpr std::string_view PETROL = "#16424f";
constexpr std::string_view FRAME_LINE = "#102a33";
constexpr std::string_view RING = "#fff8e6";
constexpr std::string_view GLYPH_LINE = "#203e48";
constexpr std::string_view RIBBON_LEFT = "#f7e8bf";
constexpr std::string_view RIBBON_RIGHT = "#278882";

// Each row holds a name, the gradient's top colour and its bottom colour. The order matters:
// palette() uses index 3, "sea", as its fallback.
constexpr std::array<PlayerBadgeIcon::Palette, 6> PALETTES = {{
    {"gold", "#fff0a3", "#e8a42f"},
    {"silver", "#f3fbfc", "#9cb5bd"},
    {"bronze", "#f9d5a7", "#d68d57"},
    {"sea", "#c7f1de", "#5cb7a8"},
    {"seal", "#feddbd", "#e49476"},
    {"role", "#deecfb", "#91b3d9"},
}};

// Maps an entry's kind to a glyph name. The right-hand names must match the branches in
// glyph_svg(), or the star is drawn instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> MILESTONE_GLYPHS = {{
    {"beta_first", "flag"},
    {"map_first", "map"},
    {"chapter_first", "chapter"},
    {"score", "bolt"},
    {"endless_points", "infinity"},
    {"endless_deliveries", "parcel"},
    {"all_modes", "modes"},
    {"playtime", "clock"},
}};

// Returns bare attributes without surrounding spaces, so callers add the space before them.
std::string line_style(std::string_view colour, std::string_view width) {
  return "stroke=\"" + std::string(colour) + "\" stroke-width=\"" + std::string(width) +
         "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
}

// A polygon's points scaled about the badge's centre (40, 46).
std::string points(const std::vector<std::pair<double, double>>& corners, double scale = 1.0) {
  std::string out;
  char buffer[48];
  for (const auto& [x, y] : corners) {
    // The separator is left out before the first pair only. At scale 0.8 the corner (28, 17)
    // becomes 40 - 12 * 0.8 = 30.4 and 46 - 29 * 0.8 = 22.8, written as "30.40,22.80".
    std::snprintf(buffer, sizeof(buffer), "%s%.2f,%.2f", out.empty() ? "" : " ",
                  40.0 + (x - 40.0) * scale, 46.0 + (y - 46.0) * scale);
    out += buffer;
  }
  return out;
}

// Draws the filled outline first and the thin inner ring over it. The fill refers to the gradient
// "metal", which svg() defines, so this fragment only works inside that document. Any name other
// than "seal" or "shield" gives the medal.
std::string frame_svg(const std::string& frame) {
  const std::string line = line_style(FRAME_LINE, "2.1");
  const std::string ring = "fill=\"none\" stroke=\"" + std::string(RING) +
                           "\" stroke-opacity=\"0.8\" stroke-width=\"2\" stroke-linejoin=\"round\"";
  if (frame == "seal") {
    const std::vector<std::pair<double, double>> octagon = {{28, 17}, {52, 17}, {69, 34}, {69, 58},
                                                            {52, 75}, {28, 75}, {11, 58}, {11, 34}};
    return "<polygon points=\"" + points(octagon) + "\" fill=\"url(#metal)\" " + line + "/>" +
           "<polygon points=\"" + points(octagon, 0.8) + "\" " + ring + "/>";
  }
  if (frame == "shield") {
    // points() scales only lists of corners, so the curved shield has its smaller copy written
    // out: 16,23 becomes 20.8,27.6. A change to one path has to be carried over to the other by
    // hand.
    const std::string outer =
        "M16 23 Q29 23 40 17 Q51 23 64 23 L64 44 C64 59 53 70 40 76 C27 70 16 59 16 44 Z";
    // The same outline, 80 % of it about the centre (40, 46).
    const std::string inner =
        "M20.8 27.6 Q31.2 27.6 40 22.8 Q48.8 27.6 59.2 27.6 L59.2 44.4 C59.2 56.4 50.4 65.2 40 70 "
        "C29.6 65.2 20.8 56.4 20.8 44.4 Z";
    return "<path d=\"" + outer + "\" fill=\"url(#metal)\" " + line + "/>" + "<path d=\"" + inner +
           "\" " + ring + "/>";
  }
  // Medal: two ribbon tails above a metal disc with its inner ring.
  return "<polygon points=\"21,4 34,4 44,28 31,31\" fill=\"" + std::string(RIBBON_LEFT) + "\" " +
         line + "/>" + "<polygon points=\"59,4 46,4 36,28 49,31\" fill=\"" +
         std::string(RIBBON_RIGHT) + "\" " + line + "/>" +
         "<circle cx=\"40\" cy=\"46\" r=\"26\" fill=\"url(#metal)\" " + line + "/>" +
         "<circle cx=\"40\" cy=\"46\" r=\"20\" " + ring + "/>";
}

// The shapes carry no fill or stroke of their own; the group in svg() gives them an outline
// without fill. They are drawn around the frame's centre (40, 46), and an unknown name ends at the
// star.
std::string glyph_svg(const std::string& glyph) {
  auto path = [](std::string_view d) { return "<path d=\"" + std::string(d) + "\"/>"; };
  if (glyph == "flag") {
    return path("M33 33 L33 60") + path("M33 35 C38 31 42 39 49 35 L49 47 C42 51 38 43 33 47");
  }
  if (glyph == "map") {
    return path("M27 37 L35 34 L45 37 L53 34 L53 55 L45 58 L35 55 L27 58 Z") +
           path("M35 34 L35 55") + path("M45 37 L45 58");
  }
  if (glyph == "chapter") {
    return path(
               "M40 39 C35 35 30 35 27 36 L27 56 C31 55 36 55 40 58 C44 55 49 55 53 56 "
               "L53 36 C50 35 45 35 40 39 Z") +
           path("M40 39 L40 58");
  }
  if (glyph == "bolt") return path("M44 32 L33 48 L40 48 L36 60 L47 43 L40 43 Z");
  if (glyph == "infinity") {
    return path(
        "M40 46 C36 40 28 40 28 46 C28 52 36 52 40 46 C44 40 52 40 52 46 C52 52 44 52 "
        "40 46 Z");
  }
  if (glyph == "parcel") {
    return path("M28 40 L40 35 L52 40 L52 53 L40 58 L28 53 Z") + path("M28 40 L40 45 L52 40") +
           path("M40 45 L40 58") + path("M34 37.5 L46 42.5");
  }
  if (glyph == "modes") {
    // Four squares of 8 units with gaps of 4 span 30 to 50 across and 36 to 56 down, which centres
    // them on (40, 46).
    std::string out;
    for (const char* at :
         {"x=\"30\" y=\"36\"", "x=\"42\" y=\"36\"", "x=\"30\" y=\"48\"", "x=\"42\" y=\"48\""}) {
      out += "<rect " + std::string(at) + " width=\"8\" height=\"8\" rx=\"1.5\"/>";
    }
    return out;
  }
  if (glyph == "clock") {
    return "<circle cx=\"40\" cy=\"46\" r=\"13\"/>" + path("M40 46 L40 38") + path("M40 46 L46 49");
  }
  if (glyph == "heart") {
    return path(
        "M40 57 C30 50 27 45 27 41 C27 37 30 34 34 34 C37 34 39 36 40 38 C41 36 43 34 "
        "46 34 C50 34 53 37 53 41 C53 45 50 50 40 57 Z");
  }
  if (glyph == "megaphone") {
    return path("M28 42 L28 50 L33 50 L45 56 L45 36 L33 42 Z") + path("M33 50 L35.5 57") +
           path("M49 42 C51 44.5 51 47.5 49 50") + path("M52.5 38.5 C56.5 43 56.5 49 52.5 53.5");
  }
  // The five-pointed star.
  return "<polygon points=\"40,33 43.2,41.6 52.4,42 45.2,47.7 47.6,56.5 40,51.5 32.4,56.5 "
         "34.8,47.7 27.6,42 36.8,41.6\"/>";
}

// The map is created on first use and lives until the program ends; nothing here removes entries.
std::map<std::string, ui::TextureRef>& cache() {
  static std::map<std::string, ui::TextureRef> icons;
  return icons;
}

}  // namespace

PlayerBadgeIcon::Palette PlayerBadgeIcon::palette(std::string_view name) {
  for (const Palette& row : PALETTES) {
    if (row.name == name) return row;
  }
  return PALETTES[3];
}

// "badges" always gives the same seal, "flags" picks the glyph by id, and any other section is
// treated as a milestone with a kind and a rank. Example: kind "score" with rank 2 gives a medal
// with a bolt in silver.
PlayerBadgeIcon::Choice PlayerBadgeIcon::choose(std::string_view section, const Json& entry) {
  if (section == "badges") return {"seal", "star", "seal"};
  if (section == "flags") {
    std::string id = json::get_text(entry, "id");
    std::string glyph = id == "influencer" ? "megaphone" : id == "supporter" ? "heart" : "flag";
    return {"shield", glyph, "role"};
  }
  std::string kind = json::get_text(entry, "kind");
  // The star stays when no family matches the kind. The families are distinct, so at most one row
  // replaces it.
  std::string glyph = "star";
  for (const auto& [family, drawn] : MILESTONE_GLYPHS) {
    if (kind == family) glyph = std::string(drawn);
  }
  std::optional<int64_t> rank = PlayerProfileText::rank(entry);
  // The missing rank is tested first because the later tests read its value. Ranks 1 to 3 get
  // gold, silver and bronze; rank 12 and no rank both get "sea".
  std::string metal = !rank        ? "sea"
                      : *rank == 1 ? "gold"
                      : *rank == 2 ? "silver"
                      : *rank == 3 ? "bronze"
                                   : "sea";
  return {"medal", glyph, metal};
}

// PIXELS sets only the output size. The view box stays 80 by 80, so all coordinates above are in
// that space and need no change when PIXELS does. SVG paints in document order, so the background
// comes first, then the frame, then the glyph on top.
std::string PlayerBadgeIcon::svg(const Choice& choice) {
  Palette shades = palette(choice.palette);
  std::string size = std::to_string(PIXELS);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
         "\" viewBox=\"0 0 80 80\">" +
         "<defs><linearGradient id=\"metal\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"" +
         std::string(shades.light) + "\"/><stop offset=\"1\" stop-color=\"" +
         std::string(shades.dark) + "\"/></linearGradient></defs>" +
         "<rect x=\"1\" y=\"1\" width=\"78\" height=\"78\" rx=\"17\" fill=\"" +
         std::string(PETROL) + "\"/>" + frame_svg(choice.frame) + "<g fill=\"none\" " +
         line_style(GLYPH_LINE, "2.6") + ">" + glyph_svg(choice.glyph) + "</g></svg>";
}

ui::TextureRef PlayerBadgeIcon::icon(const Choice& choice) {
  std::string key = choice.key();
  auto& icons = cache();
  if (auto it = icons.find(key); it != icons.end()) return it->second;
  ui::TextureRef drawn = ui::render_svg(svg(choice), PIXELS, PIXELS);
  // A failed drawing is not cached, so the next request for the same choice tries again.
  if (!drawn) return nullptr;
  drawn->source = "badge:" + key;
  // Nothing is evicted when the cache is full: further icons are still returned but are drawn anew
  // on every request.
  if (icons.size() < MAX_ICONS) icons.emplace(key, drawn);
  return drawn;
}

// Cannot exceed MAX_ICONS, because icon() is the only place that inserts and it checks the size
// first.
size_t PlayerBadgeIcon::cached_count() { return cache().size(); }

}  // namespace velmor
