// Friends and mail over the real connection against the stand-in game server's social
// service and the demo data: a pending request accepted, an item gift within the
// allowance and one past it, a system mail read and its attachments taken, then
// deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Command.h"
#include "game/friend/FriendData.h"
#include "game/mail/MailBoxData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "server/JsonLoad.h"
#include "support/StandInGameServer.h"
#include "support/StandInSocialService.h"
#include "support/OverTheWire.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"
#include "support/ReplacePort.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
using testing_support::StandInSocialService;
namespace c = trans::consts;

struct Greens final : game::ports::EffectsPort {
  std::vector<std::string> texts;
  void showSuccess(const std::string& text) override { texts.push_back(text); }
};

struct SocialOverTheWireTest : testing_support::OverTheWire {
  trans::SUserData record = testing_support::newDemoAccount();
  std::unique_ptr<StandInSocialService> social;
  Greens* greens = nullptr;

  SocialOverTheWireTest() : OverTheWire("social-wire") {
    buildCore({GC_FIXTURES "/xls-social"});
    loadFeatures({"player", "friend", "mail"});
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      s.answerLogin(m, record);
    };
    social = std::make_unique<StandInSocialService>(
        server, GC_SOURCE_DIR "/demo/social/friends.json", record.mail_map);
  }

  void login() {
    ASSERT_NO_FATAL_FAILURE(logIn(5150, 77));
  }
  static void run(const char* name, core::Command::Args args = {}) {
    core::command().run(name, std::move(args));
  }
  std::vector<std::string> redTips() const {
    return dynamic_cast<manager::RecordingTips&>(manager::floatingTips()).errors;
  }
};

TEST_F(SocialOverTheWireTest, ARequestIsAcceptedAndAGiftGoesWithinTheAllowance) {
  ASSERT_TRUE(social->loaded()) << "the demo friends did not read";
  login();
  auto& friends = game::friendData();
  run("friend list");
  run("friend limit_list");
  social->sendRequests();
  ASSERT_TRUE(until([&] { return friends.AskedAwaitNum() == 1 && friends.friend_list.size() == 4; }));
  // Three groups from the demo: two friends, a stranger, a blacklisted player.
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_FRIEND).size(), 2u);
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_STRANGER).size(), 1u);
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_BLIACK).size(), 1u);

  const auto request = friends.getAskFriendList().front();
  friends.btnHandler("btn_ask_accept", request);
  EXPECT_EQ(friends.AskedAwaitNum(), 0u);  // gone before the answer
  ASSERT_TRUE(until([&] { return friends.getFriendDataByRoleIdType(request.friend_id); }));
  // The friend accepted this run heads the list.
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_FRIEND).front().friend_id,
            request.friend_id);

  // Items: the demo's two of item 60 to a friend with a full allowance of 10.
  const auto& bag = game::gameData().user.item_map.at(c::kBagFuncCommon);
  const trans::SUserItem item = bag.front();
  const trans::SUserFriend buddy = *friends.getFriendDataByRoleId(9001);
  const std::uint32_t allowance = friends.getMaxSendTimes();
  ASSERT_GE(allowance, item.count);
  ASSERT_EQ(friends.getCanSendItemCount(9001), allowance);
  friends.addLimitSellectData(item, buddy);
  ASSERT_EQ(friends.getSelectAllCount(), item.count);
  friends.btnHandler("btn_send", 9001u);
  EXPECT_EQ(friends.getSelectAllCount(), 0u);
  ASSERT_TRUE(until([&] { return friends.getCanSendItemCount(9001) == allowance - item.count; }));
  EXPECT_EQ(greens->texts.back(), game::FriendData::kGave);
  ASSERT_EQ(social->gifts.size(), 1u);
  EXPECT_EQ(social->gifts[0].item_list.front().objid, item.guid);

  // Active score, then again at once: the second is refused by the cooldown.
  friends.btnHandler("btn_send2", buddy);
  ASSERT_TRUE(until([&] { return greens->texts.back() == game::FriendData::kGaveScore; }));
  friends.btnHandler("btn_send2", buddy);
  ASSERT_TRUE(until([&] { return !redTips().empty(); }));
  EXPECT_EQ(redTips().back(), "处于CD冷却中");
  EXPECT_EQ(social->gifts.size(), 2u);
}

TEST_F(SocialOverTheWireTest, ASystemMailIsReadTakenAndDeleted) {
  login();
  auto& box = game::mailBoxData();
  const std::int64_t money = game::CoinData::getCoinByCate(c::kCoinMoney);
  // The demo's system mail with a link and coins, unread.
  const auto* system = game::MailBoxData::getMailById(1);
  ASSERT_TRUE(system && (system->flag & c::kMailFlagSystem));
  ASSERT_NE(system->body.find("{url:"), std::string::npos);
  ASSERT_TRUE(game::MailBoxMgr::isReadSignShow(system));
  const std::size_t unread = game::MailBoxData::countUnReadMail();
  run(game::MailBoxData::kRead, {core::Value(1)});
  ASSERT_TRUE(until([] { return game::MailBoxMgr::isReaded(game::MailBoxData::getMailById(1)); }));
  EXPECT_EQ(game::MailBoxData::countUnReadMail(), unread - 1);
  EXPECT_EQ(game::MailBoxData::getMailList().front().mail_id, 1u);  // attachments, newest
  run(game::MailBoxData::kTake, {core::Value(1)});
  ASSERT_TRUE(until([] { return game::MailBoxMgr::isAnnexTake(game::MailBoxData::getMailById(1)); }));
  EXPECT_TRUE(until([&] { return game::CoinData::getCoinByCate(c::kCoinMoney) == money + 2000; }));
  // Taken: behind the mail that still has attachments.
  auto list = game::MailBoxData::getMailList();
  EXPECT_EQ(list.front().mail_id, 3u);
  EXPECT_FALSE(game::MailBoxMgr::judgeMailShowType(game::MailBoxData::getMailById(1)));

  run(game::MailBoxData::kDel, {core::Value(1)});
  ASSERT_TRUE(until([] { return !game::MailBoxData::getMailById(1); }));
  // Taking everything left: one list answer.
  run(game::MailBoxData::kTake, {core::Value(0)});
  ASSERT_TRUE(until([] { return !game::MailBoxMgr::isAnnexNotTake(); }));
  EXPECT_TRUE(box.touchEnabled);
}

}  // namespace
