// What the positions of a walk give: reward rows 901 (experience 20 then 5, one item 60)
// and 903 (two of item 60) are box contents, 902 (money 30, experience 10) a step reward.
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "core/EventType.h"
#include "trans/Record.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;

// Records what showRewardAt announces: a CopyGetExp payload lands in exps, a CopyGetList payload
// is turned back into records and lands in lists. The tests lay out a walk, call the reward code
// and compare these two logs with the values it returns.
class CopyRewards : public CopyFixture {
 protected:
  CopyRewards() {
    setUser(account());
    core::eventMgr().addListener(ET::CopyGetExp, onExp);
    core::eventMgr().addListener(ET::CopyGetList, onList);
  }
  ~CopyRewards() override {
    core::eventMgr().removeListener(ET::CopyGetExp, onExp);
    core::eventMgr().removeListener(ET::CopyGetList, onList);
  }

  std::vector<std::int64_t> exps;
  std::vector<std::vector<trans::S3UInt32>> lists;
  // Kept as members so that the destructor can remove the same handler objects the constructor
  // added. They capture this, so they have to be unregistered before exps and lists are destroyed.
  // A payload without an integer would show up as -1.
  core::EventMgr::Handler onExp = core::EventMgr::handler(
      [this](const core::Value& v, const core::EventName&) { exps.push_back(v.intOr(-1)); });
  core::EventMgr::Handler onList = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    std::vector<trans::S3UInt32> list;
    for (std::size_t i = 0; i < v.size(); ++i) list.push_back(trans::fromValue<trans::S3UInt32>(v.at(i)));
    lists.push_back(list);
  });
};

TEST_F(CopyRewards, ABoxPositionAnnouncesOneSummedExperienceFirst) {
  auto w = walkOf(1011, {t3(c::kCopyEventTypeBox, 901, 0), t3(c::kCopyEventTypeShop, 0, 0)});
  w.reward[0] = t3(2, 902, 0);
  w.coins[0] = {t3(7, 0, 3), t3(12, 0, 4)};
  walk(w);
  // 13 is the 3 of coin category 7 plus the 10 experience of row 902. The row's money follows the
  // other coin as category 1.
  EXPECT_EQ(rewards->getCurReward(), (game::CopyRewardData::ExpAndList{13, {t3(12, 0, 4), t3(1, 0, 30)}}));
  EXPECT_EQ(game::CopyRewardData::getPrizeOrBoxReward(w.chunk[0]),
            (game::CopyRewardData::ExpAndList{5, {t3(4, 60, 1)}}))
      << "the row's last experience entry";

  rewards->showRewardAt(1);
  // 13 from the step and 5 from the box give one event with 18, and the same sum heads the list as
  // a single category 7 entry.
  EXPECT_EQ(exps, std::vector<std::int64_t>{18});
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0], (std::vector<trans::S3UInt32>{t3(7, 0, 18), t3(4, 60, 1), t3(12, 0, 4), t3(1, 0, 30)}));

  // A position that gives nothing still hands over to the next step.
  rewards->showRewardAt(2);
  EXPECT_EQ(exps.size(), 1u);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(rewards->getCurExpAndReward(0), game::CopyRewardData::ExpAndList{});
}

TEST_F(CopyRewards, RunningTotalsStartAtTheFirstUntoldPosition) {
  auto w = walkOf(1011, {t3(c::kCopyEventTypeBox, 901, 0), t3(c::kCopyEventTypeReward, 903, 0),
                         t3(c::kCopyEventTypeShop, 0, 0)});
  w.reward[0] = t3(2, 902, 0);
  w.coins[1] = {t3(4, 60, 4)};
  w.posi = 2;
  user().copy = w;
  model->copy = w;
  rewards->prePosi = 1;
  auto totals = rewards->getCurTotalRewardList();
  // The size is checked before the lookups, because operator[] would add a missing key.
  EXPECT_EQ(totals.size(), 2u);
  // One from box 901, two from row 903 and four from the coins of the second position.
  EXPECT_EQ(totals[60], t3(4, 60, 7));
  EXPECT_EQ(totals[1], t3(1, 0, 30)) << "money under its category; experience not summed";
  EXPECT_EQ(rewards->getEatItemNum(60), 7u);
  // prePosi counts from 1 and is itself included: starting at 2 drops the box's single item,
  // leaving 2 + 4.
  rewards->prePosi = 2;
  EXPECT_EQ(rewards->getEatItemNum(60), 6u);

  // A commit moves the start past what the server now knows.
  game::copyRequests().save_event(3, 0);
  core::command().run("copy commit");
  // One past the saved 3, so the range to sum is empty.
  EXPECT_EQ(rewards->prePosi, 4);
  EXPECT_TRUE(rewards->getCurTotalRewardList().empty());
}

TEST_F(CopyRewards, IconsAndNamesOfRewards) {
  struct Case {
    trans::S3UInt32 reward;
    const char* icon;
    const char* name;
    std::uint32_t key;
  };
  // The key is the object id for categories 4 and 13 and the category for the others, so {2, 5, 1}
  // gives 2 although its fallback name uses the 5.
  const Case cases[] = {
      {t3(1, 0, 5), "coin.png", "金币", 1},
      {t3(3, 0, 5), "diamond.png", "钻石", 3},
      {t3(11, 0, 5), "power.png", "体力", 11},
      {t3(12, 0, 5), "solution.png", "圣水", 12},
      {t3(13, 3, 1), "image/icon/totem/7.png", "火焰图腾", 3},
      {t3(13, 9, 1), "", "物品9", 9},
      {t3(4, 61, 1), "", "物品61", 61},
      {t3(2, 5, 1), "", "物品5", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(game::CopyRewardData::getRewardIconUrl(k.reward), k.icon);
    EXPECT_EQ(game::CopyRewardData::getRewardIconName(k.reward), k.name);
    EXPECT_EQ(game::CopyRewardData::getRewardObjid(k.reward), k.key);
  }
  EXPECT_EQ(game::CopyRewardData::getRewardIconName(t3(4, 60, 1)), "体力药水");
}

}  // namespace
}  // namespace copy_test
