// The line-up rules over the record and the rows: counts, placement, the move check,
// swaps, sending, prescribed and monster line-ups, unit lookups and the board's hit test.
#include <gtest/gtest.h>

#include <cmath>

#include "FormationFixture.h"
#include "manager/FloatingTips.h"

namespace {

using namespace formation_test;
using game::FormationData;
using game::FormationEntry;

struct FormationDataTest : FormationFixture {};

TEST_F(FormationDataTest, MaximumIsTheSmallerOfLevelRowAndOpenSlots) {
  struct Case {
    std::uint32_t level, heroes, totems;
  } cases[] = {
      {1, 2, 1},   // row allows fewer than the 2 open hero slots
      {10, 4, 2},  // row allows 5 heroes, only 1, 2, 4, 5 are open
      {20, 3, 3},  // row limits heroes again
      {21, 6, 3},
  };
  for (const auto& k : cases) {
    loginAt(k.level);
    EXPECT_EQ(fd().getMaxUpCount(c::kAttrSoldier), k.heroes) << k.level;
    EXPECT_EQ(fd().getMaxUpCount(c::kAttrTotem), k.totems) << k.level;
  }
  // The cache is per level and survives a logout.
  EXPECT_EQ(fd().MAX_UP_COUNT.count(10), 1u);
}

TEST_F(FormationDataTest, PutOnWalksThePlacementRow) {
  struct Case {
    const char* what;
    std::uint32_t level;
    std::vector<trans::SUserFormation> before;
    std::uint32_t guid, attr;
    std::optional<std::uint32_t> slot;  // none: refused
  } cases[] = {
      // hero 1 prefers 5: 5 and 2 taken, 8 closed -> 1
      {"row 5", 15, {entry(2, 2, 5), entry(3, 2, 2)}, 1, c::kAttrSoldier, 1u},
      {"row 5 free", 15, {}, 1, c::kAttrSoldier, 5u},
      {"closed first slot skipped", 1, {}, 1, c::kAttrSoldier, 1u},  // 5 and 2 closed, 8 closed
      {"totem row is 3, 0, 6", 15, {entry(11, 3, 3)}, 12, c::kAttrTotem, 0u},
      {"already on", 15, {entry(1, 2, 4)}, 1, c::kAttrSoldier, std::nullopt},
      {"at the maximum", 1, {entry(2, 2, 1), entry(3, 2, 4)}, 1, c::kAttrSoldier, std::nullopt},
      {"hero 4 prefers 4", 15, {}, 4, c::kAttrSoldier, 4u},
  };
  for (const auto& k : cases) {
    loginAt(k.level, k.before);
    const bool placed = fd().upByGuid(c::kFormationTypeCommon, k.guid, k.attr, false);
    EXPECT_EQ(placed, k.slot.has_value()) << k.what;
    if (k.slot) {
      EXPECT_EQ(fd().getIndexByGuid(c::kFormationTypeCommon, k.guid, k.attr), *k.slot) << k.what;
      EXPECT_EQ(fd().lastUpIndex, k.slot) << k.what;
    }
  }
  EXPECT_EQ(link->count("PQFormationSet"), 0u);
}

TEST_F(FormationDataTest, PutOnFillsAPlaceholderAndTheSendDropsTheRest) {
  loginAt(15, {entry(0, 0, 5), entry(0, 0, 7), entry(2, 2, 4)});
  ASSERT_TRUE(fd().upByGuid(c::kFormationTypeCommon, 1, c::kAttrSoldier, true));
  const auto sent = link->last<trans::PQFormationSet>();
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->formation_list.size(), 2u);
  EXPECT_EQ(sent->formation_list[0].guid, 1u);  // filled in place
  EXPECT_EQ(sent->formation_list[0].formation_index, 5u);
  EXPECT_EQ(fd().getTypeData(c::kFormationTypeCommon).size(), 2u);
  // Two heroes of 400 each: the player's fight value follows the common line-up.
  EXPECT_EQ(data->user.simple.fight_value, 800u);
}

TEST_F(FormationDataTest, HeroWithAnUnknownPreferredSlotStandsByTheMiddleRow) {
  loginAt(15);
  ASSERT_TRUE(fd().upByGuid(c::kFormationTypeCommon, 3, c::kAttrSoldier, false));  // row 203: formation 12
  EXPECT_EQ(fd().getIndexByGuid(c::kFormationTypeCommon, 3, c::kAttrSoldier), 4u);
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_NE(errorLines()[0].find("formation="), std::string::npos) << errorLines()[0];
}

