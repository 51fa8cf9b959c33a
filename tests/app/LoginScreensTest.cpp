// The login screen's slot, overlays and failure roads in the whole client (started
// without the boot): what stands in the loading layer, the waiting and reconnect
// overlays, and the device login's refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "core/Assert.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/login/Inf.h"
#include "game/login/Loading.h"
#include "game/login/LoadingData.h"
#include "game/login/LoadingOverlays.h"
#include "game/player/rec_user.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/Session.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "platform/net/GameConnection.h"
#include "preload/PreLoadUI.h"
#include "support/ScratchDir.h"
#include "trans/Zlib.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;

struct LoginScreensTest : ::testing::Test {
  fs::path dir = testing_support::scratchDir("login_screens");
  std::vector<std::string> errors;
  app::Game game{[this] {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir;
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    return o;
  }()};
  LoginScreensTest() { game.start(); }
  static std::string box() {
    const auto* entry = manager::msgBox().inForce(manager::MsgBox::MSG_BOX);
    return entry ? entry->srcStr : std::string();
  }
  ~LoginScreensTest() override { fs::remove_all(dir); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) game.frame(dt);
  }
  void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }
};

TEST_F(LoginScreensTest, TheSlotHoldsOneOccupantAndTheLaterOfACloseAndAShowWins) {
  run("loading show login");
  EXPECT_TRUE(game.services().get<manager::PopMgr>().isOpen("LoginUI"));
  run("loading show register");
  EXPECT_FALSE(game.services().get<manager::PopMgr>().isOpen("LoginUI"));
  EXPECT_TRUE(game.services().get<manager::PopMgr>().isOpen("RegisterUI"));

  run("loading close");
  run("loading show preload");  // the show comes last: the screen stays
  frames(2);
  auto ui = preload::PreLoadUI::getInstance(true);
  ASSERT_TRUE(ui);
  EXPECT_TRUE(ui->getParent());
  EXPECT_FALSE(game.services().get<manager::PopMgr>().isOpen("RegisterUI"));

  run("loading show preload");
  run("loading close");  // the close comes last: gone on the next frame
  frames(2);
  EXPECT_FALSE(preload::PreLoadUI::getInstance(true));
  EXPECT_FALSE(game::loading().occupant());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The three windows of the slot open with the default show style: full size at once, no zoom.
TEST_F(LoginScreensTest, TheLoginRegisterAndServerWindowsOpenWithoutAZoom) {
  const std::pair<const char*, const char*> shows[] = {
      {"login", "LoginUI"}, {"register", "RegisterUI"}, {"switch", "ServerUI"}};
  auto& pop = game.services().get<manager::PopMgr>();
  for (const auto& [what, name] : shows) {
    run((std::string("loading show ") + what).c_str());
    frames(1);
    auto w = pop.getWindow(name);
    ASSERT_TRUE(w) << name;
    EXPECT_EQ(w->popType, ui::kPopNone) << name;
    EXPECT_EQ(w->getScale(), 1) << name;
    EXPECT_EQ(w->getNumberOfRunningActions(), 0u) << name;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LoginScreensTest, TheWaitingOverlayStaysWhileAnyKeyIsHeldAndAnnouncesOverTime) {
  auto& overlays = game::loadingOverlays();
  int overTime = 0;
  auto onOver = core::EventMgr::handler([&overTime](const core::Value&, const core::EventName&) { ++overTime; });
  core::eventMgr().addListener(core::EventType::LoadOverTime, onOver);
  run("loading wait show", {"A"});
  run("loading wait show", {"B"});
  ASSERT_TRUE(overlays.waiting());
  EXPECT_TRUE(overlays.waiting()->hasArmature());
  frames(5, 1.0);
  run("loading wait show", {"C"});  // already up: the counter goes on
  EXPECT_EQ(overlays.waitCounter(), 5);
  run("loading wait hide", {"A"});
  run("loading wait hide", {"C"});
  EXPECT_TRUE(overlays.waiting());
  frames(7, 1.0);
  EXPECT_EQ(overTime, 3);  // at 10, 11 and 12 s
  run("loading wait hide", {"nobody"});
  EXPECT_TRUE(overlays.waiting());
  run("loading wait hide", {"B"});
  EXPECT_FALSE(overlays.waiting());
  EXPECT_THROW(run("loading wait show"), core::AssertionFailure);

  run("loading wait show", {"late", 2});  // the armature after the delay
  EXPECT_FALSE(overlays.waiting()->hasArmature());
  frames(3, 1.0);
  EXPECT_TRUE(overlays.waiting()->hasArmature());
  core::eventMgr().removeListener(core::EventType::LoadOverTime, onOver);
}

// Each key runs out on its own clock, 10 s after its show, and its time-out names it: a
// waiter of one key never hears another key run out.
TEST_F(LoginScreensTest, EachWaitKeyRunsOutOnItsOwnClockAndItsTimeOutNamesIt) {
  std::vector<std::string> heard;
  auto onOver = core::EventMgr::handler([&heard](const core::Value& key, const core::EventName&) {
    heard.push_back(key.stringOr("(none)"));
  });
  core::eventMgr().addListener(core::EventType::LoadOverTime, onOver);
  run("loading wait show", {"A"});
  frames(4, 1.0);
  run("loading wait show", {"B"});
  frames(5, 1.0);
  EXPECT_TRUE(heard.empty()) << "nothing has been held 10 s yet";
  frames(1, 1.0);
  EXPECT_EQ(heard, std::vector<std::string>{"A"});  // A at 10 s; B has been held 6 s
  frames(4, 1.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "A", "A", "A", "A", "B"}));  // 14 s: A each second, B its first
  heard.clear();
  run("loading wait show", {"B"});  // held already: its clock goes on
  run("loading wait hide", {"A"});
  run("loading wait show", {"A"});  // shown again: a new wait, a new clock
  frames(2, 1.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"B", "B"}));
  heard.clear();
  run("loading wait hide", {"B"});
  frames(8, 1.0);
  EXPECT_EQ(heard, std::vector<std::string>{"A"});
  run("loading wait hide", {"A"});
  EXPECT_FALSE(game::loadingOverlays().waiting());
  heard.clear();
  frames(12, 1.0);
  EXPECT_TRUE(heard.empty()) << "a hidden key's clock stops";
  core::eventMgr().removeListener(core::EventType::LoadOverTime, onOver);
}

