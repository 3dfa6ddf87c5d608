// Campaign drafts of the atelier: editing a campaign map from the atlas, publishing it, and the
// organiser panel's changes, each guarded against replies that arrive after the binding changed.

#include <cstdio>

#include "domain/phase_tips.h"
#include "engine/core/text_util.h"
#include "main_map_editor.h"
#include "main_map_editor_files.h"
#include "main_map_editor_routes.h"

namespace velmor {
namespace {

// Refusals made here carry the same "ok" field that server replies are tested by, so a caller can
// read both alike.
Json refusal(const char* error) { return Json{{"ok", false}, {"error", error}}; }

// Percent-encodes everything but the unreserved characters, for one path segment.
std::string uri_encode(const std::string& value) {
  std::string out;
  // The loop works on bytes, not letters, so one UTF-8 letter of two bytes gives two escapes: "ã"
  // (C3 A3) becomes "%C3%A3". The unsigned type matters: a negative char would be widened by the
  // varargs call and print as FFFFFFC3. A slash becomes "%2F", which keeps an id inside its own
  // path segment.
  for (unsigned char ch : value) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
        ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      out += hex;
    }
  }
  return out;
}

}  // namespace

// Opens the atlas level at this index as a campaign draft. A local draft found for the same
// campaign map and revision wins over a new copy of the catalog's level, so unfinished work comes
// back.
void MainMapEditor::_edit_campaign_from_atlas(int index) {
  if (!_host.can_access_atelier()) {
    _show_atelier_denied();
    return;
  }
  const Json& list = _host.levels();
  if (!_host.can_access_developer_tools() || index < 0 ||
      static_cast<size_t>(index) >= list.size() || _host.ui_screen() != "selection") {
    return;
  }
  _host.drop_session();
  _host.set_testing_custom_map(false);
  const Json& level = list[static_cast<size_t>(index)];
  if (json::get_text(level, "development_status") != "campaign") return;
  // The reset must come before the index and the new binding are stored, since it clears the draft
  // state and closes an organiser panel opened for the previous one.
  _reset_campaign_editor_binding();
  _drafts.from_atlas = index;
  std::string id = json::get_text(level, "id");
  std::string title = json::get_text(level, "name");
  _drafts.bind(id, title.empty() ? id : title, _host._campaign_catalog_revision());
  // The lookup reads the campaign id and base revision, so it has to follow bind.
  std::string draft = _latest_local_draft_for_campaign();
  if (!draft.empty()) {
    _load_editor_map(draft, true);
    return;
  }
  _copy_campaign_draft(level, true);
}

// Returns an empty name when there is no draft to offer, including for the visitor profile and
// when no profile is active; the caller then copies the catalog's level.
std::string MainMapEditor::_latest_local_draft_for_campaign() const {
  std::string scope = _host.active_profile_local_id();
  if (!_can_publish_editor_campaign() || scope == "visitor" || scope.empty()) return "";
  return EditorDrafts::latest_local_draft(custom_map_dir(), scope, _drafts.campaign_id,
                                          _drafts.base_revision);
}

void MainMapEditor::_load_saved_into_campaign_draft(const std::string& file_name) {
  // The screen keeps this callback, so rights, binding and screen are tested again when it runs.
  // Loading another file during a publish is refused.
  if (!_can_publish_editor_campaign() || _drafts.publishing || _host.ui_screen() != "editor")
    return;
  _load_editor_map(file_name, true);
}

