// Stamina times, tips and the stamina button; unlock rules and the announcement queue.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/OpenFuncData.h"
#include "game/player/StrengthData.h"
#include "game/player/TeamData.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"

namespace {

using game::OpenFuncData;
using game::StrengthData;
using game::VarData;
using player_test::PlayerFixture;
namespace c = trans::consts;

// Records each purchase prompt and each "received" tip. The pairs in got hold the amount first and
// the currency second, as showGetTips passes them.
struct Offers final : game::ports::OfferPort {
  std::vector<std::uint32_t> prompts;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
  bool showTipsByType(std::uint32_t cate) override {
    prompts.push_back(cate);
    return true;
  }
  void showGetTips(std::uint32_t amount, std::uint32_t cate) override { got.emplace_back(amount, cate); }
};
// spent is the stamina used in the current exploration, which a test sets directly. Copies up to
// 1001 count as cleared.
struct Copy final : game::ports::CopyPort {
  std::uint32_t spent = 0;
  std::uint32_t strength() const override { return spent; }
  bool checkClearance(std::uint32_t id) const override { return id <= 1001; }
  std::string getCopyName(std::uint32_t) const override { return "迷雾森林"; }
};
// held answers whether a task is accepted and logged whether it is completed, both for any id.
// Only 601 has a real name; other ids are named by their number, which is how "600" gets into a
// reason below.
struct Tasks final : game::ports::TaskPort {
  bool held = false, logged = false;
  bool getTask(std::uint32_t) const override { return held; }
  bool hasLogTask(std::uint32_t) const override { return logged; }
  std::string getTaskName(std::uint32_t id) const override { return id == 601 ? "初出茅庐" : std::to_string(id); }
};
struct Buildings final : game::ports::BuildingPort {
  bool checkBuildingExist(std::uint32_t) const override { return true; }
};

struct StaminaTest : PlayerFixture {
  StaminaTest() {
    auto user = account();  // level 10: cap 60
    user.simple.vip_level = 1;  // two purchases a day
    loginWith(user);
  }
  // Writes the record without raising an event, so a test decides for itself when UserSimpleUpdate
  // goes out.
  void stamina(std::uint32_t n) { data->user.simple.strength = n; }
};

TEST_F(StaminaTest, TimesToTheNextPointAndTheFullBar) {
  struct Case {
    std::uint32_t strength;
    std::int64_t elapsed;
    std::string text;
  };
  // One point takes 360 s and the cap is 60. With 30 points and 100 s elapsed, the next comes in
  // 260 s (00:04:20) and the bar is full in 30 * 360 - 100 = 10700 s (02:58:20). Above the cap the
  // next point still counts down, but the full time is 0.
  const Case cases[] = {
      {30, 100, "下次增加体力：00:04:20[br]全部回复时间：02:58:20"},
      {59, 0, "下次增加体力：00:06:00[br]全部回复时间：00:06:00"},
      // The server's point is late: nothing negative is shown.
      {30, 400, "下次增加体力：00:00:00[br]全部回复时间：02:53:20"},
      {70, 10, "下次增加体力：00:05:50[br]全部回复时间：00:00:00"},
  };
  for (const Case& k : cases) {
    stamina(k.strength);
    EXPECT_EQ(StrengthData::getStrengthTime(k.elapsed), k.text) << k.strength << " " << k.elapsed;
  }
  // The raw figure may go negative, 360 - 400 = -40; only the text stops at zero.
  EXPECT_EQ(StrengthData::getFewStrengthTime(400), -40);
  EXPECT_EQ(StrengthData::formatTime(5), "00:00:05");
  EXPECT_EQ(StrengthData::formatTime(65), "00:01:05");
  EXPECT_EQ(StrengthData::formatTime(93605), "26:00:05");  // a day or more: whole hours
}

TEST_F(StaminaTest, TipsReadFullAtOrAboveTheCapAndCountPurchases) {
  // Counting the key does not insert it, so this check leaves the map as it was for the read that
  // follows.
  EXPECT_EQ(VarData::getVarData().count(StrengthData::kBuyCountVar), 0u);
  stamina(60);
  EXPECT_TRUE(StrengthData::isStrengthFull());
  EXPECT_EQ(StrengthData::getStrengthTips(), "您的体力已充满[br]今日购买次数：0/2");
  EXPECT_EQ(VarData::getVarData().count(StrengthData::kBuyCountVar), 1u);  // read puts {0, 0}
  // Above the cap reads the same as exactly full, and the recovery text leaves out the purchase
  // line.
  stamina(75);
  EXPECT_EQ(StrengthData::getRecoveryTips(), "您的体力已充满");
  EXPECT_EQ(StrengthData::getAllStrengthTime(), 0);
  stamina(59);
  // With one point missing and 20 s elapsed, both times are 360 - 20 = 340 s, or 00:05:40.
  VarData::getVarData()[StrengthData::kBuyCountVar] = {1, 0};
  EXPECT_EQ(StrengthData::getStrengthTips(20),
            "下次增加体力：00:05:40[br]全部回复时间：00:05:40[br]今日购买次数：1/2");
}

TEST_F(StaminaTest, ElapsedCountsFromTheLastPointAndIsZeroWithoutOne) {
  // Without a stored time point the answer is 0, not the whole server time since its epoch.
  EXPECT_EQ(StrengthData::getCurrCostTime(), 0);
  const auto now = static_cast<std::uint32_t>(data->getServerTime());
  VarData::getVarData()[StrengthData::kLastTimeVar] = {now - 100, 0};
  EXPECT_EQ(StrengthData::getCurrCostTime(), 100);
  // A time point 50 s ahead of the clock gives 0. Both values are unsigned, so a plain subtraction
  // would wrap to a huge elapsed time.
  VarData::getVarData()[StrengthData::kLastTimeVar] = {now + 50, 0};
  EXPECT_EQ(StrengthData::getCurrCostTime(), 0);
}

TEST_F(StaminaTest, TheButtonCommitsAnExplorationFirstAndStopsAtTheCap) {
  auto& offers = *t.root.provide<game::ports::OfferPort>(std::make_unique<Offers>());
  auto& copy = *t.root.provide<game::ports::CopyPort>(std::make_unique<Copy>());
  auto& button = game::strengthData();
  bool inCopy = true;
  button.copySceneShown = [&] { return inCopy; };
  int commits = 0;
  // Counts the commits in place of a real one. Nothing changes the player record here, so the
  // button stays waiting until the test raises the event itself.
  core::command().bind("copy commit", [&](const core::Command::Args&) {
    ++commits;
    return core::Value();
  });

  stamina(30);
  game::buyStrength();  // in the copy scene, nothing spent: at once
  EXPECT_EQ(offers.prompts, std::vector<std::uint32_t>{c::kCoinStrength});
  // With stamina spent in the exploration, the button commits first and holds the prompt back
  // until UserSimpleUpdate arrives, so the offer is made on the updated stamina.
  copy.spent = 5;
  game::buyStrength();
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(offers.prompts.size(), 1u);
  EXPECT_TRUE(button.waiting());
  core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
  EXPECT_EQ(offers.prompts.size(), 2u);
  EXPECT_FALSE(button.waiting());
  core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
  EXPECT_EQ(offers.prompts.size(), 2u);  // the wait was one-shot

  inCopy = false;
  // Outside the copy scene no wait is needed, but at the cap the button shows the box instead of a
  // prompt.
  stamina(60);
  game::buyStrength();
  EXPECT_EQ(offers.prompts.size(), 2u);
  EXPECT_EQ(boxes->current(), game::TeamData::kTooMuchStrength);

  // The command sends the request directly, even though stamina is still at the cap; that check
  // belongs to the button.
  core::command().run("buy strength", {});
  EXPECT_EQ(link->count("PQStrengthBuy"), 1u);
  trans::PRStrengthBuy bought;
  bought.value = 20;
  link->deliver(bought);
  EXPECT_EQ(offers.got, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{20, c::kCoinStrength}}));
  // The bound function refers to the local counter, so it must be gone before the test returns.
  core::command().unbind("copy commit");
}

