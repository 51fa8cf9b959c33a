#include "game/equip/err_equip.h"

#include "trans/Catalogue.h"

namespace game {

ErrEquip::ErrEquip() {
  namespace e = trans::err;
  listen({
      {e::kErrEquipWrongType, redTip("错误的装备类型")},
      {e::kErrEquipWrongSubclass, redTip("错误的部位")},
      {e::kErrEquipWrongStoneIndex, redTip("错误的宝石插槽下标")},
      {e::kErrEquipStoneIndexNotOpen, redTip("宝石插槽未开启")},
      {e::kErrEquipWrongStoneType, redTip("不匹配的宝石类型")},
      {e::kErrEquipWrongData, redTip("装备数据错误")},
      {e::kErrEquipIntensifyFullLevel, redTip("强化等级已达上限")},
      {e::kErrEquipWrongIntensifyTimes, redTip("非法的强化次数")},
  });
}

}  // namespace game
