/*
 * Draws the trial windows and turns presses into commands. TrialMainUI holds a row of trial items
 * and a sliding strip of difficulty cards. An item's button dispatches TrialDifficulty, and the
 * window answers by moving that item left and sliding the strip in, or by undoing both, depending
 * on the item's attr (0 while picked). A card leads on to the line-up window or to a sweep. The
 * cards write the model's currentTrial, building the main window resets it, and TrialRuleUI reads
 * it to choose its text.
 */
#include "game/trial/view/TrialWindows.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/session/DoubleBadges.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/TrialRules.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/RedPoint.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
namespace tr = trialrules;

namespace {

constexpr const char* kImages = "image/ui/TrialUI/TrialMainUI/";

std::string image(const std::string& name) { return std::string(kImages) + name; }

// A null node or one of another type is skipped, so callers can pass on whatever the layout lookup
// gave them.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}

// An empty file name keeps the present textures. The difficulty cards use this to change nothing
// but the button's state.
void setButton(const engine::NodePtr& n, const std::string& file, bool enabled) {
  auto b = std::dynamic_pointer_cast<engine::ui::Button>(n);
  if (!b) return;
  if (!file.empty()) b->loadTextures(file, "", "");
  b->setEnabled(enabled);
  b->setBright(enabled);
}

// Called with both values of gray on refresh, so a node that was grayed earlier gets its normal
// look back. Without a ProgramMgr service the node stays as it is.
void setGray(const engine::NodePtr& n, bool gray) {
  if (!n) return;
  auto* programs = core::Services::current().find<display::ProgramMgr>();
  if (!programs) return;
  if (gray) programs->setGray(n.get());
  else programs->setNormal(n.get());
}

// Markup drawn into a holder node, replacing what it showed.
void drawMarkup(const engine::NodePtr& holder, const std::string& text, double width) {
  if (!holder) return;
  // Clearing comes before the empty check, so empty text blanks the holder instead of leaving the
  // old markup.
  holder->removeAllChildren();
  if (text.empty()) return;
  ui::RichTextLayout rows;
  rows.width = width;
  ui::RichTextUtil::DisposeRichText(text, holder, rows);
}

engine::NodePtr child(const engine::NodePtr& tree, std::string_view path) {
  return tree ? ui::fieldPath(*tree, path) : nullptr;
}

bool running(const char* name) { return copy_ports::copyActivityPort().checkIsInActivity(name); }

// A missing data service, a missing row and a row without data all give an empty string, which
// trialActivityLine takes as having no value to show.
std::string globalText(const char* name) {
  if (!core::Services::current().find<server::StaticDataMgr>()) return "";
  auto g = server::findGlobal(name);
  return g ? g->data.value_or("") : "";
}

std::string dateText(std::int64_t t) {
  const auto d = gameData().getServerDate(t);
  return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

}  // namespace

// The extra-tries activity takes precedence over the all-open one. While it runs, a missing date
// or value gives an empty line, and the second activity is not tried.
std::string trialActivityLine() {
  auto& acts = copy_ports::copyActivityPort();
  if (acts.checkIsInActivity(tr::kCountAdd)) {
    auto from = acts.activityStartTime(tr::kCountAdd);
    auto to = acts.activityEndTime(tr::kCountAdd);
    const std::string value = globalText(tr::kCountAdd);
    if (from && to && !value.empty()) return tr::countAddLine(dateText(*from), dateText(*to), value);
    return "";
  }
  if (acts.checkIsInActivity(tr::kAllOpen)) {
    auto from = acts.activityStartTime(tr::kAllOpen);
    auto to = acts.activityEndTime(tr::kAllOpen);
    if (from && to) return tr::allOpenLine(dateText(*from), dateText(*to));
  }
  return "";
}

// --- TrialMainItem --------------------------------------------------------------------

std::shared_ptr<TrialMainItem> TrialMainItem::create(const server::TrialPtr& row) {
  // The row is set after createNode returns, so ctor has to manage without it. Images that depend
  // on the row are therefore loaded here.
  auto item = display::createNode<TrialMainItem>();
  item->row = row;
  if (row) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::ImageView>(item->title))
      t->loadTexture(image(fmt::format("TrialMain_title{}.png", static_cast<int>(row->id))));
    if (auto p = std::dynamic_pointer_cast<engine::ui::ImageView>(item->bg))
      p->loadTexture(image("TrialMain_bg1.png"));
  }
  return item;
}