TEST_F(LoginScreensTest, TheReconnectOverlayShowsOnlyWhilePermittedAndRunsItsDots) {
  auto& overlays = game::loadingOverlays();
  auto& session = game::session();
  session.onNetDisconnected();
  EXPECT_FALSE(overlays.disconnect());  // not permitted
  run("loading can frog", {true});      // permitted while still down: up at once
  ASSERT_TRUE(overlays.disconnect());
  std::vector<std::string> texts{overlays.disconnect()->text()};
  for (int i = 0; i < 3; ++i) {
    frames(1, 1.0);
    texts.push_back(overlays.disconnect()->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"连接中..", "连接中...", "连接中.", "连接中.."}));
  session.onNetConnected();
  EXPECT_FALSE(overlays.disconnect());
}

TEST_F(LoginScreensTest, RefusedDeviceLoginsShowTheirBoxAndReturnToTheLoginWindow) {
  auto& loading = game::loading();
  struct Case {
    const char* reply;
    std::string box;
    bool errorLogged;
  };
  const std::vector<Case> cases = {
      {R"({"code": 10, "msg": "[btn=two]封号"})", "[image=alert.png][font=ZH_10]［btn=two］封号[btn=one]confirm.png", false},
      {R"({"code": 3, "msg": "closed", "data": {"aid": 77}})",
       "[image=alert.png][font=ZH_10]服务器尚未开启, 请稍后再试[btn=one]confirm.png", true},
      {R"({"code": 0, "data": {"aid": 1}})", "[image=alert.png][font=ZH_10]连接服务器失败, 请稍后再试[btn=one]confirm.png",
       true},  // no rid or session
  };
  for (const auto& c : cases) {
    errors.clear();
    loading.onDeviceLogin(*core::safeDecodeJson(c.reply));
    frames(2);
    EXPECT_EQ(box(), c.box) << c.reply;
    EXPECT_EQ(!errors.empty(), c.errorLogged) << c.reply;
    EXPECT_TRUE(game.services().get<manager::PopMgr>().isOpen("LoginUI")) << c.reply;
  }
  EXPECT_TRUE(loading.accountLabel());  // the last refusal with an account id showed it
}

