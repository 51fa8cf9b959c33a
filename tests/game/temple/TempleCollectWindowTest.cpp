// The temple window's collection tab and its unseal page driven headless: the group list and
// its first selection, unsealing a member and activating a group with what is sent and what
// the rows show after the replies, the group panel's level-up, the marks a touch clears, the
// scroll memory, the tutorial's hooks and the attribute summary.
#include <gtest/gtest.h>

#include <algorithm>

#include "../player/RulesFixture.h"
#include "game/player/UserData.h"
#include "game/player/ports/Neighbours.h"
#include "game/temple/TempleData.h"
#include "game/temple/view/TempleActModule.h"
#include "game/temple/view/TempleCollect.h"
#include "game/temple/view/TempleUI.h"
#include "game/totem/TotemData.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/RedPoint.h"

namespace {

using game::TempleData;
using game::TempleUI;
namespace c = trans::consts;

// Drives the temple window without a screen, from a login record to the requests it sends and the
// nodes it shows. A test logs in with a chosen temple record, opens the window, selects a group
// row and calls the handlers of the page or its rows directly. Requests are read back from link,
// replies are delivered through it, and frames must run before the redrawn nodes are checked. The
// model from templeData() is shared with the window, so several tests change or read it between
// two steps. The small helpers below accept null nodes, so a failed lookup gives a failed
// expectation and not a crash.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
// A null node counts as hidden, so a false result does not prove that the node exists.
bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
bool touchable(const engine::NodePtr& n) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  return w && w->isTouchEnabled();
}
// The red point is looked up on the node it decorates; a node without one counts the same as one
// whose point is hidden.
bool red(const engine::NodePtr& n) {
  auto p = n ? ui::redPointOf(*n) : nullptr;
  return p && p->isVisible();
}
// Keeps one entry per node, with "?" for a node that is not a Text, so positions in the result
// match those in the list.
std::vector<std::string> textsOf(const std::vector<engine::NodePtr>& list) {
  std::vector<std::string> out;
  for (const auto& n : list) out.push_back(textOf(n));
  return out;
}
bool has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Adds an account with one hero, one totem and some soul stones to the shared fixture, plus
// helpers to open the window and pick a group. The defaults leave hero 10203 unowned, which
// several tests rely on for greyed portraits, closed buttons and missing stars.
class TempleCollectWindowTest : public player_test::RulesFixture {
 protected:
  // gtest builds a new fixture object for each test, so the search paths and the four features are
  // set up again every time.
  TempleCollectWindowTest() {
    auto& files = core::use<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-totem", true);
    files.addSearchPath(GC_FIXTURES "/xls-templecollect", true);  // groups of up to five members
    for (const char* name : {"soldier", "formation", "totem", "temple"}) game::registerFeature(t.root, name);
  }
  // Hero 10202 (3 stars) and totem 80101 (level 2) owned; 30 soul stones of hero 10203.
  void login(trans::STempleInfo temple = {}, std::uint32_t totemLevel = 2) {
    auto u = account();
    u.simple.team_level = 30;
    u.coin.money = 100000;
    u.coin.gold = 100;
    trans::SUserSoldier h;
    h.guid = 1;
    h.soldier_id = 10202;
    h.soldier_type = c::kSoldierTypeCommon;
    h.star = 3;
    h.quality = 2;
    u.soldier_map[c::kSoldierTypeCommon][1] = h;
    trans::STotem totem;
    totem.guid = 1;
    totem.id = 80101;
    totem.level = totemLevel;
    u.totem_map[c::kTotemPacketNormal].totem_list = {totem};
    trans::SUserItem stones;
    stones.guid = 7;
    stones.item_id = 20203;
    // 30 stones of the 50 asked give the "30/50" and the 60 percent bar of the unsealing test.
    stones.count = 30;
    stones.bag_type = c::kBagFuncCommon;
    // Appended, so items that the base account already holds stay in the bag.
    u.item_map[c::kBagFuncCommon].push_back(stones);
    u.temple = std::move(temple);
    loginWith(u);
  }
  // Runs two frames after show, then looks the window up by name; the result is null if no such
  // window is found.
  std::shared_ptr<TempleUI> open() {
    show(TempleUI::kName);
    frames(2);
    return window<TempleUI>(TempleUI::kName);
  }
  // Touches a group row by calling the list's own handler with the cell, so no screen position is
  // needed. ASSERT_NE leaves only this helper when it fails, and gtest allows it here because the
  // function returns void.
  void select(const std::shared_ptr<TempleUI>& w, int row) {
    auto cell = std::dynamic_pointer_cast<engine::ui::TableViewCell>(w->getGroupName(row, true));
    ASSERT_NE(cell, nullptr) << row;
    w->collect->name_list->tableCellTouched(nullptr, cell.get());
    frames(1);
  }
  // Matches the whole text, and any earlier message counts too, since the list is not cleared
  // here.
  bool toldError(const std::string& text) const {
    return std::find(tips->errors.begin(), tips->errors.end(), text) != tips->errors.end();
  }
};

