/*
 * Answers the hero and skill-book requests by changing the role's record in place and sending the
 * changed parts back as ordered messages. answerSoldier() builds a short-lived Answers object for
 * the message and picks a handler by the message's type. A handler looks up the hero or row it
 * needs, makes its checks, and only then takes items or money, sends its messages and writes a log
 * line. Bag handling is shared through count(), take(), give() and itemSet(), which keep the
 * record and the messages in step.
 */
#include "SoldierAnswers.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;
constexpr std::uint16_t kTopStar = 6;

// The rules of res/xls the answers need: SoldierQualityXp (item to xp), SoldierQuality
// (xp a quality needs; 0 at the top), SoldierQualityOccu (book 70000 + quality x 100 +
// occupation needs hero level 10 x quality) and the skill-book rows of ItemMerge.
const std::map<std::uint32_t, std::uint32_t> kQualityXpItems{{71001, 10}, {71002, 50}};
// A need of 0 marks the top quality: addXp() and qualityUp() both refuse there. A quality missing
// from the map is refused in the same way.
const std::map<std::uint32_t, std::uint32_t> kQualityNeed{{1, 100}, {2, 200}, {3, 300}, {4, 0}};
// One merge costs the materials listed, each read by merge() as category, object id and amount;
// the object id is 0 for money. Recipe 101 made twice takes 4 of item 70901 and 1000 money and
// gives 2 of item 70103.
struct BookRecipe {
  std::uint32_t id, product;
  std::vector<trans::S3UInt32> materials;
};
const std::vector<BookRecipe> kBookRecipes{
    {101, 70103, {{c::kCoinItem, 70901, 2}, {c::kCoinMoney, 0, 500}}},
    {102, 70901, {{c::kCoinItem, 70902, 3}, {c::kCoinMoney, 0, 100}}},
};
// SoldierRecruit: row id, the hero, its soul stones and money.
struct RecruitRow {
  // The request names a row by id; soldierId is the hero that joins. stone is the item id of the
  // soul stones, while stones is how many of them are taken.
  std::uint32_t id, soldierId, stone, stones, money;
};
const std::vector<RecruitRow> kRecruits{{1, 10105, 20105, 30, 5000}, {2, 10106, 20106, 30, 5000}};
// Soldier: the hero rows, their armour type and their two skills.
struct HeroRow {
  std::uint32_t id, equipType, skills[2];
};
// Rows may share skills: 10103 and 10801 both have 1003 and 1103, so a skill id alone does not
// tell which hero it belongs to.
const std::vector<HeroRow> kHeroRows{
    {10101, 1, {1001, 1101}}, {10102, 2, {1002, 1102}}, {10103, 3, {1003, 1103}},
    {10104, 4, {1004, 1104}}, {10105, 1, {1005, 1105}}, {10106, 2, {1006, 1106}},
    {10801, 3, {1003, 1103}}, {10401, 1, {1401, 1101}}, {10402, 2, {1402, 1102}},
};
// Gives nullptr for an id without a row, which callers must test before reading the armour type or
// the skills.
const HeroRow* heroRow(std::uint32_t id) {
  auto it = std::find_if(kHeroRows.begin(), kHeroRows.end(), [&](const HeroRow& r) { return r.id == id; });
  return it == kHeroRows.end() ? nullptr : &*it;
}
// A skill rises to level 5 at most; a hero has one skill point per ten levels beyond the
// first level of each of its two skills.
constexpr std::uint32_t kTopSkillLevel = 5;
// A worn piece of equipment: 300000 + armour type x 1000 + suit level x 10 + slot.
std::uint32_t armourTypeOf(std::uint32_t item) {
  // Item 302013 gives 2013 / 1000 = 2, armour type 2. Ids outside the range give 0, which matches
  // no hero row because their types start at 1.
  return item > 300000 && item < 305000 ? (item - 300000) / 1000 : 0;
}
std::uint32_t bookLevel(std::uint32_t bookId) {
  // The division comes first so that the occupation digits fall away: book 70103 gives 103 / 100 =
  // 1, times 10 is hero level 10. An id outside the range gives 0.
  return bookId > 70000 && bookId < 70500 ? (bookId - 70000) / 100 * 10 : 0;
}

