// Login: the SDK bridge's script side (`inf`), the login model and commands, the waiting
// and reconnect overlays, the notice, the login windows and the scene "opening" with its
// default road after the player record.
#include "game/FeatureContext.h"
#include "game/login/Inf.h"
#include "game/login/Loading.h"
#include "game/login/LoadingData.h"
#include "game/login/LoadingOverlays.h"
#include "game/login/OpeningScene.h"
#include "game/login/view/LoadingUI.h"
#include "game/login/view/NoticeUI.h"
#include "manager/SceneMgr.h"

namespace game {

extern const int loginFeatureRank = 70;

void registerLoginFeature(FeatureContext& ctx) {
  ctx.emplace<Inf>();
  ctx.emplace<LoadingData>();
  // The overlays stand on the scene manager's loading layer; without one (a message-layer
  // test world) the session's stand-ins keep the two disconnect commands.
  if (ctx.root().find<manager::SceneMgr>()) ctx.emplace<LoadingOverlays>();
  ctx.emplace<Loading>();
  if (ctx.root().find<manager::PopMgr>()) {
    registerLoadingWindows();
    registerNoticeUI();
  }
  if (auto* scenes = ctx.root().find<manager::SceneMgr>()) scenes->insertScene(OpeningScene::kName, OpeningScene::create());
  // The story's opening sequence replaces this default when it registers.
  ctx.root().installIfMissing<ports::OpeningPort, OpeningDefault>();
}

}  // namespace game
