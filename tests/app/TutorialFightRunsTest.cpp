// Tutorials that run inside a fight and in the line-up window of the fight scene, in the
// headless client logged in to the stand-in game server, each led from its start to its
// end by taps through the engine's touch dispatch only:
// - the walk fight of copy 1021, entered through its line-up window and the player's tap
//   on the fight button: the timeline's markers start the totem power tutorial (pause, the
//   power bar, the totem button, continue) and, for each totem as it charges, the totem
//   skill tutorial, whose tap really casts that totem's skill; the fight runs to its end;
// - the line-up window against a monster in the fight scene: the totem line-up tutorial
//   puts totem 80201 into the common line-up and is recorded; the fight button then sends
//   the line-up to the server.
// The player is the established demo player with small differences kept in a scratch copy
// of the demo accounts (the tutorials of the run not yet done, its line-up, a cleared copy).
// The walk record is handed to the client's campaign model directly: the stand-in has no
// copy refresh to build it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TutorialWorld.h"
#include "FightAnswers.h"
#include "GameStandIn.h"
#include "StandInTables.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/formation/FormationData.h"
#include "game/formation/view/FormationWin.h"
#include "game/guide/GuideRun.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "server/battle/FightTypes.h"
#include "support/ScratchDir.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
using game::guide::GuideRun;

constexpr std::uint32_t kTotemGuid = 2;  // totem 80201 of the established player

// The established player's record as a run needs it: the tutorials named not yet done,
// copies added to the cleared ones, the common line-up.
struct PlayerEdit {
  std::vector<std::string> undone;
  std::vector<std::int64_t> cleared;
  std::vector<trans::SUserFormation> lineUp;
};

