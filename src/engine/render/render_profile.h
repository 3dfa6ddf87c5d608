#pragma once
#include <string>
#include <string_view>

namespace velmor {

// Every branch on the kind of renderer or platform is decided here, once.
//
// The game has one forward renderer on every platform. The board's look tables distinguish two
// further engine renderer kinds, a "compatibility" one (lower-precision depth, needing a larger
// shadow normal bias) and a "mobile" one (a tile-based path that skips ambient occlusion and
// splits city shadows in two). Ours is neither: both flags are false everywhere, so those
// branches never apply. Lightweight rendering (no ambient occlusion or glow, two shadow splits, a
// shorter shadow reach) is the web build and mobile platforms.
//
// At run time the GL renderer decides how the game scene spends its pixels. A GPU draws the game
// as it is made to look: 4x multisampling, the 3D view at full resolution, a 4096-pixel shadow
// atlas. A software rasteriser (Mesa's llvmpipe and softpipe, SwiftShader) pays for every sample
// and pixel on the CPU, where the same frame costs a few hundred milliseconds, so it gets the
// software profile: no multisampling (a cheap edge-smoothing pass instead), the 3D view at a
// lower resolution scale (the UI stays sharp at full resolution), a smaller shadow atlas with one
// cascade around the board that a moving camera does not move (so its still shadows are drawn
// once), no new 3D picture for a frame in which nothing in the 3D view changed, and under a still
// camera the board's still part drawn once and kept, with only what moves drawn over it.
//
// A web page is a kind of its own: the platform's lightweight look, and the pixels spent as the
// page's WebGL renderer allows (the software profile's savings on a software rasteriser behind
// the browser, the full look on a GPU). A page that declares a touch viewport draws its 3D view
// at the page's render scale (velmorRenderScale, 1 when absent) into a 2048-pixel shadow atlas.
struct RenderProfile {
  enum class Kind { HARDWARE, SOFTWARE, WEB };
  // Names VELMOR_RENDER_PROFILE may hold ("hardware", "software") to choose a profile whatever
  // the renderer is, for tests and measurements.
  static constexpr const char* FORCE_VARIABLE = "VELMOR_RENDER_PROFILE";
  static constexpr float SOFTWARE_RESOLUTION_SCALE = 0.6f;
  static constexpr int SOFTWARE_SHADOW_ATLAS = 1024;  // one cascade fills it
  static constexpr int WEB_TOUCH_SHADOW_ATLAS = 2048;

  Kind kind = Kind::HARDWARE;
  // The look tables' branches (see above).
  bool lightweight = false;
  bool compatibility_renderer = false;
  bool mobile_renderer = false;
  // How the game scene draws.
  int msaa_samples = 4;
  float resolution_scale = 1.0f;  // of the 3D view's pixels, per window pixel
  int shadow_atlas_size = 4096;
  bool edge_smoothing = false;        // a post-process pass over the 3D view
  bool skip_unchanged_3d = false;     // reuse the last 3D picture when nothing in it changed
  bool shadows_around_still = false;  // one shadow cascade around the still casters
  // Keep the picture of the 3D view's still part and draw only what moved over it (StillLayer).
  bool keep_still_layer = false;
  bool web_software = false;  // a web page's profile on a software rasteriser

  bool software() const { return kind == Kind::SOFTWARE; }
  // "hardware", "software", or for a web page "web" (on a GPU) or "web-software".
  const char* name() const;

  // The platform's profile before any renderer is known: the look tables' branches, hardware.
  static constexpr RenderProfile platform() {
    RenderProfile p;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    p.lightweight = true;
#endif
    return p;
  }
  // The software profile on the platform's look.
  static RenderProfile software_profile();
  // True for a GL renderer string that names a software rasteriser.
  static bool software_rasteriser(std::string_view gl_renderer);
  // The profile for a GL renderer string; `forced` ("hardware", "software", or empty / anything
  // else for no choice) overrides the renderer.
  static RenderProfile for_renderer(std::string_view gl_renderer, std::string_view forced);
  // for_renderer with the FORCE_VARIABLE setting of the environment.
  static RenderProfile for_renderer(std::string_view gl_renderer);
  // The profile of a web page whose WebGL renders with `gl_renderer` (the browser's unmasked
  // name when it tells it); `touch` when the page declares a touch viewport, drawing the 3D view
  // at `page_render_scale`.
  static RenderProfile for_web_page(std::string_view gl_renderer, bool touch,
                                    double page_render_scale);

  // The profile the game's window draws with, once it has chosen one (the platform's until then).
  static const RenderProfile& current();
  static void set_current(const RenderProfile& profile);
};

}  // namespace velmor