// Without a layout the method returns early and the node fields stay unset, which is why later
// methods test them before use.
void TrialMainItem::ctor() {
  tree = ui::getLayout(kLayout);
  if (!tree) return;
  addChild(tree);
  setContentSize(tree->getContentSize());
  title = child(tree, "title");
  bg = child(tree, "bg");
  btn = child(tree, "btn");
  txt = child(tree, "txt");
  rich = engine::Node::create();
  rich->setPosition(20, 90);
  tree->addChild(rich, 5);
  if (btn) {
    ui::createScaleButton(btn);
    // The handler belongs to a button inside this item's own tree. A strong pointer in it would
    // close an ownership cycle and keep the item alive for good. weak_from_this also needs a
    // shared owner to exist already, which rules out doing this in the C++ constructor.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::addTouchEnded(btn, [weak](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<TrialMainItem>(weak.lock())) self->onButton();
    });
  }
}

// The place follows from the trial id, not from the order in the list: id 1 stands at x 16, id 3
// at 16 + 2 * kStep. Without a row it falls back to the first place.
engine::Vec2 TrialMainItem::slot() const {
  const double id = row ? row->id : 1;
  return {16 + kStep * (id - 1), 20};
}

// Time grows with the distance from the first slot, so items travel at one speed: 0 seconds for id
// 1, 0.3 for id 4.
double TrialMainItem::moveTime() const { return row ? 0.1 * (row->id - 1) : 0; }

// Refreshes the open flag, which the move callbacks read later to decide whether the button may
// reappear. It also draws with the current font and attr, so both must be set before the call.
void TrialMainItem::updateData() {
  if (!row) return;
  open = TrialMgr::isOpenNow(*row);
  setGray(bg, !open);
  if (!open) {
    setText(txt, "");
    setReward(font);
    buttonImage.clear();
    if (btn) btn->setVisible(false);
    return;
  }
  const std::int64_t bonus = TrialMgr::bonusTries();
  setText(txt, bonus != 0 ? tr::bonusText(globalText(tr::kCountAdd)) : "");
  setEnter(font, TrialMgr::getTrialTryCount(static_cast<std::uint32_t>(row->id)), TrialMgr::tries(*row), bonus);
}

void TrialMainItem::setReward(const std::string& f) {
  std::vector<std::uint32_t> days;
  if (row)
    for (double d : row->open_day) days.push_back(static_cast<std::uint32_t>(d));
  // Weekday cells that read as 0 can be passed along, since weekdayText drops numbers outside 1 to
  // 7.
  shownText = tr::weekdayText(f, days);
  drawMarkup(rich, shownText, 200);
}

void TrialMainItem::setEnter(const std::string& f, std::int64_t used, std::int64_t tries, std::int64_t bonus) {
  // attr is 0 while the item is picked and stands at the left. It then gets the return button
  // whatever its tries.
  const auto b = tr::cardButton(attr == 0, used, tries);
  buttonImage = b.image;
  setButton(btn, image(b.image), b.enabled);
  if (btn) btn->setVisible(true);
  shownText = tr::triesText(f, used, tries, bonus);
  drawMarkup(rich, shownText, 200);
}

void TrialMainItem::onButton() {
  if (!row) return;
  // Hidden until the move that follows has ended, so a second press can't start another animation
  // on top of the first.
  if (btn) btn->setVisible(false);
  // Sends attr as it stands before the move: nonzero asks the window to open the difficulties, 0
  // asks it to close them.
  core::Value data = core::Value::object(
      {{"id", core::Value(static_cast<std::int64_t>(row->id))}, {"attr", core::Value(std::int64_t{attr})}});
  core::eventMgr().dispatch(ET::TrialDifficulty, data);
}

