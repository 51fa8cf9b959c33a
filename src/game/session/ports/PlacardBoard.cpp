/*
 * Runs a marquee of one visible line and a queue behind it: receiveData fills the free slot or
 * queues by placard_order, and lineDone advances.
 */
#include "game/session/ports/PlacardBoard.h"

#include "core/Services.h"

namespace game {

PlacardBoard& placardBoard() {
  return core::use<PlacardBoard>();
}

void MemoryPlacardBoard::receiveData(const trans::PRSystemPlacard& placard) {
  std::string line = std::string(kMarqueeFont) + placard.text;
  if (!showing) {
    showing = std::move(line);
  } else if (placard.placard_order > 0) {
    queue.push_front(std::move(line));  // second place: right behind the line showing
  } else {
    queue.push_back(std::move(line));
  }
}

void MemoryPlacardBoard::lineDone() {
  // Resetting first leaves the slot free when the queue is empty.
  showing.reset();
  if (!queue.empty()) {
    showing = std::move(queue.front());
    queue.pop_front();
  }
}

}  // namespace game
