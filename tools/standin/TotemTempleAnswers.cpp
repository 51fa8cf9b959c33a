/*
 * Applies totem and temple requests straight to the admitted role's record and sends back the
 * changed parts. Each request is tried against the totem rules first and then against the temple
 * rules, with a Reply carrying the wire, the log callback and the request's name through both.
 * Checks and payment come before the change they guard, so a refused or ignored request leaves the
 * totems, runes and holes as they were. Totem blessings and star gains also add to the temple's
 * score, so the two halves share `u.temple`.
 */
#include "TotemTempleAnswers.h"

#include <algorithm>

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kBlessMoney = 1000;
constexpr std::uint32_t kChargeGold = 20;
constexpr std::uint32_t kChargesPerStar = 5;
constexpr std::uint32_t kTopStar = 5;
constexpr std::uint32_t kFreeHoles = 2;       // TempleHole rows 1 and 2 cost nothing
constexpr std::uint32_t kHoleScroll = 60;     // the holes' item cost, one each
constexpr std::uint32_t kHoleGold = 50;       // diamonds for hole 3, and 50 more for each after
constexpr std::uint32_t kLevelUpGold = 10;    // the one-tap level-up's diamonds

// Holds references to the caller's wire and callback, so it must not outlive the call that built
// it. The name is its own copy.
struct Reply {
  testing_support::StandInGameServer& wire;
  const std::function<void(const std::string&)>& say;
  std::string name;

  void refuse(std::uint32_t err, const std::string& why) {
    trans::PRSystemErrCode e;
    e.err_no = err;
    wire.sendOrdered(e);
    say(name + ": refused (" + why + ")");
  }
  // The catalogue has no temple key for what the windows check before sending: such a
  // request goes unanswered.
  void ignore(const std::string& why) { say(name + ": ignored (" + why + ")"); }
  // For answers made of one last message. Handlers that follow up with the temple record use
  // `wire` directly and log once at the end, so that one line names both messages.
  template <class R>
  void send(R r, const std::string& what) {
    wire.sendOrdered(std::move(r));
    say(name + ": " + what);
  }
};

// The pointer leads into the role's own list, so changes through it stay in the record. It is good
// until the list grows or shrinks.
trans::STotem* totemOf(trans::SUserData& u, std::uint32_t guid) {
  for (auto& t : u.totem_map[c::kTotemPacketNormal].totem_list)
    if (t.guid == guid) return &t;
  return nullptr;
}

// All three skills must have reached five times the star level: a totem at 2 stars needs 10 in
// each, and 9 in one of them keeps the charge closed. At the top star it stays closed whatever the
// skills are.
bool chargeOpen(const trans::STotem& t) {
  const std::uint32_t limit = t.level * 5;
  return t.level < kTopStar && t.speed_lv >= limit && t.formation_add_lv >= limit && t.wake_lv >= limit;
}

// Sends the whole record without a log line; the caller logs. Call it after the change is made,
// since it copies the temple as it stands.
void sendTemple(Reply& r, const trans::STempleInfo& temple) {
  trans::PRTempleInfo info;
  info.info = temple;
  r.wire.sendOrdered(info);
}

// `first` counts the events of this kind and `second` sums their points: two calls with 5 points
// add 2 and 10.
void addScore(trans::STempleInfo& temple, std::uint32_t kind, std::uint32_t points) {
  auto& entry = temple.score_current[kind];
  entry.first += 1;
  entry.second += points;
}

// Null when the role has no such rune. The pointer is into `glyph_list`, so it must not be used
// after an erase there.
trans::STempleGlyph* runeOf(trans::STempleInfo& temple, std::uint32_t guid) {
  for (auto& g : temple.glyph_list)
    if (g.guid == guid) return &g;
  return nullptr;
}

// Gives the address of the open-hole counter for one armour type, so that a caller can both read
// the count and raise it. Another type gives null, which callers must check.
std::uint32_t* holesOf(trans::STempleInfo& t, std::uint32_t type) {
  switch (type) {
    case c::kEquipCloth:
      return &t.hole_cloth;
    case c::kEquipLeather:
      return &t.hole_leather;
    case c::kEquipMail:
      return &t.hole_mail;
    case c::kEquipPlate:
      return &t.hole_plate;
    default:
      return nullptr;
  }
}

