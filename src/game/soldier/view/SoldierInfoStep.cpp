// The quality step panel of the hero detail window: quality xp from four item kinds, each
// counted at once on the client and sent later in one batch; the skill book the step
// needs; and the step-up button once the xp is full.
#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/ItemData.h"
#include "game/player/QualityData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/soldier/SkillBookRules.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/SoldierInfoRules.h"
#include "game/soldier/view/SoldierInfo.h"
#include "game/soldier/view/SoldierStepUpEffect.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "ui/ports/EffectLayer.h"

namespace game {

using namespace soldier_view;
namespace r = soldier_rules;
namespace c = trans::consts;

namespace {
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Nodes that are not widgets, and null ones, are passed over silently.
void touchable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
const std::string kArmatures = "image/armature/ui/SoldierUI/";
}  // namespace

// Builds the panel once. The step button and the full mark start hidden, and updateStep shows them
// when the xp suffices.
void SoldierInfo::buildStep() {
  if (stepCon) return;
  const std::string folder = soldierDefine().prePathI;
  stepCon = ui::getLayout(folder + "stepCon.ExportJson");
  if (!stepCon) return;
  if (auto at = field("stepBg")) stepCon->setPosition(at->getPosition());
  addChild(stepCon, 1);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto me = [weak] { return std::dynamic_pointer_cast<SoldierInfo>(weak.lock()); };
  if (auto up = part(stepCon, "btnStepUp")) {
    up->setVisible(false);
    ui::createScaleButton(up);
    ui::addTouchEnded(up, [me](const display::TouchArgs&) {
      if (auto w = me()) {
        save("SoldierInfo click btnStepUp");
        w->onStepUp();
      }
    });
  }
  showNode(part(stepCon, "isFull"), false);
  if (auto n = part(stepCon, "nNotItem")) n->setContentSize({58, 59});
  for (const char* name : {"nNotItem", "nItemBg"}) {
    auto slot = part(stepCon, name);
    if (!slot) continue;
    ui::ScaleButtonOptions options;
    options.scaleOnPress = false;
    ui::createScaleButton(slot, options);
    const std::string crumb = std::string("SoldierInfo click stepCon_") + name;
    ui::addTouchEnded(slot, [me, crumb](const display::TouchArgs&) {
      auto w = me();
      if (!w) return;
      save(crumb);
      // bookId is read at touch time because updateStepBook sets it; while it is zero a touch on
      // either slot opens nothing.
      if (w->sData && w->bookId) ports::heroWindowsPort().showSkillBookMerge(w->bookId, w->sData->guid);
    });
  }
  stepList.clear();
  for (int n = 1; n <= 4; ++n) {
    auto cell = ui::getLayout(folder + "stepItem.ExportJson");
    if (!cell) continue;
    // Lays the four cells out two by two, 52 apart across and 40 down: n = 3 gives row 2, column
    // 1, at (180, 2), and n = 4 gives (232, 2).
    const int row = (n - 1) / 2 + 1, column = (n - 1) % 2 + 1;
    cell->setName(fmt::format("item_{}_{}", row, column));
    cell->setPosition({180.0 + 52 * (column - 1), 42.0 - 40 * (row - 1)});
    cell->setVisible(false);
    stepCon->addChild(cell, 2);
    stepList.push_back(cell);
    auto icon = part(cell, "icon");
    setImage(icon, fmt::format("{}soldier_stepitem{}.png", soldierDefine().prePath2, n));
    touchable(icon, true);
    const std::size_t at = stepList.size() - 1;
    display::UIMgr::addTouchBegin(icon, [me, at](const display::TouchArgs&) {
      auto w = me();
      if (!w) return;
      std::uint32_t id = 0;
      // The item is looked up at each touch, since initCacheStep may have rebuilt the queue after
      // the cell was made. With no matching row the id stays 0.
      for (const auto& e : w->cacheStep) {
        if (e.row == at + 1) id = e.itemId;
      }
      w->itemPress(id);
    });
    auto up = [me](const display::TouchArgs&) {
      if (auto w = me()) w->itemRelease();
    };
    display::UIMgr::addTouchEnded(icon, up);
    display::UIMgr::addTouchCancel(icon, up);
  }
}

// Rebuilds the queue from the quality xp rows and the current item counts. Unless an icon is held,
// every useNum returns to 0, so anything queued must have been sent before.
void SoldierInfo::initCacheStep() {
  // A refresh while an icon is held keeps what that press queued (up to the new count);
  // its release sends it.
  std::vector<CacheStep> queued;
  if (isDownStepItem) queued.swap(cacheStep);
  cacheStep.clear();
  for (std::uint32_t n = 1; n <= 4; ++n) {
    auto row = server::findSoldierQualityXp(n);
    const std::uint32_t item = row && row->coin ? whole(row->coin->objid) : 0;
    // A skipped row leaves a gap, and the later entries keep their own n as row. That is why cells
    // are matched by row and not by position in cacheStep.
    if (!row || !server::findItem(item)) continue;
    CacheStep entry{item, ItemData::getItemCount(item), 0, whole(row->quality_xp.value_or(0)), n};
    for (const auto& q : queued) {
      // Five queued with only three now in the bag become three; a negative count is treated as
      // none.
      if (q.itemId == item) entry.useNum = std::min(q.useNum, std::max<std::int64_t>(entry.packNum, 0));
    }
    cacheStep.push_back(entry);
  }
}

namespace {
// The hero's own xp plus all that is queued: 100 on the hero and three items worth 20 give 160.
// The product is taken in 64 bits so that large counts don't wrap.
std::int64_t queuedXp(const trans::SUserSoldier* hero, const std::vector<SoldierInfo::CacheStep>& queue) {
  std::int64_t xp = hero ? hero->quality_xp : 0;
  for (const auto& e : queue) xp += static_cast<std::int64_t>(e.xp) * e.useNum;
  return xp;
}
}  // namespace

// The gate before sending: nothing leaves while an icon is held, so a hold ends up in one batch,
// and nothing leaves at full quality.
void SoldierInfo::checkEatItem() {
  if (isDownStepItem || qualityFull) return;
  qStepItem();
}

// Sends all queued items as one command. qSoldierGuid doubles as the pending mark: stepUseItemById
// sets it, and zero means there is nothing to send.
void SoldierInfo::qStepItem() {
  if (!qSoldierGuid || !sData || !sData->guid) return;
  core::Value list = core::Value::array();
  for (const auto& e : cacheStep) {
    if (e.useNum <= 0) continue;
    core::Value t = core::Value::object();
    t["cate"] = core::Value(std::int64_t{c::kCoinItem});
    t["objid"] = core::Value(std::int64_t{e.itemId});
    t["val"] = core::Value(e.useNum);
    list.push(std::move(t));
  }
  if (list.size() == 0) return;
  const std::uint32_t guid = qSoldierGuid;
  // Cleared before the command so that a repeated call can't send the same batch again. The useNum
  // counts stay, which keeps the sent xp on display until initCacheStep rebuilds the queue.
  qSoldierGuid = 0;
  runHeroCommand("soldier addxp", guid, {std::move(list)});
}

// Queues items on the client without sending them. A refusal because the xp is full or the item
// has run out also stops the hold timer, which would otherwise repeat it at each tick.
void SoldierInfo::stepUseItemById(std::uint32_t id, std::int64_t count) {
  if (stepEnable) {
    manager::floatingTips().showError("经验已满,请升阶");
    stopTimer(downTimer_);
    return;
  }
  if (!sData) return;
  qSoldierGuid = sData->guid;
  auto it = std::find_if(cacheStep.begin(), cacheStep.end(), [id](const CacheStep& e) { return e.itemId == id; });
  if (it == cacheStep.end()) return;
  // Items already queued count as spent, though packNum still includes them.
  if (it->packNum - it->useNum <= 0) {
    stopTimer(downTimer_);
    return;
  }
  // Worked out afresh because stepEnable is only renewed by updateStep, which normally waits for
  // the flying icon; a fast hold can queue several items in that time.
  xp = queuedXp(&*sData, cacheStep);
  if (!jSoldierQuality) return;  // no need known: nothing can be queued
  needMaxXp = whole(jSoldierQuality->xp.value_or(0));
  // The test looks at the xp before this item, so the last one may overshoot: with 100 needed and
  // 90 reached, an item worth 20 is taken and makes 110, and the next is refused.
  if (xp >= needMaxXp) {
    stopTimer(downTimer_);
    return;
  }
  flyItemAction(it->row - 1, id);
  // A count of zero or less is taken as one.
  it->useNum += std::max<std::int64_t>(count, 1);
}

// Flies a copy of the item icon to the hero's style mark and refreshes the panel on landing, about
// 0.7 seconds later (0.1 fade in, 0.3 flight and shrink, 0.3 fade out). If the layer or either end
// is missing, the panel is refreshed directly.
void SoldierInfo::flyItemAction(std::size_t cell, std::uint32_t id) {
  auto layer = ui::effectLayer().getLayer();
  const engine::NodePtr from = cell < stepList.size() ? part(stepList[cell], "icon") : nullptr;
  const engine::NodePtr to = part(styleCon, "style");
  if (auto* sounds = core::Services::current().find<manager::SoundMgr>()) sounds->playUI("UI_rolelevel");
  if (!layer || !from || !to) {
    updateStep();
    return;
  }
  auto sprite = engine::Sprite::create(ItemData::getItemUrl(id).value_or(""));
  // The sprite lives in the effect layer, not in this window, so both ends of its path are taken
  // in world space.
  sprite->setPosition(from->convertToWorldSpace({from->getContentSize().width / 2, from->getContentSize().height / 2}));
  sprite->setOpacity(0);
  layer->addChild(sprite, 999);
  flyItems.push_back(sprite);
  const engine::Vec2 target = to->convertToWorldSpace({0, 0});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  sprite->runAction(engine::Sequence::create(
      engine::FadeIn::create(0.1),
      engine::Spawn::create(engine::ScaleTo::create(0.3, 0.3), engine::MoveTo::create(0.2, target)),
      engine::FadeOut::create(0.3), engine::CallFunc::create([weak] {
        auto w = std::dynamic_pointer_cast<SoldierInfo>(weak.lock());
        if (!w) return;
        if (!w->flyItems.empty()) {
          // All flights last equally long, so the one that has just ended is at the front. The
          // local pointer keeps the sprite alive after it leaves the list, while its actions are
          // stopped and it is detached.
          auto oldest = w->flyItems.front();
          w->flyItems.erase(w->flyItems.begin());
          oldest->stopAllActions();
          oldest->removeFromParent();
        }
        w->updateStep();
      })));
}

// Stopping the actions also cancels their closing callbacks, which would otherwise still call
// updateStep and take sprites from the list.
void SoldierInfo::removeFlyItems() {
  for (auto& s : flyItems) {
    s->stopAllActions();
    s->removeFromParent();
  }
  flyItems.clear();
}

// Marks an icon as held, which blocks sending in checkEatItem and makes initCacheStep keep the
// queue. At full quality it returns before setting the mark.
void SoldierInfo::itemPress(std::uint32_t id) {
  save(fmt::format("SoldierInfo click itemView_icon {}", id));
  if (qualityFull) {
    manager::floatingTips().showError("满阶");
    return;
  }
  isDownStepItem = true;
  itemId = id;
  stopTimer(downTimer_);
  itemHold = r::HoldRepeat(kItemHoldThreshold);
  longClick = false;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  downTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        auto w = std::dynamic_pointer_cast<SoldierInfo>(weak.lock());
        if (!w || !w->itemHold.tick()) return;
        w->longClick = true;
        // Each accepted tick queues one more of the held item; the command waits for the release.
        w->stepUseItemById(w->itemId);
      },
      kHoldPeriod);
}

