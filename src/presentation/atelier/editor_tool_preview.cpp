/*
 * Renders the selected palette piece into a texture that the control then paints. The constructor
 * builds a private world and enters the control in a shared list; show_tool swaps the model under
 * the pivot, process turns the pivot and requests another render, and draw_live walks the list and
 * lets draw_view copy the rendered image into _picture. draw paints whatever was copied last, so
 * draw_live has to run before the canvas for a change to appear in the same frame.
 */
#include "presentation/atelier/editor_tool_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "domain/biome_profiles.h"
#include "domain/city_kit.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/model_scene.h"
#include "engine/render/renderer3d.h"
#include "engine/render/resource_cache.h"
#include "engine/ui/canvas.h"
#include "presentation/atelier/editor_vocabulary.h"
#include "presentation/menu/phase_tip_asset.h"
#include "presentation/menu/phase_tip_reader.h"

namespace velmor {
namespace {

// The entries do not own their previews: a destroyed preview leaves a null reference behind, which
// the constructor and draw_live erase before they use the list.
std::vector<NodeRef<EditorToolPreview>>& live_previews() {
  static std::vector<NodeRef<EditorToolPreview>> previews;
  return previews;
}

}  // namespace

EditorToolPreview::EditorToolPreview(bool continuous)
    : ui::Control("EditorToolPreview"),
      _view(std::make_unique<RenderView>(VIEW_SIZE)),
      _continuous(continuous) {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  _view->update = RenderView::Update::ONCE;
  _view->keep_image = true;

  auto world = std::make_unique<Node>("ToolPreviewWorld");
  auto environment = std::make_shared<Environment>();
  environment->background = BackgroundMode::COLOR;
  environment->background_color = BACKGROUND;
  environment->ambient_color = AMBIENT;
  environment->ambient_energy = AMBIENT_ENERGY;
  _view->environment = environment;
  auto* key = world->make_child<DirectionalLight3D>("KeyLight");
  key->set_rotation_degrees(glm::vec3(-42, -28, 0));
  key->energy = 1.2f;
  auto* fill = world->make_child<DirectionalLight3D>("FillLight");
  fill->set_rotation_degrees(glm::vec3(-18, 150, 0));
  fill->color = Color::from_rgb24(0x90C9CC);
  fill->energy = 0.55f;
  auto* camera = world->make_child<Camera3D>("Camera");
  camera->set_perspective(36, 0.05f, 50.0f);
  camera->look_at_from_position(glm::vec3(2.6f, 2.0f, 3.2f), glm::vec3(0.0f), glm::vec3(0, 1, 0));
  camera->make_current();
  _view->camera = camera;
  _pivot = world->make_child<Node3D>(PIVOT_NAME);
  // The view takes ownership of the world here, so _pivot and the camera are plain pointers that
  // last only as long as the view keeps this world.
  _view->set_world(std::move(world));

  auto& live = live_previews();
  std::erase_if(live, [](const NodeRef<EditorToolPreview>& ref) { return !ref; });
  live.emplace_back(this);
}

EditorToolPreview::~EditorToolPreview() = default;

// A "city:" id carries its path inside the pack after the five-character prefix; other ids that
// are not biome pieces get theirs from the vocabulary.
std::string EditorToolPreview::model_path(const std::string& tool_id) {
  if (tool_id.empty()) return {};
  if (std::string biome = BiomeProfiles::asset_path(tool_id); !biome.empty()) return biome;
  std::string relative = tool_id.rfind("city:", 0) == 0 ? tool_id.substr(5)
                                                        : EditorVocabulary::editor_preview(tool_id);
  return std::string(EditorVocabulary::EDITOR_PACK) + relative;
}

bool EditorToolPreview::show_tool(const std::string& tool_id) {
  // _tool is stored before loading, so asking again for a piece that failed returns false here
  // without another load or warning.
  if (tool_id == _tool) return _model != nullptr;
  _tool = tool_id;
  _pivot->free_children();
  // free_children has just destroyed the old model; the pointer is cleared now because the failure
  // path below returns without setting it.
  _model = nullptr;
  _view->request_render();
  _view->update = RenderView::Update::ONCE;
  queue_redraw();
  const std::string path = model_path(tool_id);
  auto& cache = ResourceCache::shared();
  std::shared_ptr<ModelScene> scene =
      path.empty() || !cache.exists(path) ? nullptr : cache.load_scene(path);
  std::unique_ptr<Node3D> model = scene ? scene->instantiate("Model") : nullptr;
  if (!model) {
    log::warning("Editor preview model not found: " + path);
    return false;
  }
  if (std::string material = PhaseTipReader::material_for(path); !material.empty())
    TipAsset::apply_city_material(*model, TipAsset::city_material(material));
  TipAsset::Framing f = TipAsset::framing(*model);
  if (f.found) {
    glm::vec3 size = f.bounds.size;
    // The largest side becomes FRAME_SIZE: a 4 x 2 x 3 model gets factor 1.28 / 4 = 0.32. The
    // 0.001 floor prevents a division by zero for a model without extent.
    float factor = FRAME_SIZE / std::max(0.001f, std::max({size.x, size.y, size.z}));
    model->set_scale(model->scale() * factor);
    // Scaling moves the centre as well, so the scaled centre is subtracted to put the piece on the
    // pivot's axis; otherwise it would swing around while turning.
    model->set_position(model->position() * factor - f.bounds.center() * factor);
  }
  _model = _pivot->add_child(std::move(model));
  return true;
}

void EditorToolPreview::process(double delta) {
  if (!_continuous || !is_visible_in_tree()) return;
  _pivot->rotate_y(TURN_SPEED * static_cast<float>(delta));
  _view->request_render();
}

bool EditorToolPreview::draw_view(Renderer3D& renderer, float scale) {
  // At scale 2 a control of 110 x 90 units renders 220 x 180 pixels. Before layout gives it a size
  // of at least one pixel, VIEW_SIZE is used.
  glm::vec2 shown = size() * std::max(scale, 0.01f);
  glm::ivec2 out = shown.x >= 1 && shown.y >= 1
                       ? glm::ivec2(std::lround(shown.x), std::lround(shown.y))
                       : VIEW_SIZE;
  _view->set_size(out);
  if (!renderer.render_view(*_view) || _view->image().empty()) return false;
  _view->mark_rendered();
  const Image& image = _view->image();
  // The texture is reused until the image size changes. The copy below takes its length from the
  // texture, so both must have the same dimensions.
  if (!_picture || _picture->width != image.width() || _picture->height != image.height()) {
    _picture = std::make_shared<ui::Texture>(image.width(), image.height());
    _picture->source = "editor tool preview";
  }
  std::memcpy(_picture->pixels.data(), image.data(), _picture->pixels.size());
  ++_picture->version;
  queue_redraw();
  return true;
}

int EditorToolPreview::draw_live(Renderer3D& renderer, float scale) {
  auto& live = live_previews();
  std::erase_if(live, [](const NodeRef<EditorToolPreview>& ref) { return !ref; });
  int drawn = 0;
  for (const NodeRef<EditorToolPreview>& ref : live) {
    EditorToolPreview* preview = ref.get();
    // A preview outside a UI tree or hidden is skipped and keeps its pending render for when it is
    // shown.
    if (preview && preview->ui_root() && preview->is_visible_in_tree() &&
        preview->_view->needs_render() && preview->draw_view(renderer, scale)) {
      ++drawn;
    }
  }
  return drawn;
}

void EditorToolPreview::draw(ui::Canvas& canvas) {
  ui::Rect2 area = global_rect();
  if (_picture) {
    canvas.draw_texture_rect(_picture, area);
  } else {
    canvas.draw_rect(area, BACKGROUND);
  }
}

}  // namespace velmor
