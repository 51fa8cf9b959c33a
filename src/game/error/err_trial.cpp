/*
 * Constructing this object ties the trial error keys to fixed texts shown as floating error tips.
 */
#include "game/error/err_trial.h"

#include "manager/FloatingTips.h"

namespace game {

ErrTrial::ErrTrial() {
  // The pointer is kept: pass literals only.
  auto tip = [](const char* text) {
    return handler([text] { manager::floatingTips().showError(text); });
  };
  listen({
      {"kErrTrialRewardHave", tip("奖励已经领取")},
      {"kErrTrialRewardDataNoExitLevel", tip("这个等级的奖励不存在")},
      {"kErrTrialNotOpen", tip("暂不开放")},
      {"kErrTrialTryCount", tip("进入次数已经满")},
      {"kErrTrialRewardValNot", tip("试炼值不够")},
  });
}

}  // namespace game
