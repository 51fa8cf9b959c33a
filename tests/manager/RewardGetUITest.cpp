// The reward popup (cells laid out by count, filled per category, the OK button live only
// when the rewards can be taken, the close callback however it closes) and the flying red
// texts.
#include "manager/RewardGetUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "WindowWorld.h"
#include "display/ProgramMgr.h"
#include "manager/ActionMgr.h"
#include "manager/FlyUI.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Label.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "ui/ports/CoinData.h"

namespace {

namespace fs = std::filesystem;
using manager::FlyUI;
using manager::RewardGetUI;
using manager::SceneMgr;
using window_test::contains;
using window_test::WindowWorld;

using TestLayers = window_test::SceneLayers;

using window_test::SilentUplink;

// A few design rows of our own, written for the test.
fs::path writeTables() {
  const fs::path dir = testing_support::scratchDir("gc_reward_popup_tables");
  fs::create_directories(dir / "xls");
  // The columns come back in the assertions below: quality 3 as the frame ItemBg_3.png, icon 77 as
  // item/77.png, and the soldier's avatar 1101 as soldier/1101.png.
  core::FileUtils::writeFile(dir / "xls/Item.json",
                             R"({"Array": [{"id": "3001", "name": "Potion", "quality": "3",
                                 "icon": "77"}]})");
  core::FileUtils::writeFile(dir / "xls/Soldier.json",
                             R"({"Array": [{"id": "101", "name": "Ranger", "avatar": "1101"}]})");
  core::FileUtils::writeFile(dir / "xls/TempleGlyph.json",
                             R"({"Array": [{"id": "601", "name": "Rune", "icon": "fu_1"}]})");
  core::FileUtils::writeFile(dir / "xls/Totem.json",
                             R"({"Array": [{"id": "80100", "name": "Totem"}]})");
  return dir;
}

// `cate` decides how a cell is filled: 4 looks `objid` up among the items, 5 among the soldiers,
// 17 among the glyphs, while coin categories such as 1 and 3 work with an `objid` of 0. `val` is
// the amount, shown after the X.
core::Value reward(int cate, int objid, int val) {
  return core::Value::object({{"cate", cate}, {"objid", objid}, {"val", val}});
}
core::Value moneyList(int n) {
  core::Value list = core::Value::array();
  // Each amount is different, so a cell's text tells which reward it holds: the third one reads
  // X102.
  for (int i = 0; i < n; ++i) list.push(reward(1, 0, 100 + i));
  return list;
}

