#pragma once
// What the model pool and the backdrop need of the line-ups: the units of a line-up type,
// the line-up being edited with the opposing one (for the sound preload) and the map of
// the copy it faces. NoLineUps (the default until the line-up feature installs its own)
// answers none.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/DefaultUse.h"

namespace game::fight {

struct LineUpUnit {
  std::uint32_t attr = 0;  // unit kind (kAttrSoldier 2, kAttrTotem 3, kAttrMonster 4)
  std::uint32_t id = 0;    // design id
  std::uint32_t guid = 0;
  // The first skill entry (id, level), when the unit has one.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> firstSkill;
};

class LineUps {
 public:
  static constexpr int kCommon = 1;
  virtual ~LineUps() = default;
  virtual std::vector<LineUpUnit> entries(int type) const = 0;
  // The current line-up type (`FormationData.type`): the shown window's, else the common.
  virtual int type() const = 0;
  // The line-up being edited and the opposing one, in that order.
  virtual std::vector<LineUpUnit> editedAndOpposing() const = 0;
  // The war map of the copy the line-up faces (the current copy when it names none);
  // none when that copy is not in the copy table.
  virtual std::optional<std::uint32_t> copyWarMap() const = 0;
};

class NoLineUps final : public LineUps {
 public:
  std::vector<LineUpUnit> entries(int) const override { GC_DEFAULT(); return {}; }
  int type() const override {
    GC_DEFAULT();
    return kCommon;
  }
  std::vector<LineUpUnit> editedAndOpposing() const override { GC_DEFAULT(); return {}; }
  std::optional<std::uint32_t> copyWarMap() const override { GC_DEFAULT(); return std::nullopt; }
};

LineUps& lineUps();

}  // namespace game::fight