struct UnlockTest : PlayerFixture {
  UnlockTest() { loginWith(account()); }  // level 10
};

TEST_F(UnlockTest, FeaturesOpenByTheirConditionAndAlwaysGiveTheirReason) {
  auto& tasks = *t.root.provide<game::ports::TaskPort>(std::make_unique<Tasks>());
  t.root.provide<game::ports::CopyPort>(std::make_unique<Copy>());
  struct Case {
    std::uint32_t id;
    bool open;
    std::optional<std::string> reason;
  };
  // The level condition includes its bound: level 10 opens "10" but not "11". An open feature
  // still returns its reason, and only an unknown condition or a missing row returns none.
  const Case cases[] = {
      {OpenFuncData::ID_CHAT, true, "战队[10]级开启"},
      {13, false, "战队[11]级开启"},
      {20, false, "活动[0]未开启"},
      {21, true, "活动[7]未开启"},
      {30, false, "接受[600]任务后开启"},
      {31, false, "完成[初出茅庐]任务后开启"},
      {32, true, "通关[迷雾森林]副本后开启"},
      {40, true, std::nullopt},  // an unknown condition
      {999, true, std::nullopt},  // no row
  };
  for (const Case& k : cases) {
    auto a = OpenFuncData::checkIsOpen(0, k.id);  // any kind but a building is a feature
    EXPECT_EQ(a.open, k.open) << k.id;
    EXPECT_EQ(a.reason, k.reason) << k.id;
  }
  // Accepting a task opens feature 30 but not 31, which needs the task to be completed.
  tasks.held = true;
  EXPECT_TRUE(OpenFuncData::checkIsOpenFunc(30).open);
  EXPECT_FALSE(OpenFuncData::checkIsOpenFunc(31).open);
  tasks.logged = true;
  EXPECT_TRUE(OpenFuncData::checkIsOpenFunc(31).open);

  EXPECT_TRUE(tips->errors.empty());
  // With the flag set, a closed feature shows its reason as a tip. Feature 11 is open at level 10
  // and adds nothing, so one text remains.
  OpenFuncData::checkIsOpenFunc(13, true);
  OpenFuncData::checkIsOpenFunc(11, true);
  EXPECT_EQ(tips->errors, std::vector<std::string>{"战队[11]级开启"});
}

