// The new account's whole opening against the stand-ins: the notice tapped, the opening
// steps sent, copy 1011 opened and refreshed with its fight, the fight started without the
// line-up screen, tutorial 2's totem step tapped through the touch layer, the won fight
// committed and accepted, then the campaign map and, leaving it, the main city. And the
// opening's preload, while the notice stands: the show fight's models in the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/ModelMgr.h"
#include "game/guide/GuideRun.h"
#include "game/opening/OpeningMgr.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/ports/UnitModels.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace {

using game::guide::GuideRun;

struct FirstFightOverTheWireTest : testing_support::DemoWorld {
  FirstFightOverTheWireTest() : DemoWorld("first_fight_e2e") {}

  std::vector<std::string> login;

  void launch(const std::string& demoAccount) {
    app::GameOptions o = options(demoAccount);
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
      if (channel == "login") login.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    client->services().get<core::LogMgr>().open("login");
    heard = core::EventMgr::handler([this](const core::Value& v, const core::EventName& e) {
      events.push_back(e.text() + " " + (v.isString() ? v.stringOr("") : std::to_string(v.intOr(-1))));
    });
    for (const char* e : {"SceneShows", "FightInduct", "FightBegin"}) client->services().get<core::EventMgr>().addListener(e, heard);
  }
  std::vector<std::string> events;
  core::EventMgr::Handler heard;
  manager::SceneMgr& scenes() { return client->services().get<manager::SceneMgr>(); }
  std::string scene() { return scenes().getSceneName().value_or(""); }
  bool shown(const std::string& name) {
    return scene() == name && scenes().getCurrentScene() && scenes().getCurrentScene()->getParent();
  }
  void touch(engine::Vec2 at) {
    engine::Touch t(1, at);
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
  }
  std::string tail(const std::vector<std::string>& lines, std::size_t n = 25) {
    std::string out;
    for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }
  static bool has(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(FirstFightOverTheWireTest, TheNewAccountFightsItsFirstFightAndReachesTheCity) {
  launch("new");
  ASSERT_TRUE(until([&] {
    auto* data = client->services().find<game::GameData>();
    return data && data->loaded();
  }, std::chrono::seconds(60)));
  ASSERT_EQ(client->services().get<game::GameData>().id, 5151u);
  // Every tutorial but the first fight's is done, so none takes the road over later.
  for (std::int64_t id = 1; id <= 57; ++id)
    if (id != 2) run("induct logset", {id, 1});

  // The notice screen, tapped once it is there.
  auto& opening = client->services().get<game::OpeningMgr>();
  ASSERT_TRUE(until([&] { return opening.noticeButton() != nullptr; }));
  const auto& button = opening.noticeButton();
  touch(button->convertToWorldSpace(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));

  // The first fight starts by itself, without the line-up screen.
  ASSERT_TRUE(until([&] { return scene() == "fight"; }, std::chrono::seconds(30)))
      << "scene " << scene() << "\nlogin " << ::testing::PrintToString(login) << "\nerrors "
      << ::testing::PrintToString(errors) << "\nserver " << tail(gameLog) << "\nevents " << tail(events);
  EXPECT_FALSE(client->services().get<manager::PopMgr>().getIsShow("FormationWin"));

  // At its marker the fight pauses for the tutorial's story (10001), tapped on.
  auto& pops = client->services().get<manager::PopMgr>();
  ASSERT_TRUE(until([&] { return pops.getIsShow("GutUI"); }, std::chrono::seconds(60)))
      << "events " << tail(events);
  EXPECT_TRUE(has(events, "FightInduct 1"));
  const engine::Size screen = engine::director().getVisibleSize();
  touch(engine::Vec2(screen.width / 2, screen.height / 2));

  // Then tutorial 2 points at the totem button.
  auto& g = client->services().get<GuideRun>();
  ASSERT_TRUE(until([&] { return g.mgr.inductId() == 2 && g.forced.clickable() && g.forced.targetPoint(); },
                    std::chrono::seconds(60)))
      << "tutorial " << g.mgr.inductId() << "\nevents " << tail(events) << "\nserver " << tail(gameLog, 8)
      << "\nerrors " << ::testing::PrintToString(errors);
  engine::Vec2 at = *g.forced.targetPoint();
  if (auto current = scenes().getCurrentScene()) at = current->convertToWorldSpace(at);
  touch(at);
  EXPECT_TRUE(until([&] { return g.mgr.inductId() != 2; })) << "the totem step did not take the tap";

  // The won fight is committed, checked by the stand-in's replay and accepted; the result
  // closes by itself and the campaign map shows.
  // Each time the totem fills again the marker comes back: story and tutorial again.
  double quiet = 0;
  ASSERT_TRUE(until([&] {
    quiet += 1.0 / 60;
    if (quiet > 0.5 && pops.getIsShow("GutUI")) {
      touch(engine::Vec2(screen.width / 2, screen.height / 2));
      quiet = 0;
    } else if (quiet > 0.5 && g.mgr.inductId() == 2 && g.forced.clickable() && g.forced.targetPoint()) {
      engine::Vec2 p = *g.forced.targetPoint();
      if (auto current = scenes().getCurrentScene()) p = current->convertToWorldSpace(p);
      touch(p);
      quiet = 0;
    }
    return shown("copyUI");
  }, std::chrono::seconds(120)))
      << "scene " << scene() << " result " << pops.getIsShow("FightResultUI") << " story " << pops.getIsShow("GutUI")
      << " tutorial " << g.mgr.inductId() << "\nevents " << tail(events) << "\nserver " << tail(gameLog, 6);
  EXPECT_TRUE(answered("PQCopyCommitEventFight posi 1 index 1 fight 1: PRCopyCommitEventFight result 0"))
      << ::testing::PrintToString(gameLog);
  EXPECT_EQ(game.user().copy.posi, 2);  // the box and the encounter passed

  // The new player's map has no back button before copy 1021: its leave step is the one
  // the button would run.
  run("scene leave", {});
  EXPECT_TRUE(until([&] { return shown("main"); })) << "scene " << scene();

  std::vector<std::string> steps;
  for (const auto& l : gameLog)
    if (l.find("PQVarSet user_step") != std::string::npos) steps.push_back(l.substr(l.find("user_step")));
  EXPECT_EQ(steps, (std::vector<std::string>{"user_step = 2: PRVarSet", "user_step = 3: PRVarSet",
                                             "user_step = 4: PRVarSet"}));
  EXPECT_TRUE(has(gameLog, "PQCopyOpen: PRCopyOpen copy 1011"));
  EXPECT_TRUE(has(gameLog, "PQCopyRefurbish: PRCopyRefurbish copy 1011 with 1 fight(s) issued"));
  EXPECT_TRUE(has(login, "新手第一次进入主场景"));
  EXPECT_FALSE(has(login, "showing the campaign map")) << ::testing::PrintToString(login);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The opening's preload, once the notice has faded in, borrows and gives back a view of every
// unit of the show fight the design globals name, beside the line-up's: they wait in the
// pool, unused, before any fight has started.
TEST_F(FirstFightOverTheWireTest, TheOpeningsPreloadPutsTheShowFightsModelsInThePool) {
  launch("new");
  ASSERT_TRUE(until(
      [&] {
        auto* opening = client->services().find<game::OpeningMgr>();
        return opening && opening->noticeButton() != nullptr;
      },
      std::chrono::seconds(60)))
      << "errors " << ::testing::PrintToString(errors);
  auto& opening = client->services().get<game::OpeningMgr>();
  ASSERT_TRUE(until([&] { return opening.waiting() != game::OpeningMgr::Wait::Preload; }))
      << "the preload never ended";
  ASSERT_FALSE(client->services().get<game::fight::FightDataMgr>().fighting());

  const auto show = game::fight::FightDataMgr::createFirstShowData();
  ASSERT_TRUE(show) << "the demo's globals name the show fight's two monsters";
  std::set<std::string> showStyles, lineUpStyles;
  for (const auto& player : show->fight_info_list)
    for (const auto& unit : player.soldier_list)
      if (auto name = manager::ports::unitModels().animationName(unit.attr, unit.soldier_id);
          name && !name->empty())
        showStyles.insert(*name);
  for (const auto& unit : game::fight::lineUps().entries(game::fight::LineUps::kCommon))
    if (auto name = manager::ports::unitModels().animationName(unit.attr, unit.id);
        name && !name->empty())
      lineUpStyles.insert(*name);
  ASSERT_FALSE(showStyles.empty());
  EXPECT_FALSE(
      std::includes(lineUpStyles.begin(), lineUpStyles.end(), showStyles.begin(), showStyles.end()))
      << "the show has models the line-up's preload does not load";

  auto& pool = client->services().get<game::fight::view::ModelMgr>().styleList;
  for (const auto& style : showStyles) {
    SCOPED_TRACE(style);
    auto it = pool.find(style);
    ASSERT_TRUE(it != pool.end() && !it->second.empty())
        << "no view of the show's model in the pool";
    for (const auto& view : it->second) EXPECT_FALSE(view->use) << "a preloaded view is given back";
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
