// The bag window, the sell-and-use window and the choose-one window, driven by touches.
#include <gtest/gtest.h>

#include <functional>

#include "RulesFixture.h"
#include "game/player/AlteractData.h"
#include "game/player/ItemData.h"
#include "game/player/view/BagMain.h"
#include "game/player/view/BagSale.h"
#include "manager/ActionMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"
#include "ui/TableLists.h"

namespace {

using game::BagMain;
using game::BagSale;
using game::BagUse;
using player_test::RulesFixture;
namespace c = trans::consts;

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
std::string imageOf(const engine::NodePtr& n) {
  auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
  return i ? i->getImageSource().name : std::string("?");
}
// Every text drawn under a node, in tree order.
std::string allText(const engine::NodePtr& n) {
  // Each label's text is closed with a bar, so a test can tell where one label ends and the next
  // begins.
  std::string out;
  // The walk calls itself, so it needs a named std::function; a lambda held in auto could not
  // refer to itself here.
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& at) {
    if (auto l = std::dynamic_pointer_cast<engine::Label>(at)) out += l->getString() + "|";
    for (const auto& k : at->getChildren()) walk(k);
  };
  if (n) walk(n);
  return out;
}

struct BagWindowsTest : RulesFixture {
  struct Held {
    std::uint32_t id, count;
  };
  // Builds the common bag before logging in, because the entries travel inside the account record.
  // Guids run from 101 in the order given, so entries with the same item id stay apart.
  void login(const std::vector<Held>& items, std::uint32_t level = 20, std::uint32_t strength = 30) {
    auto u = account();
    u.simple.team_level = level;
    u.simple.strength = strength;
    std::uint32_t guid = 100;
    for (const Held& h : items) {
      trans::SUserItem e;
      e.item_id = h.id;
      e.count = h.count;
      e.guid = ++guid;
      e.bag_type = c::kBagFuncCommon;
      u.item_map[c::kBagFuncCommon].push_back(e);
    }
    loginWith(u);
  }
  // Runs three frames before looking the window up, so that it is open and filled. Callers check
  // the result for null before using it.
  std::shared_ptr<BagMain> openBag() {
    show(BagMain::kName);
    frames(3);
    return window<BagMain>(BagMain::kName);
  }
  // The path is dotted and starts at the info panel, as in "item_info_up.item_count". A missing
  // bag or panel gives null.
  engine::NodePtr info(const std::shared_ptr<BagMain>& bag, std::string_view path) {
    return bag && bag->infoview ? ui::fieldPath(*bag->infoview, path) : nullptr;
  }
  // The latest "item use" or "item sell" request.
  template <class T>
  std::optional<T> last() {
    return link->last<T>();
  }
  // All entries share item id 2001 and differ in count, from 1 to n, and so take one cell each.
  static std::vector<Held> many(std::size_t n) {
    std::vector<Held> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back({2001, static_cast<std::uint32_t>(i + 1)});
    return out;
  }
};

TEST_F(BagWindowsTest, AnEmptyBagShowsSixteenEmptyCellsAndNothingToSell) {
  login({});
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  // An empty bag is still padded to sixteen cells, in four rows of four.
  EXPECT_EQ(bag->dataLen, 16u);
  EXPECT_EQ(bag->rows(), 4u);
  ASSERT_NE(bag->noneBg, nullptr);
  EXPECT_TRUE(bag->noneBg->isVisible());
  EXPECT_EQ(textOf(bag->noneTips), BagMain::kEmptyText);
  EXPECT_FALSE(info(bag, "item_info_up")->isVisible());
  EXPECT_FALSE(info(bag, "btn_sale")->isVisible());
  auto cell = bag->cellAt(6);
  ASSERT_NE(cell, nullptr);
  tapOn(cell->node);
  EXPECT_FALSE(bag->userItem.has_value());
  // The selection frame may not have been made yet or may be hidden; both count as nothing
  // selected.
  EXPECT_TRUE(!bag->m_selectRect || !bag->m_selectRect->isVisible());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BagWindowsTest, TouchingAnEmptyCellEmptiesThePanel) {
  login(many(5));
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->dataLen, 16u);
  // With items in the bag an entry is selected as soon as the window opens, before any touch.
  ASSERT_TRUE(bag->userItem.has_value());
  EXPECT_TRUE(bag->m_selectRect->isVisible());
  EXPECT_TRUE(info(bag, "btn_sale")->isVisible());
  // Cell positions start at 1 while the list starts at 0, so cell 3 shows userItem_list[2].
  tapOn(bag->cellAt(3)->node);
  EXPECT_EQ(game::itemData().item_index, 3);
  ASSERT_TRUE(bag->userItem.has_value());
  EXPECT_EQ(bag->userItem->guid, bag->userItem_list[2].guid);
  // The selection frame is moved by giving it a new parent, the touched cell's node.
  EXPECT_EQ(bag->m_selectRect->getParent(), bag->cellAt(3)->node);
  // Cell 8 lies past the five entries but within the sixteen cells, so it can be touched and has
  // nothing to select.
  tapOn(bag->cellAt(8)->node);
  EXPECT_FALSE(bag->userItem.has_value());
  EXPECT_FALSE(bag->m_selectRect->isVisible());
  EXPECT_FALSE(info(bag, "btn_sale")->isVisible());
  EXPECT_EQ(textOf(info(bag, "item_info_up.item_count")), "0");
  EXPECT_EQ(textOf(info(bag, "item_info_up.item_name")), "");
}

