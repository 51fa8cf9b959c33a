/*
 * Builds the loading backdrop and keeps its one instance in PreLoadMgr. The first getInstance
 * makes the node and calls build, which draws a look, hangs picture, armatures and mask under the
 * node and centres it; dispose takes it off the scene and clears the manager's pointer.
 */
#include "preload/PreLoadBg.h"

#include "core/RandomSource.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUtils.h"

namespace preload {

std::shared_ptr<PreLoadBg> PreLoadBg::getInstance(bool noCreate) {
  auto& mgr = preLoadMgr();
  if (!mgr.bg && !noCreate) {
    // build hands shared_from_this() to its helpers, so a shared pointer must own the node before
    // it runs; the constructor could not do this work.
    mgr.bg = engine::makeNode<PreLoadBg>();
    mgr.bg->build();
  }
  return mgr.bg;
}

void PreLoadBg::build() {
  core::Services& root = core::Services::current();
  auto* random = root.find<core::RandomSource>();
  // A draw of 0.5 or more gives look 2; without a random source it is look 1.
  look_ = random && random->uniform() >= 0.5 ? 2 : 1;
  auto& utils = preLoadUtils();
  const std::string folder = kImageFolder;
  if (look_ == 1) {
    PreLoadUtils::getSprite(folder + "bg_loading_niutou.jpg", shared_from_this());
    utils.getArmature(kArmatureFolder, "niutou", kOwner, shared_from_this(), 0, 0, {}, 1);
  } else {
    PreLoadUtils::getSprite(folder + "bg_loading.jpg", shared_from_this());
    utils.getArmature(kArmatureFolder, "xmjz-tx-01", kOwner, shared_from_this(), 0, 0, {}, 1);
    utils.getArmature(kArmatureFolder, "xmjz-tx-02", kOwner, shared_from_this(), 0, 0, {}, 2);
  }
  const engine::Size visible = engine::director().getVisibleSize();
  // Child positions count from the node, which stands at the middle of the visible area: on 960 x
  // 640 the mask starts at (-480, -320).
  mask_ = PreLoadUtils::getLayerColor(engine::Color4B{0, 0, 0, 128}, visible.width, visible.height,
                                      shared_from_this(), -visible.width / 2, -visible.height / 2, 5);
  const engine::Vec2 origin = engine::director().getVisibleOrigin();
  setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  changeLoading(true);
}

void PreLoadBg::changeLoading(bool loading) {
  if (mask_) mask_->setVisible(!loading);
}

void PreLoadBg::dispose() {
  auto self = shared_from_this();  // alive until the end of the call
  removeFromParent();
  preLoadUtils().removeArmatureInfo(kOwner);
  auto& mgr = preLoadMgr();
  if (mgr.bg.get() == this) mgr.bg.reset();
}

}  // namespace preload
