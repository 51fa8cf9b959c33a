/*
 * Ties two error names to red tips through the ErrorListeners base.
 */
#include "game/player/err_item.h"


namespace game {

ErrItem::ErrItem() {
  listen({
      {"kErrItemUseLimitLevel", redTip("物品使用等级不足")},
      {"kErrStrengthFull", redTip("体力太多，先消耗一些吧")},
  });
}

}  // namespace game