void SoldierInfo::itemRelease() {
  // Must be cleared before checkEatItem below, which sends nothing while it is set.
  isDownStepItem = false;
  if (qualityFull) {
    manager::floatingTips().showError("满阶");
    return;
  }
  stopTimer(downTimer_);
  if (longClick) {
    longClick = false;
    save(fmt::format("SoldierInfo longclick itemView_icon {}", itemId));
    checkEatItem();
  } else {
    // A tap only queues one item. Several taps therefore gather into one command, which goes out
    // with the next checkEatItem, such as the one in onStepUp.
    stepUseItemById(itemId);
  }
}

// Redraws the panel from the hero's xp plus the queue, and renews stepEnable, which
// stepUseItemById relies on to refuse more items. Without an xp need in the quality row,
// stepEnable stays false and the button hidden.
void SoldierInfo::updateStep() {
  if (!stepCon) return;
  stepEnable = false;
  const trans::SUserSoldier* hero = sData ? &*sData : nullptr;
  xp = queuedXp(hero, cacheStep);
  if (jSoldierQuality && jSoldierQuality->xp) {
    needMaxXp = whole(*jSoldierQuality->xp);
    if (hero && needMaxXp > 0) {
      // The ratio is taken in double, as whole numbers would round down: 45 of 60 gives 0.75.
      stepUpEffect().initXpPercent(hero->quality, static_cast<double>(xp) / needMaxXp);
    } else {
      stepUpEffect().initXpPercent(0, 0);
    }
    // A need of zero counts as full at once.
    if (xp >= needMaxXp) {
      stepEnable = true;
      setText(part(stepCon, "bookCount2"), "");
    } else {
      setText(part(stepCon, "bookCount2"), fmt::format("({}/{})", xp, needMaxXp));
    }
  }
  showNode(part(stepCon, "btnStepUp"), stepEnable);
  showNode(part(stepCon, "isFull"), stepEnable);
  setText(part(stepCon, "bookName2"), "充满奥术能量");
  for (std::size_t n = 0; n < stepList.size(); ++n) {
    const auto& cell = stepList[n];
    cell->setVisible(!stepEnable);
    if (stepEnable) continue;
    auto it = std::find_if(cacheStep.begin(), cacheStep.end(), [n](const CacheStep& e) { return e.row == n + 1; });
    if (it == cacheStep.end()) continue;
    // Shows what remains after the queue: 10 held with 3 queued reads 7, before any command has
    // been sent.
    const std::int64_t left = it->packNum - it->useNum;
    auto icon = part(cell, "icon");
    setText(part(cell, "num"), std::to_string(left));
    gray(icon, left <= 0);
    ui::setButtonPoint(icon, left > 0 && SoldierData::enEatStepItem(hero));
  }
  ui::setButtonPoint(part(stepCon, "btnStepUp"), SoldierData::enStepUp(hero));
}

