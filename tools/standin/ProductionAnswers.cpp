/*
 * Answers four building requests by changing the role's record in place and sending the notices
 * that describe the change. A request is matched by its message type; its branch runs the checks
 * first, so a refusal leaves buildings and coins as they were, then writes the record before
 * sending the matching notice. Adding and upgrading consult the design tables, while collecting
 * and speeding up use the small formulas at the top. A store is not ticked: it is worked out on
 * demand from the held amount, the level and the time point, so code that changes a level or
 * empties a store must also move the time point.
 */
#include "ProductionAnswers.h"

#include <algorithm>
#include <cmath>

#include "Purse.h"
#include "StandInTables.h"
#include "server/tables/BuildingTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Building types, not coin categories. The gold mine pays into `coin.money`, while `coin.gold`
// holds the diamonds that speed-ups cost.
constexpr std::uint32_t kGold = 2;
constexpr std::uint32_t kWater = 6;
constexpr std::uint32_t kCostRows = 200;
constexpr std::uint32_t kTopVip = 20;

// The formulas see a level from 1 to 10: a record at level 0 still produces as level 1, and a
// level above 10 earns like level 10.
std::uint32_t levelOf(const trans::SUserBuilding& b) {
  return std::clamp<std::uint32_t>(b.data.info_level, 1, 10);
}
// Output per minute: a level 3 mine makes 30, a level 3 well makes 4.
double speedOf(std::uint32_t type, std::uint32_t level) { return type == kGold ? 10.0 * level : level + 1.0; }
std::uint32_t outputOf(std::uint32_t type, std::uint32_t level) { return type == kGold ? 1000 * level : 50 * level; }
// `row` is the ordinal of the speed-up, counted from 1: the mine's third costs 15 diamonds, the
// well's third 30.
std::uint32_t priceOf(std::uint32_t type, std::uint32_t row) {
  row = std::min(row, kCostRows);
  return type == kGold ? 5 * row : 10 * row;
}
const char* counterOf(std::uint32_t type) {
  return type == kGold ? "building_goldfiel_speed_time" : "building_waterfactory_speed_time";
}
std::uint32_t allowedOf(std::uint32_t type, std::uint32_t vip) {
  vip = std::min(vip, kTopVip);
  return type == kGold ? vip + 2 : vip + 1;
}
// A reference into the record, so writing to it changes the purse. Types other than the mine fall
// through to water here and in the helpers above, so callers first pass the type through
// `productionBuilding`.
std::uint32_t& currencyOf(trans::SUserData& u, std::uint32_t type) { return type == kGold ? u.coin.money : u.coin.water; }
std::uint32_t cateOf(std::uint32_t type) { return type == kGold ? c::kCoinMoney : c::kCoinWater; }

// Null for a type that produces nothing or one the role does not own. The pointer goes into
// `building_list` and must not be kept across a `push_back`.
trans::SUserBuilding* productionBuilding(trans::SUserData& u, std::uint32_t type) {
  if (type != kGold && type != kWater) return nullptr;
  for (auto& b : u.building_list)
    if (b.building_type == type) return &b;
  return nullptr;
}

// The store of a production building now: what it held, plus its output since its time
// point (one ahead of the clock counts no time), up to 480 minutes of output.
std::uint32_t storedOf(const trans::SUserBuilding& b, std::uint32_t now) {
  // A level 3 mine holding 100 after 90 seconds has 100 + floor(1.5 * 30) = 145, against a cap of
  // 30 * 480 = 14400. The comparison with `now` comes before the subtraction, because an unsigned
  // difference would wrap to a huge time.
  const double speed = speedOf(b.building_type, levelOf(b));
  const double elapsed = b.ext.time_point < now ? static_cast<double>(now - b.ext.time_point) : 0;
  return static_cast<std::uint32_t>(std::min(b.ext.production + std::floor(elapsed / 60 * speed), speed * 8 * 60));
}

// Bundles what a refusal needs: the error code to the client and the reason to the log. The call
// inside is qualified because the member `refuse` hides the free function of that name.
struct Reply {
  testing_support::StandInGameServer& wire;
  const std::function<void(const std::string&)>& say;
  std::string name;
  void refuse(std::uint32_t err, const std::string& why) {
    standin::refuse(wire, err);
    say(name + ": refused (" + why + ")");
  }
};

