/*
 * Runs a real `CompetitionScreen` inside a scene tree that advances only when a helper runs
 * frames. `make` builds the screen and ties its services and its action signal to fields of the
 * fixture, and `present` hands it a snapshot. `click`, `type` and `key` push input and then run
 * frames, so a test can read `actions` or `opened` straight afterwards. `make` has to come before
 * `present`, which uses the `screen` pointer without checking it. The static snapshot functions
 * return plain values that a test can change before presenting them.
 */
#pragma once
// The competition screen on a UI root without a GPU: presented by hand with snapshots the
// controller would make, its actions recorded, and the player's taps, typing and keys pushed
// through the scene tree as the game would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/fake_device_queries.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "presentation/competition/competition_screen.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "support/test_support.h"

namespace velmor::testing {

class CompetitionScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first so that the later steps already see the temporary folder as the user's data.
    files::set_user_data_dir_override(data.path());
    // A static local, so the tables are loaded once per process. A failed load is remembered as
    // well, and each later test then stops at the assertion below.
    static bool tables = [] { return Localization::load_tables() > 0; }();
    ASSERT_TRUE(tables);
    Localization::apply("pt_BR");
    ui_root = tree.root()->make_child<ui::UiRoot>();
    ui_root->set_window_size(ui::Vec2(1280, 800));
    host = ui_root->make_child<ui::Control>("UiLayer");
    host->set_anchors_preset(ui::LayoutPreset::FULL_RECT);
    // The layer covers the whole window, so it must let the pointer through to what lies beneath
    // it.
    host->set_mouse_filter(ui::MouseFilter::IGNORE);
  }
  void TearDown() override {
    // Frees the screen while the fixture's members still exist. Its callbacks and its device
    // pointer refer to members declared after `tree`, which are destroyed before the tree is.
    tree.root()->free_children();
    // The locale is shared by the whole process, so a test that changed it must not pass it on.
    Localization::apply("pt_BR");
    files::set_user_data_dir_override({});
  }

  // Makes the screen (in the tree unless told otherwise) and records its actions.
  CompetitionScreen& make(bool in_tree = true) {
    CompetitionScreenServices services;
    services.device = &device;
    // Reads the field on each call, so a test can raise or lower the keyboard after the screen is
    // made.
    services.keyboard_height = [this] { return keyboard; };
    services.open_url = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // Read once, here: a test that wants the legal pages has to set `legal_pages` before calling
    // `make`.
    services.legal_pages_enabled = legal_pages;
    auto made = std::make_unique<CompetitionScreen>(*host, services);
    // Connected before the screen enters the tree, so actions sent while entering are recorded
    // too.
    made->action.connect_forever([this](const std::string& kind, const Json& payload) {
      actions.emplace_back(kind, payload);
    });
    // The plain pointer is taken before ownership moves to the tree or to `pending`.
    screen = made.get();
    if (in_tree) {
      tree.root()->add_child(std::move(made));
    } else {
      pending = std::move(made);
    }
    frame();
    return *screen;
  }
  // Meant for one call after `make(false)`, since it empties `pending`. It runs no frame, so the
  // caller decides when the first one comes.
  void enter_tree() { tree.root()->add_child(std::move(pending)); }

  void present(const std::string& section, Json values) {
    CompetitionSnapshot snapshot;
    snapshot.values = std::move(values);
    // Gives "Mapa m0" for "m0", the same names that `boards_snapshot` writes into its boards.
    snapshot.level_name_provider = [](const std::string& id) { return "Mapa " + id; };
    screen->present(section, snapshot);
    frame();
  }
  // A few frames, so deferred work (scroll restores, freed controls) lands.
  void frame(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      tree.process_frame(1.0 / 60.0);
      // The layout follows each processed frame, so positions are current when the helper returns.
      ui_root->update_layout();
    }
  }
  template <typename T = ui::Control>
  T* find(const std::string& name) const {
    // Searches the current view, or the host layer when there is none. A missing control and one
    // of another type both give null.
    ui::Control* view = screen ? screen->view() : nullptr;
    Node* n = view ? view->find_descendant(name) : host->find_descendant(name);
    return dynamic_cast<T*>(n);
  }
  ui::Button* button(const std::string& name) const { return find<ui::Button>(name); }
  ui::LineEdit* field(const std::string& name) const { return find<ui::LineEdit>(name); }
  std::string shown(const std::string& name) const {
    if (auto* l = find<ui::Label>(name)) return l->displayed_text();
    if (auto* b = find<ui::Button>(name)) return b->displayed_text();
    // A readable marker instead of a crash: a failed comparison then names the missing control.
    return "<missing " + name + ">";
  }
  // A tap in the middle of a control.
  void click(const ui::Control* c) {
    ASSERT_NE(c, nullptr);
    ui_root->update_layout();
    // As the player would, scroll the page until the control shows.
    if (screen && screen->scroll() && screen->scroll()->is_ancestor_of(c)) {
      screen->scroll()->ensure_control_visible(const_cast<ui::Control*>(c));
      // Scrolling moves the control, so the layout has to be brought up to date before its centre
      // is read.
      ui_root->update_layout();
    }
    // Input events carry window positions, while the control's rectangle is in UI units.
    glm::vec2 at = ui_root->to_window(c->global_rect().center());
    // The pointer moves there first, then presses and releases at the same point, which makes it
    // one click.
    tree.push_input(InputEvent::mouse_motion(at, glm::vec2(0)));
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true));
    tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false));
    frame();
  }
  void click(const std::string& name) { click(find(name)); }
  // Focuses a field and types into it, as the platform's text events do.
  void type(const std::string& name, const std::string& text) {
    ui::LineEdit* f = field(name);
    ASSERT_NE(f, nullptr) << name;
    f->grab_focus();
    InputEvent e;
    // The whole text travels in one event, not one event for each character.
    e.type = InputEventType::TEXT;
    e.text = text;
    tree.push_input(e);
    frame();
  }
  void key(Key k) {
    tree.push_input(InputEvent::key_event(k, true));
    tree.push_input(InputEvent::key_event(k, false));
    frame();
  }
  // The kinds of the actions so far, in order.
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& [kind, payload] : actions) out.push_back(kind);
    return out;
  }
  Json last_payload() const { return actions.empty() ? Json() : actions.back().second; }
  // The last action, or an empty one.
  std::pair<std::string, Json> last() const {
    return actions.empty() ? std::pair<std::string, Json>{} : actions.back();
  }

  // Snapshots as the controller makes them.
  static Json entry_snapshot() {
    return {{"error", ""},
            {"busy", false},
            {"weekly", Json::object()},
            {"available", true},
            {"online", true},
            {"profile", Json::object()},
            {"registration", "open"},
            {"terms_version", ""},
            {"email_recovery", true},
            {"email_code_length", 0},
            {"social_auth", {{"google", true}}},
            {"social_profile_link", false},
            {"account_stage", ""},
            {"social_link", false},
            {"social_provider", ""},
            {"restoring_campaign", false}};
  }
  // Ranks and scores go on across pages: offset 20 starts at rank 21 with score 1800. Ticks do
  // not, and start again at 40 on each page.
  static Json boards_snapshot(int rows = 20, int64_t offset = 0, int64_t total = 57) {
    Json entries = Json::array();
    for (int i = 0; i < rows; ++i) {
      entries.push_back({{"rank", offset + i + 1},
                         {"display_name", "P" + std::to_string(offset + i + 1)},
                         {"profile_id", "id" + std::to_string(offset + i + 1)},
                         {"score", 2000 - 10 * (offset + i)},
                         {"ticks", 40 + i}});
    }
    Json boards = Json::array();
    // Makes 16 boards, classic and oneshot in turns. Integer division puts classic maps 0 to 3 in
    // chapter 1 and 4 to 7 in chapter 2; the oneshot boards all stay in chapter 1.
    for (int i = 0; i < 8; ++i) {
      std::string id = "m" + std::to_string(i);
      boards.push_back({{"id", "map:" + id},
                        {"name", "Mapa " + id},
                        {"map_name", "Mapa " + id},
                        {"chapter", 1 + i / 4}});
      boards.push_back({{"id", "map:oneshot:" + id},
                        {"name", "Mapa " + id + " · OneShot"},
                        {"map_name", "Mapa " + id},
                        {"chapter", 1}});
    }
    // The player's own row follows the same formula, since rank 41 gives 2000 - 10 × 40 = 1600,
    // and with the default offset it lies beyond the rows shown.
    return {{"error", ""},
            {"busy", false},
            {"weekly", Json::object()},
            {"available", true},
            {"online", true},
            {"profile", {{"id", std::string(24, 'm')}}},
            {"boards", boards},
            {"metric", "score"},
            {"period", "all"},
            {"offset", offset},
            {"total", total},
            {"board", "map:m0"},
            {"demo_enabled", false},
            {"demo", false},
            {"period_end", nullptr},
            {"seed", 0},
            {"official_first", true},
            {"entries", entries},
            {"me", {{"rank", 41}, {"score", 1600}}},
            {"board_loaded", true},
            {"local", Json::array()}};
  }
  // Adds the profile page's values to the entry snapshot. Signed out, `profile` stays the empty
  // record it was there.
  static Json profile_snapshot(bool signed_in) {
    Json s = entry_snapshot();
    s["guest_name"] = "Convidada";
    s["profile_summary"] = Json::object();
    s["signed_in"] = signed_in;
    s["level_name_provider"] = true;
    s["campaign_progress"] = Json::object();
    s["self_card"] = Json::object();
    s["card_status"] = "";
    s["card_busy"] = false;
    s["deletion_notice"] = "";
    if (signed_in) {
      s["profile"] = {{"id", std::string(24, 'm')},
                      {"email", "ana@example.com"},
                      {"display_name", "Ana"},
                      {"deletion_available", true}};
    }
    return s;
  }

  // Declared first and so destroyed last, after the tree and the screen that may still use the
  // folder.
  TempDir data;
  SceneTree tree;
  ui::UiRoot* ui_root = nullptr;
  ui::Control* host = nullptr;
  FakeDeviceQueries device;
  int keyboard = 0;
  bool legal_pages = false;
  // Does not own the screen; the tree does, or `pending` until `enter_tree` is called.
  CompetitionScreen* screen = nullptr;
  std::unique_ptr<CompetitionScreen> pending;
  std::vector<std::pair<std::string, Json>> actions;
  std::vector<std::string> opened;
};

}  // namespace velmor::testing
