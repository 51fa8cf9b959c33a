#include "game/session/WaitedRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProtocolFixture.h"
#include "core/Assert.h"
#include "core/EventMgr.h"
#include "game/session/WaitedRequestSlot.h"
#include "trans/gen/Constants.h"

namespace {

using testing_support::ProtocolFixture;
using game::WaitedRequests;

struct WaitedRequestsTest : ProtocolFixture {
  WaitedRequests& ledger = t.root.get<WaitedRequests>();
  std::vector<std::string> ended;  // "name:how", in the order they ended

  // A request named `name` that ends on the replies (a PRVarSet takes only its own key when
  // `varKey` is given) and the refusal keys.
  WaitedRequests::Id put(const std::string& name, std::vector<std::string> replies,
                         std::vector<std::string> refusals, const std::string& varKey = "",
                         double timeout = 10) {
    WaitedRequests::Request r;
    r.feature = name;
    r.replies = std::move(replies);
    r.refusals = std::move(refusals);
    if (!varKey.empty()) {
      r.takes = [varKey](const trans::AnyMessage& m) {
        const auto* v = m.as<trans::PRVarSet>();
        return v && v->var_key == varKey;
      };
    }
    r.timeout = timeout;
    r.onReply = [this, name](WaitedRequests::Id, const trans::AnyMessage& m) { ended.push_back(name + ":" + std::string(m.name())); };
    r.onRefused = [this, name](WaitedRequests::Id, const std::string& key) { ended.push_back(name + ":" + key); };
    r.onTimeout = [this, name](WaitedRequests::Id) { ended.push_back(name + ":timeout"); };
    return ledger.wait(std::move(r));
  }
  // Every key of the draw's account, as the draw's own wait lists them.
  std::vector<std::string> drawRefusals() const {
    const auto* account = ledger.described("PQAltarLottery");
    return account ? account->refusals : std::vector<std::string>{"kErrCoinLack"};
  }
  static trans::AnyMessage var(const std::string& key) {
    trans::PRVarSet v;
    v.var_key = key;
    return trans::AnyMessage(v);
  }
  void errCode(std::uint32_t no) {
    trans::PRSystemErrCode e;
    e.err_no = no;
    link->deliver(e);
  }
};

// What comes in: a reply (its kind, a PRVarSet of a key) or a refusal key.
struct Incoming {
  const char* reply = nullptr;
  const char* varKey = nullptr;
  const char* refusal = nullptr;
  bool taken = true;
};

TEST_F(WaitedRequestsTest, AnAnswerEndsTheOldestRequestThatCanTakeItAndOnlyThatOne) {
  struct Case {
    const char* what;
    std::vector<Incoming> incoming;
    std::vector<std::string> ended;
  };
  // Three requests in this order: totem (PRTotemBless, kErrCoinLack), draw (PRAltarLottery,
  // kErrCoinLack, kErrItemDataNotExist), task (PRVarSet of "t7", kErrTaskCondUnfinished).
  const std::vector<Case> cases = {
      {"a shared key ends the oldest that lists it, then the next",
       {{.refusal = "kErrCoinLack"}, {.refusal = "kErrCoinLack"}, {.refusal = "kErrCoinLack", .taken = false}},
       {"totem:kErrCoinLack", "draw:kErrCoinLack"}},
      {"a key only a newer one lists passes the older by",
       {{.refusal = "kErrItemDataNotExist"}, {.refusal = "kErrTaskCondUnfinished"}},
       {"draw:kErrItemDataNotExist", "task:kErrTaskCondUnfinished"}},
      {"a key nobody lists ends nothing",
       {{.refusal = "kErrSystem", .taken = false}, {.reply = "PRAltarLottery"}},
       {"draw:PRAltarLottery"}},
      {"a reply ends the one of its kind, older ones of other kinds wait",
       {{.reply = "PRAltarLottery"}, {.reply = "PRAltarLottery", .taken = false}, {.refusal = "kErrCoinLack"}},
       {"draw:PRAltarLottery", "totem:kErrCoinLack"}},
      {"a reply that says what was asked ends only the request that asked it",
       {{.reply = "PRVarSet", .varKey = "t8", .taken = false}, {.reply = "PRVarSet", .varKey = "t7"},
        {.reply = "PRVarSet", .varKey = "t7", .taken = false}},
       {"task:PRVarSet"}},
      {"a refusal after the answer goes to the next that lists it",
       {{.reply = "PRTotemBless"}, {.refusal = "kErrCoinLack"}},
       {"totem:PRTotemBless", "draw:kErrCoinLack"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ledger.clear();
    ended.clear();
    put("totem", {"PRTotemBless"}, {"kErrCoinLack"});
    put("draw", {"PRAltarLottery"}, {"kErrCoinLack", "kErrItemDataNotExist"});
    put("task", {"PRVarSet"}, {"kErrTaskCondUnfinished"}, "t7");
    for (const auto& in : c.incoming) {
      bool took = false;
      if (in.refusal) {
        took = ledger.refuse(in.refusal);
      } else if (in.varKey) {
        took = ledger.answer(var(in.varKey));
      } else {
        trans::PRTotemBless totem;
        took = std::string(in.reply) == "PRTotemBless" ? ledger.answer(trans::AnyMessage(totem))
                                                     : ledger.answer(trans::AnyMessage(trans::PRAltarLottery{}));
      }
      EXPECT_EQ(took, in.taken) << (in.refusal ? in.refusal : in.reply);
    }
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(ledger.size(), 3u - c.ended.size());
  }
}

TEST_F(WaitedRequestsTest, EachRequestHasItsOwnTimeOutAfterWhichItsAnswerIsAStray) {
  put("draw", {"PRAltarLottery"}, {"kErrCoinLack"}, "", 10);
  frames(5);
  const auto second = put("draw", {"PRAltarLottery"}, {"kErrCoinLack"}, "", 10);
  const auto totem = put("totem", {"PRTotemBless"}, {"kErrCoinLack"}, "", 2);
  frames(3);
  EXPECT_EQ(ended, (std::vector<std::string>{"totem:timeout"}));
  EXPECT_FALSE(ledger.waiting(totem));
  frames(2.5);  // the first draw's 10 s are up; the second's are not
  EXPECT_EQ(ended, (std::vector<std::string>{"totem:timeout", "draw:timeout"}));
  ASSERT_EQ(ledger.size(), 1u);
  // The first draw's late answer now ends the second, the one still waiting: the server's
  // word for the first is for its feature to take as a stray only when nothing waits.
  EXPECT_TRUE(ledger.answer(trans::AnyMessage(trans::PRAltarLottery{})));
  EXPECT_FALSE(ledger.waiting(second));
  EXPECT_FALSE(ledger.answer(trans::AnyMessage(trans::PRAltarLottery{})));
  frames(20);  // an ended request's timer is gone with it
  EXPECT_EQ(ended.size(), 3u);
  // A time-out of 0 is the default's, never at once.
  put("draw", {"PRAltarLottery"}, {}, "", 0);
  frames(9.5);
  EXPECT_EQ(ended.size(), 3u);
  frames(1);
  EXPECT_EQ(ended.back(), "draw:timeout");
  // Only the requests whose answer was due count as run out; a late one's may never come.
  const std::size_t ranOut = ledger.timedOut();
  WaitedRequests::Request late;
  late.feature = "late";
  late.refusals = {"kErrCoinLack"};
  late.timeout = 1;
  late.mayNeverCome = true;
  late.onTimeout = [this](WaitedRequests::Id) { ended.push_back("late:timeout"); };
  ledger.wait(std::move(late));
  frames(1.5);
  EXPECT_EQ(ended.back(), "late:timeout");
  EXPECT_EQ(ledger.timedOut(), ranOut);
  put("draw", {"PRAltarLottery"}, {}, "", 1);
  frames(1.5);
  EXPECT_EQ(ledger.timedOut(), ranOut + 1);
}

TEST_F(WaitedRequestsTest, AHandlerMaySendTheNextRequestOrForgetOthersWhileItsOwnEnds) {
  // The refused one sends its next at once: the same refusal does not end it too.
  WaitedRequests::Request first;
  first.feature = "draw";
  first.refusals = {"kErrCoinLack"};
  first.onRefused = [this](WaitedRequests::Id, const std::string&) {
    ended.push_back("first");
    put("again", {"PRAltarLottery"}, {"kErrCoinLack"});
  };
  ledger.wait(std::move(first));
  EXPECT_TRUE(ledger.refuse("kErrCoinLack"));
  EXPECT_EQ(ended, (std::vector<std::string>{"first"}));
  ASSERT_EQ(ledger.count("again"), 1u);
  EXPECT_TRUE(ledger.answer(trans::AnyMessage(trans::PRAltarLottery{})));
  EXPECT_EQ(ended.back(), "again:PRAltarLottery");

  // A time-out handler that forgets the rest (a logout, say) leaves a sound ledger.
  WaitedRequests::Request lost;
  lost.feature = "lost";
  lost.timeout = 1;
  lost.onTimeout = [this](WaitedRequests::Id) { ledger.clear(); };
  ledger.wait(std::move(lost));
  put("after", {"PRTotemBless"}, {});
  frames(1);
  EXPECT_EQ(ledger.size(), 0u);
  frames(10);
  EXPECT_EQ(ended.back(), "again:PRAltarLottery");  // the forgotten one never timed out
}

TEST_F(WaitedRequestsTest, ErrorCodesReachTheLedgerFirstAndTheKeysListenersStill) {
  login();
  std::vector<std::string> heard;
  auto h = core::EventMgr::handler(
      [&](const core::Value&, const core::EventName& k) { heard.push_back(k.text()); });
  core::eventMgr().addListener("kErrTreeMaxVictimTimes", h);
  core::eventMgr().addListener("kErrCoinLack", h);
  put("draw", {"PRAltarLottery"}, {"kErrTreeMaxVictimTimes", "kErrCoinLack"});
  put("tree", {"PRTotemBless"}, {"kErrTreeMaxVictimTimes"});
  errCode(trans::err::kErrTreeMaxVictimTimes);
  errCode(trans::err::kErrCoinLack);
  EXPECT_EQ(ended, (std::vector<std::string>{"draw:kErrTreeMaxVictimTimes"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"kErrTreeMaxVictimTimes", "kErrCoinLack"}));
  core::eventMgr().removeListener("kErrTreeMaxVictimTimes", h);
  // Heard by the ledger alone, a refusal is no unknown refusal.
  errCode(trans::err::kErrTreeMaxVictimTimes);
  EXPECT_EQ(ended.back(), "tree:kErrTreeMaxVictimTimes");
  EXPECT_TRUE(t.printedOn("error").empty());
  core::eventMgr().removeListener("kErrCoinLack", h);
}

TEST_F(WaitedRequestsTest, AMessageThatArrivedBeforeARequestIsNeverItsAnswer) {
  login();
  call->replace("PRVarSet", [this](const trans::AnyMessage& m) {
    if (!ledger.answer(m)) ended.push_back("stray");
  });
  // Held (a fight, say) while the request goes out: the held reply and refusal are older.
  dispatch->lock_queue(true);
  link->deliver(var("t7"));
  trans::PRSystemErrCode e;
  e.err_no = trans::err::kErrCoinLack;
  link->deliver(e);
  put("task", {"PRVarSet"}, {"kErrCoinLack"}, "t7");
  dispatch->lock_queue(false);
  EXPECT_EQ(ended, (std::vector<std::string>{"stray"}));
  ASSERT_EQ(ledger.size(), 1u);
  link->deliver(var("t7"));  // its own, after it
  EXPECT_EQ(ended, (std::vector<std::string>{"stray", "task:PRVarSet"}));

  // A handler that sends the next request while its reply is handled: the next is not
  // answered by a message that was already in.
  call->replace("PRVarSet", [this](const trans::AnyMessage& m) {
    if (!ledger.answer(m)) ended.push_back("stray");
    if (ended.size() == 3) put("task", {"PRVarSet"}, {}, "t7");
  });
  put("task", {"PRVarSet"}, {}, "t7");
  dispatch->lock_queue(true);
  link->deliver(var("t7"));
  link->deliver(var("t7"));
  dispatch->lock_queue(false);
  EXPECT_EQ(ended.back(), "stray");
  EXPECT_EQ(ledger.size(), 1u);
}

// The shop's purchase, nothing waiting for it (the composed features describe it: its reply
// PRShopBuy, refused with kErrShopNoStaticData or kErrCoinLack and then answered with a
// failed PRShopBuy).
TEST_F(WaitedRequestsTest, APlainRequestIsOnTheLedgerFromItsSendAndItsRefusalEndsItAlone) {
  login();
  call->replace("PRShopBuy", [](const trans::AnyMessage&) {});  // the shop's needs its tables
  trans::PQShopBuy buy;
  buy.id = 1;
  buy.count = 1;
  session->send_msg(buy);
  EXPECT_EQ(ledger.count("store"), 1u);
  session->send_msg(trans::PQAltarLottery{});
  put("draw", {"PRAltarLottery"}, drawRefusals());
  errCode(trans::err::kErrCoinLack);
  EXPECT_TRUE(ended.empty()) << "the purchase's refusal ended the draw";
  // Its failed result still to come takes its place; the draw waits behind it.
  ASSERT_EQ(ledger.size(), 2u);
  trans::PRShopBuy result;
  result.id = buy.id;
  trans::PRShopBuy another = result, bought = result;
  another.id = buy.id + 1;
  bought.status = 1;
  link->deliver(another);  // another good's result is no answer to it
  link->deliver(bought);   // nor a purchase of it that went through
  EXPECT_EQ(ledger.size(), 2u);
  link->deliver(result);
  EXPECT_EQ(ledger.size(), 1u);
  link->deliver(result);
  EXPECT_EQ(ledger.size(), 1u);
  errCode(trans::err::kErrCoinLack);
  EXPECT_EQ(ended, (std::vector<std::string>{"draw:kErrCoinLack"}));
  EXPECT_TRUE(t.printedOn("error").empty()) << t.printedOn("error").front();

  // A purchase answered: its reply ends it. One unanswered: its time-out shows nothing and
  // is no fault.
  session->send_msg(buy);
  link->deliver(result);
  EXPECT_EQ(ledger.size(), 0u);
  const std::size_t ranOut = ledger.timedOut();
  session->send_msg(buy);
  frames(11);
  EXPECT_EQ(ledger.size(), 0u);
  EXPECT_EQ(ledger.timedOut(), ranOut);

  // A request kind belongs to one feature.
  EXPECT_THROW(ledger.describe("PQShopBuy", {.feature = "other"}), core::AssertionFailure);
}

TEST_F(WaitedRequestsTest, TheAnswerToALaterRequestShowsThatThoseBeforeItWentIn) {
  login();
  // The stamina purchase, its own reply not come yet.
  session->send_msg(trans::PQStrengthBuy{});
  session->send_msg(trans::PQAltarLottery{});
  put("draw", {"PRAltarLottery"}, drawRefusals());
  session->send_msg(trans::PQTotemBless{});
  put("totem", {"PRTotemBless"}, {"kErrCoinLack"});
  EXPECT_EQ(ledger.size(), 3u);
  EXPECT_TRUE(ledger.answer(trans::AnyMessage(trans::PRAltarLottery{})));
  // The purchase went in before the draw was answered; the totem waits on.
  EXPECT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger.count("player"), 0u);

  // Where the wire cannot tell: a purchase not answered yet, then a request sharing its key,
  // and a refusal. The oldest takes it: the later one keeps its wait to its own answer or time-out.
  ledger.clear();
  ended.clear();
  session->send_msg(trans::PQStrengthBuy{});
  session->send_msg(trans::PQAltarLottery{});
  put("draw", {"PRAltarLottery"}, drawRefusals());
  EXPECT_TRUE(ledger.refuse("kErrCoinLack"));
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(ledger.count("draw"), 1u);
}

TEST_F(WaitedRequestsTest, ARequestAFeatureWaitsForTakesThePlaceOfThePlainOneItsSendPut) {
  login();
  auto merge = [this] {
    WaitedRequests::Request r;
    r.feature = "skill book";
    r.kind = "PQItemMerge";
    r.replies = {"PRItemMerge"};
    r.refusals = {"kErrCoinLack"};
    return ledger.wait(std::move(r));
  };
  session->send_msg(trans::PQItemMerge{});
  merge();
  EXPECT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger.count("skill book"), 1u);
  // Not the place of one sent earlier (a message came between, or another send), nor of
  // another kind's.
  ledger.clear();
  session->send_msg(trans::PQItemMerge{});
  link->deliver(var("t1"));
  merge();
  EXPECT_EQ(ledger.size(), 2u);
  ledger.clear();
  session->send_msg(trans::PQShopBuy{});
  merge();
  EXPECT_EQ(ledger.size(), 2u);
  // A send between (one the server never refuses, or another plain one) leaves the merge's
  // place to it, where the wire has it.
  ledger.clear();
  session->send_msg(trans::PQItemMerge{});
  session->send_msg(trans::PQSystemPing{});
  session->send_msg(trans::PQShopBuy{});
  merge();
  EXPECT_EQ(ledger.kinds(), (std::vector<std::string>{"PQItemMerge", "PQShopBuy"}));
  EXPECT_EQ(ledger.count("skill book"), 1u);
}

// A ledger of its own, with the accounts each case gives it: what a send puts on it is what
// the request's account says, and a send or a wait that breaks its account is an "error" line.
struct LedgerAccountsTest : ProtocolFixture {
  WaitedRequests own;
  std::size_t errorsBefore = t.printedOn("error").size();
  std::vector<std::string> newErrors() {
    const auto all = t.printedOn("error");
    return {all.begin() + static_cast<long>(errorsBefore), all.end()};
  }
  static trans::AnyMessage var(const std::string& key) {
    trans::PRVarSet v;
    v.var_key = key;
    return trans::AnyMessage(v);
  }
  static trans::AnyMessage varRequest(const std::string& key) {
    trans::PQVarSet q;
    q.var_key = key;
    return trans::AnyMessage(q);
  }
  WaitedRequests::Request waitFor(std::vector<std::string> replies, std::vector<std::string> refusals) {
    WaitedRequests::Request r;
    r.feature = "waiter";
    r.replies = std::move(replies);
    r.refusals = std::move(refusals);
    return r;
  }
};

TEST_F(LedgerAccountsTest, ARequestWithNoAccountIsAnErrorLineAndOneNeverRefusedStaysOff) {
  EXPECT_EQ(own.sent(trans::AnyMessage(trans::PQSign{})), 0u);
  EXPECT_EQ(own.size(), 0u);
  ASSERT_EQ(newErrors().size(), 1u);
  EXPECT_NE(newErrors().front().find("PQSign was sent off the ledger"), std::string::npos) << newErrors().front();
  own.describe("PQSign", {.feature = "sign", .unrefused = true, .why = "for the case"});
  errorsBefore = t.printedOn("error").size();
  EXPECT_EQ(own.sent(trans::AnyMessage(trans::PQSign{})), 0u);
  EXPECT_EQ(own.size(), 0u);
  EXPECT_EQ(newErrors(), std::vector<std::string>{});
}

TEST_F(LedgerAccountsTest, AWaitTakesItsSendsPlaceAndListsOnlyWhatItsAccountDoes) {
  own.describe("PQAltarLottery", {.feature = "altar", .replies = {"PRAltarLottery"},
                                  .refusals = {"kErrCoinLack", "kErrItemDataNotExist"}, .waited = true});
  own.describe("PQShopBuy", {.feature = "store", .replies = {"PRShopBuy"}, .refusals = {"kErrCoinLack"}});
  const auto draw = own.sent(trans::AnyMessage(trans::PQAltarLottery{}));
  own.sent(trans::AnyMessage(trans::PQShopBuy{}));
  // No kind named: the wait claims the turn's latest waited send its lists fit, the draw,
  // in its place on the wire.
  EXPECT_EQ(own.wait(waitFor({"PRAltarLottery"}, {"kErrCoinLack", "kErrItemDataNotExist"})), draw);
  EXPECT_EQ(own.kinds(), (std::vector<std::string>{"PQAltarLottery", "PQShopBuy"}));
  EXPECT_EQ(own.count("waiter"), 1u);
  EXPECT_EQ(newErrors(), std::vector<std::string>{});
  // The draw's refusal ends the draw, not the purchase sent after it.
  EXPECT_TRUE(own.refuse("kErrCoinLack"));
  EXPECT_EQ(own.kinds(), std::vector<std::string>{"PQShopBuy"});

  // A wait naming no kind whose lists fit no send's account claims nothing; one naming
  // its kind and listing a key or a reply its account does not: an error line for each.
  own.clear();
  own.sent(trans::AnyMessage(trans::PQAltarLottery{}));
  own.wait(waitFor({"PRItemSet"}, {}));
  EXPECT_EQ(own.kinds(), (std::vector<std::string>{"PQAltarLottery", ""}));
  WaitedRequests::Request wrong =
      waitFor({"PRAltarLottery", "PRItemSet"}, {"kErrCoinLack", "kErrItemDataNotExist", "kErrSystem"});
  wrong.kind = "PQAltarLottery";
  own.wait(std::move(wrong));
  EXPECT_EQ(own.size(), 2u);
  auto errs = newErrors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_NE(errs[0].find("PQAltarLottery to end by PRItemSet"), std::string::npos) << errs[0];
  EXPECT_NE(errs[1].find("PQAltarLottery to be refused with kErrSystem"), std::string::npos) << errs[1];
  // And one that misses a key of its waited request's: that refusal would end no wait.
  own.clear();
  errorsBefore = t.printedOn("error").size();
  own.sent(trans::AnyMessage(trans::PQAltarLottery{}));
  WaitedRequests::Request deaf = waitFor({"PRAltarLottery"}, {"kErrCoinLack"});
  deaf.kind = "PQAltarLottery";
  own.wait(std::move(deaf));
  errs = newErrors();
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].find("not for its refusal kErrItemDataNotExist"), std::string::npos) << errs[0];
}

