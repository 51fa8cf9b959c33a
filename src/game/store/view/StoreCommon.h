#pragma once
// What the shop window, its pages, the buy dialogs and the achievement panel share: the
// jumps to the recharge, arena and tomb windows, outlined count labels, currency icons,
// the goods' long-press tips and the shortage texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"
#include "server/StaticDataMgr.h"

namespace game {

namespace store_view {

void setText(const engine::NodePtr& n, const std::string& text);
void setShown(const engine::NodePtr& n, bool on);
void setImage(const engine::NodePtr& n, const std::string& file);
void setFrame(const engine::NodePtr& n, const std::string& frame);
std::string textOf(const engine::NodePtr& n);
void trail(const std::string& text);
void floatError(const std::string& text);
// "ui show" with the special mask.
void showWindow(const std::string& name);
// A control of a cell or panel; a miss is logged on "error" with the layout's name, so
// the window sweep sees it.
engine::NodePtr need(const engine::NodePtr& root, std::string_view path, std::string_view owner);
// The funds held of a coin category.
double held(std::uint32_t cate);
// Arena wins as the shop model counts them.
double arenaWins();

}  // namespace store_view

struct StoreCommon {
  static void intoVip();
  static void intoArena();
  static void intoMudi();
  // Gives a count label its outline: every goods count of the shops uses (45, 18, 0) width 2.
  static void addOutline(const engine::NodePtr& label);
  // The team level a building opens at: its common_open, 100 without a row.
  static double openLevel(double buildingId);
};

struct StoreUntil {
  // Sets each image to the icon of the coin category; other categories leave them.
  static void selectCoin(std::uint32_t cate, const std::vector<engine::NodePtr>& images);
  // The tip of a goods: by category, an item, totem, rune or currency.
  static void showGoodsTip(std::uint32_t leixin, std::uint32_t coin, double count, const engine::NodePtr& at);
};

// A press on goods that shows its tip once held over 0.2 s (then the release buys
// nothing). The owner asks `pressflag` in its release handler and calls reset().
class LongPressTip {
 public:
  static constexpr double kHold = 0.2;
  LongPressTip() = default;
  ~LongPressTip();
  LongPressTip(const LongPressTip&) = delete;
  LongPressTip& operator=(const LongPressTip&) = delete;

  // Makes the widget a press button; began and cancel run the tip's protocol, a release
  // calls `ended`.
  void attach(const engine::NodePtr& widget, std::function<void()> ended);
  std::uint32_t leixin = 0, coin = 0;
  double count1 = 0;
  bool pressflag = false;
  void reset();
  bool timing() const { return timing_; }

 private:
  void began();
  std::weak_ptr<engine::Node> widget_;
  double heldFor_ = 0;
  bool shown_ = false;
  bool timing_ = false;
};

struct StoreTip {
  // Floats the shortage of a currency (medals, gold, diamonds, tomb badges).
  static void getstr(std::uint32_t cate);
  static std::string getArenastr();
};

// Shortage of funds on the medal and daily cells: the item-source window when it knows
// ways to get the currency, else the shortage text.
void shortFunds(std::uint32_t cate);
// The arena-win prompt of the daily and courage cells.
void arenaPrompt();

}  // namespace game
