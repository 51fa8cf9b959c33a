// The refusal sweep over the composed client and the demo stand-ins: on each road a player
// takes (the established account's tour, a draw, a bless, a task hand-in, a leaderboard of
// the arena, the campaign's walk to a fight and its boss fight, a trial, a tomb fight, the
// new account's opening), every request the road sends is refused once with the key its
// feature is refused with, once with a key it does not hear (`kErrSystem`), and lost once.
// After each: no "error" line but the refusal's own, a way back to the city, and the same
// road again, whose request ends by its own answer with no wait running out and nothing
// it showed withdrawn once every time-out has passed. Each road is a suite of its own (one
// process), and a road's first test checks that the sweep's list is what the road sends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FightWaitsOverTheWireTest.h"
#include "RefusalSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/copy/CopyData.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/fight/FightDataMgr.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/view/RoleBottomView.h"
#include "game/rank/RankData.h"
#include "game/rank/view/RankUI.h"
#include "game/soldier/CardData.h"
#include "game/task/TaskData.h"
#include "game/task/view/TaskUI.h"
#include "game/tomb/view/TombWindows.h"
#include "game/totem/TotemData.h"
#include "game/totem/view/TotemUI.h"
#include "game/trial/view/TrialWindows.h"
#include "server/StaticDataMgr.h"

namespace {

using testing_support::RefusalSweep;
using Fault = RefusalSweep::Fault;

// One fault of the sweep: the road, the request kind, refused or lost, and when it is
// refused, the key its feature is refused with.
struct SweepCase {
  std::string road, kind;
  Fault fault;
  std::string key;
  // A fault known to strand the player today, mended elsewhere: the case is skipped.
  std::string knownFault;
  // Refused under a key the kind's feature does not hear (`kErrSystem`).
  bool unheard = false;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.road << ": " << c.kind
      << (c.fault == Fault::kRefuse ? " refused with " + c.key : std::string(" lost"));
}

// The road, the kind, the fault (a refusal by its key when it is not the kind's own) and
// that the same action runs again: "Draw_PQAltarLottery_Lost_ThenAgain".
std::string caseName(const ::testing::TestParamInfo<SweepCase>& info) {
  const SweepCase& c = info.param;
  auto word = [](std::string text, bool capitalise) {
    std::string out;
    bool up = capitalise;
    for (char ch : text) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) {
        up = capitalise;
        continue;
      }
      out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      up = false;
    }
    return out;
  };
  std::string fault = "Lost";
  if (c.fault == Fault::kRefuse) fault = c.unheard ? "RefusedUnheard" : "Refused";
  return word(c.road, true) + "_" + word(c.kind, false) + "_" + fault + "_ThenAgain";
}

// The kinds each road sends, in the order it sends them, with the key each is refused with.
struct RoadKinds {
  std::string road;
  std::vector<std::pair<std::string, std::string>> kinds;
};

