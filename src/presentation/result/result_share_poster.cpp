/*
 * Turns a result record into the drawing commands of a poster, renders those commands to pixels,
 * and resizes images on the CPU. The record passes from ShareData::from_json to Assets::load,
 * which settles on the art, and then to draw, which takes its text from lines and runs each one
 * through fit_line against the real font. draw only fills a canvas; capture needs the GL device
 * and comes afterwards, with the Assets still alive. lanczos_resized depends on none of this and
 * works on plain pixels. No mutable state is kept here between calls.
 */
#include "presentation/result/result_share_poster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/build_settings.h"
#include "engine/core/package_root.h"
#include "engine/core/text_util.h"
#include "engine/render/gl_device.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/texture_cache.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

// ---------------------------------------------------------------- the record

ShareData ShareData::from_json(const Json& record) {
  ShareData d;
  d.map_id = json::get_text(record, "map_id", "");
  d.title = json::get_text(record, "title", "");
  d.score = json::get_int(record, "score", 0);
  d.mode = json::get_text(record, "mode", "");
  d.alias = json::get_text(record, "alias", "");
  d.detail = json::get_text(record, "detail", "");
  // The score keeps its 64 bits, while the rank is narrowed to int.
  d.rank = int(json::get_int(record, "rank", 0));
  return d;
}

namespace share_poster {
namespace {

constexpr Color BACKGROUND = Color::from_rgb24(0x102C32);
constexpr Color CREAM = Color::from_rgb24(0xFFF1D0);
constexpr Color MINT = Color::from_rgb24(0x9EF1D3);
constexpr Color GOLD = Color::from_rgb24(0xFFCB67);
constexpr Color OUTER_FRAME = Color::from_rgb24(0x2E6E6B);
constexpr Color INNER_FRAME = Color::from_rgb24(0x18474C);
// Shared by draw and cover_source, so the crop keeps the frame's proportions when this rectangle
// changes.
constexpr ui::Rect2 ART_FRAME(52, 174, 616, 298);

// The border lies wholly inside `r`. The side strips start below the top strip and stop above the
// bottom one, so no corner is painted twice, which would show with a translucent colour. For the
// outer frame, 868 high with width 2, they run 864 units from y = 18.
void outline(ui::Canvas& canvas, const ui::Rect2& r, float width, Color color) {
  const float x = r.position.x, y = r.position.y, w = r.size.x, h = r.size.y;
  canvas.draw_rect(ui::Rect2(x, y, w, width), color);
  canvas.draw_rect(ui::Rect2(x, y + h - width, w, width), color);
  canvas.draw_rect(ui::Rect2(x, y + width, width, h - 2 * width), color);
  canvas.draw_rect(ui::Rect2(x + w - width, y + width, width, h - 2 * width), color);
}

}  // namespace

std::string clean_line(std::string_view text, size_t limit) {
  std::string spaced(text);
  for (char& c : spaced) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  // Trimming follows the replacement, so line breaks at the ends vanish too, and precedes the cut,
  // so leading blanks use up none of the limit: "\n Ana \t" becomes "Ana".
  return text::utf8_prefix(text::trim(spaced), limit);
}

std::string clean_alias(std::string_view alias) { return clean_line(alias, ALIAS_LIMIT); }

std::string product_page() { return build_settings::maker_site_url() + "/"; }

std::string short_page() {
  std::string page = product_page();
  const size_t scheme = page.find("://");
  if (scheme != std::string::npos) page.erase(0, scheme + 3);
  if (!page.empty() && page.back() == '/') page.pop_back();
  return page;
}

FittedLine fit_line(std::string_view raw, float size, float width,
                    const std::function<float(std::string_view, float)>& width_of) {
  // Shrinking is tried before cutting, one unit at a time, so a 43-unit title may drop as far as
  // 18 before it loses a character.
  FittedLine out{clean_line(raw, LINE_LIMIT), size};
  while (out.size > MIN_TEXT_SIZE && width_of(out.text, out.size) > width) out.size -= 1.0f;
  if (width_of(out.text, out.size) <= width) return out;
  // Decoded to whole code points so that dropping one never splits a UTF-8 sequence.
  std::u32string chars = text::utf8_decode(out.text);
  // Captures `chars` by reference, so each call measures what is left plus the ellipsis. The first
  // character always stays, even when the result is still too wide.
  const auto with_ellipsis = [&] { return text::utf8_encode(chars) + ELLIPSIS; };
  while (chars.size() > 1 && width_of(with_ellipsis(), out.size) > width) chars.pop_back();
  out.text = with_ellipsis();
  return out;
}

bool usable_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (text::trim(name) != name) return false;
  // Unsigned matters: as signed chars, the bytes of non-ASCII letters would be negative and fail
  // the control character test.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos) return false;
  }
  return true;
}

