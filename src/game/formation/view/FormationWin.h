#pragma once
// FormationWin: the window in which the player arranges a line-up, over the fight scene
// with the board below it and the side panel sliding in from the right. Style one edits
// an own line-up; style two prepares a fight. On leaving it decides whether the list is
// sent, which of the caller's callbacks runs and whether the fight scene is left.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "game/formation/FormationData.h"
#include "game/formation/view/FormationUI.h"
#include "game/formation/view/FormationView.h"
#include "game/hud/view/FightValueView.h"
#include "ui/UIClass.h"

namespace game::fight::view {
class FightBackground;
}

namespace game {

class FeatureContext;

class FormationWin : public ui::UIWindow {
 public:
  static inline const std::string kName = "FormationWin";
  static inline const std::string kFolder = "image/ui/FormationUI/";
  static constexpr double kSlide = 0.3;
  static constexpr const char* kNoHero = "至少需要上阵一个英雄";
  static constexpr const char* kMoreHero = "你还有英雄可以上阵，是否直接开战？";
  static constexpr const char* kMoreTotem = "你还有图腾可以上阵，是否直接开战？";
  static constexpr const char* kDeadHero = "阵上有已经阵亡的英雄，请更换。[btn=one]";
  static constexpr const char* kTrialRuleKey = "formation_trail_rule";

  const char* typeName() const override { return "FormationWin"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  bool backHandler() override;

  void showUI();
  void hideUI(bool thenClose = false);
  void fightHandler();
  void confirmHandler();
  void doBack(bool confirming, bool skipDeadCheck);
  void askSaveQuit(bool confirming, bool skipCountCheck, bool skipDeadCheck);
  void doHide();
  bool checkNoneSoldier() const;
  bool checkSoldierCount(bool confirming, bool silent);
  bool hasDeadSoldier() const;
  void updateData(bool first);
  void updateFightValue();
  void updateRedPoint();
  void updateArena();
  const FormationUI::Item* getSoldierNodeForId(std::uint32_t heroStaticId) const;
  const FormationUI::Item* getShenMingTotemNode() const;
  // The fight button of the shown window when the arena defence holds a hero.
  static engine::NodePtr getBtnFight();

  int style = FormationData::STYLE_ONE;
  std::uint32_t type = 1;
  bool closeResult = false;
  bool isUIShow = false;
  bool isUIMoving = false;
  std::unique_ptr<FormationUI> ui;
  std::shared_ptr<FormationView> view;
  std::shared_ptr<fight::view::FightBackground>
      bg;  // the battle backdrop when this window put it in the scene
  engine::NodePtr conBtn, btn_fight, btn_formation, btn_record, btn_rule, trail_title;
  engine::NodePtr btnFormationRed;
  // The heads-up display's fight-value widget, borrowed while the window is shown.
  std::shared_ptr<hud::FightValueView> fightView;

 private:
  void layoutButtons();
  void trialDecoration();
  void finishSlide(bool in, bool thenClose);
  // Whether a point of the screen lies on the side panel.
  bool overPanel(engine::Vec2 world) const;

  core::EventMgr::EventList events_;
  bool commandsBound_ = false;
  bool closing_ = false;
  bool padTouch_ = false;  // the touch now down began on the board, not on the panel
};

void registerFormationWindows(FeatureContext& ctx);
ui::WindowClassPtr registerFormationWin();

}  // namespace game
