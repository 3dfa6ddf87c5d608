#pragma once
// The main scene of the game: the controller `Main` with its two children, "BoardView" (the 3D
// board) and the UI layer holding "GameUI", the covers over them, the audio director and the
// adapters that let Main reach them. The desktop loop draws it into the window; tests and tools
// build it on an offscreen window and drive it frame by frame.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/render_profile.h"
#include "engine/render/renderer3d.h"

namespace velmor {

class AtelierFileDialogs;
class AudioDevice;
class AudioDirector;
class AudioDirectorPort;
class DeviceQueries;
class AudioMixer;
class AttemptReview;
class AttemptReviewPort;
class GameUiReplayPort;
class BoardReplayPort;
class MapNavigation;
class MapNavigationPort;
class BoardViewPort;
class FileChooserRoad;
class GameUiPort;
class GlDevice;
class Main;
class Platform;
class PlatformDeviceQueries;
class PageSessionStorage;
class PageShellDevice;
class Renderer3D;
class SceneCompetition;
class ResolutionGovernor;
class ScenePass;
class SceneCovers;
class SceneEndless;
class SceneTree;
class StartupIntro;
class VelmorBoardView;
class VelmorGameUI;
namespace ui {
class Canvas;
class CanvasRenderer;
class Label3DRenderer;
class UiRoot;
}  // namespace ui

struct GameSceneOptions {
  // No sound device (a run on the offscreen driver); the director still runs on a silent one.
  bool silent = false;
  // The system's language as the platform names it ("pt_BR", "fr-CA"); empty asks the platform.
  std::string system_locale;
  // The intro; the packaged one unless given.
  std::function<std::unique_ptr<StartupIntro>()> intro;
  // The controller; a plain Main unless given (tests give it online roads of their own).
  std::function<std::unique_ptr<Main>()> make_main;
  // On a software rasteriser, the 3D view's resolution follows the measured frame times (the
  // game's own window); off, it stays at the profile's scale, so that pictures taken frame by
  // frame (tools, tests) come out the same every time.
  bool adaptive_resolution = false;
  // The desktop's file chooser roads (tests give fakes); the desktop's own unless given. A
  // controller made by make_main keeps its own dialogs.
  std::function<std::vector<std::unique_ptr<FileChooserRoad>>()> file_chooser_roads;
};

class GameScene {
 public:
  GameScene(Platform& platform, GameSceneOptions options = {});
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // Puts Main into the tree: the start-up begins.
  void start();

  // Draws the frame into the bound target of `size` device pixels: the board and its labels, the
  // pending tip thumbnails, then the UI canvas. False (with the reason) when the UI could not be
  // drawn.
  bool draw(GlDevice& device, glm::ivec2 size, std::string* error = nullptr);
  // Releases what the renderers hold on the GPU; call while the context still exists.
  void release_gpu();

  SceneTree& tree() { return *_tree; }
  Main& main() { return *_main; }
  VelmorGameUI& game_ui() { return *_game_ui; }
  VelmorBoardView& board() { return *_board; }
  ui::UiRoot& ui_root() { return *_ui_root; }
  SceneCovers& covers() { return *_covers; }
  SceneEndless& endless() { return *_endless; }
  // The online competition, when a game server is configured.
  SceneCompetition* competition() { return _competition.get(); }
  AudioDirector* audio_director() { return _director; }
  AtelierFileDialogs& file_dialogs() { return *_file_dialogs; }
  // How the window draws: chosen from the GL renderer on the first frame (VELMOR_RENDER_PROFILE
  // overrides it); the platform's until then.
  const RenderProfile& render_profile() const { return _profile; }
  // Draw calls of the 3D pass in the last frame (0 when its picture was kept).
  int last_3d_draw_calls() const;
  // What the 3D pass drew in the last frame (all zero when its picture was kept).
  RenderStats last_3d_stats() const;
  // The 3D view's resolution scale in use (of the window's pixels).
  float resolution_scale() const { return _profile.resolution_scale; }

  // The home menu was drawn with no cover over it (once per scene).
  Signal<> home_first_drawn;
  bool home_drawn() const { return _home_drawn; }

 private:
  Platform& _platform;
  std::unique_ptr<SceneTree> _tree;
  AtelierFileDialogs* _file_dialogs = nullptr;  // in the UI layer
  std::unique_ptr<AudioMixer> _mixer;
  std::unique_ptr<AudioDevice> _audio_device;
  // Made before the controller and dropped after it (its HTTP client serves the tree).
  std::unique_ptr<SceneCompetition> _competition;
  std::unique_ptr<Main> _owned_main;
  Main* _main = nullptr;
  VelmorBoardView* _board = nullptr;
  ui::UiRoot* _ui_root = nullptr;
  VelmorGameUI* _game_ui = nullptr;
  AudioDirector* _director = nullptr;
  std::unique_ptr<GameUiPort> _ui_port;
  std::unique_ptr<BoardViewPort> _board_port;
  std::unique_ptr<AudioDirectorPort> _audio_port;
  std::unique_ptr<SceneCovers> _covers;
  std::unique_ptr<DeviceQueries> _device_queries;
  std::unique_ptr<SceneEndless> _endless;
  std::unique_ptr<AttemptReview> _review;
  std::unique_ptr<AttemptReviewPort> _review_port;
  std::unique_ptr<BoardReplayPort> _replay_board;
  std::unique_ptr<GameUiReplayPort> _replay_ui;
  std::unique_ptr<MapNavigation> _navigation;
  std::unique_ptr<MapNavigationPort> _navigation_port;
  std::unique_ptr<Renderer3D> _renderer;
  std::unique_ptr<ScenePass> _scene_pass;
  bool _adaptive_resolution = false;
  std::unique_ptr<ResolutionGovernor> _governor;  // software profile, adaptive resolution only
  double _last_draw_seconds = -1.0;
  int _views_in_a_row = 0;  // frames in a row that drew a new 3D picture
  RenderProfile _profile = RenderProfile::platform();
  std::unique_ptr<ui::Canvas> _canvas;
  std::unique_ptr<ui::CanvasRenderer> _canvas_renderer;
  std::unique_ptr<ui::Label3DRenderer> _labels;  // the board's badges and marks
  Connection _text_input;
  bool _home_drawn = false;
  // In a web page: the page's answers for the screens, the controller and the session store.
  std::unique_ptr<PageShellDevice> _page_device;
  std::unique_ptr<PageSessionStorage> _session_storage;
};

}  // namespace velmor
