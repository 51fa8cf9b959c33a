/*
 * Ties five trial error names to red tips with fixed texts; listening starts in the constructor.
 */
#include "game/copy/err_trial.h"


namespace game {

ErrTrial::ErrTrial() {
  listen({
      {"kErrTrialRewardHave", redTip("奖励已经领取")},
      {"kErrTrialRewardDataNoExitLevel", redTip("这个等级的奖励不存在")},
      {"kErrTrialNotOpen", redTip("暂不开放")},
      {"kErrTrialTryCount", redTip("进入次数已经满")},
      {"kErrTrialRewardValNot", redTip("试炼值不够")},
  });
}

}  // namespace game
