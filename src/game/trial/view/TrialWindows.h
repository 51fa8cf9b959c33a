#pragma once
// The trial windows: TrialMainUI (the row of four trial cards, and the difficulty page of
// the trial picked), its cards TrialMainItem (one per trial) and TrialMainCard (one per
// difficulty), and the rules window TrialRuleUI (the general rules, or those of the trial
// picked last). Every rule is the trial model's; the windows present it and run its
// commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "server/tables/CopyTables.h"
#include "ui/UIClass.h"

namespace game {

// One trial in the row (attr 1) or picked on the difficulty page (attr 0).
class TrialMainItem : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/TrialUI/TrialMainUI/TrialMainItem.ExportJson";
  static constexpr double kStep = 229;
  static std::shared_ptr<TrialMainItem> create(const server::TrialPtr& row);
  void ctor();
  void updateData();
  void setReward(const std::string& font);
  void setEnter(const std::string& font, std::int64_t used, std::int64_t tries, std::int64_t bonus);
  void moveLeft(std::function<void()> done);
  void moveRight(std::function<void()> done);
  void a_fadeout(double seconds);
  void a_fadein(double seconds);
  // The button: it hides itself and dispatches TrialDifficulty {id, attr}.
  void onButton();
  engine::Vec2 slot() const;
  double moveTime() const;

  server::TrialPtr row;
  int attr = 1;
  std::string font = "TRIAL_ONE";
  bool open = false;
  std::string shownText;    // the markup of the weekday or tries line
  std::string buttonImage;  // "" while the button is hidden
  engine::NodePtr tree, title, bg, btn, txt, rich;
};

// One difficulty of the trial picked.
class TrialMainCard : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/TrialUI/TrialMainUI/TrialMainCard.ExportJson";
  static constexpr double kWidth = 214;
  static constexpr double kHeight = 420;
  static std::shared_ptr<TrialMainCard> create(std::uint32_t index);
  void ctor();
  void setData(const server::TrialPtr& trial);
  void updateData();
  void onEnter();
  void onSweep();

  std::uint32_t index = 0;
  server::TrialPtr trial;
  std::uint32_t formationType = 0;
  bool locked = false;
  bool enabled = false;
  std::string shownText;
  engine::NodePtr tree, title, pic, btn_mopup, btn_enter, rich;
};

class TrialMainUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TrialMainUI";
  static constexpr const char* kLayout = "image/ui/TrialUI/TrialMainUI/TrialMain.ExportJson";
  static constexpr double kSlide = 0.4;
  static constexpr double kFade = 0.3;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  bool backHandler() override;

  void updateData();
  void animation(std::uint32_t id, int attr);
  void updateDoubleFla();

  std::vector<std::shared_ptr<TrialMainItem>> items;  // by trial id - 1
  std::vector<std::shared_ptr<TrialMainCard>> cards;
  double stripWidth = 0;
  std::vector<std::string> badges;  // the double-reward badges shown, in place order

 private:
  std::shared_ptr<TrialMainItem> itemOf(std::uint32_t id) const;
  core::EventMgr::EventList events_;
};

class TrialRuleUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TrialRuleUI";
  static constexpr const char* kLayout = "image/ui/RuleUI/ArenaRuleUI.ExportJson";
  static constexpr const char* kTitle = "image/ui/TrialUI/TrialRuleTitle.png";
  void onShow() override;
  std::string shownText;
};

// The general rules' activity line, from the activities' dates and the global.
std::string trialActivityLine();

void registerTrialWindows();

}  // namespace game
