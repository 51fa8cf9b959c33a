#pragma once
// CopyTipsMainUI: the equipment-drop tip. The piece a copy dropped with its quality, the
// piece worn in its place (or "无装备"), and on its button the fight-value gain of the
// slot. Its close asks for the next queued piece on the next frame.
#include <cstdint>

#include "core/EventMgr.h"
#include "ui/UIClass.h"

namespace game {

struct CopyTipsPair;

class CopyTipsMainUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "CopyTipsMainUI";
  static constexpr const char* kLayout = "image/ui/CopyTipsMain/CopyTipsMain.ExportJson";
  static constexpr const char* kNoEquip = "无装备";

  // Quality step 1 (white) .. 5 (orange) of a colour category; at least 1.
  static int qualityStep(std::uint32_t category);
  static std::uint32_t colourOf(int step);  // 0xRRGGBB
  static std::int64_t gainOf(std::uint32_t slot);

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void setData(const CopyTipsPair& pair);

  std::int64_t gain = 0;

 private:
  core::EventMgr::Handler onEquip_;
};

void registerCopyTipsMainUI();

}  // namespace game
