#pragma once
// The strengthening answers of the stand-in game server: it keeps the slot records and the
// strengthening stones of the account it was given, takes one stone per step up to twice
// the team level, and answers like the game server: the stone change (PRItemSet), the new
// slot record (PREquipSubclass), then the outcome (PREquipIntensify); a lack of stones is
// refused with kErrCoinLack.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"
#include "trans/gen/Constants.h"

namespace testing_support {

class StandInEquipAnswers {
 public:
  std::uint32_t teamLevel = 0;
  trans::SUserItem stones;  // the stack of strengthening stones in the common bag
  std::vector<trans::SUserEquipSubclass> slots;

  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    const auto* q = m.as<trans::PQEquipIntensify>();
    if (!q) return false;
    trans::PREquipIntensify r;
    r.times = q->times;
    r.equip_type = q->equip_type;
    r.subclass = q->subclass;
    auto& slot = slotOf(q->equip_type, q->subclass);
    const std::uint32_t cap = teamLevel * 2;
    if (q->times == 0 || slot.level >= cap || slot.level + q->times > cap) {
      r.err = trans::err::kErrEquipWrongIntensifyTimes;
    } else if (stones.count < q->times) {
      r.err = trans::err::kErrCoinLack;
    } else {
      stones.count -= q->times;
      trans::PRItemSet used;
      used.set_type = static_cast<std::uint8_t>(trans::consts::kObjectUpdate);
      used.item = stones;
      s.sendOrdered(used);
      slot.level = static_cast<std::uint8_t>(slot.level + q->times);
      trans::PREquipSubclass changed;
      changed.subclass_info = slot;
      s.sendOrdered(changed);
    }
    r.level = slot.level;
    s.sendOrdered(r);
    return true;
  }

 private:
  trans::SUserEquipSubclass& slotOf(std::uint32_t type, std::uint8_t subclass) {
    for (auto& r : slots)
      if (r.equip_type == type && r.subclass == subclass) return r;
    trans::SUserEquipSubclass fresh;
    fresh.equip_type = type;
    fresh.subclass = subclass;
    slots.push_back(fresh);
    return slots.back();
  }
};

}  // namespace testing_support
