#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "presentation/competition/competition_page.h"
#include "presentation/competition/competition_screen_api.h"

namespace velmor {

class CompetitionAccountPage;
class CompetitionAccountStages;
class CompetitionForms;
class CompetitionProfilePage;
class CompetitionProviders;
class CompetitionRankingPage;
class OverlayLayer;
class TouchScroll;

namespace ui {
class ColorRect;
class Control;
class HBoxContainer;
class Label;
class MarginContainer;
class VBoxContainer;
}  // namespace ui

// The competition's one full-screen overlay: the entry page (sign in, sign up, play offline),
// the profile page, the boards page and another player's card. The competition controller
// creates it, drives it only through present() and hears it only through `action`; it owns no
// account or leaderboard state, only what it shows and the view state of its pages (tabs, form
// modes, the filter dialog). It draws on the UI layer it is given, in the competition's overlay
// order, from the moment it enters the scene tree until it is freed.
//
// The frame here holds the background, the navigation row, the section banner, the scroll area
// and the layout (safe area, on-screen keyboard, Escape); the pages are parts it owns, sharing
// one CompetitionPage: the account pages (entry, account card, stages, providers), the profile
// page and the ranking pages.
class CompetitionScreen : public CompetitionScreenApi {
 public:
  static constexpr const char* BACKGROUND_ART = "assets/brand/velmor_coastal_menu.png";
  static constexpr const char* BANNER_ART =
      "assets/brand/campaign_cards/cidade_correios_da_praca.webp";
  static constexpr Color BACKGROUND = Color::from_rgb24(0x18343C);
  static constexpr Color VEIL{0.055f, 0.14f, 0.18f, 1.0f};
  static constexpr float VEIL_ENTRY = 0.6f;
  static constexpr float VEIL_PAGES = 0.38f;
  // Room on the right of the pages for the scroll bar.
  static constexpr float GUTTER = 10;

  CompetitionScreen(ui::Control& host, CompetitionScreenServices services = {});
  ~CompetitionScreen() override;

  // ---- what the controller calls
  void present(const std::string& section, const CompetitionSnapshot& snapshot) override;
  void show_email_code_notice(const std::string& message_key) override;
  void show_account_notice(const std::string& dialog, const std::string& title_key,
                           const std::string& message_key) override;
  void hide() override;

  // ---- what the pages call
  void _rebuild(bool reset_scroll = false);
  void _resize();

  // ---- seen by tests and tools
  const std::string& section() const { return _section; }
  bool opened() const { return _opened; }
  float keyboard_height() const { return _keyboard_height; }
  ui::Control* view() const;
  TouchScroll* scroll() const { return _scroll; }
  ui::HBoxContainer* navigation() const { return _navigation; }
  ui::MarginContainer* margins() const { return _margins; }
  ui::VBoxContainer* column() const { return _column; }
  CompetitionPage& page() { return *_page; }
  CompetitionRankingPage& ranking() { return *_ranking; }
  CompetitionAccountPage& account() { return *_account; }
  CompetitionProfilePage& profile() { return *_profile; }
  CompetitionForms& forms() { return *_forms; }
  // Runs the keyboard check now (the frame does it every frame on phones).
  void update_keyboard();

 protected:
  void enter_tree() override;
  void process(double delta) override;
  void unhandled_input(const InputEvent& event) override;

 private:
  void build_frame();
  void build_section_banner();
  void build_navigation();
  void fit_banner_title();
  void discard(Node* node);
  void restore_scroll(float offset);
  ui::Control* edited_field() const;
  Task<void> reveal_field(NodeRef<ui::Control> field);
  bool phone_keyboard() const;

  ui::Control& _host;
  CompetitionScreenServices _services;
  std::unique_ptr<CompetitionPage> _page;
  std::unique_ptr<CompetitionForms> _forms;
  std::unique_ptr<CompetitionProviders> _providers;
  std::unique_ptr<CompetitionAccountStages> _stages;
  std::unique_ptr<CompetitionAccountPage> _account;
  std::unique_ptr<CompetitionProfilePage> _profile;
  std::unique_ptr<CompetitionRankingPage> _ranking;

  NodeRef<OverlayLayer> _view;
  ui::ColorRect* _veil = nullptr;
  ui::MarginContainer* _margins = nullptr;
  ui::VBoxContainer* _column = nullptr;
  ui::HBoxContainer* _navigation = nullptr;
  TouchScroll* _scroll = nullptr;
  NodeRef<ui::Label> _banner_title;
  std::vector<std::unique_ptr<Node>> _discarded;
  Connection _resized;

  std::string _section = "profile";
  bool _opened = false;
  bool _built = false;
  Json _held = Json::object();
  float _boards_scroll = 0;
  float _keyboard_height = 0;
};

}  // namespace velmor
