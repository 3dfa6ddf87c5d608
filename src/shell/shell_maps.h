#pragma once
// The catalogue as the other parts of the main controller see it: the level list, the map being
// prepared, the mode and what it opens, preparing a map for its mode, and the wins kept in the
// progress record. The catalogue part (MainCatalog) answers it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

class ShellMaps {
 public:
  // Campaign chapters hold this many maps.
  static constexpr int CAMPAIGN_CHAPTER_SIZE = 6;

  virtual ~ShellMaps() = default;

  // ---- The level list and the map being prepared.
  virtual const Json& levels() const = 0;
  // Index in levels() of the map being prepared or played (-1 for a test drive's map).
  virtual int current_level_index() const = 0;
  virtual void set_current_level_index(int index) = 0;

  // ---- Modes and availability.
  virtual const std::string& game_mode() const = 0;
  // Sets the mode without showing anything (a ranked run's mode, or the one from before it).
  virtual void assign_game_mode(std::string mode) = 0;
  virtual bool _mode_available(const std::string& mode) const = 0;
  // The mode's map order.
  virtual std::vector<int> _mode_order() const = 0;
  // Whether the level at `index` may be opened in the current mode.
  virtual bool _level_open(int index) const = 0;
  virtual Json _progress_for_mode() const = 0;

  // ---- Preparing a map.
  // The level at `index` prepared for the mode ({} when it cannot be opened); no attempt is left.
  virtual Json _prepare_campaign_level(int index) = 0;
  // The level an attempt at `index` begins on: the prepared one while the board shows it,
  // else the level prepared again.
  virtual Json planning_level(int index, const Json& board_level) = 0;
  // The plain opening: the map prepared, on the board and in the preview.
  virtual void _select_level(int index) = 0;
  // The level selection for the current mode, at the chapter of the current level.
  virtual void show_level_selection() = 0;

  // ---- Progress.
  // A won map entered in the current mode's record, and the record saved.
  virtual void record_win(const std::string& id, int64_t score, int64_t stars,
                          double seconds_remaining, int64_t fuel) = 0;

  // ---- The server's catalogue.
  // The revision in force (-1 when none came from the server).
  virtual int64_t _campaign_catalog_revision() const = 0;
  // Applies a catalogue the sync holds, when one was queued.
  virtual void _apply_campaign_catalog_update() = 0;
};

}  // namespace velmor
