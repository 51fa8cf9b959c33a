#pragma once
// The login screen's windows, one at a time in the loading slot: LoginUI (the offered
// server, the account form or the platform's buttons, notice, switch, exit), RegisterUI
// (a new account on platforms with plain login) and ServerUI (servers by pages of ten).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/login/LoadingData.h"
#include "platform/engine/Geometry.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"

namespace game {

// The tag, tag colour and item name colour of a server state.
struct ServerLook {
  std::string tag;
  engine::Color3B tagColor{255, 255, 255};
  engine::Color3B nameColor{255, 255, 255};
};
ServerLook serverLook(int state);

class LoginUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "LoginUI";
  static constexpr std::size_t kMaxBytes = 50;
  static constexpr double kChannelGap = 40;
  static constexpr std::int64_t kChannelGuard = 3;  // seconds between two channel taps

  const char* typeName() const override { return "LoginUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void setLoginEnable(bool on);
  void doLogin(const std::optional<std::string>& channel);
  void onChannelTap(const std::string& channel);

  std::shared_ptr<ui::TextInput> account, password;
  std::optional<ServerEntry> server;
  std::vector<engine::NodePtr> channelButtons;
  engine::NodePtr stateNormal, stateSpecial;
  bool special = false;

 private:
  std::optional<std::int64_t> lastChannelTap_;
};

class RegisterUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "RegisterUI";
  const char* typeName() const override { return "RegisterUI"; }
  void ctor() override;
  void onShow() override;
  // The first failing check's text, none when all pass.
  static std::optional<std::string> check(const std::string& account, const std::string& pwd1,
                                          const std::string& pwd2);
  void doRegister();
  std::shared_ptr<ui::TextInput> account, password1, password2;
};

class ServerUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "ServerUI";
  static constexpr int kPerPage = 10;
  const char* typeName() const override { return "ServerUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  int pageCount() const;
  // "%s-%s服" for a page counted from 1.
  static std::string tabText(int page);
  void setPage(int page);
  void drawPage();
  void pick(const ServerEntry& server);

  int currentPage = 0;
  std::vector<engine::NodePtr> tabs;   // newest page first
  std::vector<engine::NodePtr> items;  // reused from page to page
  std::vector<int> tabPages;

 private:
  bool tabsBuilt_ = false;
};

void registerLoadingWindows();

}  // namespace game
