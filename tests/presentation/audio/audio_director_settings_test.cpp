/*
 * Checks how the director sets up its buses, turns volumes into bus levels and keeps them in
 * audio.cfg. The file is read when the director starts, so tests write it before start(). A later
 * change takes effect at once but marks the settings dirty, and the write waits until 0.35 s have
 * passed without another change. A file that can't be parsed or read is moved aside under a .bad
 * name, and the defaults apply.
 */
#include <unistd.h>

#include <cmath>

#include "audio_director_fixture.h"
#include "engine/core/config_file.h"

namespace velmor::testing {
namespace {

using namespace audio_tables;

TEST_F(AudioDirectorTest, MakesTheThreeBusesAndReusesOnesThatExist) {
  int music = mixer.add_bus();
  mixer.set_bus_name(music, MUSIC_BUS);
  int focus = mixer.add_bus();
  mixer.set_bus_name(focus, FOCUS_BUS);  // sends to Master until the director re-sends it
  start();
  // Master, the two made above and the effects bus the director adds. A fifth would mean it had
  // duplicated one by name.
  EXPECT_EQ(mixer.bus_count(), 4);
  EXPECT_EQ(mixer.bus_index(MUSIC_BUS), music);
  EXPECT_EQ(mixer.bus_send(focus), MUSIC_BUS);
  EXPECT_EQ(mixer.bus_send(music), "Master");
  EXPECT_EQ(mixer.bus_send(mixer.bus_index(EFFECTS_BUS)), "Master");

  struct Player {
    const char* name;
    const char* bus;
    // Resting levels before any request: music, engine and ambience begin at the bottom of their
    // fades, effects at full level.
    float db;
  } players[] = {
      {"MusicPlayer0", FOCUS_BUS, -48.0f},   {"MusicPlayer1", FOCUS_BUS, -48.0f},
      {"EffectPlayer0", EFFECTS_BUS, 0.0f},  {"EffectPlayer7", EFFECTS_BUS, 0.0f},
      {"EnginePlayer", EFFECTS_BUS, -48.0f}, {"AmbiencePlayer", EFFECTS_BUS, -55.0f},
  };
  for (const Player& p : players) {
    auto* node = director->get_node_as<AudioStreamPlayer>(p.name);
    ASSERT_TRUE(node) << p.name;
    EXPECT_EQ(node->bus(), p.bus) << p.name;
    EXPECT_FLOAT_EQ(node->volume_db(), p.db) << p.name;
    EXPECT_EQ(node->playback_type(), AudioStreamPlayer::PlaybackType::STREAM);
  }
  // The effect players run from 0 to 7, so a ninth must not exist.
  EXPECT_EQ(director->get_node("EffectPlayer8"), nullptr);
}

// The level is 20 * log10(value): 0.5 gives -6.02 dB and 0.0001 gives -80 dB, which is where
// muting begins. Zero has no logarithm and takes SILENT_DB instead. Values outside 0 to 1 are
// clamped first, so 1.7 acts as 1 and -3 as 0.
TEST_F(AudioDirectorTest, VolumesMapToDecibelsAndMuteNearZero) {
  start();
  struct Case {
    double value;
    double kept;
    float db;
    bool muted;
  } cases[] = {
      {1.0, 1.0, 0.0f, false},
      {0.5, 0.5, -6.0206f, false},
      {0.00011, 0.00011, -79.17f, false},
      {0.0001, 0.0001, -80.0f, true},
      {0.0, 0.0, SILENT_DB, true},
      {1.7, 1.0, 0.0f, false},
      {-3.0, 0.0, SILENT_DB, true},
  };
  for (const Case& c : cases) {
    director->set_music_volume(c.value);
    director->set_effects_volume(c.value);
    EXPECT_DOUBLE_EQ(director->get_music_volume(), c.kept) << c.value;
    EXPECT_DOUBLE_EQ(director->get_effects_volume(), c.kept) << c.value;
    EXPECT_NEAR(bus_db(MUSIC_BUS), c.db, 0.01) << c.value;
    EXPECT_NEAR(bus_db(EFFECTS_BUS), c.db, 0.01) << c.value;
    EXPECT_EQ(bus_muted(MUSIC_BUS), c.muted) << c.value;
    EXPECT_EQ(bus_muted(EFFECTS_BUS), c.muted) << c.value;
  }
}

// The old on/off switch only fills in for a volume key that is absent: enabled=false makes it 0,
// but a stored music_volume=0.5 still wins. Out-of-range numbers are clamped, and values of the
// wrong type give the defaults 0.72 and 0.82.
TEST_F(AudioDirectorTest, SettingsFileAndTheLegacySwitch) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    double music, effects;
  } cases[] = {
      {"no file", nullptr, 0.72, 0.82},
      {"legacy off", "[audio]\nenabled=false\n", 0.0, 0.0},
      {"legacy off, music kept", "[audio]\nenabled=false\nmusic_volume=0.5\n", 0.5, 0.0},
      {"legacy on", "[audio]\nenabled=true\neffects_volume=0.25\n", 0.72, 0.25},
      {"out of range", "[audio]\nmusic_volume=3.5\neffects_volume=-1\n", 1.0, 0.0},
      {"wrong types", "[audio]\nmusic_volume=\"loud\"\neffects_volume=[1]\n", 0.72, 0.82},
  };
  for (const Case& c : cases) {
    // A new tree for each case, put in place before the file is rewritten, so the director of the
    // previous case is not mixed up with the next one's settings.
    tree = std::make_unique<SceneTree>();
    std::filesystem::remove(user / "audio.cfg");
    if (c.file) write_text(user / "audio.cfg", c.file);
    start();
    EXPECT_DOUBLE_EQ(director->get_music_volume(), c.music) << c.what;
    EXPECT_DOUBLE_EQ(director->get_effects_volume(), c.effects) << c.what;
    EXPECT_EQ(bus_muted(MUSIC_BUS), c.music == 0.0) << c.what;
    EXPECT_EQ(bus_muted(EFFECTS_BUS), c.effects == 0.0) << c.what;
    // Loading, even with clamping or a legacy switch, does not count as a change. Otherwise merely
    // starting the game would rewrite the file.
    EXPECT_FALSE(director->settings_dirty()) << c.what;
  }
}

