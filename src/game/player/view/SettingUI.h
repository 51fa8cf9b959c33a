#pragma once
// SettingUI: the account settings window: the team's avatar, name, role id, level,
// experience, hero and totem counts and hero level cap; the sound and music switches; the
// ways to the avatar, rename, reminder and gift-code windows, logout, the platform's user
// centre (or the purchase restore on iOS), the forum and the rankings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "ui/UIClass.h"

namespace game {

class SettingUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "SettingUI";
  static constexpr std::array<const char*, 2> toggle_names{"sound", "music"};
  static constexpr const char* kRestore = "恢复购买";
  // How far the logout button moves left when the bottom row holds a second button, and
  // where that button stands right of the row's middle.
  static constexpr double kRowShift = 150;

  const char* typeName() const override { return "SettingUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;

  // The gift tip below `present_take_level`: it names the level the global holds.
  static std::string giftTip(std::uint32_t level);
  void onGift();
  void refresh();
  void refreshName();

  std::uint32_t present_take_level = 0;
  std::optional<std::uint32_t> avatarId;  // the avatar last drawn
  engine::NodePtr roleIdLabel, avatarImage, giftLabel, extraButton, forumButton, rankButton;

 private:
  void addExtraButton();
  engine::Vec2 logoutMiddle_;
  core::EventMgr::EventList listeners_;
};

ui::WindowClassPtr registerSettingUI();

}  // namespace game
