/*
 * Drives the leaderboard window from the shared ranking model: a press writes the model's type,
 * index or time and sends a list request, and refreshView rebuilds the rows when the RankList
 * event arrives. ctor builds the slot column and selects a slot, which already sends a request;
 * onShow then attaches the listener and the one-second timer, and onClose takes them off. The
 * refusals read the visibility of the slot badges, which tick sets from the activity end times, so
 * a badge is state as well as decoration. Callbacks hold weak pointers and do nothing once the
 * window is gone.
 */
#include "game/rank/view/RankUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/view/TeamCommon.h"
#include "game/rank/RankData.h"
#include "game/rank/RankRules.h"
#include "game/rank/ports/RankPorts.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BuildingTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"
#include "utils/DateTools.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

constexpr std::uint32_t kUnopened = 100;  // a building without its row opens at 100
constexpr double kActivityRise = 90;      // the floating button stands this far above the slot
// Heights in the scroll view's own space between which the selected slot counts as in view, both
// ends included: 335 shows the floating button, 336 hides it.
constexpr double kBandTop = 335, kBandBottom = -25;

// A null root gives null, so lookups can be chained from a slot that has no button, as badgeShows
// does.
engine::NodePtr child(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}
using ui::setText;
using ui::setImage;
using ui::setShown;
void trail(const std::string& text) { manager::saveTrail("UI", text); }
void refuse(const std::string& text) { manager::floatingTips().showError(text); }
std::int64_t now() { return gameData().getServerTime(); }

// A missing row and a row without common_open both give kUnopened, not 0, which would read as open
// from the start.
std::uint32_t openLevel(std::uint32_t building) {
  auto row = server::findBuilding(building);
  return row && row->common_open ? static_cast<std::uint32_t>(*row->common_open) : kUnopened;
}

std::uint32_t teamLevel() { return gameData().getSimpleDataByKey("team_level").value_or(0); }

}  // namespace

// --- slot buttons and rows ----------------------------------------------------------------

engine::NodePtr RankTypeUntil::createView(std::uint32_t slot) {
  auto view = ui::getLayout(kLayout);
  if (!view) return view;
  const std::string folder = std::string(RankUI::kFolder) + "ranktype/";
  auto icon = child(view, "bg.tou");
  setImage(icon, folder + "ranktypecoin_" + std::to_string(slot) + ".png");
  // Slot 1 keeps the icon's x from the layout; the other slots move it to 60 and keep their y.
  if (icon && slot != 1) icon->setPosition({60, icon->getPosition().y});
  setImage(child(view, "bg.name"), folder + "ranktypename_" + std::to_string(slot) + ".png");
  setShown(child(view, "bg.xz"), false);
  return view;
}

engine::NodePtr RankUIUntil::createView(const trans::SRankData* entry, std::uint32_t position) {
  auto row = ui::getLayout(kLayout);
  if (row) row->setContentSize({kWidth, kHeight});
  if (row && entry) refreshData(row, *entry, position);
  return row;
}

