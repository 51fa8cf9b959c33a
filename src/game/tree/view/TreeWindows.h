#pragma once
// The tree's windows and the material tab's node, as the copy window and the model reach
// them.
#include <memory>

#include "platform/engine/Node.h"

namespace game::tree {

namespace view {
class ResCollectUI;
}

// Registers "ResLootUI", "ResRewardAndRuleUI" and "ResRuleUI".
void registerTreeWindows();
// "ui show" of the loot window with the special mask, then its tab.
void openLootWindow(int page);
// The reward window's tab, when it is open.
void openRewardPage(int tab);

// The copy window's material tab: asks the tree and the looted list, builds the node,
// adds it to the layer centred on the visible screen and returns it.
std::shared_ptr<view::ResCollectUI> openMaterialTab(const engine::NodePtr& layer);
// Leaving the tab: the node closes and goes, and the model's request cache is cleared.
void closeMaterialTab(std::shared_ptr<view::ResCollectUI>& node);

}  // namespace game::tree
