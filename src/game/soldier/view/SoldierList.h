#pragma once
// SoldierList: the two-column hero list of the roster window. The owned heroes of the
// chosen armour type first, a section bar, then the heroes still to recruit with their
// stones. Normal mode opens a hero's detail; level-up mode levels it per tap, faster while
// held. Cells are built at most one of each kind per frame and recycled between rebuilds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierListRules.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/ItemTables.h"
#include "server/tables/HeroTables.h"

namespace game {

// One cell: the layout node and what it shows.
struct SoldierItem {
  engine::NodePtr node;        // "soldierItem.ExportJson"
  engine::NodePtr lvItem;      // owned: "soldierItemLv.ExportJson"
  engine::NodePtr progressItem;  // not owned: "soldierItemPro.ExportJson"
  bool owned = false;
  std::optional<trans::SUserSoldier> sData;
  std::optional<RecruitEntry> eData;
  server::SoldierRecruitPtr recruitInfo;
  std::uint32_t soldierId = 0;
  double offX = 0, offY = 0;
  bool blinks = false;
  engine::NodePtr part(std::string_view path) const;
};
using SoldierItemPtr = std::shared_ptr<SoldierItem>;

class SoldierList : public engine::Node {
 public:
  static constexpr double kListHeight = 512;
  static constexpr double kViewWidth = 713 + 5;
  static constexpr double kBlinkMs = 600;
  static constexpr double kFade = 0.6;
  static constexpr double kHoldPeriod = 0.01;
  static constexpr int kHoldThreshold = 18;
  static inline const char* const kCapText = "升级战队可提升等级上限";
  static inline const char* const kRecruitAsk =
      "[font=ZH_5]是否消耗[font=ZH_3]%s[font=ZH_5]金币招募[font=ZH_3]%s？";
  static inline const std::string kLightName = "yxsjxg-tx-01";
  static inline const std::string kLightFolder = "image/armature/ui/SoldierUI/";

  const char* typeName() const override { return "SoldierList"; }
  void ctor();

  // --- the roster window's calls ---------------------------------------------------
  void setType(std::uint32_t equipType);
  void updateData();
  void onShow();
  void onClose();
  void dispose();
  void setDefaultSoldier(std::uint32_t soldierId);

  // --- actions (the tutorial calls them too) ---------------------------------------
  void toInfo(const engine::NodePtr& cell);
  void toModel();
  void levelUpById(std::uint32_t soldierId);
  void onLevelUp(const trans::SUserSoldier& hero);
  void onRecruit(const engine::NodePtr& cell);
  std::function<void()> okFun;

  // --- touches, as the cells and the view deliver them -----------------------------
  void cellDown(const SoldierItemPtr& cell);
  void cellUp(const SoldierItemPtr& cell);
  void viewScrolled();
  void setTopBgStateByScroll();
  // One frame of the frame work (the timer calls it every frame).
  void frameWork();
  // One tick of the long press.
  void holdTick();

  SoldierItemPtr itemOf(const engine::NodePtr& node) const;

  std::uint32_t equipType = 0;
  std::vector<const SoldierData::Hero*> ReList;
  std::vector<trans::SUserSoldier> reRecords;  // copies, so a roster change leaves no dangling entry
  std::vector<RecruitEntry> notReList;
  server::LevelPtr jLevelBaseInfo;
  bool modelNormal = true;
  engine::NodePtr top;
  std::shared_ptr<engine::ui::ScrollView> scrollView;
  std::vector<SoldierItemPtr> reItems, notReItems;
  std::vector<SoldierItemPtr> cacheReItems, cacheNotReItems;
  struct Waiting {
    std::size_t index;
    double x, y;
  };
  std::vector<Waiting> delayReList, delayNotReList;
  soldier_rules::ListGrid grid;
  std::optional<double> splitOffY;
  std::optional<std::uint32_t> qLevelUpGuid;
  std::uint32_t qLevelUpFight = 0;
  SoldierItemPtr levelUpSender;
  bool lvLongClick = false;
  bool pushed = false, isScroll = false;
  bool showNeed = false, isIn = false;
  double saveLvTime = 0;
  std::uint32_t defaultId = 0;
  engine::NodePtr inductItem;
  bool paused = true;
  // The close of the roster window (the list's parent), set by the window.
  std::function<void()> closeRoster;

 private:
  void rebuild();
  void place(const SoldierItemPtr& cell, double x, double y);
  SoldierItemPtr build(bool owned);
  void fillOwned(SoldierItem& cell, const trans::SUserSoldier& hero, bool fresh);
  void fillNotOwned(SoldierItem& cell, const RecruitEntry& entry);
  void drawHead(SoldierItem& cell, const server::SoldierRecord& row, std::uint32_t quality, bool owned,
                std::uint32_t level, std::uint32_t stars);
  void setLevelPhase(SoldierItem& cell);
  void setModelBtnState();
  void scrollToY(double y);
  void startHold();
  void stopHold();
  void onSoldierLevelUp();
  double nowMs() const;

  core::TimerId frameTimer_ = 0, holdTimer_ = 0;
  soldier_rules::HoldRepeat hold_;
  core::EventMgr::Handler onLevelUp_;
  engine::NodePtr light_;
};

std::shared_ptr<SoldierList> makeSoldierList();

}  // namespace game
