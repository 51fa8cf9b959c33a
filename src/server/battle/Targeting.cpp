// Target selection by range condition. The filters, orders, tie rules and draws are
// part of the fight's result: the game server's host replays them.
#include "server/battle/Targeting.h"

#include <algorithm>
#include <limits>

#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

std::uint32_t depthOfStation(std::int64_t station) {
  std::int64_t r = station % 3;
  if (r < 0) r += 3;
  switch (r) {
    case 0:
      return tc::kFightIndexFront;
    case 1:
      return tc::kFightIndexMid;
    default:
      return tc::kFightIndexBack;
  }
}

std::uint32_t rowOfStation(std::int64_t station) {
  switch (station / 3) {  // C++ division truncates toward zero
    case 0:
      return tc::kFightIndexFirst;
    case 1:
      return tc::kFightIndexSecond;
    case 2:
      return tc::kFightIndexThird;
    default:
      return 0;
  }
}

Soldiers getTenSoldier(const Soldiers& candidates, std::int64_t centre) {
  const std::int64_t cross[5] = {centre, centre - 1, centre + 1, centre - 3, centre + 3};
  Soldiers out;
  for (SFightSoldier* c : candidates) {
    std::int64_t s = stationOf(*c);
    if (std::find(std::begin(cross), std::end(cross), s) != std::end(cross)) out.push_back(c);
  }
  return out;
}

