/*
 * Runs the director's loading coroutines frame by frame and checks what they ask for, in which
 * order, and what they answer. The fixture's resolver records every path looked up; asked() hands
 * over that record and empties it, so a test calls it first to discard what start() did. An Answer
 * holds the result of a preparation once it finishes. Several tests then delete the files and
 * switch mode, which shows that the prepared sounds are the ones played.
 */
#include <chrono>
#include <optional>
#include <thread>

#include "audio_director_fixture.h"

namespace velmor::testing {
namespace {

using namespace audio_tables;

// Runs a preparation as the shell would, keeping its answer.
struct Answer {
  // Shared between the test and the running coroutine, so returning the Answer by value still
  // leaves both looking at the same slot. It stays empty until the preparation ends.
  std::shared_ptr<std::optional<bool>> value = std::make_shared<std::optional<bool>>();
  bool done() const { return value->has_value(); }
  // False both for "failed" and for "not finished yet"; check done() as well where the difference
  // matters.
  bool get() const { return value->value_or(false); }
};

// Takes both parameters by value because the coroutine outlives the call that starts it;
// references could dangle by the time it resumes.
Task<void> keep(Task<bool> task, std::shared_ptr<std::optional<bool>> into) {
  *into = co_await std::move(task);
}

class AudioLoadingTest : public AudioDirectorTest {
 protected:
  Answer startup() {
    Answer a;
    tree->start(keep(director->prepare_for_loading(), a.value));
    return a;
  }
  Answer stage(const std::string& level, const std::string& mode, long long challenge) {
    Answer a;
    tree->start(keep(director->prepare_stage_audio(level, mode, challenge), a.value));
    return a;
  }
  // Moves the frame clock only; no audio is rendered.
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree->process_frame(FRAME, FRAME);
  }
  // The packaged paths asked for since the last call, in order.
  std::vector<std::string> asked() {
    std::vector<std::string> out;
    out.swap(resolved);
    return out;
  }
};

TEST_F(AudioLoadingTest, StartUpLoadsTheMenuMusicAndInterfaceSoundsOnePerFrame) {
  start();
  asked();
  Answer first = startup();
  Answer second = startup();  // shares the first one's answer
  std::vector<std::string> expected = {MUSIC + "menu_praca.ogg",    CIDADE + "ui_click.wav",
                                       CIDADE + "ui_click_alt.wav", CIDADE + "ui_arrow.wav",
                                       CIDADE + "ui_arrow_alt.wav", CIDADE + "ui_back.wav"};
  std::vector<std::string> requested;
  // No frame has run yet, so all six files are requested ahead and only their completion is spread
  // over frames. A file may be looked up several times in a row, so neighbouring repeats count as
  // one.
  for (const std::string& p : asked()) {
    if (requested.empty() || requested.back() != p) requested.push_back(p);
  }
  EXPECT_EQ(requested, expected);
  double progress[] = {1 / 6.0, 2 / 6.0, 0.5, 4 / 6.0, 5 / 6.0};
  for (double p : progress) {
    frames(1);
    EXPECT_DOUBLE_EQ(director->get_loading_progress(), p);
  }
  bool notified = false;
  auto c = director->loading_preparation_finished.connect([&](bool ok) { notified = ok; });
  EXPECT_FALSE(first.done());
  // Five frames brought progress to 5/6; the sixth loads the last file, answers the first caller
  // and emits the signal.
  frames(1);
  EXPECT_TRUE(first.done() && first.get());
  EXPECT_TRUE(notified);
  // The second caller was waiting on the first and gets its answer one frame later.
  frames(1);
  EXPECT_TRUE(second.done() && second.get());
  EXPECT_TRUE(director->is_cached("ui_back.wav"));

  Answer third = startup();
  // No frame is run in between: a finished preparation answers within the call itself.
  EXPECT_TRUE(third.done() && third.get()) << "answers at once once done";

  // The prepared opening track is what the menu plays, even with the file gone now.
  remove_file(MUSIC + "menu_praca.ogg");
  director->set_mode("menu");
  EXPECT_EQ(file_of(director->music_player(0)), MUSIC + "menu_praca.ogg");
}

TEST_F(AudioLoadingTest, StartUpWithMissingFilesCachesTheirFallbacks) {
  remove_file(MUSIC + "menu_praca.ogg");
  remove_file(CIDADE + "ui_arrow_alt.wav");
  start();
  Answer a = startup();
  frames(7);
  // Missing files do not make the preparation fail.
  EXPECT_TRUE(a.get());
  // CLICK is the fallback given with this lookup, but the cache already holds ARROW from the
  // preparation, and the cached sound wins.
  EXPECT_EQ(director->cached_sound("ui_arrow_alt.wav", BuiltIn::CLICK),
            director->built_in(BuiltIn::ARROW));
  director->set_mode("menu");
  EXPECT_EQ(file_of(director->music_player(0)), "audio/menu_loop.wav");
}

TEST_F(AudioLoadingTest, StagePreparationLoadsInTableOrderAndOnlyWhatIsMissing) {
  remove_file(CIDADE + "pickup_fuel.wav");
  remove_file(MUSIC + "cap3_luzes.ogg");
  start();
  asked();
  Answer a = stage("biomas_largo_da_capela", "classic", 14);
  // The order is ambience first, then the stage entry effects, then the cues, each in the order of
  // its table.
  std::vector<std::string> expected = {CIDADE + "ambience_country.wav"};
  for (const auto& e : STAGE_ENTRY_EFFECTS) expected.push_back(CIDADE + e.file);
  for (const auto& c : NEW_CUES) expected.push_back(CIDADE + c.name + ".wav");
  std::vector<std::string> requested;
  for (const std::string& p : asked()) {
    if (p == MUSIC + "cap3_luzes.ogg") continue;  // looked for, but missing
    if (requested.empty() || requested.back() != p) requested.push_back(p);
  }
  EXPECT_EQ(requested, expected);
  // One file finishes per frame, plus one frame to end the preparation.
  frames(static_cast<int>(expected.size()) + 1);
  ASSERT_TRUE(a.done());
  EXPECT_TRUE(a.get());
  EXPECT_EQ(director->cached_sound("pickup_fuel.wav", BuiltIn::CLICK),
            director->built_in(BuiltIn::CHIME));
  EXPECT_TRUE(director->is_cached("traffic_horn.wav"));

  // Missing stage music: nothing prepared, the play screen plays the built-in play loop.
  director->set_mode("gameplay", "biomas_largo_da_capela", "classic", 14);
  EXPECT_EQ(file_of(director->music_player(0)), "audio/gameplay_loop.wav");
  run(0.25);
  EXPECT_EQ(file_of(director->ambience_player()), CIDADE + "ambience_country.wav");

  // The same stage again: ready at once, nothing read.
  asked();
  Answer again = stage("biomas_largo_da_capela", "classic", 14);
  frames(1);
  EXPECT_TRUE(again.done() && again.get());
  // Everything, the recorded misses included, is remembered, so not even a lookup takes place.
  EXPECT_TRUE(asked().empty());
}

TEST_F(AudioLoadingTest, EndlessPreparationsPrepareTheirMusicAndAmbience) {
  struct Case {
    const char* play_mode;
    const char* music;
    const char* ambience;
  } cases[] = {{"endless", "infinito_bairros.ogg", "ambience_city.wav"},
               {"continuous", "sem_parar_freio.ogg", "ambience_wind.wav"}};
  for (const Case& c : cases) {
    tree = std::make_unique<SceneTree>();
    start();
    Answer a = stage("", c.play_mode, 0);
    frames(60);
    ASSERT_TRUE(a.get()) << c.play_mode;
    // With the files gone, the right track and ambience can only come from what was prepared.
    remove_file(MUSIC + c.music);
    remove_file(CIDADE + c.ambience);
    director->set_mode("gameplay", "", c.play_mode, 0);
    run(0.25);
    EXPECT_EQ(file_of(director->music_player(0)), MUSIC + c.music) << "the prepared track";
    EXPECT_EQ(file_of(director->ambience_player()), CIDADE + c.ambience) << "the prepared one";
    add_file(MUSIC + c.music);
    add_file(CIDADE + c.ambience);
  }
}

TEST_F(AudioLoadingTest, ASecondStageWaitsForTheFirstThenLoadsOnlyWhatIsStillMissing) {
  start();
  Answer first = stage("cidade_rua_das_janelas", "classic", 1);
  Answer second = stage("cidade_mercado_dos_arcos", "classic", 2);
  EXPECT_TRUE(director->stage_preparation_busy());
  // Drops the first stage's requests, made ahead when it began, so that later holds only what the
  // second stage asks for.
  asked();
  // The limit of 100 frames turns a preparation that never ends into a failed check instead of a
  // hang.
  int n = 0;
  while (!first.done() && n < 100) frames(1), ++n;
  ASSERT_TRUE(first.get());
  EXPECT_FALSE(second.done());
  // Five frames are enough because the effects are cached already and little beyond the music
  // remains.
  frames(5);
  ASSERT_TRUE(second.done());
  EXPECT_TRUE(second.get());
  std::vector<std::string> later = asked();
  EXPECT_NE(std::find(later.begin(), later.end(), MUSIC + "cap1_correio.ogg"), later.end());
  EXPECT_EQ(std::find(later.begin(), later.end(), CIDADE + "trap.wav"), later.end())
      << "effects cached by the first stage are not read again";
  // The first stage's track was replaced by the second's.
  director->set_mode("gameplay", "cidade_mercado_dos_arcos", "classic", 2);
  EXPECT_EQ(file_of(director->music_player(0)), MUSIC + "cap1_correio.ogg");
}

TEST_F(AudioLoadingTest, LeavingTheTreeAbandonsAPreparation) {
  start();
  Answer a = startup();
  Answer s = stage("", "endless", 0);
  // Starts as true, so finding false later proves that the signal was sent, and with a failure.
  bool notified = true;
  auto c = director->loading_preparation_finished.connect([&](bool ok) { notified = ok; });
  frames(2);
  // Holding the removed node keeps the director valid for the progress check at the end.
  auto kept = tree->root()->remove_child(director);
  // The waiting tasks run on the tree, so it needs further frames for them to pick up their false
  // answers.
  frames(2);
  EXPECT_TRUE(a.done());
  EXPECT_FALSE(a.get());
  EXPECT_FALSE(notified);
  EXPECT_TRUE(s.done());
  EXPECT_FALSE(s.get());
  EXPECT_LT(director->get_loading_progress(), 1.0);
}

TEST_F(AudioLoadingTest, WebBuildLoadsOnePlainFilePerFrame) {
  AudioDirectorOptions o = options();
  o.web = true;
  o.loader_threads = 4;  // ignored on the web
  start(o);
  asked();
  Answer a = startup();
  // Unlike the desktop case above, where all the requests come before the first frame.
  EXPECT_TRUE(asked().empty()) << "nothing is requested ahead";
  frames(1);
  std::vector<std::string> first = asked();
  ASSERT_FALSE(first.empty());
  // Only the last lookup of the frame is compared, as one file may be looked up more than once.
  EXPECT_EQ(first.back(), MUSIC + "menu_praca.ogg");
  frames(6);
  EXPECT_TRUE(a.get());
}

TEST_F(AudioLoadingTest, BackgroundThreadsGiveTheSameResult) {
  AudioDirectorOptions o = options();
  o.loader_threads = 2;
  start(o);
  Answer a = startup();
  Answer s = stage("cidade_obra_do_canal", "classic", 5);
  // Real threads: give them real time (a loaded machine may be slow), but never hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(a.done() && s.done()) && std::chrono::steady_clock::now() < deadline) {
    frames(1);
    // Gives the loader threads real time to work; the frame clock alone would race ahead of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(a.get());
  EXPECT_TRUE(s.get());
  EXPECT_TRUE(director->is_cached("victory.wav"));
  // A fallback is cached as well, so the sound itself must differ from the built-in chime to show
  // that the file was really loaded.
  EXPECT_NE(director->cached_sound("victory.wav", BuiltIn::CLICK),
            director->built_in(BuiltIn::CHIME));
}

}  // namespace
}  // namespace velmor::testing
