// Unlock presenter: announces what an event unlocks, in the main city, one popup at a
// time; its developer command is bound only with the debug setting.
#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Config.h"
#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/production/BuildingData.h"
#include "game/unlock/OpenFuncMgr.h"
#include "game/unlock/view/OpenFuncUI.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"

namespace game {

extern const int unlockFeatureRank = 140;

void registerUnlockInduct();

void registerUnlockFeature(FeatureContext& ctx) {
  auto& mgr = ctx.emplace<unlock::OpenFuncMgr>();
  auto& cmd = ctx.commands();
  cmd.bind("openfunc checkRunOpen", [&mgr](const core::Command::Args& a) {
    if (a.empty()) return core::Value();
    if (const auto* row = a[0].opaqueAs<server::OpenPtr>()) {
      mgr.checkRunOpen(*row);
    } else if (auto byId = server::findOpen(static_cast<std::uint32_t>(std::max<std::int64_t>(a[0].intOr(0), 0)))) {
      mgr.checkRunOpen(byId);
    }
    return core::Value();
  });
  if (core::config().is_debug()) {
    cmd.bind("openfunc testRunBuilding", [&mgr](const core::Command::Args& a) {
      const auto type = static_cast<std::uint32_t>(std::max<std::int64_t>(a.empty() ? 0 : a[0].intOr(0), 0));
      const auto* building = BuildingData::getDataByType(type);
      if (!building) return core::Value();
      trans::PRBuildingSet update;
      update.set_type = trans::consts::kObjectUpdate;
      update.building = *building;
      mgr.onBuildingAdd(update);
      return core::Value();
    });
  }
  // A root without the window manager (model tests) registers no window.
  if (ctx.root().find<ui::UIClassRegistry>()) unlock::registerUnlockWindows();
  registerUnlockInduct();
}

}  // namespace game
