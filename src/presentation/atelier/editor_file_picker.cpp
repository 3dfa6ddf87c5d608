/*
 * Shows a modal card that lists one folder and hands back one path, or nothing, through a
 * callback. open_folder() reads the disk and replaces the listing, fill_list() rebuilds the
 * buttons from it, and their presses lead back to enter() or choose(). take() validates the choice
 * and either finishes or raises the overwrite question, which confirm_overwrite() settles. All
 * ways out meet in finish(), which answers at most once and remembers the folder for the next
 * picker.
 */
#include "presentation/atelier/editor_file_picker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "engine/core/text_util.h"
#include "engine/platform/file_chooser_road.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/translation_server.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/touch_scroll.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;
namespace fs = std::filesystem;

namespace {

// One value shared by all pickers for the life of the process. It is empty until finish() first
// writes it.
fs::path& last_folder() {
  static fs::path folder;
  return folder;
}

// Works byte by byte. The cast to unsigned char is required: tolower is undefined for negative
// values, which the bytes of accented UTF-8 letters can be where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool glob_match(const std::string& pattern, const std::string& name) {
  // Only the forms filters use: "*", "*.ext" and plain names.
  if (pattern == "*") return true;
  // Compares the end of the name without regard to case: "*.json" becomes the tail ".json", so
  // "Mapa.JSON" matches. A later "*" in the pattern is taken literally.
  if (pattern.rfind("*", 0) == 0) {
    std::string tail = lower(pattern.substr(1));
    std::string n = lower(name);
    return n.size() >= tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
  }
  return lower(pattern) == lower(name);
}

// The extension a saved file gets when the player types none (".json" for "*.json").
std::string default_extension(const std::vector<std::string>& filters) {
  // The first pattern that starts with "*." and has no second star wins, so "*.*" is passed over.
  // With no such pattern the result is empty and take() leaves the typed name as it is.
  for (const std::string& filter : filters) {
    for (const std::string& p : split_file_filter(filter).first)
      if (p.rfind("*.", 0) == 0 && p.find('*', 1) == std::string::npos) return p.substr(1);
  }
  return {};
}

}  // namespace

// An empty filter list accepts every name; otherwise one matching pattern in any filter is enough.
bool EditorFilePicker::matches(const std::string& name, const std::vector<std::string>& filters) {
  if (filters.empty()) return true;
  for (const std::string& filter : filters)
    for (const std::string& p : split_file_filter(filter).first)
      if (glob_match(p, name)) return true;
  return false;
}

// The remembered folder is checked again because it may have been removed since. The error_code
// overloads keep a failed lookup from throwing and just move on to the next candidate.
fs::path EditorFilePicker::start_folder() {
  std::error_code ec;
  if (!last_folder().empty() && fs::is_directory(last_folder(), ec)) return last_folder();
  const char* home = std::getenv("HOME");
  if (home && *home && fs::is_directory(home, ec)) return fs::path(home);
  return fs::current_path(ec);
}

// build() has to run first, since open_folder() writes to the labels and the list it creates. If
// the requested folder cannot be opened, the start folder is tried, and opening that one replaces
// the error message. The proposed name comes last, once the name field exists.
EditorFilePicker::EditorFilePicker(FileDialogRequest request, fs::path folder, Answer answer)
    : Control("EditorFilePicker"), _request(std::move(request)), _answer(std::move(answer)) {
  set_anchors_preset(LayoutPreset::FULL_RECT);
  set_mouse_filter(MouseFilter::STOP);
  set_focus_mode(FocusMode::ALL);
  build();
  if (!open_folder(folder.empty() ? start_folder() : folder)) open_folder(start_folder());
  if (saving()) set_file_name(_request.proposed_name);
}

