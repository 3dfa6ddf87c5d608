/*
 * Opens a dialog that previews a result as a poster and saves or shares it as a PNG. `open` builds
 * the controls and starts coroutines that share one `DialogState` with the button handlers.
 * `draw_poster` waits on `render`, which queues a capture request that `serve_captures` fulfils
 * where a graphics device is at hand. The finished PNG is kept in the state, and the action button
 * stays disabled until there is one. `send` then takes the path of the current platform: share,
 * download or a new file on disk. Platform abilities come from one shared `Services` value, whose
 * functions may be unset.
 */
#include "presentation/result/result_share_card.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/secure_random.h"
#include "engine/core/text_util.h"
#include "engine/ui/box_container.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "presentation/ui/localization.h"
#include "presentation/ui/velmor_ui.h"

namespace velmor {

using namespace velmor::ui;
namespace fs = std::filesystem;

namespace {

constexpr float MAX_WIDTH = 455, MIN_WIDTH = 290, WIDTH_MARGIN = 18;
// The preview gets the viewport height less the margin, within its limits; the extra is what the
// dialog adds around it.
constexpr int MIN_PREVIEW = 90, MAX_PREVIEW = 400, PREVIEW_MARGIN = 215, DIALOG_EXTRA = 138;
constexpr int MAX_DRAWN_FRAMES = 8;  // frames a poster may wait for the draw pass
// Raw: names of the desktop's settings, not texts of the game to translate.
constexpr const char* DOWNLOAD_VARIABLE = R"(XDG_DOWNLOAD_DIR)";
constexpr const char* CONFIG_VARIABLE = R"(XDG_CONFIG_HOME)";
constexpr const char* PICTURES_VARIABLE = R"(XDG_PICTURES_DIR)";

// One instance for the whole program, built on first use.
ResultShareCard::Services& service_slot() {
  static ResultShareCard::Services s;
  return s;
}

// What one open dialog keeps: its record, the rank, the newest drawing and its PNG.
struct DialogState {
  // The handlers and coroutines can run when a control is gone, so each use checks `get()` for
  // null. `alias_box` also stays empty when the record has no usable alias.
  NodeRef<MessageDialog> dialog;
  NodeRef<TextureRect> preview;
  NodeRef<CheckBox> alias_box;
  NodeRef<Label> hint;
  NodeRef<Button> action;
  Json data;
  std::string challenge;
  int rank = 0;
  int preview_height = MIN_PREVIEW;
  // Raised by every new drawing, so that an older one still waiting can tell it has been
  // overtaken.
  uint64_t revision = 0;
  std::vector<uint8_t> png;