TEST_F(LedgerAccountsTest, AWaitedRequestWhoseOwnerPutsNoWaitOnItIsAnErrorLineOnceTheTurnEnds) {
  own.describe("PQAltarLottery", {.feature = "altar", .replies = {"PRAltarLottery"}, .waited = true});
  own.sent(trans::AnyMessage(trans::PQAltarLottery{}));
  EXPECT_EQ(newErrors(), std::vector<std::string>{});
  own.arrive();
  ASSERT_EQ(newErrors().size(), 1u);
  EXPECT_NE(newErrors().front().find("PQAltarLottery went out and altar put no wait on it"), std::string::npos);
  // It stays on the ledger all the same, and a wait after the turn takes no place of it.
  EXPECT_EQ(own.size(), 1u);
  WaitedRequests::Request late = waitFor({"PRAltarLottery"}, {});
  late.kind = "PQAltarLottery";
  own.wait(std::move(late));
  EXPECT_EQ(own.size(), 2u);
}

TEST_F(LedgerAccountsTest, APlainRequestEndsOnlyByWhatAnswersWhatItAsked) {
  own.describe("PQVarSet", {.feature = "vars", .replies = {"PRVarSet"},
                            .takes = [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
                              return asked.as<trans::PQVarSet>()->var_key == m.as<trans::PRVarSet>()->var_key;
                            }});
  own.sent(varRequest("a"));
  own.sent(varRequest("b"));
  {
    const WaitedRequests::Handling handling(&own, own.arrive());
    EXPECT_TRUE(own.answerPlain(var("b")));
  }
  // The answer to "b" shows that "a", sent before it, went in too.
  EXPECT_EQ(own.size(), 0u);
  own.sent(varRequest("a"));
  {
    const WaitedRequests::Handling handling(&own, own.arrive());
    EXPECT_FALSE(own.answerPlain(var("c")));
  }
  EXPECT_EQ(own.size(), 1u);

  // A message a waited request took ends no plain request as well.
  own.clear();
  WaitedRequests::Request w = waitFor({"PRVarSet"}, {});
  w.takes = [](const trans::AnyMessage& m) { return m.as<trans::PRVarSet>()->var_key == "a"; };
  own.wait(std::move(w));
  own.sent(varRequest("a"));
  ASSERT_EQ(own.size(), 2u);
  {
    const WaitedRequests::Handling handling(&own, own.arrive());
    EXPECT_TRUE(own.answer(var("a")));
    EXPECT_FALSE(own.answerPlain(var("a")));
  }
  EXPECT_EQ(own.kinds(), std::vector<std::string>{"PQVarSet"}) << "the later plain request waits for its own answer";
}

