/*
 * Handles a player's own requests: items, avatar, stamina, month-card reward, sign-in and the card
 * of another player. answerPlayer finds the message's type and calls the matching helper, or
 * answers the short ones itself. The helpers share one pattern: check, refuse with an error code
 * or change the SUserData record, send the reply and log a line. They return true even for a
 * refusal, since true means the request was handled. Design tables are read only inside a
 * StandInTables::Use scope, after ready() has been tested.
 */
#include "PlayerAnswers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "Purse.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

// Uses up count of one common-bag entry, named by bag and guid. All checks run before takeItem, so
// a refused use leaves the bag unchanged.
bool useItem(testing_support::StandInGameServer& wire, const trans::PQItemUse& q, trans::SUserData& user,
             StandInTables& tables, const std::function<void(const std::string&)>& say) {
  const std::string what = "PQItemUse " + std::to_string(q.item.second);
  Purse purse(wire, user);
  auto& bag = purse.bag();
  auto it = std::find_if(bag.begin(), bag.end(), [&](const trans::SUserItem& i) { return i.guid == q.item.second; });
  // The search above ran only over purse.bag(), so a request naming another bag is refused even if
  // its guid happens to match an entry there.
  if (q.item.first != c::kBagFuncCommon || it == bag.end()) {
    refuse(wire, e::kErrItemGuidNotExist);
    say(what + ": refused (no such item)");
    return true;
  }
  // A count of 0 is taken as 1, so the request always uses at least one item.
  const std::uint32_t count = std::max<std::uint32_t>(q.count, 1);
  if (it->count < count) {
    refuse(wire, e::kErrItemDataNotExist);
    say(what + ": refused (too few)");
    return true;
  }
  // Stays 0 when the tables are not ready or have no row for the item, and the item then has no
  // level limit.
  std::uint32_t level = 0;
  if (tables.ready()) {
    StandInTables::Use use(tables);
    if (auto row = server::findItem(it->item_id)) level = wholeOf(row->limitlevel);
  }
  if (level > user.simple.team_level) {
    refuse(wire, e::kErrItemUseLimitLevel);
    say(what + ": refused (team level below the item's)");
    return true;
  }
  std::uint32_t id = 0;
  // The item id for the reply comes back through &id. The iterator must not be read after this
  // call, because a change to the bag can invalidate it.
  purse.takeItem(q.item.second, count, &id);
  trans::PRItemUse r;
  r.item_id = id;
  r.count = count;
  wire.sendOrdered(r);
  say(what + ": PRItemSet, PRItemUse");
  return true;
}

// Accepts only an avatar found in the tables, so without ready tables every change is refused,
// unlike useItem, which then merely drops its level check. Success changes the record and sends no
// message of its own.
bool changeAvatar(testing_support::StandInGameServer& wire, const trans::PQTeamChangeAvatar& q, trans::SUserData& user,
                  StandInTables& tables, const std::function<void(const std::string&)>& say) {
  bool known = false;
  if (tables.ready()) {
    StandInTables::Use use(tables);
    known = server::findAvatar(q.avatar) != nullptr;
  }
  const std::string what = "PQTeamChangeAvatar " + std::to_string(q.avatar);
  if (!known) {
    refuse(wire, e::kErrTeamAvatarNoExist);
    say(what + ": refused (no such avatar)");
    return true;
  }
  user.simple.avatar = q.avatar;
  say(what + ": taken");
  return true;
}

// Stamina one purchase gives when the tables carry no "strength_buy" setting.
constexpr std::uint32_t kStaminaPerPurchase = 120;
// Server variable with the number of purchases made; buyStamina reads it through varOf and stores
// it back one higher after a success.
constexpr const char* kStaminaBoughtToday = "strength_day_buy_count";

