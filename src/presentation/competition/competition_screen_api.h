#pragma once
#include <functional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace velmor {

// A map id to its translated title (the id itself when no map has it).
using LevelNameProvider = std::function<std::string(const std::string&)>;

// What the competition controller hands its screen with every presentation: the snapshot record
// (every value the section shows) and, on the profile and player sections, the map-title
// function, which a record cannot carry.
struct CompetitionSnapshot {
  Json values = Json::object();
  LevelNameProvider level_name_provider;
};

// What the competition controller needs of its screen. The controller creates the screen when a
// section opens, adds it as its child, presents every change through present() and hears the
// player only through `action` (kind, payload); hiding and freeing the screen closes it. This
// base shows nothing, so the controller runs whole in a headless game; the competition screen
// proper draws the pages.
class CompetitionScreenApi : public Node {
 public:
  CompetitionScreenApi() : Node("CompetitionScreen") {}

  // section: "entry", "profile", "player" or "boards".
  virtual void present(const std::string& /*section*/, const CompetitionSnapshot& /*snapshot*/) {}
  // The e-mail code popup: "COMP_EMAIL_CODE_CREATED", "COMP_EMAIL_RESET_SENT" or
  // "COMP_EMAIL_RESEND_REQUESTED".
  virtual void show_email_code_notice(const std::string& /*message_key*/) {}
  // A notice dialog over the page (dialog name, title key, message key).
  virtual void show_account_notice(const std::string& /*dialog*/, const std::string& /*title_key*/,
                                   const std::string& /*message_key*/) {}
  // Called just before the screen is freed.
  virtual void hide() {}

  // (kind, payload): one notification per player action.
  Signal<const std::string&, const Json&> action;
};

}  // namespace velmor
