#pragma once
// AuctionData: the auction house's copies for display. The listings grid the buy tab
// reads (cells by group, armour type and tier), the player's own listings, the bag
// stacks that can be listed and the sales-log rows; the commands that send the market's
// requests and the handlers of its replies. A logout empties every copy, so the next
// account sees none of the last one's listings. Follow-ups of a reply (redraws, a fresh
// list) happen only while the auction window exists.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "core/EventMgr.h"
#include "game/market/AuctionRules.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class AuctionData {
 public:
  static constexpr const char* kWindow = "AuctionUI";
  static constexpr const char* kWaitKey = "auctionui";
  // A list request on the session's ledger: its feature name, the refusals that end it,
  // and its own time-out, the waiting overlay's (the tip it shows when the window is up).
  static constexpr const char* kFeature = "auction";
  static constexpr const char* kCellRefusals[] = {"kErrMarketNotService", "kErrMarketParam"};
  static constexpr double kWaitTimeout = 10;
  static constexpr const char* kOverTimeText = "请求超时";
  static constexpr const char* kNames[] = {"buylist",     "refreshbuylist", "salelist",   "shangjia",
                                           "xiajia",      "marketxiugai",   "auction buy", "auction buy all"};

  // What the buy tab shows: the follow-ups of replies ask for this list again.
  struct Selection {
    int group = trans::consts::kMarketCargoTypeMaterial;
    int type = 4;
    int tier = 1;
  };

  explicit AuctionData(ReplyTable& call);
  ~AuctionData();
  AuctionData(const AuctionData&) = delete;
  AuctionData& operator=(const AuctionData&) = delete;

  // The opening sequence the window runs when it shows.
  void setAuctionStore();

  static int getTByLevel(double marketLevel) { return auction::tierOfLevel(marketLevel); }
  void setUntilList(const trans::PRMarketCustomBuyList& r);
  void setStorelist(const std::map<std::uint32_t, trans::SMarketSellCargo>& data);
  // Always the group-1 cell of that armour type and tier (list replies carry no group).
  const std::vector<auction::AuctionRow>& getStoreList(int group, int type, int tier) const;
  void Changebuy(const trans::SMarketSellCargo& cargo);

  void setShangjialist(const std::map<std::uint32_t, trans::SMarketSellCargo>& data);
  const std::vector<auction::AuctionRow>& getShangjialist() const { return shang_; }
  void setWshangjiaList();
  const std::vector<auction::AuctionRow>& getWshangjiaList();
  void setSaleList(const std::vector<trans::SMarketLog>& log);
  const std::vector<auction::SaleRow>& getSaleList() const { return sales_; }

  void setAuctionUp(const auction::AuctionRow& row);
  const std::optional<auction::AuctionRow>& getAuctionUp() const { return up_; }
  void setModifylist(const auction::AuctionRow& row);
  const std::optional<auction::AuctionRow>& getModifylist() const { return modify_; }

  // The buy row's purchases; false when the money is short (nothing sent).
  bool buyOne(const auction::AuctionRow& row);
  bool buyTen(const auction::AuctionRow& row);

  // "refreshbuylist" with the selection; with `overlay`, the waiting overlay stands until
  // the request ends.
  void requestSelected(bool overlay = false) const;
  // Empties every copy and the selection (a logout).
  void clear();

  int Uppersent = auction::kPercentStart;
  Selection selection;

 private:
  using Key = std::tuple<int, int, int>;
  std::optional<auction::AuctionRow> listingRow(const trans::SMarketSellCargo& cargo) const;
  bool windowExists() const;
  // Puts the list request just sent on the ledger (the overlay shown first, when asked): the
  // list of that armour type and level answers it.
  void waitCell(const trans::PQMarketCustomBuyList& asked, bool overlay);
  void bindCommands();
  std::map<Key, std::vector<auction::AuctionRow>> grid_;
  std::vector<auction::AuctionRow> shang_, wshang_;
  std::vector<auction::SaleRow> sales_;
  std::optional<auction::AuctionRow> up_, modify_;
  std::set<std::uint64_t> asked_;     // the ledger's ids of the list requests out
  std::set<std::uint64_t> overlaid_;  // those of them under the overlay
  core::EventMgr::Handler onLogout_;
};

AuctionData& auctionData();

}  // namespace game
