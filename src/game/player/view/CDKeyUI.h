#pragma once
// CDKeyUI: the gift-code window. The player types or pastes a code and confirms; one code
// waits for its result at a time, on the session's ledger with its own time-out, which
// frees the field when no result comes; a rejected code stays in the field with the reason on the
// error line, and typing clears the line. Success floats "礼包兑换成功" and closes.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

class CDKeyUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "CDKeyUI";
  static constexpr const char* kPlaceholder = "请输入激活码";
  static constexpr const char* kDone = "礼包兑换成功";
  static constexpr const char* kWrong = "激活码错误";
  static constexpr double kAnswerWait = 10;  // seconds

  const char* typeName() const override { return "CDKeyUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  // `errMap`: the text of a result code, "激活码错误" for any code it lacks; 0 has none.
  static std::string errText(std::uint32_t code);

  void onPaste();
  void onConfirm();
  void onResult(std::uint32_t errCode);

  bool isWaiting = false;
  std::shared_ptr<ui::TextInput> input;
  engine::NodePtr txtErr;

 private:
  void setErr(const std::string& text);
  core::EventMgr::Handler onResult_;
  WaitedRequests::Id taking_ = 0;  // the code this window waits for
};

ui::WindowClassPtr registerCDKeyUI();

}  // namespace game
