/*
 * Schedules the device's reminders when the app goes into the background. init hooks saveData to
 * that event; saveData refreshes the login time and the strength estimate, cancels earlier
 * reminders where the device can, and sends the set anew. A reminder is given either as a time of
 * day or as a delay in seconds from now.
 */
#include "game/player/NotificationData.h"

#include "core/Clock.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/Neighbours.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {
constexpr const char* kMeal = "到饭点啦，大家快去领取体力吧！";
constexpr const char* kStore = "特供商店又刷新啦，快去抢购商品吧！";
constexpr const char* kFull = "体力已全部恢复，快回去继续游戏吧！";
constexpr const char* kOpenDay = "今天会有更多有趣的玩法哦，快来继续游戏吧！";
constexpr const char* kComeBack = "您已经3天没登录游戏了，有很多精彩新内容等着你哦！";
constexpr int kTimeOfDay = 1;
constexpr int kDelay = 2;
}  // namespace

NotificationData::~NotificationData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>(); events && onBackground_)
    events->removeListener(core::EventType::EnterBackground, onBackground_);
  if (auto* timers = root->find<core::TimerMgr>()) timers->killTimer(timer_id);
}

void NotificationData::init() {
  if (!onBackground_) {
    onBackground_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { saveData(); });
    core::eventMgr().addListener(core::EventType::EnterBackground, onBackground_);
  }
  // Once per login: a second init replaces the timer instead of adding one.
  timer_id = core::timerMgr().killTimer(timer_id);
  timer_id = core::timerMgr().startTimer([this](double) { update(); }, kInterval);
}

void NotificationData::setPower() {
  auto level = gameData().teamLevel();
  if (!level || *level == 0) return;
  auto row = server::findLevel(*level);
  const double cap = row ? row->strength.value_or(0) : 0;
  // Six minutes per missing point: with a cap of 100 and a strength of 90 the wait is 10 * 6 * 60
  // = 3600 seconds. At or above the cap, or without a level row, it is 0 and saveData sends no
  // such reminder.
  const double left = (cap - gameData().user.simple.strength) * 6 * 60;
  fullSeconds_ = left > 0 ? static_cast<std::int64_t>(left) : 0;
}

void NotificationData::setLogin() {
  // The come-back reminder counts from this login: the last time the player was here.
  if (gameData().loaded()) loginTime_ = gameData().loginServerTime;
}

void NotificationData::saveData() {
  setLogin();
  setPower();
  auto& device = ports::deviceNotifications();
  if (device.canCancel()) device.cancelAll();
  auto* team = core::Services::current().find<TeamData>();
  // Without TeamData there is no setting to ask, so the reminder counts as switched on.
  auto on = [team](const char* key) { return !team || team->getSettingValue(key); };
  if (on("strength_get")) {
    // Counted in seconds from midnight, 43140 is 11:59 and 64740 is 17:59.
    device.send(43140, kMeal, kTimeOfDay);
    device.send(64740, kMeal, kTimeOfDay);
  }
  if (on("store")) {
    for (std::int64_t at : {43200, 64800, 75600}) device.send(at, kStore, kTimeOfDay);
  }
  if (fullSeconds_ != 0 && on("strength_full")) device.send(fullSeconds_, kFull, kDelay);

  const auto& data = gameData();
  const std::int64_t now = data.getServerTime();
  if (data.getOpenTime() != 0) {
    const auto d = data.getServerDate(data.getOpenTime());
    // Aims at 11:00 on the opening day. The delay is the distance from the server's present time,
    // so nothing is sent once that hour has passed.
    const std::int64_t at = data.parseServerTime(d.year, d.month, d.day, 11, 0, 0);
    if (now < at) device.send(at - now, kOpenDay, kDelay);
  }
  if (loginTime_ != 0) {
    // The same 11:00 rule on the day that lies kComeBackDelay after the login, so a newer login
    // moves the reminder on.
    const auto d = data.getServerDate(loginTime_ + kComeBackDelay);
    const std::int64_t at = data.parseServerTime(d.year, d.month, d.day, 11, 0, 0);
    if (at > now) device.send(at - now, kComeBack, kDelay);
  }
}

}  // namespace game