TEST_F(WaitedRequestsTest, AReSendAnsweredLeavesACatcherInItsPlaceForTheDuplicatesRefusal) {
  WaitedRequests::Request again;
  again.feature = "task";
  again.replies = {"PRVarSet"};
  again.refusals = {"kErrTaskCondUnfinished"};
  again.duplicateMayFollow = true;
  again.onReply = [this](WaitedRequests::Id, const trans::AnyMessage&) { ended.push_back("task:reply"); };
  again.onRefused = [this](WaitedRequests::Id, const std::string&) { ended.push_back("task:refused"); };
  ledger.wait(again);
  put("other", {"PRTotemBless"}, {"kErrTaskCondUnfinished"});
  EXPECT_TRUE(ledger.answer(var("t7")));  // the first copy's late reply
  EXPECT_EQ(ledger.size(), 2u);
  EXPECT_TRUE(ledger.refuse("kErrTaskCondUnfinished"));  // the duplicate's
  EXPECT_EQ(ended, (std::vector<std::string>{"task:reply"}));
  EXPECT_TRUE(ledger.refuse("kErrTaskCondUnfinished"));
  EXPECT_EQ(ended.back(), "other:kErrTaskCondUnfinished");
  // Refused, it ends at once, with no catcher; a catcher goes with a later answer.
  ended.clear();
  ledger.wait(again);
  EXPECT_TRUE(ledger.refuse("kErrTaskCondUnfinished"));
  EXPECT_EQ(ended, (std::vector<std::string>{"task:refused"}));
  EXPECT_EQ(ledger.size(), 0u);
  ledger.wait(again);
  put("other", {"PRTotemBless"}, {"kErrTaskCondUnfinished"});
  EXPECT_TRUE(ledger.answer(var("t7")));
  EXPECT_TRUE(ledger.answer(trans::AnyMessage(trans::PRTotemBless{})));
  EXPECT_EQ(ledger.size(), 0u);
  const std::size_t ranOut = ledger.timedOut();
  ledger.wait(again);
  EXPECT_TRUE(ledger.answer(var("t7")));
  frames(11);
  EXPECT_EQ(ledger.size(), 0u);
  EXPECT_EQ(ledger.timedOut(), ranOut) << "a catcher's time-out is no fault";
}

