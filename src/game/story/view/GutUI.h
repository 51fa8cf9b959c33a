#pragma once
// The story window "GutUI" (an upper-layer window that holds one dialogue panel), the
// dialogue panel GutTalk and the box presenter GutBox. Closing the window is what ends a
// story (GutMgr.endGut).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/GLNodeRect.h"
#include "game/story/GutMgr.h"
#include "server/tables/CopyTables.h"
#include "ui/UIClass.h"

namespace game::story {

class GutTalk {
 public:
  static constexpr const char* kLayout = "image/ui/GutUi/GutTalk.ExportJson";
  static constexpr double kArrowJump = 20;

  GutTalk();
  ~GutTalk();
  GutTalk(const GutTalk&) = delete;
  GutTalk& operator=(const GutTalk&) = delete;

  const engine::NodePtr& node() const { return node_; }
  void updateGut(const server::GutRecord& row);
  void updateData();
  void onShow();
  void onClose();
  void setVisible(bool on);

  std::optional<server::GutRecord> gut;
  int face = 0;
  engine::NodePtr text, bg, bgName, textName, iconPlayer, iconArrow;
  std::shared_ptr<display::GLNodeRect> red;

 private:
  void tapped();
  engine::NodePtr node_;
  core::EventMgr::EventList events_;
  bool listening_ = false;
};

class GutUI : public ui::UIWindow {
 public:
  static constexpr const char* kLayout = "image/ui/GutUi/GutUI.ExportJson";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  // The back key does nothing while a story plays.
  bool backHandler() override { return true; }
  void updateGut(const server::GutRecord& row);
  void updateData();

  std::optional<server::GutRecord> gut;
  std::unique_ptr<GutTalk> talk;
};

namespace GutBox {
void runBox(const server::GutRecord& row);
void runReward(const server::GutRecord& row);
// The totem reveal of the first totem of a reward, then the callback; false (and no call)
// when the reward has no row or no totem.
bool showTotmeGet(double rewardId, std::function<void()> callback);
}  // namespace GutBox

// Registers "GutUI" and puts the window and the box presenter behind the runner.
void registerStoryWindows(GutMgr& mgr);

}  // namespace game::story
