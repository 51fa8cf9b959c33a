/*
 * Looks up a unit's skeletal animation name by design id in the soldier, totem or monster table,
 * and hands out the installed port through which callers ask.
 */
#include "manager/ports/UnitModels.h"

#include "core/Services.h"
#include "server/tables/BattleTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"

namespace manager::ports {

UnitModels& unitModels() {
  return core::use<UnitModels>();
}

std::optional<std::string> TableUnitModels::animationName(std::uint32_t attr,
                                                          std::uint32_t id) const {
  auto name = [](const auto& row) -> std::optional<std::string> {
    if (!row) return std::nullopt;
    // A row without a name gives an empty string, so nullopt is left for a missing row or another
    // kind.
    return row->animation_name.value_or(std::string());
  };
  if (attr == trans::consts::kAttrSoldier) return name(server::findSoldier(id));
  if (attr == trans::consts::kAttrTotem) return name(server::findTotem(id));
  if (attr == trans::consts::kAttrMonster) return name(server::findMonster(id));
  return std::nullopt;
}

}  // namespace manager::ports
