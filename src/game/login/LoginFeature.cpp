// Login: the SDK bridge's script side (`inf`), the login model and commands, the waiting
// and reconnect overlays, the notice, the login windows and the scene "opening".
#include "game/FeatureContext.h"
#include "game/login/Inf.h"
#include "game/login/Loading.h"
#include "game/session/WaitedRequests.h"
#include "game/login/LoadingData.h"
#include "game/login/LoadingOverlays.h"
#include "game/login/MorvaneMgr.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/LocalDataMgr.h"
#include "game/login/OpeningScene.h"
#include "game/login/view/LoadingUI.h"
#include "game/login/view/NoticeUI.h"
#include "manager/SceneMgr.h"

namespace game {

extern const int loginFeatureRank = 70;

namespace {

// The player feature's report calls go to the manager.
class MorvaneReports final : public ports::ReportsPort {
 public:
  void user_register(const std::string&, int, std::int64_t) override { morvaneMgr().user_register(); }
  void ad_reg(const std::string&, int, std::int64_t) override { morvaneMgr().ad_reg(); }
  void role_create(const std::string& name, int job, std::int64_t now) override {
    morvaneMgr().role_create(name, job, now);
  }
  void role_login(std::uint32_t level) override { morvaneMgr().role_login(level); }
};

class MorvaneLevelReports final : public ports::LevelReportsPort {
 public:
  void role_upgrade(std::uint32_t level) override { morvaneMgr().role_upgrade(level); }
  void ad_update_level(std::uint32_t level) override { morvaneMgr().ad_update_level(level); }
};

}  // namespace

void registerLoginFeature(FeatureContext& ctx) {
  describeUnrefused("login", {
      {"PQSystemLogin", "the login goes on the connection before the session: a login refused closes it"},
  });
  ctx.emplace<Inf>();
  ctx.emplace<LoadingData>();
  // The overlays stand on the scene manager's loading layer; without one (a message-layer
  // test world) the session's stand-ins keep the two disconnect commands.
  if (ctx.root().find<manager::SceneMgr>()) ctx.emplace<LoadingOverlays>();
  ctx.emplace<Loading>();
  // The reports are kept in the device store: a world without one sends none.
  if (ctx.root().find<manager::LocalDataMgr>()) {
    ctx.emplace<MorvaneMgr>();
    ctx.root().provide<ports::ReportsPort>(std::make_unique<MorvaneReports>());
    ctx.root().provide<ports::LevelReportsPort>(std::make_unique<MorvaneLevelReports>());
  }
  if (ctx.root().find<manager::PopMgr>()) {
    registerLoadingWindows();
    registerNoticeUI();
  }
  if (auto* scenes = ctx.root().find<manager::SceneMgr>()) scenes->insertScene(OpeningScene::kName, OpeningScene::create());
}

}  // namespace game
