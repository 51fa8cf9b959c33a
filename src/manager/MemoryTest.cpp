/*
 * Measures windows in two ways: by the engine objects still recorded after they close, and by how
 * long they take to open. A test run is driven by a timer that calls step() again and again; three
 * ticks serve one window: record and open, stop and close, then count what is left. The findings
 * gather in logList and badUIMap, which writeOutput() joins into one text file at the end. The
 * "memory" commands work on the same two containers by hand, so startLog() has to come before
 * stopLog() and showLog() for a count to mean anything.
 */
#include "manager/MemoryTest.h"

#include <utility>

#include "core/Command.h"
#include "core/Config.h"
#include "core/Debug.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/ports/DebugModule.h"
#include "manager/ports/ModelRelease.h"
#include "platform/engine/Director.h"

namespace manager {

namespace {

// The destructor unbinds from this list, so a command bound in the constructor needs its name here
// too; its handler would otherwise outlive the object it captures.
constexpr const char* kCommands[] = {"memory 1", "memory 2", "memory 3", "memorytest_run_ui",
                                     "speed_test"};

// A missing configuration counts as off: developer tools never start by default.
bool debugFlag() {
  const auto* cfg = core::Services::current().find<core::Config>();
  return cfg != nullptr && cfg->is_debug();
}

}  // namespace

MemoryTest& memoryTest() {
  return core::use<MemoryTest>();
}

MemoryTest::MemoryTest() {
  auto& cmd = core::command();
  auto none = [] { return core::Value(); };
  cmd.bind("memory 1", [this, none](const core::Command::Args&) {
    startLog();
    return none();
  });
  cmd.bind("memory 2", [this, none](const core::Command::Args&) {
    stopLog();
    return none();
  });
  cmd.bind("memory 3", [this, none](const core::Command::Args&) {
    showLog();
    return none();
  });
  cmd.bind("memorytest_run_ui", [this, none](const core::Command::Args& a) {
    if (!enabled()) return none();
    std::vector<std::string> names;
    for (const auto& v : a) {
      if (v.isString()) names.push_back(v.asString());
    }
    // Arguments that are not strings were dropped above, so a call with only such arguments also
    // tests all registered windows.
    if (names.empty()) {
      for (const auto& [name, cls] : popMgr().getWinCreateDic()) names.push_back(name);
    }
    runUITest(std::move(names));
    return none();
  });
  cmd.bind("speed_test", [this, none](const core::Command::Args& a) {
    if (a.empty() || !a[0].isString()) {
      core::logMgr().error("speed_test: a window name is needed");
      return none();
    }
    speedTest(a[0].asString());
    return none();
  });
}

MemoryTest::~MemoryTest() {
  // Both services are looked up with find and skipped when absent. The timer has to go because its
  // callback captures this.
  auto& root = core::Services::current();
  if (auto* cmd = root.find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
  if (auto* timers = root.find<core::TimerMgr>()) timer_id = timers->killTimer(timer_id);
}

bool MemoryTest::enabled() const {
  return isOpen_ && debugFlag();
}

void MemoryTest::setIsOpen(bool flag) {
  // A refused request goes on as "off", so it also closes the channel.
  if (flag && !debugFlag()) {
    core::logMgr().error("MemoryTest: developer tools need the debug setting");
    flag = false;
  }
  isOpen_ = flag;
  if (flag) {
    core::logMgr().open("memory");
  } else {
    core::logMgr().close("memory");
  }
}

void MemoryTest::startLog(bool keep) {
  if (!enabled()) return;
  // step() passes keep so that the findings of earlier windows survive; a fresh manual recording
  // starts empty.
  if (!keep) {
    logList.clear();
    badUIMap.clear();
  }
  core::logMgr().log("memory", "内存测试——开始记录...");
  auto& native = ports::debugModule();
  // Cleared before the start, so that objects from an earlier recording are not counted again.
  native.clear_ccobj_log();
  native.start_ccobj_log();
}

void MemoryTest::stopLog() {
  if (!enabled()) return;
  core::logMgr().log("memory", "内存测试——停止记录...");
  ports::debugModule().stop_ccobj_log();
}

void MemoryTest::showLog(bool skip) {
  if (!enabled()) return;
  core::logMgr().log("memory", "内存测试——显示记录...");
  // A finished run skips this, since step() has already taken one snapshot per window.
  if (!skip) snapshot("内存测试");
  writeOutput();
}

void MemoryTest::snapshot(const std::string& label) {
  // Textures held by nothing but the cache are dropped first, or they would count as left alive.
  engine::director().getTextureCache().removeUnusedTextures();
  const std::vector<std::string> alive = ports::debugModule().get_ccobj_log();
  // With nothing alive no line is added, not even a count of zero.
  if (alive.empty()) return;
  std::string head = label + " .. memory leak count: " + std::to_string(alive.size());
  core::logMgr().log("memory", head);
  logList.push_back(std::move(head));
  // Numbered from 1: two objects under the label "A" give the count line, then "A .. memory leak
  // at - 1" and "at - 2".
  for (std::size_t i = 0; i < alive.size(); ++i) {
    logList.push_back(label + " .. memory leak at - " + std::to_string(i + 1) + "\n" + alive[i]);
  }
}

void MemoryTest::writeOutput() {
  std::string text;
  for (std::size_t i = 0; i < logList.size(); ++i) {
    if (i != 0) text += '\n';
    text += logList[i];
  }
  // Logged before the slow windows are added, so those reach only the file.
  if (!logList.empty()) core::logMgr().log("memory", text);
  // The slow windows start on a line of their own.
  if (!text.empty() && !badUIMap.empty()) text += '\n';
  for (const auto& [name, seconds] : badUIMap) {
    text += name + ": " + core::Value(seconds).toText() + "\n";
  }
  if (!core::fileUtils().writeWritable(kOutputFile, text)) {
    core::logMgr().error("MemoryTest: could not write ", kOutputFile);
  }
}

void MemoryTest::runUITest(std::vector<std::string> names) {
  if (!enabled()) return;
  sceneMgr().enterScene("test");
  logList.clear();
  badUIMap.clear();
  uiList = std::move(names);
  current = 1;
  // A run still going is stopped first; two timers would advance the same counter.
  timer_id = core::timerMgr().killTimer(timer_id);
  timer_id = core::timerMgr().startTimer([this](double) { step(); }, kStepInterval);
}

double MemoryTest::timedOpen(const std::string& name) {
  core::debug().resetTime(name);
  popMgr().popUpWindow(name);
  // A missing measurement counts as 0 seconds, hence as fast.
  return core::debug().showTime(name).value_or(0.0);
}

void MemoryTest::step() {
  // Counts 1, 2 and 3 give window 1, and 4 gives (4 + 2) / 3 = 2. The remainder by 3 picks the
  // phase in the order 1, 2, 0. An empty list ends at the first tick, as 1 > 0.
  const std::size_t index = static_cast<std::size_t>((current + 2) / 3);  // from 1
  if (index > uiList.size()) {
    timer_id = core::timerMgr().killTimer(timer_id);
    showLog(true);
    return;
  }
  const std::string name = uiList[index - 1];
  switch (current % 3) {
    case 1: {
      startLog(true);
      core::logMgr().log("memory", "开始测试：", name);
      const double seconds = timedOpen(name);
      if (seconds >= kSlowOpen) badUIMap[name] = seconds;
      break;
    }
    case 2:
      // Recording stops before the window closes, so objects made while closing are not recorded.
      stopLog();
      // Forced, so that no window can refuse to close during the run.
      popMgr().removeWindowByName(name, true);
      // The views the window borrowed went back to the model pool: not leaks.
      ports::modelRelease().releaseUnFormationModel();
      if (auto* pools = core::Services::current().find<LoadMgr>()) pools->clearAsyncCache();
      break;
    default:
      // Counted one tick after the closing, which leaves a whole interval for late releases.
      snapshot(name);
      break;
  }
  ++current;
}

void MemoryTest::speedTest(const std::string& name) {
  if (!debugFlag()) return;
  // The window stays open afterwards. A time of exactly kSlowOpen counts as slow.
  const double seconds = timedOpen(name);
  if (seconds >= kSlowOpen) {
    core::logMgr().error("慢：", seconds);
  } else {
    core::logMgr().error("快：", seconds);
  }
}

}  // namespace manager
