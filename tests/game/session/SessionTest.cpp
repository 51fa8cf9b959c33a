#include "game/session/Session.h"

#include <gtest/gtest.h>

#include "ProtocolFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"

namespace {

using testing_support::ProtocolFixture;

struct SessionTest : ProtocolFixture {};

TEST_F(SessionTest, TheLoginReplyMakesTheStampThatEveryRequestCarries) {
  EXPECT_FALSE(session->hasSendMsg());
  EXPECT_FALSE(session->send_msg(trans::PQSystemPing{}));  // no stamp yet: nothing goes out
  EXPECT_TRUE(link->sent().empty());

  login();
  ASSERT_TRUE(session->session);
  EXPECT_EQ(loading->runs, std::vector<std::string>{"loading fake percent"});
  EXPECT_EQ(steps->asked, std::vector<int>{18});
  EXPECT_EQ(serverClock->time().server_time, 1'700'000'100);
  EXPECT_EQ(serverClock->time().minuteswest, -480);
  EXPECT_EQ(serverClock->getServerTime(), 1'700'000'100);

  // The first stamped request joins the server-wide broadcast channel.
  auto join = link->last<trans::PQBroadCastSet>();
  ASSERT_TRUE(join);
  EXPECT_EQ(link->sent().size(), 1u);
  EXPECT_EQ(join->set_type, trans::consts::kObjectAdd);
  EXPECT_EQ(join->broad_cast, trans::consts::kCastServer);
  EXPECT_EQ(join->role_id, kRole);
  EXPECT_EQ(join->session, kSession);
  EXPECT_EQ(join->order, 1u);
  EXPECT_EQ(join->action, 1u);

  // Both numbers rise with every stamped request, a second send of one record included.
  trans::PQTeamLevelUp up;
  session->send_msg(up);
  session->send_msg(up);
  auto ups = link->all<trans::PQTeamLevelUp>();
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[0].order, 2u);
  EXPECT_EQ(ups[1].order, 3u);
  EXPECT_EQ(ups[1].action, 3u);
  EXPECT_FALSE(link->sent().back().flag);

  // A new login reply replaces the session and its counters.
  trans::PRSystemLogin again;
  again.role_id = 5;
  again.session = 6;
  again.server_time = 1'700'000'100;
  again.open_time = 1;
  link->deliver(again);
  EXPECT_EQ(link->last<trans::PQBroadCastSet>()->order, 1u);
  EXPECT_EQ(link->last<trans::PQBroadCastSet>()->session, 6u);
  EXPECT_EQ(session->session->server_order, 1u);
}

TEST_F(SessionTest, PingsGoOutAtMostOncePerFiveSecondsAndOnlyWhileConnected) {
  core::command().run("system ping");
  EXPECT_EQ(link->count("PQSystemPing"), 0u);  // no session yet
  login();
  struct Case {
    double gap;
    std::size_t pings;
  };
  // After a first ping, a second run `gap` device seconds later.
  for (Case c : {Case{3, 1}, Case{5, 1}, Case{5.5, 1}, Case{6, 2}}) {
    SCOPED_TRACE(c.gap);
    t.clock->advance(100);  // far from any earlier ping
    link->clearSent();
    core::command().run("system ping");
    t.clock->advance(c.gap);
    core::command().run("system ping");
    EXPECT_EQ(link->count("PQSystemPing"), c.pings);
  }
  t.clock->advance(100);
  link->clearSent();
  link->announceLost();
  core::command().run("system ping");
  EXPECT_EQ(link->count("PQSystemPing"), 0u);
}

TEST_F(SessionTest, ThePingTimerRunsEverySixSeconds) {
  login();
  link->clearSent();
  frames(6.0);
  EXPECT_EQ(link->count("PQSystemPing"), 1u);
  frames(18.0);
  EXPECT_EQ(link->count("PQSystemPing"), 4u);
  auto pings = link->all<trans::PQSystemPing>();
  EXPECT_EQ(pings.back().order, 5u);  // stamped like every request (the join was 1)
}

TEST_F(SessionTest, APingReplyMoreThanEighteenSecondsOffResetsTheClock) {
  login(1'600'000'000, 1'700'000'100);
  struct Case {
    std::int64_t off;
    bool reset;
  };
  for (Case c :
       {Case{19, true}, Case{-19, true}, Case{18, false}, Case{-18, false}, Case{0, false}}) {
    SCOPED_TRACE(c.off);
    const std::int64_t before = serverClock->getServerTime();
    trans::PRSystemPing p;
    p.server_time = static_cast<std::uint32_t>(before + c.off);
    link->deliver(p);
    EXPECT_EQ(serverClock->getServerTime(), c.reset ? before + c.off : before);
    // The zone and the opening time stay.
    EXPECT_EQ(serverClock->time().minuteswest, -480);
    EXPECT_EQ(serverClock->time().open_time, 1'600'000'000);
    if (c.reset) login(1'600'000'000, static_cast<std::uint32_t>(before));  // back to the base
  }
  const std::int64_t before = serverClock->getServerTime();
  link->deliver(trans::PRSystemPing{});  // server_time 0: the server gave none
  EXPECT_EQ(serverClock->getServerTime(), before);
}

TEST_F(SessionTest, AMissingOpeningTimeIsPolledEveryThreeSecondsUntilItComes) {
  int opened = 0;
  auto h = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++opened; });
  core::eventMgr().addListener(core::EventType::OpenTimeRec, h);

  login(0);
  EXPECT_NE(store->askopentime(), 0u);
  frames(3.0);
  EXPECT_EQ(link->count("PQSystemGetOpenTime"), 1u);
  link->deliver(trans::PRSystemGetOpenTime{});  // 0: the poll goes on
  frames(3.0);
  EXPECT_EQ(link->count("PQSystemGetOpenTime"), 2u);
  EXPECT_EQ(opened, 0);

  trans::PRSystemGetOpenTime r;
  r.open_time = 1'650'000'000;
  link->deliver(r);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(serverClock->time().open_time, 1'650'000'000);
  EXPECT_EQ(store->askopentime(), 0u);
  frames(9.0);
  EXPECT_EQ(link->count("PQSystemGetOpenTime"), 2u);
  link->deliver(r);  // a late second answer stops nothing more, and is announced again
  EXPECT_EQ(opened, 2);
}

TEST_F(SessionTest, ALoginReplyWithAnOpeningTimeStopsARunningPoll) {
  login(0);
  ASSERT_NE(store->askopentime(), 0u);
  login(1'600'000'000);
  EXPECT_EQ(store->askopentime(), 0u);
  frames(6.0);
  EXPECT_EQ(link->count("PQSystemGetOpenTime"), 0u);
}

TEST_F(SessionTest, ServerErrorsBecomeEventsOfTheirKeys) {
  std::vector<core::Value> heard;
  auto h = core::EventMgr::handler(
      [&](const core::Value& v, const core::EventName&) { heard.push_back(v); });
  core::eventMgr().addListener("kErrCoinLack", h);

  trans::PRSystemErrCode e;
  e.err_no = trans::err::kErrCoinLack;
  e.err_desc = 4000000000u;
  link->deliver(e);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], core::Value(4000000000LL));  // the unsigned number as it is
  // kErrCoinLack has listeners (this one and err_copy's): no error line.
  EXPECT_TRUE(t.printedOn("error").empty());

  e.err_no = trans::err::kErrTreeMaxVictimTimes;  // a key nobody listens to
  e.err_desc = 7;
  link->deliver(e);
  e.err_no = 123;  // no key at all
  link->deliver(e);
  EXPECT_EQ(t.printedOn("error"),
            (std::vector<std::string>{"PRSystemErrCode: kErrTreeMaxVictimTimes - 7 ",
                                      "no found the erro key, err_no:123, err_desc:7 "}));
}

TEST_F(SessionTest, ConnectionNoticesKeepTheFlagTheOverlayAndTheSessionCheck) {
  t.log->open("net");
  link->announceConnected();  // a first connect: no session yet
  EXPECT_TRUE(session->_isConnected);
  EXPECT_EQ(steps->asked, std::vector<int>{17});
  EXPECT_EQ(link->count("PQSystemSessionCheck"), 0u);
  EXPECT_EQ(t.printedOn("net").back(), "网络连接成功 ");
  EXPECT_EQ(loading->runs.back(), "loading disconnect hide");

  login();
  link->announceLost();
  EXPECT_FALSE(session->_isConnected);
  EXPECT_TRUE(loading->disconnectShowing);

  link->announceConnected();  // a reconnect: the session is checked
  EXPECT_TRUE(session->_isConnected);
  EXPECT_FALSE(loading->disconnectShowing);
  auto check = link->last<trans::PQSystemSessionCheck>();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->order, 2u);
  EXPECT_EQ(check->session, kSession);
  EXPECT_EQ(t.printedOn("net").back(), "网络重连成功 ");
  link->deliver(trans::PRSystemSessionCheck{});
  EXPECT_EQ(t.printedOn("net").back(), "网络重连有效性检查通过 ");
}

TEST_F(SessionTest, PlacardsGoToTheMarqueeOrTheGmNoticesByTheirFlags) {
  struct Case {
    std::uint8_t flag;
    bool marquee;
    bool gm;
  };
  for (Case c : {Case{1, true, false}, Case{9, true, false}, Case{8, false, true},
                 Case{2, false, false}, Case{4, false, false}, Case{0, false, false}}) {
    SCOPED_TRACE(int(c.flag));
    placards->showing.reset();
    placards->gmNotices.clear();
    trans::PRSystemPlacard p;
    p.flag = c.flag;
    p.text = "hello";
    link->deliver(p);
    EXPECT_EQ(placards->showing.has_value(), c.marquee);
    EXPECT_EQ(placards->gmNotices.size(), c.gm ? 1u : 0u);
  }
}

TEST_F(SessionTest, AKickShowsTheBoxWhoseButtonEndsTheApp) {
  link->deliver(trans::PRSystemKick{});
  EXPECT_EQ(boxes->current(),
            "[image=alert.png][font=ZH_10]你已被管理员强制下线![btn=one]confirm.png");
  EXPECT_EQ(system->exits, 0);
  boxes->answer(true);
  EXPECT_EQ(system->exits, 1);
}

TEST_F(SessionTest, LogoutEndsTheSessionAndEverythingStampedWithIt) {
  login(0);  // with the opening-time poll running
  link->announceConnected();
  dispatch->sentTimeoutMsg(trans::PQTeamLevelUp{});
  dispatch->sendReturnMsg(trans::PQCopyOpen{}, [] {});
  ASSERT_TRUE(dispatch->hasPendingResend("PQTeamLevelUp"));

  core::command().run("system logout", {false});
  EXPECT_EQ(sdk->logouts, 1);
  EXPECT_EQ(link->disconnects, 1);
  EXPECT_EQ(session->pingTimer(), 0u);
  EXPECT_FALSE(session->hasSendMsg());
  EXPECT_EQ(store->askopentime(), 0u);
  EXPECT_FALSE(dispatch->hasPendingResend("PQTeamLevelUp"));
  EXPECT_FALSE(dispatch->hasReturnCallback("PQCopyOpen"));
  link->poll();  // the disconnect notice the closing posted
  EXPECT_FALSE(session->_isConnected);

  link->clearSent();
  frames(60.0);  // no ping, no poll, no re-send: nothing is stamped with the old session
  EXPECT_TRUE(link->sent().empty());

  // The next connect is a first connect; the next login starts a new ping timer.
  link->announceConnected();
  EXPECT_EQ(link->count("PQSystemSessionCheck"), 0u);
  EXPECT_EQ(steps->asked.back(), 17);
  login();
  EXPECT_NE(session->pingTimer(), 0u);
  EXPECT_EQ(link->last<trans::PQBroadCastSet>()->order, 1u);

  core::command().run("system logout", {true});  // switching accounts keeps the platform login
  EXPECT_EQ(sdk->logouts, 1);
}

}  // namespace
