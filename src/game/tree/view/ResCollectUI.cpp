/*
 * Builds and runs the world tree screen: six material points, a title with level and experience, a
 * blessing block, a camps block and a menu. create() makes the node and calls build(), which adds
 * the parts, registers listeners and a cooldown timer, and fills the screen once. After that, tree
 * events rebuild the blocks from resFightData() and material events update the points. A press on
 * an unlocked point passes its checks and goes to collect(), which sends the request. onClose()
 * undoes the registrations; the delayed name and collect callbacks reach the screen through weak
 * pointers.
 */
#include "game/tree/view/ResCollectUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/copy/CopyData.h"
#include "game/paper/PaperSkillData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/UserData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/Session.h"
#include "game/tree/ResFightData.h"
#include "game/tree/TreeNames.h"
#include "game/tree/view/TreeViewKit.h"
#include "game/tree/view/TreeWindows.h"
#include "manager/FloatingTips.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/CopyTables.h"
#include "server/tables/EquipTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "ui/ScatterEffects.h"
#include "ui/UIClass.h"

namespace game::tree::view {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

core::TimerMgr* timers() {
  return core::Services::current().find<core::TimerMgr>();
}
std::int64_t serverNow() {
  return gameData().getServerTime();
}

// A null node or one that isn't an image is ignored. `frame` looks the picture up by name in a
// loaded sprite sheet rather than reading a file.
void loadImage(const engine::NodePtr& n, const std::string& path, bool frame = false) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n))
    img->loadTexture(
        path, frame ? engine::ui::TextureResType::kPlist : engine::ui::TextureResType::kLocal);
}

void grey(const engine::NodePtr& n, bool on) {
  if (n) ui::setBtnGray(n, on ? "gray" : "normal");
}

// A pressable node: grows while pressed, the click on release, then the action.
void pressable(const engine::NodePtr& n, std::function<void()> action) {
  if (!n) return;
  ui::createScaleButton(n);
  ui::addTouchEnded(n, [action = std::move(action)](const display::TouchArgs&) {
    if (action) action();
  });
}

}  // namespace

const std::array<engine::Vec2, 6> ResCollectUI::kPointPositions = {
    engine::Vec2{285, 398}, engine::Vec2{192, 285}, engine::Vec2{336, 171},
    engine::Vec2{802, 172}, engine::Vec2{946, 285}, engine::Vec2{854, 394}};

// --- material point --------------------------------------------------------------------

ResCollectItem::ResCollectItem(int lv, std::function<void(int)> cb)
    : level(lv), callback(std::move(cb)) {
  node = ui::getLayout(kLayout);
  item_icon = child(node, "item_icon");
  tipbox = child(node, "tipbox");
  pedestal = child(node, "pedestal");
  item_name = child(node, "item_name");
  left_time_txt = child(node, "left_time_txt");
  countdown_txt = child(node, "countdown_txt");
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(node)) {
    w->setTouchEnabled(true);
    // The handlers hold a bare `this`, so the node must not receive touches after the item is
    // gone; destroy() takes it off its parent. Cancel shares the release handler, so a finger that
    // slides away also ends the locked preview.
    display::UIMgr::addTouchBegin(node, [this](const display::TouchArgs&) { onTouchBegin(); });
    display::UIMgr::addTouchEnded(node, [this](const display::TouchArgs&) { onTouchEnd(); });
    display::UIMgr::addTouchCancel(node, [this](const display::TouchArgs&) { onTouchEnd(); });
  }
  init();
}

ResCollectItem::~ResCollectItem() {
  // The timer's callback holds `this` and must not outlive the item.
  stopCountdown();
}

