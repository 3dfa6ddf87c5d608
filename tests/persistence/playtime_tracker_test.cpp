/*
 * Drives the playtime tracker with simulated frames and checks what it counts, what it queues on
 * disk and what it uploads. Active frames add to the current attempt, checkpoints copy its whole
 * seconds into the queue, and the queue feeds uploads for the signed-in player. The scene tree
 * supplies the clock, a fake HTTP client records requests until a test answers them, and a
 * temporary folder stands in for the user's data. Most tests sign in first, then start the
 * tracker, then play and pause.
 */
#include "persistence/playtime_tracker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "persistence/competition_client.h"
#include "persistence/competition_session_store.h"
#include "support/fake_http_client.h"
#include "support/test_support.h"

namespace velmor {
namespace {

const std::string BASE = "https://game.example";
const std::string TOKEN(43, 't');
const std::string PLAYER(24, 'p');
// Queue rows name their owner as server address, a bar and the player id, so rows written by a
// test match the signed-in player only in exactly this form.
const std::string OWNER = BASE + "|" + PLAYER;

class PlaytimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files::set_user_data_dir_override(dir.path());
    ::setenv("VELMOR_API_URL", BASE.c_str(), 1);
    client = tree.root()->make_child<CompetitionClient>(http);
  }
  void TearDown() override {
    ::unsetenv("VELMOR_API_URL");
    // The override is shared by the whole process, so it is cleared before another test can
    // inherit this folder.
    files::set_user_data_dir_override({});
  }
  // A second call makes a fresh tracker that reads the queue file again, which is how the tests
  // model a restart.
  PlaytimeTracker& start_tracker() {
    tracker = tree.root()->make_child<PlaytimeTracker>();
    tracker->configure(client);
    return *tracker;
  }
  void sign_in(const std::string& id = PLAYER) {
    ASSERT_TRUE(client->adopt({{"token", TOKEN}, {"profile", {{"id", id}}}}));
  }
  // Frames of play; the tree's clock follows them.
  void play(const std::string& key, double seconds, double frame = 0.25, bool active = true) {
    // The small tolerance stops rounding from adding a frame: 0.05 has no exact binary form, and
    // 14.75 seconds of it must stay 295 frames.
    for (double done = 0.0; done < seconds - 1e-9; done += frame) {
      tree.process_frame(frame);
      tracker->update_attempt(key, "classic", "cidade_rua_das_janelas", active, frame);
    }
  }
  // An inactive update adds no time but makes the tracker checkpoint the attempt and look for a
  // due upload.
  void pause(const std::string& key) {
    tracker->update_attempt(key, "classic", "cidade_rua_das_janelas", false, 0.016);
  }
  Json queue_file() {
    auto text = files::read_text(PlaytimeTracker::queue_path(), 1 << 20);
    return text ? *json::parse(*text) : Json();
  }
  // Returns -1 for an absent row, so that it cannot be mistaken for a row of zero seconds.
  int64_t seconds_of(const std::string& id) {
    for (const auto& [key, row] : tracker->queue()) {
      if (key == id) return row["active_seconds"].get<int64_t>();
    }
    return -1;
  }
  void write_queue(int rows_of_owner, int rows_of_other) {
    Json queue = Json::object();
    char id[40];
    for (int i = 0; i < rows_of_owner + rows_of_other; ++i) {
      // Zero padding makes the text order of the ids equal their numeric order, so the owner's
      // rows come first. With 10 + i seconds, a row can be recognised by its time.
      std::snprintf(id, sizeof id, "%032d", i);
      queue[id] = {{"owner", i < rows_of_owner ? OWNER : BASE + "|" + std::string(24, 'o')},
                   {"mode", "endless"},
                   {"map", ""},
                   {"active_seconds", 10 + i}};
    }
    testing::write_text(PlaytimeTracker::queue_path(), queue.dump());
  }

  // Members are destroyed in reverse order: the tree, with the client inside it, goes before the
  // fake HTTP client that it was given and before the folder.
  testing::TempDir dir;
  testing::FakeHttpClient http;
  SceneTree tree;
  CompetitionClient* client = nullptr;
  PlaytimeTracker* tracker = nullptr;
};

TEST_F(PlaytimeTest, GuestsAreNotMeasured) {
  start_tracker();
  // Forty seconds is past the 30-second checkpoint, so the missing file cannot be due to too
  // little play.
  play("session-1", 40.0);
  pause("session-1");
  EXPECT_EQ(tracker->attempt_id(), "");
  EXPECT_FALSE(std::filesystem::exists(PlaytimeTracker::queue_path()));
  EXPECT_TRUE(http.sent.empty());
}

TEST_F(PlaytimeTest, OnlyShortFramesCount) {
  sign_in();
  start_tracker();
  // Ten frames of 0.6 s add nothing. An overlong frame is dropped whole; cutting it to 0.5 s would
  // have given 5 seconds here.
  play("s", 6.0, 0.6);
  EXPECT_EQ(tracker->active_seconds(), 0.0);
  play("s", 5.0, 0.5);
  EXPECT_DOUBLE_EQ(tracker->active_seconds(), 5.0);
  tracker->update_attempt("s", "classic", "m", true, 0.0);
  tracker->update_attempt("s", "classic", "m", true, -1.0);
  EXPECT_DOUBLE_EQ(tracker->active_seconds(), 5.0);
  EXPECT_EQ(tracker->attempt_id().size(), 32u);
}