// Draws the book slot and sets bookCue, the text that holds back onStepUp. Everything is reset
// first, so when no book is found for this quality and occupation the cue stays empty and the step
// is not blocked by it.
void SoldierInfo::updateStepBook() {
  if (!sData || !jSoldier || !stepCon) return;
  const auto icon = part(stepCon, "nItemIcon");
  const auto notItem = part(stepCon, "nNotItem");
  const auto itemBg = part(stepCon, "nItemBg");
  setText(part(stepCon, "bookCount"), "(0/1)");
  bookCue.clear();
  showNode(notItem, false);
  ui::setButtonPoint(notItem, false);
  if (icon) icon->setScale(1);
  setImage(icon, "soldierd_book5.png", true);
  setText(part(stepCon, "nextQV"), "");
  if (!qualityFull) {
    // The name and colour are those of the next quality, hence the plus one; at full quality the
    // text stays blank.
    const auto [grade, suffix] = SoldierData::getQualityAndNum(sData->quality + 1u);
    setText(part(stepCon, "nextQV"), QualityData::getName(grade) + suffix);
    setColour(part(stepCon, "nextQV"), QualityData::getColor(grade));
  }
  const auto occu = server::findSoldierQualityOccu(sData->quality, jSoldier->occupation.value_or(0));
  const std::uint32_t book = occu && occu->cost ? whole(occu->cost->objid) : 0;
  const auto item = book ? server::findItem(book) : nullptr;
  if (!occu || !item) return;
  bookId = book;
  auto name = part(stepCon, "bookName");
  setText(name, item->name.value_or(""));
  // The count sits right behind the name, so the name's text must be set before its width is read.
  if (auto count = part(stepCon, "bookCount"); count && name)
    count->setPositionX(name->getPositionX() + name->getContentSize().width);
  // The book counts as worn either by the item data or by eatBookQ, which onEatBookQ sets. The
  // slot then turns grey and untouchable, and the return leaves bookCue empty.
  if (ItemData::getSoldierSkillBook(sData->guid) || eatBookQ) {
    for (const auto& n : {notItem, itemBg}) {
      touchable(n, false);
      if (n) n->setColor({128, 128, 128});
    }
    if (auto url = ItemData::getItemUrl(book)) setImage(icon, *url);
    if (icon) icon->setScale(0.6);
    setText(part(stepCon, "bookCount"), "(1/1)");
    return;
  }
  bookCue = item->name.value_or("") + " 不足";
  for (const auto& n : {notItem, itemBg}) {
    touchable(n, true);
    if (n) n->setColor({255, 255, 255});
  }
  const bool held = ItemData::getItemCount(book) > 0;
  // The recursive merge check is skipped when the book itself is already held.
  const bool mergeable = !held && ItemData::bookMergeRecursionCheck(book);
  const bool levelEnough = sData->level >= occu->limit_lv.value_or(0);
  // An empty state means there is no picture to show, and notItem stays hidden as set above.
  if (auto state = r::bookState(held, mergeable, levelEnough)) {
    setImage(notItem, fmt::format("soldierd_book{}.png", *state), true);
    showNode(notItem, true);
  }
  ui::setButtonPoint(notItem, r::bookStatePoint(held, mergeable, levelEnough));
}

