#pragma once
// TombData: the client's mirror of the tomb run (`tomb_info`, `tomb_target_list` of the
// player record), the cached panels of player targets, the area shown, the "tomb ..."
// requests and the tomb replies. The game server decides everything; the model only
// applies what it says and answers the tomb window's questions.
//
// Commands: "tomb fight", "tomb reward", "tomb player_reset", "tomb reset", "tomb mop_up",
// "tomb info", "tomb target_list", "tomb panel".
// Events: dispatches tombUiUpdata and ShowTomb.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/FightReturn.h"
#include "game/RequestCommands.h"
#include "game/tomb/TombRules.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class TombData {
 public:
  static constexpr const char* kWindow = "TombMainUI";
  static constexpr const char* kWaitKey = "tomb";
  static constexpr const char* kFightFailed = "大墓地战斗未能开始，请稍后再试";

  explicit TombData(ReplyTable& call);
  TombData(const TombData&) = delete;
  TombData& operator=(const TombData&) = delete;

  static trans::SUserTomb& info();
  static std::vector<trans::STombTarget>& list();

  // Recomputes the area; an empty list is asked for (once until a list arrives).
  void init();
  // Asks for the run state; it always sends, so a day turned is always seen.
  void refreshData();
  int getTryMaxCount() const;
  int getTryCount() const { return getTryMaxCount() - static_cast<int>(info().try_count); }
  const trans::STombTarget* getCurrentTomb() const;
  // The `able` of the panel's entry with the guid (none) and its hero's quality (0).
  static std::pair<const trans::SFightExtAble*, std::uint32_t> getPanelFightSoldier(const trans::SUserTombPanel& panel,
                                                                                    std::uint32_t guid);
  static const trans::SUserSoldier* getTargetFightSoldier(std::uint32_t soldierType, std::uint32_t guid);
  std::uint32_t getTombId(int a) const;
  bool checkNext(int a) const { return tombrules::checkNext(list(), a); }

  void setTargetList(const std::vector<trans::STombTarget>& targets);
  void setTarget(std::int64_t index, const trans::STombTarget& target);
  void setPanel(std::uint32_t targetId, const trans::SUserTombPanel& panel);
  const trans::SUserTombPanel* getPanel(std::uint32_t targetId) const;
  void setReward(const trans::STombTarget& target);
  void tombReset(const trans::SUserTomb& state, const std::vector<trans::STombTarget>* targets, bool reinit);

  // The first unit model of a target to preload; none for a player target whose panel is
  // not cached or holds no matching hero.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> fightModelOf(const trans::STombTarget& target) const;
  // Preloads and then calls back; with nothing to load it calls back at once.
  void loadFightModelAsync(const trans::STombTarget& target, std::function<void()> done);

  // The FightEnd handler of a tomb fight: the tomb window opens again.
  void addListener() { return_.addListener(); }
  void removeListener() { return_.removeListener(); }
  bool listening() const { return return_.listening(); }
  // Raises the wait of a confirmed fight; a refusal or a time-out ends it.
  void fightWait();
  // "tomb" is up for a fight not yet loaded.
  bool fighting() const { return return_.waiting(); }

  int area = 0;
  std::map<std::uint32_t, trans::SUserTombPanel> panel_list;  // kept until logout
  bool askedList = false;  // an empty list was asked for and nothing came yet

 private:
  void changed();
  FightReturn return_;
  RequestCommands requests_;
};

TombData& tombData();

}  // namespace game
