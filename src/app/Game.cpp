#include "app/Game.h"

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
#include "game/session/Protocol.h"
#include "manager/BackButton.h"
#include "manager/DebugWindow.h"
#include "manager/LoadMgr.h"
#include "manager/LogViewer.h"
#include "manager/MemoryTest.h"
#include "manager/MsgBox.h"
#include "manager/TipsMgr.h"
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
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "utils/WordFilter.h"

namespace app {

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() { services_.clear(); }

void Game::start() {
  // Before the runtime core: the device services, the file roots and the configuration.
  auto& clock = services_.install<core::DeviceClock>(std::make_unique<core::SystemClock>());
  services_.emplace<core::FileUtils>(std::vector<std::filesystem::path>{options_.resourceRoot},
                                     options_.writablePath);
  // A default: the player store provides its own when its feature registers.
  services_.installIfMissing<core::ServerClock, core::OffsetServerClock>(clock);
  services_.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>());
  services_.emplace<core::Config>();
  services_.emplace<engine::Director>(&scheduler_);
  services_.emplace<engine::armature::ArmatureDataManager>();
  loadRuntimeCore();
  loadSharedSheets();
  readConfiguration();
  services_.emplace<manager::LocalDataMgr>();
  listenToFights();
  services_.emplace<server::StaticDataMgr>();
  loadDisplayAndManagers();
  game::loadProtocol(services_);
  game::registerFeatures(services_);
  enterFirstScene();
  core::logMgr().system("start-up done");
}

void Game::loadSharedSheets() {
  // Frames every window may use (close buttons, tip panels, the back button), loaded once
  // and never pooled (the frame cache logs a missing sheet).
  engine::director().getSpriteFrameCache().addSpriteFrames(kSharedSheet);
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
  services_.install<manager::TipsRewardPort>(std::make_unique<manager::NoHudTipsRewards>());
  services_.install<manager::TipsCoinPort>(std::make_unique<manager::ports::StoreTipsCoins>());
  manager::tips::registerTipWindows();
  manager::tips::registerTipsItem();
  manager::tips::registerTipsEquip();
  services_.emplace<manager::MsgBox>();
  services_.install<manager::FloatingTips>(std::make_unique<manager::TipsMgrFloatingTips>());
  services_.install<manager::MessageBoxes>(std::make_unique<manager::MsgBoxMessageBoxes>());
  services_.install<manager::WindowCloser>(std::make_unique<manager::PopMgrWindowCloser>());
  services_.install<manager::ports::SceneWindows>(std::make_unique<manager::PopMgrSceneWindows>());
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
  std::string first = scenes.hasScene("opening") ? "opening" : "common";
  scenes.enterScene(first);
  core::logMgr().system("entered scene", first);
}

void Game::frame(double dt) { engine::director().tick(dt); }

void Game::runFor(double seconds) {
  const double dt = 1.0 / options_.frameRate;
  const auto frames = static_cast<long>(seconds * options_.frameRate + 0.5);
  for (long i = 0; i < frames; ++i) frame(dt);
  core::logMgr().system("ran", frames, "frames headless");
}

}  // namespace app
