/*
 * Gives line-up tests a player whose campaign answers they control. The constructor installs the
 * stub port and registers the features. loginAt then has accountAt build the heroes, fight values
 * and totems, adds the optional common line-up and passes the account to loginWith. Tests read the
 * outcome back through fd() and slots(), and steer or inspect the stub through the campaign
 * pointer.
 */
#pragma once
// The player fixture over the line-up tables of tests/fixtures/xls-formation with the hero
// and line-up features registered. Slots 2 and 5 open at team level 5, 6 at 15, 7 and 8
// at 20; the rest from the start.
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/LogMgr.h"
#include "game/formation/FormationData.h"
#include "game/formation/FormationMgr.h"
#include "game/formation/ports/FormationPorts.h"
#include "trans/gen/Constants.h"

namespace formation_test {

namespace c = trans::consts;

struct Campaign final : game::formation_ports::CampaignPort {
  std::uint32_t getMaxCopyId() const override { return maxCopy; }
  // Exactly one id counts as cleared at a time. With the default of 0, copy 1011 is uncleared
  // until a test sets cleared to 1011.
  bool checkClearance(std::uint32_t copyId) const override { return copyId == cleared; }
  void setIsChange(bool on) override { changes.push_back(on); }
  void clearFightData() override { ++fightDataCleared; }
  std::uint32_t maxCopy = 0;
  std::uint32_t cleared = 0;
  std::vector<bool> changes;
  int fightDataCleared = 0;
};

class FormationFixture : public player_test::PlayerFixture {
 protected:
  FormationFixture() : PlayerFixture(GC_FIXTURES "/xls-formation") {
    // The root takes ownership; campaign only borrows the stub, so it must not be deleted here.
    campaign = &t.root.install<game::formation_ports::CampaignPort>(std::make_unique<Campaign>());
    game::registerFeature(t.root, "soldier");
    game::registerFeature(t.root, "formation");
    t.log->open("debug");
  }

  static trans::SUserSoldier hero(std::uint32_t guid, std::uint32_t soldierId, std::uint32_t hp = 1000) {
    trans::SUserSoldier h;
    h.guid = guid;
    h.soldier_id = soldierId;
    h.soldier_type = c::kSoldierTypeCommon;
    h.level = 1;
    h.quality = 1;
    h.star = 2;
    h.hp = hp;
    return h;
  }
  // An account at the team level with heroes 1..4 (rows 201..204), hero 5 (row 205) and
  // totems 11 (row 801) and 12 (row 802); every hero's fight value is 400.
  static trans::SUserData accountAt(std::uint32_t level) {
    auto u = account();
    u.simple.team_level = level;
    const std::uint32_t rows[] = {201, 202, 203, 204, 205};
    for (std::uint32_t i = 0; i < 5; ++i) {
      // The map key must equal the hero's guid, and the fight value below carries the same guid: i
      // = 0 gives key 1, guid 1, row 201.
      u.soldier_map[c::kSoldierTypeCommon][i + 1] = hero(i + 1, rows[i]);
      trans::SFightExtAbleInfo f;
      f.guid = i + 1;
      f.attr = c::kAttrSoldier;
      f.able.hp = 1000;
      u.fightextable_map[c::kAttrSoldier].push_back(f);
    }
    trans::STotem t1;
    t1.guid = 11;
    t1.id = 801;
    t1.level = 2;
    // Copying t1 keeps level 2, so only the guid and id differ.
    trans::STotem t2 = t1;
    t2.guid = 12;
    t2.id = 802;
    u.totem_map[1].totem_list = {t1, t2};
    return u;
  }
  // The type comes last here but first in createFormation. All four are plain integers, so swapped
  // arguments still compile: entry(11, 3, 0) puts guid 11 with attr 3 in slot 0.
  static trans::SUserFormation entry(std::uint32_t guid, std::uint32_t attr, std::uint32_t slot,
                                     std::uint32_t type = c::kFormationTypeCommon) {
    return game::FormationData::createFormation(type, guid, attr, slot);
  }
  void loginAt(std::uint32_t level, std::vector<trans::SUserFormation> common = {}) {
    auto u = accountAt(level);
    // An empty list leaves the account's formation_map untouched instead of storing an empty
    // line-up.
    if (!common.empty()) u.formation_map[c::kFormationTypeCommon] = common;
    loginWith(u);
  }
  game::FormationData& fd() { return game::formationData(); }
  // Slots come back in stored order, unsorted, so exact comparisons depend on entry order.
  std::vector<std::uint32_t> slots(std::uint32_t type = c::kFormationTypeCommon) {
    std::vector<std::uint32_t> out;
    for (const auto& e : fd().getTypeData(type)) out.push_back(e.formation_index);
    return out;
  }
  std::vector<std::string> errorLines() const { return t.printedOn("error"); }

  Campaign* campaign = nullptr;
};

}  // namespace formation_test
