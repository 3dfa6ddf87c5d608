/*
 * Holds the fixed data of the audio director and the lookups that turn mode, map and pickup names
 * into file names and levels. The functions keep no changing state and play nothing; the music and
 * effects parts call them and act on the answers. Unknown names mostly lead to a default sound,
 * while find_cue reports them with null. File names are repeated between the tables and the
 * functions, so a renamed recording has to be changed in each place.
 */
#include "presentation/audio/audio_director_tables.h"

namespace velmor::audio_tables {

// Map ids are matched exactly by music_cue_for, and a map not listed gets the default map music.
// Keep the array size equal to the number of rows: extra rows do not compile, and missing ones
// become null pointers that the lookup would compare against.
const std::array<std::pair<const char*, const char*>, 18> MAP_CUES = {{
    {"cidade_rua_das_janelas", "cap1_rua.ogg"},
    {"cidade_mercado_dos_arcos", "cap1_correio.ogg"},
    {"cidade_correios_da_praca", "cap1_rua.ogg"},
    {"cidade_avenida_do_semaforo", "cap1_correio.ogg"},
    {"cidade_obra_do_canal", "cap1_rua.ogg"},
    {"cidade_ultima_entrega", "cap1_correio.ogg"},
    {"cidade_terminal_das_oficinas", "cap2_vias.ogg"},
    {"cidade_feira_da_madrugada", "cap2_retorno.ogg"},
    {"cidade_beco_dos_galpoes", "cap2_vias.ogg"},
    {"cidade_ponte_do_observatorio", "cap2_retorno.ogg"},
    {"cidade_quarteirao_dos_trilhos", "cap2_vias.ogg"},
    {"cidade_anel_metropolitano", "cap2_retorno.ogg"},
    {"biomas_estacao_da_lua", "cap3_geada.ogg"},
    {"biomas_largo_da_capela", "cap3_luzes.ogg"},
    {"biomas_caminho_do_celeiro", "cap3_geada.ogg"},
    {"biomas_bosque_da_neblina", "cap3_luzes.ogg"},
    {"biomas_refugio_da_neve", "cap3_geada.ogg"},
    {"biomas_anel_da_meia_noite", "cap3_luzes.ogg"},
}};

// Includes each file named in MAP_CUES and each one written out in music_cue_for, so a new track
// belongs here as well as there.
const std::array<const char*, 12> MUSIC_FILES = {
    "menu_praca.ogg",     "menu_atelie.ogg",    "cap1_rua.ogg",         "cap1_correio.ogg",
    "cap2_vias.ogg",      "cap2_retorno.ogg",   "cap3_geada.ogg",       "cap3_luzes.ogg",
    "oneshot_ultima.ogg", "oneshot_margem.ogg", "infinito_bairros.ogg", "sem_parar_freio.ogg",
};

// The three names ambience_for can return, besides the empty string for no ambience.
const std::array<const char*, 3> AMBIENCE_FILES = {"ambience_city.wav", "ambience_wind.wav",
                                                   "ambience_country.wav"};

// Each row gives the name, level in dB, priority and whether the music dips. The name is also the
// recording's file name without ".wav". Priorities use the scale of the effects part: 1 is normal,
// and 2 may take over a voice playing a 1 or a step. The two settings are independent: "delivery"
// has priority 2 but leaves the music alone.
const std::array<NamedCue, 22> NEW_CUES = {{
    {"queue_rejected", -4.0f, 1, false}, {"queue_undo", -5.0f, 1, false},
    {"queue_clear", -5.0f, 1, false},    {"shield_block", -2.0f, 2, true},
    {"pothole", -4.0f, 1, false},        {"brake", -5.0f, 1, false},
    {"fuel_low", -2.0f, 2, true},        {"deadline_warning", -1.0f, 2, true},
    {"reward_offer", -4.0f, 1, false},   {"reward_chosen", -2.0f, 1, false},
    {"parcel", -4.0f, 1, false},         {"delivery", -2.0f, 2, false},
    {"pause_resume", -5.0f, 1, false},   {"record_best", -3.0f, 1, false},
    {"ui_back", -4.0f, 1, false},        {"stage_tip", -5.0f, 1, false},
    {"editor_place", -3.0f, 1, false},   {"editor_remove", -3.0f, 1, false},
    {"replay_mark", -5.0f, 1, false},    {"tutorial_close", -5.0f, 1, false},
    {"door_stop", -5.0f, 1, false},      {"traffic_horn", -11.0f, 1, false},
}};

// Names must equal the cache keys the play methods build, including the "_alt.wav" ending. The
// fallbacks match those methods too, because the first entry cached under a name is the one that
// stays.
const std::array<StagedEffect, 5> STARTUP_EFFECTS = {{
    {"ui_click.wav", BuiltIn::CLICK},
    {"ui_click_alt.wav", BuiltIn::CLICK},
    {"ui_arrow.wav", BuiltIn::ARROW},
    {"ui_arrow_alt.wav", BuiltIn::ARROW},
    {"ui_back.wav", BuiltIn::CLICK},
}};

const std::array<StagedEffect, 19> STAGE_ENTRY_EFFECTS = {{
    {"ir_launch.wav", BuiltIn::CLICK},         {"step_roll.wav", BuiltIn::CLICK},
    {"step_roll_alt.wav", BuiltIn::CLICK},     {"corner.wav", BuiltIn::CLICK},
    {"corner_alt.wav", BuiltIn::CLICK},        {"trap.wav", BuiltIn::CLICK},
    {"editor_place_alt.wav", BuiltIn::CLICK},  {"engine_loop.wav", BuiltIn::ENGINE},
    {"pickup_chime.wav", BuiltIn::CHIME},      {"pickup_fuel.wav", BuiltIn::CHIME},
    {"pickup_clock.wav", BuiltIn::CHIME},      {"pickup_shield.wav", BuiltIn::CHIME},
    {"pickup_pass.wav", BuiltIn::CHIME},       {"pickup_extra.wav", BuiltIn::CHIME},
    {"pickup_multiplier.wav", BuiltIn::CHIME}, {"checkpoint.wav", BuiltIn::CHIME},
    {"victory.wav", BuiltIn::CHIME},           {"collision.wav", BuiltIn::ARROW},
    {"failure.wav", BuiltIn::ARROW},
}};

// The switch has no default, which lets a compiler warn when a new enumerator lacks a path. The
// empty string is reached only by a value outside the enumeration.
const char* built_in_path(BuiltIn sound) {
  switch (sound) {
    case BuiltIn::MENU_LOOP:
      return "audio/menu_loop.wav";
    case BuiltIn::PLAY_LOOP:
      return "audio/gameplay_loop.wav";
    case BuiltIn::CLICK:
      return "audio/ui_click.wav";
    case BuiltIn::ARROW:
      return "audio/ui_arrow.wav";
    case BuiltIn::CHIME:
      return "audio/pickup_chime.wav";
    case BuiltIn::ENGINE:
      return "audio/engine_loop.wav";
  }
  return "";
}

// The returned pointer refers to the constant table, so callers neither own nor free it.
const NamedCue* find_cue(std::string_view name) {
  for (const NamedCue& cue : NEW_CUES) {
    if (name == cue.name) return &cue;
  }
  return nullptr;
}

// "preview" is not included: it gets a map's music like these modes, but if that file is missing,
// set_mode falls back to the menu loop.
bool is_play_mode(std::string_view mode) {
  return mode == "gameplay" || mode == "pause" || mode == "result";
}

std::string music_cue_for(std::string_view mode, std::string_view level_id,
                          std::string_view play_mode, long long challenge) {
  if (is_play_mode(mode) || mode == "preview") {
    // The play mode is tested before the map, so these three modes ignore the map's own track. For
    // "oneshot" the parity of the challenge decides: 4 gives oneshot_ultima.ogg and 7 gives
    // oneshot_margem.ogg. Negative odd numbers also count as odd, since their remainder is -1 and
    // not 0.
    if (play_mode == "oneshot") {
      return challenge % 2 == 0 ? "oneshot_ultima.ogg" : "oneshot_margem.ogg";
    }
    if (play_mode == "endless") return "infinito_bairros.ogg";
    if (play_mode == "continuous") return "sem_parar_freio.ogg";
    for (const auto& [id, file] : MAP_CUES) {
      if (level_id == id) return file;
    }
    return DEFAULT_MAP_MUSIC;
  }
  if (mode == "atlas" || mode == "atelier") return "menu_atelie.ogg";
  return MENU_MUSIC;
}

float music_level_for(std::string_view mode, std::string_view play_mode) {
  float db = -5.0f;
  if (mode == "result") {
    db = -20.0f;
  } else if (mode == "pause") {
    db = -15.0f;
  } else if (mode == "atlas" || mode == "atelier" || mode == "preview") {
    db = -7.0f;
  }
  // Applied on top of the mode's level, whichever mode that is: "pause" in a "oneshot" game gives
  // -15 - 1 = -16 dB.
  if (play_mode == "oneshot" || play_mode == "continuous") db -= 1.0f;
  return db;
}

std::string ambience_for(std::string_view mode, std::string_view level_id,
                         std::string_view play_mode) {
  // "result" is a play mode for the music but has no ambience, so reaching it fades the ambience
  // out.
  if (mode != "gameplay" && mode != "pause" && mode != "preview") return "";
  // The prefix is 7 characters long, and substr from 0 accepts shorter or empty ids. This test
  // precedes the play mode, so a "continuous" game on biomas_largo_da_capela still gets the
  // country sound.
  if (level_id.substr(0, 7) == "biomas_") {
    if (level_id == "biomas_largo_da_capela" || level_id == "biomas_caminho_do_celeiro") {
      return "ambience_country.wav";
    }
    return "ambience_wind.wav";
  }
  return play_mode == "continuous" ? "ambience_wind.wav" : "ambience_city.wav";
}

// Pausing keeps the same ambience file and lowers it from -9 to -18 dB, which update_ambience
// handles as a ramp without a swap.
float ambience_level_for(std::string_view mode) {
  return mode == "pause" || mode == "preview" ? -18.0f : -9.0f;
}

std::string pickup_recording(std::string_view kind) {
  static const std::array<std::pair<const char*, const char*>, 6> KINDS = {{
      {"fuel", "pickup_fuel.wav"},
      {"clock", "pickup_clock.wav"},
      {"shield", "pickup_shield.wav"},
      {"obstacle_pass", "pickup_pass.wav"},
      {"extra_run", "pickup_extra.wav"},
      {"multiplier", "pickup_multiplier.wav"},
  }};
  for (const auto& [k, file] : KINDS) {
    if (kind == k) return file;
  }
  // Reached by unlisted kinds, including play_pickup's default "collectible".
  return "pickup_chime.wav";
}

}  // namespace velmor::audio_tables
