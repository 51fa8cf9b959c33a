#pragma once
// The game masters' notices that the chat strip and the chat window stand on their boards
// (`PaomaData.addTime`, `getChatData`): the placards provide them; the default has none.
#include <deque>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::ports {

class ChatNoticePort {
 public:
  // addTime's answers.
  static constexpr int kNext = 1;    // a notice stood its time; another is first now
  static constexpr int kStands = 2;  // the first notice goes on standing
  static constexpr int kNone = 3;    // no notice to show

  virtual ~ChatNoticePort() = default;
  // A board's frame time added to the one timer every board shares.
  virtual int addTime(double /*seconds*/) { GC_DEFAULT(); return kNone; }
  // The notices in arrival order, the one standing first.
  virtual const std::deque<trans::PRSystemPlacard>& getChatData() const {
    GC_DEFAULT();
    static const std::deque<trans::PRSystemPlacard> none;
    return none;
  }
};

ChatNoticePort& chatNoticePort();

}  // namespace game::ports
