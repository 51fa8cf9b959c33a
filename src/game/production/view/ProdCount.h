#pragma once
// The results of a ten-times speed-up, window "HolyProdCount": one row (ProdItem) every
// half second, then the total and the confirm button; it cannot be closed before the
// total shows. A result without rows shows its total at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TimerMgr.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

// One result row, 346 by 40: the output of one speed-up, the currency icon and, from 2,
// the multiplier, over a divider line.
struct ProdItem {
  static constexpr double kWidth = 346;
  static constexpr double kHeight = 40;
  static engine::NodePtr create(std::uint32_t type, std::int64_t multiplier);
};

class ProdCount : public ui::UIWindow {
 public:
  static constexpr const char* kName = "HolyProdCount";
  static constexpr const char* kLayout = "image/ui/HolyUI/HolyProductCount/HolyProductCount.ExportJson";
  static constexpr double kRowSeconds = 0.5;

  void ctor() override;
  void onShow() override;
  bool onBeforeClose() override { return !isClose; }
  void onClose() override;
  void dispose() override;

  // "item show": the total and the confirm button.
  void showTotal();
  void onConfirm();

  bool isClose = false;
  std::uint32_t type = 6;
  std::vector<std::int64_t> list;
  std::int64_t sum = 0;
  std::vector<engine::NodePtr> rows;
  std::size_t shownRows = 0;

 private:
  void revealNext();
  core::TimerId reveal_ = 0;
};

void registerProdCountWindows();
// The command "item show" (the total of the result window shown now).
void bindItemShow();

}  // namespace game
