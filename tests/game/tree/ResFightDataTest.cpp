// The world tree's model: what each reply stores before and after the tree info, the
// refusals before each request and what the requests carry, the looting's wait from the
// camp to the line-up and its ends, the view's trips home, and what a logout leaves.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/arena/ArenaData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "game/tree/ResFightData.h"
#include "trans/gen/Constants.h"
#include "support/ReplacePort.h"
#include "support/ServerRefusal.h"

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// Takes the place of the effects port and keeps the success texts in order, so a test can read the
// latest with back().
struct Effects final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// The default num of 19 is for camps whose number does not matter to the test. Camps held by a
// protector are built with 15, which later shows up as the line-up number.
trans::STreeDefence camp(std::uint8_t pos, std::uint32_t user, std::uint8_t num = 19) {
  trans::STreeDefence d;
  d.pos = pos;
  d.user_id = user;
  d.num = num;
  return d;
}

struct ResFightDataTest : player_test::RulesFixture {
  static constexpr std::uint32_t kVictim = 2000001, kFriend = 2000002;

  ResFightDataTest() {
    for (const char* name :
         {"loading wait show", "loading wait hide", "formation show tree", "loading close"}) {
      // The commands are replaced by recorders, so no window is needed. An entry is the name, a
      // space and the first argument as text, for example "formation show tree 18"; with no
      // argument the space remains at the end.
      core::command().bind(name, [this, name](const core::Command::Args& a) {
        runs.push_back(std::string(name) + " " +
                       (a.empty()         ? std::string()
                        : a[0].isString() ? a[0].asString()
                                          : std::to_string(a[0].intOr(0))));
        // The line-up command carries a callback as its second argument. It is kept so that a test
        // can play the player's confirmation when it chooses.
        if (std::string(name) == "formation show tree" && a.size() > 1)
          if (const auto* ok = a[1].opaqueAs<std::function<void()>>()) confirm = *ok;
        return core::Value();
      });
    }
    // The looting Globals and the event reward over the player fixture's tables.
    t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-tree", true);
    // The arena feature is needed as well, because the candidates for looting are drawn from the
    // arena's rank.
    game::registerFeature(t.root, "arena");
    game::registerFeature(t.root, "tree");
    model = &game::resFightData();
    auto user = account();
    user.coin.gold = 1000;  // enough for a bought looting
    loginWith(user);
    auto count =
        core::EventMgr::handler([this](const core::Value&, const core::EventName&) { ++rebuilds; });
    // Added after the login, so rebuilds counts from the test's own replies and not from what the
    // login caused.
    t.root.find<core::EventMgr>()->addListener(ET::ResFightTreeInfo, count);
    keep = count;
  }
  ~ResFightDataTest() override {
    // Removal needs the same handler that was added, which is why it is kept in a member. It
    // captures this, so it must not stay registered after the fixture is gone.
    t.root.find<core::EventMgr>()->removeListener(ET::ResFightTreeInfo, keep);
  }

  // Cool-downs in the replies are points in server time, not durations, so tests write them as
  // now() plus some seconds.
  std::int64_t now() const { return game::gameData().getServerTime(); }
  // The baseline passes every check, and a refusal test changes one field of it. Mind the
  // direction of the counters: self_bless_times and harry_times are what is left, so 0 refuses,
  // while add_harry_times counts purchases made and refuses at 3.
  trans::PRTreeInfo info() const {
    trans::PRTreeInfo r;
    r.info.simple.guid = kRole;
    r.info.simple.level = 3;
    r.info.simple.self_bless_times = 5;
    r.info.simple.frd_bless_times = 5;
    r.info.simple.harry_times = 5;
    r.info.defence = {camp(1, kRole)};
    return r;
  }
  void deliverInfo(trans::PRTreeInfo r) {
    link->deliver(std::move(r));
    frames(1);
  }
  // A viewed tree with two camps: the owner's at position 1 and one at position 2 held by kFriend
  // with number 15. The first is the one attacked in the tests.
  trans::PRTreePanel panel(std::uint32_t target) const {
    trans::PRTreePanel p;
    p.target_id = target;
    p.simple.guid = target;
    p.simple.level = 2;
    p.simple.frd_be_bless_times = 3;
    p.defence = {camp(1, target), camp(2, kFriend, 15)};
    return p;
  }
  // Hides the fixture's inherited errors(). Here it means the texts shown to the player, while
  // printedErrors() reads what went to the error output, so a test can tell a normal refusal from
  // an unknown one.
  std::vector<std::string>& errors() { return tips->errors; }
  std::vector<std::string> printedErrors() const { return t.printedOn("error"); }
  // A refusal is delivered by its key and names no request, so the model has to decide by itself
  // which wait it ends.
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
    frames(1);
  }

  game::ResFightData* model = nullptr;
  // As a member initializer this runs before the constructor's body, so the recorder is in place
  // before the arena and tree features are registered.
  Effects* effects = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());
  std::vector<std::string> runs;
  std::function<void()> confirm;
  int rebuilds = 0;
  core::EventMgr::Handler keep;
};