// The window world plus the services the popup and the flying texts need. Members are built in the
// order they stand in, and that order matters: the uplink must exist before the ActionMgr that
// takes it, and the design rows must be on the search path before the StaticDataMgr is created.
// The root owns the services; the members are references to them.
struct RewardWorld : WindowWorld {
  TestLayers& layers = [this]() -> TestLayers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<TestLayers>());
    // Ties the layers to the world's own scene, so that what is put on a layer belongs to the
    // scene the tests run.
    l.scene = scene;
    return l;
  }();
  manager::TipsMgr& tips = t.root.emplace<manager::TipsMgr>();
  display::ProgramMgr& programs = [this]() -> display::ProgramMgr& {
    t.root.get<core::Config>().data["group"] = "";
    return t.root.emplace<display::ProgramMgr>();
  }();
  engine::armature::ArmatureDataManager& armatures =
      t.root.emplace<engine::armature::ArmatureDataManager>();
  SilentUplink& uplink = t.root.emplace<SilentUplink>();
  manager::ActionMgr& trail = t.root.emplace<manager::ActionMgr>(uplink);
  server::StaticDataMgr& store = [this]() -> server::StaticDataMgr& {
    // Ahead of the packaged tables, which may hold rows of the same tables.
    files.addSearchPath(writeTables(), true);
    return t.root.emplace<server::StaticDataMgr>();
  }();

  RewardWorld() {
    // The back button's picture and the hero frame, as their sheets would give them.
    auto sheet = director.getTextureCache().addImage("image/share/sheet.png");
    // Both names share one area of one sheet, because the tests compare frame names and not
    // pixels.
    for (const char* frame : {"btn_back_new.png", ui::CoinData::kSoldierFrame}) {
      director.getSpriteFrameCache().addSpriteFrame(
          engine::SpriteFrame::create(sheet, {0, 0, 100, 100}), frame);
    }
    manager::registerRewardGetUI();
  }

  // Opens the popup the way the reward service does: a special popup, then its data.
  std::shared_ptr<RewardGetUI> open(core::Value rewards, std::optional<bool> canGet = std::nullopt,
                                    std::string cue = {}, std::function<void()> cb = {}) {
    // The window can be fetched as soon as the command returns. If it is missing or of another
    // class the cast gives null, setData is skipped and the caller's ASSERT_TRUE reports it.
    core::command().run("ui show", {"RewardGetUI", manager::SPECIAL});
    auto w = std::dynamic_pointer_cast<RewardGetUI>(pop.getWindow("RewardGetUI"));
    if (w) w->setData(std::move(rewards), canGet, std::move(cue), std::move(cb));
    return w;
  }
  void tapOn(const engine::NodePtr& node) {
    const engine::Size s = node->getContentSize();
    // The tap goes to the middle of the node, turned from its own coordinates into world ones:
    // (50, 20) for a node of 100 by 40. The frame that follows lets it be handled.
    director.injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    frames(1);
  }
  // Collects the texts of labels that stand directly on the effect layer, which is where the cue
  // of the OK button turns up. Labels deeper down, inside another node, are not counted.
  std::vector<std::string> floating() {
    std::vector<std::string> out;
    for (const auto& c : layers.getLayer(SceneMgr::LAYER_EFFECT)->getChildren()) {
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l->getString());
    }
    return out;
  }
  // Looks for a part of an entry, not a whole one, so whatever else an entry carries beside the
  // trail text does not matter.
  bool trailed(const std::string& line) const {
    for (const auto& l : trail.data().queue) {
      if (l.find(line) != std::string::npos) return true;
    }
    return false;
  }
};

std::string textOf(const engine::NodePtr& cell, const char* name) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(ui::fieldOf(*cell, name));
  return t ? t->getString() : "<none>";
}
// Null when the field is missing or is no image. The tests use the result directly, so they ask
// only for fields the cell has.
std::shared_ptr<engine::ui::ImageView> imageOf(const engine::NodePtr& cell, const char* name) {
  return std::dynamic_pointer_cast<engine::ui::ImageView>(ui::fieldOf(*cell, name));
}

class RewardGetUITest : public ::testing::Test {
 protected:
  RewardWorld w;
};

TEST_F(RewardGetUITest, CellsStandAtThePositionsOfTheirCount) {
  // The popup has four cells whatever the count, and `xs` lists where the visible ones stand. Six
  // rewards use the row for four.
  const struct {
    int rewards;
    std::vector<double> xs;
  } cases[] = {{1, {245}},
               {2, {167, 318}},
               {3, {94, 244, 394}},
               {4, {65, 184, 301, 420}},
               {6, {65, 184, 301, 420}}};
  for (const auto& c : cases) {
    auto win = w.open(moneyList(c.rewards));
    ASSERT_TRUE(win) << c.rewards;
    // The full number of rewards, not the number of cells in use: 6 in the last case although four
    // are shown.
    EXPECT_EQ(win->coinLen, static_cast<std::size_t>(c.rewards));
    ASSERT_EQ(win->itemList.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& cell = win->itemList[i];
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->getParent(), std::static_pointer_cast<engine::Node>(win));
      EXPECT_EQ(cell->getLocalZOrder(), 10);
      EXPECT_EQ(cell->getAnchorPoint(), (engine::Vec2{0.5, 0.5}));
      if (i < c.xs.size()) {
        EXPECT_TRUE(cell->isVisible()) << c.rewards << " cell " << i;
        EXPECT_EQ(cell->getPosition(), (engine::Vec2{c.xs[i], 155})) << c.rewards << " " << i;
        EXPECT_EQ(textOf(cell, "name"), "金币X" + std::to_string(100 + i));
      } else {
        EXPECT_FALSE(cell->isVisible()) << c.rewards << " cell " << i;
        // An unused cell has not been given a place: with two rewards, cells 2 and 3 are hidden
        // and still at the origin.
        EXPECT_EQ(cell->getPosition(), (engine::Vec2{0, 0}));
      }
    }
    // Each case needs a window of its own, so the old one is closed and given half a second to go
    // before the next is opened.
    w.pop.removeWindowByName("RewardGetUI", true);
    w.seconds(0.5);
  }
  // gtest builds the message only when the check fails, so the first error is not read from an
  // empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors()[0];
}