TEST_F(TempleCollectWindowTest, TheTabListsEveryGroupAndShowsTheFirstOnTheUnsealPage) {
  login();
  auto w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->collect, nullptr);
  EXPECT_EQ(w->collect->name_list->group_list.size(), 9u);
  ASSERT_NE(w->collect->jGroup, nullptr);
  EXPECT_EQ(w->collect->jGroup->id, 1);
  EXPECT_TRUE(shown(ui::fieldPath(*w->getGroupName(0), "select")));
  EXPECT_FALSE(shown(ui::fieldPath(*w->getGroupName(1), "select")));
  auto& act = *w->collect->act_module;
  EXPECT_TRUE(w->collect->IsActModuleShow());
  EXPECT_FALSE(shown(w->collect->cPanel));
  EXPECT_EQ(act.members.size(), 6u);  // five members and the group row
  EXPECT_EQ(act.tableView->getCellCount(), 6u);
  // The counter is split over two nodes, the unsealed number in txt_2 and the total in txt_3, so
  // together they read "0/5神像位".
  EXPECT_EQ(textOf(act.txt_2), "0");
  EXPECT_EQ(textOf(act.txt_3), "/5神像位");
  EXPECT_FALSE(touchable(act.act_group_btn));
  // Six rewards: four cells, the fourth shows the fourth.
  for (const auto& cell : act.rewards) EXPECT_TRUE(shown(cell->node));
  EXPECT_EQ(act.rewards[3]->reward->val, 4u);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleCollectWindowTest, UnsealingAnOwnedMemberSendsItAndTheReplyStampsItsRow) {
  login();
  auto w = open();
  auto& act = *w->collect->act_module;
  auto hero = act.rowAt(0);
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(shown(hero->act_btn));
  EXPECT_TRUE(touchable(hero->act_btn));
  EXPECT_TRUE(shown(hero->label));
  EXPECT_FALSE(shown(hero->progress));
  EXPECT_TRUE(red(hero->act_btn));
  // Stars are children named by number; having 3 and lacking 4 pins the count to the hero's three
  // stars.
  EXPECT_NE(hero->star_con->getChildByName("t_star_3"), nullptr);
  EXPECT_EQ(hero->star_con->getChildByName("t_star_4"), nullptr);
  // Hero 10203 is not owned: its bar counts the soul stones and its button is closed.
  auto stranger = act.rowAt(2);
  ASSERT_NE(stranger, nullptr);
  EXPECT_TRUE(shown(stranger->progress));
  EXPECT_EQ(textOf(stranger->progress_txt), "30/50");
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<engine::ui::LoadingBar>(stranger->progress)->getPercent(), 60);
  EXPECT_FALSE(touchable(stranger->act_btn));
  EXPECT_EQ(stranger->star_con->getChildByName("t_star_1"), nullptr);

  link->clearSent();
  // Zeroed first, so the later comparison shows that onAct itself stored the current fight value.
  game::templeData().setCurFightValue(0);
  hero->onAct();
  auto q = link->last<trans::PQTempleActiveSoldierOrTotem>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->type, c::kCoinSoldier);
  EXPECT_EQ(q->id, 10202u);
  EXPECT_EQ(game::templeData().getCurFightValue(), game::UserData::getFightValue());
  EXPECT_NE(hero->effect, nullptr);
  // The request is already out but no reply has come, so a second press must not send it twice.
  // The count of 1 below covers this press and the one on the closed row of hero 10203.
  hero->onAct();  // while the effect plays nothing more goes out
  stranger->onAct();
  EXPECT_EQ(link->count("PQTempleActiveSoldierOrTotem"), 1u);

  trans::PRTempleActiveSoldierOrTotem reply;
  reply.is_ok = 1;
  reply.type = c::kCoinSoldier;
  reply.id = 10202;
  link->deliver(reply);
  frames(2);
  // Fetched again because the reply refreshes the list, and the row at this place may then be
  // another object.
  hero = act.rowAt(0);
  EXPECT_TRUE(shown(hero->stamp));
  EXPECT_FALSE(shown(hero->act_btn));
  EXPECT_FALSE(shown(hero->label));
  EXPECT_EQ(textOf(act.txt_2), "1");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleCollectWindowTest, AGroupWithEveryMemberUnsealedActivatesAndThenShowsItsPanel) {
  trans::STempleInfo rec;
  // These three are all the members of group 3, so it opens ready to activate, although hero 10203
  // is no longer required to be owned.
  rec.get_list = {{c::kCoinSoldier, 10202}, {c::kCoinTotem, 80101}, {c::kCoinSoldier, 10203}};
  login(rec);
  auto w = open();
  select(w, 2);
  auto& act = *w->collect->act_module;
  ASSERT_EQ(w->collect->jGroup->id, 3);
  // Three member rows and the group row, which is why the group row is at index 3 below.
  EXPECT_EQ(act.tableView->getCellCount(), 4u);
  EXPECT_EQ(textOf(act.txt_2), "3");
  EXPECT_EQ(textOf(act.txt_3), "/3神像位");
  EXPECT_TRUE(touchable(act.act_group_btn));
  EXPECT_TRUE(red(act.act_group_btn));
  // This group has a single reward, so the other three cells must be hidden and not keep what the
  // first group showed.
  EXPECT_EQ(std::count_if(act.rewards.begin(), act.rewards.end(), [](const auto& c) { return shown(c->node); }), 1);
  auto groupRow = act.rowAt(3);
  ASSERT_NE(groupRow, nullptr);
  EXPECT_FALSE(shown(groupRow->act_btn));
  EXPECT_TRUE(shown(groupRow->group_bg));

  link->clearSent();
  w->collect->act_module->onActivity();
  auto q = link->last<trans::PQTempleActiveGroup>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->id, 3u);

  trans::PRTempleActiveGroup reply;
  reply.is_ok = 1;
  reply.group.id = 3;
  reply.group.level = 1;
  link->deliver(reply);
  frames(2);
  // The reply alone switches the page: the group is now active, so the unseal page gives way to
  // the group panel without another touch.
  EXPECT_FALSE(w->collect->IsActModuleShow());
  EXPECT_TRUE(shown(w->collect->cPanel));
  EXPECT_EQ(w->collect->item_list.size(), 3u);
  // Level 1 is the top: no star line, no level-up, every bonus "(满级)", two columns.
  EXPECT_EQ(textOf(w->collect->star_1), "");
  EXPECT_FALSE(shown(w->collect->upgrade_btn));
  EXPECT_TRUE(shown(w->collect->un_collect_img));
  const auto texts = textsOf(w->collect->txt_list);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "(满级)"), 3);
  // Entries 0 and 3 have different x here with three bonuses, but share one x in the level-up test
  // with two.
  EXPECT_NE(w->collect->txt_list[0]->getPositionX(), w->collect->txt_list[3]->getPositionX());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleCollectWindowTest, LevelUpIsSentOnlyOnceTheStarsReachTheNextLevel) {
  trans::STempleInfo rec;
  rec.group_list = {{2, 1}};
  login(rec);
  auto w = open();
  select(w, 1);
  auto& tab = *w->collect;
  ASSERT_TRUE(shown(tab.cPanel));
  EXPECT_EQ(textOf(tab.lv_txt), "1");
  // Only owned members add stars, and for the totem its level is what counts.
  EXPECT_EQ(textOf(tab.star_2), "2");  // totem level 2, hero 10203 not owned
  EXPECT_EQ(textOf(tab.star_3), "/5可升级");
  EXPECT_TRUE(shown(tab.upgrade_btn));
  const auto texts = textsOf(tab.txt_list);
  EXPECT_TRUE(has(texts, "(下级  +40)"));
  EXPECT_TRUE(has(texts, "(下级  +10)"));
  // Two bonuses: one column.
  EXPECT_EQ(tab.txt_list[0]->getPositionX(), tab.txt_list[3]->getPositionX());
  // Two portraits start at 110, without arrows; the stranger is greyed and marked.
  ASSERT_EQ(tab.item_list.size(), 2u);
  // The x position is the middle of the portrait, so the left edge is at 110.
  EXPECT_EQ(tab.item_list[0]->getPositionX(), 110 + game::TempleItem::kSize.width / 2);
  EXPECT_FALSE(shown(tab.btn_prev));
  // Portraits follow the member order: the unowned hero 10203 first, then the owned totem.
  EXPECT_NE(tab.item_list[0]->unget, nullptr);
  EXPECT_EQ(tab.item_list[1]->unget, nullptr);

  link->clearSent();
  tab.onUpgrade();
  // With 2 stars of the 5 asked, the press ends in a message and no request goes out.
  EXPECT_TRUE(toldError("组合星级未达到"));
  EXPECT_EQ(link->count("PQTempleGroupLevelUp"), 0u);
  // The model is changed directly and no frame runs: onUpgrade must count the stars afresh, not
  // trust the number on the label. 5 of 5 is enough, so the limit is inclusive.
  game::TotemData::getTotemById(80101)->level = 5;
  tab.onUpgrade();
  auto q = link->last<trans::PQTempleGroupLevelUp>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->group_id, 2u);
}

