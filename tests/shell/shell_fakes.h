#pragma once
// Recording stand-ins for the services around the main controller, online roads whose answers
// the test sets, and a small world that runs a Main headless in a scene tree with a user data
// folder and a catalogue of its own. Every stand-in writes what it was asked into one shared
// journal, so a test can read the order of the start-up or of an attempt across the screen, board,
// sound and covers.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/game_session.h"
#include "engine/core/files.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/user_args.h"
#include "engine/platform/file_dialog_recording.h"
#include "engine/platform/headless_platform.h"
#include "shell/main.h"
#include "shell/main_offline_roads.h"
#include "support/test_support.h"

namespace velmor::testing {

using Journal = std::vector<std::string>;

inline bool journal_has(const Journal& journal, const std::string& entry) {
  for (const auto& e : journal) {
    if (e == entry) return true;
  }
  return false;
}

// Position of the first entry (journal size when absent), for order checks.
inline size_t journal_at(const Journal& journal, const std::string& entry) {
  for (size_t i = 0; i < journal.size(); ++i) {
    if (journal[i] == entry) return i;
  }
  return journal.size();
}

class RecordingUi : public ShellUi {
 public:
  explicit RecordingUi(Journal& journal) : _journal(journal) {}

  std::string current = "";
  bool shown = true;
  bool tip_overlay = false;
  int chapter_for_level = 0;
  ShellUiProviders providers;
  Json levels_given = Json::array();
  Json templates_given = Json::array();
  std::vector<Json> selections;                 // the progress views shown
  std::vector<std::pair<Json, bool>> previews;  // level, preparing
  std::vector<std::string> rank_status;
  std::vector<std::pair<std::string, std::string>> notices;  // name, text
  std::string locale, profile, orientation;
  bool car_camera = true;
  int history_requests_undo = 0, history_requests_redo = 0;

  std::string screen() const override { return current; }
  bool visible() const override { return shown; }
  void set_visible(bool v) override { shown = v; }
  void set_providers(ShellUiProviders p) override { providers = std::move(p); }
  void set_levels(const Json& levels) override {
    levels_given = levels;
    note("ui.levels");
  }
  void set_editor_templates(const Json& levels) override { templates_given = levels; }
  void set_device_profile(const std::string& p) override { profile = p; }
  void set_language(const std::string& l) override { locale = l; }
  void set_android_orientation(const std::string& o) override { orientation = o; }
  void set_car_camera_enabled(bool enabled) override { car_camera = enabled; }
  int campaign_chapter_for_level(int) const override { return chapter_for_level; }
  bool phase_tip_overlay_open() const override { return tip_overlay; }

  void show_menu() override { go("menu"); }
  void show_modes() override { go("modes"); }
  std::vector<Json> endless_pages;  // {"page", "routes", "archived", "waiting"}
  void show_endless_routes(const std::string& page, const Json& routes, const Json& archived,
                           bool waiting) override {
    endless_pages.push_back(
        {{"page", page}, {"routes", routes}, {"archived", archived}, {"waiting", waiting}});
    go("endless_routes");
    note("ui.endless:" + page);
  }
  void show_options() override { go("options"); }
  void close_options() override { go("menu"); }
  void refresh_android_rotation_tip() override { note("ui.rotation_tip"); }
  void reveal_prepared_city_menu() override { note("ui.reveal_city"); }
  Task<void> prepare_loading_visuals() override {
    note("ui.loading_visuals");
    co_return;
  }
  void show_selection(const Json& view, int chapter) override {
    selections.push_back(view);
    go("selection");
    note("ui.selection:" + std::to_string(chapter));
  }
  void show_preview(const Json& level, int, bool preparing) override {
    previews.emplace_back(level, preparing);
    go("preview");
    if (preparing) note("ui.preview_preparing");
  }
  void reveal_prepared_preview() override { note("ui.reveal_preview"); }
  void show_game(VelmorSession&, int) override { go("game"); }
  void show_pause() override { go("pause"); }
  void show_result(bool won, const std::string&, VelmorSession&) override {
    go("result");
    note(won ? "ui.result:won" : "ui.result:lost");
  }
  void set_result_rank_status(const std::string& text) override { rank_status.push_back(text); }
  void show_campaign_complete() override { ++campaign_complete; }
  int campaign_complete = 0;
  std::vector<Json> home_profiles;  // the summaries pushed to the home
  void update_home_profile(const Json& summary) override { home_profiles.push_back(summary); }
  bool rank_confirmed = false;
  std::vector<std::pair<Json, bool>> shares;  // data, whether a rank look-up came with it
  bool result_rank_confirmed() const override { return rank_confirmed; }
  bool open_result_share(const Json& data, std::function<Task<int>()> rank_lookup) override {
    shares.emplace_back(data, static_cast<bool>(rank_lookup));
    return true;
  }
  std::vector<std::string> editor_status;
  void show_map_editor(const Json&, const std::vector<std::string>&,
                       const std::string& status) override {
    editor_status.push_back(status);
    go("editor");
  }
  void request_editor_history(bool redo) override {
    ++(redo ? history_requests_redo : history_requests_undo);
  }
  bool notice_open(const std::string&) const override { return false; }
  void open_notice(const std::string& name, const std::string&, const std::string& text) override {
    notices.emplace_back(name, text);
  }
  // The questions asked ({name, title, text, confirm, cancel}); the open one answers by `answer`.
  bool open_confirmation(const std::string& name, const std::string& title, const std::string& text,
                         const std::string& confirm, const std::string& cancel,
                         std::function<void(bool)> answered) override {
    if (asking) return false;
    questions.push_back({name, title, text, confirm, cancel});
    asking = std::move(answered);
    return true;
  }
  void answer(bool yes) {
    auto call = std::move(asking);
    asking = nullptr;
    if (call) call(yes);
  }
  std::vector<std::vector<std::string>> questions;
  std::function<void(bool)> asking;

