/*
 * Plays the tree part of the game over one TreeWorld shared by all roles: trees are read from
 * trees.json at the first request and then changed in memory. A request works on the asking role's
 * own tree and, for blessing, protecting and looting, on another player's tree too. Looting takes
 * several requests: PQTreeHarryPrepare in answerTree picks the target and snapshots its camps,
 * then answerTreeFight fights them one by one until `defeat_flag` is 3. answerTreeFight has to see
 * a message before answerTree does, because the latter claims every name starting with PQTree.
 */
#include "TreeAnswers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Purse.h"
#include "core/FileUtils.h"
#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// A value that is no number, negative or too large for 32 bits becomes 0, and a fraction is cut
// off. The range test must come before the cast, since converting a double that doesn't fit is
// undefined behaviour.
std::uint32_t u32(const core::Value& v) {
  const double n = v.numberOr(0);
  return n > 0 && n < 4294967296.0 ? static_cast<std::uint32_t>(n) : 0;
}
// Clamps instead of wrapping: 300 becomes 255, where a bare cast would give 44.
std::uint8_t u8(const core::Value& v) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(u32(v), 255));
}

// The daily counters fall back to 5 when the file leaves them out, the same as in newTree. The
// test is for a number and not for nonzero, so a written 0 stays 0 and can stand for a used-up
// counter. `victim_times` and `add_harry_times` fall back to 0.
trans::STreeSimple simpleOf(const core::Value& e, std::uint32_t guid) {
  trans::STreeSimple s;
  s.guid = guid;
  s.level = u8(e.get("level"));
  s.xp = u32(e.get("xp"));
  s.self_bless_times = e.get("self_bless_times").isNumber() ? u8(e.get("self_bless_times")) : 5;
  s.frd_bless_times = e.get("frd_bless_times").isNumber() ? u8(e.get("frd_bless_times")) : 5;
  s.frd_be_bless_times =
      e.get("frd_be_bless_times").isNumber() ? u8(e.get("frd_be_bless_times")) : 5;
  s.victim_times = u8(e.get("victim_times"));
  s.harry_times = e.get("harry_times").isNumber() ? u8(e.get("harry_times")) : 5;
  s.add_harry_times = u8(e.get("add_harry_times"));
  return s;
}

// The state of a player the file says nothing about: level 1 and 5 of each daily try.
trans::STreeInfo newTree(std::uint32_t owner) {
  trans::STreeInfo t;
  t.simple.guid = owner;
  t.simple.level = 1;
  t.simple.self_bless_times = t.simple.frd_bless_times = t.simple.frd_be_bless_times = 5;
  t.simple.harry_times = 5;
  return t;
}

// A role's tree always has its own camp, defended by the role.
void ownCamp(trans::STreeInfo& t, std::uint32_t role) {
  if (t.defence.empty()) t.defence.push_back({});
  // The own camp sits at index 0 with `pos` 1, the value by which other code here tells it from
  // protectors' camps. A first entry that already names a defender is kept as the file gave it.
  if (t.defence[0].user_id == 0)
    t.defence[0] = trans::STreeDefence{1, static_cast<std::uint8_t>(c::kFormationTypeTreeDefence), role};
}

// A key that doesn't begin with a number gives 0, which load() skips.
std::uint32_t idOf(const std::string& key) {
  const unsigned long parsed = std::strtoul(key.c_str(), nullptr, 10);
  return parsed < 4294967296UL ? static_cast<std::uint32_t>(parsed) : 0;
}

// The entries of a list of the file, each read by `read`; nothing for another value.
template <class R, class Read>
std::vector<R> listOf(const core::Value& list, Read read) {
  std::vector<R> out;
  if (!list.isArray()) return out;
  for (const auto& e : list.asArray()) out.push_back(read(e));
  return out;
}

std::vector<trans::STreeDefence> camps(const core::Value& list) {
  return listOf<trans::STreeDefence>(list, [](const core::Value& e) {
    return trans::STreeDefence{u8(e.get("pos")), u8(e.get("num")), u32(e.get("user_id"))};
  });
}

