/*
 * Answers crafting requests by arithmetic on ids, without reading design tables. answerPaper
 * decodes the stored profession id with rowOf, picks the branch for the message, runs its checks,
 * then changes the role's record and sends the notices through Reply. In each branch the balance
 * checks come before any charge, so a refusal costs the player nothing.
 */
#include "PaperAnswers.h"

#include <algorithm>
#include <optional>

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kTopLevel = 3;
constexpr std::uint32_t kCollectTimes = 30;

struct Row {
  std::uint32_t type = 0, level = 0;
};
// Splits a stored id into type and level: 102 gives type 102 / 100 + 1 = 2 and level 2. An id of 0
// yields level 0 and so nullopt, which answerPaper reads as nothing learned.
std::optional<Row> rowOf(std::uint32_t id) {
  const std::uint32_t type = id / 100 + 1, level = id % 100;
  if (type < 1 || type > 4 || level < 1 || level > kTopLevel) return std::nullopt;
  return Row{type, level};
}
std::uint32_t firstRow(std::uint32_t type) { return (type - 1) * 100 + 1; }
std::uint32_t starsFor(std::uint32_t level) { return 10 * level; }
std::uint32_t moneyFor(std::uint32_t level) { return level == 2 ? 10000 : level == 3 ? 15000 : 0; }
std::uint32_t paperLimit(std::uint32_t level) { return level + 1; }
// In ten-thousandths of the energy: level 3 gives 1000, a tenth off.
std::uint32_t reduceOf(std::uint32_t level) { return (level - 1) * 500; }

struct Product {
  std::uint32_t type = 0, level = 0, score = 0;
};
// 63023 splits into type 2 and level 3, for 61 energy. Type 0 marks the general product. Below
// 63000 the unsigned subtraction wraps, so the item < 63011 test must stay beside the range
// checks.
std::optional<Product> productOf(std::uint32_t item) {
  if (item == 63001) return Product{0, 1, 30};
  const std::uint32_t type = (item - 63000) / 10, level = item % 10;
  if (item < 63011 || type < 1 || type > 4 || level < 1 || level > 3) return std::nullopt;
  return Product{type, level, 20 * level + 1};
}

struct Reply {
  testing_support::StandInGameServer& wire;
  trans::SUserData& u;
  const std::function<void(const std::string&)>& say;
  std::string name;

  // Returns true because a refused request still counts as answered, so a branch can end with
  // return r.refuse(...). The standin:: prefix is needed: this member hides the free function of
  // the same name.
  bool refuse(std::uint32_t err, const std::string& why) {
    standin::refuse(wire, err);
    say(name + ": refused (" + why + ")");
    return true;
  }
  void coin(std::uint8_t setType, std::uint32_t path, std::uint32_t cate, std::uint32_t val) {
    trans::PRNotifyCoin n;
    n.set_type = setType;
    n.path = path;
    n.coins.push_back({cate, 0, val});
    wire.sendOrdered(n);
  }
  void other() {
    trans::PRUserOther r;
    r.other = u.other;
    wire.sendOrdered(r);
  }
  // Adds to the common bag's entry for this item, or appends a new one. The notice carries the
  // entry itself, so its count is the new total, not n.
  void give(std::uint32_t item, std::uint32_t n) {
    auto& bag = u.item_map[c::kBagFuncCommon];
    trans::PRItemSet r;
    for (auto& e : bag) {
      if (e.item_id != item) continue;
      e.count += n;
      r.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
      r.item = e;
      wire.sendOrdered(r);
      return;
    }
    // The new guid must be unused in every bag, not just this one, because items are looked up by
    // guid. With a highest guid of 41 the entry gets 42; with no items at all, 1.
    std::uint32_t top = 0;
    for (const auto& [k, list] : u.item_map)
      for (const auto& e : list) top = std::max(top, e.guid);
    trans::SUserItem e;
    e.guid = top + 1;
    e.item_id = item;
    e.count = n;
    e.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
    bag.push_back(e);
    r.set_type = static_cast<std::uint8_t>(c::kObjectAdd);
    r.item = e;
    wire.sendOrdered(r);
  }
};

}  // namespace

