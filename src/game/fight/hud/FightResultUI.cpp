/*
 * Shows the outcome of a fight and hands control back through a callback once the window is gone.
 * The port queues the window with the pop-up manager, and showResult() then builds a victory,
 * defeat or trial panel from the winning camp and the fight type. A panel advances by timers and
 * banner frames until it marks the window closable, which as a rule also starts the automatic
 * close through an event. A tap then plays the rest of the banner and hides the window. Banners,
 * stars and the closable flag are static, shared by panels and window, so they must be reset
 * between two results.
 */
#include "game/fight/hud/FightResultUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/UIMgr.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/hud/HudRules.h"
#include "game/fight/ports/FightHud.h"
#include "game/player/GameData.h"
#include "game/player/TeamMgr.h"
#include "game/player/view/BagItem.h"
#include "game/session/DoubleBadges.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Label.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight::hud {

namespace tc = trans::consts;

namespace {

constexpr const char* kEffectFolder = "image/armature/fight/effect/";
constexpr const char* kUiFolder = "image/ui/FightUI/";

core::TimerMgr* timers() { return core::Services::current().find<core::TimerMgr>(); }

std::shared_ptr<display::ArmatureSprite> banner(const std::string& name, const engine::NodePtr& parent, double x,
                                                double y, int z, const std::string& owner = FightResultUI::kName) {
  return display::ArmatureSprite::addArmatureEx(kEffectFolder, name, owner, parent, x, y, {}, z);
}

// The back-out curve overshoots the target scale of 1 a little and settles, which gives the pop.
// Callers set a smaller scale first, 0.65 here.
engine::ActionPtr popIn() {
  return engine::ActionEase::create(engine::EaseCurve::kBackOut, engine::ScaleTo::create(0.12, 1));
}

void stopMusic() {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->stopMusic();
}

// Without game data the level counts as 0, which sends the defeat panel down its low-level branch.
std::uint32_t teamLevel() {
  if (!core::Services::current().find<GameData>()) return 0;
  return gameData().getSimpleDataByKey("team_level").value_or(0);
}

game::CopyData* copyData() { return core::Services::current().find<game::CopyData>(); }

// Set by the copy fight's entry, cleared when the campaign window closes.
bool fightCopy() {
  auto* copy = copyData();
  return copy && copy->fightCopy;
}

bool monsterBoss() {
  auto* copy = copyData();
  return copy && copy->isMonsterBoss;
}

// A campaign fight's item reward is marked while items drop double, a money or holy-water
// reward while those are multiplied.
void markDoubleReward(const engine::NodePtr& cell, const trans::S3UInt32& reward) {
  // The activity port is asked at call time, so the marks follow the activities running when the
  // reward cell is built.
  const double_badges::Running runs = [](const std::string& name) {
    return game::copy_ports::copyActivityPort().checkIsInActivity(name);
  };
  const bool item = reward.cate == tc::kCoinItem;
  const bool money = reward.cate == tc::kCoinMoney || reward.cate == tc::kCoinWater;
  double_badges::updateTargetFlaByUrl(cell, std::string("fla_double_reward"), item && runs("copy_item_double"),
                                      {56, 56}, false, runs);
  double_badges::updateTargetFlaByUrl(cell, std::string("fla_add_reward"), money && runs("copy_money_factor"),
                                      {56, 56}, false, runs);
}

std::uint32_t deadHeroes() {
  // Once the fight object has gone, the count kept by the controller stands in for it.
  auto* fight = fightDataMgr().theFight;
  return fight ? fight->getLeftDeadSoldierCount() : fightDataMgr().leftDeadSoldierCount;
}

}  // namespace

