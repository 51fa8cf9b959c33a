// The skill-book window over a small recipe tree (tests/fixtures/xls-skillbook): wearing a
// held book (refused below the level need), the sources of a book without a recipe, the
// merge of a book whose materials are held, the one-tap chain through two levels of
// recipes, the trail, and a closed source.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"
#include "game/player/AlteractData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/player/view/AlteractyTipsUI.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "game/session/WaitedRequests.h"
#include "support/OtherRequest.h"
#include "support/ReplacePort.h"

namespace {

using namespace soldier_test;
using game::SkillBookMergeUI;

struct Effects final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { success.push_back(text); }
  std::vector<std::string> success;
};

// Book 6101 (hero 201, level need 5): 2 of 6102 and 100 money; 6102: 3 of 6103; 6103: 1 of
// 6104, which has a closed and an open source. Book 6105 (hero 203) has no recipe.
struct SkillBookMergeUITest : SoldierFixture {
  SkillBookMergeUITest() : SoldierFixture(true) {
    t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-skillbook", true);
    effects = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());
    t.root.provide<manager::WindowCloser>(std::make_unique<manager::PopMgrWindowCloser>());
    // The player feature came before the window system, so its sources window is not in.
    if (!pop->hasWinCreate(game::AlteractData::kWindow)) game::registerAlteractyTipsUI();
  }

  trans::SUserData user(std::uint16_t level = 5) {
    auto u = account();
    u.coin.money = 1000;
    u.soldier_map[1][1] = hero(1, 201, level);
    u.soldier_map[1][3] = hero(3, 203, 1);
    return u;
  }
  std::shared_ptr<SkillBookMergeUI> open(std::uint32_t book, std::uint32_t guid) {
    game::ports::heroWindowsPort().showSkillBookMerge(book, guid);
    seconds(0.5);
    return std::dynamic_pointer_cast<SkillBookMergeUI>(pop->getWindow(SkillBookMergeUI::kName));
  }
  void bagSet(std::uint32_t setType, std::uint32_t guid, std::uint32_t itemId, std::uint32_t count) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.item.guid = guid;
    r.item.item_id = itemId;
    r.item.count = count;
    r.item.bag_type = c::kBagFuncCommon;
    link->deliver(r);
  }
  void merged(std::uint32_t recipe, std::uint32_t count) {
    trans::PRItemMerge r;
    r.id = recipe;
    r.count = count;
    link->deliver(r);
  }
  static std::string text(const engine::NodePtr& n) {
    auto tx = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return tx ? tx->getString() : "<none>";
  }
  static std::string image(const engine::NodePtr& n) {
    auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
    return i ? i->getImageSource().name : "<none>";
  }
  // Every text the rich-text node shows, in order.
  static std::string shownText(const engine::NodePtr& n) {
    std::string out;
    if (!n) return out;
    if (auto l = std::dynamic_pointer_cast<engine::Label>(n)) out += l->getString();
    for (const auto& child : n->getChildren()) out += shownText(child);
    return out;
  }
  std::vector<trans::PQItemMerge> merges() const { return link->all<trans::PQItemMerge>(); }

  Effects* effects = nullptr;
};

