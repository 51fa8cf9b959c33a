#pragma once
// Loading: the login's commands (area "loading"): the server list, the loading slot (a
// login window or the progress screen), the SDK login, the account server's device login,
// the game connection with PQSystemLogin, registration, a user change and the logout.
//
// The token and the session go to the account and game servers only: neither is ever
// logged. The device login's `msg` is the server's text: it reaches the box escaped.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/engine/Node.h"

namespace game {

class Loading {
 public:
  static constexpr int kStepServerList = 14;
  static constexpr int kStepSdkLogin = 15;
  static constexpr int kStepDeviceLogin = 16;
  static constexpr int kCodeRefused = 10;
  static constexpr const char* kListFailed = "获取服务器列表失败";
  static constexpr const char* kBoxHead = "[image=alert.png][font=ZH_10]";
  static constexpr const char* kBoxTail = "[btn=one]confirm.png";

  Loading();  // binds the commands
  ~Loading();
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;

  void serverList();
  void onServerListText(const std::string& text);
  // nullopt: no occupant.
  void showLoadingScreen(const std::optional<std::string>& occupant);
  void showPreload();
  void close();
  void login(const std::optional<std::string>& channel);
  void onSdkLogin(const std::string& result, const std::string& uid, const std::string& token,
                  const std::optional<std::string>& channel);
  void loginServer();
  void onDeviceLogin(const core::Value& reply);
  void registerAccount(const std::string& account, const std::string& password);
  void switchUser(const std::string& result, const std::string& uid, const std::string& token,
                  const std::optional<std::string>& channel);
  void logout(bool keepSdk);

  const std::optional<std::string>& occupant() const { return occupant_; }
  bool sdkLoggedIn() const { return sdkLogin_; }
  bool noticeShown() const { return noticeShown_; }
  bool preloadWanted() const { return preloadWanted_; }
  engine::NodePtr accountLabel() const { return aidLabel_; }

  // The notice text the boot fetched ("" without a boot).
  static std::string noticeText();

 private:
  void deviceLoginFailed(bool notJson);
  void removeAidLabel();

  std::optional<std::string> occupant_;
  bool sdkLogin_ = false;
  bool preloadWanted_ = false;
  bool preloadThisFrame_ = false;
  bool noticeShown_ = false;
  engine::NodePtr aidLabel_;
  std::uint64_t loginGeneration_ = 0;  // a device-login answer of an older login is ignored
};

Loading& loading();

}  // namespace game
