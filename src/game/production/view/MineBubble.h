#pragma once
// The gold mine's bubble over the city, the twin of the sun well's: the gold-mine poll
// (getMineData.Update) shows it at the level of its first show; touching it collects at
// once, flies four coins into the top bar's gold counter and polls again 10 s after the
// flight. getMineData.isget keeps a second collection from starting during a flight.
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/Node.h"

namespace game {

struct MineData;

// The estimate of a collection: whole elapsed minutes times the speed plus the stored
// amount, at most the store of 480 minutes; a time point ahead of the clock counts none.
std::int64_t mineEstimate(std::int64_t now, std::int64_t oldtime, double prodSpeed, std::int64_t curMineCount);

class MineBubble : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/MineUI/MineBubble/Bubble_Mine.ExportJson";
  static constexpr const char* kSound = "sound/ui/holy.mp3";
  static constexpr const char* kCoin = "bubble_coin1.png";
  static constexpr engine::Vec2 kFlyFrom{938, 382};
  static constexpr engine::Vec2 kFlyTo{594, 611};
  static constexpr double kRearmSeconds = 10;

  static std::shared_ptr<MineBubble> createMineBubble();
  void ctor();
  ~MineBubble() override;

  void show(int level);  // MineBubbleShow
  void reset();          // HideMine
  void getCoinAction();
  void dispose();
  bool polled() const { return polling_; }

  engine::NodePtr view;
  engine::NodePtr bubble;
  engine::NodePtr bubble_enough;
  std::vector<engine::NodePtr> list;  // bubble_coin1 .. bubble_coin10, bubble, bubble_enough

 private:
  void hideAll();
  void startPoll();
  void stopPoll();
  core::EventMgr::Handler onShow_, onHide_;
  core::TimerId rearm_ = 0;
  bool disposed_ = false;
  bool polling_ = false;
};

// The bubble the wheel holds now, if any.
std::shared_ptr<MineBubble> currentMineBubble();

}  // namespace game