 private:
  void go(const std::string& name) {
    current = name;
    note("ui.show:" + name);
  }
  void note(const std::string& entry) { _journal.push_back(entry); }
  Journal& _journal;
};

// An endless screen that opens on request and closes when the test says so.
class RecordingEndless : public ShellEndless {
 public:
  explicit RecordingEndless(Journal& journal) : _journal(journal) {}

  std::vector<EndlessOpening> openings;
  std::vector<std::string> ranked_status;
  int focus_losses = 0;

  bool open(const EndlessOpening& opening, std::function<void(bool)> closed) override {
    if (_closed) return false;
    openings.push_back(opening);
    _closed = std::move(closed);
    _journal.push_back("endless.open");
    return true;
  }
  bool is_open() const override { return static_cast<bool>(_closed); }
  void focus_lost() override { ++focus_losses; }
  void show_ranked_status(const std::string& message) override { ranked_status.push_back(message); }
  // The player leaves the screen (for the home menu, or by its back button).
  void close(bool exit_to_home) {
    auto closed = std::move(_closed);
    _closed = nullptr;
    _journal.push_back("endless.closed");
    if (closed) closed(exit_to_home);
  }

 private:
  Journal& _journal;
  std::function<void(bool)> _closed;
};

class RecordingBoard : public ShellBoard {
 public:
  explicit RecordingBoard(Journal& journal) : _journal(journal) {}

  // Incremental builds wait until the test lets them finish when hold_builds is set.
  bool hold_builds = false;
  bool fail_builds = false;
  bool framed_by_hand = false;
  bool overview = false;
  bool composition_accepted = true;
  uint64_t root = 0;
  int incremental_builds = 0;
  int prewarms = 0;
  int warmups = 0;
  std::vector<bool> warm_effects;
  std::vector<std::pair<GridCell, GridCell>> focus;

  void release_builds() { _released = true; }

  const Json& level() const override { return _level; }
  uint64_t root_identity() const override { return root; }
  std::string current_theme() const override { return json::get_text(_level, "theme", "village"); }
  std::string current_lighting() const override {
    return json::get_text(_level, "lighting", "day");
  }
  void show_level(const Json& level) override {
    _level = level;
    ++root;
    note("board.show:" + json::get_text(level, "id"));
  }
  Task<bool> show_level_incremental(Json level) override {
    ++incremental_builds;
    note("board.build:" + json::get_text(level, "id"));
    const uint64_t build = ++_build;
    _released = false;
    if (hold_builds) co_await until([this, build] { return _released || _build != build; });
    if (_build != build || fail_builds) co_return false;
    _level = level;
    ++root;
    co_return true;
  }
  void cancel_level_build() override {
    ++_build;
    note("board.cancel_build");
  }
  Task<void> request_level_prewarm(Json) override {
    ++prewarms;
    co_return;
  }
  Task<void> warm_gameplay_draw(bool effects, bool) override {
    ++warmups;
    warm_effects.push_back(effects);
    co_return;
  }
  void update_session(VelmorSession&) override { ++session_updates; }
  bool navigation_overview() const override { return overview; }
  void set_navigation_overview(bool active) override { overview = active; }
  bool manual_map_framing() const override { return framed_by_hand; }
  void set_overview_focus(GridCell from, GridCell to) override { focus.emplace_back(from, to); }
  void set_drive_camera(bool active) override { drive_camera = active; }
  bool refuse_follow_camera = false;  // as the web presentation does
  bool set_car_camera_preference(bool enabled) override { return enabled && !refuse_follow_camera; }
  bool set_city_menu_composition(bool enabled, bool) override {
    note(enabled ? "board.city_menu" : "board.city_menu_off");
    return enabled && composition_accepted;
  }

