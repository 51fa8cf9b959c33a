// Player state: the store of the logged-in player (`gameData`) with its clock, the
// currencies, server variables, quality names, the team record and settings, the
// summary cache, the local reminders, the first-login check, and the error listeners of
// item use and stamina. The models are created in the model list's order.
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/ServerClock.h"
#include "game/FeatureContext.h"
#include "game/player/ActTipsData.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/NameRandom.h"
#include "game/player/NotificationData.h"
#include "game/player/OpenFuncData.h"
#include "game/player/StrengthData.h"
#include "game/player/TeamData.h"
#include "game/player/TeamRename.h"
#include "game/player/TeamMgr.h"
#include "game/player/TimeMgr.h"
#include "game/player/TipsEffects.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/view/ActTipsUI.h"
#include "game/player/view/AlteractyTipsUI.h"
#include "game/player/view/BagMain.h"
#include "game/player/view/BagSale.h"
#include "game/player/view/TeamUpgrade.h"
#include "game/player/UserData.h"
#include "game/player/VarData.h"
#include "game/player/err_item.h"
#include "game/player/rec_user.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/ports/PlayerStore.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/TeamSettings.h"
#include "ui/UIClass.h"
#include "ui/ports/CoinData.h"
#include "ui/ports/ItemData.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The session's view of the store.
class GameDataStore final : public PlayerStore {
 public:
  std::uint32_t id() const override { return gameData().id; }
  bool hasUserSimple() const override { return gameData().simple() != nullptr; }
  std::optional<std::uint32_t> teamLevel() const override { return gameData().teamLevel(); }
  core::TimerId askopentime() const override { return gameData().askopentime; }
  void setAskopentime(core::TimerId id) override { gameData().askopentime = id; }
};

class GameDataLevel final : public ui::PlayerLevel {
 public:
  std::optional<std::uint32_t> teamLevel() const override { return gameData().teamLevel(); }
};

class TeamSettingsOfTeamData final : public manager::ports::TeamSettings {
 public:
  bool getSettingValue(std::string_view key) const override { return teamData().getSettingValue(key); }
};

// The toolkit's coin table is the player's.
class CoinTableOfCoinData final : public ui::CoinData {
 public:
  std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const override {
    return coinData().getCoinName(cate, objid);
  }
  std::optional<std::string> getCoinUrl(std::uint32_t cate, std::uint32_t objid) const override {
    return coinData().getCoinUrl(cate, objid);
  }
  void setGlyphItem(const core::Value& reward, const std::string& owner, const engine::NodePtr& cell,
                    const std::string& iconField, const std::string& frameField,
                    engine::Vec2 position, bool animate) const override {
    coinData().setGlyphItem(reward, owner, cell, iconField, frameField, position, animate);
  }
  void setSoldierItem(const core::Value& reward, const engine::NodePtr& cell,
                      const std::string& iconField, const std::string& frameField,
                      engine::Vec2 position) const override {
    coinData().setSoldierItem(reward, cell, iconField, frameField, position);
  }
};

// The shortage offer's two steps: the quick-buy prompt, then the item sources.
class Offers final : public ports::OfferPort {
 public:
  bool canShow(std::uint32_t cate, std::uint32_t objid) const override {
    return AlteractData::canShow(cate, objid > 0 ? std::optional<std::uint32_t>(objid) : std::nullopt);
  }
  void showByData(std::uint32_t cate, std::uint32_t objid) override {
    alteractData().showByData(cate, objid > 0 ? std::optional<std::uint32_t>(objid) : std::nullopt);
  }
  bool showTipsByType(std::uint32_t cate) override { return actTipsData().showTipsByType(cate); }
  void showGetTips(std::uint32_t amount, std::uint32_t cate) override { ActTipsData::showGetTips(amount, cate); }
};

