#pragma once
// ReportPostData: reporting another player (from team level 20) and the end time of the
// player's own chat ban, which the player record brings. The server decides everything;
// the ban time is only kept.
#include <cstdint>
#include <optional>

namespace game {

class ReplyTable;

class ReportPostData {
 public:
  static constexpr std::uint32_t kLevel = 20;
  static constexpr const char* kCommand = "Jubao";
  static constexpr const char* kLevelGate = "战队等级达到20级开放";
  static constexpr const char* kReceived = "举报信息系统已收到";
  static constexpr const char* kBanned = "你已经被禁言";

  // Binds "Jubao"; handles PRReportPostMake and PRReportPostBan.
  explicit ReportPostData(ReplyTable& call);
  ~ReportPostData();
  ReportPostData(const ReportPostData&) = delete;
  ReportPostData& operator=(const ReportPostData&) = delete;

  void sendReportMessage(std::uint32_t roleId);
  void setTime(std::optional<std::uint32_t> seconds) { endTime_ = seconds.value_or(0); }
  std::uint32_t getTime() const { return endTime_; }

 private:
  std::uint32_t endTime_ = 0;
};

ReportPostData& reportPostData();

}  // namespace game
