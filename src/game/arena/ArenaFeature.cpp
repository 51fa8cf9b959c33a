// The single arena: its model with the request commands and replies, the arena window
// and its ranking, record and result windows; it serves the city's arena flags and
// building marks, the sources window's counts and the line-up's opponent panels.
#include "game/FeatureContext.h"
#include "game/arena/ArenaData.h"
#include "game/arena/view/ArenaUI.h"
#include "game/arena/view/ArenaViews.h"
#include "game/city/ports/CityPorts.h"
#include "game/fight/view/FightBackground.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

// After the line-ups (110), the city (130) and the shop (160) whose ports it serves.
extern const int arenaFeatureRank = 170;

static_assert(ArenaData::FIGHT_MAP == fight::view::FightBackground::kFightMap, "the fight backdrop falls back to the arena map");

namespace {

struct ArenaWindows {
  ArenaWindows() {
    registerArenaWindows();
    registerArenaSmallWindows();
  }
};

class CityArena final : public city::ports::CityArenaPort {
 public:
  bool isCdTime() const override { return arenaData().isCdTime; }
  void setCdTime(bool on) override { arenaData().isCdTime = on; }
  bool isArenaServerRand() const override { return arenaData().isArenaServerRand; }
  void setArenaServerRand(bool on) override { arenaData().isArenaServerRand = on; }
  void sendCdTime() override { arenaData().sendCdTime(); }
  void loadRank() override { arenaData().loadRank(); }
  void reShow(const std::string& sceneName) override { ArenaUI::reShow(sceneName); }
};

// The arena's marks on its building; the rest goes to the provider before.
class ArenaBuildingMarks final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool arenaRedPoint() const override { return arenaData().isRedPoint(); }
  std::int64_t arenaCdTime() const override { return arenaData().getCdTime(); }
};

// Real opponents' panels for the line-up; tomb and tree panels stay with the provider before.
class ArenaPanels final : public formation_ports::PanelsPort {
 public:
  explicit ArenaPanels(formation_ports::PanelsPort* before) : before_(before) {}
  const trans::SUserSingleArenaPanel* arenaPanel(std::uint32_t targetId) const override {
    const auto& panels = arenaData().UserPanels;
    auto it = panels.find(targetId);
    return it == panels.end() ? nullptr : &it->second;
  }
  const trans::SUserTombPanel* tombPanel(std::uint32_t targetId) const override {
    return before_ ? before_->tombPanel(targetId) : nullptr;
  }
  const trans::SUserTombPanel* harryPanel() const override { return before_ ? before_->harryPanel() : nullptr; }
  std::vector<std::uint32_t> filterList(std::uint32_t type, std::uint32_t attr,
                                        std::vector<std::uint32_t> guids) const override {
    return before_ ? before_->filterList(type, attr, std::move(guids)) : guids;
  }

 private:
  formation_ports::PanelsPort* before_;
};

class ArenaCounts final : public ports::ArenaPort {
 public:
  std::optional<Own> ownEntry() const override {
    const auto* row = arenaData().ownRow();
    if (!row) return std::nullopt;
    return Own{row->left, row->all};
  }
};

}  // namespace

void registerArenaFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  // The ranking and own place are the leaderboards' too, whose waits claim them.
  describePlain("arena", {
      {"PQSingleArenaInfo", {"PRSingleArenaInfo"}, {"kErrSingleArenaNoLoad"}},
      {"PQSingleArenaRefresh", {"PRSingleArenaRefresh"}, {"kErrSingleArenaCD"}},
      {"PQSingleArenaClearCD", {"PRSingleArenaClearCD"}, {"kErrSingleArenaGold"}},
      {"PQSingleArenaAddTimes", {"PRSingleArenaAddTimes"}, {"kErrSingleArenaGold"}},
      {"PQSingleArenaRank", {"PRSingleArenaRank"}, {"kErrSingleArenaNoLoad"}},
      {"PQSingleArenaMyRank", {"PRSingleArenaMyRank"}, {"kErrSingleArenaNoLoad"}},
  });
  // The preload lists and a real opponent's panel hold the window's overlay.
  describeWaited("arena", {
      {"PQUserSingleArenaPre", {"PRUserSingleArenaPre"}, {"kErrSingleArenaNoLoad"}},
      {"PQUserSingleArenaPanel", {"PRUserSingleArenaPanel"}, {"kErrSingleArenaNotExist", "kErrSingleArenaNoLoad"}},
  });
  describeUnrefused("arena", {
      {"PQSingleArenaLog", "the player's own fight records: answered whatever the state, empty or not"},
      {"PQSingleArenaReplyCD", "the player's own cooldown: answered whatever the state"},
      {"PQSingleArenaGetFirstReward", "the tutorial's first-fight reward: no reply of its own, nothing to refuse"},
  });
  auto& root = ctx.root();
  ctx.emplace<ArenaData>(ctx.replies());
  root.provide<city::ports::CityArenaPort>(std::make_unique<CityArena>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<ArenaBuildingMarks>(before); });
  root.provideOver<formation_ports::PanelsPort>([](auto* before) { return std::make_unique<ArenaPanels>(before); });
  root.provide<ports::ArenaPort>(std::make_unique<ArenaCounts>());
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<ArenaWindows>();
}

}  // namespace game
