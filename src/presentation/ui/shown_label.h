#pragma once
#include <memory>

#include "engine/ui/label.h"
#include "presentation/ui/shown_text.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

// A kit label of a ShownText added to `parent`: translated when shown, or shown as it is.
inline ui::Label* add_shown_label(ui::Control& parent, const ShownText& text, float size,
                                  Color color, bool bold, bool wrap = true) {
  ui::Label* l = parent.add_child(Toy::label(text.text, size, color, bold, wrap));
  l->set_auto_translate(text.translated);
  return l;
}

}  // namespace velmor
