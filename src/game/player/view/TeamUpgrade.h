#pragma once
// The level-up popup "TeamUpgradeUI" (class TeamUpgrade) with its panel TeamUpgradItem,
// and TeamUpgradeData, the popup module's state and trigger: the pending level-up, the
// last level shown, and the check that queues the popup once no fight or opening runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class TeamUpgradeData {
 public:
  static constexpr const char* kName = "TeamUpgradeUI";
  static constexpr const char* kFolder = "image/ui/NTeamUpgradeUI/";

  TeamUpgradeData();
  ~TeamUpgradeData();
  TeamUpgradeData(const TeamUpgradeData&) = delete;
  TeamUpgradeData& operator=(const TeamUpgradeData&) = delete;

  std::optional<trans::PRTeamLevelUp> pending;
  std::uint32_t newLevel = 0, oldLevel = 0, oldStrength = 0;
  // Grows during a run; a logout resets it (another account starts from its own level).
  std::uint32_t lastLevelShown = 0;

  void trigger(const core::Value& levelUp);
  void check();
  void clear();

 private:
  void waitForScene();
  core::EventMgr::Handler onLevelUp_, onShowLevelUp_, onScene_, onWait_, onLogout_;
  bool waiting_ = false;
};

TeamUpgradeData& teamUpgradeData();

// The unlock line, cut into pieces laid out left to right.
struct OpenLinePiece {
  bool image = false;
  std::string content;  // the text, or the image file
  std::string style;    // FontStyle name of a text piece
};
std::vector<OpenLinePiece> parseOpenLine(const std::string& text);

class TeamUpgradItem;

class TeamUpgrade : public ui::UIWindow {
 public:
  static constexpr engine::Size kSize{1139, 479};
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  std::shared_ptr<TeamUpgradItem> item;  // the panel, made once the entry has played

 private:
  engine::NodePtr bg_, people_;
};

class TeamUpgradItem {
 public:
  // The panel's tree (`item` in its window), built from the layout.
  static std::shared_ptr<TeamUpgradItem> create(std::uint32_t oldLevel, std::uint32_t newLevel,
                                                std::uint32_t oldStrength);
  engine::NodePtr node;
  // Lays the unlock line out in `open_bg`; returns the pieces' nodes in order.
  std::vector<engine::NodePtr> layoutOpenLine(const std::string& text);
  void revealEnd();  // the confirm button and the frame appear
  bool confirmShown() const;

 private:
  engine::NodePtr f(std::string_view path) const;
};

void registerTeamUpgrade();

}  // namespace game
