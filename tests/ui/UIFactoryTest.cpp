/*
 * Checks the factory that builds sprites, labels, frames, buttons, tab menus and toggles, by
 * comparing the resulting node tree with exact positions, z-orders and image names. Interactive
 * parts are driven by injected touches with a frame run after each phase, so the state during a
 * press can be read as well as the state after it. Sounds are counted from the audio engine's call
 * log. The tab cases extend the common fixture with four ready-made tabs.
 */
#include "display/UIFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/FontStyle.h"
#include "display/LabelBatch.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Label.h"
#include "ui/DisplayTestRoot.h"

namespace {

using display::UIFactory;
using engine::Size;
using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::TextureResType;

struct Factory : ::testing::Test {
  display_test::DisplayRoot w;
  // Tests refer to frames such as "bg_6.png" by name only, so the sheet has to be in the cache
  // before any test body runs.
  Factory() { w.director.getSpriteFrameCache().addSpriteFrames("image/ui/Common0.plist"); }

  int clicks() const {
    const auto& calls = w.director.getAudioEngine().getCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      // rfind from position 0 is a prefix test, so a logged call still counts when further
      // arguments follow the path. The total covers the whole test, not just the last tap.
      return c.rfind("playEffect sound/ui/click.mp3", 0) == 0;
    }));
  }
  // Touch a node at its centre, one phase per frame.
  void tap(const engine::NodePtr& n) {
    // The point is taken once, before the press. A button that scales about its centre keeps this
    // point inside, so the release hits it too.
    const Vec2 at =
        n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    w.director.injectTouchBegan(1, at);
    w.frames(1);
    w.director.injectTouchEnded(1, at);
    w.frames(1);
  }
};

// --- placement ------------------------------------------------------------------------

TEST_F(Factory, PlacementHelpers) {
  // A null parent is allowed: the node gets its position and stays unattached, and the caller
  // holds it.
  auto lone = UIFactory::getNode(nullptr, 10, 20);
  EXPECT_EQ(lone->getPosition(), (Vec2{10, 20}));
  EXPECT_EQ(lone->getParent(), nullptr);
  auto parent = engine::Node::create();
  auto child = UIFactory::getNode(parent, 1, 2);
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(child->getLocalZOrder(), 0);
  EXPECT_EQ(UIFactory::getNode(parent, 0, 0, 7)->getLocalZOrder(), 7);

  // A move keeps the node alive and running its actions.
  w.scene->addChild(parent);
  auto other = engine::Node::create();
  w.scene->addChild(other);
  // Watches the node without owning it, so the later check can tell whether it outlived the move.
  std::weak_ptr<engine::Node> weak = child;
  child->runAction(engine::MoveBy::create(1, {100, 0}));
  engine::Node* raw = child.get();
  child.reset();
  // The temporary from shared_from_this holds the node while it is between parents. Without such a
  // share, leaving the old parent could destroy it, because the test has already given up its own.
  display::addToNewParent(raw->shared_from_this(), other, 5, 5, 3);
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(raw->getParent(), other);
  EXPECT_EQ(raw->getLocalZOrder(), 3);
  // The running move is still counted, so the change of parent must not clean up the node's
  // actions as a normal removal would.
  EXPECT_EQ(raw->getNumberOfRunningActions(), 1u);
  // The node is returned after removal, and that returned pointer is what keeps it alive for the
  // getParent call.
  EXPECT_EQ(display::safeRemoveFromParent(raw->shared_from_this())->getParent(), nullptr);
  EXPECT_EQ(display::safeRemoveFromParent(nullptr), nullptr);
}

