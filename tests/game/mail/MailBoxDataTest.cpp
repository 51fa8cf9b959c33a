// The mail mirror: the tests of one mail, the list order and unread count, the replies by
// set type with their events and the new-mail effect, the request commands and the
// request gate, on the real store and session.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/ports/MailPorts.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/WaitedRequests.h"
#include "server/JsonLoad.h"

namespace {

namespace c = trans::consts;
using game::MailBoxData;
using game::MailBoxMgr;
using player_test::PlayerFixture;

// Builds a mail that is unread and untaken unless the flag says otherwise. Its attachments are a
// single coin entry or none, which is what decides whether there is something to take.
trans::SUserMail mail(std::uint32_t id, std::uint32_t deliver, std::uint32_t flag = 0,
                      bool coins = false) {
  trans::SUserMail m;
  m.mail_id = id;
  m.deliver_time = deliver;
  m.flag = flag;
  m.sender_name = "系统";
  if (coins) m.coins = {{c::kCoinMoney, 0, 100}};
  return m;
}

std::vector<std::uint32_t> ids(const std::vector<trans::SUserMail>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& m : list) out.push_back(m.mail_id);
  return out;
}

// Writes down the calls in their order instead of showing anything, so a test can check that the
// mark is set before the effect is asked to show.
struct Effect final : game::ports::MailEffectPort {
  std::vector<std::string> calls;
  void setRecMail(bool on) override { calls.push_back(on ? "rec" : "norec"); }
  void checkShowEffect() override { calls.push_back("check"); }
};

struct MailTest : PlayerFixture {
  // Deliver times are counted in seconds from one fixed moment, and the tests place mails whole
  // days before it.
  static constexpr std::uint32_t kDay = 86400;
  static constexpr std::uint32_t kToday = 1'700'000'000;

  // The members below are initialised before this body runs, so the recorder is ready although it
  // is declared later. The listeners come last, which keeps the first login out of the recorded
  // events.
  MailTest() {
    game::registerFeature(t.root, "mail");
    loginWith(account());
    // The root takes ownership of the effect; the member is only a pointer for looking at its
    // calls and must not be deleted.
    effect = t.root.provide<game::ports::MailEffectPort>(std::make_unique<Effect>());
    for (const char* name : {"addNewMail", "updateMail", "deleteMail", "UserMailBoxUpdate",
                             "recvAllMail", "delAllMail"}) {
      core::eventMgr().addListener(name, recorder);
    }
  }

  // The payload's type picks the message: one mail goes out as PRMailData, anything else as a
  // list. The choice is made at compile time, so the branch that would not fit the payload is
  // never compiled. The decay is needed because a named mail is passed as a reference and would
  // not match the plain type.
  template <class R>
  void reply(std::uint32_t setType, R&& payload) {
    if constexpr (std::is_same_v<std::decay_t<R>, trans::SUserMail>) {
      trans::PRMailData r;
      r.set_type = setType;
      r.data = payload;
      link->deliver(r);
    } else {
      trans::PRMailDataList r;
      r.set_type = setType;
      r.list = payload;
      link->deliver(r);
    }
  }

  Effect* effect = nullptr;
  std::vector<std::string> events;
  // An event that carries a mail is noted as name:id, for example addNewMail:7; one without a mail
  // is noted by its name alone.
  core::EventMgr::Handler recorder =
      core::EventMgr::handler([this](const core::Value& v, const core::EventName& n) {
        const auto* m = v.opaqueAs<trans::SUserMail>();
        events.push_back(n.text() + (m ? ":" + std::to_string(m->mail_id) : ""));
      });
};

