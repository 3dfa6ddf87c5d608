/*
 * Chooses how a frame is drawn from the GL renderer's name, a forced choice or a web page's
 * settings. Each path starts from the platform's profile and, for a software rasteriser, replaces
 * the costly settings with cheaper ones. The result takes effect as the shared current profile
 * only when set_current is called.
 */
#include "engine/render/render_profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace velmor {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: tolower is undefined for a negative char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

RenderProfile& current_profile() {
  // Initialised on first use, so a read before any set_current gets the platform's profile.
  static RenderProfile profile = RenderProfile::platform();
  return profile;
}

}  // namespace

const char* RenderProfile::name() const {
  if (kind == Kind::WEB) return web_software ? "web-software" : "web";
  return software() ? "software" : "hardware";
}

RenderProfile RenderProfile::software_profile() {
  RenderProfile p = platform();
  p.kind = Kind::SOFTWARE;
  p.msaa_samples = 0;
  p.resolution_scale = SOFTWARE_RESOLUTION_SCALE;
  p.shadow_atlas_size = SOFTWARE_SHADOW_ATLAS;
  p.edge_smoothing = true;
  p.skip_unchanged_3d = true;
  p.shadows_around_still = true;
  p.keep_still_layer = true;
  return p;
}

bool RenderProfile::software_rasteriser(std::string_view gl_renderer) {
  const std::string name = lower(gl_renderer);
  for (std::string_view soft : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"}) {
    if (name.find(soft) != std::string::npos) return true;
  }
  return false;
}

RenderProfile RenderProfile::for_renderer(std::string_view gl_renderer, std::string_view forced) {
  const std::string choice = lower(forced);
  if (choice == "software") return software_profile();
  if (choice == "hardware") return platform();
  return software_rasteriser(gl_renderer) ? software_profile() : platform();
}

RenderProfile RenderProfile::for_renderer(std::string_view gl_renderer) {
  const char* forced = std::getenv(FORCE_VARIABLE);
  return for_renderer(gl_renderer, forced ? forced : "");
}

RenderProfile RenderProfile::for_web_page(std::string_view gl_renderer, bool touch,
                                          double page_render_scale) {
  RenderProfile p = software_rasteriser(gl_renderer) ? software_profile() : platform();
  // Must be read before the next line overwrites the kind, after which software() is false.
  p.web_software = p.kind == Kind::SOFTWARE;
  p.kind = Kind::WEB;
  p.keep_still_layer = false;  // measured on the desktop only; a page draws every part anew
  p.lightweight = true;
  if (touch) {
    // Zero, a negative value or NaN counts as 1. The minimum below then never raises a setting: on
    // a software rasteriser a page scale of 1 leaves 0.6, and 0.5 gives 0.5.
    float scale = page_render_scale > 0.0 ? static_cast<float>(page_render_scale) : 1.0f;
    p.resolution_scale = std::min(p.resolution_scale, scale);
    p.shadow_atlas_size = std::min(p.shadow_atlas_size, WEB_TOUCH_SHADOW_ATLAS);
  }
  return p;
}

const RenderProfile& RenderProfile::current() { return current_profile(); }

void RenderProfile::set_current(const RenderProfile& profile) { current_profile() = profile; }

}  // namespace velmor
