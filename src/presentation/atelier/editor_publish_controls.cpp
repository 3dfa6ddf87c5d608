// The editor screen's campaign buttons and the publication confirmation.
#include "presentation/atelier/editor_publish_controls.h"

#include <algorithm>

#include "domain/phase_tips.h"
#include "engine/core/text_util.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/translation_server.h"
#include "presentation/atelier/editor_fit_button.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

// The context is kept by reference and must outlive this object. Any hook may be left empty, so
// each use tests it first.
EditorPublishControls::EditorPublishControls(GameUiContext& context, Hooks hooks)
    : _ctx(context), _hooks(std::move(hooks)) {}

EditorPublishControls::~EditorPublishControls() = default;

// ---------------------------------------------------------------- what the controller sets

void EditorPublishControls::set_editor_campaign_publish(Publish publish, bool pending,
                                                        AdoptSaved adopt_saved,
                                                        const std::string& target) {
  _editor_campaign_publish = std::move(publish);
  _campaign_publish_pending = pending;
  _campaign_adopt_saved = std::move(adopt_saved);
  _campaign_target = target;
  // Once the callback is withdrawn an open question has nothing to act on, so it closes. A new
  // callback or a pending flag leaves the question open, with the target text it was built with;
  // its handler checks the state again.
  if (!_editor_campaign_publish) close_confirmation();
  update_buttons();
}

void EditorPublishControls::set_editor_campaign_organizer(Organise organise, bool busy) {
  _campaign_organizer = std::move(organise);
  _organizer_busy = busy;
  update_buttons();
}

// A button shows only while its callback is set. A running publication disables all three buttons,
// while a busy organiser disables only its own. The references are tested because the setters may
// run before the slots are built.
void EditorPublishControls::update_buttons() {
  if (Button* publish = _publish_button.get()) {
    publish->set_visible(static_cast<bool>(_editor_campaign_publish));
    publish->set_disabled(_campaign_publish_pending);
  }
  if (Button* organise = _organize_button.get()) {
    organise->set_visible(static_cast<bool>(_campaign_organizer));
    organise->set_disabled(_organizer_busy || _campaign_publish_pending);
  }
  _update_campaign_saved_button();
}

void EditorPublishControls::_update_campaign_saved_button() {
  Button* adopt = _adopt_button.get();
  if (!adopt) return;
  // This depends on the saved list as well as on the callback, so it has to run again when that
  // list changes, even if no setter is called.
  const bool saved = _hooks.has_saved_maps && _hooks.has_saved_maps();
  adopt->set_visible(static_cast<bool>(_campaign_adopt_saved) && saved);
  adopt->set_disabled(_campaign_publish_pending);
}

// ---------------------------------------------------------------- building

namespace {

Button* wide_button(GameUiContext& ctx, Control& slot, const char* text, const char* kind,
                    const char* name, bool mobile, std::function<void()> act) {
  // Long captions (French, Spanish) give way as the editor's other buttons do.
  auto* b = slot.add_child(std::make_unique<EditorFitButton>(text, name));
  // The slot owns the button; callers keep only a reference to it. The press handler holds `ctx`
  // by reference, so the context must outlive the button.
  b->style(kind, mobile ? 15 : 14, mobile ? 48 : 44, 12);
  b->pressed.connect_forever([&ctx, act = std::move(act)] {
    ctx._play_ui_click();
    if (act) act();
  });
  b->set_tooltip_text(text);
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  return b;
}

}  // namespace

void EditorPublishControls::build_maps_slot(Control& slot, bool mobile) {
  _adopt_button = NodeRef<Button>(wide_button(_ctx, slot, "USAR MAPA SALVO NESTE RASCUNHO", "soft",
                                              "AdoptSavedCampaignDraft", mobile,
                                              [this] { press_adopt_saved(); }));
  // Applies the state the setters stored earlier, so it does not matter whether the slot is built
  // before or after them. A rebuild simply points the reference at the new button.
  update_buttons();
}

void EditorPublishControls::build_files_slot(Control& slot, bool mobile) {
  _publish_button = NodeRef<Button>(wide_button(_ctx, slot, "PUBLICAR NA CAMPANHA", "primary",
                                                "PublishCampaignMap", mobile,
                                                [this] { _confirm_campaign_publish(false); }));
  _organize_button =
      NodeRef<Button>(wide_button(_ctx, slot, "EDITOR_CAMPAIGN_ORGANIZE", "soft",
                                  "OrganizeCampaign", mobile, [this] { press_organise(); }));
  update_buttons();
}

// ---------------------------------------------------------------- presses

namespace {

bool on_editor(const EditorPublishControls::Hooks& hooks) {
  // Without the hook the editor counts as not showing, so every press is refused.
  return hooks.on_editor && hooks.on_editor();
}

}  // namespace

