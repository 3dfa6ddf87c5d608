#include "main_game_scene.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/device_queries.h"
#include "engine/platform/page_bridge.h"
#include "engine/platform/platform.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_device.h"
#include "engine/render/renderer3d.h"
#include "engine/render/resolution_governor.h"
#include "engine/render/scene_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/label_3d_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/world_view.h"
#include "main.h"
#include "main_audio_port.h"
#include "main_board_port.h"
#include "main_covers.h"
#include "main_endless_screen.h"
#include "main_review_port.h"
#include "main_scene_competition.h"
#include "main_ui_port.h"
#include "page_board_page.h"
#include "page_session_storage.h"
#include "page_shell_device.h"
#include "presentation/atelier/atelier_file_dialogs.h"
#include "presentation/atelier/editor_tool_preview.h"
#include "presentation/audio/audio_director.h"
#include "presentation/board/velmor_board_view.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/covers/startup_intro.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/result/result_share_card.h"
#include "presentation/ui/game_ui.h"

namespace velmor {

GameScene::GameScene(Platform& platform, GameSceneOptions options)
    : _platform(platform),
      _tree(std::make_unique<SceneTree>()),
      _adaptive_resolution(options.adaptive_resolution) {
  // The file dialogs come before the controller that uses them, and go into the UI layer, over
  // the game UI, once that exists.
  auto dialogs = options.file_chooser_roads
                     ? std::make_unique<AtelierFileDialogs>(options.file_chooser_roads())
                     : std::make_unique<AtelierFileDialogs>();
  _file_dialogs = dialogs.get();
  // With a game server configured the controller is made with the competition's online roads.
  if (!options.make_main) _competition = SceneCompetition::when_configured(platform, *_tree);
  if (options.make_main) {
    _owned_main = options.make_main();
  } else if (_competition) {
    _owned_main = std::make_unique<Main>(*_file_dialogs, _competition->roads());
  } else {
    _owned_main = std::make_unique<Main>(*_file_dialogs);
  }
  _main = _owned_main.get();
  _board = _main->make_child<VelmorBoardView>();
  _ui_root = _main->make_child<ui::UiRoot>();
  _ui_root->set_name("UI");
  _game_ui = _ui_root->make_child<VelmorGameUI>();
  _game_ui->set_name("GameUI");
  if (_competition) _competition->attach(*_main, *_ui_root);
  _ui_root->add_child(std::move(dialogs));

  // The director plays on the sound card, or on a silent device where there is none.
  _mixer = std::make_unique<AudioMixer>();
  if (!options.silent) {
    std::unique_ptr<AudioDevice> card = _platform.make_audio_device();
    std::string why = "the platform has none";
    if (card && card->start(*_mixer, &why)) {
      _audio_device = std::move(card);
    } else {
      log::warning("No sound device: " + why);
    }
  }
  if (!_audio_device) {
    _audio_device = std::make_unique<NullAudioDevice>();
    _audio_device->start(*_mixer, nullptr);
  }
  // In a web page nothing may sound before the player's first gesture.
  PageBridge* page = _platform.page();
  AudioDirectorOptions audio;
  audio.web = page != nullptr;
  _director = _main->make_child<AudioDirector>(*_mixer, audio);
  _director->set_name("AudioDirector");
  _game_ui->set_audio_director(_director);

  _ui_port = std::make_unique<GameUiPort>(*_game_ui);
  _board_port = std::make_unique<BoardViewPort>(*_board);
  _audio_port = std::make_unique<AudioDirectorPort>(*_director);
  _covers = std::make_unique<SceneCovers>(*_ui_root, std::move(options.intro));
  _device_queries = std::make_unique<PlatformDeviceQueries>(_platform);
  _endless = std::make_unique<SceneEndless>(*_ui_root, *_game_ui, _director, *_device_queries);
  _review = std::make_unique<AttemptReview>();
  _replay_board = std::make_unique<BoardReplayPort>(*_board);
  _replay_ui = std::make_unique<GameUiReplayPort>(*_game_ui);
  _review->configure(_replay_board.get(), _replay_ui.get());
  _review_port = std::make_unique<AttemptReviewPort>(*_review);
  _navigation = std::make_unique<MapNavigation>();
  _navigation_port = std::make_unique<MapNavigationPort>(*_navigation);

  ShellRun run;
  run.web_build = page != nullptr;
  run.system_locale =
      options.system_locale.empty() ? _platform.preferred_locale() : options.system_locale;
  _main->set_run(run);
  Main::Services services;
  services.ui = _ui_port.get();
  services.board = _board_port.get();
  services.audio = _audio_port.get();
  services.covers = _covers.get();
  services.review = _review_port.get();
  services.gestures = _navigation_port.get();
  services.endless = _endless.get();
  services.platform = &_platform;
  if (page) {
    // The page answers what the screens, the board and the controller ask of the device.
    _game_ui->set_device_queries(*_device_queries);
    _page_device = std::make_unique<PageShellDevice>(*page);
    services.device = _page_device.get();
    _board->set_web_page(std::make_shared<PageBoardPage>(*page));
    _session_storage = std::make_unique<PageSessionStorage>(*page);
    SessionStore::use_page_storage(_session_storage.get());
    _main->atelier().editor_transfer().use_page(page);
  }
  _main->set_services(services);

  // The share card saves into the Downloads folder (else Pictures, else home) and shows the
  // folder in the desktop's file manager.
  ResultShareCard::Services share;
  share.milliseconds = [this] { return static_cast<int64_t>(_platform.now_seconds() * 1000.0); };
  share.downloads_folder = [] { return ResultShareCard::system_save_folder(); };
  share.reveal_file = [this](const std::filesystem::path& file) {
    _platform.open_folder(file.parent_path().string());
  };
  if (page) {
    // The page hands the picture to the browser as a download.
    share.platform = "web";
    share.download = [page](const std::vector<uint8_t>& bytes, const std::string& name,
                            const std::string& mime) { page->download(bytes, name, mime); };
  }
  ResultShareCard::set_services(std::move(share));

  _text_input = _ui_root->text_input_target_changed.connect(
      [this](ui::Control* field) { _platform.set_text_input(field != nullptr); });
}

GameScene::~GameScene() {
  // The sound card stops reading the mixer first; then the scene goes before the services its
  // nodes call into.
  if (_audio_device) _audio_device->stop();
  if (_session_storage) SessionStore::use_page_storage(nullptr);
  _text_input.disconnect();
  _tree.reset();
  _owned_main.reset();
  _covers.reset();
}

void GameScene::start() {
  if (_owned_main) _tree->root()->add_child(std::move(_owned_main));
}

bool GameScene::draw(GlDevice& device, glm::ivec2 size, std::string* error) {
  if (!_renderer) {
    _renderer = std::make_unique<Renderer3D>(device);
    if (_page_device) {
      _profile =
          RenderProfile::for_web_page(device.renderer_name(), _page_device->page_touch_viewport(),
                                      _page_device->page_render_scale());
    } else {
      _profile = RenderProfile::for_renderer(device.renderer_name());
    }
    RenderProfile::set_current(_profile);
    _renderer->set_msaa_samples(_profile.msaa_samples);
    _renderer->set_shadow_atlas_size(_profile.shadow_atlas_size);
    _renderer->set_shadows_around_still_casters(_profile.shadows_around_still);
    _renderer->set_keep_still_layer(_profile.keep_still_layer);
    // The board's merged geometry lives on the GPU alone once drawn.
    _renderer->set_release_drawn_only_meshes(true);
    _scene_pass = std::make_unique<ScenePass>();
    if (_adaptive_resolution && _profile.software()) {
      _governor = std::make_unique<ResolutionGovernor>(_profile.resolution_scale);
      _profile.resolution_scale = _governor->scale();
    }
    _canvas = std::make_unique<ui::Canvas>();
    _canvas_renderer = std::make_unique<ui::CanvasRenderer>();
    _labels = std::make_unique<ui::Label3DRenderer>();
  }
  _ui_root->set_window_size(ui::Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
  // Tip thumbnails draw into targets of their own, before the window's picture.
  if (TipAsset::draw_pending(*_renderer, _ui_root->content_scale()) > 0) {
    device.bind_target(nullptr);
  }
  // So does the atelier's turning piece.
  if (EditorToolPreview::draw_live(*_renderer, _ui_root->content_scale()) > 0) {
    device.bind_target(nullptr);
  }
  // Share posters waiting for a frame are drawn off-screen now too, and so are the live 3D
  // views inside the screens (the endless board), which the canvas then shows in place.
  share_poster::serve_captures(device);
  if (ui::WorldView::render_visible(*_ui_root, device, *_renderer, *_labels,
                                    _ui_root->content_scale()) > 0) {
    device.bind_target(nullptr);
  }
  _board->cameras().set_viewport_size(glm::vec2(size));
  if (_governor) {
    // From this frame's start to the last one's is what the last frame cost (its present waited
    // for the frame before it to be drawn). Only a run of frames that each drew a new 3D picture
    // says what the 3D view costs; a kept picture costs next to nothing.
    const double now = _platform.now_seconds();
    if (_views_in_a_row >= 2 && _last_draw_seconds >= 0.0) {
      _governor->frame_measured(now - _last_draw_seconds);
      _profile.resolution_scale = _governor->scale();
    }
    _last_draw_seconds = now;
  }
  Camera3D* camera = _board->state().camera.get();
  bool drew_board = _board->is_visible_in_tree() &&
                    _scene_pass->draw(
                        device, *_renderer, _profile, size,
                        [&](GlRenderTarget* target) {
                          return _renderer->render(_board, camera, nullptr, target);
                        },
                        [&](glm::ivec2 view) { _labels->render(device, _board, *camera, view); });
  if (!drew_board) {
    device.clear(PreparationCover::BACKGROUND);
  }
  const bool new_view = drew_board && _renderer->stats().draw_calls > 0;
  _views_in_a_row = new_view ? _views_in_a_row + 1 : 0;
  _ui_root->render(*_canvas);
  std::string why;
  if (!_canvas_renderer->draw(device, *_canvas, _ui_root->content_scale(), ui::Vec2(0.0f), &why)) {
    if (error) *error = why;
    return false;
  }
  if (!_home_drawn && _game_ui->screen == "menu" && _covers->open_count() == 0 &&
      !_ui_root->find_child("StartupIntro")) {
    _home_drawn = true;
    home_first_drawn.emit();
  }
  return true;
}

int GameScene::last_3d_draw_calls() const { return _renderer ? _renderer->stats().draw_calls : 0; }

RenderStats GameScene::last_3d_stats() const {
  return _renderer ? _renderer->stats() : RenderStats{};
}

void GameScene::release_gpu() {
  if (_canvas_renderer) _canvas_renderer->release();
  if (_labels) _labels->release();
  if (_scene_pass) _scene_pass->release(_renderer.get());
  _renderer.reset();
}

}  // namespace velmor