// What a panel runs on timers and per-frame checks; all of it stops with the panel.
struct ResultPanel {
  // Timer callbacks capture the raw panel pointer, so the timers have to be killed before the
  // panel goes away.
  virtual ~ResultPanel() { stop(); }
  void every(std::function<void()> fn) {
    if (auto* t = timers()) ids.push_back(t->startTimer([fn = std::move(fn)](double) { fn(); }, 0.001));
  }
  // The id stays in the list after the delay has run; the list is emptied in stop() alone.
  void after(double delay, std::function<void()> fn) {
    if (auto* t = timers()) ids.push_back(t->callLater(std::move(fn), delay));
  }
  void stop() {
    if (auto* t = timers()) {
      for (auto id : ids) t->killTimer(id);
    }
    ids.clear();
  }
  // Ready to close: the window may close and closes by itself 2 s later.
  static void closable(bool autoClose = true) {
    FightResultUI::isClose = true;
    if (autoClose) core::eventMgr().dispatch(FightResultUI::kCanClose);
  }
  // Calls `at` once the banner reaches `frame`, or when it ends (or is missing) short of it.
  void watchBanner(const std::shared_ptr<display::ArmatureSprite>& b, int frame, std::function<void()> at) {
    // Two sources can report the same moment, the end of playback and the frame check below. The
    // shared flag lets the first one through and turns the other into a no-op; it is set before
    // the call, so a nested report is ignored as well.
    auto done = std::make_shared<bool>(false);
    auto fire = [done, at] {
      if (*done) return;
      *done = true;
      at();
    };
    if (!b) {
      // Deferred even with a delay of 0, so the panel's build() can finish before the next stage
      // starts.
      after(0, fire);
      return;
    }
    b->onPlayComplete([fire](display::ArmatureSprite&) { fire(); });
    std::weak_ptr<display::ArmatureSprite> weak = b;
    every([weak, frame, fire, done] {
      if (*done) return;
      auto a = weak.lock();
      // A banner that has been freed counts as having reached the frame; otherwise the panel would
      // wait for good. The weak pointer keeps this check from holding the banner alive.
      if (!a || a->getCurrentFrameIndex() >= frame) fire();
    });
  }

  engine::NodePtr node;
  std::vector<core::TimerId> ids;
};

namespace {

// ---- the victory panel ------------------------------------------------------------------

struct WinPanel : ResultPanel {
  FightLayout layout{"FightResult/FightWin.ExportJson"};
  FightLayout coin;
  // The strip holds just the cells' nodes; these pointers keep the BagItem objects themselves for
  // as long as the panel lives.
  std::vector<std::shared_ptr<BagItem>> cells;
  engine::NodePtr strip, bg, bar, preLev, afterLev, imgL, noCoin;
  std::shared_ptr<engine::ProgressTimer> fill;
  std::shared_ptr<display::ArmatureSprite> light;
  std::vector<trans::S3UInt32> rewards;
  bool boss = false, copy = false;
  std::uint32_t dead = 0;

  // Also used by the trial panel. Refills the static star list, so the old entries are dropped
  // first. Stars that are not earned are still created, only greyed. The offset o raises the row:
  // with 48 the outer stars stand at 381 and the middle one at 401, next to the bursts at 383 and
  // 403.
  static void addStars(const engine::NodePtr& parent, double o, std::uint32_t dead, bool hidden) {
    FightResultUI::star_list.clear();
    const char* frames[3] = {"fight_win_star_small.png", "fight_win_star_big.png", "fight_win_star_small.png"};
    const engine::Vec2 at[3] = {{205, 333 + o}, {314, 353 + o}, {421, 333 + o}};
    const auto lit = litStars(dead);
    for (int i = 0; i < 3; ++i) {
      auto star = engine::Sprite::createWithSpriteFrameName(frames[i]);
      star->setPosition(at[i]);
      star->setScale(0.65);
      star->setVisible(!hidden);
      if (!lit[i]) {
        if (auto* programs = core::Services::current().find<display::ProgramMgr>()) programs->setGray(star.get());
      }
      parent->addChild(star, 3);
      FightResultUI::star_list.push_back(star);
    }
  }

  static void bursts(ResultPanel& p, const engine::NodePtr& parent, std::uint32_t dead) {
    const engine::Vec2 at[3] = {{205, 383}, {314, 403}, {421, 383}};
    // Must not exceed 3, the size of the position table. Three bursts start at 0, 0.15 and 0.3 s;
    // they go through the panel's own timers, so closing the panel cancels those still waiting.
    const int n = starBursts(dead);
    for (int i = 0; i < n; ++i) {
      p.after(0.15 * i, [parent, where = at[i]] {
        playSound("sound/ui/star.mp3");
        auto burst = display::ArmatureSprite::addArmatureOnce("image/armature/scene/copy/", "jqys-5",
                                                              FightResultUI::kName, parent, where.x, where.y);
        if (burst) burst->onPlayComplete([](display::ArmatureSprite& a) { a.removeNextFrame(); });
      });
    }
  }