std::string art_path(std::string_view map_id,
                     const std::function<bool(const std::string&)>& exists) {
  // The id is checked before it becomes part of a path, so an empty id or one with separators goes
  // straight to the default art without calling `exists`.
  if (usable_file_name(map_id)) {
    std::string card = text::fill(CARD_ART, {std::string(map_id)});
    if (exists(card)) return card;
  }
  return DEFAULT_ART;
}

ui::Rect2 cover_source(float art_width, float art_height) {
  if (art_width <= 0 || art_height <= 0) return ui::Rect2(0, 0, 0, 0);
  // The larger ratio makes the art cover the frame in both directions. For 1920 x 1080 the ratios
  // are 0.321 and 0.276; 0.321 keeps the full width and about 929 rows, starting near row 76.
  const float scale = std::max(ART_FRAME.size.x / art_width, ART_FRAME.size.y / art_height);
  const float w = ART_FRAME.size.x / scale, h = ART_FRAME.size.y / scale;
  return ui::Rect2((art_width - w) * 0.5f, (art_height - h) * 0.5f, w, h);
}

std::vector<Line> lines(const ShareData& data,
                        const std::function<std::string(const std::string&)>& translate) {
  std::vector<Line> out = {
      {"title", PRODUCT_TITLE, {130, 94}, 335, 43, CREAM, true},
      {"mode", data.mode, {53, 151}, 610, 24, MINT, true},
      {"map", data.title, {52, 531}, 616, 42, CREAM, true},
      {"score_label", translate("RESULT_SHARE_SCORE"), {52, 602}, 420, 23, MINT, true},
      {"score", std::to_string(data.score), {48, 693}, 590, 92, CREAM, true},
  };
  // Positions are fixed, so leaving out the rank or the detail leaves a gap and moves no other
  // line.
  if (data.rank > 0) {
    out.push_back({"rank",
                   text::fill(translate("RESULT_SHARE_RANK"), {int64_t(data.rank)}),
                   {54, 745},
                   604,
                   32,
                   GOLD,
                   true});
  }
  if (!data.detail.empty()) out.push_back({"detail", data.detail, {54, 786}, 614, 23, MINT, false});
  out.push_back(
      {"footer", data.alias.empty() ? short_page() : data.alias, {54, 839}, 611, 23, CREAM, false});
  return out;
}

Assets Assets::load(const ShareData& data) {
  Assets a;
  a.bold = VelmorUI::font_bold();
  a.medium = VelmorUI::font_body();
  a.icon = ui::load_texture(ICON);
  const std::string art = art_path(
      data.map_id, [](const std::string& path) { return find_packaged_file(path).has_value(); });
  a.art = ui::load_texture(art);
  return a;
}

void draw(ui::Canvas& canvas, const ShareData& data, const Assets& assets,
          const std::function<std::string(const std::string&)>& translate) {
  canvas.draw_rect(ui::Rect2(0, 0, WIDTH, HEIGHT), BACKGROUND);
  outline(canvas, ui::Rect2(16, 16, 688, 868), 2, OUTER_FRAME);
  outline(canvas, ui::Rect2(31, 31, 658, 838), 2, INNER_FRAME);
  // The accents sit on two opposite corners of the outer frame, and so are drawn after it: 652 +
  // 52 = 704 = 16 + 688, and 879 + 5 = 884 = 16 + 868.
  canvas.draw_rect(ui::Rect2(16, 16, 52, 5), MINT);
  canvas.draw_rect(ui::Rect2(652, 879, 52, 5), GOLD);
  if (assets.icon) canvas.draw_texture_rect(assets.icon, ui::Rect2(52, 49, 63, 63));
  if (assets.art) {
    // The canvas is given a bare pointer here, so `assets` has to outlive the drawing of the
    // canvas, not just this call.
    canvas.draw_texture_region(assets.art.get(), ART_FRAME,
                               cover_source(float(assets.art->width), float(assets.art->height)));
  }
  // Drawn after the art, which would otherwise cover the border.
  outline(canvas, ART_FRAME, 2, CREAM);
  canvas.draw_line({52, 560}, {668, 560}, OUTER_FRAME, 2);

  for (const Line& line : lines(data, translate)) {
    const ui::FontRef& font = line.bold ? assets.bold : assets.medium;
    if (!font) continue;
    const FittedLine fitted =
        fit_line(line.text, line.size, line.width,
                 [&](std::string_view t, float s) { return font->string_width(t, s); });
    font->draw_string(canvas, line.at, fitted.text, fitted.size, line.color);
  }
}

