#pragma once
// PaomaData: the server's placards as the client shows them. Scene placards wait in a
// queue and scroll one line at a time through the marquee; game-master placards stand on
// the notice boards of the chat strip and the chat window, 15 s of added frame time each.
// It serves the session's placard port (PlacardBoard). Everything empties at logout: the
// placards are the old server's.
#include <deque>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "game/chat/ports/ChatNotices.h"
#include "game/session/ports/PlacardBoard.h"

namespace game {

class PaomaData final : public PlacardBoard {
 public:
  static constexpr double kNoticeTime = 15;
  static constexpr const char* kFont = "[font=GG_NAME]";
  // addTime's answers, as the chat's notice boards read them.
  static constexpr int kNext = ports::ChatNoticePort::kNext;
  static constexpr int kStands = ports::ChatNoticePort::kStands;
  static constexpr int kNone = ports::ChatNoticePort::kNone;

  PaomaData();
  ~PaomaData() override;
  PaomaData(const PaomaData&) = delete;
  PaomaData& operator=(const PaomaData&) = delete;

  // A scene placard: font tag in front, emoticon codes as tags; order 0 at the end,
  // above 0 first (second while one is shown).
  void receiveData(const trans::PRSystemPlacard& placard) override;
  void setShowData();
  const std::vector<trans::PRSystemPlacard>& getData() const { return show_; }
  void reduceData();
  const std::deque<trans::PRSystemPlacard>& queue() const { return queue_; }

  // A game-master placard, kept as it came.
  void ChatData(const trans::PRSystemPlacard& placard) override { notices_.push_back(placard); }
  const std::deque<trans::PRSystemPlacard>& getChatData() const { return notices_; }
  int addTime(double seconds);
  double noticeTimer() const { return timer_; }

  void clear();

 private:
  std::deque<trans::PRSystemPlacard> queue_;
  std::vector<trans::PRSystemPlacard> show_;
  std::deque<trans::PRSystemPlacard> notices_;
  double timer_ = 0;
  core::EventMgr::Handler onLogout_;
};

PaomaData& paomaData();

}  // namespace game