TEST_F(Factory, SpritesAndImages) {
  auto parent = engine::Node::create();
  // An empty name is not an error: the sprite has no texture but is placed and attached as usual.
  auto empty = UIFactory::getSprite("", parent, 3, 4);
  EXPECT_EQ(empty->getTexture(), nullptr);
  EXPECT_EQ(empty->getParent(), parent);
  EXPECT_EQ(UIFactory::getSprite()->getTexture(), nullptr);
  EXPECT_EQ(UIFactory::getSpriteFrame("bg_6.png")->getSpriteFrameName(), "bg_6.png");
  auto nine = UIFactory::getScale9Sprite("bg_6.png", {85, 85, 1, 1}, {600, 400}, parent, 0, 0, -1);
  EXPECT_EQ(nine->getAnchorPoint(), (Vec2{0, 0}));
  EXPECT_EQ(nine->getContentSize(), (Size{600, 400}));
  EXPECT_EQ(nine->getLocalZOrder(), -1);
  auto bar = UIFactory::getLeftProgressBar("bar.png");
  EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::kBar);
  // Midpoint (0, 0) with change rate (1, 0) makes the bar grow from its left end along x only,
  // with its height fixed.
  EXPECT_EQ(bar->getMidpoint(), (Vec2{0, 0}));
  EXPECT_EQ(bar->getBarChangeRate(), (Vec2{1, 0}));
  ASSERT_NE(bar->getSprite(), nullptr);
  EXPECT_EQ(bar->getSprite()->getSpriteFrameName(), "bar.png");
  auto loading = UIFactory::getProgress("bar.png", true);
  EXPECT_EQ(loading->getContentSize(), (Size{30, 20}));
  auto table = UIFactory::getTableView(parent, 400, 300, 10, 20);
  EXPECT_EQ(table->getViewSize(), (Size{400, 300}));
  EXPECT_EQ(table->getVerticalFillOrder(), engine::ui::TableView::VerticalFillOrder::kTopDown);
  EXPECT_EQ(table->getPosition(), (Vec2{10, 20}));
}

