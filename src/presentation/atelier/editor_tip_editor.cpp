// The phase-tip overlay: the card list and its toolbar, the shown card's piece and texts, the
// apply and the tips-only publication, and the chooser of teachable pieces.
#include "presentation/atelier/editor_tip_editor.h"

#include <algorithm>

#include "domain/editor_traffic.h"
#include "domain/phase_tips.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/text_edit.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_picker.h"
#include "presentation/atelier/editor_sheets.h"
#include "presentation/atelier/editor_vocabulary.h"
#include "presentation/menu/phase_tip_reader.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

Label* add_label(Control& parent, const std::string& text, float size, Color color, bool bold) {
  Label* label = parent.add_child(Toy::label(text, size, color, bold, true));
  label->set_h_size_flags(SIZE_EXPAND_FILL);
  return label;
}

std::string item_text(const Json& card, size_t index, bool typed) {
  std::string title = json::get_text(card, "title");
  // An untitled card is listed as "3. Nova dica", but while its title is being typed an emptied
  // one shows as "3. " with nothing after it.
  if (!typed && title.empty()) title = ui::tr("Nova dica");
  return text::fill(ui::tr("%d. %s"), {static_cast<int64_t>(index + 1), title});
}

}  // namespace

EditorTipEditor::EditorTipEditor(GameUiContext& context, EditorSheets& sheets, Hooks hooks)
    : _ctx(context), _sheets(sheets), _hooks(std::move(hooks)) {}

// Compares with each piece the chooser offers, so a card can still hold an asset that fails this
// test.
bool EditorTipEditor::_is_teachable_asset(const std::string& asset) {
  for (const auto& group : PhaseTipReader::TEACHABLE_GROUPS()) {
    for (std::string_view id : group.pieces) {
      if (id == asset) return true;
    }
  }
  return false;
}

// Tries the tool vocabulary first, then the traffic labels, and falls back to the raw id, so an
// unknown piece still shows something.
std::string EditorTipEditor::shown_name(const std::string& asset) {
  std::string_view label = EditorVocabulary::tool_label(asset);
  if (!label.empty()) return ui::tr(std::string(label));
  if (asset.rfind("traffic:", 0) == 0) {
    // 8 is the length of "traffic:"; the rest is the kind looked up in the labels.
    std::string kind = asset.substr(8);
    for (const auto& [id, key] : EditorTraffic::LABELS) {
      if (id == kind) return ui::tr(std::string(key));
    }
  }
  return asset;
}

void EditorTipEditor::_open_tip_editor() {
  // Each opening starts from the map's own cards, so edits that were never applied are gone.
  const Json& map = _hooks.map ? _hooks.map() : Json::object();
  _draw_tip_editor(PhaseTips::cards(map), 0);
}

