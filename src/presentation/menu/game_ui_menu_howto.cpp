// Three small screens of the menu part: the how-to (four illustrated steps and a warning), the
// developers' play-log viewer, and the Android update dialog drawn as a notice over the home.
#include <algorithm>

#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "presentation/menu/game_ui_menu.h"
#include "presentation/ui/game_ui_context.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/toy_notice.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;

namespace {

// The badge number isn't stored with a step: show_how_to counts it while looping, so the order of
// the entries in HOW_TO_STEPS is the numbering the player sees. Both fields are plain C strings
// handed to Toy::label.
struct HowToStep {
  const char* title;
  const char* text;
};

// Entries may mix whole sentences with bare keys such as FUEL_HELP. A key is only readable once
// the label translates it, so the labels built from this table must keep their automatic
// translation on.
constexpr HowToStep HOW_TO_STEPS[] = {
    {"Observe o mapa",
     "Localize as ruas, os itens e o destino. Arraste o mapa com um dedo ou use dois para dar "
     "zoom."},
    {"Planeje as ordens",
     "Escolha as setas e pressione IR. Você tem 3 ordens por entrega; o item roxo concede uma "
     "extra."},
    {"Leia o trânsito",
     "A van está segura ao planejar. Semáforos e faixas mudam o ritmo dos outros veículos. "
     "Escolha quando apertar IR."},
    {"Gerencie os recursos", "FUEL_HELP"},
};

// A centred card of a minimum size on the root.
VBoxContainer* centred_card(Control& root, const std::string& name, Vec2 min_size, float radius,
                            float margin, float gap) {
  // The container fills the root so that the card stays in the middle whatever the size of the
  // screen. The card's own name is the prefix for its neighbours: "LogsCard" gives
  // "LogsCardCenter" and "LogsCardStack".
  auto* center = root.make_child<CenterContainer>(name + "Center");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  auto* card = center->make_child<PanelContainer>(name);
  card->set_custom_minimum_size(min_size);
  card->add_theme_stylebox_override("panel", Toy::card_box(radius, margin));
  auto* stack = card->make_child<VBoxContainer>(name + "Stack");
  stack->add_theme_constant_override("separation", gap);
  // Callers get the inner stack, not the card, since they only add rows. The card's size and style
  // are settled here.
  return stack;
}

}  // namespace

// ---------------------------------------------------------------- how-to

