/*
 * Keeps the player's bags in step with the server and answers questions about them. Commands bound
 * in the constructor turn loosely typed arguments into requests; replies come back through the
 * ReplyTable handlers, which change the bags and then dispatch events so that windows can redraw.
 * The entries themselves live in gameData().user.item_map, so the lookups are static, while the
 * object holds window state that a logout resets. List and recipe queries join bag entries with
 * rows of the static tables. Pointers returned by the lookups point into a bag's vector and hold
 * until that bag is next changed or sorted.
 */
#include "game/player/ItemData.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/PopMgr.h"
#include "manager/WindowCloser.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "trans/AnyMessage.h"
#include "ui/ports/ItemData.h"

namespace game {

namespace c = trans::consts;

namespace {

// The destructor unbinds by this list, so a command added to the constructor needs its name here
// too, spelled the same ("item Equip" has a capital), or it stays bound after the object is gone.
constexpr const char* kCommands[] = {"item list", "item add",   "item sort",  "item sell",      "item redeem",
                                     "item merge", "item Equip", "item use", "item equipskill"};
constexpr std::uint32_t kLaoniu = 10202;  // the tutorial's hero

// Converting a double outside the target's range is undefined in C++, so it is clamped first: -5
// becomes 0, 2.9 becomes 2, 5e9 becomes 4294967295. A value that is no number gives the fallback.
std::uint32_t u32(const core::Value& v, std::uint32_t fallback = 0) {
  if (!v.isNumber()) return fallback;
  return static_cast<std::uint32_t>(std::clamp<double>(v.asNumber(), 0, 4294967295.0));
}
// Returns a reference, so the nil for a missing argument has to be static. u32 turns that nil into
// its fallback, which is what makes trailing arguments optional.
const core::Value& argAt(const core::Command::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}
// A pair given as {first, second} or as [first, second]; none when it is neither.
std::optional<trans::S2UInt32> pairOf(const core::Value& v) {
  if (v.isObject() && v.get("first").isNumber() && v.get("second").isNumber())
    return trans::S2UInt32{u32(v.get("first")), u32(v.get("second"))};
  if (v.isArray() && v.size() == 2 && v.at(0).isNumber() && v.at(1).isNumber())
    return trans::S2UInt32{u32(v.at(0)), u32(v.at(1))};
  return std::nullopt;
}
// An empty table cell counts as 0, so a missing type, subclass or level limit compares as 0.
std::uint32_t cell(const server::Number& n) {
  return static_cast<std::uint32_t>(std::clamp<double>(n.value_or(0), 0, 4294967295.0));
}

// A bag the server names must be one of the six; anything else is a malformed message.
bool knownBag(std::uint32_t bag, const char* reply) {
  // A range check, so it relies on the bag constants being consecutive. It has to run before
  // getTable or setTable, since indexing item_map with an unknown number would create a bag for
  // it.
  if (bag >= c::kBagFuncCommon && bag <= c::kBagFuncSoldierEquipTemp) return true;
  core::logMgr().error(fmt::format("{}: no such bag {}; the change is dropped", reply, bag));
  return false;
}

void dispatchBagChanged() {
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
}

}  // namespace

ItemData& itemData() { return core::use<ItemData>(); }

ItemData::ItemData(ReplyTable& call) {
  clear();
  // The handler is kept as a member because the destructor needs the same one to remove the
  // listener.
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);

