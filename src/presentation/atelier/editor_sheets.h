#pragma once
#include <memory>
#include <string>

#include "engine/ui/texture.h"

namespace velmor {

namespace ui {
class BoxContainer;
class Control;
class VBoxContainer;
}  // namespace ui

// What the atelier's overlays use of the game UI's single full-screen sheet and of the piece
// pictures the phase-tip part keeps: a fresh sheet (closing whatever overlay was open), closing
// it, whether one shows, the content row that stacks on narrow layouts, a piece's preview card
// and its catalogue icon.
class EditorSheets {
 public:
  virtual ~EditorSheets() = default;
  virtual ui::VBoxContainer* open_sheet() = 0;
  virtual void close_sheet() = 0;
  virtual bool sheet_open() const = 0;
  virtual ui::BoxContainer* content_row(ui::Control& parent) = 0;
  virtual std::unique_ptr<ui::Control> asset_card(const std::string& asset_id) = 0;
  virtual ui::TextureRef catalog_icon(const std::string& tool_id) = 0;
};

}  // namespace velmor
