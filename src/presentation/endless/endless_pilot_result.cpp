// The endless screen's scoring: the score attempt reserved before a weekly run starts, the
// result card (title, score, record line, scoring line, retry, challenge and share), sending a
// scored run and showing the answer, the share and challenge cards, and the personal records.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/platform/device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "persistence/endless_record.h"
#include "presentation/competition/competition.h"
#include "presentation/competition/competition_score_attempt.h"
#include "presentation/endless/endless_audio.h"
#include "presentation/endless/endless_pilot.h"
#include "presentation/endless/endless_texts.h"
#include "presentation/endless/weekly_challenge.h"
#include "presentation/result/result_share_card.h"
#include "presentation/ui/localization.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The placeholders are filled after the translation, so each translation has to keep them in the
// same order. If "Recorde %d · Semente %d" is left as it is, 40 and 7 give "Recorde 40 · Semente
// 7".
std::string tr(const std::string& key, const std::vector<text::FillArg>& args = {}) {
  return text::fill(Localization::text(key), args);
}

// The player's rank on the board for a confirmed score; its arguments live in the routine.
Task<int> rank_of(Competition* competition, std::string board, int64_t score, std::string season) {
  const int64_t rank = co_await competition->share_result_rank(board, score, season);
  co_return static_cast<int>(rank);
}

}  // namespace

// ---------------------------------------------------------------- the reservation

void EndlessPilot::reservation_step() {
  // All that the last start left behind is cleared before the first early return, so a practice or
  // preview run cannot show an old notice or send an old attempt.
  _local_notice.clear();
  _closed_before_start = false;
  // A new start drops the last run's attempt; an answer still on its way for it is ignored.
  _attempt.reset();
  // If an attempt was sent as serial 4 and the player retries, the counter becomes 5 and
  // finish_attempt drops the answer to 4. The counter rises even when no new attempt is made.
  ++_attempt_serial;
  // The notice set here replaces the scoring line that show_result would choose, and the missing
  // attempt keeps the run local.
  if (json::get_bool(_route, "local_preview")) {
    _local_notice = "ENDLESS_EDITOR_LOCAL";
    return;
  }
  const std::string season = json::get_text(_route, "id");
  const int64_t cut_off = json::get_int(_route, "closes_tick_ms", 0);
  // A route without a closing time reads as 0 and never closes. The bound is inclusive: with a
  // cut-off of 5000, a start at 4999 is open and one at 5000 is closed. Free practice ignores the
  // cut-off.
  _closed_before_start = !_free_practice && cut_off > 0 && now_ms() >= cut_off;
  // A ranked screen holds no route: its ticket is its reservation.
  if (_free_practice || _archived || _closed_before_start || season.empty() || !_competition ||
      ranked())
    return;
  // An attempt made here is what later leads show_result to send the run; without one it only
  // explains why the score stays local.
  _attempt = _competition->begin_score_attempt(board_key(), _seed, season, -1, _layout_version);
}

// ---------------------------------------------------------------- the result card

void EndlessPilot::show_result() {
  // The state changes first because refresh_hud, the sharing calls and the late answers all test
  // it.
  state = "result";
  set_music("result");
  if (_audio) _audio->play_delivery_failed();
  update_engine();

  const bool keeps = keeps_personal_records();
  // The larger value wins: if 12 was read earlier and keep returns 15, the card shows 15. Screens
  // that keep no personal records skip the write and hide the line.
  if (keeps) _record_shown = std::max(_record_read, EndlessRecord::keep(run.score, _continuous));

  auto& r = _view.result;
  r.title->set_text(Localization::text(EndlessTexts::loss_title(run.loss_reason)));
  r.score->set_text(std::to_string(run.score));
  r.deliveries->set_text(
      text::fill(Localization::plural("RESULT_ENDLESS_DELIVERIES", run.checkpoints),
                 {int64_t{run.checkpoints}}));
  // Only a loss by damage adds the line about the last event; for other reasons it is hidden, so
  // no text from an earlier result shows.
  const bool damage = run.loss_reason == "damage";
  r.event->set_visible(damage);
  if (damage) r.event->set_text(EndlessTexts::summary(run));
  r.record->set_visible(keeps);
  if (keeps) r.record->set_text(tr("Recorde %d · Semente %d", {_record_shown, _seed}));

  // The flag is set before the signal goes out, so a ranked screen sends one run. While it stays
  // set, later runs fall through to the local lines below, as reservation_step makes no attempt
  // for a ranked screen.
  if (ranked() && !_submitted) {
    _submitted = true;
    if (_journal && _journal->valid) {
      // Written before the emit: if a handler answers at once through show_ranked_status, its
      // message must come last and not be replaced by the sending line.
      set_scoring("COMP_SCORE_SENDING");
      ranked_finished.emit(json::to_text(_ticket.value("run_id", Json()), ""),
                           _journal->events_json());
    } else {
      set_scoring("COMP_RUN_INVALID");
    }
  } else if (_attempt) {
    if (run.checkpoints == 0) {
      // Nothing worth a place on the board: the reservation is left unfinished.
      set_scoring("COMP_SCORE_NEEDS_DELIVERY");
    } else if (_journal && _journal->valid) {
      // As above, the sending line is set before the routine starts, so that its answer can
      // replace it.
      set_scoring("COMP_SCORE_SENDING");
      if (SceneTree* t = tree())
        t->start(finish_attempt(_attempt, _journal->events_json(), _attempt_serial), this);
    } else {
      set_scoring("COMP_RUN_INVALID");
    }
  } else {
    std::string scoring;
    // The first matching reason wins, so practice is named before a closed week. The login line is
    // left for a run that had a route and met none of the earlier cases.
    if (_free_practice) {
      scoring = _circuit_preview ? "ENDLESS_CIRCUIT_PREVIEW_NOTE" : "ENDLESS_WEEKLY_PRACTICE_NOTE";
    } else if (_closed_before_start) {
      scoring = "ENDLESS_WEEKLY_CLOSED";
    } else if (_archived || _route.empty()) {
      scoring = "COMP_LOCAL_PRACTICE";
    } else {
      scoring = "COMP_LOCAL_LOGIN";
    }
    // A notice from reservation_step outranks every reason chosen above.
    if (!_local_notice.empty()) scoring = _local_notice;
    set_scoring(scoring);
  }
  r.scoring->set_visible(true);
  r.retry->set_text(ranked() ? "COMP_PRACTICE_SAME" : "ENDLESS_RETRY");
  r.challenge->set_visible(!challenge_link().empty());
  r.share->set_visible(!(_device && _device->headless()));

  _view.show_card(EndlessPilotView::Card::RESULT);
  // This hides the drive pad along with the HUD lines.
  _view.show_lines(EndlessPilotView::Lines::NONE);
  _view.pause->set_disabled(true);
  refresh_hud();
}

