/*
 * Constructing this object ties two item error keys to fixed texts shown as floating error tips.
 */
#include "game/error/err_item.h"

#include "manager/FloatingTips.h"

namespace game {

ErrItem::ErrItem() {
  auto tip = [](const char* text) {
    return handler([text] { manager::floatingTips().showError(text); });
  };
  listen({
      {"kErrItemUseLimitLevel", tip("物品使用等级不足")},
      {"kErrStrengthFull", tip("体力太多，先消耗一些吧")},
  });
}

}  // namespace game
