#pragma once
// The device's description of its network (`system.net_info`), which the resource
// manager logs when reachability changes. FixedNetInfo gives a set text.
#include <string>

#include "core/DefaultUse.h"

namespace manager::ports {

class NetInfo {
 public:
  virtual ~NetInfo() = default;
  virtual std::string net_info() const = 0;
};

class FixedNetInfo final : public NetInfo {
 public:
  explicit FixedNetInfo(std::string text = "unknown") : text_(std::move(text)) {}
  std::string net_info() const override { GC_DEFAULT(); return text_; }
  void set(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

NetInfo& netInfo();

}  // namespace manager::ports