TEST_F(PlaytimeTest, RowsAreWrittenEveryThirtySecondsAndAtEveryPause) {
  sign_in();
  start_tracker();
  play("s", 29.75);
  EXPECT_TRUE(tracker->queue().empty());
  // The frame that brings the total from 29.75 to 30 writes the first row.
  play("s", 0.25);
  std::string id = tracker->attempt_id();
  EXPECT_EQ(seconds_of(id), 30);
  EXPECT_EQ(queue_file()[id], Json({{"owner", OWNER},
                                    {"mode", "classic"},
                                    {"map", "cidade_rua_das_janelas"},
                                    {"active_seconds", 30}}));
  play("s", 14.75, 0.05);
  pause("s");
  EXPECT_EQ(seconds_of(id), 44);  // 44.75 seconds: the whole ones
  // Resuming and pausing again before another whole second writes nothing.
  std::filesystem::remove(PlaytimeTracker::queue_path());
  // The total goes from 44.75 to 44.95, still 44 whole seconds. The file was deleted beforehand so
  // that any write would show.
  play("s", 0.2, 0.05);
  pause("s");
  EXPECT_FALSE(std::filesystem::exists(PlaytimeTracker::queue_path()));
  // A new key is a new attempt.
  play("s2", 1.0);
  EXPECT_NE(tracker->attempt_id(), id);
  EXPECT_EQ(seconds_of(id), 44);
}

TEST_F(PlaytimeTest, AnAttemptCountsAtMostOneDay) {
  sign_in();
  start_tracker();
  // A data folder that cannot be written keeps the day's 2880 checkpoints quick; the rows still
  // count in memory.
  testing::write_text(dir / "file", "x");
  // A folder cannot be created below a regular file, so saving the queue fails from here on.
  files::set_user_data_dir_override(dir / "file" / "inside");
  // These frames offer 100000 seconds; the cap of 86400 is reached after 172800 of them.
  for (int i = 0; i < 200000; ++i) tracker->update_attempt("s", "endless", "", true, 0.5);
  EXPECT_DOUBLE_EQ(tracker->active_seconds(), 86400.0);
  pause("s");
  EXPECT_EQ(seconds_of(tracker->attempt_id()), 86400);
}

TEST_F(PlaytimeTest, TheQueueHoldsThreeHundredRows) {
  sign_in();
  write_queue(0, 300);
  start_tracker();
  ASSERT_EQ(tracker->queue().size(), 300u);
  std::string first = tracker->queue().front().first;
  play("s", 1.0);
  pause("s");
  EXPECT_EQ(tracker->queue().size(), 300u);
  EXPECT_NE(tracker->queue().front().first, first);  // the first row made room
  EXPECT_EQ(tracker->queue().back().first, tracker->attempt_id());
  // Updating the attempt's own row drops nothing.
  std::string second = tracker->queue().front().first;
  play("s", 1.0);
  pause("s");
  EXPECT_EQ(tracker->queue().size(), 300u);
  EXPECT_EQ(tracker->queue().front().first, second);
}

TEST_F(PlaytimeTest, DamagedOrOversizedQueuesAreIgnored) {
  sign_in();
  // One row over the limit discards the whole file; it is not cut down to 300.
  write_queue(301, 0);
  start_tracker();
  EXPECT_TRUE(tracker->queue().empty());
  testing::write_text(PlaytimeTracker::queue_path(), "{broken");
  start_tracker();
  EXPECT_TRUE(tracker->queue().empty());
}

// Another game on the same user folder queues its own attempts in the same file: writing this
// game's queue keeps them, and they go out once a game loads them.
TEST_F(PlaytimeTest, RowsAnotherGameQueuedStayInTheFile) {
  sign_in();
  start_tracker();
  write_queue(2, 1);  // the other game's checkpoint, after this one loaded the file
  play("s", 1.0);
  pause("s");
  Json file = queue_file();
  // Three rows from the file plus this game's new one. The tracker had loaded before they were
  // written, so they are merged in at the save.
  EXPECT_EQ(file.size(), 4u);
  EXPECT_TRUE(file.contains(tracker->attempt_id()));
  EXPECT_EQ(tracker->queue().size(), 1u) << "this game uploads only its own";
  tree.process_frame(31.0);  // the next try is due
  pause("s");
  ASSERT_EQ(http.sent.size(), 1u);
  // Two of the foreign rows have the same owner, yet they are not sent, because uploads are taken
  // from this tracker's memory.
  EXPECT_EQ((*json::parse(http.sent[0].request.body))["attempts"].size(), 1u);
  http.reply(0, 200, "{}");
  tree.process_frame(0.016);
  EXPECT_TRUE(tracker->queue().empty());
  EXPECT_EQ(queue_file().size(), 3u) << "the uploaded row goes, the other game's stay";
  start_tracker();
  EXPECT_EQ(tracker->queue().size(), 3u);
}

