#pragma once
// PreLoadMgr: puts the backdrop and the progress screen on the running scene at boot, and
// binds the progress commands that later screens use:
//   "loading get tips"          one of the ten loading tips, drawn uniformly;
//   "loading set percent" (value, first line, second line)
//                               setPercent(value, 100, ...) when the screen exists;
//   "loading fake percent" (value?)
//                               value defaults to percent + 9; 0 draws a new tip, which
//                               stays the first line of later fake steps; then
//                               "loading set percent" with the value and that tip.
// Nothing is created by the commands: without a progress screen they do nothing.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace preload {

class PreLoadBg;
class PreLoadUI;

class PreLoadMgr {
 public:
  static constexpr double kFakeStep = 9;
  static const std::array<const char*, 10> kTips;

  PreLoadMgr();  // binds the three commands
  ~PreLoadMgr();
  PreLoadMgr(const PreLoadMgr&) = delete;
  PreLoadMgr& operator=(const PreLoadMgr&) = delete;

  // Stops the music, takes the running scene (making one when there is none), adds the
  // backdrop at z 2 and the progress screen at z 3, and calls ready at once.
  void start(const std::function<void()>& ready);

  static std::string getTips();

  std::shared_ptr<PreLoadBg> bg;  // the instances (PreLoadBg::getInstance, PreLoadUI::getInstance)
  std::shared_ptr<PreLoadUI> ui;
  std::optional<std::string> fakeTip;
};

PreLoadMgr& preLoadMgr();

}  // namespace preload
