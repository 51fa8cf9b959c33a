#pragma once
// A fresh composition root for a test: the runtime core with a manual clock and a log
// that keeps every written line (printed or not) for assertions.
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace testing_support {

struct LoggedLine {
  std::string channel;
  std::string text;
};

class TestRoot {
 public:
  explicit TestRoot(std::int64_t startMsec = 1'700'000'000'000LL) {
    clock = &root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(startMsec));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    log = &root.emplace<core::LogMgr>();
    log->setSink([this](std::string_view ch, std::string_view text) {
      printed.push_back({std::string(ch), std::string(text)});
    });
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
  }

  // Lines printed on a channel, in order.
  std::vector<std::string> printedOn(std::string_view channel) const {
    std::vector<std::string> out;
    for (const auto& l : printed) {
      if (l.channel == channel) out.push_back(l.text);
    }
    return out;
  }

  std::vector<LoggedLine> printed;  // declared first: outlives the root's last log line
  core::Services root;
  core::ManualClock* clock = nullptr;
  core::LogMgr* log = nullptr;
};

}  // namespace testing_support
