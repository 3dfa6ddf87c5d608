// kit_art: renders the pictures that show the board, with the kit, into the generated tree:
// one card per packaged campaign map, the menu backdrop, the start-up poster and the atelier's
// catalogue sheet.
//   kit_art OUT_DIR [--only cards|menu|poster|catalog] [--map MAP_ID]
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/render/gl_device.h"
#include "kit_art.h"

using namespace velmor;

namespace velmor::kit {

// Counts the problem and returns, leaving it to the caller to go on; main turns a nonzero count
// into exit code 1.
void ArtContext::fail(const std::string& what) {
  std::fprintf(stderr, "kit_art: %s\n", what.c_str());
  ++failures;
}

bool ArtContext::save_png(const Image& image, const std::string& packaged) {
  std::string error;
  std::filesystem::path file = out / packaged;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!files::atomic_write(
          file,
          [&](std::ostream& s) {
            std::vector<uint8_t> bytes = image.encode_png();
            s.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // An empty encoding reports false just as a bad stream does, and a false from
            // atomic_write ends in fail() below.
            return !bytes.empty() && bool(s);
          },
          &error)) {
    fail(packaged + ": " + error);
    return false;
  }
  return true;
}

bool ArtContext::save_webp(const Image& image, const std::string& packaged, float quality) {
  std::string error;
  // The kit:: prefix is needed: inside this method a plain save_webp finds the member, whose
  // parameters differ, and hides the free function.
  if (!kit::save_webp(image, out / packaged, quality, &error)) {
    fail(packaged + ": " + error);
    return false;
  }
  return true;
}

// Cycles through three colours. C++ keeps the sign in %, so the second +3 and %3 bring negative
// chapters into range: -1 gives -1, then 2, the third colour.
Color chapter_color(int chapter) {
  static const char* colors[] = {"#2F9C95", "#D9663F", "#7E5BA6"};
  return Color::from_hex(colors[((chapter % 3) + 3) % 3]).value();
}

Image gradient(glm::ivec2 size, Color top, Color bottom) {
  Image img(size.x, size.y);
  for (int y = 0; y < size.y; ++y) {
    // Dividing by size.y - 1 makes the last row exactly `bottom`: five rows give 0, 0.25, 0.5,
    // 0.75, 1. A single row would divide by zero, so it takes `top`.
    float t = size.y > 1 ? float(y) / float(size.y - 1) : 0.0f;
    Color c = top.lerp(bottom, t);
    c.a = 1.0f;
    for (int x = 0; x < size.x; ++x) img.set_pixel(x, y, c);
  }
  return img;
}

namespace {
// One box-filter pass along a line of `count` values `stride` apart.
void box_pass(const float* in, float* out, int count, size_t stride, int radius) {
  // The sum slides along the line: the value `radius` ahead enters and the one just behind the
  // window leaves. Starting at -radius fills the window before the first output; with radius 2,
  // values 0, 1 and 2 are in when out[0] is written.
  float sum = 0;
  for (int i = -radius; i < count + radius; ++i) {
    int add = i + radius, sub = i - radius - 1;
    if (add >= 0 && add < count) sum += in[size_t(add) * stride];
    if (sub >= 0 && sub < count) sum -= in[size_t(sub) * stride];
    // The divisor stays the full window at the ends too, so values beyond the line count as zero.
    // `in` and `out` must be different buffers, because the subtraction above reads inputs whose
    // outputs are already written.
    if (i >= 0 && i < count) out[size_t(i) * stride] = sum / float(2 * radius + 1);
  }
}
}  // namespace

Image drop_shadow(const Image& background, const Image& layer, int blur, int drop, float strength) {
  int w = layer.width(), h = layer.height();
  std::vector<float> a(size_t(w) * size_t(h)), tmp(a.size());
  for (size_t i = 0; i < a.size(); ++i) a[i] = float(layer.data()[i * 4 + 3]) / 255.0f;
  // Two box passes each way approximate a soft blur.
  for (int pass = 0; pass < 2; ++pass) {
    // Rows go from `a` to `tmp` and columns back from `tmp` to `a`, so each round ends with its
    // result in `a`. Columns are walked with a stride of one row.
    for (int y = 0; y < h; ++y)
      box_pass(&a[size_t(y) * size_t(w)], &tmp[size_t(y) * size_t(w)], w, 1, blur);
    for (int x = 0; x < w; ++x) box_pass(&tmp[size_t(x)], &a[size_t(x)], h, size_t(w), blur);
  }
  Image out = background;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Reading `drop` rows higher moves the shadow down: with a drop of 6, row 10 takes row 4,
      // and rows 0 to 5 get none.
      int sy = y - drop;
      float s = sy >= 0 ? a[size_t(sy) * size_t(w) + size_t(x)] * strength : 0.0f;
      Color c = out.pixel(x, y);
      // Tinted toward the petrol ink rather than black.
      out.set_pixel(
          x, y,
          Color(c.r * (1 - s) + 0.05f * s, c.g * (1 - s) + 0.08f * s, c.b * (1 - s) + 0.1f * s, 1));
    }
  }
  return out;
}

}  // namespace velmor::kit

// Exits with 2 for a wrong command line, 1 when setup fails or a failure was counted, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kit_art OUT_DIR [--only cards|menu|poster|catalog] [--map ID]\n");
    return 2;
  }
  std::string only, map;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc) {
      map = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: kit_art OUT_DIR [--only cards|menu|poster|catalog] [--map ID]\n");
      return 2;
    }
  }
  // Declared before `library` and `art`, so it is destroyed after them and the context is still
  // there while they are torn down.
  kit::OffscreenGl gl;
  std::string error;
  if (!gl.init(&error)) {
    std::fprintf(stderr, "kit_art: %s\n", error.c_str());
    return 1;
  }
  kit::KitLibrary library(kit::KitFiles::of_build());
  auto file = library.files().find("data/levels.json");
  std::optional<Json> catalogue;
  if (file) {
    if (auto text = files::read_text(*file, 32u << 20))
      catalogue = json::parse(*text, {32u << 20, 64}, &error);
  }
  // Reached when the catalogue is not found, not readable or not valid JSON; of these steps, just
  // the parse is handed `error` to fill in.
  if (!catalogue) {
    std::fprintf(stderr, "kit_art: cannot read data/levels.json %s\n", error.c_str());
    return 1;
  }
  kit::ArtContext art{gl, library, argv[1], *catalogue};
  // The map id goes to the cards alone; the other pictures take no such filter.
  if (only.empty() || only == "cards") kit::render_campaign_cards(art, map);
  if (only.empty() || only == "menu") kit::render_menu_backdrop(art);
  if (only.empty() || only == "poster") kit::render_intro_poster(art);
  if (only.empty() || only == "catalog") kit::render_atelier_catalog(art);
  // Read after the jobs, so that errors met while drawing count towards the exit code as well.
  for (const auto& e : gl.renderer().shader_errors()) {
    std::fprintf(stderr, "kit_art: %s\n", e.c_str());
    ++art.failures;
  }
  std::printf("kit_art: pictures written to %s\n", art.out.string().c_str());
  return art.failures == 0 ? 0 : 1;
}
