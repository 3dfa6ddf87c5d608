// Opening a map by one of four roads: under the preparation cover, step by step behind the
// preview, at once, behind the web loading cover.

#include "main_map_opener.h"

#include <chrono>
#include <iostream>

#include "domain/player_access.h"
#include "engine/core/user_args.h"
#include "engine/render/render_profile.h"
#include "main_services.h"
#include "shell_board_builds.h"
#include "shell_maps.h"
#include "shell_preparation.h"

namespace velmor {
namespace {

using WallClock = std::chrono::steady_clock;

// A steady clock keeps the measured times right when the system's clock is changed.
double ms_since(WallClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

}  // namespace

MainMapOpener::MainMapOpener(MainServices& services, ShellMaps& maps, ShellBoardBuilds& builds,
                             ShellPreparation& preparation)
    : _services(services), _maps(maps), _builds(builds), _preparation(preparation) {}

void MainMapOpener::read_arguments() { _map_warm_fx_enabled = !has_user_arg("--no-map-warm-fx"); }

// Takes in a waiting catalogue before a map opens from the atlas, and follows the chosen map to
// its new place. If index 2 was map "c" and the new list is a, c, b, the result is 1. It is -1
// when the map is gone, and on other screens the index comes back unchanged.
int MainMapOpener::look_up_again(int index) {
  if (_services.ui().screen() != "selection") return index;
  // The key has to be read before the update, while the index still refers to the list the player
  // saw.
  std::string id = PlayerAccess::level_key(_maps.levels(), index);
  _maps._apply_campaign_catalog_update();
  for (size_t i = 0; i < _maps.levels().size(); ++i) {
    if (PlayerAccess::level_key(_maps.levels(), static_cast<int64_t>(i)) == id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void MainMapOpener::_open_level_from_ui(int index) {
  if (!_maps._mode_available(_maps.game_mode())) {
    _services.ui().show_modes();
    return;
  }
  // The roads are tried in a fixed order: the preparation cover, the progressive board, the direct
  // way, and last the web cover for touch. Coroutines start only inside the tree, which has to run
  // them.
  if (_preparation._preparation_enabled()) {
    if (_services.in_tree()) _services.start(_open_prepared_map(index));
  } else if (_builds._uses_progressive_board()) {
    open_native_preview(index);
  } else if (!_services.web_touch()) {
    _select_level(index);
  } else if (_services.in_tree()) {
    _services.start(open_web_map(index));
  }
}

void MainMapOpener::_open_level(int index) {
  if (_builds._uses_progressive_board() || _preparation._preparation_enabled()) {
    _open_level_from_ui(index);
  } else {
    _select_level(index);
  }
}

void MainMapOpener::_select_level(int index) {
  // A build still running is cancelled first, or it could finish later and replace the map chosen
  // here.
  _builds._cancel_native_board();
  _maps._select_level(look_up_again(index));
}

// ---------------------------------------------------------------- road A: under the cover

Task<void> MainMapOpener::_open_prepared_map(int index) {
  // A second request while a cover is up is dropped, so two openings cannot work on the board
  // together.
  if (_preparation.preparation_cover() != 0) co_return;
  index = look_up_again(index);
  Json level = _maps._prepare_campaign_level(index);
  // An unavailable map ends the road before the running build is cancelled or a cover is raised.
  if (level.empty()) co_return;
  _builds._cancel_native_board();
  const WallClock::time_point start = WallClock::now();

  // The board left by the last opening is used again only if it still has the same root, shows an
  // equal level and was not moved by hand. Zero means there is none to reuse.
  const uint64_t reusable = _builds.reusable_preview();
  const bool reuse = reusable != 0 && reusable == _services.board().root_identity() &&
                     _services.board().level() == level && !_services.board().manual_map_framing();
  // Cleared before the work begins, so that a failed build leaves no identity behind that a later
  // opening might trust.
  _builds.set_reusable_preview(0);
  if (reuse) _services.board().cancel_level_prewarm();

  const int cover = _preparation._begin_preparation("Preparando a entrega…", MAP_STEPS);
  _services.board().set_visible(false);
  _services.board().set_processing(false);
  // The cover must have been drawn before the heavy steps start, or the player would look at a
  // frozen old screen.
  co_await MainServices::drawn_frame();

  const WallClock::time_point audio_start = WallClock::now();
  if (_services.has_audio()) {
    std::string mode = json::get_text(level, "game_mode", _maps.game_mode());
    // The number falls back to the place in the list counted from one: index 4 gives challenge 5.
    int64_t challenge = json::get_int(level, "challenge_number", index + 1);
    co_await _services.audio().prepare_stage_audio(json::get_text(level, "id"), mode, challenge);
  }
  const double audio_ms = ms_since(audio_start);

  _preparation._set_preparation_step(cover, "Montando modelos e texturas…", 1, MAP_STEPS);
  // With true the preview waits for reveal_prepared_preview below, as the board is not ready yet.
  _services.ui().show_preview(level, index, true);
  const WallClock::time_point build_start = WallClock::now();
  if (!reuse) {
    co_await _services.board().request_level_prewarm(level);
    bool built = co_await _services.board().show_level_incremental(level);
    if (!built) {
      // The cover is removed on failure too. Left up, it would block input and every later opening
      // on this road.
      _preparation._end_preparation(cover);
      _return_to_selection();
      co_return;
    }
  }
  const double build_ms = reuse ? 0.0 : ms_since(build_start);

  _preparation._set_preparation_step(cover, "Preparando animações, efeitos e materiais…", 2,
                                     MAP_STEPS);
  _services.board().set_suggested_route_visible(false);
  _services.board().set_visible(true);
  _services.board().set_processing(true);
  const WallClock::time_point warm_start = WallClock::now();
  const std::string fx_key = _services.board().current_theme() + ":" +
                             _services.board().current_lighting() + ":" +
                             _services.board().current_biome();
  // Effects are warmed once for each mix of theme, lighting and biome. A second map with the same
  // key skips that part, but warm_gameplay_draw still runs for it with false.
  const bool warm = !reuse && _map_warm_fx_enabled && !_prepared_map_fx.count(fx_key);
  if (!reuse) {
    co_await _services.board().warm_gameplay_draw(warm, true);
    if (warm) _prepared_map_fx.insert(fx_key);
  }
  const double warm_ms = reuse ? 0.0 : ms_since(warm_start);

  _builds.set_reusable_preview(_services.board().root_identity());
  const WallClock::time_point reveal_start = WallClock::now();
  _services.ui().reveal_prepared_preview();
  // One frame is drawn with the revealed preview before the cover goes, so its first slow frame
  // stays hidden.
  co_await MainServices::drawn_frame();
  _preparation._set_preparation_step(cover, "Tudo pronto", MAP_STEPS, MAP_STEPS);
  _preparation._end_preparation(cover);

  _last_loading_timings = Json{{"audio", audio_ms},
                               {"build", build_ms},
                               {"warm", warm_ms},
                               {"reveal", ms_since(reveal_start)},
                               {"total", ms_since(start)},
                               {"reused", reuse},
                               {"fxWarm", warm},
                               {"renderProfile", RenderProfile::current().name()}};
  if (has_user_arg("--loading-diagnostics")) {
    std::ostream& out = _loading_output ? *_loading_output : std::cout;
    out << "[Velmor loading] " << json::write_compact(_last_loading_timings) << "\n";
    out.flush();
  }
}

// ---------------------------------------------------------------- road B: behind the preview

void MainMapOpener::open_native_preview(int index) {
  // The index is settled before the level is fetched, since the lookup may replace the list.
  index = look_up_again(index);
  Json level = _maps._prepare_campaign_level(index);
  if (level.empty()) return;
  _builds._cancel_native_board();
  // The claim follows the cancel, and its serial lets the coroutine notice later that another
  // build has taken over.
  const uint64_t serial = _builds.claim_native_board("preview", "preview");
  _services.board().set_visible(false);
  _services.board().set_processing(false);
  _services.ui().show_preview(level, index, true);
  _services.defer([this, level, serial] {
    if (_services.in_tree()) _services.start(_finish_native_preview(level, serial));
  });
}

Task<void> MainMapOpener::_finish_native_preview(Json level, uint64_t serial) {
  co_await next_frame();
  // A newer claim or a change of screen ends this road quietly. The same test follows the build,
  // which can span many frames.
  if (serial != _builds.native_board_serial() || _services.ui().screen() != "preview") co_return;
  bool built = co_await _services.board().show_level_incremental(level);
  if (!built) {
    // If the claim has passed to someone else, the failure is no longer this road's concern and
    // the screen is left alone.
    if (serial == _builds.native_board_serial()) {
      _builds.release_native_board();
      _return_to_selection();
    }
    co_return;
  }
  if (serial != _builds.native_board_serial() || _services.ui().screen() != "preview") co_return;
  // The claim is released before the board is shown, because a named purpose stands for a build
  // still in progress.
  _builds.release_native_board();
  _services.board().set_suggested_route_visible(false);
  _services.board().set_visible(true);
  _services.board().set_processing(true);
  _services.ui().reveal_prepared_preview();
}

// ---------------------------------------------------------------- road D: the web cover

Task<void> MainMapOpener::open_web_map(int index) {
  // The flag spans the waits below, so a second tap during them opens nothing.
  if (_opening_web_map) co_return;
  _opening_web_map = true;
  const int cover = _services.covers().open_web_map_loading(_web_map_tip_index++);
  // The frames give the cover time to appear before _select_level, which runs without yielding,
  // holds up the loop.
  co_await next_frame();
  co_await next_frame();
  const WallClock::time_point start = WallClock::now();
  _select_level(index);
  const double build_ms = ms_since(start);
  const WallClock::time_point drawn_start = WallClock::now();
  // The cover stays until the new map has been drawn once, which also makes that first draw
  // measurable.
  co_await frame_drawn();
  _services.covers().close_web_map_loading(cover);
  _opening_web_map = false;
  if (_services.web_diagnostics()) {
    _services.device().page_merge_stats(
        Json{{"mapBuild", build_ms}, {"firstDraw", ms_since(drawn_start)}});
  }
}

}  // namespace velmor
