// The campaign: copies, sweeps, trials and the tomb. The campaign model and its rules,
// the path rewards, the copy requests with the commit queue and the copy replies, and
// the error listeners; it serves the campaign's answers to the player state, the heroes
// and the managers.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/DefaultUse.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyOpenWait.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/SaoDangData.h"
#include "game/copy/copyq.h"
#include "game/copy/err_copy.h"
#include "game/copy/err_trial.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/ports/HudCopyPort.h"
#include "game/copy/rec_copy.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/copy/view/BossRecordUI.h"
#include "game/copy/view/CopyPresentUI.h"
#include "game/copy/view/CopyScene.h"
#include "game/copy/view/CopySearchCompleteUI.h"
#include "game/copy/view/CopyTipsMainUI.h"
#include "game/copy/view/CopyUIScene.h"
#include "game/copy/view/ExpBarUI.h"
#include "game/copy/view/SaoDangUI.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/ReplyTable.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"
#include "manager/SceneMgr.h"
#include "manager/ports/CopyInfo.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The player state's view of the campaign.
class CopyOfCopyData final : public ports::CopyPort {
 public:
  std::uint32_t strength() const override { return copyData().strength; }
  std::uint32_t getNextCopyId() const override { return copyData().getNextCopyId(); }
  void setUserCopy(const trans::SUserCopy& record) override { copyData().setWalkCopy(record); }
  void setPrePosi(std::int64_t position) override { copyRewardData().prePosi = position; }
  void setMaterialList(const std::vector<trans::SUserCopyMaterial>& list) override {
    copyData().copy_material_list = list;
  }
  void initAreaBossList() override { copyData().initAreaBossList(); }
  bool checkClearance(std::uint32_t copyId) const override { return copyData().checkClearance(copyId); }
  std::string getCopyName(std::uint32_t copyId) const override { return CopyData::getCopyName(copyId); }
  void equipPush(const trans::SUserItem& item) override { copyMgr().equipPush(item); }
  // The server's daily notice: the trials and the tomb ask for their records again.
  void refreshTrialAndTomb() override {
    copy_ports::copyTrialPort().refreshData();
    copy_ports::copyTombPort().refreshData();
  }
};

// The item sources' open checks and attempt counts; the trials' slice is theirs to answer.
class CampaignOfCopyData final : public ports::CampaignPort {
 public:
  bool checkOpenCopyBy(std::uint32_t copyId, std::uint32_t kind) const override {
    return copyData().checkOpenCopyBy(copyId, kind);
  }
  bool checkOpenAreaBy(std::uint32_t copyId) const override { return copyData().checkOpenAreaBy(copyId).open; }
  std::int64_t getLeftSaoTimesByCopyId(std::uint32_t kind, std::uint32_t copyId) const override {
    return SaoDangData::getLeftSaoTimesByCopyId(kind, copyId);
  }
  std::int64_t getTotalSaoTimes(std::uint32_t kind) const override { return SaoDangData::getTotalSaoTimes(kind); }
  void checkOpenNextCopy(std::uint32_t oldLevel, std::uint32_t newLevel) override {
    copyMgr().checkOpenNextCopy(oldLevel, newLevel);
  }
  bool trialOpenToday(std::uint32_t trialId) const override { return copy_ports::copyTrialPort().openToday(trialId); }
  std::int64_t getTrialTryCount(std::uint32_t trialId) const override {
    return copy_ports::copyTrialPort().tryCount(trialId);
  }
};

// The line-ups' view of the campaign.
class FormationCampaign final : public formation_ports::CampaignPort {
 public:
  std::uint32_t getMaxCopyId() const override { return copyData().getMaxCopyId(); }
  bool checkClearance(std::uint32_t copyId) const override { return copyData().checkClearance(copyId); }
  void setIsChange(bool on) override { copyMgr().isChange = on; }
  void clearFightData() override { copyData().fightData.reset(); }
  // A copy row without a map has nothing to show: the fallback map does.
  std::optional<std::uint32_t> warMap(std::optional<std::uint32_t> copyId) const override {
    auto map = copyData().getWarMap(copyId);
    return map && *map != 0 ? map : std::nullopt;
  }
};

