#pragma once
// NoticeSettingUI: the reminder switches "strength_get" (meal-time stamina), "activity",
// "store" (shop refresh) and "strength_full" (stamina full), the device-wide local settings
// of TeamData; a change reschedules the reminders.
#include <array>
#include <string>

#include "ui/UIClass.h"

namespace game {

class NoticeSettingUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "NoticeSettingUI";
  static constexpr std::array<const char*, 4> toggle_names{"strength_get", "activity", "store",
                                                           "strength_full"};

  const char* typeName() const override { return "NoticeSettingUI"; }
  void ctor() override;
  void onShow() override;
};

ui::WindowClassPtr registerNoticeSettingUI();

}  // namespace game