TEST_F(PlaytimeTest, UploadsSendTwentyFiveRowsOfThePlayerInQueueOrder) {
  sign_in();
  write_queue(30, 5);
  start_tracker();
  tree.process_frame(0.016);  // the upload planned for the end of configure's frame
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].request.url, BASE + "/v1/profile/playtime");
  Json attempts = (*json::parse(http.sent[0].request.body))["attempts"];
  ASSERT_EQ(attempts.size(), 25u);
  EXPECT_EQ(attempts[0], Json({{"id", std::string(32, '0')},
                               {"mode", "endless"},
                               {"map", ""},
                               {"active_seconds", 10}}));
  // Row 24 holds 10 + 24 seconds, so the batch is rows 0 to 24 without gaps.
  EXPECT_EQ(attempts[24]["active_seconds"], 34);
  // Only one upload at a time.
  play("s", 1.0);
  pause("s");
  EXPECT_EQ(http.sent.size(), 1u);
  http.reply(0, 200, "{}");
  tree.process_frame(0.016);
  EXPECT_EQ(tracker->queue().size(), 11u);  // 5 of this player, 5 of another, the new attempt
  EXPECT_EQ(queue_file().size(), 11u);
  // The next try comes 30 s later and takes the rest.
  tree.process_frame(28.0);
  tracker->update_attempt("s", "classic", "m", false, 0.016);
  EXPECT_EQ(http.sent.size(), 1u);
  tree.process_frame(2.1);
  tracker->update_attempt("s", "classic", "m", false, 0.016);
  ASSERT_EQ(http.sent.size(), 2u);
  // The five rows left of this player and the new attempt; the other player's five are not sent.
  EXPECT_EQ((*json::parse(http.sent[1].request.body))["attempts"].size(), 6u);
}

TEST_F(PlaytimeTest, ARowThatGrewDuringTheUploadStays) {
  sign_in();
  start_tracker();
  tree.process_frame(0.016);
  play("s", 31.0);  // the 30-second row goes out as soon as the next try is due
  std::string id = tracker->attempt_id();
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ((*json::parse(http.sent[0].request.body))["attempts"][0]["active_seconds"], 30);
  play("s", 31.0);  // checkpointed at 60 s while the upload is in flight
  EXPECT_EQ(seconds_of(id), 60);
  http.reply(0, 200, "{}");
  tree.process_frame(0.016);
  // The reply covers the 30 seconds that were sent. The row has since reached 60, and removing it
  // would lose the difference.
  EXPECT_EQ(seconds_of(id), 60);
  // A refused upload keeps every row.
  tree.process_frame(31.0);
  tracker->update_attempt("s", "classic", "m", false, 0.016);
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ((*json::parse(http.sent[1].request.body))["attempts"][0]["active_seconds"], 62);
  http.reply(1, 500, R"({"error":"x"})");
  tree.process_frame(0.016);
  EXPECT_EQ(seconds_of(id), 62);
}

TEST_F(PlaytimeTest, SigningOutClosesTheAttemptUntilThatPlayerReturns) {
  sign_in();
  start_tracker();
  tree.process_frame(0.016);
  play("s", 10.0);
  std::string id = tracker->attempt_id();
  client->clear_session();
  EXPECT_EQ(tracker->attempt_id(), "");
  // Signing out writes the row at 10 seconds, well before the first regular checkpoint.
  EXPECT_EQ(seconds_of(id), 10);
  // Another player's uploads leave it alone.
  sign_in(std::string(24, 'o'));
  tree.process_frame(0.016);
  EXPECT_TRUE(http.sent.empty());
  client->clear_session();
  sign_in();
  // Signing in uploads at once; no frame has passed since.
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ((*json::parse(http.sent[0].request.body))["attempts"][0]["id"], id);
}

TEST_F(PlaytimeTest, NoUploadWhileAResumedSessionAwaitsItsCheck) {
  write_queue(3, 0);
  auto stored_record = Json{{"token", TOKEN},
                            {"player", PLAYER},
                            {"nickname", "R"},
                            {"expires", 4000000000},
                            {"atelier_blocked", false}};
  // The clock stands 1000 seconds before the stored expiry, so the saved session can still be
  // resumed.
  client->set_unix_clock([] { return int64_t{3999999000}; });
  testing::write_text(SessionStore::file_path(BASE), stored_record.dump());
  start_tracker();
  ASSERT_TRUE(client->resume_saved_session());
  tree.process_frame(0.016);
  // Only the profile check went out.
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].request.url, BASE + "/v1/profile");
  http.reply(0, 200, Json{{"profile", {{"id", PLAYER}}}}.dump());
  tree.process_frame(0.016);
  // The queued rows wait until the server has confirmed the player, then follow without any play.
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ(http.sent[1].request.url, BASE + "/v1/profile/playtime");
}

}  // namespace
}  // namespace velmor
