#pragma once
// The shop's buy dialogs and the auto-sell prompt. The quantity dialog "StoreTipBuy"
// (goods without a purchase limit) and the one-unit dialog "StoreTipDailyBuy" (goods with
// one) keep their parameters in the module from one createView to the next and send
// "buy thing"; the server decides the purchase. "StoreAutoSell" sells the common bag's
// auto-sell items with one confirmation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimerMgr.h"
#include "game/store/StoreData.h"
#include "game/store/view/ShopRules.h"
#include "game/store/view/StoreCommon.h"
#include "trans/gen/Constants.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

struct BuyParams {
  double id = -1;
  double cur = 100;
  double allmoney = 0;
  std::uint32_t cointype = trans::consts::kCoinGold;
  std::uint32_t leixin = trans::consts::kCoinItem;
  std::uint32_t coin = 1;
  double coinbg = 1;
  double count = 1;
  std::string name = "商品";
  double buyedcount = 0, limitcount = 0;
};

// The goods' icon, quality background and count, as both dialogs show them.
struct GoodsDisplay {
  engine::NodePtr icon, bg, count, glyph;
  LongPressTip press;
  void fill(const BuyParams& p, const std::string& owner, const engine::NodePtr& parent);
};

class StoreTipBuy : public ui::UIWindow {
 public:
  static constexpr const char* kName = "StoreTipBuy";
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreTip3.ExportJson";
  static constexpr double kTick = 0.01;
  static void createView(const BuyParams& p);
  static BuyParams& params();

  void ctor() override;
  void onShow() override;
  void onClose() override;

  // The quantity and its labels after a step or the clamp.
  void setQuantity(std::int64_t q);
  void step(int dir);
  void clampTick();
  void confirm();
  void pressStep(int dir);    // touch on minus (-1) or plus (+1)
  void releaseStep(int dir);  // release: one more step, the repeat stops
  void cancelStep(int dir);

  BuyParams p;
  std::int64_t quantity = 1;
  double shownTotal = 0;
  std::shared_ptr<ui::TextInput> input;
  engine::NodePtr sub, add, cancle, sure, name, dwnum, hfnum, buynum1, buynum, coin1, coin2;
  GoodsDisplay goods;

 private:
  core::TimerId clamp_ = 0, hold_ = 0;
  store::HeldStep held_;
};

class StoreTipDailyBuy : public ui::UIWindow {
 public:
  static constexpr const char* kName = "StoreTipDailyBuy";
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreTip1.ExportJson";
  static constexpr const char* kSureCommand = "buywatertotemsure";
  static void createView(const BuyParams& p);
  static BuyParams& params();

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  void confirm();

  BuyParams p;
  engine::NodePtr znumber, cnumber, shenyu, buyed, zhuanshi, cancle, sure;
  GoodsDisplay goods;

 private:
  void unbindSure();
  bool bound_ = false;
};

// One row of the auto-sell prompt.
struct StoreAutoUntil {
  static constexpr const char* kLayout = "image/ui/StoreUI/AutoSellUntil.ExportJson";
  static std::shared_ptr<StoreAutoUntil> create(const AutoSellEntry& e);
  engine::NodePtr node, coinbg, coin, name, count;
  LongPressTip press;
};

class StoreAutoSell : public ui::UIWindow {
 public:
  static constexpr const char* kName = "StoreAutoSell";
  static constexpr const char* kLayout = "image/ui/StoreUI/AutoSell.ExportJson";
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void confirm();

  engine::NodePtr scrollview, coinbg1, coin1, coinlabel1, coinbg2, coin2, coinlabel2, sure, cancle;
  std::vector<std::shared_ptr<StoreAutoUntil>> rows;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sale;  // guid, count
  store::AutoSellTotals totals;
};

void registerStoreDialogs();

}  // namespace game