TEST_F(RewardGetUITest, EachCategoryFillsItsCell) {
  // One reward for each way of filling a cell, in the order of the cells: an item, a coin, a glyph
  // and a hero.
  core::Value list = core::Value::array(
      {reward(4, 3001, 5), reward(3, 0, 20), reward(17, 601, 1), reward(5, 101, 1)});
  auto win = w.open(list);
  ASSERT_TRUE(win);
  const auto& item = win->itemList[0];
  EXPECT_EQ(textOf(item, "name"), "PotionX5");
  EXPECT_EQ(textOf(item, "num"), "5");
  EXPECT_EQ(imageOf(item, "icon")->getImageSource().name, "image/icon/item/77.png");
  EXPECT_EQ(imageOf(item, "box")->getImageSource().name, "image/ui/StoreUI/ItemBg/ItemBg_3.png");

  const auto& gold = win->itemList[1];
  EXPECT_EQ(textOf(gold, "name"), "钻石X20");
  EXPECT_EQ(imageOf(gold, "icon")->getImageSource().name, "image/icon/coin/3.png");

  const auto& rune = win->itemList[2];
  EXPECT_EQ(textOf(rune, "name"), "RuneX1");
  // Its animation (the packaged rune's) stands in for the icon.
  EXPECT_FALSE(imageOf(rune, "icon")->isVisible());
  // The figure is a child of the box and is found by its fixed name. The refill further down
  // relies on the same name to show that it has been taken away.
  auto figure = std::dynamic_pointer_cast<ui::GlyphFigure>(
      imageOf(rune, "box")->getChildByName(ui::GlyphFigure::kName));
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->owner, "RewardGetUI");
  EXPECT_EQ(figure->getPosition(), (engine::Vec2{50, 50}));

  const auto& hero = win->itemList[3];
  EXPECT_EQ(textOf(hero, "name"), "RangerX1");
  EXPECT_EQ(imageOf(hero, "icon")->getImageSource().name, "image/icon/soldier/1101.png");
  // A hero's picture sits a little off the middle of the cell at (50, 55), and its frame is one of
  // the sprite frames registered by the world instead of an ItemBg picture.
  EXPECT_EQ(imageOf(hero, "icon")->getPosition(), (engine::Vec2{50, 55}));
  EXPECT_EQ(imageOf(hero, "box")->getImageSource().name, ui::CoinData::kSoldierFrame);

  // Filled again with fewer rewards: the rune's cell is a plain cell once more.
  win->setData(core::Value::array({reward(1, 0, 7), reward(12, 0, 3), reward(4, 3001, 1)}));
  // Refilling reuses the cells, so each must drop what its last reward left behind. The third now
  // holds an item: without the reset its icon would stay hidden under the old rune figure.
  EXPECT_TRUE(imageOf(rune, "icon")->isVisible());
  EXPECT_FALSE(imageOf(rune, "box")->getChildByName(ui::GlyphFigure::kName));
  EXPECT_EQ(imageOf(gold, "box")->getImageSource().name, "image/ui/StoreUI/ItemBg/ItemBg_1.png");
  EXPECT_EQ(textOf(gold, "name"), "圣水X3");
  // Three rewards for four cells, so the one that held the hero is hidden again.
  EXPECT_FALSE(hero->isVisible());
  // And with none at all no empty cell is left standing.
  win->setData(core::Value::array());
  for (const auto& cell : win->itemList) EXPECT_FALSE(cell->isVisible());
}

