#pragma once
// The game stand-in's recharge: the orders the account stand-in's pay callback wrote to
// the paid-orders file (StandInWeb.h, paidOrdersFile) are credited to the admitted role
// once each, as the game server does: the offer's diamonds (price × 10) and the bonus of
// its next purchase (`Pay` present, by the purchases of that price so far; the first is
// the first-purchase bonus), VIP experience (price × 10) with the level-ups of the `Level`
// rows up to VIP 20, the order in the purchase list and the totals, and a month card for
// the offers of picture 1 (30 days, added to one still running) and 8 (for good). The
// client is told with PRNotifyCoin (diamonds; VIP experience and level set), PRPayList,
// PRPayInfo, PRPayMonthCardList (cards only) and PRPayNotice. Orders of another role wait
// for its login; a line that is no order, or a price without a row, is logged and skipped.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/gen/Records.h"

namespace standin {

struct PayDesk {
  std::set<std::string> done;  // order ids credited or skipped this run
  // Orders read but not yet credited, by id: their role was not online.
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> waiting;  // role, price
  std::uintmax_t readSize = 0;  // the file's size at the last reading
  std::uint32_t nextUid = 1;    // the purchase records' order numbers
};

// An online role: its record as the answers change it and its connection.
struct PayTarget {
  trans::SUserData* user = nullptr;
  testing_support::StandInGameServer::Connection connection = 0;
};

// Reads the file's new orders when it grew, then credits every waiting order whose role
// is online, on that role's connection.
void creditPaid(PayDesk& desk, testing_support::StandInGameServer& wire,
                const std::function<std::optional<PayTarget>(std::uint32_t role)>& online, const std::string& paidFile,
                StandInTables& tables, std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
