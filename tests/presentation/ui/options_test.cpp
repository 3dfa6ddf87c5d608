// The options screen: which sections each kind of build shows, where "VOLTAR" leads, the
// language list, the volume sliders, vibration, the rotation tip and the phase-tip switch that
// goes back when its choice cannot be saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "domain/phase_tip_prefs.h"
#include "engine/platform/recording_haptics.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle_switch.h"
#include "game_ui_fixture.h"
#include "presentation/audio/android_haptics.h"

namespace velmor {
namespace {

using velmor::testing::GameUiTest;
using namespace velmor::ui;

// Puts a recording vibrator in place of the real one around each test. `AndroidHaptics` keeps the
// device and the preference in static state, so both are set up and put back here, or one test's
// choice would reach the next.
class OptionsTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    AndroidHaptics::use_device(&haptics);
    AndroidHaptics::reset_preference();
  }
  // The device is withdrawn first: it points at this fixture's `haptics`, which is destroyed soon
  // after, and the static pointer would outlive it.
  void TearDown() override {
    AndroidHaptics::use_device(nullptr);
    AndroidHaptics::reset_preference();
    GameUiTest::TearDown();
  }
  // Goes through the menu so that "back" has the menu as its origin, and builds the options
  // afresh. Tests therefore set the language, the volumes or the haptics status first and then
  // call this.
  void open_options() {
    ui->show_menu();
    ui->show_options();
    frame();
  }
  // Tells whether the control was built, not whether the player sees it: a hidden label is found
  // too.
  bool has(const std::string& name) { return find<Control>(name) != nullptr; }

  RecordingHaptics haptics;
};

TEST_F(OptionsTest, EachBuildShowsItsSections) {
  struct Case {
    const char* build;
    FakeDeviceQueries device;
    bool vibration, camera, orientation, display;
  };
  FakeDeviceQueries web = FakeDeviceQueries::web_page({1280, 800}, false);
  FakeDeviceQueries android = FakeDeviceQueries::android_phone({1080, 2400}, 2.625f);
  // Neither Android nor a web page, just a mobile system, so it gets neither the Android sections
  // nor the desktop's display profile.
  FakeDeviceQueries other_phone;
  other_phone.mobile_os = true;
  for (const Case& k : {Case{"desktop", FakeDeviceQueries(), false, true, false, true},
                        Case{"web", web, false, false, false, false},
                        Case{"android", android, true, true, true, false},
                        Case{"another phone", other_phone, false, true, false, false}}) {
    device = k.device;
    make_ui();
    // The same window for each build, so a difference in sections comes from the device and not
    // from the size.
    layout_at({1280, 800});
    open_options();
    for (const char* always : {"LanguageSelector", "MusicVolume", "EffectsVolume", "ResetAudio",
                               "AutomaticPhaseTips", "OptionsBack"})
      EXPECT_TRUE(has(always)) << k.build << " " << always;
    EXPECT_EQ(has("AndroidHapticsOption"), k.vibration) << k.build;
    EXPECT_EQ(has("FollowVehicleOption"), k.camera) << k.build;
    EXPECT_EQ(has("OrientationChoice"), k.orientation) << k.build;
    // The tip is built wherever the orientation choice is; whether it is visible is a separate
    // matter, tested below.
    EXPECT_EQ(has("AndroidRotationLockTip"), k.orientation) << k.build;
    EXPECT_EQ(has("DisplayProfileChoice"), k.display) << k.build;
    EXPECT_FALSE(has("LegalPages")) << k.build << ": legal pages are off by default";
    // The freeing is deferred to the next frame. Without that frame the old screen could still
    // answer the name lookups of the next case.
    ui->queue_free();
    frame();
  }
}

TEST_F(OptionsTest, BackLeadsToWhereTheyWereOpenedFrom) {
  make_ui();
  open_options();
  find<Button>("OptionsBack")->activate();
  EXPECT_EQ(ui->screen, "menu");

  // From the pause: the music stays, and a rebuild for a new size keeps the way back.
  ui->show_pause();
  // A `NodeRef` turns empty when its node is freed, which tells a card that was built again from
  // one that stayed, though both have the same name.
  NodeRef<Control> first_pause(find<Control>("PauseCard"));
  ASSERT_TRUE(first_pause);
  // Clears what opening the menu and the pause recorded, so the count below covers the options
  // alone.
  audio->calls.clear();
  ui->show_options();
  EXPECT_EQ(audio->count("mode menu"), 0u);
  layout_at({900, 700});
  EXPECT_EQ(ui->screen, "options");
  EXPECT_FALSE(first_pause);
  find<Button>("OptionsBack")->activate();
  NodeRef<Control> second_pause(find<Control>("PauseCard"));
  EXPECT_TRUE(second_pause) << "the pause shown again";
  EXPECT_EQ(ui->screen, "pause");
  // The shell's Escape does the same; outside the options it does nothing.
  ui->show_options();
  ui->close_options();
  // Lets the replaced card be freed; until then `second_pause` would still hold it.
  frame();
  EXPECT_FALSE(second_pause);
  NodeRef<Control> third_pause(find<Control>("PauseCard"));
  EXPECT_TRUE(third_pause) << "the pause shown a third time";
  // The second call in a row finds the pause on screen, not the options, so it must leave the card
  // alone: the same node is expected after the frame.
  ui->close_options();
  frame();
  EXPECT_EQ(find<Control>("PauseCard"), third_pause.get()) << "nothing shown again";
  EXPECT_EQ(ui->screen, "pause");
}

