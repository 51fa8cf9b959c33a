/*
 * Declares three arena windows derived from ui::UIWindow and two row helpers made only of a layout
 * path and static functions, so the helpers hold no row state. Each window has a kName and a
 * kLayout constant, overrides ctor, onShow and onClose, and keeps one event handler. ArenaRanking
 * and ArenaWarRecord also offer updateData, ArenaResult refreshData.
 */
#pragma once
// The arena's small windows: the top list "ArenaRanking" with its rows, the battle
// records "ArenaWarRecord" with their replay buttons, and the last result "ArenaResult".
#include <cstdint>
#include <string>

#include "core/EventMgr.h"
#include "game/arena/ArenaRules.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

struct ArenaRankingOne {
  static constexpr const char* kLayout = "image/ui/ArenaUI/RankingOne1.ExportJson";
  static engine::NodePtr createView(std::uint32_t rank, std::uint32_t avatar, std::uint32_t level,
                                    const std::string& name, std::uint32_t power);
  // Works on a row that already exists. rank, avatar and level are neighbouring std::uint32_t
  // parameters, so the compiler accepts them swapped; keep the order of createView.
  static void init(const engine::NodePtr& row, std::uint32_t rank, std::uint32_t avatar, std::uint32_t level,
                   const std::string& name, std::uint32_t power);
};

struct ArenaWarRecordOne {
  static constexpr const char* kLayout = "image/ui/ArenaUI/WarRecordOne.ExportJson";
  static engine::NodePtr createView(const arena::Record& record);
};

class ArenaRanking : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ArenaRanking";
  static constexpr const char* kLayout = "image/ui/ArenaUI/Ranking.ExportJson";
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void updateData();
  engine::NodePtr ranklabel, activitylabel, scrollview, list;

 private:
  // Kept as a member because EventMgr::removeListener is given the same handler that addListener
  // got, as ChatData does with onLogout_.
  core::EventMgr::Handler on_;
};

class ArenaWarRecord : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ArenaWarRecord";
  static constexpr const char* kLayout = "image/ui/ArenaUI/WarRecord.ExportJson";
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void updateData();
  engine::NodePtr scrollview;

 private:
  core::EventMgr::Handler on_;
};

class ArenaResult : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ArenaResult";
  static constexpr const char* kLayout = "image/ui/ArenaUI/ArenaResult_1.ExportJson";
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void refreshData();

 private:
  core::EventMgr::Handler on_;
};

void registerArenaSmallWindows();

}  // namespace game
