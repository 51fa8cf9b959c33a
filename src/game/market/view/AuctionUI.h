#pragma once
// The auction window "AuctionUI": the buy tab (listings of one armour type and tier,
// merged by item and unit price), the sell tab (bag stacks to list and own listings to
// reprice or withdraw) and the sales log, and a tier menu for the buy tab (its list
// requests stand on the session's ledger, the overlay up until each ends). The tabs are layers inside the window, made on their first visit; the listing
// and repricing dialogs "AuctionUp" and "AuctionModify" are windows of their own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/market/AuctionRules.h"
#include "trans/gen/Constants.h"
#include "platform/engine/Node.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

class AuctionUI;

struct AuctionCommon {
  static constexpr const char* kFolder = "image/ui/AuctionUI/";
  // "auctionbg_" + quality + ".png" of the folder's "bg/".
  static void setKuan(int quality, const std::vector<engine::NodePtr>& nodes);
  // The money icon of the window's sheet for money; other currencies leave them.
  static void setMoneyCoin(std::uint32_t cate, const std::vector<engine::NodePtr>& nodes);
  static void setCoin(std::uint32_t leixin, std::uint32_t id, const std::vector<engine::NodePtr>& nodes, bool half);
};

// A tab layer or row built on a copy of its layout.
struct AuctionPanel : std::enable_shared_from_this<AuctionPanel> {
  virtual ~AuctionPanel() = default;
  engine::NodePtr node;
  std::string layout;
  engine::NodePtr need(const std::string& path) const;
  bool load(const std::string& file);
};

class AuctionBuyUntil : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionBuyUntil.ExportJson";
  static std::shared_ptr<AuctionBuyUntil> createView(std::weak_ptr<AuctionUI> win);
  void refreshData(const auction::AuctionRow& row);
  void buyOne();
  void buyTen();

  engine::NodePtr quanbtn, goubtn, coin, kuan, jinbi, name, type, num, money;
  std::optional<auction::AuctionRow> row;
  std::weak_ptr<AuctionUI> win;
};

class AuctionBuy : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionBuy.ExportJson";
  static constexpr const char* kRefresh = "refreshAuctionBuy";
  static std::shared_ptr<AuctionBuy> createView(std::weak_ptr<AuctionUI> win);
  void onShow();
  void onClose() {}
  void initView();
  int getSelectGounp() const { return group_; }
  int getSelectType() const { return type_; }
  // The group and armour buttons.
  void chooseGroup(int group);
  void chooseType(int type);
  void refresh();

  engine::NodePtr cailiaobtn, tuzhibtn, banbtn, suobtn, pibtn, bubtn, huanbtn, scrollview;
  std::vector<std::shared_ptr<AuctionBuyUntil>> rows;  // top line first
  std::weak_ptr<AuctionUI> win;

 private:
  void request();
  void markType();
  void placeTypes();
  bool selected() const;
  int group_ = trans::consts::kMarketCargoTypeMaterial;
  int type_ = 4;
  std::vector<double> typeY_;  // the armour buttons' heights under the top group button
};

class AuctionSellUntil : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionSellUntil.ExportJson";
  static std::shared_ptr<AuctionSellUntil> createView(std::weak_ptr<AuctionUI> win);
  void refreshData(const auction::AuctionRow& row);

  engine::NodePtr sjlabel, wsjlabel, shangjiabtn, xiugaibtn, xiajiabtn, coin, kuan, jinbi, name, type, num, money,
      time;
  std::optional<auction::AuctionRow> row;
  std::weak_ptr<AuctionUI> win;
};

class AuctionSell : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionSell.ExportJson";
  static std::shared_ptr<AuctionSell> createView(std::weak_ptr<AuctionUI> win);
  void initView();
  void onClose();

  engine::NodePtr scrollview;
  std::vector<std::shared_ptr<AuctionSellUntil>> rows;  // top line first
  std::weak_ptr<AuctionUI> win;

 private:
  core::EventMgr::Handler onView_;
};

class AuctionRecordUntil : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionRecordUntil.ExportJson";
  static std::shared_ptr<AuctionRecordUntil> createView();
  void refreshData(const auction::SaleRow& row);
  engine::NodePtr vector;
  std::string markup;
};

class AuctionRecord : public AuctionPanel {
 public:
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionRecord.ExportJson";
  static std::shared_ptr<AuctionRecord> createView();
  void initView();
  void onClose();

  engine::NodePtr scrollview;
  std::vector<std::shared_ptr<AuctionRecordUntil>> rows;  // top line first

 private:
  core::EventMgr::Handler onView_;
};

class AuctionUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "AuctionUI";
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionBG.ExportJson";
  static constexpr int kBuy = 1, kSell = 2, kRecord = 3;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  bool backHandler() override;

  int getT() const { return tier_; }
  void setTier(int tier);  // the menu's tier button
  void toggleMenu();
  void showBuy();
  void showSell();
  void showRecord();
  void onSetT(const core::Value& tier);
  void trail(const std::string& control) const;

  int selectView = kBuy;
  bool firstOpen = false;
  engine::NodePtr vector, buybtn, sellbtn, recordbtn, selllight, recordlight, btnbg, typelabel, xuanzebtn, shangla,
      xiala, bg;
  std::vector<engine::NodePtr> tierbtns;
  std::shared_ptr<AuctionBuy> buy;
  std::shared_ptr<AuctionSell> sell;
  std::shared_ptr<AuctionRecord> record;

 private:
  void hideLayers();
  void addLayer(const engine::NodePtr& n);
  int tier_ = 1;
  double panelHeight_ = 0;
  bool menuOpen_ = false;
  core::EventMgr::Handler onSetT_;
};

// The listing dialog "AuctionUp" and the repricing dialog "AuctionModify", on one layout.
class AuctionUp : public ui::UIWindow {
 public:
  static constexpr const char* kName = "AuctionUp";
  static constexpr const char* kLayout = "image/ui/AuctionUI/AuctionUp.ExportJson";
  static constexpr double kTick = 0.01;

  void ctor() override;
  void onShow() override;
  void onClose() override;

  virtual void redraw();
  virtual void confirm();
  // The step buttons: 1 count, 2 percent; dir -1 or +1.
  void step(int which, int dir);
  void pressStep(int which, int dir);
  void releaseStep(int which, int dir);
  void cancelStep();
  void inputTick();

  std::optional<auction::AuctionRow> row;
  std::int64_t bagCount = 0, count = 1;
  int percent = auction::kPercentStart;
  std::shared_ptr<ui::TextInput> input;
  engine::NodePtr text1, numlabel, sub1, add1, sub2, add2, sjbtn, canclebtn, coin, kuan, name, realnum, baifenbi,
      danjialabel;

 protected:
  void lookUp();
  void hookButtons(bool countSteps);
  virtual const char* nameOf() const { return kName; }
  double unitValue() const;
  core::TimerId input_ = 0, hold_ = 0, redraw_ = 0;
  auction::HeldStep held_;
};

class AuctionModify : public AuctionUp {
 public:
  static constexpr const char* kName = "AuctionModify";
  void ctor() override;
  void onShow() override;
  void redraw() override;
  void confirm() override;

 protected:
  const char* nameOf() const override { return kName; }
};

void registerAuctionWindows();

}  // namespace game
