#pragma once
// PlatformSdk: the native side of the platform SDK bridge (`inf`): the store or channel
// operator's login, register, pay and account views. Answers come back through callbacks
// on the main thread, later than the call. The optional members are asked for with their
// has* companion before use. RecordingPlatformSdk lets a test answer by hand;
// DesktopPlatformSdk is the desktop run's own small platform (see its comment).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// (result: "succeed" or a progress code, user id, token, sub-channel)
using LoginCallback = std::function<void(const std::string& result, const std::string& uid,
                                         const std::string& token,
                                         const std::optional<std::string>& channel)>;
// (result: "succeed" or a text for the user, account id, account name, password)
using RegisterCallback = std::function<void(const std::string& result, const std::string& id,
                                            const std::string& name, const std::string& password)>;
using InitCallback = std::function<void(const std::string& result)>;

class PlatformSdk {
 public:
  // Bits of platform_flags().
  static constexpr std::uint32_t f_login_custom = 1;  // the platform has its own login view
  static constexpr std::uint32_t f_login_multi = 2;   // the platform offers several sub-channels

  virtual ~PlatformSdk() = default;

  // `inf.init`: the callback once, with "succeed" or an error text.
  virtual void init(InitCallback callback) = 0;
  virtual std::uint32_t platform_flags() const = 0;
  virtual void login(const std::string& account, const std::string& password, LoginCallback callback) = 0;
  virtual void login_custom(LoginCallback callback, const std::optional<std::string>& channel) = 0;
  // JSON text: {"data": [{"image": ..., "channel": ...}, ...]}.
  virtual std::string get_login_multi_info() const = 0;
  // `inf.register` (a keyword in C++).
  virtual void registerAccount(RegisterCallback callback, const std::string& account,
                               const std::string& password) = 0;
  // `inf.logout`: logs the platform account out.
  virtual void logout() = 0;

  virtual bool hasUserChange() const { return false; }
  virtual void user_change() {}
  virtual bool hasOnExit() const { return false; }
  virtual void onExit() {}
  virtual bool hasUserCenter() const { return false; }
  virtual void user_center() {}
  virtual bool hasRestorePay() const { return false; }
  virtual void restore_pay() {}

  // price in yuan, offer name, pay callback address, JSON text with rid and name.
  virtual void pay(double price, const std::string& product, const std::string& callbackUrl,
                   const std::string& extra) = 0;
  // Role reports (JSON texts).
  virtual void setup(const std::string& roleData) = 0;
  virtual void doSetExtData(const std::string& roleData) = 0;
};

PlatformSdk& platformSdk();

class RecordingPlatformSdk final : public PlatformSdk {  // a real default: the platform stand-in of the SDK bridge (a device build installs its own)
 public:
  struct Login {
    std::string account, password;
    bool custom = false;
    std::optional<std::string> channel;
    LoginCallback callback;
  };
  struct Register {
    std::string account, password;
    RegisterCallback callback;
  };
  struct Pay {
    double price = 0;
    std::string product, callbackUrl, extra;
  };

  void init(InitCallback callback) override { inits.push_back(std::move(callback)); }
  std::uint32_t platform_flags() const override { return flags; }
  void login(const std::string& account, const std::string& password, LoginCallback callback) override {
    logins.push_back({account, password, false, std::nullopt, std::move(callback)});
  }
  void login_custom(LoginCallback callback, const std::optional<std::string>& channel) override {
    logins.push_back({"", "", true, channel, std::move(callback)});
  }
  std::string get_login_multi_info() const override { return multiInfo; }
  void registerAccount(RegisterCallback callback, const std::string& account,
                       const std::string& password) override {
    registers.push_back({account, password, std::move(callback)});
  }
  void logout() override { ++logouts; }
  bool hasUserChange() const override { return offersOptional; }
  void user_change() override { ++userChanges; }
  bool hasOnExit() const override { return offersOptional; }
  void onExit() override { ++exits; }
  bool hasUserCenter() const override { return offersOptional; }
  void user_center() override { ++userCenters; }
  bool hasRestorePay() const override { return offersOptional; }
  void restore_pay() override { ++restores; }
  void pay(double price, const std::string& product, const std::string& callbackUrl,
           const std::string& extra) override {
    pays.push_back({price, product, callbackUrl, extra});
  }
  void setup(const std::string& roleData) override { setups.push_back(roleData); }
  void doSetExtData(const std::string& roleData) override { extData.push_back(roleData); }

  std::uint32_t flags = 0;
  std::string multiInfo = "{\"data\":[]}";
  bool offersOptional = false;  // user change, exit prompt, user centre, restore purchases
  std::vector<InitCallback> inits;
  std::vector<Login> logins;
  std::vector<Register> registers;
  std::vector<Pay> pays;
  std::vector<std::string> setups, extData;
  int logouts = 0, userChanges = 0, exits = 0, userCenters = 0, restores = 0;
};

// The desktop's platform: accounts are names with a password and need no sign-up with
// anyone. A login answers (on the next frame) with the account name as user id and a
// token that proves the password without carrying it: the lower-case hex SHA-256 of
// "desktop:" + account + ":" + password, which the account server compares with the
// token it keeps for the name. Nothing is logged here (the caller logs the user id only).
//
// Its pay is a stand-in payment: no provider is asked and no money moves. It makes an
// order (a fresh id, the role of the extra data's "rid", the offer, the price, the extra
// data), signs it with the setting "pay_key" (see PayOrder.h) and posts it to the callback
// address through the poster it was given; one "info" line says so, without key or
// signature. No key, no poster or extra data without a role: an "error" line, nothing sent.
class DesktopPlatformSdk final : public PlatformSdk {
 public:
  // (address, body): a POST whose answer nobody waits for.
  using PayPost = std::function<void(const std::string& url, const std::string& body)>;

  explicit DesktopPlatformSdk(PayPost post = {});
  static std::string tokenFor(const std::string& account, const std::string& password);

  void init(InitCallback callback) override;
  std::uint32_t platform_flags() const override { return 0; }
  void login(const std::string& account, const std::string& password, LoginCallback callback) override;
  void login_custom(LoginCallback callback, const std::optional<std::string>& channel) override;
  std::string get_login_multi_info() const override { return "{\"data\":[]}"; }
  void registerAccount(RegisterCallback callback, const std::string& account,
                       const std::string& password) override;
  void logout() override { loggedIn_ = false; }
  void pay(double price, const std::string& product, const std::string& callbackUrl,
           const std::string& extra) override;
  void setup(const std::string& roleData) override { lastRoleData_ = roleData; }
  void doSetExtData(const std::string& roleData) override { lastRoleData_ = roleData; }

  bool loggedIn() const { return loggedIn_; }
  const std::string& lastRoleData() const { return lastRoleData_; }

 private:
  std::string nextOrderId();

  bool loggedIn_ = false;
  std::string lastRoleData_;
  PayPost post_;
  std::uint64_t orders_ = 0;
  std::uint64_t orderSalt_ = 0;
};

}  // namespace sdk