// Refused while an icon is held, since the queue could not be sent then.
void SoldierInfo::onStepUp() {
  if (!sData || isDownStepItem) return;
  if (qualityFull) {
    manager::floatingTips().showError("恭喜您，已满阶");
    return;
  }
  // The queued xp has to leave before the quality command, which depends on it. It is sent even if
  // the missing book stops the step just below.
  checkEatItem();
  if (!bookCue.empty()) {
    manager::floatingTips().showError(bookCue);
    return;
  }
  soldierDefine().qStepQualify = sData->quality;
  // Read before the command, so that it holds the fight value from before the step.
  soldierDefine().upPreFight = SoldierData::getFightValue(sData->guid, c::kAttrSoldier);
  const std::uint32_t guid = sData->guid;
  if (sData->quality == 1) SoldierData::virShowStepSuccessUI(*sData);
  runHeroCommand("soldier qualityup", guid);
  // The next quality asks for a book of its own, so the worn mark must not carry over.
  eatBookQ = false;
}

// Takes the worn state into the slot and, when a book was put on, plays the effect over it. A mark
// without a hero applies to whichever hero is shown.
void SoldierInfo::onEatBookQ(const skillbook_rules::EatBookMark& mark) {
  // Another hero's wearing leaves this one's slot.
  if (mark.hero && (!sData || sData->guid != *mark.hero)) return;
  eatBookQ = mark.worn;
  updateStepBook();
  if (!mark.worn) return;
  const auto icon = part(stepCon, "nItemIcon");
  if (!stepCon || !icon) return;
  auto effect = std::dynamic_pointer_cast<display::ArmatureSprite>(bookEffect);
  if (!effect) {
    // Created on the first wearing only. Its callback takes it off the panel when called, so later
    // wearings may have to add it again before replaying from frame 0.
    effect = display::ArmatureSprite::addArmatureEx(kArmatures, "csgx-tx-01", "SoldierUI", stepCon,
                                                    icon->getPositionX(), icon->getPositionY(),
                                                    [](display::ArmatureSprite& a) { a.removeNextFrame(); }, 888, 0);
    bookEffect = effect;
  } else {
    if (!effect->getParent()) stepCon->addChild(effect, 888);
    effect->gotoAndPlay(0);
  }
}

void SoldierInfo::inductEatBook(std::uint32_t id, std::uint32_t soldierId) {
  if (const auto* hero = SoldierData::getSoldierBySId(soldierId))
    ports::heroWindowsPort().showSkillBookMerge(id, hero->guid);
}

// Gives null until the hero wears the book. The button may still be hidden, as its visibility
// depends on the xp in updateStep.
engine::NodePtr SoldierInfo::GetBtnStepUp(std::uint32_t soldierId) {
  const auto* hero = SoldierData::getSoldierBySId(soldierId);
  if (!hero || !ItemData::getSoldierSkillBook(hero->guid)) return nullptr;
  return part(stepCon, "btnStepUp");
}

// Queues the item with the fixed id 28 and sends it straight away, unlike a tap, which leaves it
// waiting. While an icon is held the sending is put off by checkEatItem.
void SoldierInfo::InductUseOneItem(std::int64_t count) {
  itemId = 28;
  stepUseItemById(28, count);
  checkEatItem();
}

}  // namespace game
