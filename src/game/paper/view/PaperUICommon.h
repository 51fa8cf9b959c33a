#pragma once
// What the profession windows share: the star tip (one StarTipsUI node on the tips layer
// while a star icon is held), the level-up request after its animation, the burst of
// four stars, and the windows' rules as plain functions over the design rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/paper/paperq.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/EquipTables.h"
#include "ui/UIClass.h"

namespace game {

// The tip of the stars held against the copy stars; a plain node, never shown by the
// window manager.
class StarTipsUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "StarTipsUI";
  static inline const std::string kLayout = "image/ui/PaperSkillUI/StarTipsUI.ExportJson";

  const char* typeName() const override { return "StarTipsUI"; }
  void ctor() override;
  void onShow() override { refresh(); }
  void refresh();
};

class PaperUICommon {
 public:
  static inline const std::string kFolder = "image/ui/PaperSkillUI/";
  static inline const std::string kArmatures = "image/armature/ui/PaperSkillUI/";
  static constexpr const char* kHoly = "sound/ui/holy.mp3";
  static constexpr const char* kFrames[5] = {"green.png", "blue.png", "purple.png", "orange.png", "gray.png"};
  static constexpr double kRowHeight = 113;
  static constexpr int kTipsZ = 10000;
  // A layout's window shrinks by this much each way (the profession windows' frames).
  static constexpr double kShrink = 50;

  // --- the star tip -------------------------------------------------------------------
  static void showTips(engine::Vec2 touch);
  static void hideTips();
  static std::shared_ptr<StarTipsUI> tip();  // the one instance, none before the first use
  // Where a tip of that size goes for a touch at the point on a screen of that size.
  static engine::Vec2 tipPosition(engine::Vec2 touch, engine::Size tip, engine::Size screen);

  // --- requests -------------------------------------------------------------------------
  // The level-up after its animation: sent only when a next level exists and its stars and
  // money are held (checked again, the animation takes time); its place on the ledger
  // (0: no ledger), none when it was not sent.
  static std::optional<WaitedRequests::Id> onLevelup(PaperRequests::Ended ended = {});

  // --- rules ------------------------------------------------------------------------------
  static std::int64_t starsHeld();
  // Copy + hero + totem stars of the player's star record.
  static std::int64_t starsTotal();
  // The frame of a product's cell: its quality's when it can be made now, else gray.
  static std::string frameOf(double quality, bool makeable);
  // The products of the list, by item id.
  static std::vector<server::PaperCreatePtr> sortedProducts();
  // Products (in list order) whose level the learned row reaches.
  static int unlockedCount(const std::vector<server::PaperCreatePtr>& products, double paperLevelLimit);
  // How far the list scrolls to bring the last unlocked product up (0 for two or fewer).
  static double scrollFor(int unlocked);
  // The middle line of the level-up window for the step from the row to the next one;
  // none clears it.
  static std::optional<std::string> levelUpLine(const server::PaperSkillRecord& cur,
                                                const server::PaperSkillRecord& next,
                                                const std::string& titleShort, const std::string& ability);
  // The forget window's profession for an armour type (index 5 - type within 1 to 4).
  static bool knownType(std::uint32_t skillType) { return skillType >= 1 && skillType <= 4; }

  // --- effects ---------------------------------------------------------------------------
  // Four copies of the frame burst 80 px around the start and fly to the target in 0.5 s;
  // each arrival calls each, the last done (at once without an effect layer).
  static void burst(const std::string& frame, engine::Vec2 from, engine::Vec2 to, std::function<void()> each,
                    std::function<void()> done);
  static void trail(const std::string& text);
  // The scale-on-press style on a control.
  static void pressStyle(const engine::NodePtr& button);
  static void showWindow(const std::string& name);
  static void hideWindow(const std::string& name);
  static std::string fmt(const char* pattern, std::int64_t a);
  static std::string fmt2(const char* pattern, std::int64_t a, std::int64_t b);
};

// The windows' own state of one login root: the tip's class and its one instance.
struct PaperWindowState {
  PaperWindowState() = default;
  ~PaperWindowState();
  PaperWindowState(const PaperWindowState&) = delete;
  PaperWindowState& operator=(const PaperWindowState&) = delete;
  ui::WindowClassPtr tipClass;
  std::shared_ptr<StarTipsUI> tip;
};

// The common show and close of the making and level-up windows: switching between the two
// runs without the zoom.
class PaperSharedWindow : public ui::UIWindow {
 public:
  bool show() override;
  bool close(bool noAnimation = false) override;
  void onClose() override;
};

void registerPaperWindows(PaperWindowState& state);

}  // namespace game
