// Heroes and the altars: the hero model and its screen flags, the skill tip texts, the
// hero requests and replies, and the altar model with its seeded draw replica.
#include <algorithm>
#include <memory>
#include <string>

#include "game/FeatureContext.h"
#include "game/fight/view/ModelMgr.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SkillData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/rec_soldier.h"
#include "game/soldier/soldierq.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/CardUI.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "game/soldier/view/SoldierInfo.h"
#include "game/soldier/view/SoldierInfoNotGet.h"
#include "game/soldier/view/SoldierResultUI.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/soldier/view/SoldierUI.h"
#include "game/soldier/view/TipsSoldierUI.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/SkillTips.h"
#include "manager/PopMgr.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The player state's view of the heroes.
class HeroesOfSoldierData final : public ports::HeroPort {
 public:
  void soldierGetUI(std::uint32_t soldierId) override { SoldierData::soldierGetUI({}, soldierId); }
  std::optional<std::uint32_t> soldierIdOf(std::uint32_t guid) const override {
    const auto* hero = SoldierData::getSoldier(guid);
    return hero ? std::optional<std::uint32_t>(hero->soldier_id) : std::nullopt;
  }
  std::optional<std::uint32_t> guidOfSoldierId(std::uint32_t soldierId) const override {
    const auto* hero = SoldierData::getSoldierBySId(soldierId);
    return hero ? std::optional<std::uint32_t>(hero->guid) : std::nullopt;
  }
};

// The account windows' view of the roster: the common heroes.
class RosterOfSoldierData final : public ports::HeroRosterPort {
 public:
  static Hero of(const SoldierData::Hero& hero) { return {hero.soldier_id, hero.quality}; }
  std::size_t getCount() const override { return SoldierData::getCount(); }
  std::vector<Hero> getTable() const override {
    std::vector<Hero> heroes;
    for (const auto& [guid, hero] : SoldierData::getTable()) heroes.push_back(of(hero));
    return heroes;
  }
  std::optional<Hero> getSoldierBySId(std::uint32_t soldierId) const override {
    const auto* hero = SoldierData::getSoldierBySId(soldierId);
    return hero ? std::optional<Hero>(of(*hero)) : std::nullopt;
  }
};

// The city's altar glows while a free draw is due.
class AltarOfCardData final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool altarFree() const override { return cardData().Free(); }
};

// The player state's way back to the hero detail window after a fight from a book source,
// and the item sources' pointer at a hero in the roster window.
class HeroWindowsOfSoldier final : public ports::ChainedHeroWindows {
 public:
  using ChainedHeroWindows::ChainedHeroWindows;
  void getSelectedItem(std::uint32_t soldierId) override {
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (auto w = pop ? std::dynamic_pointer_cast<SoldierUI>(pop->getWindow(SoldierUI::kName)) : nullptr)
      w->getSelectedItem(soldierId);
  }
  void showSoldierInfo(std::uint32_t soldierGuid) override {
    const auto* hero = SoldierData::getSoldier(soldierGuid);
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (!hero || !pop) return;
    if (auto* w = dynamic_cast<HeroDetailTarget*>(pop->getWindow(SoldierInfo::kName).get())) w->setData(*hero, 0);
  }
  void showSkillBookMerge(std::uint32_t bookId, std::uint32_t heroGuid) override {
    SkillBookMergeUI::showUI(bookId, heroGuid);
  }
};

// The hero windows' unit models come from the battle view's pool, so a hero seen in a
// window and in a fight shares one loaded body.
class PooledHeroModels final : public soldier_ports::ModelPort {
 public:
  engine::NodePtr useModel(const std::string& style) override {
    auto* pool = models();
    return pool && !style.empty() ? pool->useModel(style) : nullptr;
  }
  void recoverModel(const engine::NodePtr& view) override {
    auto* pool = models();
    if (auto role = std::dynamic_pointer_cast<fight::view::UIRoleForFight>(view); pool && role) pool->recoverModel(role);
  }
  void playOne(const engine::NodePtr& view, const std::string& action) override {
    if (auto role = std::dynamic_pointer_cast<fight::view::UIRoleForFight>(view)) role->playOne(false, action);
  }
  void releaseUnFormationModel() override {
    if (auto* pool = models()) pool->releaseUnFormationModel();
  }

