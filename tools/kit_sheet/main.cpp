// kit_sheet: one contact sheet of the whole kit, every model rendered the way the editor's
// previews frame it, with its file name below.
//   kit_sheet --screenshot out.png [--only SUBSTRING] [--columns N]
//   kit_sheet --pictures out.png [--columns N] FILE...   (lays pictures, WebP or PNG, side by side)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "domain/city_kit.h"
#include "engine/render/gl_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font.h"
#include "kit_common/kit_render.h"

using namespace velmor;

namespace {

// Returns 2 so that callers can return it directly and a bad command line differs from a failed
// run, which gives 1.
int usage() {
  std::fprintf(stderr,
               "usage: kit_sheet --screenshot out.png [--only SUBSTRING] [--columns N]\n"
               "       kit_sheet --pictures out.png [--columns N] FILE...\n");
  return 2;
}

// Pictures in a grid on the kit's cream, each cell the size of the largest picture.
int lay_out_pictures(const std::string& out, const std::vector<std::string>& files, int columns) {
  std::vector<Image> images;
  glm::ivec2 cell(1, 1);
  for (const std::string& f : files) {
    Image img;
    std::string error;
    // One unreadable picture ends the run before any sheet is written.
    if (!Image::load_file(f, img, &error)) {
      std::fprintf(stderr, "kit_sheet: %s: %s\n", f.c_str(), error.c_str());
      return 1;
    }
    // Width and height grow separately: pictures of 300x200 and 200x400 give a cell of 300x400.
    cell = glm::max(cell, glm::ivec2(img.width(), img.height()));
    images.push_back(std::move(img));
  }
  const int gap = 12;
  // Capped so a short list leaves no empty columns. The list must not be empty, or cols would be a
  // zero divisor; main checks this before calling.
  int cols = std::min<int>(columns, int(images.size()));
  // Rounds up: 7 pictures in 3 columns take (7 + 2) / 3 = 3 rows.
  int rows = int((images.size() + size_t(cols) - 1) / size_t(cols));
  Image sheet(gap + cols * (cell.x + gap), gap + rows * (cell.y + gap),
              Color::from_hex("#F6E3BC").value());
  for (size_t i = 0; i < images.size(); ++i) {
    sheet.blit(images[i], gap + int(i % size_t(cols)) * (cell.x + gap),
               gap + int(i / size_t(cols)) * (cell.y + gap));
  }
  std::string error;
  if (!sheet.save_png(out, &error)) {
    std::fprintf(stderr, "kit_sheet: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Drops the folders and the last four characters, so "07_Veiculos/veh_bus.glb" becomes "veh_bus".
// The extension is not examined, so this suits three-letter ones; names of four characters or
// fewer stay whole.
std::string file_stem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > 4) name.resize(name.size() - 4);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot, only, pictures;
  std::vector<std::string> picture_files;
  int columns = 14;
  // An option without its value matches no branch and ends in usage. Bare arguments count as
  // pictures only once --pictures has been read, so the order on the command line matters.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--columns" && i + 1 < argc) {
      // Later code divides by columns, so zero, negative numbers and text that atoi reads as 0 all
      // become 1.
      columns = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--pictures" && i + 1 < argc) {
      pictures = argv[++i];
    } else if (!pictures.empty() && !a.empty() && a[0] != '-') {
      picture_files.push_back(a);
    } else {
      return usage();
    }
  }
  if (!pictures.empty()) {
    if (picture_files.empty()) return usage();
    // The default of 14 suits small model cells; pictures mode takes 3 in its place.
    return lay_out_pictures(pictures, picture_files, columns == 14 ? 3 : columns);
  }
  if (screenshot.empty()) return usage();