// Rebuilds the whole sheet from the given cards. Adding, moving, removing or picking a card
// changes _working and calls this again, so _working and _selection carry the state from one
// drawing to the next while the widgets are replaced.
void EditorTipEditor::_draw_tip_editor(const Json& working_list, int selection) {
  // The handlers pass _working itself; the ternary makes a copy first, so assigning it back loses
  // nothing. Anything but an array becomes an empty list.
  _working = working_list.is_array() ? working_list : Json::array();
  const int count = static_cast<int>(_working.size());
  // Brings a stale selection back into range, which the remove button relies on. An empty list
  // uses 0, and the handlers still check the bounds before they index.
  _selection = count == 0 ? 0 : std::clamp(selection, 0, count - 1);
  const bool offered = _hooks.publish_offered && _hooks.publish_offered();
  const bool mobile = _ctx._is_mobile_layout();

  // The sheet of the previous drawing closes here, and its widgets with it. Handlers therefore
  // work on members and on checked references, not on bare widget pointers.
  VBoxContainer* column = _sheets.open_sheet();
  if (!column) return;
  column->set_name("PhaseTipEditor");
  Label* heading = add_label(*column, "Dicas da fase", Toy::T_HEADING, Toy::INK, true);
  heading->set_name("PhaseTipEditorHeading");
  if (offered) {
    add_label(*column, "O rascunho é local. Publique as dicas para que outras contas as vejam.",
              Toy::T_CAPTION, Toy::INK_SOFT, false);
  }

  // Toolbar: the card list and its buttons.
  // On a narrow sheet the list takes a row of its own above its buttons.
  const bool narrow = _ctx._layout_viewport_size().x < 520;
  // On a wide sheet this becomes the toolbar row, shared by the list and the buttons; on a narrow
  // one it stays the column, and the toolbar is made after the list.
  Control* list_row = column;
  if (!narrow) {
    list_row = column->make_child<HBoxContainer>("PhaseTipToolbar");
    list_row->add_theme_constant_override("separation", 6);
    list_row->set_h_size_flags(SIZE_EXPAND_FILL);
  }
  auto* list = list_row->make_child<EditorPicker>("PhaseTipList");
  // The items hold card titles and text that is already translated, so they must not be translated
  // again.
  list->set_auto_translate(false);
  list->menu()->set_auto_translate(false);
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  for (int i = 0; i < count; ++i)
    list->add_item_with_id(item_text(_working[static_cast<size_t>(i)], i, false), i);
  // A placeholder keeps the disabled list from being blank; its id -1 matches no card.
  if (count == 0) list->add_item_with_id(ui::tr("Nenhuma dica"), -1);
  list->select(_selection);
  list->set_disabled(count == 0);
  // Connected after select(), so the first choice cannot set off another drawing. Text typed so
  // far is already in _working and survives the switch.
  list->item_selected.connect_forever([this](int index) { _draw_tip_editor(_working, index); });
  NodeRef<EditorPicker> list_ref(list);
  // The cast holds because in the wide case list_row is the HBoxContainer made above.
  auto* bar = narrow ? column->make_child<HBoxContainer>("PhaseTipToolbar")
                     : static_cast<HBoxContainer*>(list_row);
  bar->add_theme_constant_override("separation", 6);
  bar->set_h_size_flags(SIZE_EXPAND_FILL);
  // This helper captures by reference and is called only during the drawing. The actions handed to
  // it run later, so they capture `this` alone.
  auto tool = [&](const char* caption, const char* name, std::function<void()> act) {
    Button* b = _ctx._toy_button(*bar, caption, "soft", std::move(act), 17, 44, 10);
    b->set_name(name);
    b->set_auto_translate(false);
    b->set_custom_minimum_size(Vec2(44, 44));
    if (narrow) b->set_h_size_flags(SIZE_EXPAND_FILL);
    return b;
  };
  Button* add = tool("+", "PhaseTipAdd", [this] {
    // The limit is tested again at the press and not only through the disabled state below.
    if (_working.size() >= PhaseTips::MAX_TIPS) return;
    _working.push_back(
        Json{{"id", PhaseTips::new_id()}, {"asset", "pickup:fuel"}, {"title", ""}, {"text", ""}});
    // The new card goes to the end and is selected at once: with three cards before, it gets index
    // 3.
    _draw_tip_editor(_working, static_cast<int>(_working.size()) - 1);
  });
  add->set_tooltip_text("Adicionar dica");
  add->set_accessibility_name("Adicionar dica");
  add->set_disabled(_working.size() >= PhaseTips::MAX_TIPS);
  if (count > 0) {
    tool("\u2191", "PhaseTipUp", [this] {
      if (_selection <= 0 || _selection >= static_cast<int>(_working.size())) return;
      std::swap(_working[static_cast<size_t>(_selection)],
                _working[static_cast<size_t>(_selection - 1)]);
      // The selection moves with the card, so repeated presses carry the same card further up.
      _draw_tip_editor(_working, _selection - 1);
    })->set_disabled(_selection == 0);
    tool("\u2193", "PhaseTipDown", [this] {
      if (_selection + 1 >= static_cast<int>(_working.size())) return;
      std::swap(_working[static_cast<size_t>(_selection)],
                _working[static_cast<size_t>(_selection + 1)]);
      _draw_tip_editor(_working, _selection + 1);
    })->set_disabled(_selection + 1 >= count);
    Button* remove = tool("\u00d7", "PhaseTipRemove", [this] {
      if (_selection < 0 || _selection >= static_cast<int>(_working.size())) return;
      _working.erase(static_cast<size_t>(_selection));
      // The index is passed on unchanged, so the next card takes the removed one's place. After
      // removing the last of three, index 2 is clamped to 1.
      _draw_tip_editor(_working, _selection);
    });
    remove->set_tooltip_text("Remover dica");
    remove->set_accessibility_name("Remover dica");
  }

  // The shown card.
  TouchScroll* area = column->add_child(_ctx._touch_scroll());
  area->set_name("PhaseTipEditorScroll");
  area->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  area->set_v_size_flags(SIZE_EXPAND_FILL);
  area->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* body = area->make_child<VBoxContainer>("PhaseTipEditorBody");
  body->set_h_size_flags(SIZE_EXPAND_FILL);
  body->add_theme_constant_override("separation", 8);
  // The note sits in the column, outside the scroll area, so it stays in view however far the card
  // is scrolled.
  Label* note = add_label(*column, "", Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true);
  note->set_name("PhaseTipNote");
  NodeRef<Label> note_ref(note);

  if (count == 0) {
    Label* empty = add_label(*body, "Adicione uma dica para explicar um item ou tile.", Toy::T_BODY,
                             Toy::INK_SOFT, false);
    empty->set_name("PhaseTipEmptyMessage");
  } else {
    // Valid only during this drawing: a later change of _working could leave the reference
    // dangling, so the handlers look the card up by _selection.
    const Json& card = _working[static_cast<size_t>(_selection)];
    const std::string asset = json::get_text(card, "asset");
    BoxContainer* content = _sheets.content_row(*body);
    auto* asset_column = content->make_child<VBoxContainer>("PhaseTipAssetColumn");
    asset_column->set_h_size_flags(SIZE_EXPAND_FILL);
    asset_column->set_stretch_ratio(1);
    _ctx._toy_button(
            *asset_column, "Escolher item ou mecânica", "secondary",
            [this] { _choose_phase_tip_asset(_working, _selection); }, mobile ? 14 : 15, 44, 10)
        ->set_name("PhaseTipAsset");
    Label* name = add_label(*asset_column, shown_name(asset), Toy::T_LABEL, Toy::INK, true);
    name->set_name("PhaseTipAssetName");
    name->set_auto_translate(false);
    asset_column->add_child(_sheets.asset_card(asset));
    // A piece the chooser no longer offers is kept and merely pointed out; the message does not
    // stop the card from being applied.
    if (!_is_teachable_asset(asset))
      note->set_text("Dica antiga com peça fora do seletor. Você pode escolher outra.");

    auto* fields = content->make_child<VBoxContainer>("PhaseTipFields");
    fields->set_h_size_flags(SIZE_EXPAND_FILL);
    fields->set_stretch_ratio(2);
    fields->add_theme_constant_override("separation", 8);
    auto* title = fields->make_child<LineEdit>("PhaseTipTitle");
    title->set_placeholder("Título da dica");
    title->set_accessibility_name("Título da dica");
    title->set_max_length(static_cast<int>(PhaseTips::MAX_TITLE));
    title->set_custom_minimum_size(Vec2(120, 44));
    title->set_h_size_flags(SIZE_EXPAND_FILL);
    // The text is set before the handler is connected, so filling the field does not count as
    // typing.
    title->set_text(json::get_text(card, "title"));
    title->text_changed.connect_forever([this, list_ref](const std::string& typed) {
      if (_selection < 0 || _selection >= static_cast<int>(_working.size())) return;
      Json& shown = _working[static_cast<size_t>(_selection)];
      // Every keystroke goes straight into _working, so no separate step has to collect the
      // fields. Only the list item is refreshed, because a full redraw would replace the field
      // being typed in.
      shown["title"] = typed;
      if (EditorPicker* l = list_ref.get())
        l->set_item_text(_selection, item_text(shown, static_cast<size_t>(_selection), true));
    });
    auto* text = fields->make_child<TextEdit>("PhaseTipBody");
    text->set_placeholder("Explique o que esta peça faz.");
    text->set_accessibility_name("Explique o que esta peça faz.");
    text->set_wrap(true);
    text->set_custom_minimum_size(Vec2(120, 150));
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    text->set_text(json::get_text(card, "text"));
    // The list shows titles only, so a change of the body text needs no refresh there.
    text->text_changed.connect_forever([this](const std::string& typed) {
      if (_selection < 0 || _selection >= static_cast<int>(_working.size())) return;
      _working[static_cast<size_t>(_selection)]["text"] = typed;
    });
  }

  // The actions.
  auto* actions = column->make_child<HBoxContainer>("PhaseTipActions");
  actions->add_theme_constant_override("separation", 8);
  actions->set_h_size_flags(SIZE_EXPAND_FILL);
  const float font = mobile ? 14 : 15;
  // Cancelling only closes the sheet: the edits live in _working and have not been written to the
  // map.
  Button* cancel = _ctx._toy_button(
      *actions, "Cancelar", "soft", [this] { _sheets.close_sheet(); }, font, 44, 10);
  cancel->set_name("PhaseTipCancel");
  cancel->set_h_size_flags(SIZE_EXPAND_FILL);
  // Gives up the primary look when publishing is offered, so the sheet has a single primary
  // button.
  Button* apply = _ctx._toy_button(
      *actions, "Aplicar dicas", offered ? "soft" : "primary",
      [this, note_ref] { _apply_tip_draft(_working, note_ref.get()); }, font, 44, 10);
  apply->set_name("PhaseTipApply");
  apply->set_h_size_flags(SIZE_EXPAND_FILL);
  if (offered) {
    Button* publish = _ctx._toy_button(
        *column, "Publicar dicas na campanha", "primary",
        [this, note_ref] {
          // The offer and the pending state may have changed since the sheet was drawn, so both
          // are asked again.
          if (!_hooks.publish_offered || !_hooks.publish_offered()) return;
          if (_hooks.publish_pending && _hooks.publish_pending()) return;
          // The cards are written to the draft before the confirmation is requested. If they are
          // not valid, the sheet stays open with the note and nothing is asked.
          if (!_apply_tip_draft(_working, note_ref.get())) return;
          if (_hooks.confirm_tips_publication) _hooks.confirm_tips_publication();
        },
        font, 44, 10);
    publish->set_name("PublishCampaignTips");
    publish->set_h_size_flags(SIZE_EXPAND_FILL);
    publish->set_disabled(_hooks.publish_pending && _hooks.publish_pending());
  }
}

