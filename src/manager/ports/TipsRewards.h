#pragma once
// The reward flight's default view of the heads-up display and the reward icons. Without a
// heads-up display there are no targets, so flights end at once; the icon rule of the copy
// rewards (`CopyRewardData.getRewardIconUrl`) is fixed and lives here.
#include <string>

#include "core/DefaultUse.h"
#include "core/Value.h"
#include "manager/TipsMgr.h"

namespace manager {

// "coin.png", "diamond.png", "power.png", "solution.png" (sprite frames) for money,
// diamonds, stamina and holy water; "image/icon/item/<icon>.png" for an item and
// "image/icon/totem/<avatar>.png" for a totem when their rows exist; "" otherwise.
std::string rewardIconUrl(const core::Value& reward);

class NoHudTipsRewards final : public TipsRewardPort {
 public:
  engine::NodePtr getIconView(const std::string&) override { GC_DEFAULT(); return nullptr; }
  engine::NodePtr bagButton() override { GC_DEFAULT(); return nullptr; }
  std::string getRewardIconUrl(const core::Value& reward) override { GC_DEFAULT(); return rewardIconUrl(reward); }
};

}  // namespace manager