// Fills a row in place and can be called again on the same row. The position counts from 1 and
// picks the frame and the place mark; it is also what changeOf compares.
void RankUIUntil::refreshData(const engine::NodePtr& row, const trans::SRankData& entry, std::uint32_t position) {
  const auto& g = gameData();
  const bool ownPicture = entry.base.avatar == 0;
  std::uint32_t avatar = entry.base.avatar;
  std::string name = entry.base.name;
  if (ownPicture) {
    // No picture of its own: the player's own name and picture.
    avatar = g.getSimpleDataByKey("avatar").value_or(0);
    // Until the player record is loaded, the name that came with the entry stays.
    if (g.loaded()) name = g.user.simple.name;
  }
  setText(child(row, "name"), name);
  if (auto coin = child(row, "bg1.coin")) {
    setImage(coin, TeamData::getAvatarUrlById(avatar));
    coin->setScale(0.6);
  }
  setText(child(row, "num"), std::to_string(entry.info.first));

  const std::string until = std::string(RankUI::kFolder) + "rankuntil/";
  const std::string medals = std::string(RankUI::kFolder) + "rankpaiming/";
  // The cases below only switch parts on, so everything optional goes off first; otherwise a
  // refilled row that moved from a medal to a number would show both.
  for (const char* n : {"pbg", "pming", "weishang", "shang", "xia", "hen", "zrlabel", "bnum"})
    setShown(child(row, n), false);
  const auto mark = rank::placeMark(position);
  setImage(child(row, "bg"), until + (mark == rank::PlaceMark::kFirst ? "rankuntil_blue.png" : "rankuntil_red.png"));
  switch (mark) {
    case rank::PlaceMark::kNumber:
      setShown(child(row, "pbg"), true);
      setText(child(row, "pbg.pnum"), std::to_string(position));
      break;
    // First place is drawn like the other medals and differs only in the blue frame set above; the
    // position itself picks the medal's picture file.
    case rank::PlaceMark::kFirst:
    case rank::PlaceMark::kMedal:
      setShown(child(row, "pming"), true);
      setImage(child(row, "pming"), medals + "rankuip_" + std::to_string(position) + ".png");
      break;
    case rank::PlaceMark::kOffBoard:
      setShown(child(row, "weishang"), true);
      break;
  }

  // The mode is read from the model at drawing time, so the same entry can show a different kind
  // of change after a switch between real time and yesterday.
  const auto change = rank::changeOf(rankData().time, entry.base.index, position);
  using K = rank::Change::Kind;
  switch (change.kind) {
    case K::kSame: setShown(child(row, "hen"), true); break;
    case K::kRise:
      setShown(child(row, "shang"), true);
      setText(child(row, "shang.label"), std::to_string(change.amount));
      break;
    case K::kFall:
      setShown(child(row, "xia"), true);
      setText(child(row, "xia.label"), std::to_string(change.amount));
      break;
    case K::kYesterday:
      setShown(child(row, "zrlabel"), true);
      setText(child(row, "zrlabel"), std::to_string(change.amount));
      break;
  }

  // Only entries that carry equip_level get this text; a missing equip_type counts as 0.
  if (auto level = entry.data.find("equip_level"); level != entry.data.end()) {
    const auto type = entry.data.find("equip_type");
    setShown(child(row, "bnum"), true);
    setText(child(row, "bnum"), rank::equipText(level->second, type == entry.data.end() ? 0 : type->second));
  }
}

// --- the window ----------------------------------------------------------------------------

engine::NodePtr RankUI::slotButton(std::uint32_t slot) const {
  // Slots count from 1 and the array from 0: slot 11 reads element 10, while 0 and 12 give null.
  return slot >= 1 && slot <= savelist_.size() ? savelist_[slot - 1] : nullptr;
}

// Answers from the node's visible flag as setUpSlots or tick last left it, not from the activity
// port, so it is false before the first tick and can trail the real state until the next one. A
// slot without a button counts as not showing.
bool RankUI::badgeShows(std::uint32_t slot) const {
  auto badge = child(slotButton(slot), "bg.bg2");
  return badge && badge->isVisible();
}

bool RankUI::activityRuns(const char* name) const {
  const auto end = rank::ports::activityRankPort().activityEnd(name);
  // Strictly later: an activity whose end equals the current server second no longer runs, nor
  // does one the port does not know.
  return end && *end > now();
}

// Has to run after construction, because weak_from_this yields an empty pointer until a shared_ptr
// owns the window, and each callback made here would then do nothing.
void RankUI::ctor() {
  manager::popWayMgr().setSTBSkew(0, 30);
  isUpRoleTopView = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<RankUI>(weak.lock()); };
  const std::pair<const char*, void (RankUI::*)()> buttons[] = {
      {"bg.ssbtn", &RankUI::pressRealTime}, {"bg.zrbtn", &RankUI::pressYesterday}, {"bg.shuaxinbtn", &RankUI::pressRefresh}};
  for (const auto& [path, press] : buttons) {
    auto button = field(path);
    // Copied in by name: a lambda may not capture a structured binding before clang 16.
    TeamCommon::createButton(button, [self, call = press] {
      if (auto w = self()) ((*w).*call)();
    });
    if (button) button->setLocalZOrder(10);  // above the rows
  }
  for (const char* n : {"paiming", "bianhuaqingk", "phan", "yinsu", "bg2.sc", "sc", "vector", "bg3"}) field(n);
  setUpSlots();
}

