#include "game/equip/equipq.h"

namespace game {

EquipRequests::EquipRequests() {
  using namespace trans;
  requests_.bind("equip merge", &PQEquipMerge::id);
  requests_.bind("equip replace", &PQEquipReplace::is_replace, &PQEquipReplace::equip_guid);
  requests_.bind("equip selectSuit", &PQEquipSelectSuit::equip_type, &PQEquipSelectSuit::select_level);
  requests_.bind("equip intensify", &PQEquipIntensify::times, &PQEquipIntensify::equip_type,
                 &PQEquipIntensify::subclass);
  // A removal gives no gem guid: the field goes out with the codec's default.
  requests_.bind("equip stone", &PQEquipStone::set_type, &PQEquipStone::equip_type, &PQEquipStone::subclass,
                 &PQEquipStone::index, &PQEquipStone::stone_guid);
  requests_.bind("equip stone merge", &PQEquipStoneMerge::id, &PQEquipStoneMerge::will_success);
  requests_.bind("equip stone insert", &PQEquipStoneMergeAndInsert::equip_type, &PQEquipStoneMergeAndInsert::subclass,
                 &PQEquipStoneMergeAndInsert::index, &PQEquipStoneMergeAndInsert::id,
                 &PQEquipStoneMergeAndInsert::will_success);
}

}  // namespace game
