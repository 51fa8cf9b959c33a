#pragma once
// HeadSelectUI: the avatar window. Three sections, system (1), hero (2) and achievement (3)
// avatars, each a grid of 5 columns of 125 by 110 points; a cell shows the avatar over its
// frame and, for hero and achievement avatars, a status (locked, not held, permanent, the
// time left, expired). A tap selects the avatar; a touch that moved more than 5 points
// either way is a scroll and selects nothing. The mark sits on the current avatar.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Geometry.h"
#include "server/tables/ItemTables.h"
#include "ui/UIClass.h"

namespace game {

class HeadSelectUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "HeadSelectUI";
  static constexpr int column = 5;
  static constexpr engine::Size cellSize{125, 110};
  static constexpr engine::Vec2 offset{65, -75};
  static constexpr double kDragLimit = 5;
  static constexpr double kGap = 10;
  static constexpr double kMinSection = 100;
  static constexpr engine::Vec2 kMarkOffset{20, -20};
  static constexpr std::int64_t kLocked = -2;   // a hero avatar whose hero is below purple
  static constexpr std::int64_t kNotHeld = -1;  // an achievement avatar not granted
  static constexpr std::uint32_t kItemAvatar = 52;
  static constexpr std::uint32_t kAvatarItem = 1051;
  static constexpr std::uint32_t kHeroQuality = 7;
  static constexpr const char* kCellFrame = "SettingUI/txdk.png";
  static constexpr const char* kMarkFrame = "head_mark.png";
  static constexpr const char* kTip = "点击可更换头像或查看激活途径";
  static constexpr const char* kEmpty = "当前没有可以使用的头像";
  static constexpr const char* kHeroLocked = "英雄达到紫色解锁";

  struct Cell {
    int kind = 0;
    std::uint32_t id = 0;
    server::AvatarPtr row;
    std::optional<std::int64_t> status;  // see the kinds above; a time is the expiry
    int slot = 0;                        // index in its section, kept while the window lives
    engine::NodePtr frame, image, label;
  };

  const char* typeName() const override { return "HeadSelectUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;

  // Builds or updates every cell and lays the sections out.
  void build();
  void placeMark();
  // Refreshes the status texts of the achievement cells (once a second while open).
  void refreshTimes();
  void onTouchBegan(engine::Vec2 at);
  void onTouchEnded(int kind, std::uint32_t id, engine::Vec2 at);
  // `110 x rows + 30`, at least 100.
  static double sectionHeight(std::size_t cells);

  std::vector<server::AvatarPtr> systemList;
  std::map<std::uint32_t, server::AvatarPtr> soldierMap;
  std::map<std::uint32_t, server::AvatarPtr> chengjiuMap;
  std::vector<std::uint32_t> chengjiuItems;
  std::map<int, std::map<std::uint32_t, Cell>> cells;  // kind to avatar id to cell
  engine::NodePtr mark, tip;

 private:
  void placeCell(int kind, int index, const server::AvatarPtr& row,
                 std::optional<std::int64_t> status);
  void showStatus(Cell& cell);
  void layoutSections();
  engine::NodePtr container(int kind) const;

  engine::Vec2 touchStart_;
  core::TimerId ticker_ = 0;
  core::EventMgr::EventList listeners_;
  bool listening_ = false;
};

ui::WindowClassPtr registerHeadSelectUI();

}  // namespace game