TEST_F(BagWindowsTest, SeventeenItemsMakeFiveRows) {
  login(many(16));
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  // Sixteen entries fill the four rows exactly; one more needs a fifth row.
  EXPECT_EQ(bag->rows(), 4u);
  // The entry goes straight into the bag's table, which tells nobody. The window catches up
  // through the event dispatched below.
  game::ItemData::getTable().push_back([] {
    trans::SUserItem e;
    e.item_id = 2002;
    e.count = 1;
    e.guid = 900;
    return e;
  }());
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  // Past sixteen the length is the true number of entries, not padded to a full row: 17 entries
  // give 5 rows of 4, the last with one entry.
  EXPECT_EQ(bag->dataLen, 17u);
  EXPECT_EQ(bag->rows(), 5u);
  EXPECT_EQ(ui::tableListState(*bag)->numberOfCells(), 5u);
}

TEST_F(BagWindowsTest, TheSelectedPositionFollowsIntoAShorterTab) {
  login({{2001, 1}, {2001, 2}, {2001, 3}, {3001, 1}, {3001, 2}, {60, 1}});
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  tapOn(bag->cellAt(5)->node);
  EXPECT_EQ(game::itemData().item_index, 5);
  tapOn(bag->field("btn_material"));  // three materials
  frames(2);
  EXPECT_EQ(game::itemData().select_state, 4);
  // Position 5 does not exist in a tab of three, so the selection falls back to the last entry,
  // position 3, and the panel must show that same entry, userItem_list[2].
  EXPECT_EQ(game::itemData().item_index, 3);
  ASSERT_TRUE(bag->userItem.has_value());
  EXPECT_EQ(bag->userItem->guid, bag->userItem_list[2].guid);
}

TEST_F(BagWindowsTest, AChestToOpenComesFirstWithRedDots) {
  login({{2001, 1}, {1035, 1}, {1036, 1}});  // 1036 needs level 50
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  ASSERT_EQ(bag->userItem_list.size(), 3u);
  // The chest was second in the login record but is listed first. At level 20 the player can open
  // 1035 but not 1036, so only the first gets a dot.
  EXPECT_EQ(bag->userItem_list[0].item_id, 1035u);
  auto dot = ui::redPointOf(*bag->cellAt(1)->node);
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->isVisible());
  auto other = ui::redPointOf(*bag->cellAt(2)->node);
  // A dot that was never made and one that is hidden are both accepted.
  EXPECT_TRUE(!other || !other->isVisible());
  // The tab's button carries a dot of its own, so the player can find the chest from another tab.
  auto tabDot = ui::redPointOf(*bag->field("btn_consumables"));
  ASSERT_NE(tabDot, nullptr);
  EXPECT_TRUE(tabDot->isVisible());
}

TEST_F(BagWindowsTest, ThePanelDescribesTheItem) {
  login({{1036, 1}, {2001, 4}, {2002, 2}});
  // The binding and the factor are written into the table after login, because the helper fills in
  // only ids and counts. This must come before the bag opens and builds its list.
  for (auto& e : game::ItemData::getTable()) {
    if (e.item_id == 2001) e.flags = c::kFlagCoinBind;
    if (e.item_id == 2002) e.main_attr_factor = 2500;
  }
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  // The window sorts its list, so the entry is looked up by item id and its index turned into a
  // cell position by adding 1.
  auto pick = [&](std::uint32_t id) {
    for (std::size_t i = 0; i < bag->userItem_list.size(); ++i) {
      if (bag->userItem_list[i].item_id == id) tapOn(bag->cellAt(static_cast<int>(i) + 1)->node);
    }
  };
  pick(1036);  // use level 50 above 20
  EXPECT_NE(allText(info(bag, "item_info_down.item_descript")).find("使用等级：50"), std::string::npos);
  pick(2001);  // bound, with a line break in its text
  const std::string desc = allText(info(bag, "item_info_down.item_descript"));
  // The bar right after the word shows that the text was split at the break: the first part is a
  // label of its own.
  EXPECT_NE(desc.find("矿石|"), std::string::npos) << desc;
  EXPECT_NE(desc.find("可以锻造"), std::string::npos) << desc;
  EXPECT_EQ(desc.find("replace"), std::string::npos) << desc;
  EXPECT_NE(desc.find("该物品已绑定，不能进行交易"), std::string::npos) << desc;
  EXPECT_EQ(textOf(info(bag, "item_info_up.item_price")), "5");
  pick(2002);  // 100 with a factor of 2500; an empty and an unknown effect are left out
  EXPECT_EQ(textOf(info(bag, "item_info_down.info_1")), "生命:");
  // The factor is in ten-thousandths and adds to the base: 100 + 100 * 2500 / 10000 = 125.
  EXPECT_EQ(textOf(ui::fieldPath(*info(bag, "item_info_down.info_1"), "value")), "+125");
  EXPECT_FALSE(info(bag, "item_info_down.info_2")->isVisible());
}

