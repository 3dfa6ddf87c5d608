#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/font.h"
#include "support/test_support.h"

namespace velmor::ui::testing {

inline FontFaceRef packaged_face(const std::string& file) {
  std::string error;
  auto f = FontFace::load_file("assets/fonts/" + file, &error);
  EXPECT_TRUE(f) << error << " (run tools/setup.sh to install the fonts)";
  return f;
}

// The body face with its symbol fallback, as the screens use it.
inline FontRef body_font() {
  static FontRef font = [] {
    auto f = std::make_shared<Font>(packaged_face("Poppins-Medium.ttf"));
    f->add_fallback(packaged_face("DejaVuSans.ttf"));
    return f;
  }();
  return font;
}

}  // namespace velmor::ui::testing