void ResCollectItem::init() {
  auto row = server::findCopyMaterial(level);
  const std::uint32_t profession = PaperSkillData::getPaperSkillType();
  if (!row || profession == 0) return;
  std::uint32_t itemId = 0;
  // Professions count from 1: profession 2 reads materials[1]. A list too short or an entry of 0
  // or less leaves itemId at 0 and the name empty.
  if (profession - 1 < row->materials.size() && row->materials[profession - 1] > 0)
    itemId = static_cast<std::uint32_t>(row->materials[profession - 1]);
  if (auto url = ItemData::getItemUrl(itemId)) loadImage(item_icon, *url);
  if (item_icon) item_icon->setScale(0.75);
  auto item = itemId ? server::findItem(itemId) : nullptr;
  setText(item_name, item && item->name ? *item->name : "");
  loadImage(tipbox, std::string(kFolder) + "icon/material_lv" +
                        std::to_string(level == 6 ? 5 : level) + ".png");
  setText(left_time_txt, "");
  setText(countdown_txt, "");
  stopCountdown();
  left_collect_times = 0;
}

void ResCollectItem::showCount() {
  setText(left_time_txt,
          fill("%s/%s", {std::to_string(left_collect_times), std::to_string(kMaterialMax)}));
}

// Takes the record as the truth: it overwrites the count that onTouchBegin() and tick() change
// locally. Null means there is no record for this level, and the point locks.
void ResCollectItem::update(const trans::SUserCopyMaterial* record) {
  if (!record) {
    setUnable();
    return;
  }
  left_collect_times = record->left_collect_times;
  showCount();
  timer_end_time.reset();
  // The timestamp starts the interval: 1000 gives an end time of 1300. Zero means no countdown.
  if (record->del_timestamp > 0)
    timer_end_time = static_cast<std::int64_t>(record->del_timestamp) + kMaterialInterval;
  // A running timer isn't started twice; its next tick reads the new end time.
  if (timer_end_time && *timer_end_time > serverNow() && timer == 0) {
    startCountdown();
  } else if (!timer_end_time) {
    stopCountdown();
    setText(countdown_txt, "");
  }
  if (!able) setAble();
}

void ResCollectItem::startCountdown() {
  auto* t = timers();
  if (!t) return;
  timer = t->startTimer([this](double) { tick(); }, 1.0);
  // Shows the time at once instead of after the first second. The id must be stored before this,
  // as tick() may stop the timer.
  tick();
}

void ResCollectItem::stopCountdown() {
  if (timer == 0) return;
  if (auto* t = timers()) t->killTimer(timer);
  timer = 0;
}

// Runs each second until the end time, then credits one collection without waiting for the server
// and begins the next interval while the count is below 30. From 28 it goes to 29 and starts 300
// more seconds; from 29 it reaches 30 and stops.
void ResCollectItem::tick() {
  if (!timer_end_time) {
    core::logMgr().error("updateCountdown failed!");
    stopCountdown();
    return;
  }
  const std::int64_t left = *timer_end_time - serverNow();
  if (left > 0) {
    setText(countdown_txt, collectCountdown(left));
    setColour(countdown_txt, {255, 255, 255});
    return;
  }
  setText(countdown_txt, "");
  // Stopped before the restart below, since startCountdown() overwrites the id and the old timer
  // could no longer be killed.
  stopCountdown();
  left_collect_times += 1;
  showCount();
  if (left_collect_times < kMaterialMax) {
    timer_end_time = serverNow() + kMaterialInterval;
    startCountdown();
  } else {
    timer_end_time.reset();
  }
}

void ResCollectItem::setTouch(bool on) {
  // Kept beside the widget's own switch because onTouchBegin() can be called directly, as the
  // tutorial does by name, and must then obey it too.
  touchOn = on;
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(node)) w->setTouchEnabled(on);
}