TEST_F(OptionsTest, TheLanguageListShowsTheCurrentLanguage) {
  make_ui();
  std::vector<std::string> asked;
  ui->language_requested.connect_forever([&](const std::string& l) { asked.push_back(l); });
  // The second value is the place in the list: German 0, Spanish 1, French 2, English 3. The order
  // is fixed and does not follow the current language.
  for (auto [language, item] : {std::pair{"en", 3}, std::pair{"es_ES", 1}, std::pair{"de_DE", 0}}) {
    ui->language = language;
    open_options();
    auto* list = find<DropDown>("LanguageSelector");
    EXPECT_EQ(list->selected(), item) << language;
    EXPECT_EQ(list->item_count(), 4);
    EXPECT_EQ(list->item_text(2), "Français (France)");
    // Each language is named in its own words, so the entries must not pass through the
    // translation of the current one.
    EXPECT_FALSE(list->auto_translate());
  }
  // Stands in for the player picking entry 2. The single "fr_FR" also proves that preselecting an
  // entry in the three openings above requested nothing.
  find<DropDown>("LanguageSelector")->item_selected.emit(2);
  EXPECT_EQ(asked, (std::vector<std::string>{"fr_FR"}));
}

TEST_F(OptionsTest, VolumeSlidersShowPercentagesAndReachTheSoundService) {
  make_ui(false);
  open_options();
  // Both sections have a label named "VolumeValue", so the search starts from the section and not
  // from the root.
  auto value_of = [&](const char* section) {
    return dynamic_cast<Label*>(find<Control>(section)->find_descendant("VolumeValue"))->text();
  };
  // Without a sound service: the defaults, and changes go nowhere.
  EXPECT_EQ(value_of("MusicSection"), "72%");
  EXPECT_EQ(value_of("EffectsSection"), "82%");
  find<Slider>("MusicVolume")->set_value(0.3);
  EXPECT_EQ(value_of("MusicSection"), "30%");

  ui->set_audio(audio);
  audio->music = 0.5;
  audio->effects = 0.25;
  // Opened again because the sliders take the service's volumes while the screen is built: 0.5
  // shows as "50%".
  open_options();
  EXPECT_EQ(value_of("MusicSection"), "50%");
  audio->calls.clear();
  // Zero is a valid volume, not a missing one: it shows "0%" and reaches the service once, without
  // touching the music.
  find<Slider>("EffectsVolume")->set_value(0);
  EXPECT_EQ(value_of("EffectsSection"), "0%");
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"effects 0.00"}));
  audio->calls.clear();
  click(*find<Button>("ResetAudio"));
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"click", "music 0.72", "effects 0.82"}));
  audio->calls.clear();
  // The sliders already stand at 0.72 and 0.82, so setting them again changes nothing and only the
  // button's click is heard.
  click(*find<Button>("ResetAudio"));
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"click"})) << "already at the defaults";
}

TEST_F(OptionsTest, VibrationShowsWhyItCannotWork) {
  device = FakeDeviceQueries::android_phone({1080, 2400}, 2.625f);
  make_ui();
  layout_at({411, 914});
  // Status 0 builds no caption at all; the two others each name their own reason.
  for (auto [status, line] : {std::pair{0, ""}, std::pair{8, "OPTIONS_HAPTICS_UNAVAILABLE"},
                              std::pair{2, "OPTIONS_HAPTICS_NO_MOTOR"}}) {
    haptics.status = status;
    open_options();
    auto* caption = find<Label>("AndroidHapticsStatus");
    EXPECT_EQ(caption != nullptr, status != 0) << status;
    if (caption) {
      EXPECT_EQ(caption->text(), line);
    }
  }
  // The screen still open is the one for status 2: the preference stays on, and can be changed,
  // even where the phone reports that it cannot vibrate.
  auto* vibration = find<ToggleSwitch>("AndroidHapticsOption");
  EXPECT_TRUE(vibration->button_pressed());
  vibration->set_pressed(false);
  // Makes the preference be read anew, so the `false` below comes from what the switch stored and
  // not from a value kept in memory.
  AndroidHaptics::reset_preference();
  EXPECT_FALSE(AndroidHaptics::is_enabled()) << "stored through the haptics preference";
}