  // Asked after each wait, since the dialog may have been closed in the meantime.
  bool gone() const {
    const MessageDialog* d = dialog.get();
    return !d || !d->is_open() || d->is_queued_for_deletion();
  }
  // An empty hint takes no room.
  void set_hint(const std::string& text) {
    if (Label* h = hint.get()) {
      h->set_text(text);
      h->set_visible(!text.empty());
    }
  }
};

// The poster's record as the dialog shows it now.
Json shown_record(const DialogState& s) {
  // A copy, so the stored record keeps its alias while the poster shows it only if the box is
  // ticked. An unticked or absent box writes an empty alias over it.
  Json record = s.data.is_object() ? s.data : Json::object();
  record["rank"] = s.rank;
  const CheckBox* box = s.alias_box.get();
  record["alias"] = box && box->button_pressed()
                        ? share_poster::clean_alias(json::get_text(s.data, "alias", ""))
                        : std::string();
  return record;
}

// Takes the state by value: the coroutine's own shared pointer keeps it alive across the wait.
Task<void> draw_poster(std::shared_ptr<DialogState> s) {
  // If the alias box is toggled twice quickly, drawings 2 and 3 run together. Drawing 2 wakes up,
  // finds the revision at 3 and leaves the preview, PNG and button to drawing 3.
  const uint64_t revision = ++s->revision;
  // Until the new picture is ready the button would send the previous one, for instance with an
  // alias that was just unticked. After a failed drawing it stays disabled.
  if (Button* a = s->action.get()) a->set_disabled(true);
  MessageDialog* dialog = s->dialog.get();
  if (!dialog) co_return;
  std::optional<Image> image = co_await ResultShareCard::render(*dialog, shown_record(*s));
  // Only the newest drawing of a dialog still open counts.
  if (s->gone() || revision != s->revision) co_return;
  if (!image || image->empty()) {
    s->set_hint("RESULT_SHARE_ERROR");
    co_return;
  }
  s->png = image->encode_png();
  const int h = s->preview_height;
  // The preview keeps a 4 to 5 shape: a height of 400 gives a width of 320, and 90 gives 72.
  Image small = share_poster::lanczos_resized(*image, int(std::lround(0.8 * h)), h);
  auto texture = std::make_shared<Texture>(small.width(), small.height());
  std::copy(small.data(), small.data() + small.byte_size(), texture->pixels.begin());
  if (TextureRect* p = s->preview.get()) p->set_texture(texture);
  s->set_hint("");
  if (Button* a = s->action.get()) a->set_disabled(s->png.empty());
}

Task<void> look_up_rank(std::shared_ptr<DialogState> s, ResultShareCard::RankLookup lookup) {
  const int rank = co_await lookup();
  // A rank of 0 or less means there is none to show, so the first poster stays.
  if (s->gone() || rank <= 0) co_return;
  s->rank = rank;
  co_await draw_poster(s);
}

// The task is handed over together with its owner. A node outside a scene tree starts nothing, so
// the dialog must be added to its parent first.
void start(Node& owner, Task<void> task) {
  if (SceneTree* tree = owner.tree()) tree->start(std::move(task), &owner);
}

// The action button's own state boxes over the kit's secondary look.
void style_action(Button& action) {
  // Comes first, so that the boxes and colours set below have the last word.
  VelmorUI::style_button(action, "secondary", 15, 44, 12);
  const Color fill = VelmorUI::SEA_DARK.darkened(0.14f);
  const Color edge = fill.darkened(0.20f);
  action.add_theme_stylebox_override("normal", VelmorUI::button_box(fill, edge, "normal", 16, 12));
  action.add_theme_stylebox_override(
      "hover", VelmorUI::button_box(fill.lightened(0.05f), edge, "hover", 16, 12));
  action.add_theme_stylebox_override("pressed",
                                     VelmorUI::button_box(fill, edge, "pressed", 16, 12));
  for (const char* state : {"font_color", "font_hover_color", "font_pressed_color"})
    action.add_theme_color_override(state, VelmorUI::WARM_WHITE);
  action.add_theme_color_override("font_disabled_color", VelmorUI::INK_SOFT);
}

void style_dialog(MessageDialog& dialog) {
  auto frame = VelmorUI::inset_box(22, 16, VelmorUI::PETROL_700);
  frame->border_color = VelmorUI::PAPER_EDGE.with_alpha(0.58f);
  frame->set_border_width_all(2);
  frame->shadow_color = Color(0.02f, 0.08f, 0.1f, 0.45f);
  frame->shadow_size = 18;
  frame->shadow_offset = Vec2(0, 8);
  dialog.add_theme_stylebox_override("panel", frame);
  dialog.body()->add_theme_constant_override("separation", 8);
  Label* title = dialog.title_label();
  title->add_theme_font_override("font", VelmorUI::font_bold());
  title->add_theme_font_size_override("font_size", 19);
  title->add_theme_color_override("font_color", VelmorUI::WARM_WHITE);
  Label* message = dialog.message_label();
  message->set_horizontal_alignment(HAlign::CENTER);
  message->add_theme_font_override("font", VelmorUI::font_body());
  message->add_theme_font_size_override("font_size", 15);
  message->add_theme_color_override("font_color", VelmorUI::WARM_WHITE);
  // `open` passes a text that is already translated and filled in.
  message->set_auto_translate(false);
}

}  // namespace

void ResultShareCard::set_services(Services s) { service_slot() = std::move(s); }
ResultShareCard::Services& ResultShareCard::services() { return service_slot(); }

ResultShareCard::Geometry ResultShareCard::geometry(Vec2 viewport) {
  Geometry g;
  // A viewport of 390 by 600 gives a preview height of 385, a width of 372 and a dialog height of
  // 523.
  g.preview_height =
      std::clamp(int(std::floor(viewport.y - PREVIEW_MARGIN)), MIN_PREVIEW, MAX_PREVIEW);
  g.width = std::min(MAX_WIDTH, std::max(MIN_WIDTH, viewport.x - WIDTH_MARGIN));
  g.height = float(g.preview_height + DIALOG_EXTRA);
  return g;
}

// ---------------------------------------------------------------- the dialog

MessageDialog* ResultShareCard::open(Control& parent, const Json& data, RankLookup rank_lookup,
                                     const std::string& challenge) {
  // A non-empty challenge picks the dialog's name, title and message and adds the link field and
  // the copy button.
  const bool with_challenge = !challenge.empty();
  const char* name = with_challenge ? CHALLENGE_NAME : NAME;
  // While a dialog of this name exists under the parent, a second call opens nothing and returns
  // null.
  if (parent.find_child(name)) return nullptr;

  auto s = std::make_shared<DialogState>();
  s->data = data.is_object() ? data : Json::object();
  s->challenge = challenge;
  auto owned = std::make_unique<MessageDialog>(name);
  // Stays valid after `owned` is moved into the parent, because only the ownership moves, not the
  // object.
  MessageDialog& dialog = *owned;
  s->dialog = &dialog;
  style_dialog(dialog);
  dialog.set_title(with_challenge ? "CHALLENGE_FRIEND" : "RESULT_SHARE");
  if (with_challenge) {
    dialog.set_text(
        text::fill(Localization::text("CHALLENGE_SCORE"),
                   {json::get_text(s->data, "mode", ""), json::get_int(s->data, "score", 0)}));
  }
  Button* close = dialog.ok_button();
  close->set_text("CHALLENGE_CLOSE");
  VelmorUI::style_button(*close, "soft", 15, 44, 12);

  const UiRoot* root = parent.ui_root();
  // A parent without a UI root is measured against the base canvas size.
  const Vec2 viewport = root ? root->canvas_size() : Vec2(UiRoot::BASE_WIDTH, UiRoot::BASE_HEIGHT);
  const Geometry g = geometry(viewport);
  s->preview_height = g.preview_height;

  VBoxContainer* body = dialog.body();
  // Each added control takes the next place, so preview, alias box, link and hint keep this order
  // whether or not the optional two exist.
  size_t at = 2;  // after the title and the message, before the buttons
  auto* preview = body->make_child<TextureRect>(nullptr, PREVIEW_NAME);
  preview->set_ignore_texture_size(true);
  preview->set_stretch_mode(StretchMode::FIT_CENTERED);
  preview->set_custom_minimum_size(Vec2(144, float(g.preview_height)));
  preview->set_h_size_flags(SIZE_EXPAND_FILL);
  body->move_child(preview, at++);
  s->preview = preview;

  if (!share_poster::clean_alias(json::get_text(s->data, "alias", "")).empty()) {
    auto* box = body->make_child<CheckBox>("RESULT_SHARE_ALIAS", ALIAS_NAME);
    box->set_tooltip_text("RESULT_SHARE_ALIAS");
    VelmorUI::style_toggle(*box, 44, 14);
    box->add_theme_color_override("font_color", VelmorUI::WARM_WHITE);
    body->move_child(box, at++);
    s->alias_box = box;
    // Every toggle draws the poster again, as the alias is part of the picture.
    box->toggled.connect_forever([s](bool) {
      if (MessageDialog* d = s->dialog.get()) start(*d, draw_poster(s));
    });
  }
  LineEdit* link = nullptr;
  if (with_challenge) {
    link = body->make_child<LineEdit>(LINK_NAME);
    link->set_text(challenge);
    link->set_editable(false);
    link->add_theme_font_override("font", VelmorUI::font_body());
    link->add_theme_font_size_override("font_size", 14);
    link->add_theme_color_override("read_only_color", VelmorUI::WARM_WHITE);
    body->move_child(link, at++);
  }
  auto* hint = body->make_child<Label>("RESULT_SHARE_PREPARING", HINT_NAME);
  hint->set_ellipsis(true);
  hint->set_horizontal_alignment(HAlign::CENTER);
  hint->add_theme_font_override("font", VelmorUI::font_body());
  hint->add_theme_font_size_override("font_size", 14);
  hint->add_theme_color_override("font_color", VelmorUI::CREAM_DEEP);
  body->move_child(hint, at++);
  s->hint = hint;

  HBoxContainer* row = dialog.button_row();
  auto* action = row->make_child<Button>(
      services().platform == "android" ? "CHALLENGE_SHARE" : "RESULT_SHARE_SAVE", ACTION_NAME);
  style_action(*action);
  // `draw_poster` enables it once a PNG is ready.
  action->set_disabled(true);
  s->action = action;
  action->pressed.connect_forever([s] {
    // A desktop save says where the picture went.
    fs::path saved;
    // `saved` is filled only by a desktop save. After sharing or a web download it stays empty,
    // and the hint is cleared instead of naming a folder.
    if (!send(s->png, s->challenge, &saved)) {
      s->set_hint("RESULT_SHARE_ERROR");
    } else {
      s->set_hint(saved.empty() ? ""
                                : text::fill(Localization::text("Imagem salva em %s"),
                                             {shown_folder(saved.parent_path())}));
      // The hint names just the folder, in short form; the tooltip gives the full path of the
      // file.
      if (Label* h = s->hint.get()) h->set_tooltip_text(saved.empty() ? "" : saved.string());
    }
  });
  if (with_challenge) {
    auto* copy = row->make_child<Button>("CHALLENGE_COPY", COPY_NAME);
    VelmorUI::style_button(*copy, "soft", 14, 44, 10);
    NodeRef<LineEdit> field(link);
    copy->pressed.connect_forever([s, field] {
      if (services().set_clipboard) services().set_clipboard(s->challenge);
      if (LineEdit* f = field.get()) {
        f->grab_focus();
        f->select_all();
      }
      s->set_hint("CHALLENGE_COPIED");
    });
  }

  // Closing the dialog in any way frees it; its routines go with it.
  const auto free_dialog = [s] {
    if (MessageDialog* d = s->dialog.get()) d->queue_free();
  };
  dialog.confirmed.connect_forever(free_dialog);
  dialog.canceled.connect_forever(free_dialog);
  dialog.closed.connect_forever(free_dialog);

  parent.add_child(std::move(owned));
  dialog.set_custom_minimum_size(Vec2(0, 0));
  dialog.popup_centered(Vec2(g.width, g.height));
  // Nothing is drawn in headless mode: the dialog is open, but its action stays disabled and the
  // hint keeps saying that the picture is being prepared.
  if (services().headless) return &dialog;

  // The first poster is drawn without a rank, so a slow lookup does not hold it up. A rank that
  // arrives later causes a second drawing.
  start(dialog, draw_poster(s));
  if (rank_lookup) start(dialog, look_up_rank(s, std::move(rank_lookup)));
  return &dialog;
}

// ---------------------------------------------------------------- the poster

Task<std::optional<Image>> ResultShareCard::render(Control& parent, Json data) {
  // The parent can be freed between frames, so after each wait it is checked through this
  // reference and `parent` itself is not used again.
  NodeRef<Control> host(&parent);
  const ShareData record = ShareData::from_json(data);
  share_poster::Assets assets = share_poster::Assets::load(record);
  Canvas canvas;
  share_poster::draw(canvas, record, assets,
                     [](const std::string& key) { return Localization::text(key); });
  auto request = share_poster::request_capture(std::move(canvas), std::move(assets));
  // Gives up after 8 frames and returns nothing. Its request then has no other holder, and
  // `serve_captures` skips it.
  for (int i = 0; i < MAX_DRAWN_FRAMES && !request->done; ++i) {
    co_await frame_drawn();
    if (!host.get()) co_return std::nullopt;
  }
  if (!request->done || request->image.empty()) co_return std::nullopt;
  co_return std::move(request->image);
}

namespace share_poster {
namespace {
std::vector<std::shared_ptr<CaptureRequest>>& waiting() {
  static std::vector<std::shared_ptr<CaptureRequest>> list;
  return list;
}
}  // namespace

// The assets travel with the canvas although the capture is given the canvas alone, so they live
// at least until it is drawn.
std::shared_ptr<CaptureRequest> request_capture(Canvas canvas, Assets assets) {
  auto request = std::make_shared<CaptureRequest>();
  request->canvas = std::move(canvas);
  request->assets = std::move(assets);
  waiting().push_back(request);
  return request;
}

void serve_captures(GlDevice& device) {
  std::vector<std::shared_ptr<CaptureRequest>> now;
  // Takes the whole list at once: a request added during a capture waits for the next call and
  // does not disturb this loop.
  now.swap(waiting());
  for (auto& request : now) {
    // A request nobody waits for any more is not drawn.
    if (request.use_count() == 1) continue;
    request->image = capture(device, request->canvas);
    // Set even when the captured image is empty; `render` reports that case as a failure.
    request->done = true;
  }
}
}  // namespace share_poster

// ---------------------------------------------------------------- sending

std::string ResultShareCard::caption(const std::string& challenge) {
  // The title on the first line, then the challenge, or the product page if there is none.
  return std::string(share_poster::PRODUCT_TITLE) + "\n" +
         (challenge.empty() ? share_poster::product_page() : challenge);
}

fs::path ResultShareCard::write_new_file(const fs::path& folder, const std::string& name,
                                         const std::vector<uint8_t>& png, std::string* error) {
  std::error_code ec;
  // An error here is not reported on its own: if the folder is unusable, opening the file fails
  // below.
  fs::create_directories(folder, ec);
  const fs::path wanted = folder / name;
  const std::string stem = wanted.stem().string(), extension = wanted.extension().string();
  // For "a.png" the names tried are "a.png", "a-2.png", "a-3.png" and so on up to "a-9999.png".
  for (int n = 1; n < 10000; ++n) {
    const fs::path path = n == 1 ? wanted : folder / (stem + "-" + std::to_string(n) + extension);
    // "x": the file is created here or not at all, so an earlier picture is never replaced.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) {
      // A taken name moves on to the next number; any other reason would fail for every name, so
      // it ends the search.
      if (fs::exists(path, ec)) continue;
      if (error) *error = "cannot create " + path.string();
      return {};
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here. The file
    // is closed even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return path;
    // Removes the incomplete file, so a failure leaves no broken picture behind.
    fs::remove(path, ec);
    if (error) *error = "cannot write " + path.string();
    return {};
  }
  if (error) *error = "no free name for " + wanted.string();
  return {};
}

// Touches only PNG files that begin with the share prefix. A folder that cannot be read gives an
// empty loop instead of an exception.
void ResultShareCard::delete_old_shares(const fs::path& folder) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(FILE_PREFIX, 0) != 0 || entry.path().extension() != ".png") continue;
    std::error_code time_error;
    const auto written = entry.last_write_time(time_error);
    if (time_error) continue;
    // Compared in seconds on the file clock, the one the write times use. The file `send` has just
    // written is far too young to match.
    if (std::chrono::duration<double>(now - written).count() > SHARED_FILE_LIFETIME)
      fs::remove(entry.path(), time_error);
  }
}

