#pragma once
// The atelier's undo and redo lists: whole-map snapshots of the working map. The screen's form
// fields (name, fuel, clock, tips) are not part of the history; undo and redo keep the values
// the screen has.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/json_util.h"

namespace velmor {

class EditorHistory {
 public:
  static constexpr size_t EDITOR_HISTORY_LIMIT = 40;
  static constexpr std::array<std::string_view, 5> EDITOR_FORM_FIELDS = {
      "name", "initial_fuel", "fuel_value", "seconds", "phase_tips"};

  void clear();
  // Keeps `before` when the map changed (the stored route aside); a new change empties the redo
  // list. Returns whether a snapshot was kept.
  bool record(const Json& before, const Json& current);
  // Moves one snapshot from the undo (or redo) list: `current` goes to the other list and the
  // snapshot, with the form fields of `current`, is returned to become the working map. Nothing
  // when the list is empty.
  std::optional<Json> restore(bool redo, const Json& current);

  bool can_undo() const { return !_undo.empty(); }
  bool can_redo() const { return !_redo.empty(); }
  size_t undo_size() const { return _undo.size(); }
  size_t redo_size() const { return _redo.size(); }

 private:
  std::vector<Json> _undo;  // oldest first
  std::vector<Json> _redo;  // oldest first
};

}  // namespace velmor
