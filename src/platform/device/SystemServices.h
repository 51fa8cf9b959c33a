#pragma once
// SystemServices: the device services the client calls (`system`, `wdebug`), and the
// platform's bit test of flag sets (`state.has`). RecordingSystemServices remembers every
// call for tests; DesktopSystemServices serves the desktop run (a log line for what a
// phone would show, an exit flag the frame loop reads).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// `system.device_info`: every field a text, any of them possibly empty.
struct DeviceInfo {
  std::string device_code;  // a stable device identifier; empty when the device gives none
  std::string device_name;
  std::string device_os_ver;
  std::string device_net_info;
  std::string device_operators;
  std::string device_mac;
  std::string device_idfa;
  std::string device_idfv;
};

// `system.sendNotificaction` kinds.
inline constexpr int kNotifyTimeOfDay = 1;  // number: seconds after midnight
inline constexpr int kNotifyDelay = 2;      // number: seconds from now

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  virtual DeviceInfo device_info() const = 0;
  // The native message box; returns at once, whatever the user does with it.
  virtual void msgbox(const std::string& text, const std::string& title) = 0;
  // Ends the app (`system.exit`).
  virtual void exit() = 0;
  // The device clock in whole seconds (the root's device clock).
  virtual std::int64_t time_sec() const;
  virtual void sendNotificaction(std::int64_t number, const std::string& text, int kind) = 0;
  // A platform may lack the removal of notifications, and the browser.
  virtual bool hasCancleAllNotificaction() const = 0;
  virtual void cancleAllNotificaction() = 0;
  // The text on the pasteboard.
  virtual std::string PasteString() const = 0;
  virtual bool hasOpenUrl() const = 0;
  virtual void open_url(const std::string& address) = 0;
  // `wdebug.open_status`: the developer status display (debug configurations only).
  virtual void open_status() = 0;
  // The messaging app (`system.havewechat`) and its share page (`system.sendwechat`, which a
  // device may lack). done gets a result code (0: shared) and a text, later than the call.
  using ShareDone = std::function<void(int code, const std::string& text)>;
  virtual bool havewechat() const { return false; }
  virtual bool hasShare() const { return false; }
  virtual void sendwechat(const std::string& /*address*/, const std::string& /*text*/, ShareDone /*done*/) {}
};

SystemServices& systemServices();

// `state.has`: whether every bit of `bits` is set in `flags`.
constexpr bool state_has(std::uint32_t flags, std::uint32_t bits) {
  return bits != 0 && (flags & bits) == bits;
}

class RecordingSystemServices final : public SystemServices {  // a real default: the platform stand-in of the device (the desktop run installs its own)
 public:
  struct Box {
    std::string text, title;
  };
  struct Notification {
    std::int64_t number = 0;
    std::string text;
    int kind = 0;
  };

  DeviceInfo device_info() const override { return info; }
  void msgbox(const std::string& text, const std::string& title) override { boxes.push_back({text, title}); }
  void exit() override { ++exits; }
  void sendNotificaction(std::int64_t number, const std::string& text, int kind) override {
    notifications.push_back({number, text, kind});
  }
  bool hasCancleAllNotificaction() const override { return canCancel; }
  void cancleAllNotificaction() override {
    notifications.clear();
    ++cancels;
  }
  std::string PasteString() const override { return pasteboard; }
  bool hasOpenUrl() const override { return canOpenUrl; }
  void open_url(const std::string& address) override { opened.push_back(address); }
  void open_status() override { ++statusOpened; }
  bool havewechat() const override { return weChat; }
  bool hasShare() const override { return canShare; }
  void sendwechat(const std::string& address, const std::string& text, ShareDone done) override {
    shares.push_back({address, text, std::move(done)});
  }

  struct Share {
    std::string address, text;
    ShareDone done;
  };
  DeviceInfo info;
  std::string pasteboard;
  bool weChat = false;
  bool canShare = false;
  std::vector<Share> shares;
  bool canCancel = true;
  bool canOpenUrl = true;
  std::vector<Box> boxes;
  std::vector<Notification> notifications;
  std::vector<std::string> opened;
  int exits = 0;
  int cancels = 0;
  int statusOpened = 0;
};

// The desktop: no phone around it. Boxes, notifications and addresses become lines for the
// log sink (the headless run prints them); exit sets a flag for the frame loop. Its
// pasteboard is the text the host put there (none until then). It counts as having the
// messaging app without a share page, so a share is taken as done at once.
class DesktopSystemServices final : public SystemServices {
 public:
  using Sink = std::function<void(std::string_view line)>;
  explicit DesktopSystemServices(Sink sink = {});

  DeviceInfo device_info() const override;
  void msgbox(const std::string& text, const std::string& title) override;
  void exit() override;
  void sendNotificaction(std::int64_t number, const std::string& text, int kind) override;
  bool hasCancleAllNotificaction() const override { return true; }
  void cancleAllNotificaction() override;
  std::string PasteString() const override { return pasteboard_; }
  void setPasteString(std::string text) { pasteboard_ = std::move(text); }
  bool hasOpenUrl() const override { return true; }
  void open_url(const std::string& address) override;
  void open_status() override;
  bool havewechat() const override { return true; }

  bool exitRequested() const { return exitRequested_; }
  std::size_t scheduledNotifications() const { return notifications_; }

 private:
  void say(std::string_view line) const;

  Sink sink_;
  bool exitRequested_ = false;
  std::size_t notifications_ = 0;
  std::string pasteboard_;
};

}  // namespace device