TEST_F(RewardGetUITest, MissingNamesShowCategoryAndObjectAndBadEntriesAreLogged) {
  auto win =
      w.open(core::Value::array({reward(5, 777, 1), core::Value("5%777%1"), reward(13, 42, 1)}));
  ASSERT_TRUE(win);
  // With no soldier row for 777 there is no name to show, so the amount field carries category and
  // object as "5:777" and the name stays blank.
  EXPECT_EQ(textOf(win->itemList[0], "num"), "5:777");
  EXPECT_EQ(textOf(win->itemList[0], "name"), "");
  // A hero without a row keeps the coin icon of its category.
  EXPECT_EQ(imageOf(win->itemList[0], "icon")->getImageSource().name, "image/icon/coin/5.png");
  // The malformed entry keeps its place, blank, and is reported.
  EXPECT_TRUE(win->itemList[1]->isVisible());
  EXPECT_EQ(textOf(win->itemList[1], "num"), "");
  EXPECT_EQ(textOf(win->itemList[2], "num"), "13:42");
  // Only the string entry is an error. The two rewards without a name are shown in their fallback
  // form and not logged. The message counts from one, so index 1 is "reward 2".
  ASSERT_EQ(w.errors().size(), 1u) << ::testing::PrintToString(w.errors());
  EXPECT_NE(w.errors()[0].find("RewardGetUI: reward 2"), std::string::npos) << w.errors()[0];

  // Data that is no list is treated as no rewards and logged, which brings the errors to two; it
  // does not throw.
  win->setData(core::Value("not a list"));
  EXPECT_EQ(win->coinLen, 0u);
  EXPECT_EQ(w.errors().size(), 2u);
}

TEST_F(RewardGetUITest, WithoutTheCanGetFlagOkIsGreyAndDeadButATouchOutsideCloses) {
  int closed = 0;
  auto win = w.open(moneyList(2), false, "领取成功", [&] { ++closed; });
  ASSERT_TRUE(win && win->btnOk);
  EXPECT_FALSE(win->canGet);
  // The shader sits on the widget's inner renderer and not on the widget itself, so that is where
  // grey or normal can be told apart.
  auto* renderer = dynamic_cast<engine::ui::Widget&>(*win->btnOk).getVirtualRenderer();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->getGLProgramState(), w.programs.createProgramState("gray"));
  w.seconds(0.5);  // the show animation
  w.tapOn(win->btnOk);
  // Enough time for a close to finish, so the window still being open shows that the tap did
  // nothing, rather than that a close was under way.
  w.seconds(0.5);
  EXPECT_TRUE(w.pop.isOpen("RewardGetUI"));
  EXPECT_FALSE(w.trailed(RewardGetUI::kOkTrail));
  EXPECT_TRUE(w.floating().empty());
  EXPECT_EQ(closed, 0);
  // A tap on the panel itself is no tap outside.
  w.director.injectTap(win->convertToWorldSpace({240, 290}));
  w.frames(1);
  EXPECT_TRUE(w.pop.isOpen("RewardGetUI"));

  // A point near the corner of the screen, off the panel. Closing this way still calls the
  // callback once, but the cue belongs to the OK button and does not float.
  w.director.injectTap({10, 10});
  w.seconds(0.5);
  EXPECT_FALSE(w.pop.isOpen("RewardGetUI"));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(w.floating().empty());
}

TEST_F(RewardGetUITest, OkRecordsTheTrailFloatsTheCueAndClosesOnce) {
  int closed = 0;
  auto win = w.open(moneyList(1), std::nullopt, "领取成功", [&] { ++closed; });
  ASSERT_TRUE(win);
  EXPECT_TRUE(win->canGet);  // absent counts as true
  auto* renderer = dynamic_cast<engine::ui::Widget&>(*win->btnOk).getVirtualRenderer();
  EXPECT_EQ(renderer->getGLProgramState(), w.programs.createProgramState("normal"));
  w.seconds(0.5);
  w.tapOn(win->btnOk);
  // Calls the handler directly, since the window is already closing. The callback count of 1 and
  // the single floating text below show that the second call is ignored.
  win->onOk();  // a second release while it closes changes nothing
  w.seconds(0.5);
  EXPECT_TRUE(w.trailed(RewardGetUI::kOkTrail));
  EXPECT_FALSE(w.pop.isOpen("RewardGetUI"));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(w.floating(), (std::vector<std::string>{"领取成功"}));
  EXPECT_TRUE(w.errors().empty());
}

