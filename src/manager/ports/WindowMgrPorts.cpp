/*
 * Forwards the window manager's calls to the scene, popup, sound and resource managers. The scene,
 * sound and pool managers are looked up on every call, so one loaded later is used from the next
 * call on, and each has a fallback until then. The popup calls go straight to popMgr().
 */
#include "manager/ports/WindowMgrPorts.h"

#include <algorithm>

#include "core/DefaultUse.h"
#include "core/Services.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"

namespace manager {

namespace {
// A missing services root also gives null, so callers need one check for both cases.
template <class T>
T* loaded() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<T>() : nullptr;
}
}  // namespace

engine::NodePtr SceneMgrLayers::getLayer(int index) {
  SceneMgr* s = loaded<SceneMgr>();
  return s ? s->getLayer(index) : nullptr;
}

void SceneMgrLayers::leaveCommon() {
  // Counted with or without a scene manager.
  ++leaveCommonCalls;
  if (SceneMgr* s = loaded<SceneMgr>()) s->leaveCommon();
}

void PopMgrSceneWindows::setWinLayer(engine::NodePtr layer) {
  popMgr().setWinLayer(std::move(layer));
}
void PopMgrSceneWindows::setUpLayer(engine::NodePtr layer) {
  popMgr().setUpLayer(std::move(layer));
}
void PopMgrSceneWindows::removeAllWindow() {
  popMgr().removeAllWindow();
}

void EngineWindowSound::playEffect(const std::string& path) {
  if (SoundMgr* s = loaded<SoundMgr>()) {
    s->playEffect(path);
    return;
  }
  if (engine::Director* d = engine::Director::current()) d->getAudioEngine().playEffect(path);
}

void RecordingWindowPool::addPlistPool(const std::string& owner, const std::string& sheet,
                                       const std::string& image, bool scene) {
  if (LoadMgr* l = loaded<LoadMgr>()) {
    l->addPlistPool(sheet, image, scene ? LoadMgr::SCENE : LoadMgr::WINDOW, owner);
    return;
  }
  auto& list = pools_[owner];
  Sheet s{sheet, image, scene};
  // An equal sheet, image and scene flag is kept once per owner.
  if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(std::move(s));
}

void RecordingWindowPool::releaseWindow(const std::string& owner) {
  // Dropping the oldest first caps the list: with 64 names held, the next release removes the
  // first and stays at 64.
  if (released.size() >= kKeptReleases) released.erase(released.begin());
  released.push_back(owner);
  if (LoadMgr* l = loaded<LoadMgr>()) {
    l->releaseWindow(owner);
    return;
  }
  auto it = pools_.find(owner);
  if (it == pools_.end()) return;
  auto& list = it->second;
  // Scene sheets outlive the window; an owner left with none is erased, so sheetsOf gives null for
  // it instead of an empty list.
  std::erase_if(list, [](const Sheet& s) { return !s.scene; });
  if (list.empty()) pools_.erase(it);
}

const std::vector<RecordingWindowPool::Sheet>* RecordingWindowPool::sheetsOf(
    std::string_view owner) const {
  auto it = pools_.find(owner);
  return it == pools_.end() ? nullptr : &it->second;
}

std::shared_ptr<ui::RoleTopBar> NoHudTopBar::getRoleTop() {
  GC_DEFAULT();
  return nullptr;
}

}  // namespace manager
