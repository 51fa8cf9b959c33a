// The equipment window (tiles, info panel, the use button, press and hold, strengthening
// at the cap, gem slots) and the overview tip of another player's suit.
#include <gtest/gtest.h>

#include "EquipFixture.h"
#include "core/RandomSource.h"
#include "game/equip/EquipNames.h"
#include "game/equip/view/EquipmentUI.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"
#include "support/WindowLayer.h"

namespace {

using namespace equip_test;
using game::EquipmentTips;
using game::EquipmentUI;

// Drives the equipment windows without real input: a test logs in, sets the choice in ed(), opens
// a window by name through the "ui show" command, then calls its touch handlers and reads the
// nodes or the sent requests. The login and the chosen type come before opening, because the
// window takes its content from them. Time moves when a test moves it, through frames() or by
// hand. Tests that loop over cases remove the window and run some frames before the next login.
struct EquipmentWindowsTest : EquipFixture {
  // The order matters: the layer supplies the managers, the windows are registered by name, and
  // then the scene they open in is entered.
  EquipmentWindowsTest() {
    auto layer = testing_support::buildWindowLayer(t.root, sched, {"main"});
    pop = layer.pop;
    scenes = layer.scenes;
    game::registerEquipWindows();
    scenes->enterScene("main");
  }

  // The clock and the director move by the same step, so code that reads the time and code that
  // runs per frame agree. The default is three frames, 0.15 seconds.
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(0.05);
      engine::director().tick(0.05);
    }
  }
  // The result is null if no such window is up or if it is of another class, so callers assert
  // before using it.
  template <class W>
  std::shared_ptr<W> open(const std::string& name) {
    core::command().run("ui show", {core::Value(name)});
    frames();
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
  static std::string text(const engine::NodePtr& n) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
    if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) return a->getString();
    return "<none>";
  }
  // A missing node counts as not visible, so a check for false also passes on a mistyped path.
  static bool visible(const engine::NodePtr& n) { return n && n->isVisible(); }
  static bool touchable(const engine::NodePtr& n) {
    auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
    return w && w->isTouchEnabled();
  }
  static engine::NodePtr at(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
  // The type is set before opening, since the window shows the type chosen in ed(). A layout name
  // the window failed to find is reported here, before a test looks at any node.
  std::shared_ptr<EquipmentUI> openCloth() {
    ed().selectType = 1;
    auto w = open<EquipmentUI>(EquipmentUI::kName);
    EXPECT_TRUE(w);
    if (w) {
      EXPECT_TRUE(w->missedFields().empty()) << (w->missedFields().empty() ? "" : w->missedFields().front());
    }
    return w;
  }

  // Not owned here; the constructor points them at the layer's managers.
  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
};

// The suit is white and unrolled, so the numbers follow by hand: 6 * 110 + 10 = 670 health and a
// score of 6 * 199 = 1194.
TEST_F(EquipmentWindowsTest, InfoModeShowsTheSuitInUseWithItsTotals) {
  Bags bags;
  bags.worn = clothSuit({1, 2, 3, 4, 5, 6});
  bags.waiting = {piece(50, 10203, 0, c::kBagFuncSoldierEquipTemp)};
  loginAt(30, bags, {slotRecord(1, 1, 2, {50001})}, {1, 1, 1, 1});
  auto w = openCloth();
  ASSERT_TRUE(w);
  // The test chose the type alone; the window filled in the level from the suit in use.
  EXPECT_EQ(ed().selectLevel, 1u);  // the suit in use
  EXPECT_EQ(text(at(w->item[0], "text_name")), "T1布甲头盔");
  EXPECT_EQ(text(at(w->infoview, "info_all.info.value")), "T1");
  // Six pieces of 110 and slot 1's level-2 bonus of 10.
  EXPECT_EQ(text(at(w->infoview, "info_all.info_1")), "生命:");
  EXPECT_EQ(text(at(w->infoview, "info_all.info_1.value")), "670");
  EXPECT_FALSE(visible(at(w->infoview, "info_all.info_2")));  // no secondary attribute rolled
  EXPECT_EQ(text(at(w->infoview, "info_suit.sets_1.text_count")), "6");
  EXPECT_EQ(text(at(w->infoview, "title_score_num")), std::to_string(6 * 199));
  EXPECT_TRUE(visible(w->ico_useing));
  EXPECT_FALSE(visible(w->button_user));
  EXPECT_TRUE(visible(at(w->button_level[0], "icon")));
  // Suit 2 holds one waiting piece: the level tab's dot, no in-use mark.
  w->onLevelButtonTouch(w->button_level[1]);
  // Tabs count from 0 and suits from 1, so button_level[1] is suit 2.
  EXPECT_EQ(ed().selectLevel, 2u);
  EXPECT_FALSE(visible(w->ico_useing));
  EXPECT_FALSE(visible(w->button_user));  // no pieces
  EXPECT_TRUE(visible(at(w->infoview, "info_no")));
  EXPECT_TRUE(t.printedOn("error").empty());
}

