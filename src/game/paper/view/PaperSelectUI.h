#pragma once
// Choosing a profession: PaperSkillSelectUI shows the four with their learn costs in
// stars; a tap asks PaperSkillLearnConfirmUI, whose yes flies the stars and sends the
// learning. Once the server reports a learned profession both close and the making
// window opens.
#include <string>

#include "core/EventMgr.h"
#include "ui/UIClass.h"

namespace game {

class PaperSkillSelectUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "PaperSkillSelectUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/PaperSkillSelectUI.ExportJson";
  static constexpr double kEffectX[4] = {133, 370, 607, 844};

  const char* typeName() const override { return "PaperSkillSelectUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;

  // A tap on profession i (1 to 4).
  void onSelect(int index);
};

class PaperSkillLearnConfirmUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "PaperSkillLearnConfirmUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/PaperSkillLearnConfirmUI.ExportJson";
  static constexpr const char* kAsk = "是否确定学习%s";

  const char* typeName() const override { return "PaperSkillLearnConfirmUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void onYes();
  void onUserOther();

 private:
  core::EventMgr::EventList events_;
};

void registerPaperSelectWindows();

}  // namespace game
