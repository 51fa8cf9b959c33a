// Two features' requests in flight at once, sharing a refusal key, over the composed client
// and the demo stand-ins: the stand-in holds both, refuses the first, then lets the second
// through. The refusal ends the first request only; the second keeps its wait and ends by
// its own answer, nothing it showed is withdrawn (once every time-out has passed) and no
// "error" line is logged. The first is a waited request, or a plain one that nothing waits
// for (a purchase, a recruit, a collection), which is on the ledger all the same. Each pair
// is a suite of its own (one process).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/FileUtils.h"
#include "utils/Json.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/copy/view/SaoDangUI.h"
#include "game/fight/FightDataMgr.h"
#include "game/market/AuctionData.h"
#include "game/paper/view/PaperCreateUI.h"
#include "game/paper/view/PaperSelectUI.h"
#include "game/player/GameData.h"
#include "game/production/view/BuildingSpeedStyle.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "game/player/ItemData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SkillBookMergeUI.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
#include "game/totem/TotemData.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/view/TrialWindows.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/Widget.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

struct SharedRefusalKeysTest;

// One feature's request: what it needs first (a window open), its send, whether its wait
// stands, and, for the second of a pair, its own answer's end and what must stay of it.
struct Asked {
  std::string kind;  // the request's catalogue name
  std::function<bool(SharedRefusalKeysTest&)> ready;
  std::function<void(SharedRefusalKeysTest&)> send;
  std::function<bool(SharedRefusalKeysTest&)> waiting;
  std::function<bool(SharedRefusalKeysTest&)> answered;
  std::function<bool(SharedRefusalKeysTest&)> kept;
};

struct Pair {
  std::string name;
  std::string first, key, second;  // the requests by name, the first's refusal key
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

struct SharedRefusalKeysTest : testing_support::DemoWorld, ::testing::WithParamInterface<Pair> {
  SharedRefusalKeysTest() : DemoWorld("shared_refusal_keys", testing_support::freshFirstTotemAccounts) {}

  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  bool showing(const std::string& window) { return pops().getIsShow(window); }
  template <class W>
  std::shared_ptr<W> shown(const std::string& name, bool open = false) {
    if (open) core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
    if (!until([&] { return showing(name) && !pops().getIsPoping(name); })) return nullptr;
    return std::dynamic_pointer_cast<W>(pops().getWindow(name));
  }
  game::TotemData& totems() { return client->services().get<game::TotemData>(); }
  const trans::STotem* serverTotem(std::uint32_t guid) {
    for (const auto& t : game.user().totem_map.at(c::kTotemPacketNormal).totem_list)
      if (t.guid == guid) return &t;
    return nullptr;
  }
  bool totemAsTheServerHasIt(std::uint32_t guid) {
    const trans::STotem* mine = game::TotemData::getTotem(guid);
    const trans::STotem* theirs = serverTotem(guid);
    return mine && theirs && trans::toValue(*mine) == trans::toValue(*theirs);
  }
  bool onTheFightScene() {
    return client->services().get<manager::SceneMgr>().getSceneName().value_or("") == "fight";
  }
  // The line-up's fight button: the line-up closes, the entry goes out (a box asking to
  // fight with free places is answered yes).
  void fightFromTheLineUp() {
    core::command().run("formation fight");
    until([&] { return !showing("FormationWin") || manager::msgBox().inForce(manager::MsgBox::MSG_BOX); });
    if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX))
      manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
  }
  static bool enabled(const engine::NodePtr& node) {
    auto* w = dynamic_cast<engine::ui::Widget*>(node.get());
    return w && w->isEnabled();
  }

  game::WaitedRequests& ledger() { return client->services().get<game::WaitedRequests>(); }
  bool onTheLedger(const std::string& kind) {
    const auto kinds = ledger().kinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }
  bool fightLoaded() { return client->services().get<game::fight::FightDataMgr>().fighting(); }
  bool sent(const std::string& kind) {
    const auto& requests = game.wire().requests();
    return std::any_of(requests.begin(), requests.end(), [&](const trans::AnyMessage& m) { return m.name() == kind; });
  }
  std::shared_ptr<game::SaoDangUI> sweepWindow() {
    return std::dynamic_pointer_cast<game::SaoDangUI>(pops().getWindow(game::SaoDangUI::kName));
  }

  std::shared_ptr<game::BuildingSpeedStyle> speedWindow;
  std::shared_ptr<game::SkillBookMergeUI> bookWindow;
  std::shared_ptr<game::PaperCreateUI> makingWindow;
  game::WaitedRequests::Id craft = 0;
  std::uint32_t drawnHero = 10105;  // the established account's first coin draw
};