Image capture(GlDevice& device, const ui::Canvas& canvas) {
  GlRenderTarget target(WIDTH, HEIGHT, GlRenderTarget::Kind::COLOR);
  if (!target.complete()) return {};
  device.bind_target(&target);
  device.clear(Color(0, 0, 0, 0));
  ui::CanvasRenderer renderer;
  Image out;
  // Pixels are read while the target is still bound. A failed draw leaves `out` empty but still
  // goes through the release and unbinding below.
  if (renderer.draw(device, canvas)) out = device.read_pixels(0, 0, WIDTH, HEIGHT);
  renderer.release();
  device.bind_target(nullptr);
  return out;
}

// ---------------------------------------------------------------- Lanczos resampling

namespace {

constexpr int LOBES = 3;

double lanczos(double x) {
  x = std::fabs(x);
  // The formula would be 0/0 at the centre, where its limit is 1.
  if (x < 1e-9) return 1.0;
  if (x >= LOBES) return 0.0;
  const double px = M_PI * x;
  return LOBES * std::sin(px) * std::sin(px / LOBES) / (px * px);
}

// One pass along rows (horizontal) or columns: `count` output samples from `length` inputs.
struct Taps {
  // Both vectors are indexed by output sample; weights[i][k] belongs to input first[i] + k.
  std::vector<int> first;
  std::vector<std::vector<float>> weights;
};

Taps taps(int length, int count) {
  Taps t;
  const double scale = double(length) / double(count);
  // When shrinking, the kernel widens with the scale so that every input contributes; when
  // enlarging, it stays at three inputs a side. From 720 to 360 the scale is 2 and the support 6,
  // so output 100 has its centre at 201 and reads inputs 195 to 207.
  const double support = LOBES * std::max(1.0, scale);
  const double stretch = std::max(1.0, scale);
  for (int i = 0; i < count; ++i) {
    const double centre = (i + 0.5) * scale;
    const int from = std::max(0, int(std::floor(centre - support)));
    const int to = std::min(length - 1, int(std::ceil(centre + support)));
    std::vector<float> w;
    double sum = 0.0;
    for (int k = from; k <= to; ++k) {
      const double v = lanczos((k + 0.5 - centre) / stretch);
      w.push_back(float(v));
      sum += v;
    }
    // Dividing by the sum makes the weights add up to 1, so flat areas keep their value even at
    // the borders, where the window is cut short.
    if (sum != 0.0) {
      for (float& v : w) v = float(v / sum);
    }
    t.first.push_back(from);
    t.weights.push_back(std::move(w));
  }
  return t;
}

// The kernel has negative lobes, so sums can land outside 0 to 255 next to sharp edges; clamping
// stops them wrapping around.
uint8_t to_byte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Image lanczos_resized(const Image& source, int width, int height) {
  if (source.empty() || width <= 0 || height <= 0) return {};
  // Straight alpha is resampled premultiplied so transparent pixels do not bleed their colour.
  const int sw = source.width(), sh = source.height();
  const Taps across = taps(sw, width), down = taps(sh, height);
  // The first pass changes only the width, hence `width` x `sh`. Floats carry overshoot and
  // fractions into the second pass unrounded.
  std::vector<float> mid(size_t(width) * sh * 4, 0.0f);
  const uint8_t* in = source.data();
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const auto& w = across.weights[x];
      for (size_t k = 0; k < w.size(); ++k) {
        const uint8_t* p = in + (size_t(y) * sw + across.first[x] + k) * 4;
        const float a = p[3] / 255.0f;
        for (int c = 0; c < 3; ++c) acc[c] += w[k] * p[c] * a;
        acc[3] += w[k] * p[3];
      }
      std::copy(acc, acc + 4, mid.begin() + (size_t(y) * width + x) * 4);
    }
  }
  Image out(width, height);
  uint8_t* o = out.data();
  for (int y = 0; y < height; ++y) {
    const auto& w = down.weights[y];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < w.size(); ++k) {
        const float* p = mid.data() + ((down.first[y] + k) * width + x) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
      }
      uint8_t* q = o + (size_t(y) * width + x) * 4;
      const float a = std::clamp(acc[3], 0.0f, 255.0f);
      // Undoes the premultiplication: red 200 at alpha 128 was carried as about 100.4, and
      // dividing by 128/255 restores 200. Zero alpha has no colour to recover and would divide by
      // zero, so it gives black.
      for (int c = 0; c < 3; ++c) q[c] = a > 0.0f ? to_byte(acc[c] / (a / 255.0f)) : 0;
      q[3] = to_byte(a);
    }
  }
  return out;
}

}  // namespace share_poster
}  // namespace velmor