TEST_F(SkillBookMergeUITest, AHeldBookIsWornOnlyOnceTheHeroReachesItsLevel) {
  auto u = user(4);
  give(u, 6101, 1);
  login(u);
  auto w = open(6101, 1);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty()) << ::testing::PrintToString(w->missedFields());
  EXPECT_EQ(SkillBookMergeUI::target_id, 6101u);
  EXPECT_EQ(game::alteractData().linkItemId, 6101u);
  EXPECT_EQ(game::alteractData().linkGuid, 1u);
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageEquip);
  EXPECT_EQ(image(w->field("left_panel.btn.btn_text")), SkillBookMergeUI::kFolder + "btn_text_equip.png");
  EXPECT_EQ(text(w->field("left_panel.own_num")), "1");
  EXPECT_EQ(text(w->field("left_panel.item_name")), "奥术之书");
  const std::string attrs = shownText(w->rich_text);
  EXPECT_NE(attrs.find("生\u3000\u3000命"), std::string::npos) << attrs;
  EXPECT_NE(attrs.find("+30"), std::string::npos) << attrs;
  EXPECT_NE(attrs.find("书的描述"), std::string::npos) << attrs;

  int eaten = 0;
  auto onEat = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++eaten; });
  core::eventMgr().addListener(core::EventType::SoldierEatBookQ, onEat);
  w->onMainButton();  // level 4 of 5
  EXPECT_TRUE(mentions(tips->errors, "该英雄等级不足"));
  EXPECT_EQ(link->count("PQItemEquipSkill"), 0u);
  EXPECT_EQ(eaten, 0);

  game::gameData().user.soldier_map[1][1].level = 5;
  w->onMainButton();
  ASSERT_EQ(link->count("PQItemEquipSkill"), 1u);
  const auto q = *link->last<trans::PQItemEquipSkill>();
  EXPECT_EQ(q.src.first, c::kBagFuncCommon);
  EXPECT_EQ(q.src.second, game::ItemData::getItemGuid(c::kBagFuncCommon, 6101).value_or(0));
  EXPECT_EQ(q.soldier_guid, 1u);
  EXPECT_EQ(eaten, 1);
  EXPECT_TRUE(pop->getWindow(SkillBookMergeUI::kName));  // until the reply

  trans::PRItemEquipSkill refused;
  refused.result = 7;
  refused.soldier_guid = 1;
  link->deliver(refused);
  seconds(0.5);
  EXPECT_FALSE(pop->isOpen(SkillBookMergeUI::kName));
  core::eventMgr().removeListener(core::EventType::SoldierEatBookQ, onEat);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SkillBookMergeUITest, ABookWithoutRecipeListsItsSourcesBesideTheBook) {
  login(user());
  auto w = open(6105, 3);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageGet);
  EXPECT_EQ(image(w->field("left_panel.btn.btn_text")), SkillBookMergeUI::kFolder + "btn_text_source.png");
  w->onMainButton();
  ASSERT_TRUE(w->subWin);
  EXPECT_EQ(w->subWin->getParent().get(), static_cast<engine::Node*>(w.get()));
  EXPECT_DOUBLE_EQ(w->field("left_panel")->getPositionX(), 0);
  EXPECT_DOUBLE_EQ(w->subWin->getPositionX(), w->field("left_panel")->getContentSize().width + 6);
  EXPECT_EQ(w->subWin->mainUI.value_or(""), SkillBookMergeUI::kName);
  ASSERT_EQ(w->subWin->items.size(), 1u);
  EXPECT_TRUE(w->subWin->entry("item1"));
  w->onMainButton();  // a second use lists again, still one panel
  EXPECT_EQ(w->subWin->getParent().get(), static_cast<engine::Node*>(w.get()));

  auto embedded = w->subWin;
  pop->removeWindowByName(SkillBookMergeUI::kName, true);
  seconds(0.5);
  EXPECT_FALSE(embedded->getParent());
  EXPECT_NE(pop->getWindow(game::AlteractData::kWindow), embedded);  // a later one is fresh
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SkillBookMergeUITest, HeldMaterialsMergeTheBookAndTheBagTurnsTheButtonToEquip) {
  auto u = user();
  give(u, 6102, 2);
  login(u);
  auto w = open(6101, 1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageMerge);
  w->onMainButton();
  EXPECT_TRUE(w->right_panel_show);
  EXPECT_TRUE(w->field("right_panel")->isVisible());
  EXPECT_EQ(w->show_stack, std::vector<std::uint32_t>{6101});
  EXPECT_EQ(text(w->field("right_panel.merge_panel.material_1_num")), "2/2");
  EXPECT_FALSE(w->field("right_panel.merge_panel.material_2_num")->isVisible());
  EXPECT_EQ(text(w->field("right_panel.merge_panel.money_cost")), "100");
  EXPECT_DOUBLE_EQ(w->field("right_panel.merge_panel.material_1_num")->getPositionX(), 194);

  w->onMerge();
  ASSERT_EQ(merges().size(), 1u);
  EXPECT_EQ(merges()[0].id, 11u);
  EXPECT_EQ(merges()[0].count, 1u);
  bagSet(c::kObjectAdd, 900, 6101, 1);
  merged(11, 1);
  EXPECT_EQ(effects->success, std::vector<std::string>{"合成成功"});
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageEquip);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SkillBookMergeUITest, TheOneTapChainMakesEachMissingLevelThenTheBookOnce) {
  auto u = user();
  give(u, 6103, 4);  // two of 6102 need six
  give(u, 6104, 5);
  login(u);
  auto w = open(6101, 1);
  ASSERT_TRUE(w);
  w->onMainButton();
  w->onMerge();
  EXPECT_EQ(w->recurseMergeTarget.value_or(0), 11u);
  EXPECT_EQ(w->show_stack, (std::vector<std::uint32_t>{6101, 6102, 6103}));
  EXPECT_TRUE(merges().empty());  // after half a second
  seconds(0.5);
  ASSERT_EQ(merges().size(), 1u);
  EXPECT_EQ(merges()[0].id, 13u);
  EXPECT_EQ(merges()[0].count, 2u);

  // No answer yet: the chain waits (its merge's own wait is longer).
  seconds(1);
  EXPECT_EQ(merges().size(), 1u);

  bagSet(c::kObjectUpdate, game::ItemData::getItemGuid(c::kBagFuncCommon, 6103).value_or(0), 6103, 6);
  merged(13, 2);
  EXPECT_EQ(w->show_stack, (std::vector<std::uint32_t>{6101, 6102}));
  seconds(0.5);
  ASSERT_EQ(merges().size(), 2u);
  EXPECT_EQ(merges()[1].id, 12u);
  EXPECT_EQ(merges()[1].count, 2u);
  EXPECT_TRUE(effects->success.empty());

  bagSet(c::kObjectAdd, 901, 6102, 2);
  merged(12, 2);
  EXPECT_EQ(w->show_stack, std::vector<std::uint32_t>{6101});
  seconds(0.5);
  ASSERT_EQ(merges().size(), 3u);
  EXPECT_EQ(merges()[2].id, 11u);
  EXPECT_EQ(merges()[2].count, 1u);

  bagSet(c::kObjectAdd, 902, 6101, 1);
  merged(11, 1);
  EXPECT_FALSE(w->recurseMergeTarget);
  EXPECT_EQ(effects->success, std::vector<std::string>{"合成成功"});
  EXPECT_EQ(w->btn_usage, game::skillbook_rules::kUsageEquip);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

// A chain's merge beside another feature's request that a lack of coin can end (a draw):
// the older one takes the refusal; a merge refused or unanswered stops the chain back at
// the book, and the other request keeps its wait; the other's refusal leaves the chain to
// its own answer.
TEST_F(SkillBookMergeUITest, AChainsMergeAndAnotherRequestEachEndByTheirOwnAnswerRefusalOrTimeOut) {
  using testing_support::OtherRequest;
  using End = OtherRequest::End;
  struct Case {
    const char* what;
    bool mergeFirst;
    bool refused;  // else no answer comes
  };
  for (const Case& k : {Case{"the merge first, refused", true, true}, Case{"the other first, refused", false, true},
                        Case{"the other first, the merge unanswered", false, false}}) {
    SCOPED_TRACE(k.what);
    auto u = user();
    give(u, 6103, 4);
    give(u, 6104, 5);
    login(u);
    auto w = open(6101, 1);
    ASSERT_TRUE(w);
    w->onMainButton();
    std::unique_ptr<OtherRequest> other;
    if (!k.mergeFirst) other = std::make_unique<OtherRequest>();
    w->onMerge();
    seconds(0.5);
    ASSERT_EQ(merges().size(), 1u);
    if (k.mergeFirst) other = std::make_unique<OtherRequest>();
    if (k.refused) {
      trans::PRSystemErrCode e;
      e.err_no = trans::err::kErrCoinLack;
      link->deliver(e);
      seconds(0.01);
    } else {
      seconds(SkillBookMergeUI::kAnswerWait + 0.5);
    }
    const bool mergeEnded = k.mergeFirst || !k.refused;
    EXPECT_EQ(*other->end, mergeEnded ? End::kWaiting : End::kRefused);
    if (mergeEnded) {
      EXPECT_FALSE(w->recurseMergeTarget);
      EXPECT_EQ(w->show_stack, std::vector<std::uint32_t>{6101});
      EXPECT_TRUE(other->answer());
    } else {
      EXPECT_EQ(w->recurseMergeTarget.value_or(0), 11u);  // still waiting for its own answer
      bagSet(c::kObjectUpdate, game::ItemData::getItemGuid(c::kBagFuncCommon, 6103).value_or(0), 6103, 6);
      merged(13, 2);
      EXPECT_EQ(w->show_stack, (std::vector<std::uint32_t>{6101, 6102}));
    }
    seconds(1);
    EXPECT_EQ(merges().size(), mergeEnded ? 1u : 2u);
    w->close(true);
    seconds(0.5);
    link->clearSent();
    game::waitedRequests().clear();
  }
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SkillBookMergeUITest, WalkingThePathAndTheSourcesOfALeafMaterial) {
  login(user());  // nothing held
  auto w = open(6101, 1);
  ASSERT_TRUE(w);
  w->onMainButton();
  w->onMerge();  // not makeable: walks into the first short material with a recipe
  EXPECT_EQ(w->show_stack, (std::vector<std::uint32_t>{6101, 6102}));
  EXPECT_EQ(text(w->field("right_panel.merge_panel.material_1_num")), "0/3");
  w->tapMaterial(6103);
  w->onMerge();  // 6104 is short and has no recipe
  EXPECT_EQ(w->show_stack, (std::vector<std::uint32_t>{6101, 6102, 6103}));
  EXPECT_TRUE(mentions(tips->errors, "材料不足"));

  w->tapMaterial(6104);  // no recipe: its sources
  EXPECT_EQ(w->show_stack.size(), 3u);
  EXPECT_FALSE(w->field("right_panel.merge_panel")->isVisible());
  EXPECT_TRUE(w->field("right_panel.source_panel")->isVisible());
  ASSERT_EQ(w->copy_list->size(), 2u);
  EXPECT_EQ(w->source_panel_child_tag, 3 * 2 + 1);  // three entries with arrows, the material
  EXPECT_DOUBLE_EQ(w->field("right_panel.source_panel.target_bg")->getPositionX(), 46 + 2 * 84 + 99);
  ASSERT_TRUE(w->tableView);

  w->tapSource(0);  // the shop: closed until team level 99
  EXPECT_TRUE(mentions(tips->errors, "未开启"));
  seconds(0.1);
  EXPECT_TRUE(pop->isOpen(SkillBookMergeUI::kName));

  w->backFromSources();
  EXPECT_TRUE(w->field("right_panel.merge_panel")->isVisible());
  EXPECT_EQ(w->show_stack.size(), 3u);  // unchanged
  w->tapMaterial(6104);  // drawn again: the old trail goes
  EXPECT_EQ(w->source_panel_child_tag, 7);

  w->cutPath(0);  // the book's icon in a trail
  w->drawMerge();
  EXPECT_EQ(w->show_stack, std::vector<std::uint32_t>{6101});
  EXPECT_EQ(text(w->field("right_panel.merge_panel.material_1_num")), "0/2");

  w->tapSource(1);  // an open source jumps on the next frame and closes the window
  seconds(0.5);
  EXPECT_FALSE(pop->isOpen(SkillBookMergeUI::kName));
}

TEST_F(SkillBookMergeUITest, AChainOverARecipeCycleStopsWithAnError) {
  login(user());
  auto w = open(6101, 1);
  ASSERT_TRUE(w);
  w->show_stack = {6107};
  w->chainStep(6107, 1);
  seconds(0.6);
  EXPECT_TRUE(merges().empty());
  EXPECT_TRUE(mentions(t.printedOn("error"), "circle"));
}

}  // namespace