namespace {

// A count of repeated picks (kFightSkillRandomN) larger than this is cut to it: no
// line-up has more than nine fighters a side, so only a broken table reaches it, and it
// keeps such a row from building a target list without end.
constexpr double kMaxRepeatPicks = 100;

// A draw bound from a count: whole, within what the seeded source takes.
std::int32_t boundOf(double n) {
  if (!(n > 0)) return 0;
  if (n >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(n);
}

// The index (from 0) of a random pick among size entries: fightRand(size) + 1 counted
// from 1. A draw outside the list (a fight without seed answers 10000) is held to its
// last entry rather than read past it.
std::size_t pickIndex(SFightSoldier& actor, std::size_t size) {
  std::int32_t d = actor.fight ? actor.fight->fightRand(boundOf(static_cast<double>(size))) : 0;
  if (d < 0) return 0;
  return std::min(static_cast<std::size_t>(d), size - 1);
}

bool reached(std::size_t taken, double n) {
  return static_cast<double>(taken) == n;
}

// The row of rowScanOrder for the actor; an actor in no row scans as one in row 3.
const std::array<int, 9>& scanRowOf(const SFightSoldier& actor) {
  std::uint32_t row = rowOfStation(stationOf(actor));
  if (row < tc::kFightIndexFirst || row > tc::kFightIndexThird) row = tc::kFightIndexThird;
  return rowScanOrder[row - 1];
}

// The order in which the row rules consult the rows (codes 1 .. 3).
std::array<std::uint32_t, 3> rowOrderOf(const SFightSoldier& actor) {
  switch (rowOfStation(stationOf(actor))) {
    case tc::kFightIndexFirst:
      return {1, 2, 3};
    case tc::kFightIndexSecond:
      return {2, 1, 3};
    default:
      return {3, 2, 1};
  }
}

// Scan pick: at each station of the scan row the first candidate standing there that
// passes the test; stops after a station once the number taken equals n.
template <class Pred>
void scanPick(const Soldiers& cands, const std::array<int, 9>& scan, double n, Pred pred,
              Soldiers& taken) {
  for (int pos : scan) {
    for (SFightSoldier* c : cands) {
      if (stationOf(*c) == pos && pred(*c)) {
        taken.push_back(c);
        break;
      }
    }
    if (reached(taken.size(), n)) return;
  }
}

Soldiers statusFirstScan(const Soldiers& cands, const SFightSoldier& actor, double n,
                         std::uint32_t kind) {
  const auto& scan = scanRowOf(actor);
  Soldiers taken;
  scanPick(
      cands, scan, n, [kind](const SFightSoldier& f) { return holds(f, kind) != nullptr; }, taken);
  if (static_cast<double>(taken.size()) < n)
    scanPick(
        cands, scan, n, [kind](const SFightSoldier& f) { return holds(f, kind) == nullptr; },
        taken);
  return taken;
}

// R random picks without repetition from the pool.
void randomPicks(SFightSoldier& actor, Soldiers pool, double r, Soldiers& out) {
  while (r > 0 && !pool.empty()) {
    std::size_t i = pickIndex(actor, pool.size());
    out.push_back(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    r -= 1;
  }
}

// Ranking for the grouped picks: negative when a ranks before b, 0 when they tie.
using Rank = int (*)(const SFightSoldier&, const SFightSoldier&);

template <class T>
int ascending(T a, T b) {
  return a < b ? -1 : (a == b ? 0 : 1);
}

int byHpShare(const SFightSoldier& a, const SFightSoldier& b) {
  return ascending(hpShare(a), hpShare(b));
}
int byHp(const SFightSoldier& a, const SFightSoldier& b) {
  return ascending(a.hp, b.hp);
}
int byRageThenSpeed(const SFightSoldier& a, const SFightSoldier& b) {
  if (a.rage != b.rage) return a.rage > b.rage ? -1 : 1;
  return ascending(b.last_ext_able.speed, a.last_ext_able.speed);
}
int byAttack(const SFightSoldier& a, const SFightSoldier& b) {
  return ascending(largerAttack(b), largerAttack(a));
}

// The candidates (less leaveOut) in groups of equal rank, the groups in rank order and
// each in candidate order: a stable sort by rank, done by insertion (nine fighters at
// most), so the groups lie side by side in one list.
Soldiers rankedGroups(const Soldiers& cands, Rank rank, const SFightSoldier* leaveOut) {
  Soldiers ranked;
  ranked.reserve(cands.size());
  for (SFightSoldier* c : cands) {
    if (c == leaveOut) continue;
    std::size_t at = ranked.size();
    while (at > 0 && rank(*c, *ranked[at - 1]) < 0) --at;
    ranked.insert(ranked.begin() + static_cast<std::ptrdiff_t>(at), c);
  }
  return ranked;
}

// Whole groups while they fit in n; the first group that does not fit gives random
// picks for what is left.
Soldiers takeGroups(SFightSoldier& actor, const Soldiers& ranked, Rank rank, double n) {
  Soldiers out;
  double r = n;
  for (std::size_t begin = 0; begin < ranked.size();) {
    std::size_t end = begin + 1;
    while (end < ranked.size() && rank(*ranked[end], *ranked[begin]) == 0) ++end;
    const auto first = ranked.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = ranked.begin() + static_cast<std::ptrdiff_t>(end);
    const double size = static_cast<double>(end - begin);
    if (size <= r) {
      out.insert(out.end(), first, last);
      r -= size;
    } else if (r > 0) {
      randomPicks(actor, Soldiers(first, last), r, out);
      r = 0;
    }
    begin = end;
  }
  return out;
}

// The depth groups in candidate order: index 0 front, 1 mid, 2 back.
std::array<Soldiers, 3> depthGroups(const Soldiers& cands) {
  std::array<Soldiers, 3> g;
  for (SFightSoldier* c : cands) {
    switch (depthOfStation(stationOf(*c))) {
      case tc::kFightIndexFront:
        g[0].push_back(c);
        break;
      case tc::kFightIndexMid:
        g[1].push_back(c);
        break;
      default:
        g[2].push_back(c);
        break;
    }
  }
  return g;
}

Soldiers firstNonEmpty(const std::array<Soldiers, 3>& depth, int a, int b, int c) {
  if (!depth[a].empty()) return depth[a];
  if (!depth[b].empty()) return depth[b];
  return depth[c];
}

// The row lists (index 0 for row 1), each sorted by station; candidates on equal
// stations keep their candidate order. Each candidate is put in place as it comes (a
// stable insertion: a row holds three stations' fighters, and no buffer is needed).
std::array<Soldiers, 3> rowLists(const Soldiers& cands, bool descending) {
  std::array<Soldiers, 3> rows;
  for (SFightSoldier* c : cands) {
    std::uint32_t row = rowOfStation(stationOf(*c));
    if (row < tc::kFightIndexFirst || row > tc::kFightIndexThird) continue;
    Soldiers& r = rows[row - 1];
    const std::int64_t s = stationOf(*c);
    std::size_t at = r.size();
    while (at > 0 && (descending ? s > stationOf(*r[at - 1]) : s < stationOf(*r[at - 1]))) --at;
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), c);
  }
  return rows;
}

// Taking one by one until n are taken; n 0 stops after the first take.
void takeUntil(const Soldiers& from, double n, Soldiers& out) {
  for (SFightSoldier* c : from) {
    out.push_back(c);
    if (reached(out.size(), n) || n == 0) return;
  }
}

const Soldiers& ownRowList(const std::array<Soldiers, 3>& rows, const SFightSoldier& actor) {
  std::uint32_t row = rowOfStation(stationOf(actor));
  if (row < tc::kFightIndexFirst || row > tc::kFightIndexThird) row = tc::kFightIndexThird;
  return rows[row - 1];
}

void filterCandidates(Soldiers& c, const SFightSoldier& actor, double n, double sideRule,
                      double type) {
  if ((type == tc::kFightPhysical || type == tc::kFightMagic) && n == 1) {
    for (SFightSoldier* f : c) {
      if (holds(*f, tc::kFightOddXYHL)) {
        c.assign(1, f);
        break;
      }
    }
  }
  auto drop = [&c](auto pred) { c.erase(std::remove_if(c.begin(), c.end(), pred), c.end()); };
  // The hidden (for a single enemy target, without Perception) and those in a storm leave
  // in one pass.
  const bool dropHidden =
      n == 1 && sideRule == tc::kFightTargetOpposite && !holds(actor, tc::kFightOddPerception);
  drop([dropHidden](const SFightSoldier* f) {
    return (dropHidden && holds(*f, tc::kFightOddHide)) || holds(*f, tc::kFightOddStorm);
  });
  if (holds(actor, tc::kFightOddConfusion))
    drop([&actor](const SFightSoldier* f) { return f->guid == actor.guid; });
}

// A range condition as a rule number; anything that is no whole number in range is no
// rule (and chooses nothing).
std::int64_t ruleOf(double cond) {
  if (!(cond >= 0) || cond > 1e9 || cond != whole(cond)) return -1;
  return static_cast<std::int64_t>(cond);
}

// A number of the table as a status kind, when it can be one.
bool asKind(double n, std::uint32_t& kind) {
  if (!(n >= 0) || n > std::numeric_limits<std::uint32_t>::max() || n != whole(n)) return false;
  kind = static_cast<std::uint32_t>(n);
  return true;
}

}  // namespace