trans::STreeInfo roleTree(const core::Value& e, std::uint32_t role, std::uint32_t now) {
  const auto ago = [now](const core::Value& v) { return now - std::min(now, u32(v)); };
  trans::STreeInfo t = newTree(role);
  t.simple = simpleOf(e, role);
  t.defence = camps(e.get("defence"));
  t.protect = listOf<trans::STreeProtect>(e.get("protect"), [&](const core::Value& p) {
    return trans::STreeProtect{u8(p.get("level")), u8(p.get("num")), u32(p.get("target_id")), ago(p.get("begin_ago"))};
  });
  t.log = listOf<trans::STreeLog>(e.get("log"), [&](const core::Value& l) {
    return trans::STreeLog{u8(l.get("type")), u32(l.get("target_id")), ago(l.get("ago")), u32(l.get("extra"))};
  });
  t.event = listOf<trans::STreeEvent>(e.get("event"), [](const core::Value& v) {
    return trans::STreeEvent{u8(v.get("guid")), u8(v.get("type")), u8(v.get("level")), u8(v.get("finish")),
                             u32(v.get("reward"))};
  });
  t.produce = listOf<trans::STreeReward>(e.get("produce"), [](const core::Value& r) {
    return trans::STreeReward{u8(r.get("type")), u8(r.get("level")), u8(r.get("times"))};
  });
  // Must follow the reading of `defence`, which replaces the list, or the added camp would be
  // lost.
  ownCamp(t, role);
  return t;
}

// Once for the stand-in's run: every role and every player after them keeps its tree.
void load(TreeWorld& w, const std::string& dataDir, std::uint32_t now) {
  // Set before reading, so a missing or unreadable file is tried once and the world then simply
  // starts empty.
  w.loaded = true;
  auto file = server::decodeJson(
      core::FileUtils::readFile(std::filesystem::path(dataDir) / "trees.json").value_or(""));
  if (!file || !file->isObject()) return;
  if (const auto& roles = file->get("roles"); roles.isObject()) {
    for (const auto& [key, e] : roles.asObject()) {
      const std::uint32_t id = idOf(key);
      if (id == 0 || !e.isObject()) continue;
      w.trees[id] = roleTree(e, id, now);
      w.roles.insert(id);
    }
  }
  if (const auto& others = file->get("trees"); others.isObject()) {
    for (const auto& [key, e] : others.asObject()) {
      const std::uint32_t id = idOf(key);
      // A player listed in both sections keeps the fuller tree from "roles", which is read first.
      if (id == 0 || w.trees.count(id)) continue;
      trans::STreeInfo t;
      t.simple = simpleOf(e, id);
      t.defence = camps(e.get("defence"));
      // These players are not put in `w.roles`: ownTree() does that, and adds their own camp, if
      // one of them later sends a request.
      w.trees[id] = t;
    }
  }
}

// The requesting role's own tree, made at its first request when the file has none.
trans::STreeInfo& ownTree(TreeWorld& w, const std::string& dataDir, std::uint32_t role, std::uint32_t now) {
  // Loading has to come first: try_emplace keeps an existing tree, so the default one is used only
  // for a role the file doesn't have.
  if (!w.loaded) load(w, dataDir, now);
  auto it = w.trees.try_emplace(role, newTree(role)).first;
  // The insert succeeds once per role, so the camp is filled in at the first request and not
  // checked again later.
  if (w.roles.insert(role).second) ownCamp(it->second, role);
  return it->second;
}

// Another player's tree, as the requesting role sees it; none for its own or an unknown one.
trans::STreeInfo* otherTree(TreeWorld& w, std::uint32_t role, std::uint32_t id) {
  // Callers change the tree through this pointer, and its owner will see the change.
  if (id == role) return nullptr;
  auto it = w.trees.find(id);
  return it == w.trees.end() ? nullptr : &it->second;
}

// Unlike otherTree() this also answers for the asking role, so a caller that needs another player
// must test for that itself.
std::optional<trans::PRTreePanel> panelOf(const TreeWorld& w, std::uint32_t id) {
  auto it = w.trees.find(id);
  if (it == w.trees.end()) return std::nullopt;
  trans::PRTreePanel p;
  p.target_id = id;
  p.simple = it->second.simple;
  p.defence = it->second.defence;
  return p;
}