void ResCollectItem::onTouchBegin() {
  if (!touchOn) return;
  if (!able) {
    // Shown unlocked while pressed, with the crafting level that opens it.
    for (const auto& n : {tipbox, item_icon, pedestal}) grey(n, false);
    setShown(countdown_txt, true);
    setText(countdown_txt, fill("手工技能达到%s级开启", {std::to_string(collectOpenLevel(level))}));
    setColour(countdown_txt, {255, 0, 0});
    return;
  }
  if (auto* s = core::Services::current().find<manager::SoundMgr>())
    s->playEffect("sound/ui/holy.mp3");
  // Off until the request is dealt with, so a second press can't spend another collection during
  // the animation. Each refusal in `after` turns it on again; on success collect() does so when it
  // finishes.
  setTouch(false);
  auto after = [this] {
    if (left_collect_times <= 0) {
      manager::floatingTips().showError("采集次数不足");
      setTouch(true);
      return;
    }
    if (auto* coins = core::Services::current().find<CoinData>();
        coins &&
        coins->checkLackCoin(c::kCoinActiveScore,
                             PaperSkillData::getCollectCost(static_cast<std::uint32_t>(level)))) {
      setTouch(true);
      return;
    }
    // Counted at once, so the next press is checked against the lower number; update() later
    // writes the record's number over it.
    left_collect_times -= 1;
    if (callback) callback(level);
  };
  if (item_icon) {
    // Stopping the running actions first keeps two press animations from overlapping. The sequence
    // ends at 0.75, the resting scale set in init(), and only then runs the checks.
    item_icon->stopAllActions();
    item_icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 1.0),
                                                  engine::ScaleTo::create(0.1, 0.75),
                                                  engine::CallFunc::create(after)));
  } else {
    after();
  }
}

void ResCollectItem::onTouchEnd() {
  if (able) return;
  // Ends the preview from onTouchBegin(). With three records, points 4 to 6 lock again.
  if (static_cast<std::size_t>(level) > listLength) setUnable();
}

void ResCollectItem::setUnable() {
  able = false;
  for (const auto& n : {tipbox, item_icon, pedestal}) grey(n, true);
  for (const auto& n : {left_time_txt, item_name, countdown_txt}) setShown(n, false);
}

void ResCollectItem::setAble() {
  able = true;
  for (const auto& n : {tipbox, item_icon, pedestal}) grey(n, false);
  for (const auto& n : {left_time_txt, item_name, countdown_txt}) setShown(n, true);
}

void ResCollectItem::destroy() {
  stopCountdown();
  if (node) node->removeFromParent();
}

// --- menu ------------------------------------------------------------------------------

ResCollectMenu::ResCollectMenu() {
  node = ui::getLayout(kLayout);
  btn_ld = child(node, "btn_ld");
  btn_fs = child(node, "btn_fs");
  btn_gj = child(node, "btn_gj");
  btn_reward = child(node, "btn_reward");
  left_active_score = child(node, "left_active_score");
  cd = child(node, "cd");
  btn_hyz = child(node, "btn_hyz");
  pressable(btn_ld, [] {
    trail("ResCollectMenu click btn_ld");
    core::command().run("tree info", {});
    core::command().run("friend list", {});
    resFightData().qRank();
    core::command().run("ui show", {std::string("ResLootUI"), std::int64_t{2}});
  });
  pressable(btn_fs, [] {
    trail("ResCollectCamp click home_btn");
    resFightData().protectSelf();
  });
  pressable(btn_gj, [] {
    core::command().run("ui show", {std::string("ResRuleUI"), std::int64_t{2}});
  });
  pressable(btn_reward, [] {
    trail("ResCollectCamp click btn_reward");
    core::command().run("ui show", {std::string("ResRewardAndRuleUI"), std::int64_t{2}});
    openRewardPage(1);
  });
  // Kept as a member because removing the listener needs the same handler.
  onCoin = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName&) { updateScore(); });
  core::eventMgr().addListener(ET::UserCoinUpdate, onCoin);
  updateScore();
}

ResCollectMenu::~ResCollectMenu() {
  destroy();
}

void ResCollectMenu::destroy() {
  // The cleared handler marks the work as done, so the owner can call this and the destructor may
  // call it again.
  if (!onCoin) return;
  if (auto* root = core::Services::currentOrNull())
    if (auto* events = root->find<core::EventMgr>())
      events->removeListener(ET::UserCoinUpdate, onCoin);
  onCoin = nullptr;
}

void ResCollectMenu::updateScore() {
  std::int64_t limit = 500;
  if (auto row = PaperSkillData::getJSkill(); row && row->active_score_limit)
    limit = static_cast<std::int64_t>(*row->active_score_limit);
  setText(left_active_score,
          fill("%s/%s", {std::to_string(CoinData::getCoinByCate(c::kCoinActiveScore)),
                         std::to_string(limit)}));
}

