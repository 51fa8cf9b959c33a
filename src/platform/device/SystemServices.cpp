/*
 * Finds the device services and the clock through the core registry, and serves a desktop run
 * without a phone. Desktop calls turn their arguments into lines for the sink, while exit and the
 * notification calls also keep state that the host can read back.
 */
#include "platform/device/SystemServices.h"

#include <sys/utsname.h>

#include "core/Clock.h"
#include "core/Services.h"

namespace device {

SystemServices& systemServices() {
  return core::use<SystemServices>();
}

std::int64_t SystemServices::time_sec() const {
  // Without a root or a registered clock the time is 0, so 0 can also mean that no clock was
  // there.
  core::Services* root = core::Services::currentOrNull();
  const core::DeviceClock* clock = root ? root->find<core::DeviceClock>() : nullptr;
  return clock ? clock->timeSec() : 0;
}

DesktopSystemServices::DesktopSystemServices(Sink sink) : sink_(std::move(sink)) {}

void DesktopSystemServices::say(std::string_view line) const {
  // The sink is optional, and calling an empty std::function throws.
  if (sink_) sink_(line);
}

DeviceInfo DesktopSystemServices::device_info() const {
  // No stable identifier is handed out: the boot makes its own device code and keeps it.
  DeviceInfo info;
  utsname u{};
  if (::uname(&u) == 0) {
    info.device_name = std::string("desktop ") + u.machine;
    info.device_os_ver = std::string(u.sysname) + " " + u.release;
  } else {
    info.device_name = "desktop";
  }
  info.device_net_info = "wired";
  return info;
}

void DesktopSystemServices::msgbox(const std::string& text, const std::string& title) {
  say("message box [" + title + "] " + text);
}

void DesktopSystemServices::exit() {
  // Repeated requests log one line; the flag stays set.
  if (!exitRequested_) say("exit requested");
  exitRequested_ = true;
}

void DesktopSystemServices::sendNotificaction(std::int64_t number, const std::string& text, int kind) {
  // Nothing is scheduled, only counted. Kinds other than kNotifyTimeOfDay read as a delay: 60 with
  // kNotifyDelay gives "in 60 s".
  ++notifications_;
  say("notification (" + std::string(kind == kNotifyTimeOfDay ? "at " : "in ") + std::to_string(number) +
      " s) " + text);
}

void DesktopSystemServices::cancleAllNotificaction() {
  notifications_ = 0;
}

void DesktopSystemServices::open_url(const std::string& address) {
  // A desktop run has no browser to hand the address to.
  say("open address " + address);
}

void DesktopSystemServices::open_status() {
  say("developer status display");
}

}  // namespace device
