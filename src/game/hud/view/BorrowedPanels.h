#pragma once
// BorrowedPanels: the main city's shared panels lent to the campaign. The copy walk's HUD
// and the campaign map each take them for as long as they stand, place them at their own
// spots, fly them in, and give them back on close with every counter and button shown.
#include <cstdint>
#include <memory>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/hud/view/RoleTopView.h"

namespace game::hud {

class BorrowedPanels final : public copy_ports::CopyPanelsPort {
 public:
  // Slide times: the walk's pieces fly in slower than the map's.
  static constexpr double kWalkSlide = 0.5;
  static constexpr double kMapSlide = 0.3;
  // The walk's top-bar fly-in: the second bar slides in at 1 s, out at 2.2 s.
  static constexpr double kFlyIn = 1.0;
  static constexpr double kFlyBack = 2.2;
  static constexpr double kFlySlide = 0.5;

  ~BorrowedPanels() override;

  void attach(const engine::NodePtr& host, copy_ports::PanelPlace where) override;
  void slideIn() override;
  void detach() override;
  void setHeadVisible(bool on) override;
  void setTopVisible(bool on) override;
  void setTopStaminaOnly(bool on) override;
  // The role head's bar shows the step's experience on top of what the walk holds.
  void showExpGain(std::uint32_t level, std::int64_t projected, std::int64_t amount) override;
  void flyTopBar() override;
  void setMaterialMode(bool on) override;
  void refresh() override;

  // The second bar of a running fly-in; none otherwise.
  const std::shared_ptr<RoleTopView>& flyingBar() const { return flying_; }

 private:
  void stopFlight();
  void listenPaoma(bool on);

  std::weak_ptr<engine::Node> host_;
  std::shared_ptr<RoleTopView> flying_;
  core::TimerId flyTimer_ = 0, backTimer_ = 0, endTimer_ = 0;
  core::EventMgr::Handler onPaoma_;
  bool paomaListening_ = false;
};

}  // namespace game::hud
