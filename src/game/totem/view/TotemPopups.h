#pragma once
// The three small totem windows: the detail tip of a totem posted in chat
// ("TipsTotemUI"), the star-up celebration over the totem window ("TotemStarUpUI") and
// the new-totem reveal ("TotemGetUI", one at a time through the priority queue).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/TimerMgr.h"
#include "game/fight/ports/FightViews.h"
#include "game/totem/TotemData.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Node.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class TipsTotemUI : public ui::UIWindow, public manager::TipsRender {
 public:
  static constexpr const char* kName = "TipsTotemUI";
  static constexpr const char* kFolder = "image/ui/TipsTotemUI/";
  static constexpr const char* kLayout = "image/ui/TipsTotemUI/TipsSoldierUI.ExportJson";

  const char* typeName() const override { return "TipsTotemUI"; }
  void ctor() override;
  void onClose() override;
  // The static row (opaque TotemPtr) and the record (opaque STotem or its value form).
  void setData(const core::Value& data, const core::Value& extra) override;
  void fill(const server::TotemPtr& row, const trans::STotem& record);

  server::TotemPtr jTotem;
  std::optional<trans::STotem> sTotem;
  std::uint32_t level = 0;
  fight::RoleViewPtr _totemRole;

 private:
  void giveBack();
};

class TotemStarUpUI : public ui::UIWindow, public TotemStarUpTarget {
 public:
  static constexpr const char* kName = "TotemStarUpUI";
  static constexpr const char* kFolder = "image/ui/TotemStarUpUI/";
  static constexpr const char* kLayout = "image/ui/TotemStarUpUI/TotemStarUpUI.ExportJson";
  static constexpr const char* kOther = "image/ui/TotemStarUpUI/otherlocal/";
  static constexpr double kStarStep = 48;

  const char* typeName() const override { return "TotemStarUpUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void setData(std::uint32_t totemId, std::function<void()> back) override;
  void updateData();

  std::uint32_t curTotemStarUp = 0;
  std::function<void()> callBack;
  server::TotemPtr jTotem;
  std::optional<trans::STotem> sTotem;
  fight::RoleViewPtr styleView;
  int starNum = 0;
  std::array<engine::NodePtr, 5> starList{};
  bool isAction = false;
  engine::Vec2 panel1Home, arrowHome, panel2Home;
  int moveIndex = 0;
  engine::NodePtr bg, bg_name, title, panel1, arrow, panel2, button, starLay;

 private:
  void entrance();
  void flyStars(std::size_t step);
  void panelsHome();
};

class TotemGetUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TotemGetUI";
  static constexpr const char* kFolder = "image/ui/TotemUI/TotemGet/";
  static constexpr const char* kLayout = "image/ui/TotemUI/TotemGet/TotemGetUI.ExportJson";
  static constexpr const char* kCard = "image/ui/CardUI/otherlocal/";
  static constexpr double kStarStep = 62;
  static constexpr double kTick = 0.01;

  const char* typeName() const override { return "TotemGetUI"; }
  void ctor() override;
  void onShow() override;
  bool backHandler() override { return true; }  // the back key leaves the reveal open
  void onClose() override;
  void updateData();
  // One typing step (the timer's tick); public for the tests that step it by frames.
  void typeTick();

  fight::RoleViewPtr styleView;
  int starNum = 0;
  std::array<engine::NodePtr, 5> starList{};
  int moveIndex = 0;
  std::string actDesc, passDesc;
  std::vector<std::string> actDescArr, passDescArr;
  std::size_t actIndex = 0, passIndex = 0;
  bool enDescAction = false;
  double saveTime = 0;
  core::TimerId gTimer = 0;
  engine::NodePtr bg, bg_name, title, name, button, actSkill, passSkill, starLay;

 private:
  void entrance();
  void showStar(int i);
  void beginTyping();
  bool started_ = false;
};

void registerTotemPopups();

}  // namespace game
