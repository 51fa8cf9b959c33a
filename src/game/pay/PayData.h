#pragma once
// PayData: the client's view of recharge: the offers of the design data, the player's
// purchases and month cards from the player record, the bonus of an offer's next purchase,
// card validity and the VIP privilege lines of a level. It keeps no state: every answer is
// computed from the record and the tables when asked. The pay replies patch the record;
// a purchase itself never goes through the game connection.
#include <cstdint>
#include <vector>

#include "game/pay/PayRules.h"

namespace game {

class ReplyTable;

class PayData {
 public:
  static constexpr const char* kList = "pay list";
  static constexpr const char* kInfo = "pay info";
  static constexpr const char* kMonthReward = "month reward";
  static constexpr const char* kNotice = "pay notice";

  explicit PayData(ReplyTable& call);
  ~PayData();
  PayData(const PayData&) = delete;
  PayData& operator=(const PayData&) = delete;

  const std::vector<trans::SUserPay>& getPayList() const;
  const trans::SUserPayInfo& getPayInfo() const;
  std::size_t countPayByCoin(double price) const;
  static bool cheakIsMoon(const server::PayRecord& offer) { return server::isMonthCardOffer(offer); }
  static std::int64_t getTimeDay(std::int64_t seconds) { return pay::timeDay(seconds); }
  pay::TimedCard getMoonData() const;
  pay::CardState checkCardValid(const server::PayRecord& offer) const;
  pay::TimedCard checkCardValid() const { return getMoonData(); }
  bool checkForEverCard() const;
  std::int64_t getCardRemainDay() const;
  double getGivePresent(const server::PayRecord& offer) const;
  // Without a level: the player's VIP level, at most 20.
  std::vector<pay::PrivilegeLine> obtainPrivilegeList(std::optional<int> level = std::nullopt) const;
  // Every offer in display order (server::payOffersInListOrder).
  std::vector<server::PayPtr> getPayDataList() const;

 private:
  const std::vector<trans::SUserMonthCard>& cards() const;
  void bindCommands();
};

PayData& payData();

}  // namespace game
