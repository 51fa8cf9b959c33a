// Server variables, currencies and shortages, quality names, the summary cache, the team
// settings and the first-login check, on the real store.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/CoinData.h"
#include "game/player/QualityData.h"
#include "game/player/TeamData.h"
#include "game/player/UserData.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "support/ReplacePort.h"

namespace {

using player_test::PlayerFixture;
namespace c = trans::consts;
using game::VarData;

// The constructor logs in before each test body, so every test starts with a filled player record
// and a link that may already have carried requests. That is why tests take a count first and
// compare with it, not with zero.
struct RulesTest : PlayerFixture {
  RulesTest() { loginWith(account()); }
};

TEST_F(RulesTest, VarsReadSetAndPatch) {
  EXPECT_EQ(VarData::getVar("nope"), 0u);
  // Reading an unknown variable must not create it: getVar answers 0 and the map stays without the
  // key.
  EXPECT_EQ(VarData::getVarData().count("nope"), 0u);
  VarData::setVar("user_step", 3);
  EXPECT_EQ(VarData::getVar("user_step"), 3u);
  auto q = link->last<trans::PQVarSet>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->set_type, c::kObjectUpdate);
  EXPECT_EQ(q->timelimit, 0u);
  // Zero is sent as a removal, not as an update to 0, and the text "0" takes the same path as a
  // number.
  core::command().run("var set", {"k", "0"});
  EXPECT_EQ(link->last<trans::PQVarSet>()->set_type, c::kObjectDel);
  const auto before = link->count("PQVarSet");
  // An empty key is dropped before anything reaches the link.
  core::command().run("var set", {"", 5});
  EXPECT_EQ(link->count("PQVarSet"), before);
  // A text value goes by the table cells' number rule: no whole number, nothing sent.
  core::command().run("var set", {"k", "12"});
  EXPECT_EQ(link->last<trans::PQVarSet>()->var_value, 12u);
  // Each refused text must cost exactly one error line and no request. "12abc" shows that a
  // leading number is not enough, and "2.5" that a fraction is not cut down to 2.
  for (const char* bad : {"12abc", "2.5", "abc"}) {
    SCOPED_TRACE(bad);
    const auto sent = link->count("PQVarSet");
    const auto errors = t.printedOn("error").size();
    core::command().run("var set", {"k", bad});
    EXPECT_EQ(link->count("PQVarSet"), sent);
    EXPECT_EQ(t.printedOn("error").size(), errors + 1);
  }

  std::vector<std::string> keys;
  auto h = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    keys.push_back(v.isString() ? v.asString() : "");
  });
  core::eventMgr().addListener(core::EventType::UserVarUpdate, h);
  trans::PRVarSet del;
  del.set_type = c::kObjectDel;
  del.var_key = "user_step";
  link->deliver(del);
  // After a removal the variable reads 0 again, and the event carries the bare key as its payload.
  EXPECT_EQ(VarData::getVar("user_step"), 0u);
  EXPECT_EQ(keys, std::vector<std::string>{"user_step"});
  // A full map replaces the old one instead of merging into it, so a single entry is left whatever
  // was held before.
  trans::PRVarMap all;
  all.var_map["only"] = {4, 0};
  link->deliver(all);
  EXPECT_EQ(VarData::getVarData().size(), 1u);
}

TEST_F(RulesTest, CoinNoticesBySetTypeAndReason) {
  std::vector<std::string> events;
  auto h = core::EventMgr::handler([&](const core::Value& v, const core::EventName& n) {
    // Each entry is the event name, with the old amount added when the payload is an object. This
    // records order and old values in one list.
    events.push_back(n.text() + (v.isObject() ? ":" + std::to_string(v.get("old_value").asInt()) : ""));
  });
  core::eventMgr().addListener(core::EventType::UserCoinUpdate, h);
  core::eventMgr().addListener(core::EventType::UserSimpleUpdate, h);

  trans::PRNotifyCoin n;
  n.set_type = c::kObjectUpdate;
  n.path = c::kPathSign;
  n.coins = {{c::kCoinTeamLevel, 0, 12}, {c::kCoinItem, 2001, 3}};
  link->deliver(n);
  EXPECT_EQ(data->user.simple.team_level, 12u);
  // The notice is handled coin by coin. Team level goes from 10 to 12, so the old value is 10, and
  // a UserSimpleUpdate follows because the level is kept in the simple record. The item reports an
  // old value of 0 and raises no second UserSimpleUpdate.
  EXPECT_EQ(events, (std::vector<std::string>{"UserCoinUpdate:10", "UserSimpleUpdate", "UserCoinUpdate:0"}));
  EXPECT_TRUE(data->user.item_map.empty());  // an item notice changes no bag

  // Removing more than held stores 0 (a wrapped amount would pass every check).
  n.set_type = c::kObjectDel;
  n.path = c::kPathAltar;
  n.coins = {{c::kCoinMoney, 0, 5000}};
  link->deliver(n);
  EXPECT_EQ(data->user.coin.money, 0u);
  EXPECT_FALSE(t.printedOn("error").empty());
  EXPECT_TRUE(game::coinData().checkLackCoin(c::kCoinMoney, 1, 0, true));
}