// Sends the notice for one coin category and leaves the record alone; callers change the balance
// themselves.
void notifyCoin(testing_support::StandInGameServer& wire, std::uint8_t setType, std::uint32_t path,
                std::uint32_t cate, std::uint32_t val) {
  trans::PRNotifyCoin n;
  n.set_type = setType;
  n.path = path;
  n.coins.push_back({cate, 0, val});
  wire.sendOrdered(n);
}

}  // namespace

bool answerProduction(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& u,
                      StandInTables& tables, std::uint32_t now, const std::function<void(const std::string&)>& say) {
  Reply r{wire, say, std::string(m.name())};
  if (const auto* q = m.as<trans::PQBuildingAdd>()) {
    if (!tables.ready()) {
      r.refuse(trans::err::kErrBuildingDataNotExist, "no tables");
      return true;
    }
    // Stays in scope until the branch returns, covering the table lookup below, and is created
    // after the `ready` check.
    StandInTables::Use use(tables);
    if (!server::findBuilding(q->building_type)) {
      r.refuse(trans::err::kErrBuildingDataNotExist, "no building of type " + std::to_string(q->building_type));
      return true;
    }
    // One building of each type.
    std::uint32_t guid = 0;
    // One pass does two jobs: it finds a building of the same type and gathers the highest guid.
    // The new building takes that guid plus one, so the first in an empty list gets 1.
    for (const auto& b : u.building_list) {
      if (b.building_type == q->building_type) {
        r.refuse(trans::err::kErrBuildingCountNotMax, "type " + std::to_string(q->building_type) + " built");
        return true;
      }
      guid = std::max(guid, b.building_guid);
    }
    trans::SUserBuilding b;
    b.building_type = q->building_type;
    b.building_guid = guid + 1;
    b.data.info_id = q->building_type;
    b.data.info_type = q->building_type;
    b.data.info_level = 1;
    b.data.info_position = q->building_position;
    // Production counts from this moment, so a new building starts with nothing earned.
    b.ext.time_point = now;
    u.building_list.push_back(b);
    trans::PRBuildingSet set;
    set.set_type = c::kObjectAdd;
    set.building = b;
    wire.sendOrdered(set);
    say(r.name + " type " + std::to_string(q->building_type) + ": guid " + std::to_string(b.building_guid) +
        "; PRBuildingSet");
    return true;
  }
  if (const auto* q = m.as<trans::PQBuildingUpgrade>()) {
    trans::SUserBuilding* b = nullptr;
    // Type and guid must both match; a right guid under another type is refused.
    for (auto& x : u.building_list)
      if (x.building_type == q->building_type && x.building_guid == q->building_id) b = &x;
    if (!b) {
      r.refuse(trans::err::kErrBuildingGuidNotExist, "no building " + std::to_string(q->building_id));
      return true;
    }
    if (!tables.ready()) {
      r.refuse(trans::err::kErrBuildingDataNotExist, "no tables");
      return true;
    }
    StandInTables::Use use(tables);
    const std::uint32_t next = std::uint32_t{b->data.info_level} + 1;
    if (!server::findBuildingUpgrade(q->building_type, next)) {
      r.refuse(trans::err::kErrBuildingDataNotExist, "no level " + std::to_string(next));
      return true;
    }
    // A level with no required team level in the tables passes this check.
    const auto needed = server::buildingUpgradeTeamLevel(q->building_type, next);
    if (needed && *needed > u.simple.team_level) {
      r.refuse(trans::err::kErrBuildingUpgrateNotLevel, "team level");
      return true;
    }
    // What the old level made so far stays in the store.
    if (productionBuilding(u, q->building_type)) {
      // Must run before the level is raised, since `storedOf` reads the level from the record. A
      // mine going from level 1 to 2 after an hour banks 600 at the old 10 a minute, then earns 20
      // a minute from now.
      b->ext.production = storedOf(*b, now);
      b->ext.time_point = now;
    }
    b->data.info_level = static_cast<std::uint16_t>(next);
    trans::PRBuildingSet set;
    set.set_type = c::kObjectUpdate;
    set.building = *b;
    wire.sendOrdered(set);
    say(r.name + " type " + std::to_string(q->building_type) + ": level " + std::to_string(next) + "; PRBuildingSet");
    return true;
  }
  if (const auto* q = m.as<trans::PQBuildingGetOutput>()) {
    trans::SUserBuilding* b = productionBuilding(u, q->building_type);
    if (!b) {
      r.refuse(trans::err::kErrBuildingDataNotExist, "no production building of type " + std::to_string(q->building_type));
      return true;
    }
    // Taken before the store is reset below, as the same figure goes to the purse, the notice and
    // the log.
    const std::uint32_t amount = storedOf(*b, now);
    std::uint32_t& held = currencyOf(u, q->building_type);
    // Adds in 64 bits and stops at the 32-bit maximum, so a nearly full balance cannot wrap round
    // to a small one.
    held = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{held} + amount, 0xFFFFFFFFu));
    notifyCoin(wire, c::kObjectAdd, c::kPathBuildingGetOutput, cateOf(q->building_type), amount);
    b->ext.production = 0;
    b->ext.time_point = now;
    trans::PRBuildingSet set;
    set.set_type = c::kObjectUpdate;
    set.building = *b;
    wire.sendOrdered(set);
    say(r.name + " type " + std::to_string(q->building_type) + ": " + std::to_string(amount) +
        " collected; PRNotifyCoin, PRBuildingSet");
    return true;
  }
  if (const auto* q = m.as<trans::PQBuildingSpeedOutput>()) {
    trans::SUserBuilding* b = productionBuilding(u, q->building_type);
    if (!b || (q->times != 1 && q->times != 10)) {
      r.refuse(trans::err::kErrBuildingSpeedError, "no production building or times " + std::to_string(q->times));
      return true;
    }
    // Indexing creates the counter when the role has none. The reference is kept because the
    // limit, the price and the final count all use it.
    trans::SUserVar& counter = u.var_map[counterOf(q->building_type)];
    const std::uint32_t allowed = allowedOf(q->building_type, u.simple.vip_level);
    // A counter already past the limit, as after a drop in VIP level, gives 0 instead of an
    // unsigned wrap.
    const std::uint32_t left = counter.value < allowed ? allowed - counter.value : 0;
    // A request for 10 with 3 left performs 3, and the price, gain and multiplier list all follow
    // `n` instead of the requested count.
    const std::uint32_t n = std::min(q->times, left);
    if (n == 0) {
      r.refuse(trans::err::kErrBuildingSpeedError, "no speed-up left");
      return true;
    }
    // Prices continue from the speed-ups already used: a mine with 2 used and 3 more to do pays 15
    // + 20 + 25 = 60. The check below proves the total is no more than the 32-bit balance, which
    // makes the later narrowing casts lossless.
    std::uint64_t price = 0;
    for (std::uint32_t k = 1; k <= n; ++k) price += priceOf(q->building_type, counter.value + k);
    if (u.coin.gold < price) {
      r.refuse(trans::err::kErrCoinLack, "diamonds");
      return true;
    }
    u.coin.gold -= static_cast<std::uint32_t>(price);
    notifyCoin(wire, c::kObjectDel, c::kPathBuildingSpeedOutput, c::kCoinGold, static_cast<std::uint32_t>(price));
    // Speed-up output is a fixed sum per level and does not touch the store or its time point: a
    // level 3 mine sped up 3 times gives 1000 * 3 * 3 = 9000.
    const std::uint32_t gain = outputOf(q->building_type, levelOf(*b)) * n;
    std::uint32_t& held = currencyOf(u, q->building_type);
    held = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{held} + gain, 0xFFFFFFFFu));
    notifyCoin(wire, c::kObjectAdd, c::kPathBuildingSpeedOutput, cateOf(q->building_type), gain);
    // Raised after pricing, because the price loop counts from the old value.
    counter.value += n;
    trans::PRVarSet var;
    var.set_type = c::kObjectUpdate;
    var.var_key = counterOf(q->building_type);
    var.var_value = counter.value;
    wire.sendOrdered(var);
    trans::PRBuildingSpeedOutput out;
    out.building_type = q->building_type;
    out.list_crit_times.assign(n, 1);
    out.add_value = gain;
    wire.sendOrdered(out);
    say(r.name + " type " + std::to_string(q->building_type) + " x" + std::to_string(n) + ": " +
        std::to_string(gain) + " for " + std::to_string(price) + " diamonds; PRNotifyCoin, PRVarSet, PRBuildingSpeedOutput");
    return true;
  }
  // No branch matched: nothing was sent or changed, and the caller may offer the message
  // elsewhere.
  return false;
}

}  // namespace standin