// The demo accounts with that change, in the scratch folder; the stand-in reads the design
// tables beside its data folder (../../res).
std::filesystem::path accountsFor(const std::filesystem::path& dir, const PlayerEdit& edit) {
  const auto to = dir / "demo" / "accounts";
  std::filesystem::create_directories(to);
  std::filesystem::create_directory_symlink(GC_SOURCE_DIR "/res", dir / "res");
  for (const auto& e : std::filesystem::directory_iterator(GC_SOURCE_DIR "/demo/accounts"))
    std::filesystem::copy_file(e.path(), to / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
  const auto file = to / "established-account.json";
  core::Value user = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  core::Value vars = core::Value::object();
  for (const auto& [key, value] : user.get("var_map").asObject())
    if (std::find(edit.undone.begin(), edit.undone.end(), key) == edit.undone.end()) vars[key] = value;
  user["var_map"] = vars;
  core::Value log = user.get("copy_log_map");
  for (auto id : edit.cleared)
    log[std::to_string(id)] = core::Value::object({{"copy_id", id}, {"time", std::int64_t{1700004000}}});
  user["copy_log_map"] = log;
  core::Value list = core::Value::array();
  for (const auto& e : edit.lineUp) list.push(trans::recordToValue(e));
  core::Value formations = core::Value::object();
  formations[std::to_string(c::kFormationTypeCommon)] = list;
  user["formation_map"] = formations;
  core::FileUtils::writeFile(file, core::table2json(user));
  return to;
}

// Heroes 1 to 4 of the established player in their stations, and the totems of `totems`.
std::vector<trans::SUserFormation> lineUpWith(std::vector<std::uint32_t> totems) {
  std::vector<trans::SUserFormation> out = {
      {1, c::kAttrSoldier, c::kFormationTypeCommon, 4}, {2, c::kAttrSoldier, c::kFormationTypeCommon, 1},
      {3, c::kAttrSoldier, c::kFormationTypeCommon, 7}, {4, c::kAttrSoldier, c::kFormationTypeCommon, 3}};
  const std::uint32_t slots[] = {0, 6};
  for (std::size_t i = 0; i < totems.size() && i < 2; ++i)
    out.push_back({totems[i], c::kAttrTotem, c::kFormationTypeCommon, slots[i]});
  return out;
}

struct TutorialFightRuns : testing_support::TutorialWorld {
  explicit TutorialFightRuns(const PlayerEdit& edit)
      : TutorialWorld("tutorial_fight_runs", [&edit](const std::filesystem::path& d) { return accountsFor(d, edit); }) {}

  game::fight::FightDataMgr& fight() { return client->services().get<game::fight::FightDataMgr>(); }

  // The line-up window's fight button, settled, tapped by a finger at its centre.
  bool tapFightButton() {
    auto w = std::dynamic_pointer_cast<game::FormationWin>(pops().getWindow(game::FormationWin::kName));
    if (!w) {
      ADD_FAILURE() << "no line-up window";
      return false;
    }
    if (!until([&] { return !w->isUIMoving && w->btn_fight && w->btn_fight->getParent() && w->btn_fight->getParent()->isVisible(); })) {
      ADD_FAILURE() << "the fight button never showed";
      return false;
    }
    const auto size = w->btn_fight->getContentSize();
    const auto at = w->btn_fight->convertToWorldSpace({size.width / 2, size.height / 2});
    touchWorld(at);
    if (until([&] { return !pops().getIsShow(game::FormationWin::kName); })) return true;
    ADD_FAILURE() << "the tap at " << at.x << "," << at.y << " left the line-up window open (window at "
                  << w->getPositionX() << "," << w->getPositionY() << ", panel shown " << w->isUIShow << ", box "
                  << pops().getIsShow("MsgBoxUI") << ")";
    return false;
  }

  // The fight guids of the player's totems in the running fight.
  std::set<std::uint32_t> totemFightGuids() {
    std::set<std::uint32_t> out;
    for (const auto& side : fight().fight_info_list) {
      if (side.camp != c::kFightLeft) continue;
      for (const auto& s : side.soldier_list)
        if (s.attr == c::kAttrTotem) out.insert(s.guid);
    }
    return out;
  }

  // The walk of copy 1021 as the server gives it, standing before its fight meet (the
  // wolves, fight key 2): the fights built from the player's common line-up as the server
  // holds it.
  trans::SUserCopy walkOf1021() {
    const auto lineUp = standin::attackLineUp(game.user(), c::kFormationTypeCommon);
    trans::SUserCopy walk;
    walk.copy_id = 1021;
    walk.posi = 1;
    walk.chunk = {{3, 1102, 0}, {c::kCopyEventTypeFightMeet, 1001, 2}, {2, 1101, 0}, {c::kCopyEventTypeFight, 102001, 1}};
    walk.reward.resize(walk.chunk.size());
    walk.coins.resize(walk.chunk.size());
    standin::StandInTables tables(GC_SOURCE_DIR "/res", [](const std::string&) {});
    std::uint32_t fightId = 900;
    for (const auto& [key, monster] : {std::pair{2u, 1001.0}, std::pair{1u, 102001.0}}) {
      standin::StandInTables::Use host(tables);
      standin::FightBuilder b(c::kFightTypeCopy);
      EXPECT_TRUE(b.add(b.roleSide(game.user(), game.admittedRole(), lineUp, c::kFightLeft)));
      EXPECT_TRUE(b.add(b.monsterSides(monster, c::kFightRight)));
      trans::SFight f;
      f.fight_id = ++fightId;
      f.fight_type = c::kFightTypeCopy;
      f.def_id = static_cast<std::uint32_t>(monster);
      f.fight_info_list = b.record.fight_info_list;
      walk.fight[key] = f;
      walk.seed[key] = trans::SInteger{20261229u + key};
    }
    return walk;
  }

};

// The player has not yet seen the fight's totem tutorials; both totems stand in its line-up.
struct TotemFightTutorials : TutorialFightRuns {
  TotemFightTutorials() : TutorialFightRuns({{"induct_4", "induct_5"}, {}, lineUpWith({1, kTotemGuid})}) {}
};

// The player has cleared copy 2051 and not yet put totem 80201 into its line-up.
struct TotemLineUpTutorial : TutorialFightRuns {
  TotemLineUpTutorial() : TutorialFightRuns({{"induct_29"}, {2051}, lineUpWith({1})}) {}
};

// The timeline of copy 1021's walk fight raises the totem power marker at once and the
// totem skill marker when the totem is charged; both tutorials are led through by taps,
// the second casts the totem's skill, and the fight goes on to its end.
TEST_F(TotemFightTutorials, TheTotemTutorialsOfCopy1021sFightRunByTapsAndCastTheTotem) {
  ASSERT_TRUE(intoTheCity());
  const auto walk = walkOf1021();
  game::gameData().user.copy = walk;
  game::copyData().setWalkCopy(walk);
  // The campaign's own road: the line-up against the wolves in the fight scene, and the
  // player's finger on its fight button.
  game::copyMgr().showCopyFormation(false);
  ASSERT_TRUE(until([&] { return scene() == "fight" && pops().getIsShow(game::FormationWin::kName); }));
  ASSERT_TRUE(tapFightButton());
  ASSERT_TRUE(until([&] { return fight().fighting(); })) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(fight().fight_induct, 1021u);
  auto& g = guide();

  // The power bar, then the totem button; the fight waits meanwhile.
  ASSERT_TRUE(tap(4, 1));
  EXPECT_TRUE(fight().pause) << "the tutorial's first step pauses the fight";
  ASSERT_TRUE(tap(4, 2));
  ASSERT_TRUE(until([&] { return !g.mgr.checkRun(); }));
  EXPECT_FALSE(fight().pause) << "the end of the tutorial continues the fight";

  // Each totem as it charges: the totem skill tutorial, whose tap casts that totem's skill
  // and nothing else does (the player fights by hand); the fight goes on to its end.
  const auto totems = totemFightGuids();
  ASSERT_EQ(totems.size(), 2u);
  auto totemOrders = [&] {
    std::size_t n = 0;
    if (fight().theFight)
      for (const auto& o : fight().theFight->getOrderList()) n += totems.count(o.guid);
    return n;
  };
  int taps = 0;
  const bool ended = until(
      [&] {
        if (g.mgr.inductId() == 5 && g.forced.clickable() && g.forced.targetPoint()) {
          EXPECT_EQ(totemOrders(), static_cast<std::size_t>(taps)) << "a totem fired before its tap";
          if (!tap(5, 1)) return true;
          ++taps;
        }
        return fight().station == game::fight::FightDataMgr::FIGHT_WAIT_QUIT || !fight().fighting();
      },
      std::chrono::seconds(120));
  ASSERT_TRUE(ended) << "the fight did not end (paused " << fight().pause << ", tutorial " << g.mgr.inductId() << ")";
  EXPECT_GE(taps, 1) << "no totem charged in the fight";
  EXPECT_EQ(totemOrders(), static_cast<std::size_t>(taps)) << "each tap casts its totem's skill once";
  EXPECT_EQ(game::gameData().user.var_map.count("induct_4"), 0u) << "the fight tutorials are not recorded";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The pre-battle line-up against the wolves opens in the fight scene; the totem line-up
// tutorial starts on that scene, leads through the side panel to totem 80201 and records
// itself at the totem; the player's own tap on the fight button then sends the line-up.
TEST_F(TotemLineUpTutorial, TheTotemLineUpTutorialPutsTheTotemInTheLineUpAndTheFightButtonSendsIt) {
  ASSERT_TRUE(intoTheCity());
  auto& data = client->services().get<game::FormationData>();
  auto totemIn = [](const std::vector<trans::SUserFormation>& list) {
    return std::any_of(list.begin(), list.end(),
                       [](const auto& e) { return e.attr == c::kAttrTotem && e.guid == kTotemGuid; });
  };
  ASSERT_FALSE(totemIn(data.getTypeData(c::kFormationTypeCommon)));
  bool fought = false;
  core::command().run("formation show monster",
                      {core::Value(std::int64_t{1001}), core::Value::opaque(std::function<void()>([&] { fought = true; })),
                       core::Value(), core::Value(std::int64_t{2061}), core::Value(false)});
  ASSERT_TRUE(until([&] { return scene() == "fight" && pops().getIsShow(game::FormationWin::kName); }));

  ASSERT_TRUE(tap(29, 1));  // the totem tab of the side panel
  ASSERT_TRUE(tap(29, 2));  // totem 80201 in the panel: into the line-up, recorded
  EXPECT_TRUE(totemIn(data.getTypeData(c::kFormationTypeCommon)));
  EXPECT_TRUE(answered("PQVarSet induct_29 = 2"));
  ASSERT_TRUE(tap(29, 3));  // the panel's close button
  ASSERT_TRUE(until([&] { return !guide().mgr.checkRun(); }));
  EXPECT_EQ(game::gameData().user.var_map["induct_29"].value, 2u) << "recorded at its isEnd step";
  EXPECT_EQ(game.vars().count("induct_29") ? game.vars().at("induct_29") : 0u, 2u) << "the server holds the record";

  // The player's own tap on the fight button: the line-up goes to the server.
  ASSERT_TRUE(tapFightButton());
  ASSERT_TRUE(answered("PQFormationSet " + std::to_string(c::kFormationTypeCommon)));
  const auto& kept = game.user().formation_map;
  ASSERT_TRUE(kept.count(c::kFormationTypeCommon));
  EXPECT_TRUE(totemIn(kept.at(c::kFormationTypeCommon))) << "the server holds the totem in the common line-up";
  EXPECT_TRUE(until([&] { return fought; })) << "the fight button hands over to the fight";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
