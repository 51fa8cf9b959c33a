// The game stand-in's ordered faults over a raw connection: the next request of a kind is
// refused with the named error key the way the answers refuse (an ordered PRSystemErrCode),
// taken and never answered, or held until let through; the order holds for that one
// request, other kinds pass, and a key the catalogue does not know orders nothing.
#include <gtest/gtest.h>

#include "StandInRoles.h"
#include "trans/gen/Constants.h"

namespace {

using Player = testing_support::WireRole;

struct RequestFaultsTest : ::testing::Test, testing_support::StandInRoles {
  RequestFaultsTest() : StandInRoles("standin_faults", "5150 41\n") {}
  static trans::PQVarSet var(std::uint32_t value) {
    trans::PQVarSet v;
    v.var_key = "k";
    v.var_value = value;
    return v;
  }
  // A ping and its answer: the stand-in has taken everything sent before it.
  bool barrier(Player& p) {
    const std::size_t pings = p.all<trans::PRSystemPing>().size();
    p.send(trans::PQSystemPing{});
    return until([&] { return p.all<trans::PRSystemPing>().size() > pings; });
  }
};

TEST_F(RequestFaultsTest, TheNextRequestOfAKindIsRefusedOrLostOnceAndTheOneAfterIsAnswered) {
  Player& p = login(5150, 41);
  auto& faults = game.faults();

  // A refusal: the error code comes numbered like a reply, nothing is done.
  ASSERT_TRUE(faults.refuseNext("PQVarSet", "kErrCoinLack"));
  EXPECT_TRUE(faults.pending("PQVarSet"));
  p.send(var(1));
  ASSERT_TRUE(until([&] { return !p.errors().empty(); }));
  EXPECT_EQ(p.errors(), std::vector<std::uint32_t>{trans::err::kErrCoinLack});
  EXPECT_NE(p.all<trans::PRSystemErrCode>().front().order, 0u);
  EXPECT_FALSE(faults.pending("PQVarSet"));
  ASSERT_TRUE(barrier(p));
  EXPECT_TRUE(p.all<trans::PRVarSet>().empty());
  EXPECT_FALSE(game.vars().contains("k"));
  p.send(var(2));
  ASSERT_TRUE(until([&] { return p.all<trans::PRVarSet>().size() == 1; }));
  EXPECT_EQ(game.vars().at("k"), 2u);

  // A loss: the request is taken and nothing comes back; another kind still passes.
  faults.dropNext("PQVarSet");
  p.send(var(3));
  ASSERT_TRUE(barrier(p));
  EXPECT_EQ(p.all<trans::PRVarSet>().size(), 1u);
  EXPECT_EQ(game.vars().at("k"), 2u);
  EXPECT_EQ(p.errors().size(), 1u);
  p.send(var(4));
  ASSERT_TRUE(until([&] { return p.all<trans::PRVarSet>().size() == 2; }));
  EXPECT_EQ(game.vars().at("k"), 4u);

  const auto said = [&](const std::string& line) {
    return std::count_if(log.begin(), log.end(),
                         [&](const auto& l) { return l.find(line) != std::string::npos; });
  };
  EXPECT_EQ(said("PQVarSet: refused as told (kErrCoinLack)"), 1);
  EXPECT_EQ(said("PQVarSet: dropped as told (never answered)"), 1);

  // A key that is no error key orders nothing.
  EXPECT_FALSE(faults.refuseNext("PQVarSet", "kErrNoSuchKey"));
  EXPECT_FALSE(faults.pending("PQVarSet"));
}

TEST_F(RequestFaultsTest, AHeldRequestIsAnsweredOnlyOnceLetThroughAndInItsTurn) {
  Player& p = login(5150, 41);
  auto& faults = game.faults();
  faults.holdNext("PQVarSet");
  p.send(var(1));
  ASSERT_TRUE(barrier(p));
  EXPECT_TRUE(faults.holding());
  EXPECT_TRUE(p.all<trans::PRVarSet>().empty());
  EXPECT_FALSE(game.vars().contains("k"));
  // The next of its kind passes the held one; letting it through answers it after.
  p.send(var(2));
  ASSERT_TRUE(until([&] { return p.all<trans::PRVarSet>().size() == 1; }));
  EXPECT_EQ(game.vars().at("k"), 2u);
  game.letThrough();
  EXPECT_FALSE(faults.holding());
  ASSERT_TRUE(until([&] { return p.all<trans::PRVarSet>().size() == 2; }));
  EXPECT_EQ(game.vars().at("k"), 1u);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const auto& l) { return l.find("PQVarSet: held as told") != std::string::npos; }),
            1);
}

}  // namespace
