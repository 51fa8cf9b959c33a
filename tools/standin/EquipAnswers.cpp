/*
 * Answers the equipment requests: choosing a suit, strengthening a slot and upgrading gems are
 * handled here, and what is left goes to the shared crafting answers. The gem upgrades and those
 * crafting answers work from one rule set, built in code instead of read from a table. The
 * handlers finish their checks before they take items from a bag, so a refused request costs the
 * role nothing.
 */
#include "EquipAnswers.h"

#include <algorithm>
#include <iterator>

#include "Purse.h"
#include "support/StandInCraftAnswers.h"

namespace standin {

namespace {

namespace c = trans::consts;

// The rules of res/xls ItemMerge, StoneMerge and Market: recipe n crafts armour type t,
// suit level l, slot s (piece 300000 + t x 1000 + l x 10 + s) from 2 l of the type's
// material, l threads and 1000 l money; gem 62000 + slot x 10 + level upgrades from the
// level below, two needed up to level 4 and three above, a sure success for 10 x level
// diamonds.
testing_support::CraftRules packagedRules() {
  // The ids run through the slots fastest, then the levels, then the types, 48 in all. Type 2,
  // level 1, slot 3 is recipe 12 + 3 = 15: piece 302013 from two of item 61002, one of 61011 and
  // 1000 money. Changing the order of the loops would renumber the recipes.
  testing_support::CraftRules rules;
  std::uint32_t n = 1;
  for (std::uint32_t t = 1; t <= 4; ++t) {
    for (std::uint32_t l = 1; l <= 2; ++l) {
      for (std::uint32_t s = 1; s <= 6; ++s) {
        testing_support::CraftRules::Recipe r;
        r.id = n++;
        r.product = 300000 + t * 1000 + l * 10 + s;
        r.limitLevel = l == 1 ? 20 : 30;
        r.materials = {{c::kCoinItem, 61000 + t, 2 * l}, {c::kCoinItem, l == 1 ? 61011u : 61012u, l},
                       {c::kCoinMoney, 0, 1000 * l}};
        rules.recipes.push_back(r);
      }
    }
  }
  // Indexed by the level reached, in parts of 10000. The first two entries are fillers, since
  // upgrades start at level 2.
  const std::uint32_t rates[] = {0, 0, 10000, 8000, 7500, 6000, 5000, 4000, 3350};
  for (std::uint32_t s = 1; s <= 6; ++s) {
    for (std::uint32_t level = 2; level <= 8; ++level) {
      testing_support::CraftRules::GemUp up;
      up.id = 62000 + s * 10 + level;
      // The level is the last digit of the id, so one less is the same slot's gem a level lower.
      // For slot 3, level 5: 62035 from three of 62034, with a guarantee of 50 diamonds.
      up.gem = up.id - 1;
      up.count = level <= 4 ? 2 : 3;
      up.successRate = rates[level];
      up.extra = {c::kCoinGold, 0, 10 * level};
      rules.gemUps.push_back(up);
    }
  }
  for (std::uint32_t t = 1; t <= 4; ++t) rules.prices[61000 + t] = 40;
  rules.prices[61011] = 20;
  rules.prices[61012] = 60;
  return rules;
}

// The suit in use of an armour type: a suit level whose six slots all hold a worn piece
// (piece 300000 + type x 1000 + level x 10 + slot). The suits in use go back whole.
bool selectSuit(testing_support::StandInGameServer& wire, const trans::PQEquipSelectSuit& q, trans::SUserData& user,
                const std::function<void(const std::string&)>& say) {
  const std::string what = "PQEquipSelectSuit " + std::to_string(q.equip_type) + " T" + std::to_string(q.select_level);
  const auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    if (say) say(what + ": refused (" + why + ")");
    return true;
  };
  if (q.equip_type < 1 || q.equip_type > 4) return fail(trans::err::kErrEquipWrongType, "no such armour type");
  if (q.select_level < 1 || q.select_level > 4) return fail(trans::err::kErrEquipWrongData, "no such suit level");
  // A role without this bag gets an empty one here, and the check then fails at the first slot.
  const auto& worn = user.item_map[c::kBagFuncSoldierEquip];
  for (std::uint32_t slot = 1; slot <= 6; ++slot) {
    // Type 2, level 1, slot 6 looks for piece 302016.
    const std::uint32_t piece = 300000 + q.equip_type * 1000 + q.select_level * 10 + slot;
    if (std::none_of(worn.begin(), worn.end(), [piece](const trans::SUserItem& i) { return i.item_id == piece; }))
      return fail(trans::err::kErrEquipWrongData, "the suit is not complete");
  }
  // One entry for each armour type, at type - 1. A shorter list is filled with 0, so the write
  // below stays inside it and the other types keep their choice.
  if (user.equip_suit_level.size() < 4) user.equip_suit_level.resize(4, 0);
  user.equip_suit_level[q.equip_type - 1] = q.select_level;
  trans::PREquipSelectSuits r;
  r.select_suits = user.equip_suit_level;
  wire.sendOrdered(r);
  if (say) say(what + ": PREquipSelectSuits");
  return true;
}

// The rule of res/xls Intensify: raising a slot from level L (0 to 60) costs L / 5 + 1
// strengthening stones; the cap is twice the team level.
constexpr std::uint32_t kIntensifyStone = 60001;
constexpr std::uint32_t kIntensifyTop = 60;

bool intensify(testing_support::StandInGameServer& wire, const trans::PQEquipIntensify& q, trans::SUserData& user,
               const std::function<void(const std::string&)>& say) {
  const std::string what = "PQEquipIntensify " + std::to_string(q.equip_type) + "/" + std::to_string(q.subclass);
  const auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    if (say) say(what + ": refused (" + why + ")");
    return true;
  };
  if (q.equip_type < 1 || q.equip_type > 4) return fail(trans::err::kErrEquipWrongType, "no such armour type");
  if (q.subclass < 1 || q.subclass > 6) return fail(trans::err::kErrEquipWrongSubclass, "no such slot");
  if (q.times < 1 || q.times > 5) return fail(trans::err::kErrEquipWrongIntensifyTimes, "times");
  auto slot = std::find_if(user.equip_subclass_list.begin(), user.equip_subclass_list.end(),
                           [&](const trans::SUserEquipSubclass& r) { return r.equip_type == q.equip_type && r.subclass == q.subclass; });
  // A slot with no record yet counts as level 0.
  const std::uint32_t cur = slot == user.equip_subclass_list.end() ? 0 : slot->level;
  // Team level 25 gives a cap of 50; from team level 30 on it stays at 60.
  const std::uint32_t cap = std::min<std::uint32_t>(user.simple.team_level * 2, kIntensifyTop);
  if (cur >= cap) return fail(trans::err::kErrEquipIntensifyFullLevel, "at the cap");
  // The subtraction cannot wrap, as a level at or above the cap was refused above. Five times
  // asked at level 48 with a cap of 50 gives two steps.
  const std::uint32_t steps = std::min(q.times, cap - cur);
  std::uint32_t cost = 0;
  // Each step is priced by the level it starts from: three steps from level 3 cost 1 + 1 + 2 = 4
  // stones.
  for (std::uint32_t l = cur; l < cur + steps; ++l) cost += l / 5 + 1;
  trans::PREquipIntensify r;
  // Repeats the number asked for, even when the cap allowed fewer steps; the level in the reply
  // shows what was reached.
  r.times = q.times;
  r.equip_type = q.equip_type;
  r.subclass = q.subclass;
  auto& bag = user.item_map[c::kBagFuncCommon];
  auto stones = std::find_if(bag.begin(), bag.end(), [](const trans::SUserItem& i) { return i.item_id == kIntensifyStone; });
  if (stones == bag.end() || stones->count < cost) {
    // Stones short: the outcome says so, nothing changes.
    r.err = trans::err::kErrCoinLack;
    r.level = static_cast<std::uint8_t>(cur);
    wire.sendOrdered(r);
    if (say) say(what + ": stones short");
    return true;
  }
  std::uint32_t taken = 0;
  // `stones` is not used after this call, as taking items may change the bag it points into.
  // `slot` belongs to another list.
  Purse(wire, user).takeItem(stones->guid, cost, &taken);
  // The record is made only after the stones are taken, so a refused attempt adds none. Growing
  // the list can invalidate iterators, so `slot` is found again from the end.
  if (slot == user.equip_subclass_list.end()) {
    trans::SUserEquipSubclass fresh;
    fresh.equip_type = q.equip_type;
    fresh.subclass = q.subclass;
    user.equip_subclass_list.push_back(fresh);
    slot = std::prev(user.equip_subclass_list.end());
  }
  slot->level = static_cast<std::uint8_t>(cur + steps);
  trans::PREquipSubclass changed;
  changed.subclass_info = *slot;
  // The changed slot goes out before the outcome, so the client holds the new level when the
  // result arrives.
  wire.sendOrdered(changed);
  r.err = 0;
  r.level = slot->level;
  wire.sendOrdered(r);
  if (say) say(what + ": PREquipIntensify level " + std::to_string(slot->level));
  return true;
}

