/*
 * Turns a level's JSON into the texts of its briefing: the line above the map's name, the chips,
 * the introduction and the plan button's caption, with layout flags worked out from the size. The
 * functions keep no state, and whatever depends on the layout takes the result of layout().
 * Missing JSON values get defaults, so a sparse level still yields a briefing. Some results are
 * already translated and filled while others are keys, and callers have to keep the two apart.
 */
#include "presentation/menu/map_briefing.h"

#include <cmath>

#include "domain/fuel_presentation.h"
#include "domain/game_session_state.h"
#include "domain/mode_catalog.h"
#include "engine/core/numbers.h"
#include "engine/core/text_util.h"
#include "presentation/ui/localization.h"

namespace velmor {
namespace {

// mode_label() falls back to the first entry, so classic has to stay in front.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> MODE_LABELS = {{
    {"classic", "ENTREGA CLÁSSICA"},
    {"time_attack", "CONTRA O RELÓGIO"},
    {"minimum_score", "PONTUAÇÃO MÍNIMA"},
    {"economy", "ROTA ECONÔMICA"},
    {"oneshot", "ONESHOT"},
    {"delivery_window", "JANELA DE ENTREGA"},
}};
constexpr double TIME_ATTACK_SHARE = 0.65;

std::string game_mode_of(const Json& level) {
  return json::get_text(level, "game_mode", "classic");
}

// The part of a district before its first "·", trimmed.
std::string district_head(const Json& level) {
  std::string district = json::get_text(level, "district", "RIVOZARIZ");
  size_t dot = district.find("·");
  return text::trim(dot == std::string::npos ? district : district.substr(0, dot));
}

// Pickups of other kinds do not count towards the bonus chip.
int64_t score_items(const Json& level) {
  int64_t count = 0;
  for (const Json& pickup : json::get_array(level, "pickups")) {
    std::string kind = json::get_text(pickup, "kind");
    if (kind == "collectible" || kind == "coins" || kind == "extra_run") ++count;
  }
  return count;
}

}  // namespace

MapBriefing::Layout MapBriefing::layout(float width, float height, bool mobile_layout,
                                        bool browser_touch) {
  Layout l;
  l.mobile = mobile_layout;
  // Both tests must pass: 800 x 600 gets side panels (1.28 * 600 = 768), but 800 x 640 does not
  // (819.2). For positive sizes this rules out portrait, while a mobile layout can also be neither
  // of the two.
  l.side = mobile_layout && width >= 640 && width >= 1.28f * height;
  l.portrait = mobile_layout && height > width;
  l.compact_web = browser_touch && l.portrait;
  l.narrow_portrait = l.portrait && width < 400;
  return l;
}

// Returns the untranslated key; an unknown mode gets the classic label instead of an empty one.
std::string MapBriefing::mode_label(std::string_view game_mode) {
  for (const auto& [mode, label] : MODE_LABELS) {
    if (mode == game_mode) return std::string(label);
  }
  return std::string(MODE_LABELS[0].second);
}

std::string MapBriefing::meta_line(const Json& level, int index) {
  const std::string mode = game_mode_of(level);
  const std::string mode_name = Localization::text(mode_label(mode));
  std::string line;
  // The order of the branches matters. A negative index wins over the mode, and the one pilot map
  // is tested by id before the general delivery window branch, which would otherwise number it as
  // a challenge.
  if (index < 0) {
    line = Localization::text(json::get_bool(level, "editor_draft_preview") ? "TESTE DO RASCUNHO"
                                                                            : "MAPA PERSONALIZADO");
  } else if (json::get_text(level, "id") == VelmorSessionState::DELIVERY_WINDOW_MAP_ID &&
             mode == ModeCatalog::DELIVERY_WINDOW) {
    line = Localization::text("PILOTO · ") + mode_name;
  } else if (mode == ModeCatalog::ONESHOT || mode == ModeCatalog::DELIVERY_WINDOW) {
    line = text::fill(Localization::text("DESAFIO %02d · %s"),
                      {json::get_int(level, "challenge_number", 1), mode_name});
  } else {
    // The tables hold the districts as they are written; the line shows them in capitals.
    std::string district = text::to_upper(Localization::text(district_head(level)));
    // The index counts from zero, so index 4 is shown as route 05.
    line = text::fill(Localization::text("ROTA %02d · %s · %s"),
                      {static_cast<int64_t>(index) + 1, district, mode_name});
  }
  std::string difficulty = json::get_text(level, "difficulty");
  std::string shown = difficulty.empty() ? std::string() : Localization::text(difficulty);
  if (!shown.empty()) line += " · " + text::to_upper(shown);
  return line;
}

