#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The game's four languages and the translation of what it shows. Keys are Portuguese source
// sentences (their own Portuguese text) or upper-case keys (FUEL_..., COMP_..., PAUSE_HOME) that
// every table translates, Portuguese included. Controls translate their texts themselves when
// shown; `text` and `plural` are for texts filled at run time (translate the template first,
// fill it afterwards), and `message` for the sentences the delivery session writes with numbers
// and names inside. Class-level operations; main thread only.
class Localization {
 public:
  Localization() = delete;

  // The locale of a headless run and of any language the game does not offer.
  static constexpr std::string_view FALLBACK = "pt_BR";
  // The offered locales in the order of the language list, with their display names.
  static constexpr std::array<std::string_view, 4> LOCALES = {"pt_BR", "es_ES", "fr_FR", "en"};
  static constexpr std::array<std::string_view, 4> LOCALE_NAMES = {
      "Português (Brasil)", "Español (España)", "Français (France)", "English"};
  // The session's sentences with numbers (%d) and names (%s) inside, in matching order. The
  // minus sign of rows 6 and 7 is U+2212 and the dot between phrases U+00B7.
  static constexpr std::array<std::string_view, 18> RUNTIME_TEMPLATES = {
      "Explore o mapa: colete %d itens e chegue ao destino.",
      "%d movimento(s) na fila.",
      "Entrega em B registrada na janela %d. Siga para C.",
      "Relógio coletado · reforço: +%d segundos.",
      "Bônus ativo · dobra os pontos do próximo item por %d s.",
      "Item negativo coletado · penalidade: −%d pontos.",
      "Atraso coletado · penalidade: −%d segundos.",
      "Limite coletado · próxima ordem: %d setas.",
      "Armadilha! Pouco combustível: você perdeu %d pontos.",
      "Armadilha! Você perdeu %d pontos.",
      "Item %d/%d · +%d pontos.",
      "O escudo absorveu o impacto (%s).",
      "Colisão! A van bateu em %s. Você perdeu uma vida · %d/%d vidas.",
      "Van destruída: suas vidas acabaram após a colisão com %s.",
      "Impacto com %s interrompeu a única ordem do OneShot.",
      "%d/%d vidas",
      "%d/%d itens",
      "%d gal · %ds",
  };
  // The names the session puts into %s; translation keys as well.
  static constexpr std::array<std::string_view, 5> OBSTACLE_NAMES = {
      "fim da rua", "obstáculo", "veículo", "veículo em movimento", "barricada"};
  // Sentence endings the session adds to an item sentence; translated on their own.
  static constexpr std::array<std::string_view, 2> SUFFIXES = {
      " · No OneShot, este item vale só pontos.", " · Ordem extra: +1 ordem IR."};
  // The fuel keys `message` rewrites the session's gallon sentences into, in litres.
  static constexpr std::string_view FUEL_REFILL_MESSAGE = "FUEL_REFILL_MESSAGE";
  static constexpr std::string_view FUEL_LEAK_MESSAGE = "FUEL_LEAK_MESSAGE";
  static constexpr std::string_view FUEL_TRAP_MESSAGE = "FUEL_TRAP_MESSAGE";
  static constexpr std::string_view FUEL_GOOD_DRIVING = "FUEL_GOOD_DRIVING";
  // The most sentences `message` remembers before starting over.
  static constexpr size_t MEMO_LIMIT = 128;
  // Where the packaged translation tables live.
  static constexpr std::string_view TABLES_FOLDER = "translations";

  // Any locale text to one of LOCALES by its language part: "en_US" -> "en", "pt-PT" -> "pt_BR",
  // " FR " -> "fr_FR", "es_MX" -> "es_ES"; anything else (and "") -> FALLBACK.
  static std::string normalize(std::string_view value);
  // Normalises the value, makes it the translation service's locale and returns it.
  static std::string apply(std::string_view value);
  // The locale in use.
  static std::string current();
  // The key in the current locale (the key itself when no table has it).
  static std::string text(const std::string& key);
  // The plural form of a key for `count`, where the table gives forms; else as `text`.
  static std::string plural(const std::string& key, int64_t count);
  // The display text of a session sentence in the current locale: fuel sentences rewritten in
  // litres, Portuguese locales as written (upper-case keys translated), others through their
  // translation, their endings and their templates; a sentence nothing covers stays in
  // Portuguese.
  static std::string message(const std::string& raw);

  // Loads the packaged tables into the translation service; returns how many were read.
  // `errors` collects tables that could not be read.
  static int load_tables(std::string* errors = nullptr);

  // The memo of `message` (for tests and diagnostics).
  static size_t memo_size();
  static bool memo_holds(const std::string& raw);
  static void clear_memo();
};

}  // namespace velmor