  auto& cmd = core::command();
  cmd.bind("item list", [](const core::Command::Args& a) {
    trans::PQItemList q;
    q.bag_index = u32(argAt(a, 0), kCommon);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item add", [](const core::Command::Args& a) {
    trans::PQItemAdd q;
    q.id = u32(argAt(a, 0));
    q.count = u32(argAt(a, 1));
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item sort", [](const core::Command::Args&) {
    // The server sorts the common bag; the client has no other to offer.
    trans::PQItemSort q;
    q.bag_index = kCommon;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item sell", [](const core::Command::Args& a) {
    trans::PQItemSell q;
    q.bag_type = u32(argAt(a, 0), kCommon);
    const core::Value& list = argAt(a, 1);
    // The array test sits in the loop condition, so a second argument that is no list leaves
    // item_list empty and nothing is sent. A bad entry does not stop the rest: [[7, 2], "x"] sends
    // the one pair with guid 7 and count 2.
    for (std::size_t i = 0; list.isArray() && i < list.size(); ++i) {
      if (auto p = pairOf(list.at(i))) {
        q.item_list.push_back(*p);
      } else {
        core::logMgr().error("item sell: an entry is no {guid, count} pair; left out");
      }
    }
    if (q.item_list.empty()) return core::Value();
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item redeem", [](const core::Command::Args& a) {
    trans::PQItemRedeem q;
    q.guid = u32(argAt(a, 0));
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item merge", [](const core::Command::Args& a) {
    trans::PQItemMerge q;
    q.id = u32(argAt(a, 0));
    q.count = u32(argAt(a, 1), 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item Equip", [](const core::Command::Args& a) {
    auto src = pairOf(argAt(a, 0));
    if (!src) return core::Value();
    trans::PQItemEquip q;
    q.src = *src;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item use", [](const core::Command::Args& a) {
    trans::PQItemUse q;
    // With nil and 42 as the arguments this sends the pair {kCommon, 42}, a count of 1 and index
    // 0.
    q.item = {u32(argAt(a, 0), kCommon), u32(argAt(a, 1))};
    q.count = u32(argAt(a, 2), 1);
    q.index = u32(argAt(a, 3));
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("item equipskill", [](const core::Command::Args& a) {
    trans::PQItemEquipSkill q;
    q.src = {u32(argAt(a, 0), c::kBagFuncSoldierEquipSkill), u32(argAt(a, 1))};
    q.soldier_guid = u32(argAt(a, 2));
    session().send_msg(q);
    return core::Value();
  });

  call.on<trans::PRItemList>([](const trans::PRItemList& r) {
    if (!knownBag(r.bag_index, "PRItemList")) return;
    // The whole vector is replaced, so pointers to entries of the old one end here.
    setTable(r.bag_index, r.item_list);
    dispatchBagChanged();
  });
  call.documentRefusal("PRItemList", "PRItemList: no such bag");
  call.documentRefusal("PRItemSet", "PRItemSet: no such bag");
  call.on<trans::PRItemSet>([this](const trans::PRItemSet& r) { onItemSet(r); });
  call.on<trans::PRItemMerge>([](const trans::PRItemMerge& r) {
    answerWaited(trans::AnyMessage(r));  // the skill-book window's merges
    core::eventMgr().dispatch(core::EventType::UserItemMerge,
                              core::Value::array({std::int64_t{r.id}, std::int64_t{r.count}}));
  });
  call.on<trans::PRItemEquipSkill>([](const trans::PRItemEquipSkill& r) {
    answerWaited(trans::AnyMessage(r));  // and its wearing
    // The tutorial waits for its hero to put on the book of its first quality step.
    if (ports::heroPort().soldierIdOf(r.soldier_guid) == kLaoniu) {
      auto hero = server::findSoldier(kLaoniu);
      // A missing hero row gives a null step, so a gap in either table just skips the tutorial
      // event; the merge window below is closed all the same.
      auto step = hero ? server::findSoldierQualityOccu(2, hero->occupation.value_or(0)) : nullptr;
      if (step && step->cost && step->cost->objid == r.item_id)
        core::eventMgr().dispatch(core::EventType::SoldierEatBook_laoniu);
    }
    manager::windowCloser().removeWindowByName("SkillBookMergeUI");
  });
  call.on<trans::PRItemUse>([this](const trans::PRItemUse& r) { onItemUse(r); });
}

// Can run while the services are being torn down: the root, the event manager or the command table
// may be gone already, so each is looked up and skipped when absent.
ItemData::~ItemData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
}

// Shared by the constructor and the logout handler. Bag contents belong to GameData and are not
// touched here. Dropping bagSale_ keeps the next account from being shown an item of the previous
// one.
void ItemData::clear() {
  select_state = 1;
  select_index = 1;
  item_index = 1;
  lastUsedItemId.reset();
  bagSale_.reset();
}

// Applies one changed entry. The equipment push and the use window work from the item in the
// reply, so they can run ahead of the bag change; a reply that names an unknown bag stops before
// either.
void ItemData::onItemSet(const trans::PRItemSet& r) {
  const trans::SUserItem& item = r.item;
  if (!knownBag(item.bag_type, "PRItemSet")) return;
  if (r.set_type == c::kObjectAdd && r.path == c::kPathCopyPassEquip) ports::copyPort().equipPush(item);
  if (r.set_type != c::kObjectDel && item.item_id >= kAutoUseFirst && item.item_id <= kAutoUseLast) {
    // The input is stored before the window pops up, because the window reads it on opening.
    // Deletions are excluded above, as they leave nothing to use.
    setBagSaleData(item, TypeUse);
    if (auto* pop = core::Services::current().find<manager::PopMgr>())
      pop->popUpWindow("BagSale", false, manager::SPECIAL);
  }
  // The bag is patched before the first event goes out, so listeners that read it see the new
  // contents.
  changeArray(getTable(item.bag_type), &trans::SUserItem::guid, r.set_type, item);
  dispatchBagChanged();
  core::eventMgr().dispatch(core::EventType::CopyPtViewItem);
  core::eventMgr().dispatch(core::EventType::UpdateCopyBoss);
  if (r.set_type == c::kObjectAdd) core::eventMgr().dispatch(core::EventType::UserItemAdd, std::int64_t{item.item_id});
}

void ItemData::onItemUse(const trans::PRItemUse& r) {
  // A count of 0 skips the lookup and leaves row null: no message is shown, yet lastUsedItemId is
  // still cleared at the end.
  auto row = r.count > 0 ? server::findItem(r.item_id) : nullptr;
  if (row) {
    auto& effects = ports::effectsPort();
    // Tested before the gift type, so the avatar box gets its own command and message even if its
    // row is a gift.
    if (r.item_id == kAvatarBox) {
      core::command().run("team avatar change", {std::int64_t{kAvatarOfBox}});
      effects.showSuccess("激活成功");
    } else if (row->type.value_or(0) == c::kItemTypeGift) {
      effects.showSuccess(row->subclass.value_or(0) == 1 ? "获得神符，请在神殿界面查看" : "领取成功");
    }
  }
  lastUsedItemId.reset();
}

// Returns the stored vector itself, so a change through the reference changes the player's record.
// A bag that did not exist comes back empty, which lets callers loop without a null check.
std::vector<trans::SUserItem>& ItemData::getTable(std::uint32_t bag) { return gameData().user.item_map[bag]; }

void ItemData::setTable(std::uint32_t bag, std::vector<trans::SUserItem> array) {
  gameData().user.item_map[bag] = std::move(array);
}

// Sums over entries, since one item can lie in several: stacks of 3 and 4 give 7.
std::int64_t ItemData::getItemCount(std::uint32_t itemId, std::uint32_t bag) {
  std::int64_t n = 0;
  for (const auto& e : getTable(bag)) {
    if (e.item_id == itemId) n += e.count;
  }
  return n;
}

std::optional<std::uint32_t> ItemData::getItemGuid(std::uint32_t bag, std::uint32_t itemId) {
  const auto* e = getItemById(bag, itemId);
  return e ? std::optional<std::uint32_t>(e->guid) : std::nullopt;
}

// With several entries of one item, the first in the bag's present order wins, and that order
// changes when getItemListForClientType sorts the bag.
const trans::SUserItem* ItemData::getItemById(std::uint32_t bag, std::uint32_t itemId) {
  for (const auto& e : getTable(bag)) {
    if (e.item_id == itemId) return &e;
  }
  return nullptr;
}

std::vector<trans::SUserItem> ItemData::getItemListForType(std::uint32_t bag, std::uint32_t type,
                                                           std::uint32_t subclass) {
  const auto& all = getTable(bag);
  // Type 0 returns before the table lookup, so it keeps entries whose id has no static row; the
  // filter below leaves them out.
  if (type == 0) return all;
  std::vector<trans::SUserItem> out;
  for (const auto& e : all) {
    auto row = server::findItem(e.item_id);
    if (row && cell(row->type) == type && cell(row->subclass) == subclass) out.push_back(e);
  }
  return out;
}

namespace {
// The package test is computed once per entry, as checkPackage does a table lookup that would
// otherwise repeat in each comparison. A package with id 1200 comes before a plain item 3000, and
// two plain entries of 3000 are ordered by the higher guid.
void sortTab(std::vector<trans::SUserItem>& list) {
  std::vector<std::pair<bool, trans::SUserItem>> keyed;
  keyed.reserve(list.size());
  // std::move is just a cast here: checkPackage has returned before emplace_back builds the pair,
  // so it reads the entry intact. The elements left behind in list are filled again by the last
  // loop.
  for (auto& e : list) keyed.emplace_back(ItemData::checkPackage(e), std::move(e));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first;
    if (a.second.item_id != b.second.item_id) return a.second.item_id > b.second.item_id;
    return a.second.guid > b.second.guid;
  });
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
}
}  // namespace

