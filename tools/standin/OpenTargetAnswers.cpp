/*
 * Hands out the rewards and sells the goods of the opening targets, which unlock day by day after
 * the server's opening time. Taking and buying share the checks on tables, row and day, then part
 * ways. Each leaves its own mark in the role's record, and that mark is what stops a second take
 * or purchase.
 */
#include "OpenTargetAnswers.h"

#include <ctime>

#include <fmt/format.h>

#include "Purse.h"
#include "core/ServerDate.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// From day 11 on everything is refused, the rows of earlier days included.
constexpr int kLastDay = 10;

// A target of 0 in the level and payment cases is never met, so an empty table value doesn't give
// the reward away. Login needs no check, as the role is making the request. Types without a case
// count as not done.
bool done(const server::OpenTargetRecord& row, const trans::SUserData& user) {
  const std::uint32_t target = wholeOf(row.if_value_1);
  switch (wholeOf(row.if_type)) {
    case c::kOpenTargetIfTypeLogin: return true;
    case c::kOpenTargetIfTypeTeamLevel: return target > 0 && target <= user.simple.team_level;
    case c::kOpenTargetIfTypeAddPay: return target > 0 && target <= user.pay_info.pay_sum;
    default: return false;
  }
}

}  // namespace

// Counts game days from 1, the day of opening; a day turns kGameDayTurn seconds after local
// midnight. Were that 4 hours, a server opened at 03:00 would still be in the previous date's day,
// and 05:00 the same morning would be day 2.
int openTargetDay(std::uint32_t openTime, std::uint32_t now) {
  // Local calendar dates of the shifted times, as the client counts them.
  const auto day = [](std::int64_t t) {
    const std::time_t shifted = static_cast<std::time_t>(t - kGameDayTurn);
    std::tm tm{};
    localtime_r(&shifted, &tm);
    return core::dayNumber(core::ServerDate::fromTm(tm));
  };
  // A clock behind the opening time gives day 1, not zero or a negative day.
  if (now < openTime) return 1;
  return static_cast<int>(day(now) - day(openTime)) + 1;
}

bool answerOpenTarget(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                      StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
                      const std::function<void(const std::string&)>& say) {
  const auto* take = m.as<trans::PQOpenTargetTake>();
  const auto* buy = m.as<trans::PQOpenTargetBuy>();
  if (!take && !buy) return false;
  const std::uint32_t day = take ? take->day : buy->day;
  const std::uint32_t guid = take ? take->guid : buy->guid;
  const std::string what = fmt::format("{} {}/{}", m.name(), day, guid);
  if (!tables.ready()) {
    refuse(wire, trans::err::kErrActivitySqlInvaild);
    say(what + ": refused (no tables)");
    return true;
  }
  StandInTables::Use use(tables);
  const auto row = server::findOpenTarget(day, guid);
  const int today = openTargetDay(openTime, now);
  // Earlier days stay open: on day 5 the row of day 3 can still be taken, that of day 6 can't.
  if (!row || static_cast<int>(day) > today || today > kLastDay) {
    refuse(wire, trans::err::kErrActivitySqlInvaild);
    say(what + ": refused (no such row, a later day, or the targets are over)");
    return true;
  }
  Purse purse(wire, user);
  if (take) {
    // Day 3 with guid 12 gives "opent_target_take_3_12". The spelling is part of the key: changing
    // it would lose the marks already set and let rewards be taken again.
    const std::string key = fmt::format("opent_target_take_{}_{}", day, guid);
    if (wholeOf(row->a_type) == c::kOpenTargetActionTypeBuy || varOf(user, key) > 0 || !done(*row, user)) {
      refuse(wire, trans::err::kErrActivitySqlInvaild);
      say(what + ": refused (a purchase, taken, or not done)");
      return true;
    }
    setVar(wire, user, key);
    std::vector<trans::S3UInt32> rewards;
    for (const auto& t : row->reward) rewards.push_back(coinOf(t));
    purse.pay(rewards, c::kPathOpenTargetTake);
    trans::PROpenTargetTake r;  // by field: braces would fill the message head first
    r.day = day;
    r.guid = guid;
    wire.sendOrdered(r);
    say(what + ": taken; PRVarSet, the rewards, PROpenTargetTake");
    return true;
  }
  const std::string key = fmt::format("opent_target_buy_{}_{}", day, guid);
  // The order matters: charge has a side effect and must stay last, so it runs only when nothing
  // else refuses. The test of coin_1 has to come before it is dereferenced.
  if (wholeOf(row->a_type) != c::kOpenTargetActionTypeBuy || varOf(user, key) > 0 || !row->coin_1 ||
      !purse.charge(coinOf(*row->coin_1), c::kPathOpenTargetBuy)) {
    refuse(wire, trans::err::kErrActivitySqlInvaild);
    say(what + ": refused (no purchase, bought, or short of the price)");
    return true;
  }
  // Marked under the key tested above, once the price is paid and before the goods are handed
  // over.
  setVar(wire, user, key);
  std::vector<trans::S3UInt32> goods;
  for (const auto& t : row->item) goods.push_back(coinOf(t));
  purse.pay(goods, c::kPathOpenTargetBuy);
  trans::PROpenTargetBuy r;
  r.day = day;
  r.guid = guid;
  wire.sendOrdered(r);
  say(what + ": bought; the price, PRVarSet, the goods, PROpenTargetBuy");
  return true;
}

}  // namespace standin
