#pragma once
// What the online roads change in the rest of the main controller (the map mode chosen on the
// mode list, a ranked run begun and ended, the redraws and refreshes a change of account or
// catalogue asks for) and what they read of it (the level list, the mode and what is open, the
// progress record, the attempt). The controller answers it; the roads are handed it when they
// are made.

#include <cstdint>
#include <string>

#include "engine/core/json_util.h"

namespace velmor {

class VelmorSession;

class ShellRoadsHost {
 public:
  virtual ~ShellRoadsHost() = default;

  // ---- Modes and maps.
  // The level selection of a map mode (the mode list again when the mode is not open).
  virtual void _set_game_mode(const std::string& mode) = 0;
  // Whether a mode is open to the player now.
  virtual bool _mode_available(const std::string& mode) const = 0;
  virtual const Json& levels() const = 0;
  virtual const std::string& game_mode() const = 0;
  // The device's own progress record, and the packaged catalogue's exclusive-mode lists.
  virtual const Json& local_progress() const = 0;
  virtual const Json& bundled_exclusive_mode_maps() const = 0;

  // ---- Ranked runs and the attempt.
  // A ranked run on the campaign map at `index` of `mode`: the mode in force is kept to return
  // to, the ticket held, the map's preview shown for the mode with no attempt and no test drive.
  virtual void begin_ranked_map(const Json& ticket, const std::string& mode, int index) = 0;
  // The ranked ticket handed back, the mode from before it restored, no attempt left.
  virtual void end_ranked_run() = 0;
  // The ticket of the ranked map being played ({} outside ranked play).
  virtual const Json& ranked_map_ticket() const = 0;
  virtual VelmorSession* session() const = 0;
  // Names the attempt held now (raised with every new session).
  virtual uint64_t session_serial() const = 0;
  virtual bool testing_custom_map() const = 0;

  // ---- Screens and refreshes.
  virtual Json _home_summary() const = 0;
  // The merged redraw of the home menu or the level selection, at the end of the frame.
  virtual void _queue_campaign_redraw() = 0;
  // A newer server catalogue waits to be applied to the level list.
  virtual void _queue_campaign_catalog_update() = 0;
  // Developer rights changed: the editor's templates and campaign controls, the home menu.
  virtual void _refresh_developer_access() = 0;
  // The account or its rights changed: an edit the atelier no longer allows (or another
  // profile's) is interrupted and kept, then the home menu or the selection is redrawn.
  virtual void _refresh_player_access() = 0;
  // A full-screen layer opens over the game: the board's step-by-step build and any map gesture
  // are cancelled.
  virtual void cancel_board_work() = 0;
  // The application is paused by the system or the window has lost the focus.
  virtual bool in_background() const = 0;
  // A preparation cover is over the game.
  virtual bool covered() const { return false; }
};

}  // namespace velmor