// Creates the whole tree once and keeps references to the nodes that change later. Those are
// fetched with get() and checked before use, which also covers the name field that open mode
// lacks.
void EditorFilePicker::build() {
  auto* shade = make_child<ColorRect>(Color(0.0f, 0.04f, 0.05f, 0.55f), "FilePickerShade");
  shade->set_anchors_preset(LayoutPreset::FULL_RECT);
  // The shade and the centring container let the pointer through, so a press outside the card
  // lands on the picker itself, which stops it.
  shade->set_mouse_filter(MouseFilter::IGNORE);
  auto* center = make_child<CenterContainer>("FilePickerCenter");
  center->set_anchors_preset(LayoutPreset::FULL_RECT);
  center->set_mouse_filter(MouseFilter::IGNORE);
  auto* card = center->make_child<PanelContainer>("FilePickerCard");
  card->add_theme_stylebox_override("panel", Toy::card_box(24, 18));
  auto* column = card->make_child<VBoxContainer>("FilePickerColumn");
  column->add_theme_constant_override("separation", 10);

  Label* title =
      column->add_child(Toy::label(_request.title, Toy::T_HEADING, Toy::INK, true, true));
  title->set_name("FilePickerTitle");
  title->set_auto_translate(false);
  auto* nav = column->make_child<HBoxContainer>("FilePickerNav");
  nav->add_theme_constant_override("separation", 8);
  Button* up = nav->add_child(Toy::button("PASTA ACIMA", "soft", 15, 44, 14));
  up->set_name("FilePickerUp");
  up->pressed.connect_forever([this] { enter(".."); });
  Button* home = nav->add_child(Toy::button("PASTA PESSOAL", "soft", 15, 44, 14));
  home->set_name("FilePickerHome");
  home->pressed.connect_forever([this] {
    const char* h = std::getenv("HOME");
    if (h && *h) open_folder(h);
  });
  Label* where = column->add_child(Toy::label("", Toy::T_CAPTION, Toy::INK_SOFT, false, true));
  where->set_name("FilePickerFolder");
  where->set_auto_translate(false);
  _folder_label = NodeRef<Label>(where);

  auto* list_box = column->make_child<PanelContainer>("FilePickerListBox");
  list_box->add_theme_stylebox_override("panel", Toy::inset_box(16, 6));
  list_box->set_v_size_flags(SIZE_EXPAND_FILL);
  TouchScroll* scroll = list_box->add_child(std::make_unique<TouchScroll>("FilePickerScroll"));
  scroll->set_horizontal_scroll_mode(ScrollMode::DISABLED);
  auto* list = scroll->make_child<VBoxContainer>("FilePickerList");
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 4);
  _list = NodeRef<VBoxContainer>(list);

  // Only save mode has this field; file_name() falls back to the chosen entry when it is absent.
  if (saving()) {
    column->add_child(Toy::label("Nome do arquivo", Toy::T_LABEL, Toy::INK, true, false));
    auto* field = column->make_child<LineEdit>("FilePickerName");
    field->set_custom_minimum_size(Vec2(200, 44));
    field->set_max_length(120);
    field->add_theme_color_override("font_color", Toy::INK);
    field->add_theme_stylebox_override("normal", Toy::inset_box(12, 10));
    field->add_theme_stylebox_override("focus", Toy::inset_box(12, 10, Toy::CREAM));
    // Enter in the field already calls take(), which is why input() leaves Enter alone while
    // saving.
    field->text_submitted.connect_forever([this](const std::string&) { take(); });
    _name_field = NodeRef<LineEdit>(field);
  }
  Label* message =
      column->add_child(Toy::label("", Toy::T_CAPTION, Toy::TERRACOTTA_DARK, true, true));
  message->set_name("FilePickerMessage");
  message->set_auto_translate(false);
  _message_label = NodeRef<Label>(message);

  auto* actions = column->make_child<HBoxContainer>("FilePickerActions");
  actions->add_theme_constant_override("separation", 10);
  actions->set_alignment(BoxAlignment::END);
  Button* cancel_button = actions->add_child(Toy::button("CANCELAR", "soft", 17, 48, 20));
  cancel_button->set_name("FilePickerCancel");
  cancel_button->pressed.connect_forever([this] { cancel(); });
  Button* take_button =
      actions->add_child(Toy::button(saving() ? "SALVAR" : "ABRIR", "primary", 17, 48, 24));
  take_button->set_name("FilePickerTake");
  take_button->pressed.connect_forever([this] { take(); });
  _take_button = NodeRef<Button>(take_button);
  _actions = NodeRef<Control>(actions);

  // The overwrite question and its two buttons take turns with the action row: take() shows this
  // one and hides the other, confirm_overwrite() swaps them back.
  auto* confirm = column->make_child<VBoxContainer>("FilePickerConfirm");
  confirm->add_theme_constant_override("separation", 8);
  Label* question = confirm->add_child(Toy::label("", Toy::T_LABEL, Toy::INK, true, true));
  question->set_name("FilePickerQuestion");
  question->set_auto_translate(false);
  _question = NodeRef<Label>(question);
  auto* answers = confirm->make_child<HBoxContainer>("FilePickerConfirmButtons");
  answers->add_theme_constant_override("separation", 10);
  answers->set_alignment(BoxAlignment::END);
  Button* keep = answers->add_child(Toy::button("CANCELAR", "soft", 17, 48, 20));
  keep->set_name("FilePickerKeep");
  keep->pressed.connect_forever([this] { confirm_overwrite(false); });
  Button* replace = answers->add_child(Toy::button("SUBSTITUIR", "primary", 17, 48, 24));
  replace->set_name("FilePickerReplace");
  replace->pressed.connect_forever([this] { confirm_overwrite(true); });
  confirm->set_visible(false);
  _confirm_row = NodeRef<Control>(confirm);

  // The card covers most of the window, and all of a phone's.
  resized.connect_forever([this, card] {
    // Under 700 wide the card takes 96% of both sides: a 390 x 800 window gives 374.4 x 768. The
    // floors of 300 and 360 apply when the window is smaller still.
    Vec2 s = size();
    float fraction = s.x < 700 ? 0.96f : static_cast<float>(_request.window_fraction);
    card->set_custom_minimum_size(
        Vec2(std::max(300.0f, s.x * fraction), std::max(360.0f, s.y * fraction)));
  });
}

