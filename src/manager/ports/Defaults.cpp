/*
 * Completes a services root with a default for each port listed here. An interface that already
 * has an implementation keeps it, so a second call changes nothing, and an implementation meant to
 * take precedence here has to be installed before this runs.
 */
#include "manager/ports/Defaults.h"

#include "core/Services.h"
#include "manager/ports/CopyInfo.h"
#include "manager/ports/FormationInfo.h"
#include "manager/ports/NetInfo.h"
#include "manager/ports/SceneUi.h"
#include "manager/ports/StoryTutorial.h"
#include "manager/ports/TeamSettings.h"
#include "manager/ports/UnitModels.h"

namespace manager::ports {

void installDefaultPorts(core::Services& root) {
  root.installIfMissing<TeamSettings, MemoryTeamSettings>();
  root.installIfMissing<FormationInfo, MemoryFormationInfo>();
  root.installIfMissing<CopyInfo, MemoryCopyInfo>();
  root.installIfMissing<StoryTutorial, RecordingStoryTutorial>();
  root.installIfMissing<NetInfo, FixedNetInfo>();
  root.installIfMissing<UnitModels, TableUnitModels>();
  root.installIfMissing<SceneWindows, LayerWindows>();
  root.installIfMissing<TipsHider, CountingTipsHider>();
  root.installIfMissing<BackButtonHost, PlainBackButton>();
}

}  // namespace manager::ports
