// Heroes and the altars: the hero model and its screen flags, the skill tip texts, the
// hero requests and replies, and the altar model with its seeded draw replica.
#include <memory>

#include "game/FeatureContext.h"
#include "game/player/ports/Neighbours.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SkillData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/rec_soldier.h"
#include "game/soldier/soldierq.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/CardUI.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "game/soldier/view/SoldierInfoNotGet.h"
#include "game/soldier/view/SoldierUI.h"
#include "game/soldier/view/TipsSoldierUI.h"
#include "manager/ports/SkillTips.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The player state's view of the heroes.
class HeroesOfSoldierData final : public ports::HeroPort {
 public:
  void soldierGetUI(std::uint32_t soldierId) override { SoldierData::soldierGetUI({}, soldierId); }
  std::optional<std::uint32_t> soldierIdOf(std::uint32_t guid) const override {
    const auto* hero = SoldierData::getSoldier(guid);
    return hero ? std::optional<std::uint32_t>(hero->soldier_id) : std::nullopt;
  }
  std::optional<std::uint32_t> guidOfSoldierId(std::uint32_t soldierId) const override {
    const auto* hero = SoldierData::getSoldierBySId(soldierId);
    return hero ? std::optional<std::uint32_t>(hero->guid) : std::nullopt;
  }
};

}  // namespace

extern const int soldierFeatureRank = 100;

void registerSoldierFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  auto& call = ctx.replies();
  ctx.emplace<SoldierDefine>();
  ctx.emplace<SoldierData>();
  root.provide<ports::HeroPort>(std::make_unique<HeroesOfSoldierData>());
  root.provide<manager::ports::SkillTips>(std::make_unique<SkillData>());
  ctx.emplace<SoldierRequests>();
  ctx.emplace<RecSoldier>(call);
  ctx.emplace<CardData>(call);
  // Windows need the window system; a headless model root has none.
  if (root.find<ui::UIClassRegistry>()) {
    registerSoldierGetUI();
    registerSoldierUI();
    registerSoldierInfoNotGet();
    registerTipsSoldierUI();
    registerCardGet();
    registerCardUI();
  }
}

}  // namespace game
