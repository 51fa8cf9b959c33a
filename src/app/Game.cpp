#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/DevicePorts.h"
#include "app/QuitPrompt.h"
#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/Debug.h"
#include "core/LegacyClass.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Registration.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "display/BitmapUtil.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "display/ShakeMgr.h"
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/hud/ports/HudPorts.h"
#include "game/login/view/LoadingUI.h"
#include "game/session/Protocol.h"
#include "manager/BackButton.h"
#include "manager/ports/SceneUi.h"
#include "manager/DebugWindow.h"
#include "manager/LoadMgr.h"
#include "manager/LogViewer.h"
#include "manager/MemoryTest.h"
#include "manager/MsgBox.h"
#include "manager/TipsMgr.h"
#include "manager/TipsMgrTipsHider.h"
#include "manager/FlyUI.h"
#include "manager/RewardGetUI.h"
#include "manager/tips/TipsEquip.h"
#include "manager/tips/TipsItem.h"
#include "manager/tips/TipsRenderers.h"
#include "manager/ports/TipsCoins.h"
#include "manager/ports/TipsRewards.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SceneMgrEffectLayer.h"
#include "manager/SoundMgr.h"
#include "manager/WindowCloser.h"
#include "manager/ports/Defaults.h"
#include "manager/ports/WindowMgrPorts.h"
#include "server/StaticDataMgr.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"
#include "manager/LocalDataMgr.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/net/CurlHttp.h"
#include "platform/net/Http.h"
#include "platform/sdk/PlatformSdk.h"
#include "preload/Boot.h"
#include "preload/PreLoadBg.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUtils.h"
#include "game/session/ports/DeviceLog.h"
#include "ui/ports/SystemUrl.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "utils/Json.h"
#include "utils/WordFilter.h"

namespace app {

namespace {

// The toolkit's and the player feature's views of the device services.
class DeviceSystemUrl final : public ui::SystemUrl {
 public:
  void open_url(const std::string& address) override {
    auto& device = device::systemServices();
    if (device.hasOpenUrl()) device.open_url(address);
  }
};

class DeviceNotificationsAdapter final : public game::ports::DeviceNotifications {
 public:
  bool canCancel() const override { return device::systemServices().hasCancleAllNotificaction(); }
  void cancelAll() override { device::systemServices().cancleAllNotificaction(); }
  void send(std::int64_t number, const std::string& text, int kind) override {
    device::systemServices().sendNotificaction(number, text, kind);
  }
};

// The session's step reports go through the boot's.
class BootDeviceLog final : public game::DeviceLog {
 public:
  void commit_device_log(int step) override { preload::boot().commit_device_log(step); }
};

}  // namespace

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() { services_.clear(); }

void Game::start() {
  loadPlatform();
  if (options_.boot) {
    startBoot();
    return;
  }
  readConfiguration();
  loadGame();
}

void Game::loadPlatform() {
  // Before the runtime core: the device services, the file roots and the configuration.
  auto& clock = services_.install<core::DeviceClock>(std::make_unique<core::SystemClock>());
  // Search order: a deployment's folders, the updated "res/" tree, the packaged files.
  std::vector<std::filesystem::path> search = options_.configFolders;
  search.push_back(options_.writablePath / "res");
  search.push_back(options_.resourceRoot);
  services_.emplace<core::FileUtils>(std::move(search), options_.writablePath);
  // A default: the player store provides its own when its feature registers.
  services_.installIfMissing<core::ServerClock, core::OffsetServerClock>(clock);
  // The boot seeds the ordinary random source from the clock.
  if (options_.boot) {
    services_.install<core::RandomSource>(
        std::make_unique<core::DeviceRandomSource>(preload::Boot::randomSeed(clock.timeSec())));
  } else {
    services_.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>());
  }
  // The desktop's device and platform; what a phone would show becomes a "system" line.
  desktop_ = &services_.install<device::SystemServices>(std::make_unique<device::DesktopSystemServices>(
      [](std::string_view line) { core::logMgr().system("device:", std::string(line)); }));
  // The desktop's stand-in payment posts its signed order over the HTTP layer.
  services_.install<sdk::PlatformSdk>(
      std::make_unique<sdk::DesktopPlatformSdk>([this](const std::string& url, const std::string& body) {
        auto* http = services_.find<net::Http>();
        if (!http) {
          core::logMgr().error("sdk: pay: no HTTP layer; the order stays unsent");
          return;
        }
        http->request(
            url,
            [](const net::HttpAnswer& a) {
              if (!a.last()) return;
              if (a.ok) {
                core::logMgr().info("sdk: the pay callback took the order");
              } else {
                core::logMgr().error("sdk: the pay callback refused the order or did not answer");
              }
            },
            "POST", body);
      }));
  services_.install<ui::SystemUrl>(std::make_unique<DeviceSystemUrl>());
  services_.install<game::ports::DeviceNotifications>(std::make_unique<DeviceNotificationsAdapter>());
  provideDevicePorts(services_);
  services_.emplace<core::Config>();
  services_.emplace<engine::Director>(&scheduler_);
  services_.emplace<engine::armature::ArmatureDataManager>();
  loadRuntimeCore();
  // HTTP before anything asks for it: the boot's requests come first.
  services_.emplace<net::Http>(services_.install<net::HttpPrimitive>(std::make_unique<net::CurlHttp>()));
  // The pre-load screen's helpers and commands stand before any game module.
  services_.emplace<preload::PreLoadUtils>();
  services_.emplace<preload::PreLoadMgr>();
}

