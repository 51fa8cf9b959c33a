// The tutorial data: read once at start-up from the shipped file and checked against the
// closed vocabularies; a faulty tutorial is disabled with an "error" line, the rest load.
// It also keeps the completion record of the tutorials (the server variables
// "induct_" + id, command "induct logset"), which the HUD asks.
#include <memory>

#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "game/FeatureContext.h"
#include "game/guide/InductData.h"
#include "game/guide/InductRules.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/VarData.h"

namespace game {

namespace {

bool checkRunEnd(std::uint32_t id) { return guide::isDoneValue(VarData::getVar(guide::getKey(id))); }

// No forced tutorial runs until the runner lands; the completion record is real.
class HudTutorial final : public hud::ports::HudTutorialPort {
 public:
  bool checkRun() const override { return false; }
  bool checkRunEnd(std::uint32_t id) const override { return game::checkRunEnd(id); }
};

std::optional<std::uint32_t> wholeArg(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return std::nullopt;
  const double n = a[i].asNumber();
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n))) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

}  // namespace

// After the story runner, whose stories the tutorials hand over.
extern const int guideFeatureRank = 210;

void registerGuideFeature(FeatureContext& ctx) {
  auto& data = ctx.emplace<guide::InductData>();
  // A root without files (one made for the session alone) has no tutorials to read.
  if (ctx.root().find<core::FileUtils>()) data.loadFile();
  ctx.root().provide<hud::ports::HudTutorialPort>(std::make_unique<HudTutorial>());
  ctx.commands().bind("induct logset", [](const core::Command::Args& a) {
    auto id = wholeArg(a, 0);
    auto value = wholeArg(a, 1);
    if (!id || !value || *id == 0) {
      core::logMgr().error("induct logset: needs a tutorial id and a value; nothing set");
      return core::Value();
    }
    VarData::setVar(guide::getKey(*id), *value);
    return core::Value();
  });
}

}  // namespace game
