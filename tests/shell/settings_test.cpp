#include <gtest/gtest.h>

#include "engine/core/config_file.h"
#include "presentation/ui/localization.h"
#include "shell_fakes.h"

namespace velmor::testing {
namespace {

ConfigFile read_settings(const std::filesystem::path& path) {
  ConfigFile file;
  EXPECT_EQ(file.load(path), ConfigFile::Error::Ok);
  return file;
}

void write_settings(const std::filesystem::path& path, const std::string& text) {
  write_text(path, text);
}

TEST(Settings, StoredValuesAreReadAndNormalised) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    bool headless;
    std::string system_locale;
    std::string language, profile, orientation;
    bool camera;
  };
  const Case cases[] = {
      {"no file, desktop: the system's language", nullptr, false, "es_MX", "es_ES", "desktop",
       "landscape", true},
      {"no file, headless: Portuguese", nullptr, true, "en_US", "pt_BR", "desktop", "landscape",
       true},
      {"a French locale of any region", "[language]\nlocale = \"fr-CA\"\n", false, "", "fr_FR",
       "desktop", "landscape", true},
      {"a language the game does not offer", "[language]\nlocale = \"de_DE\"\n", false, "en",
       "pt_BR", "desktop", "landscape", true},
      {"an unknown profile and orientation",
       "[display]\nprofile = \"tablet\"\nandroid_orientation = \"sideways\"\n", false, "en", "en",
       "desktop", "landscape", true},
      {"mobile profile, portrait, camera off",
       "[display]\nprofile = \"mobile\"\nandroid_orientation = \"portrait\"\n"
       "[camera]\nfollow_vehicle = false\n",
       false, "en", "en", "mobile", "portrait", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellWorld world;
    if (c.file) write_settings(world.data / "settings.cfg", c.file);
    world.run.headless = c.headless;
    world.run.system_locale = c.system_locale;
    world.main->set_run(world.run);
    world.main->_load_user_settings();
    EXPECT_EQ(world.main->settings().language(), c.language);
    EXPECT_EQ(Localization::current(), c.language);
    EXPECT_EQ(world.main->settings().device_profile(), c.profile);
    EXPECT_EQ(world.main->settings().android_orientation(), c.orientation);
    EXPECT_EQ(world.main->settings().car_camera_enabled(), c.camera);
  }
}

TEST(Settings, EveryWriteKeepsTheOtherKeys) {
  ShellWorld world;
  const auto path = world.data / "settings.cfg";
  write_settings(path, "[controls]\nandroid_haptics = false\n[display]\nprofile = \"mobile\"\n");
  Main& main = *world.main;
  main._set_language("fr-CA");
  main._set_android_orientation("auto");
  main._set_car_camera(false);
  ConfigFile file = read_settings(path);
  EXPECT_EQ(file.get_text("language", "locale", ""), "fr_FR");
  EXPECT_EQ(file.get_text("display", "android_orientation", ""), "auto");
  EXPECT_EQ(file.get_value("camera", "follow_vehicle"), Json(false));
  EXPECT_EQ(file.get_value("controls", "android_haptics"), Json(false));
  EXPECT_EQ(file.get_text("display", "profile", ""), "mobile");
  EXPECT_EQ(world.ui.locale, "fr_FR");
  EXPECT_EQ(world.ui.orientation, "auto");
  EXPECT_FALSE(world.ui.car_camera);
  Localization::apply("pt_BR");
}

TEST(Settings, AnUnusableFileIsKeptAsideBeforeTheNextWrite) {
  const std::string damaged = "[controls]\nandroid_haptics = false\n[display\nprofile = ";
  const std::string oversized = "[language]\nlocale = \"en\"\n# " + std::string(5u << 20, 'x');
  for (const std::string* text : {&damaged, &oversized}) {
    ShellWorld world;
    const auto path = world.data / "settings.cfg";
    write_settings(path, *text);
    world.main->_set_language("en");
    EXPECT_EQ(read_text(world.data / "settings.cfg.bad"), *text);
    EXPECT_EQ(read_settings(path).get_text("language", "locale", ""), "en");
  }
  Localization::apply("pt_BR");
}

TEST(Settings, TheDisplayProfileIsStoredOutsideHeadlessRunsAndSizesTheWindow) {
  {
    ShellWorld world;  // headless
    world.main->_set_device_profile("mobile");
    EXPECT_EQ(world.main->settings().device_profile(), "mobile");
    EXPECT_EQ(world.ui.profile, "mobile");
    EXPECT_FALSE(std::filesystem::exists(world.data / "settings.cfg"));
  }
  ShellWorld world(ShellRunOptions::desktop_run());
  world.platform.set_window_mode(WindowMode::FULLSCREEN);
  world.ui.current = "options";
  world.main->_set_device_profile("mobile");
  EXPECT_EQ(world.platform.window_mode(), WindowMode::WINDOWED);
  EXPECT_EQ(world.platform.window_size(), glm::ivec2(430, 860));
  EXPECT_EQ(world.ui.current, "options");  // rebuilt where it was
  ConfigFile file = read_settings(world.data / "settings.cfg");
  EXPECT_EQ(file.get_text("display", "profile", ""), "mobile");
  EXPECT_EQ(file.get_value("camera", "follow_vehicle"), Json(true));
  world.ui.current = "game";
  world.main->_set_device_profile("tablet");
  EXPECT_EQ(world.main->settings().device_profile(), "desktop");
  EXPECT_EQ(world.platform.window_size(), glm::ivec2(1280, 800));
  EXPECT_EQ(world.ui.current, "menu");
}

TEST(Settings, AFailedWriteWarnsAndTheValueHoldsForTheRun) {
  ShellWorld world;
  write_text(world.data / "blocked", "not a folder");
  files::set_user_data_dir_override(world.data / "blocked");
  std::vector<std::string> lines;
  auto previous =
      log::set_sink([&](log::Level, const std::string& line) { lines.push_back(line); });
  world.main->_set_language("es");
  world.main->_set_car_camera(false);
  log::set_sink(previous);
  EXPECT_EQ(world.main->settings().language(), "es_ES");
  EXPECT_FALSE(world.main->settings().car_camera_enabled());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Não foi possível salvar o idioma: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Could not save camera preference: ", 0), 0u) << lines[1];
  Localization::apply("pt_BR");
}

TEST(Settings, TheWebBuildNeverStoresOrFollowsWithTheCamera) {
  ShellWorld world;
  write_settings(world.data / "settings.cfg", "[camera]\nfollow_vehicle = true\n");
  world.run.web_build = true;
  world.main->set_run(world.run);
  world.board.refuse_follow_camera = true;
  world.main->_load_user_settings();
  EXPECT_FALSE(world.main->settings().car_camera_enabled());
  world.main->_set_car_camera(true);
  EXPECT_FALSE(world.main->settings().car_camera_enabled());
  EXPECT_EQ(read_text(world.data / "settings.cfg"), "[camera]\nfollow_vehicle = true\n");
}

TEST(Settings, AndroidOrientationAndTheRotationLock) {
  ShellWorld world;
  world.run.headless = false;
  world.run.android = true;
  world.run.mobile_build = true;
  world.main->set_run(world.run);
  world.main->_set_android_orientation("auto");
  world.main->_set_android_orientation("portrait");
  world.main->_set_android_orientation("upside-down");
  EXPECT_EQ(world.device.orientations,
            (std::vector<std::string>{"sensor", "portrait", "sensor_landscape"}));
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "ui.rotation_tip"), 3);
  EXPECT_FALSE(world.main->_is_android_rotation_locked());  // the setting cannot be read
  world.device.rotation = 0;
  EXPECT_TRUE(world.main->_is_android_rotation_locked());
  world.run.android = false;
  world.main->set_run(world.run);
  EXPECT_FALSE(world.main->_is_android_rotation_locked());
}

}  // namespace
}  // namespace velmor::testing
