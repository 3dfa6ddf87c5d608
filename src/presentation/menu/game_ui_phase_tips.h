#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/texture.h"
#include "presentation/menu/phase_tip_cards.h"
#include "presentation/menu/phase_tip_reader.h"
#include "presentation/ui/screen_part.h"

namespace velmor {

class GameUiContext;

namespace ui {
class BoxContainer;
class Control;
class VBoxContainer;
}  // namespace ui

// The game UI's phase-tip part: the reader that shows a map's tip cards over the briefing or
// the pause (a small carousel, each card with a still picture of its piece), and the pieces the
// atelier builds its tip authoring from: the full-screen sheet, the content row, the piece
// preview and the catalogue icons. The reader and the sheet share one overlay slot on the root,
// which goes with whatever screen it covered.
class GameUiPhaseTips final : public ScreenPart, public PhaseTipCards {
 public:
  static constexpr const char* CATALOG_IMAGE = "assets/brand/atelier_catalog.webp";
  static constexpr const char* OVERLAY_NAME = "PhaseTipOverlay";

  explicit GameUiPhaseTips(GameUiContext& context);
  ~GameUiPhaseTips() override;

  // An overlay of this part is on screen (the shell then ignores planning and shortcuts).
  bool phase_tip_overlay_open() const;
  bool phase_tips_need_intro(const Json& level) const override;
  void _open_phase_tip_cards(const Json& level, bool intro_only) override;
  void _close_phase_tip_overlay();

  // ---- pieces the atelier uses too
  // The content column of a fresh reader / full-screen sheet (each closes what was open).
  ui::VBoxContainer* _phase_tip_reader();
  ui::VBoxContainer* _phase_tip_sheet();
  // A row that stands its children one below the other on narrow layouts.
  ui::BoxContainer* _tip_content_row(ui::Control& parent);
  static std::string _tip_asset_path(const std::string& asset_id) {
    return PhaseTipReader::tip_asset_path(asset_id);
  }
  // The preview of a piece: its model's picture, else its catalogue icon, else a placeholder.
  std::unique_ptr<ui::Control> _tip_asset_card(const std::string& asset_id);
  // The piece's icon in the atelier's catalogue image, or null.
  ui::TextureRef _catalog_icon(const std::string& tool_id);
  static const auto& TEACHABLE_GROUPS() { return PhaseTipReader::TEACHABLE_GROUPS(); }
  ui::Control* phase_tip_overlay() const { return _phase_tip_overlay.get(); }

  // Where the reader keeps the tip choices (tests and tools point it elsewhere); unset: the
  // user data folder's file.
  std::optional<std::filesystem::path> phase_tip_prefs_path;

  // ---- the part: no screen of its own
  void screen_switching(std::vector<ui::Control*>& kept) override;
  bool relayout() override;

 private:
  ui::Control* add_carousel(ui::Control& parent, const Json& cards);
  ui::Control* add_tip_card(ui::Control& parent, const Json& card, int position);

  GameUiContext& _ctx;
  NodeRef<ui::Control> _phase_tip_overlay;
  ui::TextureRef _catalog_texture;
  bool _catalog_tried = false;
  std::map<std::string, ui::TextureRef> _catalog_icons;
};

}  // namespace velmor
