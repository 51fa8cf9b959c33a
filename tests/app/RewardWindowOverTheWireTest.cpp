// The player's effects in the demo world: a task handed in on confirmation (row 20022,
// `auto_submit` 2) opens the reward window "RewardGetUI" with its reward, and closing the
// window hands the task in to the stand-in.
#include <gtest/gtest.h>

#include <chrono>

#include "DemoWorld.h"
#include "game/task/TaskData.h"
#include "manager/PopMgr.h"
#include "manager/RewardGetUI.h"

namespace {

using namespace std::chrono_literals;

struct RewardWindowOverTheWireTest : testing_support::DemoWorld {
  RewardWindowOverTheWireTest() : DemoWorld("reward_window_e2e") {}
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(RewardWindowOverTheWireTest, AConfirmedHandInOpensTheRewardWindowAndItsCloseHandsTheTaskIn) {
  ASSERT_TRUE(intoTheCity());
  auto& tasks = game::taskData();
  auto& held = tasks.taskData();
  ASSERT_TRUE(held.contains(20022));
  held[20022].cond = 15;  // the totem levels the task counts are done

  auto& pop = client->services().get<manager::PopMgr>();
  tasks.goSubmit(20022);
  std::shared_ptr<manager::RewardGetUI> window;
  ASSERT_TRUE(until([&] {
    window = std::dynamic_pointer_cast<manager::RewardGetUI>(pop.getWindow("RewardGetUI"));
    return window != nullptr;
  })) << "no reward window";
  ASSERT_EQ(window->coinLen, 1u);
  EXPECT_EQ(window->coins.at(0).get("cate").intOr(0), 1);
  EXPECT_EQ(window->coins.at(0).get("val").intOr(0), 3000);
  EXPECT_TRUE(window->canGet);
  client->runFor(1);
  EXPECT_EQ(saidCount("20022: PRTaskSet del"), 0u) << "handed in before the window closed";

  window->onOk();
  ASSERT_TRUE(until([&] { return saidCount("20022: PRTaskSet del") == 1; })) << "the close handed nothing in";
  EXPECT_TRUE(until([&] { return !held.contains(20022); }));
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
