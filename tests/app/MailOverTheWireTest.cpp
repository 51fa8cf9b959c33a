// The mail requests against the stand-in game server, after the whole road into the main
// city: each read, take or delete closes the mail screens' gate until its own end. A read
// refused by the server opens it at once; a take with no answer holds it, past an altar
// draw refused with the coin key, until its own time-out, which tells the player.
#include <gtest/gtest.h>

#include <set>

#include "DemoWorld.h"
#include "RedTips.h"
#include "game/mail/MailBoxData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "platform/engine/Director.h"

namespace {

using game::MailBoxData;

struct MailOverTheWireTest : testing_support::DemoWorld {
  MailOverTheWireTest() : DemoWorld("mail_e2e") {}
  bool gate() const { return game::mailBoxData().touchEnabled; }
  std::size_t mailWaiting() const {
    return client->services().get<game::WaitedRequests>().count(MailBoxData::kFeature);
  }
  bool framesWatching(int frames, const std::function<bool()>& done) {
    return withinFrames(frames, [&] {
      testing_support::collectRedTips(engine::director().getRunningScene(), tips);
      return done();
    });
  }
  std::set<std::string> tips;
};

TEST_F(MailOverTheWireTest, AMailRequestHoldsTheGateUntilItsOwnRefusalOrTimeOut) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(gate());
  ASSERT_TRUE(game.faults().refuseNext("PQMailReaded", "kErrMailNotExist"));
  run(MailBoxData::kRead, {5});
  EXPECT_FALSE(gate());
  ASSERT_TRUE(answered("PQMailReaded: refused as told"));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(gate());
  EXPECT_EQ(mailWaiting(), 0u);

  game.faults().dropNext("PQMailTake");
  run(MailBoxData::kTake, {5});
  auto& cards = game::cardData();
  ASSERT_TRUE(altarReady());
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(answered("PQAltarLottery: refused as told"));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(cards.qLock) << "the draw ended by its refusal";
  EXPECT_FALSE(gate()) << "another feature's refusal opened the gate";
  EXPECT_EQ(mailWaiting(), 1u);

  ASSERT_TRUE(framesWatching(static_cast<int>(MailBoxData::kTimeout * 60) + 60, [&] { return gate(); }));
  EXPECT_EQ(mailWaiting(), 0u);
  EXPECT_TRUE(tips.contains(MailBoxData::kOverTimeText));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