TEST_F(BagWindowsTest, TheGetButtonOpensSourcesOrTheUseWindow) {
  login({{2001, 3}, {1031, 5}});
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  auto pick = [&](std::uint32_t id) {
    for (std::size_t i = 0; i < bag->userItem_list.size(); ++i) {
      if (bag->userItem_list[i].item_id == id) tapOn(bag->cellAt(static_cast<int>(i) + 1)->node);
    }
  };
  pick(2001);  // a material with sources
  // The same button node serves each entry; only its picture and what a tap opens change, so the
  // pointer stays usable after the next pick.
  auto gain = info(bag, "btn_gain");
  EXPECT_TRUE(gain->isVisible());
  EXPECT_EQ(imageOf(gain), "bag_get.png");
  EXPECT_EQ(info(bag, "btn_sale")->getPositionX(), 271);
  tapOn(gain);
  seconds(0.5);
  EXPECT_TRUE(pop->isOpen(game::AlteractData::kWindow));
  // The sources window is closed first, and time is run so that it is gone before the next cell is
  // touched.
  pop->removeWindowByName(game::AlteractData::kWindow, true);
  seconds(0.5);

  pick(1031);  // a random box without sources: use, five at once
  EXPECT_EQ(imageOf(gain), "bag_user.png");
  tapOn(gain);
  seconds(0.5);
  auto sale = window<BagSale>(BagSale::kName);
  ASSERT_NE(sale, nullptr);
  // The use and sell windows are one class told apart by type. When using, the label speaks of the
  // number to use and the price total is hidden.
  EXPECT_EQ(sale->type, BagSale::TypeUse);
  EXPECT_EQ(textOf(sale->field("sale_label_num")), "使用数量");
  EXPECT_FALSE(sale->field("sum_num")->isVisible());
  // The number starts at the whole count held, here 5.
  EXPECT_EQ(textOf(sale->field("sale_num")), "5");
  tapOn(sale->field("sale_btn"));
  seconds(0.5);
  auto use = last<trans::PQItemUse>();
  ASSERT_TRUE(use.has_value());
  EXPECT_EQ(use->count, 5u);
  // Nothing was chosen from this box, so the index stays 0; a choose-one chest sends a position
  // counted from 1.
  EXPECT_EQ(use->index, 0u);
  // The first half of the pair is the bag's type; the entry's guid is not checked here.
  EXPECT_EQ(use->item.first, c::kBagFuncCommon);
  // The id is kept after the request is sent, until the use reply clears it.
  EXPECT_EQ(game::itemData().lastUsedItemId, 1031u);
  EXPECT_FALSE(pop->isOpen(BagSale::kName));
}

