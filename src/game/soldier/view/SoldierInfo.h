#pragma once
// SoldierInfo: one owned hero, where it is developed. A frame around its panels: the model
// panel, the level and star panel (`starCon`), the quality step panel (`stepCon`) and the
// three tabs (skills, suit, attributes). It pages through the heroes of one armour type,
// builds its panels over four 0.1 s ticks, refreshes on hero, bag and attribute events,
// sends the queued quality-xp items whenever the hero view is left, and always brings the
// roster back when it closes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/SoldierListRules.h"
#include "game/soldier/view/SoldierInfoArr.h"
#include "game/soldier/view/SoldierInfoSkill.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/StaticDataMgr.h"
#include "ui/UIClass.h"

namespace game {

namespace skillbook_rules {
struct EatBookMark;
}

class SoldierStepUpEffect;

class SoldierInfo : public ui::UIWindow, public HeroDetailTarget {
 public:
  static inline const std::string kName = "SoldierInfo";
  static constexpr double kBuildTick = 0.1;
  static constexpr double kHoldPeriod = 0.01;
  static constexpr int kLevelHoldThreshold = 18;
  static constexpr int kItemHoldThreshold = 12;

  const char* typeName() const override { return "SoldierInfo"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  // An armour type rebuilds the page list; none keeps it and reloads the hero.
  void setData(const trans::SUserSoldier& hero, std::uint32_t equipType) override;
  void setData(const trans::SUserSoldier* hero, std::optional<std::uint32_t> equipType);
  void updateData();
  void selectTab(int i);
  void page(int step);  // -1 previous, +1 next

  // --- level and star panel ---
  void buildStar();
  void updateStar();
  void onLevelUp();
  void levelPress();
  void levelRelease();
  void onStarUp();

  // --- quality step panel ---
  struct CacheStep {
    std::uint32_t itemId = 0;
    std::int64_t packNum = 0;
    std::int64_t useNum = 0;
    std::uint32_t xp = 0;
    std::uint32_t row = 0;  // the quality-xp row, 1 to 4
  };
  void buildStep();
  void initCacheStep();
  void updateStep();
  void updateStepBook();
  void checkEatItem();
  void qStepItem();
  void stepUseItemById(std::uint32_t itemId, std::int64_t count = 1);
  void itemPress(std::uint32_t itemId);
  void itemRelease();
  void onStepUp();
  // The hero's "book being worn" mark, set as the wearing goes out and ended by its
  // refusal or time-out.
  void onEatBookQ(const skillbook_rules::EatBookMark& mark);
  void removeFlyItems();
  // The tutorial's entry points.
  void inductEatBook(std::uint32_t itemId, std::uint32_t soldierId);
  engine::NodePtr GetBtnStepUp(std::uint32_t soldierId);
  void InductUseOneItem(std::int64_t count);

  // Shown hero and its rows.
  std::optional<trans::SUserSoldier> sData;
  server::SoldierPtr jSoldier;
  server::SoldierStarPtr jStarInfo;
  server::SoldierLvPtr jLvInfo;
  std::uint32_t teamLevel = 0;
  server::LevelPtr jLevelBaseInfo;
  server::SoldierQualityPtr jSoldierQuality;
  bool qualityFull = false;

  // Page list.
  std::optional<std::vector<trans::SUserSoldier>> ReList;
  int dataLen = 0;
  int pageIndex = 0;
  int index = 1;
  int subDefault = 1;
  bool eatBookQ = false;

  engine::NodePtr styleCon, styleView, subBtnS;
  std::array<engine::NodePtr, 4> subBtn{};  // 1 to 3
  std::shared_ptr<SoldierInfoSkill> skillLay;
  std::shared_ptr<SoldierInfoEquip> equipLay;
  std::shared_ptr<SoldierInfoArr> arrLay;
  std::shared_ptr<engine::ui::ScrollView> arrScrollView;
  engine::NodePtr starCon, stepCon;
  int buildTicks = 0;

  // Level hold.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> starUpCost;  // item, count
  soldier_rules::HoldRepeat lvHold{kLevelHoldThreshold};
  bool lvLongClick = false;

  // Quality step.
  std::vector<CacheStep> cacheStep;
  std::uint32_t qSoldierGuid = 0;
  bool isDownStepItem = false;
  std::int64_t xp = 0;
  std::int64_t needMaxXp = 0;
  bool stepEnable = false;
  std::string bookCue;
  std::uint32_t bookId = 0;
  std::uint32_t itemId = 0;
  soldier_rules::HoldRepeat itemHold{kItemHoldThreshold};
  bool longClick = false;
  std::vector<engine::NodePtr> stepList;  // item_1_1, item_1_2, item_2_1, item_2_2
  std::vector<engine::NodePtr> flyItems;
  engine::NodePtr bookEffect;

 private:
  void buildTick();
  void setPageButtons();
  void drawModelPanel();
  void drawQualityLook();
  void stopTimer(core::TimerId& id);
  void flyItemAction(std::size_t cell, std::uint32_t itemId);
  core::TimerId buildTimer_ = 0;
  core::TimerId lvDownTimer_ = 0;
  core::TimerId downTimer_ = 0;
  core::EventMgr::EventList events_;
  engine::NodePtr btnPre_, btnNext_;
};

ui::WindowClassPtr registerSoldierInfo();

}  // namespace game