TEST_F(LoginScreensTest, ManyLoginAnswersInOneRunKeepOnlyWhatTheLastNeeds) {
  // The game logs in many times in one process: nothing may grow with each answer.
  auto& loading = game::loading();
  auto debugLayer = game.services().get<manager::SceneMgr>().getLayer(manager::SceneMgr::LAYER_DEBUG);
  auto* link = dynamic_cast<net::GameConnection*>(&net::messageLink());
  ASSERT_TRUE(link);
  const std::size_t layerBefore = debugLayer->getChildrenCount();
  auto answer = [&](const std::string& reply) {
    loading.onDeviceLogin(*core::safeDecodeJson(reply));
    frames(2);
  };
  for (int i = 0; i < 60; ++i) {
    answer(R"({"code": 10, "msg": "no", "data": {"aid": )" + std::to_string(i) + "}}");
    answer(R"({"code": 0, "data": {"rid": 5, "session": )" + std::to_string(i + 1) + "}}");
  }
  // Accepted answers in a row, with no refusal closing the connection between them.
  for (int i = 0; i < 3; ++i) answer(R"({"code": 0, "data": {"rid": 5, "session": 9}})");
  EXPECT_EQ(debugLayer->getChildrenCount(), layerBefore + 1);  // one account label, the last
  EXPECT_EQ(loading.accountLabel()->getParent(), debugLayer);
  EXPECT_EQ(link->queued(), 1u);  // the last login request waits for the connection
  const auto& audio = engine::director().getAudioEngine();
  EXPECT_LE(audio.getPlayingEffects().size(), manager::SoundMgr::kMaxEffects);
  EXPECT_LE(audio.getCalls().size(), engine::AudioEngine::kCallLogSize);
}

TEST_F(LoginScreensTest, LogoutActsOnlyAfterAnSdkLoginAndEmptiesTheWaits) {
  run("loading wait show", {"x"});
  run("loading logout");  // no SDK login yet: nothing
  EXPECT_TRUE(game::loadingOverlays().waiting());
  int logouts = 0;
  auto onLogout = core::EventMgr::handler([&logouts](const core::Value&, const core::EventName&) { ++logouts; });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout);
  game::loadingData().account.name = "veteran";
  game::loadingData().account.pwd = "demo1234";
  run("loading login");  // the desktop SDK answers next frame; the device login then fails
  frames(3);
  EXPECT_TRUE(game::loading().sdkLoggedIn());
  run("loading logout", {true});
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(game::loadingOverlays().waiting());
  EXPECT_FALSE(game::loadingOverlays().canFrog());
  EXPECT_TRUE(game.services().get<manager::PopMgr>().isOpen("LoginUI"));
  core::eventMgr().removeListener(core::EventType::UserLogout, onLogout);
}

TEST_F(LoginScreensTest, AnUnreadablePlayerRecordsBoxLeadsBackToTheLoginScreen) {
  int logouts = 0;
  auto onLogout = core::EventMgr::handler([&logouts](const core::Value&, const core::EventName&) { ++logouts; });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout);
  game::loadingData().account.name = "veteran";
  game::loadingData().account.pwd = "demo1234";
  run("loading login");
  frames(3);
  ASSERT_TRUE(game::loading().sdkLoggedIn());
  run("loading show preload");  // the login went on: its window is gone
  frames(2);
  ASSERT_FALSE(game.services().get<manager::PopMgr>().isOpen("LoginUI"));

  trans::PRUserData bad;
  bad.role_id = 5;
  bad.data = trans::zlib::compress("not a record");
  game.services().get<game::IncomingDispatch>().progressMsg(trans::AnyMessage(bad));
  frames(2);
  ASSERT_EQ(box().find(game::RecUser::kUnreadableBox) != std::string::npos, true) << box();
  manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
  frames(2);
  EXPECT_EQ(logouts, 1);
  EXPECT_FALSE(game::loading().sdkLoggedIn());
  EXPECT_TRUE(game.services().get<manager::PopMgr>().isOpen("LoginUI"));
  core::eventMgr().removeListener(core::EventType::UserLogout, onLogout);
}

}  // namespace