// --- bless block -----------------------------------------------------------------------

ResCollectBless::ResCollectBless() {
  node = ui::getLayout(kLayout);
  kuang = child(node, "kuang");
  bless = child(node, "bless");
  cd = child(node, "cd");
  for (int i = 0; i < 3; ++i) {
    levels[static_cast<std::size_t>(i)] = child(node, "level" + std::to_string(i + 1));
    pressable(levels[static_cast<std::size_t>(i)], [i] {
      auto& model = resFightData();
      // Choices use the tree's level and a kind from 1 to 3; without tree data there is no level
      // to look up, and the press does nothing.
      if (!model.treeInfo) return;
      model.bress(server::findTreeBless(model.treeInfo->info.simple.level, i + 1), 0);
    });
  }
  // isSelf is read at the press, so the same button serves both kinds of tree after rebuild()
  // changes it.
  pressable(bless, [this] {
    if (isSelf)
      resFightData().toggleStore();
    else
      resFightData().blessToOther();
  });
  for (const char* n : {"txt1", "txt3", "stxt1", "stxt2"}) child(kuang, n);
}

// Fills the block for the own tree or a visited one. The three choices appear only on the own tree
// and only while showStore is off.
void ResCollectBless::rebuild(bool self) {
  isSelf = self;
  auto& model = resFightData();
  const auto* s = model.shownSimple();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& choice = levels[i];
    setShown(choice, self && !model.showStore);
    if (!self || !model.treeInfo) continue;
    auto row = server::findTreeBless(model.treeInfo->info.simple.level, static_cast<double>(i + 1));
    setText(child(choice, "txt2"), row && row->reward_des ? *row->reward_des : "");
    // A row with no cost or a cost category of 0 stays free; a missing row leaves both texts
    // empty.
    std::string price = "免费";
    if (row && row->cost && row->cost->cate > 0)
      price = fill("%s 钻石", {std::to_string(static_cast<long long>(row->cost->val))});
    setText(child(choice, "txt1"), row ? price : "");
  }
  if (!s) return;
  setText(child(kuang, "txt1"), fill("被掠夺: %s次", {std::to_string(s->victim_times)}));
  setText(child(kuang, "txt3"), self ? "自我祝福次数:" : "好友祝福次数:");
  const auto used = blessUsed(self, *s);
  setText(child(kuang, "stxt2"), std::to_string(used.first));
  setText(child(kuang, "stxt1"), std::to_string(used.second));
}

// --- camps block -----------------------------------------------------------------------

ResCollectCamp::ResCollectCamp() {
  node = ui::getLayout(kLayout);
  home_btn = child(node, "home_btn");
  self_camp = child(node, "self_camp");
  fried_camp = child(node, "fried_camp");
  for (const auto& camp : {self_camp, fried_camp}) {
    for (const char* n : {"icon", "arrow", "bg", "name", "fight"}) child(camp, n);
    // Up 10 and down 10 in one second; the moves cancel out, so the arrow doesn't drift however
    // long it runs.
    if (auto arrow = child(camp, "arrow"))
      arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::MoveBy::create(0.5, {0, 10}), engine::MoveBy::create(0.5, {0, -10}))));
  }
  pressable(child(self_camp, "icon"), [this] { touchCamp(true); });
  pressable(child(fried_camp, "icon"), [this] { touchCamp(false); });
  pressable(home_btn, [] {
    trail("ResCollectCamp click home_btn");
    resFightData().goHome();
  });
}