  void set_side_hud_fraction(double fraction) override { side_hud = fraction; }
  void set_hud_band(double top, double bottom) override { hud_bands.emplace_back(top, bottom); }

  int session_updates = 0;
  bool drive_camera = false;
  double side_hud = 0.0;
  std::vector<std::pair<double, double>> hud_bands;

 private:
  void note(const std::string& entry) { _journal.push_back(entry); }
  Journal& _journal;
  Json _level = Json::object();
  uint64_t _build = 0;
  bool _released = false;
};

class RecordingAudio : public ShellAudio {
 public:
  explicit RecordingAudio(Journal& journal) : _journal(journal) {}
  std::vector<std::string> sounds;

  void play_arrow() override { sound("arrow"); }
  void play_pickup(const std::string& kind) override { sound("pickup:" + kind); }
  void play_trap() override { sound("trap"); }
  void play_collision() override { sound("collision"); }
  void play_checkpoint() override { sound("checkpoint"); }
  void play_launch() override { sound("launch"); }
  void play_step(bool turning) override { sound(turning ? "step:turn" : "step"); }
  void play_delivery_complete() override { sound("delivery_complete"); }
  void play_delivery_failed() override { sound("delivery_failed"); }
  void play_cue(const std::string& cue) override { sound("cue:" + cue); }
  Task<bool> prepare_for_loading() override {
    _journal.push_back("audio.prepare_loading");
    co_return true;
  }
  Task<bool> prepare_stage_audio(std::string id, std::string mode, int64_t challenge) override {
    _journal.push_back("audio.stage:" + id + ":" + mode + ":" + std::to_string(challenge));
    co_return true;
  }

 private:
  void sound(const std::string& name) { sounds.push_back(name); }
  Journal& _journal;
};

class RecordingCovers : public ShellCovers {
 public:
  explicit RecordingCovers(Journal& journal) : _journal(journal) {}
  bool intro_available = true;
  std::function<void()> intro_finished;
  int intros = 0;
  int open_covers = 0;

  bool open_startup_intro(std::function<void()> finished) override {
    if (!intro_available) return false;
    ++intros;
    intro_finished = std::move(finished);
    _journal.push_back("intro");
    return true;
  }
  int open_preparation_cover() override {
    ++open_covers;
    _journal.push_back("cover.open");
    return ShellCovers::open_preparation_cover();
  }
  void set_preparation_step(int, const std::string& caption, int done, int total) override {
    _journal.push_back("cover.step:" + caption + ":" + std::to_string(done) + "/" +
                       std::to_string(total));
  }
  void close_preparation_cover(int) override {
    --open_covers;
    _journal.push_back("cover.close");
  }
  std::vector<int> web_tips;
  int web_open = 0;
  int open_web_map_loading(int tip_index) override {
    web_tips.push_back(tip_index);
    ++web_open;
    return ShellCovers::open_web_map_loading(tip_index);
  }
  void close_web_map_loading(int) override { --web_open; }

 private:
  Journal& _journal;
};

class RecordingReview : public ShellReview {
 public:
  bool is_playing = false;
  int ticks = 0, samples = 0, captures = 0, orders = 0, closes = 0, pauses = 0;
  bool playing() const override { return is_playing; }
  void tick(double) override { ++ticks; }
  void sample_live(VelmorSession&) override { ++samples; }
  void capture_state(VelmorSession&) override { ++captures; }
  void before_order(VelmorSession&) override { ++orders; }
  void close() override {
    ++closes;
    is_playing = false;
  }
  void pause() override { ++pauses; }
};

class RecordingGestures : public ShellGestures {
 public:
  bool active = false;
  bool take_events = false;
  int cancels = 0;
  ShellGestureCallbacks callbacks;
  void configure(ShellGestureCallbacks c) override { callbacks = std::move(c); }
  bool handle(const InputEvent&) override { return take_events; }
  bool gesture_active() const override { return active; }
  void cancel() override {
    ++cancels;
    active = false;
  }
};

class FakeDevice : public ShellDevice {
 public:
  std::vector<std::string> orientations;
  int rotation = -1;
  void set_screen_orientation(const std::string& o) override { orientations.push_back(o); }
  int rotation_setting() const override { return rotation; }
};

// The online roads as the offline game answers them, but for the answers the test sets.
class TestRoads : public MainOfflineRoads {
 public:
  using MainOfflineRoads::MainOfflineRoads;
  bool reserve_scores = false;
  std::string scope = "visitor";
  std::vector<int64_t> feedback_offers;
  bool holds_reservation = false;

