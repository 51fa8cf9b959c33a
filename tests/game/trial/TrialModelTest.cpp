// The trial and tomb models over the message layer (tests/fixtures/xls-trialtomb in front
// of xls-copy: four trials of two tries and three difficulties, trial 1 on Monday and
// Thursday with tiers at 10, 20 and 30; tomb guards 8005 and 8010; VIP 3 restarts twice).
#include <gtest/gtest.h>

#include <set>

#include "core/Command.h"
#include "core/EventType.h"
#include "game/copy/CopyFixture.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "game/tomb/TombData.h"
#include "game/trial/TrialMgr.h"
#include "server/tables/CopyTables.h"
#include "trans/Record.h"
#include "support/ServerRefusal.h"

namespace {

namespace ET = core::EventType;
namespace c = trans::consts;
using copy_test::t3;

// An activity runs exactly while its name is in `running`, so a test switches one on or off by
// editing the set. Names absent from it read as not running, which makes "no activity" the
// starting state.
class Activities final : public game::copy_ports::CopyActivityPort {
 public:
  bool checkIsInActivity(const std::string& name) const override { return running.count(name) != 0; }
  std::set<std::string> running;
};

// Records reward displays instead of drawing them. Lists sent to the flying effect and lists sent
// to the reward popup are kept apart, so a test can tell which route was taken. The popup's
// completion callback is dropped and never called, so nothing hung on it runs here.
class Effects final : public game::ports::EffectsPort {
 public:
  void showGetEffect(const std::vector<trans::S3UInt32>& list) override { flown.push_back(list); }
  void openRewardGetUI(const std::vector<trans::S3UInt32>& list, bool, const std::string&,
                       std::function<void()>) override {
    popups.push_back(list);
  }
  std::vector<std::vector<trans::S3UInt32>> flown, popups;
};

// Keeps the soldier ids in call order, since the tomb reward test compares the order as well as
// the ids.
class Heroes final : public game::ports::HeroPort {
 public:
  void soldierGetUI(std::uint32_t id) override { got.push_back(id); }
  std::vector<std::uint32_t> got;
};

// Puts both models behind a simulated server link. Replies go in through `link`; effects come out
// through the recording ports, the recorded commands in `ran`, and the event maps `fired` and
// `payload`.
class TrialTombModels : public copy_test::CopyFixture {
 protected:
  // The callback given to the base class adds the tables and installs the ports; the body then
  // registers the two features. The ports are therefore in place before either feature is
  // registered.
  TrialTombModels()
      : CopyFixture([](core::Services& root, engine::FrameScheduler&) {
          root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-trialtomb", true);
          root.install<game::copy_ports::CopyActivityPort>(std::make_unique<Activities>());
          root.install<game::ports::EffectsPort>(std::make_unique<Effects>());
          root.install<game::ports::HeroPort>(std::make_unique<Heroes>());
        }) {
    // The service root owns the ports; these are plain pointers for the tests to steer and read.
    // Each cast gives null if some other implementation sits behind the port.
    acts = dynamic_cast<Activities*>(t.root.find<game::copy_ports::CopyActivityPort>());
    effects = dynamic_cast<Effects*>(t.root.find<game::ports::EffectsPort>());
    heroes = dynamic_cast<Heroes*>(t.root.find<game::ports::HeroPort>());
    game::registerFeature(t.root, "trial");
    game::registerFeature(t.root, "tomb");
    auto u = account(30);
    setUser(u);
    trials = &game::trialMgr();
    tomb = &game::tombData();
    auto& cmd = core::command();
    // Window and overlay commands are replaced by recorders, so no real window opens. An entry is
    // the command name, a space and the first argument, such as "ui show TrialMainUI"; further
    // arguments are not recorded.
    for (const char* name : {"ui show", "ui hide", "loading wait show", "loading wait hide"})
      cmd.rebind(name, [this, name](const core::Command::Args& a) {
        ran.push_back(std::string(name) + " " + (a.empty() ? std::string() : a[0].toText()));
        return core::Value();
      });
    // For the update events only the number of dispatches matters, while the show events carry
    // data that the tests inspect.
    count(ET::TrialUpdate);
    count(ET::tombUiUpdata);
    keep(ET::ShowTrial);
    keep(ET::ShowTomb);
  }
  // Adds one to `fired[name]` on each dispatch. Reading an event that never came gives zero,
  // because the map creates the entry on access. The handler captures the fixture, so it must not
  // be run after the fixture is gone.
  void count(const core::EventName& name) {
    handlers.push_back(core::EventMgr::handler([this, name](const core::Value&, const core::EventName&) { ++fired[name]; }));
    core::eventMgr().addListener(name, handlers.back());
  }
  // Keeps only the latest payload, as a second dispatch overwrites the first. Tests ask
  // `payload.count` before indexing, since indexing alone would create an empty value and hide a
  // missing event.
  void keep(const core::EventName& name) {
    handlers.push_back(
        core::EventMgr::handler([this, name](const core::Value& v, const core::EventName&) { payload[name] = v; }));
    core::eventMgr().addListener(name, handlers.back());
  }
  // Delivers a refusal over the link, the way it reaches the ledger. Dispatching an event with the
  // same key is not equivalent, as the entry test shows.
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
  }
  game::WaitedRequests& ledger() { return t.root.get<game::WaitedRequests>(); }
  // A fight as the server issues it for an entry; the fight's reply hands it to the ledger.
  static trans::PRCommonFightInfo fightOf(std::uint32_t type) {
    // Only the fight type is filled in. It is the one thing the tests vary to see whether a
    // waiting request takes a fight or leaves it.
    trans::PRCommonFightInfo f;
    f.fight_type = type;
    return f;
  }
  // The first field separates guards from players: kAttrMonster here, 1 in the helper below. The
  // last is the reward box, zero when none has been given.
  static trans::STombTarget monster(std::uint32_t id, std::uint32_t box = 0) { return {c::kAttrMonster, id, box}; }
  static trans::STombTarget player(std::uint32_t id, std::uint32_t box = 0) { return {1, id, box}; }

