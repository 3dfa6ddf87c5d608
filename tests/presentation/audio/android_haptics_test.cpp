// Haptics through a recording stand-in for the plug-in, with the preference in a temporary user
// data folder.

#include "presentation/audio/android_haptics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/recording_haptics.h"
#include "support/test_support.h"

namespace velmor {
namespace {

// AndroidHaptics keeps its device and its remembered preference in static state, so each test puts
// in its own recorder and folder and takes them out again afterwards.
class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::set_user_data_dir_override(folder.path());
    AndroidHaptics::use_device(&plugin);
    // Forgets the remembered preference, so that the next question reads the settings from this
    // test's folder instead of reusing an earlier test's answer.
    AndroidHaptics::reset_preference();
    // Collects log lines of every level, so an empty list means nothing at all was logged.
    previous_sink =
        log::set_sink([this](log::Level, const std::string& line) { warnings.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed. The same
    // holds for the device pointer cleared next.
    log::set_sink(previous_sink);
    AndroidHaptics::use_device(nullptr);
    AndroidHaptics::reset_preference();
    files::set_user_data_dir_override({});
  }
  std::filesystem::path settings() const { return folder / "settings.cfg"; }
  // Makes the three events in a fixed order; the recorder notes them as "arrow", "pulse" and
  // "impact".
  void play_one_of_each() {
    AndroidHaptics::arrow();
    AndroidHaptics::pulse(false);
    AndroidHaptics::pulse(true);
  }

  testing::TempDir folder;
  RecordingHaptics plugin;
  std::vector<std::string> warnings;
  log::Sink previous_sink;
};

TEST_F(HapticsTest, EachEventGivesItsPulse) {
  // A queued move ticks, a launch pulses lightly, an impact strongly.
  play_one_of_each();
  EXPECT_EQ(plugin.calls, (std::vector<std::string>{"arrow", "pulse", "impact"}));

  // A plug-in without the tick still pulses on launches and impacts.
  plugin.calls.clear();
  // The tick is simply left out; it is not replaced by a pulse.
  plugin.has_arrow = false;
  play_one_of_each();
  EXPECT_EQ(plugin.calls, (std::vector<std::string>{"pulse", "impact"}));
}

TEST_F(HapticsTest, WithoutThePluginNothingHappens) {
  plugin.is_present = false;
  EXPECT_FALSE(AndroidHaptics::available());
  play_one_of_each();
  EXPECT_TRUE(plugin.calls.empty());
  EXPECT_EQ(AndroidHaptics::touch_status(), AndroidHaptics::UNAVAILABLE);

  // The platform's own service on this desktop build is the same.
  AndroidHaptics::use_device(nullptr);
  EXPECT_FALSE(AndroidHaptics::available());
  // Written as a number to pin the value of UNAVAILABLE, which the diagnostic keys below rely on.
  EXPECT_EQ(AndroidHaptics::touch_status(), 8);
  // The recorder is no longer attached, so this only shows that the calls return without a device.
  play_one_of_each();
}

TEST_F(HapticsTest, TouchStatusAndItsDiagnosticLine) {
  plugin.status = 2;
  EXPECT_EQ(AndroidHaptics::touch_status(), 2);
  plugin.has_touch_status = false;
  EXPECT_EQ(AndroidHaptics::touch_status(), 8);

  // Codes 1 to 3 have messages of their own; the others tried, 0 and a negative one included, give
  // the general "unavailable" key.
  const std::pair<int, const char*> keys[] = {
      {1, "OPTIONS_HAPTICS_SYSTEM_OFF"},  {2, "OPTIONS_HAPTICS_NO_MOTOR"},
      {3, "OPTIONS_HAPTICS_PERMISSION"},  {8, "OPTIONS_HAPTICS_UNAVAILABLE"},
      {0, "OPTIONS_HAPTICS_UNAVAILABLE"}, {-4, "OPTIONS_HAPTICS_UNAVAILABLE"}};
  for (const auto& [status, key] : keys) EXPECT_EQ(AndroidHaptics::diagnostic_key(status), key);
}

// Vibration is on unless the file says otherwise. A value that is present but not a boolean counts
// as off, so 1 and "true" both disable it. A file that cannot be parsed counts as no settings, so
// its false is ignored.
TEST_F(HapticsTest, TheStoredPreferenceDecides) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
    bool enabled;
  };
  const Case cases[] = {
      {"no settings file", nullptr, true},
      {"key missing", "[display]\nprofile=\"desktop\"\n", true},
      {"stored true", "[controls]\nandroid_haptics=true\n", true},
      {"stored false", "[controls]\nandroid_haptics=false\n", false},
      {"stored a number", "[controls]\nandroid_haptics=1\n", false},
      {"stored a text", "[controls]\nandroid_haptics=\"true\"\n", false},
      {"damaged file", "[controls\nandroid_haptics=false\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts without a file, so that nothing is left over from the row before.
    std::filesystem::remove(settings());
    if (c.file) testing::write_text(settings(), c.file);
    // Has to follow the write: the preference is remembered once read, and without the reset every
    // row would repeat the first answer.
    AndroidHaptics::reset_preference();
    EXPECT_EQ(AndroidHaptics::is_enabled(), c.enabled);
    plugin.calls.clear();
    AndroidHaptics::pulse(false);
    EXPECT_EQ(plugin.calls.size(), c.enabled ? 1u : 0u);
  }
}

TEST_F(HapticsTest, TheFileIsReadOncePerRun) {
  testing::write_text(settings(), "[controls]\nandroid_haptics=false\n");
  EXPECT_FALSE(AndroidHaptics::is_enabled());
  testing::write_text(settings(), "[controls]\nandroid_haptics=true\n");
  EXPECT_FALSE(AndroidHaptics::is_enabled()) << "the remembered value holds";
}

TEST_F(HapticsTest, SwitchingOffStoresItAndKeepsTheOtherSettings) {
  // The file starts without a [controls] section, so saving has to add one and leave the other two
  // as they are.
  testing::write_text(settings(),
                      "[display]\nprofile=\"mobile\"\n\n[language]\nlocale=\"fr_FR\"\n");
  AndroidHaptics::set_enabled(false);
  EXPECT_FALSE(AndroidHaptics::is_enabled());
  play_one_of_each();
  EXPECT_TRUE(plugin.calls.empty());

  // Reads the file with a separate ConfigFile, so the check covers what is on disk and not the
  // remembered value.
  ConfigFile stored;
  ASSERT_EQ(stored.load(settings()), ConfigFile::Error::Ok);
  // The stored value must be a real boolean, since other types are read back as off.
  EXPECT_EQ(stored.get_value("controls", "android_haptics"), Json(false));
  EXPECT_EQ(stored.get_text("display", "profile", ""), "mobile");
  EXPECT_EQ(stored.get_text("language", "locale", ""), "fr_FR");

  // A new run reads it back; switching on again pulses again.
  AndroidHaptics::reset_preference();
  EXPECT_FALSE(AndroidHaptics::is_enabled());
  AndroidHaptics::set_enabled(true);
  AndroidHaptics::pulse(true);
  EXPECT_EQ(plugin.calls, std::vector<std::string>{"impact"});
  EXPECT_TRUE(warnings.empty());
}

TEST_F(HapticsTest, AFailedSaveWarnsAndTheChoiceHoldsForTheRun) {
  // The data folder lies under a plain file, so nothing can be written there.
  testing::write_text(folder / "blocker", "");
  // "blocker" is a plain file, so no folder can be created beneath it and the save has to fail.
  files::set_user_data_dir_override(folder / "blocker" / "data");
  AndroidHaptics::set_enabled(false);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"Não foi possível salvar a preferência de vibração."});
  // The choice is kept in memory even though no file holds it.
  EXPECT_FALSE(AndroidHaptics::is_enabled());
  AndroidHaptics::pulse(false);
  EXPECT_TRUE(plugin.calls.empty());
}

}  // namespace
}  // namespace velmor
