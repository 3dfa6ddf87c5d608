// The campaign organiser's panel: building it, the map list and the links of the chosen map,
// the control rule, the two requests (a chapter, a map's links) and the revision guard.
#include "presentation/atelier/editor_campaign_panel.h"

#include <algorithm>

#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_actions.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// Laid behind the panel and again behind the publish question, so the question also dims the panel
// beneath it.
constexpr Color SHADE{0.01f, 0.05f, 0.06f, 0.62f};
// The title the game gives its own chapters ("Capítulo <id>"), which the server keeps as given.
constexpr std::string_view NUMBERED_CHAPTER_TITLE = "Capítulo %d";

// A chapter as the picker lists it: one titled with the game's own numbered title shows the
// game's caption for that number in the player's language; an author's title shows as written.
std::string chapter_caption(const Json& chapter) {
  std::string title = json::get_text(chapter, "title");
  // The title has to match the chapter's own number: id 3 with "Capítulo 3" gets the translated
  // caption, but id 3 with "Capítulo 4" does not. Chapters whose id is text skip this test.
  if (chapter.is_object() && chapter.contains("id") && chapter["id"].is_number_integer()) {
    const int64_t id = chapter["id"].get<int64_t>();
    if (title == text::fill(NUMBERED_CHAPTER_TITLE, {id}))
      return text::fill(ui::tr("EDITOR_CAMPAIGN_CHAPTER_NUMBER"), {id});
  }
  return ui::tr(title);
}

Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold) {
  Label* label = parent.add_child(Toy::label(text, size, color, bold, true));
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  return label;
}

// The status of a refused request, and whether the copy can no longer be trusted.
std::pair<const char*, bool> failure_of(const std::string& code) {
  // The second value becomes _rebasing in request. A stale revision or a missing permission locks
  // the panel's editing controls, while the other refusals leave them usable so that the player
  // can correct the input and send again.
  if (code == "revision_conflict" || code == "campaign_revision_conflict" || code == "conflict")
    return {"EDITOR_CAMPAIGN_STALE", true};
  if (code == "invalid_map" || code == "invalid_campaign_map")
    return {"EDITOR_CAMPAIGN_BAD_DRAFT", false};
  if (code == "invalid_chapter") return {"EDITOR_CAMPAIGN_BAD_CHAPTER", false};
  if (code == "invalid_placements") return {"EDITOR_CAMPAIGN_BAD_LINKS", false};
  if (code == "unauthorized" || code == "forbidden" || code == "dev_master_required")
    return {"EDITOR_CAMPAIGN_FORBIDDEN", true};
  return {"EDITOR_CAMPAIGN_FAILED", false};
}

// A snapshot without a revision gives -1, which blocked treats as not synced. Revision 0 is a
// usable one.
int64_t revision_of(const Json& snapshot) { return json::get_int(snapshot, "revision", -1); }

}  // namespace

EditorCampaignPanel::EditorCampaignPanel(GameUiContext& context) : Control(NAME), _ctx(context) {}

EditorCampaignPanel::~EditorCampaignPanel() = default;

// ---------------------------------------------------------------- opening and closing

void EditorCampaignPanel::show_catalog(LoadSnapshot load_snapshot, Submit submit,
                                       const std::string& draft_name, const std::string& initial_id,
                                       Vec2 viewport_size) {
  // The order matters: fill_map_list needs both the snapshot and the pickers that build creates,
  // and the status and the sizes need their controls to exist. build adds a full set of children,
  // so this is meant for one call per panel.
  _load_snapshot = std::move(load_snapshot);
  _submit = std::move(submit);
  _draft_name = text::trim(draft_name);
  _snapshot = _load_snapshot ? _load_snapshot() : Json::object();
  if (!_snapshot.is_object()) _snapshot = Json::object();
  build();
  fill_map_list(initial_id);
  if (revision_of(_snapshot) < 0) set_status("EDITOR_CAMPAIGN_NOT_SYNCED");
  fit(viewport_size);
  if (Button* close = _close.get()) close->grab_focus();
}

