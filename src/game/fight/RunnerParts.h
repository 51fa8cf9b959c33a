#pragma once
// Small pieces the role runners and the totem player share.
#include <cstddef>
#include <vector>

#include "core/Services.h"
#include "game/fight/struct/FightData.h"
#include "platform/engine/Director.h"

namespace game::fight::runner {

inline double screenWidth() {
  if (auto* d = core::Services::current().find<engine::Director>()) return d->getVisibleSize().width;
  return engine::Director::kDesignSize.width;
}

// Removes the positions collected in list order, from the last to the first.
template <class T, class F>
void removeCollected(AnimList<T>& list, const std::vector<std::size_t>& due, F&& onRemove) {
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    auto rec = list[*it];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
    onRemove(*rec);
  }
}

// The item-to-foot offset of an effect node, x negated when not mirrored.
inline engine::Vec2 footOffset(const Body* body, const EffectItem* item, bool mirror) {
  if (!body || !item) return {0, 0};
  const double dx = item->coordX - body->footX;
  const double dy = item->coordY - body->footY;
  return {mirror ? dx : -dx, dy};
}

}  // namespace game::fight::runner