TEST_F(ResFightDataTest, BeforeTheTreeInfoQueriesAnswerNothingAndOwnPatchesAreDropped) {
  // -1 means that no tree info has come yet, which keeps it apart from a cool-down of 0.
  EXPECT_EQ(model->getTreeCd(), -1);
  EXPECT_EQ(model->getLootCd(), -1);
  EXPECT_EQ(model->getProtectFormatNum(), 1u);
  EXPECT_TRUE(model->getTreeReward().empty());
  EXPECT_EQ(model->getLootedCount(5), 0u);
  // A player counts as open until a reply lists him as not open, so an unknown id gives true.
  EXPECT_TRUE(model->isOpen(5));

  trans::PRTreeLog log;
  log.set_type = c::kObjectAdd;
  log.log.type = c::kTreeLogHurry;
  link->deliver(log);
  trans::PRTreeDefence def;
  def.list = {camp(1, 9)};
  link->deliver(def);
  link->deliver(panel(kVictim));
  trans::PRTreeTimes times;
  times.data_type = c::kTreeVictimTimes;
  times.list = {{}};
  times.list[0].first = kVictim;
  times.list[0].second = 4;
  link->deliver(times);
  frames(1);
  EXPECT_FALSE(model->treeInfo);
  ASSERT_TRUE(model->curTreePanel);  // panels and counts are kept anyway
  EXPECT_EQ(model->getLootedCount(kVictim), 4u);
  EXPECT_EQ(model->getLootedCount(kVictim + 1), 0u);
  EXPECT_EQ(rebuilds, 3);  // the defence list, the panel and the counts; the log change is ignored

  deliverInfo(info());
  // The log change that came too early was dropped and not kept for later: the list is still empty
  // after the info, and the same message has to be delivered again to count.
  EXPECT_TRUE(model->getInterractList().empty());
  link->deliver(log);
  frames(1);
  EXPECT_EQ(model->getInterractList().size(), 1u);
}

TEST_F(ResFightDataTest, BlessRefusalsAndRequests) {
  auto info0 = info();
  // A hundred seconds ahead of the server time, so the cool-down is running although five
  // blessings are left.
  info0.info.simple.bless_cd = static_cast<std::uint32_t>(now() + 100);
  deliverInfo(info0);
  model->bress(server::findTreeBless(3, 1), 0);
  EXPECT_EQ(errors().back(), "祝福冷却中");

  auto info1 = info();
  info1.info.simple.self_bless_times = 0;
  deliverInfo(info1);
  model->bress(server::findTreeBless(3, 1), 0);
  EXPECT_EQ(errors().back(), "今日祝福次数已满");
  // Checked after both refusals, so neither the cool-down nor the used-up count has let a request
  // out.
  EXPECT_FALSE(link->last<trans::PQTreeBless>());

  deliverInfo(info());
  model->bress(nullptr, 0);  // no row: nothing sent
  EXPECT_FALSE(link->last<trans::PQTreeBless>());
  model->bress(server::findTreeBless(3, 1), 0);
  ASSERT_TRUE(link->last<trans::PQTreeBless>());
  EXPECT_EQ(link->last<trans::PQTreeBless>()->type, 1);
  // Target 0 stands for the player's own tree; a friend's tree is named by the friend's id, as
  // further below.
  EXPECT_EQ(link->last<trans::PQTreeBless>()->target_id, 0u);

  // A friend's tree: viewed, then blessed with the type-1 row of its level.
  model->toFriedBless(kFriend);
  EXPECT_EQ(link->last<trans::PQTreePanel>()->target_id, kFriend);
  EXPECT_EQ(model->showMainType, game::ResFightData::TYPE_MAIN);
  EXPECT_FALSE(model->showStore);
  // The panel has to arrive before blessToOther(), which takes its target and level from the tree
  // in view.
  link->deliver(panel(kFriend));
  frames(1);
  model->blessToOther();
  EXPECT_EQ(link->last<trans::PQTreeBless>()->target_id, kFriend);

  // A reply with its default err counts as success and goes to the effects port. Error 3 goes to
  // the tips instead.
  trans::PRTreeBless ok;
  link->deliver(ok);
  trans::PRTreeBless used;
  used.err = 3;
  link->deliver(used);
  frames(1);
  EXPECT_EQ(effects->shown.back(), "祝福成功");
  EXPECT_EQ(errors().back(), "祝福次数用完");
}