fs::path ResultShareCard::desktop_folder() {
  if (services().downloads_folder) {
    // An empty answer from the service falls back to the game's own data folder.
    fs::path folder = services().downloads_folder();
    if (!folder.empty()) return folder;
  }
  return files::user_data_dir();
}

namespace {

// A folder of the desktop's user dirs: the environment's `variable`, else the user-dirs file's
// entry for it, else ~/`fallback` when it exists; empty when none names one.
fs::path xdg_user_dir(const char* variable, const char* fallback) {
  const char* home_env = std::getenv("HOME");
  const std::string home = home_env ? home_env : "";
  // "$HOME/Downloads" written with the home folder.
  const auto expand = [&](std::string value) -> fs::path {
    // With HOME set to /home/u, "$HOME/Downloads" becomes "/home/u/Downloads". A value that is not
    // absolute after this gives an empty path.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value.empty() || value.front() != '/' ? fs::path() : fs::path(value);
  };
  // A variable that is set decides the matter: if its value is unusable the result is empty, and
  // neither the file nor the fallback is tried.
  if (const char* env = std::getenv(variable); env && *env) return expand(env);
  const char* config_env = std::getenv(CONFIG_VARIABLE);
  const fs::path config =
      config_env && *config_env ? fs::path(config_env) : fs::path(home) / ".config";
  if (auto text = files::read_text(config / "user-dirs.dirs", 64 * 1024)) {
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      std::string line = text::trim(std::string_view(*text).substr(at, end - at));
      // Past the last line this exceeds the text's size, which ends the loop.
      at = end + 1;
      const std::string key = std::string(variable) + "=";
      // The "=" belongs to the key, so a longer variable name with the same beginning does not
      // match.
      if (line.rfind(key, 0) != 0) continue;
      std::string value = line.substr(key.size());
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return expand(value);
    }
  }
  std::error_code ec;
  // Only the fallback is checked for existence; a folder named by the variable or the file is
  // returned as written.
  if (!home.empty() && fs::is_directory(fs::path(home) / fallback, ec))
    return fs::path(home) / fallback;
  return {};
}

}  // namespace

