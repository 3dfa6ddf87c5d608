#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"

namespace velmor {

// A signed-in player's campaign progress on one server: the account progress file (a progress
// record, as "progress.json" holds) and the merge rules of progress rows, a record from
// campaign map id to the best stars (0 to 5) of that completed map. Stateless.
class CampaignProgressStore {
 public:
  using MapSet = std::set<std::string, std::less<>>;
  static constexpr std::string_view FOLDER = "account_campaign";
  static constexpr int64_t MAX_STARS = 5;

  // "account_campaign/" + SHA-256 of origin, "\n" and the player id, + ".json".
  static std::filesystem::path account_path(std::string_view origin, std::string_view player_id);
  // The record read as progress files are; an empty record when the file is missing.
  static Json load_account(const std::filesystem::path& path);
  // Compact JSON, written atomically (the folder made when missing); true when in place. What
  // another game process saved for the account meanwhile is merged in first, under the folder's
  // store lock (ProgressStore::merge_records), and the record becomes the merged one.
  static bool save_account(const std::filesystem::path& path, Json& record);
  // The same for a record the caller keeps as it is.
  static bool save_account(const std::filesystem::path& path, const Json& record);

  // The entries whose key is in `campaign` and whose value is a whole number from 0 to 5.
  static Json sanitize(const Json& rows, const MapSet& campaign);
  // The completed campaign maps of a record, each with the greater of its classic and its
  // top-level star counts.
  static Json completed(const Json& record, const MapSet& campaign);
  // Raises the record with the incoming rows: a map is added or its stars raised, never lowered
  // or removed. True when the record changed.
  static bool apply(Json& record, const Json& rows, const MapSet& campaign);
};

}  // namespace velmor