// A request nothing waits for, sent by its command: on the ledger, under its feature's
// name, until its end.
Asked plain(const char* kind, const char* feature, const char* command, std::vector<std::int64_t> args) {
  return {kind, [](SharedRefusalKeysTest&) { return true; },
          [command, args](SharedRefusalKeysTest&) {
            core::Command::Args a;
            for (auto n : args) a.emplace_back(n);
            core::command().run(command, a);
          },
          [feature](SharedRefusalKeysTest& f) { return f.ledger().count(feature) == 1; },
          {},
          {}};
}

// The requests of the table, by name.
const Asked& asked(const std::string& name) {
  static const std::map<std::string, Asked> kAsked = {
      {"shop purchase", plain("PQShopBuy", "store", "buy thing", {1, 1})},
      {"hero recruit", plain("PQSoldierRecruit", "soldier", "soldier recruit", {1})},
      {"stamina purchase", plain("PQStrengthBuy", "player", "buy strength", {})},
      {"building collection", plain("PQBuildingGetOutput", "production", "building getoutput", {2})},
      // The third cloth hole opened with a scroll.
      {"temple hole opening", plain("PQTempleOpenHole", "temple", "temple openhole", {c::kEquipCloth, 1})},
      // Plate goods listed: nothing waits for it.
      {"auction listing",
       {"PQMarketCargoUp", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest&) {
          core::command().run("shangjia", {core::Value::array({core::Value(std::int64_t{c::kCoinItem}),
                                                               core::Value(std::int64_t{61004}),
                                                               core::Value(std::int64_t{1})}),
                                           core::Value(std::int64_t{100})});
        },
        [](SharedRefusalKeysTest& f) { return f.ledger().count("market") == 1; },
        {},
        {}}},
      // The plate list of tier 1 the auction window asks for, waited for by the model.
      {"auction list",
       {"PQMarketCustomBuyList", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) { f.run("refreshbuylist", {1, c::kEquipPlate, 1}); },
        [](SharedRefusalKeysTest& f) { return f.ledger().count("auction") == 1; },
        [](SharedRefusalKeysTest& f) { return f.ledger().count("auction") == 0; },
        [](SharedRefusalKeysTest& f) {
          return !f.client->services().get<game::AuctionData>().getStoreList(1, c::kEquipPlate, 1).empty();
        }}},
      {"guild contribution", plain("PQGuildContribute", "guild", "guild contribute", {1})},
      // One experience potion of the common bag used.
      {"item use", plain("PQItemUse", "player", "item use", {c::kBagFuncCommon, 6, 1})},
      // One piece of scrap sold.
      {"item sale",
       {"PQItemSell", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest&) {
          core::command().run("item sell", {core::Value(std::int64_t{c::kBagFuncCommon}),
                                            core::Value::array({core::Value::array({core::Value(std::int64_t{9002}),
                                                                                   core::Value(std::int64_t{1})})})});
        },
        [](SharedRefusalKeysTest& f) { return f.ledger().count("player") == 1; },
        {},
        {}}},
      // Hero 1 wears the quality-1 book it holds, from the book window; its answer closes it.
      {"book wearing",
       {"PQItemEquipSkill",
        [](SharedRefusalKeysTest& f) {
          game::ports::heroWindowsPort().showSkillBookMerge(70101, 1);
          f.bookWindow = f.shown<game::SkillBookMergeUI>(game::SkillBookMergeUI::kName);
          return f.bookWindow && f.until([&] { return f.bookWindow->level_rich_text != nullptr; }) &&
                 f.bookWindow->btn_usage == game::skillbook_rules::kUsageEquip;
        },
        [](SharedRefusalKeysTest& f) { f.bookWindow->onMainButton(); },
        [](SharedRefusalKeysTest& f) { return f.ledger().count("skill book") == 1; },
        [](SharedRefusalKeysTest& f) {
          return f.ledger().count("skill book") == 0 && !f.showing(game::SkillBookMergeUI::kName);
        },
        [](SharedRefusalKeysTest&) { return game::ItemData::getSoldierSkillBook(1) != nullptr; }}},
      // Hero 2's book made by the one-tap chain from pages: two scrolls, then the book.
      {"chain merge",
       {"PQItemMerge",
        [](SharedRefusalKeysTest& f) {
          game::ports::heroWindowsPort().showSkillBookMerge(70103, 2);
          f.bookWindow = f.shown<game::SkillBookMergeUI>(game::SkillBookMergeUI::kName);
          if (!f.bookWindow || !f.until([&] { return f.bookWindow->level_rich_text != nullptr; })) return false;
          f.bookWindow->onMainButton();
          return f.bookWindow->btn_usage == game::skillbook_rules::kUsageMerge;
        },
        [](SharedRefusalKeysTest& f) { f.bookWindow->onMerge(); },
        [](SharedRefusalKeysTest& f) {
          return f.bookWindow->recurseMergeTarget.has_value() && f.ledger().count("skill book") == 1;
        },
        [](SharedRefusalKeysTest& f) {
          return f.bookWindow->btn_usage == game::skillbook_rules::kUsageEquip && !f.bookWindow->recurseMergeTarget;
        },
        [](SharedRefusalKeysTest&) { return game::ItemData::getItemCount(70103) == 1; }}},
      // The gold mine's single speed-up from its window.
      {"speed-up",
       {"PQBuildingSpeedOutput",
        [](SharedRefusalKeysTest& f) {
          core::eventMgr().dispatch(core::EventType::showSpeedStyle, core::Value(std::int64_t{2}));
          f.speedWindow = f.shown<game::BuildingSpeedStyle>(game::BuildingSpeedStyle::kName);
          return f.speedWindow && f.speedWindow->canSpeed;
        },
        [](SharedRefusalKeysTest& f) { f.speedWindow->onOne(); },
        [](SharedRefusalKeysTest& f) { return !f.speedWindow->canSpeed; },
        [](SharedRefusalKeysTest& f) { return f.speedWindow->canSpeed; },
        [](SharedRefusalKeysTest& f) { return f.speedWindow->total > 0; }}},
      // A product made in the making window, once plate making is learnt.
      {"paper making",
       {"PQPaperCreate",
        [](SharedRefusalKeysTest& f) {
          core::command().run("ui show", {core::Value(game::PaperSkillSelectUI::kName)});
          auto select = f.shown<game::PaperSkillSelectUI>(game::PaperSkillSelectUI::kName);
          if (!select) return false;
          select->onSelect(1);
          auto ask = f.shown<game::PaperSkillLearnConfirmUI>(game::PaperSkillLearnConfirmUI::kName);
          if (!ask) return false;
          ask->onYes();
          f.makingWindow = f.shown<game::PaperCreateUI>(game::PaperCreateUI::kName);
          return f.makingWindow && f.until([&] { return f.makingWindow->paper_to_create != nullptr; });
        },
        [](SharedRefusalKeysTest& f) { f.makingWindow->onCreate(); },
        [](SharedRefusalKeysTest& f) { return !SharedRefusalKeysTest::enabled(f.makingWindow->field("create_bg.btn_create")); },
        {},
        {}}},
      // The plate helm crafted ("equip merge", recipe 1); the command names its request.
      {"equipment making",
       {"PQEquipMerge", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) {
          const core::Value id = core::command().run("equip merge", {core::Value(std::int64_t{1})});
          f.craft = id.isNumber() ? static_cast<game::WaitedRequests::Id>(id.asInt()) : 0;
        },
        [](SharedRefusalKeysTest& f) {
          return f.craft != 0 && f.client->services().get<game::WaitedRequests>().waiting(f.craft);
        },
        {},
        {}}},
      // The altar's first coin draw: its hero is shown at once and stays once granted.
      {"draw",
       {"PQAltarLottery",
        [](SharedRefusalKeysTest& f) { return f.altarReady(); },
        [](SharedRefusalKeysTest&) { game::cardData().norQ(1, 10000, 90000); },
        [](SharedRefusalKeysTest&) { return game::cardData().qLock; },
        [](SharedRefusalKeysTest& f) {
          return !game::cardData().qLock && game::SoldierData::getSoldierBySId(f.drawnHero) != nullptr;
        },
        [](SharedRefusalKeysTest& f) {
          return game::cardData().virRewardData && game::cardData().virRewardData->soldier_id == f.drawnHero;
        }}},
      // A guided bless (the tutorial's): its prediction shows at once, the server's record
      // replaces it when its reply comes.
      {"guided bless",
       {"PQTotemBless", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) { f.totems().blessTotem(1, true); },
        [](SharedRefusalKeysTest& f) { return f.totems().blessesInFlight() == 1; },
        [](SharedRefusalKeysTest& f) { return f.totems().blessesInFlight() == 0; },
        [](SharedRefusalKeysTest& f) { return f.totemAsTheServerHasIt(1); }}},
      // A bless from the totem model: the lock stands until its reply.
      {"bless",
       {"PQTotemBless", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) { f.totems().blessTotem(1); },
        [](SharedRefusalKeysTest& f) { return f.totems().lockBless; },
        [](SharedRefusalKeysTest& f) { return !f.totems().lockBless; },
        [](SharedRefusalKeysTest& f) { return f.totemAsTheServerHasIt(1); }}},
      // Three sweeps of the first campaign boss, the sweep window waiting for them.
      {"sweep",
       {"PQCopyBossMopup", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) {
          f.run("copy saodang", {1, 101001, 3});
          core::command().run("SaoDangUI show", {core::Value("copy")});
        },
        [](SharedRefusalKeysTest& f) { return f.sweepWindow() && f.sweepWindow()->waiting(); },
        [](SharedRefusalKeysTest& f) { return f.sweepWindow() && f.sweepWindow()->answered; },
        [](SharedRefusalKeysTest& f) { return f.sweepWindow() && !f.sweepWindow()->blocks.empty(); }}},
      // The tomb's current stage fought from its line-up.
      {"tomb entry",
       {"PQTombFight",
        [](SharedRefusalKeysTest& f) {
          auto w = f.shown<game::TombMainUI>(game::TombMainUI::kName, true);
          if (!w || !f.until([&] {
                return !w->list.empty() && w->list[0]->tombTarget &&
                       w->list[0]->state == game::tombrules::CardState::kCurrent;
              }))
            return false;
          w->list[0]->onFight();
          return f.until([&] { return f.showing("FormationWin") && f.onTheFightScene(); });
        },
        [](SharedRefusalKeysTest& f) { f.fightFromTheLineUp(); },
        [](SharedRefusalKeysTest&) { return game::tombData().fighting(); },
        [](SharedRefusalKeysTest& f) { return !game::tombData().fighting() && f.fightLoaded(); },
        // Its fight is fought through, never withdrawn for the player to be put back.
        [](SharedRefusalKeysTest& f) { return f.fightLoaded() || f.sent("PQCommonFightClientEnd"); }}},
      // A stage player's panel, asked for beside the line-up: nothing waits for it.
      {"tomb panel",
       {"PQUserTombPanel", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest&) { core::command().run("tomb panel", {core::Value(std::int64_t{1000002})}); },
        [](SharedRefusalKeysTest& f) { return f.onTheLedger("PQUserTombPanel"); },
        {},
        {}}},
      // The first difficulty of trial 3 entered from its line-up.
      {"trial entry",
       {"PQTrialEnter",
        [](SharedRefusalKeysTest& f) {
          auto w = f.shown<game::TrialMainUI>(game::TrialMainUI::kName, true);
          if (!w || w->items.size() < 3) return false;
          w->items[2]->onButton();
          if (!f.until([&] { return !w->cards.empty() && w->cards[0]->trial && w->cards[0]->enabled; })) return false;
          w->cards[0]->onEnter();
          return f.until([&] { return f.showing("FormationWin") && f.onTheFightScene(); });
        },
        [](SharedRefusalKeysTest& f) { f.fightFromTheLineUp(); },
        [](SharedRefusalKeysTest&) { return game::trialMgr().entering(); },
        {},
        {}}},
      // A charge of the second totem, whose charge is open.
      {"totem accelerate",
       {"PQTotemAccelerate", [](SharedRefusalKeysTest&) { return true; },
        [](SharedRefusalKeysTest& f) { f.run("totem accelerate", {2}); },
        [](SharedRefusalKeysTest& f) {
          return f.client->services().get<game::WaitedRequests>().count("totem") == 1;
        },
        [](SharedRefusalKeysTest& f) {
          const trans::STotem* t = game::TotemData::getTotem(2);
          return f.client->services().get<game::WaitedRequests>().count("totem") == 0 && t &&
                 t->accelerate_count == 3;
        },
        [](SharedRefusalKeysTest& f) { return f.totemAsTheServerHasIt(2); }}},
  };
  return kAsked.at(name);
}

