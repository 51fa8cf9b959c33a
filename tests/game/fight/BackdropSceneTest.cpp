// The battle backdrop's time lines, pool and shakes, and the fight scene that mounts it.
#include <gtest/gtest.h>

#include <cmath>

#include "core/RandomSource.h"
#include "core/Value.h"
#include "display/ShakeMgr.h"
#include "game/fight/Fight1.h"
#include "game/fight/FightScene.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/FightBackground.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"
#include "ui/DisplayTestRoot.h"

namespace {

namespace v = game::fight::view;
using core::Value;

Value obj(std::initializer_list<std::pair<const std::string, Value>> items) { return Value::object(items); }
Value arr(std::initializer_list<Value> items) { return Value::array(items); }

// Keys in "more" are written after the two fixed ones, so an extra "layer" or "symbolName" would
// replace the argument.
Value entry(const char* layer, const char* symbol, std::initializer_list<std::pair<const std::string, Value>> more = {}) {
  auto e = obj({{"layer", Value(layer)}, {"symbolName", Value(symbol)}});
  for (const auto& [k, val] : more) e[k] = val;
  return e;
}

// Two time lines and a change from frame 210 to 430 that ends in "special".
Value description() {
  // Times are frame numbers at 30 per second, counted from "start" and not from zero: the change
  // lasts (430 - 210) / 30 = 7.33 s.
  auto change = obj({{"start", Value(210)}, {"stop", Value(430)}, {"targetScene", Value("special")}});
  // Entries without a "start" are placed as soon as the change begins. The second one waits until
  // frame 304, 94 frames in, and stays transparent until its fade runs from frame 311 to 335. The
  // last three carry an unknown layer, symbol and action in turn; the one with the unknown action
  // still places its picture.
  change["list"] = (arr({entry("FL1", "fore"),
                          entry("FL2", "fore",
                                {{"start", Value(304)},
                                 {"alpha", Value(0)},
                                 {"action", arr({obj({{"type", Value("fadein")}, {"start", Value(311)}, {"stop", Value(335)}})})}}),
                          entry("FL1", "fore", {{"action", arr({obj({{"type", Value("shake")}, {"stop", Value(30)}})})}}),
                          entry("NOPE", "fore"), entry("FL1", "ghost"),
                          entry("FL1", "fore", {{"action", arr({obj({{"type", Value("spin")}})})}})}));
  // "normal" and "special" have no "stop", so they stay up and report a length of 0. "broken" has
  // a "stop" but names no scene to go on to. The two "fore" entries of "normal" share a layer,
  // which lets the pool order be seen, and the first of them is the one with a random spread.
  return obj({{"folder", Value("image/fight/scene/1/")},
              {"size", obj({{"width", Value(1136)}, {"height", Value(640)}})},
              {"symbol", obj({{"fore", obj({{"name", Value("fore.png")}, {"x", Value(3)}, {"y", Value(4)}, {"scale", Value(2)}})},
                              {"fall", obj({{"type", Value("AnimateSprite")}, {"name", Value("fall.plist")},
                                            {"pattern", Value("fall_%d.png")}, {"frame", Value(5)}, {"loop", Value(true)}})}})},
              {"normal", arr({entry("BG1", "fore", {{"positionVarX", Value(40)}}), entry("BG1", "fore"),
                              entry("BG_E1", "fall", {{"action", arr({obj({{"type", Value("play")}})})}})})},
              {"special", arr({entry("FL2", "fore"), entry("BG2", "fore")})},
              {"broken", obj({{"stop", Value(20)}, {"list", arr({})}})},
              {"change", change}});
}

// Line-ups whose formation type and copy map a test sets directly; the unit lists stay empty
// because these tests read nothing but the map choice.
class FixedLineUps final : public game::fight::LineUps {
 public:
  std::vector<game::fight::LineUpUnit> entries(int) const override { return {}; }
  std::vector<game::fight::LineUpUnit> editedAndOpposing() const override { return {}; }
  std::optional<std::uint32_t> copyWarMap() const override { return map; }
  int type() const override { return current; }
  std::optional<std::uint32_t> map;
  int current = 1;
};

// The member order matters: "w" owns the root that the later initialisers install into, so it has
// to be declared first. The references below point at objects held by that root.
struct Backdrop : ::testing::Test {
  display_test::DisplayRoot w;
  // The draws are scripted as the low end, almost the high end and the middle of the range, which
  // makes the random spreads exact numbers.
  core::RandomSource& random = w.t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0, 0.999, 0.5}));
  display::ShakeMgr& shakes = w.t.root.emplace<display::ShakeMgr>();
  // install hands back the interface, so the cast is needed to reach the fields "map" and
  // "current" that the tests change.
  FixedLineUps& lineUps = static_cast<FixedLineUps&>(
      w.t.root.install<game::fight::LineUps>(std::make_unique<FixedLineUps>()));

  // Builds a backdrop of its own through create, not the shared one from getInstance, so a test
  // may hold several at once. After setData the "normal" time line is the one shown.
  std::shared_ptr<v::FightBackground> shown() {
    auto bg = v::FightBackground::create();
    w.scene->addChild(bg);
    bg->setData(description());
    return bg;
  }
  // The backdrop's own lines (the frame sprites of the test sheet are not loaded).
  std::vector<std::string> ownErrors() const {
    std::vector<std::string> out;
    for (auto line : w.t.printedOn("error")) {
      // Lines of other sources are dropped, so a test can compare the complete list of the
      // backdrop's own messages.
      if (line.rfind("FightBackground: ", 0) != 0) continue;
      // The prefix "FightBackground: " is 17 characters long; this number has to change together
      // with the text above.
      line = line.substr(17);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  std::string mapOf(const std::shared_ptr<v::FightBackground>& bg) {
    return bg->json().get("symbol").get("map").get("name").asString();
  }
};

// The map is chosen by priority: a war map comes first, then the copy map if the formation type is
// 1, then the default 1122.jpg. The last case has a copy map of 3 but type 2, so it falls back to
// the default.
TEST_F(Backdrop, TheSharedBackdropShowsTheMapOfItsContext) {
  struct Case {
    std::optional<std::uint32_t> warMap;
    int formationType;
    std::optional<std::uint32_t> copyMap;
    std::string file;
  };
  for (const Case& c : {Case{7, 1, 3, "7.jpg"}, Case{std::nullopt, 1, 3, "3.jpg"}, Case{std::nullopt, 1, std::nullopt, "1122.jpg"},
                        Case{std::nullopt, 2, 3, "1122.jpg"}}) {
    // Set in the first round alone. The second round expects 3.jpg, so the war map must not
    // outlive the backdrop it was set for.
    if (c.warMap) v::FightBackground::setWarMap(*c.warMap);
    lineUps.current = c.formationType;
    lineUps.map = c.copyMap;
    auto bg = v::FightBackground::getInstance();
    EXPECT_EQ(v::FightBackground::getInstance(), bg);
    EXPECT_EQ(mapOf(bg), c.file);
    // The y position is (640 + 768) / 2 = 704.
    EXPECT_EQ(bg->getPosition(), engine::Vec2(0, (640 + 768) / 2.0));
    EXPECT_EQ(bg->getChangeTime(), 0);
    ASSERT_EQ(bg->layer("FL1")->getChildrenCount(), 1u);
    auto map = bg->layer("FL1")->getChildren()[0];
    // The map is on FL1 in the first scene and on FL2 in "special", so the switch has to take it
    // off one layer before it is placed on the other.
    EXPECT_EQ(bg->changeScene("special"), 0);
    EXPECT_EQ(bg->layer("FL1")->getChildrenCount(), 0u);
    EXPECT_EQ(bg->layer("FL2")->getChildren()[0], map);  // the same object, from the pool
    // Without this the next round would get the same shared instance, still showing the map of the
    // previous case.
    bg->dispose();
    EXPECT_FALSE(v::FightBackground::hasInstance());
  }
}

// Follows one change from start to handover. The clock is moved in steps that match the frame
// numbers in the description, so changing a number there means changing the steps here.
TEST_F(Backdrop, TimeLinesPlaceAndSwitchOnTheirOwnClock) {
  auto bg = shown();
  EXPECT_EQ(bg->changeScene("normal"), 0);  // already shown: nothing
  EXPECT_EQ(bg->layer("BG1")->getChildrenCount(), 2u);
  auto movie = bg->layer("BG_E1")->getChildren()[0];
  EXPECT_EQ(bg->getSymbolName(movie), "fall");

  double length = bg->changeScene("change");
  EXPECT_NEAR(length, 220.0 / 30, 1e-9);
  // Three entries of "fore" are placed now: the two pooled objects and a new one.
  EXPECT_EQ(bg->pooled("fore"), 0u);
  // Three "fore" objects and the one "fall" from the normal scene.
  EXPECT_EQ(bg->symbols().size(), 4u);
  // Unknown layers, symbols and actions are logged and skipped.
  EXPECT_EQ(ownErrors(), (std::vector<std::string>{"no layer NOPE", "no symbol ghost", "unknown action spin on fore"}));
  // The entry that starts at frame 304 must not be on its layer before its time.
  ASSERT_EQ(bg->layer("FL2")->getChildrenCount(), 0u);
  w.director.tickFrames(1);
  EXPECT_TRUE(shakes.isShaking(*bg->layer("FL1")));

  // 304 - 210 = 94 frames. The extra 0.02 s puts the clock just past the frame, so rounding cannot
  // leave it short.
  w.director.advance(94.0 / 30 + 0.02);  // the entry of frame 304 is placed, hidden
  ASSERT_EQ(bg->layer("FL2")->getChildrenCount(), 1u);
  auto late = bg->layer("FL2")->getChildren()[0];
  EXPECT_FALSE(late->isVisible());
  EXPECT_EQ(late->getOpacity(), 0);
  EXPECT_FALSE(shakes.isShaking(*bg->layer("FL1")));  // 30 frames are over
  // Seven more frames reach 311, where the fade starts and the entry becomes visible.
  w.director.advance(7.0 / 30);
  EXPECT_TRUE(late->isVisible());
  // The fade covers 335 - 311 = 24 frames, which is 0.8 s.
  w.director.advance(0.8);
  EXPECT_EQ(late->getOpacity(), 255);
  EXPECT_EQ(bg->currentScene(), "change");
  // More than four seconds have already passed, so another full length is certain to cross the end
  // and trigger the handover.
  w.director.advance(length);
  EXPECT_EQ(bg->currentScene(), "special");
}

// The pool works as a stack. Leaving "normal" returns the first object and then the second;
// "special" asks for FL2 first and so gets the second, and BG2 gets the first.
TEST_F(Backdrop, SymbolsComeBackFromThePoolLastReturnedFirst) {
  auto bg = shown();
  auto first = bg->layer("BG1")->getChildren()[0], second = bg->layer("BG1")->getChildren()[1];
  EXPECT_NE(first, second);
  bg->changeScene("special");
  EXPECT_EQ(bg->layer("FL2")->getChildren()[0], second);
  EXPECT_EQ(bg->layer("BG2")->getChildren()[0], first);
  // Two "fore" and one "fall". "special" places no "fall", yet the object is kept and still
  // counted.
  EXPECT_EQ(bg->symbols().size(), 3u);
  // The picture sits in its holder at the symbol's offset and scale.
  auto shape = first->getChildByName("shape");
  ASSERT_TRUE(shape);
  // The description has y = 4 pointing down while the engine's y axis points up, hence -4.
  EXPECT_EQ(shape->getPosition(), engine::Vec2(3, -4));
  EXPECT_EQ(shape->getScale(), 2);
}

// A spread of 40 runs from -40 to 40 with both ends reachable: the draw 0 gives -40, 0.5 gives 0,
// and 0.999 gives exactly 40 and not 39.92.
TEST_F(Backdrop, SpreadsAreWholePixelsWithinTheirRange) {
  std::vector<double> xs;
  for (int i = 0; i < 3; ++i) {
    // Each new backdrop uses up one draw of the scripted sequence, because a single entry of the
    // shown time line has a spread.
    auto bg = shown();
    xs.push_back(bg->layer("BG1")->getChildren()[0]->getPositionX());
  }
  EXPECT_EQ(xs, (std::vector<double>{-40, 40, 0}));
}

TEST_F(Backdrop, BrokenTimeLinesAreLoggedAndShakesFollowTheShownForeLayer) {
  auto bg = shown();
  // An unknown name returns 0 and leaves the current scene standing.
  EXPECT_EQ(bg->changeScene("missing"), 0);
  EXPECT_EQ(bg->currentScene(), "normal");
  bg->changeScene("broken");
  EXPECT_EQ(ownErrors(), (std::vector<std::string>{"no time line missing", "time line broken stops without a target it holds"}));

  bg->changeScene("normal");
  // "normal" puts nothing on FL1 or FL2, and the shake then goes to FL1. Half a second is 15
  // frames, so it still runs after 14 and is over after 16.
  bg->shakeLeft(0.5);
  EXPECT_TRUE(shakes.isShaking(*bg->layer("FL1")));
  w.director.advance(14.0 / 30);
  EXPECT_TRUE(shakes.isShaking(*bg->layer("FL1")));
  w.director.advance(2.0 / 30);
  EXPECT_FALSE(shakes.isShaking(*bg->layer("FL1")));
  bg->changeScene("special");
  // "special" has its foreground on FL2, so the same call now moves that layer and leaves FL1
  // alone.
  bg->shakeLeft(0.5);
  EXPECT_TRUE(shakes.isShaking(*bg->layer("FL2")));
  EXPECT_FALSE(shakes.isShaking(*bg->layer("FL1")));
  // Disposing in the middle of a shake must also end the shake, or the manager would keep working
  // on a layer that is gone.
  bg->dispose();
  EXPECT_EQ(shakes.count(), 0u);
  EXPECT_EQ(bg->getChildrenCount(), 0u);
}

// The example description of scene 1: its change removes the normal effects at frame
// 311, brings the special backdrop in and hands over to "special" at frame 430.
TEST_F(Backdrop, SceneOneChangesIntoItsSpecialBackdrop) {
  const Value description = game::fight::fight1();
  EXPECT_EQ(description.get("symbol").size(), 11u);
  EXPECT_EQ(description.get("change").get("list").size(), 31u);
  auto bg = v::FightBackground::create();
  w.scene->addChild(bg);
  bg->setData(description);
  auto count = [&](const char* layer) { return bg->layer(layer)->getChildrenCount(); };
  EXPECT_EQ(count("BG1"), 1u);
  EXPECT_EQ(count("BG_E1"), 4u);
  EXPECT_EQ(count("FL1"), 1u);
  EXPECT_EQ(bg->getSymbolName(bg->layer("BG1")->getChildren()[0]), "bg1");

  const double length = bg->changeScene("change");
  EXPECT_NEAR(length, 220.0 / 30, 1e-9);
  EXPECT_EQ(count("BG_E1"), 4u);
  EXPECT_EQ(count("FL1_E"), 0u);
  // 210 + 70 = 280, with the same small margin as above; the later steps add up from here to 311,
  // 411 and 431.
  w.director.advance(70.0 / 30 + 0.02);  // frame 280: the light burst, its layer shaking
  ASSERT_EQ(count("FL1_E"), 1u);
  EXPECT_EQ(bg->layer("FL1_E")->getChildren()[0]->getScale(), 4);
  EXPECT_TRUE(shakes.isShaking(*bg->layer("FL1_E")));
  // The four normal effects are still there, and eight sparks have joined them on the same layer.
  EXPECT_EQ(count("BG_E1"), 4u + 8u);  // the sparks scattered up to frame 276
  w.director.advance(31.0 / 30);  // frame 311: the normal effects and the sparks are gone
  EXPECT_EQ(count("BG_E1"), 0u);
  ASSERT_EQ(count("FR2"), 1u);
  EXPECT_TRUE(bg->layer("BG2")->getChildren()[0]->isVisible());
  w.director.advance(100.0 / 30);  // frame 411: every scattered ember stands within its spread
  ASSERT_EQ(count("FL2_E"), 10u);
  for (const auto& ember : bg->layer("FL2_E")->getChildren()) {
    // The tag holds the entry's index in the list, which ties a child to its planned place
    // whatever the order on the layer. Tag 23 gives i = 2, so x must lie within 60 of 80 + 220 =
    // 300.
    const int i = ember->getTag() - 21;  // the embers are the entries 21 to 30
    EXPECT_LE(std::abs(ember->getPositionX() - (80 + 110 * i)), 60) << i;
    EXPECT_LE(std::abs(-ember->getPositionY() - 600), 60) << i;
  }
  EXPECT_EQ(bg->currentScene(), "change");
  // Frame 431 is one past the stop at 430, so the handover has happened.
  w.director.advance(20.0 / 30);
  EXPECT_EQ(bg->currentScene(), "special");
  EXPECT_EQ(count("BG2") + count("BG_E2") + count("FR2") + count("FL2"), 5u);
  EXPECT_EQ(count("FL2_E"), 0u);
  // An empty list shows that each layer, symbol and action the description uses is known to the
  // backdrop.
  EXPECT_EQ(ownErrors(), std::vector<std::string>{});
}

TEST_F(Backdrop, TheSceneMountsTrimsAndDisposes) {
  auto& tables = w.t.root.emplace<server::StaticDataMgr>();
  w.files.addSearchPath(GC_FIXTURES "/fightview", true);
  // These two lookups bring both tables into the cache, so that the checks after onShow can tell
  // which one it drops and which it keeps.
  server::findOdd(700, 1);
  server::findEffect(11);
  auto scene = game::fight::FightScene::create();
  w.scene->addChild(scene);

  scene->shakeLeft();  // nothing mounted: nothing
  auto other = engine::Node::create();
  // The shared backdrop starts out under a different parent, so onShow has to take it over and not
  // just add it.
  other->addChild(v::FightBackground::getInstance());
  scene->onShow({});
  ASSERT_TRUE(scene->bg);
  EXPECT_EQ(scene->bg->getParent(), scene);
  EXPECT_EQ(scene->bg->getLocalZOrder(), 0);
  EXPECT_TRUE(tables.isCached("xls/Odd"));
  EXPECT_FALSE(tables.isCached("xls/Effect"));

  scene->shakeLeft();
  // Without an argument the shake lasts 3 s, or 90 frames: still running after 89, over after 91.
  w.director.advance(89.0 / 30);
  EXPECT_TRUE(shakes.isShaking(*scene->bg->layer("FL1")));
  w.director.advance(2.0 / 30);
  EXPECT_FALSE(shakes.isShaking(*scene->bg->layer("FL1")));

  // The scene is still the backdrop's parent here, so closing disposes the shared instance as
  // well.
  scene->onClose();
  EXPECT_FALSE(scene->bg);
  EXPECT_FALSE(v::FightBackground::hasInstance());
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  // A backdrop another node took is forgotten, not disposed.
  scene->onShow({});
  auto bg = scene->bg;
  // The comma expression detaches the backdrop before it is passed on, since a node must have no
  // parent when it is added. The local "bg" keeps it alive in between.
  other->addChild((bg->removeFromParent(false), bg));
  scene->onClose();
  EXPECT_EQ(v::FightBackground::getInstance(), bg);
  // Every line on the error channel fails the test, not just those of the backdrop.
  for (const auto& line : w.t.printedOn("error")) ADD_FAILURE() << line;
}

}  // namespace
