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
const std::map<std::uint32_t, std::uint32_t> kQualityNeed{{1, 100}, {2, 200}, {3, 300}, {4, 0}};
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
  std::uint32_t id, soldierId, stone, stones, money;
};
const std::vector<RecruitRow> kRecruits{{1, 10105, 20105, 30, 5000}, {2, 10106, 20106, 30, 5000}};
std::uint32_t bookLevel(std::uint32_t bookId) {
  return bookId > 70000 && bookId < 70500 ? (bookId - 70000) / 100 * 10 : 0;
}

class Answers {
 public:
  Answers(testing_support::StandInGameServer& wire, trans::SUserData& user,
          const std::function<void(const std::string&)>& say, std::string name)
      : s_(wire), user_(user), say_(say), name_(std::move(name)) {}

  using Bag = std::vector<trans::SUserItem>;
  Bag& bag(std::uint32_t n) { return user_.item_map[n]; }
  std::int64_t count(std::uint32_t item) {
    std::int64_t n = 0;
    for (const auto& i : bag(c::kBagFuncCommon))
      if (i.item_id == item) n += i.count;
    return n;
  }
  std::uint32_t nextGuid() {
    std::uint32_t top = 0;
    for (const auto& [n, list] : user_.item_map)
      for (const auto& i : list) top = std::max(top, i.guid);
    return top + 1;
  }
  void itemSet(std::uint32_t setType, const trans::SUserItem& item) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.item = item;
    s_.sendOrdered(r);
  }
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
        itemSet(c::kObjectDel, *it);
        it = list.erase(it);
      } else {
        itemSet(c::kObjectUpdate, *it);
        ++it;
      }
    }
  }
  void refuse(std::uint32_t code, const std::string& why) {
    standin::refuse(s_, code);
    say_(name_ + ": refused (" + why + ")");
  }
  trans::SUserSoldier* hero(const trans::S2UInt32& pair) {
    auto& roster = user_.soldier_map[pair.first];
    auto it = roster.find(pair.second);
    return it == roster.end() ? nullptr : &it->second;
  }
  trans::SUserSoldier* heroByGuid(std::uint32_t guid) {
    for (auto& [type, roster] : user_.soldier_map) {
      if (auto it = roster.find(guid); it != roster.end()) return &it->second;
    }
    return nullptr;
  }
  void soldierSet(std::uint32_t path, const trans::SUserSoldier& h) {
    trans::PRSoldierSet r;
    r.set_type = c::kObjectUpdate;
    r.set_path = path;
    r.soldier = h;
    s_.sendOrdered(r);
  }

  bool levelOrStar(const trans::S2UInt32& pair, bool lvUp) {
    trans::SUserSoldier* h = hero(pair);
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
    if (need == kQualityNeed.end() || need->second == 0 || h->quality_xp >= need->second)
      return refuse(e::kErrSoldierQualityXpLimit, "xp full"), true;
    // The whole list is checked before anything is taken.
    std::map<std::uint32_t, std::int64_t> wanted;
    for (const auto& coin : q.coin_list) {
      if (coin.cate != c::kCoinItem || !kQualityXpItems.count(coin.objid))
        return refuse(e::kErrSoldierQualityXpCoinWrong, "no quality-xp item"), true;
      wanted[coin.objid] += coin.val;
    }
    for (const auto& [item, n] : wanted) {
      if (count(item) < n) return refuse(e::kErrSoldierQualityXpCoinNoExist, "items short"), true;
    }
    std::int64_t xp = h->quality_xp;
    for (const auto& [item, n] : wanted) {
      take(item, n);
      xp += n * kQualityXpItems.at(item);
    }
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
    auto book = std::find_if(worn.begin(), worn.end(), [&](const trans::SUserItem& i) { return i.soldier_guid == h->guid; });
    if (book == worn.end()) return refuse(e::kErrItemDataNotExist, "no book worn"), true;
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
    if (h->level < bookLevel(it->item_id)) return fail(e::kErrSoldierTeamLevel, "hero level short");
    const std::uint32_t bookId = it->item_id;
    take(bookId, 1);
    trans::SUserItem w;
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

  bool recruit(const trans::PQSoldierRecruit& q) {
    auto row = std::find_if(kRecruits.begin(), kRecruits.end(), [&](const RecruitRow& r) { return r.id == q.id; });
    if (row == kRecruits.end()) return refuse(e::kErrSoldierDataNotExist, "no such recruit row"), true;
    auto& roster = user_.soldier_map[c::kSoldierTypeCommon];
    std::uint32_t top = 0;
    for (const auto& [guid, h] : roster) {
      if (h.soldier_id == row->soldierId) return refuse(e::kErrSoldierHave, "hero owned"), true;
      top = std::max(top, guid);
    }
    if (count(row->stone) < row->stones) return refuse(e::kErrItemDataNotExist, "stones short"), true;
    if (user_.coin.money < row->money) return refuse(e::kErrCoinLack, "money short"), true;
    take(row->stone, row->stones);
    user_.coin.money -= row->money;
    trans::PRNotifyCoin coin;
    coin.set_type = static_cast<std::uint8_t>(c::kObjectDel);
    coin.path = c::kPathSoldierRecruit;
    coin.coins = {{c::kCoinMoney, 0, row->money}};
    s_.sendOrdered(coin);
    trans::SUserSoldier h;
    h.guid = top + 1;
    h.soldier_id = row->soldierId;
    h.soldier_type = c::kSoldierTypeCommon;
    h.soldier_index = static_cast<decltype(h.soldier_index)>(roster.size());
    h.level = 1;
    h.star = 1;
    h.quality = 1;
    roster[h.guid] = h;
    trans::PRSoldierSet set;
    set.set_type = c::kObjectAdd;
    set.set_path = c::kPathSoldierRecruit;
    set.soldier = h;
    s_.sendOrdered(set);
    trans::PRSoldierRecruit r;
    r.id = q.id;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(q.id) + ": PRSoldierRecruit hero " + std::to_string(h.guid));
    return true;
  }

  bool merge(const trans::PQItemMerge& q) {
    auto recipe = std::find_if(kBookRecipes.begin(), kBookRecipes.end(), [&](const BookRecipe& b) { return b.id == q.id; });
    if (recipe == kBookRecipes.end() || q.count == 0 || q.count > 999)
      return refuse(e::kErrItemDataNotExist, "no such recipe"), true;
    const std::int64_t n = q.count;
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
  if (const auto* q = m.as<trans::PQSoldierLvUp>()) return a.levelOrStar(q->soldier, true);
  if (const auto* q = m.as<trans::PQSoldierStarUp>()) return a.levelOrStar(q->soldier, false);
  if (const auto* q = m.as<trans::PQSoldierQualityAddXp>()) return a.addXp(*q);
  if (const auto* q = m.as<trans::PQSoldierQualityUp>()) return a.qualityUp(*q);
  if (const auto* q = m.as<trans::PQItemEquipSkill>()) return a.equipBook(*q);
  if (const auto* q = m.as<trans::PQItemMerge>()) return a.merge(*q);
  if (const auto* q = m.as<trans::PQSoldierRecruit>()) return a.recruit(*q);
  return false;
}

}  // namespace standin