  Activities* acts = nullptr;
  Effects* effects = nullptr;
  Heroes* heroes = nullptr;
  game::TrialMgr* trials = nullptr;
  game::TombData* tomb = nullptr;
  std::vector<std::string> ran;
  std::map<core::EventName, int> fired;
  std::map<core::EventName, core::Value> payload;
  std::vector<core::EventMgr::Handler> handlers;
};

// A record is identified by trial and difficulty together: an unknown pair is appended, a known
// one is replaced without changing its position.
TEST_F(TrialTombModels, TrialRecordsAppendOrReplaceAndAnnounceOnce) {
  // The fields run trial, difficulty, value, tries used, rewards taken and best. This is trial 1
  // at difficulty 1 with value 2 and one try used.
  user().trial_map = {{1, 1, 2, 1, 0, 5}};
  trans::PRTrialUpdate r;
  r.user_trial = {1, 2, 1, 1, 0, 3};
  link->deliver(r);
  ASSERT_EQ(user().trial_map.size(), 2u);
  EXPECT_EQ(fired[ET::TrialUpdate], 1);
  // The same pair as the first record, so the list must stay at two entries.
  r.user_trial = {1, 1, 3, 2, 0, 9};
  link->deliver(r);
  ASSERT_EQ(user().trial_map.size(), 2u);
  EXPECT_EQ(user().trial_map[0].trial_val, 3u) << "replaced at its place";
  // Tries add up over the difficulties: 2 from the replaced record and 1 from difficulty 2 make 3.
  EXPECT_EQ(game::TrialMgr::getTrialTryCount(1), 3);
  EXPECT_EQ(game::TrialMgr::getTrialStar(1, 1), 3u);
  // A difficulty without a record reads as zero stars.
  EXPECT_EQ(game::TrialMgr::getTrialStar(1, 3), 0u);
}