// The player's requests' accounts. PRItemSet comes for every bag change, so a request
// answered by it takes only the set of an item it named.
void describePlayerRequests() {
  using trans::AnyMessage;
  const auto itemSet = [](auto guidsOf) {
    return [guidsOf](const AnyMessage& asked, const AnyMessage& message) {
      const auto* set = message.as<trans::PRItemSet>();
      if (!set) return false;
      for (std::uint32_t guid : guidsOf(asked))
        if (guid == set->item.guid) return true;
      return false;
    };
  };
  const auto sold = itemSet([](const AnyMessage& asked) {
    std::vector<std::uint32_t> guids;
    if (const auto* q = asked.as<trans::PQItemSell>())
      for (const auto& entry : q->item_list) guids.push_back(entry.first);
    return guids;
  });
  const auto redeemed = itemSet([](const AnyMessage& asked) {
    const auto* q = asked.as<trans::PQItemRedeem>();
    return q ? std::vector<std::uint32_t>{q->guid} : std::vector<std::uint32_t>{};
  });
  const auto worn = itemSet([](const AnyMessage& asked) {
    const auto* q = asked.as<trans::PQItemEquip>();
    return q ? std::vector<std::uint32_t>{q->src.second} : std::vector<std::uint32_t>{};
  });
  const auto added = [](const AnyMessage& asked, const AnyMessage& message) {
    const auto* q = asked.as<trans::PQItemAdd>();
    const auto* set = message.as<trans::PRItemSet>();
    return q && set && set->item.item_id == q->id;
  };
  const auto card = [](const AnyMessage& asked, const AnyMessage& message) {
    const auto* q = asked.as<trans::PQUserSimple>();
    const auto* r = message.as<trans::PRUserSimple>();
    return q && r && q->target_id == r->target_id;
  };
  describePlain("player", {
      {"PQStrengthBuy", {"PRStrengthBuy"}, {"kErrStrengthFull", "kErrStrengthBuyTimesMax", "kErrCoinLack"}},
      // The recipe and its materials, the money, the level a merge asks, the room in the bag.
      {"PQItemMerge", {"PRItemMerge"}, {"kErrItemDataNotExist", "kErrCoinLack", "kErrItemMergeLevel", "kErrItemSpaceFull"}},
      {"PQItemSell", {"PRItemSet"}, {"kErrItemGuidNotExist", "kErrItemDataNotExist", "kErrItemNoSell"}, false, sold},
      // The item, its row, the level it asks, a chest's reward row for the level, the dice
      // count, the room in the bag.
      {"PQItemUse", {"PRItemUse"},
       {"kErrItemGuidNotExist", "kErrItemDataNotExist", "kErrItemUseLimitLevel", "kErrItemOpenRewardDataNoExitLevel",
        "kErrItemDiceCount", "kErrItemSpaceFull"}},
      {"PQItemEquipSkill", {"PRItemEquipSkill"}, {"kErrSoldierGuidNotExist", "kErrItemGuidNotExist", "kErrSoldierEquipHave", "kErrSoldierTeamLevel"}, true},
      {"PQItemAdd", {"PRItemSet"}, {"kErrItemDataNotExist", "kErrItemSpaceFull"}, false, added},
      {"PQItemRedeem", {"PRItemSet"}, {"kErrItemGuidNotExist"}, false, redeemed},
      {"PQItemEquip", {"PRItemSet"}, {"kErrItemGuidNotExist", "kErrItemMoveIllegalBag"}, false, worn},
      // Goes in silently: the new avatar is shown at once and no reply follows.
      {"PQTeamChangeAvatar", {}, {"kErrTeamAvatarNoExist"}},
      {"PQUserSimple", {"PRUserSimple"}, {"kErrUserNoExist", "kErrUser"}, false, card},
  });
  describeWaited("player", {
      {"PQTeamChangeName", {"PRTeamChangeName"}, {"kErrTeamNameHave", "kErrTeamNameLong", "kErrTeamNameInvalid"}},
      // The gift code's result brings its present key in the reply itself.
      {"PQPresentGlobalTake", {"PRPresentGlobalTake"}, {}},
  });
  // A gift code's failures come in its reply's result, which ends it; never as a refusal.
  describeKeysOfNoRequest("player", {
      {"kErrPresentCodeEmpty", "the gift code reply's result"},
      {"kErrPresentCodeFormation", "the gift code reply's result"},
      {"kErrPresentSqlInvaild", "the gift code reply's result"},
      {"kErrPresentNoExist", "the gift code reply's result"},
      {"kErrPresentTaken", "the gift code reply's result"},
      {"kErrPresentSame", "the gift code reply's result"},
      {"kErrPresentLimitLevel", "the gift code reply's result"},
  });
  describeUnrefused("player", {
      {"PQItemList", "a bag fetch: answered by PRItemList, an empty bag at worst"},
      {"PQItemSort", "the common bag sorted: answered by PRItemList whatever it holds"},
      {"PQVarSet", "a server variable written: answered by PRVarSet, nothing to refuse"},
      {"PQTeamLevelUp", "the team level-up: re-sent until PRTeamLevelUp comes, once the xp suffices"},
  });
}

}  // namespace

// The first feature: every other one reads the player's state.
extern const int playerFeatureRank = 60;

void registerPlayerInduct();

void registerPlayerFeature(FeatureContext& ctx) {
  describePlayerRequests();
  auto& root = ctx.root();
  auto& call = ctx.replies();
  // The store's clock and views take the place of the session's defaults; a test double
  // installed on purpose stays (core::Services::provide).
  root.provide<core::ServerClock>(std::make_unique<GameClock>(root.get<core::DeviceClock>()));
  ctx.emplace<CoinData>(call);
  ctx.emplace<GameData>();
  root.provide<PlayerStore>(std::make_unique<GameDataStore>());
  root.provide<ui::PlayerLevel>(std::make_unique<GameDataLevel>());
  root.provide<ui::CoinData>(std::make_unique<CoinTableOfCoinData>());
  ctx.emplace<TeamData>(call);
  root.provide<manager::ports::TeamSettings>(std::make_unique<TeamSettingsOfTeamData>());
  ctx.emplace<UserData>();
  ctx.emplace<ItemData>(call);
  ctx.emplace<VarData>(call);
  ctx.emplace<OpenFuncData>();
  ctx.emplace<StrengthData>(call);
  ctx.emplace<NotificationData>();
  ctx.emplace<RecUser>(call);
  ctx.emplace<TimeMgr>();
  ctx.emplace<TeamMgr>(call);
  ctx.emplace<TeamUpgradeData>();
  // The windows register with the toolkit of the root (a bare test root gets its own).
  root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
  registerTeamUpgrade();
  ctx.emplace<AlteractData>();
  ctx.emplace<ActTipsData>();
  // Built here, so it stands in the port's default place (a test double may still take it).
  root.installIfMissing<ports::OfferPort, Offers>();
  root.provide<ports::EffectsPort>(std::make_unique<TipsEffects>());
  registerAlteractyTipsUI();
  registerActTipsUI();
  registerBagMain();
  registerBagSaleAndUse();
  ctx.emplace<ErrItem>();
  // The account windows and what they stand on.
  ctx.emplace<NameRandom>();
  ctx.emplace<TeamRename>(call);
  // A root without the window manager (model tests) registers no window.
  if (root.find<ui::UIClassRegistry>()) TeamCommon::registerWindows();
  registerPlayerInduct();
}

}  // namespace game