  // The victory sequence is banner, stars, then rewards. Stars exist for a boss fight alone and
  // rewards for a copy fight alone, and a stage that does not apply is passed over. The reward
  // panel is built hidden at the start, so that showRewards() later has just to reveal and animate
  // it.
  void build(const std::vector<trans::S3UInt32>& coins) {
    node = layout.root();
    copy = fightCopy();
    boss = monsterBoss();
    dead = deadHeroes();
    const double o = copy ? 48 : 0;
    if (boss) addStars(node, o, dead, true);
    FightResultUI::eff = banner("shengli-tx-01", node, 13, -68 + o, 2);
    FightResultUI::eff_bg = banner("shengli-tx-02", node, 100, -63 + o, 1);
    if (copy) buildRewards(coins);
    watchBanner(FightResultUI::eff, 91, [this] {
      // The banner is halted here, not finished: tap() plays its remaining frames as the closing
      // animation.
      if (FightResultUI::eff) FightResultUI::eff->stop();
      popStars(0);
    });
  }

  // Pops the stars one after another, 0.1 s apart: three stars appear at 0, 0.1 and 0.2 s, and the
  // next stage starts at 0.2 s with the third. An empty list goes straight on to afterStars().
  void popStars(std::size_t i) {
    if (i == 0 && boss) bursts(*this, node, dead);
    if (i >= FightResultUI::star_list.size()) {
      afterStars();
      return;
    }
    auto star = FightResultUI::star_list[i];
    star->setVisible(true);
    star->runAction(popIn());
    // The next step runs together with the last star.
    if (i + 1 >= FightResultUI::star_list.size()) afterStars();
    else after(0.1, [this, i] { popStars(i + 1); });
  }

  void afterStars() {
    if (copy) showRewards();
    else closable();
  }