  // Declared ahead of the library, render target and canvas renderer, so it is destroyed after
  // them.
  kit::OffscreenGl gl;
  std::string error;
  if (!gl.init(&error)) {
    std::fprintf(stderr, "kit_sheet: %s\n", error.c_str());
    return 1;
  }
  kit::KitLibrary library(kit::KitFiles::of_build());
  std::vector<std::string> paths;
  for (const std::string& p : CityKit::packaged_models()) {
    // Matches anywhere in the path, so a folder name selects everything below it.
    if (only.empty() || p.find(only) != std::string::npos) paths.push_back(p);
  }
  // Grouped as a reader scans the kit: roads, buildings, landscape, street furniture, vehicles,
  // items and markers, then the biome pieces.
  const char* groups[] = {"01_Estradas/",      "02_Edificios/",    "/Especiais/",
                          "03_Paisagem/Tiles", "03_Paisagem/Agua", "03_Paisagem/Props",
                          "/Props/",           "/Obstaculos/",     "07_Veiculos/",
                          "08_Itens",          "tandel_biomas",    "scenes/"};
  auto group_of = [&](const std::string& p) {
    for (size_t g = 0; g < std::size(groups); ++g) {
      // The first match wins, so the order of the list matters: a path with "03_Paisagem/Props/"
      // lands there and not under the later "/Props/". Paths that match nothing sort last.
      if (p.find(groups[g]) != std::string::npos) return g;
    }
    return std::size(groups);
  };
  // A stable sort keeps the packaged order inside each group.
  std::stable_sort(paths.begin(), paths.end(), [&](const std::string& a, const std::string& b) {
    return group_of(a) < group_of(b);
  });
  const glm::ivec2 cell(176, 150);
  const int label_h = 24, gap = 8, margin = 24;
  int rows = int((paths.size() + size_t(columns) - 1) / size_t(columns));
  // The final gap is taken off because the margin already closes the edge: 14 columns give 48 + 14
  // * 184 - 8 = 2616 pixels.
  glm::ivec2 sheet_size(margin * 2 + columns * (cell.x + gap) - gap,
                        margin * 2 + rows * (cell.y + label_h + gap) - gap);
  Image sheet(sheet_size.x, sheet_size.y, Color::from_hex("#F6E3BC").value());
  const Color card = Color::from_hex("#FFF4DD").value();
  int missing = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::unique_ptr<Node3D> model = library.instance(paths[i], file_stem(paths[i]));
    int x = margin + int(i % size_t(columns)) * (cell.x + gap);
    int y = margin + int(i / size_t(columns)) * (cell.y + label_h + gap);
    if (!model) {
      std::fprintf(stderr, "kit_sheet: %s\n", library.last_error.c_str());
      // A model that fails to load still takes up its cell, marked in red, so the later positions
      // and labels stay aligned. The sheet is finished and the count decides the exit code.
      ++missing;
      Image hole(cell.x, cell.y, Color::from_hex("#E5484D").value());
      sheet.blit(hole, x, y);
      continue;
    }
    if (paths[i].find("road-signal") != std::string::npos) {
      // The lenses must be set before the move below, which leaves model empty.
      kit::light_signal_lenses(model.get(), "green", "red");
    }
    kit::ThumbnailWorld t = kit::thumbnail_world(std::move(model), card);
    sheet.blit(gl.render(t.world.get(), t.camera, cell, 2), x, y);
  }

  // Labels: the sheet goes back to the GPU once and the names are drawn over it.
  GlDevice& device = gl.device();
  GlRenderTarget target(sheet_size.x, sheet_size.y);
  device.bind_target(&target);
  device.clear(Color(0, 0, 0, 1));
  auto texture = std::make_shared<ui::Texture>(sheet_size.x, sheet_size.y);
  // Texture and sheet are created with the same dimensions, which this raw copy of the whole
  // buffer depends on.
  std::memcpy(texture->pixels.data(), sheet.data(), sheet.byte_size());
  ui::Canvas canvas;
  canvas.draw_texture_rect(texture, ui::Rect2(0, 0, float(sheet_size.x), float(sheet_size.y)));
  auto font_file = library.files().find("assets/fonts/Poppins-Medium.ttf");
  // Without a font the sheet is still saved, only without names, and the exit code is unaffected.
  ui::FontRef font = font_file ? ui::Font::load(font_file->string(), &error) : nullptr;
  if (font) {
    for (size_t i = 0; i < paths.size(); ++i) {
      // Repeats the cell arithmetic of the render loop; the two must change together or names end
      // up under the wrong models.
      int x = margin + int(i % size_t(columns)) * (cell.x + gap);
      int y = margin + int(i / size_t(columns)) * (cell.y + label_h + gap);
      std::string name = file_stem(paths[i]);
      // Shrinks in half steps until the name fits in 172 pixels, but not below 7, so a very long
      // name can still run over its cell.
      float size = 11.0f;
      while (size > 7.0f && font->string_width(name, size) > float(cell.x - 4)) size -= 0.5f;
      float w = font->string_width(name, size);
      font->draw_string(canvas,
                        ui::Vec2(float(x) + (float(cell.x) - w) * 0.5f, float(y + cell.y + 16)),
                        name, size, ui::Color(0.29f, 0.18f, 0.13f, 1.0f));
    }
  } else {
    std::fprintf(stderr, "kit_sheet: no label font (%s)\n", error.c_str());
  }
  ui::CanvasRenderer canvas_renderer;
  if (!canvas_renderer.draw(device, canvas, 1.0f, ui::Vec2(0.0f), &error)) {
    std::fprintf(stderr, "kit_sheet: %s\n", error.c_str());
    return 1;
  }
  // Read back while the target is still bound, because the finished labels exist only there and
  // not in sheet.
  Image out = device.read_pixels(0, 0, sheet_size.x, sheet_size.y);
  canvas_renderer.release();
  device.bind_target(nullptr);
  if (!out.save_png(screenshot, &error)) {
    std::fprintf(stderr, "kit_sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("kit_sheet: %zu models, %d missing, %dx%d\n", paths.size(), missing, sheet_size.x,
              sheet_size.y);
  // Any missing model makes the run fail, even though the sheet has been written.
  return missing == 0 ? 0 : 1;
}