void Game::startBoot() {
  // The session reports its steps through the boot's step report.
  services_.install<game::DeviceLog>(std::make_unique<BootDeviceLog>());
  auto& boot = services_.emplace<preload::Boot>([this] { startGameFromBoot(); });
  core::logMgr().system("boot");
  boot.start();
}

void Game::startGameFromBoot() {
  auto& boot = services_.get<preload::Boot>();
  auto& config = core::config();
  config.init(boot.currentConfig());
  config.platform = boot.platformConfig();
  config.new_device = boot.newDevice();
  boot.commit_device_log(12);
  core::logMgr().system("write_path =", core::fileUtils().writablePath());
  loadGame();
  boot.commit_device_log(13);
  // The opening steps: the backdrop into the scene, then the login's server list.
  if (auto bg = preload::PreLoadBg::getInstance(true)) {
    engine::NodePtr scene = services_.get<manager::SceneMgr>().getCurrentScene();
    if (!scene) scene = engine::director().getRunningScene();
    if (scene && bg->getParent() != scene) {
      bg->removeFromParent(false);
      scene->addChild(bg, 2);
    }
    const engine::Size visible = engine::director().getVisibleSize();
    const engine::Vec2 origin = engine::director().getVisibleOrigin();
    bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  }
  startAutoLogin();
  startPlay();
  core::command().run("loading server_list");
  if (config.is_debug()) device::systemServices().open_status();
}

void Game::appendAssetSearchPaths() {
  // Fonts and shared pictures are asked for by bare name; the updated copy comes first.
  auto& files = core::fileUtils();
  const std::filesystem::path updated = options_.writablePath / "res";
  for (const std::filesystem::path& p : {updated / "fonts", options_.resourceRoot / "fonts",
                                         updated / "image/share", options_.resourceRoot / "image/share"}) {
    const auto& known = files.searchPaths();
    if (std::find(known.begin(), known.end(), p) == known.end()) files.addSearchPath(p);
  }
}

// The ports that several features answer in part, each provider around the one before:
// the port's own marked default stands at the bottom, so a request no provider answers
// reaches a default that says so instead of an empty hand-on.
void Game::installChainBottoms() {
  namespace city = game::city::ports;
  services_.installIfMissing<city::CityBuildingNeighbours, city::CityBuildingNeighbours>();
  services_.installIfMissing<game::ports::HeroWindowsPort, game::ports::HeroWindowsPort>();
  services_.installIfMissing<game::ports::LooksPort, game::ports::LooksPort>();
  services_.installIfMissing<game::hud::ports::HudActivityPort, game::hud::ports::HudActivityPort>();
  services_.installIfMissing<game::formation_ports::PanelsPort, game::formation_ports::PanelsPort>();
}