void GameUiMenu::show_how_to() {
  // Without a root there is nothing to build on, so the call leaves the audio mode and the current
  // screen name as they were.
  if (!_ctx.root) return;
  _ctx._set_audio_mode("menu");
  _ctx.screen = "howto";
  // The clear colour is fully transparent because the toy backdrop added two lines below is what
  // fills the screen. The log viewer does the reverse: a dark tint and no backdrop.
  _ctx._clear_screen(Color(0, 0, 0, 0));
  _ctx._use_toy_theme();
  _ctx._add_toy_backdrop(0.22f);
  Vec2 size = _ctx._layout_viewport_size();
  // A square viewport counts as landscape, since the test is strict. The flag picks the card
  // margin here and the number of step columns further down.
  bool portrait = size.x < size.y;

  // Width keeps 12 px free on each side between the two limits: a 390 px viewport gives 366, a
  // 1280 px one stops at 860, and below 304 px the floor of 280 takes over. Height only has a
  // ceiling: 600 gives 576, 1080 gives 720.
  Vec2 card_size(std::clamp(size.x - 24, 280.0f, 860.0f), std::min(size.y - 24, 720.0f));
  VBoxContainer* stack =
      centred_card(*_ctx.root, "HowToCard", card_size, 36, portrait ? 20 : 28, 16);
  stack->add_child(Toy::label("Como jogar", Toy::T_TITLE, Toy::INK, true, false));

  // Only the steps go into the scroll area. The title and the closing button are children of the
  // stack itself, so they stay in view while the steps move, and the vertical expand flag gives
  // the scroll area the height those two leave over.
  auto* scroll = stack->add_child(_ctx._touch_scroll());
  scroll->set_name("HowToScroll");
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll->add_theme_color_override("fade_color", Toy::CREAM);
  scroll->add_theme_color_override("bar_color", Toy::PAPER_EDGE);
  // The scroll bar runs beside the steps, not over them.
  auto* gutter = scroll->make_child<MarginContainer>("HowToGutter");
  gutter->set_margins(0, 0, 14, 0);
  gutter->set_h_size_flags(SIZE_EXPAND_FILL);
  gutter->set_v_size_flags(SIZE_EXPAND_FILL);
  auto* body = gutter->make_child<VBoxContainer>("HowToBody");
  body->set_h_size_flags(SIZE_EXPAND_FILL);
  // On a tall card the steps sit in the middle of the room, not against its top.
  body->set_alignment(BoxAlignment::CENTER);
  body->add_theme_constant_override("separation", 10);

  auto* grid = body->make_child<GridContainer>("HowToSteps");
  // Four steps make two rows of two in landscape and a single column in portrait, where two
  // columns of wrapped text would be too narrow.
  grid->set_columns(portrait ? 1 : 2);
  grid->set_h_size_flags(SIZE_EXPAND_FILL);
  grid->add_theme_constant_override("h_separation", 14);
  grid->add_theme_constant_override("v_separation", 14);
  int number = 1;
  for (const HowToStep& step : HOW_TO_STEPS) {
    auto* panel = grid->make_child<PanelContainer>("HowToStep");
    panel->add_theme_stylebox_override("panel", Toy::inset_box(24, 16));
    panel->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* row = panel->make_child<HBoxContainer>("HowToStepRow");
    row->add_theme_constant_override("separation", 14);
    // The counter goes up inside the call, so the first badge reads 1 and the last one 4. Adding a
    // step to the table needs no change here.
    auto* badge =
        row->add_child(Toy::badge(std::to_string(number++), 48, Toy::SEA, Toy::CREAM, 24));
    // Keeps the badge at the top of the row at its own size; otherwise it would follow the height
    // of a text that wraps over several lines.
    badge->set_v_size_flags(SIZE_SHRINK_BEGIN);
    auto* texts = row->make_child<VBoxContainer>("HowToStepTexts");
    texts->add_theme_constant_override("separation", 2);
    texts->set_h_size_flags(SIZE_EXPAND_FILL);
    texts->add_child(Toy::label(step.title, 19, Toy::INK, true, true));
    texts->add_child(Toy::label(step.text, Toy::T_LABEL, Toy::INK_SOFT, false, true));
  }
  if (_ctx._has_keyboard()) {
    // A desktop player drives from the keyboard; the steps above speak of touch.
    auto* keys = body->make_child<PanelContainer>("HowToKeys");
    keys->add_theme_stylebox_override("panel", Toy::inset_box(24, 16));
    keys->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* texts = keys->make_child<VBoxContainer>("HowToKeysTexts");
    texts->add_theme_constant_override("separation", 2);
    texts->add_child(Toy::label("No teclado", 19, Toy::INK, true, true));
    texts->add_child(Toy::label(
        "Setas ou WASD montam a ordem · Espaço ou Enter dá o IR · Backspace desfaz a última seta, "
        "Delete limpa a ordem · P ou Esc pausa.",
        Toy::T_LABEL, Toy::INK_SOFT, false, true));
  }
  body->add_child(Toy::label(
      "Só os itens dão pontos: chegar ao destino sem coletar nada vale zero. Planeje o desvio!",
      Toy::T_LABEL, Toy::TERRACOTTA_DARK, true, true));

  // Leaving always leads to the home through show_menu, whichever screen the how-to was opened
  // from.
  Button* done = _ctx._toy_button(
      *stack, "PERCEBI", "primary", [this] { show_menu(); }, 18, 46);
  done->set_name("HowToDone");
  done->set_h_size_flags(SIZE_EXPAND_FILL);
  _ctx._animate_screen();
}

// ---------------------------------------------------------------- play-log viewer

std::string GameUiMenu::log_entry_text(const Json& entry) {
  // Gives one entry as two lines: time and event name, then the remaining fields as compact JSON.
  // The caller's entry isn't changed, because the erasing is done on a copy.
  std::string at = json::get_text(entry, "at");
  // Turns the "T" between date and time into a space. The replacement covers the whole string, so
  // it relies on "at" holding a plain timestamp with no other capital T.
  std::replace(at.begin(), at.end(), 'T', ' ');
  std::string event = json::get_text(entry, "event");
  if (event.empty()) event = Localization::text("evento");
  // An entry that isn't an object is swapped for an empty one, so the two erase calls work on an
  // object in either case. "event" and "at" are removed because the first line already shows them.
  Json rest = entry.is_object() ? entry : Json::object();
  rest.erase("event");
  rest.erase("at");
  return at + "  ·  " + event + "\n" + json::write_compact(rest);
}

