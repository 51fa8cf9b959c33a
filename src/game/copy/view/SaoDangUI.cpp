/*
 * Shows the rewards of a sweep as numbered blocks that appear one by one, and holds the player in
 * the window until the result, a refusal or a timeout is in. The show command opens the window and
 * then calls waitFor, which registers the expected reply and its refusals. The rewards themselves
 * arrive separately, as events whose values are decoded into lists and passed to showBlocks. That
 * builds the blocks hidden and starts a timer, and revealNext uncovers them in order. The answered
 * flag links the two paths: once results are shown, a late refusal or timeout no longer raises a
 * tip.
 */
#include "game/copy/view/SaoDangUI.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/BossRules.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/SaoDangData.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "game/totem/TotemData.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

// Labels in these layouts may be plain text or digit atlases, so both types are tried. A null or
// other node is skipped, which lets callers pass lookups that found nothing.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}

void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}

engine::NodePtr child(const engine::NodePtr& tree, std::string_view path) {
  return tree ? ui::fieldPath(*tree, path) : nullptr;
}

// A sheet frame when the cache knows it, else nothing (a file name is loaded as a file).
std::shared_ptr<display::Sprite> iconSprite(const std::string& url, bool file) {
  if (url.empty()) return nullptr;
  if (file) return display::Sprite::create(url);
  auto frame = engine::director().getSpriteFrameCache().getSpriteFrameByName(url);
  return frame ? display::Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

// Accepts a bare array or an object with `coin_list`. Elements that are not objects are dropped,
// so two entries with a stray number between them give two; any other value gives an empty list.
std::vector<trans::S3UInt32> sweepListFromValue(const core::Value& v) {
  const core::Value& list = v.isObject() ? v.get("coin_list") : v;
  std::vector<trans::S3UInt32> out;
  for (std::size_t k = 0; list.isArray() && k < list.size(); ++k) {
    if (list.at(k).isObject()) out.push_back(trans::fromValue<trans::S3UInt32>(list.at(k)));
  }
  return out;
}

// An inner value that cannot be read still adds an empty list. Later lists thus keep their place:
// with three results and an unreadable second, the third is still numbered 3.
std::vector<std::vector<trans::S3UInt32>> sweepListsFromValue(const core::Value& v) {
  std::vector<std::vector<trans::S3UInt32>> lists;
  for (std::size_t i = 0; v.isArray() && i < v.size(); ++i) lists.push_back(sweepListFromValue(v.at(i)));
  return lists;
}

// --- SdBoxItem ------------------------------------------------------------------------

std::shared_ptr<SdBoxItem> SdBoxItem::create(const trans::S3UInt32& entry) {
  auto cell = display::createNode<SdBoxItem>();
  cell->setData(entry);
  return cell;
}

// When the layout is missing, img_item stays null and setData leaves the cell empty.
void SdBoxItem::ctor() {
  tree = ui::getLayout(kLayout);
  if (!tree) return;
  addChild(tree);
  setContentSize(tree->getContentSize());
  img_item = child(tree, "img_item");
  txt_num = child(tree, "txt_num");
  setText(txt_num, "");
}

void SdBoxItem::setData(const trans::S3UInt32& entry) {
  if (!img_item) return;
  const engine::Size s = img_item->getContentSize();
  const engine::Vec2 mid{s.width / 2, s.height / 2};
  // Glyphs and soldiers never set a count, so their cells show a picture without a number.
  count.clear();
  switch (entry.cate) {
    case c::kCoinMoney: {
      icon = iconSprite(coinData().getCoinUrl(entry.cate, entry.objid).value_or(""), false);
      count = std::to_string(entry.val);
      break;
    }
    case c::kCoinGlyph:
      // The glyph picture is asked for only while a StaticDataMgr is registered; otherwise the
      // cell has no icon.
      if (core::Services::current().find<server::StaticDataMgr>())
        icon = TotemData::getGlyphObject(entry.objid, "SaoDangUI", nullptr, mid.x, mid.y);
      break;
    case c::kCoinSoldier: {
      auto row = server::findSoldier(entry.objid);
      if (row) icon = display::Sprite::create(SoldierData::getAvatarUrl(*row));
      break;
    }
    default: {
      // Item and totem pictures are loaded as files; the other categories here must already be in
      // the sprite frame cache, or they show no icon.
      const bool file = entry.cate == c::kCoinItem || entry.cate == c::kCoinTotem;
      icon = iconSprite(CopyRewardData::getRewardIconUrl(entry), file);
      if (entry.cate == c::kCoinItem) {
        auto row = server::findItem(entry.objid);
        // An item without a table row, or whose row has no quality, gets the background of quality
        // 1.
        const int quality = row ? static_cast<int>(row->quality.value_or(1)) : 1;
        frame = display::Sprite::create(ItemData::getItemBgUrl(quality));
        frame->setPosition(mid.x, mid.y);
        // Draw order matters here: the frame at -1 lies behind the icon, which is added at the
        // default order, and the book mark at 2 lies above it.
        img_item->addChild(frame, -1);
        if (SoldierData::checkSoldiersBooks(entry.objid)) {
          bookMark = display::Sprite::create(kBookMark);
          bookMark->setPosition(s.width - 10, s.height - 10);
          img_item->addChild(bookMark, 2);
        }
        // The count may come back as ready text or as a number; text is shown unchanged.
        auto shown = saoDangData().getSaoDangItem(entry.objid, entry.val);
        count = std::holds_alternative<std::string>(shown) ? std::get<std::string>(shown)
                                                           : std::to_string(std::get<std::int64_t>(shown));
      } else {
        count = std::to_string(entry.val);
      }
      break;
    }
  }
  if (icon) {
    // An icon that is already attached keeps its parent and position; only a loose one is centred
    // and added.
    if (!icon->getParent()) {
      icon->setPosition(mid.x, mid.y);
      img_item->addChild(icon);
    }
  }
  setText(txt_num, count);
}

// --- SdResultItem ---------------------------------------------------------------------

std::shared_ptr<SdResultItem> SdResultItem::create(int number, const std::vector<trans::S3UInt32>& list, bool copy) {
  auto block = display::createNode<SdResultItem>();
  block->setData(number, list, copy);
  return block;
}

void SdResultItem::ctor() {
  tree = ui::getLayout(kLayout);
  if (tree) addChild(tree);
}

// In copy mode, categories other than items and the three totals are left out. A total shows the
// last entry of its category, or the initial "0" if there is none.
void SdResultItem::setData(int number, const std::vector<trans::S3UInt32>& list, bool copy) {
  std::vector<trans::S3UInt32> cellEntries;
  for (const auto& e : list) {
    if (!copy) {
      cellEntries.push_back(e);
      continue;
    }
    if (e.cate == c::kCoinItem) cellEntries.push_back(e);
    else if (e.cate == c::kCoinTeamXp) exp = std::to_string(e.val);
    else if (e.cate == c::kCoinMoney) coin = std::to_string(e.val);
    else if (e.cate == c::kCoinWater) solution = std::to_string(e.val);
  }
  const engine::Size base = tree ? tree->getContentSize() : engine::Size{540, kRowHeight};
  const int rows = bossrules::cellRows(static_cast<int>(cellEntries.size()));
  // The layout already has room for one row, so only further rows add height: three rows add 220.
  const double extra = kRowHeight * (rows - 1);
  // showBlocks stacks blocks by this size, so it must include the extra rows before the block is
  // placed.
  setContentSize({base.width, base.height + extra});
  // The number and totals stay at the top; the cells grow downwards under them.
  if (tree) tree->setPosition(0, extra);
  setText(child(tree, "con_items.atl_times"), std::to_string(number));
  setText(child(tree, "panel_coin.atl_exp"), exp);
  setText(child(tree, "panel_coin.atl_coin"), coin);
  setText(child(tree, "panel_coin.atl_solution"), solution);
  // Without copy mode the totals are never filled in, so their labels and icons are hidden rather
  // than left at 0.
  if (!copy) {
    for (const char* path : {"panel_coin.atl_exp", "panel_coin.atl_coin", "panel_coin.atl_solution",
                             "panel_coin.img_icon_exp", "panel_coin.img_icon_coin", "panel_coin.img_icon_solution"})
      setShown(child(tree, path), false);
  }
  auto holder = child(tree, "con_items");
  for (std::size_t i = 0; i < cellEntries.size(); ++i) {
    auto cell = SdBoxItem::create(cellEntries[i]);
    // Cells fill a row from left to right before starting the next. The first sits at (160, 10),
    // the second column starts at x 280 and the second row at y -100, in the space gained by
    // raising the layout.
    const int row = static_cast<int>(i) / bossrules::kCellsPerRow;
    const int col = static_cast<int>(i) % bossrules::kCellsPerRow;
    cell->setPosition(160 + col * kCellWidth, 10 - row * kRowHeight);
    if (holder) holder->addChild(cell);
    else addChild(cell);
    cells.push_back(cell);
  }
}

// --- SaoDangUI ------------------------------------------------------------------------

void SaoDangUI::ctor() {
  // The window starts without a way to close it; waitFor, endWait, an empty result or the last
  // revealed block brings the button back.
  setShown(field("btn_close"), false);
  if (auto b = field("btn_close")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [this](const display::TouchArgs&) { onCloseButton(); });
  }
}