void EndlessPilot::set_scoring(const std::string& key_or_text) {
  // The string is kept as it came, because share_has_rank compares it later.
  _scoring = key_or_text;
  _view.result.scoring->set_text(Localization::text(key_or_text));
}

// The routine is suspended until the competition answers, and by then the player may have retried
// or left the card. It therefore holds its own copies of the attempt and the serial and compares
// them with the screen's after resuming. An empty message leaves the line as it was.
Task<void> EndlessPilot::finish_attempt(std::shared_ptr<ScoreAttempt> attempt, Json events,
                                        uint64_t serial) {
  Competition* competition = _competition;
  if (!competition) co_return;
  std::string message = co_await competition->finish_score_attempt(attempt, std::move(events));
  // Only the result of that same attempt, still on screen, takes the answer.
  if (message.empty() || state != "result" || serial != _attempt_serial || _attempt != attempt)
    co_return;
  set_scoring(message);
}

void EndlessPilot::show_ranked_status(const std::string& message) {
  // An answer that arrives after the result card has been left is dropped.
  if (state != "result" || !ranked()) return;
  set_scoring(message);
}

// ---------------------------------------------------------------- sharing

std::string EndlessPilot::season() const {
  // A ranked screen holds no route, so its season comes from the ticket.
  std::string id = json::get_text(_route, "id");
  return id.empty() ? json::get_text(_ticket, "season") : id;
}

// An empty string means there is no challenge to offer: show_result then hides the button and
// open_challenge does nothing.
std::string EndlessPilot::challenge_link() const {
  if (_free_practice || json::get_bool(_route, "local_preview")) return "";
  return WeeklyChallenge::url(json::get_text(_route, "id"), _continuous);
}

Json EndlessPilot::share_data() const {
  const std::string s = season();
  std::string alias;
  if (_competition) alias = json::get_text(_competition->client().profile(), "display_name");
  return {{"title", s.empty() ? Localization::text("ENDLESS_TITLE")
                              : Localization::text("ENDLESS_WEEKLY_ROUTE") + " · " + s},
          {"mode", Localization::text(WeeklyChallenge::mode_key(_continuous))},
          {"score", run.score},
          {"alias", alias},
          {"detail", EndlessTexts::status(run.score, run.checkpoints)}};
}

// While the scoring line still says the score is being sent, this is false and the card opens
// without a rank.
bool EndlessPilot::share_has_rank() const {
  // The answer may come back as the key or as its translation.
  return _competition && !season().empty() &&
         Localization::text(_scoring) == Localization::text("COMP_SCORE_SENT");
}

void EndlessPilot::open_share_card(const std::string& challenge) {
  if (state != "result") return;
  ResultShareCard::RankLookup lookup;
  if (share_has_rank()) {
    Competition* competition = _competition;
    // Board, score and season are copied into the closure, so a retry that resets the run cannot
    // change what is looked up. The competition is held as a bare pointer and has to outlive the
    // lookup.
    lookup = [competition, board = board_key(), score = run.score, season = season()] {
      return rank_of(competition, board, score, season);
    };
  }
  ResultShareCard::open(*this, share_data(), std::move(lookup), challenge);
}

void EndlessPilot::open_share() { open_share_card(""); }

void EndlessPilot::open_challenge() {
  const std::string link = challenge_link();
  if (!link.empty()) open_share_card(link);
}

}  // namespace velmor