TEST_F(TempleCollectWindowTest, TouchingAnotherGroupClearsThePreviousGroupsMarks) {
  login();
  auto w = open();
  auto& model = game::templeData();
  // Group 2 has to be selected before the member is collected, because the selected group gets no
  // group mark, only the member mark.
  select(w, 1);
  EXPECT_EQ(model.getCurSelectGroup(), 2u);
  model.SetGetInfo(c::kCoinTotem, 80101);  // in all nine groups
  EXPECT_FALSE(model.checkHasNewAct(2));
  EXPECT_TRUE(model.isNewActSoldier(2, 80101));
  frames(1);
  select(w, 1);  // the selected row again: nothing moves
  EXPECT_TRUE(model.isNewActSoldier(2, 80101));
  // The touch clears two different things: the member marks of group 2, which is being left, and
  // the group mark of group 1, which is being entered. The member mark of group 1 stays to be
  // seen, and group 3 is not touched.
  select(w, 0);
  EXPECT_EQ(model.getCurSelectGroup(), 1u);
  EXPECT_FALSE(model.isNewActSoldier(2, 80101));
  EXPECT_FALSE(model.checkHasNewAct(1));
  EXPECT_TRUE(model.checkHasNewAct(3));
  EXPECT_TRUE(model.isNewActSoldier(1, 80101));
  EXPECT_EQ(w->collect->jGroup->id, 1);
  EXPECT_TRUE(shown(ui::fieldPath(*w->getGroupName(0), "select")));
  EXPECT_FALSE(shown(ui::fieldPath(*w->getGroupName(1), "select")));
}

