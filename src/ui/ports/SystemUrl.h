#pragma once
// SystemUrl (port): the device service that opens a web address in the device's
// browser (`system.open_url`). The device layer installs the real one; until it does,
// LoggedSystemUrl writes each address on "info" and remembers it.
//
// openWebAddress is the one way the UI toolkit opens a link: addresses from markup and
// server texts come from outside, so only http and https addresses are handed to the
// device.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class SystemUrl {
 public:
  virtual ~SystemUrl() = default;
  virtual void open_url(const std::string& address) = 0;
};

class LoggedSystemUrl final : public SystemUrl {
 public:
  void open_url(const std::string& address) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

// The root's service; LoggedSystemUrl is installed on first use when none is.
SystemUrl& systemUrl();

// An "http://" or "https://" address (scheme in any case) with a host part and no
// blanks or control characters.
bool isWebAddress(std::string_view address);

// Opens a web address through systemUrl(); anything else is refused with a line on
// "error". True when it was handed on.
bool openWebAddress(std::string_view address);

}  // namespace ui
