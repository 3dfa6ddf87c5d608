// The share card's rules without a window: sizes, texts, the poster's fitting and art, the
// files it writes, and the dialog's behaviour in a tree whose frames are never drawn.

#include "presentation/result/result_share_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/ui_root.h"
#include "presentation/review/share_card_tree.h"
#include "presentation/ui/localization.h"
#include "support/test_support.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;
using ui::Vec2;

// In these rows the height is the preview plus 138: 400 + 138 = 538, 285 + 138 = 423, 90 + 138 =
// 228. The width depends on the viewport's width alone, staying at 455 for three different
// heights. The fractional height 500.7 still has to give a whole preview height.
TEST(ResultShareCardRules, DialogSizesFollowTheViewport) {
  struct Case {
    Vec2 viewport;
    int preview;
    float width, height;
  };
  const Case cases[] = {
      {{1280, 800}, 400, 455, 538},  // the preview is clamped at 400
      {{1280, 250}, 90, 455, 228},   // and at 90
      {{1280, 500.7f}, 285, 455, 423}, {{300, 800}, 400, 290, 538}, {{400, 800}, 400, 382, 538},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewport.x);
    const auto g = ResultShareCard::geometry(c.viewport);
    EXPECT_EQ(g.preview_height, c.preview);
    EXPECT_FLOAT_EQ(g.width, c.width);
    EXPECT_FLOAT_EQ(g.height, c.height);
  }
}

TEST(ResultShareCardRules, LinesAreCleanedAndCut) {
  // The tab, the carriage return and the newline each become one space, and only the ends are
  // trimmed. Inner runs are not merged, hence the two spaces before the last word.
  EXPECT_EQ(share_poster::clean_alias("  Ana\tda\r\nSilva "), "Ana da  Silva");
  EXPECT_EQ(share_poster::clean_alias(std::string(30, 'x')), std::string(24, 'x'));
  // The limit counts characters, not bytes: 30 plus two accented letters is 32, and 24 remain.
  EXPECT_EQ(text::utf8_length(share_poster::clean_alias(std::string(30, 'x') + "çã")), 24u);
  // Blanks alone give an empty alias, which callers can treat as no alias at all.
  EXPECT_EQ(share_poster::clean_alias(" \t\n "), "");
  EXPECT_EQ(share_poster::short_page().find("://"), std::string::npos);
  EXPECT_NE(share_poster::short_page().back(), '/');
}

// Ten units per character at size 20, in proportion to the size.
float width_of(std::string_view t, float size) { return float(text::utf8_length(t)) * size / 2.0f; }

