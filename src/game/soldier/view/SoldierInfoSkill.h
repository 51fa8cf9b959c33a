#pragma once
// The skill and suit tabs of the hero windows. SoldierInfoSkill: the three active skills and
// up to three passives with their levels, what the hero's quality has unlocked, and a tip
// per cell; its six cells are made once and only refilled, and a refresh keeps the scroll.
// SoldierInfoEquip: the six team-equipment pieces of the hero's armour type that its level
// can use, and the way to the equipment window.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/soldier/SoldierInfoRules.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/HeroTables.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Records.h"

namespace game {

class SoldierInfoSkill : public engine::Node {
 public:
  const char* typeName() const override { return "SoldierInfoSkill"; }
  static std::shared_ptr<SoldierInfoSkill> create();
  void setData(const trans::SUserSoldier* hero, server::SoldierPtr row, server::SoldierQualityPtr quality);
  void updateData();
  void setGrow(int cell, bool grayOn);
  // A touch beginning on cell k (1 to 6) at that point.
  void touchCell(int k, engine::Vec2 at);

  std::shared_ptr<engine::ui::ScrollView> view;
  std::array<engine::NodePtr, soldier_rules::kSkillCells> cells{};
  std::array<soldier_rules::SkillCell, soldier_rules::kSkillCells> shown{};
  // What each cell's `bg` carries for its tip.
  std::array<server::SkillPtr, soldier_rules::kSkillCells> skillInfo{};
  std::array<server::OddPtr, soldier_rules::kSkillCells> oddInfo{};
  std::optional<trans::SUserSoldier> sData;
  server::SoldierPtr jSoldier;
  server::SoldierQualityPtr jSoldierQuality;
  std::optional<int> percent;
  bool filled = false;

 private:
  void build();
  void fill(int k);
};

class SoldierInfoEquip : public engine::Node {
 public:
  const char* typeName() const override { return "SoldierInfoEquip"; }
  static std::shared_ptr<SoldierInfoEquip> create();
  void setData(const trans::SUserSoldier* hero, server::SoldierPtr row);
  void updateData();
  void touchSlot(int k, engine::Vec2 at);
  void onToMark();

  engine::NodePtr layout;
  std::array<engine::NodePtr, 6> equipList{};
  std::array<std::optional<trans::SUserItem>, 6> pieces{};
  std::array<std::uint32_t, 6> equipLevel{};
  std::optional<trans::SUserSoldier> sData;
  server::SoldierPtr jSoldier;
  // The window closed by the equipment button (the detail window).
  std::function<void()> closeOwner;

 private:
  void build();
};

}  // namespace game