  std::string active_profile_local_id() const override { return scope; }
  bool _reserve_ordinary_score_attempt(const std::string&, int64_t) override {
    holds_reservation = reserve_scores;
    return reserve_scores;
  }
  void _forget_ordinary_score_attempt() override { holds_reservation = false; }
  bool _holds_ordinary_score_attempt() const override { return holds_reservation; }
  void _show_feedback(int64_t chapter) override { feedback_offers.push_back(chapter); }
  bool endless = false;
  bool developer = false;
  std::optional<CatalogUpdate> server_catalog;
  bool _endless_open() const override { return endless || MainOfflineRoads::_endless_open(); }
  bool can_access_developer_tools() const override { return developer; }
  std::optional<CatalogUpdate> _campaign_catalog_update() const override { return server_catalog; }
  std::string profile_name = "Convidada";
  std::vector<std::pair<std::string, int64_t>> rank_lookups;  // board, score
  std::string _profile_name() const override { return profile_name; }
  std::function<Task<int>()> _share_rank_lookup(const std::string& board, int64_t score) override {
    rank_lookups.emplace_back(board, score);
    return []() -> Task<int> { co_return 3; };
  }
};

// A level one row high: the van starts at column 0 and delivers at the last column.
inline Json straight_level(const std::string& id, int cols = 5, Json extra = Json::object()) {
  Json route = Json::array();
  for (int c = 0; c < cols; ++c) route.push_back(Json::array({0, c}));
  Json level{{"id", id},
             {"name", "Mapa " + id},
             {"rows", 1},
             {"cols", cols},
             {"route", route},
             {"initial_fuel", 40},
             {"fuel_unit", "steps"},
             {"seconds", 60},
             {"development_status", "campaign"},
             {"theme", "city"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
  return level;
}

struct ShellRunOptions {
  using RoadsFactory = std::function<std::unique_ptr<TestRoads>(MainServices&, ShellRoadsHost&)>;
  bool headless = true;
  std::vector<std::string> user_args;
  Json catalogue;           // {"levels": [...]}; null: three straight maps
  RoadsFactory make_roads;  // a TestRoads unless given

  static ShellRunOptions headless_run(Json catalogue = Json()) {
    ShellRunOptions options;
    options.catalogue = std::move(catalogue);
    return options;
  }
  static ShellRunOptions desktop_run(std::vector<std::string> args = {}) {
    ShellRunOptions options;
    options.headless = false;
    options.user_args = std::move(args);
    return options;
  }
};

// One Main in a scene tree with recording services, its own user data folder and catalogue.
class ShellWorld {
 public:
  explicit ShellWorld(ShellRunOptions options = {})
      : ui(journal), board(journal), audio(journal), covers(journal), endless(journal) {
    files::set_user_data_dir_override(data.path());
    set_user_args(options.user_args);
    Json catalogue = options.catalogue;
    if (catalogue.is_null()) {
      catalogue =
          Json{{"levels",
                Json::array({straight_level("a1"), straight_level("a2"), straight_level("a3")})}};
    }
    write_text(data / "levels.json", json::write_pretty(catalogue));
    platform.init({}, nullptr);
    ShellRunOptions::RoadsFactory make_roads = options.make_roads;
    if (!make_roads) {
      make_roads = [](MainServices& services, ShellRoadsHost& host) {
        return std::make_unique<TestRoads>(services, host);
      };
    }
    main = std::make_unique<Main>(dialogs,
                                  [this, make_roads](MainServices& services, ShellRoadsHost& host) {
                                    std::unique_ptr<TestRoads> made = make_roads(services, host);
                                    roads = made.get();
                                    return made;
                                  });
    main->set_levels_path(data / "levels.json");
    run.headless = options.headless;
    run.system_locale = "pt_BR";
    main->set_run(run);
    main->set_services(
        {&ui, &board, &audio, &review, &gestures, &covers, &device, &platform, &endless});
  }
  ~ShellWorld() {
    tree.root()->free_children();
    files::set_user_data_dir_override({});
    set_user_args({});
  }

  Main& start() {
    raw = main.get();
    tree.root()->add_child(std::move(main));
    return *raw;
  }
  // A key pressed as the window would report it.
  void press(Key key, bool echo = false, KeyModifiers mods = {}) {
    InputEvent e = InputEvent::key_event(key, true, mods);
    e.echo = echo;
    tree.push_input(e);
  }
  void frames(int count, double delta = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      tree.process_frame(delta);
      tree.frame_drawn();
    }
  }

  ShellRun run;
  Journal journal;
  TempDir data;
  RecordingFileDialogs dialogs;
  RecordingUi ui;
  RecordingBoard board;
  RecordingAudio audio;
  RecordingCovers covers;
  RecordingReview review;
  RecordingGestures gestures;
  FakeDevice device;
  RecordingEndless endless;
  HeadlessPlatform platform;
  SceneTree tree;
  std::unique_ptr<Main> main;
  Main* raw = nullptr;
  TestRoads* roads = nullptr;  // owned by the Main
};

}  // namespace velmor::testing
