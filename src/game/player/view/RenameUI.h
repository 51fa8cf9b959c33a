#pragma once
// RenameUI: the rename window: the team name typed (at most Config.MAX_NAME_LENGTH bytes,
// cut at a whole character) or rolled from the name lists, free the first time and 100
// diamonds after. While the rename is forced the window refuses every ordinary close; the
// rename's success (TeamNameChange) closes it.
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

class RenameUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "RenameUI";
  static constexpr const char* kNoName = "请输入名字";
  static constexpr const char* kBadName = "名字存在非法字符";
  static constexpr double kAnswerWait = 10;  // seconds the rename waits on the ledger

  const char* typeName() const override { return "RenameUI"; }
  void ctor() override;
  void onShow() override;
  bool onBeforeClose() override;
  void onClose() override;

  void onConfirm();
  void onCancel();
  void onRoll();

  std::shared_ptr<ui::TextInput> input;

 private:
  core::EventMgr::Handler onRenamed_;
};

ui::WindowClassPtr registerRenameUI();

}  // namespace game
