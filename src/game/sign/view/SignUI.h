#pragma once
// The sign-in window "SignUI": the seven days of the current week, today's (or, once
// signed, tomorrow's) normal and luxury rewards and the next cumulative reward. All
// states come from SignData; the window refreshes on UserMarkUpdate and UserMarkReward.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// One day cell of the week.
struct SignItem {
  static constexpr const char* kLayout = "image/ui/SignUI/SignItem.ExportJson";
  static std::shared_ptr<SignItem> create(int index);
  void setData(std::int64_t shifted);
  void onPress();
  engine::NodePtr node, img_day, fla_day, fla_done, btn;
  int index = 0;
  std::int64_t time = 0;
};

class SignUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "SignUI";
  static constexpr const char* kLayout = "image/ui/SignUI/SignUI.ExportJson";
  static constexpr const char* kTomorrow = "明天可领取";
  static constexpr const char* kRechargeTomorrow = "明天充值可领取";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  void updateData();
  void onGetHaohua();
  void onHaohua();
  void onGetSum();

  std::vector<std::shared_ptr<SignItem>> items;
  std::shared_ptr<engine::Node> glow;

 private:
  void fillCells(const char* prefix, const std::vector<trans::S3UInt32>& coins, int count, bool stacked);
  core::EventMgr::Handler onMark_;
};

void registerSignWindows();

}  // namespace game