void EditorCampaignPanel::close_panel() {
  // queue_free removes the node later, so _closed marks the panel as finished at once. Replies and
  // presses that still arrive in the meantime test it and do nothing, and a second close returns
  // here.
  if (_closed) return;
  _closed = true;
  hide();
  queue_free();
}

void EditorCampaignPanel::input(const InputEvent& event) {
  if (_closed || !is_action_pressed(event, UiAction::CANCEL)) return;
  // Cancel steps back one layer at a time: with the publish question open it closes just that, and
  // the next press closes the panel.
  if (confirming()) {
    close_confirmation();
  } else {
    close_panel();
  }
  // Marked as handled so that the same press does not also act on the screen underneath.
  if (SceneTree* tree = this->tree()) tree->set_input_as_handled();
}

void EditorCampaignPanel::fit(Vec2 viewport) {
  // A viewport of 390 by 844 gives a width of 362 and a body height of 520, because 629 is over
  // the limit. At 320 by 480 they are 292 and 265. The lower limits keep the panel usable in a
  // very small window.
  const float width = std::clamp(viewport.x - 28, 224.0f, 520.0f);
  const float body = std::clamp(viewport.y - 215, 116.0f, 520.0f);
  if (PanelContainer* p = _panel.get()) p->set_custom_minimum_size(Vec2(width, 0));
  if (ScrollContainer* s = _body.get()) s->set_custom_minimum_size(Vec2(0, body));
  if (Control* c = _confirmation.get()) {
    // The card is found by the name save_links gives it, so both places must use the same text.
    // The width rule is also the same there; 390 gives 346.
    if (auto* card = dynamic_cast<Control*>(c->find_child("CampaignPublishCheckCard")))
      card->set_custom_minimum_size(Vec2(std::clamp(viewport.x - 44, 210.0f, 375.0f), 0));
  }
}

// ---------------------------------------------------------------- building