// Gems of the common bag upgraded by a StoneMerge row: its count of the lower gem become
// one upgraded gem; a chance below 50 % without the guarantee fails and gives one gem back.
bool mergeStones(testing_support::StandInGameServer& wire, const trans::PQEquipStoneMerge& q, trans::SUserData& user,
                 const testing_support::CraftRules& rules, const std::function<void(const std::string&)>& say) {
  const std::string what = "PQEquipStoneMerge " + std::to_string(q.id);
  trans::PREquipStoneMerge r;
  r.id = q.id;
  auto up = std::find_if(rules.gemUps.begin(), rules.gemUps.end(), [&](const auto& g) { return g.id == q.id; });
  // Adds up all stacks of the lower gem, in 64 bits so that many large stacks cannot wrap.
  std::int64_t held = 0;
  for (const auto& i : user.item_map[c::kBagFuncCommon])
    if (up != rules.gemUps.end() && i.item_id == up->gem) held += i.count;
  if (up == rules.gemUps.end()) {
    refuse(wire, trans::err::kErrEquipWrongData);
    if (say) say(what + ": refused (no such gem upgrade)");
    return true;
  }
  // A row that asks for no gems is refused as well, so it cannot hand out a gem for nothing.
  if (up->count == 0 || held < up->count) {
    refuse(wire, trans::err::kErrItemDataNotExist);
    if (say) say(what + ": refused (gems short)");
    return true;
  }
  const bool sure = q.will_success == 1;
  Purse purse(wire, user);
  // Without the guarantee the test stops at `sure` and no diamonds are asked for. With it the
  // charge comes before the gems are taken, so a short purse loses none.
  if (sure && !purse.charge(up->extra, c::kPathEquipMergeStone)) {
    refuse(wire, trans::err::kErrCoinLack);
    if (say) say(what + ": refused (the guarantee's price short)");
    return true;
  }
  std::uint32_t left = up->count;
  auto& common = user.item_map[c::kBagFuncCommon];
  // Draws on one stack after another: with three needed and stacks of 2 and 5, it takes 2 and then
  // 1.
  for (std::size_t i = 0; i < common.size() && left > 0;) {
    if (common[i].item_id != up->gem) {
      ++i;
      continue;
    }
    const std::uint32_t used = std::min(left, common[i].count);
    left -= used;
    std::uint32_t id = 0;
    const std::size_t before = common.size();
    purse.takeItem(common[i].guid, used, &id);
    // Moves on only when the stack is still there. If it was used up and removed, the next one has
    // slid into this index and would be skipped.
    if (common.size() == before) ++i;
  }
  // No dice are rolled, so the outcome is the same every time: level 6 (5000) succeeds without the
  // guarantee, while levels 7 and 8 (4000 and 3350) fail.
  if (sure || up->successRate >= 5000) {
    purse.give(up->id, 1);
  } else {
    purse.give(up->gem, 1);
    // A failed upgrade still gets the normal reply, with the failure in `err`; of three gems used,
    // one comes back.
    r.err = trans::err::kErrSystem;
  }
  wire.sendOrdered(r);
  if (say) say(what + ": PREquipStoneMerge err " + std::to_string(r.err));
  return true;
}

}  // namespace

bool answerEquip(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQEquipSelectSuit>()) return selectSuit(wire, *q, user, say);
  if (const auto* q = m.as<trans::PQEquipIntensify>()) return intensify(wire, *q, user, say);
  // Built once, when the first message that is neither a suit choice nor a strengthening arrives,
  // and shared by the calls after it.
  static const testing_support::CraftRules rules = packagedRules();
  if (const auto* q = m.as<trans::PQEquipStoneMerge>()) return mergeStones(wire, *q, user, rules, say);
  testing_support::StandInCraftAnswers answers(wire, user, rules);
  // False passes the message on, as neither the handlers above nor the crafting answers took it.
  if (!answers.answer(m)) return false;
  if (say) say(std::string(m.name()) + ": crafting answered");
  return true;
}

}  // namespace standin