void TrialMainItem::moveLeft(std::function<void()> done) {
  // Set together with the font ahead of updateData, which draws the return button and the text
  // colours from them.
  attr = 0;
  if (auto p = std::dynamic_pointer_cast<engine::ui::ImageView>(bg)) p->loadTexture(image("TrialMain_bg2.png"));
  font = "TRIAL_THREE";
  updateData();
  // updateData has just shown the button of an open trial, so it is hidden again for the length of
  // the move. The callback below brings it back if the trial is open.
  if (btn) btn->setVisible(false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::MoveTo::create(moveTime(), {16, 20}), engine::CallFunc::create([weak, done] {
    if (auto self = std::dynamic_pointer_cast<TrialMainItem>(weak.lock()))
      if (self->btn) self->btn->setVisible(self->open);
    if (done) done();
  })));
}

// The way back from moveLeft: attr 1 makes the next press open the difficulties again, and the
// target is the item's own slot instead of the left edge.
void TrialMainItem::moveRight(std::function<void()> done) {
  attr = 1;
  if (auto p = std::dynamic_pointer_cast<engine::ui::ImageView>(bg)) p->loadTexture(image("TrialMain_bg1.png"));
  font = "TRIAL_ONE";
  updateData();
  if (btn) btn->setVisible(false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::MoveTo::create(moveTime(), slot()), engine::CallFunc::create([weak, done] {
    if (auto self = std::dynamic_pointer_cast<TrialMainItem>(weak.lock()))
      if (self->btn) self->btn->setVisible(self->open);
    if (done) done();
  })));
}

void TrialMainItem::a_fadeout(double seconds) {
  // The text holder disappears at once instead of fading with the rest. a_fadein shows it again
  // when its fade has finished, so the two must be used as a pair.
  if (rich) rich->setVisible(false);
  runAction(engine::FadeOut::create(seconds));
  setVisible(true);
}

void TrialMainItem::a_fadein(double seconds) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::FadeIn::create(seconds), engine::CallFunc::create([weak] {
    if (auto self = std::dynamic_pointer_cast<TrialMainItem>(weak.lock()))
      if (self->rich) self->rich->setVisible(true);
  })));
}

// --- TrialMainCard --------------------------------------------------------------------

std::shared_ptr<TrialMainCard> TrialMainCard::create(std::uint32_t index) {
  // The index counts from 1. It forms part of the image names and later picks this difficulty's
  // entry out of the trial's table columns.
  auto card = display::createNode<TrialMainCard>();
  card->index = index;
  if (auto t = std::dynamic_pointer_cast<engine::ui::ImageView>(card->title))
    t->loadTexture(image(fmt::format("trial_difficulty_title{}.png", index)));
  if (auto p = std::dynamic_pointer_cast<engine::ui::ImageView>(card->pic))
    p->loadTexture(image(fmt::format("trial_difficulty_{}.png", index)));
  return card;
}

void TrialMainCard::ctor() {
  tree = ui::getLayout(kLayout);
  if (!tree) return;
  addChild(tree);
  setContentSize(tree->getContentSize());
  title = child(tree, "title");
  pic = child(tree, "pic");
  btn_mopup = child(tree, "btn_mopup");
  btn_enter = child(tree, "btn_enter");
  rich = engine::Node::create();
  rich->setPosition(20, 110);
  tree->addChild(rich, 5);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Both button handlers copy this lookup. It holds the card weakly, for the same ownership reason
  // as in the trial item.
  auto self = [weak] { return std::dynamic_pointer_cast<TrialMainCard>(weak.lock()); };
  if (btn_enter) {
    ui::createScaleButton(btn_enter);
    ui::addTouchEnded(btn_enter, [self](const display::TouchArgs&) {
      if (auto c = self()) c->onEnter();
    });
  }
  if (btn_mopup) {
    ui::createScaleButton(btn_mopup);
    ui::addTouchEnded(btn_mopup, [self](const display::TouchArgs&) {
      if (auto c = self()) c->onSweep();
    });
  }
}