bool answerTotem(Reply& r, const trans::AnyMessage& m, trans::SUserData& u) {
  auto& list = u.totem_map[c::kTotemPacketNormal].totem_list;
  if (const auto* q = m.as<trans::PQTotemActivate>()) {
    if (std::any_of(list.begin(), list.end(), [&](const trans::STotem& t) { return t.id == q->totem_id; })) {
      r.refuse(trans::err::kErrTotemAlreadyExist, "owned");
      return true;
    }
    trans::STotem t;
    t.id = q->totem_id;
    t.level = 1;
    // The new guid is one above the highest in the packet: beside 3 and 7 the totem gets 8. This
    // keeps totemOf unambiguous.
    for (const auto& o : list) t.guid = std::max(t.guid, o.guid);
    t.guid += 1;
    list.push_back(t);
    trans::PRTotemActivate a;
    a.is_success = 1;
    a.totem_id = q->totem_id;
    r.wire.sendOrdered(a);
    trans::PRTotemInfo info;
    info.info = u.totem_map[c::kTotemPacketNormal];
    r.send(info, "PRTotemActivate, PRTotemInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTotemBless>()) {
    trans::STotem* t = totemOf(u, q->totem_guid);
    if (!t) {
      r.refuse(trans::err::kErrTotemNoExist, "no such totem");
      return true;
    }
    // Picks the level to raise by address, so the limit check and the increase below work on the
    // same field. An unknown skill type becomes null and is refused together with a skill at its
    // limit.
    std::uint32_t* skill = q->skill_type == c::kTotemSkillTypeSpeed         ? &t->speed_lv
                           : q->skill_type == c::kTotemSkillTypeFormationAdd ? &t->formation_add_lv
                           : q->skill_type == c::kTotemSkillTypeWake         ? &t->wake_lv
                                                                             : nullptr;
    if (!skill || *skill >= t->level * 5) {
      r.refuse(trans::err::kErrTotemDuringEnergy, "skill at its limit");
      return true;
    }
    // The balance is tested first because the subtraction below has no check of its own.
    if (u.coin.money < kBlessMoney) {
      r.refuse(trans::err::kErrCoinLack, "money");
      return true;
    }
    u.coin.money -= kBlessMoney;
    *skill += 1;
    addScore(u.temple, c::kTempleScoreTotemSkillLevelUp, 5);
    trans::PRTotemBless b;
    b.totem = *t;
    r.send(b, "PRTotemBless");
    return true;
  }
  if (const auto* q = m.as<trans::PQTotemAccelerate>()) {
    trans::STotem* t = totemOf(u, q->totem_guid);
    // An unknown guid gets the same answer as a closed charge.
    if (!t || !chargeOpen(*t)) {
      r.refuse(trans::err::kErrTotemDuringEnergy, "no charge open");
      return true;
    }
    if (u.coin.gold < kChargeGold) {
      r.refuse(trans::err::kErrCoinLack, "diamonds");
      return true;
    }
    u.coin.gold -= kChargeGold;
    // The counter goes from 0 to 4; the fifth charge sets it back to 0 and gives the star. The
    // star also raises the skill limit by 5, so skills that stood exactly at the old limit close
    // the charge again until they are blessed further.
    if (++t->accelerate_count >= kChargesPerStar) {
      t->accelerate_count = 0;
      t->level += 1;
      addScore(u.temple, c::kTempleScoreTotemLevelUp, 20);
    }
    trans::PRTotemAccelerate a;
    a.totem = *t;
    r.send(a, "PRTotemAccelerate");
    return true;
  }
  if (const auto* q = m.as<trans::PQTotemAddEnergy>()) {
    trans::STotem* t = totemOf(u, q->totem_guid);
    if (!t) {
      r.refuse(trans::err::kErrTotemNoExist, "no such totem");
      return true;
    }
    // Returns the totem as it is; nothing is charged or changed.
    trans::PRTotemAddEnergy a;
    a.totem = *t;
    r.send(a, "PRTotemAddEnergy");
    return true;
  }
  return false;
}

bool answerTemple(Reply& r, const trans::AnyMessage& m, trans::SUserData& u) {
  auto& temple = u.temple;
  if (m.as<trans::PQTempleInfo>()) {
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleEmbedGlyph>()) {
    trans::STempleGlyph* g = runeOf(temple, q->glyph_guid);
    const std::uint32_t* open = holesOf(temple, q->hole_type);
    // Hole indices start at 0: with 2 holes open, 0 and 1 pass and 2 is ignored.
    if (!g || !open || q->hole_index >= *open) {
      r.ignore("no such rune or hole");
      return true;
    }
    trans::PRTempleEmbedGlyph e;
    // Frees the hole before the rune goes in, so that no two runes share it. The rune itself is
    // left out of the search, so embedding it again where it already sits doesn't report a
    // replacement.
    for (auto& o : temple.glyph_list) {
      if (o.embed_type == q->hole_type && o.embed_index == q->hole_index && o.guid != g->guid) {
        o.embed_type = 0;
        o.embed_index = 0;
        e.is_replace = 1;
      }
    }
    // The place is stored on the rune, so overwriting it also takes the rune out of any hole it
    // was in before.
    g->embed_type = q->hole_type;
    g->embed_index = q->hole_index;
    e.glyph_guid = g->guid;
    r.wire.sendOrdered(e);
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleEmbedGlyph, PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleOpenHole>()) {
    std::uint32_t* open = holesOf(temple, q->hole_type);
    if (!open || *open >= c::kTempleHoleMaxCount) {
      r.ignore("no hole to open");
      return true;
    }
    // Past the two free holes: one expansion scroll, or diamonds growing by the hole.
    if (*open + 1 > kFreeHoles) {
      // Payment must succeed before the counter rises; a failed one returns with the hole still
      // closed. With 2 holes open the next costs 50 * (2 + 1 - 2) = 50 diamonds, with 3 open it
      // costs 100.
      Purse purse(r.wire, u);
      if (q->is_use_item) {
        auto& bag = purse.bag();
        auto scroll = std::find_if(bag.begin(), bag.end(),
                                   [](const trans::SUserItem& i) { return i.item_id == kHoleScroll && i.count > 0; });
        std::uint32_t taken = 0;
        if (scroll == bag.end() || !purse.takeItem(scroll->guid, 1, &taken)) {
          r.refuse(trans::err::kErrItemDataNotExist, "no expansion scroll");
          return true;
        }
      } else if (!purse.charge({c::kCoinGold, 0, kHoleGold * (*open + 1 - kFreeHoles)}, c::kPathTempleOpenHole)) {
        r.refuse(trans::err::kErrCoinLack, "diamonds");
        return true;
      }
    }
    *open += 1;
    r.wire.sendOrdered(trans::PRTempleOpenHole{});
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleOpenHole, PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleGlyphTrain>()) {
    trans::STempleGlyph* main = runeOf(temple, q->main_guid);
    const trans::STempleGlyph* eaten = runeOf(temple, q->eated_guid);
    // A rune can't eat itself, as the erase below would remove the one just raised. The lock
    // protects the eaten rune; a locked main rune may still be fed.
    if (!main || !eaten || main == eaten || eaten->is_locked) {
      r.ignore("no such runes");
      return true;
    }
    trans::PRTempleGlyphTrain t;
    t.old_lv = main->level;
    main->level += 1;
    t.new_lv = main->level;
    t.eated_guid = q->eated_guid;
    // Copied before the erase, which can shift the list and leave `main` and `eaten` pointing at
    // the wrong rune or past the end.
    t.main_glyph = *main;
    std::erase_if(temple.glyph_list, [&](const trans::STempleGlyph& g) { return g.guid == q->eated_guid; });
    r.wire.sendOrdered(t);
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleGlyphTrain, PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleLockGlyph>()) {
    trans::STempleGlyph* g = runeOf(temple, q->glyph_guid);
    if (!g) {
      r.ignore("no such rune");
      return true;
    }
    // Any nonzero request value is stored as 1, and the reply reports the stored value.
    g->is_locked = q->is_lock ? 1 : 0;
    trans::PRTempleLockGlyph l;
    l.glyph_guid = g->guid;
    l.is_lock = g->is_locked;
    r.send(l, "PRTempleLockGlyph");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleActiveSoldierOrTotem>()) {
    const bool held = std::any_of(temple.get_list.begin(), temple.get_list.end(),
                                  [&](const trans::S2UInt32& e) { return e.second == q->id; });
    if (held) {
      r.ignore("collected already");
      return true;
    }
    temple.get_list.push_back({q->type, q->id});
    // The totem type scores as a totem; every other type scores as a soldier.
    addScore(temple, q->type == c::kCoinTotem ? c::kTempleScoreTotemCollect : c::kTempleScoreSoldierCollect, 10);
    trans::PRTempleActiveSoldierOrTotem a;
    a.is_ok = 1;
    a.type = q->type;
    a.id = q->id;
    r.wire.sendOrdered(a);
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleActiveSoldierOrTotem, PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleActiveGroup>()) {
    auto& groups = temple.group_list;
    if (std::any_of(groups.begin(), groups.end(), [&](const trans::STempleGroup& g) { return g.id == q->id; })) {
      r.ignore("active already");
      return true;
    }
    // A group starts at level 1; PQTempleGroupLevelUp raises it from there and ignores groups not
    // in this list.
    groups.push_back({q->id, 1});
    addScore(temple, c::kTempleScoreGroupCollect, 20);
    trans::PRTempleActiveGroup a;
    a.is_ok = 1;
    a.group = groups.back();
    r.wire.sendOrdered(a);
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleActiveGroup, PRTempleInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleGroupLevelUp>()) {
    for (auto& g : temple.group_list) {
      if (g.id != q->group_id) continue;
      g.level += 1;
      addScore(temple, c::kTempleScoreGroupLevelUp, 20);
      trans::PRTempleGroupLevelUp l;
      l.group = g;
      r.wire.sendOrdered(l);
      sendTemple(r, temple);
      r.say(r.name + ": PRTempleGroupLevelUp, PRTempleInfo");
      return true;
    }
    r.ignore("group not active");
    return true;
  }
  if (const auto* q = m.as<trans::PQTempleTakeScoreReward>()) {
    auto& taken = temple.score_taken_list;
    // Remembered reward ids stop a second claim of the same reward.
    if (std::find(taken.begin(), taken.end(), q->reward_id) != taken.end()) {
      r.ignore("taken already");
      return true;
    }
    taken.push_back(q->reward_id);
    r.wire.sendOrdered(trans::PRTempleTakeScoreReward{});
    sendTemple(r, temple);
    r.say(r.name + ": PRTempleTakeScoreReward, PRTempleInfo");
    return true;
  }
  // Shared by the two one-tap requests, whose reply types both have `guid`, `old_lv` and `new_lv`.
  // The rune is looked up before the charge, so an unknown guid costs nothing, and a price of 0
  // skips the purse altogether.
  auto levelUp = [&](std::uint32_t guid, auto reply, std::uint32_t gold) {
    trans::STempleGlyph* g = runeOf(temple, guid);
    if (!g) {
      r.ignore("no such rune");
      return true;
    }
    if (gold != 0 && !Purse(r.wire, u).charge({c::kCoinGold, 0, gold}, c::kPathTempleTrainGlyph)) {
      r.refuse(trans::err::kErrCoinLack, "diamonds");
      return true;
    }
    reply.guid = guid;
    reply.old_lv = g->level;
    g->level += 1;
    reply.new_lv = g->level;
    r.wire.sendOrdered(reply);
    sendTemple(r, temple);
    r.say(r.name + ": level up, PRTempleInfo");
    return true;
  };
  // One-tap training is free; one-tap level-up below pays kLevelUpGold. Both add one level.
  if (const auto* q = m.as<trans::PQTempleGlyphOneKeyTrain>()) return levelUp(q->main_guid, trans::PRTempleGlyphOneKeyTrain{}, 0);
  if (const auto* q = m.as<trans::PQTempleGlyphOneKeyLevelUp>())
    return levelUp(q->glyph_guid, trans::PRTempleGlyphOneKeyLevelUp{}, kLevelUpGold);
  return false;
}

}  // namespace

bool answerTotemTemple(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                       const std::function<void(const std::string&)>& say) {
  Reply r{wire, say, std::string(m.name())};
  // The temple rules run only when the totem rules return false, so at most one of them answers.
  return answerTotem(r, m, user) || answerTemple(r, m, user);
}

}  // namespace standin
