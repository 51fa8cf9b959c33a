#pragma once
// PlacardBoard: where the server's placards go (`PaomaData`): the scrolling marquee
// queue and the GM notices of the chat strip. MemoryPlacardBoard keeps both queues in
// memory with the marquee's order rule until the chat subsystem exists.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "trans/Catalogue.h"

namespace game {

class PlacardBoard {
 public:
  virtual ~PlacardBoard() = default;
  // `PaomaData.receiveData`: queues the placard as a marquee line.
  virtual void receiveData(const trans::PRSystemPlacard& placard) = 0;
  // `PaomaData.ChatData`: appends the placard to the GM notices.
  virtual void ChatData(const trans::PRSystemPlacard& placard) = 0;
};

PlacardBoard& placardBoard();

class MemoryPlacardBoard final : public PlacardBoard {
 public:
  // The marquee markup put before every line (the chat strip's own font comes later).
  static constexpr const char* kMarqueeFont = "[font=ZH_3]";

  // placard_order 0 goes to the end of the queue; above 0 to the front, or second
  // while a line shows. With nothing showing the line shows at once.
  void receiveData(const trans::PRSystemPlacard& placard) override;
  void ChatData(const trans::PRSystemPlacard& placard) override { gmNotices.push_back(placard); }

  // The marquee finished its line: the next one in the queue shows.
  void lineDone();

  std::optional<std::string> showing;  // the marquee line on screen
  std::deque<std::string> queue;       // lines waiting, next first (the one showing excluded)
  std::vector<trans::PRSystemPlacard> gmNotices;
};

}  // namespace game