TEST_F(FormationDataTest, MoveCheckAndSwap) {
  loginAt(15, {entry(1, 2, 1), entry(2, 2, 4), entry(11, 3, 3)});
  struct Case {
    std::uint32_t from;
    std::optional<std::uint32_t> to;
    std::optional<bool> result;
    const char* error;  // nullptr: none shown
    bool withHelp = false;
  } cases[] = {
      {1, 4u, true, nullptr},                       // hero onto a hero: swap
      {1, 0u, false, FormationData::kFrontTotem},  // hero onto the front column
      {3, 4u, false, FormationData::kTotemFront},  // totem out of it
      {1, 7u, false, FormationData::kClosed},      // closed at 15
      {1, 1u, std::nullopt, nullptr},              // same slot
      {1, std::nullopt, std::nullopt, nullptr},    // no target
      {8, 2u, false, nullptr},                     // nothing in the source slot
      {1, 5u, false, FormationData::kHelpSlot, true},
  };
  for (const auto& k : cases) {
    tips->errors.clear();
    if (k.withHelp) fd().helpFormation = game::FormationList{FormationEntry(entry(302, 4, 5), true)};
    EXPECT_EQ(fd().switchIndex(c::kFormationTypeCommon, k.from, k.to), k.result) << k.from;
    if (k.error) {
      ASSERT_EQ(tips->errors.size(), 1u) << k.from;
      EXPECT_EQ(tips->errors[0], k.error);
    } else {
      EXPECT_TRUE(tips->errors.empty()) << k.from;
    }
    fd().helpFormation.reset();
  }
  // After the one swap hero 1 stands in 4 and hero 2 in 1.
  EXPECT_EQ(fd().getIndexByGuid(c::kFormationTypeCommon, 1, c::kAttrSoldier), 4u);
  EXPECT_EQ(fd().getIndexByGuid(c::kFormationTypeCommon, 2, c::kAttrSoldier), 1u);
}

TEST_F(FormationDataTest, AssistLineUpHoldsItsSlots) {
  loginAt(15, {entry(1, 2, 4), entry(2, 2, 1)});
  const game::FormationList help{FormationEntry(entry(302, 4, 4), true)};
  fd().holdFormation(c::kFormationTypeCommon, help);
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{1}));
  fd().helpFormation = help;
  ASSERT_TRUE(fd().upByGuid(c::kFormationTypeCommon, 4, c::kAttrSoldier, false));  // prefers 4
  // 4 held by the assist, 1 taken, 7 closed: 2.
  EXPECT_EQ(fd().getIndexByGuid(c::kFormationTypeCommon, 4, c::kAttrSoldier), 2u);
}

TEST_F(FormationDataTest, CompareSortsAndIgnoresOrder) {
  FormationData::List a{entry(1, 2, 4), entry(2, 2, 1)};
  FormationData::List b{entry(2, 2, 1), entry(1, 2, 4)};
  EXPECT_TRUE(FormationData::compare(a, b));
  EXPECT_EQ(a[0].formation_index, 1u);
  FormationData::List other{entry(2, 2, 1), entry(1, 2, 5)};
  EXPECT_FALSE(FormationData::compare(a, other));
  FormationData::List shorter{entry(2, 2, 1)};
  EXPECT_FALSE(FormationData::compare(a, shorter));
  FormationData::List typed{entry(2, 2, 1), entry(1, 2, 4, c::kFormationTypeTomb)};
  EXPECT_FALSE(FormationData::compare(a, typed));
}

TEST_F(FormationDataTest, ClosedSlotsDroppedAndNextOpening) {
  loginAt(10, {entry(1, 2, 7), entry(2, 2, 4), entry(11, 3, 6)});
  fd().downIllegalRole(c::kFormationTypeCommon);
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{4}));
  ASSERT_TRUE(FormationData::getNextOpenIndex());
  EXPECT_EQ(FormationData::getNextOpenIndex()->index, 6);
  loginAt(15);
  EXPECT_EQ(FormationData::getNextOpenIndex()->index, 7);  // 7 and 8 both at 20
  loginAt(20);
  EXPECT_FALSE(FormationData::getNextOpenIndex());
}

TEST_F(FormationDataTest, WhoMayEditTheCommonLineUp) {
  struct Case {
    std::uint32_t level, maxCopy, type;
    bool can;
  } cases[] = {
      {10, 3000, c::kFormationTypeCommon, false}, {11, 1999, c::kFormationTypeCommon, false},
      {11, 2000, c::kFormationTypeCommon, true},  {5, 0, c::kFormationTypeTomb, true},
  };
  for (const auto& k : cases) {
    loginAt(k.level);
    campaign->maxCopy = k.maxCopy;
    EXPECT_EQ(fd().getCanFormation(k.type), k.can) << k.level << " " << k.maxCopy;
  }
  fd().oppFormation = game::FormationList{};  // another player's line-up is viewed
  EXPECT_FALSE(fd().getCanFormation(c::kFormationTypeTomb));
  EXPECT_FALSE(fd().checkCanUpSoldier(c::kFormationTypeTomb));
}