void EditorCampaignPanel::build() {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
  auto* shade = make_child<ColorRect>(SHADE, "CampaignOrganizerShade");
  shade->set_anchors_preset(LayoutPreset::FULL_RECT);
  shade->set_mouse_filter(MouseFilter::STOP);
  auto* center = make_child<CenterContainer>("CampaignOrganizerCenter");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The centring container covers the whole screen, so it lets presses through to the shade, which
  // stops them from reaching the game.
  center->set_mouse_filter(MouseFilter::IGNORE);
  auto* panel = center->make_child<PanelContainer>("CampaignOrganizerPanel");
  panel->add_theme_stylebox_override("panel", Toy::card_box(26, 16));
  _panel = NodeRef<PanelContainer>(panel);
  auto* column = panel->make_child<VBoxContainer>("CampaignOrganizerColumn");
  column->add_theme_constant_override("separation", 8);

  auto* head = column->make_child<HBoxContainer>("CampaignOrganizerHead");
  head->add_theme_constant_override("separation", 8);
  Label* title = add_label(*head, "EDITOR_CAMPAIGN_ORGANIZE", Toy::T_HEADING, Toy::INK, true);
  title->set_v_size_flags(SIZE_SHRINK_CENTER);
  Button* close = _ctx._toy_button(
      *head, "\u00d7", "soft", [this] { close_panel(); }, 20, 44, 12);
  close->set_name("CampaignOrganizerClose");
  // The cross is a sign and not a translation key. Since it says nothing to a screen reader, the
  // button gets a spoken name of its own.
  close->set_auto_translate(false);
  close->set_accessibility_name("Fechar");
  close->set_tooltip_text("Fechar");
  close->set_custom_minimum_size(Vec2(44, 44));
  _close = NodeRef<Button>(close);

  // Only the fields go into the scrolling body. The heading, the save button and the status are
  // children of the outer column and stay in view however far the fields are scrolled.
  auto* scroll = column->add_child(_ctx._touch_scroll());
  scroll->set_name("CampaignOrganizerBody");
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_h_size_flags(SIZE_EXPAND_FILL);
  _body = NodeRef<ScrollContainer>(scroll);
  // Room on the right for the scroll bar.
  auto* pad = scroll->make_child<MarginContainer>("CampaignOrganizerPad");
  pad->set_margins(0, 0, 12, 0);
  pad->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* body = pad->make_child<VBoxContainer>("CampaignOrganizerFields");
  body->set_h_size_flags(SIZE_EXPAND_FILL);
  body->add_theme_constant_override("separation", 8);

  add_label(*body, "EDITOR_CAMPAIGN_INTRO", Toy::T_CAPTION, Toy::INK_SOFT, false);
  add_label(*body, "EDITOR_CAMPAIGN_CHAPTERS", Toy::T_LABEL, Toy::INK, true);
  Button* toggle = _ctx._toy_button(
      *body, "EDITOR_CAMPAIGN_CREATE_CHAPTER", "soft", [this] { toggle_chapter_form(); }, 14, 44,
      12);
  toggle->set_name("CampaignChapterToggle");
  toggle->set_h_size_flags(SIZE_EXPAND_FILL);
  _toggle = NodeRef<Button>(toggle);
  auto* form = body->make_child<VBoxContainer>("CampaignChapterForm");
  form->add_theme_constant_override("separation", 6);
  form->set_h_size_flags(SIZE_EXPAND_FILL);
  form->hide();
  _form = NodeRef<Control>(form);
  auto* name = form->make_child<LineEdit>("CampaignChapterName");
  name->set_placeholder("EDITOR_CAMPAIGN_CHAPTER_NAME");
  name->set_max_length(MAX_CHAPTER_NAME);
  name->set_custom_minimum_size(Vec2(120, 44));
  name->set_h_size_flags(SIZE_EXPAND_FILL);
  // The create button depends on whether the trimmed name is empty, so each change of the text
  // recomputes the controls.
  name->text_changed.connect_forever([this](const std::string&) { update_controls(); });
  // Submitting from the keyboard does not go through the button, which is why create_chapter
  // checks the button's disabled state itself.
  name->text_submitted.connect_forever([this](const std::string&) { create_chapter(); });
  _name = NodeRef<LineEdit>(name);
  Button* create = _ctx._toy_button(
      *form, "EDITOR_CAMPAIGN_CREATE_CHAPTER", "secondary", [this] { create_chapter(); }, 14, 44,
      12);
  create->set_name("CampaignCreateChapter");
  create->set_h_size_flags(SIZE_EXPAND_FILL);
  _create = NodeRef<Button>(create);

  add_label(*body, "EDITOR_CAMPAIGN_DESTINATIONS", Toy::T_LABEL, Toy::INK, true);
  auto* target = body->make_child<EditorPicker>("CampaignMapTarget");
  // The items are either translated before they are added or are names written by an author.
  // Automatic translation would run over them again and could replace a map name that happens to
  // equal a key.
  target->set_auto_translate(false);
  target->menu()->set_auto_translate(false);
  target->set_accessibility_name("EDITOR_CAMPAIGN_MAP_TARGET");
  target->set_h_size_flags(SIZE_EXPAND_FILL);
  target->item_selected.connect_forever([this](int index) { choose_target(index); });
  _target_picker = NodeRef<EditorPicker>(target);
  Label* summary = add_label(*body, "", Toy::T_CAPTION, Toy::INK_SOFT, false);
  summary->set_name("CampaignTargetSummary");
  summary->set_auto_translate(false);
  _summary = NodeRef<Label>(summary);

  // _rows[i] belongs to MODES[i], and load_links, create_chapter and chosen_links rely on that
  // pairing. load_links also uses arrays of three, so a longer MODES needs those enlarged too.
  for (size_t i = 0; i < MODES.size(); ++i) {
    const Mode& mode = MODES[i];
    auto* include =
        body->make_child<ToggleSwitch>(mode.label, std::string("CampaignInclude_") + mode.id);
    Toy::style_toggle(*include, 44, 15);
    // A player's change plays the click and enables or disables the chapter picker beside it. Code
    // that fills the rows sets the switches without a signal to avoid both.
    include->toggled.connect_forever([this](bool) {
      _ctx._play_ui_click();
      update_controls();
    });
    auto* chapter = body->make_child<EditorPicker>(std::string("CampaignChapter_") + mode.id);
    chapter->set_auto_translate(false);
    chapter->menu()->set_auto_translate(false);
    chapter->set_h_size_flags(SIZE_EXPAND_FILL);
    chapter->set_accessibility_name(
        text::fill(ui::tr("EDITOR_CAMPAIGN_CHAPTER_FOR"), {ui::tr(mode.label)}));
    _rows[i].include = NodeRef<ToggleSwitch>(include);
    _rows[i].chapter = NodeRef<EditorPicker>(chapter);
  }

  Button* save = _ctx._toy_button(
      *column, "EDITOR_CAMPAIGN_SAVE_LINKS", "primary", [this] { save_links(); }, 14, 44, 12);
  save->set_name("CampaignSavePlacements");
  save->set_h_size_flags(SIZE_EXPAND_FILL);
  _save = NodeRef<Button>(save);
  // Unlike the summary, this label keeps automatic translation, because set_status hands it keys
  // and not finished text.
  Label* status = add_label(*column, "", Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true);
  status->set_name("CampaignOrganizerStatus");
  _status = NodeRef<Label>(status);
}

