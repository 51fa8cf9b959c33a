// The fight HUD over the battle fixture's fight with its totems on stations of their own:
// which pieces each kind of fight gets, the totem buttons through a played fight, the
// automatic-fight switch across fights, pause and leave by fight kind, the trial round
// counter, the boss bar and the release.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/TimerMgr.h"
#include "FightFixture.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/hud/FightUI.h"
#include "game/fight/hud/HudRules.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/player/GameData.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Widget.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"
#include "server/tables/BattleTables.h"
#include "ui/ScaleButton.h"

namespace game::fight {
// Returns the slot itself, by reference. The tests read it to reach the concrete FightUI and to
// see that a release empties it. This declaration has to stay in step with the definition.
std::shared_ptr<FightHud>& currentHud();
}

namespace fight_test {
namespace {

namespace h = game::fight::hud;

// Reads the whole file byte for byte. A file that can't be opened gives an empty string, not an
// error, so a wrong path shows up only when the text is parsed.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Calls the button's end-of-touch handler directly, with no hit test, so it works on hidden or
// detached buttons too; visibility needs a check of its own. A failed ASSERT here leaves this
// helper only, and the calling test runs on.
void tapNode(const engine::NodePtr& node) {
  ASSERT_TRUE(node);
  auto* state = ui::scaleButtonState(*node);
  ASSERT_TRUE(state && state->ended);
  state->ended(display::TouchArgs{});
}

// A whole fight world around one recorded fight. A test sets the player if the defaults don't
// suit, calls enter() with a fight kind, then drives frames with tick(). Windows and server
// commands are recorded instead of carried out.
struct HudSession {
  HudSession() {
    // Open channels only: what is printed is an error.
    server::SvrConfig(root, {GC_FIXTURES "/fight/totem/", [this](std::string_view l) { printed.emplace_back(l); },
                             false, false});
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
    root.emplace<engine::Director>(&sched);
    root.emplace<core::TimerMgr>(sched);
    root.emplace<engine::armature::ArmatureDataManager>();
    root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(5));
    root.emplace<core::EventMgr>();
    boxes = &static_cast<manager::StackedMessageBoxes&>(
        root.install<manager::MessageBoxes>(std::make_unique<manager::StackedMessageBoxes>()));
    auto& cmd = root.emplace<core::Command>();
    // Each command is kept as its name plus a first argument that is a number or a string, so "ui
    // show" with "VipPayUI" becomes "ui show VipPayUI". Further arguments are dropped.
    for (const char* name : {"fight quit", "ui show", "fight clientend"}) {
      cmd.bind(name, [this, name](const core::Command::Args& a) {
        std::string line = name;
        if (!a.empty() && a[0].isNumber()) line += " " + std::to_string(a[0].asInt());
        if (!a.empty() && a[0].isString()) line += " " + a[0].asString();
        commands.push_back(line);
        return core::Value();
      });
    }
    copy = &root.emplace<game::CopyData>();
    data = &root.emplace<game::GameData>();
    root.emplace<f::FightFileMgr>();
    auto& d = root.emplace<f::FightData>(1136, 640);
    root.emplace<f::FightRoleMgr>(d.stationList);
    mgr = &root.emplace<f::FightDataMgr>();
    totems = &root.emplace<f::FightTotemMgr>();
    // Joins the two managers just made, so both must exist by now.
    f::installTotemPlayer(*mgr, *totems);
    root.emplace<f::FightAnimationMgr>();
    root.emplace<f::view::FightNumberMgr>();
    root.emplace<f::view::FightEffectMgr>();
    root.install<f::FightViews>(std::make_unique<FakeViews>());
    h::installFightHud(root);
    record = server::readHostFight(readFile(GC_FIXTURES "/fight/whole/fight_copy.json"))->fight;
    record.fight_type = tc::kFightTypeCommon;
    // Maps unit guid to station index. Guids 7 and 26 can both have index 2 because an index
    // counts within one side. Units that aren't listed keep the station from the record.
    const std::map<std::uint32_t, std::uint32_t> stations{{7, 2}, {8, 6}, {26, 2}};
    for (auto& side : record.fight_info_list) {
      for (auto& u : side.soldier_list) {
        if (auto it = stations.find(u.guid); it != stations.end()) {
          u.fight_index = it->second;
          u.totem.level = 2;
        }
      }
    }
    // Level 30 is enough for the automatic-fight switch in a common fight, while VIP 0 is too low
    // to use it. Tests that need something else call player() again.
    player(30, 0);
    // Drops what the set-up printed, so errors() holds only what came after it.
    printed.clear();
  }
  // The fight has to go while the root is still whole, since fightDataMgr() finds its manager
  // there. Tests that released the fight themselves make this a second release.
  ~HudSession() { f::fightDataMgr().releaseAll(); }

