/*
 * Feeds error codes to a session built by the protocol fixture and checks what the player gets: a
 * red tip, a box that ends the app, or a box after the fight log has been uploaded. Errors enter
 * either as a server message through the fake link or as an event dispatched directly, and the two
 * ways can reach different listeners. The fixture's fakes collect tips, boxes, sent messages and
 * exits, so tests with several steps clear them or compare with an earlier count.
 */
#include <gtest/gtest.h>

#include "game/session/ProtocolFixture.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "game/copy/err_copy.h"
#include "game/session/err_system.h"
#include "trans/Zlib.h"

namespace {

using testing_support::ProtocolFixture;

struct ErrorEventsTest : ProtocolFixture {
  // Takes the path of a real reply: the message is delivered through the link and the session's
  // own handler decides what to dispatch.
  void serverError(std::uint32_t code) {
    trans::PRSystemErrCode e;
    e.err_no = code;
    link->deliver(e);
  }
};

TEST_F(ErrorEventsTest, EveryRedTipOfTheTable) {
  struct Row {
    core::EventName event;
    const char* tip;
  };
  namespace e = trans::err;
  // Trial and item errors are listed by key name, equipment errors by their code constant. That is
  // the form in which each tip listens, and the two forms are different events.
  const Row rows[] = {
      {"kErrTrialRewardHave", "奖励已经领取"},
      {"kErrTrialRewardDataNoExitLevel", "这个等级的奖励不存在"},
      {"kErrTrialNotOpen", "暂不开放"},
      {"kErrTrialTryCount", "进入次数已经满"},
      {"kErrTrialRewardValNot", "试炼值不够"},
      {"kErrItemUseLimitLevel", "物品使用等级不足"},
      {"kErrStrengthFull", "体力太多，先消耗一些吧"},
      {e::kErrEquipWrongType, "错误的装备类型"},
      {e::kErrEquipWrongSubclass, "错误的部位"},
      {e::kErrEquipWrongStoneIndex, "错误的宝石插槽下标"},
      {e::kErrEquipStoneIndexNotOpen, "宝石插槽未开启"},
      {e::kErrEquipWrongStoneType, "不匹配的宝石类型"},
      {e::kErrEquipWrongData, "装备数据错误"},
      {e::kErrEquipIntensifyFullLevel, "强化等级已达上限"},
      {e::kErrEquipWrongIntensifyTimes, "非法的强化次数"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event.text());
    // Tips pile up in the fake, so without this each row would also see those of the rows before
    // it.
    tips->errors.clear();
    core::eventMgr().dispatch(r.event);
    EXPECT_EQ(tips->errors, std::vector<std::string>{r.tip});
  }
}

TEST_F(ErrorEventsTest, TheServerErrorsOfTrialsAndItemsReachTheirTipsByKey) {
  serverError(trans::err::kErrTrialNotOpen);
  serverError(trans::err::kErrStrengthFull);
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"暂不开放", "体力太多，先消耗一些吧"}));
}

TEST_F(ErrorEventsTest, AnEquipmentCodeByWayOfPRSystemErrCodeShowsNoTip) {
  serverError(trans::err::kErrEquipWrongType);  // dispatched as its key name
  EXPECT_TRUE(tips->errors.empty());
  EXPECT_EQ(t.printedOn("error"),
            std::vector<std::string>{"PRSystemErrCode: kErrEquipWrongType - 0 "});
  // The same constant, but dispatched as the code itself and not as its name, which is the event
  // the tip listens for.
  core::eventMgr().dispatch(trans::err::kErrEquipWrongType);  // as the equipment reply does
  EXPECT_EQ(tips->errors, std::vector<std::string>{"错误的装备类型"});
}

TEST_F(ErrorEventsTest, SessionErrorsShowAFatalBoxThatEndsTheApp) {
  struct Row {
    std::uint32_t code;
    const char* text;
  };
  namespace e = trans::err;
  for (Row r : {Row{e::kErrSystemRemoteLogin, "帐号异地登录!"},
                Row{e::kErrSystemResend, "重新连接请求数据失败, 请重新登录"},
                Row{e::kErrSystemSession, "用户登录信息已失效, 请重新登录!"},
                Row{e::kErrSystemUnusualError, "系统未知错误导致登录信息失效, 请重新登录"}}) {
    SCOPED_TRACE(r.text);
    // The counter runs on through the rows. Comparing with this value shows that the message alone
    // ends nothing and that the answer adds exactly one exit.
    const int exits = system->exits;
    serverError(r.code);
    EXPECT_EQ(boxes->current(),
              "[image=alert.png][font=ZH_10]" + std::string(r.text) + "[btn=one]confirm.png");
    EXPECT_EQ(system->exits, exits);
    boxes->answer(true);
    EXPECT_EQ(system->exits, exits + 1);
  }
}

