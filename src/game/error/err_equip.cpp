/*
 * Registers, on construction, a listener for the equipment error keys named below, each showing
 * its fixed text as a floating error tip.
 */
#include "game/error/err_equip.h"

#include "manager/FloatingTips.h"
#include "trans/Catalogue.h"

namespace game {

ErrEquip::ErrEquip() {
  // The handler keeps the bare pointer, so pass string literals, which outlive the listeners.
  auto tip = [](const char* text) {
    return handler([text] { manager::floatingTips().showError(text); });
  };
  namespace e = trans::err;
  listen({
      {e::kErrEquipWrongType, tip("错误的装备类型")},
      {e::kErrEquipWrongSubclass, tip("错误的部位")},
      {e::kErrEquipWrongStoneIndex, tip("错误的宝石插槽下标")},
      {e::kErrEquipStoneIndexNotOpen, tip("宝石插槽未开启")},
      {e::kErrEquipWrongStoneType, tip("不匹配的宝石类型")},
      {e::kErrEquipWrongData, tip("装备数据错误")},
      {e::kErrEquipIntensifyFullLevel, tip("强化等级已达上限")},
      {e::kErrEquipWrongIntensifyTimes, tip("非法的强化次数")},
  });
}

}  // namespace game