TEST_F(Factory, TextIsStyledThroughFontStyle) {
  auto parent = engine::Node::create();
  // Only size and colour are set. The font name comes from the style's defaults, as do the size
  // 18, white colour and left alignment of the plain label below.
  auto text = UIFactory::getText("金币", parent, 10, 20, {.size = 22, .colour = {255, 0, 0}});
  EXPECT_EQ(text->getString(), "金币");
  EXPECT_EQ(text->getFontSize(), 22);
  EXPECT_EQ(text->getFontName(), std::string(display::FontNames::HEITI));
  EXPECT_EQ(text->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_FALSE(text->isTouchEnabled());
  EXPECT_EQ(text->getParent(), parent);
  // A missing string gives an empty label, so callers with optional text need no branch of their
  // own.
  auto plain = UIFactory::getLabel(std::nullopt);
  EXPECT_EQ(plain->getString(), "");
  EXPECT_EQ(plain->getFontSize(), 18);
  EXPECT_EQ(plain->getColor(), engine::Color3B::white());
  EXPECT_EQ(plain->getTextHorizontalAlignment(), engine::TextHAlignment::kLeft);
  auto right = UIFactory::getText("x", nullptr, 0, 0, {.align = engine::TextHAlignment::kRight});
  EXPECT_EQ(right->getTextHorizontalAlignment(), engine::TextHAlignment::kRight);
  auto atlas = UIFactory::getTextAtlas(parent, "0", "image/num.png", 20, 30, "0", "123", 5, 6);
  EXPECT_EQ(atlas->getString(), "123");
  EXPECT_EQ(atlas->getPosition(), (Vec2{5, 6}));
}

TEST_F(Factory, LabelBatchLaysItsLabelsEndToEnd) {
  auto batch = display::LabelBatch::create(3, 20, {255, 255, 0});
  ASSERT_EQ(batch->txtList.size(), 3u);
  // The third label is filled first to show that a call with two strings leaves it untouched.
  batch->getText(3)->setString("earlier");
  batch->setString("ab", "你好");
  EXPECT_EQ(batch->getText(1)->getPositionX(), 0);
  EXPECT_EQ(batch->getText(2)->getPositionX(), 20);  // "ab" at size 20
  // Anchored at its left edge, a label can be placed at the summed width of those before it.
  EXPECT_EQ(batch->getText(2)->getAnchorPoint(), (Vec2{0, 0.5}));
  // "ab" takes 20 and the two Chinese characters take 40, so the width is 60. The old text in
  // label 3 is not part of this sum.
  EXPECT_EQ(batch->getContentSize().width, 60);
  EXPECT_EQ(batch->getText(3)->getString(), "earlier");
  // Three labels take three strings and the fourth is ignored. Each letter is 10 wide, which gives
  // 30.
  batch->setString("a", "b", "c", "dropped");
  EXPECT_EQ(batch->getContentSize().width, 30);
  batch->setFontColor(2, {1, 2, 3});
  batch->setFontColor(9, {1, 2, 3});  // no such label: nothing
  EXPECT_EQ(batch->getText(2)->getColor(), (engine::Color3B{1, 2, 3}));
  // Labels are numbered from 1, so 0 is out of range and gives null.
  EXPECT_EQ(batch->getText(0), nullptr);
}

// --- composites ---------------------------------------------------------------------------

TEST_F(Factory, SpriteChildIsKeptInOneField) {
  auto node = engine::Node::create();
  // An empty name with no sprite kept yet does nothing, so callers can clear without checking
  // first.
  EXPECT_EQ(UIFactory::setSpriteChild(node, "redPoint", true, ""), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  auto dot = UIFactory::setSpriteChild(node, "redPoint", true, "icon_a.png", 10, 10, 5);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->getLocalZOrder(), 5);
  // The kept sprite is reused: its frame and position change, but the z-order of 9 is ignored
  // because it applies only when the sprite is made.
  auto same = UIFactory::setSpriteChild(node, "redPoint", true, "btn_ok.png", 20, 30, 9);
  EXPECT_EQ(same, dot);
  EXPECT_EQ(same->getSpriteFrameName(), "btn_ok.png");
  EXPECT_EQ(same->getPosition(), (Vec2{20, 30}));
  EXPECT_EQ(same->getLocalZOrder(), 5);  // the z-order stays
  EXPECT_EQ(node->getChildrenCount(), 1u);
  // An empty name now takes the kept sprite off the node. The local pointer still holds it, so its
  // missing parent can be checked.
  EXPECT_EQ(UIFactory::setSpriteChild(node, "redPoint", true, ""), nullptr);
  EXPECT_EQ(dot->getParent(), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(Factory, TitleTriangleRow) {
  auto panel = engine::Node::create();
  panel->setContentSize({300, 200});
  auto row = UIFactory::getTitleTriangle(panel, 4);
  EXPECT_EQ(row->getParent(), panel);
  EXPECT_EQ(row->getLocalZOrder(), 4);
  // The row sits 7.5 below the panel's top edge: 200 - 7.5 = 192.5.
  EXPECT_EQ(row->getPosition(), (Vec2{6, 192.5}));
  ASSERT_EQ(row->getChildrenCount(), 11u);
  EXPECT_EQ(row->getChildren()[0]->getPosition(), (Vec2{24, 0}));
  // Triangles are 24 apart starting at 24, so the eleventh is at 24 + 10 * 24 = 264.
  EXPECT_EQ(row->getChildren()[10]->getPosition(), (Vec2{264, 0}));
}

TEST_F(Factory, WindowFrameGrowsTheContainer) {
  auto container = engine::ui::Layout::create();
  container->setContentSize({600, 400});
  auto title = UIFactory::getSpriteFrame("title_word.png");
  auto frame = UIFactory::getWindowBg(container, std::nullopt, 0, 0, title);
  // The container grows by the 65 of the title strip, while the frame keeps the original 400. The
  // positions below are therefore measured from 400, not 465.
  EXPECT_EQ(container->getContentSize(), (Size{600, 465}));
  EXPECT_EQ(frame->getParent(), container);
  EXPECT_EQ(frame->getLocalZOrder(), -1);
  EXPECT_TRUE(frame->isTouchEnabled());
  EXPECT_EQ(frame->getContentSize(), (Size{600, 400}));
  auto* kept = container->getExtra<engine::NodePtr>("_normalbg");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, frame);
  EXPECT_EQ(title->getParent(), container);
  // Half of the width, and 30 below the old top: 600 / 2 = 300 and 400 - 30 = 370. The z-order of
  // 10 keeps the title above the frame at -1.
  EXPECT_EQ(title->getPosition(), (Vec2{300, 370}));
  EXPECT_EQ(title->getLocalZOrder(), 10);
  std::vector<std::pair<std::string, Vec2>> parts;
  for (const auto& c : frame->getChildren()) {
    std::string name;
    // Parts are either plain or stretched sprites, and whichever cast succeeds supplies the name.
    // Any other node would keep an empty name and fail the comparison.
    if (auto* s = dynamic_cast<engine::Sprite*>(c.get())) name = s->getSpriteFrameName();
    if (auto* s = dynamic_cast<engine::Scale9Sprite*>(c.get())) name = s->getSpriteFrameName();
    parts.emplace_back(name, c->getPosition());
  }
  // The order matters as well as the places, since siblings of equal z-order are drawn as added:
  // background first, decorations last. The last pair, at 400 + 17 = 417, stands above the frame's
  // own height.
  EXPECT_EQ(parts, (std::vector<std::pair<std::string, Vec2>>{{"bg_6.png", {0, 0}},
                                                              {"title_bg.png", {0, 340}},
                                                              {"title.png", {300, 372}},
                                                              {"dec_hole.png", {36, 371}},
                                                              {"dec_hole.png", {565, 371}},
                                                              {"dec_lain.png", {36, 417}},
                                                              {"dec_lain.png", {565, 417}}}));
}

// --- buttons, tabs and toggles ---------------------------------------------------------

TEST_F(Factory, ButtonIsAPressButtonAnchoredBottomLeft) {
  int released = 0;
  auto button = UIFactory::getButton("btn_ok.png", w.scene, 100, 100, 3, TextureResType::kPlist,
                                     [&](engine::Node*) { ++released; });
  EXPECT_EQ(button->getAnchorPoint(), (Vec2{0, 0}));
  EXPECT_EQ(button->getPosition(), (Vec2{100, 100}));
  EXPECT_EQ(button->getLocalZOrder(), 3);
  EXPECT_TRUE(button->isTouchEnabled());
  tap(button);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(clicks(), 1);
  // Whatever the press does to the button must be undone on release, or repeated taps would make
  // it drift.
  EXPECT_EQ(button->getPosition(), (Vec2{100, 100}));
  EXPECT_EQ(UIFactory::getButton("btn_ok.png")->getParent(), nullptr);
}

TEST_F(Factory, ScalingButtonGrowsAboutItsCentreWhilePressed) {
  // The handler may be null; the final true asks for scaling while pressed.
  auto button = UIFactory::getButton("btn_ok.png", w.scene, 100, 100, 0, TextureResType::kPlist,
                                     nullptr, true);
  const Vec2 at = {150, 120};
  w.director.injectTouchBegan(1, at);
  w.frames(1);
  EXPECT_DOUBLE_EQ(button->getScale(), 1.2);
  // The anchor is the lower left corner, so scaling alone would grow the button up and to the
  // right. Moving it back by a tenth of its size, to (90, 96) for a 100 by 40 button, keeps the
  // centre still.
  EXPECT_NEAR(button->getPositionX(), 100 - 100 * 0.1, 1e-9);
  EXPECT_NEAR(button->getPositionY(), 100 - 40 * 0.1, 1e-9);
  w.director.injectTouchEnded(1, at);
  w.frames(1);
  EXPECT_DOUBLE_EQ(button->getScale(), 1);
  EXPECT_EQ(button->getPosition(), (Vec2{100, 100}));
}

// Builds four tabs, the first in the selected style and the others in the normal one. These two
// looks serve as the templates from which initSubMenu styles every tab, so their differing offsets
// are deliberate.
struct Tabs : Factory {
  std::vector<std::shared_ptr<ImageView>> buttons;
  std::vector<int> handled;
  // When set, the handler returns true for tab 3, which tells the menu to keep its current
  // selection.
  bool refuse3 = false;

  Tabs() {
    for (int i = 0; i < 4; ++i) {
      auto b = ImageView::create(i == 0 ? "sub_menu_selected.png" : "sub_menu_normal.png",
                                 TextureResType::kPlist);
      // Tabs start 90 apart, with the unselected ones 3 further right. The menu lays them out
      // again, so these values differ from the expected ones on purpose.
      b->setPosition(50 + (i == 0 ? 0 : 3), 500 - 90 * i);
      auto icon = ImageView::create("icon_a.png", TextureResType::kPlist);
      icon->setName("icon");
      icon->setPosition(i == 0 ? 20 : 15, 10);
      auto txt = ImageView::create("tab_a1.png", TextureResType::kPlist);
      txt->setName("txt");
      txt->setPosition(i == 0 ? Vec2{60, 12} : Vec2{55, 10});
      b->addChild(icon);
      b->addChild(txt);
      w.scene->addChild(b);
      buttons.push_back(b);
    }
  }
  void init(int initial = 1) {
    UIFactory::SubMenuOptions options;
    options.initialIndex = initial;
    UIFactory::initSubMenu(
        buttons, {"tab_a", "tab_b", "tab_c", "tab_a"},
        [this](int i) {
          // Recorded before the answer is given, so a refused touch still shows up in the list.
          handled.push_back(i);
          return refuse3 && i == 3;
        },
        options);
  }
  // Takes the menu's numbering, which starts at 1, and converts it to the vector index.
  std::string background(int i) const { return buttons[i - 1]->getImageSource().name; }
  std::string text(int i) const {
    return std::dynamic_pointer_cast<ImageView>(buttons[i - 1]->getChildByName("txt"))
        ->getImageSource()
        .name;
  }
};

TEST_F(Tabs, InitialSelectionIsQuietAndLaysTheTabsOut) {
  init(2);
  // Setting the initial tab must neither call the handler nor play a sound; both belong to a real
  // touch.
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(UIFactory::subMenuSelected(buttons), 2);
  EXPECT_EQ(background(2), "sub_menu_selected.png");
  EXPECT_EQ(text(2), "tab_b2.png");
  // The selected tab is raised to 50 so that it overlaps its neighbours, which stay at 0.
  EXPECT_EQ(buttons[1]->getLocalZOrder(), 50);
  EXPECT_EQ(background(1), "sub_menu_normal.png");
  EXPECT_EQ(text(1), "tab_a1.png");
  EXPECT_EQ(buttons[0]->getLocalZOrder(), 0);
  // Positions: the selected template's x + 7, 92 apart from the first tab's y.
  EXPECT_EQ(buttons[0]->getPosition(), (Vec2{57, 500}));
  // The x is 50 + 7 = 57, and the fourth tab is three steps down: 3 * 92 = 276.
  EXPECT_EQ(buttons[3]->getPosition(), (Vec2{57, 500 - 276}));
  // Styles: icon x and text position from the templates.
  EXPECT_EQ(buttons[1]->getChildByName("icon")->getPosition(), (Vec2{20, 10}));
  EXPECT_EQ(buttons[1]->getChildByName("txt")->getPosition(), (Vec2{60, 12}));
  EXPECT_EQ(buttons[0]->getChildByName("txt")->getPosition(), (Vec2{55, 10}));
  // The stored index starts at 1, so 0 can stand for a missing entry and the check fails instead
  // of reading through a null pointer.
  EXPECT_EQ(buttons[0]->getExtra<int>("_btnIndex") ? *buttons[0]->getExtra<int>("_btnIndex") : 0,
            1);
  EXPECT_EQ(*buttons[2]->getExtra<std::string>("_txtName"), "tab_c");
}

TEST_F(Tabs, TouchingATabSelectsItWithSound) {
  init();
  const Vec2 at = buttons[2]->convertToWorldSpace({15, 10});
  w.director.injectTouchBegan(1, at);
  w.frames(1);
  // Scaling marks a press on a tab that is not selected. It ends on release, before the images are
  // compared.
  EXPECT_DOUBLE_EQ(buttons[2]->getScale(), 1.2);
  w.director.injectTouchEnded(1, at);
  w.frames(1);
  EXPECT_DOUBLE_EQ(buttons[2]->getScale(), 1);
  EXPECT_EQ(handled, (std::vector<int>{3}));
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(UIFactory::subMenuSelected(buttons), 3);
  EXPECT_EQ(background(3), "sub_menu_selected.png");
  EXPECT_EQ(text(3), "tab_c2.png");
  EXPECT_EQ(background(1), "sub_menu_normal.png");
  // The selected tab again: no scaling on press, the handler runs again.
  w.director.injectTouchBegan(1, at);
  w.frames(1);
  EXPECT_DOUBLE_EQ(buttons[2]->getScale(), 1);
  w.director.injectTouchEnded(1, at);
  w.frames(1);
  EXPECT_EQ(handled, (std::vector<int>{3, 3}));
  EXPECT_EQ(background(3), "sub_menu_selected.png");
}

TEST_F(Tabs, AHandlerThatRefusesKeepsTheSelection) {
  refuse3 = true;
  init();
  tap(buttons[2]);
  EXPECT_EQ(handled, (std::vector<int>{3}));
  // The sound plays even though the selection is refused, because it answers the touch and not the
  // outcome.
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(UIFactory::subMenuSelected(buttons), 1);
  EXPECT_EQ(background(1), "sub_menu_selected.png");
  EXPECT_EQ(text(1), "tab_a2.png");
  // Both tabs must look as before. Restyling tab 3 before asking the handler, without undoing it,
  // would show up here.
  EXPECT_EQ(background(3), "sub_menu_normal.png");
  EXPECT_EQ(text(3), "tab_c1.png");
  EXPECT_EQ(buttons[0]->getLocalZOrder(), 50);
}

TEST_F(Factory, ToggleFlipsWithAnimationAndCallsItsHandler) {
  auto bg = ImageView::create("toggle_bg_1.png", TextureResType::kPlist);
  bg->setPosition(300, 300);
  auto knob = ImageView::create("toggle_knob.png", TextureResType::kPlist);
  // The toggle finds its knob through this child name.
  knob->setName("icon");
  knob->setPosition(0, 19);
  bg->addChild(knob);
  auto label = engine::ui::Text::create("", "fonts/default.ttf", 18);
  w.scene->addChild(bg);
  std::vector<bool> got;
  UIFactory::initToggleButton(bg, label, false, [&](const engine::NodePtr& b, bool on) {
    EXPECT_EQ(b, bg);
    got.push_back(on);
  });
  // Setting the first state updates the text, image and knob but does not call the handler, so
  // start-up code cannot mistake it for a user's choice.
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(label->getString(), "关");
  EXPECT_EQ(bg->getImageSource().name, "toggle_bg_1.png");
  // The knob rests at 21.5 when off and 81.5 when on. Its starting x of 0 is overwritten, while y
  // stays 19.
  EXPECT_EQ(knob->getPositionX(), 21.5);
  EXPECT_TRUE(bg->isTouchEnabled());
  tap(bg);
  EXPECT_EQ(got, (std::vector<bool>{true}));
  EXPECT_EQ(label->getString(), "开");
  EXPECT_EQ(bg->getImageSource().name, "toggle_bg_2.png");
  EXPECT_TRUE(*bg->getExtra<bool>("isSelect"));
  // State, text and background change at once on the tap; only the knob takes time. The 15 frames
  // that follow are enough for it to arrive.
  EXPECT_LT(knob->getPositionX(), 81.5);  // on its way
  w.frames(15);
  EXPECT_EQ(knob->getPosition(), (Vec2{81.5, 19}));
  // With both flags false the toggle goes back to off without an animation, so the knob can be
  // checked with no frame in between.
  UIFactory::setToggleButton(bg, label, false, false);
  EXPECT_EQ(knob->getPositionX(), 21.5);
  EXPECT_FALSE(*bg->getExtra<bool>("isSelect"));
}

}  // namespace