void SaoDangUI::onShow() {
  // Handlers hold the window weakly, so being registered does not keep it alive, and an event that
  // comes after it is gone does nothing.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<SaoDangUI>(weak.lock()); };
  auto on = [self](auto fn) {
    return core::EventMgr::handler([self, fn](const core::Value& v, const core::EventName&) {
      if (auto w = self()) fn(*w, v);
    });
  };
  events_ = {
      {ET::ShowResultList, on([](SaoDangUI& w, const core::Value& v) { w.showResult(sweepListsFromValue(v)); })},
      {ET::ShowTomb, on([](SaoDangUI& w, const core::Value& v) { w.showTomb(sweepListsFromValue(v)); })},
      {ET::ShowTrial, on([](SaoDangUI& w, const core::Value& v) { w.showTrial(sweepListFromValue(v)); })},
  };
  core::eventMgr().addList(events_);
}

// Names must match exactly; anything else, including the empty name used when the command has no
// argument, gives no sweep.
std::optional<SaoDangUI::Sweep> SaoDangUI::sweepNamed(std::string_view name) {
  if (name == "copy") return Sweep::kCopy;
  if (name == "tomb") return Sweep::kTomb;
  if (name == "trial") return Sweep::kTrial;
  return std::nullopt;
}

namespace {

// The reply of each sweep and what the server refuses it with: the copy sweep over the
// boss, its attempts, its score, the stamina and the diamonds for missing tickets; the
// trial's over the trial and its tries; the tomb's over the tomb. Each of the three is
// refused for diamonds too.
struct SweepWait {
  const char* reply;
  // Error keys that end the wait. kErrCoinLack is in each sweep's list, but waitFor handles it
  // differently from the rest.
  std::vector<std::string> refusals;
};
SweepWait sweepWait(SaoDangUI::Sweep sweep) {
  // A new sweep kind needs a case here as well as a name in sweepNamed; the fallback at the end
  // carries a null reply name.
  switch (sweep) {
    case SaoDangUI::Sweep::kCopy:
      return {"PRCopyBossMopup",
              {"kErrCopyMopupTimesNotEnough", "kErrCopyMopupTimesFull", "kErrCopyBossMopupScore",
               "kErrCopyMopupNotExist", "kErrCopyBossNotExist", "kErrCopyNotPass", "kErrCopyStrengthNotEnought",
               "kErrCoinLack"}};
    case SaoDangUI::Sweep::kTomb:
      return {"PRTombMopUp", {"kErrTombNotOpen", "kErrTombPlayerData", "kErrCoinLack"}};
    case SaoDangUI::Sweep::kTrial:
      return {"PRTrialMopUp",
              {"kErrTrialNotOpen", "kErrTrialTryCount", "kErrTrialDataNoExit", "kErrCoinLack"}};
  }
  return {};
}

}  // namespace

