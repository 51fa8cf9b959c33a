#pragma once
// Levelling and forgetting: PaperSkillLevelupUI shows the learned level with the next two,
// what the next level brings and costs, and after the stars' flight sends the level-up;
// the server's new record plays the emblems' step, and its refusal or time-out on the
// session's ledger (PaperRequests) frees the button. PaperSkillForgetUI asks for the
// diamonds and sends the forgetting; once nothing is learned both close.
#include <string>

#include "core/EventMgr.h"
#include "game/paper/view/PaperUICommon.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Node.h"

namespace game {

class PaperSkillLevelupUI : public PaperSharedWindow {
 public:
  static inline const std::string kName = "PaperSkillLevelupUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/PaperSkillLevelupUI.ExportJson";
  static constexpr const char* kTop = "下一等级暂未开放";

  const char* typeName() const override { return "PaperSkillLevelupUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;

  void refresh();
  void onLevelupButton();
  // The server's new record: the emblems step one level on.
  void playLevelUp();
  void onForgetButton();
  void onCreateButton();

  engine::NodePtr tx1, tx2, tx3, middle;
  bool animating = false;

 private:
  void stepEmblems();
  core::EventMgr::EventList events_;
  WaitedRequests::Id levelling_ = 0;  // the level-up this window waits for
  std::uint32_t shownSkill_ = 0;      // the profession the window shows (a pushed record may carry it again)
};

class PaperSkillForgetUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "PaperSkillForgetUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/PaperSkillForgetUI.ExportJson";
  static constexpr const char* kAsk = "是否确定遗忘“%s”技能？";

  const char* typeName() const override { return "PaperSkillForgetUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void onYes();
  void onUserOther();

  std::int64_t cost = 0;

 private:
  core::EventMgr::EventList events_;
};

void registerPaperLevelupWindows();

}  // namespace game
