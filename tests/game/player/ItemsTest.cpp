// Bags, their lists and order, recipes, packages, the item replies and commands.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/ItemData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/WindowCloser.h"
#include "support/ReplacePort.h"

namespace {

using game::ItemData;
using player_test::PlayerFixture;
namespace c = trans::consts;

// The guid comes before the item id, both plain integers, so swapped arguments compile unnoticed.
// Left alone, the entry is a single item in the common bag.
trans::SUserItem entry(std::uint32_t guid, std::uint32_t itemId, std::uint32_t count = 1,
                       std::uint8_t bag = c::kBagFuncCommon) {
  trans::SUserItem e;
  e.guid = guid;
  e.item_id = itemId;
  e.count = count;
  e.bag_type = bag;
  return e;
}

// Lists are compared by guid because item ids can repeat: two entries of item 60 can be told apart
// only this way.
std::vector<std::uint32_t> guids(const std::vector<trans::SUserItem>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& e : list) out.push_back(e.guid);
  return out;
}

struct Effects final : game::ports::EffectsPort {
  std::vector<std::string> success;
  void showSuccess(const std::string& text) override { success.push_back(text); }
};
struct Copy final : game::ports::CopyPort {
  std::vector<std::uint32_t> pushed;
  void equipPush(const trans::SUserItem& e) override { pushed.push_back(e.guid); }
};
// Knows a single hero, guid 9 with soldier id 10202, and answers in both directions. Any other
// number gives nullopt, which stands for a hero the player does not have.
struct Heroes final : game::ports::HeroPort {
  std::optional<std::uint32_t> soldierIdOf(std::uint32_t guid) const override {
    return guid == 9 ? std::optional<std::uint32_t>(10202) : std::nullopt;
  }
  std::optional<std::uint32_t> guidOfSoldierId(std::uint32_t sid) const override {
    return sid == 10202 ? std::optional<std::uint32_t>(9) : std::nullopt;
  }
};

struct ItemsTest : PlayerFixture {
  // The login runs in the constructor, so the models hold an account before a test body changes
  // them.
  ItemsTest() { loginWith(account()); }
  // Delivers an item change as a server reply, so the real reply handler runs. The path tells
  // where the item came from; 0 names no source.
  void set(std::uint32_t setType, trans::SUserItem item, std::uint32_t path = 0) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.path = path;
    r.item = std::move(item);
    link->deliver(r);
  }
  std::vector<std::string> seen;
  // The handlers capture the fixture and write into seen, so they are kept as members beside it.
  std::vector<core::EventMgr::Handler> handlers;
  void watch(std::initializer_list<std::string_view> names) {
    for (auto name : names) {
      auto h = core::EventMgr::handler([this](const core::Value& v, const core::EventName& n) {
        // A numeric payload is added after a colon, as in "UserItemAdd:2001"; any other payload
        // leaves just the event's name.
        seen.push_back(n.text() + (v.isNumber() ? ":" + std::to_string(v.asInt()) : ""));
      });
      handlers.push_back(h);
      core::eventMgr().addListener(name, h);
    }
  }
};

