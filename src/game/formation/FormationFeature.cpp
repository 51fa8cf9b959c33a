// Line-ups: the line-up model, the "formation show" commands with the reply
// PRFormationList, and the line-up window with its board and side panel. Stands behind
// the line-up ports of the player and hero features.
#include <memory>

#include "game/FeatureContext.h"
#include "game/fight/ports/LineUps.h"
#include "game/formation/FormationData.h"
#include "game/formation/FormationMgr.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/formation/view/FormationWin.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/WaitedRequests.h"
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

// The sound manager's line-up type: that of the window opened last.
class WindowFormationInfo final : public manager::ports::FormationInfo {
 public:
  int type() const override { return static_cast<int>(formationData().lastWindowType); }
};

// The line-ups the battle view's model pool, sound preload and backdrop read. The war map
// is the campaign's, of the copy the line-up window names.
class FormationLineUps : public fight::LineUps {
 public:
  std::vector<fight::LineUpUnit> entries(int type) const override {
    auto& data = formationData();
    std::vector<fight::LineUpUnit> out;
    for (const auto& e : data.getTypeData(static_cast<std::uint32_t>(type))) {
      if (e.guid != 0) add(out, FormationEntry(e), static_cast<std::uint32_t>(type), false);
    }
    return out;
  }
  int type() const override { return static_cast<int>(formationData().type); }
  // `getCurrentList`: the shown type's units, then the opponent's, each with a record.
  std::vector<fight::LineUpUnit> editedAndOpposing() const override {
    auto& data = formationData();
    std::vector<fight::LineUpUnit> out = entries(static_cast<int>(data.type));
    if (data.oppFormation) {
      for (const auto& e : *data.oppFormation) {
        if (e.guid != 0) add(out, e, e.formation_type, true);
      }
    }
    return out;
  }
  std::optional<std::uint32_t> copyWarMap() const override {
    const auto& named = formationData().oppExData;
    return formation_ports::campaignPort().warMap(named && named->copyId != 0 ? std::optional(named->copyId)
                                                                               : std::nullopt);
  }

 private:
  static void add(std::vector<fight::LineUpUnit>& out, const FormationEntry& e, std::uint32_t type, bool mirror) {
    auto& data = formationData();
    const FormationUnit u = data.getJsonByGuid(type, e.guid, e.attr, mirror, data.oppExData, e.isFake);
    fight::LineUpUnit unit;
    unit.attr = e.attr;
    unit.guid = e.guid;
    const server::PairList* skills = nullptr;
    if (u.soldier) {
      unit.id = whole(u.soldier->id);
      skills = &u.soldier->skills;
    } else if (u.totem) {
      unit.id = whole(u.totem->id);
    } else if (u.monster) {
      unit.id = whole(u.monster->id);
      skills = &u.monster->skills;
    } else {
      return;  // no design record: nothing to draw or hear
    }
    if (skills && !skills->empty()) unit.firstSkill = std::make_pair(whole(skills->front().first), whole(skills->front().second));
    out.push_back(unit);
  }
  static std::uint32_t whole(double v) { return v >= 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0; }
};

}  // namespace

void registerFormationInduct();

void registerFormationFeature(FeatureContext& ctx) {
  describeUnrefused("formation", {
      {"PQFormationSet", "a line-up saved whole: answered by PRFormationList, and the line-ups have no refusal key"},
  });
  ctx.emplace<FormationData>();
  ctx.emplace<FormationMgr>(ctx.replies());
  ctx.root().provide<ports::FormationPort>(std::make_unique<PlayerFormationPort>());
  ctx.root().provide<soldier_ports::FormationPort>(std::make_unique<HeroFormationPort>());
  ctx.root().provide<manager::ports::FormationInfo>(std::make_unique<WindowFormationInfo>());
  ctx.root().provideOver<fight::LineUps>([](fight::LineUps*) { return std::make_unique<FormationLineUps>(); });
  registerFormationWindows(ctx);
  registerFormationInduct();
}

}  // namespace game
