// The desktop's device and platform, which the headless run and the stand-in account
// server rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimerMgr.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/sdk/PlatformSdk.h"
#include "support/TestRoot.h"

namespace {

// sched is declared before t and so is destroyed after it, since the TimerMgr in t's root is built
// on it.
struct DesktopPlatformTest : ::testing::Test {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  DesktopPlatformTest() { t.root.emplace<core::TimerMgr>(sched); }
};

TEST_F(DesktopPlatformTest, LoginAnswersOnTheNextFrameWithATokenThatProvesThePassword) {
  sdk::DesktopPlatformSdk sdk;
  std::vector<std::string> got;
  auto record = [&](const std::string& result, const std::string& uid, const std::string& token,
                    const std::optional<std::string>& channel) {
    // A missing channel is written as "-" to tell it from an empty one.
    got.push_back(result + "|" + uid + "|" + token + "|" + (channel ? *channel : "-"));
  };
  sdk.login("demo", "secret", record);
  sdk.login("", "secret", record);
  EXPECT_TRUE(got.empty());  // the platform answers later than the call
  sched.tick(0.016);
  const std::string token = sdk::DesktopPlatformSdk::tokenFor("demo", "secret");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, sdk::DesktopPlatformSdk::tokenFor("demo", "Secret"));
  // Joined without a separator, both pairs spell "demosecret", so the token has to keep account
  // and password apart.
  EXPECT_NE(token, sdk::DesktopPlatformSdk::tokenFor("demos", "ecret"));
  // The answers come in the order of the calls. The empty account gets an error with empty uid and
  // token.
  EXPECT_EQ(got, (std::vector<std::string>{"succeed|demo|" + token + "|-", "error_account|||-"}));
  EXPECT_EQ(token.find("secret"), std::string::npos);

  std::string init;
  sdk.init([&](const std::string& r) { init = r; });
  sched.tick(0.016);
  EXPECT_EQ(init, "succeed");
}

TEST_F(DesktopPlatformTest, DeviceServicesSayWhatAPhoneWouldShowAndRememberTheExit) {
  std::vector<std::string> lines;
  device::DesktopSystemServices device([&](std::string_view l) { lines.emplace_back(l); });
  const device::DeviceInfo info = device.device_info();
  EXPECT_TRUE(info.device_code.empty());  // the boot makes and keeps its own
  EXPECT_FALSE(info.device_name.empty());
  // 1,234,567 ms are 1234.567 s, and time_sec() cuts the fraction off.
  t.clock->setMsec(1'234'567);
  EXPECT_EQ(device.time_sec(), 1234);

  device.msgbox("加载更新失败", "提示");
  EXPECT_FALSE(device.exitRequested());
  device.exit();
  // The second call must add no line: the list below holds "exit requested" once.
  device.exit();
  EXPECT_TRUE(device.exitRequested());
  EXPECT_EQ(lines, (std::vector<std::string>{"message box [提示] 加载更新失败", "exit requested"}));
}

}  // namespace
