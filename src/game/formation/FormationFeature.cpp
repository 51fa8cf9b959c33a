// Line-ups: the line-up model, the "formation show" commands with the reply
// PRFormationList, and the line-up window with its board and side panel. Stands behind
// the line-up ports of the player and hero features.
#include <memory>

#include "game/FeatureContext.h"
#include "game/formation/FormationData.h"
#include "game/formation/FormationMgr.h"
#include "game/formation/view/FormationWin.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/ports/FormationInfo.h"
#include "trans/gen/Constants.h"

namespace game {

extern const int formationFeatureRank = 110;

namespace {

namespace c = trans::consts;

class PlayerFormationPort final : public ports::FormationPort {
 public:
  bool getIsUp(std::uint32_t type, std::uint32_t guid, std::uint32_t attr) const override {
    return formationData().getIsUp(type, guid, attr);
  }
  bool upByGuid(std::uint32_t type, std::uint32_t guid, std::uint32_t attr, bool send) override {
    return formationData().upByGuid(type, guid, attr, send);
  }
};

class HeroFormationPort final : public soldier_ports::FormationPort {
 public:
  bool upByGuid(std::uint32_t type, std::uint32_t guid, std::uint32_t attr, bool send) override {
    return formationData().upByGuid(type, guid, attr, send);
  }
  std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> commonLineUp() const override {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& e : formationData().getData()[c::kFormationTypeCommon])
      if (e.guid != 0) out.emplace_back(e.guid, e.attr);
    return out;
  }
};

// The sound manager's and the backdrop's line-up type: that of the window opened last.
class WindowFormationInfo final : public manager::ports::FormationInfo {
 public:
  int type() const override { return static_cast<int>(formationData().lastWindowType); }
};

}  // namespace

void registerFormationInduct();

void registerFormationFeature(FeatureContext& ctx) {
  ctx.emplace<FormationData>();
  ctx.emplace<FormationMgr>(ctx.replies());
  ctx.root().provide<ports::FormationPort>(std::make_unique<PlayerFormationPort>());
  ctx.root().provide<soldier_ports::FormationPort>(std::make_unique<HeroFormationPort>());
  ctx.root().provide<manager::ports::FormationInfo>(std::make_unique<WindowFormationInfo>());
  registerFormationWindows(ctx);
  registerFormationInduct();
}

}  // namespace game