// Fills the card for the picked trial; the card object itself is reused from one trial to the
// next. It sets locked and enabled, which onEnter and onSweep test before acting.
void TrialMainCard::setData(const server::TrialPtr& t) {
  trial = t;
  if (!trial) return;
  const auto id = static_cast<std::uint32_t>(trial->id);
  formationType = tr::trailFormationType(id);
  // A missing entry counts as level 0 and locks nobody out. An unknown team level also counts as
  // 0, so it locks a card that has a requirement. With a need of 30, level 29 is locked and level
  // 30 is not.
  const auto need = static_cast<std::int64_t>(server::trialDifficultyEntry(trial->limit_level, index).value_or(0));
  const std::int64_t level = gameData().teamLevel().value_or(0);
  locked = level < need;
  setGray(pic, locked);
  setGray(btn_mopup, locked);
  setGray(btn_enter, locked);
  if (locked) {
    enabled = false;
    setButton(btn_mopup, "", false);
    setButton(btn_enter, "", false);
    shownText = tr::lockedText(need);
  } else {
    const std::int64_t tries = TrialMgr::tries(*trial);
    // Looked up by trial id without the difficulty, so the cards of one trial show the same count
    // and run out of tries together.
    const std::int64_t used = TrialMgr::getTrialTryCount(id);
    enabled = used < tries;
    setButton(btn_mopup, "", enabled);
    setButton(btn_enter, "", enabled);
    shownText = tr::difficultyTriesText(used, tries);
  }
  drawMarkup(rich, shownText, 180);
}

void TrialMainCard::updateData() {
  // Until a trial has been picked there is nothing to refresh.
  if (trial) setData(trial);
}

