/*
 * Checks the lookup tables by themselves, without a mixer, a scene tree or any playback. Functions
 * map a screen, level and play mode to a file name and a level in dB, and the rows pair ordinary
 * inputs with unknown or empty ones to pin down the fallbacks. An empty ambience name means that
 * the screen has none.
 */
#include "presentation/audio/audio_director_tables.h"

#include <gtest/gtest.h>

#include "presentation/audio/audio_director.h"

namespace velmor {
namespace {

using namespace audio_tables;

// Unknown input has a fallback: the mode "options?" gets the menu track and "custom_map" gets
// cap1_rua.ogg. In oneshot the challenge number picks the track, 2 giving oneshot_ultima.ogg and 3
// oneshot_margem.ogg on the same map. The last row shows that cue and level are chosen separately:
// the menu ignores oneshot for its track but still takes the oneshot level, -6 instead of -5.
TEST(AudioDirectorTables, MusicOfEachScreen) {
  struct Case {
    const char* mode;
    const char* level;
    const char* play_mode;
    long long challenge;
    const char* music;
    float db;
  } cases[] = {
      {"menu", "", "", 0, "menu_praca.ogg", -5},
      {"options?", "", "", 0, "menu_praca.ogg", -5},
      {"atlas", "", "", 0, "menu_atelie.ogg", -7},
      {"atelier", "", "", 0, "menu_atelie.ogg", -7},
      {"preview", "cidade_feira_da_madrugada", "classic", 8, "cap2_retorno.ogg", -7},
      {"gameplay", "biomas_largo_da_capela", "classic", 14, "cap3_luzes.ogg", -5},
      {"gameplay", "biomas_refugio_da_neve", "delivery_window", 17, "cap3_geada.ogg", -5},
      {"gameplay", "custom_map", "classic", 1, "cap1_rua.ogg", -5},
      {"gameplay", "cidade_rua_das_janelas", "oneshot", 2, "oneshot_ultima.ogg", -6},
      {"pause", "cidade_rua_das_janelas", "oneshot", 3, "oneshot_margem.ogg", -16},
      {"result", "", "endless", 0, "infinito_bairros.ogg", -20},
      {"pause", "", "continuous", 0, "sem_parar_freio.ogg", -16},
      {"gameplay", "", "continuous", 0, "sem_parar_freio.ogg", -6},
      {"menu", "cidade_rua_das_janelas", "oneshot", 2, "menu_praca.ogg", -6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioDirector::music_cue_for(c.mode, c.level, c.play_mode, c.challenge), c.music)
        << c.mode << " " << c.level << " " << c.play_mode;
    EXPECT_FLOAT_EQ(music_level_for(c.mode, c.play_mode), c.db) << c.mode << " " << c.play_mode;
  }
  // Goes through the whole map table, so a map added there is covered without a new row above.
  for (const auto& [id, music] : MAP_CUES) {
    EXPECT_EQ(music_cue_for("gameplay", id, "classic", 1), music) << id;
  }
}

// The level depends on the mode alone, -9 in gameplay and -18 in pause and preview, while level
// and play mode choose the file. With no map, continuous gets wind and endless gets the city.
TEST(AudioDirectorTables, AmbienceOfEachScreen) {
  struct Case {
    const char* mode;
    const char* level;
    const char* play_mode;
    const char* ambience;
    float db;
  } cases[] = {
      {"gameplay", "cidade_obra_do_canal", "classic", "ambience_city.wav", -9},
      {"pause", "cidade_obra_do_canal", "classic", "ambience_city.wav", -18},
      {"preview", "biomas_largo_da_capela", "classic", "ambience_country.wav", -18},
      {"gameplay", "biomas_caminho_do_celeiro", "oneshot", "ambience_country.wav", -9},
      {"gameplay", "biomas_estacao_da_lua", "classic", "ambience_wind.wav", -9},
      {"gameplay", "", "continuous", "ambience_wind.wav", -9},
      {"gameplay", "", "endless", "ambience_city.wav", -9},
      {"result", "cidade_obra_do_canal", "classic", "", -9},
      {"menu", "", "", "", -9},
      {"atelier", "", "", "", -9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ambience_for(c.mode, c.level, c.play_mode), c.ambience) << c.mode << " " << c.level;
    // Without an ambience there is nothing to set a level for, so the -9 in those rows is not
    // compared.
    if (*c.ambience) {
      EXPECT_FLOAT_EQ(ambience_level_for(c.mode), c.db) << c.mode;
    }
  }
}

TEST(AudioDirectorTables, CuesAndPickups) {
  EXPECT_EQ(NEW_CUES.size(), 22u);
  const NamedCue* horn = find_cue("traffic_horn");
  ASSERT_TRUE(horn);
  EXPECT_FLOAT_EQ(horn->level_db, -11.0f);
  for (const char* urgent : {"shield_block", "deadline_warning", "delivery", "fuel_low"}) {
    EXPECT_EQ(find_cue(urgent)->priority, 2) << urgent;
  }
  int ducking = 0;
  for (const NamedCue& c : NEW_CUES) ducking += c.ducks_music ? 1 : 0;
  // Four cues above have priority 2 but three duck the music, so ducking is a flag of its own and
  // can't be derived from the priority.
  EXPECT_EQ(ducking, 3);
  // Names match by exact case, and an unknown or empty name gives null, which callers must expect.
  EXPECT_EQ(find_cue("Shield_Block"), nullptr);
  EXPECT_EQ(find_cue(""), nullptr);
  struct Pickup {
    const char* kind;
    const char* file;
  } pickups[] = {{"fuel", "pickup_fuel.wav"},       {"clock", "pickup_clock.wav"},
                 {"shield", "pickup_shield.wav"},   {"obstacle_pass", "pickup_pass.wav"},
                 {"extra_run", "pickup_extra.wav"}, {"multiplier", "pickup_multiplier.wav"},
                 {"coins", "pickup_chime.wav"},     {"collectible", "pickup_chime.wav"}};
  for (const Pickup& p : pickups) EXPECT_EQ(pickup_recording(p.kind), p.file) << p.kind;
}

}  // namespace
}  // namespace velmor