TEST_F(AudioDirectorTest, ASeriesOfChangesIsWrittenOnceAfterTheLastAndKeepsOtherKeys) {
  write_text(user / "audio.cfg", "[audio]\nenabled=false\n\n[other]\nkept=1\n");
  start();
  for (int i = 0; i < 10; ++i) {
    director->set_music_volume(0.1 * i);
    run(0.03);  // ten moves 0.03 s apart
  }
  EXPECT_TRUE(director->settings_dirty());
  // 0.3 s of moves have gone by and the file is untouched, since each move starts the delay again.
  EXPECT_EQ(read_text(user / "audio.cfg"), "[audio]\nenabled=false\n\n[other]\nkept=1\n");
  run(0.31);  // 0.34 s after the last move
  EXPECT_TRUE(director->settings_dirty()) << "written before 0.35 s had passed";
  // 0.03 + 0.31 + 0.02 = 0.36 s after the last move, just past the delay.
  run(0.02);
  EXPECT_FALSE(director->settings_dirty());
  ConfigFile saved;
  ASSERT_EQ(saved.load(user / "audio.cfg"), ConfigFile::Error::Ok);
  EXPECT_NEAR(saved.get_real("audio", "music_volume", -1), 0.9, 1e-9);
  // The effects volume was not touched here, but the 0 it got from enabled=false is written out.
  // Both volumes then have their own keys, which take precedence over the switch on the next load.
  EXPECT_DOUBLE_EQ(saved.get_real("audio", "effects_volume", -1), 0.0);
  EXPECT_FALSE(saved.get_bool("audio", "enabled", true));
  EXPECT_EQ(saved.get_int("other", "kept", 0), 1);
}

TEST_F(AudioDirectorTest, HeadlessRunsNeverWriteAndLeavingTheTreeWritesAtOnce) {
  AudioDirectorOptions o = options();
  o.headless = true;
  start(o);
  director->set_effects_volume(0.3);
  // Far longer than the save delay, so a pending write would have happened by now.
  run(1.0);
  director->queue_free();
  // queue_free acts at a frame's end, so one frame is needed for the director to leave the tree.
  run(FRAME);
  EXPECT_FALSE(std::filesystem::exists(user / "audio.cfg"));

  start();
  director->set_effects_volume(0.3);
  director->queue_free();  // before the delay ran out
  run(FRAME);
  ConfigFile saved;
  ASSERT_EQ(saved.load(user / "audio.cfg"), ConfigFile::Error::Ok);
  EXPECT_DOUBLE_EQ(saved.get_real("audio", "effects_volume", -1), 0.3);
}

