// A signed-in run on the current weekly route against the local test game server: the score
// attempt reserved before the run, the run played on the screen as a player plays it, its
// journal sent at the result and checked on the server by the game's own endless verifier to
// the score the card showed; then a retry that ends without a delivery and sends nothing, and
// a reservation the server refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "domain/competition/endless_proof.h"
#include "endless_fixture.h"
#include "engine/core/text_util.h"
#include "engine/net/curl_http_client.h"
#include "engine/ui/translation_server.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_score_attempt.h"
#include "support/online_test_world.h"

namespace velmor::testing {
namespace {

const std::string TOKEN(43, 'W');
const std::string PLAYER(24, 'w');

class WeeklyScoredRun : public EndlessStage {
 protected:
  void SetUp() override {
    EndlessStage::SetUp();
    ASSERT_TRUE(server.start());
    api.emplace(server.base_url());
    http.attach(tree);
    server.set_verifier([this](const Json& ticket, const Json& events) {
      Json verdict = EndlessProof::verify({{"board", ticket["board"]},
                                           {"seed", ticket["seed"]},
                                           {"layout_version", ticket.value("layout_version", 3)},
                                           {"events", events}});
      verdicts.push_back(verdict);
      return verdict;
    });
    server.add_player(TOKEN, {{"id", PLAYER}, {"display_name", "Rita"}});
    competition = tree.root()->make_child<Competition>(http);
    ASSERT_TRUE(competition->client().adopt({{"token", TOKEN}, {"profile", {{"id", PLAYER}}}}));
  }
  void TearDown() override {
    if (pilot && !pilot->is_queued_for_deletion()) pilot->request_close();
    frames(2);
    tree.root()->free_children();
    EndlessStage::TearDown();
  }
  // Frames a moment apart, so the server's replies arrive, until done() or the time is up.
  bool frames_until(const std::function<bool()>& done, double max_seconds = 20.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The player stops deciding: the decision time runs out.
  void run_out_of_time() {
    for (int i = 0; i < 6000 && pilot->state == "play"; ++i) uneven_frames(1);
  }
  size_t finishes() { return requests_to(server.http(), "/v1/runs/finish").size(); }
  size_t reservations() {
    size_t n = 0;
    for (const auto& r : requests_to(server.http(), "/v1/runs"))
      if (r.path == "/v1/runs") ++n;
    return n;
  }

  CurlHttpClient http;
  TestGameServer server;
  std::optional<ApiUrl> api;
  Competition* competition = nullptr;
  std::vector<Json> verdicts;
  // This week's route, with the seed the test server hands to every endless reservation.
  const Json route = {{"id", "2026-12-14"}, {"seed", 642817}, {"layout_version", 3}};
};

TEST_F(WeeklyScoredRun, TheRunIsReservedPlayedSentAndVerifiedToTheScoreShown) {
  make_pilot();
  held->configure_route(competition, route, false, false);
  add();
  key(Key::ENTER);
  ASSERT_TRUE(frames_until([&] { return pilot->state == "play"; }));
  ASSERT_NE(pilot->score_attempt(), nullptr);
  EXPECT_FALSE(pilot->score_attempt()->ticket.empty());
  ASSERT_NE(pilot->journal(), nullptr);
  EXPECT_FALSE(pilot->run.local_modifiers);  // a scored run has no reinforcements
  const Json reserved = Json::parse(requests_to(server.http(), "/v1/runs").back().body);
  EXPECT_EQ(reserved.value("board", ""), "endless");
  EXPECT_EQ(reserved.value("season", ""), "2026-12-14");
  EXPECT_TRUE(pilot->local_run_notice().empty());

  int delivered = 0;
  for (int d = 0; d < 2 && deliver(false); ++d) ++delivered;
  ASSERT_EQ(delivered, 2);
  run_out_of_time();
  ASSERT_EQ(pilot->state, "result");
  auto& r = pilot->view().result;
  EXPECT_EQ(r.scoring->text(), Localization::text("COMP_SCORE_SENDING"));
  ASSERT_TRUE(frames_until([&] { return r.scoring->text() != ui::tr("COMP_SCORE_SENDING"); }));
  EXPECT_EQ(r.scoring->text(), ui::tr("COMP_SCORE_SENT"));
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0].value("ok", false), true) << verdicts[0].dump();
  EXPECT_EQ(std::to_string(verdicts[0].value("score", int64_t{-1})), r.score->text());
  EXPECT_EQ(verdicts[0].value("deliveries", -1), 2);
  // The current route keeps personal records: the first record is this score.
  EXPECT_TRUE(r.record->is_visible_in_tree());
  EXPECT_EQ(pilot->personal_record(), pilot->run.score);
  EXPECT_EQ(r.record->text(), text::fill(Localization::text("Recorde %d · Semente %d"),
                                         {pilot->run.score, int64_t{642817}}));
  // A confirmed score may be drawn with its rank; the route's link challenges a friend.
  EXPECT_TRUE(pilot->share_has_rank());
  EXPECT_TRUE(r.challenge->is_visible_in_tree());
  const Json share = pilot->share_data();
  EXPECT_EQ(share.value("alias", ""),
            json::get_text(competition->client().profile(), "display_name"));
  EXPECT_EQ(share.value("title", ""), Localization::text("ENDLESS_WEEKLY_ROUTE") + " · 2026-12-14");

