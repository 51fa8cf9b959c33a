#pragma once
// What the fight-model preload needs of the design tables: the skeletal animation name
// of a unit's design row (`findSoldier`, `findTotem`, `findMonster` and their
// `animation_name`). TableUnitModels reads the design-table store.
#include <cstdint>
#include <optional>
#include <string>

namespace manager::ports {

class UnitModels {
 public:
  virtual ~UnitModels() = default;
  // The design row's animation name for a unit kind (`kAttrSoldier` 2, `kAttrTotem` 3,
  // `kAttrMonster` 4) and design id; nothing without a row (or for another kind).
  virtual std::optional<std::string> animationName(std::uint32_t attr, std::uint32_t id) const = 0;
};

class TableUnitModels final : public UnitModels {  // a real default: the design tables answer
 public:
  std::optional<std::string> animationName(std::uint32_t attr, std::uint32_t id) const override;
};

UnitModels& unitModels();

}  // namespace manager::ports