TEST_F(MailTest, TestsOfOneMailByFlagsAndAttachments) {
  struct Case {
    std::uint32_t flag;
    bool coins;
    bool readed, taken, showTake, sign;
  };
  // The unread sign shows only while neither the read nor the taken flag is set, and the take
  // button only when there are attachments not yet taken. So a read mail with coins still offers
  // the take, and the system and auto-delete flags change none of the four.
  const Case cases[] = {
      {0, false, false, false, false, true},
      {c::kMailFlagReaded, false, true, false, false, false},
      {0, true, false, false, true, true},
      {c::kMailFlagReaded, true, true, false, true, false},
      // Taken but never opened: no unread sign.
      {c::kMailFlagTake, true, false, true, false, false},
      {c::kMailFlagSystem | c::kMailFlagAutoDel, false, false, false, false, true},
  };
  for (const Case& k : cases) {
    const auto m = mail(1, 0, k.flag, k.coins);
    EXPECT_EQ(MailBoxMgr::judgeMailType(&m), k.coins) << k.flag;
    EXPECT_EQ(MailBoxMgr::isReaded(&m), k.readed) << k.flag;
    EXPECT_EQ(MailBoxMgr::isAnnexTake(&m), k.taken) << k.flag;
    EXPECT_EQ(MailBoxMgr::judgeMailShowType(&m), k.showTake) << k.flag;
    EXPECT_EQ(MailBoxMgr::isReadSignShow(&m), k.sign) << k.flag;
  }
  // An absent mail is an empty one.
  EXPECT_FALSE(MailBoxMgr::judgeMailType(nullptr));
  // With no flags set, an empty mail counts as unread, so a null pointer gives true here and
  // callers can't use the sign to tell whether the mail exists.
  EXPECT_TRUE(MailBoxMgr::isReadSignShow(nullptr));
}

TEST_F(MailTest, EmptyBoxHasNothingNew) {
  EXPECT_TRUE(MailBoxData::getMailList().empty());
  EXPECT_EQ(MailBoxData::countUnReadMail(), 0u);
  EXPECT_FALSE(MailBoxMgr::hasNewMail());
  EXPECT_FALSE(MailBoxMgr::isAnnexNotTake());
  EXPECT_FALSE(MailBoxMgr::isMailExist(0));
}

TEST_F(MailTest, AttachmentsToTakeComeFirstThenNewestFirst) {
  auto user = account();
  user.mail_map[1] = mail(1, kToday - kDay, 0, true);                 // yesterday, to take
  user.mail_map[2] = mail(2, kToday);                                 // today, plain
  user.mail_map[3] = mail(3, kToday - 2 * kDay, c::kMailFlagReaded);  // older, read
  user.mail_map[4] = mail(4, kToday - 3 * kDay, 0, true);             // oldest, to take
  loginWith(user);
  // Mails 1 and 4 have something to take and lead, the newer first; 2 and 3 follow by date, so
  // today's mail stands behind one that is three days old. Only mail 3 is read, which leaves three
  // unread.
  EXPECT_EQ(ids(MailBoxData::getMailList()), (std::vector<std::uint32_t>{1, 4, 2, 3}));
  EXPECT_EQ(MailBoxData::countUnReadMail(), 3u);
  EXPECT_TRUE(MailBoxMgr::isAnnexNotTake());
  EXPECT_TRUE(MailBoxMgr::isMailExist(4));

  // Taken: behind today's mail, and no longer unread though never opened.
  reply(c::kObjectUpdate, mail(1, kToday - kDay, c::kMailFlagTake, true));
  // Mail 1 still has its coins but lost its place in front, and now stands by date between today's
  // mail 2 and the older mail 3. The unread ones are 4 and 2.
  EXPECT_EQ(ids(MailBoxData::getMailList()), (std::vector<std::uint32_t>{4, 2, 1, 3}));
  EXPECT_EQ(MailBoxData::countUnReadMail(), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"updateMail:1", "UserMailBoxUpdate:1"}));
}