std::vector<trans::SUserItem> ItemData::getItemListForClientType(std::uint32_t bag, int tab) {
  auto& all = getTable(bag);
  // A tab of 0 or less is treated as tab 1. Here all is a reference to the stored bag, so the new
  // order stays for later lookups, while the caller gets a copy.
  if (tab <= 1) {
    sortTab(all);
    return all;
  }
  std::vector<trans::SUserItem> out;
  for (const auto& e : all) {
    auto row = server::findItem(e.item_id);
    // Tab 3 shows client type 2. An entry with client type 0 or without a static row matches no
    // tab above 1 and appears in the whole-bag tab alone.
    if (row && static_cast<int>(cell(row->client_type)) == tab - 1) out.push_back(e);
  }
  sortTab(out);
  return out;
}

std::vector<trans::SUserItem> ItemData::getItemListForCanExchange(std::uint32_t bag) {
  std::vector<trans::SUserItem> out;
  for (const auto& e : getTable(bag)) {
    auto row = server::findItem(e.item_id);
    // The row decides for the item as a whole; the flag and due time on the next line decide for
    // the single entry, so two entries of one item can differ.
    if (!row || row->can_exchange.value_or(0) != 1 || row->bind.value_or(0) > 0) continue;
    if (e.flags == c::kFlagCoinBind || e.due_time > 0) continue;
    out.push_back(e);
  }
  return out;
}

