// The unlock presenter over the city: which rows an event presents and in what order,
// when the popup may show, how each presentation ends, and the buildings' page wait.
#include <gtest/gtest.h>

#include "../city/CityFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "game/InductNames.h"
#include "game/player/OpenFuncData.h"
#include "game/unlock/OpenFuncMgr.h"
#include "game/unlock/UnlockNames.h"
#include "game/unlock/view/OpenFuncUI.h"
#include "manager/BackButton.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"

namespace {

namespace ET = core::EventType;
using game::unlock::OpenFuncMgr;
using game::unlock::OpenFuncUI;

struct UnlockPresenterTest : city_test::CityFixture {
  UnlockPresenterTest() {
    // The city's buildings with their pages, then the presenter's own rows in front.
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-city", true);
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-unlock", true);
    // The player feature, registered first, may have made default ones.
    t.root.provide<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
    t.root.emplace<engine::armature::ArmatureDataManager>();
    // Popups need the scene's window layer.
    t.root.provide<manager::ports::SceneWindows>(std::make_unique<manager::PopMgrSceneWindows>());
    game::registerFeature(t.root, "unlock");
    mgr = &game::unlock::openFuncMgr();
    pop = &t.root.get<manager::PopMgr>();
    onOpen_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
      if (const auto* row = d.opaqueAs<server::OpenPtr>()) announced.push_back(static_cast<int>((*row)->id));
    });
    core::eventMgr().addListener(ET::OpenFunc, onOpen_);
    core::command().bind("unlock test probe", [this](const core::Command::Args&) {
      ++probed;
      return core::Value();
    });
    loginAt(9);
  }
  ~UnlockPresenterTest() override { core::eventMgr().removeListener(ET::OpenFunc, onOpen_); }

  std::shared_ptr<OpenFuncUI> popup() const {
    return std::dynamic_pointer_cast<OpenFuncUI>(pop->getWindow(OpenFuncMgr::kPopName));
  }
  bool popupShown() const { return pop->getIsShow(OpenFuncMgr::kPopName) || pop->getIsPoping(OpenFuncMgr::kPopName); }
  // The id the popup presents, 0 when none is up.
  int shownId() const {
    auto w = popup();
    return w && popupShown() && w->held ? static_cast<int>(w->held->id) : 0;
  }
  // Taps the popup's button and lets the flight and the re-check run.
  void tapAndWait() {
    ASSERT_TRUE(popup());
    popup()->onOpenClick();
    seconds(1.5);
  }
  void levelUp(int from, int to) {
    core::eventMgr().dispatch(ET::TeamLevelUp, core::Value::object({{"old_level", core::Value(std::int64_t{from})},
                                                                    {"new_level", core::Value(std::int64_t{to})}}));
  }

  OpenFuncMgr* mgr = nullptr;
  manager::PopMgr* pop = nullptr;
  std::vector<int> announced;
  int probed = 0;

 private:
  core::EventMgr::Handler onOpen_;
};

TEST_F(UnlockPresenterTest, LevelUpPresentsEachLevelsRowsNewestWaitingFirst) {
  enterMain();
  levelUp(9, 12);
  // The silent row of level 11 is announced at once; the first shown row pops at once.
  EXPECT_EQ(announced, std::vector<int>{202});
  frames(2);
  const int first = shownId();
  EXPECT_NE(first, 0);
  EXPECT_TRUE(mgr->isOpening);
  tapAndWait();
  const int second = shownId();
  EXPECT_NE(second, 0);
  EXPECT_NE(second, first);
  tapAndWait();
  EXPECT_EQ(shownId(), 0);
  EXPECT_FALSE(mgr->isOpening);
  // Row 201 has a final command, row 203 none: both end and announce themselves.
  std::vector<int> sorted(announced.begin() + 1, announced.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{201, 203}));
  EXPECT_EQ(errors(), 0u);
}

// A level-up to the largest level the wire carries walks only the levels the Level table
// holds: it ends at once with the same rows as a level-up to the table's end.
TEST_F(UnlockPresenterTest, AHugeLevelUpStopsAtTheLevelTablesEnd) {
  enterMain();
  core::eventMgr().dispatch(
      ET::TeamLevelUp, core::Value::object({{"old_level", core::Value(std::int64_t{9})},
                                            {"new_level", core::Value(std::int64_t{4294967295})}}));
  EXPECT_EQ(announced, std::vector<int>{202});
  frames(2);
  EXPECT_NE(shownId(), 0);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(UnlockPresenterTest, AnnouncementsWaitOutsideTheCityAndShowNewestFirstBackThere) {
  levelUp(9, 10);
  core::eventMgr().dispatch(ET::TaskAdd, core::Value(std::int64_t{5001}));
  frames(6);
  EXPECT_FALSE(popupShown());
  EXPECT_TRUE(game::openFuncData().hasUIData());
  enterMain();
  seconds(0.3);
  EXPECT_EQ(shownId(), 204);
  tapAndWait();
  EXPECT_EQ(shownId(), 201);
}

TEST_F(UnlockPresenterTest, TheGateStaysShutWhileClosingAllWindows) {
  enterMain();
  pop->setRemoveOnce(true);
  levelUp(9, 10);
  frames(3);
  EXPECT_FALSE(popupShown());
  pop->setRemoveOnce(false);
  mgr->checkPriorityShow();
  frames(2);
  EXPECT_EQ(shownId(), 201);
}

TEST_F(UnlockPresenterTest, EveryFinalCommandEndFreesThePresenter) {
  struct Case {
    const char* what;
    std::string_view event;
    std::int64_t term;
    int probes;
    std::size_t errorLines;
  };
  const Case cases[] = {
      {"an allowed command runs", ET::CopyClearance, 3001, 0, 0},
      {"a bound command off the list is skipped", ET::TaskAdd, 5001, 0, 1},
      {"an unbound line runs nothing", ET::TaskFinsh, 5001, 0, 1},
  };
  enterMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.printed.clear();
    announced.clear();
    core::eventMgr().dispatch(core::EventName(c.event), core::Value(c.term));
    frames(2);
    ASSERT_NE(shownId(), 0);
    tapAndWait();
    EXPECT_EQ(probed, c.probes);
    EXPECT_EQ(errors(), c.errorLines);
    EXPECT_FALSE(mgr->isOpening);
    EXPECT_EQ(announced.size(), 1u);
  }
  EXPECT_TRUE(game::unlock::allowedFinalCommand("unlock test probe").empty());
  EXPECT_EQ(game::unlock::allowedFinalCommand("bubble show"), "bubble show");
}

