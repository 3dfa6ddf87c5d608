#pragma once
#include <functional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class CompetitionAccountStages;
class CompetitionForms;
class CompetitionPage;
class CompetitionProviders;

namespace ui {
class Button;
class Control;
class GridContainer;
class HBoxContainer;
class LineEdit;
class VBoxContainer;
}  // namespace ui

// The entry page (the first card a player without a resumable session sees) and the account
// card, which also stands on the profile page: the sign-in and sign-up forms with their
// alternatives, the account stages in their place while one runs, or the signed-in block with
// the nickname and sign-out. While a request runs the entry page is refreshed in place, so what
// was typed stays in the fields.
class CompetitionAccountPage {
 public:
  static constexpr int SIGNUP_NICK_MAX = 24;
  static constexpr int PROFILE_NICK_MAX = 32;
  static constexpr int PASSWORD_MAX = 128;

  CompetitionAccountPage(CompetitionPage& page, CompetitionForms& forms,
                         CompetitionAccountStages& stages, CompetitionProviders& providers);

  // The profile page's provider links, placed in the signed-in block of the profile placement.
  std::function<void(ui::Control& container)> on_social_links;

  void build_entry();
  // Updates the entry page for a snapshot that differs from `previous` only in what the page can
  // show without a rebuild.
  void refresh_entry(const Json& previous);
  // The account card: into `entry_card` on the entry page, or as a card of its own on the
  // profile page (null).
  void build_online_account(bool busy, ui::VBoxContainer* entry_card);

  void show_account_notice(const std::string& dialog, const std::string& title_key,
                           const std::string& message_key);

  bool signup() const { return _signup; }
  void leave_signup() { _signup = false; }
  bool has_entry_notice_area() const { return static_cast<bool>(_notice_area); }
  ui::GridContainer* action_grid() const { return _grid.get(); }
  // Forgets the entry page's parts (the frame is about to rebuild).
  void forget();

  // Whether sign-up is possible with this registration mode.
  static bool signup_possible(const std::string& registration);

 private:
  void fill_entry_notice();
  ui::Button* offline_button(ui::Control& parent);
  void signed_in_block(ui::Control& container, bool profile_placement);
  void build_form(ui::VBoxContainer& form, bool profile_placement);
  void build_mode_row();
  void build_alternatives(ui::Control& column, bool entry);
  void submit();

  CompetitionPage& _page;
  CompetitionForms& _forms;
  CompetitionAccountStages& _stages;
  CompetitionProviders& _providers;

  bool _signup = false;
  // The live parts of the entry page and of the form on show.
  NodeRef<ui::GridContainer> _grid;
  NodeRef<ui::VBoxContainer> _notice_area;
  NodeRef<ui::HBoxContainer> _mode_row;
  NodeRef<ui::VBoxContainer> _alternatives;
  NodeRef<ui::Button> _offline;
  NodeRef<ui::LineEdit> _email;
  NodeRef<ui::LineEdit> _nickname;
  NodeRef<ui::LineEdit> _password;
  NodeRef<ui::LineEdit> _confirmation;
  NodeRef<ui::Control> _terms;
  bool _profile_placement = false;
};

}  // namespace velmor
