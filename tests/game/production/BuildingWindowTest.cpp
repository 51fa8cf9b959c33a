// The building window and its rules against the tables of tests/fixtures/xls-city: the
// countdown to the first bubble, the figures at a level and at the top level, the upgrade
// line, the speed button's gates.
#include "ProductionFixture.h"
#include "game/production/ports/ProductionPorts.h"
#include "game/production/view/BuildingUI.h"
#include "game/session/DoubleBadges.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"

namespace {

using namespace production_test;
using game::BuildingMgr;
using game::BuildingUI;

// Reports a single activity as running, the one whose name equals running, so a test switches a
// speed-up on or off by writing that field.
struct Doubles final : game::production::ports::ActivityDoublePort {
  bool isRunning(const std::string& activity) const override { return activity == running; }
  std::string running;
};

struct BuildingWindowTest : ProductionFixture {
  // Runs once the base constructor is done, so the root exists and the production feature is
  // already registered when the port goes in. The root owns the object; this pointer only lets
  // tests change it.
  Doubles* doubles = &t.root.install<game::production::ports::ActivityDoublePort>(std::make_unique<Doubles>());
  std::vector<std::int64_t> speedStyles;
  // Notes the building type carried by each showSpeedStyle event; a value that is no integer is
  // noted as -1, which no expectation here accepts.
  core::EventMgr::Handler onSpeed = core::EventMgr::handler(
      [this](const core::Value& v, const core::EventName&) { speedStyles.push_back(v.intOr(-1)); });
  BuildingWindowTest() { core::eventMgr().addListener(core::EventType::showSpeedStyle, onSpeed); }
  // The handler captures this fixture, so it is taken off here, before the base destructor closes
  // the windows and the root goes.
  ~BuildingWindowTest() override { core::eventMgr().removeListener(core::EventType::showSpeedStyle, onSpeed); }

  // Opens the window the way the game does, by event, and gives it half a second (12 frames). The
  // result is null when no window of that name is open or it has another class.
  std::shared_ptr<BuildingUI> open(std::uint32_t type) {
    core::eventMgr().dispatch(core::EventType::showBuildingInfoByType, core::Value(static_cast<std::int64_t>(type)));
    seconds(0.5);
    return window<BuildingUI>(BuildingUI::kName);
  }
};

TEST(BuildingRules, CountdownClock) {
  struct Case {
    double seconds;
    bool shows;
    std::string clock;
  };
  // A part of a second rounds up: 419.2 s reads as 420 s, seven minutes. Whole days are dropped:
  // 90000 s is 25 hours and reads as one hour. Zero and negative times show nothing and give an
  // empty text.
  for (const Case& c : {Case{600, true, "00/10/00"}, Case{59, true, "00/00/59"}, Case{3661, true, "01/01/01"},
                        Case{419.2, true, "00/07/00"}, Case{90000, true, "01/00/00"}, Case{0, false, ""},
                        Case{-3, false, ""}}) {
    auto [shows, clock] = BuildingMgr::getCDTime(6, c.seconds);
    EXPECT_EQ(shows, c.shows) << c.seconds;
    EXPECT_EQ(clock, c.clock) << c.seconds;
  }
}

TEST_F(BuildingWindowTest, FiguresAndTheCountdownToTheFirstBubble) {
  login({building(6, 2, 0, kLogin - 180), building(2, 3, 0, kLogin - 15 * 60)});
  auto w = open(2);  // 15 minutes of fill: no countdown
  ASSERT_NE(w, nullptr);
  // The streamed front() is evaluated only when the expectation fails, that is when the list has
  // an entry, so an empty list is never read.
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_EQ(w->type, 2u);
  EXPECT_FALSE(w->field("icon_bg.surplus_time")->isVisible());
  EXPECT_EQ(textOf(w->field("info_bg.txt_speed")), "30/分钟");
  EXPECT_EQ(textOf(w->field("info_bg.txt_add_speed")), "(下一级+10)");
  // 15 minutes at 30 a minute make 450. The container of 14400 holds 480 minutes of output; one
  // level up, 40 a minute and 14400 + 4800 = 19200 are 480 minutes again.
  EXPECT_EQ(textOf(w->field("info_bg.txt_cotainer")), "450/14400");
  EXPECT_EQ(textOf(w->field("info_bg.txt_add_container")), "(下一级+4800)");
  EXPECT_NEAR(w->fieldAs<engine::ui::LoadingBar>("info_bg.prog_bg.prog_bar")->getPercent(), 450.0 / 14400 * 100, 1e-9);
  EXPECT_EQ(textOf(w->field("upgrade")), "       战队达到20级，可提升金矿至4级");
  // rfind from position 0 can match only at the start, so this checks how the description begins.
  EXPECT_EQ(textOf(w->field("desc")).rfind("       金矿是获得金币的主要来源", 0), 0u);
  w->close(true);
  frames(2);

  w = open(6);  // 3 minutes of fill
  ASSERT_NE(w, nullptr);
  auto clock = w->field("icon_bg.surplus_time");
  EXPECT_TRUE(clock->isVisible());
  // Three minutes are 180 s of fill and 420 s are left, so the first bubble is due after 600 s.
  EXPECT_EQ(textOf(clock), "00/07/00");
  // Frames of a whole second pass the countdown quickly: 419 of them leave 1 s of the 420, and two
  // more take it past zero, where the clock hides.
  frames(419, 1.0);
  EXPECT_EQ(textOf(clock), "00/00/01");
  frames(2, 1.0);
  EXPECT_FALSE(clock->isVisible());
  EXPECT_FALSE(w->field("icon_bg.obtain_time")->isVisible());
  EXPECT_TRUE(errors().empty());
}

TEST_F(BuildingWindowTest, TheTopLevelGainsNothingAndNamesItself) {
  login({building(6, 10, 0, kLogin)});
  auto w = open(6);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(w->field("icon_bg.lev_bg.lev_num")), "10");
  EXPECT_EQ(textOf(w->field("info_bg.txt_add_speed")), "(下一级+0)");
  EXPECT_EQ(textOf(w->field("info_bg.txt_add_container")), "(下一级+0)");
  // There is no level 11 to offer, so the line repeats level 10.
  EXPECT_EQ(textOf(w->field("upgrade")).find("可提升太阳井至10级") != std::string::npos, true);
}

