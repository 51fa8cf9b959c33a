/*
 * Changes the role's balances, common bag, variables and heroes, and builds the notices that
 * report those changes. `Purse` holds references to the wire and the record, so both must outlive
 * it, and its changes land directly in the caller's data. `pay`, `charge` and `held` find a
 * balance through `field`, which adds stamina to the categories known to `slot`. `coins` and
 * `itemSet` only send, so code calling them directly must update the record itself.
 */
#include "Purse.h"

#include <algorithm>

#include "trans/gen/Constants.h"

namespace standin {

namespace c = trans::consts;

// The pointer goes into the coin record passed in. Stamina and items give null here; `field`
// handles stamina.
std::uint32_t* Purse::slot(trans::SUserCoin& coin, std::uint32_t cate) {
  switch (cate) {
    case c::kCoinMoney: return &coin.money;
    case c::kCoinGold: return &coin.gold;
    case c::kCoinWater: return &coin.water;
    case c::kCoinMedal: return &coin.medal;
    case c::kCoinTomb: return &coin.tomb;
    case c::kCoinGuildContribute: return &coin.guild_contribute;
    default: return nullptr;
  }
}

void Purse::coins(std::uint32_t setType, std::uint32_t path, std::vector<trans::S3UInt32> list) {
  trans::PRNotifyCoin r;
  r.set_type = static_cast<std::uint8_t>(setType);
  r.path = path;
  r.coins = std::move(list);
  wire_.sendOrdered(r);
}

// Creates an empty common bag when the record has none.
std::vector<trans::SUserItem>& Purse::bag() { return user_.item_map[c::kBagFuncCommon]; }

void Purse::itemSet(std::uint32_t setType, const trans::SUserItem& item) {
  trans::PRItemSet r;
  r.set_type = static_cast<std::uint8_t>(setType);
  r.item = item;
  wire_.sendOrdered(r);
}

void Purse::give(std::uint32_t item, std::uint32_t n) { wire_.sendOrdered(addToBag(user_, item, n)); }

trans::PRItemSet addToBag(trans::SUserData& user, std::uint32_t item, std::uint32_t n) {
  trans::PRItemSet r;
  auto& bag = user.item_map[c::kBagFuncCommon];
  for (auto& i : bag) {
    if (i.item_id != item) continue;
    // The row is copied into the notice after this, so the client gets the stack's new total, not
    // the amount added.
    i.count += n;
    r.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
    r.item = i;
    return r;
  }
  // Searches all bags, not just the common one, so the new guid clashes with no entry elsewhere:
  // with 4 and 9 in use, the next is 10.
  std::uint32_t top = 0;
  for (const auto& [k, list] : user.item_map)
    for (const auto& i : list) top = std::max(top, i.guid);
  trans::SUserItem i;
  i.guid = top + 1;
  i.item_id = item;
  i.count = n;
  i.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
  bag.push_back(i);
  r.set_type = static_cast<std::uint8_t>(c::kObjectAdd);
  r.item = i;
  return r;
}

// Takes all of `n` or nothing: an unknown guid, a count of 0 or a short stack returns false, with
// `itemId` left unwritten.
bool Purse::takeItem(std::uint32_t guid, std::uint32_t n, std::uint32_t* itemId) {
  auto& list = bag();
  auto it = std::find_if(list.begin(), list.end(), [guid](const trans::SUserItem& i) { return i.guid == guid; });
  if (it == list.end() || n == 0 || it->count < n) return false;
  *itemId = it->item_id;
  it->count -= n;
  if (it->count == 0) {
    // The notice goes first because `erase` invalidates `it`; it carries the entry with count 0.
    itemSet(c::kObjectDel, *it);
    list.erase(it);
  } else {
    itemSet(c::kObjectUpdate, *it);
  }
  return true;
}

// Item notices go out one by one while the list is walked; the coin notice follows at the end, and
// is left out when no coin was gained.
void Purse::pay(const std::vector<trans::S3UInt32>& list, std::uint32_t path) {
  std::vector<trans::S3UInt32> gained;
  for (const auto& t : list) {
    if (t.cate == c::kCoinItem) {
      give(t.objid, t.val);
    } else if (std::uint32_t* f = field(t.cate)) {
      *f += t.val;
      gained.push_back(t);
    }
  }
  if (!gained.empty()) coins(c::kObjectAdd, path, std::move(gained));
}

bool Purse::charge(const trans::S3UInt32& price, std::uint32_t path) {
  std::uint32_t* f = field(price.cate);
  // Checked before subtracting, since an unsigned balance would wrap when short.
  if (!f || *f < price.val) return false;
  *f -= price.val;
  coins(c::kObjectDel, path, {price});
  return true;
}

std::uint32_t Purse::held(std::uint32_t cate) {
  const std::uint32_t* f = field(cate);
  return f ? *f : 0;
}

// Stamina lives in the simple record, the coins in the coin record.
std::uint32_t* Purse::field(std::uint32_t cate) {
  return cate == c::kCoinStrength ? &user_.simple.strength : slot(user_.coin, cate);
}

// Looks up without indexing, so reading a missing variable does not create it.
std::uint32_t varOf(const trans::SUserData& user, const std::string& key) {
  auto it = user.var_map.find(key);
  return it == user.var_map.end() ? 0 : it->second.value;
}

void setVar(testing_support::StandInGameServer& wire, trans::SUserData& user, const std::string& key,
            std::uint32_t value) {
  // Replaces the whole entry, so its second field returns to 0 as well.
  user.var_map[key] = trans::SUserVar{value, 0};
  trans::PRVarSet r;
  r.set_type = c::kObjectAdd;
  r.var_key = key;
  r.var_value = value;
  wire.sendOrdered(r);
}

namespace {
// Drops the fraction, so 2.9 becomes 2. The range test comes first because converting a double
// that does not fit is undefined; NaN fails it too and gives 0.
std::uint32_t whole(double v) { return v > 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0; }
}  // namespace

std::uint32_t wholeOf(const server::Number& n) { return n ? whole(*n) : 0; }

trans::S3UInt32 coinOf(const server::Triple& t) { return {whole(t.cate), whole(t.objid), whole(t.val)}; }

void refuse(testing_support::StandInGameServer& wire, std::uint32_t code) {
  trans::PRSystemErrCode r;
  r.err_no = code;
  wire.sendOrdered(r);
}

trans::SUserSoldier Purse::joinHero(std::uint32_t soldierId, std::uint32_t path) {
  auto& roster = user_.soldier_map[trans::consts::kSoldierTypeCommon];
  std::uint32_t top = 0;
  for (const auto& [guid, h] : roster) top = std::max(top, guid);
  trans::SUserSoldier h;
  h.guid = top + 1;
  h.soldier_id = soldierId;
  h.soldier_type = trans::consts::kSoldierTypeCommon;
  // The index is the roster size before insertion, so the first hero gets 0 and the third gets 2.
  // Inserting earlier would shift it by one.
  h.soldier_index = static_cast<decltype(h.soldier_index)>(roster.size());
  h.level = 1;
  h.star = 1;
  h.quality = 1;
  roster[h.guid] = h;
  trans::PRSoldierSet set;
  set.set_type = trans::consts::kObjectAdd;
  set.set_path = path;
  set.soldier = h;
  wire_.sendOrdered(set);
  return h;
}

}  // namespace standin
