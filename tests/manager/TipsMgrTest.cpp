// The tips manager: the shared floating queue and its pacing frame by frame, the float
// animation, and tip windows opened by type on the tips layer.
#include "manager/TipsMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "WindowWorld.h"
#include "core/RandomSource.h"
#include "display/ProgramMgr.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Label.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/Sprite.h"
#include "ui/ScaleButton.h"

namespace {

using manager::SceneMgr;
using manager::TipsMgr;
using window_test::mentions;
using window_test::WindowWorld;

using TestLayers = window_test::SceneLayers;

// Tests fill items through the reference they get when installing this port, so rows can be added
// after the manager is already running.
struct TestCoins final : manager::TipsCoinPort {
  std::map<int, core::Value> items;
  std::optional<core::Value> findItem(int objid) override {
    auto it = items.find(objid);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  // Each category other than 1 is named 钻石, so a request with cate 3 and val 5 reads 钻石*5.
  std::string getCoinName(int cate, int) override { return cate == 1 ? "金币" : "钻石"; }
};

// A tip window that keeps what it was given.
class ProbeTips : public ui::UIWindow, public manager::TipsRender {
 public:
  // Both lists grow by one on each call, so an index picks the data and the extra value of the
  // same delivery.
  void setData(const core::Value& data, const core::Value& extra) override {
    received.push_back(data);
    extras.push_back(extra);
  }
  std::vector<core::Value> received, extras;
};

// The order of the parts matters: the WindowWorld base supplies t and scene, then the layers port
// is installed with that scene, and only then is the tips manager created. effect() and
// tipsLayer() ask the same port for the layers the tests inspect.
struct TipsWorld : WindowWorld {
  // Written as an initialiser that runs at once, because a reference member must be bound at
  // construction and the scene has to be set before tips, the next member, is built.
  TestLayers& layers = [this]() -> TestLayers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<TestLayers>());
    l.scene = scene;
    return l;
  }();
  TipsMgr& tips = t.root.emplace<TipsMgr>();

  engine::NodePtr effect() { return layers.getLayer(SceneMgr::LAYER_EFFECT); }
  engine::NodePtr tipsLayer() { return layers.getLayer(SceneMgr::LAYER_TIPS); }
  // Returns the label strings in child order. Children that are not labels, such as a plain node
  // sent through floatingNode, are left out.
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (const auto& c : effect()->getChildren()) {
      if (auto l = std::dynamic_pointer_cast<engine::Label>(c)) out.push_back(l->getString());
    }
    return out;
  }
  // Gives null both when no window of that name is found and when it is not a ProbeTips, so
  // callers assert the result first.
  std::shared_ptr<ProbeTips> openTip(const std::string& name) {
    return std::dynamic_pointer_cast<ProbeTips>(pop.getWindow(name));
  }
};

using Texts = std::vector<std::string>;

TEST(TipsMgrQueue, ThreeTextsInOneFrameAreReleasedHalfASecondApart) {
  TipsWorld w;
  w.tips.showError("a");
  w.tips.showSuccess("b");
  w.tips.showGreen("c");
  // The first text goes out within the call itself and starts the pacing; the other two find
  // pacing active and wait.
  EXPECT_EQ(w.shownTexts(), Texts{"a"});
  EXPECT_EQ(w.tips.queued(), 2u);
  EXPECT_TRUE(w.tips.pacing());

  // Just short of the 0.5 s tick, so nothing new may appear.
  w.seconds(0.49);
  EXPECT_EQ(w.shownTexts(), Texts{"a"});
  w.seconds(0.02);  // the pacing timer's first tick
  EXPECT_EQ(w.shownTexts(), (Texts{"a", "b"}));
  w.seconds(0.40);  // 0.91 s: the first text (0.86 s) has gone, the second stays
  EXPECT_EQ(w.shownTexts(), Texts{"b"});
  w.seconds(0.10);  // 1.01 s: the third at the second tick
  EXPECT_EQ(w.shownTexts(), (Texts{"b", "c"}));
  EXPECT_EQ(w.tips.queued(), 0u);
  // The queue is empty but the timer still runs until a tick finds nothing to release. Until then
  // a new text waits its turn, as "b" did when it arrived at an empty queue.
  EXPECT_TRUE(w.tips.pacing());
  w.seconds(0.5);  // the third tick finds the queue empty and stops the timer
  EXPECT_FALSE(w.tips.pacing());
  // The third text appeared at 1.0 s and lives 0.86 s, so by 2.51 s it has gone too.
  w.seconds(1.0);
  EXPECT_TRUE(w.shownTexts().empty());

  // An idle queue releases a new text at once again.
  w.tips.showError("d");
  EXPECT_EQ(w.shownTexts(), Texts{"d"});
}