TEST_F(MailTest, OneMailRepliesBySetType) {
  // An add raises the new-mail effect even without attachments.
  reply(c::kObjectAdd, mail(7, kToday));
  EXPECT_TRUE(MailBoxMgr::isMailExist(7));
  EXPECT_TRUE(MailBoxMgr::hasNewMail());
  // The mark is set first and the check follows. The two calls are counted again at the end of the
  // test.
  EXPECT_EQ(effect->calls, (std::vector<std::string>{"rec", "check"}));
  EXPECT_EQ(events, (std::vector<std::string>{"addNewMail:7", "UserMailBoxUpdate:7"}));

  // A kick changes nothing but is announced as a deletion.
  events.clear();
  // The kick carries a read copy of the mail on purpose: if it were stored, the mail would turn
  // read, and the next line would show it.
  reply(c::kObjectKick, mail(7, kToday, c::kMailFlagReaded));
  EXPECT_FALSE(MailBoxMgr::isReaded(MailBoxData::getMailById(7)));
  EXPECT_EQ(events, (std::vector<std::string>{"deleteMail:7", "UserMailBoxUpdate:7"}));

  events.clear();
  // The id is enough for a deletion; the deliver time of 0 does not match the stored mail and
  // plays no part.
  reply(c::kObjectDel, mail(7, 0));
  EXPECT_EQ(MailBoxData::getMailById(7), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"deleteMail:7", "UserMailBoxUpdate:7"}));
  // Still the two calls of the add: neither the kick nor the deletion touches the effect.
  EXPECT_EQ(effect->calls.size(), 2u);
}

TEST_F(MailTest, MailArrivesWhileRepliesAreHeld) {
  // Replies are held from here on, yet both forms of new mail have to reach the store before the
  // release. The checks are EXPECT and not ASSERT, so a failure still gets to the unlocking at the
  // end.
  game::incomingDispatch().lock_queue(true);
  reply(c::kObjectAdd, mail(8, kToday));
  reply(c::kObjectAdd, std::vector{mail(9, kToday)});
  EXPECT_TRUE(MailBoxMgr::isMailExist(8));
  EXPECT_TRUE(MailBoxMgr::isMailExist(9));
  game::incomingDispatch().lock_queue(false);
}

TEST_F(MailTest, ListRepliesBySetType) {
  reply(c::kObjectAdd, std::vector{mail(1, 1), mail(2, 2)});
  EXPECT_EQ(MailBoxData::getMailMap().size(), 2u);
  // Unlike a single mail, an added list is stored in silence, with no event and no effect.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(effect->calls.empty());

  reply(c::kObjectUpdate,
        std::vector{mail(1, 1, c::kMailFlagReaded), mail(2, 2, c::kMailFlagReaded)});
  EXPECT_EQ(MailBoxData::countUnReadMail(), 0u);
  reply(c::kObjectDel, std::vector{mail(1, 0)});
  EXPECT_EQ(ids(MailBoxData::getMailList()), std::vector<std::uint32_t>{2});
  // An update or deletion by list raises one event for the whole list, without a mail in it, where
  // single replies name their mail and raise two.
  EXPECT_EQ(events, (std::vector<std::string>{"recvAllMail", "delAllMail"}));
}

TEST_F(MailTest, CommandsSendTheirRequests) {
  auto& cmd = core::command();
  cmd.run("mail read", {5});
  cmd.run("mail take", {0});  // 0: every mail
  cmd.run("mail del", {9});
  cmd.run("mail write",
          {77, "主题", "正文",
           core::Value::array({core::Value::object({{"cate", 1}, {"objid", 0}, {"val", 3}})})});
  ASSERT_TRUE(link->last<trans::PQMailReaded>());
  EXPECT_EQ(link->last<trans::PQMailReaded>()->mail_id, 5u);
  EXPECT_EQ(link->last<trans::PQMailTake>()->mail_id, 0u);
  EXPECT_EQ(link->last<trans::PQMailDel>()->mail_id, 9u);
  auto w = link->last<trans::PQMailWrite>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->target_id, 77u);
  EXPECT_EQ(w->subject, "主题");
  ASSERT_EQ(w->coins.size(), 1u);
  EXPECT_EQ(w->coins[0].val, 3u);

  // No id, a text or a negative number: nothing goes out, and the fault is logged.
  const auto before = link->sent().size();
  cmd.run("mail read", {});
  cmd.run("mail take", {"5"});
  cmd.run("mail del", {-1});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(t.printedOn("error").size(), 3u);
}