// Remembers the choice in the model, then hands over to the line-up window with two callbacks. The
// main window is hidden here, and cancel is what shows it again.
void TrialMainCard::onEnter() {
  if (!trial || locked || !enabled) return;
  auto& model = trialMgr();
  const auto id = static_cast<std::uint32_t>(trial->id);
  model.currentTrial = id;
  model.currentIndex = index;
  const auto monster = static_cast<std::uint32_t>(server::trialDifficultyEntry(trial->monster_id, index).value_or(0));
  // Copied into locals so that the confirm callback does not depend on this card, which may be
  // gone by the time the player confirms.
  const std::uint32_t type = formationType;
  const std::uint32_t difficulty = index;
  std::function<void()> confirm = [id, difficulty, type] {
    FormationData::List list;
    // Read when the player confirms, not when the line-up window opens, so the list sent is the
    // one stored at that moment.
    if (core::Services::current().find<FormationData>()) list = formationData().getTypeData(type);
    core::command().run("trial enter", {core::Value(std::int64_t{id}), core::Value(std::int64_t{difficulty}),
                                        core::Value::opaque(std::move(list))});
    // The main window's ctor takes this listener away again when it is next built.
    trialMgr().addListener();
  };
  std::function<void()> cancel = [] {
    core::command().run("ui show", {core::Value(TrialMainUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
  };
  core::command().run("formation show trial", {core::Value(std::int64_t{type}), core::Value(std::int64_t{monster}),
                                               core::Value::opaque(std::move(confirm)),
                                               core::Value::opaque(std::move(cancel))});
  core::command().run("ui hide", {core::Value(TrialMainUI::kName)});
}

void TrialMainCard::onSweep() {
  if (!trial || locked || !enabled) return;
  const auto id = static_cast<std::uint32_t>(trial->id);
  // May be null when the player has no record for this pair; sweepRefusal turns that into its
  // first refusal.
  const auto* record = TrialMgr::getTrial(id, index);
  std::optional<std::int64_t> vipNeeded;
  const std::string vip = globalText(tr::kVipMopupLevel);
  // A setting that gives no number leaves vipNeeded unset, and the sweep then has no VIP
  // condition.
  if (auto n = server::cellNumber(vip); n && !vip.empty()) vipNeeded = static_cast<std::int64_t>(*n);
  const auto* simple = gameData().simple();
  // Without player data the VIP level counts as 0, so a sweep that needs a higher one is refused.
  if (auto refusal = tr::sweepRefusal(record, vipNeeded, simple ? simple->vip_level : 0)) {
    manager::messageBoxes().showMsgBox(*refusal);
    return;
  }
  auto& model = trialMgr();
  model.currentTrial = id;
  model.currentIndex = index;
  const std::uint32_t difficulty = index;
  manager::messageBoxes().showMsgBox(tr::sweepQuestion(trial->name.value_or("")), [id, difficulty] {
    // Sent first: the sweep window's wait stands in the request's place on the ledger.
    core::command().run("trial mopup", {core::Value(std::int64_t{id}), core::Value(std::int64_t{difficulty})});
    core::command().run("SaoDangUI show", {core::Value("trial")});
  }, [] {});
}

// --- TrialMainUI ----------------------------------------------------------------------

void TrialMainUI::ctor() {
  isUpRoleTopView = true;
  auto strip = field("scrollview");
  auto grid = field("grid");
  // The strip and grid stay out of sight until a trial is picked. The grid also starts at opacity
  // 0, so that its first FadeIn has something to fade from.
  if (strip) strip->setVisible(false);
  if (grid) {
    grid->setVisible(false);
    grid->setOpacity(0);
  }
  auto panel = field("panel");
  auto stripPanel = field("scrollview.panel");
  auto all = TrialMgr::rows();
  for (std::size_t k = 0; k < all.size(); ++k) {
    auto item = TrialMainItem::create(all[k]);
    item->setPosition(item->slot());
    if (panel) panel->addChild(item);
    items.push_back(item);
    item->updateData();
    // The cards are built once, and the first row decides how many there are. Their contents come
    // later from setData, so the rows are expected to share the same number of difficulties.
    if (k == 0) {
      // Empty cells of the design table read as 0 and are no difficulty.
      std::size_t n = 0;
      for (double id : all[k]->monster_id)
        if (id != 0) ++n;
      for (std::size_t d = 1; d <= n; ++d) {
        auto card = TrialMainCard::create(static_cast<std::uint32_t>(d));
        card->setPosition(TrialMainCard::kWidth * static_cast<double>(d - 1), 0);
        if (stripPanel) stripPanel->addChild(card);
        cards.push_back(card);
      }
      // With three difficulties the cards stand at 0, kWidth and 2 * kWidth, and the strip is 3 *
      // kWidth wide. Placed at -stripWidth, it lies wholly to the left of its open position at x
      // 0.
      stripWidth = TrialMainCard::kWidth * static_cast<double>(n);
      if (stripPanel) stripPanel->setContentSize({stripWidth, TrialMainCard::kHeight});
      if (strip) strip->setPosition(-stripWidth, 10);
    }
  }
  trialMgr().refreshData();
  if (auto b = field("btn")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      core::command().run("ui show", {core::Value(TrialRuleUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
    });
  }
  if (auto b = field("bg.btn_activity")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      // Tests the activities in the same order as trialActivityLine, so the button leads to the
      // one the rules text speaks of. With neither running, the press does nothing.
      std::optional<int> family;
      if (running(tr::kCountAdd)) family = static_cast<int>(c::kActivityDataTypeTenTimes);
      else if (running(tr::kAllOpen)) family = static_cast<int>(c::kActivityDataTypeTenOpen);
      if (!family) return;
      copy_ports::copyActivityPort().selectActivityFamily(*family);
      core::command().run("ui show", {core::Value("ActivityUI"), core::Value(std::int64_t{manager::SPECIAL})});
    });
  }
  // Undoes what a card's onEnter left behind: the listener added on confirming and the chosen
  // trial. With currentTrial empty, the rules window shows the general rules.
  trialMgr().removeListener();
  trialMgr().currentTrial.reset();
}

void TrialMainUI::onShow() {
  // The handlers below are not registered while the window is closed, so changes made in that time
  // are picked up by this refresh.
  updateData();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Wraps a function of the window as an event handler that holds the window weakly and does
  // nothing once it is gone.
  auto on = [weak](auto fn) {
    return core::EventMgr::handler([weak, fn](const core::Value& v, const core::EventName&) {
      if (auto w = std::dynamic_pointer_cast<TrialMainUI>(weak.lock())) fn(*w, v);
    });
  };
  events_ = {
      {ET::TrialUpdate, on([](TrialMainUI& w, const core::Value&) { w.updateData(); })},
      {ET::TrialDifficulty, on([](TrialMainUI& w, const core::Value& v) {
         // A payload that is no object, or has no id, reads as id 0 and is ignored below.
         const std::int64_t id = v.isObject() ? v.get("id").intOr(0) : 0;
         const std::int64_t attr = v.isObject() ? v.get("attr").intOr(0) : 0;
         if (id > 0) w.animation(static_cast<std::uint32_t>(id), static_cast<int>(attr));
       })},
      {ET::ActivityDoubleUpdate, on([](TrialMainUI& w, const core::Value&) { w.updateDoubleFla(); })},
  };
  // The list is kept in events_ because onClose needs the same handlers to remove them.
  core::eventMgr().addList(events_);
}

void TrialMainUI::onClose() {
  // Looked up with find so that closing still works when the event manager no longer exists.
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
}

bool TrialMainUI::backHandler() {
  if (auto* loads = core::Services::current().find<manager::LoadMgr>()) loads->clearAsyncCache();
  core::command().run("ui hide", {core::Value(kName)});
  return true;
}

// The watcher's badges, placed afresh at each refresh so that a lone badge stands in the
// same place whichever of the two it is.
void TrialMainUI::updateDoubleFla() {
  auto holder = layout ? layout : shared_from_this();
  // Both badges are taken off first, including one whose activity has ended, and those still
  // running are then placed anew.
  for (const char* name : {tr::kItemDouble, tr::kOtherMulti}) {
    if (auto held = double_badges::heldBadge(holder, name)) held->removeFromParent();
  }
  badges.clear();
  if (running(tr::kItemDouble)) badges.push_back(tr::kItemDouble);
  if (running(tr::kOtherMulti)) badges.push_back(tr::kOtherMulti);
  const double x = holder->getContentSize().width - 120;
  const double y = holder->getContentSize().height - 40;
  const double_badges::Running runs = [](const std::string& name) { return running(name.c_str()); };
  for (std::size_t k = 0; k < badges.size(); ++k) {
    // Places are counted from the right: a lone badge stands at x, and with two the first stands
    // at x - 160 and the second at x.
    const engine::Vec2 at{x - 160 * static_cast<double>(badges.size() - 1 - k), y};
    double_badges::updateTargetFla(holder, badges[k], at, runs);
    if (auto badge = double_badges::heldBadge(holder, badges[k])) badge->setLocalZOrder(10);
  }
}

void TrialMainUI::updateData() {
  updateDoubleFla();
  for (auto& card : cards) card->updateData();
  for (auto& item : items) item->updateData();
  const bool activity = running(tr::kCountAdd) || running(tr::kAllOpen);
  if (auto b = field("bg.btn_activity")) b->setVisible(activity);
  // The rules button gets its red point under the same condition as the activity button, since the
  // rules text then opens with the activity's line.
  ui::setButtonPoint(field("btn"), activity);
}

std::shared_ptr<TrialMainItem> TrialMainUI::itemOf(std::uint32_t id) const {
  // Table ids are floating-point numbers, so they are converted before the comparison.
  for (const auto& item : items)
    if (item->row && static_cast<std::uint32_t>(item->row->id) == id) return item;
  return nullptr;
}

// Plays the change between the row of trials and one trial's difficulties. Steps that must follow
// one another are chained through callbacks, which hold nodes weakly because the window may close
// while an action is still running.
void TrialMainUI::animation(std::uint32_t id, int attr) {
  auto picked = itemOf(id);
  if (!picked) return;
  auto strip = field("scrollview");
  auto grid = field("grid");
  std::weak_ptr<engine::Node> weakStrip = strip;
  if (attr != 0) {
    for (auto& item : items)
      if (item != picked) item->a_fadeout(kFade);
    // The cards are filled before the strip is made visible, so they never slide in with the
    // previous trial's levels and tries.
    for (auto& card : cards) card->setData(picked->row);
    if (strip) strip->setVisible(true);
    if (grid) {
      grid->setVisible(true);
      grid->runAction(engine::FadeIn::create(kFade));
    }
    // The strip starts sliding after the picked item has reached the left edge, when its old place
    // in the row is free.
    picked->moveLeft([weakStrip] {
      if (auto s = weakStrip.lock()) s->runAction(engine::MoveTo::create(kSlide, {0, 10}));
    });
    return;
  }
  std::weak_ptr<engine::Node> weakSelf = weak_from_this();
  std::weak_ptr<engine::Node> weakGrid = grid;
  std::weak_ptr<engine::Node> weakPicked = picked;
  // Runs the opening backwards: once the strip has slid out it is hidden, the grid fades, the
  // picked item returns to its slot, and the other items fade in after it arrives.
  auto back = [weakSelf, weakStrip, weakGrid, weakPicked] {
    if (auto s = weakStrip.lock()) s->setVisible(false);
    if (auto g = weakGrid.lock()) g->runAction(engine::FadeOut::create(kFade));
    auto p = std::dynamic_pointer_cast<TrialMainItem>(weakPicked.lock());
    if (!p) return;
    p->moveRight([weakSelf, weakPicked] {
      auto w = std::dynamic_pointer_cast<TrialMainUI>(weakSelf.lock());
      if (!w) return;
      for (auto& item : w->items)
        if (item != weakPicked.lock()) item->a_fadein(kFade);
    });
  };
  // Without a strip there is no slide to wait for, so the return steps start straight away and the
  // picked item still gets back.
  if (strip) strip->runAction(engine::Sequence::create(engine::MoveTo::create(kSlide, {-stripWidth, 10}),
                                                       engine::CallFunc::create(back)));
  else back();
}

// --- TrialRuleUI ----------------------------------------------------------------------

void TrialRuleUI::onShow() {
  if (auto t = fieldAs<engine::ui::ImageView>("name")) t->loadTexture(kTitle);
  auto scroll = fieldAs<engine::ui::ScrollView>("scrollview");
  // Set after a difficulty card has been used, empty after the main window is built. It decides
  // between one trial's rules and the general ones.
  const auto& current = trialMgr().currentTrial;
  shownText = current ? trialrules::trialRules(*current) : trialrules::generalRules(trialActivityLine());
  if (!scroll) return;
  const engine::Size view = scroll->getContentSize();
  // One trial's short text gets an area a little lower than the view, while the long general rules
  // get 430 more and can scroll. A view 400 high gives 380 or 830. The lower bound of 0 keeps a
  // tiny view from giving a negative height.
  const double height = std::max(0.0, view.height + (current ? -20.0 : 430.0));
  scroll->setInnerContainerSize({view.width, height});
  auto inner = scroll->getInnerContainer();
  // The window may be shown more than once, and without this the new text would be drawn over the
  // old.
  inner->removeAllChildren();
  auto holder = engine::Node::create();
  // Heights count from the bottom, so the text starts 10 below the top edge. The row width below
  // leaves the same margin of 10 on the left and right.
  holder->setPosition(10, height - 10);
  inner->addChild(holder);
  ui::RichTextLayout rows;
  rows.width = view.width - 20;
  rows.rowGap = 8;
  ui::RichTextUtil::DisposeRichText(shownText, holder, rows);
  // Comes after the inner size is set, because the top position depends on that height.
  scroll->jumpToTop();
}

// Registers both windows under the names that the show and hide commands in this code use.
void registerTrialWindows() {
  ui::createUIClass<TrialMainUI>(TrialMainUI::kName, TrialMainUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<TrialRuleUI>(TrialRuleUI::kName, TrialRuleUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