// Walks the table of names that other code reaches by text, so renaming a control in the layout
// fails here. Entries marked as operations have no control behind them and are skipped.
TEST_F(EquipmentWindowsTest, EveryControlTheTutorialNamesIsThere) {
  loginAt(30, {clothSuit({1})});
  auto w = openCloth();
  ASSERT_TRUE(w);
  w->onButtonStrengTouche();  // the strengthen panel is made on first need
  for (const auto& r : game::equip_names::kReachedByName) {
    if (r.operation) continue;
    const std::string name(r.name);
    const auto dot = name.find('.');
    engine::NodePtr found;
    if (dot == std::string::npos) {
      found = w->field(name);
    } else {
      const std::string panel = name.substr(0, dot);
      // A dotted name begins with its panel. Any prefix other than infoview is looked up in the
      // strengthen panel, so a name under a third panel needs its own branch.
      const auto& node = panel == "infoview" ? w->infoview : w->strengView;
      found = at(node, name.substr(dot + 1));
    }
    // An expectation and not an assertion, so one run lists every missing name.
    EXPECT_TRUE(found) << name;
  }
}

// Both conditions have to hold. Suit 2 asks for level 30: six pieces at 30 show the button, six at
// 29 or five at 30 do not.
TEST_F(EquipmentWindowsTest, UseButtonNeedsAFullSuitWhoseLimitIsReached) {
  struct Case {
    const char* what;
    std::uint32_t team;
    std::size_t pieces;
    bool button;
  } cases[] = {
      {"full, limit 30 reached", 30, 6, true},
      {"full, limit not reached", 29, 6, false},
      {"five pieces", 30, 5, false},
  };
  for (const auto& k : cases) {
    Bags bags;
    // Ids from 10201 up are the cloth pieces of suit 2, the tab pressed below.
    for (std::uint32_t s = 1; s <= k.pieces; ++s) bags.worn.push_back(piece(200 + s, 10200 + s));
    loginAt(k.team, bags);
    auto w = openCloth();
    ASSERT_TRUE(w) << k.what;
    w->onLevelButtonTouch(w->button_level[1]);
    EXPECT_EQ(visible(w->button_user), k.button) << k.what;
    pop->removeWindowByName(EquipmentUI::kName, true);
    frames();
  }
}

// Slot 6 is the empty one, so a click there leaves crafting data behind; that data tells a click
// from a hold.
TEST_F(EquipmentWindowsTest, ShortPressClicksAndAHoldShowsTheTipInstead) {
  loginAt(30, {clothSuit({1, 2, 3, 4, 5})});
  auto w = openCloth();
  ASSERT_TRUE(w);
  // Held past the tip delay: no click.
  w->onSubclassButtonTouchBegin(w->item[5]);
  t.clock->advance(0.5);
  engine::director().tick(0.5);
  t.clock->advance(0.4);
  engine::director().tick(0.4);
  EXPECT_FALSE(w->pressChecking);
  w->onSubclassButtonTouchEnd(w->item[5]);
  EXPECT_FALSE(ed().equipmentMadeData.jItem);
  // Released at once, even across a whole second of the clock: a click crafts slot 6.
  w->onSubclassButtonTouchBegin(w->item[5]);
  t.clock->advance(0.3);
  // At 0.3 seconds the hold has not taken over, so the release counts as a click. The director is
  // not ticked here: the release handler does the click by itself.
  w->onSubclassButtonTouchEnd(w->item[5]);
  ASSERT_TRUE(ed().equipmentMadeData.jItem);
  EXPECT_EQ(ed().equipmentMadeData.jItem->id, 10106);
  EXPECT_TRUE(ed().autoTips);
}

