// Which profile a GL renderer gets, and what each profile draws with.
#include "engine/render/render_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

TEST(RenderProfile, SoftwareRasterisersGetTheSoftwareProfileUnlessAProfileIsForced) {
  struct Case {
    const char* renderer;
    const char* forced;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "", true},
      {"softpipe", "", true},
      {"Google SwiftShader", "", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", "", true},
      {"Software Rasterizer", "", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", "", false},
      {"", "", false},
      // A setting chooses whatever the renderer is; anything else it may hold chooses nothing.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "hardware", false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "HARDWARE", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "software", true},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "fast", false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "fast", true},
  };
  for (const Case& c : cases) {
    const RenderProfile p = RenderProfile::for_renderer(c.renderer, c.forced);
    EXPECT_EQ(p.software(), c.software) << c.renderer << " / " << c.forced;
    EXPECT_STREQ(p.name(), c.software ? "software" : "hardware");
  }
}

TEST(RenderProfile, AGpuDrawsAsBeforeAndSoftwareSpendsFewerPixels) {
  const RenderProfile gpu = RenderProfile::for_renderer("NVIDIA GeForce RTX 3060", "");
  EXPECT_EQ(gpu.msaa_samples, 4);
  EXPECT_EQ(gpu.resolution_scale, 1.0f);
  EXPECT_EQ(gpu.shadow_atlas_size, 4096);
  EXPECT_FALSE(gpu.edge_smoothing);
  EXPECT_FALSE(gpu.skip_unchanged_3d);
  EXPECT_FALSE(gpu.shadows_around_still);

  const RenderProfile soft = RenderProfile::for_renderer("llvmpipe", "");
  EXPECT_EQ(soft.msaa_samples, 0);
  EXPECT_LT(soft.resolution_scale, 1.0f);
  EXPECT_GE(soft.resolution_scale, 0.5f);
  EXPECT_LT(soft.shadow_atlas_size, gpu.shadow_atlas_size);
  EXPECT_TRUE(soft.edge_smoothing);
  EXPECT_TRUE(soft.skip_unchanged_3d);
  EXPECT_TRUE(soft.shadows_around_still);
  // The look tables' branches are the platform's either way.
  EXPECT_EQ(soft.lightweight, RenderProfile::platform().lightweight);
  EXPECT_FALSE(soft.compatibility_renderer);
  EXPECT_FALSE(soft.mobile_renderer);
}

TEST(RenderProfile, AWebPageIsAKindOfItsOwnOnThePlatformsLightLook) {
  struct Case {
    const char* renderer;  // what the page's WebGL tells
    bool touch;
    double page_scale;
    const char* name;
    int msaa;
    float scale;
    int atlas;
  };
  const Case cases[] = {
      // A GPU behind the browser: the full look, on the light tables.
      {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)", false, 1.0, "web", 4,
       1.0f, 4096},
      // The browser's generic name when it hides the renderer: treated as a GPU.
      {"WebKit WebGL", false, 1.0, "web", 4, 1.0f, 4096},
      // A software rasteriser behind the browser (a headless browser here): the software savings.
      {"ANGLE (Mesa, llvmpipe (LLVM 15.0.6 256 bits), OpenGL 4.5)", false, 1.0, "web-software", 0,
       RenderProfile::SOFTWARE_RESOLUTION_SCALE, RenderProfile::SOFTWARE_SHADOW_ATLAS},
      // A touch page draws at its render scale into a 2048 atlas (never above what it had).
      {"ANGLE (Qualcomm, Adreno 640)", true, 0.75, "web", 4, 0.75f, 2048},
      {"ANGLE (Qualcomm, Adreno 640)", true, 0.0, "web", 4, 1.0f, 2048},
      {"ANGLE (Mesa, llvmpipe)", true, 1.0, "web-software", 0,
       RenderProfile::SOFTWARE_RESOLUTION_SCALE, RenderProfile::SOFTWARE_SHADOW_ATLAS},
  };
  for (const Case& c : cases) {
    const RenderProfile p = RenderProfile::for_web_page(c.renderer, c.touch, c.page_scale);
    EXPECT_EQ(p.kind, RenderProfile::Kind::WEB) << c.renderer;
    EXPECT_STREQ(p.name(), c.name) << c.renderer;
    EXPECT_TRUE(p.lightweight) << c.renderer;
    EXPECT_EQ(p.msaa_samples, c.msaa) << c.renderer;
    EXPECT_FLOAT_EQ(p.resolution_scale, c.scale) << c.renderer << " / " << c.page_scale;
    EXPECT_EQ(p.shadow_atlas_size, c.atlas) << c.renderer << " / " << c.touch;
  }
}

}  // namespace
}  // namespace velmor