// Puts both camps back to their empty look first, so no name or arrow remains from the tree shown
// before, then picks the list and draws it.
void ResCollectCamp::rebuild(bool self) {
  isSelf = self;
  leftCamp.reset();
  rightCamp.reset();
  for (const auto& camp : {self_camp, fried_camp}) {
    auto icon = child(camp, "icon");
    setUsable(icon, true);
    loadImage(icon, "ResCollect/bao0.png", true);
    setShown(child(camp, "arrow"), false);
    setShown(child(camp, "bg"), false);
    setText(child(camp, "name"), "");
    setText(child(camp, "fight"), "");
  }
  auto& model = resFightData();
  if (!model.treeInfo) return;
  attack = model.showMainType == ResFightData::TYPE_CAMP_A;
  const auto& own = model.treeInfo->info;
  // Own camps are the default. A visited tree brings its own list, except in an attack with a
  // cached harry, when the cached camps and their beaten flags come from the player's own record.
  const std::vector<trans::STreeDefence>* camps = &own.defence;
  std::pair<bool, bool> beaten{false, false};
  if (!self && model.curTreePanel) {
    camps = &model.curTreePanel->defence;
    if (attack && model.isGetCacheHarry()) {
      camps = &own.harry_cache;
      beaten =
          tree::campState(own.simple.defeat_flag).value_or(std::pair<bool, bool>{false, false});
    }
  }
  // Copied, as defenceData() points into the model's lists and touchCamp() uses the camp long
  // after this call.
  if (const auto* l = tree::defenceData(*camps, true)) leftCamp = *l;
  if (const auto* r = tree::defenceData(*camps, false)) rightCamp = *r;
  auto show = [&](const engine::NodePtr& view, const std::optional<trans::STreeDefence>& camp,
                  bool isBeaten) {
    auto icon = child(view, "icon");
    if (!camp) return;
    loadImage(icon, "ResCollect/bao1.png", true);
    setShown(child(view, "bg"), true);
    auto simple = model.getOtherSimpleForCamp(camp->user_id);
    setText(child(view, "name"), simple ? simple->name : std::to_string(camp->user_id));
    setText(child(view, "fight"),
            "战力:" + (simple ? std::to_string(simple->fight_value) : std::string("000")));
    // In an attack a beaten camp looks empty and can't be pressed, while a standing one gets the
    // arrow.
    if (attack) {
      if (isBeaten) {
        loadImage(icon, "ResCollect/bao0.png", true);
        setUsable(icon, false);
      } else {
        setShown(child(view, "arrow"), true);
      }
    }
  };
  show(self_camp, leftCamp, beaten.first);
  show(fried_camp, rightCamp, beaten.second);
  // No right camp: when viewing, the slot stays pressable and says it has no helper; in an attack
  // there is nothing to fight, so it's switched off.
  if (!rightCamp) {
    if (!attack) {
      setShown(child(fried_camp, "bg"), true);
      setText(child(fried_camp, "name"), "无协防");
    } else {
      setUsable(child(fried_camp, "icon"), false);
    }
  }
  // Left on the own tree, where a press leads to toStand(); right on another's, where it leads to
  // toProtectOtherFormat().
  if (!attack) setShown(child(self ? self_camp : fried_camp, "arrow"), true);
}

void ResCollectCamp::touchCamp(bool left) {
  auto& model = resFightData();
  const auto& camp = left ? leftCamp : rightCamp;
  if (attack) {
    // Null stands for an empty camp; otherwise the pointer is to the copy held here, which the
    // next rebuild() replaces.
    model.fightCamp(camp ? &*camp : nullptr);
    return;
  }
  if (left) {
    if (isSelf) {
      model.toStand();
    } else if (camp) {
      if (auto s = model.getOtherSimpleForCamp(camp->user_id))
        ports::effectsPort().showSuccess(fill("你的好友%s的阵营", {s->name}));
    }
    return;
  }
  if (isSelf)
    model.lookFrdFormat(camp ? &*camp : nullptr);
  else
    model.toProtectOtherFormat(camp ? &*camp : nullptr);
}

// --- node ------------------------------------------------------------------------------

std::shared_ptr<ResCollectUI> ResCollectUI::create() {
  auto node = engine::makeNode<ResCollectUI>();
  // Separate from construction because weak_from_this(), used by updateData(), needs a shared
  // pointer that already owns the node.
  node->build();
  return node;
}

ResCollectUI::~ResCollectUI() {
  onClose();
}