TEST_F(ItemsTest, BagChangesPatchTheEntrysOwnBagAndAnnounceIt) {
  auto& copy = *t.root.provide<game::ports::CopyPort>(std::make_unique<Copy>());
  watch({core::EventType::UserItemUpdate, core::EventType::CopyPtViewItem, core::EventType::UpdateCopyBoss,
         core::EventType::UserItemAdd});
  // The first entry of a bag that has no array yet creates the bag.
  data->user.item_map.erase(c::kBagFuncSoldierEquipTemp);
  set(c::kObjectAdd, entry(5, 2001, 4, c::kBagFuncSoldierEquipTemp), c::kPathCopyPassEquip);
  // The bag was erased above, so a size of 1 shows that the add made the array and put the entry
  // into it.
  ASSERT_EQ(ItemData::getTable(c::kBagFuncSoldierEquipTemp).size(), 1u);
  EXPECT_EQ(copy.pushed, std::vector<std::uint32_t>{5});
  // The order matters as well: the general update comes first, and the add event with its item id
  // comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{"UserItemUpdate", "CopyPtViewItem", "UpdateCopyBoss", "UserItemAdd:2001"}));

  seen.clear();
  set(c::kObjectUpdate, entry(5, 2001, 9, c::kBagFuncSoldierEquipTemp), c::kPathCopyPassEquip);
  // The update finds the entry by guid and changes it in place: the count is now 9, not 4 + 9.
  EXPECT_EQ(ItemData::getTable(c::kBagFuncSoldierEquipTemp).at(0).count, 9u);
  EXPECT_EQ(copy.pushed.size(), 1u);  // only an add in a copy is a drop
  EXPECT_EQ(seen.size(), 3u);         // no UserItemAdd for an update
  set(c::kObjectDel, entry(5, 2001, 0, c::kBagFuncSoldierEquipTemp));
  EXPECT_TRUE(ItemData::getTable(c::kBagFuncSoldierEquipTemp).empty());

  // A bag no server has: an error, and no bag made up for it.
  seen.clear();
  // The number of bags is taken beforehand, because reading an unknown bag through a map's
  // operator[] would quietly create it.
  const auto bags = data->user.item_map.size();
  set(c::kObjectAdd, entry(6, 2001, 1, 9));
  EXPECT_EQ(data->user.item_map.size(), bags);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(t.printedOn("error").empty());

  trans::PRItemList list;
  list.bag_index = c::kBagFuncCommon;
  list.item_list = {entry(1, 60, 2), entry(2, 60, 3), entry(3, 2001, 1)};
  link->deliver(list);
  // The count adds up the stacks of an item, 2 + 3 = 5, while the guid lookup below returns the
  // first stack's. An unknown item counts 0 but has no guid.
  EXPECT_EQ(ItemData::getItemCount(60), 5);
  EXPECT_EQ(ItemData::getItemCount(999), 0);
  EXPECT_EQ(ItemData::getItemGuid(c::kBagFuncCommon, 60), 1u);
  EXPECT_FALSE(ItemData::getItemGuid(c::kBagFuncCommon, 999));
  EXPECT_EQ(ItemData::getItemById(c::kBagFuncCommon, 2001)->guid, 3u);
}

TEST_F(ItemsTest, AutoUseItemsOpenTheUseWindowOnlyWhenTheyArrive) {
  auto& items = game::itemData();
  set(c::kObjectDel, entry(7, 1035));
  // Item 1035 opens the use window by itself when added, so its removal must leave no window data
  // behind.
  EXPECT_FALSE(items.bagSaleData());
  set(c::kObjectAdd, entry(7, 1035));
  ASSERT_TRUE(items.bagSaleData());
  EXPECT_EQ(items.bagSaleData()->mode, ItemData::TypeUse);
  EXPECT_EQ(items.bagSaleData()->item.guid, 7u);
  // Clears what 1035 left behind; otherwise the check on 1039 would see the old data.
  items.clear();
  set(c::kObjectAdd, entry(8, 1039));  // just past the range
  EXPECT_FALSE(items.bagSaleData());
  core::eventMgr().dispatch(core::EventType::UserLogout);
}