void SaoDangUI::waitFor(std::optional<Sweep> sweep) {
  // Any earlier wait is dropped first, so the window follows one sweep at a time.
  sweep_.forget();
  answered = false;
  // Without a known sweep or a request ledger no refusal or timeout could ever arrive to bring the
  // close button back, so it is shown at once.
  if (!sweep || !findWaitedRequests()) {
    // Nothing to wait for: the player is not held.
    answered = true;
    setShown(field("btn_close"), true);
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<SaoDangUI>(weak.lock()); };
  SweepWait wait = sweepWait(*sweep);
  WaitedRequests::Request r;
  r.feature = "sweep";
  r.replies = {wait.reply};
  r.refusals = std::move(wait.refusals);
  r.timeout = kWaitLimit;
  r.onRefused = [self](WaitedRequests::Id, const std::string& key) {
    auto w = self();
    if (!w) return;
    // This refusal removes the window instead of calling endWait, so the no-result tip is not
    // shown.
    if (key == "kErrCoinLack") {
      // Short of diamonds, whichever sweep it was: the sweep window goes.
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
      return;
    }
    w->endWait();
  };
  r.onTimeout = [self](WaitedRequests::Id) {
    if (auto w = self()) w->endWait();
  };
  sweep_.wait(std::move(r));
}