// Shows only the button that leads to the other mode, and refresh only in real time. It reads
// model.time, so callers set the mode before calling it.
void RankUI::header() {
  const bool yesterday = rankData().time == c::kRankAttrCopy;
  setShown(field("bg.ssbtn"), yesterday);
  setShown(field("bg.zrbtn"), !yesterday);
  setShown(field("bg.shuaxinbtn"), !yesterday);
  setText(field("paiming"), yesterday ? "昨日排名" : "实时排名");
  setText(field("bianhuaqingk"), yesterday ? "变动情况" : "昨日排名");
  setImage(field("phan"), std::string(kFolder) + "ranktitle/" + (yesterday ? "rankui_phb2.png" : "rankui_phb1.png"));
}

void RankUI::pressRealTime() {
  trail("RankUI click down ssbtn");
  auto& model = rankData();
  // Asked before anything is written, so a refused press leaves the mode, the header and the list
  // as they were.
  if (auto no = rank::realTimeRefusal(model.type, badgeShows(rank::kGoldNumSlot))) return refuse(*no);
  model.time = c::kRankAttrReal;
  model.sendRankList();
  header();
}

void RankUI::pressYesterday() {
  trail("RankUI click down zrbtn");
  auto& model = rankData();
  if (auto no = rank::yesterdayRefusal(model.type, badgeShows(rank::kGoldNumSlot), badgeShows(rank::kFightValueSlot),
                                       gameData().isOpenPassOneDay()))
    return refuse(*no);
  model.time = c::kRankAttrCopy;
  model.sendRankList();
  header();
}

void RankUI::pressRefresh() {
  trail("RankUI click down shuaxinbtn");
  rankData().sendRankList(true);
  setShown(field("sc"), false);  // the rows come back with the answer
}

// The order matters: the mode is settled before header draws it, the buttons exist before the
// offered slots are picked from them, and pressIndex comes last because it marks the selection on
// those buttons.
void RankUI::setUpSlots() {
  auto& model = rankData();
  // The gold type goes back to real time whether or not its activity runs, the fight-value type
  // only while its activity does.
  if ((rank::isFightValue(model.type) && activityRuns(rank::kFightValueActivity)) || rank::isGoldNum(model.type))
    model.time = c::kRankAttrReal;
  header();

  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (const auto& s : rank::slots()) {
    auto button = RankTypeUntil::createView(s.index);
    if (!button) continue;
    ui::createScaleButton(button, ui::ScaleButtonOptions{.scaleOnPress = false});
    const std::uint32_t index = s.index;
    ui::addTouchEnded(button, [weak, index](const display::TouchArgs&) {
      if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) w->touchSlot(index);
    });
    // Badges start hidden and stay so until the first tick, also during the pressIndex call below.
    setShown(child(button, "bg.bg2"), false);
    // Slot indices must lie between 1 and 11, the size of the array; index 1 goes to element 0.
    savelist_[s.index - 1] = button;
  }
  ranklist_ = rank::offeredSlots(teamLevel(), openLevel(rank::kTempleBuilding), openLevel(rank::kMarketBuilding),
                                 activityRuns(rank::kGoldNumActivity));
  // Buttons of slots that are not offered stay in savelist_ but do not enter the column, which
  // follows the order of ranklist_.
  std::vector<engine::NodePtr> column;
  for (auto slot : ranklist_) column.push_back(savelist_[slot - 1]);
  auto sc = fieldAs<engine::ui::ScrollView>("bg2.sc");
  if (sc) {
    ui::initScrollviewWith(sc, column, 1, 0, 0, 0, 0);
    // The column's own listener: the floating button follows the selected slot.
    sc->addEventListener([weak](engine::ui::ScrollView*, engine::ui::ScrollView::EventType) {
      if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) w->placeActivityButton();
    });
  }

  const auto first = rank::initialSlot(model.type, activityRuns(rank::kGoldNumActivity));
  // pressIndex writes the type again from the slot table; this assignment is the one that counts
  // when the table has no such slot and pressIndex returns early.
  model.type = first.type;
  pressIndex(first.index);
  setText(field("yinsu"), first.caption);
}

