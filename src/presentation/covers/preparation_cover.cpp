/*
 * Builds a full-screen cover from a background, a poster and a caption band at the bottom, then
 * lets the caller change only the caption and the bar. The whole tree is made in the constructor,
 * so both stored pointers are set before any other method can run, and the setters and getters use
 * them without a null check. The children own the widgets; the pointers only borrow them.
 */
#include "presentation/covers/preparation_cover.h"

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/texture_cache.h"
#include "engine/ui/texture_rect.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace ui;

PreparationCover::PreparationCover() : Control("PreparationCover") {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  // The cover hides the work behind it, the controls included.
  set_mouse_filter(MouseFilter::STOP);
  build();
}

// Built with the cover rather than when it enters the tree, so its first step can be set
// before it is shown; what it draws is the same.
void PreparationCover::build() {
  auto* back = make_child<ColorRect>(BACKGROUND, "Background");
  back->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The children ignore the mouse so that the cover itself, set to STOP, is the one control that
  // takes the input.
  back->set_mouse_filter(MouseFilter::IGNORE);

  auto* poster = make_child<TextureRect>(load_texture(POSTER), "Poster");
  poster->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The poster is sized by its anchors, not by the picture's own pixels; the background added
  // before it fills what the fitted picture leaves bare.
  poster->set_ignore_texture_size(true);
  poster->set_stretch_mode(StretchMode::FIT_CENTERED);
  poster->set_mouse_filter(MouseFilter::IGNORE);

  auto* band = make_child<VBoxContainer>("CaptionBand");
  band->set_anchor(SIDE_LEFT, 0);
  band->set_anchor(SIDE_RIGHT, 1);
  // Top and bottom are both anchored to the lower edge, so the offsets are negative and the band
  // keeps a height of 106 - 32 = 74 px. On a cover 720 px high it spans y 614 to 688.
  band->set_anchor(SIDE_TOP, 1);
  band->set_anchor(SIDE_BOTTOM, 1);
  band->set_offset(SIDE_LEFT, BAND_SIDE);
  band->set_offset(SIDE_RIGHT, -BAND_SIDE);
  band->set_offset(SIDE_TOP, -BAND_TOP);
  band->set_offset(SIDE_BOTTOM, -BAND_BOTTOM);
  band->set_alignment(BoxAlignment::CENTER);
  band->add_theme_constant_override("separation", BAND_SPACING);
  band->set_mouse_filter(MouseFilter::IGNORE);

  auto caption = VelmorUI::label("", VelmorUI::T_BODY, colors::WHITE, true);
  caption->set_name("Caption");
  caption->set_horizontal_alignment(HAlign::CENTER);
  caption->set_mouse_filter(MouseFilter::IGNORE);
  _caption = static_cast<Label*>(band->add_child(std::move(caption)));

  auto bar = VelmorUI::progress_bar(0, 1);
  bar->set_name("Progress");
  bar->set_custom_minimum_size(Vec2(BAR_WIDTH, BAR_HEIGHT));
  bar->set_h_size_flags(SIZE_SHRINK_CENTER);
  bar->set_mouse_filter(MouseFilter::IGNORE);
  auto track = std::make_shared<StyleBoxFlat>();
  track->bg_color = colors::WHITE.with_alpha(0.18f);
  // Half the bar's height as radius, 3 px, makes the ends round; the fill uses the same value so
  // that its ends match the track.
  track->set_corner_radius_all(BAR_HEIGHT / 2);
  auto fill = std::make_shared<StyleBoxFlat>();
  fill->bg_color = VelmorUI::SUN;
  fill->set_corner_radius_all(BAR_HEIGHT / 2);
  bar->add_theme_stylebox_override("background", track);
  bar->add_theme_stylebox_override("fill", fill);
  _bar = static_cast<ProgressBar*>(band->add_child(std::move(bar)));
}

// Out-of-range input is clamped. A total of 0 or less becomes 1, which keeps the bar's range from
// being empty; 5 of 3 shows as 3 of 3, and -2 as 0. The maximum is set first, so the value goes in
// against the new range.
void PreparationCover::set_step(const std::string& caption, int completed, int total) {
  _caption->set_text(caption);
  _bar->set_max(std::max(1, total));
  _bar->set_value(std::clamp(completed, 0, std::max(1, total)));
}

std::string PreparationCover::caption() const { return _caption->text(); }
double PreparationCover::bar_value() const { return _bar->value(); }
double PreparationCover::bar_maximum() const { return _bar->max_value(); }

}  // namespace velmor
