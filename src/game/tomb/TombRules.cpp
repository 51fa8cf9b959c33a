/*
 * Works out the tomb's areas, tries, card states and texts purely from the values passed in. Areas
 * and vector indices count from 0, while entryAt() takes positions from 1.
 */
#include "game/tomb/TombRules.h"

#include <fmt/format.h>

namespace game::tombrules {

// Counts the unbroken run of claimed rewards from the start; a claim after a gap adds nothing.
// With five stages an area, 4 claims give area 0 and 5 give area 1.
int area(const std::vector<trans::STombTarget>& list) {
  int a = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].reward == 0) break;
    a = static_cast<int>((i + 1) / kStagesPerArea);  // position i + 1 walked past
  }
  return a;
}

int tryMaxCount(std::uint32_t vip, std::optional<std::int64_t> vipAddLevel) {
  int n = 1;
  if (vipAddLevel && static_cast<std::int64_t>(vip) >= *vipAddLevel) ++n;
  return n;
}

bool checkNext(const std::vector<trans::STombTarget>& list, int a) {
  if (a < 0) return false;
  const std::size_t first = static_cast<std::size_t>(a) * kStagesPerArea;
  // Needs at least one stage beyond this area, so the last area has no next even when fully
  // claimed. It also keeps the loop inside the list.
  if (first + kStagesPerArea >= list.size()) return false;
  for (std::size_t i = first; i < first + kStagesPerArea; ++i)
    if (list[i].reward == 0) return false;
  return true;
}

const trans::STombTarget* entryAt(const std::vector<trans::STombTarget>& list, std::int64_t position) {
  if (position < 1 || position > static_cast<std::int64_t>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(position - 1)];
}

// The current test goes first, so a set entryReward cannot turn that card into a beaten one. With
// win 4 and reward 2, index 3 is beaten and index 4 depends on entryReward.
CardState cardState(std::int64_t index, std::int64_t win, std::int64_t reward, std::uint32_t entryReward) {
  if (index == win && win == reward + 1) return CardState::kCurrent;
  if ((index < win && win > reward + 1) || entryReward != 0) return CardState::kBeaten;
  return CardState::kLocked;
}

bool mopupMode(const trans::SUserTomb& info) {
  // The local is one above the stored count, so `win <= 1` means no stage beaten in this run.
  const std::int64_t win = std::int64_t{info.win_count} + 1;
  if (!(win <= 1 && info.reward_count == 0)) return false;
  return info.max_win_count > 0 && info.try_count == 2;
}

std::string mopupQuestion(std::uint32_t maxWin) {
  return fmt::format("本次扫荡会自动通关到第{}关，通关后所有\r\n\r\n              英雄将阵亡。是否确认？", maxWin);
}

std::string resetQuestion(std::int64_t left) { return fmt::format("是否重新开始？（今日剩余重置次数：{}）", left); }

bool scrollRight(std::int64_t reward) {
  // With five stages an area, 8 leaves 3 and scrolls, while 5 leaves 0 and does not.
  const std::int64_t m = reward % kStagesPerArea;
  return m == 3 || m == 4;
}

std::string stageTitle(std::int64_t stage) { return fmt::format("第{}关", stage); }
std::string guardTitle(const std::string& name) { return name + "守卫"; }

std::string rulesText() {
  return "[font=JJ_2]1、大墓地一共有5个区域，每个区域5关，在大墓地重置时，[br] [font=JJ_2]区域随机产生[br] "
         "[font=JJ_2]2、大墓地战斗消耗的血量不会回复，死亡的英雄将不能继[br][font=JJ_2]续上阵[br]"
         "[font=JJ_2]3、通关大墓地关卡可以获得海量金币和大量神符[br]"
         "[font=JJ_2]4、第5、10、15、20、25关的通关宝箱产出勇气勋章，可以[br][font=JJ_2]在勇气商店中购买道具[br]"
         "[font=JJ_2]5、大墓地每天可以重置1次";
}

}  // namespace game::tombrules