TEST_F(TempleCollectWindowTest, TheMemberListKeepsItsPlaceForTheSameGroupOnly) {
  login();
  auto w = open();
  auto& act = *w->collect->act_module;
  act.tableView->setContentOffset({0, -100});
  // A refresh of the same group must not throw the player back to the top of the list.
  act.updateData();
  EXPECT_DOUBLE_EQ(act.tableView->getContentOffset().y, -100);
  select(w, 2);  // four rows: shown from the top
  // The smallest offset is the top of the list and 0 is its end, as the tutorial test below shows.
  EXPECT_DOUBLE_EQ(act.tableView->getContentOffset().y, act.tableView->minContainerOffset().y);
}

TEST_F(TempleCollectWindowTest, TheTutorialHooksReachTheRowsAndScrollToTheEnd) {
  login();
  auto w = open();
  ASSERT_NE(w->getGroupName(0), nullptr);
  // With true the call returns the table cell, which select() needs; without it, a different node
  // of the row.
  EXPECT_NE(w->getGroupName(0, true), w->getGroupName(0));
  EXPECT_EQ(w->getModule(0), w->collect->act_module->rowAt(0)->act_btn);
  // Rows exist only while they are in view, so the last one has no button to return until
  // setPercent scrolls to the end.
  EXPECT_EQ(w->getModule(5), nullptr);  // the group row is below the view
  w->setPercent();
  frames(1);
  EXPECT_DOUBLE_EQ(w->collect->act_module->tableView->getContentOffset().y, 0);
  EXPECT_NE(w->collect->act_module->rowAt(5), nullptr);
  // A negative index gives null as well.
  EXPECT_EQ(w->getModule(-1), nullptr);
}

TEST_F(TempleCollectWindowTest, ARecycledRowDrawsNoStarsForAnUnownedMember) {
  login();
  auto box = game::TempleActBox::create();
  // The box is made without a window, but it still needs the login, since the stars come from the
  // owned hero.
  box->setData({c::kCoinSoldier, 10202}, 1);
  EXPECT_NE(box->star_con->getChildByName("t_star_3"), nullptr);
  // The same box is filled a second time, so the three stars drawn for 10202 must be removed, not
  // just left undrawn.
  box->setData({c::kCoinSoldier, 10204}, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(box->star_con->getChildByName("t_star_" + std::to_string(i)), nullptr);
  EXPECT_FALSE(shown(box->progress));  // no recruit row: no bar
  EXPECT_FALSE(touchable(box->act_btn));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TempleCollectWindowTest, TheSummaryListsTheTotalsByEffectTwoToALine) {
  trans::STempleInfo rec;
  rec.get_list = {{c::kCoinSoldier, 10202}, {c::kCoinTotem, 80101}};
  rec.group_list = {{2, 1}};
  login(rec);
  auto s = std::dynamic_pointer_cast<game::TempleAttrSummary>(show(game::TempleAttrSummary::kName));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->missedFields().empty()) << s->missedFields().front();
  // 100 + 300 + 20 of effect 1, 5 of effect 2.
  EXPECT_EQ(textsOf(s->txt_list), (std::vector<std::string>{"生命", "420", "攻击", "5"}));
  // Two effects fit on one line, and that one line puts the tip text 25 below tipsAt.
  EXPECT_EQ(s->lines, 1u);
  EXPECT_DOUBLE_EQ(s->tips_txt->getPositionY(), s->tipsAt.y - 25);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
