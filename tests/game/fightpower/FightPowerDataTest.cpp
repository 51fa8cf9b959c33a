// The power rating: the arithmetic (current rows, scores, means, hit boxes, counting), the
// measured values over the line-up and the player's tables, the open rules, the jumps and
// the rules that redraw the window only while it is on top.
#include <gtest/gtest.h>

#include "../formation/FormationFixture.h"
#include "core/EventType.h"
#include "game/equip/EquipmentData.h"
#include "game/fightpower/FightPowerData.h"
#include "game/fightpower/FightPowerRules.h"

namespace {

namespace fp = game::fightpower;
namespace c = trans::consts;
namespace E = core::EventType;
using game::FightPowerData;

TEST(FightPowerRules, RowsScoresMeansBoxesAndCounting) {
  struct Row {
    std::vector<double> levels;
    double team;
    std::optional<std::size_t> want;
  } rows[] = {
      {{1, 20, 40}, 10, 0}, {{1, 20, 40}, 20, 1}, {{1, 20, 40}, 99, 2}, {{15, 20}, 10, std::nullopt},
      {{1, 30, 20}, 25, 0},  // the walk stops at the first row above
      {{}, 10, std::nullopt},
  };
  for (const auto& k : rows) EXPECT_EQ(fp::currentRow(k.levels, k.team), k.want) << k.team;

  struct Sub {
    double value, full;
    int want;
  } subs[] = {{29, 100, 28}, {50, 100, 50}, {250, 100, 100}, {0, 10, 0}, {7, 0, 0}, {2, 3, 66}};
  for (const auto& k : subs) EXPECT_EQ(fp::subScore(k.value, k.full), k.want) << k.value << "/" << k.full;

  EXPECT_EQ(fp::meanScore({50, 51, 52}), 51);
  EXPECT_EQ(fp::meanScore({50, 51}), 50);
  EXPECT_EQ(fp::meanScore({}), 0);

  EXPECT_TRUE(fp::inBox({627, 337}, fp::slotPoint(0), 35.25, 22.5));
  EXPECT_TRUE(fp::inBox({662, 359}, fp::slotPoint(0), 35.25, 22.5));
  EXPECT_FALSE(fp::inBox({662.25, 337}, fp::slotPoint(0), 35.25, 22.5));  // the rim is outside
  EXPECT_DOUBLE_EQ(fp::slotPoint(8).x, 250);
  EXPECT_DOUBLE_EQ(fp::slotPoint(4).y, 247);

  EXPECT_EQ(fp::countSteps(40, 100), (std::vector<int>{46, 52, 58, 64, 70, 76, 82, 88, 94, 100, 100}));
  EXPECT_EQ(fp::countSteps(40, 45), (std::vector<int>{41, 42, 43, 44, 45, 45}));
  EXPECT_EQ(fp::countSteps(45, 40), (std::vector<int>{44, 43, 42, 41, 40, 40}));
  EXPECT_TRUE(fp::countSteps(7, 7).empty());
  EXPECT_DOUBLE_EQ(fp::glowX(40, 5), 101 - 183 + 73.2 + 5);
}

// Heroes 1..5 (quality 1, star 2) and totems 11, 12 of the line-up fixture; the rating rows
// of tests/fixtures/xls-fightpower: heroes open from level 1 (quality, stars, count, and a
// sub-type from level 40), totems without an open rule, equipment and runes from level 30
// (runes with their own text).
struct FightPowerDataTest : formation_test::FormationFixture {
  FightPowerDataTest() {
    t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-fightpower", true);
    game::registerFeature(t.root, "totem");
    game::registerFeature(t.root, "equip");
    game::registerFeature(t.root, "fightpower");
    if (!core::command().isBound("ui show")) {
      core::command().bind("ui show", [this](const core::Command::Args& a) {
        if (!a.empty() && a[0].isString()) shown.push_back(a[0].asString());
        return core::Value();
      });
    }
  }
  void loginRated(std::uint32_t level) {
    auto u = accountAt(level);
    // The player's own totems are the normal packet's.
    u.totem_map[c::kTotemPacketNormal] = u.totem_map[1];
    u.totem_map.erase(1);
    u.totem_map[c::kTotemPacketNormal].totem_list[0].speed_lv = 1;
    u.totem_map[c::kTotemPacketNormal].totem_list[0].formation_add_lv = 2;
    // Heroes 1 and 2 and totem 11 stand; hero 99 and totem 77 are not the player's.
    u.formation_map[c::kFormationTypeCommon] = {entry(1, c::kAttrSoldier, 0), entry(2, c::kAttrSoldier, 1),
                                                entry(99, c::kAttrSoldier, 2), entry(11, c::kAttrTotem, 3),
                                                entry(77, c::kAttrTotem, 4)};
    auto glyph = [](std::uint32_t id, std::uint32_t lv, std::uint32_t embed) {
      trans::STempleGlyph g;
      g.id = id;
      g.level = lv;
      g.embed_type = embed;
      return g;
    };
    u.temple.glyph_list = {glyph(7001, 4, 1), glyph(7002, 3, 2), glyph(7999, 5, 3), glyph(7001, 9, 0)};
    loginWith(u);
  }
  FightPowerData& m() { return game::fightPowerData(); }
  std::vector<std::string> shown;
};

TEST_F(FightPowerDataTest, ScoresFollowTheLineUpAndTheOpenAreas) {
  loginRated(10);
  struct Value {
    int category, stype;
    double value;
    int score;
  } values[] = {
      {1, 1, 2, 20},   // two standing heroes of quality 1; the stranger counts nothing
      {1, 2, 4, 100},  // stars 4 of 3: capped
      {1, 3, 5, 5},    // every owned hero
      {1, 4, 0, 0},    // its first row needs level 40
      {2, 1, 3, 75},   // totem 11 alone: 1 + 2 + 0
      {2, 2, 2, 50},
      {4, 1, 12, 100},  // embedded runes only
      {4, 2, 7, 70},    // a rune without a row adds no quality
  };
  for (const auto& k : values) {
    EXPECT_DOUBLE_EQ(m().getValueTypeStype(k.category, k.stype), k.value) << k.category << "." << k.stype;
    EXPECT_EQ(m().getPointTypeStype(k.category, k.stype), k.score) << k.category << "." << k.stype;
  }
  EXPECT_EQ(m().getDataListCurType(1).size(), 3u);
  EXPECT_EQ(m().currentItemCount(1), 3);
  EXPECT_EQ(m().getPointType(1), 41);  // (20 + 100 + 5) / 3, the level-40 sub-type left out
  EXPECT_EQ(m().getPointType(2), 0);   // no open rule: closed
  EXPECT_EQ(m().getPointType(4), 0);
  EXPECT_EQ(m().getPointAll(), 41);    // only the open area counts

  EXPECT_EQ(m().cheakOpen(2), (std::pair<bool, std::string>{false, ""}));
  EXPECT_EQ(m().cheakOpen(3), (std::pair<bool, std::string>{false, "战队等级达30级开启"}));
  m().cheakOpen(4, true);
  EXPECT_EQ(tips->errors.back(), "神殿未开放");
  const std::size_t tipCount = tips->errors.size();
  m().cheakOpen(2, true);  // no text, no tip
  EXPECT_EQ(tips->errors.size(), tipCount);
}

TEST_F(FightPowerDataTest, HigherLevelsTakeLaterRowsAndOpenMoreAreas) {
  loginRated(30);
  EXPECT_EQ(m().getPointTypeStype(1, 1), 10);  // the level-20 row asks 20
  EXPECT_EQ(m().getPointType(1), 38);
  EXPECT_TRUE(m().cheakOpen(3).first);
  EXPECT_EQ(m().getPointType(3), 0);  // nothing worn
  EXPECT_EQ(m().getPointType(4), 85);
  EXPECT_EQ(m().getPointAll(), 41);  // (38 + 0 + 85) / 3
  EXPECT_DOUBLE_EQ(FightPowerData::getDatalistKeyValueSum(m().getDataListType(1), &server::FightpowerRecord::grate_s),
                   138);
}

TEST_F(FightPowerDataTest, JumpsOpenTheScreenThatImprovesTheItem) {
  loginRated(10);
  std::vector<std::int64_t> previous;
  core::EventMgr::EventList heard{{E::FightPowerType, core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
                                     previous.push_back(v.asInt());
                                   })}};
  core::eventMgr().addList(heard);
  m().setCurType(1);
  m().itemClickHandle(3);  // the temple below level 15
  EXPECT_EQ(tips->errors.back(), FightPowerData::kTempleClosed);
  EXPECT_EQ(m().curStype, 0);
  m().itemClickHandle(1);
  m().setCurType(3);
  m().itemClickHandle(2);  // mail
  EXPECT_EQ(game::equipmentData().selectType, 3u);
  m().setCurType(4);
  m().itemClickHandle(1);
  m().setCurType(2);
  m().itemClickHandle(2);
  EXPECT_EQ(shown, (std::vector<std::string>{"SoldierUI", "EquipmentUI", "TempleUI", "TotemUI"}));
  EXPECT_EQ(m().curStype, 2);
  m().setCurType(0);
  EXPECT_EQ(previous, (std::vector<std::int64_t>{0, 1, 3, 4, 2}));
  core::eventMgr().removeList(heard);

  // A lost copy fight asks for the window.
  core::eventMgr().dispatch(E::FightPowerShow);
  EXPECT_EQ(shown.back(), FightPowerData::kWindow);
}