// Notes which of the two displays was asked for, in call order. The function handed to
// openRewardGetUI is never run here, so nothing that waits for the window to close will happen.
struct Recorder final : game::ports::EffectsPort {
  std::vector<std::string> calls;
  void showGetEffect(const std::vector<trans::S3UInt32>&) override { calls.push_back("effect"); }
  void openRewardGetUI(const std::vector<trans::S3UInt32>&, bool, const std::string&,
                       std::function<void()>) override {
    calls.push_back("reward");
  }
};
struct Heroes final : game::ports::HeroPort {
  std::vector<std::uint32_t> shown;
  void soldierGetUI(std::uint32_t id) override { shown.push_back(id); }
};

// The path of an add notice picks the display: signing in opens the reward window, a team level-up
// plays the effect, and the altar shows neither. Heroes are shown in the first and last case but
// not for the altar.
TEST_F(RulesTest, AddNoticesOpenTheRewardWindowTheEffectOrNothingByReason) {
  auto& fx = testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Recorder>());
  auto& heroes = *t.root.provide<game::ports::HeroPort>(std::make_unique<Heroes>());
  struct Case {
    std::uint32_t path;
    std::vector<std::string> calls;
    std::size_t heroes;
  };
  const Case cases[] = {{c::kPathSign, {"reward"}, 1},
                        {c::kPathAltar, {}, 0},
                        {c::kPathTeamLevelUp, {"effect"}, 1}};
  for (const Case& k : cases) {
    // The same two recorders serve all cases, so what the previous case left must go first.
    fx.calls.clear();
    heroes.shown.clear();
    trans::PRNotifyCoin n;
    n.set_type = c::kObjectAdd;
    n.path = k.path;
    // One soldier and one money entry: a hero count of 1 shows that only the soldier reaches the
    // hero port.
    n.coins = {{c::kCoinSoldier, 301, 1}, {c::kCoinMoney, 0, 5}};
    link->deliver(n);
    EXPECT_EQ(fx.calls, k.calls) << k.path;
    EXPECT_EQ(heroes.shown.size(), k.heroes) << k.path;
  }
}

TEST_F(RulesTest, ShortagesOfferInOrderAndStopAtTheFirst) {
  auto& coins = game::coinData();
  EXPECT_TRUE(coins.checkLackCoin(c::kCoinTotem, 1));
  // Type 19 has no name of its own, so the text falls back to the bare number.
  EXPECT_TRUE(coins.checkLackCoin(19, 1));
  EXPECT_TRUE(coins.checkLackCoin(c::kCoinItem, 1, 60));
  EXPECT_TRUE(coins.checkLackCoin(c::kCoinItem, 1, 999));  // short, but no row: no text
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"图腾不足", "19货币不足", "体力药水 不足"}));
  tips->errors.clear();
  // The money cost of 5 is covered and passes silently, the 99 gold is the first shortage, and the
  // list ends there: the water after it adds no text.
  std::vector<trans::S3UInt32> costs{{c::kCoinMoney, 0, 5}, {c::kCoinGold, 0, 99}, {c::kCoinWater, 0, 1}};
  EXPECT_TRUE(coins.checkLackCoinList(costs));
  EXPECT_EQ(tips->errors, std::vector<std::string>{"钻石不足"});
  // No cost at all counts as nothing lacking.
  EXPECT_FALSE(coins.checkLackCoinX(nullptr));
  // The type may come as text, "3" being read as 3. An unnamed type gets a placeholder name with
  // its number.
  EXPECT_EQ(coins.getCoinName(core::Value("3"), 0), "钻石");
  EXPECT_EQ(coins.getCoinName(6, 0), "货币-6");
}

TEST_F(RulesTest, QualityNamesAndAttributeLines) {
  EXPECT_EQ(game::QualityData::getName(0), "白色");
  // Quality 0 shares the name and colour of quality 1, so an unset quality still has something to
  // show.
  EXPECT_EQ(game::QualityData::getName(1), "白色");
  EXPECT_EQ(game::QualityData::getColor(0), game::QualityData::getColor(1));
  EXPECT_EQ(game::QualityData::getMaxArr(3), game::QualityData::getMaxArr(4));
  EXPECT_EQ(game::QualityData::getMaxArr(5), 4);
}