TEST_F(ResFightDataTest, LootingRunsFromTheCampThroughTheLineUpToTheFight) {
  deliverInfo(info());
  model->lootToOther(kVictim);
  EXPECT_EQ(model->showMainType, game::ResFightData::TYPE_CAMP_A);
  link->deliver(panel(kVictim));
  frames(1);
  const auto sentBefore = link->sent().size();
  model->lootToOther(kVictim);  // already viewed in attack mode
  // Nothing at all may be sent, so the total is compared and not the count of one request.
  EXPECT_EQ(link->sent().size(), sentBefore);

  // Copied out of the panel, since the panel is dropped once both camps are beaten.
  const auto left = *model->curTreePanel->defence.begin();
  model->fightCamp(&left);
  // One wait covers two round trips: the preparation's answer triggers the request for the camp's
  // line-up, and the wait ends when that line-up arrives.
  EXPECT_TRUE(model->waiting(game::ResFightData::kFightCampKey));
  EXPECT_EQ(link->last<trans::PQTreeHarryPrepare>()->target_id, kVictim);
  trans::PRTreeHarryPrepare prep;
  prep.target_id = kVictim;
  link->deliver(prep);
  frames(1);
  EXPECT_EQ(link->last<trans::PQUserTreePanel>()->pos, 1u);
  trans::PRUserTreePanel lineup;
  lineup.pos = 1;
  lineup.data.formation_map.resize(2);
  link->deliver(lineup);
  frames(1);
  EXPECT_FALSE(model->waiting(game::ResFightData::kFightCampKey));
  // The whole list is compared, so the order counts too: one overlay shown, hidden again, and only
  // then the line-up. It opens with 18 although the camp's num is 19, while looking at a
  // protector's line-up opens with the camp's own 15.
  EXPECT_EQ(runs, (std::vector<std::string>{"loading wait show resfight_fightcamp",
                                            "loading wait hide resfight_fightcamp",
                                            "formation show tree 18"}));
  ASSERT_TRUE(confirm);
  // The attack request is sent from this callback, so it goes out when the player confirms the
  // line-up and not when the line-up opens.
  confirm();
  const auto harry = link->last<trans::PQTreeHarry>();
  ASSERT_TRUE(harry);
  EXPECT_EQ(harry->set_type, c::kObjectDel);
  EXPECT_EQ(harry->target_id, kVictim);
  EXPECT_EQ(harry->pos, 1);

  // One camp beaten greys it; both send the view home; an odd flag is skipped.
  trans::PRTreeHarry won;
  won.set_type = c::kObjectDel;
  won.target_id = kVictim;
  // 1 stands for one beaten camp and 3 for both. After 1 the panel stays with the flag stored; 7
  // leaves the stored 1 as it was; 3 drops the panel and returns to the main view.
  won.defeat_flag = 1;
  link->deliver(won);
  frames(1);
  EXPECT_EQ(model->curTreePanel->simple.defeat_flag, 1u);
  won.defeat_flag = 7;
  link->deliver(won);
  frames(1);
  EXPECT_EQ(model->curTreePanel->simple.defeat_flag, 1u);
  won.defeat_flag = 3;
  link->deliver(won);
  frames(1);
  EXPECT_FALSE(model->curTreePanel);
  EXPECT_EQ(model->showMainType, game::ResFightData::TYPE_MAIN);
  EXPECT_TRUE(model->showStore);
}