void Game::loadGame() {
  appendAssetSearchPaths();
  // After the boot and its update: a packet's sheets replace the packaged ones, and the
  // sheets of a "res/" tree the boot dropped are gone with it.
  loadSharedSheets();
  services_.emplace<manager::LocalDataMgr>();
  listenToFights();
  services_.emplace<server::StaticDataMgr>();
  loadDisplayAndManagers();
  game::loadProtocol(services_);
  installChainBottoms();
  game::registerFeatures(services_);
  enterFirstScene();
  services_.emplace<QuitPrompt>();
  gameStarted_ = true;
  core::logMgr().system("start-up done");
}

int Game::exitStatus() const {
  const auto* boot = services_.find<preload::Boot>();
  if (boot && boot->fatalShown()) return 3;
  return !options_.loginFile.empty() && !userLoaded_ ? 4 : 0;
}

void Game::startAutoLogin() {
  onUserLoaded_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    userLoaded_ = true;
    core::logMgr().system("UserDataLoaded");
  });
  core::eventMgr().addListener(core::EventType::UserDataLoaded, onUserLoaded_);
  if (options_.loginFile.empty()) return;
  auto record = core::safeDecodeJson(core::FileUtils::readFile(options_.loginFile).value_or(""));
  if (!record || !record->get("account").isString()) {
    core::logMgr().error("login file", options_.loginFile.string(), "is not {\"account\": ..., \"password\": ...}");
    return;
  }
  const std::string account = record->get("account").stringOr("");
  const std::string password = record->get("password").stringOr("");
  // Types into the login window the first time it stands open, then taps login.
  core::timerMgr().callPerFrame(&autoLoginKey_, [this, account, password](double) {
    auto* pop = services_.find<manager::PopMgr>();
    auto window = pop ? std::dynamic_pointer_cast<game::LoginUI>(pop->getWindow(game::LoginUI::kName)) : nullptr;
    if (!window || !window->isShow()) return;
    core::timerMgr().killPerFrame(&autoLoginKey_);
    if (window->account) window->account->setText(account);
    if (window->password) window->password->setText(password);
    core::logMgr().system("login window: typed the account", account, "and tapped login");
    window->doLogin(std::nullopt);
  });
}

void Game::startPlay() {
  if (options_.playFile.empty()) return;
  std::string why;
  auto script = parsePlayScript(core::FileUtils::readFile(options_.playFile).value_or(""), &why);
  if (!script) {
    core::logMgr().error("play file", options_.playFile.string(), why);
    return;
  }
  play_ = std::make_unique<PlayRunner>(std::move(*script));
  core::timerMgr().callPerFrame(&playKey_, [this](double dt) {
    play_->frame(services_, dt);
    if (play_->done() || play_->stopped()) core::timerMgr().killPerFrame(&playKey_);
  });
}

void Game::loadSharedSheets() {
  // Frames every window may use (close buttons, tip panels, the back button) and the main
  // city's bars, loaded once and never pooled (the frame cache logs a missing sheet).
  auto& frames = engine::director().getSpriteFrameCache();
  frames.addSpriteFrames(kSharedSheet);
  frames.addSpriteFrames(kMainCitySheet);
}

void Game::readConfiguration() {
  // The updated configuration wins over the packaged one.
  auto& files = core::fileUtils();
  std::optional<core::Value> record;
  for (const char* name : {"res/update_config.json", "local_config.json"}) {
    std::string text = name[0] == 'r' ? files.readWritable(name).value_or("") : files.getStringFromFile(name);
    if (text.empty()) continue;
    record = core::Config::readRecord(text, name);
    if (!record) continue;
    core::logMgr().system("configuration read from", name);
    break;
  }
  if (!record) core::logMgr().error("no configuration found; using the fallback");
  core::config().init(std::move(record));
}

void Game::loadRuntimeCore() {
  // The event bus first, then timers, logging and the command bus.
  services_.emplace<core::EventMgr>();
  services_.emplace<core::TimerMgr>(scheduler_);
  auto& log = services_.emplace<core::LogMgr>();
  if (options_.logSink) log.setSink(options_.logSink);
  if (options_.printSystemChannel) log.open("system");
  if (options_.printAllChannels) log.open("all");
  services_.emplace<core::Command>();
  services_.emplace<core::Registrar>();
  services_.emplace<core::Debug>();
  services_.emplace<core::WordFilter>();
  services_.emplace<core::SingleInstances>();
  // The developer's append-only log starts empty on every run.
  core::fileUtils().removeWritable("log.txt");
}

