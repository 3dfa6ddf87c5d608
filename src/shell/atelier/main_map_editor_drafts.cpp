/*
 * Keeps the link between the working map and one campaign map, and builds what is sent when it is
 * published. new_campaign_map checks a map and then goes through publication_payload, so new and
 * existing campaign maps are sent in the same form. The payload functions work on copies and leave
 * the editor's map alone. latest_local_draft is the part that touches the disk, where it only
 * reads.
 */
#include "main_map_editor_drafts.h"

#include <system_error>

#include "domain/level_catalog.h"
#include "engine/core/files.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"
#include "main_map_editor_files.h"
#include "main_map_editor_routes.h"

namespace velmor {

void EditorDrafts::reset() {
  // A reply carries the context it was asked under, so raising the number makes it stale.
  // `from_atlas` is not part of the binding and keeps its value.
  ++context;
  campaign_id.clear();
  campaign_title.clear();
  base_revision = -1;
  publishing = false;
}

// Leaves `context` and `publishing` as they are. Replies asked for before this call still match
// unless reset ran first.
void EditorDrafts::bind(const std::string& id, const std::string& title, int64_t revision) {
  campaign_id = id;
  campaign_title = title;
  base_revision = revision;
}

Json EditorDrafts::publication_payload(const Json& map, const std::string& id,
                                       const std::vector<GridCell>& route) {
  Json payload = map;
  payload["schema_version"] = 1;
  payload["id"] = id;
  payload["development_status"] = "campaign";
  payload["route"] = EditorRecords::cells_json(route);
  // The route must already be in the payload, because the branches are checked against it.
  payload["branches"] =
      EditorRoutes::valid_branches(json::get_array(map, "branches"), payload["route"]);
  EditorRoutes::normalize_fuel(payload);
  return payload;
}

Json EditorDrafts::new_campaign_map(const Json& source) {
  if (!source.is_object()) return {};
  Json copy = source;
  std::string title = text::trim(json::get_text(copy, "name"));
  size_t length = text::utf8_length(title);
  // The title is measured after trimming, so one made of spaces is refused. The import check comes
  // before the path search, which therefore runs on a map of known structure.
  if (length < 1 || length > MAX_TITLE || !EditorMapFiles::is_importable(copy)) return {};
  std::vector<GridCell> route = EditorRoutes::find_path(copy);
  if (route.size() < 2) return {};
  Json map = publication_payload(
      copy, std::string(NEW_MAP_PREFIX) + random_hex(NEW_MAP_RANDOM_BYTES), route);
  map["name"] = title;
  map.erase("__campaign_slots");
  return map;
}

// The error code is read only when `ok` is false. A code not listed here gets the general message
// at the end.
EditorText EditorDrafts::publish_outcome(bool ok, int64_t revision, const std::string& error) {
  if (ok) {
    return EditorText::message(
        "Publicado na campanha. A revisão %d está disponível para sincronização.", {revision});
  }
  if (error == "revision_conflict" || error == "campaign_revision_conflict" ||
      error == "conflict") {
    return {
        "A campanha mudou no servidor. Salve seu rascunho e reabra a versão atual no Atlas "
        "antes de publicar.",
        {}};
  }
  if (error == "invalid_map" || error == "invalid_campaign_map") {
    return EditorText::message(
        "O servidor recusou o mapa. Revise o rascunho; a campanha não foi alterada.");
  }
  if (error == "forbidden" || error == "unauthorized" || error == "dev_master_required") {
    return EditorText::message(
        "Entre novamente com a conta devMaster para publicar. Seu rascunho foi mantido.");
  }
  return EditorText::message("Não foi possível publicar. Seu rascunho foi mantido neste Ateliê.");
}

std::string EditorDrafts::latest_local_draft(const std::filesystem::path& folder,
                                             const std::string& scope, const std::string& target,
                                             int64_t revision) {
  std::string best;
  std::filesystem::file_time_type best_time;
  for (const std::string& name : EditorMapFiles::saved_map_names(folder)) {
    std::filesystem::path path = folder / (name + std::string(EditorMapFiles::EXTENSION));
    std::optional<std::string> content = files::read_text(path, EditorMapFiles::MAX_BYTES);
    // A file that cannot be read or parsed is passed over, so one bad file does not end the
    // search.
    if (!content) continue;
    std::optional<Json> parsed = json::parse(*content);
    if (!parsed || !parsed->is_object()) continue;
    const Json& stamp = json::get_object(*parsed, "campaign_draft");
    const Json& stamped = stamp.contains("revision") ? stamp["revision"] : Json();
    // Owner, target and revision must all match. A stamp without a revision yields null, which is
    // not a number and is skipped. Comparing as double lets 7 and 7.0 count as the same revision.
    if (json::get_text(stamp, "owner") != scope || json::get_text(stamp, "target") != target ||
        !stamped.is_number() || stamped.get<double>() != static_cast<double>(revision)) {
      continue;
    }
    Json map = std::move(*parsed);
    VelmorLevelCatalog::normalize_cells(map);
    // A draft that fails the import check or has no route is not a candidate, so an older usable
    // one can still be chosen.
    if (!EditorMapFiles::is_importable(map) || EditorRoutes::find_path(map).empty()) continue;
    std::error_code ec;
    auto time = std::filesystem::last_write_time(path, ec);
    if (ec) continue;
    // Names come sorted, so a later name with the same time wins.
    if (best.empty() || time >= best_time) {
      best = name;
      best_time = time;
    }
  }
  return best;
}

}  // namespace velmor
