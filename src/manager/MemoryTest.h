#pragma once
// MemoryTest: developer measurements of the engine objects a window leaves alive after
// it closes, and of how long windows take to open. The switch is off at start; it can be
// turned on only while the configuration's debug flag is on, and every command checks
// the flag again, so a release build never runs any of it.
//
// Commands: "memory 1" (startLog), "memory 2" (stopLog), "memory 3" (showLog),
// "memorytest_run_ui" (window names; all registered windows when none), "speed_test"
// (window name; needs the debug flag but not the switch).
#include <map>
#include <string>
#include <vector>

#include "core/TimerMgr.h"

namespace manager {

class MemoryTest {
 public:
  static constexpr double kSlowOpen = 0.25;  // seconds; slower windows go to badUIMap
  static constexpr double kStepInterval = 1.0;
  static constexpr const char* kOutputFile = "memory.txt";

  MemoryTest();
  ~MemoryTest();
  MemoryTest(const MemoryTest&) = delete;
  MemoryTest& operator=(const MemoryTest&) = delete;

  // Sets the switch and opens or closes the "memory" channel with it. Turning it on
  // without the debug flag is refused with an "error" line.
  void setIsOpen(bool flag);
  bool isOpen() const { return isOpen_; }

  void startLog(bool keep = false);
  void stopLog();
  void showLog(bool skip = false);
  void runUITest(std::vector<std::string> names);
  // Times the opening of one window and logs it on "error" as fast or slow.
  void speedTest(const std::string& name);
  // Counts the recorded objects still alive under the label.
  void snapshot(const std::string& label);

  std::vector<std::string> logList;
  std::map<std::string, double> badUIMap;
  std::vector<std::string> uiList;
  int current = 0;
  core::TimerId timer_id = 0;

 private:
  bool enabled() const;  // the switch, and the debug flag still on
  void step();
  void writeOutput();
  // Opens the window and gives the seconds the opening took.
  double timedOpen(const std::string& name);

  bool isOpen_ = false;
};

MemoryTest& memoryTest();

}  // namespace manager