std::string MapBriefing::window_value(const Json& level) {
  std::string value;
  for (const Json& pair : json::get_array(level, "delivery_windows_ticks")) {
    // An entry that is not a pair is left out, and because the separator depends on what is
    // already in value, it leaves no stray " / " behind.
    if (!pair.is_array() || pair.size() < 2) continue;
    auto seconds = [&](const Json& tick) {
      // Each end is rounded to a whole second on its own, so the shown length of a window can
      // differ slightly from its length in ticks.
      return round_half_away(json::to_real(tick) * VelmorSessionState::SIM_DT);
    };
    if (!value.empty()) value += " / ";
    value += text::fill("%d–%d", {seconds(pair[0]), seconds(pair[1])});
  }
  return value + " s";
}

std::vector<MapBriefing::Chip> MapBriefing::chips(const Json& level, std::string_view language) {
  const std::string mode = game_mode_of(level);
  std::vector<Chip> out;
  out.push_back({"FUEL_CHIP", ShownText::as_is(text::fill(Localization::text("%d L"),
                                                          {FuelUI::initial_litres(level)}))});
  // Economy has no time limit to show, so "seconds" is not read at all.
  if (mode == "economy") {
    out.push_back({"⏱ TEMPO", ShownText::as_is("∞")});
  } else {
    double seconds = json::get_real(level, "seconds", 0.0);
    if (mode == "time_attack") seconds *= TIME_ATTACK_SHARE;
    // Rounds up after the time attack share: 90 s * 0.65 = 58.5 shows as 59 s. An infinite or NaN
    // value becomes 0 first, since casting it to an integer would be undefined.
    double whole = std::isfinite(seconds) ? std::ceil(seconds) : 0.0;
    out.push_back({"⏱ TEMPO", ShownText::as_is(text::fill(Localization::text("%d s"),
                                                          {static_cast<int64_t>(whole)}))});
  }
  if (mode == ModeCatalog::DELIVERY_WINDOW) {
    out.push_back(
        {json::get_bool(level, "delivery_window_at_goal") ? "JANELAS NO DESTINO" : "JANELAS EM B",
         ShownText::as_is(window_value(level))});
  } else if (mode == "minimum_score") {
    out.push_back(
        {"★ META", ShownText::as_is(text::fill(Localization::text("%d pts"),
                                               {json::get_int(level, "minimum_score", 700)}))});
  } else if (mode == ModeCatalog::ONESHOT) {
    // Passed as a key because nothing is filled in; the other chip values are finished text.
    out.push_back({"★ META", ShownText::key("1 ordem IR")});
  } else {
    int64_t items = score_items(level);
    // French uses the singular for zero as well, so 0 items picks "%d item" there and "%d itens"
    // in other languages.
    bool singular = items == 1 || (items == 0 && language == "fr_FR");
    out.push_back(
        {"★ BÔNUS", ShownText::as_is(text::fill(
                        Localization::text(singular ? "%d item" : "%d itens"), {items}))});
  }
  return out;
}

ShownText MapBriefing::intro(const Json& level) {
  std::string intro = json::get_text(level, "intro");
  return ShownText::key(intro.empty() ? "FUEL_BRIEFING_FALLBACK" : intro);
}

std::string MapBriefing::plan_caption(const Layout& layout) {
  return layout.side || layout.compact_web || layout.narrow_portrait ? "PLANEJAR  →"
                                                                     : "COMEÇAR A PLANEJAR  →";
}

}  // namespace velmor
