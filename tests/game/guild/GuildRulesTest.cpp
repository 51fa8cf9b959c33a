// The guild rules without a server: error texts, emblem paths and the log's day key.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "game/guild/GuildRules.h"

namespace {

using namespace game::guild;

TEST(GuildRules, ErrorTextsOwnTheCatalogueCodesAndFailPlainlyOtherwise) {
  struct Case {
    std::uint32_t code;
    const char* text;
    bool known;
  };
  const Case cases[] = {
      {1782616349, "升级经验不足", true}, {1588120539, "公会会长不允许退出公会", true},
      {990355926, "已申请过该公会", true}, {2007476245, "VIP等级不足", true},
      {42, "操作失败", false},
  };
  for (const auto& k : cases) {
    // known starts as the opposite of the expected value, so the check after the call fails if
    // errText leaves the flag unwritten.
    bool known = !k.known;
    EXPECT_EQ(errText(k.code, &known), k.text) << k.code;
    EXPECT_EQ(known, k.known) << k.code;
  }
}

TEST(GuildRules, EmblemsOutsideTheSetShowTheFirst) {
  EXPECT_EQ(emblemPath(19), "image/icon/guild/19.png");
  // The set ends at 19, which keeps its own picture; 20 is the first id past it and falls back to
  // 0.
  EXPECT_EQ(emblemPath(20), "image/icon/guild/0.png");
  EXPECT_EQ(levelBadgePath(3), "image/ui/GuildUI/level/3.png");
  EXPECT_EQ(jobName(2), "官员");
  EXPECT_EQ(jobName(4), "会长");
  EXPECT_EQ(jobName(3), "副会长");
}

TEST(GuildRules, DayKeyFollowsTheDevicesCalendarDay) {
  // Eight hours east: 16:30 UTC is 00:30 of the next local day.
  core::ManualClock east(0, 8 * 60);
  const std::int64_t utcMidnight = 1'700'006'400;
  const std::int64_t localMidnight = utcMidnight + 16 * 3600;  // 00:00 local
  // Half an hour after local midnight and the last second of that day give one key: local midnight
  // plus 3661 seconds, 01:01:01 by the device's clock.
  EXPECT_EQ(dayKey(localMidnight + 1800, east), localMidnight + 3661);
  EXPECT_EQ(dayKey(localMidnight + 86399, east), localMidnight + 3661);
  EXPECT_EQ(dayKey(localMidnight - 1, east), localMidnight - 86400 + 3661);
}

}  // namespace
