#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/json_util.h"
#include "engine/core/node.h"

namespace velmor {

class CompetitionDialog;
class CompetitionForms;
class CompetitionPage;

namespace ui {
class CheckBox;
class Control;
}  // namespace ui

// The account pages' shared pieces for the outside providers, the terms and the legal pages:
// the provider row of the sign-in form (with the terms question and the maintenance notice), the
// terms checkbox of the sign-up and verification forms, and the group of legal links. The
// provider buttons show each provider's name beside an icon of our own.
class CompetitionProviders {
 public:
  struct Provider {
    std::string_view id;
    std::string_view name;  // shown as it is
    std::string_view icon;  // packaged SVG
    std::string_view key;   // accessibility key, the tooltip and dialog title
  };
  static constexpr std::array<Provider, 4> PROVIDERS = {{
      {"google", "Google", "assets/brand/social/google.svg", "COMP_GOOGLE"},
      {"apple", "Apple", "assets/brand/social/apple.svg", "COMP_APPLE"},
      {"facebook", "Facebook", "assets/brand/social/facebook.svg", "COMP_FACEBOOK"},
      {"tiktok", "TikTok", "assets/brand/social/tiktok.svg", "COMP_TIKTOK"},
  }};
  static constexpr float BUTTON_SIZE = 48;
  static constexpr float ICON_WIDTH = 22;

  CompetitionProviders(CompetitionPage& page, CompetitionForms& forms);

  // The provider row: always all four, the closed ones dimmed.
  void social_buttons(ui::Control& container);
  // Starts a provider sign-in, asking for the terms first when there are terms to accept.
  void social_entry(const std::string& provider);
  void show_social_notice(const std::string& provider, bool google_open);
  // The snapshot's terms version when the build offers legal pages, else "".
  std::string terms_version() const;
  // The terms checkbox row, or null without a terms version.
  ui::CheckBox* terms_checkbox(ui::Control& container);
  // Adds the accepted terms to `request`; false (with the form notice) when the box is unticked.
  bool add_terms(ui::CheckBox* box, Json& request);
  // The legal links, when the build offers legal pages.
  void build_legal_links(ui::Control& container, bool signed_in = false);
  // Opens a legal page for the current language in the system's browser.
  void open_legal(const std::string& document) const;

  // The address of a legal page: "" for a document that has none.
  static std::string legal_url(const std::string& document, const std::string& locale);
  static bool provider_open(const Json& social_auth, std::string_view provider);

 private:
  CompetitionPage& _page;
  CompetitionForms& _forms;
  NodeRef<CompetitionDialog> _maintenance;
};

}  // namespace velmor
