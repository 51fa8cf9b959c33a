#pragma once
// MainCircle: the wheel of the main city. A still sky, and a ground and a building layer
// that turn together about the map centre so that one page faces the player. A drag long
// enough and released near its farthest point turns one page; anything else snaps back.
// The city's commands act on the current wheel (CityFeature binds them once).
#include <functional>
#include <memory>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "game/city/view/BuilderLayer.h"
#include "game/city/view/MainBGLayer.h"
#include "game/city/view/MainPage.h"
#include "platform/engine/EventListener.h"

namespace game::city {

class MainCircle : public display::Node {
 public:
  static constexpr double angle = 45;
  static std::shared_ptr<MainCircle> create() { return display::createNode<MainCircle>(); }
  void ctor();
  ~MainCircle() override;

  static int getPageBy(double a);
  int getPageIndex() const;
  void doRotate(double duration, double a);
  void turnTo(double a);
  void jumpToPage(int page);
  std::shared_ptr<BuilderView> isClickBuilding(engine::Vec2 screenPoint) const;

  // The commands' work.
  void turnToBuilding(std::uint32_t type, std::function<void()> callback);
  void bubbleShow();
  void collectHoly();
  void collectMine();
  void showAll();

  const std::shared_ptr<MainBGLayer>& getSkyLayer() const { return skyLayer; }
  const std::shared_ptr<MainPage>& getEarthLayer() const { return earthLayer; }
  const std::shared_ptr<BuilderLayer>& getBuilderLayer() const { return builderLayer; }
  void dispose();

  double toAngle = 0;
  double preAngle = 0;
  bool isTouch = false;
  bool isTurn = false;
  bool isMoved = false;
  std::shared_ptr<MainBGLayer> skyLayer;
  std::shared_ptr<MainPage> earthLayer;
  std::shared_ptr<BuilderLayer> builderLayer;
  engine::NodePtr bubbleLayer;
  engine::NodePtr minebubble;
  int holynum = 1;
  int minenum = 1;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener;

 private:
  bool onBegan(engine::Vec2 p);
  void onMoved(engine::Vec2 q);
  void onEnded(engine::Vec2 r);
  void onCancelled();
  void clearTouch();
  bool neighbourOpen(double dx) const;
  double screenWidth() const;

  engine::Vec2 start_;
  double extremeX_ = 0;
  std::shared_ptr<BuilderView> pressed_;
  core::EventMgr::Handler awaitPage_;
  bool disposed_ = false;
};

}  // namespace game::city