TEST_F(TrialTombModels, TriesOpeningAndTiersFollowTheActivitiesAndRows) {
  auto row = server::findTrial(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(game::TrialMgr::tries(*row), 2);
  // Assigning replaces the whole set, whereas the insert further down keeps this activity running
  // beside the second one.
  acts->running = {"trial_huodong_count_add"};
  EXPECT_EQ(game::TrialMgr::tries(*row), 4) << "the global's 2 on top";
  // A trial with no weekdays is closed on every day, so the check does not depend on when the test
  // runs.
  auto closed = server::findTrial(4);  // no weekdays
  ASSERT_NE(closed, nullptr);
  EXPECT_FALSE(game::TrialMgr::isOpenNow(*closed));
  acts->running.insert("trial_huodong_all_open");
  EXPECT_TRUE(game::TrialMgr::isOpenNow(*closed));
  // The tiers come in reward_count order whatever the rows' order.
  EXPECT_EQ(game::TrialMgr::getMaxVal(1, 25u), (game::trialrules::MaxVal{30, 2, 20}));
  EXPECT_EQ(game::TrialMgr::getJsonRewardCount(2), 0);
  // Value 25 reaches the tiers at 10 and 20, and only one reward is taken, so one is waiting. Two
  // used tries are enough for the red point even though the count activity is still running and
  // raises `tries` to 4.
  user().trial_map = {{1, 1, 25, 2, 1, 9}};
  EXPECT_TRUE(game::TrialMgr::isRedPoint());
  // Two rewards taken for two reached tiers leaves nothing to collect.
  user().trial_map = {{1, 1, 25, 2, 2, 9}};
  EXPECT_FALSE(game::TrialMgr::isRedPoint());
}

// Follows one entry through each way its wait can end. In every case the wait must leave the
// ledger, or a later message would be matched to a finished entry.
TEST_F(TrialTombModels, AnEntryWaitsUntilItsFightItsRefusalOrItsOwnTimeOut) {
  // Drops whatever the setup sent, so the request found below belongs to this entry.
  link->clearSent();
  // The arguments are the trial, the difficulty and a line-up list, here empty. Later calls leave
  // the list out.
  core::command().run("trial enter", {std::int64_t{2}, std::int64_t{3}, core::Value::array()});
  auto q = link->last<trans::PQTrialEnter>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->id, 2u);
  EXPECT_EQ(q->difficulty, 3u);
  EXPECT_EQ(ran, std::vector<std::string>{"loading wait show trian"});
  EXPECT_EQ(ledger().count("trial"), 1u);
  // The event alone is no refusal: only the server's, through the ledger, ends the entry.
  core::eventMgr().dispatch("kErrTrialTryCount");
  EXPECT_TRUE(trials->entering());
  refuse("kErrTrialTryCount");
  // The overlay comes down before the window is shown again, and the comparison fixes that order.
  EXPECT_EQ(ran, (std::vector<std::string>{"loading wait show trian", "loading wait hide trian", "ui show TrialMainUI"}));
  EXPECT_EQ(ledger().count("trial"), 0u);
  ran.clear();
  refuse("kErrTrialTryCount");
  EXPECT_TRUE(ran.empty()) << "nothing left to end";

  // Trial 1's fight ends trial 1's entry; the tomb's fight does not.
  core::command().run("trial enter", {std::int64_t{1}, std::int64_t{1}});
  // `answer` returns whether some wait took the message. A fight of the wrong type returns false
  // and leaves the entry waiting.
  EXPECT_FALSE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeTomb))));
  EXPECT_TRUE(trials->entering());
  EXPECT_TRUE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeTrialSurvival))));
  EXPECT_FALSE(trials->entering());
  // After a successful entry the last command is the overlay's hide: the trial window is not
  // brought back over the fight.
  EXPECT_EQ(ran.back(), "loading wait hide trian");

  // Unanswered, its own time-out puts the window back with the tip; a later fight is a stray.
  core::command().run("trial enter", {std::int64_t{1}, std::int64_t{1}});
  // Clears earlier tips and commands so that the checks below see only what the time-out produces.
  tips->errors.clear();
  ran.clear();
  core::eventMgr().dispatch(ET::LoadOverTime, core::Value(game::TrialMgr::kWaitKey));
  EXPECT_TRUE(ran.empty()) << "the overlay's over-time is the ledger's now";
  // Goes half a second past the ledger's default limit, so the result does not hang on hitting the
  // exact moment.
  tick(game::WaitedRequests::kDefaultTimeout + 0.5);
  EXPECT_FALSE(trials->entering());
  EXPECT_EQ(ran.back(), "ui show TrialMainUI") << "the window asked from shows again";
  EXPECT_EQ(tips->errors, std::vector<std::string>{game::TrialMgr::kEnterFailed});
  // The wait went with the time-out, so the late fight finds no taker, and it is not logged as an
  // error either.
  EXPECT_FALSE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeTrialSurvival))));
  EXPECT_TRUE(errors().empty());
}