void Game::listenToFights() {
  // The fight log lives for one fight; a debug build keeps the last one on the device.
  onFightBegin_ = core::EventMgr::handler(
      [](const core::Value&, const core::EventName&) { core::logMgr().clear_cache_log("fight"); });
  onFightEnd_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {
    if (!core::config().is_debug()) return;
    if (auto text = core::logMgr().get_cache_log("fight")) {
      manager::localDataMgr().save_string(0, "fight/log", *text);
    }
  });
  core::eventMgr().addListener(core::EventType::FightBegin, onFightBegin_);
  core::eventMgr().addListener(core::EventType::FightEnd, onFightEnd_);
}

void Game::loadDisplayAndManagers() {
  // The display kit and UI toolkit, then the managers, as the start-up loads them.
  services_.emplace<display::ProgramMgr>();
  services_.emplace<display::BitmapUtil>();
  services_.emplace<display::FontStyleCache>();
  services_.install<display::ports::ScaleButton>(std::make_unique<ui::ToolkitScaleButton>());
  services_.emplace<manager::LoadMgr>();
  services_.emplace<manager::SoundMgr>();
  services_.emplace<display::ShakeMgr>();
  services_.emplace<manager::PopWayMgr>();
  services_.emplace<manager::BackButton>();
  services_.emplace<manager::PopMgr>();
  services_.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
  services_.emplace<ui::UIClassRegistry>();
  manager::registerRewardGetUI();
  manager::registerFlyUI();
  services_.emplace<manager::TipsMgr>();
  services_.installIfMissing<manager::TipsRewardPort, manager::NoHudTipsRewards>();  // the HUD provides the real one
  services_.install<manager::TipsCoinPort>(std::make_unique<manager::ports::StoreTipsCoins>());
  manager::tips::registerTipWindows();
  manager::tips::registerTipsItem();
  manager::tips::registerTipsEquip();
  services_.emplace<manager::MsgBox>();
  services_.install<manager::FloatingTips>(std::make_unique<manager::TipsMgrFloatingTips>());
  services_.install<manager::MessageBoxes>(std::make_unique<manager::MsgBoxMessageBoxes>());
  services_.install<manager::WindowCloser>(std::make_unique<manager::PopMgrWindowCloser>());
  services_.install<manager::ports::SceneWindows>(std::make_unique<manager::PopMgrSceneWindows>());
  services_.install<manager::ports::TipsHider>(std::make_unique<manager::TipsMgrTipsHider>());
  // The back, home and campaign buttons stand in the scene manager's back layer.
  services_.install<manager::ports::BackButtonHost>(std::make_unique<manager::ports::BackButtonOfRoot>());
  manager::ports::installDefaultPorts(services_);
  services_.emplace<manager::SceneMgr>().registerBuiltinScenes();
  services_.install<ui::EffectLayer>(std::make_unique<manager::SceneMgrEffectLayer>());
  // Developer tools check the debug setting themselves on every use.
  services_.emplace<manager::LogViewer>();
  services_.emplace<manager::DebugWindow>();
  services_.emplace<manager::MemoryTest>();
  core::logMgr().system("display kit, UI toolkit and managers loaded");
}

void Game::enterFirstScene() {
  // The opening scene comes with the login screens; until then the common scene stands first.
  auto& scenes = services_.get<manager::SceneMgr>();
  std::string first = scenes.registeredScene("opening") ? "opening" : "common";
  scenes.enterScene(first);
  core::logMgr().system("entered scene", first);
}

bool Game::exitRequested() const { return desktop_ && desktop_->exitRequested(); }

void Game::frame(double dt) { engine::director().tick(dt); }

void Game::runFor(double seconds) {
  const double dt = 1.0 / options_.frameRate;
  const auto frames = static_cast<long>(seconds * options_.frameRate + 0.5);
  long i = 0;
  auto next = std::chrono::steady_clock::now();
  for (; i < frames && !exitRequested(); ++i) {
    frame(dt);
    if (options_.realTime) {
      next += std::chrono::microseconds(static_cast<long>(dt * 1e6));
      std::this_thread::sleep_until(next);
    }
  }
  core::logMgr().system("ran", i, "frames headless");
}

}  // namespace app
