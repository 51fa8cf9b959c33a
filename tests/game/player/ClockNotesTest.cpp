// The server clock's calendar helpers, the local reminders, the diamond shortage prompt,
// and the demo account's record through the login bootstrap.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayerFixture.h"
#include "core/Command.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/player/NotificationData.h"
#include "game/player/StrengthData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/Neighbours.h"
#include "trans/AnyMessage.h"

namespace {

using player_test::PlayerFixture;
namespace c = trans::consts;

std::int64_t utc(int y, int mo, int d, int h, int mi = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  return timegm(&t);
}

struct Device final : game::ports::DeviceNotifications {
  struct Sent {
    std::int64_t number;
    std::string text;
    int kind;
    bool operator==(const Sent&) const = default;
  };
  bool canCancel() const override { return true; }
  void cancelAll() override {
    ++cancels;
    sent.clear();
  }
  void send(std::int64_t number, const std::string& text, int kind) override { sent.push_back({number, text, kind}); }
  std::vector<Sent> sent;
  int cancels = 0;
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& s : sent) out.push_back(s.text);
    return out;
  }
  const Sent* find(std::string_view text) const {
    for (const auto& s : sent) {
      if (s.text == text) return &s;
    }
    return nullptr;
  }
};

constexpr const char* kFull = "体力已全部恢复，快回去继续游戏吧！";
constexpr const char* kOpenDay = "今天会有更多有趣的玩法哦，快来继续游戏吧！";
constexpr const char* kComeBack = "您已经3天没登录游戏了，有很多精彩新内容等着你哦！";

struct ClockTest : PlayerFixture {
  ClockTest() {
    t.clock->setUtcOffsetMinutes(480);  // the device's zone: UTC+8
    loginWith(account());
  }
  // Server time now and the open time, as a ping would set them.
  void serverAt(std::int64_t now, std::int64_t open, int dst = 0) { data->setServerTime(now, -480, dst, open); }
};

TEST_F(ClockTest, CalendarTimesAreReadInTheDevicesZone) {
  EXPECT_EQ(data->parseServerTime(2026, 3, 1, 11), utc(2026, 3, 1, 3));
  EXPECT_EQ(data->parseServerTime(2026, 3, 1), utc(2026, 2, 28, 16));
  EXPECT_EQ(data->parseServerTime(2026, 3, 1, 11, 0, 0, true), utc(2026, 3, 1, 2));
  serverAt(utc(2026, 3, 1, 3), utc(2026, 3, 1, 1), 1);  // the server keeps daylight saving
  EXPECT_EQ(data->parseServerTime(2026, 3, 1, 11, 0, 0, false), utc(2026, 3, 1, 2));
}

TEST_F(ClockTest, TheOpeningDayHasPassedAtTheFirst0600AfterIt) {
  struct Case {
    std::int64_t open, now;
    bool passed;
  };
  // Local hours (UTC+8) are eight hours ahead of the UTC ones written here.
  const Case cases[] = {
      {utc(2026, 3, 1, 2), utc(2026, 3, 1, 14), false},   // 10:00 to 22:00
      {utc(2026, 2, 28, 21), utc(2026, 2, 28, 22), true}, // 05:00 to 06:00
      {utc(2026, 3, 1, 2), utc(2026, 3, 1, 21), false},   // 10:00 to 05:00 the next day
      {utc(2026, 3, 1, 2), utc(2026, 3, 1, 22), true},    // 10:00 to 06:00 the next day
      {utc(2026, 3, 31, 15), utc(2026, 3, 31, 17), true}, // 23:00 to 01:00 of a new month
  };
  for (const Case& k : cases) {
    serverAt(k.now, k.open);
    EXPECT_EQ(data->isOpenPassOneDay(), k.passed) << k.open << " " << k.now;
  }
}