fs::path ResultShareCard::system_downloads_folder() {
  return xdg_user_dir(DOWNLOAD_VARIABLE, "Downloads");
}

std::string ResultShareCard::shown_folder(const fs::path& folder) {
  const char* home_env = std::getenv("HOME");
  if (!home_env || *home_env != '/') return folder.string();
  const fs::path home = fs::path(home_env).lexically_normal();
  const fs::path relative = folder.lexically_normal().lexically_relative(home);
  // A relative path that starts with ".." lies outside the home folder and is shown in full. With
  // a home of /home/u, "/home/u/Downloads" is shown as "~/Downloads".
  if (relative.empty() || *relative.begin() == "..") return folder.string();
  if (relative == ".") return "~";
  return "~/" + relative.string();
}

fs::path ResultShareCard::system_save_folder() {
  std::error_code ec;
  // Downloads comes before Pictures, and the home folder is the last resort. Each must exist as a
  // folder; if none does, the result is empty.
  for (const fs::path& folder :
       {system_downloads_folder(), xdg_user_dir(PICTURES_VARIABLE, "Pictures")}) {
    if (!folder.empty() && fs::is_directory(folder, ec)) return folder;
  }
  const char* home = std::getenv("HOME");
  if (home && *home == '/' && fs::is_directory(home, ec)) return fs::path(home);
  return {};
}

