// The plain requests of the temple, the auction house and the professions, each sent as the
// player sends it through the composed client against the game stand-in, end as their
// accounts say: answered by a message the account names, refused by each of its keys.
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/LogMgr.h"
#include "game/paper/paperq.h"
#include "game/player/GameData.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
using testing_support::PlainAccountsSweep;
using testing_support::PlainSend;

struct PlainAccountsCraftsTest : PlainAccountsSweep {
  PlainAccountsCraftsTest() : PlainAccountsSweep("plain_accounts_crafts") {}
};

core::Value triple(std::int64_t cate, std::int64_t id, std::int64_t n) {
  return core::Value::array({core::Value(cate), core::Value(id), core::Value(n)});
}

PlainSend command(const char* kind, const char* name, std::vector<core::Value> args) {
  return {kind, [name, args](PlainAccountsSweep&) { core::command().run(name, args); }};
}

core::Value n(std::int64_t v) { return core::Value(v); }

TEST_F(PlainAccountsCraftsTest, EachEndsAsItsAccountSays) {
  std::vector<PlainSend> rows = {
      // The temple, over the established account's runes (10 to 19 in the bag) and holes.
      command("PQTempleOpenHole", "temple openhole", {n(c::kEquipCloth), n(1)}),
      command("PQTempleGlyphOneKeyLevelUp", "temple onekeylvup", {n(10)}),
      command("PQTempleEmbedGlyph", "temple embed", {n(c::kEquipCloth), n(0), n(10)}),
      command("PQTempleGlyphTrain", "temple train", {n(11), n(12)}),
      command("PQTempleGlyphOneKeyTrain", "temple onekeytrain", {n(11), n(1)}),
      command("PQTempleLockGlyph", "temple glyphlock", {n(13), n(1)}),
      command("PQTempleActiveSoldierOrTotem", "temple actsoldier", {n(c::kCoinTotem), n(80201)}),
      command("PQTempleActiveGroup", "temple actgroup", {n(2)}),
      command("PQTempleGroupLevelUp", "temple lvup", {n(1)}),
      command("PQTempleTakeScoreReward", "temple takereward", {n(1)}),
      // The auction house over demo/accounts/auction.json: the player is its seller.
      command("PQMarketBuyList", "buylist", {}),
      command("PQMarketSellList", "salelist", {}),
      command("PQMarketCargoUp", "shangjia", {triple(c::kCoinItem, 61001, 1), n(100)}),
      command("PQMarketCargoDown", "xiajia", {n(9101)}),
      command("PQMarketCargoChange", "marketxiugai", {n(9102), n(140)}),
      command("PQMarketBuy", "auction buy", {n(9006), n(1), n(20), n(130)}),
      command("PQMarketBuyAll", "auction buy all", {core::Value::array({triple(c::kCoinItem, 61004, 1)}), n(100), n(20)}),
      command("PQMarketBatchMatch", "auction match list", {core::Value::array({triple(c::kCoinItem, 61004, 2)})}),
      command("PQMarketBatchBuy", "auction buy list",
              {core::Value::array({core::Value::object({{"cargo_id", n(9001)},
                                                        {"coin", core::Value::object({{"cate", n(c::kCoinItem)},
                                                                                      {"objid", n(61004)},
                                                                                      {"val", n(1)}})},
                                                        {"percent", n(90)}})}),
               n(c::kPathMarketAutoBuy)}),
      // A gathering at the first material point, once plate making is learnt.
      {"PQPaperCollect", [](PlainAccountsSweep&) { core::command().run("paper collect", {n(1)}); },
       [](PlainAccountsSweep& s) {
         if (game::gameData().user.other.paper_skill != 0) return;
         game::PaperRequests::learn(c::kEquipPlate);
         s.until([] { return game::gameData().user.other.paper_skill != 0; });
       }},
  };
  sweep(rows);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
