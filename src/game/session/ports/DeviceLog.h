#pragma once
// DeviceLog: the start-up step reports to the account web server (`commit_device_log`).
// A step is reported only when it is higher than every step reported before on this
// device. MemoryDeviceLog keeps the highest step in memory until the reporter exists
// (it will keep it in the writable file "commit_step").
#include <vector>

namespace game {

class DeviceLog {
 public:
  virtual ~DeviceLog() = default;
  virtual void commit_device_log(int step) = 0;
};

DeviceLog& deviceLog();

class MemoryDeviceLog final : public DeviceLog {  // a real default: a state holder
 public:
  void commit_device_log(int step) override {
    asked.push_back(step);
    if (step <= highest) return;
    highest = step;
    reported.push_back(step);
  }
  int highest = 0;
  std::vector<int> asked;     // every call
  std::vector<int> reported;  // the steps that went out
};

}  // namespace game