  // A retry reserves again; a run that ends before its first delivery sends nothing.
  const size_t sent = finishes();
  click(r.retry);
  ASSERT_TRUE(frames_until([&] { return pilot->state == "play"; }));
  EXPECT_EQ(reservations(), 2u);
  run_out_of_time();
  ASSERT_EQ(pilot->state, "result");
  EXPECT_EQ(r.scoring->text(), Localization::text("COMP_SCORE_NEEDS_DELIVERY"));
  frames_until([] { return false; }, 0.3);
  EXPECT_EQ(finishes(), sent);
  EXPECT_FALSE(pilot->share_has_rank());
}

TEST_F(WeeklyScoredRun, ATicketForAnotherSeedIsNotThisRunsReservation) {
  // The server hands a ticket for another seed than the route's: not this run's reservation.
  Json other = route;
  other["seed"] = 345678;
  make_pilot();
  held->configure_route(competition, other, false, false);
  add();
  key(Key::ENTER);
  ASSERT_TRUE(frames_until([&] { return pilot->state == "play"; }));
  EXPECT_EQ(pilot->score_attempt(), nullptr);
  EXPECT_EQ(pilot->journal(), nullptr);
  ASSERT_FALSE(pilot->local_run_notice().empty());
  EXPECT_EQ(pilot->hint_text(), Localization::text(pilot->local_run_notice()));
  run_out_of_time();
  ASSERT_EQ(pilot->state, "result");
  EXPECT_EQ(pilot->view().result.scoring->text(), Localization::text(pilot->local_run_notice()));
  EXPECT_EQ(finishes(), 0u);
}

TEST_F(WeeklyScoredRun, AReservationTheServerRefusesSaysTheServersReason) {
  // A session the server no longer knows: the reservation is refused with its reason.
  ASSERT_TRUE(competition->client().adopt(
      {{"token", std::string(43, 'X')}, {"profile", {{"id", std::string(24, 'x')}}}}));
  make_pilot();
  held->configure_route(competition, route, false, false);
  add();
  key(Key::ENTER);
  ASSERT_TRUE(frames_until([&] { return pilot->state == "play"; }));
  EXPECT_EQ(pilot->score_attempt(), nullptr);
  const std::string notice = pilot->local_run_notice();
  ASSERT_FALSE(notice.empty());
  EXPECT_NE(notice, "COMP_SCORE_LOCAL");
  // "COMP_LOCAL_REASON" filled with the server's translated reason, everywhere it shows.
  const std::string with = Localization::text("COMP_LOCAL_REASON");
  EXPECT_EQ(notice.substr(0, with.find('%')), with.substr(0, with.find('%')));
  EXPECT_EQ(pilot->hint_text(), notice);
  EXPECT_EQ(pilot->view().pause_card.route_note->text(), notice);
  run_out_of_time();
  ASSERT_EQ(pilot->state, "result");
  EXPECT_EQ(pilot->view().result.scoring->text(), notice);
  EXPECT_EQ(finishes(), 0u);
}

}  // namespace
}  // namespace velmor::testing
