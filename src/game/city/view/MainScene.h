#pragma once
// Scene "main": the home screen. Every show builds a new wheel on the page PageData
// remembers (with the weather) and shows the heads-up host, which is made once per run;
// every close disposes the wheel and the weather. The first show after a login starts
// the arena clock and the per-login services (shared with the campaign map), and every
// show warms the campaign map's backdrop in the background.
#include <memory>

#include "core/EventMgr.h"
#include "game/city/view/MainCircle.h"
#include "manager/SceneMgr.h"

namespace game::city {

struct MainSceneGeometry {
  double OFFX = 568;  // half the visible width
  double OFFY = 1045;
};

class MainScene : public manager::GameScene {
 public:
  static constexpr int kCircleTag = 1;
  static constexpr double kRankDelay = 0.3;
  static std::shared_ptr<MainScene> create() { return display::createNode<MainScene>(); }
  void ctor();

  const std::shared_ptr<MainCircle>& getCircle() const { return circle_; }
  const engine::NodePtr& getMainUI() const { return mainUI_; }

 private:
  void show();
  void close();
  void build();
  void warmCampaignMap();
  void logShown() const;

  std::shared_ptr<MainCircle> circle_;
  engine::NodePtr mainUI_;
  bool hudMade_ = false;
  core::EventMgr::Handler reShow_;
};

}  // namespace game::city