TEST_F(UnlockPresenterTest, TheTaskListPresentationFreesThePresenterWhenItsWindowCloses) {
  enterMain();
  mgr->showFuncOpen(9, [] {
    core::command().run("ui show", {core::Value(OpenFuncMgr::kTaskIconName), core::Value(std::int64_t{1}), core::Value(true)});
  });
  frames(2);
  ASSERT_EQ(shownId(), 9);
  levelUp(9, 10);  // waits behind it
  popup()->onOpenClick();
  frames(2);
  EXPECT_TRUE(pop->getIsShow(OpenFuncMgr::kTaskIconName) || pop->getIsPoping(OpenFuncMgr::kTaskIconName));
  EXPECT_TRUE(mgr->isOpening);
  seconds(3);
  EXPECT_FALSE(pop->getIsShow(OpenFuncMgr::kTaskIconName));
  seconds(0.3);
  EXPECT_EQ(shownId(), 201);
}

// The tutorial's task-list presentation: its window leaves no entry on the back button, so
// the back key does not cut the icon's flight short; the flight closes it.
TEST_F(UnlockPresenterTest, TheTutorialsTaskListFlightIgnoresTheBackKey) {
  enterMain();
  ASSERT_TRUE(game::guide::inductNames().entries.call("runner", "", "openTask", {}));
  frames(2);
  ASSERT_EQ(shownId(), 9);
  popup()->onOpenClick();
  frames(2);
  auto shown = [&] { return pop->getIsShow(OpenFuncMgr::kTaskIconName) || pop->getIsPoping(OpenFuncMgr::kTaskIconName); };
  ASSERT_TRUE(shown());
  seconds(0.5);  // the window has settled; its icon has not flown yet
  ASSERT_TRUE(shown());
  auto& back = t.root.get<manager::BackButton>();
  EXPECT_EQ(back.getCurrState(), manager::BackButton::STATE_NONE);
  back.clickHandler();
  frames(2);
  EXPECT_TRUE(shown()) << "the back key cut the flight short";
  seconds(3);
  EXPECT_FALSE(shown());
}

trans::PRBuildingSet added(std::uint32_t type) {
  trans::PRBuildingSet r;
  r.set_type = trans::consts::kObjectAdd;
  r.building.building_type = type;
  return r;
}

TEST_F(UnlockPresenterTest, NewBuildingsWaitForTheirPageAndEmptyAtLogout) {
  enterMain();
  ASSERT_EQ(circle()->getPageIndex(), 1);
  // The auction house stands on page 8; the campaign entry is not presented at all.
  mgr->onBuildingAdd(added(17));
  mgr->onBuildingAdd(added(19));
  frames(2);
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(mgr->pendingBuildings.count(8), 1u);
  core::eventMgr().dispatch(ET::ScenePage, core::Value(std::int64_t{8}));
  frames(2);
  EXPECT_EQ(shownId(), 19);
  EXPECT_TRUE(mgr->pendingBuildings.empty());
  tapAndWait();
  seconds(1);
  EXPECT_FALSE(mgr->isOpening);

  mgr->onBuildingAdd(added(22));
  core::eventMgr().dispatch(ET::UserLogout);
  EXPECT_TRUE(mgr->pendingBuildings.empty());
  EXPECT_FALSE(mgr->isOpening);
}

// An icon number past 32 bits (the number rule takes it) names the last page a whole icon
// number can: the building waits there, and no conversion overflows.
TEST_F(UnlockPresenterTest, AnIconNumberPastThirtyTwoBitsWaitsOnTheLastPage) {
  enterMain();
  mgr->onBuildingAdd(added(90));
  ASSERT_EQ(mgr->pendingBuildings.size(), 1u);
  EXPECT_EQ(mgr->pendingBuildings.begin()->first, 4294967);
}

TEST_F(UnlockPresenterTest, ThePopupHasItsTutorialControlAndIgnoresTheBackKey) {
  enterMain();
  levelUp(9, 10);
  frames(2);
  auto w = popup();
  ASSERT_TRUE(w);
  for (const auto& n : game::unlock::kTutorialNames) {
    EXPECT_EQ(n.window, w->winName);
    EXPECT_TRUE(w->field(n.control));
  }
  EXPECT_TRUE(w->missedFields().empty());
  EXPECT_TRUE(w->backHandler());
  EXPECT_TRUE(popupShown());
}

}  // namespace
