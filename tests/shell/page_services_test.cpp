// The web page's answers as the game's services see them: the device queries of the screens, the
// controller's device services, the board's page, the stored session in page storage and the
// sign-in hand-off, over a page set up by hand.
#include <gtest/gtest.h>

#include "engine/platform/device_queries.h"
#include "engine/platform/fake_page_bridge.h"
#include "engine/platform/headless_platform.h"
#include "presentation/board/web_visual_profile.h"
#include "shell/page_board_page.h"
#include "shell/page_session_storage.h"
#include "shell/page_shell_device.h"
#include "shell/page_sign_in.h"

namespace velmor {
namespace {

// A headless platform with a page put in by hand. The page is borrowed and must outlive the
// platform; a null page gives a platform without a web page, which also changes the reported name.
class PagePlatform : public HeadlessPlatform {
 public:
  explicit PagePlatform(PageBridge* page) : _page(page) {}
  std::string name() const override { return _page ? "web" : "headless"; }
  PageBridge* page() override { return _page; }

 private:
  PageBridge* _page;
};

TEST(PageServices, DeviceQueriesReadTheTouchViewportElseTheWindowsInnerSize) {
  FakePageBridge page;
  page.width = 390;
  page.height = 844;
  PagePlatform platform(&page);
  PlatformDeviceQueries device(platform);
  EXPECT_TRUE(device.is_web());
  EXPECT_FALSE(device.web_touch_viewport());
  EXPECT_EQ(device.web_viewport_size(), glm::dvec2(390, 844));
  EXPECT_EQ(device.web_inner_width(), 390);

  // "velmorTouchViewport?.width || innerWidth": each side on its own, zero counting as absent.
  page.globals["velmorTouchViewport"] = {{"width", 360}, {"height", 0}};
  // The viewport's width of 360 is taken, while its height of 0 falls back to the window's 844.
  EXPECT_TRUE(device.web_touch_viewport());
  EXPECT_EQ(device.web_viewport_size(), glm::dvec2(360, 844));
  // The object's presence decides whether the page is a touch page, not its contents: an empty one
  // still counts, with both sides taken from the window.
  page.globals["velmorTouchViewport"] = Json::object();
  EXPECT_TRUE(device.web_touch_viewport());
  EXPECT_EQ(device.web_viewport_size(), glm::dvec2(390, 844));

  // Without a page there is no window to fall back on, so the size is zero and not an error.
  PagePlatform desktop(nullptr);
  PlatformDeviceQueries plain(desktop);
  EXPECT_FALSE(plain.web_touch_viewport());
  EXPECT_EQ(plain.web_viewport_size(), glm::dvec2(0.0));
}

TEST(PageServices, TheControllersDeviceServicesComeFromThePage) {
  FakePageBridge page;
  PageShellDevice device(page);
  EXPECT_FALSE(device.page_touch_viewport());
  EXPECT_FALSE(device.page_has_diagnostics());
  EXPECT_EQ(device.page_render_scale(), 1.0);
  // Only a positive number is accepted as a scale. Zero, a negative number, null and even the text
  // "0.5", which is not parsed, all give 1.0.
  for (Json scale : {Json(0.0), Json(-2.0), Json("0.5"), Json(nullptr)}) {
    page.globals["velmorRenderScale"] = scale;
    EXPECT_EQ(device.page_render_scale(), 1.0) << scale;
  }
  page.globals["velmorRenderScale"] = 0.75;
  EXPECT_EQ(device.page_render_scale(), 0.75);

  page.globals["velmorTouchViewport"] = {{"width", 390}};
  // Diagnostics are recognised by an element of this id in the page, independently of the globals.
  page.elements.push_back("velmor-diagnostics");
  EXPECT_TRUE(device.page_touch_viewport());
  EXPECT_TRUE(device.page_has_diagnostics());

  device.page_store("velmor.locale", "fr_FR");
  EXPECT_EQ(page.lasting["velmor.locale"], "fr_FR");

  // Statistics merge into the page's object, made when absent.
  device.page_merge_stats({{"screen", "menu"}, {"draws", 12}});
  device.page_merge_stats({{"draws", 30}});
  // The second call replaces "draws" and leaves "screen" from the first, so callers may send only
  // the values that changed.
  EXPECT_EQ(page.globals["velmorEngineStats"], Json({{"screen", "menu"}, {"draws", 30}}));
  page.clock = 4321;
  EXPECT_EQ(device.page_clock_ms(), 4321);
}

TEST(PageServices, TheBoardBatchesRoadsOnlyOnATouchPage) {
  FakePageBridge page;
  PageBoardPage board_page(page);
  EXPECT_FALSE(WebVisualProfile::should_batch_roads(board_page));
  page.globals["velmorTouchViewport"] = {{"width", 390}, {"height", 844}};
  EXPECT_TRUE(WebVisualProfile::should_batch_roads(board_page));
  // The platform's own page, with no touch viewport set up, is the counterexample to the fake one.
  EXPECT_FALSE(WebVisualProfile::should_batch_roads(*WebPage::platform()));
}

TEST(PageServices, TheStoredSessionLivesInThePagesLastingStorage) {
  FakePageBridge page;
  PageSessionStorage storage(page);
  // The store keeps this pointer for the whole process, while the storage is a local of this test.
  // It is set back to null at the end so that later tests do not reach a destroyed object.
  SessionStore::use_page_storage(&storage);
  const std::string address = "https://api.example";
  const std::string token(43, 'a');
  const Json profile = {{"id", std::string(24, 'b')}, {"display_name", "Ana"}};
  SessionStore::save(address, token, profile, 1000);
  const std::string key = SessionStore::page_key(address);
  ASSERT_EQ(page.lasting.count(key), 1u);
  // Saved at 1000 and read at 1001, so the session is still valid. The profile's display_name
  // comes back under "nickname".
  EXPECT_EQ(SessionStore::load_saved(address, 1001)["nickname"], "Ana");
  // Page storage that fails reads as no session and keeps nothing.
  page.storage_fails = true;
  EXPECT_TRUE(SessionStore::load_saved(address, 1001).empty());
  // Storage has to work again before the clear, or the removal checked below could not reach the
  // page.
  page.storage_fails = false;
  SessionStore::clear(address, token);
  EXPECT_EQ(page.lasting.count(key), 0u);
  SessionStore::use_page_storage(nullptr);
}

TEST(PageServices, SignInCallsOnlyThePagesFunctionsThatExist) {
  FakePageBridge page;
  PageSignIn sign_in(page);
  // None defined: nothing happens and nothing comes back.
  sign_in.prepare();
  sign_in.clear();
  // A missing open function reads as "not opened", and a missing take function as no answer, so
  // callers need not ask first which functions the page defines.
  EXPECT_FALSE(sign_in.open("https://accounts.example/x"));
  EXPECT_FALSE(sign_in.take("google").has_value());

  std::vector<std::string> calls;
  page.functions["velmorOAuthPrepare"] = [&](const Json&) {
    calls.push_back("prepare");
    return Json();
  };
  page.functions["velmorOAuthClear"] = [&](const Json&) {
    calls.push_back("clear");
    return Json();
  };
  Json opened;
  page.functions["velmorOAuthOpen"] = [&](const Json& args) {
    opened = args;
    return Json(1);
  };
  // The take function captures this by reference, so assigning to it later changes the page's next
  // reply without defining the function again.
  Json answer = nullptr;
  page.functions["velmorOAuthTake"] = [&](const Json& args) {
    calls.push_back("take " + args[0].get<std::string>());
    return answer;
  };
  sign_in.prepare();
  EXPECT_TRUE(sign_in.open("https://accounts.example/x"));
  EXPECT_EQ(opened, Json::array({"https://accounts.example/x"}));
  EXPECT_FALSE(sign_in.take("apple").has_value());  // not text yet
  // A number is no more an answer than null is: only text is handed on, and it arrives unchanged,
  // as "apple_cancelled" shows.
  answer = 42;
  EXPECT_FALSE(sign_in.take("apple").has_value());
  answer = "apple_cancelled";
  EXPECT_EQ(sign_in.take("apple"), "apple_cancelled");
  sign_in.clear();
  // Three takes are listed although two gave nothing, so the page is asked anew on each call. The
  // opening is missing because its function stores its arguments instead of adding to the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "take apple", "take apple", "take apple",
                                             "clear"}));

  // The truthiness of the open function's answer.
  for (auto [result, opens] : std::vector<std::pair<Json, bool>>{{Json(true), true},
                                                                 {Json(false), false},
                                                                 {Json(0), false},
                                                                 {Json(""), false},
                                                                 {Json("yes"), true},
                                                                 {Json(nullptr), false},
                                                                 {Json::object(), true}}) {
    // Redefined for each row with its own copy of the value. The rule is JavaScript's: false, 0,
    // empty text and null mean not opened, while an empty object counts as opened.
    page.functions["velmorOAuthOpen"] = [r = result](const Json&) { return r; };
    EXPECT_EQ(sign_in.open("https://accounts.example/x"), opens) << result;
  }
}

}  // namespace
}  // namespace velmor
