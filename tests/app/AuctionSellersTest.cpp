// The stand-in auction house keeps each role's own listings and past sales apart: the demo
// seller's listings are listed to it alone, and another role can neither withdraw nor
// reprice them, while its own listings stay its own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AuctionAnswers.h"
#include "StandInLink.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace err = trans::err;

struct AuctionSellersTest : ::testing::Test, testing_support::StandInLink {
  static constexpr std::uint32_t kSeller = 5150, kOther = 5151;
  standin::AuctionHouse house;
  trans::SUserData user;
  std::uint32_t asker = kSeller;

  AuctionSellersTest() {
    std::ifstream in(GC_SOURCE_DIR "/demo/accounts/auction.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const core::Value file = core::safeDecodeJson(ss.str()).value();
    // The new account opens the house: the file still names its seller.
    house = standin::loadAuction(&file, 1'700'000'000, kOther);
    wire.onRequest = [this](testing_support::StandInGameServer& s, const trans::AnyMessage& m) {
      standin::answerAuction(s, m, house, asker, user, GC_SOURCE_DIR "/res/xls", 1'700'000'000,
                             [](const std::string&) {});
    };
  }

  template <typename R, typename Q>
  std::optional<R> ask(std::uint32_t role, const Q& q) {
    asker = role;
    return StandInLink::ask<R>(q);
  }
  std::size_t sales() const {
    std::size_t n = 0;
    for (const auto& m : got) n += m.as<trans::PRMarketLogData>() != nullptr;
    return n;
  }
};

TEST_F(AuctionSellersTest, AnotherRoleNeitherSeesNorChangesTheSellersListings) {
  auto mine = ask<trans::PRMarketSellList>(kSeller, trans::PQMarketSellList{});
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->data.size(), 2u);
  EXPECT_GT(sales(), 0u);

  auto theirs = ask<trans::PRMarketSellList>(kOther, trans::PQMarketSellList{});
  ASSERT_TRUE(theirs);
  EXPECT_TRUE(theirs->data.empty());
  EXPECT_EQ(sales(), 0u);

  trans::PQMarketCargoDown down;
  down.cargo_id = 9101;
  auto refused = ask<trans::PRSystemErrCode>(kOther, down);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->err_no, err::kErrMarketCargoNoExist);
  trans::PQMarketCargoChange change;
  change.cargo_id = 9102;
  change.percent = 140;
  refused = ask<trans::PRSystemErrCode>(kOther, change);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->err_no, err::kErrMarketCargoNoExist);

  // The seller's listings are as they were, and the seller may still withdraw its own.
  mine = ask<trans::PRMarketSellList>(kSeller, trans::PQMarketSellList{});
  ASSERT_TRUE(mine);
  ASSERT_EQ(mine->data.size(), 2u);
  EXPECT_EQ(mine->data.at(9102).percent, 90);
  EXPECT_EQ(sales(), 0u) << "the past sales come once a login";
  EXPECT_TRUE((ask<trans::PRMarketSellData>(kSeller, down)));
  mine = ask<trans::PRMarketSellList>(kSeller, trans::PQMarketSellList{});
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->data.count(9101), 0u);
}

}  // namespace
