#pragma once
// The tomb windows: TombMainUI (one area of five stage cards, the start button that
// restarts or sweeps the run, the next-area slide, the rules and the tomb-badge shop),
// its stage card TombMainCard, and the rules window TombRuleUI. The run and its rules are
// the tomb model's; the windows present them and run its commands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "game/tomb/TombRules.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class TombMainCard : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/TombUI/TombCard.ExportJson";
  static constexpr const char* kImages = "image/ui/TombUI/";
  static constexpr const char* kHintFolder = "image/armature/ui/InductUI/";
  static constexpr const char* kHint = "xsz-tx-01";
  static constexpr double kWidth = 215;
  static constexpr double kAreaDrop = 344;
  static std::shared_ptr<TombMainCard> create(int slot);
  void ctor();
  void setDate(int area, std::int64_t win, std::int64_t reward);
  void setPanel(tombrules::CardState state);
  void setMonster(tombrules::CardState state);
  void setPlayer(tombrules::CardState state);
  void clear();
  // The buttons.
  void onFight();
  void onBox();
  void onChange();

  int index = 0;  // slot 1 .. 5
  int area = 0;
  std::int64_t win = 0, reward = 0;
  std::int64_t tomb_index = 0;
  std::optional<trans::STombTarget> tombTarget;
  std::optional<tombrules::CardState> state;
  std::string titleText;
  std::string nameText, numberText, attackText, guildText;
  bool modelBlack = false;
  engine::NodePtr view;    // the unit model, borrowed from the model pool
  std::string modelStyle;  // the body style it shows
  engine::NodePtr finger;
  engine::ActionPtr action;
  engine::NodePtr tree, bg, box_close, box_open, box_small, change, btn_flag, Panel_12, Panel_10, tile_flag;
  engine::NodePtr name, number, attack, guild, title, btn_fight;

 private:
  void setModel(const std::string& animation, bool stand, bool black);
};

class TombMainUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TombMainUI";
  static constexpr const char* kLayout = "image/ui/TombUI/TombMain.ExportJson";

  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;
  void refresh();
  void initNext();
  void onStart();
  void onNext();

  std::vector<std::shared_ptr<TombMainCard>> list, nextList;
  int nextFlag = 0;
  bool mopup = false;
  std::int64_t win = 0, reward = 0;
  int area = 0;
  std::string startImage;

 private:
  void buildCards();
  core::EventMgr::EventList events_;
};

class TombRuleUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TombRuleUI";
  static constexpr const char* kLayout = "image/ui/RuleUI/ArenaRuleUI.ExportJson";
  static constexpr const char* kTitle = "image/ui/TrialUI/TrialMainUI/TrialRuleTitle.png";
  void onShow() override;
};

void registerTombWindows();

}  // namespace game