TEST(TipsMgrQueue, FloatRisesScalesAndCallsBackAfterRemoval) {
  TipsWorld w;
  // Starts as true so that the final check fails if the callback is not run.
  bool attachedAtCallback = true;
  int calls = 0;
  engine::NodePtr node;
  // The lambda captures node by reference while it is still null. That works because the callback
  // comes only after the animation, long after the assignment below. The test's own pointer also
  // keeps the node alive once it has left its parent.
  w.tips.showError("x", engine::Vec2{100, 200}, [&] {
    ++calls;
    attachedAtCallback = node->getParent() != nullptr;
  });
  node = w.effect()->getChildren().at(0);
  EXPECT_EQ(node->getLocalZOrder(), TipsMgr::kFloatZ);
  // The rise is 100 units: y goes from 200 to 300 while x stays at 100.
  w.seconds(0.6);
  EXPECT_NEAR(node->getPosition().y, 300, 1e-6);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-6);
  // At 0.81 s the scaling has reached 1.2, but the text is still up and the callback is still due.
  w.seconds(0.21);
  EXPECT_NEAR(node->getScale(), 1.2, 1e-6);
  EXPECT_EQ(calls, 0);
  // At 0.87 s the 0.86 s life is over: the node is detached first and the callback runs after
  // that.
  w.seconds(0.06);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(attachedAtCallback);
}

TEST(TipsMgrQueue, ColoursSizeOutlineAndDefaultPosition) {
  struct Case {
    // A pointer to a member function carries no default arguments, so the call below has to pass
    // the empty position and the empty callback itself.
    void (TipsMgr::*fn)(const std::string&, std::optional<engine::Vec2>, TipsMgr::Callback);
    engine::Color3B colour;
  };
  for (const Case& c :
       {Case{&TipsMgr::showError, {255, 0, 0}}, Case{&TipsMgr::showSuccess, {255, 240, 0}},
        Case{&TipsMgr::showGreen, {0, 255, 0}}, Case{&TipsMgr::showAttrChanged, {30, 12, 0}}}) {
    // A new world for each case gives an idle queue. In a shared one the second text would wait
    // for the pacing timer, and child 0 would still be the first label.
    TipsWorld w;
    (w.tips.*c.fn)("t", std::nullopt, {});
    auto label = std::dynamic_pointer_cast<engine::Label>(w.effect()->getChildren().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getColor(), c.colour);
    EXPECT_EQ(label->getFontSize(), 32);
    EXPECT_TRUE(label->getEffects().outline);
    EXPECT_EQ(label->getEffects().outlineSize, 2);
    // The outline has the same red, green and blue as the text of showAttrChanged, 30, 12, 0, and
    // is the same for all four functions.
    EXPECT_EQ(label->getEffects().outlineColor, (engine::Color4B{30, 12, 0, 255}));
    // Without a position the text is centred in the visible area. The origin is added because that
    // area need not start at zero: a width of 960 with an origin x of 20 gives 20 + 480 = 500.
    engine::Size v = w.director.getVisibleSize();
    engine::Vec2 o = w.director.getVisibleOrigin();
    EXPECT_EQ(label->getPosition(), (engine::Vec2{o.x + v.width / 2, o.y + v.height / 2}));
  }
}