TEST_F(UnlockTest, BuildingsAreClosedWithoutRowOrOwnerAndNeverShowTheReason) {
  // The flag that shows a feature's reason has no effect for a building; the text comes back only
  // in the result.
  auto closed = OpenFuncData::checkIsOpen(OpenFuncData::TYPE_BUILDING, 3, true);
  EXPECT_FALSE(closed.open);
  EXPECT_EQ(closed.reason, OpenFuncData::kBuildingClosed);
  EXPECT_TRUE(tips->errors.empty());
  // This port says that every building exists, so from here on only a missing row, as for 4, can
  // keep one closed.
  t.root.provide<game::ports::BuildingPort>(std::make_unique<Buildings>());
  EXPECT_TRUE(OpenFuncData::checkIsOpen(OpenFuncData::TYPE_BUILDING, 3).open);
  EXPECT_FALSE(OpenFuncData::checkIsOpen(OpenFuncData::TYPE_BUILDING, 4).open);  // no row
  EXPECT_TRUE(std::holds_alternative<server::BuildingPtr>(OpenFuncData::getOpenData(OpenFuncData::TYPE_BUILDING, 3)));
  EXPECT_TRUE(std::holds_alternative<server::OpenPtr>(OpenFuncData::getOpenData(OpenFuncData::TYPE_FUNC, 11)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(OpenFuncData::getOpenData(OpenFuncData::TYPE_FUNC, 999)));
}

TEST_F(UnlockTest, RowsByConditionAndTheAnnouncementQueue) {
  // Condition kind and value must both match: the value 10 finds two level rows, and no row under
  // the copy condition.
  auto rows = OpenFuncData::getOpenDataByTerm(OpenFuncData::TERM_LEVEL, 10);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->id, 11);
  EXPECT_EQ(rows[1]->id, 12);
  EXPECT_TRUE(OpenFuncData::getOpenDataByTerm(OpenFuncData::TERM_COPY_CLEAR, 10).empty());

  auto& queue = game::openFuncData();
  EXPECT_FALSE(queue.removeUIData());
  queue.addUIData({OpenFuncData::TYPE_FUNC, 11, {}, {}});
  queue.addUIData({OpenFuncData::TYPE_BUILDING, 3, {}, {}});
  EXPECT_TRUE(queue.hasUIData());
  // The announcement added last comes out first: building 3, then feature 11.
  EXPECT_EQ(queue.removeUIData()->id, 3u);
  EXPECT_EQ(queue.removeUIData()->id, 11u);
  EXPECT_FALSE(queue.hasUIData());
  queue.addUIData({OpenFuncData::TYPE_FUNC, 12, {}, {}});
  // Logging out empties the queue, so an announcement still pending does not carry over to the
  // next login.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(queue.hasUIData());
}

}  // namespace
