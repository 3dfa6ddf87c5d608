#pragma once
#include <string>

namespace velmor {

class CompetitionForms;
class CompetitionPage;
class CompetitionProviders;

namespace ui {
class Control;
}

// The forms of the account stages that wait for something outside the form: the e-mail code
// (verification or a new password), an outside provider's page in the browser, the code Google
// shows, and Android's own Google sign-in. The controller names the stage in the snapshot; the
// account card builds its form here in place of the sign-in form.
class CompetitionAccountStages {
 public:
  CompetitionAccountStages(CompetitionPage& page, CompetitionForms& forms,
                           CompetitionProviders& providers);

  // Builds the stage's form into the account card; an unknown stage builds the e-mail code form.
  void build(ui::Control& container, const std::string& stage);

 private:
  void build_code_form(ui::Control& container, const std::string& stage);
  void build_provider_wait(ui::Control& container);
  void build_google_code(ui::Control& container);
  void build_native_wait(ui::Control& container);
  void build_native_fallback(ui::Control& container);
  // "VOLTAR": idle-only on the e-mail code forms, usable while busy on the provider stages.
  void back_button(ui::Control& container, bool idle_only);

  CompetitionPage& _page;
  CompetitionForms& _forms;
  CompetitionProviders& _providers;
};

}  // namespace velmor
