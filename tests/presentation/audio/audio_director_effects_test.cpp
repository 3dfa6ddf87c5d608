/*
 * Plays effects through the director and checks which of its eight voices took which file, at what
 * level and priority. A sound goes to the first idle voice from the cursor on; with none idle it
 * cuts the first voice of lower priority, or is dropped. Tweens and debounce times follow run(),
 * but a sound ends only when run() is told to render, so voices stay busy until a test frees them.
 * The last tests cover missing files, the engine loop and leaving the tree.
 */
#include "audio_director_fixture.h"

namespace velmor::testing {
namespace {

using namespace audio_tables;

TEST_F(AudioDirectorTest, NineClicksInOneFrameFillTheEightVoicesAndDropTheNinth) {
  start();
  // Clicks alternate between two recordings, so even voices hold ui_click.wav and odd ones
  // ui_click_alt.wav.
  for (int i = 0; i < 9; ++i) director->play_click();
  for (int v = 0; v < EFFECT_VOICES; ++v) {
    EXPECT_EQ(effect_file(v), CIDADE + (v % 2 ? "ui_click_alt.wav" : "ui_click.wav")) << v;
    EXPECT_TRUE(director->effect_player(v)->is_playing());
    EXPECT_FLOAT_EQ(director->effect_player(v)->volume_db(), -4.5f);
    EXPECT_EQ(director->voice_priority(v), 1);
  }
  // Eight clicks take the cursor round from 0 to 0 again; a dropped sound does not move it.
  EXPECT_EQ(director->voice_cursor(), 0);
  // A ninth click that had cut voice 0 would have made this 2.
  EXPECT_EQ(director->effect_player(0)->start_count(), 1u) << "the ninth click was dropped";
}

TEST_F(AudioDirectorTest, StealingTakesTheFirstLowerPriorityVoiceFromTheCursor) {
  start();
  for (int i = 0; i < 8; ++i) director->play_step(false);
  director->play_step(true);  // a step never cuts a step
  EXPECT_EQ(effect_file(0), CIDADE + "step_roll.wav");
  // A trap outranks a step, and all voices hold steps, so the search ends at once at the cursor,
  // voice 0.
  director->play_trap();
  EXPECT_EQ(effect_file(0), CIDADE + "trap.wav") << "cut the voice at the cursor";
  EXPECT_EQ(director->voice_cursor(), 1);

  // The old tree owns the first director and destroys it here. The director pointer is stale until
  // start() sets it again, now with eight idle voices.
  tree = std::make_unique<SceneTree>();
  start();
  for (int i = 0; i < 8; ++i) director->play_click();
  for (int i = 0; i < 3; ++i) director->play_arrow();  // equal priority: dropped
  EXPECT_EQ(director->voice_cursor(), 0);
  director->play_cue("queue_undo");  // dropped too, but its time is taken
  director->play_collision();
  EXPECT_EQ(effect_file(0), CIDADE + "collision.wav");
  EXPECT_FLOAT_EQ(director->effect_player(0)->volume_db(), -3.5f);
  // Voice 0 already holds a collision, so these seven cut the clicks on voices 1 to 7 and bring
  // the cursor back to 0.
  for (int i = 0; i < 7; ++i) director->play_collision();
  for (int v = 0; v < EFFECT_VOICES; ++v) EXPECT_EQ(effect_file(v), CIDADE + "collision.wav");
  director->play_collision();  // all eight at priority 2: dropped
  // Two starts: the first click and the first collision. The ninth collision found no voice of
  // lower priority.
  EXPECT_EQ(director->effect_player(0)->start_count(), 2u);
  director->play_delivery_failed();
  EXPECT_EQ(effect_file(0), CIDADE + "failure.wav");
  EXPECT_EQ(director->voice_priority(0), 3);
}

TEST_F(AudioDirectorTest, FreeVoicesComeFirstAndPrioritiesOutliveTheirSounds) {
  start();
  director->play_delivery_complete();  // priority 3 on voice 0
  director->play_click();              // voice 1
  // Rendering 0.2 s is longer than any effect file of the fixture, so both voices fall idle.
  run(0.2, true);                      // both sounds end
  EXPECT_FALSE(director->effect_player(0)->is_playing());
  // The priority stays at 3 after the sound has ended; only a playing voice is protected by it.
  EXPECT_EQ(director->voice_priority(0), 3);
  director->play_step(false);  // an idle voice is free whatever it held
  // The search begins at the cursor and not at voice 0: voices 0 and 1 are idle as well, yet the
  // step goes to voice 2 and the cursor moves to 3.
  EXPECT_EQ(director->voice_cursor(), 3);
  EXPECT_EQ(effect_file(2), CIDADE + "step_roll.wav");
  EXPECT_FLOAT_EQ(director->effect_player(2)->volume_db(), -7.0f);
}

// Steps and corners alternate separately: the corner between two plain steps does not disturb
// their order, so the steps go roll, roll_alt, roll while the corners go corner, corner_alt.
TEST_F(AudioDirectorTest, AlternationAndLevelsOfTheSoundOperations) {
  start();
  struct Call {
    std::function<void()> play;
    const char* file;
    float db;
  } calls[] = {
      {[&] { director->play_step(false); }, "step_roll.wav", -7},
      {[&] { director->play_step(true); }, "corner.wav", -5},
      {[&] { director->play_step(false); }, "step_roll_alt.wav", -7},
      {[&] { director->play_step(false); }, "step_roll.wav", -7},
      {[&] { director->play_step(true); }, "corner_alt.wav", -5},
      {[&] { director->play_arrow(); }, "ui_arrow.wav", -4},
      {[&] { director->play_pickup("coins"); }, "pickup_chime.wav", -2.5},
      {[&] { director->play_pickup("fuel"); }, "pickup_fuel.wav", -2.5},
      {[&] { director->play_checkpoint(); }, "checkpoint.wav", -2.5},
      {[&] { director->play_launch(); }, "ir_launch.wav", -4.5},
      {[&] { director->play_delivery_complete(); }, "victory.wav", -2},
      {[&] { director->play_cue("editor_place"); }, "editor_place.wav", -3},
      {[&] { director->play_cue("traffic_horn"); }, "traffic_horn.wav", -11},
  };
  for (const Call& c : calls) {
    run(0.2, true);  // every earlier sound has ended
    // Read before playing, because playing moves the cursor on. With all voices idle, the one at
    // the cursor is the one used.
    int voice = director->voice_cursor();
    c.play();
    EXPECT_EQ(effect_file(voice), CIDADE + c.file);
    EXPECT_FLOAT_EQ(director->effect_player(voice)->volume_db(), c.db) << c.file;
    EXPECT_FLOAT_EQ(director->effect_player(voice)->pitch_scale(), 1.0f);
  }
  run(0.2, true);
  int voice = director->voice_cursor();
  // The table played this cue once, so the second time gives the other recording.
  director->play_cue("editor_place");
  EXPECT_EQ(effect_file(voice), CIDADE + "editor_place_alt.wav");
}

TEST_F(AudioDirectorTest, CueDebounceIsPerCueAndUnknownNamesTouchNothing) {
  start();
  director->play_cue("shield_block");
  director->play_cue("fuel_low");  // another cue in the same frame plays
  EXPECT_EQ(effect_file(0), CIDADE + "shield_block.wav");
  EXPECT_EQ(effect_file(1), CIDADE + "fuel_low.wav");
  run(0.1);
  director->play_cue("shield_block");
  // Still 2: at 100 ms the repeated cue is refused.
  EXPECT_EQ(director->voice_cursor(), 2);
  run(0.03);
  // The refused call did not restart the wait, or this one, only 30 ms after it, would be refused
  // too.
  director->play_cue("shield_block");  // 130 ms later
  EXPECT_EQ(effect_file(2), CIDADE + "shield_block.wav");
  director->play_cue("no_such_cue");
  director->play_cue("");
  EXPECT_EQ(director->voice_cursor(), 3);
}

TEST_F(AudioDirectorTest, MissingRecordingsFallBackQuietlyWithOneLogLine) {
  remove_file(CIDADE + "pickup_shield.wav");
  remove_file(CIDADE + "pothole.wav");
  start();
  for (int i = 0; i < 3; ++i) director->play_pickup("shield");
  director->play_cue("pothole");
  EXPECT_EQ(effect_file(0), "audio/pickup_chime.wav");
  EXPECT_EQ(effect_file(2), "audio/pickup_chime.wav");
  EXPECT_EQ(effect_file(3), "audio/ui_click.wav");
  EXPECT_EQ(count_log("pickup_shield.wav"), 1);
  EXPECT_EQ(count_log("pothole.wav"), 1);
  EXPECT_EQ(log_lines.size(), 2u);
}

TEST_F(AudioDirectorTest, EngineLoopFadesInOnceAndSurvivesAQuickOffOn) {
  start();
  AudioStreamPlayer* engine = director->engine_player();
  director->set_engine_active(true);
  director->set_engine_active(true);
  EXPECT_EQ(engine->start_count(), 1u);
  EXPECT_EQ(file_of(engine), CIDADE + "engine_loop.wav");
  EXPECT_TRUE(engine->stream()->loops());
  // The loop starts at -48 dB and a tween raises it to -11 dB.
  EXPECT_FLOAT_EQ(engine->volume_db(), -48.0f);
  run(0.33);
  EXPECT_FLOAT_EQ(engine->volume_db(), -11.0f);

  director->set_engine_active(false);
  // Part of the way through the fade-out, so the level has dropped but the player still runs;
  // switching on now must turn the fade round.
  run(0.15);
  float mid = engine->volume_db();
  EXPECT_LT(mid, -11.0f);
  director->set_engine_active(true);
  run(0.2);
  EXPECT_TRUE(engine->is_playing());
  EXPECT_EQ(engine->start_count(), 1u) << "not restarted";
  run(0.2);
  EXPECT_FLOAT_EQ(engine->volume_db(), -11.0f);

  director->set_engine_active(false);
  // The player has to keep running until the fade is over: still playing after 0.27 s, stopped by
  // 0.29 s.
  run(0.27);
  EXPECT_TRUE(engine->is_playing());
  run(0.02);
  EXPECT_FALSE(engine->is_playing());
  EXPECT_NEAR(engine->volume_db(), -48.0f, 1e-4);
  director->set_engine_active(false);  // already off
  EXPECT_FALSE(engine->is_playing());
}

TEST_F(AudioDirectorTest, LeavingTheTreeStopsAndDropsEverything) {
  start();
  director->set_mode("gameplay", "cidade_obra_do_canal", "classic", 5);
  director->set_engine_active(true);
  director->play_click();
  run(0.3);
  // Makes sure the file was cached to begin with, so that finding it gone later means something.
  ASSERT_TRUE(director->is_cached("ui_click.wav"));
  // remove_child hands over ownership, which keeps the director alive for the checks after it has
  // left the tree.
  auto node = tree->root()->remove_child(director);
  auto* d = static_cast<AudioDirector*>(node.get());
  EXPECT_FALSE(d->music_player(0)->is_playing());
  EXPECT_EQ(d->music_player(0)->stream(), nullptr);
  EXPECT_FALSE(d->engine_player()->is_playing());
  EXPECT_EQ(d->effect_player(0)->stream(), nullptr);
  EXPECT_FALSE(d->is_cached("ui_click.wav"));
  EXPECT_FALSE(d->crossfade_running());
  // Nothing was rendered, so no sound could have ended by itself; the director must have stopped
  // them all.
  EXPECT_EQ(mixer.playing_voice_count(), 0u);
}

}  // namespace
}  // namespace velmor::testing