TEST_F(ResFightDataTest, CampRefusalsInTheirOrder) {
  auto own = info();
  deliverInfo(own);
  const auto c1 = camp(1, kVictim);
  model->fightCamp(&c1);  // no panel: nothing at all
  EXPECT_TRUE(errors().empty());
  link->deliver(panel(kVictim));
  frames(1);

  // Each case spoils one field of an otherwise valid pair of replies. Both are built anew in every
  // turn, so a refusal cannot come from the case before it.
  struct Case {
    std::function<void(trans::PRTreeInfo&, trans::PRTreePanel&)> set;
    const char* text;
  };
  const std::vector<Case> cases = {
      {[](auto& i, auto&) { i.info.harried = {kVictim}; }, "每日只能入侵相同玩家一次"},
      {[this](auto& i, auto&) { i.info.simple.harry_cd = static_cast<std::uint32_t>(now() + 60); },
       "掠夺冷却中"},
      {[](auto& i, auto&) { i.info.simple.harry_times = 0; }, "今日掠夺次数已满"},
      {[](auto&, auto& p) { p.simple.victim_times = 10; }, "对方被掠夺次数已满"},
  };
  for (const auto& k : cases) {
    auto i = info();
    auto p = panel(kVictim);
    k.set(i, p);
    deliverInfo(i);
    link->deliver(p);
    frames(1);
    model->fightCamp(&c1);
    EXPECT_EQ(errors().back(), k.text);
  }
  EXPECT_FALSE(link->last<trans::PQTreeHarryPrepare>());

  // The loot list's own refusals.
  auto times = trans::PRTreeTimes{};
  times.data_type = c::kTreeVictimTimes;
  times.list.resize(1);
  times.list[0].first = kVictim + 5;
  // Here the count comes from the times reply, since this player's tree is not in view, and 5 is
  // already refused. In the panel case above the tested count is 10.
  times.list[0].second = 5;
  link->deliver(times);
  deliverInfo(info());
  model->lootToOther(kVictim + 5);
  EXPECT_EQ(errors().back(), "该玩家被掠夺次数已满");
}

TEST_F(ResFightDataTest, AWaitEndsOnItsTimeOutOrRefusalWithItsMarksCleared) {
  deliverInfo(info());
  link->deliver(panel(kVictim));
  frames(1);
  // Both endings must leave the same state behind: no wait, no remembered camp, the overlay hidden
  // and the same text, even when the server refused. The list of runs is cleared first so that its
  // last entry belongs to this pass.
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "timed out");
    runs.clear();
    const auto c1 = camp(1, kVictim);
    model->fightCamp(&c1);
    ASSERT_TRUE(model->waiting(game::ResFightData::kFightCampKey));
    ASSERT_TRUE(model->cacheDefence);
    // The overlay's over-time is no end of its own: the request's time-out is.
    core::eventMgr().dispatch(core::EventName("LoadOverTime"), core::Value(game::ResFightData::kFightCampKey));
    ASSERT_TRUE(model->waiting(game::ResFightData::kFightCampKey));
    if (refused) {
      refuse("kErrTreeHarryCD");
    } else {
      // Half a second past the time-out, so the request has surely expired by the end of the wait.
      seconds(game::WaitedRequests::kDefaultTimeout + 0.5);
    }
    EXPECT_FALSE(model->waiting(game::ResFightData::kFightCampKey));
    EXPECT_FALSE(model->cacheDefence);
    EXPECT_EQ(runs.back(), "loading wait hide resfight_fightcamp");
    EXPECT_EQ(errors().back(), "请求超时");
  }
  // The preparation's late answer asks for no camp.
  const auto panels = link->count("PQUserTreePanel");
  trans::PRTreeHarryPrepare late;
  late.target_id = kVictim;
  link->deliver(late);
  frames(1);
  EXPECT_EQ(link->count("PQUserTreePanel"), panels);

  // A failed preparation ends it with its number.
  const auto c1 = camp(1, kVictim);
  model->fightCamp(&c1);
  trans::PRTreeHarryPrepare prep;
  prep.target_id = kVictim;
  // The number is appended to the text, so error 8 reads as "掠夺失败8".
  prep.err = 8;
  link->deliver(prep);
  frames(1);
  EXPECT_FALSE(model->waiting(game::ResFightData::kFightCampKey));
  EXPECT_EQ(errors().back(), "掠夺失败8");

  // Both waits out: a refusal ends the older request only, and the other takes its panel.
  model->fightCamp(&c1);
  const auto mine = camp(2, kFriend, 15);
  // The two waits have keys of their own and can run side by side. The attack was asked for first,
  // so a refusal that names no request is charged to it.
  model->lookFrdFormat(&mine);
  EXPECT_TRUE(model->waiting(game::ResFightData::kProtectSelfCampKey));
  EXPECT_EQ(link->last<trans::PQUserTreeFrdPanel>()->target_id, kFriend);
  refuse("kErrTreeNoTarget");
  EXPECT_FALSE(model->waiting(game::ResFightData::kFightCampKey));
  ASSERT_TRUE(model->waiting(game::ResFightData::kProtectSelfCampKey));
  trans::PRUserTreeFrdPanel frd;
  frd.target_id = kFriend;
  frd.num = 15;
  link->deliver(frd);
  frames(1);
  EXPECT_FALSE(model->waiting(game::ResFightData::kProtectSelfCampKey));
  EXPECT_TRUE(model->protectFormate);
  EXPECT_EQ(runs.back(), "formation show tree 15");

  // Unanswered, its time-out ends it; the late panel then opens no line-up.
  model->lookFrdFormat(&mine);
  seconds(game::WaitedRequests::kDefaultTimeout + 0.5);
  EXPECT_FALSE(model->waiting(game::ResFightData::kProtectSelfCampKey));
  EXPECT_FALSE(model->protectFormate);
  // Cleared so that the empty list below proves that the late panel ran no command at all, neither
  // the overlay's nor the line-up's.
  runs.clear();
  link->deliver(frd);
  frames(1);
  EXPECT_TRUE(runs.empty());
  // A tree refusal with no wait out ends nothing and is a known key.
  const auto shown = errors().size();
  // With nothing waiting, the refusal adds no text for the player. The empty error output then
  // shows that the key was still recognised.
  refuse("kErrTreeHarryCD");
  EXPECT_EQ(errors().size(), shown);
  EXPECT_TRUE(printedErrors().empty());
}