bool answerPaper(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& u,
                 const std::function<void(const std::string&)>& say) {
  Reply r{wire, u, say, std::string(m.name())};
  const std::optional<Row> learned = rowOf(u.other.paper_skill);
  if (const auto* q = m.as<trans::PQPaperLevelUp>()) {
    std::uint32_t id = 0, level = 1;
    if (q->skill_type != 0) {
      if (learned || q->skill_type > 4) return r.refuse(trans::err::kErrPaperWrongSkillType, "cannot learn that");
      id = firstRow(q->skill_type);
    } else {
      if (!learned || learned->level >= kTopLevel) return r.refuse(trans::err::kErrPaperWrongSkillType, "no next level");
      // A profession's rows have consecutive ids, so 101 becomes 102. The top-level test above
      // keeps this from running past the last row.
      id = u.other.paper_skill + 1;
      level = learned->level + 1;
    }
    // Both balances are tested before either is reduced: the subtractions are unsigned, and a
    // refusal must not leave a level half paid.
    if (u.coin.star < starsFor(level) || u.coin.money < moneyFor(level)) return r.refuse(trans::err::kErrCoinLack, "stars or money");
    u.coin.star -= starsFor(level);
    r.coin(c::kObjectDel, c::kPathPaperSkillLevelUp, c::kCoinStar, starsFor(level));
    if (moneyFor(level)) {
      u.coin.money -= moneyFor(level);
      r.coin(c::kObjectDel, c::kPathPaperSkillLevelUp, c::kCoinMoney, moneyFor(level));
    }
    u.other.paper_skill = id;
    r.other();
    say(r.name + ": profession row " + std::to_string(id) + " for " + std::to_string(starsFor(level)) + " stars");
    return true;
  }
  if (m.as<trans::PQPaperForget>()) {
    if (!learned) return r.refuse(trans::err::kErrPaperWrongSkillType, "nothing learned");
    const std::uint32_t cost = learned->level > 10 ? 2000 : 200 * learned->level;
    if (u.coin.gold < cost) return r.refuse(trans::err::kErrCoinLack, "diamonds");
    u.coin.gold -= cost;
    r.coin(c::kObjectDel, c::kPathPaperSkillForget, c::kCoinGold, cost);
    u.other.paper_skill = 0;
    r.other();
    say(r.name + ": forgotten for " + std::to_string(cost) + " diamonds");
    return true;
  }
  if (const auto* q = m.as<trans::PQPaperCreate>()) {
    if (!learned) return r.refuse(trans::err::kErrPaperWrongSkillType, "nothing learned");
    const std::optional<Product> p = productOf(q->paper_id);
    if (!p) return r.refuse(trans::err::kErrItemDataNotExist, "no product " + std::to_string(q->paper_id));
    if (p->type != 0 && p->type != learned->type) return r.refuse(trans::err::kErrPaperWrongSkillType, "another profession's");
    if (p->level > paperLimit(learned->level)) return r.refuse(trans::err::kErrPaperCreateLevelLimit, "level");
    // Adding 9999 rounds the reduced energy up: a 41-energy product at profession level 3 is 41 *
    // 9000 = 369000, and 378999 / 10000 gives 37.
    const std::uint32_t cost = (p->score * (10000 - reduceOf(learned->level)) + 9999) / 10000;
    if (u.coin.active_score < cost) return r.refuse(trans::err::kErrCoinLack, "energy");
    u.coin.active_score -= cost;
    r.coin(c::kObjectDel, c::kPathPaperCreate, c::kCoinActiveScore, cost);
    r.give(q->paper_id, 1);
    trans::PRPaperCreate done;
    done.paper_id = q->paper_id;
    wire.sendOrdered(done);
    say(r.name + " " + std::to_string(q->paper_id) + ": made for " + std::to_string(cost) + " energy");
    return true;
  }
  if (const auto* q = m.as<trans::PQPaperCollect>()) {
    if (!learned) return r.refuse(trans::err::kErrPaperWrongSkillType, "nothing learned");
    if (q->collect_level < 1 || q->collect_level > 3) return r.refuse(trans::err::kErrItemDataNotExist, "no such point");
    auto& points = u.copy_material_list;
    // Points are found by position, level n at index n - 1, so the list is first filled up to the
    // requested level. A first request for level 3 creates all three points, each with its full 30
    // gatherings.
    while (points.size() < q->collect_level) {
      trans::SUserCopyMaterial point;
      point.collect_level = static_cast<std::uint32_t>(points.size() + 1);
      point.left_collect_times = kCollectTimes;
      points.push_back(point);
    }
    trans::SUserCopyMaterial& point = points[q->collect_level - 1];
    if (point.left_collect_times == 0) return r.refuse(trans::err::kErrPaperCollectTimeLimit, "no gathering left");
    const std::uint32_t cost = 5 * q->collect_level;
    if (u.coin.active_score < cost) return r.refuse(trans::err::kErrCoinLack, "energy");
    u.coin.active_score -= cost;
    r.coin(c::kObjectDel, c::kPathCopyCollect, c::kCoinActiveScore, cost);
    const std::uint32_t material = 61000 + learned->type, num = std::min<std::uint32_t>(q->collect_level, 3);
    r.give(material, num);
    --point.left_collect_times;
    trans::PRPaperCopyMaterialPoint changed;
    changed.info = point;
    wire.sendOrdered(changed);
    trans::PRPaperCollect got;
    got.item_id = material;
    got.num = num;
    wire.sendOrdered(got);
    say(r.name + " level " + std::to_string(q->collect_level) + ": " + std::to_string(num) + " gathered");
    return true;
  }
  return false;
}

}  // namespace standin