TEST_P(SharedRefusalKeysTest, TheFirstIsRefusedAndTheSecondTakesItsOwnAnswer) {
  const Pair& pair = GetParam();
  const Asked& first = asked(pair.first);
  const Asked& second = asked(pair.second);
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(first.ready(*this)) << pair.first << " not ready";
  ASSERT_TRUE(second.ready(*this)) << pair.second << " not ready";
  ASSERT_TRUE(quiet());
  auto& faults = game.faults();
  ASSERT_TRUE(faults.holdThenRefuseNext(first.kind, pair.key));
  faults.holdNext(second.kind);
  first.send(*this);
  ASSERT_TRUE(until([&] { return faults.held() == 1; })) << first.kind << " never went";
  second.send(*this);
  ASSERT_TRUE(until([&] { return faults.held() == 2; })) << second.kind << " never went";
  ASSERT_TRUE(first.waiting(*this));
  ASSERT_TRUE(second.waiting(*this));

  // The refusal, the first's: the first's wait ends, the second's stands.
  game.letThrough(1);
  EXPECT_TRUE(until([&] { return !first.waiting(*this); })) << pair.first << " kept waiting";
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(second.waiting(*this)) << "the refusal of the " << pair.first << " ended the " << pair.second;

  // The second's own answer ends it, and what it brought stays past every time-out.
  game.letThrough();
  ASSERT_TRUE(until([&] { return second.answered(*this); })) << pair.second << " never took its answer";
  EXPECT_TRUE(second.kept(*this)) << pair.second << ": its answer's result is not shown";
  withinFrames(12 * 60, [] { return false; });
  EXPECT_TRUE(second.kept(*this)) << pair.second << ": its result was withdrawn";
  EXPECT_FALSE(first.waiting(*this));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

#define SHARED_KEYS_PAIR(label, first, key, second)                                            \
  INSTANTIATE_TEST_SUITE_P(label, SharedRefusalKeysTest,                                        \
                           ::testing::Values(Pair{#label, first, key, second}),               \
                           [](const ::testing::TestParamInfo<Pair>&) { return std::string(#label); })

SHARED_KEYS_PAIR(SpeedUpThenDraw, "speed-up", "kErrCoinLack", "draw");
SHARED_KEYS_PAIR(SpeedUpThenGuidedBless, "speed-up", "kErrCoinLack", "guided bless");
SHARED_KEYS_PAIR(PaperThenDraw, "paper making", "kErrItemDataNotExist", "draw");
SHARED_KEYS_PAIR(EquipmentMakingThenDraw, "equipment making", "kErrItemDataNotExist", "draw");
SHARED_KEYS_PAIR(SweepThenTotemAccelerate, "sweep", "kErrCoinLack", "totem accelerate");
SHARED_KEYS_PAIR(TombEntryThenDraw, "tomb entry", "kErrCoinLack", "draw");
SHARED_KEYS_PAIR(TombPanelThenTombEntry, "tomb panel", "kErrTombPlayerData", "tomb entry");
SHARED_KEYS_PAIR(TrialEntryThenBless, "trial entry", "kErrCoinLack", "bless");
// A plain request refused, a waited one after it.
SHARED_KEYS_PAIR(ShopPurchaseThenDraw, "shop purchase", "kErrCoinLack", "draw");
SHARED_KEYS_PAIR(ShopPurchaseThenBless, "shop purchase", "kErrCoinLack", "bless");
SHARED_KEYS_PAIR(HeroRecruitThenChainMerge, "hero recruit", "kErrItemDataNotExist", "chain merge");
SHARED_KEYS_PAIR(StaminaPurchaseThenSweep, "stamina purchase", "kErrCoinLack", "sweep");
SHARED_KEYS_PAIR(BuildingCollectionThenSpeedUp, "building collection", "kErrBuildingDataNotExist", "speed-up");
SHARED_KEYS_PAIR(TempleHoleOpeningThenBless, "temple hole opening", "kErrCoinLack", "bless");
SHARED_KEYS_PAIR(AuctionListingThenList, "auction listing", "kErrMarketParam", "auction list");
SHARED_KEYS_PAIR(GuildContributionThenDraw, "guild contribution", "kErrCoinLack", "draw");
SHARED_KEYS_PAIR(ItemUseThenBookWearing, "item use", "kErrItemGuidNotExist", "book wearing");
SHARED_KEYS_PAIR(ItemSaleThenDraw, "item sale", "kErrItemDataNotExist", "draw");

}  // namespace