// Gathers the cap, the allowed count, the price and the amount from the tables first, then checks
// them in order: stamina full, no purchases left, diamonds short. The charge is the last step that
// can fail, so nothing has to be undone.
bool buyStamina(testing_support::StandInGameServer& wire, trans::SUserData& user, StandInTables& tables,
                const std::function<void(const std::string&)>& say) {
  // Always returns true, so one return statement both refuses and reports the request as handled.
  const auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say("PQStrengthBuy: refused (" + why + ")");
    return true;
  };
  // Without ready tables these defaults stand: a cap of 0 switches off the full check, while 0
  // allowed purchases refuses the request.
  std::uint32_t cap = 0, allowed = 0, price = 0, amount = kStaminaPerPurchase;
  const std::uint32_t bought = varOf(user, kStaminaBoughtToday);
  if (tables.ready()) {
    StandInTables::Use use(tables);
    if (auto row = server::findLevel(user.simple.team_level)) cap = wholeOf(row->strength);
    // The VIP level's count, else the nearest lower level's that allows any.
    for (std::uint32_t vip = user.simple.vip_level;; --vip) {
      auto row = server::findLevel(vip);
      if (row && wholeOf(row->strength_buy) > 0) {
        allowed = wholeOf(row->strength_buy);
        break;
      }
      // vip is unsigned, so the loop must leave at 0 before --vip wraps round to a huge level.
      if (vip == 0) break;
    }
    // The price of the day's n-th purchase, else of the nearest lower one priced.
    for (std::uint32_t n = bought + 1; n > 0 && price == 0; --n)
      if (auto row = server::findLevel(n)) price = wholeOf(row->strength_price);
    // The setting is text, and from_chars reads its leading digits: "150" gives 150. Text that
    // does not start with a number, or a value of 0, keeps the default of 120.
    if (auto global = server::findGlobal("strength_buy"); global && global->data) {
      std::uint32_t n = 0;
      const std::string& text = *global->data;
      if (std::from_chars(text.data(), text.data() + text.size(), n).ec == std::errc() && n > 0) amount = n;
    }
  }
  // Only the present stamina is compared with the cap, so a player one point short can still buy,
  // and the amount is not trimmed here.
  if (cap > 0 && user.simple.strength >= cap) return fail(e::kErrStrengthFull, "stamina full");
  if (bought >= allowed) return fail(e::kErrStrengthBuyTimesMax, "no purchases left today");
  Purse purse(wire, user);
  // A price of 0, meaning no priced row was found, skips the charge and the purchase goes ahead.
  if (price > 0 && !purse.charge({c::kCoinGold, 0, price}, c::kPathStrengthBuy)) return fail(e::kErrCoinLack, "diamonds short");
  purse.pay({{c::kCoinStrength, 0, amount}}, c::kPathStrengthBuy);
  // Stored only after the payment, so a refused purchase does not use up one of the day's count.
  setVar(wire, user, kStaminaBoughtToday, bought + 1);
  trans::PRStrengthBuy reply;  // braces would fill the message head, not the value
  reply.value = amount;
  wire.sendOrdered(reply);
  say("PQStrengthBuy: PRStrengthBuy " + std::to_string(amount));
  return true;
}

// The day (of server time) whose month-card diamonds were last taken, plus one.
constexpr const char* kMonthRewardTaken = "month_reward_day";

// Today's diamonds of the month card in force (a card for good, else a timed one not yet
// ended), once a day.
bool takeMonthReward(testing_support::StandInGameServer& wire, trans::SUserData& user, std::uint32_t now,
                     const std::function<void(const std::string&)>& say) {
  const auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say("PQPayMonthReward: refused (" + why + ")");
    return true;
  };
  if (user.month_card_list.empty()) return fail(e::kErrPayMonthCardNotBuy, "no month card");
  const auto& cards = user.month_card_list;
  // The whole list is searched for a card for good before any timed one is considered, whatever
  // their order. A timed card whose deadline equals now counts as ended.
  auto card = std::find_if(cards.begin(), cards.end(), [](const trans::SUserMonthCard& m) { return m.deadline == 0; });
  if (card == cards.end())
    card = std::find_if(cards.begin(), cards.end(), [now](const trans::SUserMonthCard& m) { return m.deadline > now; });
  if (card == cards.end()) return fail(e::kErrPayMonthTimeLack, "every card ended");
  // Days change at multiples of 86400 seconds of now, not at the 06:00 game-day turn. The plus one
  // keeps the stored number above 0: day 0 is stored as 1.
  const std::uint32_t today = now / 86400 + 1;
  if (varOf(user, kMonthRewardTaken) == today) return fail(e::kErrPayMonthRewardHaveGet, "taken today");
  // Copied so that the reward and price for the reply do not depend on the card list while the
  // record is being changed.
  const trans::SUserMonthCard taken = *card;
  // A card without a reward sends no coins, but the day is still marked as taken and the reply
  // still goes out.
  if (taken.reward > 0) Purse(wire, user).pay({{c::kCoinGold, 0, taken.reward}}, c::kPathMonthReward);
  setVar(wire, user, kMonthRewardTaken, today);
  trans::PRPayMonthReward r;
  r.err = 0;
  r.price = taken.price;
  wire.sendOrdered(r);
  say("PQPayMonthReward: PRPayMonthReward " + std::to_string(taken.reward));
  return true;
}