void SaoDangUI::endWait() {
  // Makes the end of the wait happen once: after results, a refusal or an earlier timeout, a
  // further call neither shows the tip nor touches the button.
  if (answered) return;
  answered = true;
  setShown(field("btn_close"), true);
  manager::floatingTips().showError(kNoResult);
}

void SaoDangUI::showResult(const std::vector<std::vector<trans::S3UInt32>>& lists) { showBlocks(lists, true); }
void SaoDangUI::showTomb(const std::vector<std::vector<trans::S3UInt32>>& lists) { showBlocks(lists, false); }
// The single list is wrapped as one block with number 1. Even an empty trial list therefore makes
// a block and goes through the reveal.
void SaoDangUI::showTrial(const std::vector<trans::S3UInt32>& list) { showBlocks({list}, false); }

// May run again while the window is open, since it clears the previous blocks and counters before
// building new ones.
void SaoDangUI::showBlocks(const std::vector<std::vector<trans::S3UInt32>>& lists, bool copy) {
  answered = true;
  // The timer must stop before the blocks are replaced, because revealNext indexes into them by
  // shownBlocks.
  stopReveal();
  auto scroll = fieldAs<engine::ui::ScrollView>("scr_result");
  for (auto& b : blocks) b->removeFromParent();
  blocks.clear();
  shownBlocks = 0;
  shownHeight = 0;
  int number = 0;
  double total = 0;
  for (const auto& list : lists) {
    auto block = SdResultItem::create(++number, list, copy);
    block->setVisible(false);
    // Spacing is counted only between blocks: three of height 110 give 110 + 112 + 112 = 334.
    total += block->getContentSize().height + (number > 1 ? kSpacing : 0);
    blocks.push_back(block);
  }
  if (scroll) {
    const engine::Size view = scroll->getContentSize();
    scroll->setInnerContainerSize({view.width, std::max(total, view.height)});
    // The inner area is never shorter than the view, so a short result hangs from the top. With a
    // total of 334 in a view of 500, blocks of 110 land at y 390, 278 and 166.
    const double contentTop = std::max(total, view.height);
    double y = contentTop;
    for (auto& b : blocks) {
      y -= b->getContentSize().height;
      b->setPosition(0, y);
      y -= kSpacing;
      scroll->addChild(b);
    }
    scroll->jumpToTop();
  }
  // With nothing to reveal, no timer would bring the button back, so it is shown here.
  if (blocks.empty()) {
    setShown(field("btn_close"), true);
    return;
  }
  // Results can come after endWait has already shown the button; it is hidden again until the
  // reveal is over.
  setShown(field("btn_close"), false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto tick = [weak](double) {
    if (auto w = std::dynamic_pointer_cast<SaoDangUI>(weak.lock())) w->revealNext();
  };
  revealTimer_ = core::timerMgr().startTimer(tick, kStep);
}

void SaoDangUI::revealNext() {
  if (shownBlocks >= static_cast<int>(blocks.size())) {
    stopReveal();
    return;
  }
  auto& block = blocks[static_cast<std::size_t>(shownBlocks)];
  block->setVisible(true);
  ++shownBlocks;
  // Adds up exactly as the total in showBlocks does, so the two are equal once the last block is
  // visible.
  shownHeight += block->getContentSize().height + (shownBlocks > 1 ? kSpacing : 0);
  auto scroll = fieldAs<engine::ui::ScrollView>("scr_result");
  if (scroll) {
    const double view = scroll->getContentSize().height;
    const double total = scroll->getInnerContainerSize().height;
    // Scrolling starts once the shown blocks no longer fit. With five blocks of 110 (total 558) in
    // a view of 300, the third gives 330 > 300; shownHeight is 334, so the offset is -224, which
    // brings that block's lower edge to the bottom of the view.
    if (block->getContentSize().height * shownBlocks > view)
      scroll->scrollToOffset({0, -(total - shownHeight)}, kScrollTime, true);
  }
  // The button appears in the same tick as the last block, not one step later.
  if (shownBlocks == static_cast<int>(blocks.size())) {
    setShown(field("btn_close"), true);
    stopReveal();
  }
}

void SaoDangUI::stopReveal() {
  // An id of 0 means no timer is running, so this may be called at any time; killTimer's result
  // replaces the old id.
  if (revealTimer_) revealTimer_ = core::timerMgr().killTimer(revealTimer_);
}

void SaoDangUI::onCloseButton() {
  manager::actionMgr().save("UI", "SaoDangUI click btn_close");
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
}

// Managers are looked up with find, so closing still completes when one of them is not registered.
void SaoDangUI::onClose() {
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) {
    if (revealTimer_) revealTimer_ = timers->killTimer(revealTimer_);
  }
  // Ends the wait together with the window, so no later refusal or timeout is awaited for it.
  sweep_.forget();
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    auto keep = events_;
    events->removeList(events_);
  }
  events_.clear();
}

void registerSaoDangUI() {
  ui::createUIClass<SaoDangUI>(SaoDangUI::kName, SaoDangUI::kLayout, ui::kPopSmallToBig)->traits.holdsBack = {
      manager::InductUI};
  core::command().bind("SaoDangUI show", [](const core::Command::Args& a) {
    const std::string name = a.empty() ? std::string() : a[0].stringOr("");
    const auto sweep = SaoDangUI::sweepNamed(name);
    // An unknown name is logged but the window still opens; waitFor then gets no sweep and shows
    // the close button at once.
    if (!sweep) core::logMgr().error("SaoDangUI show: no sweep named '" + name + "'; nothing to wait for");
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (!pop) return core::Value();
    pop->popUpWindow(SaoDangUI::kName, true, manager::MODEL, true);
    // The wait can start only after popUpWindow, since the window is fetched from the manager by
    // name.
    if (auto w = std::dynamic_pointer_cast<SaoDangUI>(pop->getWindow(SaoDangUI::kName))) w->waitFor(sweep);
    return core::Value();
  });
}

}  // namespace game