TEST_F(ClockTest, RemindersFollowTheSettingsAndNoneIsForAPastMoment) {
  auto& device = *t.root.provide<game::ports::DeviceNotifications>(std::make_unique<Device>());
  auto& notes = core::use<game::NotificationData>();
  // The login is at 06:13:20 local on the server's opening day (it opened at 06:00).
  const std::int64_t now = 1'700'000'000;
  const std::int64_t opened = utc(2023, 11, 14, 22);
  ASSERT_EQ(data->loginServerTime, now);
  serverAt(now, opened);
  data->user.simple.strength = 58;  // cap 60 at level 10
  notes.saveData();
  EXPECT_EQ(device.cancels, 1);
  EXPECT_EQ(device.sent.size(), 2u + 3u + 1u + 1u + 1u);
  ASSERT_TRUE(device.find(kFull));
  EXPECT_EQ(device.find(kFull)->number, 720);
  ASSERT_TRUE(device.find(kOpenDay));
  EXPECT_EQ(*device.find(kOpenDay), (Device::Sent{utc(2023, 11, 15, 3) - now, kOpenDay, 2}));
  EXPECT_EQ(device.sent.front(), (Device::Sent{43140, "到饭点啦，大家快去领取体力吧！", 1}));

  // The come-back reminder: 11:00 three days after this login, on the server's clock.
  const std::int64_t login = data->loginServerTime;
  const std::tm day = t.clock->localTime(login + game::NotificationData::kComeBackDelay);
  const std::int64_t comeBack = data->parseServerTime(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, 11);
  ASSERT_TRUE(device.find(kComeBack));
  EXPECT_EQ(device.find(kComeBack)->number, comeBack - now);

  // All settings off, stamina full, opened days ago: only the come-back reminder, while
  // its moment is ahead; once it has passed, nothing at all.
  auto& team = game::teamData();
  for (const char* key : {"strength_get", "store", "strength_full"}) team.setSettingValue(key, false);
  data->user.simple.strength = 60;
  serverAt(login + 3600, utc(2023, 11, 1, 1));
  notes.saveData();
  EXPECT_EQ(device.texts(), std::vector<std::string>{kComeBack});
  serverAt(comeBack + 1, utc(2023, 11, 1, 1));
  notes.saveData();
  EXPECT_TRUE(device.sent.empty());
  // From 11:00 on the opening day there is no opening-day reminder.
  serverAt(utc(2023, 11, 15, 3), opened);
  notes.saveData();
  EXPECT_FALSE(device.find(kOpenDay));
}

TEST_F(ClockTest, ShortDiamondsOfferTheRechargeWindow) {
  std::vector<core::Value> shown;
  core::command().bind("ui show", [&](const core::Command::Args& a) {
    shown.push_back(a.empty() ? core::Value() : a[0]);
    return core::Value();
  });
  EXPECT_FALSE(game::CoinData::isNeedBuyGold(50));  // 50 held
  EXPECT_EQ(boxes->size(), 0u);
  EXPECT_TRUE(game::CoinData::isNeedBuyGold(51));
  EXPECT_EQ(boxes->current(), "钻石不足，是否购买钻石");
  EXPECT_TRUE(shown.empty());
  boxes->answer(true);
  EXPECT_EQ(shown, std::vector<core::Value>{core::Value("VipPayUI")});
  core::command().unbind("ui show");
}

core::Value toValue(const nlohmann::json& j) {
  if (j.is_object()) {
    core::Value v = core::Value::object();
    for (const auto& [k, e] : j.items()) v[k] = toValue(e);
    return v;
  }
  if (j.is_array()) {
    core::Value v = core::Value::array();
    for (const auto& e : j) v.push(toValue(e));
    return v;
  }
  if (j.is_boolean()) return core::Value(j.get<bool>());
  if (j.is_number_integer()) return core::Value(j.get<std::int64_t>());
  if (j.is_number()) return core::Value(j.get<double>());
  if (j.is_string()) return core::Value(j.get<std::string>());
  return core::Value();
}

TEST_F(PlayerFixture, TheDemoAccountFillsTheModelsThroughTheBootstrap) {
  std::ifstream in(GC_SOURCE_DIR "/demo/accounts/new-account.json");
  ASSERT_TRUE(in);
  const auto json = nlohmann::json::parse(in);
  auto message = trans::AnyMessage::fromValue("SUserData", toValue(json));
  ASSERT_NE(message.data(), nullptr);
  loginWith(*static_cast<const trans::SUserData*>(message.data()));

  ASSERT_TRUE(data->loaded());
  EXPECT_EQ(data->simple()->name, "新玩家");
  EXPECT_EQ(data->teamLevel(), 1u);
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinMoney), 5000);
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinWater), 200);
  EXPECT_EQ(game::ItemData::getItemCount(60), 2);
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinItem, 1035), 1);
  EXPECT_TRUE(game::ItemData::checkBagPackage());
  EXPECT_EQ(game::ItemData::getItemListForClientType(c::kBagFuncCommon, 1).front().item_id, 1035u);
  EXPECT_TRUE(game::StrengthData::isStrengthFull());  // 50 of 50 at level 1
  EXPECT_EQ(game::TeamData::getData().can_change_name, 1u);
  EXPECT_TRUE(game::TeamData::checkOwnAvatar(1));
}

}  // namespace