class HeroCampaign final : public soldier_ports::CampaignPort {
 public:
  std::optional<std::uint32_t> copyLogTime(std::uint32_t copyId) const override {
    auto log = copyData().getCopyLogById(copyId);
    return log ? std::optional<std::uint32_t>(log->time) : std::nullopt;
  }
  std::int64_t getEatItemNum(std::uint32_t itemId) const override {
    return copyRewardData().getEatItemNum(itemId);
  }
};

// The city's page locks and its preload of the campaign map's picture.
class CityOfCopyData final : public city::ports::CityCopyPort {
 public:
  std::uint32_t getMaxPassCopy() const override { return copyData().getMaxPassCopy(); }
  std::uint32_t getNextCopyId() const override { return copyData().getNextCopyId(); }
  bool checkOpenArea(std::uint32_t area) const override { return copyData().checkOpenArea(area).open; }
};

class ManagerCopyInfo final : public manager::ports::CopyInfo {
 public:
  bool checkClearance(int copyId) const override { return copyId >= 0 && copyData().checkClearance(copyId); }
  std::optional<std::string> getCurrCopyMusic() const override { return copyData().getCurrCopyMusic(); }
};

// The copy HUD's count of announced experience goes back to 0 at every commit.
class HudOfCopyScene final : public copy_ports::CopyHudPort {
 public:
  void setStrengthValue(std::int64_t value) override {
    GC_KEEP(CopyHudPort::setStrengthValue(value));
    copy_ports::copyPanelsPort().refresh();
  }
  void resetCountCopyExp() override {
    GC_KEEP(CopyHudPort::resetCountCopyExp());
    copyMgr().countCopyExp = 0;
  }
};

// The head's view of the campaign: the next-copy mark and the centre experience bar.
class HudOfCampaign final : public copy_ports::HudCopyPort {
 public:
  bool checkNextCopy() const override { return copyMgr().checkNextCopy(); }
  engine::NodePtr newExpBar() override { return ExpBarUI::create(); }
  void playEffect(const engine::NodePtr& bar, const LevelUpSteps& steps, bool fadeIn) override {
    if (auto expBar = std::dynamic_pointer_cast<ExpBarUI>(bar)) expBar->playEffect(steps, fadeIn);
  }
};

// The copy replies' view of the map scene: its back button once copy 1021 is cleared.
class MapOfCopyScene final : public copy_ports::CopyMapPort {
 public:
  void checkPushBack() override {
    GC_KEEP(CopyMapPort::checkPushBack());
    auto* scenes = core::Services::current().find<manager::SceneMgr>();
    if (!scenes) return;
    if (auto map = std::dynamic_pointer_cast<CopyUIScene>(scenes->registeredScene(CopyUIScene::kName)))
      map->checkPushBack();
  }
};

// What one login gathered goes with it: star gains, boss marks and records, unsent steps.
class CopyLogout {
 public:
  CopyLogout() { core::eventMgr().addListener(core::EventType::UserLogout, handler_); }
  ~CopyLogout() {
    if (auto* events = core::Services::current().find<core::EventMgr>())
      events->removeListener(core::EventType::UserLogout, handler_);
  }

 private:
  core::EventMgr::Handler handler_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {
    copyData().clearLoginState();
    copyRequests().dropQueue();
    copyMgr().logout();
  });
};

}  // namespace

// After the heroes and line-ups it fights with.
extern const int copyFeatureRank = 120;

void registerCopyInduct();

void registerCopyFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  // The walk's step commits are answered by their echo (a failed step by its result).
  static constexpr const char* stepKeys[] = {"kErrCopyEventOrder", "kErrCopyEventIndex", "kErrCopyChunkIndexExsit",
                             "kErrCopyChunkCateNull", "kErrCopyNotEnd"};
  std::vector<std::string> fightStepKeys(std::begin(stepKeys), std::end(stepKeys));
  fightStepKeys.emplace_back("kErrCopyFightIdNotEqual");
  describePlain("copy", {
      {"PQCopyMopupReset",
       {"PRCopyMopupData"},
       {"kErrCopyMopupRefTimesNotEnough", "kErrCopyMopupTimesFull", "kErrCoinLack"}},
      {"PQCopyBossFightCommit", {"PRCopyMopupData"}, {"kErrFightCheck", "kErrCopyFightIdNotEqual"}},
      {"PQCopyCommitEvent", {"PRCopyCommitEvent"}, {std::begin(stepKeys), std::end(stepKeys)}},
      {"PQCopyCommitEventFight", {"PRCopyCommitEventFight"}, fightStepKeys},
      {"PQCopyAreaPresentTake",
       {"PRCopyAreaPresentTake"},
       {"kErrCopyAreaNotExist", "kErrCopyAreaPresentTaked", "kErrCopyAreaNoPass", "kErrCopyAreaNoFullStar",
        "kErrCopyRewardNotExist"},
       false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQCopyAreaPresentTake>();
         const auto* r = m.as<trans::PRCopyAreaPresentTake>();
         return q && r && q->area_id == r->area_id && q->area_attr == r->area_attr && q->mopup_type == r->mopup_type;
       }},
  });
  // The open, the refurbish, the close, the boss fight and the sweep each hold the player.
  describeWaited("copy", {
      {"PQCopyOpen",
       {"PRCopyOpen"},
       {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist", "kErrCopyNotPass", "kErrCopyFront", "kErrCopyUndone"}},
      {"PQCopyRefurbish", {"PRCopyRefurbish"}, {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist", "kErrCopyEnded"}},
      {"PQCopyClose", {"PRCopyClose"}, {}},
      {"PQCopyBossFight",
       {"PRCopyBossFight"},
       {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist", "kErrCopyNotPass", "kErrCopyBossNotExist",
        "kErrCopyStrengthNotEnought", "kErrCopyMopupTimesNotEnough", "kErrCopyBossExist"}},
      {"PQCopyBossMopup",
       {"PRCopyBossMopup"},
       {"kErrCopyMopupTimesNotEnough", "kErrCopyMopupTimesFull", "kErrCopyBossMopupScore", "kErrCopyMopupNotExist",
        "kErrCopyBossNotExist", "kErrCopyNotPass", "kErrCopyStrengthNotEnought", "kErrCoinLack"}},
  });
  describeUnrefused("copy", {{"PQCopyFightLogLoad", "a boss's last fights: answered whatever the state, empty or not"}});
  describeKeysOfNoRequest("copy", {
      {"kErrCopyExist", "comes as the open's reply result, with the open copy's record: the reply ends the open"},
  });
  auto& root = ctx.root();
  auto& call = ctx.replies();
  ctx.emplace<CopyData>();
  ctx.emplace<CopyMgr>();
  ctx.emplace<CopyRewardData>();
  ctx.emplace<SaoDangData>();
  ctx.emplace<CopyOpenWait>();
  ctx.emplace<CopyRequests>();
  ctx.emplace<RecCopy>(call);
  for (const char* reply : {"PRCopyOpen", "PRCopyData", "PRCopyRefurbish"})
    call.documentRefusal(reply, std::string(reply) + ": the copy record does not unpack");
  ctx.emplace<CopyLogout>();
  root.provide<ports::CopyPort>(std::make_unique<CopyOfCopyData>());
  root.provide<ports::CampaignPort>(std::make_unique<CampaignOfCopyData>());
  root.provide<soldier_ports::CampaignPort>(std::make_unique<HeroCampaign>());
  root.provide<manager::ports::CopyInfo>(std::make_unique<ManagerCopyInfo>());
  root.provide<formation_ports::CampaignPort>(std::make_unique<FormationCampaign>());
  root.provide<copy_ports::CopyHudPort>(std::make_unique<HudOfCopyScene>());
  root.provide<copy_ports::HudCopyPort>(std::make_unique<HudOfCampaign>());
  root.provide<copy_ports::CopyMapPort>(std::make_unique<MapOfCopyScene>());
  root.provide<city::ports::CityCopyPort>(std::make_unique<CityOfCopyData>());
  if (root.find<manager::SceneMgr>()) {
    ctx.scenes().insertScene("copy", CopyScene::create());
    // A root that brings its own map scene (a test's stand-in) keeps it.
    if (!ctx.scenes().registeredScene(CopyUIScene::kName)) ctx.scenes().insertScene(CopyUIScene::kName, CopyUIScene::create());
  }
  bindCopyMapCommands();
  root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
  registerCopySearchCompleteUI();
  registerCopyTipsMainUI();
  registerBossInfoUI();
  registerSaoDangUI();
  registerBossRecordUI();
  registerCopyPresentUI();
  registerCopyInduct();
  ctx.emplace<ErrCopy>();
  ctx.emplace<ErrTrial>();
}

}  // namespace game
