/*
 * Steps the director through screen changes, cues and input, and checks what its players and buses
 * do as time passes. A set_mode call picks music and ambience. Music alternates between two
 * players so that one can fade out under the other, while ambience has a single player that has to
 * fade down before it changes file. Each test calls start() first, then moves time forward with
 * run(seconds), so the ramp lengths show up as pairs of checks just before and just after the
 * expected end.
 */
#include "audio_director_fixture.h"

namespace velmor::testing {
namespace {

using namespace audio_tables;

TEST_F(AudioDirectorTest, FirstMusicFadesInOnPlayerZero) {
  start();
  EXPECT_EQ(director->current_music_cue(), "");
  director->set_mode("menu");
  AudioStreamPlayer* p0 = director->music_player(0);
  EXPECT_EQ(director->active_music_player(), 0);
  EXPECT_EQ(director->current_music_cue(), "menu_praca.ogg");
  EXPECT_EQ(file_of(p0), MUSIC + "menu_praca.ogg");
  EXPECT_TRUE(p0->stream()->loops());
  EXPECT_TRUE(p0->is_playing());
  // The ramp's starting level is set inside set_mode itself, before any time has passed, so the
  // track can't be heard at full level for a frame.
  EXPECT_FLOAT_EQ(p0->volume_db(), -42.0f);
  EXPECT_FALSE(director->music_player(1)->is_playing());
  run(0.45);
  // Sine easing out: sin(pi/4) of the way after half the time.
  EXPECT_NEAR(p0->volume_db(), -42.0f + 37.0f * 0.70711f, 0.01);
  // Now 0.89 s in. With a 0.9 s fade that gives -42 + 37 * sin(89 degrees), about -5.02, so the
  // window below fails if the fade is shorter or has another shape near its end.
  run(0.44);
  EXPECT_GT(p0->volume_db(), -5.05f);
  EXPECT_LT(p0->volume_db(), -5.0f);
  run(0.02);
  EXPECT_FLOAT_EQ(p0->volume_db(), -5.0f);
  EXPECT_FALSE(director->crossfade_running());
}

TEST_F(AudioDirectorTest, SameMapFromPlayToPauseOnlyRampsTheActivePlayer) {
  start();
  director->set_mode("gameplay", "cidade_obra_do_canal", "classic", 5);
  run(1.0);
  AudioStreamPlayer* p0 = director->music_player(0);
  // Taken before the pause, so an unchanged count later proves the track went on playing and was
  // not started again from its beginning.
  uint64_t starts = p0->start_count();
  ASSERT_FLOAT_EQ(p0->volume_db(), -5.0f);
  director->set_mode("pause", "cidade_obra_do_canal", "classic", 5);
  EXPECT_EQ(director->active_music_player(), 0);
  EXPECT_EQ(p0->start_count(), starts);
  // The two checks bracket the ramp: still above -15 dB after 0.31 s, exactly there after 0.33 s.
  run(0.31);
  EXPECT_GT(p0->volume_db(), -15.0f);
  run(0.02);
  EXPECT_FLOAT_EQ(p0->volume_db(), -15.0f);
  EXPECT_FALSE(director->music_player(1)->is_playing());

  // The same request again changes nothing: no new ramp.
  director->set_mode("pause", "cidade_obra_do_canal", "classic", 5);
  EXPECT_FALSE(director->crossfade_running());
  EXPECT_EQ(p0->start_count(), starts);
}

// A different cue goes to the idle player, which becomes the active one. The old player keeps its
// stream until the crossfade is over, which is what makes a quick return possible.
TEST_F(AudioDirectorTest, NewMusicCrossfadesAndTheOldPlayerStopsAtTheEnd) {
  start();
  director->set_mode("menu");
  run(1.0);
  director->set_mode("atlas");
  AudioStreamPlayer* p0 = director->music_player(0);
  AudioStreamPlayer* p1 = director->music_player(1);
  EXPECT_EQ(director->active_music_player(), 1);
  EXPECT_EQ(file_of(p1), MUSIC + "menu_atelie.ogg");
  EXPECT_FLOAT_EQ(p1->volume_db(), -42.0f);
  // The fade down is shorter than the fade up. At 0.8 s the old track has reached -48 dB, while
  // the new one is at about -42 + 35 * sin(80 degrees) = -7.5 dB.
  run(0.8);
  EXPECT_NEAR(p0->volume_db(), -48.0f, 1e-4);
  EXPECT_TRUE(p0->is_playing()) << "stops only when the whole crossfade ends";
  EXPECT_LT(p1->volume_db(), -7.0f);
  // At 0.91 s the crossfade is over, so the old player is stopped and gives up its stream.
  run(0.11);
  EXPECT_FLOAT_EQ(p1->volume_db(), -7.0f);
  EXPECT_FALSE(p0->is_playing());
  EXPECT_EQ(p0->stream(), nullptr);
}

TEST_F(AudioDirectorTest, AQuickReturnFadesTheOldTrackBackUpWithoutRestarting) {
  start();
  director->set_mode("menu");
  run(1.0);
  AudioStreamPlayer* p0 = director->music_player(0);
  uint64_t starts = p0->start_count();
  director->set_mode("preview", "cidade_mercado_dos_arcos", "classic", 2);
  // Well inside the 0.9 s crossfade, so player 0 still holds the menu track at a lowered level.
  run(0.3);
  float faded = p0->volume_db();
  EXPECT_LT(faded, -5.0f);
  director->set_mode("menu");
  EXPECT_EQ(director->active_music_player(), 0);
  EXPECT_EQ(p0->start_count(), starts);
  EXPECT_FLOAT_EQ(p0->volume_db(), faded) << "the cut crossfade leaves the level where it stood";
  // The way back up starts from the lowered level but takes a full fade, and 0.95 s covers it.
  run(0.95);
  EXPECT_FLOAT_EQ(p0->volume_db(), -5.0f);
  EXPECT_FALSE(director->music_player(1)->is_playing());
}

TEST_F(AudioDirectorTest, MissingMusicPlaysTheBuiltInLoopAndSaysSoOnce) {
  // Removed before start(), so the director finds the recording missing the first time it wants
  // it.
  remove_file(MUSIC + "cap2_vias.ogg");
  start();
  director->set_mode("preview", "cidade_terminal_das_oficinas", "classic", 7);
  EXPECT_EQ(file_of(director->music_player(0)), "audio/menu_loop.wav");
  run(1.0);
  director->set_mode("gameplay", "cidade_terminal_das_oficinas", "classic", 7);
  // The built-in loop plays under the map's name: the player stays and only ramps.
  EXPECT_EQ(director->active_music_player(), 0);
  director->set_mode("menu");
  run(1.0);
  director->set_mode("gameplay", "cidade_beco_dos_galpoes", "classic", 9);
  EXPECT_EQ(director->current_music_cue(), "cap2_vias.ogg");
  EXPECT_EQ(file_of(director->music_player(director->active_music_player())),
            "audio/gameplay_loop.wav");
  // Two maps share this cue and it was loaded twice, yet the warning is logged once for the file.
  EXPECT_EQ(count_log("cap2_vias.ogg"), 1);
}

TEST_F(AudioDirectorTest, AmbienceFollowsTheScreenWithItsFades) {
  start();
  AudioStreamPlayer* amb = director->ambience_player();
  director->set_mode("gameplay", "cidade_obra_do_canal", "classic", 5);
  // The name of the loaded ambience changes later than the mode: the director first allows for the
  // fade down of what was there, even when nothing was playing.
  EXPECT_EQ(director->loaded_ambience(), "");
  run(0.23);
  EXPECT_EQ(director->loaded_ambience(), "ambience_city.wav");
  EXPECT_EQ(file_of(amb), CIDADE + "ambience_city.wav");
  EXPECT_TRUE(amb->is_playing());
  EXPECT_TRUE(amb->stream()->loops());
  // 0.60 s after the mode change the new file has reached its gameplay level.
  run(0.37);
  EXPECT_FLOAT_EQ(amb->volume_db(), -9.0f);

  uint64_t starts = amb->start_count();
  director->set_mode("pause", "cidade_obra_do_canal", "classic", 5);
  run(0.37);
  EXPECT_FLOAT_EQ(amb->volume_db(), -18.0f);
  EXPECT_EQ(amb->start_count(), starts) << "same file: only the level moves";

  director->set_mode("result", "cidade_obra_do_canal", "classic", 5);
  // The result screen has no ambience. The level is falling at 0.1 s, and by 0.23 s the player has
  // stopped and the loaded name is empty again.
  run(0.1);
  EXPECT_LT(amb->volume_db(), -18.0f);
  run(0.13);
  EXPECT_FALSE(amb->is_playing());
  EXPECT_EQ(director->loaded_ambience(), "");

  director->set_mode("gameplay", "biomas_largo_da_capela", "classic", 14);
  run(0.6);
  EXPECT_EQ(file_of(amb), CIDADE + "ambience_country.wav");
  EXPECT_FLOAT_EQ(amb->volume_db(), -9.0f);
}

TEST_F(AudioDirectorTest, MissingAmbiencePlaysTheEngineLoop) {
  remove_file(CIDADE + "ambience_wind.wav");
  start();
  director->set_mode("gameplay", "", "continuous", 0);
  run(0.6);
  EXPECT_EQ(file_of(director->ambience_player()), "audio/engine_loop.wav");
  EXPECT_EQ(count_log("ambience_wind.wav"), 1);
}

TEST_F(AudioDirectorTest, UrgentCuesDuckTheMusicOnce) {
  start();
  director->set_mode("menu");
  director->play_cue("shield_block");
  // The duck reaches its full 3 dB within 0.06 s. It acts on the focus bus, which the music
  // players feed, so their own fades are left alone.
  run(0.06);
  EXPECT_FLOAT_EQ(bus_db(FOCUS_BUS), -3.0f);
  director->play_cue("shield_block");  // within 125 ms: ignored, no second duck
  // 0.24 s after the first cue the duck is still held. At 0.39 s it is on its way up and at 0.55 s
  // it is over, all counted from the first cue.
  run(0.18);
  EXPECT_FLOAT_EQ(bus_db(FOCUS_BUS), -3.0f);
  run(0.15);
  EXPECT_GT(bus_db(FOCUS_BUS), -3.0f);
  EXPECT_LT(bus_db(FOCUS_BUS), 0.0f);
  run(0.16);
  EXPECT_FLOAT_EQ(bus_db(FOCUS_BUS), 0.0f);
  EXPECT_FALSE(director->duck_running());
  EXPECT_EQ(director->effect_player(1)->stream(), nullptr) << "one shield_block played";
}

// Until a gesture arrives, requests are remembered but nothing sounds. The last mode wins, so the
// atlas track starts and not the menu one, and the engine starts along with it.
TEST_F(AudioDirectorTest, WebBuildWaitsForTheFirstGesture) {
  AudioDirectorOptions o = options();
  o.web = true;
  start(o);
  EXPECT_EQ(director->music_player(0)->playback_type(), AudioStreamPlayer::PlaybackType::SAMPLE);
  director->set_mode("menu");
  director->set_mode("atlas");
  director->set_engine_active(true);
  director->play_click();
  EXPECT_EQ(director->current_music_cue(), "");
  EXPECT_FALSE(director->engine_player()->is_playing());
  EXPECT_FALSE(director->effect_player(0)->is_playing());

  // Releases, moves and other buttons do not count.
  tree->push_input(InputEvent::mouse_button({1, 1}, MouseButton::LEFT, false));
  tree->push_input(InputEvent::mouse_button({1, 1}, MouseButton::RIGHT, true));
  tree->push_input(InputEvent::key_event(Key::A, false));
  EXPECT_TRUE(director->web_gesture_pending());
  tree->push_input(InputEvent::touch(0, {5, 5}, true));
  EXPECT_FALSE(director->web_gesture_pending());
  EXPECT_EQ(director->current_music_cue(), "menu_atelie.ogg");
  EXPECT_TRUE(director->engine_player()->is_playing());
  // The engine has its own ramp, finished within 0.33 s of the gesture that let it start.
  run(0.33);
  EXPECT_FLOAT_EQ(director->engine_player()->volume_db(), -11.0f);
}

}  // namespace
}  // namespace velmor::testing
