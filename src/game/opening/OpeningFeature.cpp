// The opening sequence: the road from the player record to the first scene of a login.
// It takes the player state's opening call over from the login feature's default and
// reads the campaign and the line-ups through its own ports.
#include <memory>

#include "game/FeatureContext.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/view/FightBackground.h"
#include "game/fight/view/ModelMgr.h"
#include "game/formation/FormationData.h"
#include "game/opening/OpeningMgr.h"
#include "game/opening/ports/OpeningPorts.h"
#include "game/player/ports/Neighbours.h"

namespace game {

namespace {

class OpeningOfPlayer final : public ports::OpeningPort {
 public:
  void initialize() override { openingMgr().initialize(); }
};

class CampaignOfCopy final : public opening_ports::CampaignPort {
 public:
  std::uint32_t getMaxCopyId() const override { return copyData().getMaxCopyId(); }
  bool hasCopyChunks() const override {
    const auto& copy = copyData().copy;
    return copy && !copy->chunk.empty();
  }
  bool enoughStamina() const override { return copyData().enabledSearch(); }
  void setIsChange(bool on) override { copyMgr().isChange = on; }
  bool fightPending() const override { return copyMgr().waitsForRefurbish(); }
  bool awaitsCopy() const override { return copyData().wait_open; }
  void fixFirstFightMap() override {
    if (auto map = copyData().getWarMap(); map && *map != 0) fight::view::FightBackground::setWarMap(*map);
  }
};

class LineUpOfFormation final : public opening_ports::LineUpPort {
 public:
  void setRecommendFormation(std::function<void()> done) override {
    if (core::Services::current().find<FormationData>()) {
      formationData().setRecommendFormation(std::move(done));
    } else if (done) {
      done();
    }
  }
  void loadFormationModel() override {
    if (auto* models = core::Services::current().find<fight::view::ModelMgr>()) models->loadFormationModel();
  }
  void loadFirstShowModel() override {
    auto* models = core::Services::current().find<fight::view::ModelMgr>();
    if (!models) return;
    const auto show = fight::FightDataMgr::createFirstShowData();
    models->loadFirstShowModel(show ? &show->fight_info_list : nullptr);
  }
};

}  // namespace

// Story and tutorial: after every subsystem whose windows and models it leads through.
extern const int openingFeatureRank = 200;

void registerOpeningFeature(FeatureContext& ctx) {
  ctx.emplace<OpeningMgr>();
  auto& root = ctx.root();
  root.provide<ports::OpeningPort>(std::make_unique<OpeningOfPlayer>());
  if (root.find<CopyData>() && root.find<CopyMgr>()) {
    root.provide<opening_ports::CampaignPort>(std::make_unique<CampaignOfCopy>());
  }
  root.provide<opening_ports::LineUpPort>(std::make_unique<LineUpOfFormation>());
}

}  // namespace game