// The ledger ends the oldest request that lists a refusal: an entry and another feature's
// request that share a key each end by their own word, in either order.
TEST_F(TrialTombModels, AnEntryAndAnotherRequestSharingARefusalEachTakeTheirOwn) {
  // Counts how the other feature's request ended. The callbacks hold it by reference, so assigning
  // a fresh value later resets the same counters they write to.
  struct Other {
    int refused = 0, answered = 0;
  } other;
  // Registers a wait that shares only kErrCoinLack with a trial entry. Calling it before or after
  // the entry decides which of the two is older.
  auto bless = [&] {
    game::WaitedRequests::Request r;
    r.feature = "totem";
    r.replies = {"PRTotemBless"};
    r.refusals = {"kErrCoinLack"};
    r.onReply = [&](game::WaitedRequests::Id, const trans::AnyMessage&) { ++other.answered; };
    r.onRefused = [&](game::WaitedRequests::Id, const std::string&) { ++other.refused; };
    return ledger().wait(std::move(r));
  };
  // The entry first: its refusal is the entry's; the other keeps its wait and its answer.
  core::command().run("trial enter", {std::int64_t{1}, std::int64_t{1}});
  bless();
  refuse("kErrCoinLack");
  EXPECT_FALSE(trials->entering());
  EXPECT_EQ(other.refused, 0);
  EXPECT_TRUE(ledger().answer(trans::AnyMessage(trans::PRTotemBless{})));
  EXPECT_EQ(other.answered, 1);
  // Both waits are gone, so the second half starts from an empty ledger and its order is not
  // disturbed.
  EXPECT_EQ(ledger().size(), 0u);

  // The other first: its refusal leaves the entry waiting for its fight.
  bless();
  core::command().run("trial enter", {std::int64_t{1}, std::int64_t{1}});
  refuse("kErrCoinLack");
  EXPECT_EQ(other.refused, 1);
  EXPECT_TRUE(trials->entering());
  EXPECT_TRUE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeTrialSurvival))));
  EXPECT_FALSE(trials->entering());

  // The same for a tomb fight and a draw.
  other = {};
  core::command().run("tomb fight", {std::int64_t{0}, std::int64_t{8001}, core::Value::array()});
  // The tomb's wait is started before the draw's, which makes it the older holder of the shared
  // key.
  tomb->fightWait();
  game::WaitedRequests::Request draw;
  draw.feature = "altar";
  draw.replies = {"PRAltarLottery"};
  // The second key belongs to the draw alone; overlap in one key is enough for the two requests to
  // compete.
  draw.refusals = {"kErrCoinLack", "kErrItemDataNotExist"};
  draw.onReply = [&](game::WaitedRequests::Id, const trans::AnyMessage&) { ++other.answered; };
  draw.onRefused = [&](game::WaitedRequests::Id, const std::string&) { ++other.refused; };
  ledger().wait(std::move(draw));
  refuse("kErrCoinLack");
  EXPECT_FALSE(tomb->fighting());
  EXPECT_EQ(ran.back(), "ui show TombMainUI");
  EXPECT_EQ(other.refused, 0);
  EXPECT_TRUE(ledger().answer(trans::AnyMessage(trans::PRAltarLottery{})));
  EXPECT_EQ(other.answered, 1);
}

// While listening, the model answers the end of a fight by showing its window. Here "ui show" is
// only recorded and no window is created, so the test must remove the listener itself.
TEST_F(TrialTombModels, TheFightEndReopensTheTrialWindowOnceAndLogoutDropsIt) {
  trials->addListener();
  core::eventMgr().dispatch(ET::FightEnd);
  EXPECT_EQ(ran, std::vector<std::string>{"ui show TrialMainUI"});
  trials->removeListener();  // what the window's creation does
  ran.clear();
  core::eventMgr().dispatch(ET::FightEnd);
  EXPECT_TRUE(ran.empty());
  trials->addListener();
  // Logout has to drop the listener too; otherwise a fight ending after it would open the window
  // with no user logged in.
  core::eventMgr().dispatch(ET::UserLogout);
  EXPECT_FALSE(trials->listening());
  EXPECT_EQ(ran.back(), "ui hide TrialMainUI");
}