TEST_F(FightPowerDataTest, TheWindowRedrawsOnlyWhileOnTop) {
  loginRated(10);
  int updates = 0;
  core::EventMgr::EventList heard{{E::FightPowerUpdate, core::EventMgr::handler([&](const core::Value&, const core::EventName&) {
                                     ++updates;
                                   })}};
  core::eventMgr().addList(heard);
  auto advance = [&](double s) {
    for (int i = 0; i < 10; ++i) {
      t.clock->advance(s / 10);
      sched.tick(s / 10);
    }
  };
  m().addWinEvent();
  EXPECT_TRUE(m().hasListning);
  core::eventMgr().dispatch(E::UserFightExtAbleUpdate);
  EXPECT_EQ(updates, 1);
  core::eventMgr().dispatch(E::ShowWinName, core::Value(FightPowerData::kWindow));
  core::eventMgr().dispatch(E::ShowWinName, core::Value("SoldierUI"));
  EXPECT_EQ(m().winCount, 2);
  EXPECT_FALSE(m().hasListning);
  core::eventMgr().dispatch(E::UserFightExtAbleUpdate);
  EXPECT_EQ(updates, 1);  // beneath another window: no redraw
  core::eventMgr().dispatch(E::HideWinName, core::Value("SoldierUI"));
  EXPECT_EQ(m().winCount, 1);
  EXPECT_TRUE(m().hasListning);
  EXPECT_EQ(updates, 1);
  advance(0.6);
  EXPECT_EQ(updates, 2);  // redrawn half a second after the window above closed
  m().removeWindEvent();
  EXPECT_EQ(m().winCount, 0);
  core::eventMgr().dispatch(E::UserFightExtAbleUpdate);
  core::eventMgr().dispatch(E::HideWinName, core::Value("SoldierUI"));
  advance(0.6);
  EXPECT_EQ(updates, 2);
  core::eventMgr().removeList(heard);
}

TEST_F(FightPowerDataTest, HitsNeedAUnitAtTheSlotAndAPointInsideItsBox) {
  std::vector<bool> roles(9, false);
  roles[0] = roles[4] = true;
  struct Hit {
    engine::Vec2 at;
    int slot;
    bool want;
  } hits[] = {
      {{627, 337}, 1, true}, {{627, 337}, 2, false},  // slot 2 is empty
      {{440, 247}, 5, true}, {{440, 247}, 1, false},  // elsewhere on the board
      {{627, 337}, 0, false}, {{627, 337}, 10, false},
  };
  for (const auto& k : hits) EXPECT_EQ(m().hitTestMethod(k.at, k.slot, roles), k.want) << k.slot;
  EXPECT_FALSE(m().hitTestMethod({627, 337}, 1, {}));  // a board without roles

  EXPECT_EQ(m().getOldPoint(1, 1), 0);  // nothing stored for the area
  m().updateValueMap(1, 2, 40);
  EXPECT_EQ(m().getOldPoint(1, 1), std::nullopt);
  EXPECT_EQ(m().getOldPoint(1, 2), 40);
}

}  // namespace