TEST_F(ResFightDataTest, ProtectionRequestsAndLineUpTypes) {
  auto own = info();
  deliverInfo(own);
  model->qProtect(kFriend);
  EXPECT_EQ(link->last<trans::PQTreeInviteProtect>()->target_id, kFriend);
  trans::PRTreeInviteProtect asked;
  asked.target_id = kFriend;
  link->deliver(asked);
  frames(1);
  // The invitation is remembered when the server answers it. That memory is what refuses the
  // second call, and clear() empties it.
  EXPECT_TRUE(model->isProtectCache(kFriend));
  model->qProtect(kFriend);
  EXPECT_EQ(errors().back(), "请不要重复申请");
  model->clear();
  EXPECT_FALSE(model->isProtectCache(kFriend));

  // A camp at position 2 held by another player is what makes the own tree protected. One
  // protector is the limit, so inviting anyone else is refused.
  own.info.defence.push_back(camp(2, kFriend, 15));
  deliverInfo(own);
  EXPECT_TRUE(model->isProtect());
  EXPECT_TRUE(model->isFrieldProtectSelf(kFriend));
  model->qProtect(kFriend + 1);
  EXPECT_EQ(errors().back(), "最多只能受一个人保护");

  // Three running protections refuse a fourth; an ended one does not count.
  for (std::uint8_t n : {15, 16, 17}) {
    trans::STreeProtect p;
    p.num = n;
    p.target_id = 3000000u + n;
    own.info.protect.push_back(p);
  }
  // Level 4 marks a protection as ended, which leaves two of the three. Setting it back to 0 makes
  // all three running again and fills the quota.
  own.info.protect[0].level = 4;
  deliverInfo(own);
  EXPECT_EQ(model->getProtectingList().size(), 2u);
  own.info.protect[0].level = 0;
  deliverInfo(own);
  link->deliver(panel(kVictim));
  frames(1);
  // The null camp is fine here because the full quota refuses before the camp is looked at.
  model->toProtectOtherFormat(nullptr);
  EXPECT_EQ(errors().back(), "你当前协防名额已满");
  // The quota is still full, yet the text is about the camp: an occupied camp is reported ahead of
  // the quota.
  const auto theirs = camp(2, 77);
  model->toProtectOtherFormat(&theirs);
  EXPECT_EQ(errors().back(), "此阵营已有协防者");

  // A protect list while a tree the player does not protect is viewed goes home.
  trans::PRTreeProtectList list;
  list.list = own.info.protect;
  link->deliver(list);
  frames(1);
  EXPECT_FALSE(model->curTreePanel);
  // 3000015 is the target of the first protection built above, 3000000 plus its number 15, so this
  // tree may stay in view when the list comes again.
  model->protectToOther(3000015);
  link->deliver(panel(3000015));
  link->deliver(list);
  frames(1);
  ASSERT_TRUE(model->curTreePanel);  // protected: asked again instead
  EXPECT_EQ(link->last<trans::PQTreePanel>()->target_id, 3000015u);
}

