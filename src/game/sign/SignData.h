#pragma once
// SignData: the seven-day sign-in counted in game days from the server's opening (the day
// turns at 06:00). The server keeps the sign records (`sign_info`) and the day's two
// variables; the model derives what can be signed or taken, the rows to show, the week of
// the window and the HUD button's red point, and handles the sign-in replies.
//
// Times called "shifted" are server seconds minus 6 h, signed 64-bit; day differences
// are differences of calendar dates, so a daylight-saving change loses no day. Until the
// server's open time is known (0) no day can be signed.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "core/ServerDate.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class SignData {
 public:
  static constexpr std::int64_t kShift = 6 * 3600;
  static constexpr const char* kRecharge = "sign_today_recharge_count";
  static constexpr const char* kHaohuaTaken = "sign_today_haohua_take_time";
  static constexpr const char* kSigned = "image/ui/SignUI/result_qdcg.png";

  explicit SignData(ReplyTable& call);
  ~SignData();
  SignData(const SignData&) = delete;
  SignData& operator=(const SignData&) = delete;

  bool getCanGet(bool force = false);
  bool canSign(std::optional<std::int64_t> t = std::nullopt) const;
  bool hasSign(std::optional<std::int64_t> t = std::nullopt) const;
  bool canGetSum() const;
  std::size_t getCount() const;
  std::uint32_t getNextCount() const;
  server::SignSumPtr getNextTotalReward(std::optional<std::uint32_t> count = std::nullopt) const;
  bool canGetHaoHua() const { return !hasGetHaoHua() && isRechargeHaoHua(); }
  bool isRechargeHaoHua() const;
  bool hasGetHaoHua() const;
  server::SignDayPtr getCurJSinData(bool luxury) const;
  std::vector<std::int64_t> getItemTimeList() const;
  int getCountInOpenDay(std::optional<std::int64_t> t = std::nullopt) const;
  // Calendar days from b's date to a's date; 0 when either is absent (0).
  int getDifDay(std::int64_t a, std::int64_t b) const;
  bool isOneDay(std::int64_t a, std::int64_t b) const;
  std::int64_t getCurrentSeverTime() const;
  std::int64_t getCurrentOpenTime() const;
  core::ServerDate getCurrentSeverDate(std::int64_t shifted) const;
  const trans::SSign* getServerDay(std::uint32_t dayId) const;
  bool getServerReward(std::uint32_t sumId) const;
  trans::SSignInfo& getServerData() const;
  void addMarkLog(const trans::SSign& sign);
  void addRewardLog(std::uint32_t sumId);

  int cangetIndex = 0;  // the week cell that can be signed now (set by the window)

 private:
  void recompute(bool announce);
  std::optional<bool> canGet_;
  core::EventMgr::Handler onVar_, onDay_, onOpen_;
};

SignData& signData();

}  // namespace game