TEST(TipsMgrQueue, FloatingNodeSharesTheQueueAndForwarderUsesIt) {
  TipsWorld w;
  auto picture = engine::Node::create();
  w.tips.showError("first");
  w.tips.floatingNode(picture, engine::Vec2{5, 6});
  // The forwarder is given no manager, yet its text joins the queue of the one in this world, as
  // the count of two below shows.
  manager::TipsMgrFloatingTips forwarder;
  forwarder.showError("third");
  EXPECT_EQ(w.tips.queued(), 2u);
  // The first tick at 0.5 s releases the picture, so it has been rising for about 0.01 s.
  w.seconds(0.51);
  EXPECT_EQ(picture->getParent(), w.effect());
  EXPECT_EQ(picture->getPosition().x, 5);  // placed at (5, 6) and rising since
  EXPECT_GT(picture->getPosition().y, 6);
  // The full rise is 100, so from y = 6 the picture would end at 106; it must still be below that.
  EXPECT_LT(picture->getPosition().y, 106);
  w.seconds(0.5);
  EXPECT_TRUE(window_test::contains(w.shownTexts(), "third"));

  // A null node is reported in the error log and does not crash the call.
  w.tips.floatingNode(nullptr);
  EXPECT_TRUE(mentions(w.errors(), "without a node"));
}

TEST(TipsMgrTips, OpensTheRegisteredWindowOnTheTipsLayerAfterTheDelay) {
  TipsWorld w;
  // The window is later found under this class name, so the string here and the one given to
  // openTip must agree.
  auto cls = ui::createUIClassEx<ProbeTips>("TipsString");
  w.tips.registerTipsRender(TipsMgr::TYPE_STRING, cls);
  w.tips.showTips({0, 0}, TipsMgr::TYPE_STRING, core::Value("hello"), core::Value(7));
  // 0.04 s and then 0.06 s in all enclose the delay between the request and the opening.
  w.seconds(0.04);
  EXPECT_FALSE(w.pop.getIsShow("TipsString"));
  w.seconds(0.02);
  auto tip = w.openTip("TipsString");
  ASSERT_TRUE(tip);
  EXPECT_TRUE(w.pop.getIsShow("TipsString"));
  ASSERT_EQ(tip->received.size(), 1u);
  EXPECT_EQ(tip->received[0].asString(), "hello");
  // The fourth argument of showTips reaches the renderer unchanged as its extra value.
  EXPECT_EQ(tip->extras[0].asInt(), 7);
  // On the tips layer, behind an invisible mask that closes it on a touch outside.
  const manager::PopMgr::Mask* mask = w.pop.maskOf(*tip);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->closeOnClick);
  EXPECT_EQ(mask->layer->getParent(), w.tipsLayer());

  // A second tip of the type gives the open window the new data.
  w.tips.showTips({0, 0}, TipsMgr::TYPE_STRING, core::Value("again"));
  w.seconds(0.06);
  // tip still points to the window of the first request. Its count going from one to two shows
  // that the window was reused and not opened anew.
  ASSERT_EQ(tip->received.size(), 2u);
  EXPECT_EQ(tip->received[1].asString(), "again");
}

TEST(TipsMgrTips, HideTipsCancelsOnlyAPendingRequest) {
  TipsWorld w;
  w.tips.registerTipsRender(TipsMgr::TYPE_STRING, ui::createUIClassEx<ProbeTips>("TipsString"));
  w.tips.showTips({0, 0}, TipsMgr::TYPE_STRING, core::Value("a"));
  // Still inside the opening delay, so the request is pending and can be cancelled. The 0.2 s that
  // follow are far more than the delay and show it does not come back.
  w.seconds(0.03);
  w.tips.hideTips();
  w.seconds(0.2);
  EXPECT_FALSE(w.pop.getIsShow("TipsString"));

  w.tips.showTips({0, 0}, TipsMgr::TYPE_STRING, core::Value("b"));
  w.seconds(0.1);
  // By now the delay has passed and the window is open; hideTips leaves it alone, and closing is
  // up to the window's mask.
  w.tips.hideTips();
  EXPECT_TRUE(w.pop.getIsShow("TipsString"));
}

