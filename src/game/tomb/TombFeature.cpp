// The tomb: its model with the requests and replies, the tomb windows, the tomb panels
// the line-up reads for a player target, and the campaign's daily refresh of its record.
#include <memory>

#include "game/FeatureContext.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/session/ReplyTable.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// After the campaign (120); before the arena (170), which wraps the panels it serves.
extern const int tombFeatureRank = 125;

namespace {

// The tomb's panels; the others go to the provider before (the arena's wrap these).
class TombPanels final : public formation_ports::PanelsPort {
 public:
  explicit TombPanels(formation_ports::PanelsPort* before) : before_(before) {}
  const trans::SUserSingleArenaPanel* arenaPanel(std::uint32_t targetId) const override {
    return before_ ? before_->arenaPanel(targetId) : nullptr;
  }
  const trans::SUserTombPanel* tombPanel(std::uint32_t targetId) const override {
    return tombData().getPanel(targetId);
  }
  const trans::SUserTombPanel* harryPanel() const override { return before_ ? before_->harryPanel() : nullptr; }
  std::vector<std::uint32_t> filterList(std::uint32_t type, std::uint32_t attr,
                                        std::vector<std::uint32_t> guids) const override {
    return before_ ? before_->filterList(type, attr, std::move(guids)) : guids;
  }

 private:
  formation_ports::PanelsPort* before_;
};

// The campaign's daily refresh.
class CampaignTomb final : public copy_ports::CopyTombPort {
 public:
  void refreshData() override { tombData().refreshData(); }
};

}  // namespace

void registerTombFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("tomb", {
      {"PQTombPlayerReset", {"PRTombPlayerReset"}, {"kErrTombPlayerData", "kErrCoinLack"}},
      {"PQTombRewardGet",
       {"PRTombRewardGet"},
       {"kErrTombRewardNotGet", "kErrTombRewardDataNoExitLevel", "kErrTombRewardDataNoExit"}},
      {"PQTombReset", {"PRTombReset"}, {"kErrTombNotOpen"}},
      {"PQTombInfo", {"PRTombInfo"}, {"kErrTombNotOpen"}},
      {"PQTombTargetList", {"PRTombTargetList"}, {"kErrTombNotOpen"}},
      {"PQUserTombPanel",
       {"PRUserTombPanel"},
       {"kErrTombPlayerData"},
       false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQUserTombPanel>();
         const auto* r = m.as<trans::PRUserTombPanel>();
         return q && r && q->target_id == r->target_id;
       }},
  });
  // The entry waits for its fight, the sweep window for its rewards.
  describeWaited("tomb", {
      {"PQTombFight", {"PRCommonFightInfo"}, {"kErrTombPlayerData", "kErrTombNotOpen", "kErrCoinLack"}},
      {"PQTombMopUp", {"PRTombMopUp"}, {"kErrTombNotOpen", "kErrTombPlayerData", "kErrCoinLack"}},
  });
  auto& root = ctx.root();
  ctx.emplace<TombData>(ctx.replies());
  root.provide<copy_ports::CopyTombPort>(std::make_unique<CampaignTomb>());
  root.provideOver<formation_ports::PanelsPort>([](auto* before) { return std::make_unique<TombPanels>(before); });
  if (root.find<ui::UIClassRegistry>()) registerTombWindows();
}

}  // namespace game
