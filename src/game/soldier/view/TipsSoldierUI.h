#pragma once
// TipsSoldierUI: the read-only popup of one hero as its owner holds it (another player's,
// shared in chat): model, name, quality badge, stars, armour type and occupation, and two
// pages, the six skill slots with their locks and the description with fourteen
// attributes. The tips manager opens it for its type; it follows no later change.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/soldier/SoldierListRules.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// The skill page: six rows from the top, the scroll position kept across reloads.
class TipsSoldierSkill : public engine::Node {
 public:
  const char* typeName() const override { return "TipsSoldierSkill"; }
  void ctor();
  void setData(const trans::SUserSoldier* hero, server::SoldierPtr row, server::SoldierQualityPtr quality);
  void updateData();
  // A tap on row r (0 to 5) from `start` to `end`.
  void tapRow(int r, engine::Vec2 start, engine::Vec2 end);

  std::shared_ptr<engine::ui::ScrollView> view;
  std::array<engine::NodePtr, soldier_rules::kTipSkillRows> items{};
  std::array<soldier_rules::TipSkillRow, soldier_rules::kTipSkillRows> rows{};
  int percent = 0;

 private:
  std::optional<trans::SUserSoldier> hero_;
  server::SoldierPtr row_;
  server::SoldierQualityPtr quality_;
  std::array<engine::Vec2, soldier_rules::kTipSkillRows> starts_{};
};

// The attribute page: the description block over fourteen rows.
class TipsSoldierArr : public engine::Node {
 public:
  const char* typeName() const override { return "TipsSoldierArr"; }
  void ctor();
  void setData(const trans::SUserSoldier* hero, server::SoldierPtr row, const trans::SFightExtAble* able);
  void updateData();

  engine::NodePtr descBlock;
  std::array<engine::NodePtr, 14> arrItems{};

 private:
  std::optional<trans::SUserSoldier> hero_;
  server::SoldierPtr row_;
  std::optional<trans::SFightExtAble> able_;
};

class TipsSoldierUI : public ui::UIWindow, public manager::TipsRender {
 public:
  static inline const std::string kName = "TipsSoldierUI";
  static inline const std::string kFolder = "image/ui/TipsSoldierUI/";

  const char* typeName() const override { return "TipsSoldierUI"; }
  void ctor() override;
  void onClose() override;
  void dispose() override;
  void setData(const core::Value& data, const core::Value& extra) override;
  void updateData();
  void selectTab(int i);

  // The tip's record from a hero and its attributes (as the chat reply gives them).
  static core::Value makeData(const trans::SUserSoldier& hero, const trans::SFightExtAble& able);

  server::SoldierPtr jSoldier;
  std::optional<trans::SUserSoldier> sSoldier;
  std::optional<trans::SFightExtAble> sFightExtAble1;
  server::SoldierQualityPtr jSoldierQuality;
  engine::NodePtr styleCon;
  engine::NodePtr styleView;
  std::shared_ptr<TipsSoldierSkill> skillPage;
  std::shared_ptr<TipsSoldierArr> arrPage;
  std::shared_ptr<engine::ui::ScrollView> arrView;
  std::array<engine::NodePtr, 3> tabs{};  // 1 and 2
  engine::NodePtr selected;
  int index = 0;

 private:
  void refreshStyle();
};

ui::WindowClassPtr registerTipsSoldierUI();

}  // namespace game