// Team level 30 gives a cap of 60. From 57 the button for up to five steps sends 3 and asks 58 +
// 59 + 60 = 177 stones, well within the 500 in the bag. The label shows the next level over the
// cap, 58/60, and at the cap the level itself.
TEST_F(EquipmentWindowsTest, StrengtheningStopsAtTwiceTheTeamLevel) {
  struct Case {
    std::uint32_t level;
    std::int64_t sentTimes;  // 0: nothing sent
    const char* right;
    std::string rightCost;
  } cases[] = {
      {57, 3, "58/60", std::to_string(58 + 59 + 60)},
      {60, 0, "60/60", ""},
  };
  for (const auto& k : cases) {
    loginAt(30, {clothSuit({1}), {}, {stack(9, 60001, 500)}}, {slotRecord(1, 1, k.level)});
    auto w = openCloth();
    ASSERT_TRUE(w);
    w->onButtonStrengTouche();
    EXPECT_FALSE(visible(w->strengView));  // no slot chosen yet
    // Begin and end with no time between them make a tap, which chooses the slot and brings up the
    // panel.
    w->onSubclassButtonTouchBegin(w->item[0]);
    w->onSubclassButtonTouchEnd(w->item[0]);
    EXPECT_EQ(ed().selectOtherSubclass, 1u);
    ASSERT_TRUE(visible(w->strengView));
    EXPECT_EQ(text(at(w->strengView, "right_value")), k.right);
    EXPECT_EQ(touchable(at(w->strengView, "right_button")), k.sentTimes != 0);
    if (!k.rightCost.empty()) {
      EXPECT_EQ(text(at(w->strengView, "right_button.value")), k.rightCost);
    }
    // Emptied so that the checks below see what this press alone caused.
    link->clearSent();
    tips->errors.clear();
    // The handler is called directly, so at the cap it runs although the button takes no touches;
    // it has to refuse by itself and say why.
    w->onButtonStrengRightTouche();
    const auto sent = link->last<trans::PQEquipIntensify>();
    if (k.sentTimes) {
      ASSERT_TRUE(sent);
      EXPECT_EQ(sent->times, static_cast<std::uint32_t>(k.sentTimes));
      EXPECT_EQ(sent->subclass, 1u);
    } else {
      EXPECT_FALSE(sent);
      EXPECT_EQ(tips->errors, std::vector<std::string>{"强化等级已达上限"});
    }
    pop->removeWindowByName(EquipmentUI::kName, true);
    frames();
    // Closing the window puts the mode back to 0, so the next opening starts in the info view.
    EXPECT_EQ(ed().selectStrengType, 0);
  }
}

// Gem mode needs team level 40. At 39 the button shows a tip and leaves the mode at 0. The later
// cases stand on either side of the limit for the third gem slot.
TEST_F(EquipmentWindowsTest, GemSlotsOpenByLevelAndARemovalSendsNoGem) {
  loginAt(39, {clothSuit({1, 2})});
  auto w = openCloth();
  ASSERT_TRUE(w);
  w->onButtonMosaicTouche();
  EXPECT_EQ(tips->errors, std::vector<std::string>{"40级开启镶嵌功能"});
  EXPECT_EQ(ed().selectStrengType, 0);
  pop->removeWindowByName(EquipmentUI::kName, true);
  frames();

  struct Case {
    std::uint32_t team;
    bool thirdOpen;
  } cases[] = {{50, false}, {51, true}};
  for (const auto& k : cases) {
    // The record names one gem, so slot 2 counts as open and empty and shows a plus.
    loginAt(k.team, {clothSuit({1, 2})}, {slotRecord(1, 1, 0, {50001})});
    w = openCloth();
    ASSERT_TRUE(w);
    w->onButtonMosaicTouche();
    w->onSubclassButtonTouchBegin(w->item[0]);
    w->onSubclassButtonTouchEnd(w->item[0]);
    ASSERT_TRUE(visible(w->mosaicView)) << k.team;
    EXPECT_EQ(text(at(w->mosaicView, "text_val")), "魔抗宝石");
    EXPECT_TRUE(visible(w->gemMarks[0].del));  // gem 1 inlaid
    EXPECT_FALSE(visible(w->gemMarks[0].plus));
    EXPECT_TRUE(visible(w->gemMarks[1].plus));
    // The plus and the lock with its number exclude each other: at 50 the lock shows, at 51 the
    // plus.
    EXPECT_EQ(visible(w->gemMarks[2].plus), k.thirdOpen) << k.team;
    EXPECT_EQ(visible(w->gemMarks[2].lock), !k.thirdOpen) << k.team;
    EXPECT_EQ(visible(w->gemMarks[2].lockNum), !k.thirdOpen) << k.team;
    link->clearSent();
    // Tapping a filled gem slot removes its gem. The handler and the request count gem slots from
    // 1, while gemMarks counts from 0. The slot alone names the gem, so the gem guid stays 0.
    w->onMosaicItemBtnTouche(1);
    const auto sent = link->last<trans::PQEquipStone>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->set_type, c::kObjectDel);
    EXPECT_EQ(sent->index, 1u);
    EXPECT_EQ(sent->stone_guid, 0u);
    // A slot without a piece hides the inlay panel and keeps the plain select panel.
    w->onSubclassButtonTouchBegin(w->item[4]);
    w->onSubclassButtonTouchEnd(w->item[4]);
    EXPECT_FALSE(visible(w->mosaicView));
    EXPECT_TRUE(visible(w->selectView));
    pop->removeWindowByName(EquipmentUI::kName, true);
    frames();
  }
}

