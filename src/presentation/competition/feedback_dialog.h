#pragma once
#include <functional>
#include <string>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "presentation/competition/competition_page.h"

namespace velmor {

namespace ui {
class Button;
class Control;
class DropDown;
class Label;
class PanelContainer;
class Popup;
class TextEdit;
}  // namespace ui

// The question after a campaign chapter (or from the profile page): a rating from 1 to 10 and
// an optional comment, sent anonymously by the competition controller. It is a modal layer of
// its own above the competition screen, belongs to the controller and outlives the screen; it
// frees itself when dismissed. Every content gets an idempotency nonce from the system's random
// source, reused when the same content is sent again; nothing is sent without one.
class FeedbackDialog : public Node {
 public:
  static constexpr size_t LIMIT = 1000;
  static constexpr Color VEIL{0.05f, 0.14f, 0.17f, 0.76f};

  using Sender = std::function<Task<Json>(Json payload)>;

  FeedbackDialog(ui::Control& host, int chapter, Sender sender,
                 CompetitionScreenServices services = {});
  ~FeedbackDialog() override;

  int chapter = 0;
  Sender on_submit;
  // 32 lowercase hex digits of fresh random bytes; "" when none could be drawn.
  std::function<std::string()> nonce_source;

  // ---- what the player does (the controls call these)
  void _rating_changed(int index);
  void _limit_comment();
  void _send();
  void _close();
  void _resize();

  // ---- seen by tests
  bool in_flight() const { return _in_flight; }
  const std::string& nonce() const { return _nonce; }
  ui::Popup* popup() const;
  ui::DropDown* rating() const { return _rating; }
  ui::TextEdit* comment() const { return _comment; }
  ui::Label* status() const { return _status; }
  ui::Button* dismiss_button() const { return _dismiss; }
  ui::Button* send_button() const { return _send_button; }

  // The payload for a chapter, a rating and a comment (trimmed), without its nonce.
  static Json payload(int chapter, int rating, const std::string& comment);
  static std::string fresh_nonce();

 protected:
  void enter_tree() override;
  void process(double delta) override;

 private:
  void build();
  int chosen_rating() const;
  Task<void> send_routine(Json payload);
  void set_form_enabled(bool on);

  ui::Control& _host;
  CompetitionScreenServices _services;
  NodeRef<ui::Popup> _popup;
  ui::PanelContainer* _card = nullptr;
  ui::Control* _content = nullptr;
  ui::DropDown* _rating = nullptr;
  ui::TextEdit* _comment = nullptr;
  ui::Label* _status = nullptr;
  ui::Button* _dismiss = nullptr;
  ui::Button* _send_button = nullptr;
  std::string _nonce;
  Json _attempted = Json::object();
  bool _in_flight = false;
  bool _sent = false;
  bool _limiting = false;
  float _keyboard = 0;
  Connection _resized;
};

}  // namespace velmor
