// The station grid on three screens, and the role manager's lookups and touch answers.
#include <gtest/gtest.h>

#include "game/fight/FightFixture.h"

namespace fight_test {
namespace {

TEST(StationList, PositionsOnThreeScreens) {
  struct Case {
    double w, h;
    int station;
    double x, y;
  };
  for (Case c : {Case{1136, 640, 0, 494, 328}, Case{1136, 640, 2, 212, 329}, Case{1136, 640, 8, 121, 149},
                 Case{1136, 640, 9, 643, 328}, Case{1136, 640, 17, 1016, 149}, Case{1136, 768, 4, 308, 304},
                 Case{1136, 768, 13, 829, 304},
                 // Narrower than 880 points: no margin, and the right front column lies
                 // left of the left one.
                 Case{852, 640, 0, 444, 328}, Case{852, 640, 9, 409, 328}, Case{879, 640, 0, 444, 328},
                 Case{880, 640, 0, 494, 328}}) {
    f::StationList list(c.w, c.h);
    const f::Station* s = list.get(c.station);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pos().x, c.x) << c.w << "x" << c.h << " #" << c.station;
    EXPECT_EQ(s->pos().y, c.y) << c.w << "x" << c.h << " #" << c.station;
  }
}

TEST(StationList, SidesIndicesAndMeetingPoints) {
  f::StationList list(1136, 640);
  EXPECT_EQ(list.get(17)->index, 8);
  EXPECT_TRUE(list.get(17)->isMirror);
  EXPECT_FALSE(list.get(8)->isMirror);
  EXPECT_EQ(list.get(18), nullptr);
  EXPECT_EQ(list.get(-1), nullptr);
  EXPECT_EQ(list.get(4)->destX(0), 438);  // 0 counts as 130
  EXPECT_EQ(list.get(13)->destX(0), 699);
  EXPECT_EQ(list.get(13)->destX(60), 769);
  list.setPos(1, 7, 8);
  EXPECT_EQ(list.get(0)->pos().x, 7);
  list.setPos(19, 1, 1);  // past the list: ignored
  EXPECT_EQ(list.size(), 18u);
}

TEST_F(FightFixture, TouchesHitEllipsesOverViewsAndBoxesElsewhere) {
  EXPECT_DOUBLE_EQ(roles->boxHalfWidth(), 70.5);
  EXPECT_DOUBLE_EQ(roles->boxHalfHeight(), 45);
  auto give = [&](int station) { (*roles)[station].playerView = std::make_shared<FakeView>("zs-01"); };
  give(0);
  give(3);
  struct Case {
    double x, y;
    std::optional<int> station;
  };
  for (Case c : {Case{549, 383, 0},             // on the ellipse's edge: counts
                 Case{494, 464, std::nullopt},  // dy 81
                 Case{472, 338, 0},             // in both 0 and 3: the first wins
                 Case{378, 284, 4},             // station 4 empty: its box
                 Case{378, 285, std::nullopt},  // |dy| 45 is not less than 45
                 Case{1016, 149, 17}}) {
    engine::Vec2 p{c.x, c.y};
    EXPECT_EQ(roles->hitTest(p), c.station) << c.x << "," << c.y;
  }
  engine::Vec2 p{493.6, 383.4};
  EXPECT_EQ(roles->hitTest(p), 0);
  EXPECT_EQ(p.x, 494);
  EXPECT_EQ(p.y, 383);
}

// Only totems answer a touch: on their own station (even where an empty station's box
// behind reaches over its body), or standing aside behind a hero.
TEST_F(FightFixture, TouchesFindTotemsOnStationsAndStandingAside) {
  auto view = [](f::FightRole& r) -> f::FightRole& {
    r.playerView = std::make_shared<FakeView>("zs-01");
    return r;
  };
  view(fill(side(1), unit(101, tc::kAttrSoldier, 11, 3)));
  f::FightRole& onStation = view(fill(side(2, tc::kAttrMonster), unit(202, tc::kAttrTotem, 1902, 6)));
  f::FightRole& aside = roles->standAside(3);
  aside.init(side(1), unit(102, tc::kAttrTotem, 1901, 3));
  view(aside);
  const double heroX = (*roles)[3].station.x(), heroY = (*roles)[3].station.y();
  struct Case {
    const char* what;
    double x, y;
    f::FightRole* totem;
  };
  for (Case c : {Case{"the hero's centre", heroX, heroY + f::FightRoleMgr::kEllipseRise, nullptr},
                 Case{"the aside totem's centre", aside.station.x(), heroY + f::FightRoleMgr::kEllipseRise, &aside},
                 Case{"where both shapes lie", heroX - 40, heroY + f::FightRoleMgr::kEllipseRise, &aside},
                 Case{"a totem on its station", onStation.station.x(), onStation.station.y() + 50, &onStation},
                 Case{"an empty station", (*roles)[4].station.x(), (*roles)[4].station.y(), nullptr}}) {
    engine::Vec2 p{c.x, c.y};
    EXPECT_EQ(roles->totemAt(p), c.totem) << c.what;
  }
  // An emptied aside role is never touched.
  aside.releaseAll();
  engine::Vec2 p{aside.station.x(), heroY + f::FightRoleMgr::kEllipseRise};
  EXPECT_EQ(roles->totemAt(p), nullptr);
}

TEST_F(FightFixture, LookupsSkipEmptyRoles) {
  fill(side(1), unit(101, tc::kAttrSoldier, 11, 0));
  fill(side(1), unit(102, tc::kAttrTotem, 1901, 3));
  fill(side(2, tc::kAttrMonster), unit(201, tc::kAttrMonster, 31, 4));
  fill(side(2, tc::kAttrMonster), unit(202, tc::kAttrTotem, 1902, 6));
  EXPECT_EQ(roles->getByIndex(true, 4), &(*roles)[13]);
  EXPECT_EQ(roles->getByIndex(std::nullopt, 4), nullptr);
  EXPECT_EQ(roles->getRole(201), &(*roles)[13]);
  EXPECT_EQ(roles->getLeft().size(), 9u);
  EXPECT_EQ(roles->getRight().front(), &(*roles)[9]);
  auto stations = [](const std::vector<f::FightRole*>& list) {
    std::vector<int> out;
    for (auto* r : list) out.push_back(r->station.number());
    return out;
  };
  EXPECT_EQ(stations(roles->getSoldierList(std::nullopt, tc::kAttrTotem)), (std::vector<int>{3, 15}));
  EXPECT_EQ(stations(roles->getSoldierList(1u)), (std::vector<int>{0, 3}));
  EXPECT_EQ(stations(roles->getSoldierList()), (std::vector<int>{0, 3, 13, 15}));
  EXPECT_EQ(stations(roles->getAllSoldier()), (std::vector<int>{0, 13}));
  // An emptied role no longer answers to its last unit's guid.
  (*roles)[13].releaseAll();
  EXPECT_EQ(roles->getRole(201), nullptr);
  int walked = 0;
  for (const auto& r : *roles) walked += r->station.number() == walked ? 1 : 0;
  EXPECT_EQ(walked, 18);
}

}  // namespace
}  // namespace fight_test
