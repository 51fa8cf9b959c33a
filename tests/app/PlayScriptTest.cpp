// The play script a headless run follows: what a file must hold, and the reason given for
// each fault, naming the step.
#include "app/PlayScript.h"

#include <gtest/gtest.h>

namespace {

std::string script(const std::string& steps) { return R"({"format": "play 1", "steps": [)" + steps + "]}"; }

TEST(PlayScript, ReadsEachKindOfStep) {
  std::string why;
  auto s = app::parsePlayScript(script(R"({"wait": {"node": "noticeButton"}, "do": "tap"},
                                          {"wait": {"tutorial": 2}, "do": "tap", "seconds": 90, "again": true},
                                          {"wait": {"window": "FightResultUI"}},
                                          {"wait": {"scene": "copyUI"}, "do": "leave"},
                                          {"wait": {"window": "SoldierInfo"}, "hold": 1.5, "do": "back"},
                                          {"wait": {"node": "panel.list"}, "do": "drag", "by": [-5, 120]})"),
                                &why);
  ASSERT_TRUE(s) << why;
  ASSERT_EQ(s->steps.size(), 6u);
  EXPECT_EQ(s->steps[0].wait, app::PlayStep::Wait::Node);
  EXPECT_EQ(s->steps[0].name, "noticeButton");
  EXPECT_EQ(s->steps[0].act, app::PlayStep::Act::Tap);
  EXPECT_EQ(s->steps[1].tutorial, 2u);
  EXPECT_EQ(s->steps[1].seconds, 90);
  EXPECT_TRUE(s->steps[1].again);
  EXPECT_FALSE(s->steps[0].again);
  EXPECT_EQ(s->steps[2].act, app::PlayStep::Act::None);
  EXPECT_EQ(s->steps[2].seconds, 60);
  EXPECT_EQ(s->steps[3].act, app::PlayStep::Act::Leave);
  EXPECT_EQ(s->steps[3].hold, 0);
  EXPECT_EQ(s->steps[4].act, app::PlayStep::Act::Back);
  EXPECT_EQ(s->steps[4].hold, 1.5);
  EXPECT_EQ(s->steps[5].name, "panel.list");
  EXPECT_EQ(s->steps[5].act, app::PlayStep::Act::Drag);
  EXPECT_EQ(s->steps[5].byX, -5);
  EXPECT_EQ(s->steps[5].byY, 120);
}

TEST(PlayScript, AFaultyFileIsRefusedWithItsReason) {
  struct Row {
    std::string text;
    const char* error;
  };
  const Row rows[] = {
      {"not json", "is not a JSON object"},
      {R"({"format": "play 2", "steps": []})", "is not of the format \"play 1\""},
      {R"({"format": "play 1"})", "has no \"steps\" list"},
      {script("3"), "step 1 is not an object"},
      {script(R"({"wait": {"scene": "main"}, "tap": 1})"), "step 1 has the unknown field \"tap\""},
      {script(R"({"do": "tap"})"),
       "step 1 needs \"wait\" with one of scene, window, tutorial or node"},
      {script(R"({"wait": {"scene": "main", "window": "X"}})"),
       "step 1 needs \"wait\" with one of scene, window, tutorial or node"},
      {script(R"({"wait": {"scene": "main"}}, {"wait": {"sound": "x"}})"),
       "step 2 waits for \"sound\", not scene, window, tutorial or node"},
      {script(R"({"wait": {"tutorial": 58}})"),
       "step 1 wait tutorial takes a tutorial id from 1 to 57"},
      {script(R"({"wait": {"tutorial": 1.5}})"),
       "step 1 wait tutorial takes a tutorial id from 1 to 57"},
      {script(R"({"wait": {"window": ""}})"), "step 1 wait window takes a name"},
      {script(R"({"wait": {"scene": "main"}, "do": "tap"})"),
       "step 1 can tap a tutorial's target, a node or a window, not a scene"},
      {script(R"({"wait": {"node": "b"}, "do": "swipe"})"),
       "step 1 does \"tap\", \"leave\", \"back\" or \"drag\", or nothing"},
      {script(R"({"wait": {"window": "W"}, "do": "drag", "by": [0, 9]})"),
       "step 1 can drag a node only"},
      {script(R"({"wait": {"node": "b"}, "do": "drag"})"),
       "step 1 \"by\" takes the drag's way [x, y], each from -2000 up to 2000, not both 0"},
      {script(R"({"wait": {"node": "b"}, "do": "drag", "by": [0, 0]})"),
       "step 1 \"by\" takes the drag's way [x, y], each from -2000 up to 2000, not both 0"},
      {script(R"({"wait": {"node": "b"}, "do": "drag", "by": [0, 2001]})"),
       "step 1 \"by\" takes the drag's way [x, y], each from -2000 up to 2000, not both 0"},
      {script(R"({"wait": {"node": "b"}, "do": "drag", "by": [3]})"),
       "step 1 \"by\" takes the drag's way [x, y], each from -2000 up to 2000, not both 0"},
      {script(R"({"wait": {"node": "b"}, "do": "tap", "by": [0, 9]})"),
       "step 1 \"by\" goes with \"drag\" only"},
      {script(R"({"wait": {"node": "b"}, "hold": -1})"),
       "step 1 \"hold\" takes a number from 0 up to 3600"},
      {script(R"({"wait": {"node": "b"}, "again": 1})"), "step 1 \"again\" takes true or false"},
      {script(R"({"wait": {"node": "b"}, "seconds": 0})"),
       "step 1 \"seconds\" takes a number above 0 up to 3600"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::string why;
    EXPECT_FALSE(app::parsePlayScript(r.text, &why));
    EXPECT_EQ(why, r.error);
  }
}

}  // namespace
