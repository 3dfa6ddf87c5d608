// The editor screen's panels: the traffic overlay and the phase-tip overlay on the game UI's
// sheet, the campaign buttons and the campaign organiser, and what each hands back.
#include <algorithm>

#include "domain/phase_tips.h"
#include "engine/ui/control.h"
#include "presentation/atelier/editor_campaign_panel.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_sheets.h"
#include "presentation/atelier/game_ui_editor.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"

namespace velmor {

using namespace velmor::ui;

// The hooks given to the publish controls and the tip editor capture this and look at the members
// when they are called, not now. Each call therefore sees the map, the saved list and the screen
// as they stand at that moment, and a later change of _current_map needs no new wiring.
GameUiEditor::GameUiEditor(GameUiContext& context, EditorSheets& sheets)
    : _ctx(context),
      _sheets(sheets),
      _publish(context,
               EditorPublishControls::Hooks{[this] { return _ctx.screen == SCREEN; },
                                            [this] { return _editor_payload(_current_map); },
                                            [this]() -> const Json& { return _current_map; },
                                            [this] { return !_saved_maps.empty(); },
                                            [this]() -> std::string {
                                              // The picker is looked up anew on each call because
                                              // it may be gone by then. Without a picker, saved
                                              // maps or items the name is empty.
                                              EditorPicker* p = _saved_picker.get();
                                              if (!p || _saved_maps.empty() || p->item_count() == 0)
                                                return "";
                                              // A negative selection falls back to the first item:
                                              // -1 becomes max(0, -1) = 0, and the test above has
                                              // made sure that item 0 exists.
                                              return p->item_text(std::max(0, p->selected()));
                                            }}),
      _traffic(context),
      _tips(
          context, sheets,
          EditorTipEditor::Hooks{
              [this]() -> const Json& { return _current_map; },
              [this](const Json& cards) {
                // Cards are dropped while the current map is not a JSON object, since only an
                // object can take the field.
                if (_current_map.is_object()) _current_map[std::string(PhaseTips::FIELD)] = cards;
              },
              [this](const std::string& message) { set_editor_publish_status(message); },
              [this] { return _publish.publish_offered(); }, [this] { return _publish.pending(); },
              [this] { _publish._confirm_campaign_publish(true); }}) {
  // Both openers ignore the Json they are handed and work from _current_map instead.
  _overlays.traffic = [this](const Json&) { _open_traffic_panel(); };
  _overlays.tips = [this](const Json&) { _open_tip_editor(); };
  _overlays.open = [this] { return _sheets.sheet_open(); };
}

GameUiEditor::~GameUiEditor() = default;

// ---------------------------------------------------------------- the overlays

void GameUiEditor::_open_traffic_panel() {
  // Without a commit callback the edited traffic would have no taker, so the panel does not open
  // at all.
  if (_ctx.screen != SCREEN || !_commit_traffic) return;
  _traffic.open(
      _editor_payload(_current_map), [this] { return _sheets.open_sheet(); },
      [this](const Json& changes) {
        // The changes go over the screen's map as it is now, to the controller.
        if (_ctx.screen != SCREEN || !_commit_traffic) return;
        // The merge is shallow: {a: 1, b: 2} with the changes {b: 3} gives {a: 1, b: 3}, and a
        // nested object under a changed key is replaced whole. Keys that the panel did not touch
        // keep their present values, not those from when it opened.
        Json draft = _editor_payload(_current_map);
        for (auto& [key, value] : changes.items()) draft[key] = value;
        // The call goes through a copy, so the callback may replace _commit_traffic while it runs
        // without destroying the function being executed.
        TrafficCommit commit = _commit_traffic;
        commit(draft);
      },
      [this] { _sheets.close_sheet(); }, [this] { return _ctx._touch_scroll(); });
}

void GameUiEditor::_open_tip_editor() {
  if (_ctx.screen != SCREEN) return;
  _tips._open_tip_editor();
}

// ---------------------------------------------------------------- campaign

void GameUiEditor::set_editor_campaign_publish(EditorPublishControls::Publish publish, bool pending,
                                               EditorPublishControls::AdoptSaved adopt_saved,
                                               const std::string& target) {
  _publish.set_editor_campaign_publish(std::move(publish), pending, std::move(adopt_saved), target);
}

void GameUiEditor::set_editor_campaign_organizer(EditorPublishControls::Organise organise,
                                                 bool busy) {
  _publish.set_editor_campaign_organizer(std::move(organise), busy);
}

// A closed panel counts as none even while its node still exists, so both the reference and the
// closed flag are tested.
EditorCampaignPanel* GameUiEditor::campaign_organizer() const {
  EditorCampaignPanel* panel = _organizer.get();
  return panel && !panel->closed() ? panel : nullptr;
}

bool GameUiEditor::campaign_organizer_open() const { return campaign_organizer() != nullptr; }

void GameUiEditor::close_campaign_organizer() {
  if (EditorCampaignPanel* panel = campaign_organizer()) panel->close_panel();
  // The reference is dropped even when the panel had already closed itself.
  _organizer.reset();
}

bool GameUiEditor::open_campaign_organizer(
    std::function<Json()> load_snapshot,
    std::function<void(const std::string&, const std::string&, int64_t, const Json&,
                       std::function<void(const Json&)>)>
        submit,
    const std::string& draft_name, const std::string& initial_id) {
  // A refusal returns before anything is built or moved from, so the two callbacks are consumed
  // only on success.
  if (_ctx.screen != SCREEN || campaign_organizer_open() || !_ctx.root) return false;
  // The root owns the panel from here on; _organizer merely refers to it.
  auto* panel = _ctx.root->add_child(std::make_unique<EditorCampaignPanel>(_ctx));
  _organizer = NodeRef<EditorCampaignPanel>(panel);
  panel->show_catalog(std::move(load_snapshot), std::move(submit), draft_name, initial_id,
                      _ctx._layout_viewport_size());
  // The resize handler holds a reference rather than the bare pointer and resolves it each time,
  // so a panel that has gone is skipped.
  NodeRef<EditorCampaignPanel> ref(panel);
  panel->resized.connect_forever([this, ref] {
    if (EditorCampaignPanel* p = ref.get()) p->fit(_ctx._layout_viewport_size());
  });
  return true;
}

}  // namespace velmor