TEST_F(RewardGetUITest, WithoutACueOkClosesSilently) {
  int closed = 0;
  auto win = w.open(moneyList(3), true, "", [&] { ++closed; });
  ASSERT_TRUE(win);
  w.seconds(0.5);
  w.tapOn(win->btnOk);
  w.seconds(0.5);
  EXPECT_FALSE(w.pop.isOpen("RewardGetUI"));
  EXPECT_EQ(closed, 1);
  // No tip may be waiting either: an empty cue that was queued as a blank text would be missed by
  // a look at the screen alone.
  EXPECT_EQ(w.tips.queued(), 0u);
  EXPECT_TRUE(w.floating().empty());
}

TEST_F(RewardGetUITest, BeforeItsDataTheButtonIsOffAndNoCellShows) {
  // Shows the window without going through open(), which would fill it at once. This is the state
  // between the command and setData.
  core::command().run("ui show", {"RewardGetUI", manager::SPECIAL});
  auto win = std::dynamic_pointer_cast<RewardGetUI>(w.pop.getWindow("RewardGetUI"));
  ASSERT_TRUE(win);
  EXPECT_EQ(win->field("btnOk"), win->btnOk);
  // Until setData has said whether the rewards can be taken, a tap on OK must have no effect.
  EXPECT_FALSE(dynamic_cast<engine::ui::Widget&>(*win->btnOk).isTouchEnabled());
  for (const auto& cell : win->itemList) EXPECT_FALSE(cell->isVisible());
  // The close callback is optional.
  w.pop.removeWindowByName("RewardGetUI", true);
  w.seconds(0.5);
  EXPECT_TRUE(w.errors().empty());
}

TEST_F(RewardGetUITest, CommonPopupsWaitWhileItIsShownAndNoOtherKind) {
  // The popup's class is the one window defined in this world that declares a hold, so the common
  // list has a single name.
  EXPECT_EQ(w.pop.getPriorityList(manager::Com), std::vector<std::string>{"RewardGetUI"});
  for (int kind : {manager::InductUI, manager::Optional, manager::Gut, manager::GetToTem})
    EXPECT_TRUE(w.pop.getPriorityList(kind).empty()) << kind;
  ASSERT_TRUE(w.open(moneyList(1), true));
  bool ran = false;
  w.pop.checkPriorityPop("Next", manager::Com, [&] { ran = true; });
  EXPECT_FALSE(ran);
  w.pop.removeWindowByName("RewardGetUI", true);
  // Covers both the closing and the timer tick whose scan runs the waiting function.
  w.seconds(0.5);
  EXPECT_TRUE(ran);
}

// --- flying texts ------------------------------------------------------------------------

class FlyTxtTest : public ::testing::Test {
 protected:
  RewardWorld w;
  engine::NodePtr effect() { return w.layers.getLayer(SceneMgr::LAYER_EFFECT); }
};

