// Stories: the story state and runner with its requests and reply, the story window and
// its box presenter. It gives the scene manager the story half of its story and tutorial
// port, the quests their story check, and reads the fight and the copy scene's story chunk.
#include <memory>

#include "game/FeatureContext.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/fight/FightDataMgr.h"
#include "game/story/GutData.h"
#include "game/story/GutMgr.h"
#include "game/story/ports/StoryPorts.h"
#include "game/story/view/GutUI.h"
#include "game/task/ports/TaskPorts.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/StoryTutorial.h"

namespace game {

namespace {

// The story half; the tutorial half goes on to what stood before until its runner lands.
class StoryOfScenes final : public manager::ports::StoryTutorial {
 public:
  explicit StoryOfScenes(manager::ports::StoryTutorial* before) : before_(before) {}
  void sceneEnter(std::string_view sceneName) override { gutMgr().sceneEnter(sceneName); }
  void initStart() override {
    if (before_) before_->initStart();
  }

 private:
  manager::ports::StoryTutorial* before_;
};

class TaskStory final : public task_ports::TaskStoryPort {
 public:
  bool checkGutEndForId(std::uint32_t id) const override { return gutMgr().checkGutEndForId(id); }
};

class FightOfStory final : public story_ports::StoryFightPort {
 public:
  void fightPause() override {
    if (auto* f = core::Services::current().find<fight::FightDataMgr>()) f->fightPause();
  }
  void fightContinue() override {
    if (auto* f = core::Services::current().find<fight::FightDataMgr>()) f->fightContinue();
  }
};

class CopyOfStory final : public story_ports::StoryCopyPort {
 public:
  std::optional<trans::SGutInfo> currentCopyGut() const override {
    auto* copies = core::Services::current().find<CopyData>();
    if (!copies || !copies->copy) return std::nullopt;
    const auto& guts = copies->copy->gut;
    auto it = guts.find(copies->currGid);
    if (it == guts.end()) return std::nullopt;
    return it->second;
  }
  std::int64_t copyIndex() const override {
    auto* copies = core::Services::current().find<CopyData>();
    return copies && copies->copy ? copies->copy->index : 0;
  }
  bool fightStory() override {
    auto* mgr = core::Services::current().find<CopyMgr>();
    return mgr && mgr->fightStory();
  }
  std::optional<story_ports::StoryFight> storyFight() const override {
    auto* copies = core::Services::current().find<CopyData>();
    if (!copies || !copies->fightData) return std::nullopt;
    return story_ports::StoryFight{copies->fightData->order_list, copies->fightData->fight_info_list};
  }
};

// The copy scene's box results reveal their totem as the story's boxes do; the fight a
// copy story asked for hands its outcome back to the runner.
class StoryOfCopy final : public copy_ports::CopyStoryPort {
 public:
  void storyFightEnd(bool won) override { gutMgr().storyFightEnd(won); }
  void showTotemGet(std::uint32_t rewardId, std::function<void()> done) override {
    auto goOn = std::make_shared<std::function<void()>>(std::move(done));
    if (!story::GutBox::showTotmeGet(rewardId, [goOn] {
          if (*goOn) (*goOn)();
        }) &&
        *goOn)
      (*goOn)();
  }
};

}  // namespace

// Story and tutorial: after every subsystem whose windows and models it leads through.
extern const int storyFeatureRank = 200;

void registerStoryFeature(FeatureContext& ctx) {
  // A step's commit has no reply of its own: it goes in silently.
  describePlain("story", {
      {"PQGutInfo", {"PRGutInfo"}, {"kErrGutNotExisit"}},
      {"PQGutCommitEvent", {}, {"kErrGutNotExisit", "kErrGutIndex", "kErrGutEventOrder", "kErrGutRewardNotExist"}},
  });
  auto& root = ctx.root();
  ctx.emplace<GutData>();
  auto& mgr = ctx.emplace<GutMgr>();
  mgr.bindReplies(ctx.replies());
  auto* before = root.find<manager::ports::StoryTutorial>();
  root.provide<manager::ports::StoryTutorial>(std::make_unique<StoryOfScenes>(before));
  root.provide<task_ports::TaskStoryPort>(std::make_unique<TaskStory>());
  root.provide<story_ports::StoryFightPort>(std::make_unique<FightOfStory>());
  if (root.find<CopyData>()) root.provide<story_ports::StoryCopyPort>(std::make_unique<CopyOfStory>());
  story::registerStoryWindows(mgr);
  root.provide<copy_ports::CopyStoryPort>(std::make_unique<StoryOfCopy>());
}

}  // namespace game
