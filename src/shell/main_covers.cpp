/*
 * Puts covers into the host as its last children and hands out integer ids for them. Opening goes
 * through add, which records a node reference under a new id; steps and closing look that id up
 * again, so an id no longer in the map is ignored. The intro takes another path: it gets no id and
 * reports its end through the caller's callback.
 */
#include "main_covers.h"

#include "engine/ui/control.h"
#include "presentation/covers/preparation_cover.h"
#include "presentation/covers/startup_intro.h"
#include "presentation/covers/web_map_loading.h"
#include "presentation/ui/overlay_layer.h"

namespace velmor {

SceneCovers::SceneCovers(ui::Control& host, IntroFactory intro)
    : _host(host), _intro(intro ? std::move(intro) : IntroFactory(&StartupIntro::make_packaged)) {}

SceneCovers::~SceneCovers() {
  _intro_connections.clear();
  for (auto& [id, ref] : _open) {
    if (ui::Control* c = ref.get()) c->queue_free();
  }
}

bool SceneCovers::open_startup_intro(std::function<void()> finished) {
  std::unique_ptr<StartupIntro> intro = _intro();
  // Without an intro the callback is never connected, so on false the caller has to go on by
  // itself.
  if (!intro) return false;
  _intro_connections.push_back(intro->finished.connect([finished] {
    if (finished) finished();
  }));
  intro->add_to_group(OverlayLayer::COVER_GROUP);
  _host.add_child(std::move(intro));
  return true;
}

int SceneCovers::add(std::unique_ptr<ui::Control> cover) {
  // Over every other layer of the UI, whenever that layer opened.
  cover->add_to_group(OverlayLayer::COVER_GROUP);
  ui::Control* made = _host.add_child(std::move(cover));
  // The host owns the cover, the map just refers to it. Ids start at 1 and are not reused: after
  // cover 1 closes, the next is 2.
  _open[++_last] = NodeRef<ui::Control>(made);
  return _last;
}

void SceneCovers::close(int cover) {
  auto it = _open.find(cover);
  if (it == _open.end()) return;
  if (ui::Control* c = it->second.get()) {
    // queue_free only queues the removal, so the cover is hidden at once.
    c->hide();
    c->queue_free();
  }
  _open.erase(it);
}

int SceneCovers::open_preparation_cover() { return add(std::make_unique<PreparationCover>()); }

void SceneCovers::set_preparation_step(int cover, const std::string& caption, int completed,
                                       int total) {
  if (PreparationCover* c = preparation(cover)) c->set_step(caption, completed, total);
}

void SceneCovers::close_preparation_cover(int cover) { close(cover); }

int SceneCovers::open_web_map_loading(int tip_index) {
  auto cover = std::make_unique<WebMapLoading>();
  cover->tip_index = tip_index;
  return add(std::move(cover));
}

void SceneCovers::close_web_map_loading(int cover) { close(cover); }

PreparationCover* SceneCovers::preparation(int cover) const {
  auto it = _open.find(cover);
  // Both kinds of cover share one id range; the cast gives null for an id of the other kind.
  return it == _open.end() ? nullptr : dynamic_cast<PreparationCover*>(it->second.get());
}

WebMapLoading* SceneCovers::web_loading(int cover) const {
  auto it = _open.find(cover);
  return it == _open.end() ? nullptr : dynamic_cast<WebMapLoading*>(it->second.get());
}

}  // namespace velmor
