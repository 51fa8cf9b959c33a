#pragma once
// copyq: the request commands of the area word "copy" and the commit queue of a walk.
//
// The walk runs ahead of the server on CopyData's walk copy; each finished step is queued
// (`save_event`) and sent by "copy commit". The queue holds every fight step not yet sent,
// in order, then at most one plain step (the latest), because a plain step tells the
// server only how far the walk got. Fight steps go out at once; the last step of a copy
// schedules the final commit and the close after 1 s and the cleared window after 1.5 s.
//
// Commands: "copy open", "copy close", "copy refurbish", "copy search", "copy commit",
// "copy commit oneMonster", "copy fihgtBoss", "copy commitFightBoss", "copy saodang",
// "copy resetBoss", "copy takePresent", "copy load fightlog".
#include <cstdint>
#include <string>
#include <vector>

#include "core/Command.h"
#include "game/copy/CopyData.h"
#include "trans/gen/Records.h"

namespace game {

// One step of the server's walk record, as it will be sent.
struct QueuedEvent {
  std::int32_t posi = 0;
  std::int32_t index = 0;
  bool fight = false;  // PQCopyCommitEventFight, else PQCopyCommitEvent
  std::uint32_t fight_id = 0;
  std::vector<trans::SFightOrder> order_list;
  std::vector<trans::SFightPlayerSimple> fight_info_list;
  bool operator==(const QueuedEvent&) const = default;
};

// One entry of a story's step log (the story runner writes it at the story's end).
struct GutStep {
  std::uint32_t type = 0;
  std::int32_t index = 0;
  std::vector<trans::SFightOrder> orderList;
  std::vector<trans::SFightPlayerSimple> fightInfoList;
};

class CopyRequests {
 public:
  static constexpr double kCloseDelay = 1.0;
  static constexpr double kCompleteDelay = 1.5;
  static constexpr std::int64_t kFightLogThrottle = 10;  // server seconds

  CopyRequests();  // binds the commands
  ~CopyRequests();
  CopyRequests(const CopyRequests&) = delete;
  CopyRequests& operator=(const CopyRequests&) = delete;

  void open(std::uint32_t trailId);
  void close();
  void refurbish(const std::string& state);
  void search(const std::vector<GutStep>& log);
  void commit_event();
  void commitOneMonster(std::uint32_t fightId);
  void fightBoss(std::uint32_t type, std::uint32_t bossId);
  void commitFightBoss(const trans::PQCopyBossFightCommit& record);
  void saodang(std::uint32_t type, std::uint32_t bossId, std::uint32_t count);
  void resetBoss(std::uint32_t type, std::uint32_t bossId);
  void takePresent(std::uint32_t type, std::uint32_t areaId, std::uint32_t areaAttr);
  void loadFightLog(std::uint32_t id);

  void save_event(std::int64_t newPosi, std::int32_t newIndex, const CopyFightData* fight = nullptr);
  // A rejected step: what is queued builds on it, so it is dropped with the unsent stamina.
  void dropQueue();

  const std::vector<QueuedEvent>& search_event() const { return search_event_; }

  // A story step log from a command argument: an array of {type, index, orderList,
  // fightInfoList} in the catalogue's value form; bad entries are logged and left out.
  static std::vector<GutStep> gutLogFromValue(const core::Value& log);

 private:
  void queue(QueuedEvent event);
  std::vector<QueuedEvent> search_event_;
  std::vector<std::string> bound_;
};

CopyRequests& copyRequests();

// A line of the action trail on the channel "copy".
void copyTrail(const std::string& text);

}  // namespace game