  void buildRewards(const std::vector<trans::S3UInt32>& coins) {
    coin = FightLayout("FightResult/FightWinCoin.ExportJson");
    auto panel = coin.root();
    bg = coin.need("bg");
    bar = coin.need("progress_bar");
    preLev = coin.need("pre_lev");
    afterLev = coin.need("after_lev");
    imgL = coin.need("imgL");
    panel->setAnchorPoint({0.5, 0.5});
    panel->setPosition(313, -70);
    panel->setVisible(false);
    node->addChild(panel, 10);
    rewards = game::CopyData::getCopyResultInfo(coins).first;
    strip = engine::Node::create();
    strip->setVisible(false);
    panel->addChild(strip);
    double lastX = 0;
    engine::Size cell;
    // Double-reward marks depend on the fight type, while the panel itself depends on the copy
    // flag, so a copy fight of another type shows its rewards unmarked.
    const bool campaign = fightDataMgr().fight_type == tc::kFightTypeCopy;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
      auto c = BagItem::create();
      c->setReward(rewards[i]);
      if (campaign) markDoubleReward(c->node, rewards[i]);
      c->showTips(true);
      if (c->item_num_line) c->item_num_line->setVisible(false);
      if (c->btn_item_delect) c->btn_item_delect->setVisible(false);
      lastX = static_cast<double>(i) * 140;
      c->node->setPosition(lastX, 0);
      cell = c->node->getContentSize();
      strip->addChild(c->node);
      cells.push_back(c);
    }
    const engine::Vec2 b = bg ? bg->getPosition() : engine::Vec2{};
    if (!rewards.empty()) {
      // Centres the row on the background. Three cells 140 apart and 100 wide span 280 + 100 =
      // 380, so the strip starts 190 left of the centre. It relies on cell and lastX still holding
      // the values of the last cell, hence the separate branch for an empty list.
      strip->setPosition(b.x - (lastX + cell.width) / 2, b.y - cell.height / 2 - 15);
    } else {
      noCoin = engine::Sprite::create(std::string(kUiFolder) + "FightResult/no_coin.png");
      noCoin->setPosition(b.x, b.y - 10);
      panel->addChild(noCoin);
    }
    // The layout's own bar is kept at 0 and a progress timer is laid over it, because the timer's
    // percentage can be animated with an action. Midpoint 0 with change rate 1 on x makes it grow
    // from left to right.
    setPercent(bar, 0);
    fill = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("fightwin_gropress.png"));
    fill->setType(engine::ProgressTimer::Type::kBar);
    fill->setMidpoint({0, 0.5});
    fill->setBarChangeRate({1, 0});
    fill->setPercentage(0);
    if (bar) {
      fill->setPosition(bar->getPosition());
      panel->addChild(fill, 1);
    }
    light = display::ArmatureSprite::addArmatureEx("image/armature/ui/MainUI/zjmjyt-tx/", "zjmjyt-tx-02", "FightWinUI",
                                                   panel, (bar ? bar->getPosition().x : 0) - 68,
                                                   bar ? bar->getPosition().y : 0, {}, 2);
    if (light) light->setVisible(false);
  }

  void showRewards() {
    auto panel = coin.root();
    if (bg) {
      bg->setOpacity(0);
      bg->runAction(engine::FadeIn::create(0.3));
    }
    after(0.3, [this, panel] {
      panel->setVisible(true);
      LevelUpSteps steps;
      // Without a team manager the steps stay empty, and runStep() goes directly to revealing the
      // rewards.
      if (auto* team = core::Services::current().find<TeamMgr>()) steps = team->getLevelUpInfo(true);
      if (light) light->setVisible(true);
      every([this] {
        if (!light || !bar || !fill) return;
        const double w = bar->getContentSize().width;
        // Keeps the light on the moving edge of the fill. With the bar centred at 300, 200 wide
        // and 25 % full, the edge is 300 - 100 + 50 = 250. It is worked out anew on each run
        // because the fill is moved by an action.
        light->setPosition(bar->getPosition().x - w / 2 + w * fill->getPercentage() / 100, bar->getPosition().y);
      });
      runStep(std::move(steps), 0);
    });
  }

  // Plays one level of experience gain and schedules the next, so the bar fills once for each
  // level passed. The fill takes 0.5 s and the next step comes after 0.8 s, which leaves a short
  // rest between levels. After the last step the rewards fade in, the level-up event goes out, and
  // the window becomes closable 0.3 s later.
  void runStep(LevelUpSteps steps, std::size_t i) {
    if (i >= steps.size()) {
      if (strip) {
        strip->setVisible(true);
        strip->setOpacity(0);
        strip->runAction(engine::FadeIn::create(0.3));
      }
      core::eventMgr().dispatch(FightResultUI::kShowLevelUp);
      after(0.3, [] { closable(); });
      return;
    }
    const LevelUpStep& s = steps[i];
    // With oldXp 30, xp 150 and max_xp 120 the bar runs from 25 to 100, the 125 being capped. A
    // max_xp of 0 avoids the division and shows a full run from 0 to 100.
    const double from = s.max_xp > 0 ? 100.0 * static_cast<double>(s.oldXp) / static_cast<double>(s.max_xp) : 0;
    const double to =
        s.max_xp > 0 ? std::min(100.0, 100.0 * static_cast<double>(s.xp) / static_cast<double>(s.max_xp)) : 100;
    if (fill) fill->runAction(engine::ProgressFromTo::create(0.5, std::clamp(from, 0.0, 100.0), std::clamp(to, 0.0, 100.0)));
    setLabel(preLev, std::to_string(s.level));
    setLabel(afterLev, std::to_string(s.next_level));
    // Comes after the label is set, since its width changes with the digits, as from 9 to 10; the
    // picture is then placed against the label's left edge.
    if (imgL && preLev) {
      imgL->setPosition(preLev->getPosition().x - preLev->getContentSize().width / 2 - imgL->getContentSize().width / 2,
                        imgL->getPosition().y);
    }
    // s refers into steps, so the move must stay behind its last use. The lambda is mutable so
    // that it can pass the list on without copying it.
    after(0.8, [this, steps = std::move(steps), i]() mutable { runStep(std::move(steps), i + 1); });
  }
};