// Order matters at the end: listeners and the timer first, then one fill from present data, then
// the shown event, so that the tutorial finds a filled node. Layers are points 2, title and blocks
// 3, menu 5, home button 10, fade 20.
void ResCollectUI::build() {
  setContentSize({kWidth, kHeight});
  auto bg = engine::ui::ImageView::create();
  bg->loadTexture(std::string(kFolder) + "mainUI/bg1.jpg");
  bg->setAnchorPoint({0, 0});
  bg->setOpacity(125);
  bg->setTouchEnabled(true);
  bgImg = bg;
  addChild(bgImg);
  display::UIMgr::addTouchEnded(
      bgImg, [](const display::TouchArgs&) { resFightData().goHomeByClickBg(); });

  for (int lv = 1; lv <= 6; ++lv) {
    auto item = std::make_unique<ResCollectItem>(lv, [this](int level) { collect(level); });
    if (item->node) {
      item->node->setPosition(kPointPositions[static_cast<std::size_t>(lv - 1)]);
      // The tutorial finds a point by this name, for example material_points_1 under
      // mainUI.resCollectUI.
      item->node->setName(std::string(kMaterialPointNames[static_cast<std::size_t>(lv - 1)]));
      addChild(item->node, 2);
    }
    // Added even without a node, so that index level minus one stays right for every point.
    material_points.push_back(std::move(item));
  }
  title = ui::getLayout(kTitleLayout);
  if (title) {
    title->setPosition({kWidth / 2, kHeight - 60});
    addChild(title, 3);
    for (const char* n : {"name", "level", "xp", "xp.progress", "xp.num"}) child(title, n);
  }
  bless = std::make_unique<ResCollectBless>();
  camp = std::make_unique<ResCollectCamp>();
  for (const auto& n : {bless->node, camp->node}) {
    if (!n) continue;
    n->setAnchorPoint({0.5, 0.5});
    n->setPosition({kWidth / 2, kHeight / 2 - 30});
    addChild(n, 3);
  }
  auto home = engine::ui::Button::create(std::string(kFolder) + "mainUI/home.png");
  home->setPosition({80, 70});
  homeBtn = home;
  addChild(homeBtn, 10);
  pressable(homeBtn, [] { resFightData().goHome(); });
  skillArea = std::make_unique<ResCollectMenu>();
  if (skillArea->node) {
    const auto s = skillArea->node->getContentSize();
    skillArea->node->setPosition({kWidth - 5 - s.width, kHeight - s.height});
    addChild(skillArea->node, 5);
  }
  backBg = engine::LayerColor::create({0, 0, 0, 255});
  backBg->setVisible(false);
  addChild(backBg, 20);

  // The handlers hold a bare `this`; events_ keeps them so that onClose() can remove exactly
  // these.
  events_.emplace_back(core::EventName(ET::UpdateMaterial),
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         updateMaterialList();
                       }));
  events_.emplace_back(
      core::EventName(ET::UpdateMaterialPoint),
      core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
        updateMaterialPoint(trans::fromValue<trans::SUserCopyMaterial>(v));
      }));
  events_.emplace_back(core::EventName(ET::UserOther),
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         onPaperSkillChange();
                       }));
  events_.emplace_back(core::EventName(ET::ResFightTreeInfo),
                       core::EventMgr::handler(
                           [this](const core::Value&, const core::EventName&) { updateData(); }));
  events_.emplace_back(core::EventName(ET::ResFightPlayBackBg),
                       core::EventMgr::handler(
                           [this](const core::Value&, const core::EventName&) { playBackBg(); }));
  core::eventMgr().addList(events_);
  if (auto* t = timers()) cdTimer = t->startTimer([this](double) { tickCd(); }, 0.01);
  updateMaterialList();
  updateData();
  core::eventMgr().dispatch(core::EventName(std::string(kShownEvent)), {});
}

ResCollectItem* ResCollectUI::materialPoint(const std::string& name) const {
  for (std::size_t i = 0; i < kMaterialPointNames.size() && i < material_points.size(); ++i)
    if (kMaterialPointNames[i] == name) return material_points[i].get();
  return nullptr;
}

