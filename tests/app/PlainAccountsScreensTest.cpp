// The small screens' plain requests (activities, opening targets, leaderboards), each sent
// as the player sends it through the composed client, end as their accounts say
// (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "game/activity/ActivityData.h"
#include "game/opentarget/view/ActivityOpenTargetUI.h"
#include "game/session/Session.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
using game::ActivityOpenTargetUI;
using testing_support::PlainAccountsSweep;

struct PlainAccountsScreensTest : PlainAccountsSweep {
  PlainAccountsScreensTest() : PlainAccountsSweep("plain_accounts_screens") {}
};

std::shared_ptr<ActivityOpenTargetUI> targetsWindow(PlainAccountsSweep& s) {
  auto* pop = s.client->services().find<manager::PopMgr>();
  return pop ? std::dynamic_pointer_cast<ActivityOpenTargetUI>(pop->getWindow(ActivityOpenTargetUI::kName)) : nullptr;
}

// The opening targets' window shows its rows (the demo server stands on its third day).
void targetsShown(PlainAccountsSweep& s) {
  if (auto w = targetsWindow(s); w && !w->items.empty() && w->items.front()->row) return;
  core::command().run("ui show", {std::string(ActivityOpenTargetUI::kName), std::int64_t{manager::SPECIAL}});
  ASSERT_TRUE(s.until([&] {
    auto w = targetsWindow(s);
    return w && !w->items.empty() && w->items.front()->row;
  }));
}

// Day 1's login target claimed with its row's button; claimed once, the refusals take
// nothing.
void claimDayOneLogin(PlainAccountsSweep& s) {
  auto w = targetsWindow(s);
  ASSERT_TRUE(w);
  for (const auto& item : w->items) {
    if (item->row && item->row->day == 1 && item->row->id == 1) return w->onClaim(*item);
  }
  ADD_FAILURE() << "day 1's login target is not in the window";
}

TEST_F(PlainAccountsScreensTest, EachEndsAsItsAccountSays) {
  sweep({
      // The level rush's second step (team level 30 of 30); its first is taken already.
      {"PQActivityTakeReward",
       [](PlainAccountsSweep& s) { s.run(game::ActivityData::kTakeReward, {101, 1}); }},
      {"PQOpenTargetTake", claimDayOneLogin, targetsShown},
      // Day 1's half-price pack for 100 diamonds. Sent as the buy button sends it: the
      // button hides once the pack is bought, and the refusals are sent again.
      {"PQOpenTargetBuy",
       [](PlainAccountsSweep&) {
         trans::PQOpenTargetBuy pack;
         pack.day = 1;
         pack.guid = 7;
         game::session().send_msg(pack);
       }},
      // The player's own place on today's heroes board, as a board asks for it.
      {"PQRankIndex",
       [](PlainAccountsSweep&) {
         core::command().run("rankindex", {core::Value(), core::Value(std::int64_t{c::kRankingTypeSoldier}),
                                           core::Value(std::int64_t{c::kRankAttrReal}),
                                           core::Value(std::int64_t{5150})});
       }},
  });
}

}  // namespace
