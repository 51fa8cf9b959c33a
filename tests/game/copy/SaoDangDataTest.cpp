// The copy bosses' daily counters and the sweep's material counters (tests/fixtures/xls-copy:
// recipe 1 needs ten of item 61, recipe 2 three of item 62; VIP 3 resets 4 normal, 2 elite).
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "game/copy/SaoDangData.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/ItemData.h"

namespace copy_test {
namespace {

using game::SaoDangData;

// Reports one activity as running, copy_add_time, which raises the daily attempts of both kinds by
// 5: 20 becomes 25 and 3 becomes 8.
struct RunningActivity final : game::copy_ports::CopyActivityPort {
  bool checkIsInActivity(const std::string& name) const override { return name == "copy_add_time"; }
};

class SaoDang : public CopyFixture {
 protected:
  SaoDang() { setUser(account()); }
};

// Kind 1 is normal and 2 elite, each with its own counter and boss id for copy 1011. Left is total
// minus used: 20 - 20 = 0 for normal, 3 - 1 = 2 for elite.
TEST_F(SaoDang, AttemptsPerDayAndLeft) {
  user().mopup.normal_times[101001] = 20;
  user().mopup.elite_times[1010010] = 1;
  EXPECT_EQ(SaoDangData::getTotalSaoTimes(1), 20);
  EXPECT_EQ(SaoDangData::getTotalSaoTimes(2), 3);
  EXPECT_EQ(SaoDangData::getLeftSaoTimesByCopyId(1, 1011), 0);
  EXPECT_EQ(SaoDangData::getLeftSaoTimesByCopyId(2, 1011), 2);
  EXPECT_EQ(SaoDangData::getLeftSaoTimes(1, 102001), 20) << "no entry: none used";
  t.root.provide<game::copy_ports::CopyActivityPort>(std::make_unique<RunningActivity>());
  EXPECT_EQ(SaoDangData::getTotalSaoTimes(1), 25);
  EXPECT_EQ(SaoDangData::getTotalSaoTimes(2), 8);
}

TEST_F(SaoDang, ResetsUsedAndAllowedByVipLevel) {
  user().mopup.elite_reset[1010010] = 1;
  EXPECT_EQ(SaoDangData::getCurResetTimes(2, 1010010), 1);
  EXPECT_EQ(SaoDangData::getCurResetTimes(1, 101001), 0);
  EXPECT_EQ(SaoDangData::getTotalResetTimes(1), 1);
  user().simple.vip_level = 3;
  EXPECT_EQ(SaoDangData::getTotalResetTimes(1), 4);
  EXPECT_EQ(SaoDangData::getTotalResetTimes(2), 2);
  // A VIP level without a row allows no resets at all; it does not fall back to a lower level's
  // number.
  user().simple.vip_level = 9;
  EXPECT_EQ(SaoDangData::getTotalResetTimes(2), 0) << "no row for the level";
}

TEST_F(SaoDang, MaterialCellsCountUpFromWhatWasHeld) {
  auto& data = game::saoDangData();
  EXPECT_EQ(data.getSaoDangItem(61, 2), (std::variant<std::int64_t, std::string>{std::int64_t{2}}))
      << "before the first copy sweep: the plain amount";
  trans::SUserItem held;
  held.item_id = 61;
  held.count = 4;
  game::ItemData::getTable().push_back(held);
  // Takes the 4 held as the starting count. From then on getSaoDangItem is not a plain read: each
  // call adds its amount, so three calls with 2 give 6, 8 and 10 of the ten needed.
  data.saoDangItemInit();
  std::vector<std::variant<std::int64_t, std::string>> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(data.getSaoDangItem(61, 2));
  EXPECT_EQ(shown, (std::vector<std::variant<std::int64_t, std::string>>{"6/10", "8/10", "10/10"}));
  EXPECT_EQ(data.getSaoDangItem(60, 3), (std::variant<std::int64_t, std::string>{std::int64_t{3}}))
      << "no recipe needs it";
  // The bag still holds 4, so one more gives 5/10; without this second init the count would go on
  // from 10.
  data.saoDangItemInit();
  EXPECT_EQ(data.getSaoDangItem(61, 1), (std::variant<std::int64_t, std::string>{"5/10"})) << "counts reset from the bag";
}

}  // namespace
}  // namespace copy_test