const std::vector<RoadKinds>& roadKinds() {
  static const std::vector<RoadKinds> kRoads = {
      {"tour",
       {{"PQBroadCastSet", "kErrSystem"},
        {"PQTaskAccept", "kErrTaskLevelLimit"},
        {"PQAltarInfo", "kErrSystem"},
        {"PQFightExtAbleList", "kErrSystem"},
        {"PQActivityList", "kErrActivitySqlInvaild"},
        {"PQActivityInfoList", "kErrActivitySqlInvaild"},
        {"PQTempleInfo", "kErrSystem"},
        {"PQSingleArenaReplyCD", "kErrSingleArenaNoLoad"},
        {"PQSingleArenaInfo", "kErrSingleArenaNoLoad"},
        {"PQSingleArenaMyRank", "kErrSingleArenaNoLoad"},
        {"PQFriendList", "kErrSystem"},
        {"PQFriendLimitList", "kErrSystem"}}},
      {"opening",
       {{"PQBroadCastSet", "kErrSystem"},
        {"PQTaskAccept", "kErrTaskLevelLimit"},
        {"PQCopyOpen", "kErrCopyNotExist"},
        {"PQAltarInfo", "kErrSystem"},
        {"PQFightExtAbleList", "kErrSystem"},
        {"PQActivityList", "kErrActivitySqlInvaild"},
        {"PQActivityInfoList", "kErrActivitySqlInvaild"},
        {"PQVarSet", "kErrSystem"},
        {"PQFormationSet", "kErrSystem"},
        {"PQCopyRefurbish", "kErrCopyData"},
        {"PQTempleInfo", "kErrSystem"},
        {"PQCopyCommitEventFight", "kErrCopyEventOrder"}}},
      {"draw", {{"PQAltarInfo", "kErrSystem"}, {"PQAltarLottery", "kErrCoinLack"}}},
      {"bless", {{"PQTotemBless", "kErrCoinLack"}}},
      {"arena board",
       {{"PQRankListType", "kErrSystem"},
        {"PQRankIndex", "kErrSystem"},
        {"PQSingleArenaRank", "kErrSingleArenaNoLoad"},
        {"PQSingleArenaMyRank", "kErrSingleArenaNoLoad"}}},
      {"task hand-in", {{"PQTaskFinish", "kErrTaskCondUnfinished"}}},
      {"trial",
       {{"PQTrialUpdate", "kErrTrialDataNoExit"},
        {"PQFormationSet", "kErrSystem"},
        {"PQTrialEnter", "kErrTrialTryCount"},
        {"PQCommonFightClientEnd", "kErrFightFailure"}}},
      {"tomb fight",
       {{"PQTombInfo", "kErrTombNotOpen"},
        {"PQUserTombPanel", "kErrTombPlayerData"},
        {"PQFormationSet", "kErrSystem"},
        {"PQTombFight", "kErrTombPlayerData"},
        {"PQCommonFightClientEnd", "kErrFightFailure"}}},
      {"walk", {{"PQCopyRefurbish", "kErrCopyData"}, {"PQCopyCommitEvent", "kErrCopyEventOrder"}}},
      {"boss fight", {{"PQCopyBossFight", "kErrCopyBossNotExist"}}},
  };
  return kRoads;
}

// Cases known to fail today, by road, kind and fault: the fault they meet.
const std::map<std::string, std::string>& knownFaults() {
  // A case that meets a fault still being mended is listed here with the fault, and comes
  // back into the sweep once its mend is in; none is listed today.
  static const std::map<std::string, std::string> kKnown = {};
  return kKnown;
}

// The key no road's feature hears but for the requests refused with it anyway.
constexpr const char* kUnheardKey = "kErrSystem";

// The road's cases; with `parts`, the `part`th of that many slices of its kinds (a suite,
// so a process, each).
std::vector<SweepCase> casesOf(const std::string& road, std::size_t part = 0,
                               std::size_t parts = 1) {
  std::vector<SweepCase> out;
  for (const auto& r : roadKinds()) {
    if (r.road != road) continue;
    for (std::size_t i = 0; i < r.kinds.size(); ++i) {
      if (i % parts != part) continue;
      const auto& [kind, key] = r.kinds[i];
      // Refused with the feature's own key, refused with one it does not hear, and lost.
      std::vector<SweepCase> cases = {{road, kind, Fault::kRefuse, key, {}},
                                      {road, kind, Fault::kDrop, {}, {}}};
      if (key != kUnheardKey) cases.insert(cases.begin() + 1, {road, kind, Fault::kRefuse,
                                                               kUnheardKey, {}, true});
      for (SweepCase& c : cases) {
        const std::string id = road + " " + kind +
                               (c.fault == Fault::kDrop ? " lost"
                                : c.unheard             ? " refused unheard"
                                                        : " refused");
        if (auto it = knownFaults().find(id); it != knownFaults().end()) c.knownFault = it->second;
        out.push_back(std::move(c));
      }
    }
  }
  return out;
}

struct RefusalSweepTest : RefusalSweep, ::testing::WithParamInterface<SweepCase> {
  RefusalSweepTest() : RefusalSweep("refusal_sweep", accountsFor(GetParam().road)) {}