TEST(TipsMgrTips, MissingDataOrRendererOpensNothing) {
  TipsWorld w;
  w.tips.showTips({0, 0}, TipsMgr::TYPE_STRING, core::Value());  // no data: silent
  w.seconds(0.1);
  EXPECT_TRUE(w.errors().empty());
  // Neither type has a renderer registered in this world, and each request adds one line to the
  // error log, hence two equal lines below.
  for (int type : {TipsMgr::TYPE_SOLDIER, TipsMgr::TYPE_GLYPH}) {
    w.tips.showTips({0, 0}, type, core::Value("x"));
    // Waiting inside the loop lets each request come due before the next one is made.
    w.seconds(0.1);
  }
  // The line is the text alone.
  EXPECT_EQ(w.errors(), (std::vector<std::string>(2, std::string(TipsMgr::kNoRender) + " ")));
  EXPECT_FALSE(w.pop.hasWindowOpen());
}

TEST(TipsMgrTips, CoinTipsTurnIntoTextOrItemTips) {
  TipsWorld w;
  auto& coins = w.t.root.install<manager::TipsCoinPort>(std::make_unique<TestCoins>());
  // The row is a plain object with an id, which is enough to recognise it when it arrives in the
  // item window.
  coins.items[301] = core::Value::object({{"id", 301}});
  w.tips.registerTipsRender(TipsMgr::TYPE_STRING, ui::createUIClassEx<ProbeTips>("TipsString"));
  w.tips.registerTipsRender(TipsMgr::TYPE_ITEM, ui::createUIClassEx<ProbeTips>("TipsItem"));

  w.tips.showTips({0, 0}, TipsMgr::TYPE_COIN,
                  core::Value::object({{"cate", 1}, {"objid", 0}, {"val", 100}}));
  w.seconds(0.06);
  ASSERT_TRUE(w.openTip("TipsString"));
  EXPECT_EQ(w.openTip("TipsString")->received.at(0).asString(), "金币*100");

  // An item with a missing row and a coin without a category open nothing.
  w.tips.showTips({0, 0}, TipsMgr::TYPE_COIN,
                  core::Value::object({{"cate", TipsMgr::kCoinItem}, {"objid", 9}, {"val", 1}}));
  w.seconds(0.06);
  // Row 301 exists, so it is the absent cate alone that keeps this tip from opening.
  w.tips.showTips({0, 0}, TipsMgr::TYPE_COIN, core::Value::object({{"objid", 301}}));
  w.seconds(0.06);
  EXPECT_FALSE(w.pop.getIsShow("TipsItem"));

  w.tips.showTips({0, 0}, TipsMgr::TYPE_COIN,
                  core::Value::object({{"cate", TipsMgr::kCoinItem}, {"objid", 301}, {"val", 2}}));
  w.seconds(0.06);
  ASSERT_TRUE(w.openTip("TipsItem"));
  // Index 0 is the first delivery the window got, and it is the row itself: the id is read from it
  // directly, without the cate and val of the request.
  EXPECT_EQ(w.openTip("TipsItem")->received.at(0).get("id").asInt(), 301);
}

}  // namespace

namespace {

// Keeps the values of the latest call and counts the calls, so a repeated delivery would show both
// in calls and in the overwritten title and texts.
class ProbeRules : public ui::UIWindow, public manager::RulesRender {
 public:
  void setData(const core::Value& texts, const std::string& title, bool titleIsImage,
               bool hintShown, double offsetY) override {
    ++calls;
    lastTitle = title;
    lastTexts = texts;
    image = titleIsImage;
    hint = hintShown;
    offset = offsetY;
  }
  int calls = 0;
  std::string lastTitle;
  core::Value lastTexts;
  bool image = false, hint = false;
  double offset = 0;
};

TEST(TipsMgrEffects, RulesPopupOpensOnceWithItsFiveValues) {
  TipsWorld w;
  ui::createUIClassEx<ProbeRules>(TipsMgr::kRulesWindow);
  w.tips.showRules(core::Value("规则"), "标题", true, false, 12);
  // Unlike the tips by type, the rules window is there as soon as showRules returns, with no delay
  // to wait out.
  auto rules = std::dynamic_pointer_cast<ProbeRules>(w.pop.getWindow(TipsMgr::kRulesWindow));
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->calls, 1);
  EXPECT_EQ(rules->lastTitle, "标题");
  EXPECT_EQ(rules->lastTexts.asString(), "规则");
  EXPECT_TRUE(rules->image);
  EXPECT_FALSE(rules->hint);
  EXPECT_EQ(rules->offset, 12);
  ASSERT_NE(w.pop.maskOf(*rules), nullptr);
  EXPECT_TRUE(w.pop.maskOf(*rules)->closeOnClick);
  // The window is still open, so this request is dropped: the count stays at one and the open
  // window keeps its first texts.
  w.tips.showRules(core::Value("again"));
  EXPECT_EQ(rules->calls, 1);
}

