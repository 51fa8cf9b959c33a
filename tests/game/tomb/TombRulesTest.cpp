// The tomb's rules as tables: the area shown, restarts, the next-area test, the stage
// cards' states and the start button's mode.
#include <gtest/gtest.h>

#include "game/tomb/TombRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace tr = game::tombrules;
using tr::CardState;

// A list of n targets whose first `opened` boxes are open (a set of positions if given).
std::vector<trans::STombTarget> listOf(std::size_t n, std::vector<std::size_t> opened) {
  std::vector<trans::STombTarget> list(n, trans::STombTarget{trans::consts::kAttrMonster, 8001, 0});
  for (std::size_t p : opened) list[p - 1].reward = 1;
  return list;
}
std::vector<std::size_t> upTo(std::size_t n) {
  std::vector<std::size_t> v;
  for (std::size_t p = 1; p <= n; ++p) v.push_back(p);
  return v;
}

TEST(TombRules, AreaIsThatOfTheFirstUnopenedBox) {
  struct Case {
    std::vector<std::size_t> opened;
    int area;
  } cases[] = {{{}, 0}, {upTo(4), 0}, {upTo(5), 1}, {upTo(9), 1}, {upTo(10), 2}, {upTo(25), 5}, {{1, 2, 4}, 0},
               {{1, 2, 3, 4, 5, 7}, 1}};
  for (const auto& k : cases) EXPECT_EQ(tr::area(listOf(25, k.opened)), k.area) << k.opened.size();
  EXPECT_EQ(tr::area({}), 0);
}

TEST(TombRules, NextAreaNeedsItsFiveBoxesAndMoreList) {
  EXPECT_FALSE(tr::checkNext({}, 0));
  EXPECT_FALSE(tr::checkNext(listOf(25, upTo(25)), 4)) << "nothing follows the last area";
  EXPECT_TRUE(tr::checkNext(listOf(25, upTo(20)), 3));
  EXPECT_FALSE(tr::checkNext(listOf(25, {16, 17, 18, 19}), 3));
  EXPECT_TRUE(tr::checkNext(listOf(25, upTo(5)), 0));
  EXPECT_FALSE(tr::checkNext(listOf(5, upTo(5)), 0)) << "a list of one area";
}

TEST(TombRules, RestartsADay) {
  EXPECT_EQ(tr::tryMaxCount(3, 3), 2);
  EXPECT_EQ(tr::tryMaxCount(2, 3), 1);
  EXPECT_EQ(tr::tryMaxCount(9, std::nullopt), 1);
}

TEST(TombRules, CardStates) {
  struct Case {
    std::int64_t index, win, reward;
    std::uint32_t box;
    CardState state;
  } cases[] = {
      // Run start: card 1 current, the rest locked.
      {1, 1, 0, 0, CardState::kCurrent},
      {2, 1, 0, 0, CardState::kLocked},
      // One win, its box closed: card 1 beaten, card 2 locked, none current.
      {1, 2, 0, 0, CardState::kBeaten},
      {2, 2, 0, 0, CardState::kLocked},
      // Its box opened: card 1 beaten by its box, card 2 current.
      {1, 2, 1, 1, CardState::kBeaten},
      {2, 2, 1, 0, CardState::kCurrent},
      {3, 2, 1, 0, CardState::kLocked},
  };
  for (const auto& k : cases)
    EXPECT_EQ(tr::cardState(k.index, k.win, k.reward, k.box), k.state) << k.index << " " << k.win << " " << k.reward;
}

TEST(TombRules, StartButtonSweepsOnlyAtAFreshRun) {
  trans::SUserTomb info;
  info.max_win_count = 5;
  info.try_count = 2;
  EXPECT_TRUE(tr::mopupMode(info));
  info.try_count = 1;
  EXPECT_FALSE(tr::mopupMode(info)) << "restart instead";
  info.try_count = 2;
  info.win_count = 1;
  EXPECT_FALSE(tr::mopupMode(info)) << "not at the start of a run";
  info.win_count = 0;
  info.max_win_count = 0;
  EXPECT_FALSE(tr::mopupMode(info));
  EXPECT_EQ(tr::mopupQuestion(5),
            "本次扫荡会自动通关到第5关，通关后所有\r\n\r\n              英雄将阵亡。是否确认？");
  EXPECT_EQ(tr::resetQuestion(1), "是否重新开始？（今日剩余重置次数：1）");
}

TEST(TombRules, ScrollsRightForTheLastBoxesOfAnArea) {
  std::vector<std::int64_t> right;
  for (std::int64_t r = 0; r < 10; ++r)
    if (tr::scrollRight(r)) right.push_back(r);
  EXPECT_EQ(right, (std::vector<std::int64_t>{3, 4, 8, 9}));
}

}  // namespace
