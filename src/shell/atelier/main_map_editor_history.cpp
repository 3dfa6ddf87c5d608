/*
 * Keeps whole-map snapshots in two lists: recording a change fills the undo list and empties the
 * redo list, and restoring moves a step between them.
 */
#include "main_map_editor_history.h"

namespace velmor {
namespace {

Json without_route(const Json& map) {
  Json copy = map;
  if (copy.is_object()) copy.erase("route");
  return copy;
}

}  // namespace

void EditorHistory::clear() {
  _undo.clear();
  _redo.clear();
}

bool EditorHistory::record(const Json& before, const Json& current) {
  if (without_route(before) == without_route(current)) return false;
  _undo.push_back(before);
  // Drops the oldest snapshot: with 40 kept, the 41st push removes the first.
  if (_undo.size() > EDITOR_HISTORY_LIMIT) _undo.erase(_undo.begin());
  _redo.clear();
  return true;
}

std::optional<Json> EditorHistory::restore(bool redo, const Json& current) {
  std::vector<Json>& source = redo ? _redo : _undo;
  std::vector<Json>& target = redo ? _undo : _redo;
  if (source.empty()) return std::nullopt;
  target.push_back(current);
  Json snapshot = std::move(source.back());
  source.pop_back();
  if (current.is_object() && snapshot.is_object()) {
    // A form field missing from `current` leaves the snapshot's own value in place.
    for (std::string_view field : EDITOR_FORM_FIELDS) {
      auto it = current.find(field);
      if (it != current.end()) snapshot[std::string(field)] = *it;
    }
  }
  return snapshot;
}

}  // namespace velmor
