#pragma once
// SaoDangUI: the one window of sweep results (copy bosses, the tomb, the trials). It opens
// empty with its sweep request, which it puts on the session's ledger of waited requests:
// the reply's lists become numbered blocks of reward cells, revealed one every 0.5 s, and
// the close button shows with the last one. A refusal of that sweep or no answer within
// kWaitLimit ends the wait the same way, with a red tip; a copy sweep refused for coins
// closes the window. Results that come after the wait ran out are still shown while the
// window is open.
//
// Command: "SaoDangUI show" (the sweep: "copy", "tomb" or "trial").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/Node.h"
#include "game/session/WaitedRequestSlot.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// One reward cell.
class SdBoxItem : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/SaoDangUI/SaoDangBoxItem.ExportJson";
  static constexpr const char* kBookMark = "image/ui/NCopyUI/title/copy_tips.png";
  static std::shared_ptr<SdBoxItem> create(const trans::S3UInt32& entry);
  void ctor();
  void setData(const trans::S3UInt32& entry);

  engine::NodePtr tree, img_item, txt_num;
  engine::NodePtr icon, frame, bookMark;
  std::string count;  // the count shown, "" for none
};

// One sweep's block: its number, the three totals of a copy sweep and its cells.
class SdResultItem : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/SaoDangUI/SaoDangItem.ExportJson";
  static constexpr double kRowHeight = 110;
  static constexpr double kCellWidth = 120;
  // copy: a copy sweep (items as cells, totals as numbers); else every entry a cell.
  static std::shared_ptr<SdResultItem> create(int number, const std::vector<trans::S3UInt32>& list, bool copy);
  void ctor();
  void setData(int number, const std::vector<trans::S3UInt32>& list, bool copy);

  engine::NodePtr tree;
  std::vector<std::shared_ptr<SdBoxItem>> cells;
  std::string exp = "0", coin = "0", solution = "0";
};

class SaoDangUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "SaoDangUI";
  static constexpr const char* kLayout = "image/ui/SaoDangUI/SaoDangUI.ExportJson";
  static constexpr double kStep = 0.5;
  static constexpr double kScrollTime = 0.3;
  static constexpr double kSpacing = 2;
  static constexpr double kWaitLimit = 10;
  static constexpr const char* kNoResult = "扫荡未完成，请稍后再试";
  enum class Sweep { kCopy, kTomb, kTrial };
  // The sweep named by the show command's argument; none for an unknown name.
  static std::optional<Sweep> sweepNamed(std::string_view name);

  void ctor() override;
  void onShow() override;
  void onClose() override;

  void showResult(const std::vector<std::vector<trans::S3UInt32>>& lists);
  void showTomb(const std::vector<std::vector<trans::S3UInt32>>& lists);
  void showTrial(const std::vector<trans::S3UInt32>& list);
  void onCloseButton();
  // The sweep just sent waits for its reply from now on; unknown: the close button shows.
  void waitFor(std::optional<Sweep> sweep);
  // The sweep was refused or went unanswered: the close button shows with a red tip.
  void endWait();
  bool waiting() const { return sweep_.waiting(); }

  std::vector<std::shared_ptr<SdResultItem>> blocks;
  int shownBlocks = 0;
  double shownHeight = 0;
  bool answered = false;

 private:
  void showBlocks(const std::vector<std::vector<trans::S3UInt32>>& lists, bool copy);
  void revealNext();
  void stopReveal();
  core::EventMgr::EventList events_;
  WaitedRequestSlot sweep_;  // the sweep this window waits for
  core::TimerId revealTimer_ = 0;
};

// The reply lists of a result event: an array of arrays of {cate, objid, val}.
std::vector<std::vector<trans::S3UInt32>> sweepListsFromValue(const core::Value& v);
// One list: an array of entries, or a reply object holding it as `coin_list`.
std::vector<trans::S3UInt32> sweepListFromValue(const core::Value& v);

void registerSaoDangUI();

}  // namespace game
