// The friends panel, its rows and side panels, the detail and gift panels, and the tabs
// the chat window hosts them in, driven over the in-memory link.
#include <gtest/gtest.h>

#include <cmath>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "game/friend/FriendData.h"
#include "game/friend/ports/ChatHostPort.h"
#include "game/friend/view/FriendViews.h"
#include "game/friend/view/SocialTabs.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/view/MailViews.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TableView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"
#include "ui/TableLists.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace {

namespace c = trans::consts;
using game::FriendData;
using game::FriendDetail;
using game::FriendUI;

trans::SUserFriend person(std::uint32_t id, std::uint32_t group = c::kFriendGroupFriend,
                          std::string name = "") {
  trans::SUserFriend f;
  f.friend_id = id;
  f.friend_group = static_cast<std::uint8_t>(group);
  f.friend_level = 30;
  f.friend_name = name.empty() ? "玩家" + std::to_string(id) : name;
  return f;
}
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
bool visible(const engine::NodePtr& n) { return n && n->isVisible(); }
std::string badgeOf(const engine::NodePtr& n) {
  auto dot = n ? ui::redPointOf(*n) : nullptr;
  if (!dot || !dot->isVisible()) return "";
  auto txt = ui::redPointText(*n);
  return txt ? txt->getString() : "•";
}

struct Host final : game::ports::ChatHostPort {
  engine::NodePtr area = engine::Node::create();
  int closedDetail = 0;
  engine::NodePtr tabArea() override { return area; }
  void addFriendDetail(std::optional<std::uint32_t> id) override {
    if (!id) ++closedDetail;
  }
};

struct FriendWindowsTest : player_test::RulesFixture {
  void login(std::uint32_t level = 20, std::vector<trans::SUserItem> items = {}) {
    game::registerFeature(t.root, "friend");
    game::registerFeature(t.root, "mail");
    auto u = account();
    u.simple.team_level = level;
    for (auto& i : items) u.item_map[c::kBagFuncCommon].push_back(i);
    loginWith(u);
  }
  void friends(std::vector<trans::SUserFriend> list) {
    trans::PRFriendList r;
    r.friend_list = std::move(list);
    link->deliver(r);
    frames(1);
  }
  void request(const trans::SUserFriend& f) {
    trans::PRFriendRequest r;
    r.target_id = f.friend_id;
    r.info = f;
    link->deliver(r);
    frames(1);
  }
  std::shared_ptr<FriendUI> open() {
    panel = FriendUI::create();
    scene->addChild(panel, 2);
    panel->onShow();
    frames(1);
    return panel;
  }
  engine::NodePtr tab(int i, bool selected) {
    return panel->part("btn_top" + std::string(selected ? "2" : "1") + std::to_string(i));
  }
  std::shared_ptr<FriendDetail> detail() {
    return std::dynamic_pointer_cast<FriendDetail>(panel->sidePanel("detailui"));
  }
  static trans::SUserItem tradeable(std::uint32_t guid, std::uint32_t count) {
    trans::SUserItem i;
    i.item_id = 2090;  // tradeable
    i.count = count;
    i.guid = guid;
    i.bag_type = c::kBagFuncCommon;
    return i;
  }
  // Single tradeable gifts, numbered from 101.
  static std::vector<trans::SUserItem> singles(std::uint32_t n) {
    std::vector<trans::SUserItem> bag;
    for (std::uint32_t g = 1; g <= n; ++g) bag.push_back(tradeable(100 + g, 1));
    return bag;
  }
  // The first friend's detail with its gift panel opened, over a bag of these items.
  std::shared_ptr<FriendDetail> giftPanel(std::vector<trans::SUserItem> bag) {
    login(20, std::move(bag));
    friends({person(1)});
    open();
    panel->showOtherWin("detailui", 1);
    auto d = detail();
    d->onButton("btn_gift_gift");
    return d;
  }

  std::shared_ptr<FriendUI> panel;
};

