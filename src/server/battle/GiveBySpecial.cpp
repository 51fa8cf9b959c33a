// A status that a held status hands on to the fighters its row's target_type_special
// names. Attacks and heals use it with their own cast of fighters.
#include "server/battle/Combat.h"
#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

void giveBySpecial(CFightData& fight, SFightOdd& odd, SFightSoldier& opposite, SFightSoldier& self,
                   SFightSoldier& from, const SFightSoldier& caster, Lines& lines, Line& line) {
  OddPtr add = addoddOf(odd);
  if (!add) return;
  const OddPtr& row = odd.findOdd();
  const double special = num(row->target_type_special);
  if (special == tc::kFightTargetOpposite) {
    give(opposite, add, caster, lines, line);
  } else if (special == tc::kFightTargetSelf) {
    give(self, add, caster, lines, line);
  } else if (std::optional<Soldiers> list = fight.getTargetSoldier(from, *row)) {
    for (SFightSoldier* f : *list) give(*f, add, caster, lines, line);
  }
}

}  // namespace server