void sendSimple(testing_support::StandInGameServer& wire, const trans::STreeSimple& s) {
  trans::PRTreeSimple r;
  r.simple = s;
  wire.sendOrdered(r);
}

bool harried(const trans::STreeInfo& own, std::uint32_t id) {
  return std::find(own.harried.begin(), own.harried.end(), id) != own.harried.end();
}

// A camp's defence: the victim's own camp is one hero at the victim's tree level, a
// protector's camp two.
trans::SUserTombPanel campPanel(const TreeWorld& w, std::uint32_t target, std::uint32_t pos) {
  // Built from the target's level and the camp position alone, so the panel shown before a fight
  // and the side fought in answerTreeFight are the same while that level holds. A target at level
  // 7 gives one hero with 7000 health in camp 1, and two with 7000 each in camp 2. Level 0 or an
  // unknown target counts as level 1.
  trans::SUserTombPanel p;
  std::uint32_t level = 1;
  if (auto it = w.trees.find(target); it != w.trees.end()) level = std::max<std::uint32_t>(it->second.simple.level, 1);
  const std::uint32_t heroes = pos == 1 ? 1 : 2;
  static constexpr std::uint32_t kRows[] = {10105, 10106};
  static constexpr std::uint32_t kSlots[] = {4, 1};
  for (std::uint32_t k = 0; k < heroes; ++k) {
    const std::uint32_t guid = k + 1;
    // The guid, 1 or 2, ties together the soldier, its formation slot and its combat block, so all
    // three must use the same one.
    trans::SUserSoldier& hero = p.soldier_map[guid];
    hero.guid = guid;
    hero.soldier_id = kRows[k];
    hero.soldier_type = c::kSoldierTypeCommon;
    hero.level = static_cast<std::uint16_t>(level);
    hero.quality = 1;
    hero.star = 1;
    p.formation_map.push_back({guid, c::kAttrSoldier, c::kFormationTypeTreeDefence, kSlots[k]});
    // The defender's combat block: the looter's board shows its health.
    trans::SFightExtAbleInfo able;
    able.guid = guid;
    able.attr = c::kAttrSoldier;
    able.able.hp = 1000 * level;
    p.fightextable_map.push_back(able);
  }
  p.simple.team_level = level;
  return p;
}

// The looted tree keeps the looting in its log; its owner, when online, hears of it.
void logLooting(TreeWorld& w, testing_support::StandInGameServer& wire, std::uint32_t looter, std::uint32_t victim,
                std::uint32_t fightId, std::uint32_t now) {
  trans::STreeInfo* tree = otherTree(w, looter, victim);
  if (!tree) return;
  ++tree->simple.victim_times;
  trans::STreeLog entry;
  entry.type = static_cast<std::uint8_t>(c::kTreeLogHurry);
  entry.target_id = looter;
  entry.time = now;
  // Keeps the id of the deciding fight with the entry.
  entry.extra = fightId;
  tree->log.push_back(entry);
  // The entry is stored by now, so an owner who can't be reached still finds it through
  // PQTreeLogList.
  if (!w.roles.count(victim) || !w.connection) return;
  if (auto to = w.connection(victim)) {
    trans::PRTreeLog r;
    r.set_type = c::kObjectAdd;
    r.log = entry;
    wire.sendOrderedTo(*to, r);
  }
}

}  // namespace