TEST_F(AudioDirectorTest, ADamagedFileIsKeptAsideAndTheDefaultsStand) {
  // The section header lacks its closing bracket. The whole file is refused, so the readable 0.1
  // below it is not used either.
  const std::string damaged = "[audio\nmusic_volume=0.1\n";
  write_text(user / "audio.cfg", damaged);
  start();
  EXPECT_DOUBLE_EQ(director->get_music_volume(), 0.72);
  EXPECT_DOUBLE_EQ(director->get_effects_volume(), 0.82);
  EXPECT_EQ(read_text(user / "audio.cfg.bad"), damaged);
  EXPECT_EQ(count_log("Audio settings unreadable"), 1);

  // Damaged again between loading and saving: kept aside once more, never overwritten.
  write_text(user / "audio.cfg", damaged);
  // Saving reads the file again to keep foreign keys, which is when the new damage is noticed. The
  // name .bad is already taken, so this copy becomes .bad.2 and the first one survives.
  director->set_music_volume(0.4);
  run(0.4);
  EXPECT_EQ(read_text(user / "audio.cfg.bad.2"), damaged);
  ConfigFile saved;
  ASSERT_EQ(saved.load(user / "audio.cfg"), ConfigFile::Error::Ok);
  EXPECT_DOUBLE_EQ(saved.get_real("audio", "music_volume", -1), 0.4);
}

// An audio.cfg that cannot be read (over the store's size cap, or without read permission) is
// kept aside like a damaged one: the next volume change writes a new file and its keys survive.
TEST_F(AudioDirectorTest, AnUnreadableFileIsKeptAsideBeforeTheNextSave) {
  struct Case {
    const char* what;
    std::string text;
    bool no_permission;
  };
  // The stored 0.25 differs from the default 0.72, so the check after start() shows that nothing
  // was taken from the file.
  const std::string keys = "[audio]\nenabled=false\nmusic_volume=0.25\n\n[other]\nkept=1\n";
  // The first case is valid apart from its length: a comment line of 4 MiB pushes it over the cap.
  const Case cases[] = {
      {"over the size cap", keys + ";" + std::string(4u << 20, 'x') + "\n", false},
      {"no read permission", keys, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.no_permission && geteuid() == 0) continue;  // the super-user reads every file
    tree = std::make_unique<SceneTree>();
    // A leftover .bad from the previous case would push this one's copy to another name.
    for (const char* name : {"audio.cfg", "audio.cfg.bad"}) std::filesystem::remove(user / name);
    write_text(user / "audio.cfg", c.text);
    if (c.no_permission) {
      std::filesystem::permissions(user / "audio.cfg", std::filesystem::perms::none);
    }
    // The log carries on from one case to the next, so the check compares against the count so
    // far.
    const int warned = count_log("Audio settings unreadable");
    start();
    EXPECT_DOUBLE_EQ(director->get_music_volume(), 0.72);
    EXPECT_EQ(count_log("Audio settings unreadable"), warned + 1);
    director->set_music_volume(0.4);
    run(0.4);
    EXPECT_FALSE(director->settings_dirty());
    // The moved file keeps its permissions, so the test has to allow reading before it can compare
    // the contents.
    if (c.no_permission) {
      std::filesystem::permissions(user / "audio.cfg.bad", std::filesystem::perms::owner_read);
    }
    EXPECT_EQ(read_text(user / "audio.cfg.bad"), c.text) << "its keys are kept";
    ConfigFile saved;
    ASSERT_EQ(saved.load(user / "audio.cfg"), ConfigFile::Error::Ok);
    EXPECT_DOUBLE_EQ(saved.get_real("audio", "music_volume", -1), 0.4);
  }
}

TEST_F(AudioDirectorTest, AFailedWriteWarnsAndTriesAgainLater) {
  AudioDirectorOptions o = options();
  // A regular file stands where the settings folder should be, so the path can't be created,
  // whatever rights the user has.
  write_text(user / "blocker", "a file where a folder should be");
  o.settings_path = user / "blocker" / "audio.cfg";
  start(o);
  director->set_music_volume(0.6);
  run(0.4);
  EXPECT_EQ(count_log("Could not save audio settings: "), 1);
  EXPECT_TRUE(director->settings_dirty());
  EXPECT_NEAR(bus_db(MUSIC_BUS), 20 * std::log10(0.6), 1e-4) << "the volume stays in effect";
  // The failed save left the settings dirty. A new change starts the delay again and leads to a
  // second attempt, with its own warning.
  director->set_music_volume(0.7);
  run(0.4);
  EXPECT_EQ(count_log("Could not save audio settings: "), 2);
}

}  // namespace
}  // namespace velmor::testing
