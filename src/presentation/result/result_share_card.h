#pragma once
// The share dialog of a finished result: a preview of the result poster, an optional tick that
// puts the player's name on it, for a weekly route its challenge link with a copy button, and
// an action that hands the picture on (a file in the Downloads folder on desktop computers, a
// browser download on the web, the system's share sheet on Android). The card keeps nothing
// between dialogs: every state lives in the dialog and goes with it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_util.h"
#include "engine/core/task.h"
#include "engine/render/image.h"
#include "engine/ui/canvas.h"
#include "presentation/result/result_share_poster.h"

namespace velmor {

namespace ui {
class Control;
class MessageDialog;
}  // namespace ui

class ResultShareCard {
 public:
  static constexpr const char* NAME = "VelmorShareResult";
  static constexpr const char* CHALLENGE_NAME = "WeeklyChallengeCard";
  static constexpr const char* ACTION_NAME = "ShareResultAction";
  static constexpr const char* PREVIEW_NAME = "ShareResultPreview";
  static constexpr const char* ALIAS_NAME = "ShareResultAlias";
  static constexpr const char* LINK_NAME = "ShareChallengeLink";
  static constexpr const char* HINT_NAME = "ShareResultHint";
  static constexpr const char* COPY_NAME = "ShareChallengeCopy";
  static constexpr const char* SHARED_FOLDER = "shared_results";
  static constexpr const char* FILE_PREFIX = "Velmor-Drift-Resultado-";
  static constexpr const char* WEB_FILE = "Velmor-Drift-Resultado.png";
  static constexpr double SHARED_FILE_LIFETIME = 86400.0;  // seconds an Android share is kept

  // What the card needs of the platform; the desktop defaults work without any of it.
  struct Services {
    std::string platform = "desktop";  // "desktop", "web" or "android"
    bool headless = false;
    // Milliseconds since the program started (the desktop file name).
    std::function<int64_t()> milliseconds;
    // The system's Downloads folder; empty when it names none.
    std::function<std::filesystem::path()> downloads_folder;
    // Shows a written file in the system's file manager.
    std::function<void(const std::filesystem::path&)> reveal_file;
    std::function<void(const std::string&)> set_clipboard;
    // The web build: hands the bytes to the browser as a download.
    std::function<void(const std::vector<uint8_t>&, const std::string& name,
                       const std::string& mime)>
        download;
    // The Android share plug-in, when present: sharePng(bare file name, caption).
    std::function<bool(const std::string&, const std::string&)> share_png;
  };
  static void set_services(Services services);
  static Services& services();

  // Answers the player's rank (0 or less for none); it may wait.
  using RankLookup = std::function<Task<int>()>;

  // Opens the share dialog under `parent` unless that parent already has it; null when not.
  static ui::MessageDialog* open(ui::Control& parent, const Json& data, RankLookup rank_lookup = {},
                                 const std::string& challenge = "");

  // Draws the poster of a record off-screen; nothing when `parent` left the tree before it
  // was drawn or no frame drew it.
  static Task<std::optional<Image>> render(ui::Control& parent, Json data);

  // The dialog's sizes for the viewport's visible size.
  struct Geometry {
    int preview_height = 0;
    float width = 0;
    float height = 0;
  };
  static Geometry geometry(ui::Vec2 viewport);

  // Hands a PNG on as the platform does; false when that failed.
  // On a desktop `saved`, when given, receives the file written.
  static bool send(const std::vector<uint8_t>& png, const std::string& challenge,
                   std::filesystem::path* saved = nullptr);
  // The caption that goes with a shared picture.
  static std::string caption(const std::string& challenge);
  // Writes the PNG as a new file of that name in `folder`, never over an existing file: a name
  // that is taken gets "-2", "-3", … before ".png". The written path, or empty.
  static std::filesystem::path write_new_file(const std::filesystem::path& folder,
                                              const std::string& name,
                                              const std::vector<uint8_t>& png,
                                              std::string* error = nullptr);
  // Deletes the shared pictures of `folder` older than SHARED_FILE_LIFETIME.
  static void delete_old_shares(const std::filesystem::path& folder);
  // The folder a desktop share goes to.
  static std::filesystem::path desktop_folder();
  // The desktop's Downloads folder: XDG_DOWNLOAD_DIR, else the user-dirs file's entry, else
  // ~/Downloads when it exists; empty when none names one.
  static std::filesystem::path system_downloads_folder();
  // Where a desktop share is saved: the Downloads folder, else the Pictures folder (the same
  // rules with XDG_PICTURES_DIR and ~/Pictures), else the home folder; empty without a home.
  static std::filesystem::path system_save_folder();
  // A folder as the card names it: under the home folder as "~/…", so that a long path keeps
  // the folder's own name in sight; any other folder as it is.
  static std::string shown_folder(const std::filesystem::path& folder);
};

// Poster drawings waiting for the frame's GL device: the game's draw pass serves them.
namespace share_poster {
struct CaptureRequest {
  ui::Canvas canvas;
  Assets assets;  // keeps the canvas's pictures alive until it is drawn
  Image image;
  bool done = false;
};
std::shared_ptr<CaptureRequest> request_capture(ui::Canvas canvas, Assets assets);
// Draws every waiting request; called from the draw pass with the frame's device.
void serve_captures(GlDevice& device);
}  // namespace share_poster

}  // namespace velmor
