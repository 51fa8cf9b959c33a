// The world tree: its model with the "tree" commands and replies, the tree node of the
// copy window's material tab, the loot window and the reward and rule windows; it serves
// the line-up's looting panel and protect filter.
#include <iterator>

#include "core/DefaultUse.h"
#include "game/FeatureContext.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/InductEntry.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/TreeWindows.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

// After the arena (170), whose rank replies and rank it reads.
extern const int treeFeatureRank = 178;

namespace {

struct TreeWindowsHolder {
  TreeWindowsHolder() { tree::registerTreeWindows(); }
};

// The looting camp's panel and the protect filter; arena and tomb panels stay with the
// provider before.
class TreePanels final : public formation_ports::PanelsPort {
 public:
  explicit TreePanels(formation_ports::PanelsPort* before) : before_(before) {}
  const trans::SUserSingleArenaPanel* arenaPanel(std::uint32_t targetId) const override {
    return before_ ? before_->arenaPanel(targetId) : nullptr;
  }
  const trans::SUserTombPanel* tombPanel(std::uint32_t targetId) const override {
    return before_ ? before_->tombPanel(targetId) : nullptr;
  }
  const trans::SUserTombPanel* harryPanel() const override {
    const auto& f = resFightData().curHarryFormate;
    return f ? &f->data : nullptr;
  }
  std::vector<std::uint32_t> filterList(std::uint32_t type, std::uint32_t attr,
                                        std::vector<std::uint32_t> guids) const override {
    return resFightData().filterList(type, attr, std::move(guids));
  }

 private:
  formation_ports::PanelsPort* before_;
};

// The campaign map's material tab shows the tree's material view.
class TreeMaterialTab final : public copy_ports::CopyMaterialPort {
 public:
  engine::NodePtr open(const engine::NodePtr& layer) override {
    GC_KEEP(CopyMaterialPort::open(layer));
    auto node = tree::openMaterialTab(layer);
    *shown = node;
    return node;
  }
  void close(engine::NodePtr& view) override {
    auto node = std::dynamic_pointer_cast<tree::view::ResCollectUI>(view);
    GC_KEEP(CopyMaterialPort::close(view));
    tree::closeMaterialTab(node);
  }
  // The material view the map shows now (the tutorial presses its first point).
  std::shared_ptr<std::weak_ptr<tree::view::ResCollectUI>> shown =
      std::make_shared<std::weak_ptr<tree::view::ResCollectUI>>();
};

void registerTreeInduct(const TreeMaterialTab& tab) {
  guide::inductCalls().addCall("scene", "mainUI.resCollectUI.material_points_1", "onTouchBegin",
                               [shown = tab.shown](const guide::InductCalls::Args&) {
                                 auto view = shown->lock();
                                 if (!view || !view->getParent()) return;
                                 if (auto* point = view->materialPoint("material_points_1")) point->onTouchBegin();
                               });
}

}  // namespace

void registerTreeFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  // The replies that name a tree answer only the request of that tree.
  const auto sameTarget = [](auto q, auto r) {
    return [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
      const auto* a = asked.as<decltype(q)>();
      const auto* b = m.as<decltype(r)>();
      return a && b && a->target_id == b->target_id;
    };
  };
  // An operated event, a protection stopped and a log deleted have no reply of their own.
  describePlain("tree", {
      {"PQTreePanel", {"PRTreePanel"}, {"kErrTreeNotInit", "kErrTreeNoData"}, false,
       sameTarget(trans::PQTreePanel{}, trans::PRTreePanel{})},
      {"PQTreeInfo", {"PRTreeInfo"}, {"kErrTreeNotInit"}},
      {"PQTreeSimple", {"PRTreeSimple"}, {"kErrTreeNotInit"}},
      {"PQTreeEventOperate", {}, {"kErrTreeNoEvent"}},
      {"PQTreeBless", {"PRTreeBless"}, {"kErrTreeBlessCD", "kErrTreeBlessTime", "kErrTreeBlessType", "kErrTreeBeBlessTime"},
       false, sameTarget(trans::PQTreeBless{}, trans::PRTreeBless{})},
      {"PQTreeHarry",
       {"PRTreeHarry"},
       {"kErrTreeAlreadyHarried", "kErrTreeDiffHarryTarget", "kErrTreeHarryCD", "kErrTreeHarryTime", "kErrTreeHarryWin",
        "kErrTreeMaxVictimTimes", "kErrTreeNoDefence", "kErrTreeNoTarget", "kErrTreeHarryWrongRank",
        "kErrTreeHarryProtect"},
       false, sameTarget(trans::PQTreeHarry{}, trans::PRTreeHarry{})},
      {"PQTreeAddHarryTime", {"PRTreeAddHarryTime"}, {"kErrTreeBuyHarryLimit", "kErrTreeStaticData", "kErrCoinLack"}},
      {"PQTreeInviteProtect", {"PRTreeInviteProtect"}, {"kErrTreeProtectMax", "kErrTreeQuickProtect", "kErrTreeNoTarget"},
       false, sameTarget(trans::PQTreeInviteProtect{}, trans::PRTreeInviteProtect{})},
      {"PQTreeProtect",
       {"PRTreeProtect"},
       {"kErrTreeNotInvited", "kErrTreeDefenceMax", "kErrTreeProtectMax", "kErrTreeMaxFormation",
        "kErrTreeWrongFormation"},
       false, sameTarget(trans::PQTreeProtect{}, trans::PRTreeProtect{})},
      {"PQTreeCancelProtect", {}, {"kErrTreeNoTarget"}},
      {"PQTreeDelLog", {}, {"kErrTreeWrongParams"}},
  });
  // A looting's preparation and camp, a protector's line-up: each holds its overlay.
  static constexpr const char* campKeys[] = {"kErrTreeNotInit",   "kErrTreeAlreadyHarried", "kErrTreeDiffHarryTarget",
                             "kErrTreeHarryCD",   "kErrTreeHarryTime",      "kErrTreeNoData",
                             "kErrTreeNoDefence", "kErrTreeWrongParams",    "kErrTreeWrongFormation",
                             "kErrTreeNoTarget",  "kErrTreeHarryWrongRank", "kErrTreeHarryProtect"};
  describeWaited("tree", {
      {"PQTreeHarryPrepare", {"PRTreeHarryPrepare"}, {std::begin(campKeys), std::end(campKeys)}},
      {"PQUserTreePanel", {"PRUserTreePanel"}, {std::begin(campKeys), std::end(campKeys)}},
      {"PQUserTreeFrdPanel", {"PRUserTreeFrdPanel"}, {std::begin(campKeys), std::end(campKeys)}},
  });
  describeUnrefused("tree", {
      {"PQTreeProtectList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeDefenceList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeEventList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeProduceList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeLogList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeHarriedList", "a list of the player's own tree: answered whatever the state"},
      {"PQTreeTimes", "the counts of a list of players: answered whatever the state"},
  });
  auto& root = ctx.root();
  ctx.emplace<ResFightData>(ctx.replies());
  root.provideOver<formation_ports::PanelsPort>(
      [](auto* before) { return std::make_unique<TreePanels>(before); });
  if (root.find<ui::UIClassRegistry>()) {
    ctx.emplace<TreeWindowsHolder>();
    auto tab = std::make_unique<TreeMaterialTab>();
    registerTreeInduct(*tab);
    root.provide<copy_ports::CopyMaterialPort>(std::move(tab));
    resFightData().openLootWindow = [](int page) { tree::openLootWindow(page); };
  }
}

}  // namespace game