std::optional<std::string> ItemData::getItemUrl(std::uint32_t itemId) { return ui::getItemIconUrl(itemId); }

void ItemData::setItemUlr(const engine::NodePtr& image, std::uint32_t itemId) { ui::setItemUlr(image, itemId); }

// Without a row the quality is 1, so callers still get a number that the name, colour and frame
// lookups accept.
int ItemData::getQuality(const server::ItemRecord* row, const trans::SWildItem* entry) {
  return row ? ui::getItemQuality(*row, entry) : 1;
}

std::string ItemData::qualityName(int quality) {
  static const char* const kNames[] = {"白", "绿", "蓝", "紫", "橙"};
  // Quality 3 reads kNames[2]. Outside 1 to 5 the name is empty, whereas the frame paths built
  // with q15 fall back to quality 1.
  return quality >= 1 && quality <= 5 ? kNames[quality - 1] : "";
}

engine::Color3B ItemData::getItemColor(int quality, int palette) {
  if (palette != 1) return ui::getItemColor(quality);
  switch (quality) {
    case 2: return {45, 53, 14};
    case 3: return {0, 40, 80};
    case 4: return {83, 0, 169};
    case 5: return {255, 223, 43};
    default: return {255, 255, 255};
  }
}

namespace {
// Keeps the path on one of the five frames: quality 0 or 7 gives "1", as in ItemKuan_1.png.
std::string q15(int quality) { return std::to_string(quality >= 1 && quality <= 5 ? quality : 1); }
}  // namespace

