#pragma once
// The sun well's bubble over the city: hidden and polled once a second until the store
// holds ten minutes of output, then shown at the level of that first show until it is
// collected (a tap or "holy collect"). A collection sends the request, flies four drops
// into the top bar's holy-water counter and polls again 10 s after the flight.
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/Node.h"

namespace game {

class HolyBubble;
class MineBubble;

// The sun-well bubble's state; the city's sun-well entry collects while isBubble is set.
struct BubbleLayer {
  static constexpr const char* key = "HolyBubbleProd";
  bool isBubble = false;
  std::weak_ptr<HolyBubble> current;
  std::weak_ptr<MineBubble> mine;  // the gold mine's, held by the wheel too
};

BubbleLayer& bubbleLayer();

class HolyBubble : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/HolyUI/HolyBubble/Holy_Bubble.ExportJson";
  static constexpr const char* kSound = "sound/ui/holy.mp3";
  static constexpr const char* kDrop = "holy_1.png";
  static constexpr engine::Vec2 kFlyFrom{699, 315};
  static constexpr engine::Vec2 kFlyTo{789, 607};
  static constexpr double kRearmSeconds = 10;

  static std::shared_ptr<HolyBubble> createHolyBubble();
  void ctor();
  ~HolyBubble() override;

  // BuildingBubbleShow.
  void onBubbleShow(bool isShow, int level);
  void collectHolyAction();
  void dispose();
  bool polled() const { return polling_; }

  engine::NodePtr view;
  engine::NodePtr bubble;
  std::vector<engine::NodePtr> list;  // holy_1 .. holy_10, bubble

 private:
  void hideAll();
  void startPoll();
  void stopPoll();
  core::EventMgr::Handler onShow_;
  core::TimerId rearm_ = 0;
  bool disposed_ = false;
  bool polling_ = false;
};

}  // namespace game