void EditorPublishControls::press_adopt_saved() {
  if (!on_editor(_hooks) || !_campaign_adopt_saved || _campaign_publish_pending) return;
  std::string chosen = _hooks.chosen_saved_map ? _hooks.chosen_saved_map() : std::string();
  if (chosen.empty()) return;
  // Called through a local copy, because the callback may lead back to
  // set_editor_campaign_publish(), which overwrites the member; a std::function must not be
  // replaced while it runs.
  AdoptSaved adopt = _campaign_adopt_saved;
  adopt(chosen);
}

void EditorPublishControls::press_organise() {
  if (!on_editor(_hooks) || !_campaign_organizer || _campaign_publish_pending || _organizer_busy)
    return;
  Organise organise = _campaign_organizer;
  // The payload is taken at the moment of the press; without the hook the organiser gets an empty
  // object.
  organise(_hooks.payload ? _hooks.payload() : Json::object());
}

void EditorPublishControls::_confirm_campaign_publish(bool tips_only) {
  if (!on_editor(_hooks) || !_editor_campaign_publish || _campaign_publish_pending) return;
  // Only one question at a time: a second request while the dialog is open is ignored and does not
  // replace its draft.
  if (_campaign_publish_confirm) return;
  // The draft as it stands when the question is asked.
  Json draft;
  if (tips_only) {
    // Mixing a reference and a temporary in the ternary yields a copy, whose life this const
    // reference extends to the end of the block.
    const Json& map = _hooks.map ? _hooks.map() : Json::object();
    // The tips-only draft holds this single field, so no route or other map data reaches the
    // publish callback.
    draft = Json{{std::string(PhaseTips::FIELD), PhaseTips::cards(map)}};
  } else {
    draft = _hooks.payload ? _hooks.payload() : Json::object();
  }

  auto* dialog = _ctx.root->make_child<ConfirmDialog>("CampaignPublicationConfirmation");
  dialog->add_theme_stylebox_override("panel", Toy::dialog_box());
  dialog->body()->add_theme_constant_override("separation", 8);
  dialog->set_title(tips_only ? "Publicar dicas na campanha?" : "Publicar na campanha?");
  // Translated and filled here because the target is put into the middle of the text; the message
  // label therefore has its own translation turned off below.
  std::string text = text::fill(ui::tr("Entrega oficial: %s"), {_campaign_target}) + "\n\n" +
                     ui::tr(tips_only ? "Só as dicas do mapa serão atualizadas para todos. A rota "
                                        "e o progresso não mudam."
                                      : "Esta revisão substituirá o mapa oficial e será baixada "
                                        "pelos jogadores. O progresso continua associado ao "
                                        "mesmo mapa.");
  dialog->set_text(text);
  Label* title = dialog->title_label();
  title->add_theme_font_override("font", Toy::font_bold());
  title->add_theme_font_size_override("font_size", 19);
  title->add_theme_color_override("font_color", Toy::WARM_WHITE);
  title->set_autowrap(AutowrapMode::WORD_SMART);
  Label* message = dialog->message_label();
  message->set_auto_translate(false);
  message->set_autowrap(AutowrapMode::WORD_SMART);
  message->add_theme_font_override("font", Toy::font_body());
  message->add_theme_font_size_override("font_size", 15);
  message->add_theme_color_override("font_color", Toy::WARM_WHITE);
  Button* ok = dialog->ok_button();
  ok->set_text("Publicar revisão");
  Toy::style_button(*ok, "primary", 14, 44, 10);
  Button* cancel = dialog->cancel_button();
  cancel->set_text("Cancelar");
  Toy::style_button(*cancel, "soft", 14, 44, 10);
  _campaign_publish_confirm = NodeRef<ConfirmDialog>(dialog);

  NodeRef<ConfirmDialog> self(dialog);
  // The draft is captured by value, so edits made while the question is open do not change what
  // gets published.
  dialog->confirmed.connect_forever([this, self, draft, tips_only] {
    _ctx._play_ui_click();
    // Closed before the checks, so the dialog goes away even when the publication is refused, and
    // the callback finds no confirmation still open.
    close_confirmation();
    // The screen, the callback or the pending flag may have changed since the question was asked.
    if (!on_editor(_hooks) || !_editor_campaign_publish || _campaign_publish_pending) return;
    Publish publish = _editor_campaign_publish;
    publish(draft, tips_only);
  });
  dialog->canceled.connect_forever([this] {
    _ctx._play_ui_click();
    close_confirmation();
  });
  // The dialog keeps 20 px free on each side within its limits: a viewport 375 wide gives 335, one
  // of 1280 gives 420, and one of 240 gives 215.
  const float width = std::clamp(_ctx._layout_viewport_size().x - 40, 215.0f, 420.0f);
  dialog->popup_centered(Vec2(width, 0));
}

void EditorPublishControls::close_confirmation() {
  ConfirmDialog* dialog = _campaign_publish_confirm.get();
  // The reference is cleared before hide(), so a nested call finds nothing left to close.
  // queue_free() puts off the deletion, which matters because this also runs inside the dialog's
  // own signal handlers.
  _campaign_publish_confirm.reset();
  if (!dialog) return;
  dialog->hide();
  dialog->queue_free();
}

}  // namespace velmor