TEST_F(FriendWindowsTest, APendingRequestOpensTheRequestsTabUntilTheLastIsAnswered) {
  login();
  friends({person(1)});
  request(person(7, c::kFriendGroupStranger));
  open();
  EXPECT_EQ(link->count("PQFriendList"), 1u);
  EXPECT_EQ(link->count("PQFriendLimitList"), 1u);
  EXPECT_EQ(panel->tabs, (std::vector<int>{1, 2, 3}));  // no strangers: no strangers tab
  EXPECT_EQ(game::friendData().current_type, FriendData::TYPE_ASKED);
  EXPECT_TRUE(visible(tab(3, true)));
  EXPECT_EQ(badgeOf(tab(3, true)), "1");
  ASSERT_EQ(panel->datalist.size(), 1u);
  auto row = panel->rowAt(1);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(visible(ui::fieldPath(*row->node, "btn_ask_accept")));
  EXPECT_FALSE(visible(ui::fieldPath(*row->node, "btn_send2")));
  EXPECT_EQ(textOf(ui::fieldPath(*row->node, "txt_ask_name")), "玩家7");

  row->onButton("btn_ask_accept");
  frames(1);
  EXPECT_EQ(link->last<trans::PQFriendOK>()->target_id, 7u);
  EXPECT_EQ(panel->tabs, (std::vector<int>{1, 2}));
  EXPECT_EQ(game::friendData().current_type, FriendData::TYPE_FRIEND);
  ASSERT_NE(panel->rowAt(1), nullptr);
  EXPECT_TRUE(visible(ui::fieldPath(*panel->rowAt(1)->node, "btn_send2")));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FriendWindowsTest, BelowLevelFifteenTheMainButtonsOnlySayWhy) {
  login(14);
  open();
  panel->onMainButton("btn_main_add");
  panel->onMainButton("btn_main_invit");
  ASSERT_EQ(tips->errors.size(), 2u);
  EXPECT_EQ(tips->errors[0], "需要15级以上才可使用");
  EXPECT_EQ(panel->sidePanel("addui"), nullptr);
  EXPECT_EQ(link->count("PQSFriendRecommend"), 0u);
}

TEST_F(FriendWindowsTest, SidePanelsToggleAndTheAddPanelSendsTheNameAsTyped) {
  login(30);
  friends({person(1), person(2, c::kFriendGroupBlack)});
  open();
  panel->onMainButton("btn_main_add");
  auto add = std::dynamic_pointer_cast<game::FriendAdd>(panel->sidePanel("addui"));
  ASSERT_TRUE(add && add->isVisible());
  add->onMakeAdd();  // empty: nothing
  EXPECT_EQ(link->count("PQFriendMakeByName"), 0u);
  add->input->setText(" 林 ");
  add->onMakeAdd();
  EXPECT_EQ(link->last<trans::PQFriendMakeByName>()->target_name, " 林 ");
  panel->onMainButton("btn_main_add");  // the second tap closes it
  EXPECT_EQ(panel->sidePanel("addui"), nullptr);

  panel->onMainButton("btn_main_invit");
  EXPECT_EQ(link->count("PQSFriendRecommend"), 1u);
  ASSERT_NE(panel->sidePanel("recomui"), nullptr);
  // A row opens the detail, hiding the recommended panel; a tab change closes them all.
  panel->rowAt(1)->onRowTap();
  ASSERT_NE(detail(), nullptr);
  EXPECT_FALSE(panel->sidePanel("recomui")->isVisible());
  panel->rowAt(1)->onRowTap();
  EXPECT_EQ(detail(), nullptr);
  panel->onTab(FriendData::TYPE_BLIACK);
  EXPECT_EQ(panel->sidePanel("recomui"), nullptr);
  ASSERT_NE(panel->rowAt(1), nullptr);
  EXPECT_TRUE(visible(ui::fieldPath(*panel->rowAt(1)->node, "btn_black_delect")));
  panel->rowAt(1)->onRowTap();
  EXPECT_NE(panel->sidePanel("black"), nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FriendWindowsTest, TheDetailShowsTheRelationsButtonsAndItsGates) {
  login(19);
  friends({person(1), person(3, c::kFriendGroupStranger)});
  open();
  panel->showOtherWin("detailui", 1);
  auto d = detail();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->shown, game::friend_rules::detailButtons(true));
  EXPECT_TRUE(visible(d->part("btn_gift_delect")));
  EXPECT_FALSE(visible(d->part("btn_gift_add")));
  EXPECT_EQ(textOf(d->part("txt_level")), "Lv.30");
  d->setRoleId(3);
  EXPECT_EQ(d->shown, game::friend_rules::detailButtons(false));
  EXPECT_FALSE(d->enabled("btn_gift_jubao"));       // below 20
  EXPECT_FALSE(d->enabled("btn_gift_challenge"));   // no single arena
  EXPECT_FALSE(d->enabled("btn_gift_invit_legion"));
  d->onButton("btn_gift_challenge");
  EXPECT_EQ(link->count("PQFriendFightApply"), 0u);
  // The gift panel is for players with a record only.
  d->setRoleId(50);
  d->showSendItem();
  EXPECT_FALSE(d->is_showsend);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "不是好友不能赠送物品！");
  // Deleting closes the panels at once; the friend leaves with the server's update.
  d->setRoleId(1);
  d->onButton("btn_gift_delect");
  EXPECT_EQ(link->last<trans::PQFriendUpdate>()->set_type, c::kObjectDel);
  EXPECT_EQ(detail(), nullptr);
  EXPECT_TRUE(game::friendData().getFriendDataByRoleIdType(1));
}

