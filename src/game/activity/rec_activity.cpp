// The activity replies: each list reply replaces its list whole and re-arms the end watch.
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/activity/ActivityData.h"
#include "game/session/ReplyTable.h"

namespace game {

void ActivityData::bindReplies(ReplyTable& call) {
  auto updated = [] { core::eventMgr().dispatch(core::EventType::activityListUpdate); };
  call.on<trans::PRActivityList>([this, updated](const trans::PRActivityList& r) {
    activityList = r;
    ++listsReplaced_;
    checkActivityFirstEnd();
    updated();
  });
  // The info list arms the watch too: at login it arrives after the activity list, which
  // found no info list yet.
  call.on<trans::PRActivityInfoList>([this, updated](const trans::PRActivityInfoList& r) {
    activityInfoList = r.list;
    checkActivityFirstEnd();
    updated();
  });
  call.on<trans::PRActivityTakeReward>(
      [](const trans::PRActivityTakeReward&) { core::eventMgr().dispatch(core::EventType::activityGetReward); });
  call.on<trans::PRActivityOpenLoad>([updated](const trans::PRActivityOpenLoad&) { updated(); });
  call.on<trans::PRActivityDataLoad>([updated](const trans::PRActivityDataLoad&) { updated(); });
  call.on<trans::PRActivityFactorLoad>([updated](const trans::PRActivityFactorLoad&) { updated(); });
  call.on<trans::PRActivityRewardLoad>([updated](const trans::PRActivityRewardLoad&) { updated(); });
}

}  // namespace game