TEST_F(OptionsTest, TheRotationTipShowsForAutoWithTheRotationLocked) {
  device = FakeDeviceQueries::android_phone({1080, 2400}, 2.625f);
  make_ui();
  bool locked = true;
  // Captures `locked` by reference, so the test can turn the lock on and off under a screen that
  // is already open.
  ui->android_rotation_locked_provider = [&] { return locked; };
  std::vector<std::string> asked;
  ui->android_orientation_requested.connect_forever(
      [&](const std::string& o) { asked.push_back(o); });
  ui->android_orientation = "auto";
  open_options();
  auto* tip = find<Label>("AndroidRotationLockTip");
  EXPECT_TRUE(tip->is_visible());
  locked = false;
  ui->refresh_android_rotation_tip();
  EXPECT_FALSE(tip->is_visible());
  // Brings the tip back first, so that its absence at the end is due to the choice of "landscape"
  // and not to the earlier refresh.
  locked = true;
  ui->refresh_android_rotation_tip();
  auto* landscape = dynamic_cast<Button*>(find<Control>("OrientationChoice")->child(0));
  landscape->activate();
  EXPECT_EQ(asked, (std::vector<std::string>{"landscape"}));
  EXPECT_FALSE(tip->is_visible());
}

TEST_F(OptionsTest, APhaseTipChoiceThatCannotBeSavedGoesBack) {
  make_ui();
  ui->phase_tip_profile_provider = [] { return std::string("visitor"); };
  open_options();
  auto* tips = find<ToggleSwitch>("AutomaticPhaseTips");
  auto* failed = find<Label>("PhaseTipsSaveFailed");
  ASSERT_TRUE(tips && failed);
  EXPECT_TRUE(tips->button_pressed());
  EXPECT_FALSE(failed->is_visible());

  // The data folder lies under a plain file: the save fails.
  velmor::testing::write_text(data / "blocker", "");
  files::set_user_data_dir_override(data / "blocker" / "data");
  // Setting the switch runs the save at once. When that fails the switch returns to on and the
  // message appears, so the screen never shows a choice that was not kept.
  tips->set_pressed(false);
  EXPECT_TRUE(tips->button_pressed()) << "the switch went back";
  EXPECT_TRUE(failed->is_visible());

  files::set_user_data_dir_override(data.path());
  // The same choice again, now with a folder that can be written: it holds, and the earlier
  // failure message goes away.
  tips->set_pressed(false);
  EXPECT_FALSE(tips->button_pressed());
  EXPECT_FALSE(failed->is_visible());
  // Read back for "visitor", the profile the provider named, since the preference is kept per
  // profile.
  EXPECT_FALSE(PhaseTipPrefs::automatic_enabled("visitor"));
}

TEST_F(OptionsTest, LegalPagesOpenTheirAddressesWhenTheBuildOffersThem) {
  make_ui();
  // Set before the options are opened, because the sections are chosen while the screen is built.
  ui->legal_pages_enabled = true;
  ui->legal_url_provider = [](const std::string& doc, const std::string& locale) {
    return "https://velmordrift.com/" + locale + "/" + doc;
  };
  std::vector<std::string> opened;
  ui->system_url_opener = [&](const std::string& url) {
    opened.push_back(url);
    return 0;
  };
  ui->language = "fr_FR";
  open_options();
  auto* legal = find<Control>("LegalPages");
  ASSERT_NE(legal, nullptr);
  // Asserted rather than expected, as the next line takes the second child without a check.
  ASSERT_EQ(legal->child_count(), 2u);
  dynamic_cast<Button*>(legal->child(1))->activate();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://velmordrift.com/fr_FR/privacy"}));
}

TEST_F(OptionsTest, TheCameraSwitchSharesTheUisPreference) {
  make_ui();
  std::vector<bool> asked;
  ui->car_camera_requested.connect_forever([&](bool on) { asked.push_back(on); });
  ui->car_camera_enabled = false;
  open_options();
  auto* camera = find<ToggleSwitch>("FollowVehicleOption");
  EXPECT_FALSE(camera->button_pressed());
  camera->activate();
  // One press must do both: change the field the UI reads and announce the new value to the
  // listeners.
  EXPECT_TRUE(ui->car_camera_enabled);
  EXPECT_EQ(asked, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace velmor
