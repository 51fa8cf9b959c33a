// The friend panels' rules without widgets: tabs, row and detail control sets, the gift
// tap guard and the gift grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/friend/FriendData.h"
#include "game/friend/FriendPanelRules.h"

namespace {

namespace r = game::friend_rules;
using game::FriendData;

// Checks the friend panels' rules as plain function calls, with no scene or server link. The rules
// turn counts, relation types, flags and times into tab numbers, widget names, enabled states,
// cell indexes and label texts. Widget sets are compared as vectors, so the order of the names
// counts as well as their presence. Only the gift guard carries state from one call to the next,
// so its checks depend on their order.
TEST(FriendPanelRules, TabsShowWhileTheyHaveEntriesAndAHiddenSelectionFallsBack) {
  struct Case {
    std::size_t requests, strangers;
    std::vector<int> tabs;
  };
  for (const Case& c : {Case{0, 0, {1, 2}}, Case{1, 0, {1, 2, 3}}, Case{0, 2, {1, 2, 4}},
                        Case{3, 1, {1, 2, 3, 4}}}) {
    EXPECT_EQ(r::visibleTabs(c.requests, c.strangers), c.tabs) << c.requests << "/" << c.strangers;
  }
  const auto onlyFixed = r::visibleTabs(0, 0);
  EXPECT_EQ(r::tabAfterRefresh(FriendData::TYPE_ASKED, onlyFixed), FriendData::TYPE_FRIEND);
  EXPECT_EQ(r::tabAfterRefresh(FriendData::TYPE_STRANGER, onlyFixed), FriendData::TYPE_FRIEND);
  EXPECT_EQ(r::tabAfterRefresh(FriendData::TYPE_BLIACK, onlyFixed), FriendData::TYPE_BLIACK);
}

TEST(FriendPanelRules, RowsShowTheirKindsSetOnly) {
  using K = r::RowKind;
  // The flag wins over the type: a blacklist entry passed with true still counts as recommended.
  EXPECT_EQ(r::rowKind(FriendData::TYPE_BLIACK, true), K::Recommended);
  EXPECT_EQ(r::rowKind(FriendData::TYPE_ASKED, false), K::Request);
  EXPECT_EQ(r::rowKind(FriendData::TYPE_STRANGER, false), K::Stranger);

  using W = std::vector<std::string_view>;
  EXPECT_EQ(r::rowWidgets(K::Friend, false, false),
            (W{"name", "level", "legion", "icon_face", "btn_send2"}));
  EXPECT_EQ(r::rowWidgets(K::Friend, true, false),
            (W{"name", "level", "legion", "icon_face", "bg_left_time", "btn_send1"}));
  EXPECT_EQ(r::rowWidgets(K::Recommended, false, true),
            (W{"name", "legion", "icon_face", "fla_ask"}));
  EXPECT_EQ(r::rowWidgets(K::Recommended, false, false).back(), "btn_recom_add");
  // Every widget a kind shows is one the row hides first, so a recycled row keeps nothing.
  const auto& optional = r::rowOptionalWidgets();
  // Both flags take the same value here; the mixed pairs are the ones checked above.
  for (K k : {K::Friend, K::Black, K::Stranger, K::Request, K::Recommended}) {
    for (bool flag : {false, true}) {
      for (auto w : r::rowWidgets(k, flag, flag))
        EXPECT_NE(std::find(optional.begin(), optional.end(), w), optional.end()) << w;
    }
  }
  EXPECT_EQ(r::rowBackground(K::Stranger), r::rowBackground(K::Black));
  EXPECT_TRUE(r::rowShowsUnread(K::Stranger));
  EXPECT_FALSE(r::rowShowsUnread(K::Black));
}

TEST(FriendPanelRules, TheGiftGuardIgnoresTapsWithinTwoSeconds) {
  r::GiftTapGuard guard;
  // The first tap passes and sets the mark at 10.0.
  EXPECT_TRUE(guard.accept(10.0));
  EXPECT_FALSE(guard.accept(11.9));
  EXPECT_FALSE(guard.accept(11.99));  // an ignored tap does not move the mark
  // Exactly two seconds after the mark is enough. Had the tap at 11.99 moved the mark, only 0.01
  // would have passed and this one would be refused.
  EXPECT_TRUE(guard.accept(12.0));
  EXPECT_TRUE(guard.accept(5.0));  // a clock set back never locks the button
}

TEST(FriendPanelRules, DetailButtonsFollowTheRelationAndTheGates) {
  using W = std::vector<std::string_view>;
  EXPECT_EQ(r::detailButtons(true), (W{"btn_gift_chat", "btn_gift_gift", "btn_gift_challenge",
                                       "btn_gift_look", "btn_gift_black", "btn_gift_delect"}));
  EXPECT_EQ(r::detailButtons(false),
            (W{"btn_gift_chat", "btn_gift_add", "btn_gift_invit_legion", "btn_gift_challenge",
               "btn_gift_black", "btn_gift_jubao"}));
  struct Case {
    std::string_view name;
    std::uint32_t level;
    bool arena, enabled;
  };
  // The report button depends on level alone, off at 19 and on at 20, while the challenge buttons
  // follow the arena flag at any level. The look and legion invite buttons stay off even at level
  // 60 with the arena open.
  for (const Case& c : {Case{"btn_gift_jubao", 19, true, false}, Case{"btn_gift_jubao", 20, false, true},
                        Case{"btn_gift_challenge", 60, false, false},
                        Case{"btn_black_challenge", 1, true, true},
                        Case{"btn_gift_look", 60, true, false},
                        Case{"btn_gift_invit_legion", 60, true, false},
                        Case{"btn_black_look", 60, true, false}, Case{"btn_gift_delect", 1, false, true}}) {
    EXPECT_EQ(r::detailButtonEnabled(c.name, c.level, c.arena), c.enabled) << c.name;
  }
  EXPECT_EQ(r::detailWidth(false), 176);
  EXPECT_EQ(r::detailWidth(true), 460);
}

TEST(FriendPanelRules, TheGiftGridHasFourRowsAtLeastAndEmptyCellsPastTheItems) {
  EXPECT_EQ(r::giftCells(0), 12u);
  EXPECT_EQ(r::giftCells(2), 12u);
  EXPECT_EQ(r::giftCells(12), 12u);
  // Three cells to a row: the thirteenth item starts a fifth row, so 5 * 3 = 15.
  EXPECT_EQ(r::giftCells(13), 15u);
  EXPECT_EQ(r::giftCellItem(1, 1, 2), 0u);
  EXPECT_EQ(r::giftCellItem(1, 2, 2), 1u);
  EXPECT_FALSE(r::giftCellItem(1, 3, 2));
  // Row and column count from 1 and the item index from 0: (5 - 1) * 3 + (1 - 1) = 12, the last of
  // 13.
  EXPECT_EQ(r::giftCellItem(5, 1, 13), 12u);
  // Row 0 lies before the grid and gives no item.
  EXPECT_FALSE(r::giftCellItem(0, 1, 13));
  EXPECT_EQ(r::giftCountText(0, 10), "0/10");
  EXPECT_EQ(r::levelText(35), "Lv.35");
  EXPECT_DOUBLE_EQ(r::scrollOffsetFor(0.5, 800), 400);
  // A share above 1 is held at the full range of 800 instead of giving 1200.
  EXPECT_DOUBLE_EQ(r::scrollOffsetFor(1.5, 800), 800);
}

}  // namespace