TEST_F(ItemsTest, TabsListPackagesFirstThenByIdAndGuidDescending) {
  // 1035 and 1031 are reward boxes usable at level 10; 1036 needs level 50; 777 has no row.
  ItemData::setTable(c::kBagFuncCommon, {entry(1, 60), entry(2, 1036), entry(3, 1031), entry(4, 3001),
                                         entry(5, 1035), entry(6, 60), entry(7, 777)});
  auto tab1 = ItemData::getItemListForClientType(c::kBagFuncCommon, 1);
  // Boxes usable now lead, 1035 before 1031 (guids 5, 3). The rest go by item id downwards: 3001,
  // 1036, 777, then the two of 60 with guid 6 before 1. The box 1036 gets no preference because
  // its level is not reached.
  EXPECT_EQ(guids(tab1), (std::vector<std::uint32_t>{5, 3, 4, 2, 7, 6, 1}));
  EXPECT_EQ(guids(ItemData::getTable()), guids(tab1));  // tab 1 sorts the bag itself
  EXPECT_EQ(guids(ItemData::getItemListForClientType(c::kBagFuncCommon, 3)), std::vector<std::uint32_t>{4});
  // Filtering by type ignores whether a box can be opened yet, so 1036 is included.
  EXPECT_EQ(guids(ItemData::getItemListForType(c::kBagFuncCommon, c::kItemTypeGift, 0)),
            (std::vector<std::uint32_t>{5, 3, 2}));
  // Type 0 filters nothing: all seven entries come back, even 777, which has no record.
  EXPECT_EQ(ItemData::getItemListForType(c::kBagFuncCommon, 0, 0).size(), 7u);
  EXPECT_TRUE(ItemData::checkBagPackage());
  // The avatar box counts as a package too, though the entry is not in the bag.
  EXPECT_TRUE(ItemData::checkPackage(entry(9, ItemData::kAvatarBox)));
  ItemData::setTable(c::kBagFuncCommon, {entry(2, 1036), entry(1, 60)});
  // A box whose level is not reached does not count as something to open, so this bag has none.
  EXPECT_FALSE(ItemData::checkBagPackage());
}

TEST_F(ItemsTest, OnlyFreeUnboundLastingTradeableEntriesCanBeExchanged) {
  auto timed = entry(2, 3001);
  timed.due_time = 100;
  auto bound = entry(3, 3001);
  bound.flags = c::kFlagCoinBind;
  ItemData::setTable(c::kBagFuncCommon, {entry(1, 3001), timed, bound, entry(4, 3002), entry(5, 60), entry(6, 777)});
  // Guids 1, 2 and 3 are the same item, so only the due time rules out 2 and only the binding
  // rules out 3. Item 777 has no record to say it can be traded.
  EXPECT_EQ(guids(ItemData::getItemListForCanExchange()), std::vector<std::uint32_t>{1});
}

TEST_F(ItemsTest, RecipesAreMadeThroughNestedRecipesAgainstOneReservation) {
  struct Case {
    std::uint32_t a, b, money;
    bool makeable;
  };
  // The book needs 2 pages and 10 money; a page is made of 3 fragments.
  const Case cases[] = {{1, 3, 10, true}, {1, 2, 10, false}, {2, 0, 10, true}, {1, 3, 9, false}, {0, 6, 10, true}};
  // Here a is pages held and b is fragments. With 1 page and 3 fragments the missing page can be
  // made; with 2 fragments it cannot. With 2 pages no fragments are needed, 6 fragments make both
  // pages, and 9 money is one short.
  for (const Case& k : cases) {
    ItemData::setTable(c::kBagFuncCommon, {entry(1, 4001, k.a), entry(2, 4002, k.b)});
    data->user.coin.money = k.money;
    EXPECT_EQ(ItemData::bookMergeRecursionCheck(4000), k.makeable) << k.a << " " << k.b << " " << k.money;
  }
  // The page held goes to the book: a second book in the same reservation finds none.
  ItemData::setTable(c::kBagFuncCommon, {entry(1, 4001, 1), entry(2, 4002, 6)});
  // Money for two books, so the second can fail only for lack of material. The first takes the
  // held page and 3 fragments for the other page; the 3 fragments left make one page where two are
  // needed.
  data->user.coin.money = 20;
  std::vector<ItemData::Reserve> r;
  // The caller owns the reservation and passes it to both calls. What the first call claims stays
  // claimed for the second, while the bag itself is not changed.
  EXPECT_TRUE(ItemData::bookMergeRecursionCheck(4000, r));
  EXPECT_FALSE(ItemData::bookMergeRecursionCheck(4000, r));

  // checkMerge looks only at the direct materials. It does not count the page that the 6 fragments
  // could become, unlike the recursive check.
  EXPECT_FALSE(ItemData::checkMerge(4000));  // one page held, two needed
  EXPECT_TRUE(ItemData::checkMerge(4001));
  EXPECT_FALSE(ItemData::checkMerge(60));  // no recipe
  EXPECT_EQ(ItemData::getItemMergeForItemId(4001)->id, 2);
  // Recipes that make each other end with an error, not a crash.
  EXPECT_FALSE(ItemData::bookMergeRecursionCheck(4100));
  EXPECT_FALSE(t.printedOn("error").empty());
}