bool ResultShareCard::send(const std::vector<uint8_t>& png, const std::string& challenge,
                           fs::path* saved) {
  // No poster has been drawn yet, or its encoding gave nothing.
  if (png.empty()) return false;
  Services& sv = services();
  std::string error;
  if (sv.platform == "android") {
    // Checked before writing, so that no file is left behind that nobody could share.
    if (!sv.share_png) return false;
    const fs::path folder = files::user_data_dir() / SHARED_FOLDER;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::vector<uint8_t> bytes = random_bytes(4);
    // Joins the four bytes with the first as the highest: 1, 2, 3, 4 give 16909060. Passed on as a
    // 64-bit value, the number never turns negative in the file name.
    const uint32_t number = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                            uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
    const std::string name = text::fill(std::string(FILE_PREFIX) + "%d-%d.png",
                                        {int64_t(seconds.count()), int64_t(number)});
    const fs::path written = write_new_file(folder, name, png, &error);
    // Runs after the write, whether or not it succeeded, so each share also clears out expired
    // files.
    delete_old_shares(folder);
    if (written.empty()) {
      log::warning("Could not write the shared result: " + error);
      return false;
    }
    // Hands over the bare file name, not the path, so the receiver has to look in the shared
    // folder.
    return sv.share_png(written.filename().string(), caption(challenge));
  }
  if (sv.platform == "web") {
    if (sv.download) sv.download(png, WEB_FILE, "image/png");
    return true;
  }
  // Without a clock the name ends in 0, and `write_new_file` numbers repeated saves apart.
  const int64_t ms = sv.milliseconds ? sv.milliseconds() : 0;
  const std::string name = text::fill(std::string(FILE_PREFIX) + "%d.png", {ms});
  const fs::path written = write_new_file(desktop_folder(), name, png, &error);
  if (written.empty()) {
    log::warning("Could not save the shared result: " + error);
    return false;
  }
  // Set only after a complete write; on the other platforms the caller's path is left as it was.
  if (saved) *saved = written;
  if (sv.reveal_file) sv.reveal_file(written);
  return true;
}

}  // namespace velmor
