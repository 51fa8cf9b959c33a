#pragma once
// VipActivityData: the weekly VIP packs, one per VIP level from 0 to a configured top
// level. It keeps the week shown, the window's selected level and the seconds to the next
// weekly refresh; the bought counts live in the player record
// (`viptimelimit_goods_list`), which the purchase reply patches. It answers price,
// contents, bought out, buyable and the HUD's red point; with it go the commands
// "goods list" and "buy_list request" and the two replies.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/vip/VipRules.h"

namespace game {

class ReplyTable;

class VipActivityData {
 public:
  static constexpr const char* kGoodsList = "goods list";
  static constexpr const char* kBuy = "buy_list request";

  explicit VipActivityData(ReplyTable& call);
  ~VipActivityData();
  VipActivityData(const VipActivityData&) = delete;
  VipActivityData& operator=(const VipActivityData&) = delete;

  // The design numbers, read anew on every call (a bad value logs and reads 0).
  static vip::Globals globals();

  // The record list, sorted by level.
  std::vector<trans::SUserVipTimeLimitGoods>& getVipActivityList();
  std::uint32_t getCurrBuyCount(std::optional<int> level = std::nullopt) const;
  std::uint32_t getNextBuyTime(std::optional<int> level = std::nullopt) const;
  std::int64_t getTimeSplus(std::optional<int> level = std::nullopt) const;
  bool isBuyPackage(std::optional<int> level = std::nullopt) const;
  bool isMeetVipLevel(std::optional<int> level = std::nullopt) const;
  bool isCanBuyPackage(std::optional<int> level = std::nullopt) const;
  bool isShowRedPoint() const;
  void getFirstNotTake();

  int getCurSelected() const { return selected_; }
  void setCurSelected(int level);
  void setTimeWeek(std::optional<std::int64_t> week);
  int getTimeWeek() const { return week_; }
  void setNextRefreshTime(std::optional<std::int64_t> serverTime);
  std::int64_t getNextRefreshTime() const { return refreshSeconds_; }

  server::VipTimeLimitShopPtr getXlsDataByWeek(std::optional<int> level = std::nullopt) const;
  vip::Price getPrice(std::optional<int> level = std::nullopt) const;
  std::vector<server::Triple> getPackage(std::optional<int> level = std::nullopt) const;
  static std::string getCDTime(std::int64_t seconds) { return vip::cdText(seconds); }
  static vip::StripMove isMove(int prev, int next) { return vip::isMove(prev, next, globals().maxLevel); }

  static std::uint32_t vipLevel();

 private:
  int levelOr(std::optional<int> level) const { return level.value_or(selected_); }
  static const std::vector<trans::SUserVipTimeLimitGoods>& list();

  int selected_ = 0;
  int week_ = 1;
  std::int64_t refreshSeconds_ = 0;
};

VipActivityData& vipActivityData();

}  // namespace game
