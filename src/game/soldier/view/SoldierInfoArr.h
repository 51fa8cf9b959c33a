#pragma once
// SoldierInfoArr: the attribute tab of the hero windows: the description over one row per
// attribute. An owned hero shows the server's block with the team equipment's share after
// a plus sign; a hero not owned shows the block of a level-1 hero of its row (11 keys).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Records.h"

namespace game {

class SoldierInfoArr : public engine::Node {
 public:
  const char* typeName() const override { return "SoldierInfoArr"; }
  // `new`: the 11-key sheet when notRecruited, else the 14-key one.
  static std::shared_ptr<SoldierInfoArr> create(bool notRecruited = false);
  void setData(const trans::SUserSoldier* hero, server::SoldierPtr row, server::SoldierLvPtr lvRow);
  void updateData();
  engine::Size gSize() const { return {width, height}; }

  std::vector<std::string_view> arrs;
  std::vector<engine::NodePtr> arrItems;
  engine::NodePtr descCon;
  std::optional<trans::SUserSoldier> sData;
  server::SoldierPtr jSoldier;
  server::SoldierLvPtr jLvInfo;
  bool qEquipExt = false;
  double width = 0, height = 0;

 private:
  void build(bool notRecruited);
};

}  // namespace game