Soldiers getTargetSoldier(const SFightPlayerInfo& side, const Soldiers& candidates,
                          SFightSoldier& actor, double cond, double count, double sideRule,
                          double type) {
  (void)side;  // the side the candidates come from plays no part in the choice
  Soldiers c = candidates;
  return getTargetSoldierFrom(c, actor, cond, count, sideRule, type);
}

Soldiers getTargetSoldierFrom(Soldiers& candidates, SFightSoldier& actor, double cond,
                              double count, double sideRule, double type) {
  double n = count;
  filterCandidates(candidates, actor, n, sideRule, type);
  const Soldiers& c = candidates;
  Soldiers out;
  out.reserve(c.size());

  switch (ruleOf(cond)) {
    case tc::kFightSkillCommon:
      scanPick(
          c, scanRowOf(actor), n, [](const SFightSoldier&) { return true; }, out);
      return out;
    case tc::kFightSkillCommonTen:
      for (int pos : scanRowOf(actor)) {
        for (SFightSoldier* f : c)
          if (stationOf(*f) == pos) return getTenSoldier(c, pos);
      }
      return out;
    case tc::kFightSkillStunFirst:
      return statusFirstScan(c, actor, n, tc::kFightOddStun);
    case tc::kFightSkillSilentFirst:
      return statusFirstScan(c, actor, n, tc::kFightOddSilent);
    case tc::kFightSkillConfusionFirst:
      return statusFirstScan(c, actor, n, tc::kFightOddConfusion);
    case tc::kFightSkillStatusId: {
      std::uint32_t kind = 0;
      if (!asKind(n, kind)) return out;
      for (SFightSoldier* f : c)
        if (holds(*f, kind)) out.push_back(f);
      return out;
    }
    case tc::kFightSkillRandom:
      if (static_cast<double>(c.size()) <= n) return c;
      randomPicks(actor, c, n, out);
      return out;
    case tc::kFightSkillRandomNotSelf: {
      Soldiers pool = c;
      while (static_cast<double>(out.size()) < n && !pool.empty()) {
        std::size_t i = pickIndex(actor, pool.size());
        SFightSoldier* f = pool[i];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        if (f != &actor) out.push_back(f);
      }
      return out;
    }
    case tc::kFightSkillRandomN:
      if (c.empty()) return out;
      for (double i = 1; i <= n && i <= kMaxRepeatPicks; ++i)
        out.push_back(c[pickIndex(actor, c.size())]);
      return out;
    case tc::kFightSkillRandom2N:
      if (n >= 3 && actor.fight) n = 2 + actor.fight->fightRand(boundOf(n - 1));
      if (static_cast<double>(c.size()) <= n) return c;
      randomPicks(actor, c, n, out);
      return out;
    case tc::kFightSkillRandom1N:
      if (n >= 2 && actor.fight) n = 1 + actor.fight->fightRand(boundOf(n));
      if (static_cast<double>(c.size()) <= n) return c;
      randomPicks(actor, c, n, out);
      return out;
    case tc::kFightSkillHPMin:
      return takeGroups(actor, rankedGroups(c, byHpShare, nullptr), byHpShare, n);
    case tc::kFightSkillHPMinNotSelf:
      return takeGroups(actor, rankedGroups(c, byHpShare, &actor), byHpShare, n);
    case tc::kFightSkillHPMinFix:
      return takeGroups(actor, rankedGroups(c, byHp, nullptr), byHp, n);
    case tc::kFightSkillRage:
      return takeGroups(actor, rankedGroups(c, byRageThenSpeed, nullptr), byRageThenSpeed, n);
    case tc::kFightSkillRage1N: {
      const Soldiers ranked = rankedGroups(c, byRageThenSpeed, nullptr);
      if (n >= 2 && actor.fight) n = 1 + actor.fight->fightRand(boundOf(n));
      return takeGroups(actor, ranked, byRageThenSpeed, n);
    }
    case tc::kFightSkillAttackMax:
      return takeGroups(actor, rankedGroups(c, byAttack, nullptr), byAttack, n);
    case tc::kFightSkillMid:
      return firstNonEmpty(depthGroups(c), 1, 2, 0);
    case tc::kFightSkillFront:
      return firstNonEmpty(depthGroups(c), 0, 1, 2);
    case tc::kFightSkillBack:
      return firstNonEmpty(depthGroups(c), 2, 1, 0);
    case tc::kFightSkillCurrentRow: {
      std::array<Soldiers, 3> rows = rowLists(c, false);
      for (std::uint32_t r : rowOrderOf(actor))
        if (!rows[r - 1].empty()) return rows[r - 1];
      return out;
    }
    case tc::kFightSkillCurrentRowLast: {
      std::array<Soldiers, 3> rows = rowLists(c, true);
      Soldiers seq;
      for (std::uint32_t r : rowOrderOf(actor))
        seq.insert(seq.end(), rows[r - 1].begin(), rows[r - 1].end());
      takeUntil(seq, n, out);
      return out;
    }
    case tc::kFightSkillCurrentRowLastTen: {
      std::array<Soldiers, 3> rows = rowLists(c, true);
      for (std::uint32_t r : rowOrderOf(actor))
        if (!rows[r - 1].empty()) return getTenSoldier(c, stationOf(*rows[r - 1].front()));
      return out;
    }
    case tc::kFightSkillCurrentRowFirst:
      takeUntil(ownRowList(rowLists(c, false), actor), n, out);
      return out;
    case tc::kFightSkillCurrentRowRandom:
      randomPicks(actor, ownRowList(rowLists(c, false), actor), n, out);
      return out;
    case tc::kFightSkillSelf:
      return Soldiers{&actor};
    case tc::kFightSkillAll:
      return c;
    case tc::kFightSkillOccu:
      for (SFightSoldier* f : c)
        if (f->occupation == n) out.push_back(f);
      return out;
    case tc::kFightSkillEquip:
      for (SFightSoldier* f : c)
        if (f->equip_type == n) out.push_back(f);
      return out;
    case tc::kFightSkillTenRandom:
      if (c.empty()) return out;
      return getTenSoldier(c, stationOf(*c[pickIndex(actor, c.size())]));
    case tc::kFightSkillTenSelf:
      return getTenSoldier(c, stationOf(actor));
    default:
      return out;
  }
}

}  // namespace server