// ---------------------------------------------------------------- the map list and its links

void EditorCampaignPanel::fill_map_list(const std::string& wanted) {
  EditorPicker* picker = _target_picker.get();
  _target_ids.clear();
  // _target_ids runs parallel to the picker's items, with the empty id at position 0 standing for
  // the new draft.
  _target_ids.push_back("");
  if (picker) picker->clear_items();
  if (picker) picker->add_item_with_id(ui::tr("EDITOR_CAMPAIGN_NEW_DRAFT"), 0);
  int chosen = 0;
  for (const Json& map : json::get_array(_snapshot, "maps")) {
    std::string id = json::get_text(map, "id");
    // Maps without an id are left out of both lists. Ids "m1", "" and "m2" give positions 1 for
    // "m1" and 2 for "m2", which is why the index comes from the size of _target_ids and not from
    // a loop count.
    if (id.empty()) continue;
    std::string name = json::get_text(map, "name");
    _target_ids.push_back(id);
    const int index = static_cast<int>(_target_ids.size()) - 1;
    if (picker) picker->add_item_with_id(name.empty() ? id : name, index);
    if (!wanted.empty() && id == wanted) chosen = index;
  }
  // A wanted id that is empty or not in the snapshot leaves position 0, the new draft, selected.
  if (picker) picker->select(chosen);
  _target = _target_ids[static_cast<size_t>(chosen)];
  load_links();
}

void EditorCampaignPanel::choose_target(int index) {
  // The target must not change while a request is under way, since the reply handler may fall back
  // on _target to decide which map to show.
  if (blocked() || index < 0 || index >= static_cast<int>(_target_ids.size())) return;
  _target = _target_ids[static_cast<size_t>(index)];
  load_links();
}

