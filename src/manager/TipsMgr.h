#pragma once
// TipsMgr: short feedback shown over everything. Floating texts (red shortage, yellow
// success, green) and any node share one queue released at most every 0.5 s onto the
// effect layer; tip windows open by tip type from a registry of window classes, 0.05 s
// after they are asked for, on the tips layer. A tip type takes one renderer: a second
// registration throws core::DuplicateRegistration naming both owners; replaceTipsRender
// rebinds a type on purpose.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "core/Registration.h"
#include "core/TimerMgr.h"
#include "core/Value.h"
#include "manager/FloatingTips.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace manager {

// A tip window fills itself from the tip's data.
class TipsRender {
 public:
  virtual ~TipsRender() = default;
  virtual void setData(const core::Value& data, const core::Value& extra) = 0;
};

// What a coin tip needs of the static data and the player's coins: whether an item's
// design row exists and the coin name of a category and object.
class TipsCoinPort {
 public:
  virtual ~TipsCoinPort() = default;
  // The item's design row (`findItem`), or none.
  virtual std::optional<core::Value> findItem(int objid) = 0;
  // `CoinData.getCoinName`.
  virtual std::string getCoinName(int cate, int objid) = 0;
};

// The rules popup fills itself from the five values of showRules.
class RulesRender {
 public:
  virtual ~RulesRender() = default;
  virtual void setData(const core::Value& texts, const std::string& title, bool titleIsImage,
                       bool hintShown, double offsetY) = 0;
};

// What the reward flight needs of the heads-up display and the reward data: the top
// bar's icon views by name (`getIconView`), the bottom bar's bag button and the icon of a
// reward (`CopyRewardData.getRewardIconUrl`). Missing targets come back empty.
class TipsRewardPort {
 public:
  virtual ~TipsRewardPort() = default;
  virtual engine::NodePtr getIconView(const std::string& name) = 0;
  virtual engine::NodePtr bagButton() = 0;
  virtual std::string getRewardIconUrl(const core::Value& reward) = 0;
};

class TipsMgr {
 public:
  using Callback = std::function<void()>;

  static constexpr int TYPE_COIN = 0;
  static constexpr int TYPE_SOLDIER = 1;
  static constexpr int TYPE_TOTEM = 2;
  static constexpr int TYPE_SKILL = 3;
  static constexpr int TYPE_ODD = 4;
  static constexpr int TYPE_ITEM = 5;
  static constexpr int TYPE_STRING = 6;
  static constexpr int TYPE_EQUIP = 7;
  static constexpr int TYPE_GLYPH = 8;
  static constexpr int TYPE_RUNE = 9;
  static constexpr int TYPE_RUNE_TOTAL_ATTR = 10;
  static constexpr int TYPE_TOTEM_WIN = 11;
  static constexpr int TYPE_SOLDIER_WIN = 12;

  static constexpr int kCoinItem = 4;  // the item category of the coin numbering
  static constexpr double kPacing = 0.5;
  static constexpr double kTipsDelay = 0.05;
  static constexpr int kFloatZ = 500;
  static inline const char* const kNoRender = "没有对应的Tips显示对象";

  static inline const std::string kRulesWindow = "CommonRuleUI";
  static inline const std::string kFightLabelFrame = "fightadd_label.png";
  static inline const std::string kFightDigits = "image/share/fightadd_num.png";

  // Listens to CloseWindow to detach the fight-power holder.
  TipsMgr();
  ~TipsMgr();
  TipsMgr(const TipsMgr&) = delete;
  TipsMgr& operator=(const TipsMgr&) = delete;

  // --- floating texts (x, y default to the centre of the visible screen) -------------
  void showSuccess(const std::string& text, std::optional<engine::Vec2> at = std::nullopt,
                   Callback cb = {});
  void showGreen(const std::string& text, std::optional<engine::Vec2> at = std::nullopt,
                 Callback cb = {});
  void showError(const std::string& text, std::optional<engine::Vec2> at = std::nullopt,
                 Callback cb = {});
  void showAttrChanged(const std::string& text, std::optional<engine::Vec2> at = std::nullopt,
                       Callback cb = {});
  void floatingNode(engine::NodePtr node, std::optional<engine::Vec2> at = std::nullopt,
                    Callback cb = {});
  // Kept for callers; they show nothing and never call back.
  void showItemObtained(const core::Value&, std::optional<engine::Vec2> = std::nullopt,
                        Callback = {}) {}
  void showAttrObtained(const core::Value&, std::optional<engine::Vec2> = std::nullopt,
                        Callback = {}) {}