// ---- the defeat panel -------------------------------------------------------------------

struct FailPanel : ResultPanel {
  static constexpr const char* kTotemText = "升级图腾，可以为队员提供更强的属性加成";
  static constexpr const char* kEquipText = "好的装备可以提供更高的属性，使你更加强壮";
  FightLayout layout{"FightResult/FightFail.ExportJson"};
  engine::NodePtr cards[4];
  engine::NodePtr lowLevelPicture;

  void build() {
    node = layout.root();
    FightResultUI::eff = banner("shibai-tx-01", node, 293, 331, 2);
    if (auto tips = layout.need("fail_tips")) tips->setLocalZOrder(3);
    // The two tables run in parallel: control names in the layout and the picture each one shows.
    // They differ in the last entry, so the index links them, not the name. A control that is
    // lacking leaves a null card, which showCard() steps over.
    const char* names[4] = {"fail_hero", "fail_totem_upgrade", "fail_equipment", "fail_totem_glypy"};
    const char* images[4] = {"fail_hero", "fail_totem_upgrade", "fail_equipment", "fail_hero_obtain"};
    for (int i = 0; i < 4; ++i) {
      cards[i] = layout.need(names[i]);
      if (!cards[i]) continue;
      loadImage(cards[i], std::string(kUiFolder) + "FightResult/" + images[i] + ".png");
      cards[i]->setScale(0.65);
      cards[i]->setVisible(false);
    }
    auto bgAdded = std::make_shared<bool>(false);
    std::weak_ptr<display::ArmatureSprite> weak = FightResultUI::eff;
    every([this, weak, bgAdded] {
      auto e = weak.lock();
      // Adds the background banner once, from frame 31 on. The check keeps running until the panel
      // stops, hence the flag.
      if (*bgAdded || !e || e->getCurrentFrameIndex() <= 30) return;
      *bgAdded = true;
      FightResultUI::eff_bg = banner("shibai-tx-02", node, 326, 348, 1);
    });
    watchBanner(FightResultUI::eff, 70, [this] {
      if (FightResultUI::eff) FightResultUI::eff->stop();
      advice();
    });
  }

  static void loadImage(const engine::NodePtr& widget, const std::string& file);

  void advice() {
    // Up to level 20 a single picture replaces the four cards, which then stay hidden.
    if (teamLevel() <= 20) {
      lowLevelPicture = engine::Sprite::create(std::string(kUiFolder) + "FightResult/fail_hero.png");
      lowLevelPicture->setPosition(node->getContentSize().width / 2, 181);
      lowLevelPicture->setScale(0.65);
      lowLevelPicture->runAction(popIn());
      node->addChild(lowLevelPicture, 4);
      // The player taps to leave: no automatic close.
      closable(false);
      return;
    }
    showCard(0);
  }

  // Cards appear 0.1 s apart, the last at 0.3 s. A missing card still schedules the next one, so
  // the chain reaches index 3 and the window can close. Just cards 1 and 2 carry a text.
  void showCard(int i) {
    if (i >= 4) return;
    if (auto c = cards[i]) {
      c->setVisible(true);
      const char* text = i == 1 ? kTotemText : i == 2 ? kEquipText : nullptr;
      if (text) {
        auto label = engine::Label::createWithSystemFont(text, "", 18, {175, 74});
        label->setTextColor({255, 221, 179, 255});
        label->enableOutline({68, 34, 10, 255}, 1);
        label->setPosition(c->getContentSize().width / 2 + 5, 51);
        c->addChild(label);
      }
      c->runAction(popIn());
    }
    if (i == 3) closable();
    else after(0.1, [this, i] { showCard(i + 1); });
  }
};

// ---- the trial panel --------------------------------------------------------------------