// Lives for one message. It keeps references to the wire, the role's record and the log function,
// so it must not outlive the call that made it. The handlers return true after a refusal as well:
// the value says that the request was dealt with, not that it succeeded.
class Answers {
 public:
  Answers(testing_support::StandInGameServer& wire, trans::SUserData& user,
          const std::function<void(const std::string&)>& say, std::string name)
      : s_(wire), user_(user), say_(say), name_(std::move(name)) {}

  using Bag = std::vector<trans::SUserItem>;
  // Indexing creates an empty bag when the role has none of this number, so callers can search the
  // result without a check. The reference leads into the record itself, and changes through it are
  // kept.
  Bag& bag(std::uint32_t n) { return user_.item_map[n]; }
  // An item may lie in several stacks, so the counts are added up, in 64 bits to keep the sum from
  // wrapping.
  std::int64_t count(std::uint32_t item) {
    std::int64_t n = 0;
    for (const auto& i : bag(c::kBagFuncCommon))
      if (i.item_id == item) n += i.count;
    return n;
  }
  // Looks through all the bags, so the new guid is unused in any of them; a record without items
  // gives 1. The number is not reserved: the item must be stored before the next call, or the same
  // guid comes out again.
  std::uint32_t nextGuid() {
    std::uint32_t top = 0;
    for (const auto& [n, list] : user_.item_map)
      for (const auto& i : list) top = std::max(top, i.guid);
    return top + 1;
  }
  // Only sends the message. The caller changes the record itself and passes the item as the client
  // should see it.
  void itemSet(std::uint32_t setType, const trans::SUserItem& item) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.item = item;
    s_.sendOrdered(r);
  }
  // Adds to the first stack of the item in the common bag, or opens a new one with a fresh guid.
  // Either way one PRItemSet goes out, as an update or as an add.
  void give(std::uint32_t item, std::uint32_t n) {
    for (auto& i : bag(c::kBagFuncCommon)) {
      if (i.item_id != item) continue;
      i.count += n;
      itemSet(c::kObjectUpdate, i);
      return;
    }
    trans::SUserItem i;
    i.guid = nextGuid();
    i.item_id = item;
    i.count = n;
    i.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
    bag(c::kBagFuncCommon).push_back(i);
    itemSet(c::kObjectAdd, i);
  }
  // Uses up stacks from the front until n is reached. With stacks of 3 and 5, taking 4 deletes the
  // first and leaves 4 in the second, with one message for each. If the bag runs out the loop just
  // ends, so callers must compare count() with the need beforehand.
  void take(std::uint32_t item, std::int64_t n) {
    auto& list = bag(c::kBagFuncCommon);
    for (auto it = list.begin(); it != list.end() && n > 0;) {
      if (it->item_id != item) {
        ++it;
        continue;
      }
      const auto used = static_cast<std::uint32_t>(std::min<std::int64_t>(n, it->count));
      it->count -= used;
      n -= used;
      if (it->count == 0) {
        // Sent before the erase, because the message is filled from the stack that the erase
        // destroys.
        itemSet(c::kObjectDel, *it);
        it = list.erase(it);
      } else {
        itemSet(c::kObjectUpdate, *it);
        ++it;
      }
    }
  }
  void refuse(std::uint32_t code, const std::string& why) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    standin::refuse(s_, code);
    say_(name_ + ": refused (" + why + ")");
  }
  // The pair is the roster's type and the hero's guid. The result points into the role's record,
  // so handlers change the hero directly through it; it is nullptr when the roster has no such
  // guid.
  trans::SUserSoldier* hero(const trans::S2UInt32& pair) {
    auto& roster = user_.soldier_map[pair.first];
    auto it = roster.find(pair.second);
    return it == roster.end() ? nullptr : &it->second;
  }
  // For requests that carry a guid without the roster type, as PQItemEquipSkill does; hence the
  // search through each roster.
  trans::SUserSoldier* heroByGuid(std::uint32_t guid) {
    for (auto& [type, roster] : user_.soldier_map) {
      if (auto it = roster.find(guid); it != roster.end()) return &it->second;
    }
    return nullptr;
  }
  // Sends the whole hero, not just the changed field, so it has to be called after the change. The
  // path tells which kind of change it was.
  void soldierSet(std::uint32_t path, const trans::SUserSoldier& h) {
    trans::PRSoldierSet r;
    r.set_type = c::kObjectUpdate;
    r.set_path = path;
    r.soldier = h;
    s_.sendOrdered(r);
  }

  bool levelOrStar(const trans::S2UInt32& pair, bool lvUp) {
    trans::SUserSoldier* h = hero(pair);
    // refuse() returns nothing; the comma operator runs it and then yields true as the handler's
    // result. The other handlers use the same form.
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    if (!lvUp && h->star >= kTopStar) return refuse(e::kErrSoldierStarNotExist, "top star"), true;
    if (lvUp) {
      ++h->level;
    } else {
      ++h->star;
    }
    soldierSet(lvUp ? c::kPathSoldierLvUp : c::kPathSoldierStarUp, *h);
    say_(name_ + " " + std::to_string(pair.second) + ": PRSoldierSet level " + std::to_string(h->level) + " star " +
         std::to_string(h->star));
    return true;
  }

  bool addXp(const trans::PQSoldierQualityAddXp& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    const auto need = kQualityNeed.find(h->quality);
    // A full hero is turned away before the items are looked at, so none are spent for nothing.
    // The test also covers the top quality and a quality without an entry.
    if (need == kQualityNeed.end() || need->second == 0 || h->quality_xp >= need->second)
      return refuse(e::kErrSoldierQualityXpLimit, "xp full"), true;
    // The whole list is checked before anything is taken.
    std::map<std::uint32_t, std::int64_t> wanted;
    for (const auto& coin : q.coin_list) {
      if (coin.cate != c::kCoinItem || !kQualityXpItems.count(coin.objid))
        return refuse(e::kErrSoldierQualityXpCoinWrong, "no quality-xp item"), true;
      // Entries for the same item are added together. A list with 71001 twice, for 3 and 4, is
      // checked as 7; checked one by one, each could pass against a bag holding only 5.
      wanted[coin.objid] += coin.val;
    }
    for (const auto& [item, n] : wanted) {
      if (count(item) < n) return refuse(e::kErrSoldierQualityXpCoinNoExist, "items short"), true;
    }
    std::int64_t xp = h->quality_xp;
    for (const auto& [item, n] : wanted) {
      take(item, n);
      // The lookup cannot fail here, since each id was found in the same map while the list was
      // read.
      xp += n * kQualityXpItems.at(item);
    }
    // Xp above the need is lost though its items are gone: at quality 2 with 150 xp, five of item
    // 71002 make 150 + 250 = 400, which is stored as 200.
    h->quality_xp = static_cast<std::uint32_t>(std::min<std::int64_t>(xp, need->second));
    soldierSet(c::kPathSoldierQualityXpAdd, *h);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierSet quality xp " + std::to_string(h->quality_xp));
    return true;
  }

  bool qualityUp(const trans::PQSoldierQualityUp& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    const auto need = kQualityNeed.find(h->quality);
    if (need == kQualityNeed.end() || need->second == 0) return refuse(e::kErrSoldierQualityLvLimit, "top quality"), true;
    if (h->quality_xp < need->second) return refuse(e::kErrSoldierQualityXpNotEqual, "xp not full"), true;
    auto& worn = bag(c::kBagFuncSoldierEquipSkill);
    // This bag holds the worn books of all heroes together; soldier_guid tells whose a book is.
    auto book = std::find_if(worn.begin(), worn.end(), [&](const trans::SUserItem& i) { return i.soldier_guid == h->guid; });
    if (book == worn.end()) return refuse(e::kErrItemDataNotExist, "no book worn"), true;
    // The message must read the book before the next line erases it.
    itemSet(c::kObjectDel, *book);
    worn.erase(book);
    ++h->quality;
    h->quality_xp = 0;
    soldierSet(c::kPathSoldierQualityUp, *h);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierSet quality " + std::to_string(h->quality));
    return true;
  }

  bool equipBook(const trans::PQItemEquipSkill& q) {
    trans::PRItemEquipSkill r;
    r.soldier_guid = q.soldier_guid;
    // A failure here sends two messages: the error through refuse(), then the PRItemEquipSkill
    // with the same code as its result. Once the book has been found, r.item_id is set, so later
    // failures name the item too.
    auto fail = [&](std::uint32_t code, const std::string& why) {
      refuse(code, why);
      r.result = code;
      s_.sendOrdered(r);
      return true;
    };
    trans::SUserSoldier* h = heroByGuid(q.soldier_guid);
    if (!h) return fail(e::kErrSoldierGuidNotExist, "no such hero");
    auto& common = bag(c::kBagFuncCommon);
    auto it = std::find_if(common.begin(), common.end(), [&](const trans::SUserItem& i) { return i.guid == q.src.second; });
    if (q.src.first != c::kBagFuncCommon || it == common.end()) return fail(e::kErrItemGuidNotExist, "no such book");
    r.item_id = it->item_id;
    auto& worn = bag(c::kBagFuncSoldierEquipSkill);
    if (std::any_of(worn.begin(), worn.end(), [&](const trans::SUserItem& i) { return i.soldier_guid == h->guid; }))
      return fail(e::kErrSoldierEquipHave, "a book is worn");
    // Book 70103 needs level 10, so a hero of level 9 is refused and one of level 10 passes.
    if (h->level < bookLevel(it->item_id)) return fail(e::kErrSoldierTeamLevel, "hero level short");
    // Copied out because take() may erase the stack, after which the iterator must not be read.
    const std::uint32_t bookId = it->item_id;
    take(bookId, 1);
    trans::SUserItem w;
    // Asked for before the book is put into the worn bag, when its own guid is still 0 or unset
    // and cannot count.
    w.guid = nextGuid();
    w.item_id = bookId;
    w.count = 1;
    w.soldier_guid = static_cast<std::uint16_t>(h->guid);
    w.bag_type = static_cast<std::uint8_t>(c::kBagFuncSoldierEquipSkill);
    worn.push_back(w);
    itemSet(c::kObjectAdd, w);
    r.result = 0;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(bookId) + ": PRItemEquipSkill hero " + std::to_string(h->guid));
    return true;
  }

  // A hero of a row not yet owned joins at level 1 (PRSoldierSet, kObjectAdd).
  bool add(const trans::PQSoldierAdd& q) {
    const HeroRow* row = heroRow(q.soldier_id);
    if (!row) return refuse(e::kErrSoldierDataNotExist, "no such hero row"), true;
    // Ownership goes by the hero's row id, not by guid, as each hero that joins has a guid of its
    // own. Only the common roster is searched.
    for (const auto& [guid, h] : user_.soldier_map[c::kSoldierTypeCommon]) {
      if (h.soldier_id == row->id) return refuse(e::kErrSoldierHave, "hero owned"), true;
    }
    const trans::SUserSoldier h = Purse(s_, user_).joinHero(row->id, c::kPathSoldierAdd);
    say_(name_ + " " + std::to_string(q.soldier_id) + ": PRSoldierSet hero " + std::to_string(h.guid) + " added");
    return true;
  }

  bool del(const trans::PQSoldierDel& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    trans::PRSoldierSet set;
    set.set_type = c::kObjectDel;
    set.set_path = c::kPathSoldierDel;
    // The hero is copied into the message first: the erase on the next line leaves h dangling.
    set.soldier = *h;
    user_.soldier_map[q.soldier.first].erase(q.soldier.second);
    s_.sendOrdered(set);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierSet hero deleted");
    return true;
  }

  // The hero takes the roster index `index.second`.
  bool move(const trans::PQSoldierMove& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    h->soldier_index = static_cast<decltype(h->soldier_index)>(q.index.second);
    soldierSet(c::kPathSoldierMove, *h);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierSet index " + std::to_string(h->soldier_index));
    return true;
  }

  // A worn piece of the hero's armour type is marked as the hero's (PRItemSet, then
  // PRSoldierSet with kPathSoldierEquip).
  bool equip(const trans::PQSoldierEquip& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    auto& worn = bag(c::kBagFuncSoldierEquip);
    auto it = std::find_if(worn.begin(), worn.end(), [&](const trans::SUserItem& i) { return i.guid == q.item.second; });
    // The end test has to stand before the lines below, which read the piece through the iterator.
    if (q.item.first != c::kBagFuncSoldierEquip || it == worn.end())
      return refuse(e::kErrItemGuidNotExist, "no such worn piece"), true;
    if (it->soldier_guid == h->guid) return refuse(e::kErrSoldierEquipHave, "the hero has it"), true;
    const HeroRow* row = heroRow(h->soldier_id);
    // Item 302013 is of armour type 2, so it fits hero row 10102 and is refused for 10101, whose
    // type is 1.
    if (!row || armourTypeOf(it->item_id) != row->equipType)
      return refuse(e::kErrSoldierEquipMismatch, "another armour type"), true;
    // The piece stays in its bag and only its owner changes, so a piece marked for another hero
    // passes over to this one.
    it->soldier_guid = static_cast<std::uint16_t>(h->guid);
    itemSet(c::kObjectUpdate, *it);
    soldierSet(c::kPathSoldierEquip, *h);
    say_(name_ + " " + std::to_string(q.item.second) + ": PRSoldierSet hero " + std::to_string(h->guid) + " equipped");
    return true;
  }

  std::uint32_t skillLevel(const trans::SUserSoldier& h, std::uint32_t id) const {
    // A skill that is not listed, or is listed with level 0, counts as level 1. That keeps the sum
    // of two skills at 2 or more, which skillUp() relies on when it subtracts 2.
    for (const auto& k : h.skill_list)
      if (k.id == id) return std::max<std::uint32_t>(k.level, 1);
    return 1;
  }

  bool skillUp(const trans::PQSoldierSkillLvUp& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    const HeroRow* row = heroRow(h->soldier_id);
    if (!row || (q.skill_id != row->skills[0] && q.skill_id != row->skills[1]))
      return refuse(e::kErrSoldierSkillLvLimit, "no such skill"), true;
    const std::uint32_t level = skillLevel(*h, q.skill_id);
    if (level >= kTopSkillLevel) return refuse(e::kErrSoldierSkillLvLimit, "top skill level"), true;
    // The first level of both skills is free, hence the 2. A hero of level 25 has 25 / 10 = 2
    // points: with skills at 2 and 1 one point is spent and a rise is allowed, with both at 2 the
    // points are used up.
    const std::uint32_t spent = skillLevel(*h, row->skills[0]) + skillLevel(*h, row->skills[1]) - 2;
    if (spent >= h->level / 10u) return refuse(e::kErrSoldierNoSkillPoint, "no skill point"), true;
    auto k = std::find_if(h->skill_list.begin(), h->skill_list.end(), [&](const trans::SSoldierSkill& s) { return s.id == q.skill_id; });
    // The entry is created only after the checks have passed, so a refused request adds nothing to
    // the list. insert() returns an iterator to the new entry, which stays valid for the lines
    // below.
    if (k == h->skill_list.end()) k = h->skill_list.insert(h->skill_list.end(), trans::SSoldierSkill{q.skill_id, 1});
    k->level = level + 1;
    soldierSet(c::kPathSoldierSkillLvUp, *h);
    say_(name_ + " " + std::to_string(q.skill_id) + ": PRSoldierSet skill level " + std::to_string(k->level));
    return true;
  }

  // Every learnt skill back to its first level, the points free again.
  bool skillReset(const trans::PQSoldierSkillReset& q) {
    trans::SUserSoldier* h = hero(q.soldier);
    if (!h) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    // Emptying the list is enough, because skillLevel() reads a missing skill as level 1 and the
    // points spent come to 0 again.
    h->skill_list.clear();
    soldierSet(c::kPathSoldierSkillReset, *h);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierSet skills reset");
    return true;
  }

  // The stand-in keeps no equipment rules: the bonus block goes back empty.
  bool equipExt(const trans::PQSoldierEquipExt& q) {
    if (!hero(q.soldier)) return refuse(e::kErrSoldierGuidNotExist, "no such hero"), true;
    trans::PRSoldierEquipExt r;
    r.soldier = q.soldier;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(q.soldier.second) + ": PRSoldierEquipExt");
    return true;
  }

  bool recruit(const trans::PQSoldierRecruit& q) {
    auto row = std::find_if(kRecruits.begin(), kRecruits.end(), [&](const RecruitRow& r) { return r.id == q.id; });
    if (row == kRecruits.end()) return refuse(e::kErrSoldierDataNotExist, "no such recruit row"), true;
    for (const auto& [guid, h] : user_.soldier_map[c::kSoldierTypeCommon]) {
      if (h.soldier_id == row->soldierId) return refuse(e::kErrSoldierHave, "hero owned"), true;
    }
    // Stones and money are both checked before either is taken, so a shortage of money costs no
    // stones. The money check also keeps the unsigned subtraction below from wrapping.
    if (count(row->stone) < row->stones) return refuse(e::kErrItemDataNotExist, "stones short"), true;
    if (user_.coin.money < row->money) return refuse(e::kErrCoinLack, "money short"), true;
    take(row->stone, row->stones);
    user_.coin.money -= row->money;
    trans::PRNotifyCoin coin;
    coin.set_type = static_cast<std::uint8_t>(c::kObjectDel);
    coin.path = c::kPathSoldierRecruit;
    // The amount is sent as a positive number; kObjectDel in set_type marks it as money taken
    // away.
    coin.coins = {{c::kCoinMoney, 0, row->money}};
    s_.sendOrdered(coin);
    const trans::SUserSoldier h = Purse(s_, user_).joinHero(row->soldierId, c::kPathSoldierRecruit);
    trans::PRSoldierRecruit r;
    r.id = q.id;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(q.id) + ": PRSoldierRecruit hero " + std::to_string(h.guid));
    return true;
  }

  bool merge(const trans::PQItemMerge& q) {
    auto recipe = std::find_if(kBookRecipes.begin(), kBookRecipes.end(), [&](const BookRecipe& b) { return b.id == q.id; });
    // A count of 0 would take nothing and still be answered as a merge. The upper bound keeps the
    // products small: 999 of recipe 101 cost 499,500 money, well inside 32 bits.
    if (recipe == kBookRecipes.end() || q.count == 0 || q.count > 999)
      return refuse(e::kErrItemDataNotExist, "no such recipe"), true;
    const std::int64_t n = q.count;
    // This loop only checks and the next one only takes; joined into one, a shortage of the second
    // material would come after the first was already gone.
    for (const auto& m : recipe->materials) {
      if (m.cate == c::kCoinItem && count(m.objid) < m.val * n) return refuse(e::kErrItemDataNotExist, "materials short"), true;
      if (m.cate == c::kCoinMoney && user_.coin.money < m.val * n) return refuse(e::kErrCoinLack, "money short"), true;
    }
    for (const auto& m : recipe->materials) {
      if (m.cate == c::kCoinItem) {
        take(m.objid, m.val * n);
      } else if (m.cate == c::kCoinMoney) {
        user_.coin.money -= static_cast<std::uint32_t>(m.val * n);
        trans::PRNotifyCoin coin;
        coin.set_type = static_cast<std::uint8_t>(c::kObjectDel);
        coin.path = c::kPathMergeBook;
        coin.coins = {{c::kCoinMoney, 0, static_cast<std::uint32_t>(m.val * n)}};
        s_.sendOrdered(coin);
      }
    }
    // The count is the number of merges, and a merge gives one product.
    give(recipe->product, static_cast<std::uint32_t>(n));
    trans::PRItemMerge r;
    r.id = q.id;
    r.count = q.count;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(q.id) + " x" + std::to_string(q.count) + ": PRItemMerge");
    return true;
  }

 private:
  testing_support::StandInGameServer& s_;
  trans::SUserData& user_;
  const std::function<void(const std::string&)>& say_;
  std::string name_;
};

}  // namespace