void EditorCampaignPanel::load_links() {
  // Chapter ids are the server's values (numbers or texts); null for none.
  std::array<Json, 3> chosen;
  std::array<bool, 3> on{};
  if (_target.empty()) {
    // A new draft has no placements yet, so it starts with the first mode switched on and no
    // chapter chosen.
    on[0] = true;
  } else {
    for (const Json& placement : json::get_array(_snapshot, "placements")) {
      // A map may have one placement per mode, so the search goes on after a match. If a mode
      // appears twice for the map, the later placement counts.
      if (json::get_text(placement, "map_id") != _target) continue;
      for (size_t i = 0; i < MODES.size(); ++i) {
        if (json::get_text(placement, "mode") == MODES[i].id) {
          on[i] = true;
          chosen[i] = placement.contains("chapter_id") ? placement["chapter_id"] : Json();
        }
      }
    }
  }
  const Json& chapters = json::get_array(_snapshot, "chapters");
  for (size_t i = 0; i < MODES.size(); ++i) {
    EditorPicker* picker = _rows[i].chapter.get();
    if (picker) {
      picker->clear_items();
      // The prompt takes position 0 with id -1, so the chapter at index c has id c but position c
      // + 1. Index 1 is therefore selected as position 2, while selected_id later returns 1.
      picker->add_item_with_id(ui::tr("EDITOR_CAMPAIGN_PICK_CHAPTER"), -1);
      int selected = 0;
      for (size_t c = 0; c < chapters.size(); ++c) {
        picker->add_item_with_id(chapter_caption(chapters[c]), static_cast<int>(c));
        // Ids are compared as JSON values, so the number 3 does not match the text "3". A
        // placement whose chapter is no longer listed leaves the prompt selected.
        if (!chosen[i].is_null() && chapters[c].is_object() && chapters[c].contains("id") &&
            chapters[c]["id"] == chosen[i])
          selected = static_cast<int>(c) + 1;
      }
      picker->select(selected);
    }
    // Set without a signal: otherwise filling the rows would play clicks and update the controls
    // while later rows still hold the previous map's values. One update_controls at the end covers
    // all rows.
    if (ToggleSwitch* include = _rows[i].include.get()) include->set_pressed_no_signal(on[i]);
  }
  if (Label* summary = _summary.get()) {
    summary->set_text(_target.empty()
                          ? text::fill(ui::tr("EDITOR_CAMPAIGN_DRAFT_INFO"), {_draft_name})
                          : ui::tr("EDITOR_CAMPAIGN_LINKS_INFO"));
  }
  if (Button* save = _save.get())
    save->set_text(_target.empty() ? "EDITOR_CAMPAIGN_PUBLISH_DRAFT"
                                   : "EDITOR_CAMPAIGN_SAVE_LINKS");
  update_controls();
}

// ---------------------------------------------------------------- the control rule

bool EditorCampaignPanel::blocked() const {
  // Three states stop editing: a request is under way, the local copy is out of step with the
  // server, or no revision has been synced.
  return _busy || _rebasing || revision_of(_snapshot) < 0;
}

// Works everything out from the current state, so it can be called repeatedly and in any order.
// Code that changes _busy, _rebasing, the snapshot or a switch has to call it afterwards, or the
// controls keep their old state.
void EditorCampaignPanel::update_controls() {
  const bool stop = blocked();
  const std::string name = _name ? text::trim(_name->text()) : std::string();
  if (Button* create = _create.get()) create->set_disabled(stop || name.empty());
  if (LineEdit* field = _name.get()) field->set_editable(!stop);
  if (EditorPicker* target = _target_picker.get()) target->set_disabled(stop);
  const bool has_chapters = !json::get_array(_snapshot, "chapters").empty();
  // Saving needs at least one chapter to link to. Incomplete choices do not disable the button;
  // save_links answers them with a status telling the player to pick destinations.
  if (Button* save = _save.get()) save->set_disabled(stop || !has_chapters);
  for (const ModeRow& row : _rows) {
    ToggleSwitch* include = row.include.get();
    if (include) include->set_disabled(stop);
    if (EditorPicker* chapter = row.chapter.get())
      chapter->set_disabled(stop || !include || !include->button_pressed());
  }
}

void EditorCampaignPanel::set_status(const std::string& key) {
  _status_key = key;
  if (Label* status = _status.get()) status->set_text(key);
}

void EditorCampaignPanel::toggle_chapter_form() {
  Control* form = _form.get();
  if (!form) return;
  form->set_visible(!form->is_visible());
  if (form->is_visible()) {
    if (LineEdit* name = _name.get()) name->grab_focus();
  }
}

// ---------------------------------------------------------------- requests

