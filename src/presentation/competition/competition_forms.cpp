/*
 * Builds and drives the controls the account forms have in common, over one page that supplies
 * labels, layout passes and the busy flag. A build creates fields, a notice and idle-only buttons;
 * the notice and those buttons are remembered here through NodeRefs, which are looked up again at
 * each use. Checks then show or hide that one notice, and apply_busy switches the remembered
 * buttons. Call forget between builds, or the list of buttons keeps growing with entries of the
 * old one.
 */
#include "presentation/competition/competition_forms.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box_flat.h"
#include "presentation/competition/competition_page.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The kit's text field: a warm white well with a paper edge, the sun ring when focused.
void style_field(LineEdit& field) {
  auto well = Toy::inset_box(12, 12, Toy::WARM_WHITE);
  well->border_color = Toy::PAPER_EDGE;
  well->set_border_width_all(2);
  well->set_content_margin(SIDE_TOP, 8);
  well->set_content_margin(SIDE_BOTTOM, 8);
  auto read_only = Toy::inset_box(12, 12, Toy::CREAM_DEEP);
  read_only->set_content_margin(SIDE_TOP, 8);
  read_only->set_content_margin(SIDE_BOTTOM, 8);
  field.add_theme_stylebox_override("normal", well);
  field.add_theme_stylebox_override("read_only", read_only);
  field.add_theme_stylebox_override("focus", Toy::focus_ring(12));
  field.add_theme_font_override("font", Toy::font_body());
  field.add_theme_font_size_override("font_size", CompetitionForms::FIELD_FONT);
  field.add_theme_color_override("font_color", Toy::INK);
  field.add_theme_color_override("read_only_color", Toy::INK_SOFT);
  field.add_theme_color_override("placeholder_color", Toy::INK_SOFT.with_alpha(0.7f));
  field.add_theme_color_override("caret_color", Toy::TERRACOTTA_DARK);
  field.add_theme_color_override("selection_color", Toy::SUN.with_alpha(0.45f));
}

}  // namespace

CompetitionForms::CompetitionForms(CompetitionPage& page) : _page(page) {}

LineEdit* CompetitionForms::field(Control& parent, const std::string& name, const std::string& key,
                                  bool caption, int max_length, bool masked,
                                  const std::string& start) {
  Control* into = &parent;
  if (caption) {
    auto* group = parent.make_child<VBoxContainer>(name + "Group");
    group->add_theme_constant_override("separation", 4);
    Label* title = _page.label(*group, key, 15, true);
    title->set_name(name + "Caption");
    // With a caption the field goes into the group, so caption and field stay together as one item
    // of the parent.
    into = group;
  }
  auto* edit = into->make_child<LineEdit>(name);
  style_field(*edit);
  edit->set_custom_minimum_size(Vec2(0, FIELD_HEIGHT));
  edit->set_h_size_flags(SIZE_EXPAND_FILL);
  edit->set_placeholder(key);
  edit->set_accessibility_name(key);
  edit->set_max_length(max_length);
  edit->set_secret(masked);
  // The e-mail keyboard is chosen by the control's name, so renaming one of these two fields loses
  // it.
  if (name == "CompetitionEmail" || name == "CompetitionVerifyEmail") {
    edit->set_virtual_keyboard(VirtualKeyboard::EMAIL);
  }
  edit->set_text(start);
  // Puts the caret after a remembered draft, so typing continues it.
  edit->set_caret(edit->length());
  // The screen keeps the edited field clear of the keyboard; leaving is told a frame late, when
  // the focus has settled on whatever took it.
  CompetitionPage* page = &_page;
  edit->focus_entered.connect_forever([page] { page->resize(); });
  edit->focus_exited.connect_forever(
      [page, edit] { edit->call_deferred([page] { page->resize(); }); });
  return edit;
}

Label* CompetitionForms::form_notice(Control& parent) {
  // plain() turns translation off; show_form_notice turns it on again once a key is put in. A
  // second call replaces the reference, so later notices go to the newest label.
  Label* l = _page.plain(parent, "", 15, true, CompetitionPage::ERROR);
  l->set_name("CompetitionFormError");
  l->hide();
  _notice = l;
  return l;
}

Label* CompetitionForms::current_form_notice() const { return _notice.get(); }

void CompetitionForms::show_form_notice(const std::string& key, Control* focus) {
  if (Label* l = _notice.get()) {
    l->set_text(key);
    // A key of the form's own checks, translated when shown.
    l->set_auto_translate(true);
    l->show();
    _page.reveal(l);
  }
  if (focus) focus->grab_focus();
}

void CompetitionForms::hide_form_notice() {
  if (Label* l = _notice.get()) l->hide();
}

void CompetitionForms::clear_form_notice_on_edit(LineEdit& field) {
  // The handler captures this, so the object must outlive the fields passed here.
  field.text_changed.connect_forever([this](const std::string&) { hide_form_notice(); });
}

bool CompetitionForms::check_email(LineEdit* field) {
  // A null field counts as empty text and gives the "required" notice without moving the focus.
  std::string problem = CompetitionFormChecks::email_problem(field ? field->text() : "");
  if (problem.empty()) return true;
  show_form_notice(problem, field);
  return false;
}

bool CompetitionForms::short_email_codes() const {
  return _page.whole("email_code_length") == CompetitionFormChecks::SHORT_CODE_LENGTH;
}

Json CompetitionForms::email_request(const std::string& email) const {
  return CompetitionFormChecks::email_request(email, short_email_codes());
}

Button* CompetitionForms::requires_idle(Button* button) {
  // Sets the current state at once; later changes arrive only through apply_busy, which walks this
  // list.
  button->set_disabled(_page.busy());
  _idle.emplace_back(button);
  return button;
}

bool CompetitionForms::account_busy() const { return _page.busy(); }

void CompetitionForms::edit_field(Control* field) {
  if (!field) return;
  // The call runs later, when a rebuild may have removed or hidden the control, so it is held by
  // NodeRef and tested again before taking the focus.
  NodeRef<Control> target(field);
  field->call_deferred([target] {
    Control* c = target.get();
    if (c && c->is_visible_in_tree()) c->grab_focus();
  });
}

void CompetitionForms::apply_busy() {
  bool busy = _page.busy();
  for (const NodeRef<Button>& ref : _idle) {
    if (Button* b = ref.get()) b->set_disabled(busy);
  }
}

void CompetitionForms::forget() {
  _notice.reset();
  _idle.clear();
}

}  // namespace velmor