// A sweep's coins travel to the view as an event payload, while fight rewards arrive through a
// command and go to the flying effect.
TEST_F(TrialTombModels, ASweepAnswerAndFightRewardsReachTheirViews) {
  trans::PRTrialMopUp r;
  r.id = 1;
  r.coin_list = {t3(c::kCoinItem, 61, 2)};
  link->deliver(r);
  ASSERT_TRUE(payload.count(ET::ShowTrial));
  EXPECT_EQ(payload[ET::ShowTrial].get("coin_list").size(), 1u);
  core::Value coins = core::Value::array();
  // Both entries are the same item, so they must fly as one: 5 + 3 = 8.
  for (auto e : {t3(c::kCoinItem, 61, 5), t3(c::kCoinItem, 61, 3)}) coins.push(trans::recordToValue(e));
  core::command().run("trial showRewardList", {coins});
  ASSERT_EQ(effects->flown.size(), 1u);
  EXPECT_EQ(effects->flown[0], (std::vector<trans::S3UInt32>{t3(c::kCoinItem, 61, 8)}));
}

// The model remembers that it has asked, not whether the list is filled. An empty answer therefore
// does not set off a request on every `init`.
TEST_F(TrialTombModels, AnEmptyTombListIsAskedForOnce) {
  link->clearSent();
  tomb->init();
  tomb->init();
  EXPECT_EQ(link->count("PQTombTargetList"), 1u);
  // With no targets the model still answers: area 0, no current tomb and no next one.
  EXPECT_EQ(tomb->area, 0);
  EXPECT_EQ(tomb->getCurrentTomb(), nullptr);
  EXPECT_EQ(tomb->getTombId(0), 1u);
  EXPECT_FALSE(tomb->checkNext(0));
  trans::PRTombTargetList empty;
  link->deliver(empty);
  tomb->init();
  EXPECT_EQ(link->count("PQTombTargetList"), 1u) << "an empty answer is not asked again by the model";
}

TEST_F(TrialTombModels, TombRepliesPlaceTheirTargets) {
  std::vector<trans::STombTarget> list;
  // Each player's id equals its stage number, so a target found in the wrong slot shows at once.
  // Stages 5 and 10 hold the guards.
  for (std::uint32_t p = 1; p <= 10; ++p) list.push_back(p == 5 ? monster(8005) : p == 10 ? monster(8010) : player(p));
  trans::PRTombReset reset;
  // One win means stage 1 is beaten, so the current target is stage 2, at index 1.
  reset.tomb_info.win_count = 1;
  reset.tomb_target_list = list;
  link->deliver(reset);
  EXPECT_EQ(fired[ET::tombUiUpdata], 1);
  EXPECT_EQ(tomb->getTombId(0), 1u);
  EXPECT_EQ(tomb->getTombId(1), 2u);
  ASSERT_NE(tomb->getCurrentTomb(), nullptr);
  EXPECT_EQ(tomb->getCurrentTomb()->target_id, 2u);

  // The reward lands at the beaten stage (win_count), not at the asked box.
  trans::PRTombRewardGet got;
  // Box 7 is written to index 0, which is `win_count` - 1.
  got.target = player(1, 7);
  // The whole list opens one popup, and each soldier in it is also passed to the hero port. The
  // money entry is not.
  got.reward_list = {t3(c::kCoinMoney, 0, 100), t3(c::kCoinSoldier, 11, 1), t3(c::kCoinSoldier, 12, 1)};
  link->deliver(got);
  EXPECT_EQ(user().tomb_target_list[0].reward, 7u);
  EXPECT_EQ(effects->popups.size(), 1u);
  EXPECT_EQ(heroes->got, (std::vector<std::uint32_t>{11, 12}));

  trans::PRTombPlayerReset swap;
  swap.player_index = 2;
  swap.target = player(99);
  link->deliver(swap);
  EXPECT_EQ(user().tomb_target_list[2].target_id, 99u) << "index + 1 is the stage";
  // An index beyond the ten stages is ignored; the list neither grows nor changes size.
  swap.player_index = 40;
  link->deliver(swap);
  EXPECT_EQ(user().tomb_target_list.size(), 10u);

  trans::PRTombMopUp mop;
  // The rewards stay grouped by fight: two groups, the second with two entries, rather than one
  // flat list of three.
  mop.reward_list = {{t3(c::kCoinMoney, 0, 1)}, {t3(c::kCoinMoney, 0, 2), t3(c::kCoinTomb, 0, 3)}};
  link->deliver(mop);
  ASSERT_TRUE(payload.count(ET::ShowTomb));
  EXPECT_EQ(payload[ET::ShowTomb].size(), 2u);
  EXPECT_EQ(payload[ET::ShowTomb].at(1).size(), 2u);
}