// Takes all the cards or none: one invalid list leaves both the draft and the sheet as they were.
// The result tells the publish button whether to go on.
bool EditorTipEditor::_apply_tip_draft(const Json& working_list, Label* note) {
  if (!PhaseTips::valid(working_list)) {
    if (note) {
      // The text below is translated and filled already, so the label must not translate it again.
      note->set_auto_translate(false);
      note->set_text(
          text::fill(ui::tr("Preencha o título e o texto de cada dica. Limite: %d caracteres no "
                            "texto."),
                     {static_cast<int64_t>(PhaseTips::MAX_TEXT)}));
    }
    return false;
  }
  // The callback gets a separate copy, since `working_list` is _working itself when the sheet's
  // buttons call this.
  Json copy = working_list;
  if (_hooks.write_cards) _hooks.write_cards(copy);
  if (_hooks.status)
    _hooks.status(
        ui::tr("Dicas aplicadas ao rascunho. Use Testar para ver ou Salvar para guardar."));
  _sheets.close_sheet();
  return true;
}

void EditorTipEditor::_choose_phase_tip_asset(const Json& working_list, int selected) {
  // Stored first, so that both the options and the back button can redraw the editor on the same
  // card.
  _working = working_list;
  _selection = selected;
  // Without a card to change, this returns before open_sheet(), so the editor stays as it is.
  if (selected < 0 || selected >= static_cast<int>(_working.size())) return;
  const std::string current = json::get_text(_working[static_cast<size_t>(selected)], "asset");
  // The chooser replaces the editor's sheet instead of lying over it, which is why every way back
  // goes through _draw_tip_editor().
  VBoxContainer* column = _sheets.open_sheet();
  if (!column) return;
  column->set_name("PhaseTipAssetChooser");
  add_label(*column, "Escolher item ou mecânica", Toy::T_HEADING, Toy::INK, true);
  TouchScroll* area = column->add_child(_ctx._touch_scroll());
  area->set_name("PhaseTipAssetChoices");
  area->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  area->set_v_size_flags(SIZE_EXPAND_FILL);
  area->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* list = area->make_child<VBoxContainer>("PhaseTipAssetList");
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 6);
  for (const auto& group : PhaseTipReader::TEACHABLE_GROUPS()) {
    add_label(*list, std::string(group.title), Toy::T_LABEL, Toy::INK, true);
    for (std::string_view piece : group.pieces) {
      // An owned string, because the press handler keeps it by value after this loop has ended.
      const std::string id(piece);
      Button* option = _ctx._toy_button(
          *list, "", id == current ? "secondary" : "soft",
          [this, id] {
            // Only the piece changes; the card keeps its id, title and text.
            if (_selection >= 0 && _selection < static_cast<int>(_working.size()))
              _working[static_cast<size_t>(_selection)]["asset"] = id;
            _draw_tip_editor(_working, _selection);
          },
          15, 54, 8);
      // The button has no caption of its own, its content being the row below, so the name is
      // given here for assistive tools.
      option->set_accessibility_name(shown_name(id));
      // The option carries its piece id in its name's tail, for the tests and tools.
      option->set_name("PhaseTipAssetOption_" + id);
      option->set_h_size_flags(SIZE_EXPAND_FILL);
      auto* inside = option->make_child<HBoxContainer>("PhaseTipAssetRow");
      inside->set_anchors_preset(LayoutPreset::FULL_RECT);
      // The row covers the whole button; ignoring the mouse here and on its children lets presses
      // reach the button.
      inside->set_mouse_filter(MouseFilter::IGNORE);
      inside->add_theme_constant_override("separation", 8);
      // Traffic pieces get their preview card as well. It is set up before the move, which hands
      // it to the row and leaves `card` empty.
      if (id.rfind("traffic:", 0) == 0) {
        std::unique_ptr<Control> card = _sheets.asset_card(id);
        card->set_name("PhaseTipAssetModel");
        card->set_custom_minimum_size(Vec2(48, 46));
        card->set_mouse_filter(MouseFilter::IGNORE);
        inside->add_child(std::move(card));
      }
      auto* icon = inside->make_child<TextureRect>(nullptr, "PhaseTipAssetThumbnail");
      icon->set_custom_minimum_size(Vec2(48, 46));
      icon->set_ignore_texture_size(true);
      icon->set_stretch_mode(StretchMode::FIT_CENTERED);
      icon->set_mouse_filter(MouseFilter::IGNORE);
      TextureRef texture = _sheets.catalog_icon(id);
      icon->set_texture(texture);
      // The picture is hidden when the catalogue has no icon for the piece.
      icon->set_visible(texture != nullptr);
      Label* name = inside->add_child(Toy::label(shown_name(id), 15, Toy::INK, true, false));
      name->set_auto_translate(false);
      name->set_v_size_flags(SIZE_SHRINK_CENTER);
      name->set_mouse_filter(MouseFilter::IGNORE);
    }
  }
  // Goes back with _working untouched, so texts typed before the chooser opened are still there.
  Button* back = _ctx._toy_button(
      *column, "Voltar", "soft", [this] { _draw_tip_editor(_working, _selection); }, 15, 44, 10);
  back->set_name("PhaseTipAssetBack");
  back->set_h_size_flags(SIZE_EXPAND_FILL);
}

}  // namespace velmor