// Reports one bag entry added, removed or updated. The helpers below tell the client of a move as
// two calls, a delete with the old bag_type and an add with the new one, so bag_type must be
// changed between them.
void itemSet(testing_support::StandInGameServer& wire, std::uint32_t setType, std::uint32_t path,
             const trans::SUserItem& item) {
  trans::PRItemSet r;
  r.set_type = static_cast<std::uint8_t>(setType);
  r.path = path;
  r.item = item;
  wire.sendOrdered(r);
}

// Needs ready tables, since an item id without a row is refused. addToBag changes the record and
// returns the filled notice, to which only the path is added here.
bool addItem(testing_support::StandInGameServer& wire, const trans::PQItemAdd& q, trans::SUserData& user,
             StandInTables& tables, const std::function<void(const std::string&)>& say) {
  const std::string what = "PQItemAdd " + std::to_string(q.id);
  bool known = false;
  if (tables.ready()) {
    StandInTables::Use use(tables);
    known = server::findItem(q.id) != nullptr;
  }
  if (!known || q.count == 0) {
    refuse(wire, e::kErrItemDataNotExist);
    say(what + ": refused (no such item)");
    return true;
  }
  trans::PRItemSet r = addToBag(user, q.id, q.count);
  r.path = c::kPathItemAdd;
  wire.sendOrdered(r);
  say(what + " x" + std::to_string(q.count) + ": PRItemSet");
  return true;
}

// The redeem bag's entry goes back to the common bag whole, under its guid.
bool redeemItem(testing_support::StandInGameServer& wire, const trans::PQItemRedeem& q, trans::SUserData& user,
                const std::function<void(const std::string&)>& say) {
  const std::string what = "PQItemRedeem " + std::to_string(q.guid);
  // The index operator creates an empty redeem bag if there is none, and the search then fails in
  // the ordinary way.
  auto& redeem = user.item_map[c::kBagFuncRedeem];
  auto it = std::find_if(redeem.begin(), redeem.end(), [&](const trans::SUserItem& i) { return i.guid == q.guid; });
  if (it == redeem.end()) {
    refuse(wire, e::kErrItemGuidNotExist);
    say(what + ": refused (not in the redeem bag)");
    return true;
  }
  // Copied first, because erase destroys the entry and invalidates the iterator.
  trans::SUserItem item = *it;
  redeem.erase(it);
  itemSet(wire, c::kObjectDel, c::kPathRedeem, item);
  item.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
  user.item_map[c::kBagFuncCommon].push_back(item);
  itemSet(wire, c::kObjectAdd, c::kPathRedeem, item);
  say(what + ": PRItemSet, redeemed");
  return true;
}

// A piece of equipment of the common or waiting bag is worn; the worn piece of the same
// item goes to the bag the new one left.
bool equipItem(testing_support::StandInGameServer& wire, const trans::PQItemEquip& q, trans::SUserData& user,
               const std::function<void(const std::string&)>& say) {
  const std::string what = "PQItemEquip " + std::to_string(q.src.second);
  // Uses find, not the index operator, so a bag number sent by the client cannot create a new bag
  // in the record.
  auto found = user.item_map.find(q.src.first);
  auto it = found == user.item_map.end()
                ? std::vector<trans::SUserItem>::iterator{}
                : std::find_if(found->second.begin(), found->second.end(),
                               [&](const trans::SUserItem& i) { return i.guid == q.src.second; });
  // The bag test comes first on purpose: with no such bag, it is an empty iterator that must not
  // be compared.
  if (found == user.item_map.end() || it == found->second.end()) {
    refuse(wire, e::kErrItemGuidNotExist);
    say(what + ": refused (no such item)");
    return true;
  }
  // Ids 300001 to 304999 count as equipment; both bounds are excluded.
  const bool piece = it->item_id > 300000 && it->item_id < 305000;
  if (!piece || (q.src.first != c::kBagFuncCommon && q.src.first != c::kBagFuncSoldierEquipTemp)) {
    refuse(wire, e::kErrItemMoveIllegalBag);
    say(what + ": refused (no piece, or a bag it cannot leave for the worn one)");
    return true;
  }
  // The piece is copied out and removed from its bag before the worn bag is touched, so it is
  // never listed in two bags. The client hears the same order: new piece out, old piece out and
  // back into the source bag, new piece worn.
  trans::SUserItem fresh = *it;
  found->second.erase(it);
  itemSet(wire, c::kObjectDel, c::kPathItemMove, fresh);
  auto& worn = user.item_map[c::kBagFuncSoldierEquip];
  // Matches by item_id, not guid: a worn piece with another item id stays on.
  auto old = std::find_if(worn.begin(), worn.end(), [&](const trans::SUserItem& i) { return i.item_id == fresh.item_id; });
  if (old != worn.end()) {
    trans::SUserItem off = *old;
    worn.erase(old);
    itemSet(wire, c::kObjectDel, c::kPathItemMove, off);
    off.bag_type = static_cast<std::uint8_t>(q.src.first);
    user.item_map[q.src.first].push_back(off);
    itemSet(wire, c::kObjectAdd, c::kPathItemMove, off);
  }
  fresh.bag_type = static_cast<std::uint8_t>(c::kBagFuncSoldierEquip);
  worn.push_back(fresh);
  itemSet(wire, c::kObjectAdd, c::kPathItemMove, fresh);
  say(what + ": PRItemSet, worn");
  return true;
}

