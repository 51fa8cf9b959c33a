#pragma once
// What the story runner needs of its neighbours: the fight it pauses and resumes, the
// copy scene's story chunk and the tutorial's pseudo story and map replay. Each default
// has no fight, no copy and no tutorial; the neighbour's answer is installed where the
// story feature registers or by the neighbour itself.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/DefaultUse.h"
#include "game/InductRunner.h"
#include "trans/gen/Records.h"

namespace game::story_ports {

class StoryFightPort {
 public:
  virtual ~StoryFightPort() = default;
  virtual void fightPause() { GC_DEFAULT(); }
  virtual void fightContinue() { GC_DEFAULT(); }
};

// What a story's fight step commits: the orders and fight list of the fight played.
struct StoryFight {
  std::vector<trans::SFightOrder> orderList;
  std::vector<trans::SFightPlayerSimple> fightInfoList;
};

// `gameData.user.copy.gut` at `CopyData.currGid`, `CopyData.user.copy.index`, the fight of
// the story chunk, started when the story reaches its fight row (`CopyMgr::fightStory`;
// false when there is none to play; the copy hands the outcome back through its
// `CopyStoryPort::storyFightEnd`), and that fight's outcome (`CopyData.fightData`) for the
// story's fight steps.
class StoryCopyPort {
 public:
  virtual ~StoryCopyPort() = default;
  virtual std::optional<trans::SGutInfo> currentCopyGut() const { GC_DEFAULT(); return std::nullopt; }
  virtual std::int64_t copyIndex() const { GC_DEFAULT(); return 0; }
  virtual bool fightStory() { GC_DEFAULT(); return false; }
  virtual std::optional<StoryFight> storyFight() const { GC_DEFAULT(); return std::nullopt; }
};

// `InductMgr.getInudctGut` and `InductMgr.replayerCopyOpen`: the tutorial runner's port
// below the features, which the guide provides.
using StoryInductPort = guide::InductRunner;

StoryFightPort& storyFightPort();
StoryCopyPort& storyCopyPort();
StoryInductPort& storyInductPort();

}  // namespace game::story_ports
