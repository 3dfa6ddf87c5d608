#pragma once
// The result share poster: a 720 x 900 picture of a finished result (product title, mode, map
// art, map title, score, rank, a detail line and the player's name or the product's address),
// drawn as a UI canvas and captured off-screen for sharing. The layout rules are pure so they
// are tested without a window; drawing the canvas into pixels needs the GL device of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/render/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/texture.h"

namespace velmor {

class GlDevice;

// What a poster shows; every field optional. The card adds the rank and the alias it shows.
struct ShareData {
  std::string map_id;  // chooses the art; empty for endless runs
  std::string title;
  int64_t score = 0;
  std::string mode;    // already translated
  std::string alias;   // the player's display name, "" when not signed in
  std::string detail;  // one translated line under the score
  int rank = 0;        // the player's rank on the board, 0 for none

  static ShareData from_json(const Json& record);
};

namespace share_poster {

inline constexpr int WIDTH = 720;
inline constexpr int HEIGHT = 900;
inline constexpr const char* ICON = "assets/brand/velmor_icon.svg";
inline constexpr const char* DEFAULT_ART = "assets/brand/velmor_coastal_menu.png";
inline constexpr const char* CARD_ART = "assets/brand/campaign_cards/%s.webp";
inline constexpr const char* PRODUCT_TITLE = "Velmor Drift";
inline constexpr size_t LINE_LIMIT = 72;  // characters of any poster text
inline constexpr size_t ALIAS_LIMIT = 24;
inline constexpr float MIN_TEXT_SIZE = 18.0f;
inline constexpr const char* ELLIPSIS = "\u2026";

// Carriage returns, line feeds and tabs become spaces, blanks go at both ends, and at most
// `limit` characters remain.
std::string clean_line(std::string_view text, size_t limit);
std::string clean_alias(std::string_view alias);
// The product's page on the maker's web site: the share caption carries it whole, the poster's
// footer without its scheme and closing slash.
std::string product_page();
std::string short_page();

// A line fitted into a width: the font size lowered to at least MIN_TEXT_SIZE, and only when it
// still does not fit, characters dropped from its end and an ellipsis put after what remains.
struct FittedLine {
  std::string text;
  float size = 0.0f;
};
// `width_of(text, size)` measures one line (the font's own measure when drawing).
FittedLine fit_line(std::string_view text, float size, float width,
                    const std::function<float(std::string_view, float)>& width_of);

// Whether a map id can name a file: not empty, no blanks around it, no path separators and no
// character file names forbid.
bool usable_file_name(std::string_view name);
// The art of a map: its campaign card when the id can name a file and `exists` finds it, else
// the title picture.
std::string art_path(std::string_view map_id,
                     const std::function<bool(const std::string&)>& exists);
// The centred region of an art of that size that fills the art frame (cover crop).
ui::Rect2 cover_source(float art_width, float art_height);

// One poster line: its text, place (left end of the baseline), width, size, colour, weight.
struct Line {
  std::string name;
  std::string text;
  ui::Vec2 at;
  float width = 0.0f;
  float size = 0.0f;
  Color color;
  bool bold = true;
};
// The poster's text lines for a record, in drawing order, before fitting. `translate` turns a
// key into the player's language ("RESULT_SHARE_SCORE", "RESULT_SHARE_RANK").
std::vector<Line> lines(const ShareData& data,
                        const std::function<std::string(const std::string&)>& translate);

// What the poster is drawn with; a missing picture leaves its place empty.
struct Assets {
  ui::FontRef bold;
  ui::FontRef medium;
  ui::TextureRef icon;
  ui::TextureRef art;
  // The packaged fonts, icon and the record's art through the process's texture cache.
  static Assets load(const ShareData& data);
};

// Draws the whole poster into `canvas` (canvas units are poster pixels).
void draw(ui::Canvas& canvas, const ShareData& data, const Assets& assets,
          const std::function<std::string(const std::string&)>& translate);

// Draws a canvas into a fresh off-screen target of WIDTH x HEIGHT (no 3D, no multisampling)
// and reads it back; an empty image when the device cannot.
Image capture(GlDevice& device, const ui::Canvas& canvas);

// Lanczos (a = 3) resampling, for the dialog's preview of the poster.
Image lanczos_resized(const Image& source, int width, int height);

}  // namespace share_poster
}  // namespace velmor
