#pragma once
// CopySceneUI: the heads-up display of the copy scene. It borrows the main city's shared
// panels (through copy_ports::CopyPanelsPort), adds the copy's name, the progress counter,
// the search button (`btn_search`, which the tutorial reaches by name) with its full-screen
// touch area and the progress bar, shows the rewards of each step and hands the walk on to
// the next step, and offers to leave the copy.
//
// Commands: "cmd copy search" (bound while it exists), "CopySceneUI hideUI" (flag) and
// "CopySceneBG showSearch" (flag), bound from onShow to onClose.
#include <memory>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/Node.h"
#include "game/copy/view/CopyWidgets.h"

namespace game {

class CopySceneUI : public display::Node {
 public:
  static constexpr double kHandOver = 1.3;
  static constexpr const char* kLeaveText = "是否暂离当前副本？";

  static std::shared_ptr<CopySceneUI> create() { return display::createNode<CopySceneUI>(); }
  void ctor();
  void onShow();
  void onClose();
  void dispose();

  void showSearch(bool on);
  void excuteSearch();
  void hideUI(bool on);
  void onRewardList(const core::Value& list);
  void onExp(std::int64_t amount);

  engine::NodePtr btn_search;
  engine::NodePtr clickArea;
  std::shared_ptr<CopyName> copyName;
  std::shared_ptr<CopyProgress> progress;
  std::shared_ptr<CopyProgressUI> progress_bar;
  core::EventMgr::EventList event_list;
  bool shown = false;

 private:
  void onWindow(const core::Value& v, bool opened);
  void leave();
  // The copy name and the progress counter make way while the top bar flies in.
  void stepAsideForTopBar();
  void stopStepAside();
  core::TimerId handOver_ = 0;
  core::TimerId asideOut_ = 0, asideBack_ = 0;
};

}  // namespace game