// The tree's parts are hidden first and shown again only with tree data at hand, so a missing
// record leaves the background and menu rather than a stale tree.
void ResCollectUI::updateData() {
  if (closed_) return;
  setText(child(title, "name"), "");
  setShown(title, false);
  setShown(homeBtn, false);
  if (bless) setShown(bless->node, false);
  if (camp) setShown(camp->node, false);
  for (const auto& p : material_points) setShown(p->node, false);
  auto& model = resFightData();
  if (!model.treeInfo) return;
  isSelf = model.checkSelf();
  if (bless) bless->rebuild(isSelf);
  if (camp) camp->rebuild(isSelf);
  setShown(title, true);
  setText(child(title, "name"), "世界之树");
  const bool main = model.showMainType == ResFightData::TYPE_MAIN;
  if (isSelf) {
    if (bless) setShown(bless->node, main);
    if (camp) setShown(camp->node, !main);
  } else {
    const std::uint32_t target = model.curTreePanel->target_id;
    shownTarget = target;
    // The answer may come after the screen is closed or another tree is shown. The weak pointer
    // and closed_ cover the first, shownTarget the second; a name available now is set directly
    // below.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    if (auto* users = core::Services::current().find<UserData>()) {
      auto s = users->loadSimple(
          target, [weak, target](const trans::SUserSimple& simple, std::uint32_t) {
            auto self = std::dynamic_pointer_cast<ResCollectUI>(weak.lock());
            // Only while the same tree is still shown.
            if (!self || self->closed_ || self->isSelf || self->shownTarget != target) return;
            setText(child(self->title, "name"), simple.name);
          });
      if (s) setText(child(title, "name"), s->name);
    }
    setShown(homeBtn, main);
    if (bless) setShown(bless->node, main);
    if (camp) setShown(camp->node, !main);
  }
  if (const auto* s = model.shownSimple()) {
    setText(child(title, "level"), "Lv " + std::to_string(s->level));
    auto base = server::findTreeBase(s->level);
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(child(title, "xp.progress"));
    if (base) {
      // Raised to 0 before the cast, since converting a negative double to unsigned is undefined.
      // A value of 0 gives a full bar in xpPercent().
      const auto up = static_cast<std::uint32_t>(std::max(0.0, base->levelup_xp.value_or(0)));
      if (bar) bar->setPercent(xpPercent(s->xp, up));
      setText(child(title, "xp.num"), fill("%s/%s", {std::to_string(s->xp), std::to_string(up)}));
    } else {
      if (bar) bar->setPercent(0);
      setText(child(title, "xp.num"), "0");
    }
  }
  for (const auto& p : material_points) setShown(p->node, model.showStore);
}

// Called about every hundredth of a second by the timer from build(). At 0 or below cdText() is
// empty, so an expired label vanishes.
void ResCollectUI::tickCd() {
  auto& model = resFightData();
  if (bless) setText(bless->cd, cdText(model.getTreeCd()));
  if (skillArea) setText(skillArea->cd, cdText(model.getLootCd()));
}

void ResCollectUI::updateMaterialList() {
  if (material_points.empty()) {
    core::logMgr().error("updateMaterialList failed");
    return;
  }
  // The list is positional: entry 0 is level 1. With three entries, points 4 to 6 get null and
  // lock.
  const auto& list = gameData().user.copy_material_list;
  for (std::size_t i = 0; i < material_points.size(); ++i) {
    material_points[i]->listLength = list.size();
    material_points[i]->update(i < list.size() ? &list[i] : nullptr);
  }
}

void ResCollectUI::updateMaterialPoint(const trans::SUserCopyMaterial& record) {
  if (material_points.empty()) {
    core::logMgr().error("updateMaterialPoint failed");
    return;
  }
  const std::uint32_t lv = record.collect_level;
  // Checked before 1 is subtracted, as level 0 would wrap to a huge index.
  if (lv < 1 || lv > material_points.size()) return;
  auto& p = material_points[lv - 1];
  // Keeps the larger of the two lengths, so a single record can't shorten what
  // updateMaterialList() set.
  p->listLength = std::max<std::size_t>(p->listLength, gameData().user.copy_material_list.size());
  p->update(&record);
}