// Sends either the tips field alone or the whole map with its route. The publishing flag lets one
// request run at a time, and the reply handler below clears it.
void MainMapEditor::_request_editor_campaign_publish(const Json& payload, bool tips_only) {
  if (!_can_publish_editor_campaign() || _drafts.publishing || _host.ui_screen() != "editor")
    return;
  // A negative base revision means there is no catalog state to publish against, so nothing is
  // sent.
  if (_drafts.base_revision < 0) {
    _host.set_editor_publish_status(
        EditorText::tr("A campanha não foi sincronizada. Salve o rascunho e reabra o "
                       "mapa pelo Atlas quando estiver online."));
    return;
  }
  Json copy = payload;
  Json body;
  if (tips_only) {
    // The contains test has to run first: operator[] on a mutable object would insert a null for a
    // missing key.
    if (!copy.is_object() || !copy.contains(PhaseTips::FIELD) ||
        !PhaseTips::valid(copy[std::string(PhaseTips::FIELD)])) {
      return;
    }
    body = Json{{std::string(PhaseTips::FIELD), copy[std::string(PhaseTips::FIELD)]}};
  } else {
    // The route is worked out again from the payload, and a map whose stops cannot be joined is
    // refused before any state changes.
    std::vector<GridCell> route = _editor_find_path(copy);
    if (route.empty() || !_is_importable_map(copy)) {
      _host.set_editor_publish_status(
          EditorText::tr("Revise a rota, as peças e as dicas antes de publicar."));
      return;
    }
    body = EditorDrafts::publication_payload(copy, _drafts.campaign_id, route);
  }
  // The flag is raised before the call, so a reply delivered at once would still find it set and
  // clear it.
  _drafts.publishing = true;
  _set_campaign_publish_ui();
  _host.set_editor_publish_status(EditorText::tr("Publicando na campanha…"));
  int64_t context = _drafts.context;
  std::weak_ptr<int> alive = _lifetime;
  _host._submit_campaign_map(
      _drafts.campaign_id, _drafts.base_revision, body,
      [this, alive, context](bool ok, int64_t revision, const std::string& error) {
        // The lifetime test must stay first, because reading _drafts goes through this. When the
        // context differs the flag is left alone: it now belongs to another binding.
        if (alive.expired() || context != _drafts.context) return;
        _drafts.publishing = false;
        // The accepted revision becomes the base of the next publish: with base 7 and a reply of
        // 8, the next request sends 8. A failure keeps the old base.
        if (ok) _drafts.base_revision = revision;
        // The flag and revision are already stored at this point, so leaving the editor only skips
        // the screen updates.
        if (_host.ui_screen() != "editor") return;
        _set_campaign_publish_ui();
        _host.set_editor_publish_status(EditorDrafts::publish_outcome(ok, revision, error).text());
      });
}

void MainMapEditor::_open_campaign_organizer(const Json& draft) {
  if (_host.ui_screen() != "editor" || !_host.can_access_developer_tools() ||
      !_host.can_access_atelier() || _drafts.publishing || _host.campaign_organizer_open()) {
    return;
  }
  int64_t context = _drafts.context;
  Json bound_draft = draft;
  // The draft is captured by value because submits come later, when the caller's reference may be
  // gone. Each submit therefore uses the draft and context as they were when the panel opened.
  OrganizerSubmit submit = [this, bound_draft, context](const std::string& action,
                                                        const std::string& id, int64_t expected,
                                                        const Json& fields, OrganizerReply done) {
    _edit_campaign_organization(action, id, expected, fields, bound_draft, context,
                                std::move(done));
  };
  _host.open_campaign_organizer([this] { return _host._campaign_editor_snapshot(); },
                                std::move(submit), text::trim(json::get_text(draft, "name")),
                                _drafts.campaign_id);
}

