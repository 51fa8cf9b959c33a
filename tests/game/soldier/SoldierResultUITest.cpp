// The growth result windows: the star-up's heads with the newest star lit only by its
// effect (and the OK button after it), the quality step's opened skill typed out, and a
// step that opens nothing showing the fight values.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/view/SoldierResultUI.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace soldier_test;
using game::SoldierStarUpSuccess;
using game::SoldierStepSuccess;

struct SoldierResultUITest : SoldierFixture {
  SoldierResultUITest() : SoldierFixture(true) {}
  static std::string image(const engine::NodePtr& head, const std::string& name) {
    auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(head ? ui::fieldPath(*head, name) : nullptr);
    return i ? i->getImageSource().name : "<none>";
  }
  static std::string text(const engine::NodePtr& n) {
    auto tx = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return tx ? tx->getString() : "<none>";
  }
};

// The record starts at star 5 and the delivered reply carries star 6. The test never opens the
// window itself; the reply has to do that.
TEST_F(SoldierResultUITest, StarUpLightsTheNewStarOnlyAfterItsEffect) {
  auto u = account();
  u.soldier_map[1][1] = hero(1, 201, 1, 5, 3);
  login(u);
  // Set before the reply is delivered, because the window shows this number as the fight value
  // (120 below).
  game::soldierDefine().upPreFight = 120;
  trans::PRSoldierSet set;
  set.set_type = c::kObjectUpdate;
  set.set_path = c::kPathSoldierStarUp;
  set.soldier = hero(1, 201, 1, 6, 3);
  link->deliver(set);
  auto w = std::dynamic_pointer_cast<SoldierStarUpSuccess>(pop->getWindow("SoldierStarUpSuccess"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty()) << ::testing::PrintToString(w->missedFields());
  EXPECT_EQ(w->newestStar, 6);
  // The first head is the hero before the star-up: star 5 lit, star 6 dark.
  EXPECT_EQ(image(w->heads[0], "star5"), "soldierstar_star2.png");
  EXPECT_EQ(image(w->heads[0], "star6"), "soldierstar_star1.png");
  EXPECT_EQ(image(w->heads[1], "star5"), "soldierstar_star2.png");
  // The second head has six stars, but the sixth must not be lit yet. The same image is checked
  // again once the effect has run.
  EXPECT_NE(image(w->heads[1], "star6"), "soldierstar_star2.png");
  EXPECT_EQ(image(w->heads[1], "style_bg"), "image/ui/SoldierStarUI/soldierstar_q3.png");
  EXPECT_EQ(text(w->field("openFightLay.bg1.fightNum")), "120");
  EXPECT_FALSE(w->field("btnOk")->isVisible());
  seconds(0.35);  // the slide-in
  EXPECT_TRUE(w->slidIn);
  EXPECT_TRUE(w->field("openFightLay")->isVisible());
  seconds(1.5);  // the new-star effect's 24 frames, then the next frame
  EXPECT_EQ(image(w->heads[1], "star6"), "soldierstar_star2.png");
  EXPECT_TRUE(w->field("btnOk")->isVisible());
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierResultUITest, StepToQualityTwoTypesTheSecondActiveSkill) {
  auto u = account();
  u.soldier_map[1][1] = hero(1, 201, 1, 2, 1);
  login(u);
  // The quality before the step; the first head takes its q1 background from it.
  game::soldierDefine().qStepQualify = 1;
  // The record passed in still has quality 1 while the second head is expected at q2, so this call
  // takes the hero as it was before the step. The next test instead hands setData a hero already
  // at quality 3.
  game::SoldierData::virShowStepSuccessUI(game::gameData().user.soldier_map[1][1]);
  auto w = std::dynamic_pointer_cast<SoldierStepSuccess>(pop->getWindow("SoldierStepSuccess"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty()) << ::testing::PrintToString(w->missedFields());
  EXPECT_TRUE(w->opensSkill);
  // Unlike the star-up window, OK is there from the start.
  EXPECT_TRUE(w->field("btnOk")->isVisible());
  EXPECT_EQ(text(w->field("openKillLay.skillName")), "空：");
  // The description starts with spaces covering the name label, tags removed.
  ASSERT_GE(w->skillDesc.size(), 3u);
  // The character is three bytes in UTF-8, hence the last three bytes. The size check above
  // matters: on a shorter string the unsigned subtraction would wrap and substr would throw.
  EXPECT_EQ(w->skillDesc.substr(w->skillDesc.size() - 3), "无");
  EXPECT_EQ(w->skillDesc.find("\u3000"), 0u);
  EXPECT_EQ(image(w->heads[0], "style_bg"), "image/ui/SoldierStepUI/soldierstep_q1.png");
  EXPECT_EQ(image(w->heads[1], "style_bg"), "image/ui/SoldierStepUI/soldierstep_q2.png");
  // Long enough for the typing to finish, so the label must hold the whole description.
  seconds(2);
  EXPECT_EQ(text(w->field("openKillLay.desc")), w->skillDesc);
  EXPECT_FALSE(w->field("openFightLay")->isVisible());
  pop->removeWindowByName("SoldierStepSuccess", true);
  seconds(0.5);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierResultUITest, AStepThatOpensNothingShowsTheFightValues) {
  auto u = account();
  u.soldier_map[1][1] = hero(1, 201, 1, 2, 3);
  login(u);
  game::soldierDefine().qStepQualify = 2;  // 2 -> 3: skill_active stays 2
  game::soldierDefine().upPreFight = 77;
  // Opened by command, so the window has no hero until setData below; what it shows is checked
  // only after that.
  core::command().run("ui show", {core::Value("SoldierStepSuccess"), core::Value(std::int64_t{manager::SPECIAL})});
  auto w = std::dynamic_pointer_cast<SoldierStepSuccess>(pop->getWindow("SoldierStepSuccess"));
  ASSERT_TRUE(w);
  w->setData(game::gameData().user.soldier_map[1][1]);
  EXPECT_FALSE(w->opensSkill);
  EXPECT_EQ(image(w->heads[1], "numLay.qNum"), "soldierstep_qn2.png");  // quality 3 is "+2"
  seconds(0.5);
  EXPECT_TRUE(w->field("openFightLay")->isVisible());
  EXPECT_FALSE(w->field("openKillLay")->isVisible());
  EXPECT_EQ(text(w->field("openFightLay.bg1.fightNum")), "77");
  pop->removeWindowByName("SoldierStepSuccess", true);
  seconds(0.5);
  EXPECT_FALSE(pop->getWindow("SoldierStepSuccess"));
}

// A player who taps the window away while its heads still slide in (as the quality-step
// tutorial does) leaves nothing of it behind.
TEST_F(SoldierResultUITest, AWindowClosedWhileItsHeadsSlideInIsFreed) {
  auto u = account();
  u.soldier_map[1][1] = hero(1, 201, 1, 2, 1);
  login(u);
  game::soldierDefine().qStepQualify = 1;
  game::SoldierData::virShowStepSuccessUI(game::gameData().user.soldier_map[1][1]);
  // Only a weak pointer is kept, since a shared one held here would keep the window alive and the
  // last check could not pass.
  std::weak_ptr<SoldierStepSuccess> weak =
      std::dynamic_pointer_cast<SoldierStepSuccess>(pop->getWindow("SoldierStepSuccess"));
  ASSERT_FALSE(weak.expired());
  // No time has run since opening, so the slide is still under way when the window is removed.
  EXPECT_FALSE(weak.lock()->slidIn);
  pop->removeWindowByName("SoldierStepSuccess", true);
  // Longer than the 0.35 seconds the star-up test allows for a slide-in, so anything left over
  // from the slide has had time to end.
  seconds(0.5);
  // Expires only when no owner is left, so an animation or callback still holding the window would
  // fail here.
  EXPECT_TRUE(weak.expired());
}

}  // namespace