  // The walk's account has copy 1012 open and uncleared at its shop; every login serves it
  // anew, so each road's walk finds its fight again. Its fight costs stamina, as a campaign
  // fight does: a free one is met again half a second after its line-up is left, so only
  // a costed one leaves the player standing before it with the walk's own back to take.
  static std::function<std::filesystem::path(const std::filesystem::path&)> accountsFor(
      const std::string& road) {
    if (road != "walk") return {};
    return [](const std::filesystem::path& d) {
      const std::filesystem::path to = testing_support::fightWaitAccounts(d, 1);
      const auto file = to / "established-account.json";
      core::Value account =
          core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
      account["copy"]["reward"].asArray().at(2)["cate"] = core::Value(std::int64_t{6});
      core::FileUtils::writeFile(file, core::table2json(account));
      return to;
    };
  }
  // Roads that begin with a login of their own, not in the city.
  static bool fromALogin(const std::string& road) {
    return road == "tour" || road == "opening" || road == "walk";
  }

  Road road(const std::string& name) {
    if (name == "tour") return fromTheLogin(name, "established");
    if (name == "opening") return fromTheLogin(name, "new");
    if (name == "draw") {
      // The coin altar's single draw from the altar window, as its button draws.
      Road r{name,
              [this] {
                core::command().run("ui show", {core::Value("CardUI"),
                                                core::Value(std::int64_t{manager::SPECIAL})});
                within(5, [&] { return pops().getIsShow("CardUI") || taken(); });
                if (!taken()) game::cardData().norQ(1, 10000, 90000);
              },
              [] { return !game::cardData().qLock; }};
      r.quick = true;
      r.waiting = [] { return game::cardData().qLock; };
      // The draw's result screen, which a late time-out must not take away.
      r.kept = [this] { return pops().isOpen("CardGet") || pops().isOpen("SoldierGetUI"); };
      return r;
    }
    if (name == "bless") {
      // The totem window from the bottom bar, the first totem's bless button.
      return {
          name,
          [this] {
            tap(game::hud::mainUIMgr().getRoleBottom()->getButtonByName("btn_totem"));
            std::shared_ptr<game::TotemUI> w;
            within(5, [&] {
              w = std::dynamic_pointer_cast<game::TotemUI>(pops().getWindow(game::TotemUI::kName));
              return (w && pops().getIsShow(game::TotemUI::kName) && w->jTotem) || taken();
            });
            if (!w || taken()) return;
            w->changeTotem(server::findTotem(80101));
            tap(w->field("_upgrade.btn"));
          },
          [this] { return !client->services().get<game::TotemData>().lockBless; },
          90, {}, {},
          [this] { return client->services().get<game::TotemData>().lockBless; },
          /*quick=*/true};
    }
    if (name == "arena board") {
      // The leaderboards, the first slot shown, then the arena's slot (a fresh login's
      // boards: nothing cached).
      return {
          name,
          [this] {
            auto& rank = game::rankData();
            rank.clear();
            rank.index = 1;
            rank.type = game::RankType{7, {}};
            rank.time = 1;
            core::command().run("ui show",
                                {std::string(game::RankUI::kName), std::int64_t{manager::SPECIAL}});
            std::shared_ptr<game::RankUI> w;
            within(10, [&] {
              w = std::dynamic_pointer_cast<game::RankUI>(pops().getWindow(game::RankUI::kName));
              return (w && pops().getIsShow(game::RankUI::kName) && !game::rankData().waiting()) ||
                     taken();
            });
            if (w && !taken()) w->pressIndex(9);
          },
          [] {
            auto& rank = game::rankData();
            return !rank.waiting() && rank.index == 9 && !rank.getRankList().empty();
          },
          90, {}, {}, [] { return game::rankData().waiting(); }, /*quick=*/true};
    }
    if (name == "trial") {
      // The trials' window, trial 3's first difficulty, its line-up's fight button.
      return {
          name,
          [this] {
            fightAhead();
            core::command().run("ui show", {core::Value(game::TrialMainUI::kName),
                                            core::Value(std::int64_t{manager::SPECIAL})});
            std::shared_ptr<game::TrialMainUI> w;
            within(5, [&] {
              w = std::dynamic_pointer_cast<game::TrialMainUI>(
                  pops().getWindow(game::TrialMainUI::kName));
              return (w && pops().getIsShow(game::TrialMainUI::kName) && w->items.size() >= 3) ||
                     taken();
            });
            if (!w || taken()) return;
            w->items[2]->onButton();
            within(5, [&] {
              return (!w->cards.empty() && w->cards[0]->trial && w->cards[0]->enabled) || taken();
            });
            if (w->cards.empty() || taken()) return;
            within(1, [&] { return taken(); });  // the page slides in
            if (taken()) return;
            w->cards[0]->onEnter();
            tapTheLineUpsFight();
          },
          [this] { return foughtThrough(); }, 240};
    }
    if (name == "tomb fight") {
      // The tomb's window, the current stage's fight button, its line-up's fight button.
      return {name,
              [this] {
                fightAhead();
                core::command().run("ui show", {core::Value(game::TombMainUI::kName),
                                                core::Value(std::int64_t{manager::SPECIAL})});
                std::shared_ptr<game::TombMainCard> card;
                within(10, [&] {
                  auto w = std::dynamic_pointer_cast<game::TombMainUI>(
                      pops().getWindow(game::TombMainUI::kName));
                  if (!w || !pops().getIsShow(game::TombMainUI::kName)) return false;
                  for (const auto& c : w->list)
                    if (c && c->state == game::tombrules::CardState::kCurrent && c->tombTarget)
                      card = c;
                  return card != nullptr || taken();
                });
                if (!card || taken()) return;
                card->onFight();
                // The line-up opens once the target's model has loaded.
                within(10, [&] { return pops().isOpen(game::FormationWin::kName) || taken(); });
                tapTheLineUpsFight();
              },
              [this] { return foughtThrough(); }, 240};
    }
    if (name == "walk") {
      // Copy 1012 open at its shop, after a login onto the campaign map: into the copy, the
      // shop passes by itself, the search for the fight, its line-up, its fight button.
      Road r{name,
             [this] {
               fightAhead();
               walkFought_ = false;
               core::command().run("cmd enter copy", {});
               double searched = 0;  // the fight costs stamina: the player searches for it
               within(30, [&] {
                 searched += kFrame;
                 if (searched >= 1) {
                   searched = 0;
                   if (auto search = searchButton()) tap(search);
                 }
                 auto w = std::dynamic_pointer_cast<game::FormationWin>(
                     pops().getWindow(game::FormationWin::kName));
                 return (w && pops().getIsShow(game::FormationWin::kName) && shown("fight") &&
                         !pops().getIsPoping(game::FormationWin::kName) && w->btn_fight &&
                         w->btn_fight->isRunning() && w->conBtn && w->conBtn->isVisible() &&
                         !w->isUIMoving) ||
                        taken();
               });
               if (taken()) return;
               // The walk's line-up has the copy's fight value over its fight button: the
               // button's own command, as its tap runs it.
               core::command().run("formation fight");
               within(3, [&] {
                 // A short fight can play out while the line-up's close is awaited.
                 walkFought_ = walkFought_ || game::fight::fightDataMgr().fighting();
                 return !pops().getIsShow(game::FormationWin::kName) ||
                        manager::msgBox().inForce(manager::MsgBox::MSG_BOX) || taken();
               });
               if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX))
                 if (auto box = manager::msgBox().window(manager::MsgBox::MSG_BOX))
                   box->onButtonClick(true);
             },
             [this] {
               // The line-up stands on the fight scene, and a lost fight brings it back at
               // once: the end is a fight that loaded and is over, its result taken.
               foughtThrough();
               const bool fighting = game::fight::fightDataMgr().fighting();
               walkFought_ = walkFought_ || fighting;
               return walkFought_ && !fighting && !pops().isOpen("FightResultUI") &&
                      (shown("copy") || pops().isOpen(game::FormationWin::kName));
             },
             240};
      r.before = [this] {
        launch("established", false);
        EXPECT_TRUE(within(120, [&] {
          auto* copies = client->services().find<game::CopyData>();
          return copies && shown("copyUI") && copies->copy && copies->copy->copy_id == 1012 &&
                 waits().empty() && openWindows().empty();
        })) << where();
        within(3, [] { return false; });  // the login's late requests
        EXPECT_TRUE(quiet());
      };
      return r;
    }
    if (name == "boss fight") {
      // The campaign map from the city, copy 1011's boss dialog, its fight button, the boss's
      // line-up's fight button.
      return {name,
              [this] {
                fightAhead();
                core::command().run("NCopyUI show default", {});
                within(10, [&] { return shown("copyUI") || taken(); });
                if (taken()) return;
                run("BossInfoUI showWith", {1011, 1});
                std::shared_ptr<game::BossInfoUI> boss;
                within(5, [&] {
                  boss =
                      std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
                  return (boss && pops().getIsShow("BossInfoUI") &&
                          !pops().getIsPoping("BossInfoUI")) ||
                         taken();
                });
                if (!boss || taken() || !boss->fightFunc) return;
                boss->fightFunc();
                within(10, [&] {
                  return (pops().getIsShow(game::FormationWin::kName) && shown("fight")) || taken();
                });
                if (!taken()) tapTheLineUpsFight();
              },
              [this] { return foughtThrough(); }, 240};
    }
    if (name == "task hand-in") {
      // The task window, the first branch task that can be handed in, its button.
      return {
          name,
          [this] {
            handedIn_ = 0;
            core::command().run("ui show", {core::Value(game::TaskUI::kName),
                                            core::Value(std::int64_t{manager::SPECIAL})});
            std::shared_ptr<game::TaskUI> w;
            within(5, [&] {
              w = std::dynamic_pointer_cast<game::TaskUI>(pops().getWindow(game::TaskUI::kName));
              return (w && pops().getIsShow(game::TaskUI::kName) && !w->branchList.empty()) ||
                     taken();
            });
            if (!w || taken()) return;
            within(1, [&] { return taken(); });  // its views fill in
            if (taken()) return;
            for (std::size_t i = 0; i < w->branchList.size() && i < 3; ++i) {
              const std::uint32_t id = w->branchList[i].task_id;
              if (!game::taskData().checkTaskCanFinsh(id) || !w->branchView[i]) continue;
              handedIn_ = id;
              w->onBranchViewBtn(ui::fieldPath(*w->branchView[i], "btn"));
              return;
            }
          },
          [this] {
            auto& tasks = game::taskData();
            return handedIn_ != 0 && !tasks.hasTask(handedIn_) && !tasks.submitting(handedIn_);
          },
          90, {}, {}, [this] { return handedIn_ != 0 && game::taskData().submitting(handedIn_); },
          /*quick=*/true};
    }
    ADD_FAILURE() << "no road " << name;
    return {};
  }

  // A road from the login: the demo account's client started afresh on the same stand-ins
  // (which serve the account anew at each login), following the account's play script: the
  // established account's tour (a hero's detail, a boss's line-up, a friend's gifts) or the
  // new account's opening (the notice, the first fight with the tutorial's taps, the
  // campaign map left).
  void launch(const std::string& demoAccount, bool withScript = true) {
    app::GameOptions o = options(demoAccount, "w" + std::to_string(++logins_));
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    play.reset();
    client.reset();
    client = std::make_unique<app::Game>(o);
    client->start();
    if (!withScript) return;
    follow(core::FileUtils::readFile(std::string(GC_SOURCE_DIR "/demo/accounts/") + demoAccount +
                                     ".play.json")
               .value_or(""));
  }
  Road fromTheLogin(const std::string& name, const std::string& demoAccount) {
    return {name, [this, demoAccount] { launch(demoAccount); },
            [this] { return played() && inTheCity(); }, 240};
  }
  int logins_ = 0;
  std::uint32_t handedIn_ = 0;
  bool walkFought_ = false;
  // The walk's search button while it stands on the copy scene.
  static engine::NodePtr searchButton() {
    std::function<engine::NodePtr(const engine::NodePtr&)> find = [&](const engine::NodePtr& n) -> engine::NodePtr {
      if (!n) return nullptr;
      if (auto* hud = dynamic_cast<game::CopySceneUI*>(n.get()))
        return hud->btn_search && hud->btn_search->isVisible() && hud->btn_search->isRunning() ? hud->btn_search : nullptr;
      for (const auto& child : n->getChildren())
        if (auto found = find(child)) return found;
      return nullptr;
    };
    return find(engine::director().getRunningScene());
  }

  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // The kinds a road sends, as the sweep lists them.
  static std::vector<std::string> listed(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& r : roadKinds())
      if (r.road == name)
        for (const auto& k : r.kinds) out.push_back(k.first);
    return out;
  }
};