bool answerTreeFight(const trans::AnyMessage& m, TreeWorld& w, const std::string& dataDir, std::uint32_t role,
                     trans::SUserData& user, FightBook& fights, StandInTables& tables,
                     testing_support::StandInGameServer& wire, std::uint32_t now,
                     const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  // Past this line the message is one of these two types, so once the panel request is handled,
  // `q5` below can't be null.
  if (!m.as<trans::PQUserTreePanel>() && !m.as<trans::PQTreeHarry>()) return false;
  trans::STreeInfo& own = ownTree(w, dataDir, role, now);
  // 0 means that no looting is prepared. It is a reference, so clearing it below changes the
  // world's entry.
  std::uint32_t& lootTarget = w.lootTarget[role];
  if (const auto* q4 = m.as<trans::PQUserTreePanel>()) {
    trans::PRUserTreePanel r;
    r.pos = q4->pos;
    // Without a prepared target the reply goes out with no heroes in it.
    if (lootTarget != 0) r.data = campPanel(w, lootTarget, q4->pos);
    wire.sendOrdered(r);
    say(name + ": PRUserTreePanel pos " + std::to_string(q4->pos) + " (" + std::to_string(r.data.formation_map.size()) +
        " heroes)");
    return true;
  }
  const auto* q5 = m.as<trans::PQTreeHarry>();
  trans::PRTreeHarry r;
  r.set_type = q5->set_type;
  r.target_id = q5->target_id;
  auto& s = own.simple;
  // Camp 1 is bit 1 and camp 2 is bit 2 of `defeat_flag`. Another position also gets 2 here but is
  // refused by the check below.
  const std::uint32_t campBit = q5->pos == 1 ? 1u : 2u;
  std::optional<trans::PRCommonFightServerEnd> end;
  // The target must be the one set by PQTreeHarryPrepare, not looted before, with a try left and
  // this camp still standing. A refusal here spends no try.
  if (q5->set_type != c::kObjectDel || q5->target_id != lootTarget || harried(own, q5->target_id) ||
      s.harry_times == 0 || (q5->pos != 1 && q5->pos != 2) || (s.defeat_flag & campBit) != 0 || !tables.ready()) {
    r.err = trans::err::kErrTreeWrongParams;
  } else {
    StandInTables::Use host(tables);
    FightBuilder b(c::kFightTypeTree);
    const trans::SUserTombPanel panel = campPanel(w, q5->target_id, q5->pos);
    // roleSide() takes a user record, so the camp's heroes are put into a temporary one that has
    // nothing else filled in.
    trans::SUserData other;
    other.soldier_map[c::kSoldierTypeCommon] = panel.soldier_map;
    // If either side can't be built, no fight takes place and the try is kept.
    if (!b.add(b.roleSide(user, role, attackLineUp(user, c::kFormationTypeTreeAttack), c::kFightLeft)) ||
        !b.add(b.roleSide(other, q5->target_id, panel.formation_map, c::kFightRight))) {
      r.err = trans::err::kErrTreeWrongParams;
    } else {
      fights.number(b.record);
      end = fightOut(b.record);
      // A lost fight costs a try as well; only the fall of the camp depends on winning.
      --s.harry_times;
      if (end->win_camp == c::kFightLeft) {
        // The camp falls; a victim without a protector falls with its own camp.
        s.defeat_flag |= campBit;
        // The snapshot from the prepare step decides, not the victim's present defence. With camp
        // 1 alone in it, a win there sets 1 and then 2, so one fight reaches 3. With a protector
        // the first win leaves 1 or 2 and a second fight is needed.
        const bool protectorCamp = std::any_of(own.harry_cache.begin(), own.harry_cache.end(),
                                               [](const auto& d) { return d.pos != 1; });
        if (!protectorCamp) s.defeat_flag |= 2u;
        // Both camps are down: the victim joins the looted list and the target is cleared, so
        // another fight needs a new prepare. logLooting gets the id from the request because
        // `lootTarget` is 0 by then.
        if (s.defeat_flag == 3) {
          own.harried.push_back(q5->target_id);
          lootTarget = 0;
          logLooting(w, wire, role, q5->target_id, end->fight_id, now);
        }
      }
      r.defeat_flag = s.defeat_flag;
    }
  }
  // The fight's end goes out ahead of the reply about the looting, and only if a fight was fought.
  if (end) wire.sendOrdered(*end);
  wire.sendOrdered(r);
  if (r.err == 0) {
    sendSimple(wire, own.simple);
    // The looted list changes just when the second bit falls, so it is sent only then.
    if (r.defeat_flag == 3) {
      trans::PRTreeHarried h;
      h.list = own.harried;
      wire.sendOrdered(h);
    }
  }
  say(name + ": " + (end ? "PRCommonFightServerEnd fight " + std::to_string(end->fight_id) + " win_camp " +
                                std::to_string(end->win_camp) + ", "
                          : std::string()) +
      "PRTreeHarry err " + std::to_string(r.err) + " flag " + std::to_string(r.defeat_flag));
  return true;
}