TEST_F(BagWindowsTest, SellingThirtySevenOpensAtThirtySeven) {
  login({{2001, 37}, {2002, 1}});
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  // The place of 2001 depends on the list's order, so it is looked up. With two entries, not being
  // first means cell 2.
  std::size_t at = bag->userItem_list[0].item_id == 2001 ? 1 : 2;
  tapOn(bag->cellAt(static_cast<int>(at))->node);
  tapOn(info(bag, "btn_sale"));
  seconds(0.5);
  auto sale = window<BagSale>(BagSale::kName);
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(textOf(sale->field("sale_num")), "37");
  // The total is the count times the unit price: 37 * 5 = 185.
  EXPECT_EQ(textOf(sale->field("sum_num")), "185");
  EXPECT_EQ(textOf(sale->field("price_num")), "5");
  // The count stays between 1 and the number held: add at 37 does nothing, and neither does sub at
  // 1.
  tapOn(sale->field("add"));
  EXPECT_EQ(sale->saleCount, 37);
  tapOn(sale->field("min_btn"));
  EXPECT_EQ(textOf(sale->field("sale_num")), "1");
  EXPECT_EQ(textOf(sale->field("sum_num")), "5");
  tapOn(sale->field("sub"));
  EXPECT_EQ(sale->saleCount, 1);
  tapOn(sale->field("max_btn"));
  // One step down from the maximum, 36, so the request below proves that the chosen count is sent
  // and not the full stack.
  tapOn(sale->field("sub"));
  EXPECT_EQ(sale->saleCount, 36);
  tapOn(sale->field("sale_btn"));
  seconds(0.5);
  auto sold = last<trans::PQItemSell>();
  ASSERT_TRUE(sold.has_value());
  ASSERT_EQ(sold->item_list.size(), 1u);
  // Each pair sold is the entry's guid and then the count. The guid picks the stack, as several
  // stacks can share an item id.
  EXPECT_EQ(sold->item_list[0].second, 36u);
  EXPECT_EQ(sold->item_list[0].first, bag->userItem->guid);
  EXPECT_FALSE(pop->isOpen(BagSale::kName));

  // An item held once: add and sub do nothing.
  BagSale::setData(bag->userItem_list[at == 1 ? 1 : 0], BagSale::TypeSale);
  // The window takes its entry and mode from setData, so that call comes before the popup. The
  // entry here is the other one in the list, 2002, held once.
  pop->popUpWindow(BagSale::kName, false, manager::SPECIAL);
  seconds(0.5);
  // The pointer is fetched again because the earlier window was closed by the sale.
  sale = window<BagSale>(BagSale::kName);
  tapOn(sale->field("add"));
  tapOn(sale->field("sub"));
  EXPECT_EQ(sale->saleCount, 1);
}

TEST_F(BagWindowsTest, AStaminaItemAtTheCapIsNotUsed) {
  // Stamina 60 at a cap of 60 leaves no room for the item's effect.
  login({{60, 2}}, 10, 60);  // level 10: cap 60
  trans::SUserItem potion = game::ItemData::getTable().front();
  BagSale::setData(potion, BagSale::TypeUse);
  pop->popUpWindow(BagSale::kName, false, manager::SPECIAL);
  seconds(0.5);
  auto sale = window<BagSale>(BagSale::kName);
  ASSERT_NE(sale, nullptr);
  tapOn(sale->field("sale_btn"));
  frames(2);
  // The refusal happens before anything is sent: one tip, no request, and the window stays open.
  EXPECT_EQ(tips->errors, std::vector<std::string>{BagSale::kTooMuch});
  EXPECT_EQ(link->count("PQItemUse"), 0u);
  EXPECT_TRUE(pop->isOpen(BagSale::kName));
}

TEST_F(BagWindowsTest, TheChooseOneChestSendsTheChosenPosition) {
  login({{1035, 2}});
  auto bag = openBag();
  ASSERT_NE(bag, nullptr);
  // No cell is touched first: the chest is the only entry, so it is already selected when the bag
  // opens.
  tapOn(info(bag, "btn_gain"));
  seconds(0.5);
  auto use = window<BagUse>(BagUse::kName);
  ASSERT_NE(use, nullptr);
  // Four cells exist but this chest offers three things, so the fourth is hidden. The three stand
  // 135 apart.
  ASSERT_EQ(use->itemList.size(), 4u);
  const double xs[] = {60, 195, 330};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(use->itemList[i]->node->isVisible());
    EXPECT_EQ(use->itemList[i]->node->getPositionX(), xs[i]);
  }
  EXPECT_FALSE(use->itemList[3]->node->isVisible());
  // An item of quality 2 is green; the money after it keeps green; equipment colour 23 is blue.
  auto colour = [&](int i) {
    return std::dynamic_pointer_cast<engine::ui::Text>(use->itemList[i]->itemName)->getTextColor().rgb();
  };
  EXPECT_EQ(colour(0), game::ItemData::getItemColor(2));
  EXPECT_EQ(colour(1), game::ItemData::getItemColor(2));
  EXPECT_EQ(colour(2), game::ItemData::getItemColor(3));

  // Confirming without a choice gives a tip and sends nothing, and the window stays open for the
  // choice made next.
  tapOn(use->field("button_ok"));
  EXPECT_EQ(tips->errors, std::vector<std::string>{BagUse::kChoose});
  EXPECT_EQ(link->count("PQItemUse"), 0u);

  tapOn(use->itemList[2]->node);
  // The third cell is itemList[2], but the stored and sent index is 3. That leaves 0 free to mean
  // that nothing was chosen.
  EXPECT_EQ(use->index, 3);
  EXPECT_TRUE(use->m_selectRect->isVisible());
  tapOn(use->field("button_ok"));
  seconds(0.5);
  auto sent = last<trans::PQItemUse>();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->index, 3u);
  // Two chests are held, yet a choice uses only one of them.
  EXPECT_EQ(sent->count, 1u);
  EXPECT_FALSE(pop->isOpen(BagUse::kName));
}

}  // namespace
