#pragma once
// The window layer of a test root: the packaged resources, the director on the test's
// frames, the window and scene managers with an empty scene of each name, default ports and
// a random source that always draws 0. The window tests and the over-the-wire window
// fixtures stand on it.
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "ui/UIClass.h"

namespace testing_support {

struct WindowLayer {
  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
};

inline WindowLayer buildWindowLayer(core::Services& root, engine::FrameScheduler& sched,
                                    std::initializer_list<const char*> sceneNames = {"main"}) {
  root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
  root.emplace<engine::Director>(&sched);
  root.emplace<manager::PopWayMgr>();
  root.emplace<engine::armature::ArmatureDataManager>();
  root.emplace<manager::LoadMgr>();
  manager::ports::installDefaultPorts(root);
  root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.0}));
  root.emplace<manager::SoundMgr>();
  WindowLayer layer;
  layer.pop = &root.emplace<manager::PopMgr>();
  root.provide<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
  root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
  layer.scenes = &root.emplace<manager::SceneMgr>();
  for (const char* name : sceneNames) {
    auto s = manager::GameScene::create();
    s->onShow = [](const core::Command::Args&) {};
    s->onClose = [] {};
    layer.scenes->insertScene(name, s);
  }
  layer.scenes->registerBuiltinScenes();
  layer.pop->setWinLayer(layer.scenes->getLayer(manager::SceneMgr::LAYER_WINDOW));
  return layer;
}

}  // namespace testing_support
