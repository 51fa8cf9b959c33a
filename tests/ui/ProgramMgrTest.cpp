/*
 * Checks how shader programs are loaded by name, kept, and put on nodes as program states.
 * ProgramMgr builds a program from the two shader files of that name and hands out states on top
 * of it: one shared state for looks such as gray, a fresh one for each light request. The setters
 * then place a state on the node itself, on a widget's inner renderer, or through a node's own
 * subtree setter. In one group, coming back to the foreground links the programs again a frame
 * later. Each test builds its own DisplayRoot, so nothing carries over between them.
 */
#include "display/ProgramMgr.h"

#include <gtest/gtest.h>

#include "core/EventType.h"
#include "display/Node.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "ui/DisplayTestRoot.h"

namespace {

using display_test::DisplayRoot;

TEST(ProgramMgr, SharedLooksAreMadeAtLoadAndOthersPerRequest) {
  DisplayRoot w;
  auto& pm = *w.programs;
  for (const char* name : {"banish", "gray", "normal"}) EXPECT_TRUE(pm.getData().count(name));
  // Counted before "light" is asked for, so the number shows what loading alone builds.
  EXPECT_EQ(pm.getData().size(), 3u);
  // Both calls must give the same state object. Other tests rely on this when they compare a
  // node's state with a new request for "gray" or "normal".
  EXPECT_EQ(pm.createProgramState("gray"), pm.createProgramState("gray"));
  auto a = pm.createProgramState("light"), b = pm.createProgramState("light");
  ASSERT_TRUE(a && b);
  // Separate states let two nodes hold different uniform values, such as their light factor, on
  // the same program.
  EXPECT_NE(a, b);
  // Built once: both light states share one program.
  EXPECT_EQ(a->getGLProgram(), b->getGLProgram());
  EXPECT_EQ(pm.loadProgram("light")->getVertexFile(), "shader/light.vert");
  EXPECT_EQ(pm.loadProgram("light")->getFragmentFile(), "shader/light.frag");
  for (const char* name : {"glow", "paint", "hurt", "mvp_color"}) {
    EXPECT_NE(pm.loadProgram(name), nullptr) << name;
  }
}

TEST(ProgramMgr, MissingProgramIsReportedOnSystemAndRetried) {
  DisplayRoot w;
  // Opened ahead of the requests whose lines are read back below.
  w.t.log->open("system");
  EXPECT_EQ(w.programs->loadProgram("nothing"), nullptr);
  // A state needs its program first, so this call goes through the same failing load and prints
  // the second line.
  EXPECT_EQ(w.programs->createProgramState("nothing"), nullptr);
  auto lines = w.t.printedOn("system");
  ASSERT_EQ(lines.size(), 2u);  // nothing cached: the second request tried again
  // rfind with position 0 can match only at the start, which makes this a prefix test: whatever
  // follows the message is not compared.
  EXPECT_EQ(lines[0].rfind("ProgramMgr.__load_by_name( \"nothing\" ) error!", 0), 0u) << lines[0];
  EXPECT_FALSE(w.programs->getData().count("nothing"));
}

TEST(ProgramMgr, ClearForgetsAndTheNextRequestBuildsAgain) {
  DisplayRoot w;
  auto first = w.programs->loadProgram("glow");
  w.programs->clear("glow");
  EXPECT_FALSE(w.programs->getData().count("glow"));
  auto second = w.programs->loadProgram("glow");
  ASSERT_NE(second, nullptr);
  // The rebuilt program is a new object, not the old one linked again, so a holder of the first
  // does not get the second by itself.
  EXPECT_NE(first, second);
}

TEST(ProgramMgr, SetGrayAndNormalOnAPlainNodeUseTheSharedStates) {
  DisplayRoot w;
  auto s = display::Sprite::create();
  w.programs->setGray(s.get());
  EXPECT_EQ(s->getGLProgramState(), w.programs->createProgramState("gray"));
  w.programs->setNormal(s.get());
  EXPECT_EQ(s->getGLProgramState(), w.programs->createProgramState("normal"));
  // Passes if the call returns without touching the null node.
  w.programs->setGray(nullptr);  // ignored
}

TEST(ProgramMgr, SetLightLeavesNodesThatAreNoWidgetsAlone) {
  DisplayRoot w;
  auto s = display::Sprite::create();
  w.programs->setLight(s.get(), 1.25);
  // Unlike gray and normal, which a plain sprite does take, light leaves its state unset.
  EXPECT_EQ(s->getGLProgramState(), nullptr);
}

TEST(ProgramMgr, WidgetsTakeTheLookOnTheirInnerRenderer) {
  DisplayRoot w;
  auto image = engine::ui::ImageView::create("image/icon/item/1.png");
  auto* renderer = image->getVirtualRenderer();
  ASSERT_NE(renderer, nullptr);
  w.programs->setGray(image.get());
  EXPECT_EQ(renderer->getGLProgramState(), w.programs->createProgramState("gray"));
  // A widget draws through its renderer, so the look goes there and the widget's own state stays
  // empty. Code that reads the state back must ask the renderer.
  EXPECT_EQ(image->getGLProgramState(), nullptr);
  w.programs->setNormal(image.get());
  EXPECT_EQ(renderer->getGLProgramState(), w.programs->createProgramState("normal"));
}

TEST(ProgramMgr, SetLightLightsAButtonAndItsChildrenWithFreshStates) {
  DisplayRoot w;
  auto button = engine::ui::Button::create("image/btn.png");
  auto child = engine::ui::ImageView::create("image/icon/item/1.png");
  auto caption = engine::ui::Text::create("确定", "fonts/default.ttf", 18);
  button->addChild(child);
  button->addChild(caption);
  // One call on the button reaches its children too. Button and image each get their own state
  // with the factor 1.25, while both run the one "light" program.
  w.programs->setLight(button.get(), 1.25);
  auto own = button->getVirtualRenderer()->getGLProgramState();
  auto childs = child->getVirtualRenderer()->getGLProgramState();
  ASSERT_TRUE(own && childs);
  EXPECT_NE(own, childs);
  EXPECT_EQ(own->getGLProgram(), w.programs->loadProgram("light"));
  // A single factor is stored as a list of one value.
  EXPECT_EQ(own->getUniform("u_multiple")->values, (std::vector<double>{1.25}));
  EXPECT_EQ(childs->getUniform("u_multiple")->values, (std::vector<double>{1.25}));
  // A text widget is left as it is.
  EXPECT_EQ(caption->getVirtualRenderer()->getGLProgramState(), nullptr);
  // Without a factor the uniform is not set.
  auto plain = engine::ui::ImageView::create("image/icon/item/2.png");
  w.programs->setLight(plain.get());
  // Asserted because the next line reads through this pointer. There a null uniform means that it
  // was never set on the state.
  ASSERT_NE(plain->getVirtualRenderer()->getGLProgramState(), nullptr);
  EXPECT_EQ(plain->getVirtualRenderer()->getGLProgramState()->getUniform("u_multiple"), nullptr);
}

// A node that brings its own subtree setter. It only remembers the state it is given, so a test
// can tell that way from a state set on the node.
struct Subtree : engine::Node, display::ProgramStateChildren {
  engine::GLProgramStatePtr given;
  void setGLProgramStateChildren(const engine::GLProgramStatePtr& s) override { given = s; }
};

TEST(ProgramMgr, SetStatePrefersTheSubtreeSetter) {
  DisplayRoot w;
  auto n = engine::makeNode<Subtree>();
  auto state = w.programs->createProgramState("gray");
  display::ProgramMgr::setState(n.get(), state);
  EXPECT_EQ(n->given, state);
  // The setter replaces the usual route instead of adding to it, so the node's own state stays
  // unset.
  EXPECT_EQ(n->getGLProgramState(), nullptr);
}

TEST(ProgramMgr, ForegroundRebuildsOneFrameLaterOnlyInTheReloadGroup) {
  // Only the first group reloads. The other two, one of them the empty group, must come through
  // the same event with their link count unchanged.
  for (const char* group : {"ashen-android", "ashen-ios", ""}) {
    DisplayRoot w(group);
    const bool reload = std::string(group) == "ashen-android";
    EXPECT_EQ(w.programs->isReload(), reload);
    auto gray = w.programs->loadProgram("gray");
    auto shared = w.programs->createProgramState("gray");
    // The starting point for the counts below: one link from the first load.
    ASSERT_EQ(gray->getLinkCount(), 1);
    core::eventMgr().dispatch(core::EventType::EnterForeground);
    EXPECT_EQ(gray->getLinkCount(), 1) << group;  // not at once
    w.frames(1);
    EXPECT_EQ(gray->getLinkCount(), reload ? 2 : 1) << group;
    // Linking again happens inside the same program object, which is why a state made earlier goes
    // on working.
    EXPECT_TRUE(gray->isLinked());
    // The shared state keeps its program.
    EXPECT_EQ(shared->getGLProgram(), gray);
  }
}

}  // namespace
