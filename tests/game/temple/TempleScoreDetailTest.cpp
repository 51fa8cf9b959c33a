// The temple score detail driven headless: the day's figure of each kind over its
// baseline, the reward on offer with at most four cells, and the take button's states.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "game/temple/TempleData.h"
#include "game/temple/view/TempleScoreDetail.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"

namespace {

using game::TempleScoreDetail;

// Drives the score detail window from a login record to its rows, reward cells and take button. A
// test fills the current scores, the baseline and the list of taken rewards, logs in, and only
// then opens the window, which works out each kind's gain and the reward to show. Taking a reward
// is checked by the request that leaves through link, and a new record delivered the same way must
// redraw the open window after a frame.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
// Null and nodes that are not widgets count as not touchable.
bool touchable(const engine::NodePtr& n) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  return w && w->isTouchEnabled();
}

class TempleScoreDetailTest : public player_test::RulesFixture {
 protected:
  TempleScoreDetailTest() {
    auto& files = core::use<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-totem", true);
    files.addSearchPath(GC_FIXTURES "/xls-totemwin", true);
    for (const char* name : {"soldier", "formation", "totem", "temple"}) game::registerFeature(t.root, name);
  }
  void login(trans::STempleInfo temple) {
    auto u = account();
    u.simple.team_level = 30;
    u.temple = std::move(temple);
    loginWith(u);
  }
  // Runs no frames of its own, so the window must be filled as soon as show returns.
  std::shared_ptr<TempleScoreDetail> open() {
    show(TempleScoreDetail::kName);
    return window<TempleScoreDetail>(TempleScoreDetail::kName);
  }
};

TEST_F(TempleScoreDetailTest, EachKindShowsTheDaysFigureOverItsBaseline) {
  trans::STempleInfo rec;
  rec.score_current[1] = {5, 50};
  rec.score_yesterday[1] = {3, 30};
  // A missing current entry counts as no gain: the row shows "+ 0", not -40.
  rec.score_yesterday[2] = {4, 40};  // a baseline without a current entry
  rec.score_current[5] = {1, 10};    // no baseline
  login(rec);
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  ASSERT_EQ(w->rows.size(), 9u);
  // Kinds start at 1 and rows at 0, so kind 5 is read from rows[4].
  auto line = [&](int kind) {
    return std::pair{textOf(ui::fieldPath(*w->rows[kind - 1], "score_txt")),
                     textOf(ui::fieldPath(*w->rows[kind - 1], "txt"))};
  };
  // Points 50 - 30 = 20 and count 5 - 3 = 2.
  EXPECT_EQ(line(1), (std::pair<std::string, std::string>{"+ 20", game::TempleData::getScoreTxt(1, 2)}));
  EXPECT_EQ(line(2), (std::pair<std::string, std::string>{"+ 0", game::TempleData::getScoreTxt(2, 0)}));
  EXPECT_EQ(line(5), (std::pair<std::string, std::string>{"+ 10", game::TempleData::getScoreTxt(5, 1)}));
  EXPECT_EQ(textOf(w->cur_score), "60");
  // 50 + 10 today less 30 + 40 at the baseline. The total may go negative, although the row of
  // kind 2 stops at zero.
  EXPECT_EQ(textOf(w->add_score), "-10");  // 60 now over 70 at the baseline
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleScoreDetailTest, AReachedRewardShowsFourOfItsItemsAndIsTaken) {
  trans::STempleInfo rec;
  // 120 points pass the 100 that reward 1 asks.
  rec.score_current[1] = {10, 120};
  login(rec);
  auto w = open();
  ASSERT_TRUE(w->reward);
  EXPECT_EQ(w->reward->id, 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(w->cells[i]->node->isVisible()) << i;
  EXPECT_EQ(textOf(w->tips_txt), "积分达到100可领取");
  EXPECT_TRUE(touchable(w->get_btn));
  link->clearSent();
  // Goes through the button itself, so its touch state and its handler are both covered.
  tapOn(w->get_btn);
  frames(1);
  auto q = link->last<trans::PQTempleTakeScoreReward>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->reward_id, 1u);
}

TEST_F(TempleScoreDetailTest, TheNextGoalCannotBeTakenAndNothingLeftShowsNothing) {
  trans::STempleInfo rec;
  // With reward 1 taken, 150 points are not yet enough for reward 2.
  rec.score_current[1] = {1, 150};
  rec.score_taken_list = {1};
  login(rec);
  auto w = open();
  ASSERT_TRUE(w->reward);
  EXPECT_EQ(w->reward->id, 2);  // the next goal, shown but not takeable
  EXPECT_FALSE(touchable(w->get_btn));
  EXPECT_TRUE(w->cells[0]->node->isVisible());
  // Reward 2 has a single item, so the remaining cells are hidden.
  EXPECT_FALSE(w->cells[1]->node->isVisible());

  trans::PRTempleInfo r;
  r.info = rec;
  // Both rewards are now taken and none is left, so the redraw must clear what the window showed
  // for reward 2.
  r.info.score_taken_list = {1, 2};
  link->deliver(r);
  frames(1);
  EXPECT_FALSE(w->reward);
  for (const auto& c : w->cells) EXPECT_FALSE(c->node->isVisible());
  // A real empty label: textOf would give "?" if the node were missing.
  EXPECT_EQ(textOf(w->tips_txt), "");
  EXPECT_FALSE(touchable(w->get_btn));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
