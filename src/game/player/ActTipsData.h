#pragma once
// ActTipsData: the quick purchase offered on a shortage of stamina, money (the gold
// mine's output) or holy water (the sun well's): the daily maximum by VIP level, the price
// of the next purchase, what it yields, and the confirm handling of its window "ActTipsUI".
// Missing design rows fall back to the nearest row at or below in key order (a VIP level
// past the table, even the largest one, takes the last row), or to 0.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class ActTipsData {
 public:
  static constexpr const char* kWindow = "ActTipsUI";
  static constexpr std::uint32_t kMinLevelForOutput = 20;
  static constexpr const char* kNoGold = "[image=alert.png][font=ZH_9]钻石不足，请前往充值[btn=two]cancel.png:recharge.png";

  ActTipsData();
  ~ActTipsData();
  ActTipsData(const ActTipsData&) = delete;
  ActTipsData& operator=(const ActTipsData&) = delete;

  std::optional<std::uint32_t> currentType;

  bool showTipsByType(std::uint32_t cate);
  void ComFirClick();
  void hideTips();

  std::uint32_t getBuyMax() const;
  std::uint32_t getBuyCount() const;
  std::int64_t getBuyLeft() const { return static_cast<std::int64_t>(getBuyMax()) - getBuyCount(); }
  std::int64_t getBuyNum() const;
  std::int64_t getCost() const;
  std::string getButItemUrl() const;
  std::string getTitleUrl() const;
  static void showGetTips(std::int64_t amount, std::uint32_t cate);

  // The kind's producing building and used-count variable (none for stamina's building).
  static std::optional<std::uint32_t> buildingOf(std::uint32_t cate);
  static const char* usedVarOf(std::uint32_t cate);
};

ActTipsData& actTipsData();

}  // namespace game