TEST_F(ItemsTest, QualityNamesColoursAndFrames) {
  server::ItemRecord equip;
  equip.type = c::kItemTypeEquip;
  // Equipment does not get its quality from the item record alone; without the second argument it
  // falls back to 1, as does a missing record.
  EXPECT_EQ(ItemData::getQuality(&equip, nullptr), 1);
  EXPECT_EQ(ItemData::getQuality(nullptr, nullptr), 1);
  EXPECT_EQ(ItemData::getQuality(server::findItem(1035).get(), nullptr), 4);
  EXPECT_EQ(ItemData::qualityName(5), "橙");
  // Names end at quality 5; a number past that gives an empty string and not an error.
  EXPECT_EQ(ItemData::qualityName(6), "");
  // The second argument picks another colour for the same quality; without it the bright one is
  // used.
  EXPECT_EQ(ItemData::getItemColor(3, 1), (engine::Color3B{0, 40, 80}));
  EXPECT_EQ(ItemData::getItemColor(3), (engine::Color3B{0, 216, 255}));
  // These lie just outside the qualities 1 to 5 on either side, and both fall back to the first
  // frame.
  for (int q : {0, 6}) {
    EXPECT_EQ(ItemData::getItemBgUrl(q), "image/ui/StoreUI/ItemBg/ItemBg_1.png");
    EXPECT_EQ(ItemData::getItemKuanUrl(q), "image/ui/StoreUI/ItemKuan/ItemKuan_1.png");
    EXPECT_EQ(ItemData::getItemKuangeziUrl(q), "image/ui/StoreUI/ItemKuangezi/ItemKuangezi_1.png");
    // This file name breaks the pattern of the others, with a small y and no underscore before the
    // number. It must match exactly where file names are case sensitive.
    EXPECT_EQ(ItemData::getItemYuankuanUrl(q), "image/ui/StoreUI/ItemYuankuan/Itemyuankuan1.png");
  }
  EXPECT_EQ(ItemData::getItemUrl(60), "image/icon/item/60.png");
  EXPECT_FALSE(ItemData::getItemUrl(777));
}

TEST_F(ItemsTest, UseRepliesThankByKindAndForgetTheLastItem) {
  auto& fx = testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());
  auto& items = game::itemData();
  struct Case {
    // A reply with count 0 thanks for nothing, even for a box that otherwise does, and neither
    // does item 60 or an item without a record.
    std::uint32_t item, count;
    std::vector<std::string> texts;
  };
  const Case cases[] = {{1040, 1, {"获得神符，请在神殿界面查看"}},
                        {1035, 1, {"领取成功"}},
                        {60, 1, {}},
                        {1035, 0, {}},
                        {777, 1, {}},
                        {ItemData::kAvatarBox, 1, {"激活成功"}}};
  for (const Case& k : cases) {
    fx.success.clear();
    // Set by hand because no use request is sent here. It must be empty after each reply,
    // including those that show no text.
    items.lastUsedItemId = k.item;
    trans::PRItemUse r;
    r.item_id = k.item;
    r.count = k.count;
    link->deliver(r);
    EXPECT_EQ(fx.success, k.texts) << k.item;
    EXPECT_FALSE(items.lastUsedItemId);
  }
  // The avatar box is the last case, so its effects can still be read after the loop: the avatar
  // changes locally and a request tells the server.
  EXPECT_EQ(data->user.simple.avatar, ItemData::kAvatarOfBox);
  EXPECT_EQ(link->last<trans::PQTeamChangeAvatar>()->avatar, ItemData::kAvatarOfBox);
}

