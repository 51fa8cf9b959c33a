// The leaderboards window over its model: the slots offered and the one it opens on, the
// rows and the own row once both halves came, a row's marks, and the refusals of the
// yesterday button on the first server day and during the diamond activity.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/FileUtils.h"
#include "game/rank/RankData.h"
#include "game/rank/RankRules.h"
#include "game/rank/ports/RankPorts.h"
#include "game/rank/view/RankUI.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

// Stands in for the activity side of the window. An activity counts as running once goldEnd is
// set, and then just for the diamond points; curSelectType() keeps the family it was given so that
// a test can read it back.
struct Activities final : game::rank::ports::ActivityRankPort {
  std::optional<std::int64_t> activityEnd(std::string_view name) const override {
    if (name == game::rank::kGoldNumActivity && goldEnd) return goldEnd;
    return std::nullopt;
  }
  void curSelectType(int family) override { selected = family; }
  std::optional<std::int64_t> goldEnd;
  int selected = 0;
};

std::string textOf(const engine::NodePtr& root, std::string_view path) {
  auto t = root ? std::dynamic_pointer_cast<engine::ui::Text>(ui::fieldPath(*root, path)) : nullptr;
  return t ? t->getString() : "<none>";
}
// A missing node also reads as not shown. An EXPECT_FALSE on it therefore does not prove that the
// path exists; an EXPECT_TRUE does.
bool shown(const engine::NodePtr& root, std::string_view path) {
  auto n = root ? ui::fieldPath(*root, path) : nullptr;
  return n && n->isVisible();
}

struct RankWindowTest : player_test::RulesFixture {
  RankWindowTest() {
    game::registerFeature(t.root, "formation");
    game::registerFeature(t.root, "arena");
    game::registerFeature(t.root, "rank");
  }
  std::shared_ptr<game::RankUI> open() {
    show(game::RankUI::kName);
    return window<game::RankUI>(game::RankUI::kName);
  }
  // Delivers the two replies the window waits for, the list and then the own place, and runs one
  // frame before the caller looks at the rows. ownIndex counts from zero, so 60 means place 61.
  void answer(std::size_t entries, std::int32_t ownIndex) {
    trans::PRRankList list;
    for (std::size_t i = 0; i < entries; ++i) {
      trans::SRankData e;
      // Values fall from 100, so row 0 reads "100" and row 4 would read "96". The subtraction is
      // unsigned: keep entries at 101 or fewer, or it wraps.
      e.info.first = static_cast<std::uint32_t>(100 - i);
      e.base.name = "p" + std::to_string(i);
      e.base.avatar = 3;
      list.list.push_back(e);
    }
    link->deliver(list);
    trans::PRRankIndex own;
    own.index = ownIndex;
    own.data.base.name = "me";
    link->deliver(own);
    frames(1);
  }
  // The root takes ownership through the unique_ptr; this pointer only lets tests reach the fake.
  // As a member initializer it runs before the constructor body, so the port is in place when the
  // features are registered.
  Activities* activities = &t.root.install<game::rank::ports::ActivityRankPort>(std::make_unique<Activities>());
};

TEST_F(RankWindowTest, OpensOnTheTeamLevelWithTheOfferedSlotsAndShowsBothHalves) {
  auto u = account();
  u.simple.team_level = 1;  // below the temple's and the auction house's levels
  loginWith(u);
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty());
  EXPECT_EQ(w->offered(), (std::vector<std::uint32_t>{1, 2, 3, 4, 6, 9, 10}));
  EXPECT_EQ(w->lastPressed(), 1u);
  EXPECT_EQ(textOf(w->layout, "yinsu"), "战队等级");
  EXPECT_EQ(textOf(w->layout, "paiming"), "实时排名");
  EXPECT_TRUE(link->last<trans::PQRankListType>());

  answer(5, 60);  // the player at place 61: off the board
  ASSERT_EQ(w->rows().size(), 5u);
  EXPECT_EQ(textOf(w->rows()[0], "num"), "100");
  // Place 1 has a mark of its own, while place 5 is past the medals and shows its number on a
  // background.
  EXPECT_TRUE(shown(w->rows()[0], "pming"));
  EXPECT_TRUE(shown(w->rows()[4], "pbg"));
  EXPECT_EQ(textOf(w->rows()[4], "pbg.pnum"), "5");
  ASSERT_NE(w->ownRow(), nullptr);
  EXPECT_TRUE(shown(w->ownRow(), "weishang"));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(RankWindowTest, RowsShowTheirChangeAndEquipmentLine) {
  loginWith(account());
  // The change marks need yesterday's mode; in real time changeOf() would give yesterday's place
  // instead. With an earlier place of 12 and a present place of 10, the row shows a rise of 2.
  game::rankData().time = c::kRankAttrCopy;
  trans::SRankData e;
  e.base.index = 12;
  e.base.avatar = 2;
  e.data["equip_level"] = 5;
  e.data["equip_type"] = 3;
  auto row = game::RankUIUntil::createView(&e, 10);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(shown(row, "shang"));
  EXPECT_EQ(textOf(row, "shang.label"), "2");
  EXPECT_FALSE(shown(row, "xia"));
  EXPECT_EQ(textOf(row, "bnum"), "T5 锁甲");
  // The same row is filled a second time, now without an earlier place. refreshData() has to hide
  // the rise mark left by the first fill as well as show the unchanged one, since a view can be
  // reused for another entry.
  e.base.index = 0;
  game::RankUIUntil::refreshData(row, e, 10);
  EXPECT_TRUE(shown(row, "hen"));
  EXPECT_FALSE(shown(row, "shang"));
}

TEST_F(RankWindowTest, YesterdayIsRefusedOnTheFirstDayAndDuringTheDiamondActivity) {
  loginWith(account());
  auto w = open();
  ASSERT_NE(w, nullptr);
  // The first-day refusal can be checked only if the fixture's server opened less than a day ago,
  // hence the condition. A refused press must leave the time mode at real time.
  if (!game::gameData().isOpenPassOneDay()) {
    w->pressYesterday();
    ASSERT_FALSE(tips->errors.empty());
    EXPECT_EQ(tips->errors.back(), game::rank::kFirstDay);
    EXPECT_EQ(game::rankData().time, c::kRankAttrReal);
  }
  // The first slot is chosen on opening, so the window is closed and two frames run before it is
  // opened again over the changed model.
  w->close(true);
  frames(2);

  // The diamond points while their activity runs: offered, opened on, and yesterday is
  // "activity over" until the first tick shows the badge, then closed for the activity.
  activities->goldEnd = game::gameData().getServerTime() + 3600;
  // Set before open(), which takes its first slot from the model's type. With the activity's end
  // in the future this gives slot 11; without it the window would fall back to slot 1.
  game::rankData().type = game::RankType{c::kRankingTypeGoldNum, {}};
  w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->offered().back(), 11u);
  EXPECT_EQ(w->lastPressed(), 11u);
  seconds(1.1);
  EXPECT_TRUE(w->badgeShows(11));
  w->pressYesterday();
  EXPECT_EQ(tips->errors.back(), game::rank::kNoYesterdayInActivity);
  ASSERT_NE(w->activityButton(), nullptr);
  w->touchActivityButton();
  // The touch reaches the port with the gold family. selected starts at 0, so the check depends on
  // the call having been made.
  EXPECT_EQ(activities->selected, game::RankUI::kGoldNumFamily);
}

}  // namespace