TEST_F(TrialTombModels, RestartsAndPreloads) {
  EXPECT_EQ(tomb->getTryMaxCount(), 1);
  game::gameData().simple()->vip_level = 3;
  EXPECT_EQ(tomb->getTryMaxCount(), 2);
  // Plain subtraction without a floor at zero: 2 allowed less 3 used gives -1.
  user().tomb_info.try_count = 3;
  EXPECT_EQ(tomb->getTryCount(), -1) << "more restarts used than allowed read as none left";
  bool done = false;
  tomb->loadFightModelAsync(player(5), [&] { done = true; });
  EXPECT_TRUE(done) << "a player target without a panel has nothing to load and goes on at once";
  trans::SUserTombPanel panel;
  // The totem stands first but is not the model. The entry with key 2 leads to `soldier_map[2]`,
  // hence soldier 301.
  panel.formation_map = {{1, c::kAttrTotem, 9, 0}, {2, 1, 9, 1}};
  panel.soldier_map[2].soldier_id = 301;
  trans::PRUserTombPanel r;
  r.target_id = 5;
  r.data = panel;
  // The reply stores the panel under target 5, where `fightModelOf` finds it for the player with
  // that id.
  link->deliver(r);
  auto unit = tomb->fightModelOf(player(5));
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->first, 301u);
  core::eventMgr().dispatch(ET::UserLogout);
  EXPECT_EQ(tomb->getPanel(5), nullptr) << "panels go with the login";
}

// The tomb's wait follows the same rules as a trial entry, with its own fight type, window and
// tip.
TEST_F(TrialTombModels, ARefusedTombFightEndsItsWait) {
  core::command().run("tomb fight", {std::int64_t{0}, std::int64_t{8001}, core::Value::array()});
  ASSERT_TRUE(link->last<trans::PQTombFight>());
  EXPECT_EQ(link->last<trans::PQTombFight>()->player_guid, 8001u);
  tomb->fightWait();
  // A fight of another kind (a trial's, the arena's) is none of the tomb's.
  EXPECT_FALSE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeTrialSurvival))));
  EXPECT_FALSE(ledger().answer(trans::AnyMessage(fightOf(c::kFightTypeSingleArenaPlayer))));
  EXPECT_TRUE(tomb->fighting());
  // The command and `fightWait` together leave a single wait, not one each.
  EXPECT_EQ(ledger().count("tomb"), 1u);
  tips->errors.clear();
  refuse("kErrTombNotOpen");
  EXPECT_FALSE(tomb->fighting());
  EXPECT_EQ(ran.back(), "ui show TombMainUI") << "the window asked from shows again";
  EXPECT_EQ(tips->errors, std::vector<std::string>{game::TombData::kFightFailed});
  tomb->addListener();
  core::eventMgr().dispatch(ET::FightEnd);
  EXPECT_EQ(ran.back(), "ui show TombMainUI");

  // A refusal of a request nobody waits for (a restart) ends nothing and is a known key.
  ran.clear();
  // The wait ended with the first refusal, so the same key now runs no command and logs no error.
  refuse("kErrTombNotOpen");
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(errors().empty());
}

}  // namespace