TEST_F(ItemsTest, TheTutorialHeroPuttingOnItsFirstBookIsAnnounced) {
  t.root.provide<game::ports::HeroPort>(std::make_unique<Heroes>());
  // Casting to a reference throws if the closer is of another class, so a wrong setup stops the
  // test here.
  auto& windows = dynamic_cast<manager::OpenWindowList&>(manager::windowCloser());
  watch({core::EventType::SoldierEatBook_laoniu});
  struct Case {
    std::uint32_t guid, item;
    std::size_t events;
  };
  // Only hero 9 with book 4000 raises the event; another book or an unknown hero does not. The
  // merge window closes in all three cases, so it is opened afresh for each.
  for (const Case& k : {Case{9, 4000, 1}, Case{9, 4001, 0}, Case{8, 4000, 0}}) {
    seen.clear();
    windows.open("SkillBookMergeUI");
    trans::PRItemEquipSkill r;
    r.soldier_guid = k.guid;
    r.item_id = k.item;
    link->deliver(r);
    EXPECT_EQ(seen.size(), k.events) << k.guid << " " << k.item;
    EXPECT_FALSE(windows.isOpen("SkillBookMergeUI"));
  }
  ItemData::setTable(c::kBagFuncSoldierEquipSkill, {entry(3, 4000, 1, c::kBagFuncSoldierEquipSkill)});
  // The hero wearing the book is set afterwards, as entry() has no argument for it.
  ItemData::getTable(c::kBagFuncSoldierEquipSkill)[0].soldier_guid = 9;
  // The lookup goes from soldier id 10202 through the hero port to guid 9, and then to the book
  // with that soldier_guid. Id 10203 has no guid, so it ends with null.
  EXPECT_EQ(ItemData::getSoldierSkillBookForId(10202)->guid, 3u);
  EXPECT_EQ(ItemData::getSoldierSkillBookForId(10203), nullptr);
}

TEST_F(ItemsTest, CommandsSendTheirRequests) {
  auto& cmd = core::command();
  // A pair may be an object with first and second or an array of two. The bad element is reported
  // and skipped, and the good ones around it are still sent in order.
  cmd.run("item sell", {std::int64_t{1}, core::Value::array({core::Value::object({{"first", 5}, {"second", 2}}),
                                                              core::Value("bad"), core::Value::array({6, 1})})});
  auto sell = link->last<trans::PQItemSell>();
  ASSERT_TRUE(sell);
  EXPECT_EQ(sell->item_list, (std::vector<trans::S2UInt32>{{5, 2}, {6, 1}}));
  EXPECT_FALSE(t.printedOn("error").empty());
  // The arguments are bag, guid, count and index; the first two travel together as one pair.
  cmd.run("item use", {std::int64_t{1}, std::int64_t{7}, std::int64_t{3}, std::int64_t{2}});
  auto use = link->last<trans::PQItemUse>();
  EXPECT_EQ(use->item, (trans::S2UInt32{1, 7}));
  EXPECT_EQ(use->count, 3u);
  EXPECT_EQ(use->index, 2u);
  cmd.run("item equipskill", {std::int64_t{5}, std::int64_t{3}, std::int64_t{9}});
  EXPECT_EQ(link->last<trans::PQItemEquipSkill>()->soldier_guid, 9u);
  cmd.run("item merge", {std::int64_t{4000}, std::int64_t{2}});
  EXPECT_EQ(link->last<trans::PQItemMerge>()->count, 2u);
  // Without an argument the common bag is sorted.
  cmd.run("item sort", {});
  EXPECT_EQ(link->last<trans::PQItemSort>()->bag_index, c::kBagFuncCommon);
  // Listening starts only now, so the single event counted below can come only from the merge
  // reply.
  watch({core::EventType::UserItemMerge});
  trans::PRItemMerge merged;
  merged.id = 4000;
  merged.count = 2;
  link->deliver(merged);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