// A slot outside the offered ones is ignored silently, a refused one shows its reason. Both checks
// live here and not in pressIndex, so a direct call of that method, as in setUpSlots, passes them
// by.
void RankUI::touchSlot(std::uint32_t slot) {
  if (std::find(ranklist_.begin(), ranklist_.end(), slot) == ranklist_.end()) return;
  if (auto no = rank::slotTouchRefusal(slot, badgeShows(slot), rankData().time)) return refuse(*no);
  pressIndex(slot);
}

void RankUI::pressIndex(std::uint32_t slot) {
  const rank::Slot* s = nullptr;
  for (const auto& candidate : rank::slots())
    if (candidate.index == slot) s = &candidate;
  // An unknown slot returns before the first write, so the old selection, button and timer stay.
  if (!s) return;
  for (const auto& b : savelist_) setShown(child(b, "bg.xz"), false);
  setShown(child(slotButton(slot), "bg.xz"), true);
  removeActivityButton();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Each press restarts the wait: after presses at 0.0 and 0.1 seconds, one offer runs, at about
  // 0.3. The offer reads the model's type when it fires, so it matches the last press.
  offerTimer_ = core::timerMgr().killTimer(offerTimer_);
  offerTimer_ = core::timerMgr().callLater(
      [weak] {
        if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) {
          // The timer has fired, so its id is dropped before a later killTimer could be given it.
          w->offerTimer_ = 0;
          w->offerActivityButton();
        }
      },
      0.2);
  lastPressed_ = slot;
  auto& model = rankData();
  // Type and index must be in the model before the request, since sendRankList is not told the
  // slot.
  model.type = s->type;
  model.index = slot;
  model.sendRankList();
}

void RankUI::removeActivityButton() {
  if (floatBtn_) floatBtn_->removeFromParent();
  floatBtn_ = nullptr;
}

void RankUI::offerActivityButton() {
  // Replaces a button that is already there, so the delayed offer of pressIndex and the one from
  // the first tick leave at most one.
  removeActivityButton();
  if (!rank::activityButtonShows(rankData().type, badgeShows(rank::kFightValueSlot), badgeShows(rank::kGoldNumSlot)))
    return;
  auto button = engine::ui::ImageView::create(kActivityButton);
  ui::createScaleButton(button);
  // The window holds the button and the button holds this callback; a strong pointer here would
  // close the circle and keep the window alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui::addTouchEnded(button, [weak](const display::TouchArgs&) {
    if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) w->touchActivityButton();
  });
  addChild(button, 20);
  // Set before placing, because placeActivityButton returns at once while floatBtn_ is null.
  floatBtn_ = button;
  placeActivityButton();
  manager::TipsMgr::suspendBtnAction(button, 10, 0);
}

void RankUI::placeActivityButton() {
  auto slot = slotButton(lastPressed_);
  auto sc = field("bg2.sc");
  // Without a parent the slot's position cannot be turned into a world position, so the button is
  // left where it is.
  if (!floatBtn_ || !slot || !sc || !slot->getParent()) return;
  // The slot's place in the column's space decides whether the button is in view.
  const auto inColumn = sc->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
  floatBtn_->setVisible(inColumn.y <= kBandTop && inColumn.y >= kBandBottom);
  // The position is converted a second time, now into the window's space, because the button is a
  // child of the window and not of the column. A slot at y 200 there puts the button at 290.
  const auto here = convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()));
  floatBtn_->setPosition({here.x, here.y + kActivityRise});
}

void RankUI::touchActivityButton() {
  // The button is only offered for the two timed rankings, so a type other than fight value is
  // treated as gold here.
  const bool fight = rank::isFightValue(rankData().type);
  const char* name = fight ? rank::kFightValueActivity : rank::kGoldNumActivity;
  // Asked again of the port, since the activity can end between the last tick and the touch.
  if (!activityRuns(name)) return;
  // The family is chosen before the window is opened, so that it is already set when the window
  // shows.
  rank::ports::activityRankPort().curSelectType(fight ? kFightValueFamily : kGoldNumFamily);
  core::command().run("ui show", {std::string("ActivityUI"), std::int64_t{manager::SPECIAL}});
}

