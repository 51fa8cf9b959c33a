#pragma once
// The recharge rules over the player's purchases and month cards, as plain functions of
// the records, so they hold without a running client.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/tables/ShopTables.h"
#include "trans/gen/Records.h"

namespace game::pay {

inline constexpr int kVipMax = 20;

// A month card as an offer sees it.
struct CardState {
  std::int64_t secondsLeft = 0;
  bool owned = false;
  std::optional<trans::SUserMonthCard> card;
  bool permanent = false;
};

// The timed month card that counts: (seconds left, owned).
struct TimedCard {
  std::int64_t secondsLeft = 0;
  bool owned = false;
};

// One line of a VIP level's privileges: icon 0 is the level's own description, otherwise
// the privilege row id.
struct PrivilegeLine {
  double icon = 0;
  std::string rights;
};

std::size_t countPayByPrice(const std::vector<trans::SUserPay>& list, double price);
// Whole days, 12 hours or more counting as one.
std::int64_t timeDay(std::int64_t seconds);
// The first card bought at the offer's price.
CardState cardOfOffer(const std::vector<trans::SUserMonthCard>& cards, double pay, std::int64_t now);
// The first timed card still running; with none running the first timed card (0 s left);
// with no timed card (0, false). Permanent cards do not count.
TimedCard firstTimedCard(const std::vector<trans::SUserMonthCard>& cards, std::int64_t now);
bool hasPermanentCard(const std::vector<trans::SUserMonthCard>& cards);
// Bonus diamonds of the next purchase of the offer.
double nextPresent(const server::PayRecord& offer, const std::vector<trans::SUserPay>& list);
// Adds purchases: an order already held (same uid) is replaced in place, a new one appended.
void mergePays(std::vector<trans::SUserPay>& list, const std::vector<trans::SUserPay>& incoming);
// A privilege name with its one placeholder ("%d", "%s", "%.1f", ...) replaced by the
// value; "%%" reads as "%". The name is never handed to a formatter, so any other "%" in
// it is shown as it stands.
std::string fillPrivilege(const std::string& name, double value);
// The lines of a VIP level: its description when not empty, then every privilege of the
// unbroken id run from 1 whose value there is present and not 0.
std::vector<PrivilegeLine> privilegeLines(const std::string& levelDescription,
                                          const std::vector<server::VipPrivilegePtr>& privileges,
                                          int level);

}  // namespace game::pay
