/*
 * Turns the coded fields of account types and honours into display text in the current locale.
 * Callers filter a raw list with rows first, then ask label, family_key and rank about each entry.
 * Numeric fields pass through number, which rejects what is not a finite number, and whole or rank
 * then apply their own limits.
 */
#include "presentation/competition/player_profile_text.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/text_util.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// The kinds with a family heading. Adding one here also calls for a translation under
// "COMP_HONOR_" plus its name in capitals, and for a template in label.
constexpr std::array<std::string_view, 8> FAMILIES = {
    "beta_first",     "map_first",          "chapter_first", "score",
    "endless_points", "endless_deliveries", "all_modes",     "playtime"};

std::optional<double> number(const Json& entry, std::string_view key) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number()) return std::nullopt;
  double value = it->get<double>();
  if (it->is_number_integer()) value = static_cast<double>(json::to_int(*it));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string fill(const std::string& key, const std::vector<text::FillArg>& args) {
  return text::fill(Localization::text(key), args);
}

}  // namespace

// The match is exact and case-sensitive, so "Gold" is treated as common.
std::string_view PlayerProfileText::account_type_key(std::string_view type) {
  if (type == "bronze") return "COMP_TYPE_BRONZE";
  if (type == "silver") return "COMP_TYPE_SILVER";
  if (type == "gold") return "COMP_TYPE_GOLD";
  if (type == "premium") return "COMP_TYPE_PREMIUM";
  if (type == "devMaster") return "COMP_HOME_DEVELOPER";
  return "COMP_TYPE_COMMON";
}

std::string PlayerProfileText::account_type(const Json& value) {
  return Localization::text(std::string(account_type_key(json::to_text(value))));
}

// A label that is not blank is required even where label would take the title from the id: a
// "supporter" entry with a label of spaces is dropped.
Json PlayerProfileText::rows(const Json& raw) {
  Json out = Json::array();
  if (!raw.is_array()) return out;
  for (const Json& entry : raw) {
    if (entry.is_object() && !text::trim(json::get_text(entry, "label")).empty()) {
      out.push_back(entry);
    }
  }
  return out;
}

int64_t PlayerProfileText::whole(const Json& entry, std::string_view key) {
  std::optional<double> value = number(entry, key);
  // The magnitude is tested before the cast, since converting a double beyond the int64 range is
  // undefined.
  if (!value || std::fabs(*value) > 9.0e18) return 0;
  return static_cast<int64_t>(std::trunc(*value));
}

std::optional<int64_t> PlayerProfileText::rank(const Json& entry) {
  std::optional<double> value = number(entry, "rank");
  if (!value) return std::nullopt;
  double truncated = std::trunc(*value);
  // The range is tested after truncation: 3.7 is shown as 3, while 0.9 becomes 0 and gives no
  // rank.
  if (truncated < 1 || truncated > static_cast<double>(MAX_RANK)) return std::nullopt;
  return static_cast<int64_t>(truncated);
}

std::string PlayerProfileText::family_key(const Json& entry) {
  std::string kind = json::get_text(entry, "kind");
  for (std::string_view family : FAMILIES) {
    if (kind == family) return "COMP_HONOR_" + text::to_upper(kind);
  }
  return {};
}

// The id is tried first, then the kind, and the entry's own label last. A missing limit or
// threshold enters the templates as 0.
std::string PlayerProfileText::label(const Json& entry, const LevelName& level_name) {
  std::string id = json::get_text(entry, "id");
  if (id == "beta_tester") return Localization::text("COMP_FLAG_BETA_TESTER");
  if (id == "influencer") return Localization::text("COMP_FLAG_INFLUENCER");
  if (id == "supporter") return Localization::text("COMP_FLAG_SUPPORTER");
  std::string kind = json::get_text(entry, "kind");
  int64_t limit = whole(entry, "limit");
  int64_t threshold = whole(entry, "threshold");
  if (kind == "beta_first") return fill("COMP_BADGE_BETA_FIRST", {limit});
  if (kind == "map_first") {
    // The target names a map; a chapter's target is a number.
    std::string target = json::get_text(entry, "target");
    // A numeric target is written out as text, so 7 is looked up as "7"; without a lookup the
    // target itself is the title.
    if (target.empty() && entry.contains("target") && entry["target"].is_number()) {
      target = std::to_string(whole(entry, "target"));
    }
    std::string title = level_name ? level_name(target) : target;
    return fill("COMP_BADGE_MAP_FIRST", {limit, title});
  }
  if (kind == "chapter_first") {
    int64_t chapter = whole(entry, "target");
    std::string written = json::get_text(entry, "target");
    // A target given as text takes precedence over the number: "12" gives chapter 12, and text
    // with no leading number gives 0.
    if (!written.empty()) chapter = std::strtoll(written.c_str(), nullptr, 10);
    return fill("COMP_BADGE_CHAPTER_FIRST", {limit, chapter});
  }
  if (kind == "score") return fill("COMP_BADGE_SCORE", {threshold});
  if (kind == "endless_points") return fill("COMP_BADGE_ENDLESS_SCORE", {threshold});
  if (kind == "endless_deliveries") return fill("COMP_BADGE_ENDLESS_DELIVERIES", {threshold});
  if (kind == "all_modes") return Localization::text("COMP_BADGE_ALL_MODES");
  if (kind == "playtime") {
    // The threshold is used twice, to choose the plural form and to fill it.
    return text::fill(Localization::plural("COMP_BADGE_PLAYTIME", threshold), {threshold});
  }
  // Trimmed before cutting, so that surrounding blanks do not use up the length limit.
  return text::utf8_prefix(text::trim(json::get_text(entry, "label")), MAX_LABEL);
}

}  // namespace velmor