void EditorCampaignPanel::request(const std::string& action, const Json& fields,
                                  std::function<void(bool, Json)> then) {
  // Set before sending, because the reply can come within this very call, as it does below when
  // there is no submit function. Setting it afterwards would leave the panel busy for good.
  _busy = true;
  update_controls();
  set_status("EDITOR_CAMPAIGN_SENDING");
  std::weak_ptr<int> alive = _alive;
  Reply done = [this, alive, then = std::move(then)](const Json& reply) {
    // The reply may arrive after the panel is destroyed, so the weak pointer is tested first;
    // reading _closed before it would touch freed memory.
    if (alive.expired() || _closed) return;
    _busy = false;
    bool ok = json::get_bool(reply, "ok");
    if (ok) {
      // A successful reply does not contain the new catalogue, so the snapshot is loaded again and
      // must have reached the reply's revision. With 8 in the reply and 7 in the snapshot, the
      // change is stored on the server but editing stops here. A reply without a revision counts
      // as 0.
      Json fresh = _load_snapshot ? _load_snapshot() : Json::object();
      if (!fresh.is_object()) fresh = Json::object();
      // The sync has not brought the change back yet: the copy cannot be built on.
      if (revision_of(fresh) < json::get_int(reply, "revision", 0)) {
        _rebasing = true;
        set_status("EDITOR_CAMPAIGN_SYNC_PENDING");
        // The continuation is told false, so it neither refills the lists from the old snapshot
        // nor replaces the pending status with a success message.
        ok = false;
      } else {
        _snapshot = std::move(fresh);
      }
    } else {
      auto [key, rebase] = failure_of(json::get_text(reply, "error"));
      if (rebase) _rebasing = true;
      set_status(key);
    }
    // Runs before the continuation, which may then refill the lists and set its own status over
    // the one from here.
    update_controls();
    if (then) then(ok, reply);
  };
  if (!_submit) {
    done(Json{{"ok", false}, {"error", "offline"}});
    return;
  }
  // Called through a local copy, so the function being run stays alive even if a reply arriving
  // during the call replaces or destroys the member.
  Submit submit = _submit;
  submit(action, _target, revision_of(_snapshot), fields, std::move(done));
}

void EditorCampaignPanel::create_chapter() {
  Button* create = _create.get();
  if (_closed || !create || create->disabled() || blocked()) return;
  const std::string name = _name ? text::trim(_name->text()) : std::string();
  if (name.empty()) return;
  // The choices for the modes are remembered by chapter id and not by list position, because the
  // reloaded list contains a new chapter and positions may shift. Rows without a chapter remember
  // null.
  std::vector<std::pair<bool, Json>> choices;
  const Json& chapters = json::get_array(_snapshot, "chapters");
  for (const ModeRow& row : _rows) {
    EditorPicker* picker = row.chapter.get();
    int id = picker ? picker->selected_id() : -1;
    Json chapter = id >= 0 && static_cast<size_t>(id) < chapters.size()
                       ? chapters[static_cast<size_t>(id)].value("id", Json())
                       : Json();
    choices.emplace_back(row.include && row.include->button_pressed(), chapter);
  }
  const std::string target = _target;
  request("chapter", Json{{"title", name}}, [this, choices, target](bool ok, const Json&) {
    if (!ok) return;
    if (LineEdit* field = _name.get()) field->set_text("");
    // Refilling resets the rows to the stored placements and would lose switches the player has
    // set but not saved. restore_choices therefore follows it, and the status comes last.
    fill_map_list(target);
    restore_choices(choices);
    set_status("EDITOR_CAMPAIGN_CHAPTER_CREATED");
  });
}

void EditorCampaignPanel::restore_choices(const std::vector<std::pair<bool, Json>>& choices) {
  const Json& chapters = json::get_array(_snapshot, "chapters");
  for (size_t i = 0; i < _rows.size() && i < choices.size(); ++i) {
    if (ToggleSwitch* include = _rows[i].include.get())
      include->set_pressed_no_signal(choices[i].first);
    EditorPicker* picker = _rows[i].chapter.get();
    if (!picker) continue;
    // A remembered chapter that is no longer in the list falls back to the prompt, so the player
    // has to choose again before saving.
    int selected = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
      if (!choices[i].second.is_null() && chapters[c].is_object() &&
          chapters[c].value("id", Json()) == choices[i].second)
        selected = static_cast<int>(c) + 1;
    }
    picker->select(selected);
  }
  update_controls();
}