void GameUiMenu::show_logs(const Json& entries, const std::string& log_path) {
  if (!_ctx.root) return;
  _ctx._set_audio_mode("menu");
  _ctx.screen = "logs";
  _ctx._clear_screen(Color(0.04f, 0.11f, 0.12f, 0.82f));
  _ctx._use_toy_theme();
  Vec2 size = _ctx._layout_viewport_size();

  // Each side is the smaller of a fixed limit and the viewport less 28 px. A viewport of 800 by
  // 720 gives a card of 772 by 620: the width follows the screen while the height reaches its
  // limit.
  Vec2 card_size(std::min(920.0f, size.x - 28), std::min(620.0f, size.y - 28));
  VBoxContainer* stack = centred_card(*_ctx.root, "LogsCard", card_size, 28, 20, 10);
  stack->add_child(Toy::label("Registro da sessão", Toy::T_TITLE, Toy::INK, true, true));
  // The prefix is translated by hand and joined to the path, so the finished text matches no
  // translation key. That is why automatic translation is turned off on this label, as it is on
  // the entries below.
  Label* where = stack->add_child(Toy::label(Localization::text("Arquivo: ") + log_path,
                                             Toy::T_CAPTION, Toy::INK_SOFT, false, true));
  where->set_name("LogsLocation");
  where->set_auto_translate(false);

  auto* scroll = stack->add_child(_ctx._touch_scroll());
  scroll->set_name("LogsScroll");
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  scroll->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll->add_theme_color_override("fade_color", Toy::CREAM);
  scroll->add_theme_color_override("bar_color", Toy::PAPER_EDGE);
  auto* gutter = scroll->make_child<MarginContainer>("LogsGutter");
  gutter->set_margins(0, 0, 14, 0);
  gutter->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* list = gutter->make_child<VBoxContainer>("LogsList");
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 6);
  // Anything other than an array is treated like an empty log and shows the same message, so the
  // loop below only ever runs over array elements.
  if (!entries.is_array() || entries.empty()) {
    list->add_child(Toy::label("Ainda não há eventos. Inicie uma entrega para criar um registro.",
                               16, Toy::INK_SOFT, false, true))
        ->set_name("LogsEmpty");
  } else {
    for (const Json& entry : entries) {
      auto* panel = list->make_child<PanelContainer>("LogEntry");
      panel->add_theme_stylebox_override("panel", Toy::inset_box(14, 9, Toy::CREAM_DEEP));
      Label* line = panel->add_child(
          Toy::label(log_entry_text(entry), Toy::T_CAPTION, Toy::INK, false, true));
      line->set_name("LogEntryText");
      line->set_auto_translate(false);
    }
  }

  // This button only announces that the viewer was closed. Which screen comes next is up to
  // whoever listens to logs_closed, unlike the how-to, which calls show_menu itself.
  Button* back = _ctx._toy_button(
      *stack, "VOLTAR AO MENU", "primary", [this] { _ctx.logs_closed.emit(); }, 18, 50);
  back->set_name("LogsBack");
  _ctx._animate_screen();
}

// ---------------------------------------------------------------- Android update dialog

void GameUiMenu::_show_android_update_dialog() {
  // One dialog at a time: nothing happens while the model is open or a notice is still alive.
  // Without a check function there would be nothing to show, so the dialog isn't opened at all.
  if (_update_model.is_open() || _android_update_dialog || !_ctx.android_update_check) return;
  _update_model.set_check(_ctx.android_update_check);
  // An opener set in the context takes precedence over the system one. It is chosen again at each
  // opening, so a change made between two openings is picked up.
  if (_ctx.android_update_open_url)
    _update_model.set_open_url(_ctx.android_update_open_url);
  else
    _update_model.set_open_url(system_url_opener);

  // The notice starts with the installed version and the "checking" text, which stand until the
  // model signals a change and the handler below replaces the body.
  ToyNotice* notice = ToyNotice::open_in(
      _ctx.layer(), "AndroidUpdateDialog", Localization::text("ANDROID_UPDATE_TITLE"),
      _update_model.installed_line() + "\n" + Localization::text("ANDROID_UPDATE_CHECKING"),
      Localization::text("ANDROID_UPDATE_DOWNLOAD"));
  _android_update_dialog = notice;
  notice->action_button->set_name("AndroidUpdateDownload");
  notice->action_button->pressed.connect_forever([this] { _update_model.press_download(); });
  // This is where the dialog's state ends. The reference is cleared before the model is told, so a
  // change signalled from hidden() finds no notice to write to. Both steps are needed before the
  // guard at the top lets the dialog open again.
  notice->hidden_for_good.connect_forever([this] {
    _android_update_dialog.reset();
    _update_model.hidden();
  });
  // The handlers look the notice up through the stored reference at each signal instead of
  // capturing the pointer, because the model outlives the notice. They are connected before
  // open(), so a change signalled during that call already reaches the dialog.
  _update_changed = _update_model.changed.connect([this] {
    if (ToyNotice* n = _android_update_dialog.get())
      n->set_content(_update_model.body(), _update_model.action_visible());
  });
  // Dismissing only asks the notice to go away; the reference and the model are reset later, when
  // hidden_for_good fires.
  _update_dismiss = _update_model.dismiss_requested.connect([this] {
    if (ToyNotice* n = _android_update_dialog.get()) n->dismiss();
  });
  // Each opening starts a check; one already running answers this dialog.
  _update_model.open();
}

void GameUiMenu::show_android_update_status(const std::string& status,
                                            const AndroidRelease& release) {
  // The result goes to the model, not to the dialog. If the model signals a change, the handler
  // connected at opening redraws the notice; with no notice on screen that handler does nothing.
  _update_model.show_status(status, release);
}

}  // namespace velmor