TEST_F(FriendWindowsTest, ANamelessDetailTakesOnlyItsOwnPlayersSummary) {
  login();
  open();
  panel->showOtherWin("detailui", 40);
  auto d = detail();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(link->last<trans::PQUserSimple>()->target_id, 40u);
  d->setRoleId(41);  // another player before the answer
  trans::PRUserSimple late;
  late.target_id = 40;
  late.data.name = "迟到的";
  late.data.team_level = 9;
  link->deliver(late);
  frames(1);
  EXPECT_NE(textOf(d->part("txt_name")), "迟到的");
  trans::PRUserSimple own;
  own.target_id = 41;
  own.data.name = "本人";
  own.data.team_level = 12;
  own.data.guild_id = 5;
  link->deliver(own);
  frames(1);
  EXPECT_EQ(textOf(d->part("txt_name")), "本人");
  EXPECT_EQ(textOf(d->part("txt_level")), "Lv.12");
  EXPECT_EQ(textOf(d->part("txt_legion")), "公会ID：5");
}

TEST_F(FriendWindowsTest, TheGiftPanelChoosesWithinTheAllowanceAndForgetsOnClose) {
  auto d = giftPanel({tradeable(11, 5), tradeable(12, 2)});
  ASSERT_TRUE(d->is_showsend && d->sendui);
  EXPECT_EQ(d->getSize().width, 460);
  auto send = d->sendui;
  const std::size_t items = send->items.size();
  EXPECT_EQ(send->cellCount, 12u);
  EXPECT_EQ(textOf(send->part("txt_count")), "10/10");
  ASSERT_GE(items, 1u);
  send->onCell(0);
  EXPECT_EQ(game::friendData().getSelectAllCount(), send->items[0].count);
  ASSERT_TRUE(send->cellOf(0));
  EXPECT_TRUE(visible(send->cellOf(0)->btn_item_delect));
  send->onCell(11);  // an empty cell does nothing
  send->onCellDelete(0);
  EXPECT_EQ(game::friendData().getSelectAllCount(), send->items[0].count - 1);
  d->onButton("btn_gift_gift");  // closed: the choice is forgotten
  EXPECT_FALSE(d->is_showsend);
  EXPECT_EQ(d->getSize().width, 176);
  EXPECT_EQ(game::friendData().getSelectAllCount(), 0u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// More than four rows of gifts scroll in the clipped list with the slider beside it: each
// cell stands whole in its step (no neighbours overlapping, no row or column cut), the
// last item is reached at the bottom with the slider following, and the rows scrolled in
// reuse the cells made for the rows in view.
TEST_F(FriendWindowsTest, TheGiftGridScrollsToEveryItem) {
  auto d = giftPanel(singles(20));
  ASSERT_TRUE(d->sendui);
  auto send = d->sendui;
  ASSERT_EQ(send->items.size(), 20u);
  EXPECT_EQ(send->cellCount, 21u);
  auto list = std::dynamic_pointer_cast<engine::ui::TableView>(send->part("list"));
  auto slider = std::dynamic_pointer_cast<engine::ui::Slider>(send->part("slider"));
  ASSERT_TRUE(list && slider);
  EXPECT_TRUE(list->isClippingEnabled());
  EXPECT_TRUE(visible(slider));
  EXPECT_EQ(list->getInnerContainerSize().height, 7 * game::FriendItemSend::kGiftRow);
  auto worldRect = [](const engine::Node& n) {
    const auto s = n.getContentSize();
    const auto a = n.convertToWorldSpace({0, 0}), b = n.convertToWorldSpace({s.width, s.height});
    return engine::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  const engine::Rect box = worldRect(*list);
  // The cell showing the item, drawn whole inside the list.
  auto inView = [&](std::size_t item) {
    auto cell = send->cellOf(item);
    if (!cell || !visible(cell->node)) return false;
    const engine::Rect r = worldRect(*cell->node);
    return r.getMinX() >= box.getMinX() - 0.01 && r.getMaxX() <= box.getMaxX() + 0.01 &&
           r.getMinY() >= box.getMinY() - 0.01 && r.getMaxY() <= box.getMaxY() + 0.01;
  };
  // The top row whole, its third column too, and neighbours apart.
  for (std::size_t i : {0u, 1u, 2u}) EXPECT_TRUE(inView(i)) << "cell " << i;
  for (std::size_t i : {0u, 1u, 3u}) {
    auto a = send->cellOf(i), right = send->cellOf(i + 1), below = send->cellOf(i + 3);
    ASSERT_TRUE(a && right && below) << i;
    EXPECT_LE(worldRect(*a->node).getMaxX(), worldRect(*right->node).getMinX() + 0.01) << i;
    EXPECT_GE(worldRect(*a->node).getMinY(), worldRect(*below->node).getMaxY() - 0.01) << i;
  }
  EXPECT_EQ(slider->getPercent(), 0) << "the slider starts at the top with the list";
  EXPECT_FALSE(inView(19)) << "the last row is below the list at first";
  EXPECT_EQ(send->cellsMade(), 4 * game::friend_rules::kGiftColumns) << "cells only for the rows in view";

  // Halfway, five rows overlap the list: the most it ever needs cells for.
  list->jumpToPercentVertical(50);
  EXPECT_NEAR(slider->getPercent(), 50, 1) << "the slider follows the list";
  const std::size_t made = send->cellsMade();
  EXPECT_EQ(made, 5 * game::friend_rules::kGiftColumns);
  list->jumpToBottom();
  EXPECT_TRUE(inView(19)) << "and reached at the bottom";
  EXPECT_EQ(slider->getPercent(), 100) << "the slider follows the list";
  EXPECT_EQ(send->cellsMade(), made) << "the rows scrolled in reuse the cells";
  // The slider moves the list back to the top.
  ASSERT_EQ(send->tableView, list);
  send->tableView->valueChanged(0);
  EXPECT_TRUE(inView(0));
  // A refresh (a choice) keeps the rows in view and draws no new cells.
  list->jumpToBottom();
  send->onCell(19);
  frames(1);
  EXPECT_TRUE(inView(19));
  EXPECT_TRUE(visible(send->cellOf(19)->btn_item_delect));
  EXPECT_EQ(send->cellsMade(), made);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Tapped through the touch dispatch: a cell picks its item; the cell's remove button takes
// one off, and the table under it does not pick the item again.
TEST_F(FriendWindowsTest, TheRemoveButtonTappedTakesOneOffAndTheTableDoesNotPickAgain) {
  auto d = giftPanel({tradeable(11, 5), tradeable(12, 2)});
  ASSERT_TRUE(d->sendui);
  auto send = d->sendui;
  frames(1);
  auto cell = send->cellOf(0);
  ASSERT_TRUE(cell);
  auto& model = game::friendData();
  tapOn(cell->node);
  ASSERT_EQ(model.getSelectAllCount(), 5u) << "the table's tap picks the whole stack";
  ASSERT_TRUE(visible(cell->btn_item_delect));
  tapOn(cell->btn_item_delect);
  EXPECT_EQ(model.getSelectAllCount(), 4u);
  tapOn(cell->btn_item_delect);
  EXPECT_EQ(model.getSelectAllCount(), 3u);
  EXPECT_TRUE(visible(cell->btn_item_delect)) << "three still chosen";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Thirteen gifts: the fifth row holds the last item and two empty cells, which show
// nothing and pick nothing. The last item leaving the bag empties that row, and the grid
// is four rows again.
TEST_F(FriendWindowsTest, ALastRowPartlyFilledShowsEmptyCellsAndGoesWhenItsItemDoes) {
  const auto bag = singles(13);
  auto d = giftPanel(bag);
  ASSERT_TRUE(d->sendui);
  auto send = d->sendui;
  ASSERT_EQ(send->items.size(), 13u);
  EXPECT_EQ(send->cellCount, 15u);
  auto list = std::dynamic_pointer_cast<engine::ui::TableView>(send->part("list"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getInnerContainerSize().height, 5 * game::FriendItemSend::kGiftRow);
  list->jumpToBottom();
  // The cells of a shown row, in column order.
  auto rowCells = [&](int row) {
    std::vector<engine::NodePtr> out;
    for (const auto& shown : list->getShownCells()) {
      auto view = shown->getChildByTag(ui::kTableContentTag);
      if (view && ui::tableCellIndex(*view) == row) out = view->getChildren();
    }
    return out;
  };
  const auto last = rowCells(5);
  ASSERT_EQ(last.size(), 3u);
  auto lastItem = send->cellOf(12);
  ASSERT_TRUE(lastItem) << "the thirteenth item is drawn";
  EXPECT_EQ(lastItem->node, last[0]);
  EXPECT_TRUE(visible(lastItem->item_icon));
  EXPECT_FALSE(send->cellOf(13)) << "no cell shows an item past the last";
  for (std::size_t column : {1u, 2u}) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(visible(last[column])) << "an empty cell stays in the grid";
    EXPECT_FALSE(visible(ui::fieldOf(*last[column], "item_icon")));
    EXPECT_FALSE(visible(ui::fieldOf(*last[column], "item_quality")));
    EXPECT_FALSE(visible(ui::fieldOf(*last[column], "item_num")));
  }
  tapOn(last[1]);
  EXPECT_EQ(game::friendData().getSelectAllCount(), 0u) << "an empty cell picks nothing";
  tapOn(last[0]);
  EXPECT_EQ(game::friendData().getSelectAllCount(), 1u);

  // The thirteenth leaves the bag (given away elsewhere): the fifth row goes with it.
  trans::PRItemSet gone;
  gone.set_type = static_cast<std::uint8_t>(c::kObjectDel);
  gone.item = bag.back();
  link->deliver(gone);
  frames(1);
  ASSERT_EQ(send->items.size(), 12u);
  EXPECT_EQ(send->cellCount, 12u);
  EXPECT_EQ(list->getInnerContainerSize().height, 4 * game::FriendItemSend::kGiftRow);
  EXPECT_TRUE(rowCells(5).empty());
  EXPECT_FALSE(send->cellOf(12));
  for (std::size_t i = 0; i < 12; ++i) {
    auto shown = send->cellOf(i);
    ASSERT_TRUE(shown) << i;
    EXPECT_TRUE(visible(shown->item_icon)) << i;
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FriendWindowsTest, TwoGiftTapsWithinTwoSecondsSendOneRequest) {
  login();
  friends({person(1)});
  open();
  auto row = panel->rowAt(1);
  ASSERT_NE(row, nullptr);
  row->onButton("btn_send2");
  row->onButton("btn_send2");
  EXPECT_EQ(link->count("PQFriendGive"), 1u);
  t.clock->advance(2.0);
  row->onButton("btn_send2");
  EXPECT_EQ(link->count("PQFriendGive"), 2u);
}

TEST_F(FriendWindowsTest, ARefreshKeepsTheListsPlaceAndATabStartsAtTheTop) {
  login();
  std::vector<trans::SUserFriend> many;
  for (std::uint32_t id = 1; id <= 20; ++id) many.push_back(person(id));
  many.push_back(person(99, c::kFriendGroupBlack));
  friends(many);
  open();
  auto table = panel->tableView;
  ASSERT_NE(table, nullptr);
  auto share = [&] {
    const double range = table->maxContainerOffset().y - table->minContainerOffset().y;
    return (table->getContentOffset().y - table->minContainerOffset().y) / range;
  };
  const double range = table->maxContainerOffset().y - table->minContainerOffset().y;
  ASSERT_GT(range, 0);
  table->setContentOffset({0, table->minContainerOffset().y + range * 0.4});
  game::friendData().onFriendChat(5);  // a private message: the list refreshes
  frames(1);
  EXPECT_NEAR(share(), 0.4, 0.01);
  panel->onTab(FriendData::TYPE_BLIACK);
  panel->onTab(FriendData::TYPE_FRIEND);
  EXPECT_NE(std::abs(share() - 0.4) < 0.01, true);
}

TEST_F(FriendWindowsTest, TheTabsGoIntoTheHostsAreaAndNowhereWithoutOne) {
  login();
  game::SocialTabs tabs;
  // The default host has no tab area: nothing shows.
  EXPECT_FALSE(tabs.showTab(game::SocialTabs::kMailTab));
  EXPECT_EQ(tabs.mailUI, nullptr);

  auto* host = t.root.provide<game::ports::ChatHostPort>(std::make_unique<Host>());
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(tabs.showTab(game::SocialTabs::kMailTab));
  ASSERT_NE(tabs.mailUI, nullptr);
  EXPECT_EQ(tabs.mailUI->getParent(), host->area);
  game::mailBoxData().touchEnabled = false;  // a request in flight

  ASSERT_TRUE(tabs.showTab(game::SocialTabs::kFriendTab));
  EXPECT_EQ(tabs.mailUI, nullptr);
  EXPECT_TRUE(game::mailBoxData().touchEnabled);  // the release reopened the gate
  auto friendsPanel = tabs.friendUI;
  ASSERT_NE(friendsPanel, nullptr);
  tabs.showTab(game::SocialTabs::kMailTab);
  tabs.showTab(game::SocialTabs::kFriendTab);
  EXPECT_EQ(tabs.friendUI, friendsPanel);  // one friends panel per chat window
  EXPECT_EQ(link->count("PQFriendList"), 2u);

  // The detail's close reaches the chat window when no friends panel hosts it.
  friends({person(1)});
  auto d = FriendDetail::create();
  d->setRoleId(1);
  d->onButton("btn_gift_chat");
  EXPECT_EQ(static_cast<Host*>(host)->closedDetail, 1);
  tabs.close();
  EXPECT_EQ(tabs.friendUI, nullptr);
}

}  // namespace
