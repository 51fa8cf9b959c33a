#pragma once
// ActivityDoubleData: watches the six double-reward activities once a second, announces
// each start and end with ActivityDoubleUpdate (payload: the name), and builds the badge
// sprites the screens place (the screens' shared builders of game/session/DoubleBadges.h,
// with the activities' running test). The watcher starts when the player record loads and when a
// new account first enters the city, whichever comes first; it keeps one timer.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/session/DoubleBadges.h"
#include "platform/engine/Node.h"

namespace game {

class ActivityDoubleData {
 public:
  static constexpr std::array<const char*, 6> checkNameList{
      "trial_huodong_item_double",    "trial_huodong_other_mulit",   "copy_item_double",
      "copy_money_factor",            "building_type_water_activity", "building_type_gold_activity"};
  static constexpr const char* trial_double_all = double_badges::trial_double_all;
  static constexpr const char* copy_double_all = double_badges::copy_double_all;
  static constexpr const char* normal_double_all = double_badges::normal_double_all;

  ActivityDoubleData();
  ~ActivityDoubleData();
  ActivityDoubleData(const ActivityDoubleData&) = delete;
  ActivityDoubleData& operator=(const ActivityDoubleData&) = delete;

  static std::string getUrl(const std::string& name) { return double_badges::getUrl(name); }
  static bool checkisOpen(const std::string& name);
  void starActivityDoublecheck();
  void endActivityDoublecheck();
  bool running() const { return tickid_ != 0; }
  void tick();
  bool checkIsChange(const std::string& name);

  static engine::NodePtr getFlaSprite(const std::optional<std::string>& name);
  static bool checkIsOpenBuilding(int id, bool copy);
  static engine::NodePtr getBuildViewFla(int id, bool copy);
  static engine::Vec2 getFlaPosInBuilding(int id, engine::Vec2 namePos, bool copy);
  static void updateTargetFla(const engine::NodePtr& node, const std::optional<std::string>& name,
                              engine::Vec2 at = {0, 0});
  static void updateTargetFlaByUrl(const engine::NodePtr& node, const std::optional<std::string>& name, bool show,
                                   engine::Vec2 at = {0, 0}, bool bob = false);

 private:
  std::map<std::string, bool> flags_;
  core::TimerId tickid_ = 0;
  core::EventMgr::Handler onStart_;
};

ActivityDoubleData& activityDoubleData();

}  // namespace game