// fit_line measures through the function it is given, so width_of turns the results into plain
// arithmetic without a font. It shrinks the size first, down to 18, and shortens the text only if
// that is not enough.
TEST(ResultShareCardRules, FittingShrinksThenCutsWithAnEllipsis) {
  struct Case {
    const char* what;
    std::string text;
    float size, width;
    std::string expected;
    float expected_size;
  };
  // "Avenida" has 7 characters: 105 wide at size 30, exactly 70 at size 20. "abcd" at 18 is 4 * 9
  // = 36, an exact fit, so it must be accepted whole before room for an ellipsis is considered. At
  // 18 a width of 90 holds 10 characters: nine of the text and the ellipsis. The 72-character cut
  // applies even with ample room and adds no ellipsis.
  const Case cases[] = {
      {"fits at its size", "Praça", 20, 60, "Praça", 20},
      {"fits at a smaller size, whole", "Avenida", 30, 70, "Avenida", 20},
      {"fits at 18 with less room than an ellipsis needs", "abcd", 40, 36, "abcd", 18},
      {"too wide even at 18", "Avenida do Semáforo", 40, 90, "Avenida d…", 18},
      {"at least one character stays", "Avenida", 18, 5, "A…", 18},
      {"72 characters at most", std::string(80, 'a'), 18, 10000, std::string(72, 'a'), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fitted = share_poster::fit_line(c.text, c.size, c.width, width_of);
    EXPECT_EQ(fitted.text, c.expected);
    EXPECT_FLOAT_EQ(fitted.size, c.expected_size);
  }
}

TEST(ResultShareCardRules, ArtComesFromTheMapsCardWhenItsIdNamesAFile) {
  // The lookup claims that a/b.webp exists, so the id "a/b" has to be refused for its slash and
  // not because its file is absent.
  const auto exists = [](const std::string& path) {
    return path == "assets/brand/campaign_cards/cidade_rua_das_janelas.webp" ||
           path == "assets/brand/campaign_cards/a/b.webp";
  };
  struct Case {
    std::string id;
    bool card;
  };
  // "sem_cartao" is a well-formed id without a file; the other false rows are ids that do not name
  // a plain file. Both kinds fall back to the default art.
  for (const Case& c : {Case{"cidade_rua_das_janelas", true}, Case{"a/b", false}, Case{"..", false},
                        Case{" cidade_rua_das_janelas", false}, Case{"sem_cartao", false},
                        Case{"", false}, Case{"a\\b", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(share_poster::art_path(c.id, exists),
              c.card ? "assets/brand/campaign_cards/" + c.id + ".webp"
                     : std::string(share_poster::DEFAULT_ART));
  }
  // Cover crop: a wide art loses its sides, a tall one its top and bottom.
  const ui::Rect2 wide = share_poster::cover_source(1232, 298);
  // The frame's proportion is 616 by 298. An art of 1232 by 298 keeps its full height and loses
  // 1232 - 616 = 616 in width, half of it on each side, so the crop starts at 308.
  EXPECT_FLOAT_EQ(wide.position.x, 308);
  EXPECT_FLOAT_EQ(wide.size.x, 616);
  EXPECT_FLOAT_EQ(wide.size.y, 298);
  const ui::Rect2 tall = share_poster::cover_source(616, 596);
  // Here the height has 596 - 298 = 298 to spare, so 149 goes from the top and as much from the
  // bottom.
  EXPECT_FLOAT_EQ(tall.position.y, 149);
  EXPECT_FLOAT_EQ(tall.size.y, 298);
}

TEST(ResultShareCardRules, RankAndDetailLinesOnlyWhenThereIsSomethingToSay) {
  // Returning the key itself makes the expected lines show which key was asked for. The rank needs
  // a real pattern, since its number is put in place of %d.
  const auto translate = [](const std::string& key) {
    return key == "RESULT_SHARE_RANK" ? std::string("#%d") : key;
  };
  ShareData d;
  d.score = 1234;
  // `d` is captured by reference, so a later call sees the fields set in between.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& l : share_poster::lines(d, translate)) out.push_back(l.name + "=" + l.text);
    return out;
  };
  // An empty mode or map keeps its line, with empty text, while an unset rank or detail has no
  // line. Without an alias the footer shows the page address.
  EXPECT_EQ(names(), (std::vector<std::string>{
                         "title=Velmor Drift", "mode=", "map=", "score_label=RESULT_SHARE_SCORE",
                         "score=1234", "footer=" + share_poster::short_page()}));
  d.rank = 5;
  d.detail = "3 estrelas";
  d.alias = "Ana";
  // Rank and detail come before the footer, and the alias takes the address's place there.
  EXPECT_EQ(names(), (std::vector<std::string>{
                         "title=Velmor Drift", "mode=", "map=", "score_label=RESULT_SHARE_SCORE",
                         "score=1234", "rank=#5", "detail=3 estrelas", "footer=Ana"}));
}

// ---------------------------------------------------------------- files

void age(const fs::path& path, double hours) {
  // The hours pass through seconds held in a double, so fractions work. The cast is needed because
  // the file clock counts in its own unit, and a floating-point duration does not convert to a
  // whole-number one by itself.
  fs::last_write_time(path, fs::file_time_type::clock::now() -
                                std::chrono::duration_cast<fs::file_time_type::duration>(
                                    std::chrono::duration<double>(hours * 3600.0)));
}

TEST(ResultShareCardFiles, ANewShareNeverReplacesAnEarlierPicture) {
  testing::TempDir dir;
  // Different contents show which call wrote which file.
  const std::vector<uint8_t> first = {1, 2, 3}, second = {4, 5};
  const fs::path a =
      ResultShareCard::write_new_file(dir.path(), "Velmor-Drift-Resultado-42.png", first);
  const fs::path b =
      ResultShareCard::write_new_file(dir.path(), "Velmor-Drift-Resultado-42.png", second);
  const fs::path c =
      ResultShareCard::write_new_file(dir.path(), "Velmor-Drift-Resultado-42.png", second);
  // The counter starts at 2, goes before the extension and rises until a name is free.
  EXPECT_EQ(a.filename(), "Velmor-Drift-Resultado-42.png");
  EXPECT_EQ(b.filename(), "Velmor-Drift-Resultado-42-2.png");
  EXPECT_EQ(c.filename(), "Velmor-Drift-Resultado-42-3.png");
  EXPECT_EQ(testing::read_text(a), std::string("\x01\x02\x03"));
  EXPECT_EQ(testing::read_text(b), std::string("\x04\x05"));

  // A folder that cannot be made: nothing written, and a reason.
  testing::write_text(dir / "plain", "");
  // "plain" is an ordinary file, so no folder can be made beneath it, whatever rights the test
  // runs with.
  std::string error;
  EXPECT_TRUE(
      ResultShareCard::write_new_file(dir / "plain" / "sub", "x.png", first, &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST(ResultShareCardFiles, OldSharedPicturesGoAfterADay) {
  testing::TempDir dir;
  struct Case {
    std::string name;
    double hours;
    bool kept;
  };
  // 25 and 23 hours lie on either side of the one-day limit. The 48-hour rows are old enough to go
  // but stay, one for its extension and one for its name: only pictures named like shares may be
  // deleted from a folder that also holds the player's own files.
  const Case cases[] = {
      {"Velmor-Drift-Resultado-1-2.png", 25, false},
      {"Velmor-Drift-Resultado-3-4.png", 23, true},
      {"Velmor-Drift-Resultado-5-6.jpg", 48, true},
      {"outra-foto.png", 48, true},
  };
  for (const Case& c : cases) {
    testing::write_text(dir / c.name, "x");
    // The age is set after writing, because writing sets the time to now.
    age(dir / c.name, c.hours);
  }
  ResultShareCard::delete_old_shares(dir.path());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
}

// Sets an environment variable for one scope (unset when `value` is null).
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
  // literals. The old value is copied into a string, since a later setenv or unsetenv may
  // invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was set but empty is restored as empty, and one that was not set is removed
  // again; the optional keeps the two apart.
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(ResultShareCardFiles, TheDownloadsFolderTheDesktopNames) {
  testing::TempDir home;
  const std::string h = home.path().string();
  struct Case {
    const char* what;
    // Null means the variable is unset for this row.
    const char* env;
    const char* user_dirs;  // the user-dirs file, or null for none
    bool downloads_exists;
    std::string expected;
  };
  // The environment wins over the file, and $HOME in an entry is expanded. The first two expected
  // folders are never created here, so this lookup does not require a named folder to exist; only
  // the ~/Downloads fallback does. A relative entry gives an empty path even though ~/Downloads
  // exists, so it does not lead on to the fallback.
  const Case cases[] = {
      {"the environment first", "/tmp/baixar", "XDG_DOWNLOAD_DIR=\"$HOME/Outros\"\n", true,
       "/tmp/baixar"},
      {"the user-dirs entry, with the home folder", nullptr,
       "# comentario\nXDG_DESKTOP_DIR=\"$HOME/Mesa\"\nXDG_DOWNLOAD_DIR=\"$HOME/Transferências\"\n",
       true, h + "/Transferências"},
      {"a relative entry names nothing", nullptr, "XDG_DOWNLOAD_DIR=\"Baixados\"\n", true, ""},
      {"~/Downloads when it exists", nullptr, nullptr, true, h + "/Downloads"},
      {"nothing at all", nullptr, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one home folder, so what the previous row left there must go first.
    fs::remove_all(home.path() / ".config");
    fs::remove_all(home.path() / "Downloads");
    if (c.user_dirs) testing::write_text(home / ".config/user-dirs.dirs", c.user_dirs);
    if (c.downloads_exists) fs::create_directories(home / "Downloads");
    // With XDG_CONFIG_HOME unset, the user-dirs file is looked for under HOME's .config. The three
    // objects live for one pass, so each row starts from the real environment.
    ScopedEnv home_env("HOME", h.c_str()), config("XDG_CONFIG_HOME", nullptr),
        download("XDG_DOWNLOAD_DIR", c.env);
    EXPECT_EQ(ResultShareCard::system_downloads_folder(), fs::path(c.expected));
  }
}

TEST(ResultShareCardFiles, WithoutDownloadsThePictureGoesToPicturesOrHome) {
  testing::TempDir home;
  const std::string h = home.path().string();
  // All four variables are fixed, so the desktop settings of the machine running the test cannot
  // change the outcome.
  ScopedEnv home_env("HOME", h.c_str()), config("XDG_CONFIG_HOME", nullptr),
      download("XDG_DOWNLOAD_DIR", nullptr), pictures("XDG_PICTURES_DIR", nullptr);
  // Nothing but the home folder.
  EXPECT_EQ(ResultShareCard::system_save_folder(), home.path());
  // The user-dirs file names a Pictures folder that exists.
  fs::create_directories(home / "Imagens");
  testing::write_text(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n");
  EXPECT_EQ(ResultShareCard::system_save_folder(), home.path() / "Imagens");
  // A Downloads folder comes first; one that is named but missing does not count.
  testing::write_text(home / ".config/user-dirs.dirs",
                      "XDG_DOWNLOAD_DIR=\"$HOME/Baixados\"\nXDG_PICTURES_DIR=\"$HOME/Imagens\"\n");
  // Baixados is named first but not made yet, so the choice moves on to the Pictures folder.
  EXPECT_EQ(ResultShareCard::system_save_folder(), home.path() / "Imagens");
  // The entries stay the same; making the folder is enough to change the answer.
  fs::create_directories(home / "Baixados");
  EXPECT_EQ(ResultShareCard::system_save_folder(), home.path() / "Baixados");
}

TEST(ResultShareCardFiles, TheCardNamesAFolderOfTheHomeFromTheHome) {
  struct Case {
    const char* home;
    const char* folder;
    const char* shown;
  };
  // The home folder must match by whole path parts: "/home/ritax" begins with the same letters as
  // "/home/rita" but is another folder, and its path is shown in full. A trailing slash in HOME
  // makes no difference. A relative or unset HOME cannot shorten anything.
  const Case cases[] = {
      {"/home/rita", "/home/rita/Imagens", "~/Imagens"},
      {"/home/rita/", "/home/rita/a/b/Baixados", "~/a/b/Baixados"},
      {"/home/rita", "/home/rita", "~"},
      {"/home/rita", "/home/ritax/Imagens", "/home/ritax/Imagens"},
      {"/home/rita", "/srv/partilha", "/srv/partilha"},
      {"relative", "/home/rita/Imagens", "/home/rita/Imagens"},
      {nullptr, "/home/rita/Imagens", "/home/rita/Imagens"},
  };
  for (const Case& c : cases) {
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(ResultShareCard::shown_folder(c.folder), c.shown)
        << (c.home ? c.home : "no home") << " " << c.folder;
  }
}

// The services are shared by the whole class, and the tests give them functions that refer to
// their own locals. TearDown puts the defaults back so that no later test calls into objects that
// are gone.
class ResultShareCardSend : public ::testing::Test {
 protected:
  void TearDown() override { ResultShareCard::set_services({}); }
  testing::TempDir dir;
};

TEST_F(ResultShareCardSend, EachPlatformHandsThePictureOn) {
  const std::vector<uint8_t> png = {137, 80, 78, 71};
  ResultShareCard::Services s;
  std::vector<fs::path> revealed;
  // The file name contains the time, so a clock that stands still gives known names and makes the
  // second send collide with the first.
  s.milliseconds = [] { return int64_t(1500); };
  s.downloads_folder = [this] { return dir / "Downloads"; };
  s.reveal_file = [&](const fs::path& p) { revealed.push_back(p); };
  ResultShareCard::set_services(s);
  // An empty picture is refused before anything is revealed; the count of 2 below holds only if
  // this call added nothing.
  EXPECT_FALSE(ResultShareCard::send({}, ""));
  ASSERT_TRUE(ResultShareCard::send(png, ""));
  fs::path saved;
  ASSERT_TRUE(ResultShareCard::send(png, "", &saved));  // the same millisecond: a second file
  EXPECT_EQ(saved, dir / "Downloads" / "Velmor-Drift-Resultado-1500-2.png") << "told where";
  ASSERT_EQ(revealed.size(), 2u);
  EXPECT_EQ(revealed[0], dir / "Downloads" / "Velmor-Drift-Resultado-1500.png");
  EXPECT_EQ(revealed[1], dir / "Downloads" / "Velmor-Drift-Resultado-1500-2.png");

  // Without a Downloads folder the picture goes to the player's data folder.
  files::set_user_data_dir_override(dir / "data");
  // An empty path says there is no Downloads folder.
  s.downloads_folder = [] { return fs::path(); };
  ResultShareCard::set_services(s);
  ASSERT_TRUE(ResultShareCard::send(png, ""));
  // The name has no "-2" because it is only compared with files in the folder being written, and
  // this one is new.
  EXPECT_EQ(revealed.back(), dir / "data" / "Velmor-Drift-Resultado-1500.png");

  // The web build always succeeds with its one download name.
  std::string downloaded;
  // On the web the bytes go to the download function under a fixed name without the time. The 4 at
  // the end of the expected text is the size of `png`.
  s.platform = "web";
  s.download = [&](const std::vector<uint8_t>& bytes, const std::string& name,
                   const std::string& mime) {
    downloaded = name + " " + mime + " " + std::to_string(bytes.size());
  };
  ResultShareCard::set_services(s);
  EXPECT_TRUE(ResultShareCard::send(png, ""));
  EXPECT_EQ(downloaded, "Velmor-Drift-Resultado.png image/png 4");

  // Android: nothing without the plug-in; with it, a fresh file and the caption.
  s.platform = "android";
  ResultShareCard::set_services(s);
  EXPECT_FALSE(ResultShareCard::send(png, ""));
  std::string shared, caption;
  // The plug-in receives only the file's name, so the picture must already be in the
  // shared_results folder under that name, as checked below.
  s.share_png = [&](const std::string& name, const std::string& text) {
    shared = name;
    caption = text;
    return true;
  };
  ResultShareCard::set_services(s);
  EXPECT_TRUE(ResultShareCard::send(png, "https://example.test/rota"));
  EXPECT_TRUE(fs::exists(dir / "data" / "shared_results" / shared));
  // The caption is the title, a newline and the link.
  EXPECT_EQ(caption, "Velmor Drift\nhttps://example.test/rota");
  // The override is global, so it is cleared for the tests that follow.
  files::set_user_data_dir_override({});
}

// ---------------------------------------------------------------- the dialog

class ResultShareCardDialog : public ::testing::Test, public testing::ShareCardTree {
 protected:
  void SetUp() override { ASSERT_TRUE(build()); }

  // The alias is made of blanks on purpose: it must count as no name.
  const Json data = {{"map_id", "cidade_rua_das_janelas"},
                     {"title", "Rua das Janelas"},
                     {"score", 1850},
                     {"mode", "Clássico"},
                     {"alias", "   "},
                     {"detail", "3 estrelas"}};
};

TEST_F(ResultShareCardDialog, OpensOncePerParentAndKindHeadless) {
  ResultShareCard::Services s;
  s.headless = true;
  ResultShareCard::set_services(s);
  // The limit of one dialog applies per parent and kind. A link as the last argument makes a
  // challenge, which has its own node name and can therefore be open beside the plain card.
  ui::MessageDialog* plain = ResultShareCard::open(*parent, data);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ResultShareCard::open(*parent, data), nullptr);
  ui::MessageDialog* challenge = ResultShareCard::open(*parent, data, {}, "https://example.test/r");
  ASSERT_NE(challenge, nullptr);
  EXPECT_EQ(challenge->name(), ResultShareCard::CHALLENGE_NAME);
  EXPECT_EQ(challenge->message_label()->text(), "Clássico · supere 1850 pontos!");

  // An alias of blanks shows no tick; no poster is drawn; the action waits disabled.
  EXPECT_EQ(find<ui::CheckBox>(*plain, ResultShareCard::ALIAS_NAME), nullptr);
  // Headless, the card goes on preparing however many frames pass. The next test runs as many
  // frames without asking for headless and ends in an error instead.
  frames(20);
  EXPECT_EQ(hint(*plain), "RESULT_SHARE_PREPARING");
  auto* action = find<ui::Button>(*plain, ResultShareCard::ACTION_NAME);
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->disabled());
  EXPECT_EQ(action->text(), "RESULT_SHARE_SAVE");
  EXPECT_FLOAT_EQ(plain->size().x, 455);

  // The close button frees the dialog; the parent may open a new one.
  plain->ok_button()->activate();
  // The parent is searched only after a frame has run, since the dialog need not be gone as soon
  // as the button is activated.
  frames(1);
  EXPECT_EQ(parent->find_child(ResultShareCard::NAME), nullptr);
  // Opening works again once the old node has left the parent; the challenge that is still open
  // does not block it.
  EXPECT_NE(ResultShareCard::open(*parent, data), nullptr);
}

TEST_F(ResultShareCardDialog, APosterNoFrameDrawsIsAnError) {
  // `data` is const and its alias is blank, so a copy gets a real name, which brings the tick box.
  Json named = data;
  named["alias"] = "Ana";
  ui::MessageDialog* dialog = ResultShareCard::open(*parent, named);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(find<ui::CheckBox>(*dialog, ResultShareCard::ALIAS_NAME), nullptr);
  // These frames advance the tree without a draw pass, so the requested poster is never served.
  // The card must give up within them and not wait forever.
  frames(20);
  EXPECT_EQ(hint(*dialog), "RESULT_SHARE_ERROR");
  // With no picture to save, the action stays disabled after the error.
  EXPECT_TRUE(find<ui::Button>(*dialog, ResultShareCard::ACTION_NAME)->disabled());
}

}  // namespace
}  // namespace velmor
