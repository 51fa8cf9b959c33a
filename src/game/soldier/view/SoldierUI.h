#pragma once
// SoldierUI: the hero roster. Five tabs (all heroes and the four armour types) with red
// points, and the hero list of the chosen tab. Opens on tab 1 in the normal mode.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "game/soldier/view/SoldierList.h"
#include "ui/UIClass.h"

namespace game {

class SoldierUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "SoldierUI";
  static constexpr double kTabPitch = 90;
  static constexpr double kSelectedShift = 25;

  const char* typeName() const override { return "SoldierUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateData();
  void updateDataRedPoint();
  void changeContent();
  void chooseTab(int i);
  static std::uint32_t getEquipType(int index);
  static int getIndex(std::uint32_t equipType);
  void setRedByIndex(int index, bool on);
  void clearRed();
  void setBtn(const engine::NodePtr& button, int index, bool selected);
  // The hero's cell once it is built, else none; switches to tab 1 first.
  engine::NodePtr getSelectedItem(std::uint32_t soldierId);

  std::array<engine::NodePtr, 6> btnList{};  // index 1 to 5
  engine::NodePtr mainBtnS;
  engine::NodePtr curBtn;
  int index = 1;
  std::shared_ptr<SoldierList> listView;
  core::EventMgr::EventList event_list;
};

ui::WindowClassPtr registerSoldierUI();

}  // namespace game