std::string ItemData::getItemBgUrl(int quality) { return ui::getItemBgUrl(quality); }
std::string ItemData::getItemKuanUrl(int quality) {
  return "image/ui/StoreUI/ItemKuan/ItemKuan_" + q15(quality) + ".png";
}
std::string ItemData::getItemKuangeziUrl(int quality) {
  return "image/ui/StoreUI/ItemKuangezi/ItemKuangezi_" + q15(quality) + ".png";
}
std::string ItemData::getItemYuankuanUrl(int quality) {
  return "image/ui/StoreUI/ItemYuankuan/Itemyuankuan" + q15(quality) + ".png";
}

// Walks the recipe table and takes the first recipe that produces the item, so a second one for
// the same product is not considered. Null means that the item has no recipe.
server::ItemMergePtr ItemData::getItemMergeForItemId(std::uint32_t itemId) {
  auto table = server::GetDataList<server::ItemMergeTable>();
  for (const auto& [key, row] : *table) {
    if (row->dst_item && row->dst_item->objid == itemId) return row;
  }
  return nullptr;
}

// Looks one level deep: a missing piece fails the check even if it could itself be made, which is
// the case bookMergeRecursionCheck covers.
bool ItemData::checkMerge(std::uint32_t itemId) {
  auto recipe = getItemMergeForItemId(itemId);
  if (!recipe) return false;
  for (const auto& m : recipe->materials) {
    if (m.cate == c::kCoinItem) {
      if (getItemCount(static_cast<std::uint32_t>(m.objid)) < m.val) return false;
    } else if (m.cate == c::kCoinMoney) {
      if (CoinData::getCoinByCate(c::kCoinMoney) < m.val) return false;
    }
  }
  return true;
}

namespace {
// Finds the entry of this cost or adds one at 0. The reference points into the vector and a later
// call may reallocate it, so use it at once and do not keep it.
ItemData::Reserve& reserveOf(std::vector<ItemData::Reserve>& r, std::uint32_t cate, std::uint32_t objid) {
  for (auto& e : r) {
    if (e.cate == cate && e.objid == objid) return e;
  }
  return r.emplace_back(ItemData::Reserve{cate, objid, 0});
}
// Unlike reserveOf, it adds no entry for a cost that was not reserved.
std::int64_t reservedOf(const std::vector<ItemData::Reserve>& r, std::uint32_t cate, std::uint32_t objid) {
  for (const auto& e : r) {
    if (e.cate == cate && e.objid == objid) return e.val;
  }
  return 0;
}
}  // namespace