// The folder and its entries are replaced only after the directory has been read, so a failure
// returns false with the previous listing still in place and just the message changed.
bool EditorFilePicker::open_folder(const fs::path& folder) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec || !fs::is_directory(target, ec)) {
    say("Não foi possível abrir esta pasta.");
    return false;
  }
  std::vector<Entry> found;
  fs::directory_iterator it(target, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    say("Não foi possível abrir esta pasta.");
    return false;
  }
  // A read error part way ends the loop, and the entries gathered so far are still shown.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    // Names starting with a dot are left out, files and folders alike.
    if (name.empty() || name[0] == '.') continue;
    // A separate error code, so an entry whose type cannot be read is skipped without being
    // mistaken for a failure of the iteration.
    std::error_code kind;
    if (it->is_directory(kind)) {
      found.push_back({name, true});
    } else if (it->is_regular_file(kind) && matches(name, _request.filters)) {
      found.push_back({name, false});
    }
  }
  // Folders come before files, each group ordered by lower-cased name.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return lower(a.name) < lower(b.name);
  });
  _folder = target;
  _entries = std::move(found);
  // The choice is a bare name within the old folder, so it must not survive the move. A name typed
  // in the save field does stay.
  _chosen.clear();
  // The notice depends on files alone: a folder holding only subfolders shows it too. Otherwise
  // the empty key clears any earlier message.
  say(_entries.empty() || std::none_of(_entries.begin(), _entries.end(),
                                       [](const Entry& e) { return !e.folder; })
          ? "Esta pasta não tem arquivos .json."
          : "");
  fill_list();
  return true;
}

// At the root the parent is the root itself, so ".." just reopens it. Any other name must be a
// folder in the current listing; an unknown one returns false without touching the disk.
bool EditorFilePicker::enter(const std::string& name) {
  if (name == "..") return open_folder(_folder.has_parent_path() ? _folder.parent_path() : _folder);
  auto it = std::find_if(_entries.begin(), _entries.end(),
                         [&](const Entry& e) { return e.folder && e.name == name; });
  return it != _entries.end() && open_folder(_folder / name);
}

void EditorFilePicker::choose(const std::string& name) {
  auto it = std::find_if(_entries.begin(), _entries.end(),
                         [&](const Entry& e) { return !e.folder && e.name == name; });
  if (it == _entries.end()) return;
  // Compared before _chosen is overwritten, otherwise the first tap would already count as the
  // second.
  const bool again = _chosen == name;
  _chosen = name;
  // In save mode a tap also fills the name field, undoing an edit made since, so a second tap
  // takes the listed name.
  if (saving()) set_file_name(name);
  fill_list();
  // Kept last because take() may call the answer callback, after which nothing here should rely on
  // the picker.
  if (again) take();
}

void EditorFilePicker::set_file_name(const std::string& name) {
  if (LineEdit* field = _name_field.get()) field->set_text(name);
}

// Save mode returns the typed text without surrounding blanks, so a name of spaces counts as empty
// in take(). Open mode returns the chosen entry.
std::string EditorFilePicker::file_name() const {
  LineEdit* field = _name_field.get();
  return field ? text::trim(field->text()) : _chosen;
}

std::string EditorFilePicker::message() const {
  Label* label = _message_label.get();
  return label ? label->text() : std::string();
}

// The key is translated first and the value filled in afterwards, so the value itself is not
// translated. An empty key clears the line.
void EditorFilePicker::say(const std::string& key, const std::string& value) {
  if (Label* label = _message_label.get()) {
    std::string shown = key.empty() ? "" : ui::tr(key);
    label->set_text(value.empty() ? shown : text::fill(shown, {value}));
  }
}

