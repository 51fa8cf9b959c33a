#pragma once
// StoreData: the shops' lists of goods, built from the goods table, the purchase log and
// the daily shop's current goods in the player record. The server decides prices, limits
// and purchases; the model lists the goods and rebuilds its lists from the answers. The
// lists and the arena win count empty at logout; the fields screens set do not.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/store/StoreRules.h"
#include "server/tables/ShopTables.h"

namespace game {

class ReplyTable;

struct ShopGoodsEntry {
  std::uint32_t id = 0;
  server::Triple goods;
  double count = 0;
  std::uint32_t leixin = 0;
  std::uint32_t coin = 0;
  std::string name;
  double bgid = 0, coinbg = 0;
  std::uint32_t type = 0;  // currency category of the price
  double xunzhan = 0;      // price in the medal, common and achievement lists
  double money = 0;        // price in the courage and guild lists
  double oldmoney = 0, nowmoney = 0;  // daily list
  std::uint32_t buyedcount = 0;
  double limitcount = 0;
  double daylimit = 0, hislimit = 0, serverlimit = 0;
  double winlimit = 0;
  double medal_type = 0;
  double ctype = 0;
  // Achievement goods only, written by getShowAchData.
  bool open = false;
  std::string string, string1, string2, string3;
};

// One item of the common bag marked for automatic sale.
struct AutoSellEntry {
  double quality = 0;
  server::Triple coin;  // the worth of one unit
  std::string name;
  std::uint32_t itemid = 0;
  std::uint32_t count = 0;
  std::uint32_t guid = 0;
};

using ShopList = std::vector<ShopGoodsEntry>;

class StoreData {
 public:
  using Type = store::ShopType;
  static constexpr const char* kBuy = "buy thing";
  static constexpr const char* kRefreshDaily = "refresh meiri";
  static constexpr const char* kRefreshTomb = "refresh tomb";
  static constexpr const char* kLog = "buy log";

  explicit StoreData(ReplyTable& call);
  ~StoreData();
  StoreData(const StoreData&) = delete;
  StoreData& operator=(const StoreData&) = delete;

  void initData() { updateData(); }
  void updateData();
  void updateCount(const std::optional<std::vector<trans::SUserShopLog>>& entries = std::nullopt);
  void setDailyData(const std::vector<trans::SUserMysteryGoods>& list);

  // Index 1 to 4 (0 unused).
  const std::array<ShopList, 5>& getXZData() const { return xz_; }
  const ShopList& getYXData() const { return yx_; }
  const ShopList& getMRData() const { return mr_; }
  const ShopList& getDJData() const { return dj_; }
  const ShopList& getGHData() const { return gh_; }
  const ShopList& getJJData() const { return jj_; }
  const ShopList& getMDData() const { return md_; }

  // The achievement goods of the page `Achieve` names ("JJ" medal, "MD" courage), in
  // display order with their condition texts; sets StoreDataType to that page's kind.
  ShopList getShowAchData();
  void setAutoList();
  const std::vector<AutoSellEntry>& getAutoList() const { return auto_; }

  std::array<bool, 4> getRedPoint();
  bool getStoreRedPoint();
  static bool ingoreRedPoint(std::uint32_t objectId) { return store::ingoreRedPoint(objectId); }
  void setWinTime(std::uint32_t n) { winTime_ = n; }
  std::uint32_t getWinTime() const { return winTime_; }
  std::uint32_t getYongqineed() const;
  void clear();

  Type SelectType = Type::XZ;
  bool yongqiflag = false;
  Type StoreDataType = Type::XZ;
  int TypeXZ = 1;
  std::string Achieve = "MD";
  bool isShowAuto = true;

 private:
  std::optional<ShopGoodsEntry> entryOf(const server::VendibleRecord& row, bool skipOwnedTotem) const;
  void readWinTime();
  void bindCommands();
  bool built_ = false;
  std::array<ShopList, 5> xz_;
  ShopList yx_, mr_, dj_, gh_, jj_, md_;
  std::vector<AutoSellEntry> auto_;
  std::uint32_t winTime_ = 0;
  core::EventMgr::Handler onLogout_;
};

StoreData& storeData();

}  // namespace game