TEST_F(ErrorEventsTest, AFailedFightCheckUploadsTheFightLogPackedAndTellsThePlayer) {
  login();
  t.log->log("fight", "round 1: hero 3 hits 9 for 120");
  t.log->log("fight", "round 2: 战斗结束");
  // Copied before the error is raised, so the upload is compared with the log as it stood at that
  // moment.
  const std::string cached = *t.log->get_cache_log("fight");
  serverError(trans::err::kErrFightFailure);

  auto upload = link->last<trans::PQFightErrorLog>();
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->session, kSession);  // through the stamping send
  // The size sent is that of the text before packing, not the length of the packed bytes.
  EXPECT_EQ(upload->data.size, cached.size());
  EXPECT_EQ(trans::zlib::uncompress(upload->data), cached);
  EXPECT_EQ(boxes->current(), game::ErrCopy::kFightFailureBox);
  boxes->answer(true);
  EXPECT_EQ(system->exits, 0);  // this box only closes
}

// A fight log past the cache's cap goes up cut, and its first line says so.
TEST_F(ErrorEventsTest, AFightLogPastTheCapUploadsCutWithTheNoteOfWhatWasDropped) {
  login();
  t.log->clear_cache_log("fight");
  const std::string filler(4096, 'r');
  // Eight more rounds than fit: the filler alone exceeds the cap by more than 7 x 4096 bytes, so
  // cutting is certain whatever the cap is.
  const int rounds = static_cast<int>(core::LogMgr::kMaxCacheBytes / filler.size()) + 8;
  for (int i = 0; i < rounds; ++i) t.log->log("fight", "round", i, filler);
  serverError(trans::err::kErrFightFailure);

  auto upload = link->last<trans::PQFightErrorLog>();
  ASSERT_TRUE(upload);
  // Data that fails to unpack becomes an empty string, which passes the size check but fails the
  // one on the first line.
  const std::string sent = trans::zlib::uncompress(upload->data).value_or("");
  EXPECT_LE(sent.size(), core::LogMgr::kMaxCacheBytes);
  const std::string first = sent.substr(0, sent.find('\n'));
  EXPECT_EQ(first.rfind("[log cut: the ", 0), 0u) << first.substr(0, 80);
  const std::string last = "round " + std::to_string(rounds - 1) + " ";
  // Counts back from the end: the last round's prefix, its whole filler and two closing bytes must
  // be exactly what is left, so the newest line is neither cut nor followed by another.
  EXPECT_EQ(sent.rfind(last), sent.size() - filler.size() - last.size() - 2);  // the newest line kept
}

TEST_F(ErrorEventsTest, AFailedFightCheckWithAnEmptyLogSendsNothingButStillTellsThePlayer) {
  login();
  t.log->clear_cache_log("fight");
  // Drops what the login sent, so the count below covers the error alone.
  link->clearSent();
  serverError(trans::err::kErrFightFailure);
  EXPECT_EQ(link->count("PQFightErrorLog"), 0u);
  EXPECT_EQ(boxes->size(), 1u);
}

// A coin refusal closes the sweep window only as the refusal of the sweep's own request (on
// the ledger): heard as a plain key, it is another feature's and the window stays.
TEST_F(ErrorEventsTest, ACoinShortageNoSweepWaitsForLeavesTheSweepWindowOpen) {
  int others = 0;
  auto h = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++others; });
  // This listener shows that the key really was dispatched; without it the window would also stay
  // open if nothing had happened at all.
  core::eventMgr().addListener("kErrCoinLack", h);
  windows->open("SaoDangUI");
  serverError(trans::err::kErrCoinLack);
  EXPECT_TRUE(windows->removed.empty());
  EXPECT_TRUE(windows->isOpen("SaoDangUI"));
  EXPECT_EQ(others, 1) << "the key's other listeners still hear it";
}

}  // namespace