TEST_F(RulesTest, TheSummaryCacheIsFreshFor300SecondsAndARequestBlocksAt30) {
  auto& cache = game::userData();
  trans::SUserSimple s;
  s.name = "甲";
  // The entry is stamped with the clock of this moment, and the ages below count from here: 300 s
  // is still fresh, 301 s is stale.
  cache.saveCache(game::UserData::kSimple, 50, s);
  const auto asked = link->count("PQUserSimple");
  t.clock->advance(300);
  int called = 0;
  EXPECT_EQ(cache.loadSimple(50, [&](const auto&, auto) { ++called; })->name, "甲");
  EXPECT_EQ(link->count("PQUserSimple"), asked);  // fresh: no request, no callback
  t.clock->advance(1);
  // A stale entry is still returned at once, while a request goes out to refresh it.
  EXPECT_EQ(cache.loadSimple(50, [&](const auto&, auto) { ++called; })->name, "甲");  // stale
  EXPECT_EQ(link->count("PQUserSimple"), asked + 1);
  cache.loadSimple(50, [&](const auto&, auto) { ++called; });
  EXPECT_EQ(link->count("PQUserSimple"), asked + 1);  // one request for both
  t.clock->advance(31);  // nobody answered: a new request may go
  cache.loadSimple(50, [&](const auto&, auto) { ++called; });
  EXPECT_EQ(link->count("PQUserSimple"), asked + 2);
  cache.saveCache(game::UserData::kSimple, 50, s);
  // The three stale loads each left a callback, and one save answers them all, including the two
  // that waited on the unanswered request. The callback of the fresh load was never kept,
  // otherwise this would be 4.
  EXPECT_EQ(called, 3);
  EXPECT_FALSE(cache.loadSimple(0).has_value());
}

TEST_F(RulesTest, SettingsDefaultOnSurviveBadStorageAndAreWrittenWhole) {
  // Settings are stored under id 0 and not under the role id, which the last login time uses.
  manager::localDataMgr().save_string(0, game::TeamData::kSettingKey, "{not json");
  auto& team = game::teamData();
  EXPECT_TRUE(team.getSettingValue("music"));
  EXPECT_FALSE(t.printedOn("error").empty());
  // Changing one setting writes the whole object, so the unreadable text is replaced and hasInit
  // is stored along with music.
  team.setSettingValue("music", false);
  auto stored = manager::localDataMgr().load_string(0, game::TeamData::kSettingKey);
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find("\"hasInit\":true"), std::string::npos);
  EXPECT_NE(stored->find("\"music\":false"), std::string::npos);
  // The port gives other modules the same value that TeamData has just changed.
  EXPECT_FALSE(manager::ports::teamSettings().getSettingValue("music"));
}

TEST_F(RulesTest, AvatarsOwnershipTimedAvatarsAndTheChangeCommand) {
  EXPECT_TRUE(game::TeamData::checkOwnAvatar(1));
  EXPECT_FALSE(game::TeamData::checkOwnAvatar(404));
  // The end time equals the server's current second, and the avatar must still be running after it
  // to count as owned.
  data->user.team.avatar_cj_list = {{52, static_cast<std::uint32_t>(data->getServerTime())}};
  EXPECT_FALSE(game::TeamData::checkOwnAvatar(52));  // expiring now is gone
  EXPECT_EQ(game::TeamData::getAvatarUrlById(7), "image/icon/avatar/20001.png");
  EXPECT_EQ(game::TeamData::AVATAR_OFFSET.y, 14);
  const auto sent = link->count("PQTeamChangeAvatar");
  core::command().run("team avatar change", {std::int64_t{1}});
  EXPECT_EQ(link->count("PQTeamChangeAvatar"), sent);
  // Avatar 404 is not owned, so checkAvatar falls back to 1. It changes the local record at once
  // and also sends the request, without waiting for a reply.
  data->user.simple.avatar = 404;
  game::TeamData::checkAvatar();
  EXPECT_EQ(data->user.simple.avatar, 1u);
  EXPECT_EQ(link->last<trans::PQTeamChangeAvatar>()->avatar, 1u);
}

TEST_F(RulesTest, StaminaCapCheckOfStaminaItems) {
  EXPECT_TRUE(game::TeamData::checkCanAddStrength(2001));
  EXPECT_TRUE(game::TeamData::checkCanAddStrength());
  // 60 is the cap at team level 10. Item 60, the stamina potion, is refused there and the box
  // gives the reason.
  data->user.simple.strength = 60;
  EXPECT_FALSE(game::TeamData::checkCanAddStrength(60));
  EXPECT_EQ(boxes->current(), game::TeamData::kTooMuchStrength);
}

TEST_F(RulesTest, TheFirstLoginCheckRunsOncePerRun) {
  EXPECT_EQ(data->lastLoginTime, 0);
  EXPECT_TRUE(data->isDayFirstLogin);
  const auto stored = manager::localDataMgr().load_string(kRole, "time.lastLoginTime");
  ASSERT_TRUE(stored);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  // Two days later a repeated check would find a new day and store a new time. Neither value
  // changes, so logging out and in again within one run does not repeat it.
  t.clock->advance(86400 * 2);
  loginWith(account());
  EXPECT_EQ(data->lastLoginTime, 0);
  EXPECT_EQ(manager::localDataMgr().load_string(kRole, "time.lastLoginTime"), stored);
}

}  // namespace