void RankUI::refreshView() {
  const auto& model = rankData();
  setText(field("yinsu"), rank::captionOf(model.type));
  setShown(field("sc"), true);
  auto sc = fieldAs<engine::ui::ScrollView>("sc");
  list_.clear();
  const auto& entries = model.getRankList();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Places come from the entry's index, entry 0 being place 1, so a row that could not be
    // created leaves a gap and does not shift the places after it.
    if (auto row = RankUIUntil::createView(&entries[i], static_cast<std::uint32_t>(i + 1))) list_.push_back(row);
  }
  if (sc) ui::initScrollviewWith(sc, list_, 1, 0, 0, 0, 0);

  // The old own row goes before the new data is looked at, so an answer without an own entry
  // leaves no stale row.
  if (ownRow_) ownRow_->removeFromParent();
  ownRow_ = nullptr;
  const auto& own = model.getRankUs();
  auto place = field("vector");
  if (own && place) {
    // The index counts from 0, so 0 becomes place 1. The sum is made in 64 bits and clamped, so a
    // negative index ends as place 0 instead of wrapping to a huge unsigned number.
    const auto position = static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t{own->index} + 1, 0));
    ownRow_ = RankUIUntil::createView(&own->data, position);
    if (ownRow_) place->addChild(ownRow_);
  }
}

void RankUI::tick() {
  const std::pair<std::uint32_t, const char*> timed[] = {{rank::kFightValueSlot, rank::kFightValueActivity},
                                                         {rank::kGoldNumSlot, rank::kGoldNumActivity}};
  for (const auto& [slot, name] : timed) {
    auto badge = child(slotButton(slot), "bg.bg2");
    const auto end = rank::ports::activityRankPort().activityEnd(name);
    const bool runs = end && *end > now();
    setShown(badge, runs);
    // With the end at 1000 and the server time at 940, the label is made from 60 seconds.
    if (runs) setText(child(badge, "label"), core::DateTools::secondToStringTwo(*end - now(), 4));
  }
  // An offer made before the first tick finds both badges still hidden, so it is repeated once now
  // that they are set. The badge loop has to stay above this.
  if (firstTick_) {
    firstTick_ = false;
    offerActivityButton();
  }
}

void RankUI::onShow() {
  setImage(field("bg3"), "image/ui/RankUI/rankui_bgui.png");
  setText(field("yinsu"), rank::captionOf(rankData().type));
  if (auto sc = fieldAs<engine::ui::ScrollView>("bg2.sc")) {
    // Uses the index that pressIndex stored during ctor, so the column opens near the selected
    // slot.
    switch (rank::columnJump(rankData().index)) {
      case rank::ColumnJump::kTop: sc->jumpToTop(); break;
      case rank::ColumnJump::kMiddle: sc->jumpToPercentVertical(50); break;
      case rank::ColumnJump::kBottom: sc->jumpToBottom(); break;
    }
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Kept in a member because onClose must hand the same handler to removeListener.
  on_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) w->refreshView();
  });
  core::eventMgr().addListener(ET::RankList, on_);
  // Stops a timer left from an earlier show, so two never tick side by side.
  timer_ = core::timerMgr().killTimer(timer_);
  timer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto w = std::dynamic_pointer_cast<RankUI>(weak.lock())) w->tick();
      },
      1);
  // The list may be there already (a cached slot announced before the window showed).
  if (!rankData().getRankList().empty()) refreshView();
}

// Hides the waiting sign even if no answer came, and stops both timers so that neither works on a
// closed window that something still holds.
void RankUI::onClose() {
  core::command().run("loading wait hide", {std::string(RankData::kWaitKey)});
  timer_ = core::timerMgr().killTimer(timer_);
  offerTimer_ = core::timerMgr().killTimer(offerTimer_);
  core::eventMgr().removeListener(ET::RankList, on_);
  removeActivityButton();
}

void registerRankWindows() {
  ui::createUIClass<RankUI>(RankUI::kName, RankUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