bool answerTree(const trans::AnyMessage& m, TreeWorld& w, const std::string& dataDir,
                std::uint32_t role, testing_support::StandInGameServer& wire, std::uint32_t now,
                const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  // From here on the request counts as handled, even if no branch below knows it.
  if (name.rfind("PQTree", 0) != 0 && name != "PQUserTreePanel" && name != "PQUserTreeFrdPanel")
    return false;
  trans::STreeInfo& own = ownTree(w, dataDir, role, now);
  std::uint32_t& lootTarget = w.lootTarget[role];

  if (m.as<trans::PQTreeInfo>()) {
    trans::PRTreeInfo r;
    r.info = own;
    wire.sendOrdered(r);
    say(name + ": PRTreeInfo level " + std::to_string(own.simple.level));
  } else if (const auto* q1 = m.as<trans::PQTreePanel>()) {
    auto p = panelOf(w, q1->target_id);
    if (!p) {
      standin::refuse(wire, trans::err::kErrTreeNotInit);
      say(name + ": refused (no tree)");
      return true;
    }
    wire.sendOrdered(*p);
    say(name + ": PRTreePanel " + std::to_string(q1->target_id));
  } else if (m.as<trans::PQTreeSimple>()) {
    sendSimple(wire, own.simple);
    say(name + ": PRTreeSimple");
  } else if (const auto* q2 = m.as<trans::PQTreeBless>()) {
    trans::PRTreeBless r;
    r.type = q2->type;
    r.target_id = q2->target_id;
    auto& s = own.simple;
    // Target 0 means the role's own tree. The role's own id doesn't: otherTree() gives null for
    // it, as for an unknown player, and the request is refused.
    trans::STreeSimple* target = q2->target_id == 0 ? &s : nullptr;
    if (q2->target_id != 0) {
      if (auto* other = otherTree(w, role, q2->target_id)) target = &other->simple;
    }
    if (!target || q2->type < 1 || q2->type > 3) {
      r.err = trans::err::kErrTreeBlessType;
    } else if (q2->target_id == 0 ? s.self_bless_times == 0
                                  : (s.frd_bless_times == 0 || target->frd_be_bless_times == 0)) {
      r.err = trans::err::kErrTreeBlessTime;
    } else {
      // A blessing for oneself uses one counter. One for a friend uses two, the giver's
      // `frd_bless_times` and the receiver's `frd_be_bless_times`, and both were checked above to
      // be above 0, so neither wraps.
      if (q2->target_id == 0) {
        --s.self_bless_times;
      } else {
        --s.frd_bless_times;
        --target->frd_be_bless_times;
      }
      // Types 1 to 3 give 10, 20 and 30 xp.
      target->xp += 10u * q2->type;
    }
    wire.sendOrdered(r);
    sendSimple(wire, s);
    // The friend's counters go to the asking player as well; the comparison avoids sending the own
    // tree twice.
    if (target && target != &s) sendSimple(wire, *target);
    say(name + ": PRTreeBless err " + std::to_string(r.err));
  } else if (const auto* q3 = m.as<trans::PQTreeHarryPrepare>()) {
    trans::PRTreeHarryPrepare r;
    r.target_id = q3->target_id;
    auto p = panelOf(w, q3->target_id);
    if (!p || q3->target_id == role) {
      r.err = trans::err::kErrTreeNoTarget;
    } else if (harried(own, q3->target_id)) {
      r.err = trans::err::kErrTreeAlreadyHarried;
    } else if (own.simple.harry_times == 0) {
      r.err = trans::err::kErrTreeHarryTime;
    } else {
      // Preparing the same target again changes nothing, so a camp already beaten stays beaten.
      // Another target starts over with flag 0 and a fresh copy of its camps, and that copy is
      // sent before the reply.
      if (lootTarget != q3->target_id) {
        lootTarget = q3->target_id;
        own.harry_cache = p->defence;
        own.simple.defeat_flag = 0;
        trans::PRTreeHarryCache cache;
        cache.list = own.harry_cache;
        wire.sendOrdered(cache);
      }
    }
    wire.sendOrdered(r);
    say(name + ": PRTreeHarryPrepare err " + std::to_string(r.err));
  } else if (const auto* q6 = m.as<trans::PQTreeAddHarryTime>()) {
    trans::PRTreeAddHarryTime r;
    r.times = q6->times;
    // The limit is on the total bought so far, so several small purchases run into it just like
    // one large one.
    if (own.simple.add_harry_times + q6->times > TreeWorld::kBuyLimit) {
      r.err = trans::err::kErrTreeBuyHarryLimit;
    } else {
      own.simple.add_harry_times =
          static_cast<std::uint8_t>(own.simple.add_harry_times + q6->times);
      own.simple.harry_times = static_cast<std::uint8_t>(own.simple.harry_times + q6->times);
    }
    wire.sendOrdered(r);
    sendSimple(wire, own.simple);
    say(name + ": PRTreeAddHarryTime err " + std::to_string(r.err));
  } else if (const auto* q7 = m.as<trans::PQTreeInviteProtect>()) {
    trans::PRTreeInviteProtect r;
    r.target_id = q7->target_id;
    // One defender other than the role is enough to refuse. An accepted invitation changes no list
    // here; a protector is added when that player sends PQTreeProtect.
    if (std::any_of(own.defence.begin(), own.defence.end(),
                    [role](const auto& d) { return d.user_id != role; }))
      r.err = trans::err::kErrTreeDefenceMax;
    wire.sendOrdered(r);
    say(name + ": PRTreeInviteProtect err " + std::to_string(r.err));
  } else if (const auto* q8 = m.as<trans::PQTreeProtect>()) {
    trans::PRTreeProtect r;
    r.target_id = q8->target_id;
    // Level 0 marks a protection still running. Ended ones carry a level and no longer hold their
    // number.
    std::vector<std::uint8_t> used;
    for (const auto& p : own.protect)
      if (p.level == 0) used.push_back(p.num);
    // Takes the first free number of 15, 16 and 17: with 15 and 17 in use it is 16. With all three
    // in use it stays 0, which is the refusal below.
    std::uint8_t num = 0;
    for (std::uint8_t t : {15, 16, 17})
      if (num == 0 && std::find(used.begin(), used.end(), t) == used.end()) num = t;
    if (num == 0) {
      r.err = trans::err::kErrTreeProtectMax;
    } else if (auto* friendTree = otherTree(w, role, q8->target_id); !friendTree) {
      r.err = trans::err::kErrTreeNoTarget;
    } else {
      // The protection is kept on both sides under the same number: in the role's `protect` list
      // and as a camp with `pos` 2 in the friend's defence.
      own.protect.push_back(trans::STreeProtect{0, num, q8->target_id, now});
      friendTree->defence.push_back(trans::STreeDefence{2, num, role});
    }
    wire.sendOrdered(r);
    trans::PRTreeProtectList list;
    list.list = own.protect;
    wire.sendOrdered(list);
    say(name + ": PRTreeProtect err " + std::to_string(r.err));
  } else if (const auto* q9 = m.as<trans::PQTreeCancelProtect>()) {
    // With `self` 0 the role ends its own protection of the target; otherwise it removes the
    // target from its own defence.
    if (q9->self == 0) {
      for (auto& p : own.protect)
        if (p.level == 0 && p.target_id == q9->target_id)
          p.level = own.simple.level;  // ended: its reward stays
      trans::PRTreeProtectList list;
      list.list = own.protect;
      wire.sendOrdered(list);
    } else {
      auto& d = own.defence;
      // Sparing `pos` 1 keeps the role's own camp in place whatever id is sent.
      d.erase(
          std::remove_if(d.begin(), d.end(),
                         [q9](const auto& x) { return x.pos != 1 && x.user_id == q9->target_id; }),
          d.end());
      trans::PRTreeDefence list;
      list.list = d;
      wire.sendOrdered(list);
    }
    say(name + ": answered with the new list");
  } else if (m.as<trans::PQTreeProtectList>()) {
    trans::PRTreeProtectList r;
    r.list = own.protect;
    wire.sendOrdered(r);
    say(name + ": PRTreeProtectList");
  } else if (m.as<trans::PQTreeDefenceList>()) {
    trans::PRTreeDefence r;
    r.list = own.defence;
    wire.sendOrdered(r);
    say(name + ": PRTreeDefence");
  } else if (m.as<trans::PQTreeEventList>()) {
    trans::PRTreeEvent r;
    r.list = own.event;
    wire.sendOrdered(r);
    say(name + ": PRTreeEvent");
  } else if (const auto* q10 = m.as<trans::PQTreeEventOperate>()) {
    for (auto& e : own.event) {
      // Finished events are skipped, so repeating a request ends in the refusal after the loop.
      if (e.guid != q10->guid || e.finish == 1) continue;
      e.finish = 1;
      trans::PRTreeEventSet r;
      r.event = e;
      wire.sendOrdered(r);
      say(name + ": PRTreeEventSet " + std::to_string(e.guid));
      return true;
    }
    standin::refuse(wire, trans::err::kErrTreeNoEvent);
    say(name + ": refused (no open event)");
  } else if (m.as<trans::PQTreeProduceList>()) {
    trans::PRTreeProduce r;
    r.list = own.produce;
    wire.sendOrdered(r);
    say(name + ": PRTreeProduce");
  } else if (m.as<trans::PQTreeLogList>()) {
    trans::PRTreeLogList r;
    r.list = own.log;
    wire.sendOrdered(r);
    say(name + ": PRTreeLogList");
  } else if (m.as<trans::PQTreeHarriedList>()) {
    trans::PRTreeHarried r;
    r.list = own.harried;
    wire.sendOrdered(r);
    say(name + ": PRTreeHarried");
  } else if (const auto* q11 = m.as<trans::PQTreeTimes>()) {
    trans::PRTreeTimes r;
    r.data_type = q11->data_type;
    for (std::uint32_t id : q11->id_list) {
      // At most 200 ids are answered, counted over both lists; later ones appear in neither.
      if (r.list.size() + r.not_open_list.size() >= 200) break;
      const trans::STreeInfo* tree = otherTree(w, role, id);
      // The role's own id lands among the not open ones too, since otherTree() gives null for it.
      if (!tree) {
        r.not_open_list.push_back(id);
        continue;
      }
      trans::S2UInt32 e;
      e.first = id;
      if (q11->data_type == c::kTreeProtectTimes) {
        // Counts the trees that player `id` protects, leaving out the asking role's. If it
        // protects two others and the asker, the result is 2. The test on `pos` keeps a player's
        // own camp from counting, and a tree counts once however often the id stands in it.
        e.second = static_cast<std::uint32_t>(
            std::count_if(w.trees.begin(), w.trees.end(), [id, role](const auto& o) {
              return o.first != role && std::any_of(o.second.defence.begin(), o.second.defence.end(),
                                                    [id](const auto& d) { return d.pos != 1 && d.user_id == id; });
            }));
      } else {
        e.second = tree->simple.victim_times;
      }
      r.list.push_back(e);
    }
    wire.sendOrdered(r);
    say(name + ": PRTreeTimes " + std::to_string(r.list.size()) + " counted, " +
        std::to_string(r.not_open_list.size()) + " not open");
  } else if (const auto* q12 = m.as<trans::PQTreeDelLog>()) {
    auto& log = own.log;
    // Searches from the end, where logLooting appends, and drops a single entry, so the latest of
    // several matching ones goes.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->type != q12->type || it->target_id != q12->target_id) continue;
      trans::PRTreeLog r;
      r.set_type = c::kObjectDel;
      // Copied first, as the erase destroys the entry the reply has to name.
      r.log = *it;
      // The base of a reverse iterator lies one element past the one it refers to, so stepping on
      // by one gives the forward iterator to that very entry. The erase invalidates `it`, which is
      // why the loop must break afterwards.
      log.erase(std::next(it).base());
      wire.sendOrdered(r);
      break;
    }
    say(name + ": log entry dropped");
  } else if (const auto* q13 = m.as<trans::PQUserTreeFrdPanel>()) {
    trans::PRUserTreeFrdPanel r;
    r.target_id = q13->target_id;
    r.num = q13->num;
    wire.sendOrdered(r);
    say(name + ": PRUserTreeFrdPanel");
  } else {
    // Logged but not answered on the wire, and still reported as handled.
    say(name + ": no tree answer");
  }
  return true;
}

}  // namespace standin
