/*
 * Entry points through which other code registers, opens and closes the tree's windows and its
 * material tab. Windows are shown by command and then fetched from PopMgr by name, while the
 * material tab is a plain node whose pointer the caller keeps.
 */
#include "game/tree/view/TreeWindows.h"

#include "core/Command.h"
#include "core/Services.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/ResLootUI.h"
#include "game/tree/view/ResRewardUI.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"

namespace game::tree {

void registerTreeWindows() {
  view::registerLootWindow();
  view::registerRewardWindows();
}

namespace {
template <class W>
std::shared_ptr<W> openWindow(const char* name) {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  // Null when there is no PopMgr, no such window, or a window of another type; callers then skip
  // the page change.
  return pop ? std::dynamic_pointer_cast<W>(pop->getWindow(name)) : nullptr;
}
}  // namespace

void openLootWindow(int page) {
  // The show command must come first, as the lookup below finds the window by name.
  core::command().run("ui show",
                      {std::string(view::ResLootUI::kName), std::int64_t{manager::SPECIAL}});
  if (auto w = openWindow<view::ResLootUI>(view::ResLootUI::kName)) w->setPage(page);
}

void openRewardPage(int tab) {
  if (auto w = openWindow<view::ResRewardAndRuleUI>(view::ResRewardAndRuleUI::kName))
    w->setPage(tab);
}

std::shared_ptr<view::ResCollectUI> openMaterialTab(const engine::NodePtr& layer) {
  core::command().run("tree info", {});
  core::command().run("tree harrylist", {});
  auto node = view::ResCollectUI::create();
  // Without a layer the node is still returned, but with no parent or position.
  if (layer) {
    const auto size = engine::director().getVisibleSize();
    const auto origin = engine::director().getVisibleOrigin();
    node->setPosition({origin.x + (size.width - view::ResCollectUI::kWidth) / 2,
                       origin.y + (size.height - view::ResCollectUI::kHeight) / 2});
    layer->addChild(node);
  }
  return node;
}

void closeMaterialTab(std::shared_ptr<view::ResCollectUI>& node) {
  if (node) {
    // onClose runs while the node is still attached. The reset clears the caller's own pointer, so
    // a second call only clears the model.
    node->onClose();
    node->removeFromParent();
    node.reset();
  }
  resFightData().clear();
}

}  // namespace game::tree