TEST_F(BuildingWindowTest, ABuildingNotOwnedOpensAtLevelZeroWithoutDividingByNothing) {
  login({});
  auto w = open(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(textOf(w->field("icon_bg.lev_bg.lev_num")), "0");
  // Exactly 0 is expected: dividing an empty container by itself would give a NaN, which compares
  // unequal to 0.
  EXPECT_EQ(w->fieldAs<engine::ui::LoadingBar>("info_bg.prog_bg.prog_bar")->getPercent(), 0);
  // The row of level 1 needs no team level (its cell is empty): the line names none.
  EXPECT_EQ(textOf(w->field("upgrade")), "");
}

// The speed button wears the watcher's sale badge while the type's own speed-up runs.
TEST_F(BuildingWindowTest, TheSpeedButtonWearsTheSaleBadgeWhileItsActivityRuns) {
  constexpr const char* kGold = "building_type_gold_activity";
  login({building(2, 3, 0, kLogin), building(6, 3, 0, kLogin)});
  doubles->running = kGold;
  auto w = open(2);
  ASSERT_NE(w, nullptr);
  auto speed = w->field("btn_speed");
  auto badge = game::double_badges::heldBadge(speed, kGold);
  ASSERT_TRUE(badge);
  auto* image = dynamic_cast<engine::ui::ImageView*>(badge.get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getImageSource().name, "image/ui/ActivityDouble/fla_sale.png");
  EXPECT_EQ(badge->getPosition(), (engine::Vec2{54, 36}));
  doubles->running.clear();
  // Clearing the field tells nobody. It is this event, naming the activity, after which the badge
  // must be gone, so the field has to change first.
  core::eventMgr().dispatch(core::EventType::ActivityDoubleUpdate, core::Value(std::string(kGold)));
  EXPECT_FALSE(game::double_badges::heldBadge(speed, kGold));
  w->close(true);
  frames(2);

  doubles->running = kGold;  // the sun well's speed-up is another activity
  w = open(6);
  ASSERT_NE(w, nullptr);
  // Both keys are tried: this type's own activity is not running, and the one that runs belongs to
  // type 2.
  EXPECT_FALSE(game::double_badges::heldBadge(w->field("btn_speed"), "building_type_water_activity"));
  EXPECT_FALSE(game::double_badges::heldBadge(w->field("btn_speed"), kGold));
  EXPECT_TRUE(errors().empty());
}

TEST_F(BuildingWindowTest, SpeedButtonGates) {
  struct Case {
    std::uint32_t teamLevel;
    std::vector<trans::SUserBuilding> owned;
    std::string refusal;
  };
  // Team level 20 is the first that passes: 19 is refused even with the building owned, 20 without
  // the building gets the other text, and 20 with it sends the event.
  for (const Case& c : {Case{19, {building(6, 2, 0, kLogin)}, BuildingMgr::kSpeedLevelText},
                        Case{20, {}, BuildingMgr::kNotOpenText}, Case{20, {building(6, 2, 0, kLogin)}, ""}}) {
    login(c.owned, c.teamLevel);
    auto w = open(6);
    ASSERT_NE(w, nullptr);
    // Both records outlive a case of the loop, so they are emptied after the window opens and hold
    // just what onSpeed adds.
    tips->errors.clear();
    speedStyles.clear();
    w->onSpeed();
    if (c.refusal.empty()) {
      EXPECT_EQ(speedStyles, std::vector<std::int64_t>{6});
      EXPECT_TRUE(tips->errors.empty());
    } else {
      EXPECT_TRUE(speedStyles.empty()) << c.refusal;
      EXPECT_EQ(tips->errors, std::vector<std::string>{c.refusal});
    }
    // The accepted case's event can open the speed-up window too, so all windows are removed
    // rather than this one alone.
    pop->removeAllWindow();
    frames(2);
  }
}

}  // namespace