TEST_F(FormationDataTest, NewTypeStartsFromTheCommonLineUp) {
  loginAt(15, {entry(1, 2, 4)});
  fd().initFormation(c::kFormationTypeTrialAgile);
  EXPECT_EQ(fd().getTypeData(c::kFormationTypeTrialAgile).size(), 1u);
  ASSERT_EQ(link->count("PQFormationSet"), 1u);
  EXPECT_EQ(link->last<trans::PQFormationSet>()->formation_type, c::kFormationTypeTrialAgile);
  fd().initFormation(c::kFormationTypeTrialAgile);  // not empty any more
  EXPECT_EQ(link->count("PQFormationSet"), 1u);
}

TEST_F(FormationDataTest, PrescribedLineUpOfTheCopy) {
  auto u = accountAt(15);
  u.copy.copy_id = 1011;
  u.formation_map[c::kFormationTypeCommon] = {entry(2, 2, 1)};
  loginWith(u);
  int ran = 0;
  fd().setRecommendFormation([&] { ++ran; });
  // Hero row 209 is not held: only hero 1 and totem 11 stand.
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{4, 3}));
  EXPECT_EQ(ran, 0);  // runs after the reply
  trans::PRFormationList r;
  r.formation_type = c::kFormationTypeCommon;
  r.formation_list = fd().getTypeData(c::kFormationTypeCommon);
  link->deliver(r);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(campaign->changes, (std::vector<bool>{true}));  // inside a copy
  // Applying it again changes nothing; the callback runs at once.
  fd().setRecommendFormation([&] { ++ran; });
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(link->count("PQFormationSet"), 1u);
}

TEST_F(FormationDataTest, MonsterLineUps) {
  loginAt(15);
  const auto list = FormationData::getMonsterFormation(300);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].attr, c::kAttrMonster);
  EXPECT_EQ(list[2].attr, c::kAttrTotem);
  EXPECT_EQ(list[2].guid, 9001u);
  for (const auto& e : list) EXPECT_TRUE(e.isFake);
  EXPECT_TRUE(FormationData::getMonsterFormation(303).empty());  // no fight configuration
  EXPECT_TRUE(FormationData::getMonsterFormation(999).empty());
}

TEST_F(FormationDataTest, UnitLookupsAcrossSides) {
  loginAt(15);
  const std::optional<game::FormationExData> robot = game::FormationExData{0, 12, 0, 0};
  // A robot hero resolves through its row even on the arena type.
  auto r = fd().getJsonByGuid(c::kFormationTypeSingleArenaAct, 7001, c::kAttrSoldier, true, robot, true);
  ASSERT_TRUE(r.soldier);
  EXPECT_EQ(r.soldier->id, 202);
  // Without a panel (a robot's id) an opponent's own record is missing.
  EXPECT_FALSE(fd().getJsonByGuid(c::kFormationTypeSingleArenaAct, 1, c::kAttrSoldier, true, robot, false).hasRecord());
  // Robot totem by its totem_id, own totem by its id.
  EXPECT_EQ(fd().getJsonByGuid(1, 9001, c::kAttrTotem, true, robot, true).totem->id, 802);
  EXPECT_EQ(fd().getJsonByGuid(1, 11, c::kAttrTotem, false, std::nullopt, false).totem->id, 801);
  EXPECT_EQ(fd().getJsonByGuid(1, 300, c::kAttrMonster, true, std::nullopt, true).monster->id, 300);
  // Name colour of a missing record is the default.
  EXPECT_EQ(fd().getNameColorAndNum(FormationEntry(entry(99, 2, 1)), false, std::nullopt).first,
            FormationData::DEFAULT_NAME_COLOR);
}

TEST(FormationRecommend, TextsAndMarks) {
  using F = FormationData;
  EXPECT_EQ(F::getRecommendText(c::kFormationTypeTomb, c::kAttrSoldier), "点击头像进行上下阵操作");
  EXPECT_EQ(F::getRecommendText(c::kFormationTypeTrialSurvival, c::kAttrTotem), "本玩法推荐使用土系图腾");
  struct Case {
    std::uint32_t type, attr, value;
    bool yes;
  } cases[] = {
      {c::kFormationTypeTrialSurvival, c::kAttrSoldier, 4, true}, {c::kFormationTypeTrialSurvival, c::kAttrSoldier, 3, false},
      {c::kFormationTypeTrialAgile, c::kAttrTotem, 4, true},      {c::kFormationTypeIntelligence, c::kAttrSoldier, 1, true},
      {c::kFormationTypeCommon, c::kAttrSoldier, 0, false},       {c::kFormationTypeTomb, c::kAttrTotem, 1, false},
  };
  for (const auto& k : cases) EXPECT_EQ(F::isRecommend(k.type, k.attr, k.value), k.yes) << k.type << "/" << k.value;
}