struct TrialPanel : ResultPanel {
  FightLayout layout{"FightUIResult/trial_win.ExportJson"};
  FightLayout win{"FightResult/FightWin.ExportJson"};
  // Points at the window's own list, which turn() uses up. The list must outlive the panel's taps,
  // which is why showResult() moves it into a member before building.
  std::vector<trans::S3UInt32>* coins = nullptr;
  struct Card {
    FightLayout face, back;
  };
  std::vector<std::shared_ptr<Card>> cards;

  void build(std::vector<trans::S3UInt32>& list) {
    coins = &list;
    node = layout.root();
    // These controls would otherwise take touches themselves.
    for (const char* name : {"Image_2", "Image_11", "Image_12", "Label_54"}) {
      if (auto* w = dynamic_cast<engine::ui::Widget*>(layout.need(name).get())) w->setTouchEnabled(false);
    }
    win.root()->setPosition(180, 50);
    node->addChild(win.root());
    const std::uint32_t dead = deadHeroes();
    // The victory layout serves here as a holder for the stars, which are visible at once instead
    // of waiting for a banner.
    WinPanel::addStars(win.root(), 48, dead, false);
    WinPanel::bursts(*this, win.root(), dead);
    for (int i = 0; i < 5; ++i) {
      auto c = std::make_shared<Card>(Card{FightLayout("FightUIResult/trial_card.ExportJson"),
                                           FightLayout("FightUIResult/trial_card.ExportJson")});
      const engine::Vec2 at{i * 200.0, 50};
      c->face.root()->setPosition(at);
      c->back.root()->setPosition(at);
      if (auto card = c->face.need("card")) {
        if (auto* img = dynamic_cast<engine::ui::ImageView*>(card.get())) img->loadTexture("fight_result_trialimg.png", engine::ui::TextureResType::kPlist);
      }
      for (const char* part : {"card.txt", "card.box", "card.image"}) {
        if (auto n = c->face.need(part)) n->setVisible(true);
      }
      c->face.root()->setVisible(false);
      node->addChild(c->face.root());
      node->addChild(c->back.root());
      // The handler is attached to a node the card owns; a strong pointer in it would make a cycle
      // and keep the card alive.
      std::weak_ptr<Card> weak = c;
      display::UIMgr::addTouchEnded(c->back.root(), [this, weak](const display::TouchArgs&) {
        if (auto card = weak.lock()) turn(*card);
      });
      if (auto* w = dynamic_cast<engine::ui::Widget*>(c->back.root().get())) w->setTouchEnabled(true);
      cards.push_back(c);
    }
  }

  // Rewards are dealt in the order of turning, not by the place of a card: the first card tapped
  // gets the first reward. With three rewards, tapping a fourth card turns nothing and starts the
  // automatic close instead.
  void turn(Card& c) {
    if (!c.back.root()->isVisible()) return;
    if (coins->empty()) {
      core::eventMgr().dispatch(FightResultUI::kCanClose);
      return;
    }
    // Copied before the erase, which would leave a reference to the front element invalid.
    const trans::S3UInt32 reward = coins->front();
    coins->erase(coins->begin());
    if (auto image = c.face.need("card.image")) {
      const std::string url = CopyRewardData::getRewardIconUrl(reward);
      if (auto* img = dynamic_cast<engine::ui::ImageView*>(image.get())) {
        // Categories 4 and 13 load the icon as an image file of its own, the others as a frame of
        // a sprite sheet.
        img->loadTexture(url, reward.cate != 4 && reward.cate != 13 ? engine::ui::TextureResType::kPlist
                                                                       : engine::ui::TextureResType::kLocal);
      }
    }
    setLabel(c.face.need("card.txt"), CopyRewardData::getRewardIconName(reward));
    setLabel(c.face.need("card.text"), std::to_string(reward.val));
    auto back = c.back.root();
    auto face = c.face.root();
    // The back stays visible during the flip, so the visibility test above does not stop a second
    // tap yet; without this line that tap could take another reward for the same card.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(back.get())) w->setTouchEnabled(false);
    // The flip: the back turns away, then the face turns in.
    back->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.05, 0, 1), engine::CallFunc::create([back, face] {
          back->setVisible(false);
          face->setVisible(true);
          face->setScaleX(0);
          face->runAction(engine::ScaleTo::create(0.05, 1, 1));
        })));
  }
};

