/*
 * Checks how a request result becomes a message for the player: ServerErrors first maps the error
 * code to a translation key, then looks that key up in the current locale. The key comes from
 * suffix rules, then from a table, then from a network-error fallback, and a successful result
 * gives an empty text. The translation server is shared state, so the test that loads tables
 * clears it before and after.
 */
#include "presentation/competition/server_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/translation_server.h"

namespace velmor {
namespace {

// Only the error is set. The result counts as a failure because ok keeps its default value.
RequestResult failure(const std::string& error) {
  RequestResult result;
  result.error = error;
  return result;
}

TEST(ServerErrors, EveryCodeHasItsMessageKey) {
  struct Case {
    const char* error;
    const char* key;
  };
  // Codes are compared whole and in their exact case, so "OFFLINE" falls back. A suffix has to
  // stand at the very end: "link_required_x" does not match, while "_link_required" does, even
  // with no provider in front.
  const Case cases[] = {
      {"terms_required", "COMP_TERMS_REQUIRED"},
      {"tiktok_disabled", "COMP_SOCIAL_PROVIDER_UNAVAILABLE"},
      {"tiktok_not_ready", "COMP_SOCIAL_RETRY"},
      {"offline", "COMP_OFFLINE"},
      {"not_configured", "COMP_NOT_CONFIGURED"},
      {"unauthorized", "COMP_LOGIN_REQUIRED"},
      {"invalid_credentials", "COMP_BAD_LOGIN"},
      {"invalid_input", "COMP_BAD_INPUT"},
      {"queue_full", "COMP_QUEUE_FULL"},
      {"submission_conflict", "COMP_RUN_INVALID"},
      {"campaign_map_not_ranked", "COMP_LOCAL_UNAVAILABLE"},
      {"campaign_revision_changed", "COMP_CATALOG_REOPEN"},
      {"season_closed", "ENDLESS_WEEKLY_CLOSED"},
      {"endless_layout_changed", "ENDLESS_LAYOUT_CHANGED"},
      {"email_not_verified", "COMP_VERIFY_REQUIRED"},
      {"google_disabled", "COMP_GOOGLE_UNAVAILABLE"},
      {"google_email_unverified", "COMP_SOCIAL_EMAIL_UNVERIFIED"},
      // Suffix rules come before the table and cover every provider.
      {"google_link_required", "COMP_SOCIAL_LINK_FROM_PROFILE"},
      {"apple_identity_already_linked", "COMP_SOCIAL_LINK_TAKEN"},
      {"tiktok_account_already_linked", "COMP_SOCIAL_LINK_EXISTS"},
      {"_link_required", "COMP_SOCIAL_LINK_FROM_PROFILE"},
      // Everything else falls back.
      {"not_found", "COMP_NETWORK_ERROR"},
      {"forbidden", "COMP_NETWORK_ERROR"},
      {"unknown", "COMP_NETWORK_ERROR"},
      {"cancelled", "COMP_NETWORK_ERROR"},
      {"", "COMP_NETWORK_ERROR"},
      {"OFFLINE", "COMP_NETWORK_ERROR"},
      {"link_required_x", "COMP_NETWORK_ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ServerErrors::message_key(failure(c.error)), c.key);
  }
  // Every table row is reachable: no row is shadowed by a suffix rule.
  for (const auto& row : ServerErrors::ERRORS) {
    // This overload takes the bare code, without a request result around it.
    EXPECT_EQ(ServerErrors::message_key(row.code), row.key) << row.code;
  }
}

TEST(ServerErrors, SuccessHasNoMessageWhateverItsErrorSays) {
  // The error used here has a key of its own, so an empty answer shows that ok is looked at first.
  RequestResult ok;
  ok.ok = true;
  ok.error = "invalid_input";
  EXPECT_EQ(ServerErrors::message_key(ok), "");
  EXPECT_EQ(ServerErrors::notice(ok), "");
}

TEST(ServerErrors, MessagesAreTranslatedInTheLocaleOfTheMoment) {
  auto& translations = ui::translation_server();
  translations.clear();
  std::string errors;
  // The path is relative, so the test depends on its working directory. It stops here unless
  // exactly four tables load, one for each locale below.
  ASSERT_EQ(translations.load_directory("translations", &errors), 4) << errors;
  const char* locales[] = {"pt_BR", "es_ES", "fr_FR", "en"};
  const char* codes[] = {"offline", "invalid_credentials", "google_link_required", "not_found"};
  for (const char* locale : locales) {
    translations.set_locale(locale);
    for (const char* code : codes) {
      SCOPED_TRACE(std::string(locale) + " " + code);
      std::string key(ServerErrors::message_key(failure(code)));
      // The lookup gives null for a key that the locale lacks.
      const std::string* text = translations.find(locale, key);
      // A key the table lacks comes back as itself; the texts are being completed.
      EXPECT_EQ(ServerErrors::notice(failure(code)), text ? *text : key);
    }
  }
  // The text is made at the moment of asking, in that moment's locale.
  ui::PoTable table;
  // The locale is invented and holds a single text, so the expected string can come from no other
  // table.
  table.locale = "xx";
  table.entries["COMP_OFFLINE"] = "Sem ligação";
  translations.add_table("xx", table);
  translations.set_locale("xx");
  EXPECT_EQ(ServerErrors::notice(failure("offline")), "Sem ligação");
  translations.set_locale("pt_BR");
  // The answer changes with the locale, so the earlier text was not kept.
  EXPECT_NE(ServerErrors::notice(failure("offline")), "Sem ligação");
  translations.clear();
}

}  // namespace
}  // namespace velmor