void ResCollectUI::onPaperSkillChange() {
  // Acts only when the player has no skill (id 0): the scene is left and the copy selection goes
  // back to normal.
  if (PaperSkillData::getSkillId() != 0) return;
  if (auto* scenes = core::Services::current().find<manager::SceneMgr>()) scenes->leaveScene();
  if (auto* copy = core::Services::current().find<CopyData>())
    copy->curSelectUI = c::kCopyMopupTypeNormal;
}

void ResCollectUI::playBackBg() {
  if (!backBg) return;
  // A repeated event restarts the flash from clear instead of stacking a second one. In full it
  // lasts 0.6 seconds: in, hold and out at 0.2 each.
  backBg->stopAllActions();
  backBg->setVisible(true);
  backBg->setOpacity(0);
  // Weak, because the action belongs to the node and a strong pointer inside it would keep the
  // node alive.
  std::weak_ptr<engine::Node> weak = backBg;
  backBg->runAction(
      engine::Sequence::create(engine::FadeIn::create(0.2), engine::DelayTime::create(0.2),
                               engine::FadeOut::create(0.2), engine::CallFunc::create([weak] {
                                 if (auto n = weak.lock()) n->setVisible(false);
                               })));
}

// Last step of a press, called by the point once its checks pass. `finish` sends the request and
// gives the point its touch back, either after the flying heart or at once when a part needed for
// the animation is missing.
void ResCollectUI::collect(int level) {
  const std::int64_t cost = PaperSkillData::getCollectCost(static_cast<std::uint32_t>(level));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto finish = [weak, level, cost] {
    auto self = std::dynamic_pointer_cast<ResCollectUI>(weak.lock());
    // The animation may end after closing. Then no request is sent, and the emptied list isn't
    // indexed.
    if (!self || self->closed_ || self->material_points.empty()) {
      core::logMgr().error("paper material collect callback failed");
      return;
    }
    if (auto* tips = core::Services::current().find<manager::TipsMgr>())
      tips->showGreen(fill("手工活力-%s", {std::to_string(cost)}));
    trans::PQPaperCollect q;
    q.collect_level = static_cast<std::uint32_t>(level);
    session().send_msg(q);
    self->material_points[static_cast<std::size_t>(level - 1)]->setTouch(true);
  };
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_TIPS) : nullptr;
  auto heart = engine::ui::ImageView::create();
  heart->loadTexture("image/ui/PaperSkillUI/xin2.png");
  auto* point = material_points[static_cast<std::size_t>(level - 1)].get();
  if (!layer || !skillArea || !skillArea->btn_hyz || !point->item_icon) {
    finish();
    return;
  }
  const auto from = skillArea->btn_hyz->convertToWorldSpace({0, 0});
  const auto to = point->item_icon->convertToWorldSpace({0, 0});
  heart->setPosition(from);
  layer->addChild(heart);
  // The pieces are copies; the heart itself goes when they start.
  ui::a_move_SpeedDown(heart.get(), layer.get(), 80, 0.5, 4, to, {}, finish);
}

// Runs from an explicit close or the destructor, whichever comes first; closed_ turns the second
// call away. It is set before any teardown, so late callbacks see the screen as closed.
void ResCollectUI::onClose() {
  if (closed_) return;
  closed_ = true;
  if (backBg) {
    backBg->stopAllActions();
    backBg->setVisible(false);
  }
  // Listeners go before the points and blocks, so no event reaches half-removed parts. The service
  // root may already be gone at shutdown, which is accepted.
  if (auto* root = core::Services::currentOrNull())
    if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  for (auto& p : material_points) p->destroy();
  material_points.clear();
  if (skillArea) {
    skillArea->destroy();
    if (skillArea->node) skillArea->node->removeFromParent();
    skillArea.reset();
  }
  for (const auto& n : {title, backBg})
    if (n) n->removeFromParent();
  if (bless && bless->node) bless->node->removeFromParent();
  if (camp && camp->node) camp->node->removeFromParent();
  // The timer calls tickCd() with a bare `this`, so it must be killed before the object goes.
  if (cdTimer) {
    if (auto* root = core::Services::currentOrNull())
      if (auto* t = root->find<core::TimerMgr>()) t->killTimer(cdTimer);
    cdTimer = 0;
  }
}

}  // namespace game::tree::view