TEST_F(FormationDataTest, HitTestRimsAndOrder) {
  loginAt(15);
  const auto s4 = fd().getRolePos(4, false);
  const double bw = fd().boxHalfWidth(), bh = fd().boxHalfHeight();
  EXPECT_DOUBLE_EQ(bw, 70.5);
  EXPECT_DOUBLE_EQ(bh, 45);
  auto occupied4 = [](int n) { return n == 4; };
  auto none = [](int) { return false; };
  struct Case {
    engine::Vec2 p;
    bool pick;
    bool occupied;
    bool hits4;
  } cases[] = {
      {{s4.x + 55, s4.y + 55}, true, true, true},    // on the ellipse rim
      {{s4.x, s4.y + 55 + 80}, true, true, true},    // top of the ellipse
      {{s4.x + 56, s4.y + 55}, true, true, false},
      {{s4.x + bw, s4.y}, true, false, false},       // on the box edge: out
      {{s4.x + bw - 1, s4.y}, true, false, true},
      {{s4.x + 0.4, s4.y - 0.4}, false, false, true},  // rounded first
  };
  for (const auto& k : cases) {
    engine::Vec2 p = k.p;
    auto hit = fd().hitTest(p, k.pick, false, k.occupied ? std::function<bool(int)>(occupied4) : none);
    EXPECT_EQ(hit == std::optional<int>(4), k.hits4) << k.p.x - s4.x << "," << k.p.y - s4.y;
  }
  // With the opponent's side, higher stations are searched first.
  engine::Vec2 far = fd().getRolePos(4, true);
  EXPECT_EQ(fd().hitTest(far, true, true, none), std::optional<int>(13));
  EXPECT_EQ(fd().hitTest(far, true, false, none), std::nullopt);
  engine::Vec2 rounded{s4.x + 0.4, s4.y + 0.6};
  fd().hitTest(rounded, false, false, none);
  EXPECT_EQ(rounded.y, std::round(s4.y + 0.6));
}

TEST_F(FormationDataTest, LiveHeroesAndDeadCopies) {
  auto u = accountAt(15);
  auto dead = hero(1, 201, 0);
  dead.soldier_type = c::kSoldierTypeTombSelf;
  u.soldier_map[c::kSoldierTypeTombSelf][1] = dead;
  u.soldier_map[c::kSoldierTypeTombSelf][2] = hero(2, 202, 50);
  loginWith(u);
  EXPECT_EQ(FormationData::getTombLiveSoldierCount(), 4u);
  EXPECT_EQ(FormationData::getResFightLiveSoldierCount(), 5u);
  EXPECT_TRUE(FormationData::checkIsTombDead(1));
  EXPECT_FALSE(FormationData::checkIsTombDead(2));
  EXPECT_FALSE(FormationData::checkIsTombDead(3));  // no copy
  EXPECT_TRUE(fd().getCanUpById(201));
  EXPECT_FALSE(fd().getCanUpById(999));
}

struct OneArenaPanel final : game::formation_ports::PanelsPort {
  const trans::SUserSingleArenaPanel* arenaPanel(std::uint32_t targetId) const override {
    return targetId == id ? &panel : nullptr;
  }
  std::uint32_t id = 2000001;
  trans::SUserSingleArenaPanel panel;
};

// An arena opponent's panel is read as a tomb panel and kept by the model of this root,
// with the window's fields and the login: nothing is shared between roots or logins.
TEST_F(FormationDataTest, ArenaPanelsAreKeptByTheModelUntilTheFieldsOrTheLoginGo) {
  loginAt(30);
  auto* ports = t.root.provide<game::formation_ports::PanelsPort>(std::make_unique<OneArenaPanel>());
  auto& arena = ports->panel;
  arena.simple.name = "对手";
  game::FormationExData ex;
  ex.targetId = ports->id;
  const auto* p = fd().getPanel(c::kFormationTypeSingleArenaAct, c::kAttrSoldier, ex);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->simple.name, "对手");
  EXPECT_EQ(fd().keptArenaPanels(), 1u);
  arena.simple.name = "新名";
  EXPECT_EQ(fd().getPanel(c::kFormationTypeSingleArenaAct, c::kAttrSoldier, ex), p) << "the same target, the same place";
  EXPECT_EQ(p->simple.name, "新名");
  fd().clear();
  EXPECT_EQ(fd().keptArenaPanels(), 0u);
  fd().getPanel(c::kFormationTypeSingleArenaAct, c::kAttrSoldier, ex);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(fd().keptArenaPanels(), 0u);
}

}  // namespace
