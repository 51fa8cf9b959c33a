#pragma once
// SoldierInfoNotGet: the detail of a hero not owned yet: name, base stars, model,
// occupation, armour type and the soul stones held over those the recruit needs. Its one
// action leads to where the stones are found; recruiting happens in the roster, which
// opens again when this window closes. The window stands after four build ticks.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/view/SoldierInfoArr.h"
#include "game/soldier/view/SoldierInfoSkill.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/StaticDataMgr.h"
#include "ui/UIClass.h"

namespace game {

class SoldierInfoNotGet : public ui::UIWindow, public NotGetDetailTarget {
 public:
  static inline const std::string kName = "SoldierInfoNotGet";
  static constexpr double kBuildTick = 0.1;

  const char* typeName() const override { return "SoldierInfoNotGet"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  void setData(const server::SoldierPtr& row, std::uint32_t equipType) override;
  void updateData();
  void selectTab(int tab);
  void onGetStore();

  server::SoldierPtr hero;
  std::uint32_t equipType = 0;
  std::optional<server::Triple> recruitCost;
  engine::NodePtr styleView;
  engine::NodePtr styleCon, notRecruit, recruitPanel, marker;
  std::array<engine::NodePtr, 3> tabs{};  // 1 skills, 2 attributes
  std::shared_ptr<SoldierInfoSkill> skillLay;
  std::shared_ptr<SoldierInfoArr> arrLay;
  std::shared_ptr<engine::ui::ScrollView> arrScrollView;
  int step = 0;
  int index = 1;

 private:
  void buildStep();
  core::TimerId timer_ = 0;
  core::EventMgr::EventList events_;
};

ui::WindowClassPtr registerSoldierInfoNotGet();

}  // namespace game
