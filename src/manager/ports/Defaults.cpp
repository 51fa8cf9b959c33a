#include "manager/ports/Defaults.h"

#include <memory>

#include "core/Services.h"
#include "manager/ports/CopyInfo.h"
#include "manager/ports/FormationInfo.h"
#include "manager/ports/NetInfo.h"
#include "manager/ports/SceneUi.h"
#include "manager/ports/StoryTutorial.h"
#include "manager/ports/TeamSettings.h"
#include "manager/ports/UnitModels.h"

namespace manager::ports {

namespace {

template <class I, class Impl>
void installIfMissing(core::Services& root) {
  if (!root.find<I>()) root.install<I>(std::make_unique<Impl>());
}

}  // namespace

void installDefaultPorts(core::Services& root) {
  installIfMissing<TeamSettings, MemoryTeamSettings>(root);
  installIfMissing<FormationInfo, MemoryFormationInfo>(root);
  installIfMissing<CopyInfo, MemoryCopyInfo>(root);
  installIfMissing<StoryTutorial, RecordingStoryTutorial>(root);
  installIfMissing<NetInfo, FixedNetInfo>(root);
  installIfMissing<UnitModels, TableUnitModels>(root);
  installIfMissing<SceneWindows, LayerWindows>(root);
  installIfMissing<TipsHider, CountingTipsHider>(root);
  installIfMissing<BackButtonHost, PlainBackButton>(root);
}

}  // namespace manager::ports
