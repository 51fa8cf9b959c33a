#pragma once
// BossRecordUI: the last fights of players against a campaign boss (at most five), each
// with the attacker's level, name, avatar and the age of the fight, and a play button that
// replays it ("fight replay", once per row every 10 s). The list comes from the copy model's
// cache under `bossRecordID`; it refreshes when the list arrives and closes itself when a
// replay starts.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class BossRecordCell : public display::Node {
 public:
  static constexpr double kWidth = 510;
  static constexpr double kHeight = 110;
  static std::shared_ptr<BossRecordCell> create() { return display::createNode<BossRecordCell>(); }
  void ctor();
  void setData(const trans::SCopyFightLog& record);
  // The play button: true when the replay was asked for.
  bool onPlay();

  std::optional<trans::SCopyFightLog> data;
  std::int64_t lastClickTime = 0;
  engine::NodePtr txt1, txt2, txt3, avatar, frame, btn_play;
};

class BossRecordUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BossRecordUI";
  static constexpr const char* kLayout = "image/ui/BossRecordUI/BossRecordUI.ExportJson";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void updateData();

  std::vector<std::shared_ptr<BossRecordCell>> rows;

 private:
  core::EventMgr::EventList events_;
};

void registerBossRecordUI();

}  // namespace game