void FailPanel::loadImage(const engine::NodePtr& widget, const std::string& file) {
  if (auto* img = dynamic_cast<engine::ui::ImageView*>(widget.get())) img->loadTexture(file);
}

}  // namespace

// ---- the window -------------------------------------------------------------------------

void FightResultUI::ctor() {
  const engine::Size screen = visibleSize();
  // The window is its full-screen layer: the manager's centring then leaves it at the
  // screen's corner and the panel, centred in the layer, stands in the screen's middle.
  setContentSize(screen);
  auto layer = engine::ui::Layout::create();
  layer->setContentSize(screen);
  // The layer covers the screen, so a tap beside the panel also reaches tap().
  layer->setTouchEnabled(true);
  addChild(layer);
  layout = layer;
  display::UIMgr::addTouchEnded(layer, [this](const display::TouchArgs&) { tap(); });
}

// Builds the panel once per window; a call with a panel already in place changes nothing. Without
// an animation manager the camp cannot be compared and the result counts as lost. A trial fight
// gets its own panel when won and the ordinary defeat panel when lost.
void FightResultUI::showResult(std::uint32_t winCamp, std::vector<trans::S3UInt32> coins, std::function<void()> cb) {
  if (ui) return;
  callback = std::move(cb);
  auto* translator = core::Services::current().find<FightAnimationMgr>();
  const bool won = translator && winCamp == translator->camp;
  const std::uint32_t type = fightDataMgr().fight_type;
  if (won && isTrialFight(type)) {
    camp = "trial";
    auto p = std::make_shared<TrialPanel>();
    coins_list = std::move(coins);
    p->build(coins_list);
    panel = p;
    // The trial panel has no banner to wait for, so it can be closed from the start.
    isClose = true;
  } else if (won) {
    camp = "win";
    auto p = std::make_shared<WinPanel>();
    p->build(coins);
    panel = p;
    stopMusic();
    playSound("sound/ui/win.mp3");
  } else {
    camp = "fail";
    auto p = std::make_shared<FailPanel>();
    p->build();
    panel = p;
    stopMusic();
    playSound("sound/ui/fail.mp3");
  }
  ui = panel->node;
  const engine::Size screen = visibleSize();
  const engine::Size s = ui->getContentSize();
  // Victories outside boss fights sit higher: on a screen 640 high, a panel 400 high stands at 120
  // + 60 = 180, the others at 140.
  const double lift = (won && !monsterBoss()) ? 60 : 20;
  ui->setPosition((screen.width - s.width) / 2, (screen.height - s.height) / 2 + lift);
  addChild(ui, 1);
}

void FightResultUI::onShow() {
  // The flag is static and may still be set from the previous result, which would let a tap close
  // this one too early. The listener is kept in a member because removing it needs the same
  // handle.
  isClose = false;
  if (camp == "trial") isClose = true;
  listener_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { startAutoClose(); });
  core::eventMgr().addListener(kCanClose, listener_);
}

void FightResultUI::startAutoClose() {
  auto* t = timers();
  // A second event during the countdown is ignored, so repeated taps on leftover trial cards do
  // not push the close back.
  if (!t || tid != 0) return;
  tid = t->startTimer(
      [this](double) {
        // The timer repeats, so it ends itself on its first run. Closing goes through tap() and
        // thus takes the same steps as a player's tap.
        if (auto* tm = timers()) tid = tm->killTimer(tid);
        if (isShow()) tap();
      },
      kAutoClose);
}

// Handles the player's tap and the automatic close alike. A trial closes at once; the other panels
// ignore taps until isClose is set, and closing_ then keeps a second tap from restarting the fade
// and the banner.
void FightResultUI::tap() {
  uiTrail("[" + std::string(kName) + "] click [" + camp + "]");
  if (auto* t = timers(); t && tid) tid = t->killTimer(tid);
  if (closing_) return;
  if (camp == "trial") {
    closeNow();
    return;
  }
  if (!isClose) return;
  closing_ = true;
  if (eff_bg) eff_bg->runAction(engine::FadeOut::create(0.13));
  if (camp == "win") {
    for (const auto& s : star_list) s->runAction(engine::FadeOut::create(0.13));
  }
  // A banner that is gone or already at its end has nothing left to play.
  if (!eff || eff->getCurrentFrameIndex() + 1 >= eff->getCurrentFrames()) {
    if (auto* t = timers()) t->callLater([] { closeNow(); }, 0);
    else closeNow();
    return;
  }
  // Resumes from the frame where the panel halted the banner. Hiding is deferred again, as the
  // banner is still inside its own callback at this point.
  eff->onPlayComplete([this](display::ArmatureSprite& a) {
    a.stop();
    if (auto* t = timers()) t->callLater([] { closeNow(); }, 0);
  });
  eff->play();
}