TEST_P(RefusalSweepTest, TheRoadGoesOnAfterTheFaultAndAgain) {
  const SweepCase& c = GetParam();
  if (!c.knownFault.empty()) GTEST_SKIP() << c.knownFault;
  if (fromALogin(c.road)) {
    fault(road(c.road), c.kind, c.fault, c.key);
    return;
  }
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(within(10, [&] { return inTheCity(); })) << where();
  within(3, [] { return false; });  // the login's late requests
  ASSERT_TRUE(quiet());
  const Road r = road(c.road);
  fault(r, c.kind, c.fault, c.key);
}

// What each road sends with nothing in its way is what the sweep lists for it.
struct RefusalSweepRoadTest : RefusalSweepTest {};

std::vector<SweepCase> roadCases() {
  std::vector<SweepCase> out;
  for (const auto& r : roadKinds()) {
    SweepCase c{r.road, "", Fault::kRefuse, "", {}};
    if (auto it = knownFaults().find(r.road); it != knownFaults().end()) c.knownFault = it->second;
    out.push_back(std::move(c));
  }
  return out;
}

TEST_P(RefusalSweepRoadTest, SendsWhatTheSweepLists) {
  const SweepCase& c = GetParam();
  if (!c.knownFault.empty()) GTEST_SKIP() << c.knownFault;
  if (!fromALogin(c.road)) {
    ASSERT_TRUE(intoTheCity());
    ASSERT_TRUE(within(10, [&] { return inTheCity(); })) << where();
    within(3, [] { return false; });  // the login's late requests
    ASSERT_TRUE(quiet());
  }
  EXPECT_EQ(sorted(clean(road(c.road))), sorted(listed(c.road)));
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusalSweepRoadTest, ::testing::ValuesIn(roadCases()),
                         [](const ::testing::TestParamInfo<SweepCase>& road) {
                           std::string name = road.param.road;
                           std::erase_if(name, [](char ch) {
                             return !std::isalnum(static_cast<unsigned char>(ch));
                           });
                           return name;
                         });

