#pragma once
// The sky of the wheel: one day sky (`DayBG`) whose opacity also applies to its children,
// with a cloud drifting right at 10 points a second and coming back from the left.
#include <memory>
#include <optional>

#include "core/TimerMgr.h"
#include "display/Node.h"

namespace game::city {

class DayBG : public display::Node {
 public:
  static constexpr const char* kSky = "image/mainPage/background/day.jpg";
  static constexpr const char* kCloud = "image/mainPage/background/cloud.png";
  static constexpr double kCloudSpeed = 10;
  static constexpr double kCloudStartX = -700;
  void ctor();
  ~DayBG() override;

  engine::NodePtr sky;
  engine::NodePtr cloud;

 private:
  void enter();
  void exit();
  core::TimerId timer_ = 0;
};

class MainBGLayer : public display::Node {
 public:
  static std::shared_ptr<MainBGLayer> create() { return display::createNode<MainBGLayer>(); }
  void ctor();
  std::optional<int> getSkyOpacity() const;
  void chnOpacity(int opacity);
  void dispose();
  const std::shared_ptr<DayBG>& day() const { return day_; }

 private:
  std::shared_ptr<DayBG> day_;
};

}  // namespace game::city
