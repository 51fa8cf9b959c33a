#pragma once
// The part the pack window and the pack panel share: for one level, the buy button or
// the bought mark, the required level and the two prices, the pack's reward cells, the
// countdown to the weekly refresh, and the buy button's checks.
#include <cstdint>
#include <functional>
#include <string>

#include "core/TimerMgr.h"
#include "platform/engine/Node.h"

namespace game {

class VipOffer {
 public:
  using Lookup = std::function<engine::NodePtr(std::string_view)>;
  static constexpr const char* kFolder = "image/ui/VipActivityUI/";
  static constexpr const char* kSheet = "image/ui/VipActivityUI/VipActivityUI0.plist";
  static constexpr const char* kBoughtFrame = "va_has_buy_activity.png";

  VipOffer() = default;
  ~VipOffer();
  VipOffer(const VipOffer&) = delete;
  VipOffer& operator=(const VipOffer&) = delete;

  // Looks the shared controls up once and makes the bought mark over the buy button.
  void build(const Lookup& field);
  void updateData(int level);
  void setBuyBtn(int level);
  void updateString(int level);
  void updatePackage(int level);
  void updateRefreshTime();
  void stopCountdown();
  // The buy button's press; the breadcrumb names the window (empty for the panel).
  void onBuy(int level, const std::string& owner);

  engine::NodePtr btn_buy, txt_limit_buy, orgi_price_num, img_dia1, curr_price_num, img_dia2, txt_countdown,
      con_package, img_buy;
  core::TimerId tid = 0;
  std::int64_t remaining = 0;

 private:
  void tick();
};

}  // namespace game