// A suite is a process: the roads from the login, each case two logins, in slices.
INSTANTIATE_TEST_SUITE_P(Tour1, RefusalSweepTest, ::testing::ValuesIn(casesOf("tour", 0, 5)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Tour2, RefusalSweepTest, ::testing::ValuesIn(casesOf("tour", 1, 5)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Tour3, RefusalSweepTest, ::testing::ValuesIn(casesOf("tour", 2, 5)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Tour4, RefusalSweepTest, ::testing::ValuesIn(casesOf("tour", 3, 5)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Tour5, RefusalSweepTest, ::testing::ValuesIn(casesOf("tour", 4, 5)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening1, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 0, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening2, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 1, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening3, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 2, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening4, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 3, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening5, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 4, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Opening6, RefusalSweepTest, ::testing::ValuesIn(casesOf("opening", 5, 6)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Draw, RefusalSweepTest, ::testing::ValuesIn(casesOf("draw")), caseName);
INSTANTIATE_TEST_SUITE_P(Bless, RefusalSweepTest, ::testing::ValuesIn(casesOf("bless")), caseName);
INSTANTIATE_TEST_SUITE_P(TaskHandIn, RefusalSweepTest, ::testing::ValuesIn(casesOf("task hand-in")),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Trial, RefusalSweepTest, ::testing::ValuesIn(casesOf("trial")), caseName);
INSTANTIATE_TEST_SUITE_P(TombFight, RefusalSweepTest, ::testing::ValuesIn(casesOf("tomb fight")),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Walk1, RefusalSweepTest, ::testing::ValuesIn(casesOf("walk", 0, 2)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Walk2, RefusalSweepTest, ::testing::ValuesIn(casesOf("walk", 1, 2)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(BossFight, RefusalSweepTest, ::testing::ValuesIn(casesOf("boss fight")),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ArenaBoard1, RefusalSweepTest,
                         ::testing::ValuesIn(casesOf("arena board", 0, 2)), caseName);
INSTANTIATE_TEST_SUITE_P(ArenaBoard2, RefusalSweepTest,
                         ::testing::ValuesIn(casesOf("arena board", 1, 2)), caseName);

}  // namespace