// Turns a panel action into a catalog request: "chapter" posts a chapter, "placements" puts a map.
// The guards are repeated here because the panel can submit long after it was opened; a refusal is
// answered through done and leaves the draft state as it was.
void MainMapEditor::_edit_campaign_organization(const std::string& action, const std::string& id,
                                                int64_t expected, const Json& fields,
                                                const Json& draft, int64_t context,
                                                CatalogReply done) {
  // Holds done by reference, which is valid only during this call; the reply handler further down
  // takes its own copy.
  auto answer = [&done](const Json& reply) {
    if (done) done(reply);
  };
  if (_host.ui_screen() != "editor" || context != _drafts.context || _drafts.publishing ||
      !_host.can_access_developer_tools() || !_host.can_access_atelier()) {
    answer(refusal("forbidden"));
    return;
  }
  Json body = fields.is_object() ? fields : Json::object();
  // Written after the fields are copied, so an entry of that name in them cannot replace the
  // expected revision.
  body["expected_revision"] = expected;
  std::string method;
  std::string path;
  std::string map_id = id;
  bool new_map = false;
  if (action == "chapter") {
    method = "POST";
    path = "/v1/campaign/chapters";
  } else if (action == "placements") {
    method = "PUT";
    // An empty id asks for a new map: it is built from the draft, supplies the id for the path and
    // travels whole in the body.
    if (map_id.empty()) {
      Json created = _prepare_new_campaign_draft(draft);
      if (created.empty()) {
        answer(refusal("invalid_map"));
        return;
      }
      map_id = json::get_text(created, "id");
      body["map"] = std::move(created);
      new_map = true;
    }
    path = "/v1/campaign/maps/" + uri_encode(map_id);
  } else {
    answer(refusal("unknown"));
    return;
  }
  // This is the flag map publishing uses too, so the two kinds of request cannot overlap.
  _drafts.publishing = true;
  _set_campaign_publish_ui();
  std::weak_ptr<int> alive = _lifetime;
  std::string title = text::trim(json::get_text(draft, "name"));
  _host._send_editor_catalog(
      method, path, body,
      [this, alive, context, expected, map_id, new_map, title, done](const Json& reply) {
        // The panel still gets its answer when the editor is gone or bound elsewhere, but no
        // editor state is touched.
        if (alive.expired() || context != _drafts.context) {
          if (done) done(reply);
          return;
        }
        _drafts.publishing = false;
        Json out = reply;
        if (json::get_bool(reply, "ok")) {
          int64_t revision = json::get_int(reply, "revision", expected);
          // The open draft is now tied to the map it created, so a later publish goes to that id.
          if (new_map) {
            _drafts.campaign_id = map_id;
            _drafts.campaign_title = title.empty() ? map_id : title;
          }
          // An existing draft moves forward only if it stood on the revision this change was made
          // against. With expected 12 and a reply of 13, a base of 12 becomes 13, while a base of
          // 11 stays and does not claim changes it never included.
          if (new_map || _drafts.base_revision == expected) _drafts.base_revision = revision;
          out["map_id"] = map_id;
        }
        // Follows the binding update because it passes the campaign title on to the screen.
        _set_campaign_publish_ui();
        if (done) done(out);
      });
}

Json MainMapEditor::_prepare_new_campaign_draft(const Json& source) const {
  return EditorDrafts::new_campaign_map(source);
}

// Besides clearing the draft state, this hands the screen empty callbacks, so none made for the
// old binding stays in use.
void MainMapEditor::_reset_campaign_editor_binding() {
  _drafts.reset();
  if (_host.campaign_organizer_open()) _host.close_campaign_organizer();
  _host.set_editor_campaign_publish({}, false, {}, "");
  _host.set_editor_campaign_organizer({}, false);
}

bool MainMapEditor::_can_publish_editor_campaign() const {
  return _drafts.bound() && _host.can_access_developer_tools() && _host.can_access_atelier();
}

// Nothing watches _drafts, so this has to be called after a change to the binding, title or
// publishing flag for the screen to follow.
void MainMapEditor::_set_campaign_publish_ui() {
  if (_can_publish_editor_campaign()) {
    _host.set_editor_campaign_publish(
        [this](const Json& payload, bool tips_only) {
          _request_editor_campaign_publish(payload, tips_only);
        },
        _drafts.publishing,
        [this](const std::string& file_name) { _load_saved_into_campaign_draft(file_name); },
        _drafts.campaign_title);
  } else {
    _host.set_editor_campaign_publish({}, _drafts.publishing, {}, _drafts.campaign_title);
  }
  // Organising needs the two rights but no bound draft, which is what allows a new campaign map to
  // be made from an unbound one.
  bool organise = _host.can_access_developer_tools() && _host.can_access_atelier();
  if (organise) {
    _host.set_editor_campaign_organizer(
        [this](const Json& draft) { _open_campaign_organizer(draft); }, _drafts.publishing);
  } else {
    _host.set_editor_campaign_organizer({}, _drafts.publishing);
    if (_host.campaign_organizer_open()) _host.close_campaign_organizer();
  }
}

void MainMapEditor::_return_to_atlas_after_editor() { _host.show_level_selection(); }

}  // namespace velmor