bool answerSoldier(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                   const std::function<void(const std::string&)>& say) {
  Answers a(wire, user, say, std::string(m.name()));
  // Level and star requests share one handler; the flag chooses which of the two rises.
  if (const auto* q = m.as<trans::PQSoldierLvUp>()) return a.levelOrStar(q->soldier, true);
  if (const auto* q = m.as<trans::PQSoldierStarUp>()) return a.levelOrStar(q->soldier, false);
  if (const auto* q = m.as<trans::PQSoldierQualityAddXp>()) return a.addXp(*q);
  if (const auto* q = m.as<trans::PQSoldierQualityUp>()) return a.qualityUp(*q);
  if (const auto* q = m.as<trans::PQItemEquipSkill>()) return a.equipBook(*q);
  if (const auto* q = m.as<trans::PQItemMerge>()) return a.merge(*q);
  if (const auto* q = m.as<trans::PQSoldierRecruit>()) return a.recruit(*q);
  if (const auto* q = m.as<trans::PQSoldierAdd>()) return a.add(*q);
  if (const auto* q = m.as<trans::PQSoldierDel>()) return a.del(*q);
  if (const auto* q = m.as<trans::PQSoldierMove>()) return a.move(*q);
  if (const auto* q = m.as<trans::PQSoldierEquip>()) return a.equip(*q);
  if (const auto* q = m.as<trans::PQSoldierSkillLvUp>()) return a.skillUp(*q);
  if (const auto* q = m.as<trans::PQSoldierSkillReset>()) return a.skillReset(*q);
  if (const auto* q = m.as<trans::PQSoldierEquipExt>()) return a.equipExt(*q);
  // Nothing has been sent, logged or changed at this point, so the caller can offer the message
  // elsewhere.
  return false;
}

}  // namespace standin