// Looks up a player's card through the caller's cardOf. The reply repeats target_id beside the
// card.
bool userCard(testing_support::StandInGameServer& wire, const trans::PQUserSimple& q,
              const std::function<std::optional<trans::SUserSimple>(std::uint32_t)>& cardOf,
              const std::function<void(const std::string&)>& say) {
  const std::string what = "PQUserSimple " + std::to_string(q.target_id);
  // Calling an empty std::function throws, so cardOf is tested first; an id of 0, a missing
  // function and an unknown player all end in the same refusal.
  auto card = q.target_id != 0 && cardOf ? cardOf(q.target_id) : std::nullopt;
  if (!card) {
    refuse(wire, e::kErrUserNoExist);
    say(what + ": refused (no such player)");
    return true;
  }
  trans::PRUserSimple r;
  r.target_id = q.target_id;
  r.data = *card;
  wire.sendOrdered(r);
  say(what + ": PRUserSimple " + card->name);
  return true;
}

}  // namespace

// m.as gives null for another message type, so at most one branch runs. A false return means no
// branch matched and nothing was sent or changed, which leaves the message to the caller.
bool answerPlayer(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                  StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
                  const std::function<std::optional<trans::SUserSimple>(std::uint32_t)>& cardOf,
                  const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQItemUse>()) return useItem(wire, *q, user, tables, say);
  if (const auto* q = m.as<trans::PQItemAdd>()) return addItem(wire, *q, user, tables, say);
  if (const auto* q = m.as<trans::PQItemRedeem>()) return redeemItem(wire, *q, user, say);
  if (const auto* q = m.as<trans::PQItemEquip>()) return equipItem(wire, *q, user, say);
  if (const auto* q = m.as<trans::PQUserSimple>()) return userCard(wire, *q, cardOf, say);
  if (const auto* q = m.as<trans::PQTeamChangeAvatar>()) return changeAvatar(wire, *q, user, tables, say);
  if (m.as<trans::PQStrengthBuy>()) return buyStamina(wire, user, tables, say);
  if (m.as<trans::PQPayMonthReward>()) return takeMonthReward(wire, user, now, say);
  if (m.as<trans::PQSign>()) {
    // An opening time of 0 is refused like one still to come. This test also keeps the unsigned
    // now - openTime below from wrapping.
    if (openTime == 0 || now < openTime) {
      refuse(wire, e::kErrSignBeforeSvrOpen);
      say("PQSign: refused (before the server's opening)");
      return true;
    }
    trans::PRSign r;
    // Counts 24-hour spans from the opening moment, starting at 1: 90000 seconds after opening,
    // 90000 / 86400 + 1 gives day 2.
    r.sign.day_id = (now - openTime) / 86400 + 1;
    r.sign.sign_type = c::kSignNormal;
    r.sign.sign_time = now;
    // The record keeps the same sign entry that the reply carries, so both agree on day and time.
    user.sign_info.sign_list.push_back(r.sign);
    wire.sendOrdered(r);
    say("PQSign: PRSign day " + std::to_string(r.sign.day_id));
    return true;
  }
  if (const auto* q = m.as<trans::PQTakeSignSumReward>()) {
    // The reward id goes into the list of taken sum rewards and is echoed in the reply.
    user.sign_info.sum_list.push_back(q->reward_id);
    trans::PRTakeSignSumReward taken;
    taken.reward_id = q->reward_id;
    wire.sendOrdered(taken);
    say("PQTakeSignSumReward " + std::to_string(q->reward_id) + ": PRTakeSignSumReward");
    return true;
  }
  if (m.as<trans::PQTakeHaohuaReward>()) {
    // Sends an empty acknowledgement; the player's record is not changed.
    wire.sendOrdered(trans::PRTakeHaohuaReward{});
    say("PQTakeHaohuaReward: PRTakeHaohuaReward");
    return true;
  }
  return false;
}

}  // namespace standin
