/*
 * Builds the shared, read-only status records that the body-effect rules compare by id, either
 * from a design row or from an effect style.
 */
#include "game/fight/struct/FightRecords.h"

#include "core/Value.h"

namespace game::fight {

std::shared_ptr<const BodyOdd> BodyOdd::fromRow(const server::OddPtr& row) {
  auto odd = std::make_shared<BodyOdd>();
  // A null row still gives a record, one for which clearing() is true.
  if (!row) return odd;
  odd->id = core::numberText(row->id);
  odd->level = static_cast<std::uint32_t>(row->level);
  odd->onceeffect = row->onceeffect;
  odd->buffeffect = row->buffeffect;
  odd->buff_only = row->buff_only.value_or(0);
  odd->buff_offset = row->buff_offset.value_or(0);
  odd->status = row->status;
  odd->row = row;
  return odd;
}

std::shared_ptr<const BodyOdd> BodyOdd::once(const std::string& style, std::uint32_t level) {
  auto odd = std::make_shared<BodyOdd>();
  odd->id = style;
  odd->level = level;
  odd->onceeffect = style;
  return odd;
}

}  // namespace game::fight
