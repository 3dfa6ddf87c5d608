#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/node.h"
#include "engine/ui/control.h"

namespace velmor {

class EditorPicker;
class GameUiContext;

namespace ui {
class Button;
class Label;
class LineEdit;
class PanelContainer;
class ToggleSwitch;
class VBoxContainer;
class ScrollContainer;
}  // namespace ui

// The campaign organiser: a modal panel over the whole screen in which a developer account
// creates chapters and links a campaign map, or the map being edited as a new one, to one
// chapter per map mode. It shows the campaign catalogue as the sync last received it, sends
// every change through one submit callable with the catalogue revision it was built on, and
// blocks itself for good once it can no longer trust that copy (a conflict, a refused right, or
// a change the sync has not brought back yet): the author then closes and reopens it.
class EditorCampaignPanel final : public ui::Control {
 public:
  using LoadSnapshot = std::function<Json()>;
  using Reply = std::function<void(const Json& reply)>;
  using Submit = std::function<void(const std::string& action, const std::string& id,
                                    int64_t expected_revision, const Json& fields, Reply done)>;
  struct Mode {
    const char* id;
    const char* label;
  };
  static constexpr std::array<Mode, 3> MODES = {
      {{"classic", "Clássico"}, {"oneshot", "OneShot"}, {"delivery_window", "Janela de Entrega"}}};
  static constexpr const char* NAME = "AtelierCampaignPanel";
  static constexpr int MAX_CHAPTER_NAME = 64;

  explicit EditorCampaignPanel(GameUiContext& context);
  ~EditorCampaignPanel() override;

  void show_catalog(LoadSnapshot load_snapshot, Submit submit, const std::string& draft_name,
                    const std::string& initial_id, ui::Vec2 viewport_size);
  void fit(ui::Vec2 viewport_size);
  // Frees the panel (the close button, Escape, or the editor link).
  void close_panel();
  bool closed() const { return _closed; }

  // ---- what the controls do (the tests drive them too)
  void toggle_chapter_form();
  void create_chapter();
  void save_links();
  void choose_target(int index);
  void close_confirmation();

  // ---- state
  const Json& snapshot() const { return _snapshot; }
  bool busy() const { return _busy; }
  bool rebasing_required() const { return _rebasing; }
  bool blocked() const;
  const std::string& status_key() const { return _status_key; }
  const std::string& target_id() const { return _target; }
  bool confirming() const { return _confirmation.get() != nullptr; }

 protected:
  void input(const InputEvent& event) override;

 private:
  struct ModeRow {
    NodeRef<ui::ToggleSwitch> include;
    NodeRef<EditorPicker> chapter;
  };
  void build();
  void fill_map_list(const std::string& wanted);
  void load_links();
  void update_controls();
  void set_status(const std::string& key);
  Json chosen_links(bool& complete) const;
  void restore_choices(const std::vector<std::pair<bool, Json>>& choices);
  void commit_links(const Json& links);
  void request(const std::string& action, const Json& fields, std::function<void(bool, Json)> then);

  GameUiContext& _ctx;
  LoadSnapshot _load_snapshot;
  Submit _submit;
  Json _snapshot = Json::object();
  std::string _draft_name;
  std::string _target;
  std::vector<std::string> _target_ids;
  bool _busy = false, _rebasing = false, _closed = false;
  std::string _status_key;

  NodeRef<ui::PanelContainer> _panel;
  NodeRef<ui::ScrollContainer> _body;
  NodeRef<ui::Button> _close, _toggle, _create, _save;
  NodeRef<ui::LineEdit> _name;
  NodeRef<ui::Control> _form;
  NodeRef<EditorPicker> _target_picker;
  NodeRef<ui::Label> _summary, _status;
  std::array<ModeRow, 3> _rows;
  NodeRef<ui::Control> _confirmation;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace velmor
