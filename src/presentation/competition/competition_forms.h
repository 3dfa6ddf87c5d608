#pragma once
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "presentation/competition/competition_form_checks.h"

namespace velmor {

class CompetitionPage;

namespace ui {
class BaseButton;
class Button;
class Control;
class Label;
class LineEdit;
}  // namespace ui

// The pieces the account forms share (the entry page, the account card, the account stages):
// text fields in the kit's look, the form notice under a form, the e-mail check, the idle-only
// rule for buttons that start a request, and moving the focus to the next field. It also keeps
// what was typed into the e-mail and nickname fields, so a rebuilt form starts with them;
// passwords and codes are never kept.
class CompetitionForms {
 public:
  static constexpr float FIELD_HEIGHT = 45;
  static constexpr float FIELD_FONT = 16;

  explicit CompetitionForms(CompetitionPage& page);

  // The remembered e-mail and nickname.
  std::string email_draft;
  std::string name_draft;

  // A one-line field named `name`: placeholder and accessible name the translated key, the
  // caption above it when asked, at most `max_length` characters; a masked field hides its
  // characters and offers no copy menu. Focusing or leaving it lays the screen out again.
  ui::LineEdit* field(ui::Control& parent, const std::string& name, const std::string& key,
                      bool caption, int max_length = 32, bool masked = false,
                      const std::string& start = "");
  // The hidden error line under a form ("CompetitionFormError").
  ui::Label* form_notice(ui::Control& parent);
  ui::Label* current_form_notice() const;
  // Shows the notice, focuses `focus` (when given) and scrolls the notice into view.
  void show_form_notice(const std::string& key, ui::Control* focus = nullptr);
  void hide_form_notice();
  // Typing in the field hides the form notice.
  void clear_form_notice_on_edit(ui::LineEdit& field);
  // Checks the field's address; on failure shows the notice and focuses the field.
  bool check_email(ui::LineEdit* field);
  bool short_email_codes() const;
  Json email_request(const std::string& email) const;
  // Marks a button as one that starts a request: disabled while busy, now and at each refresh.
  ui::Button* requires_idle(ui::Button* button);
  bool account_busy() const;
  // Gives `field` the focus at the end of the frame, if it is still shown.
  void edit_field(ui::Control* field);
  // The idle-only buttons follow the snapshot's busy flag (the in-place refresh).
  void apply_busy();
  // Forgets the controls of the last build (the drafts stay).
  void forget();

 private:
  CompetitionPage& _page;
  NodeRef<ui::Label> _notice;
  std::vector<NodeRef<ui::Button>> _idle;
};

}  // namespace velmor
