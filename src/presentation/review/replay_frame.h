#pragma once
// One recorded moment of a map attempt as the board draws it, and the blend of two of them that
// the attempt review shows. The board writes the drawing keys; the review and its recording add
// theirs; the board draws a sample back during the review.

#include <optional>
#include <string>
#include <vector>

#include "domain/grid_cell.h"
#include "domain/session_phase.h"
#include "engine/core/json_util.h"
#include "engine/render/transform3d.h"

namespace velmor {

// One traffic vehicle at that moment; `exists` is false for a vehicle whose node is gone.
struct ReplayVehicle {
  bool exists = false;
  Transform3D transform;
  bool visible = false;
};

struct ReplayFrame {
  // False for the empty record (the board is building a level, or has no van or stage).
  bool valid = false;

  // ---- Written by the board.
  double time = 0.0;  // source time: simulation ticks x 0.12 s
  Transform3D player;
  std::vector<ReplayVehicle> traffic;  // in vehicle index order
  SessionPhase phase = SessionPhase::PREVIEW;
  std::vector<GridCell> queue;
  GridCell active;                    // the move being driven, zero when none
  std::vector<int> collected;         // pickup indices taken
  std::vector<GridCell> checkpoints;  // checkpoints reached
  GridCell target{-1, -1};            // the cell the van heads for
  Json window = Json::object();       // the delivery window status, {} outside that mode

  // ---- Added by the review and its recording.
  bool starts_order = false;                       // taken just before an IR order executed
  bool idle_planning = false;                      // planning, not waiting for a delivery window
  std::vector<std::vector<GridCell>> queue_edits;  // queue states recorded here, oldest first
  bool preserve = false;                           // never thinned
  bool exact_contact = false;                      // the exact instant of an impact

  bool empty() const { return !valid; }
};

struct ReplayImpact {
  double time = 0.0;
  GridCell cell;
  std::string kind;  // the session's collision kind, as it recorded it
};

// What the board draws for one instant of playback.
struct ReplaySample {
  ReplayFrame left;
  ReplayFrame right;
  double weight = 0.0;  // 0 shows left, 1 shows right
  std::optional<ReplayImpact> impact;
  int order = 0;      // IR orders started by this instant
  double time = 0.0;  // the source time shown
};

}  // namespace velmor
