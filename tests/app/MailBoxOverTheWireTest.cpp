// The mail box against the game stand-in, through the composed client: the established
// player's two mails are read, taken and deleted, each request ended by its own answer on
// the ledger and nothing of the mail left there; a second take of the same mail is
// refused for having nothing to take and ends by that refusal alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/mail/MailBoxData.h"
#include "game/player/CoinData.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace fs = std::filesystem;

// The demo accounts with two mails in the established player's box: 7 brings 500 money,
// 8 only words.
fs::path withMail(const fs::path& dir) {
  const fs::path to = testing_support::copyDemoAccounts(dir);
  const fs::path file = to / "established-account.json";
  std::string text = core::FileUtils::readFile(file.string()).value_or("");
  const auto open = text.find('{');
  EXPECT_NE(open, std::string::npos);
  text.insert(open + 1, R"("mail_map": {
    "7": {"mail_id": 7, "flag": 4, "deliver_time": 1766803600, "sender_name": "系统",
          "subject": "补偿", "body": "请查收", "coins": [{"cate": 1, "objid": 0, "val": 500}]},
    "8": {"mail_id": 8, "flag": 0, "deliver_time": 1766807200, "sender_name": "管理员",
          "subject": "你好", "body": "明天见", "coins": []}},
)");
  core::FileUtils::writeFile(file, text);
  return to;
}

struct MailBoxOverTheWireTest : testing_support::PlainAccountsSweep {
  MailBoxOverTheWireTest() : PlainAccountsSweep("mailbox_e2e", withMail) {}

  // The mail request ended: nothing of the mail on the ledger, the screens' gate open.
  bool settled() {
    return until([&] { return ledger().count(game::MailBoxData::kFeature) == 0 && game::mailBoxData().touchEnabled; });
  }
  static const trans::SUserMail* mail(std::uint32_t id) {
    const auto& box = game::MailBoxData::getMailMap();
    auto it = box.find(id);
    return it == box.end() ? nullptr : &it->second;
  }
};

core::Value id(std::uint32_t n) { return core::Value(std::int64_t{n}); }

TEST_F(MailBoxOverTheWireTest, AMailIsReadTakenOnceAndTheBoxEmptied) {
  ASSERT_TRUE(login());
  ASSERT_NE(mail(7), nullptr);
  ASSERT_NE(mail(8), nullptr);
  const std::size_t net = netLines.size();

  core::command().run(game::MailBoxData::kRead, {id(8)});
  ASSERT_TRUE(until([] { return mail(8) && (mail(8)->flag & c::kMailFlagReaded); }))
      << ::testing::PrintToString(gameLog) << ::testing::PrintToString(netSince(net));
  ASSERT_TRUE(settled());

  const auto money = game::CoinData::getCoinByCate(c::kCoinMoney);
  core::command().run(game::MailBoxData::kTake, {id(7)});
  ASSERT_TRUE(until([] { return mail(7) && (mail(7)->flag & c::kMailFlagTake); }));
  ASSERT_TRUE(until([&] { return game::CoinData::getCoinByCate(c::kCoinMoney) == money + 500; }));
  ASSERT_TRUE(settled());

  // Taken already: refused, and that refusal ends the take.
  core::command().run(game::MailBoxData::kTake, {id(7)});
  ASSERT_TRUE(until([&] {
    const auto lines = netSince(net);
    return std::find(lines.begin(), lines.end(), "refused: mail (kErrMailAttachmentEmpty)") != lines.end();
  })) << ::testing::PrintToString(netSince(net));
  ASSERT_TRUE(settled());
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinMoney), money + 500);

  core::command().run(game::MailBoxData::kDel, {id(0)});
  ASSERT_TRUE(until([] { return game::MailBoxData::getMailMap().empty(); }));
  ASSERT_TRUE(settled());

  EXPECT_FALSE(anyStartsWith(netSince(net), "no word of")) << ::testing::PrintToString(netSince(net));
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