  // The label a floating text is made of (size 32, outline 2 of (30, 12, 0)).
  static engine::NodePtr makeFloatingText(const std::string& text, engine::Color3B colour);

  // --- tip windows ------------------------------------------------------------------
  void registerTipsRender(int type, ui::WindowClassPtr cls);
  // The game's rule: a later renderer of a type replaces the one in force.
  void replaceTipsRender(int type, ui::WindowClassPtr cls);
  // Forgets the type's renderer and its owner, so the type can be registered again.
  void removeTipsRender(int type);
  ui::WindowClassPtr renderOf(int type) const;
  // Opens the tip of the type 0.05 s later; the point is not used (tips open centred).
  void showTips(engine::Vec2 point, int type, core::Value data, core::Value extra = {});
  // Cancels the pending tip request if it has not opened yet.
  void hideTips();
  // No operation records a current tip, so there is none.
  ui::UIWindowPtr getCurrTips() const { return nullptr; }

  // Shows a coin tip when the widget carries `tipsData` (at its touch-start position).
  void coinTipsHandler(const std::shared_ptr<engine::ui::Widget>& widget);
  // A touch-began listener that does not swallow: a touch inside a node carrying
  // `tipsData` opens its coin tip.
  void addCoinTipsHandler(const engine::NodePtr& node);
  // Opens the rules popup as a special popup; nothing when it is already open.
  void showRules(const core::Value& texts, const std::string& title = {}, bool titleIsImage = false,
                 bool hintShown = true, double offsetY = 0);

  // --- effects ----------------------------------------------------------------------
  static constexpr int kCoinMoney = 1, kCoinGold = 3, kCoinStrength = 11, kCoinWater = 12,
                       kCoinTotem = 13;
  static constexpr int kMaxIconsPerReward = 50;
  // The manual owner that holds the common sheet while reward icons fly.
  static constexpr const char* kFlightOwner = "showGetEffect";
  // Flies reward icons ({cate, objid, val} records) into the heads-up display; `filter`
  // keeps only the listed categories; the parent defaults to the effect layer. While a
  // fight is shown the flight waits for the next shown scene.
  void showGetEffect(const core::Value& rewards, const core::Value& filter = {},
                     engine::NodePtr parent = nullptr);
  // The fight-power gain popup; the point is in `space`'s coordinates (world without it).
  void showFightAdd(engine::Vec2 point, const engine::NodePtr& space, std::int64_t value);
  void hideFightAdd();
  const engine::NodePtr& fightHolder() const { return fightHolder_; }
  // Moves the node by (dx, dy) over 0.6 s and back, forever.
  static void suspendBtnAction(const engine::NodePtr& node, double dx, double dy);

  // Queue state, for tests and tools.
  std::size_t queued() const { return queue_.size(); }
  bool pacing() const { return pacingTimer_ != 0; }
  // Reward flights holding the common sheet.
  int liveFlights() const { return *flights_; }

 private:
  struct Entry {
    engine::NodePtr node;
    Callback cb;
  };
  void showText(const std::string& text, engine::Color3B colour, std::optional<engine::Vec2> at,
                Callback cb);
  void release();
  void openTips(int type, const core::Value& data, const core::Value& extra);
  engine::NodePtr layer(int index);

  std::deque<Entry> queue_;
  core::TimerId pacingTimer_ = 0;
  core::TimerId pendingTips_ = 0;
  std::map<int, ui::WindowClassPtr> renders_;
  core::NameOwners renderOwners_{"tip type"};
  engine::NodePtr fightHolder_;
  // Once-listeners of reward flights waiting for a fight to end.
  std::vector<std::pair<std::uint64_t, core::EventMgr::Handler>> waiting_;
  std::uint64_t waitIds_ = 0;
  // Shared with each flight's hold, which may outlive the manager at the root's end.
  std::shared_ptr<int> flights_ = std::make_shared<int>(0);
  core::EventMgr::Handler onCloseWindow_;
};

TipsMgr& tipsMgr();

// The message layer's floating tips, forwarded to the tips manager.
class TipsMgrFloatingTips final : public FloatingTips {
 public:
  void showError(const std::string& text) override { tipsMgr().showError(text); }
};

}  // namespace manager
