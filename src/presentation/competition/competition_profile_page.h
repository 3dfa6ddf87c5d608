#pragma once
#include <string>

#include "engine/core/json_util.h"

namespace velmor {

class CompetitionAccountPage;
class CompetitionForms;
class CompetitionPage;
class CompetitionProviders;

namespace ui {
class Control;
}

// The player's own page: the own player card (or, until it loads, the online statistics and
// distinctions), the account's campaign progress, the account card, the guest nickname, account
// deletion, the play-time note and the feedback button. Every snapshot rebuilds it.
class CompetitionProfilePage {
 public:
  static constexpr int GUEST_NICK_MAX = 32;

  CompetitionProfilePage(CompetitionPage& page, CompetitionForms& forms,
                         CompetitionAccountPage& account, CompetitionProviders& providers);

  void build();
  // Folds the deletion form away (the frame does it when another section shows).
  void close_deletion() { _deletion_open = false; }
  bool deletion_open() const { return _deletion_open; }

  // The campaign card's status key for a progress summary.
  static std::string campaign_status_key(const Json& progress);

 private:
  void build_summary();
  void build_distinctions(const Json& profile);
  void build_campaign_progress(bool busy);
  void build_guest_account(bool busy);
  void build_social_links(ui::Control& container, const Json& profile);
  void build_account_deletion(const Json& profile, bool busy);

  CompetitionPage& _page;
  CompetitionForms& _forms;
  CompetitionAccountPage& _account;
  CompetitionProviders& _providers;
  bool _deletion_open = false;
  std::string _deletion_owner;
};

}  // namespace velmor
