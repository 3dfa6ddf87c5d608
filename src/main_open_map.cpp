// Opening a map by one of four roads (under the preparation cover, step by step behind the
// preview, at once, behind the web loading cover), and the top link's part of beginning and
// ending an attempt.

#include <chrono>
#include <iostream>

#include "domain/game_session.h"
#include "domain/mode_catalog.h"
#include "domain/player_access.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/render/render_profile.h"
#include "main.h"
#include "persistence/feedback_chapters.h"

namespace velmor {
namespace {

using WallClock = std::chrono::steady_clock;

// Fractional milliseconds from a steady clock, so a change of the system time cannot distort a
// duration.
double ms_since(WallClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

}  // namespace

// On the selection screen a catalog update may be applied here, after which an index can mean
// another level. The key is therefore taken before the update and searched for afterwards: a level
// that was at 4 and is now at 6 returns 6. The result is -1 when the key is gone, and other
// screens get their index back unchanged.
int Main::look_up_again(int index) {
  if (ui().screen() != "selection") return index;
  std::string id = PlayerAccess::level_key(levels(), index);
  _apply_campaign_catalog_update();
  for (size_t i = 0; i < levels().size(); ++i) {
    if (PlayerAccess::level_key(levels(), static_cast<int64_t>(i)) == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The tests run in order of precedence: an unavailable mode leads to the mode screen, then the
// preparation cover wins over the progressive board. The web cover is reached only with _web_touch
// set and both of those off. The roads that run as tasks do nothing without a tree.
void Main::_open_level_from_ui(int index) {
  if (!_mode_available(game_mode)) {
    ui().show_modes();
    return;
  }
  if (_preparation_enabled()) {
    if (tree()) tree()->start(_open_prepared_map(index), this);
  } else if (_uses_progressive_board()) {
    open_native_preview(index);
  } else if (!_web_touch) {
    _select_level(index);
  } else if (tree()) {
    tree()->start(open_web_map(index), this);
  }
}

// The web cover is not used from here: without a progressive board or preparation the level is
// selected directly, even with _web_touch set.
void Main::_open_level(int index) {
  if (_uses_progressive_board() || _preparation_enabled()) {
    _open_level_from_ui(index);
  } else {
    _select_level(index);
  }
}

void Main::_select_level(int index) {
  _cancel_native_board();
  MainMapEditor::_select_level(look_up_again(index));
}

// ---------------------------------------------------------------- road A: under the cover

Task<void> Main::_open_prepared_map(int index) {
  // While a cover is up, a second request is dropped before it can touch the catalog or the board.
  if (_preparation_cover != 0) co_return;
  index = look_up_again(index);
  Json level = _prepare_campaign_level(index);
  if (level.empty()) co_return;
  _cancel_native_board();
  const WallClock::time_point start = WallClock::now();

  // The standing board is kept only if it has the remembered root, holds an equal level and is not
  // framed by hand. The test against 0 matters because a board without a root may also report 0.
  const bool reuse = _reusable_preview != 0 && _reusable_preview == board().root_identity() &&
                     board().level() == level && !board().manual_map_framing();
  // Cleared until this opening succeeds, so a build that fails halfway leaves nothing marked for
  // reuse.
  _reusable_preview = 0;
  if (reuse) board().cancel_level_prewarm();

  const int cover = _begin_preparation("Preparando a entrega…", MAP_STEPS);
  board().set_visible(false);
  board().set_processing(false);
  co_await drawn_frame();

  const WallClock::time_point audio_start = WallClock::now();
  if (has_audio()) {
    std::string mode = json::get_text(level, "game_mode", game_mode);
    // A level without its own challenge_number takes its position counted from 1: index 4 gives
    // challenge 5.
    int64_t challenge = json::get_int(level, "challenge_number", index + 1);
    co_await audio().prepare_stage_audio(json::get_text(level, "id"), mode, challenge);
  }
  const double audio_ms = ms_since(audio_start);

  _set_preparation_step(cover, "Montando modelos e texturas…", 1, MAP_STEPS);
  ui().show_preview(level, index, true);
  const WallClock::time_point build_start = WallClock::now();
  if (!reuse) {
    co_await board().request_level_prewarm(level);
    bool built = co_await board().show_level_incremental(level);
    // A failed build takes the cover down and returns to the selection; with _reusable_preview
    // still 0, the next opening builds afresh.
    if (!built) {
      _end_preparation(cover);
      _return_to_selection();
      co_return;
    }
  }
  const double build_ms = reuse ? 0.0 : ms_since(build_start);

  _set_preparation_step(cover, "Preparando animações, efeitos e materiais…", 2, MAP_STEPS);
  board().set_suggested_route_visible(false);
  // Shown while the cover is still up, so the warm-up below works on a visible board.
  board().set_visible(true);
  board().set_processing(true);
  const WallClock::time_point warm_start = WallClock::now();
  // Effects are warmed once for each combination of theme, lighting and biome. A later map with
  // the same three values still goes through warm_gameplay_draw(), but with its first argument
  // false.
  const std::string fx_key =
      board().current_theme() + ":" + board().current_lighting() + ":" + board().current_biome();
  const bool warm = !reuse && _map_warm_fx_enabled && !_prepared_map_fx.count(fx_key);
  if (!reuse) {
    co_await board().warm_gameplay_draw(warm, true);
    if (warm) _prepared_map_fx.insert(fx_key);
  }
  const double warm_ms = reuse ? 0.0 : ms_since(warm_start);

  // The finished board may now be reused by the next opening, until _begin_planning() clears the
  // mark.
  _reusable_preview = board().root_identity();
  const WallClock::time_point reveal_start = WallClock::now();
  ui().reveal_prepared_preview();
  // One more frame passes beneath the cover, so that taking it away uncovers a preview already
  // drawn.
  co_await drawn_frame();
  _set_preparation_step(cover, "Tudo pronto", MAP_STEPS, MAP_STEPS);
  _end_preparation(cover);

  // A reused board reports 0 for build and warm. The total also holds the wait for the first
  // covered frame, so it exceeds the sum of the parts.
  _last_loading_timings =
      Json{{"audio", audio_ms},        {"build", build_ms},
           {"warm", warm_ms},          {"reveal", ms_since(reveal_start)},
           {"total", ms_since(start)}, {"reused", reuse},
           {"fxWarm", warm},           {"renderProfile", RenderProfile::current().name()}};
  if (has_user_arg("--loading-diagnostics")) {
    std::ostream& out = _loading_output ? *_loading_output : std::cout;
    out << "[Velmor loading] " << json::write_compact(_last_loading_timings) << "\n";
    out.flush();
  }
}

// ---------------------------------------------------------------- road B: behind the preview

void Main::open_native_preview(int index) {
  index = look_up_again(index);
  Json level = _prepare_campaign_level(index);
  if (level.empty()) return;
  _cancel_native_board();
  // The serial names this opening. The task carries its own copy and gives up once the member has
  // moved on, so an older build cannot reveal itself over a newer map.
  const uint64_t serial = ++_native_board_serial;
  _native_board_purpose = "preview";
  _native_board_origin = "preview";
  board().set_visible(false);
  board().set_processing(false);
  ui().show_preview(level, index, true);
  call_deferred([this, level, serial] {
    if (tree()) tree()->start(_finish_native_preview(level, serial), this);
  });
}

Task<void> Main::_finish_native_preview(Json level, uint64_t serial) {
  co_await next_frame();
  if (serial != _native_board_serial || ui().screen() != "preview") co_return;
  bool built = co_await board().show_level_incremental(level);
  if (!built) {
    // Only the current opening may clear the purpose and change the screen; for a superseded one
    // these fields belong to its successor.
    if (serial == _native_board_serial) {
      _native_board_purpose.clear();
      _native_board_origin.clear();
      _return_to_selection();
    }
    co_return;
  }
  // The player may have left or opened another map during the build, so both conditions are tested
  // again before the board is shown.
  if (serial != _native_board_serial || ui().screen() != "preview") co_return;
  _native_board_purpose.clear();
  _native_board_origin.clear();
  board().set_suggested_route_visible(false);
  board().set_visible(true);
  board().set_processing(true);
  ui().reveal_prepared_preview();
}

// ---------------------------------------------------------------- road D: the web cover

Task<void> Main::open_web_map(int index) {
  if (_opening_web_map) co_return;
  // Set before the first wait, so a second tap during the waits is dropped at the test above.
  _opening_web_map = true;
  const int cover = covers().open_web_map_loading(_web_map_tip_index++);
  // The frames awaited here give the cover time to appear before _select_level() runs without a
  // pause.
  co_await next_frame();
  co_await next_frame();
  const WallClock::time_point start = WallClock::now();
  _select_level(index);
  const double build_ms = ms_since(start);
  const WallClock::time_point drawn_start = WallClock::now();
  co_await frame_drawn();
  covers().close_web_map_loading(cover);
  _opening_web_map = false;
  if (_web_diagnostics) {
    device().page_merge_stats(Json{{"mapBuild", build_ms}, {"firstDraw", ms_since(drawn_start)}});
  }
}

// ---------------------------------------------------------------- the attempt, top link

void Main::_begin_planning() {
  // No attempt begins while a preview is still being built; _finish_native_preview() clears the
  // purpose once the board stands.
  if (_native_board_purpose == "preview") return;
  _reusable_preview = 0;
  if (!_begin_core_planning()) return;
  _forget_ordinary_score_attempt();
  if (testing_custom_map || !ModeCatalog::has_map_leaderboard(game_mode)) return;
  if (!ranked_map_ticket.empty() || !session) return;
  const Json& level = session->level();
  const std::string id = json::get_text(level, "id");
  if (json::get_text(level, "development_status") != "campaign" || id.empty()) return;
  // With a revision below 0 the disabled list is consulted here; from 0 up the reservation is
  // requested regardless and carries the revision.
  if (_active_catalog_revision < 0 && _map_ranked_disabled(id)) return;
  if (_reserve_ordinary_score_attempt(ModeCatalog::map_board_key(id, game_mode),
                                      _active_catalog_revision)) {
    _record_ordinary_map = true;
  }
}

void Main::_session_finished(bool won, const std::string& reason) {
  if (!session) return;
  // A copy, because the level is read again after _end_core_attempt(), when the session may no
  // longer hold it.
  const Json level = session->level();
  const bool campaign = json::get_text(level, "development_status") == "campaign";
  const bool counted = won && !testing_custom_map && ranked_map_ticket.empty() && campaign;
  int64_t chapter = 0;
  if (counted && game_mode == ModeCatalog::CLASSIC) {
    Json completed = json::get_array(_progress_for_mode(), "completed");
    chapter = FeedbackChapters::newly_completed(levels(), _mode_order(), completed,
                                                current_level_index, CAMPAIGN_CHAPTER_SIZE);
  }
  // Read before _end_core_attempt(), like the chapter above, so that both describe the attempt as
  // it stood before it was closed.
  const bool reserved = _holds_ordinary_score_attempt();
  _end_core_attempt(won, reason);
  // A counted win without a reservation gets a status naming the first case that holds: a disabled
  // map, then a player not signed in, then a score that stays local.
  if (counted && !reserved) {
    if (_map_ranked_disabled(json::get_text(level, "id"))) {
      _show_map_rank_status("COMP_LOCAL_UNAVAILABLE");
    } else if (!_signed_in()) {
      _show_map_rank_status("COMP_LOCAL_LOGIN");
    } else {
      _show_map_rank_status("COMP_SCORE_LOCAL");
    }
  }
  // Chapter 0 means that none was newly completed and never reaches mark_first_offer(), whose
  // result decides whether feedback is shown.
  if (chapter > 0 && FeedbackChapters::mark_first_offer(
                         active_profile_local_id(), chapter,
                         user_data_dir() / std::string(FeedbackChapters::FILE_NAME))) {
    _show_feedback(chapter);
  }
}

}  // namespace velmor