// Rebuilds every row from _entries and _chosen, so it must be called after either changes; the
// highlight has no other update.
void EditorFilePicker::fill_list() {
  VBoxContainer* list = _list.get();
  if (Label* where = _folder_label.get()) where->set_text(_folder.string());
  if (!list) return;
  list->free_children();
  for (const Entry& entry : _entries) {
    std::string shown = entry.folder ? "\u25b8 " + entry.name + "/" : entry.name;
    const bool chosen = !entry.folder && entry.name == _chosen;
    Button* b = list->add_child(Toy::button(shown, chosen ? "secondary" : "soft", 16, 44, 14));
    b->set_name(entry.folder ? "FilePickerFolderEntry" : "FilePickerFileEntry");
    // File names are data: translating them could alter one that happens to equal a translation
    // key.
    b->set_auto_translate(false);
    b->set_text_alignment(HAlign::LEFT);
    b->set_clip_text(true);
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    // Copied for the handler, because _entries may be replaced before the deferred call runs.
    std::string name = entry.name;
    bool folder = entry.folder;
    b->pressed.connect_forever([this, name, folder] {
      // The list is rebuilt by what follows: act after this press has finished.
      call_deferred([this, name, folder] { folder ? (void)enter(name) : choose(name); });
    });
  }
  refresh_actions();
}

// Open mode disables the button until a file is chosen. Save mode leaves it enabled, and take()
// explains an empty name instead.
void EditorFilePicker::refresh_actions() {
  if (Button* take_button = _take_button.get())
    take_button->set_disabled(!saving() && _chosen.empty());
}

// Does nothing once answered or while the overwrite question is up. False does not always mean an
// error: it is also returned when the question has just been raised and the answer is still to
// come.
bool EditorFilePicker::take() {
  if (_answered || asking_overwrite()) return false;
  if (!saving()) {
    if (_chosen.empty()) {
      say("Escolha um arquivo .json.");
      return false;
    }
    finish((_folder / _chosen).string());
    return true;
  }
  std::string name = file_name();
  if (name.empty()) {
    say("Digite um nome de arquivo.");
    return false;
  }
  // A name with a slash, or one of the two dot names, would point away from the folder on show.
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    say("O nome não pode conter barras.");
    return false;
  }
  std::string extension = default_extension(_request.filters);
  // Added only if no filter accepts the name: with "*.json", "mapa" becomes "mapa.json" and
  // "mapa.txt" becomes "mapa.txt.json", while "Mapa.JSON" stays. It precedes the existence check
  // so that the final name is the one tested.
  if (!extension.empty() && !matches(name, _request.filters)) name += extension;
  fs::path target = _folder / name;
  std::error_code ec;
  if (fs::exists(target, ec)) {
    if (fs::is_directory(target, ec)) {
      say("Já existe uma pasta com esse nome.");
      return false;
    }
    // A non-empty _pending is what asking_overwrite() reports, so setting it puts the picker in
    // the question state and blocks further take() calls.
    _pending = target.string();
    if (Label* question = _question.get())
      question->set_text(text::fill(ui::tr("O arquivo %s já existe. Substituir?"), {name}));
    if (Control* c = _confirm_row.get()) c->set_visible(true);
    if (Control* a = _actions.get()) a->set_visible(false);
    return false;
  }
  finish(target.string());
  return true;
}

void EditorFilePicker::confirm_overwrite(bool replace) {
  if (_pending.empty()) return;
  std::string path = std::move(_pending);
  // A moved-from string has no guaranteed content, so the explicit clear is what ends the question
  // state. Declining then leaves the folder and the typed name ready for another try.
  _pending.clear();
  if (Control* c = _confirm_row.get()) c->set_visible(false);
  if (Control* a = _actions.get()) a->set_visible(true);
  if (replace) finish(path);
}

void EditorFilePicker::cancel() {
  if (!_answered) finish(std::nullopt);
}

// The flag is set before the callback runs, so a call back into the picker cannot answer twice.
// The callback is moved to a local, so it stays alive even if it destroys the picker, and no
// member is touched after it. Cancelling comes through here too and also records the folder.
void EditorFilePicker::finish(const std::optional<std::string>& path) {
  if (_answered) return;
  _answered = true;
  last_folder() = _folder;
  Answer answer = std::move(_answer);
  if (answer) answer(path);
}

// Accepts whatever GUI input reaches the picker, so that it goes no further.
void EditorFilePicker::gui_input(const InputEvent& /*event*/) { accept_event(); }

// Reacts to key presses only while visible. Escape backs out one level: it first withdraws the
// overwrite question and only otherwise cancels the picker. Keys acted on are marked as handled so
// that others do not act on them as well.
void EditorFilePicker::input(const InputEvent& event) {
  if (!is_visible_in_tree() || event.type != InputEventType::KEY || !event.pressed) return;
  if (event.key == Key::ESCAPE) {
    asking_overwrite() ? confirm_overwrite(false) : cancel();
    if (SceneTree* t = tree()) t->set_input_as_handled();
  } else if ((event.key == Key::ENTER || event.key == Key::KP_ENTER) && !saving()) {
    take();
    if (SceneTree* t = tree()) t->set_input_as_handled();
  }
}

}  // namespace velmor
