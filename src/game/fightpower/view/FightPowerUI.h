#pragma once
// The power-rating window "FightPowerUI": the total and the team's fight value, the four
// area modules and, for a chosen area, its sub-type items with score bars that animate from
// the score shown last; a tap on an item jumps to the screen that improves it. Beside it the
// common line-up stands on a read-only board, where a tap on a unit tells its name and
// fight value.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class FormationView;

// One area of the rating.
struct FightPowerModule {
  static inline const std::string kLayout = "image/ui/FightPower/FightPowerModule.ExportJson";
  static std::shared_ptr<FightPowerModule> create(int category);
  void setType(int category);
  void refresh(bool withMark = true);
  int data_type = 0;
  engine::NodePtr node, bg, Label_3, fla_unopen, num_point;
};

// One sub-type of an area.
struct FightPowerItem {
  static inline const std::string kLayout = "image/ui/FightPower/FightPowerItem.ExportJson";
  static constexpr double kBarWidth = 183;
  static std::shared_ptr<FightPowerItem> create(int stype);
  // With the initial flag the bar shows the stored score without animating.
  void updateData(bool initial = false);
  void stopGlow();
  int data_type = 0;
  engine::NodePtr node, bg, name, Label_5, tips, fla_a, left, effect1, shine;
  std::vector<int> lastCount;  // the values the number animation wrote last
};

class FightPowerUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "FightPowerUI";
  static inline const std::string kLayout = "image/ui/FightPower/FightPower_1.ExportJson";
  static constexpr double mspace = 126, ispace = 85;

  const char* typeName() const override { return "FightPowerUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void updateData();
  void updateItem();
  void runTypeAction(int previous);
  // A release on the board at the screen point: the tip of the unit hit, if any.
  void onBoardRelease(engine::Vec2 point);
  void initroleModel();

  std::vector<std::shared_ptr<FightPowerModule>> module_list;
  std::shared_ptr<FightPowerModule> cur_module;
  std::vector<std::shared_ptr<FightPowerItem>> item_list;
  std::vector<engine::Vec2> itemp_list;
  engine::NodePtr roleview;
  std::shared_ptr<FormationView> view;
  std::vector<std::string> tipsShown;  // the board's tips, newest last

 private:
  core::EventMgr::EventList events_;
};

void registerFightPowerWindow();

}  // namespace game