TEST(TipsMgrEffects, FightAddRisesFadesAndRemovesItself) {
  TipsWorld w;
  w.tips.showFightAdd({300, 200}, nullptr, 1234);
  auto tips = w.tipsLayer();
  ASSERT_TRUE(w.tips.fightHolder());
  EXPECT_EQ(w.tips.fightHolder()->getParent(), tips);
  // The tips layer now holds the fight holder and the popup, added in that order, so the popup is
  // child 1.
  ASSERT_EQ(tips->getChildren().size(), 2u);
  engine::NodePtr popup = tips->getChildren()[1];
  auto digits = std::dynamic_pointer_cast<engine::LabelAtlas>(popup->getChildren().at(1));
  ASSERT_TRUE(digits);
  // The popup consists of a leading picture and the digits. Their joint width is centred on the
  // given x: if both took 120 together, the popup would start at 300 - 60 = 240.
  const double width =
      popup->getChildren()[0]->getContentSize().width + digits->getContentSize().width;
  EXPECT_NEAR(popup->getPosition().x, 300 - width / 2, 1e-9);
  w.seconds(0.75);
  EXPECT_LT(popup->getOpacity(), 255);
  // At 1.05 s the popup has removed itself. The local pointer keeps it alive, so its final height
  // can still be read: 200 plus a rise of 70.
  w.seconds(0.3);
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_NEAR(popup->getPosition().y, 270, 1e-6);

  // Any closing window detaches the holder; the next popup puts it back.
  core::eventMgr().dispatch(core::EventType::CloseWindow, core::Value("X"));
  // The holder is only detached. The manager still returns it, and the next popup attaches the
  // same kind of holder to the tips layer again.
  EXPECT_EQ(w.tips.fightHolder()->getParent(), nullptr);
  w.tips.showFightAdd({0, 0}, nullptr, 1);
  EXPECT_EQ(w.tips.fightHolder()->getParent(), tips);
}

TEST(TipsMgrEffects, SuspendMovesThereAndBackForever) {
  TipsWorld w;
  auto arrow = engine::Node::create();
  w.scene->addChild(arrow);
  arrow->setPosition({10, 10});
  // The two numbers are an offset from the current position: y goes from 10 to 30 in 0.6 s and
  // back to 10 in another 0.6 s.
  TipsMgr::suspendBtnAction(arrow, 0, 20);
  w.seconds(0.6);
  EXPECT_NEAR(arrow->getPosition().y, 30, 1e-6);
  w.seconds(0.6);
  EXPECT_NEAR(arrow->getPosition().y, 10, 1e-6);
  // With the 1.2 s already run this makes 4.8 s, four times the 1.2 s of one there and back.
  w.seconds(3.6);  // four whole cycles
  EXPECT_NEAR(arrow->getPosition().y, 10, 1e-6);
}

TEST(TipsMgrEffects, CoinTipsHandlerOpensOnlyForNodesCarryingTipsData) {
  TipsWorld w;
  w.t.root.install<manager::TipsCoinPort>(std::make_unique<TestCoins>());
  w.tips.registerTipsRender(TipsMgr::TYPE_STRING, ui::createUIClassEx<ProbeTips>("TipsString"));
  auto widget = engine::ui::Widget::create();
  // The widget carries no tipsData yet, so the handler has nothing to show and opens no window.
  w.tips.coinTipsHandler(widget);
  w.seconds(0.1);
  EXPECT_FALSE(w.pop.getIsShow("TipsString"));
  // Set on the same widget after the first call, so the handler must read the data each time it is
  // called.
  widget->setExtra("tipsData", core::Value::object({{"cate", 3}, {"objid", 0}, {"val", 5}}));
  w.tips.coinTipsHandler(widget);
  w.seconds(0.1);
  ASSERT_TRUE(w.openTip("TipsString"));
  EXPECT_EQ(w.openTip("TipsString")->received.at(0).asString(), "钻石*5");
}

}  // namespace