 private:
  // A root without the battle view (a window test) has no pool.
  static fight::view::ModelMgr* models() { return core::Services::current().find<fight::view::ModelMgr>(); }
};

// The hero half of the pictures port (the sources window's hero entries); the totem half
// goes on to what stood before.
class SoldierLooks final : public ports::LooksPort {
 public:
  explicit SoldierLooks(ports::LooksPort* before) : before_(before) {}
  std::string soldierAvatarUrl(std::uint32_t id) const override {
    auto row = server::findSoldier(id);
    return row ? SoldierData::getAvatarUrl(*row) : std::string();
  }
  std::string soldierQualityFrame(int quality) const override {
    return SoldierData::getQualityFrameName(static_cast<std::uint32_t>(std::max(quality, 0)));
  }
  std::string totemAvatarUrl(std::uint32_t id) const override {
    return before_ ? before_->totemAvatarUrl(id) : std::string();
  }
  std::string totemQualityFrame(int quality) const override {
    return before_ ? before_->totemQualityFrame(quality) : std::string();
  }
  double totemAvatarScale() const override { return before_ ? before_->totemAvatarScale() : 1; }

 private:
  ports::LooksPort* before_;
};

// The hero requests' accounts. PRSoldierSet comes for every hero change (a recruit, a
// book worn, a push), so each request takes only the set of its hero and its reason.
void describeHeroRequests() {
  namespace c = trans::consts;
  using trans::AnyMessage;
  const auto setOf = [](std::uint32_t path, auto heroOf) {
    return [path, heroOf](const AnyMessage& asked, const AnyMessage& message) {
      const auto* set = message.as<trans::PRSoldierSet>();
      return set && set->set_path == path && heroOf(asked, set->soldier);
    };
  };
  const auto byGuid = [](auto pairOf) {
    return [pairOf](const AnyMessage& asked, const trans::SUserSoldier& hero) {
      const trans::S2UInt32* pair = pairOf(asked);
      return pair && pair->second == hero.guid;
    };
  };
  const auto hero = [](const auto* q) -> const trans::S2UInt32* { return q ? &q->soldier : nullptr; };
  const auto lvUp = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierLvUp>()); });
  const auto starUp = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierStarUp>()); });
  const auto qualityUp = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierQualityUp>()); });
  const auto addXp = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierQualityAddXp>()); });
  const auto del = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierDel>()); });
  const auto move = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierMove>()); });
  const auto equip = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierEquip>()); });
  const auto reset = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierSkillReset>()); });
  const auto skillUp = byGuid([hero](const AnyMessage& a) { return hero(a.as<trans::PQSoldierSkillLvUp>()); });
  const auto added = [](const AnyMessage& asked, const trans::SUserSoldier& h) {
    const auto* q = asked.as<trans::PQSoldierAdd>();
    return q && q->soldier_id == h.soldier_id;
  };
  describePlain("soldier", {
      {"PQSoldierRecruit", {"PRSoldierRecruit"}, {"kErrSoldierDataNotExist", "kErrSoldierHave", "kErrItemDataNotExist", "kErrCoinLack"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQSoldierRecruit>();
         const auto* r = message.as<trans::PRSoldierRecruit>();
         return q && r && q->id == r->id;
       }},
      // Level cap, the xp the level needs, the team level a hero may not pass, the holy water.
      {"PQSoldierLvUp", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrSoldierLvNotExist", "kErrSoldierLvNotXp", "kErrSoldierTeamLevel", "kErrCoinLack"},
       false, setOf(c::kPathSoldierLvUp, lvUp)},
      // The star cap, the hero's stones, the money.
      {"PQSoldierStarUp", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrSoldierStarNotExist", "kErrItemDataNotExist", "kErrCoinLack"},
       false, setOf(c::kPathSoldierStarUp, starUp)},
      // The quality cap, the next quality's row and level, the full quality xp, the book worn.
      {"PQSoldierQualityUp", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrSoldierQualityNotExist", "kErrSoldierQualityLvLimit", "kErrSoldierQualityLevel", "kErrSoldierQualityXpNotEqual", "kErrItemDataNotExist"},
       false, setOf(c::kPathSoldierQualityUp, qualityUp)},
      {"PQSoldierQualityAddXp", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrSoldierQualityXpLimit", "kErrSoldierQualityXpCoinWrong", "kErrSoldierQualityXpCoinNoExist"},
       false, setOf(c::kPathSoldierQualityXpAdd, addXp)},
      {"PQSoldierAdd", {"PRSoldierSet"}, {"kErrSoldierDataNotExist", "kErrSoldierHave"}, false, setOf(c::kPathSoldierAdd, added)},
      {"PQSoldierDel", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist"}, false, setOf(c::kPathSoldierDel, del)},
      {"PQSoldierMove", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist"}, false, setOf(c::kPathSoldierMove, move)},
      {"PQSoldierEquip", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrItemGuidNotExist", "kErrSoldierEquipHave", "kErrSoldierEquipMismatch"},
       false, setOf(c::kPathSoldierEquip, equip)},
      {"PQSoldierSkillReset", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist"}, false, setOf(c::kPathSoldierSkillReset, reset)},
      {"PQSoldierSkillLvUp", {"PRSoldierSet"}, {"kErrSoldierGuidNotExist", "kErrSoldierNoSkillPoint", "kErrSoldierSkillLvLimit"},
       false, setOf(c::kPathSoldierSkillLvUp, skillUp)},
      {"PQSoldierEquipExt", {"PRSoldierEquipExt"}, {"kErrSoldierGuidNotExist"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQSoldierEquipExt>();
         const auto* r = message.as<trans::PRSoldierEquipExt>();
         return q && r && q->soldier.second == r->soldier.second;
       }},
      {"PQAltarInfo", {"PRAltarInfo"}, {"kErrItemDataNotExist"}},
  });
  describeWaited("soldier", {
      {"PQAltarLottery", {"PRAltarLottery"}, {"kErrAltarCopyNotPassed", "kErrCoinLack", "kErrItemDataNotExist"}},
  });
  describeUnrefused("soldier", {
      {"PQSoldierList", "a roster fetch: answered by PRSoldierList whatever the state"},
      {"PQFightExtAbleList", "the units' attribute blocks of one kind: answered by PRFightExtAbleList, an empty list at worst"},
  });
}

}  // namespace

extern const int soldierFeatureRank = 100;

void registerSoldierInduct();

void registerSoldierFeature(FeatureContext& ctx) {
  describeHeroRequests();
  auto& root = ctx.root();
  auto& call = ctx.replies();
  ctx.emplace<SoldierDefine>();
  ctx.emplace<SoldierData>();
  root.provide<ports::HeroPort>(std::make_unique<HeroesOfSoldierData>());
  root.provide<soldier_ports::ModelPort>(std::make_unique<PooledHeroModels>());
  root.provide<ports::HeroRosterPort>(std::make_unique<RosterOfSoldierData>());
  root.provide<manager::ports::SkillTips>(std::make_unique<SkillData>());
  root.provideOver<ports::LooksPort>(
      [](auto* before) { return std::make_unique<SoldierLooks>(before); });
  ctx.emplace<SoldierRequests>();
  ctx.emplace<RecSoldier>(call);
  ctx.emplace<CardData>(call);
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<AltarOfCardData>(before); });
  // Windows need the window system; a headless model root has none.
  if (root.find<ui::UIClassRegistry>()) {
    registerSoldierGetUI();
    registerSoldierUI();
    registerSoldierInfoNotGet();
    registerSoldierInfo();
    registerSoldierResultWindows();
    registerSkillBookMergeUI();
    root.provideOver<ports::HeroWindowsPort>([](auto* before) { return std::make_unique<HeroWindowsOfSoldier>(before); });
    registerTipsSoldierUI();
    registerCardGet();
    registerCardUI();
    registerSoldierInduct();
  }
}

}  // namespace game