  void player(std::uint32_t teamLevel, std::uint32_t vip) {
    trans::SUserSimple s;
    s.team_level = teamLevel;
    s.vip_level = vip;
    data->setSimple(s);
  }
  // The player's level must be set before this call, because the HUD picks its pieces as the fight
  // opens. The same record serves again when a test enters a second fight.
  void enter(std::uint32_t type) {
    record.fight_type = type;
    mgr->fightEnter(record);
    ASSERT_TRUE(mgr->fighting());
    hud = std::dynamic_pointer_cast<h::FightUI>(f::currentHud());
    ASSERT_TRUE(hud);
  }
  // Each step is a sixtieth of a second, for the fight first and the director after it. The loop
  // ends as soon as the fight does, so a call without a fight advances nothing.
  void tick(int n = 1) {
    for (int i = 0; i < n && mgr->fighting(); ++i) {
      mgr->idle(1.0 / 60);
      root.get<engine::Director>().tick(1.0 / 60);
    }
  }
  // Only the "error" channel prints here.
  std::vector<std::string> errors() const { return printed; }
  // True only for a direct child of the top layer; a null node counts as not shown.
  bool onTop(const engine::NodePtr& node) const { return node && node->getParent() == mgr->getLayerTop(); }

  // The scheduler and the printed lines stand before the root on purpose of lifetime: members are
  // destroyed in reverse order, so services that refer to them are gone first.
  engine::FrameScheduler sched;
  std::vector<std::string> printed;
  core::Services root;
  manager::StackedMessageBoxes* boxes = nullptr;
  game::CopyData* copy = nullptr;
  game::GameData* data = nullptr;
  f::FightDataMgr* mgr = nullptr;
  f::FightTotemMgr* totems = nullptr;
  trans::SFightRecord record;
  std::shared_ptr<h::FightUI> hud;
  std::vector<std::string> commands;
};

TEST(FightHud, ACommonFightGetsItsPiecesAndFreesThemAtTheRelease) {
  HudSession s;
  s.enter(tc::kFightTypeCommon);
  auto& hud = *s.hud;
  ASSERT_TRUE(hud.pauseUI && hud.box && hud.btnAuto && hud.btnCancel && hud.totemUI);
  EXPECT_FALSE(hud.round);
  EXPECT_FALSE(hud.autoMarker);
  EXPECT_FALSE(hud.bossHp);
  EXPECT_TRUE(s.onTop(hud.pauseUI->node()));
  EXPECT_TRUE(s.onTop(hud.box->node()));
  EXPECT_TRUE(s.onTop(hud.btnAuto->root()));
  // Both switch buttons are built, but only one hangs in the layer at a time; the other waits
  // without a parent.
  EXPECT_FALSE(hud.btnCancel->root()->getParent());
  EXPECT_EQ(s.mgr->box, hud.box->node());
  // The box stands right beside the pause control, in the top-left corner.
  const auto pause = hud.pauseUI->node();
  EXPECT_EQ(hud.box->node()->getPosition().x, pause->getPosition().x + pause->getContentSize().width);
  EXPECT_EQ(hud.box->node()->getPosition().y, 640 - hud.box->size.height);
  // Two own totems, the first at the right.
  ASSERT_EQ(hud.totemUI->list.size(), 2u);
  EXPECT_EQ(hud.totemUI->list[0]->node()->getPosition().x, 310);
  EXPECT_EQ(hud.totemUI->list[1]->node()->getPosition().x, 180);
  EXPECT_EQ(hud.totemUI->list[0]->role->guid, 7u);
  EXPECT_EQ(hud.totemUI->node()->getPosition().x, 1136 - hud.totemUI->node()->getContentSize().width);
  // Boxes flying in count up; a count sets the number.
  for (int i = 0; i < 3; ++i) hud.addBoxCount();
  EXPECT_EQ(hud.box->count, 3u);
  EXPECT_EQ(h::labelText(hud.box->number), "3");
  // Sets the count in spite of its name: 3 becomes 7, not 10.
  hud.boxCountAdd(7);
  EXPECT_EQ(h::labelText(hud.box->number), "7");
  // Only the player's own energy fills the bar, clamped.
  const std::uint32_t own = f::fightAnimationMgr().camp;
  // The value counts in tenths of a displayed point and the fraction is cut: 155 shows as 15. The
  // cap of 1000 is therefore a full 100/100.
  hud.setTotemValue(own, 155);
  EXPECT_EQ(h::labelText(hud.totemUI->number->number), "15/100");
  // Picks whichever side isn't the player's; were it accepted, the label would read 90/100.
  hud.setTotemValue(own == 1 ? 2 : 1, 900);
  EXPECT_EQ(h::labelText(hud.totemUI->number->number), "15/100");
  hud.setTotemValue(own, 5000);
  EXPECT_EQ(hud.totemUI->value, 1000);
  // The overlays are made once.
  EXPECT_EQ(hud.getRedView(), hud.getRedView());
  EXPECT_EQ(hud.getTotemBlackView()->getOpacity(), 180);
  EXPECT_EQ(hud.getSceneBlackView()->getOpacity(), 127);
  EXPECT_EQ(hud.getSceneWhiteView()->getOpacity(), 153);
  EXPECT_NE(hud.getSceneBlackView(), hud.getTotemBlackView());
  // Shared ownership keeps the FightUI alive past the release, so its emptied fields can still be
  // read.
  auto keep = s.hud;
  s.mgr->releaseAll();
  EXPECT_FALSE(f::currentHud());
  EXPECT_FALSE(s.mgr->box);
  EXPECT_FALSE(keep->totemUI);
  EXPECT_FALSE(keep->pauseUI);
  EXPECT_FALSE(keep->node()->getParent());
  EXPECT_EQ(s.mgr->getLayerTop()->getChildrenCount(), 0u);
  // The streamed part is evaluated only when the check fails, and then the list has an entry, so
  // front() is never called on an empty one.
  EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

// Each block has a session of its own that ends before the next begins, because the managers are
// reached through global accessors.
TEST(FightHud, PiecesByFightKind) {
  {
    HudSession s;
    s.player(9, 0);
    s.enter(tc::kFightTypeCommon);
    EXPECT_FALSE(s.hud->btnAuto);  // level 9: no switch
  }
  {
    HudSession s;
    s.player(9, 0);
    s.enter(tc::kFightTypeTrialStrength);
    ASSERT_TRUE(s.hud->round);
    EXPECT_TRUE(s.hud->btnAuto);  // a trial offers it at any level
    EXPECT_FALSE(s.hud->pauseUI);
    ASSERT_TRUE(s.hud->box);
    // A trial still builds the box but hides it, unlike the arena player fight below, which has
    // none.
    EXPECT_FALSE(s.hud->box->node()->isVisible());
    // Half of 1136 is 568 and 640 is the top edge, so the counter hangs from the top centre.
    EXPECT_EQ(s.hud->round->node()->getPosition(), (engine::Vec2{568, 640}));
    EXPECT_EQ(s.hud->round->image->getPosition().y, -28);
    EXPECT_EQ(h::FightRound::titleImage(2), "image/ui/TrialUI/TrialMainUI/TrialMain_2.png");
    // The HUD ticks before the fight steps: it shows the round as the tick began.
    s.tick();
    // An update of zero time redraws the label from the current round without moving the fight on.
    s.hud->update(0);
    EXPECT_EQ(h::labelText(s.hud->round->number), h::roundText(s.mgr->theFight->getRound()));
    // The cap of 2000 ticks, about 33 seconds of fight, turns a stuck round into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 2000 && s.mgr->theFight->getRound() < 2; ++i) s.tick();
    s.hud->update(0);
    EXPECT_EQ(h::labelText(s.hud->round->number), "02");
  }
  {
    HudSession s;
    s.enter(tc::kFightTypeSingleArenaPlayer);
    EXPECT_FALSE(s.hud->btnAuto);
    EXPECT_FALSE(s.hud->box);  // no drop box in arena player fights
    ASSERT_TRUE(s.hud->autoMarker);
    EXPECT_EQ(s.hud->autoMarker->node()->getPosition().y, 460);
    for (const auto& b : s.hud->totemUI->list) {
      ASSERT_TRUE(b->autoMarker);
      EXPECT_TRUE(b->autoMarker->isVisible());
    }
    // Dots appear one per 800 ms of the totem clock.
    s.hud->autoMarker->start.reset();
    s.hud->autoMarker->idle(0);
    // 1700 ms holds two full steps of 800, so the dots at index 0 and 1 are due; the third would
    // need 2400.
    s.hud->autoMarker->idle(1700);
    EXPECT_TRUE(s.hud->autoMarker->images[1]->isVisible());
    EXPECT_FALSE(s.hud->autoMarker->images[2]->isVisible());
  }
  {
    HudSession s;
    // Has to be set before the fight opens. With no pause control to stand beside, the box moves
    // to the left edge.
    s.mgr->pauseLock = true;
    s.enter(tc::kFightTypeCommon);
    EXPECT_FALSE(s.hud->pauseUI);
    ASSERT_TRUE(s.hud->box);
    EXPECT_EQ(s.hud->box->node()->getPosition().x, 0);
  }
}

TEST(FightHud, TotemButtonsLightOnlyWhenTheyMayCastAndATapCasts) {
  HudSession s;
  s.enter(tc::kFightTypeCommon);
  int enabledTicks = 0, casts = 0, refused = 0;
  bool earlyEnabled = false;
  // Plays the fight until it waits to be left; 60000 ticks, or 1000 seconds, is the limit for one
  // that never gets there.
  for (int i = 0; i < 60000 && s.mgr->fighting() && s.mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT; ++i) {
    s.tick();
    // The tick may have ended the fight and taken the totem pieces with it.
    if (!s.hud->totemUI) break;
    for (const auto& b : s.hud->totemUI->list) {
      if (!b->touchOn()) {
        EXPECT_FALSE(b->effectPower && b->effectPower->isVisible());
        continue;
      }
      ++enabledTicks;
      // A lit button needs a round of at least 1, an open lock and a totem with no cooldown left.
      // Breaches are gathered in one flag and reported once after the loop.
      if (s.mgr->round < 1 || s.mgr->totem_btn_right_lock || b->role->totemCool != 0) earlyEnabled = true;
      EXPECT_TRUE(b->active);
      // A cast is recognised by the animation list growing during the tap.
      const std::size_t before = s.totems->totemAnimationList.size();
      b->tap();
      if (s.totems->totemAnimationList.size() > before) {
        ++casts;
        // A second tap within 3 s of the totem clock is ignored.
        const double last = b->time;
        b->tap();
        EXPECT_EQ(b->time, last);
        ++refused;
      }
    }
  }
  EXPECT_FALSE(earlyEnabled);
  // Without lit buttons and casts the checks in the loop would pass while testing nothing.
  EXPECT_GT(enabledTicks, 0);
  EXPECT_GT(casts, 0);
  EXPECT_EQ(refused, casts);
  EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

TEST(FightHud, AutomaticFightingNeedsVipOneAndHoldsForTheNextFight) {
  HudSession s;
  // The setting outlives a fight, so the test begins with it unset.
  s.mgr->autoFight.reset();
  s.enter(tc::kFightTypeCommon);
  auto image = s.hud->btnAuto->need("image");
  tapNode(image);
  // VIP 0: only the message box, whose right button opens the recharge window.
  EXPECT_EQ(s.boxes->current(), h::kVipAutoText);
  // Unset and false both pass here. The check after the cancel button uses value_or(true) instead,
  // so there an explicit false is required.
  EXPECT_FALSE(s.mgr->autoFight.value_or(false));
  EXPECT_TRUE(s.onTop(s.hud->btnAuto->root()));
  s.boxes->answer(true);
  ASSERT_FALSE(s.commands.empty());
  EXPECT_EQ(s.commands.back(), "ui show VipPayUI");
  s.player(30, 1);
  tapNode(image);
  EXPECT_TRUE(s.mgr->autoFight.value_or(false));
  EXPECT_TRUE(s.onTop(s.hud->btnCancel->root()));
  EXPECT_FALSE(s.hud->btnAuto->root()->getParent());
  ASSERT_FALSE(s.mgr->theFight->getOrderList().empty());
  // The switch reaches the fight as an order whose guid is this constant in place of a unit's;
  // order_id 1 turns it on and 0 turns it off.
  EXPECT_EQ(s.mgr->theFight->getOrderList().back().guid, tc::kFightRoundAuto);
  EXPECT_EQ(s.mgr->theFight->getOrderList().back().order_id, 1u);
  // With automatic fighting on no button ever takes taps.
  for (int i = 0; i < 3000 && s.mgr->fighting(); ++i) {
    s.tick();
    for (const auto& b : s.hud->totemUI->list) EXPECT_FALSE(b->touchOn());
  }
  // Ends the fight but keeps autoFight. The next fight starts with a new order list, so the order
  // must be given again on entry.
  s.mgr->releaseAll();
  // The next fight starts with it on.
  s.enter(tc::kFightTypeCommon);
  EXPECT_TRUE(s.onTop(s.hud->btnCancel->root()));
  ASSERT_FALSE(s.mgr->theFight->getOrderList().empty());
  EXPECT_EQ(s.mgr->theFight->getOrderList().back().guid, tc::kFightRoundAuto);
  tapNode(s.hud->btnCancel->need("image"));
  EXPECT_FALSE(s.mgr->autoFight.value_or(true));
  EXPECT_EQ(s.mgr->theFight->getOrderList().back().order_id, 0u);
  EXPECT_TRUE(s.onTop(s.hud->btnAuto->root()));
}

TEST(FightHud, PauseContinueAndLeaveByFightKind) {
  {
    HudSession s;
    s.enter(tc::kFightTypeCommon);
    auto& p = *s.hud->pauseUI;
    EXPECT_FALSE(p.play->isVisible());
    tapNode(p.image);
    EXPECT_TRUE(s.mgr->pause);
    EXPECT_TRUE(p.play->isVisible() && p.quitBtn->isVisible());
    // The run time must stand still although tick() goes on calling idle() during the pause.
    const double run = s.mgr->runTime;
    s.tick(5);
    EXPECT_EQ(s.mgr->runTime, run);
    tapNode(p.play);
    EXPECT_FALSE(s.mgr->pause);
    EXPECT_FALSE(p.quitBtn->isVisible());
    tapNode(p.image);
    // Read before the tap, while the fight it belongs to is still there.
    const std::uint32_t id = s.mgr->fight_id.value_or(0);
    tapNode(p.quitBtn);
    EXPECT_FALSE(s.mgr->fighting());
    ASSERT_FALSE(s.commands.empty());
    EXPECT_EQ(s.commands.back(), "fight quit " + std::to_string(id));
    s.tick();
  }
  {
    HudSession s;
    s.enter(tc::kFightTypeCopy);
    // Filled in so that the clearing can be seen. Leaving this kind of fight drops the pending
    // reward and sends no "fight quit".
    s.copy->getBossReward = {{1, 2, 3}};
    tapNode(s.hud->pauseUI->image);
    tapNode(s.hud->pauseUI->quitBtn);
    EXPECT_FALSE(s.mgr->fighting());
    EXPECT_TRUE(s.copy->getBossReward.empty());
    for (const auto& c : s.commands) EXPECT_EQ(c.find("fight quit"), std::string::npos);
  }
  {
    HudSession s;
    s.enter(tc::kFightTypeSingleArenaMonster);
    tapNode(s.hud->pauseUI->image);
    tapNode(s.hud->pauseUI->quitBtn);
    // The arena fight jumps to its end instead of leaving.
    EXPECT_TRUE(s.mgr->fighting());
    EXPECT_TRUE(s.mgr->autoFightFlag);
    EXPECT_FALSE(s.mgr->pause);
  }
  {
    HudSession s;
    s.enter(tc::kFightTypeTomb);
    tapNode(s.hud->pauseUI->image);
    tapNode(s.hud->pauseUI->quitBtn);
    // No limit row: the limit counts as reached.
    EXPECT_EQ(s.boxes->current(), h::tombQuitText(0, std::nullopt));
    s.boxes->answer(false);
    // Refusing the box returns to the paused fight, not to a running one.
    EXPECT_TRUE(s.mgr->fighting());
    EXPECT_TRUE(s.mgr->pause);
    tapNode(s.hud->pauseUI->quitBtn);
    // The fight is gone before the answer: the box does nothing.
    s.mgr->releaseAll();
    // Emptied so that a command sent by the late answer can't be mistaken for an earlier one.
    s.commands.clear();
    s.boxes->answer(true);
    EXPECT_TRUE(s.commands.empty());
  }
}

TEST(FightHud, BossBarFollowsHitsLayerByLayer) {
  HudSession s;
  s.enter(tc::kFightTypeCommon);
  EXPECT_FALSE(s.hud->bossHp);
  // Guid 21 made a three-layer boss.
  auto row = server::findMonster(100);
  ASSERT_TRUE(row);
  row->type = 2;
  row->hp_layer = 3;
  // No boss was found on entry, so one is put in place by hand before showBossHp() reads it.
  f::fightAnimationMgr().boss = {row, f::fightRoleMgr().getRole(21)};
  s.hud->showBossHp();
  ASSERT_TRUE(s.hud->bossHp);
  auto& b = *s.hud->bossHp;
  const double full = b.maxHp;
  ASSERT_GT(full, 0);
  EXPECT_EQ(b.layers, 3);
  EXPECT_TRUE(b.layer->isVisible());
  EXPECT_EQ(h::labelText(b.layerNumber), "/3");
  // Index 3 is the fourth bar, above what a three-layer boss uses, so it stays empty.
  EXPECT_EQ(h::percentOf(b.front[3]), 0);
  // A third of the hp lost: once the trailing bar has caught up the label reads 2.
  s.hud->setbossHp(-full / 3 - 1);
  // With 3000 hp a layer is 1000, and a hit of 1001 leaves 1999: just inside the second layer. The
  // repeated updates let the front bar glide to its target, while the label waits for the trailing
  // one.
  for (int i = 0; i < 80; ++i) s.hud->boss_hp_update(0);
  EXPECT_EQ(h::labelText(b.layerNumber), "/3");
  EXPECT_LT(h::percentOf(b.front[2]), 1);
  s.hud->setSecondBossHp(-full / 3 - 1);
  for (int i = 0; i < 80; ++i) s.hud->boss_hp_update(0);
  EXPECT_EQ(h::labelText(b.layerNumber), "/2");
  // Targets stay within 0 and the full hp.
  s.hud->setbossHp(-10 * full);
  // setbossHp() takes a change, not a new value, so ten times the full hp is subtracted here and
  // twenty times added next.
  EXPECT_EQ(b.hp, 0);
  s.hud->setbossHp(20 * full);
  EXPECT_EQ(b.hp, full);
  // A form change with more than four layers' worth keeps the layer size: layer 4 full.
  s.hud->reset_boss_hp(full * 2);
  // Twice the full hp over layers of a third each makes six layers, but the bars end at four. With
  // 3000 hp that is 6000 / 1000 = 6, shown as "/4" with the fourth bar full.
  for (int i = 0; i < 80; ++i) s.hud->boss_hp_update(0);
  EXPECT_EQ(h::labelText(b.layerNumber), "/4");
  EXPECT_EQ(h::percentOf(b.front[3]), 100);
  EXPECT_EQ(h::percentOf(b.second[3]), 100);
  s.hud->setBossHpFace("paint");
  EXPECT_EQ(b.face->getGLProgramState(), f::fightFileMgr().getfiltersRed());
}

TEST(FightHud, AMissingOrBadHpLayerIsOneLayerWithoutALabel) {
  HudSession s;
  s.enter(tc::kFightTypeCommon);
  auto row = server::findMonster(100);
  ASSERT_TRUE(row);
  row->type = 2;
  // Zero layers counts as one, so the whole hp lies on front[0] and the layer label is hidden. The
  // value isn't reported as an error either.
  row->hp_layer = 0;
  f::fightAnimationMgr().boss = {row, f::fightRoleMgr().getRole(21)};
  s.hud->showBossHp();
  ASSERT_TRUE(s.hud->bossHp);
  EXPECT_EQ(s.hud->bossHp->layers, 1);
  EXPECT_FALSE(s.hud->bossHp->layer->isVisible());
  for (int i = 0; i < 10; ++i) s.hud->boss_hp_update(0);
  EXPECT_EQ(h::percentOf(s.hud->bossHp->front[0]), 100);
  EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

}  // namespace
}  // namespace fight_test