namespace {

// Stands in for the views a flight aims at and for the icon pictures. An unknown view name gives
// null, as does the bag until a test world sets it.
struct TestHud final : manager::TipsRewardPort {
  std::map<std::string, engine::NodePtr> icons;
  engine::NodePtr bag;
  engine::NodePtr getIconView(const std::string& name) override {
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : it->second;
  }
  engine::NodePtr bagButton() override { return bag; }
  std::string getRewardIconUrl(const core::Value& r) override {
    // Rewards that are not items share coin.png, the frame name that the mid-flight release test
    // looks for.
    return r.get("cate").intOr(0) == TipsMgr::kCoinItem ? "image/item/1.png" : "coin.png";
  }
};

// Adds the flight's targets to the tips world: a gold view at (700, 600) and a bag button. The
// random source yields 0.5, which makes the icon paths repeatable.
struct FlightWorld : TipsWorld {
  TestHud& hud = t.root.install<manager::TipsRewardPort>(std::make_unique<TestHud>());
  core::SequenceRandomSource& random = t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
  FlightWorld() {
    auto gold = engine::Node::create();
    gold->setPosition({700, 600});
    scene->addChild(gold);
    hud.icons["con_gold"] = gold;
    // The bag has to be a real scale button, because bagScales() dereferences the button state
    // without a null check.
    hud.bag = ui::createScaleButton(engine::ui::Widget::create());
    hud.bag->setContentSize({80, 60});
    hud.bag->setPosition({900, 0});
    scene->addChild(hud.bag);
  }
  // Flying icons are told from other children of the effect layer by their z order of 1000; each
  // match adds one.
  int icons() {
    int n = 0;
    for (const auto& c : effect()->getChildren()) n += c->getLocalZOrder() == 1000;
    return n;
  }
  bool bagScales() { return ui::scaleButtonState(*hud.bag)->type; }
};

core::Value reward(int cate, int val) {
  return core::Value::object({{"cate", cate}, {"objid", 1}, {"val", val}});
}

TEST(TipsMgrFlight, ItemIconsAreCappedAndLaunchedATenthApart) {
  FlightWorld w;
  // One reward with a val of 120 launches several icons, the first of them at once.
  w.tips.showGetEffect(core::Value::array({reward(TipsMgr::kCoinItem, 120)}));
  EXPECT_EQ(w.icons(), 1);
  EXPECT_FALSE(w.bagScales());
  w.seconds(0.105);
  EXPECT_EQ(w.icons(), 2);
  // Launches at 0, 0.1 and so on up to 1.1 s make twelve icons, and none has landed yet.
  w.seconds(1.0);  // 1.1 s: the first icons (1.4 s each) still fly
  EXPECT_EQ(w.icons(), 12);
  w.seconds(8.0);
  EXPECT_EQ(w.icons(), 0);  // 50 launched in 4.9 s, all landed by 6.3 s
  // The bag's wait follows the full 120 and not the cap. Counted from 50 icons it would end at 0.5
  // x 50 + 1 = 26 s, long before this check.
  w.seconds(51.0);          // 60.1 s
  EXPECT_FALSE(w.bagScales());
  w.seconds(1.0);  // 61 s = 0.5 x 120 + 1
  EXPECT_TRUE(w.bagScales());
}

TEST(TipsMgrFlight, SceneCloseRestoresTheBagEarlyAndHeroesOrTotemsDoNotFly) {
  FlightWorld w;
  w.tips.showGetEffect(
      core::Value::array({reward(5, 1), reward(TipsMgr::kCoinTotem, 1),
                          reward(TipsMgr::kCoinMoney, 500), reward(TipsMgr::kCoinItem, 2)}));
  w.seconds(0.35);
  // The hero and the totem add nothing, and 500 money still gives a single icon: only for items
  // does the val set the number.
  EXPECT_EQ(w.icons(), 3);  // one money icon, two item icons
  // Left alone, the bag would be restored at 0.5 x 2 + 1 = 2 s. Closing the scene at 0.35 s does
  // it at once.
  core::eventMgr().dispatch(core::EventType::SceneClose);
  EXPECT_TRUE(w.bagScales());

  // A filter keeps only the listed categories.
  FlightWorld f;
  f.tips.showGetEffect(
      core::Value::array({reward(TipsMgr::kCoinMoney, 1), reward(TipsMgr::kCoinItem, 3)}),
      core::Value::array({TipsMgr::kCoinMoney}));
  f.seconds(0.5);
  EXPECT_EQ(f.icons(), 1);
  // The filter dropped the items, so no item flies and the bag's scaling is not switched off.
  EXPECT_TRUE(f.bagScales());
}

TEST(TipsMgrFlight, IconsLandOnTheirTarget) {
  FlightWorld w;
  w.tips.showGetEffect(core::Value::array({reward(TipsMgr::kCoinMoney, 1)}));
  // The icon was just added, so it is the last child. Holding it lets the test read its parent
  // after the landing.
  engine::NodePtr icon = w.effect()->getChildren().back();
  w.seconds(1.39);  // the last frame of the 0.5 s move (1.4 s in all)
  // The money icon is bound for the con_gold view at (700, 600). One hundredth of a second before
  // the end it must be within 10 units of it.
  EXPECT_NEAR(icon->getPosition().x, 700, 10);
  EXPECT_NEAR(icon->getPosition().y, 600, 10);
  w.seconds(0.02);
  EXPECT_EQ(icon->getParent(), nullptr);
}

// The city's pool holds the common sheet the coin icons come from: a release mid-flight (a
// scene change) must not take the frames of icons still to be launched, and the flight lets
// its own hold go once it is over.
TEST(TipsMgrFlight, AReleaseMidFlightLeavesTheIconsStillToBeMadeTheirFrames) {
  constexpr const char* kCommon = "image/ui/Common/Common0.plist";
  FlightWorld w;
  auto& pools = w.t.root.emplace<manager::LoadMgr>();
  // The scene "main" is the first holder of the sheet. The flight below adds its own hold in the
  // MANUAL pool.
  pools.loadPlist(kCommon, {}, manager::LoadMgr::SCENE, "main");
  w.tips.showGetEffect(
      core::Value::array({reward(TipsMgr::kCoinMoney, 1), reward(TipsMgr::kCoinMoney, 2),
                          reward(TipsMgr::kCoinMoney, 3)}));
  EXPECT_EQ(w.icons(), 1);
  // Only the first icon exists now; the other two are due at 0.1 and 0.2 s and still need frames
  // from the sheet. The flight's own hold has to carry it past this release.
  pools.releaseScene("main");
  w.seconds(0.25);
  ASSERT_EQ(w.icons(), 3);
  for (const auto& c : w.effect()->getChildren()) {
    if (c->getLocalZOrder() != 1000) continue;
    auto icon = std::dynamic_pointer_cast<engine::Sprite>(c);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getSpriteFrameName(), "coin.png");
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
  // The last icon starts at 0.2 s and flies 1.4 s, so all have landed by 1.6 s.
  w.seconds(2.0);
  EXPECT_EQ(w.icons(), 0);
  EXPECT_TRUE(pools.holdersOf(manager::LoadMgr::PLIST, kCommon, manager::LoadMgr::MANUAL).empty());
  // The scene's hold and the flight's hold are both gone, so the frames leave the cache as well.
  EXPECT_FALSE(engine::director().getSpriteFrameCache().isSpriteFramesWithFileLoaded(kCommon));
}

// Flights overlap: they hold the common sheet under one fixed owner while any is live, so
// the first to end leaves the sheet to the other, and the last leaves no entry behind in the
// load manager, however many flights the run has seen.
TEST(TipsMgrFlight, FlightsShareOneSheetOwnerThatGoesWithTheLastLiveFlight) {
  constexpr const char* kCommon = "image/ui/Common/Common0.plist";
  FlightWorld w;
  auto& pools = w.t.root.emplace<manager::LoadMgr>();
  w.t.root.installIfMissing<display::ProgramMgr, display::ProgramMgr>();  // the landing's press effect
  const auto holders = [&] { return pools.holdersOf(manager::LoadMgr::PLIST, kCommon, manager::LoadMgr::MANUAL); };
  const auto three = core::Value::array(
      {reward(TipsMgr::kCoinMoney, 1), reward(TipsMgr::kCoinMoney, 2), reward(TipsMgr::kCoinMoney, 3)});
  // The second round repeats everything in the same world to show that the first left no hold or
  // count behind.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    w.tips.showGetEffect(three);  // launches at 0, 0.1 and 0.2 s
    w.seconds(0.05);
    w.tips.showGetEffect(three);  // at 0.05, 0.15 and 0.25 s
    // A flight is live while it still has icons to launch. Both are, yet the sheet has one owner,
    // not two.
    EXPECT_EQ(w.tips.liveFlights(), 2);
    EXPECT_EQ(holders(), std::set<std::string>{TipsMgr::kFlightOwner});
    w.seconds(0.17);  // 0.22 s: the first flight's launches are over
    EXPECT_EQ(w.tips.liveFlights(), 1);
    // The second flight still has its launch at 0.25 s to make, so the end of the first must not
    // drop the shared hold.
    EXPECT_EQ(holders(), std::set<std::string>{TipsMgr::kFlightOwner});
    EXPECT_TRUE(engine::director().getSpriteFrameCache().isSpriteFramesWithFileLoaded(kCommon));
    // At 0.32 s the second flight has made its last launch too, and the hold goes although its
    // icons are still in the air.
    w.seconds(0.1);
    EXPECT_EQ(w.tips.liveFlights(), 0);
    EXPECT_TRUE(holders().empty());
    EXPECT_EQ(pools.ownersOf(manager::LoadMgr::MANUAL), std::vector<std::string>{})
        << "no owner entry is left for a flight";
    EXPECT_FALSE(engine::director().getSpriteFrameCache().isSpriteFramesWithFileLoaded(kCommon));
    // Lets the remaining icons land, the last at about 1.65 s, before the next round begins.
    w.seconds(2.0);
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(TipsMgrFlight, RewardsGrantedDuringAFightFlyOnceTheNextSceneShows) {
  FlightWorld w;
  w.t.root.install<display::ports::ScenePool>(std::make_unique<manager::LoadMgrScenePool>());
  manager::ports::installDefaultPorts(w.t.root);
  w.t.root.emplace<manager::LoadMgr>();
  w.t.root.emplace<manager::SoundMgr>();
  auto& scenes = w.t.root.emplace<SceneMgr>();
  scenes.registerBuiltinScenes();
  // A plain test scene entered under the name "fight" is enough for the rewards to be held back.
  scenes.insertScene("fight", manager::TestScene::create());
  scenes.enterScene("fight");
  w.seconds(0.5);
  // Must hold before the rewards are granted; in another scene the icon would fly at once and the
  // test would prove nothing.
  ASSERT_TRUE(scenes.isSceneName("fight"));
  // Flown on the scene manager's own effect layer, which stays on the running scene.
  engine::NodePtr parent = scenes.getLayer(SceneMgr::LAYER_EFFECT);
  // Counts on the scene manager's layer, since icons() of the world looks at the effect layer of
  // the test's own port.
  auto icons = [&parent] {
    int n = 0;
    for (const auto& c : parent->getChildren()) n += c->getLocalZOrder() == 1000;
    return n;
  };
  w.tips.showGetEffect(core::Value::array({reward(TipsMgr::kCoinMoney, 1)}), {}, parent);
  w.seconds(0.5);
  // Half a second would be ample for the first launch, so zero means that the flight is being
  // held.
  EXPECT_EQ(icons(), 0);
  scenes.enterScene("common", {""});
  w.seconds(0.2);
  EXPECT_EQ(icons(), 1);
  // Once only: the icon lands and a later scene shows no second flight.
  w.seconds(1.5);
  // 1.7 s after entering the scene the 1.4 s flight is over.
  EXPECT_EQ(icons(), 0);
  scenes.enterScene("test");
  w.seconds(0.5);
  EXPECT_EQ(icons(), 0);
}

}  // namespace