// complete turns false when a mode is switched on without a chapter, or when no mode is on at all.
// With two modes on and one chapter chosen, one link is returned with complete false, and
// save_links then sends nothing.
Json EditorCampaignPanel::chosen_links(bool& complete) const {
  complete = true;
  Json links = Json::array();
  const Json& chapters = json::get_array(_snapshot, "chapters");
  for (size_t i = 0; i < MODES.size(); ++i) {
    const ToggleSwitch* include = _rows[i].include.get();
    if (!include || !include->button_pressed()) continue;
    const EditorPicker* picker = _rows[i].chapter.get();
    int id = picker ? picker->selected_id() : -1;
    if (id < 0 || static_cast<size_t>(id) >= chapters.size()) {
      complete = false;
      continue;
    }
    links.push_back(Json{{"mode", MODES[i].id},
                         {"chapter_id", chapters[static_cast<size_t>(id)].value("id", Json())}});
  }
  if (links.empty()) complete = false;
  return links;
}

void EditorCampaignPanel::save_links() {
  Button* save = _save.get();
  if (_closed || !save || save->disabled() || blocked()) return;
  bool complete = false;
  Json links = chosen_links(complete);
  if (!complete) {
    set_status("EDITOR_CAMPAIGN_PICK_DESTINATIONS");
    return;
  }
  if (!_target.empty()) {
    commit_links(links);
    return;
  }
  // A question already on screen is kept; a second layer would replace the reference to the first
  // and leave it without a way to be closed.
  if (confirming()) return;
  // A new campaign map: ask first, over the panel.
  auto* layer = make_child<ColorRect>(SHADE, "CampaignPublishCheck");
  layer->set_anchors_preset(LayoutPreset::FULL_RECT);
  layer->set_mouse_filter(MouseFilter::STOP);
  auto* center = layer->make_child<CenterContainer>("CampaignPublishCheckCenter");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* card = center->make_child<PanelContainer>("CampaignPublishCheckCard");
  card->add_theme_stylebox_override("panel", Toy::card_box(22, 16));
  auto* column = card->make_child<VBoxContainer>("CampaignPublishCheckColumn");
  column->add_theme_constant_override("separation", 10);
  Label* question = add_label(*column, "", Toy::T_BODY, Toy::INK, false);
  question->set_auto_translate(false);
  question->set_text(text::fill(ui::tr("EDITOR_CAMPAIGN_NEW_CONFIRM"), {_draft_name}));
  Button* publish = _ctx._toy_button(
      *column, "EDITOR_CAMPAIGN_PUBLISH_DRAFT", "primary",
      [this, links] {
        close_confirmation();
        commit_links(links);
      },
      14, 44, 12);
  publish->set_name("CampaignConfirmNewMap");
  publish->set_h_size_flags(SIZE_EXPAND_FILL);
  Button* cancel = _ctx._toy_button(
      *column, "Cancelar", "soft", [this] { close_confirmation(); }, 14, 44, 12);
  cancel->set_name("CampaignCancelNewMap");
  cancel->set_h_size_flags(SIZE_EXPAND_FILL);
  _confirmation = NodeRef<Control>(layer);
  // fit sizes the card only when it is called for a viewport, so a newly built card needs its
  // width here.
  card->set_custom_minimum_size(
      Vec2(std::clamp(_ctx._layout_viewport_size().x - 44, 210.0f, 375.0f), 0));
  // Focus starts on cancelling, so a confirming key pressed again out of habit does not publish
  // the map.
  cancel->grab_focus();
}

void EditorCampaignPanel::close_confirmation() {
  Control* layer = _confirmation.get();
  // The reference is cleared first, so fit no longer reaches a layer that is on its way out.
  // Deletion is queued because this can run inside the press of one of the layer's own buttons.
  _confirmation.reset();
  if (!layer) return;
  layer->hide();
  layer->queue_free();
}

void EditorCampaignPanel::commit_links(const Json& links) {
  // Checked again because this is also reached from the publish question, which may have stood
  // open for some time after save_links made its checks.
  if (_busy || blocked()) return;
  request("placements", Json{{"placements", links}}, [this](bool ok, const Json& reply) {
    if (!ok) return;
    // request has already stored the new snapshot, so a map just published can be found by the id
    // in the reply and becomes the selected target. Without an id in the reply the current target
    // stays selected.
    fill_map_list(json::get_text(reply, "map_id", _target));
    set_status("EDITOR_CAMPAIGN_SAVED");
  });
}

}  // namespace velmor