// Static, and touches just static members and the window's name, so a deferred call does not
// depend on the window object still existing.
void FightResultUI::closeNow() {
  eff.reset();
  eff_bg.reset();
  core::command().run("ui hide", {core::Value(std::string(kName))});
}

void FightResultUI::runCallback() {
  // The callback is moved out and cleared before it runs, so onClose() followed by dispose() calls
  // it once, and so does a callback that leads back here.
  auto cb = std::move(callback);
  callback = nullptr;
  if (cb) cb();
}

void FightResultUI::onClose() {
  if (listener_) core::eventMgr().removeListener(kCanClose, listener_);
  listener_.reset();
  if (auto* t = timers(); t && tid) tid = t->killTimer(tid);
  runCallback();
}

// Repeats the cleanup of onClose() for a window disposed without being closed, then drops the
// static nodes, which would otherwise outlive it. The callback comes last, when the state is
// already clear and another result may be shown.
void FightResultUI::dispose() {
  if (auto* t = timers(); t && tid) tid = t->killTimer(tid);
  if (listener_) core::eventMgr().removeListener(kCanClose, listener_);
  listener_.reset();
  if (panel) panel->stop();
  panel.reset();
  star_list.clear();
  eff.reset();
  eff_bg.reset();
  runCallback();
}

namespace {

class ResultWindowPort final : public FightResultPort {
 public:
  void show(std::uint32_t winCamp, const std::vector<trans::S3UInt32>& coins, std::function<void()> close) override {
    ++shown;
    lastWinCamp = winCamp;
    lastCoins = coins;
    auto* pops = core::Services::current().find<manager::PopMgr>();
    if (!pops) {
      // With no pop-up manager there is no window to wait for, so the caller's continuation runs
      // at once.
      if (close) close();
      return;
    }
    // Waits behind a level-up, a story or another result before it opens.
    pops->checkPriorityPop(std::string(FightResultUI::kName), manager::Com,
                           [winCamp, coins, close = std::move(close)]() mutable { open(winCamp, coins, std::move(close)); });
  }

 private:
  // May run long after show(), hence the coins captured by value and the fresh lookup of the
  // manager.
  static void open(std::uint32_t winCamp, const std::vector<trans::S3UInt32>& coins, std::function<void()> close) {
    auto* pops = core::Services::current().find<manager::PopMgr>();
    if (!pops) return;
    core::command().run("ui show", {core::Value(std::string(FightResultUI::kName)),
                                    core::Value(std::int64_t{manager::SPECIAL}), core::Value(true)});
    auto win = std::dynamic_pointer_cast<FightResultUI>(pops->getWindow(FightResultUI::kName));
    if (!win) {
      core::logMgr().error("FightResultUI did not open");
      // The fight waits for this callback, so it is run even though no window will be there to
      // close.
      if (close) close();
      return;
    }
    win->showResult(winCamp, coins, std::move(close));
  }
};

}  // namespace

void registerFightResultUI() {
  // The list includes manager::Com, the kind under which results are queued themselves.
  ui::createUIClassEx<FightResultUI>(FightResultUI::kName, ui::kPopNone)->traits.holdsBack = {
      manager::InductUI, manager::Gut, manager::GetToTem, manager::Com};
}

void installFightResult(core::Services& root) {
  // The port opens the window by name, so the class is registered before the port is offered.
  registerFightResultUI();
  root.provide<FightResultPort>(std::make_unique<ResultWindowPort>());
}

}  // namespace game::fight::hud
