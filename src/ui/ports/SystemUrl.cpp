/*
 * Guards and routes the opening of web addresses. openWebAddress first runs isWebAddress on the
 * text, then hands a copy to the service that systemUrl() finds or installs on the root. Calling
 * open_url directly bypasses that check.
 */
#include "ui/ports/SystemUrl.h"

#include <cctype>

#include "core/LogMgr.h"
#include "core/Services.h"

namespace ui {

void LoggedSystemUrl::open_url(const std::string& address) {
  core::logMgr().log("info", "open_url", address);
  opened_.push_back(address);
}

SystemUrl& systemUrl() {
  core::Services& root = core::Services::current();
  if (SystemUrl* s = root.find<SystemUrl>()) return *s;
  return root.install<SystemUrl>(std::make_unique<LoggedSystemUrl>());
}

bool isWebAddress(std::string_view address) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (address.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      // The cast matters because tolower is undefined for negative char values; the prefix itself
      // must be given in lower case.
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    }
    return true;
  };
  std::size_t rest = 0;
  if (startsWithNoCase("https://")) {
    rest = 8;
  } else if (startsWithNoCase("http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (rest >= address.size() || address[rest] == '/') return false;  // no host
  for (char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    // Compared as unsigned, bytes from 0x80 up, such as those of UTF-8 text, pass this test.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool openWebAddress(std::string_view address) {
  if (!isWebAddress(address)) {
    core::logMgr().error("open_url refused, not a web address:", std::string(address));
    return false;
  }
  systemUrl().open_url(std::string(address));
  return true;
}

}  // namespace ui
