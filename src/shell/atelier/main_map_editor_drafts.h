#pragma once
// Campaign drafts: the binding between the atelier's working map and one map of the official
// campaign, and the rules of publishing it: the payloads sent, the new campaign map prepared for
// the organiser, the status line of each outcome and the search for the newest local draft.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main_map_editor_records.h"

namespace velmor {

class EditorDrafts {
 public:
  static constexpr size_t MAX_TITLE = 96;
  static constexpr std::string_view NEW_MAP_PREFIX = "atelie_";
  static constexpr size_t NEW_MAP_RANDOM_BYTES = 12;

  // ---- The binding.
  int from_atlas = -1;      // catalogue index the editor was entered from, -1 otherwise
  std::string campaign_id;  // the bound campaign map, "" when unbound
  std::string campaign_title;
  int64_t base_revision = -1;  // catalogue revision the draft is based on, -1 when unknown
  int64_t context = 0;         // raised by every reset; older replies are dropped
  bool publishing = false;     // a publication or an organiser change waits for the server

  bool bound() const { return !campaign_id.empty(); }
  // Clears the binding and makes every outstanding reply harmless.
  void reset();
  void bind(const std::string& id, const std::string& title, int64_t revision);

  // ---- Payloads.
  // The whole map as published: schema 1, the bound id, "campaign", its route and the detours
  // that fit it, fuel in gallons.
  static Json publication_payload(const Json& map, const std::string& id,
                                  const std::vector<GridCell>& route);
  // A new campaign map from the screen's map, or {} when its title, structure or route do not
  // allow one.
  static Json new_campaign_map(const Json& source);
  // The status line of a publication's outcome.
  static EditorText publish_outcome(bool ok, int64_t revision, const std::string& error_code);

  // The saved map name of the newest local draft of the bound map for this profile and
  // revision, "" when none; equal times go to the later name.
  static std::string latest_local_draft(const std::filesystem::path& folder,
                                        const std::string& scope, const std::string& target,
                                        int64_t revision);
};

}  // namespace velmor