// A piece counts for its own colour and the lower ones, so six purple pieces put 6 on each of the
// four lines while four white ones fill the first alone. A line turns bright with the full six;
// four are not enough. The login has no bags, so the numbers can come from the stored suit only.
TEST_F(EquipmentWindowsTest, SuitTipCountsAnotherPlayersPieces) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> slots;
    std::uint32_t factor;
    const char* counts[4];
    bool bright;
    bool title;
  } cases[] = {
      {"four white", {1, 2, 3, 4}, 0, {"4", "0", "0", "0"}, false, true},
      {"six purple", {1, 2, 3, 4, 5, 6}, 7000, {"6", "6", "6", "6"}, true, true},
      {"none", {}, 0, {"0", "0", "0", "0"}, false, false},
  };
  for (const auto& k : cases) {
    loginAt(30);
    trans::PRChatGetEquip suit;
    suit.equip_type = 1;
    suit.equip_level = 1;
    for (std::uint32_t s : k.slots) suit.item_list.push_back(piece(300 + s, 10100 + s, k.factor));
    ed().setData(suit);
    auto w = open<EquipmentTips>(EquipmentTips::kName);
    ASSERT_TRUE(w) << k.what;
    EXPECT_TRUE(w->missedFields().empty()) << k.what;
    for (int i = 0; i < 4; ++i) {
      auto line = w->field("info_suit.sets_" + std::to_string(i + 1));
      EXPECT_EQ(text(at(line, "text_count")), k.counts[i]) << k.what << i;
      const auto colour = at(line, "text_count")->getColor();
      EXPECT_EQ(colour == EquipmentTips::kSetDone, k.bright) << k.what << i;
    }
    EXPECT_EQ(visible(w->field("info_all.info")), k.title) << k.what;
    // The slots are filled from 1 upwards, so fewer than five pieces leave the fifth tile empty.
    const bool fifthEmpty = k.slots.size() < 5;
    EXPECT_EQ(text(w->field("item_5.text_name")), fifthEmpty ? "" : "T1布甲护手") << k.what;
    pop->removeWindowByName(EquipmentTips::kName, true);
    frames();
  }
  EXPECT_TRUE(t.printedOn("error").empty()) << (t.printedOn("error").empty() ? "" : t.printedOn("error").front());
}

// The suit a chat reader asked for opens as a plain tip: no dark mask dims the chat behind
// it or takes its touches.
TEST_F(EquipmentWindowsTest, ASuitReplyOpensItsTipWithoutAMask) {
  loginAt(30);
  trans::PRChatGetEquip suit;
  suit.equip_type = 1;
  suit.equip_level = 1;
  suit.item_list.push_back(piece(301, 10101, 0));
  // One call both stores the suit and opens the tip; no "ui show" is needed.
  ed().showSuit(suit);
  frames();
  auto w = std::dynamic_pointer_cast<EquipmentTips>(pop->getWindow(EquipmentTips::kName));
  ASSERT_TRUE(w);
  // After three frames the window may still be opening, so either state is accepted.
  EXPECT_TRUE(pop->getIsShow(EquipmentTips::kName) || pop->getIsPoping(EquipmentTips::kName));
  EXPECT_EQ(pop->maskOf(*w), nullptr);
  EXPECT_NE(text(w->field("item_1.text_name")), "") << "the tip draws the suit it was handed";
  pop->removeWindowByName(EquipmentTips::kName, true);
  frames();
}

}  // namespace
