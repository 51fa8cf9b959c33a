#pragma once
// The shop pages (medal, daily, courage, guild), their goods cells and the achievement
// panel. A page lays out one cell per goods entry, three to a row, and rebuilds on its
// list event; a tap on a cell checks funds and limits and opens a buy dialog, a long press
// shows the goods' tip instead.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreCommon.h"
#include "game/store/view/StoreDialogs.h"
#include "platform/engine/Node.h"
#include "ui/TabButtons.h"

namespace game {

using Type = StoreData::Type;

// What every goods cell holds and does.
class GoodsCell {
 public:
  virtual ~GoodsCell() = default;
  GoodsCell() = default;
  GoodsCell(const GoodsCell&) = delete;
  GoodsCell& operator=(const GoodsCell&) = delete;

  // Fills the display from the entry and reads the funds.
  void setEntry(const ShopGoodsEntry& e);
  virtual void change() = 0;
  virtual void open() = 0;
  // The release of a tap: long press test, the page's kind, the checks, the buy step.
  void tap();

  ShopGoodsEntry entry;
  double allmoney = 0;
  engine::NodePtr node, kuang, bg, coin, name, count;
  engine::NodePtr glyph;
  LongPressTip press;

 protected:
  void build(const char* layout, const char* owner);
  void fillCommon(bool roundFrame, bool totemGlyph);
  virtual Type kind() const = 0;
  // False when a check fails (it has shown its message).
  virtual bool checks() = 0;
  virtual const char* crumb() const = 0;
  virtual bool setsKindFirst() const { return true; }
  BuyParams buyParams(double cur, double limit) const;
  engine::NodePtr need(std::string_view path) const;
  std::string owner_;
};

class StorexunzhanUntil final : public GoodsCell {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/Storexunzhan.ExportJson";
  static std::shared_ptr<StorexunzhanUntil> createView(const ShopGoodsEntry& e);
  ~StorexunzhanUntil() override;
  void change() override;
  void open() override;
  void updateRedPoint();
  engine::NodePtr price, xunzhanlabel, xunzhan, win, winlabel;

 private:
  Type kind() const override { return Type::XZ; }
  bool checks() override;
  const char* crumb() const override { return "StorexunzhanUntil click"; }
  bool watertotem_ = false;
};

class StoremeiriUntil final : public GoodsCell {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/Storemeiri.ExportJson";
  static std::shared_ptr<StoremeiriUntil> createView(const ShopGoodsEntry& e, bool guild = false);
  void change() override;
  void open() override;
  engine::NodePtr tejia, oldlabel, oldcoin, line, nowlabel, nowcoin, buyed, shenyu, shenyunum;
  bool guild = false;  // the guild cell shares the layout

 private:
  Type kind() const override { return guild ? Type::GH : Type::MR; }
  bool checks() override;
  const char* crumb() const override { return guild ? "StoreguildUntil click" : "StoremeiriUntil click"; }
};

class StoreyongqiUntil final : public GoodsCell {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/Storedijing.ExportJson";
  static std::shared_ptr<StoreyongqiUntil> createView();
  void refreshData(const ShopGoodsEntry& e) { setEntry(e); }
  void change() override;
  void open() override;
  engine::NodePtr pricelabel, pricecoin, buyed;

 private:
  Type kind() const override { return Type::DJ; }
  bool checks() override;
  bool setsKindFirst() const override { return false; }
  const char* crumb() const override { return "StoreyongqiUntil click"; }
};

// The panel of up to three achievement goods above the medal or courage goods.
class StoreAchieveSurr {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreAchieveSurr.ExportJson";
  static std::shared_ptr<StoreAchieveSurr> createView();
  void refreshData();
  void tap(int i);
  struct Button {
    engine::NodePtr btn, thingcoin, bg, namelabel, count, w, jiaqian, xunzhanlabel, xunzhan, qianjin, num, ci, goumai;
    engine::NodePtr glyph;
    std::shared_ptr<LongPressTip> press = std::make_shared<LongPressTip>();
    ShopGoodsEntry data1;
  };
  engine::NodePtr node;
  std::array<Button, 3> btns;
  bool courage = false;  // "MD"
  ShopList shown;
};

// A page of the shop window.
class StorePage : public std::enable_shared_from_this<StorePage> {
 public:
  virtual ~StorePage() = default;
  virtual void onClose() = 0;
  engine::NodePtr node;
};

class StorexunzhanSurr final : public StorePage {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/StorexunzhanSurr.ExportJson";
  static constexpr const char* kStoreType = "storetype";
  static std::shared_ptr<StorexunzhanSurr> createView();
  ~StorexunzhanSurr() override;
  void showScrollview();
  void refreshData(const ShopList& list);
  void loadView();
  void setScrollview(const std::vector<std::shared_ptr<StorexunzhanUntil>>& cells);
  void choose(int k);
  void updateredPoint();
  void onClose() override;

  int current = 1;
  std::array<std::optional<std::vector<std::shared_ptr<StorexunzhanUntil>>>, 5> viewlist;  // 1 to 4
  std::shared_ptr<ui::TabController> tabs;
  std::array<ui::TabEntry, 4> tabEntries;
  std::shared_ptr<StoreAchieveSurr> achieve;
  engine::NodePtr scrollview, slider, bottom;
  std::string bottomText;  // the markup last drawn in the bottom line

 private:
  void layoutCells(const std::vector<std::shared_ptr<StorexunzhanUntil>>& cells);
  core::EventMgr::Handler onList_;
  bool closed_ = false;
};

class StoremeiriSurr final : public StorePage {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/StoremeiriSurr.ExportJson";
  static std::shared_ptr<StoremeiriSurr> createView();
  void refreshData(const ShopList& list);
  void tick();
  void refresh();
  void onClose() override;
  std::vector<std::shared_ptr<StoremeiriUntil>> cells;
  engine::NodePtr goods, refreshbtn, costlabel, ticketlabel, timelabel;

 private:
  core::EventMgr::Handler onList_;
};

class StoreyongqiSurr final : public StorePage {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreyongqiSurr.ExportJson";
  static std::shared_ptr<StoreyongqiSurr> createView();
  void refreshData(const ShopList& list);
  void refreshTime(const std::string& key);
  void refresh();
  void onClose() override;
  std::vector<std::shared_ptr<StoreyongqiUntil>> viewlist;
  std::shared_ptr<StoreAchieveSurr> achieve;
  engine::NodePtr scrollview, refreshbtn, costlabel;

 private:
  core::EventMgr::Handler onList_, onVar_;
};

class StoreguildSurr final : public StorePage {
 public:
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreGuildSurr.ExportJson";
  static std::shared_ptr<StoreguildSurr> createView();
  void onShow();
  void refreshData(const ShopList& list);
  void tick();
  void onClose() override;
  std::vector<std::shared_ptr<StoremeiriUntil>> cells;
  engine::NodePtr levellabel, scrollview, guildbtn, timelabel;

 private:
  core::EventMgr::Handler onList_;
};

// The player's guild level, when the guild summary holds one.
std::optional<double> guildLevel();

}  // namespace game