// Timeline of one label: it rises to (0, 170) in 0.3 s, pauses until about 0.6 s, hands over to
// the next text, then fades while rising to (0, 200) and is gone at about 0.9 s. The waits are
// slightly longer than these steps, so that each check falls just after a change.
TEST_F(FlyTxtTest, TextsFlyOneAfterAnotherAndTheNodeGoesWithTheLast) {
  manager::FlyTxt("第一");
  manager::FlyTxt("第二");
  auto fly = manager::currentFlyUI();
  ASSERT_TRUE(fly);
  EXPECT_EQ(fly->getParent(), effect());
  EXPECT_EQ(fly->getLocalZOrder(), 999);
  // The middle of a 1136 by 640 screen, lowered by 30: (568, 290).
  EXPECT_EQ(fly->getPosition(), (engine::Vec2{1136 / 2.0, 640 / 2.0 - 30}));
  // The first text leaves the waiting list at once and flies, while the second stays in `inList`
  // until the hand-over.
  ASSERT_EQ(fly->flyList.size(), 1u);
  EXPECT_EQ(fly->inList.size(), 1u);
  // Holding the label here keeps it alive after it has left the screen, so its last position and
  // opacity can still be read.
  auto first = fly->flyList.front();
  EXPECT_EQ(first->getString(), "第一");
  EXPECT_DOUBLE_EQ(first->getFontSize(), 21);
  EXPECT_EQ(first->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_TRUE(first->getEffects().glow);
  EXPECT_EQ(first->getEffects().glowColor, (engine::Color4B{30, 12, 0, 100}));

  w.seconds(0.3);
  EXPECT_EQ(first->getPosition(), (engine::Vec2{0, 170}));
  EXPECT_EQ(fly->flyList.size(), 1u);  // the second waits for the pause
  w.seconds(0.31);
  ASSERT_EQ(fly->flyList.size(), 2u);
  EXPECT_EQ(fly->flyList.back()->getString(), "第二");
  w.seconds(0.3);
  EXPECT_FALSE(first->getParent());  // faded out at (0, 200) and gone
  EXPECT_EQ(first->getPosition(), (engine::Vec2{0, 200}));
  EXPECT_EQ(first->getOpacity(), 0);
  // The first label is gone, but the second is still flying, so the node must stay.
  EXPECT_TRUE(manager::currentFlyUI());
  w.seconds(0.3);
  EXPECT_TRUE(manager::currentFlyUI());
  // The second label started at about 0.6 s and lives 0.9 s, so it ends at about 1.5 s; this wait
  // reaches 1.52 s, and the node leaves with it.
  w.seconds(0.31);
  EXPECT_FALSE(manager::currentFlyUI());
  EXPECT_FALSE(fly->getParent());
  EXPECT_TRUE(w.errors().empty());
}

// A text queued after the last label passed its hand-over used to be dropped with the node.
TEST_F(FlyTxtTest, ATextQueuedDuringTheLastFadeStillFlies) {
  manager::FlyTxt("a");
  w.seconds(0.7);  // past the hand-over, fading
  manager::FlyTxt("b");
  auto fly = manager::currentFlyUI();
  ASSERT_TRUE(fly);
  // "a" handed over at about 0.6 s with nothing waiting, so no later hand-over will pick "b" up.
  // It waits until "a" has faded out at about 0.9 s, and that end has to look at the list again
  // before the node may go.
  EXPECT_EQ(fly->inList.size(), 1u);
  w.seconds(0.25);
  ASSERT_EQ(fly->flyList.size(), 1u);
  EXPECT_EQ(fly->flyList.front()->getString(), "b");
  // "b" needs about 0.9 s from its start, so it has flown and the node is gone within this second.
  w.seconds(1.0);
  EXPECT_FALSE(manager::currentFlyUI());

  // A node taken off the screen by someone else is replaced, not fed forever.
  manager::FlyTxt("c");
  auto lost = manager::currentFlyUI();
  // The shared pointer keeps the removed node alive, so being alive is not enough for it to count
  // as current; it must also still have a parent. The new node starts with "d", and "c" is not
  // carried over.
  lost->removeFromParent();
  manager::FlyTxt("d");
  auto fresh = manager::currentFlyUI();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, lost);
  EXPECT_EQ(fresh->flyList.front()->getString(), "d");
}

}  // namespace

namespace {

TEST(FlyUIClassTest, IsAWindowClassBuiltInCodeWithoutShowStyle) {
  RewardWorld w;
  ui::WindowClassPtr cls = manager::registerFlyUI();
  ASSERT_TRUE(cls);
  EXPECT_TRUE(w.pop.getWinCreateDic().count("FlyUI"));
  // Makes an instance straight from the class without opening it, so the checks below see the
  // state it is built with: its window name, no show style and no texts waiting or flying.
  auto fly = std::dynamic_pointer_cast<FlyUI>(cls->newInstance());
  ASSERT_TRUE(fly);
  EXPECT_EQ(fly->winName, "FlyUI");
  EXPECT_EQ(fly->popType, ui::kPopNone);
  EXPECT_TRUE(fly->inList.empty());
  EXPECT_TRUE(fly->flyList.empty());
}

}  // namespace