TEST_F(WaitedRequestsTest, ALogoutForgetsEveryRequestAndCallsNothing) {
  login();
  put("draw", {"PRAltarLottery"}, {"kErrCoinLack"});
  put("totem", {"PRTotemBless"}, {"kErrCoinLack"});
  session->logout(true);
  EXPECT_EQ(ledger.size(), 0u);
  frames(15);
  EXPECT_FALSE(ledger.refuse("kErrCoinLack"));
  EXPECT_TRUE(ended.empty());
}

TEST_F(WaitedRequestsTest, ASlotHoldsOneRequestAndLetsItGoWithItsOwner) {
  auto slot = std::make_unique<game::WaitedRequestSlot>();
  auto request = [this](const std::string& name, double timeout) {
    WaitedRequests::Request r;
    r.feature = name;
    r.replies = {"PRAltarLottery"};
    r.refusals = {"kErrCoinLack"};
    r.timeout = timeout;
    r.onReply = [this, name](WaitedRequests::Id, const trans::AnyMessage&) { ended.push_back(name + ":reply"); };
    r.onTimeout = [this, name](WaitedRequests::Id) { ended.push_back(name + ":timeout"); };
    return r;
  };
  // A new request lets the one before go, calling nothing: the answer is the new one's.
  ASSERT_TRUE(slot->wait(request("first", 2)));
  ASSERT_TRUE(slot->wait(request("second", 10)));
  EXPECT_EQ(ledger.size(), 1u);
  frames(3);
  EXPECT_TRUE(ended.empty());
  // Its end finds the slot empty, so the owner's call may put the next request in.
  auto next = request("third", 10);
  next.onRefused = [this, &slot, &request](WaitedRequests::Id, const std::string&) {
    EXPECT_FALSE(slot->waiting());
    slot->wait(request("fourth", 10));
  };
  ASSERT_TRUE(slot->wait(std::move(next)));
  EXPECT_TRUE(ledger.refuse("kErrCoinLack"));
  EXPECT_TRUE(slot->waiting());
  EXPECT_TRUE(ledger.answer(trans::AnyMessage(trans::PRAltarLottery{})));
  EXPECT_EQ(ended, (std::vector<std::string>{"fourth:reply"}));
  EXPECT_FALSE(slot->waiting());
  // `forget` and the owner's end let it go; the refusal then ends nothing.
  slot->wait(request("forgotten", 1));
  slot->forget();
  slot->wait(request("owned", 1));
  slot.reset();
  EXPECT_EQ(ledger.size(), 0u);
  frames(2);
  EXPECT_FALSE(ledger.refuse("kErrCoinLack"));
  EXPECT_EQ(ended.size(), 1u);
  // A logout forgets the slot's request on the ledger.
  login();
  game::WaitedRequestSlot held;
  held.wait(request("held", 10));
  session->logout(true);
  EXPECT_FALSE(held.waiting());
}

}  // namespace