namespace {
// Deeper than any real chain of recipes: a table whose recipes go round in a circle
// stops here instead of recursing for ever.
constexpr int kMaxMergeDepth = 16;

// Tells whether multiple pieces of itemId can be made, with reserved holding what the whole tree
// of recipes has claimed so far. Say one product needs 5 of A and 2 are held: those 2 are reserved
// and the call goes on for 3 of A; if A costs 4 of a plain material, 12 of it are booked. On false
// the partial bookings stay in reserved, so another try needs a fresh vector.
bool mergeCheck(std::uint32_t itemId, std::vector<ItemData::Reserve>& reserved, std::int64_t multiple,
                int depth) {
  // The top item runs at depth 0, so 17 levels are examined before the check gives up.
  if (depth > kMaxMergeDepth) {
    core::logMgr().error("ItemMerge: the recipes of item", itemId, "go round in a circle; not makeable");
    return false;
  }
  auto recipe = ItemData::getItemMergeForItemId(itemId);
  if (!recipe) return false;
  struct Aside {
    std::uint32_t id;
    std::int64_t amount;
  };
  std::vector<Aside> aside;
  for (const auto& m : recipe->materials) {
    const auto cate = static_cast<std::uint32_t>(m.cate);
    const auto objid = static_cast<std::uint32_t>(m.objid);
    const auto amount = static_cast<std::int64_t>(m.val);
    if (cate == c::kCoinItem && ItemData::getItemMergeForItemId(objid)) {
      // Put off until the plain costs are booked, so that a sub-recipe finds this level's coins
      // and pieces already claimed.
      aside.push_back({objid, amount});
    } else {
      reserveOf(reserved, cate, objid).val += amount * multiple;
    }
  }
  // Compares running totals, not this recipe's share: with 300 booked by a parent and 200 added
  // here, holding 400 fails.
  for (const auto& e : reserved) {
    if (e.val > CoinData::getCoinByCate(e.cate, e.objid)) return false;
  }
  for (const auto& a : aside) {
    const std::int64_t need = a.amount * multiple;
    // Claims of other branches come off the count: 5 held with 4 reserved leaves 1. The floor of 0
    // keeps a negative rest from inflating need - have.
    const std::int64_t have =
        std::max<std::int64_t>(0, ItemData::getItemCount(a.id) - reservedOf(reserved, c::kCoinItem, a.id));
    if (have >= need) {
      reserveOf(reserved, c::kCoinItem, a.id).val += need;
      continue;
    }
    // The pieces held go to this need, so no other branch counts them again.
    if (have > 0) reserveOf(reserved, c::kCoinItem, a.id).val += have;
    if (!mergeCheck(a.id, reserved, need - have, depth + 1)) return false;
  }
  return true;
}
}  // namespace

bool ItemData::bookMergeRecursionCheck(std::uint32_t itemId, std::vector<Reserve>& reserved, std::int64_t multiple) {
  return mergeCheck(itemId, reserved, multiple, 0);
}

// Starts with nothing reserved, for a single piece. To check several items against one stock, pass
// the same vector to the other overload.
bool ItemData::bookMergeRecursionCheck(std::uint32_t itemId) {
  std::vector<Reserve> reserved;
  return bookMergeRecursionCheck(itemId, reserved, 1);
}

// Worn books lie in a bag of their own and carry the wearer's guid, so the search goes by
// soldier_guid; null means that the hero wears none.
const trans::SUserItem* ItemData::getSoldierSkillBook(std::uint32_t heroGuid) {
  for (const auto& e : getTable(c::kBagFuncSoldierEquipSkill)) {
    if (e.soldier_guid == heroGuid) return &e;
  }
  return nullptr;
}

const trans::SUserItem* ItemData::getSoldierSkillBookForId(std::uint32_t soldierId) {
  auto guid = ports::heroPort().guidOfSoldierId(soldierId);
  return guid ? getSoldierSkillBook(*guid) : nullptr;
}

// The avatar box is answered before the lookup, so it passes at any level and without a row. Other
// items need a row, a level limit the team meets and one of the two reward effects. Before login
// checkLevel is false, so the avatar box alone passes.
bool ItemData::checkPackage(const trans::SUserItem& entry) {
  if (entry.item_id == kAvatarBox) return true;
  auto row = server::findItem(entry.item_id);
  if (!row || !gameData().checkLevel(cell(row->limitlevel))) return false;
  const double cate = row->buff ? row->buff->cate : 0;
  return cate == c::kItemUseAddRewardIndex || cate == c::kItemUseAddRewardRandom;
}

bool ItemData::checkBagPackage() {
  const auto& bag = getTable(kCommon);
  return std::any_of(bag.begin(), bag.end(), [](const auto& e) { return checkPackage(e); });
}

}  // namespace game