// A take ends by its own mail's answer: its update, or its delete where the mail goes with
// its attachments (the auto-delete mark); another mail's delete ends nothing.
TEST_F(MailTest, ATakeEndsByItsMailsUpdateOrDelete) {
  auto& ledger = core::use<game::WaitedRequests>();
  // Both ways to end the take run over the same two mails. Mail 6 is deleted while the take of 5
  // is waiting, so an end that ignored the id would drop the count too early.
  for (std::uint32_t setType : {c::kObjectUpdate, c::kObjectDel}) {
    SCOPED_TRACE(setType);
    reply(c::kObjectAdd, mail(5, kToday, c::kMailFlagAutoDel, true));
    reply(c::kObjectAdd, mail(6, kToday, 0, true));
    core::command().run(MailBoxData::kTake, {5});
    ASSERT_EQ(ledger.count(MailBoxData::kFeature), 1u);
    reply(c::kObjectDel, mail(6, 0));
    EXPECT_EQ(ledger.count(MailBoxData::kFeature), 1u) << "another mail's delete is no answer";
    // This mail has no taken flag and no coins, so the wait ends by its id and set type, not by
    // what the mail contains.
    reply(setType, mail(5, kToday, c::kMailFlagAutoDel));
    EXPECT_EQ(ledger.count(MailBoxData::kFeature), 0u);
    // Rules out that the wait ended by running out of time instead of by the answer.
    EXPECT_EQ(ledger.timedOut(), 0u);
    // The update leaves mail 5 in the box, so it is removed here and the next round starts without
    // it.
    if (setType == c::kObjectUpdate) reply(c::kObjectDel, mail(5, 0));
  }
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(MailTest, ARefusalEndsItsRequestAndALogoutForgetsTheWaitingOne) {
  auto& box = game::mailBoxData();
  auto& ledger = core::use<game::WaitedRequests>();
  core::command().run(MailBoxData::kDel, {3});
  // Touch is blocked as long as the request waits, so each way out has to give it back: the
  // refusal below and the logout at the end.
  EXPECT_FALSE(box.touchEnabled);
  EXPECT_EQ(ledger.count(MailBoxData::kFeature), 1u);
  trans::PRSystemErrCode err;
  err.err_no = trans::err::kErrMailNotExist;
  err.err_desc = 4;
  link->deliver(err);
  EXPECT_TRUE(box.touchEnabled);
  EXPECT_EQ(ledger.count(MailBoxData::kFeature), 0u);
  // A refusal by the server is a regular end of the request and leaves no error line.
  EXPECT_TRUE(t.printedOn("error").empty());

  // This take is never answered. The logout has to clear what it left, together with the open mail
  // and the pending operation, or the next account would start with them.
  core::command().run(MailBoxData::kTake, {0});
  box.mailOperate = "takeMail";
  box.reading_mail_id = 3;
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(box.reading_mail_id);
  EXPECT_TRUE(box.mailOperate.empty());
  EXPECT_TRUE(box.touchEnabled);
}

TEST_F(MailTest, TheDemoAccountsMailsReadAsTheScreensExpect) {
  std::ifstream in(GC_SOURCE_DIR "/demo/accounts/new-account.json");
  std::stringstream text;
  text << in.rdbuf();
  auto value = server::decodeJson(text.str());
  // A file that can't be decoded stops the test here, before the value is dereferenced.
  ASSERT_TRUE(value);
  auto message = trans::AnyMessage::fromValue("SUserData", *value);
  ASSERT_NE(message.data(), nullptr);
  // The cast holds only because the message was made under the name SUserData just above; both
  // names have to change together.
  loginWith(*static_cast<const trans::SUserData*>(message.data()));
  // System mail with coins and an item mail to take, then a read player mail and a taken one.
  EXPECT_EQ(ids(MailBoxData::getMailList()), (std::vector<std::uint32_t>{1, 3, 2, 4}));
  EXPECT_EQ(MailBoxData::countUnReadMail(), 2u);
  EXPECT_TRUE(MailBoxMgr::isAnnexTake(MailBoxData::getMailById(4)));
}

}  // namespace