TEST_F(ResFightDataTest, CandidatesComeFromTheArenaRankWindowWithoutRobotsOrSelf) {
  game::arenaData().severrank = 30;
  model->qRank();
  const auto ask = link->last<trans::PQSingleArenaRank>();
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->index, 0u);
  EXPECT_EQ(ask->count, 80u);
  // Rank 0 means unranked, and without a rank there is no window to ask for. The sent list is
  // cleared first so that the earlier request is not found again.
  game::arenaData().severrank = 0;
  link->clearSent();
  model->qRank();
  EXPECT_FALSE(link->last<trans::PQSingleArenaRank>());

  std::vector<trans::SSingleArenaOpponent> list(4);
  list[0].target_id = 900;  // a robot
  list[1].target_id = kRole;
  list[2].target_id = kVictim;
  list[3].target_id = kVictim + 1;
  // Filtering takes two steps. This call removes robots and the player at once and asks the server
  // about the rest; getRank() then removes those the answer lists as not open. Two of the four
  // pass the first step and one the second.
  const auto kept = model->qNotOpenListForLoot(list);
  ASSERT_EQ(kept.size(), 2u);
  const auto times = link->last<trans::PQTreeTimes>();
  ASSERT_TRUE(times);
  EXPECT_EQ(times->data_type, c::kTreeVictimTimes);
  EXPECT_EQ(times->id_list, (std::vector<std::uint32_t>{kVictim, kVictim + 1}));
  trans::PRTreeTimes closed;
  closed.data_type = c::kTreeVictimTimes;
  closed.not_open_list = {kVictim + 1};
  link->deliver(closed);
  frames(1);
  const auto rows = model->getRank(kept);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].target_id, kVictim);
}

TEST_F(ResFightDataTest, BuyingALootingChecksTheLimitAndShowsThePrice) {
  auto own = info();
  own.info.simple.add_harry_times = 3;
  deliverInfo(own);
  model->buyLootTimes();
  // Three purchases reach the daily limit, and the refusal comes before any price is asked.
  EXPECT_EQ(errors().back(), "今日购买次数已满");
  own.info.simple.add_harry_times = 0;
  deliverInfo(own);
  model->buyLootTimes();
  ASSERT_FALSE(boxes->history().empty());
  // The font tag is part of the search, so another 20 elsewhere in the text would not satisfy it.
  EXPECT_NE(boxes->history().back().find("[font=ZH_3]20"), std::string::npos)
      << boxes->history().back();
}

TEST_F(ResFightDataTest, LogoutEmptiesTheTree) {
  deliverInfo(info());
  link->deliver(panel(kVictim));
  frames(1);
  // The invitation mark, the view mode and both replies are set first, so that each has something
  // to lose at the logout. No frame runs after the dispatch: the model must be empty as soon as
  // the event returns.
  model->protectCache(kFriend);
  model->showMainType = game::ResFightData::TYPE_CAMP_A;
  core::eventMgr().dispatch(ET::UserLogout, {});
  EXPECT_FALSE(model->treeInfo);
  EXPECT_FALSE(model->curTreePanel);
  EXPECT_FALSE(model->isProtectCache(kFriend));
  EXPECT_EQ(model->showMainType, game::ResFightData::TYPE_MAIN);
}

TEST_F(ResFightDataTest, HugeRepliesAreCapped) {
  auto own = info();
  own.info.log.resize(5000);
  deliverInfo(own);
  // The bound is the model's own constant, so the test follows a changed cap as long as the cap
  // stays below the 5000 entries sent.
  EXPECT_LE(model->treeInfo->info.log.size(), game::tree::kListCap);
}

}  // namespace
