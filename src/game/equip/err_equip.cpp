/*
 * Shows a red tip for each equipment error code listed in one table, which serves both the
 * listeners and the text lookup.
 */
#include "game/equip/err_equip.h"

#include <utility>

#include "trans/Catalogue.h"

namespace game {

namespace {

namespace e = trans::err;

constexpr std::pair<std::uint32_t, const char*> kTexts[] = {
    {e::kErrEquipWrongType, "错误的装备类型"},
    {e::kErrEquipWrongSubclass, "错误的部位"},
    {e::kErrEquipWrongStoneIndex, "错误的宝石插槽下标"},
    {e::kErrEquipStoneIndexNotOpen, "宝石插槽未开启"},
    {e::kErrEquipWrongStoneType, "不匹配的宝石类型"},
    {e::kErrEquipWrongData, "装备数据错误"},
    {e::kErrEquipIntensifyFullLevel, "强化等级已达上限"},
    {e::kErrEquipWrongIntensifyTimes, "非法的强化次数"},
};

}  // namespace

ErrEquip::ErrEquip() {
  core::EventMgr::EventList list;
  for (const auto& [code, text] : kTexts) list.emplace_back(code, redTip(text));
  listen(std::move(list));
}

// Null for a code outside the table; the gem merge reply relies on that to choose whether to show
// its own failure text.
const char* ErrEquip::textOf(std::uint32_t code) {
  for (const auto& [c, text] : kTexts)
    if (c == code) return text;
  return nullptr;
}

}  // namespace game
