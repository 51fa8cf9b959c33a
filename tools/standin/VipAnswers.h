#pragma once
// The game stand-in's weekly VIP packs over res/xls VipTimeLimitShop and the three Global
// numbers vip_timelimitshop_max_week, _max_level and _buy_limit. Weeks count from the
// server's open time (week 1 its first seven days), the last configured week standing for
// every later one; a buying period ends with the week. It answers:
// - PQVipTimeLimitShopWeek: PRVipTimeLimitShopWeek (the week, the role's bought packs, the
//   start of the next week);
// - PQVipTimeLimitShopBuy (count 1): the pack's discounted price in diamonds, its items
//   and diamonds paid out (PRNotifyCoin, PRItemSet), then PRVipTimeLimitShopBuy with the
//   pack's record; a level above the role's VIP level (kErrVipTimeLimitShopLevelLimit), a
//   pack bought out in its period or a count other than 1 (kErrVipTimeLimitShopBuyLimit),
//   a level without a row (kErrItemDataNotExist) or short diamonds (kErrCoinLack) are
//   refused with the code and change nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// The week number since the open time (1 from the open on) and when the next one starts.
struct VipWeek {
  std::uint32_t week = 1;
  std::uint32_t nextStart = 0;
};
VipWeek vipWeekAt(std::uint32_t openTime, std::uint32_t now);

bool answerVip(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
               StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
               const std::function<void(const std::string&)>& say);

}  // namespace standin
