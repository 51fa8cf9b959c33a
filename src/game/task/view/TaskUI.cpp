/*
 * Runs the task window: tab 1 shows the main task and up to three branch tasks, tab 2 the daily
 * tasks with their four point boxes. ctor attaches the panels, wires the controls and picks the
 * opening tab; onShow then listens for UserTaskUpdate, on which updateData redraws from TaskData.
 * Buttons that hand in or claim send a request and leave the redraw to that event. While
 * uiIsAction is set, from a branch press until newBranchStep, a move to tab 2 or closing clears
 * it, the branch panels are not refilled.
 */
#include "game/task/view/TaskUI.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/Clock.h"
#include "display/ArmatureSprite.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/view/TeamCommon.h"
#include "manager/ActionMgr.h"
#include "platform/engine/Director.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"

namespace game {

namespace {

namespace c = trans::consts;

// Turns an optional table number into an id or count. Missing, zero, negative and 4294967296 or
// more all give 0, and a fraction is cut off, so 2.9 gives 2.
std::uint32_t whole(const std::optional<double>& n) {
  return n && *n > 0 && *n < 4294967296.0 ? static_cast<std::uint32_t>(*n) : 0;
}

using ui::setText;
using ui::setImage;
using ui::setShown;
void setPressable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
// A null node, or one that is no widget, counts as not pressable.
bool pressable(const engine::NodePtr& n) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  return w && w->isTouchEnabled();
}
void trail(const std::string& text) { manager::saveTrail("UI", text); }
void perform() {
  if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playUI("UI_perform");
}
engine::NodePtr fieldIn(const engine::NodePtr& root, std::string_view path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}
void onPress(const engine::NodePtr& n, std::function<void()> fn) { TeamCommon::createButton(n, std::move(fn)); }

// With a null parent nothing plays: the result is null and done is dropped without being run.
std::shared_ptr<display::ArmatureSprite> effect(const std::string& folder, const std::string& name,
                                                const engine::NodePtr& parent, double x, double y, bool once,
                                                display::ArmatureSprite::CompleteHandler done = {}) {
  if (!parent) return nullptr;
  if (once) {
    return display::ArmatureSprite::addArmatureOnce(folder, name, TaskUI::kName, parent, x, y, std::move(done));
  }
  return display::ArmatureSprite::addArmatureEx(folder, name, TaskUI::kName, parent, x, y, std::move(done), 0, 1);
}

// Null unless the window is showing, so the entry points that may run at other times need only
// test the result.
std::shared_ptr<TaskUI> openWindow() {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  if (!pop || !pop->getIsShow(TaskUI::kName)) return nullptr;
  return std::dynamic_pointer_cast<TaskUI>(pop->getWindow(TaskUI::kName));
}

// The three branch panels have their home positions at x = 30, 250 and 470; slideBranch moves them
// by one such step.
constexpr double kBranchX0 = 30, kBranchStep = 220;

}  // namespace

// Shared by the daily rows and the main and branch panels. An item gets the tip built from its
// table row; any other coin gets a line of text, so a coin named Gold with val 50 reads Gold*50.
void showRewardTip(const trans::S3UInt32& coin, const engine::NodePtr& icon) {
  trail("[TaskUI] click [ TaskRewardItem ]");
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips || !icon) return;
  const engine::Size s = icon->getContentSize();
  // Taken from the icon's centre in world space, so the place is right whichever panel the icon
  // sits in; the tip then goes 100 lower.
  engine::Vec2 at = icon->convertToWorldSpace({s.width / 2, s.height / 2});
  at.y -= 100;
  if (coin.cate == c::kCoinItem) {
    // An item without a table row shows no tip; it doesn't fall through to the text form.
    if (auto row = server::findItem(coin.objid)) tips->showTips(at, manager::TipsMgr::TYPE_ITEM, core::Value::opaque(row));
    return;
  }
  const std::string name = ui::coinData().getCoinName(coin.cate, coin.objid).value_or("");
  tips->showTips(at, manager::TipsMgr::TYPE_STRING, core::Value(name + "*" + std::to_string(coin.val)));
}

// --- TaskRewardItem ---------------------------------------------------------------------

std::shared_ptr<TaskRewardItem> TaskRewardItem::create() {
  auto item = std::make_shared<TaskRewardItem>();
  item->node = ui::getLayout(kLayout);
  // The item owns the node and the node's icon holds the press handler, so a strong pointer here
  // would keep the item alive for good.
  std::weak_ptr<TaskRewardItem> weak = item;
  onPress(fieldIn(item->node, "icon"), [weak] {
    if (auto self = weak.lock(); self && self->coin) showRewardTip(*self->coin, fieldIn(self->node, "icon"));
  });
  return item;
}

void TaskRewardItem::setData(const trans::S3UInt32& next) {
  // Rows are refilled on every task update, so an unchanged reward returns before its image is set
  // again. coin is empty until the first fill, which therefore always goes through.
  if (coin && coin->cate == next.cate && coin->objid == next.objid && coin->val == next.val) return;
  coin = next;
  // Counts the fills that really changed something, since repeats have returned above.
  ++loads;
  setImage(fieldIn(node, "icon"), TaskData::taskRewardIcon(next));
  setText(fieldIn(node, "text_num"), std::to_string(next.val));
}

// --- TaskRender ---------------------------------------------------------------------

std::shared_ptr<TaskRender> TaskRender::create() {
  auto r = std::make_shared<TaskRender>();
  r->node = ui::getLayout(kLayout);
  r->btn_get = fieldIn(r->node, "btn_get");
  r->btn_go = fieldIn(r->node, "btn_go");
  r->sub_info = fieldIn(r->node, "sub_info");
  r->txt_task_type = fieldIn(r->node, "con_detail.txt_task_type");
  r->txt_detail = fieldIn(r->node, "con_detail.txt_detail");
  r->txt_times = fieldIn(r->node, "con_detail.txt_times");
  r->icon = fieldIn(r->node, "icon");
  r->xp = fieldIn(r->node, "icon.xp");
  r->rewards = fieldIn(r->node, "rewards");
  std::weak_ptr<TaskRender> weak = r;
  onPress(r->btn_get, [weak] {
    if (auto self = weak.lock()) self->onGet();
  });
  onPress(r->btn_go, [weak] {
    if (auto self = weak.lock()) self->onGo();
  });
  return r;
}

// Fills a row with one daily task. Rows are reused for other tasks, so whatever the previous entry
// left behind, such as buttons, glow and surplus rewards, has to be set or removed here.
void TaskRender::setData(const TaskEntry& e) {
  entry = e;
  auto& model = taskData();
  // Lifts the lock that onGet puts on the button after a hand-in.
  setPressable(btn_get, true);
  auto row = server::findTask(e.task_id);
  if (!row) return;
  const auto cate = whole(row->cond ? std::optional<double>(row->cond->cate) : std::nullopt);
  // An isNoTask entry never counts as finishable; it shows a description in place of both buttons.
  const bool can = !e.isNoTask && model.checkTaskCanFinsh(e.task_id);
  if (e.isNoTask) {
    setShown(btn_get, false);
    setShown(btn_go, false);
    setShown(sub_info, true);
    setText(sub_info, model.getNoTaskDesc(*row));
  } else if (can) {
    setShown(btn_get, true);
    setShown(btn_go, false);
    setShown(sub_info, false);
    // Made once and kept, because setData runs on every update and would otherwise stack a new
    // effect on the button each time.
    if (!glow) glow = effect("image/armature/ui/share/", "ljkg-tx-01", btn_get, 0, 0, false);
  } else {
    setShown(btn_get, false);
    setShown(sub_info, false);
    // For an unfinished task the go button shows, except where the condition is time or team
    // level, or is sharing while haveWeChatTask says no. A time condition shows a waiting text
    // instead.
    if (cate == c::kTaskCondTime) {
      setShown(sub_info, true);
      setText(sub_info, "时间未到");
      setShown(btn_go, false);
    } else if (cate == c::kTaskCondTeamLevel) {
      setShown(btn_go, false);
    } else if (cate == c::kTaskCondWeiXinShared) {
      setShown(btn_go, TaskData::haveWeChatTask());
    } else {
      setShown(btn_go, true);
    }
  }
  // A reused row must not carry the glow over to a task that can't be handed in yet.
  if (!can && glow) {
    glow->removeFromParent();
    glow.reset();
  }
  // Rewards, left to right 15 px apart.
  const auto coins = TaskData::getTaskCoins(*row);
  // Surplus items leave from the end and lacking ones are added in the loop below, so items[i]
  // ends up showing coins[i].
  while (items.size() > coins.size()) {
    items.back()->node->removeFromParent();
    items.pop_back();
  }
  double x = 0;
  bool hasXp = false;
  for (std::size_t i = 0; i < coins.size(); ++i) {
    if (i >= items.size()) {
      items.push_back(TaskRewardItem::create());
      if (rewards && items.back()->node) rewards->addChild(items.back()->node);
    }
    items[i]->setData(coins[i]);
    if (items[i]->node) {
      items[i]->node->setPositionX(x);
      // Each item starts where the one before it ends plus the gap: items 60 wide stand at 0, 75
      // and 150.
      x += items[i]->node->getContentSize().width + 15;
    }
    hasXp = hasXp || coins[i].cate == c::kCoinTeamXp;
  }
  setShown(xp, hasXp);
  setImage(icon, "image/icon/task/" + row->icon.value_or("") + ".png");
  setText(txt_task_type, row->name.value_or(""));
  setText(txt_detail, TaskData::getTaskDesc(*row));
  setShown(txt_times, cate != c::kTaskCondVipLevel);
  // Progress reads as done over needed, such as 3/10. Entries without a held task and time
  // conditions have no such count and get an empty text.
  if (!e.isNoTask && cate != c::kTaskCondTime) {
    setText(txt_times, std::to_string(e.task.cond) + "/" + std::to_string(TaskData::getTaskCoinVal(*row)));
  } else {
    setText(txt_times, "");
  }
}

void TaskRender::onGet() {
  trail("[TaskUI] click [ btn_get id=" + std::to_string(entry.task_id) + "]");
  // Tested again at the press, because the row shows the state of the last update and the task may
  // have changed since.
  if (entry.isNoTask || !taskData().checkTaskCanFinsh(entry.task_id)) return;
  perform();
  taskData().goSubmit(entry.task_id, true);
  // Stops a second hand-in of the same task until the next setData makes the button pressable
  // again.
  setPressable(btn_get, false);
  effect("image/armature/ui/share/", "ljkg-tx-02", node, 0, 0, true);
}

void TaskRender::onGo() {
  trail("[TaskUI] click [ TaskRender.btn_go id=" + std::to_string(entry.task_id) + "]");
  auto row = server::findTask(entry.task_id);
  // A task that can already be handed in needs no trip. In both cases the window is closed
  // afterwards.
  if (!taskData().checkTaskCanFinsh(entry.task_id)) taskData().goToFinsh(row.get());
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(TaskUI::kName);
}

// --- TaskUI -------------------------------------------------------------------------

void TaskUI::ctor() {
  isUpRoleTopView = true;
  sceneName = "common";
  // The red points are frames of the common sheet.
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  // Makes the first fillPoints after opening set the bar outright; later changes are left to
  // update, which moves it in small steps.
  taskData().uiShowProgress = true;
  // The panel's name is the first part of the paths looked up below, such as mainView.btn_go, so
  // it has to be set, and the panel attached, before initLayout and those lookups.
  auto attach = [this](const char* file, const std::string& name) {
    auto panel = ui::getLayout(std::string(kFolder) + file);
    if (!panel || !layout) return panel;
    panel->setName(name);
    layout->addChild(panel);
    return panel;
  };
  attach("TaskPoint.ExportJson", "pointView");
  attach("TaskMain.ExportJson", "mainView");
  for (int i = 0; i < 3; ++i) {
    if (auto p = attach("TaskBranch.ExportJson", "branchView_" + std::to_string(i + 1))) {
      p->setPositionX(kBranchX0 + i * kBranchStep);
    }
  }
  ui::initLayout(layout);
  btn_1 = field("btn_1");
  btn_2 = field("btn_2");
  txt_tips = field("txt_tips");
  list = field("list");
  icon_player = field("bg1.icon_player");
  pointView = field("pointView");
  mainView = field("mainView");
  for (int i = 0; i < 3; ++i) branchView[i] = field("branchView_" + std::to_string(i + 1));
  for (int i = 0; i < 4; ++i) boxes[i] = field("pointView.box_" + std::to_string(i + 1));
  flash = field("pointView.flash");
  progress = field("pointView.progress");
  text_point_value = field("pointView.text_point_value");
  text_point_value_1 = field("pointView.text_point_value_1");
  for (const char* path : {"mainView.btn_go", "mainView.btn_go.icon", "mainView.btn_get",
                           "mainView.con_detail.txt_task_type", "mainView.con_detail.txt_detail"}) {
    field(path);
  }
  for (int i = 1; i <= 4; ++i) field("mainView.item_" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) {
    const std::string b = "branchView_" + std::to_string(i);
    for (const char* part : {".btn", ".item", ".item.icon", ".item.num", ".item.frame", ".text_info",
                             ".task_progress", ".task_un"}) {
      field(b + part);
    }
  }

  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The handlers sit on this window's own child nodes, so they hold it weakly and get null once it
  // is gone.
  auto self = [weak] { return std::dynamic_pointer_cast<TaskUI>(weak.lock()); };
  onPress(btn_1, [self] {
    if (auto w = self()) w->selectTab(1);
  });
  onPress(btn_2, [self] {
    if (auto w = self()) w->selectTab(2);
  });
  for (int i = 0; i < 4; ++i) {
    // i counts from 0 here, while pressBox, the reward table and the claim command count boxes
    // from 1.
    onPress(boxes[i], [self, i] {
      if (auto w = self()) w->pressBox(i + 1);
    });
  }
  onPress(field("mainView.btn_go"), [self] {
    if (auto w = self()) w->onMainViewBtnGo();
  });
  onPress(field("mainView.btn_get"), [self] {
    if (auto w = self()) w->onMainViewBtnGet();
  });
  for (int i = 1; i <= 4; ++i) {
    onPress(field("mainView.item_" + std::to_string(i)), [self, i] {
      auto w = self();
      if (!w || !w->mainTask) return;
      trail("[TaskUI] click [ mainView_reward]");
      const auto coins = TaskData::getTaskCoins(*w->mainTask);
      // Slot item_1 stands for the first coin, and a slot past the end of the rewards does nothing
      // when pressed.
      if (static_cast<std::size_t>(i) <= coins.size())
        showRewardTip(coins[i - 1], w->field("mainView.item_" + std::to_string(i)));
    });
  }
  for (int i = 0; i < 3; ++i) {
    const std::string b = "branchView_" + std::to_string(i + 1);
    onPress(field(b + ".btn"), [self, b] {
      // Goes by the button node and not the index, so a player's press takes the same path as the
      // tutorial's call.
      if (auto w = self()) w->onBranchViewBtn(w->field(b + ".btn"));
    });
    onPress(field(b + ".item"), [self, i, b] {
      auto w = self();
      // branchList is read at the press and not captured, so the tip belongs to the task now in
      // the slot; an empty slot does nothing.
      if (!w || static_cast<std::size_t>(i) >= w->branchList.size()) return;
      auto row = server::findTask(w->branchList[i].task_id);
      const auto coins = row ? TaskData::getTaskCoins(*row) : std::vector<trans::S3UInt32>{};
      if (!coins.empty()) showRewardTip(coins.front(), w->field(b + ".item"));
    });
  }

  // Opening tab.
  auto& model = taskData();
  // Without clearance of kDayTaskCopy the window opens on tab 1. With it, tab 1 still opens when
  // the main task can be handed in, or when another task can and no daily one can. If a branch and
  // a daily task are both ready but the main task isn't, tab 2 opens.
  if (!ports::copyPort().checkClearance(TaskData::kDayTaskCopy)) {
    tab = 1;
  } else {
    auto main = model.getMainTask();
    const bool mainCan = main && model.checkTaskCanFinsh(whole(main->task_id));
    const bool otherOnly = model.checkHaveOtherCanFinsh() && !model.checkHaveDayCanFinsh();
    tab = (mainCan || otherOnly) ? 1 : 2;
  }
}

void TaskUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  onUpdate_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::dynamic_pointer_cast<TaskUI>(weak.lock())) w->updateData();
  });
  // The handler is kept in onUpdate_ because onClose needs the same one to remove it.
  core::eventMgr().addListener(core::EventType::UserTaskUpdate, onUpdate_);
  setShown(btn_2, ports::copyPort().checkClearance(TaskData::kDayTaskCopy));
  // The first fill comes through a zero-delay callback instead of a direct call; the weak pointer
  // covers a window that is gone by then.
  performWithDelay(
      [weak] {
        if (auto w = std::dynamic_pointer_cast<TaskUI>(weak.lock())) w->updateData();
      },
      0);
  // Starts the per-frame update that moves the progress bar.
  scheduleUpdate();
}

void TaskUI::onClose() {
  // The flag lives in the model and outlasts the window: closing in the middle of a slide would
  // leave it set, and the next window would never fill its branches.
  taskData().uiIsAction = false;
  if (auto* events = core::Services::current().find<core::EventMgr>())
    events->removeListener(core::EventType::UserTaskUpdate, onUpdate_);
  unscheduleUpdate();
}

void TaskUI::dispose() {
  rows.clear();
  branchList.clear();
  dayList.clear();
}

// Returns whether the tab was accepted. Choosing the current tab again also counts and refreshes
// it.
bool TaskUI::selectTab(int next) {
  trail("[TaskUI] click [ btnList_" + std::to_string(next) + " ]");
  if (next == 2) {
    // newBranchStep does nothing off tab 1, so a slide cut short by this switch wouldn't clear the
    // flag itself, and the branches would stay unfilled on return.
    taskData().uiIsAction = false;
    if (!ports::copyPort().checkClearance(TaskData::kDayTaskCopy)) return false;
  }
  if (next != 1 && next != 2) return false;
  tab = next;
  updateData();
  return true;
}

// The switch comes 0.2 s after this returns, so a caller still finds the old tab right after the
// call.
void TaskUI::setAchieveSelect(int next) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  performWithDelay(
      [weak, next] {
        if (auto w = std::dynamic_pointer_cast<TaskUI>(weak.lock())) w->selectTab(next);
      },
      0.2);
}

// Redraws the current tab from the model, for an update event, a tab choice or the first show. It
// listens to UserTaskUpdate itself, so dispatching that event directly from here would call it
// again.
void TaskUI::updateData() {
  auto& model = taskData();
  const bool cleared = ports::copyPort().checkClearance(TaskData::kDayTaskCopy);
  auto b1 = std::dynamic_pointer_cast<engine::ui::Button>(btn_1);
  auto b2 = std::dynamic_pointer_cast<engine::ui::Button>(btn_2);
  const std::string s1 = tab == 1 ? "2.png" : "1.png", s2 = tab == 2 ? "2.png" : "1.png";
  if (b1) b1->loadTextureNormal(std::string("task_btn_text_achieve_") + s1);
  if (b2) b2->loadTextureNormal(std::string("task_btn_text_task_") + s2);
  ui::setButtonPoint(btn_1, model.checkHaveOtherCanFinsh());
  ui::setButtonPoint(btn_2, cleared && model.checkHaveDayCanFinsh());
  if (tab == 2) {
    setShown(pointView, true);
    setShown(list, true);
    setShown(mainView, false);
    for (auto& b : branchView) setShown(b, false);
    setShown(txt_tips, false);
    dayList = model.getTaskDataForType(c::kTaskTypeDayRepeat);
    // Shown only when there are no daily tasks to list.
    setShown(icon_player, dayList.empty());
    // Rows from the top.
    while (rows.size() > dayList.size()) {
      rows.back()->node->removeFromParent();
      rows.pop_back();
    }
    for (std::size_t i = 0; i < dayList.size(); ++i) {
      if (i >= rows.size()) {
        rows.push_back(TaskRender::create());
        if (list && rows.back()->node) list->addChild(rows.back()->node);
      }
      rows[i]->setData(dayList[i]);
      // Rows run downward from the list's origin with a gap of 4: at a height of 96 they stand at
      // 0, -100 and -200.
      if (rows[i]->node) rows[i]->node->setPosition({0, -static_cast<double>(i) * (rows[i]->node->getContentSize().height + 4)});
    }
    fillPoints();
    return;
  }
  if (model.showNewBranch) {
    // Cleared before the effects start, because each completion dispatches the event that leads
    // back here; with the flag still set they would start over without end.
    model.showNewBranch = false;
    for (int i = 0; i < 3; ++i) {
      effect(kArmature, "zrsxzh-tx-01", branchView[i], 0, 0, true, [](display::ArmatureSprite&) {
        core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
      });
    }
  }
  setShown(pointView, false);
  setShown(list, false);
  setShown(icon_player, false);
  setShown(mainView, true);
  setShown(txt_tips, true);
  setText(txt_tips, kTip);
  fillMain();
  // During a slide the panels have to keep their places, and fillBranches would snap them home.
  // newBranchStep clears the flag and fires the update that fills them.
  if (!taskData().uiIsAction) fillBranches();
}

void TaskUI::fillPoints() {
  const auto points = CoinData::getCoinByCate(c::kCoinDayTaskVal);
  const auto& claimed = gameData().user.day_task_reward_list;
  bool flashed = false;
  std::optional<std::int64_t> missing;
  for (int i = 0; i < 4; ++i) {
    auto row = server::findDayTaskValReward(i + 1);
    // A box without a table row counts as needing 0 points.
    const std::int64_t need = row ? whole(row->need_val) : 0;
    auto box = boxes[i];
    if (!box) continue;
    setText(ui::fieldPath(*box, "text"), std::to_string(need) + "积分");
    // Boxes stand along the bar at 6 px a point: one that needs 50 goes to 15 + 300 = 315.
    box->setPositionX(15 + 6.0 * static_cast<double>(need));
    // Boxes 1 and 2 share picture 1, box 3 uses picture 2 and box 4 picture 3.
    const int k = i < 2 ? 1 : i;
    const bool taken = std::find(claimed.begin(), claimed.end(), static_cast<std::uint32_t>(i + 1)) != claimed.end();
    auto b = std::dynamic_pointer_cast<engine::ui::Button>(box);
    if (b) b->loadTextureNormal("task_box_" + std::to_string(k) + (taken ? "_2.png" : "_1.png"));
    // Only a claimed box is locked. One still short of points stays pressable, since pressBox
    // shows its reward without claiming it.
    setPressable(box, !taken);
    ui::setButtonPoint(box, !taken && points >= need);
    if (!taken) {
      // Set once, by the first unclaimed box: with 30 points and that box at 50 it is 20, and with
      // 60 points it is 0. When every box is claimed it stays empty and is shown as 0.
      if (!missing) missing = std::max<std::int64_t>(0, need - points);
      // There is one flash node for all four boxes, so it goes to the first that can be claimed
      // now.
      if (points >= need && !flashed && flash) {
        flashed = true;
        flash->setPosition({box->getPosition().x + 10, box->getPosition().y});
      }
    }
  }
  setShown(flash, flashed);
  setText(text_point_value, std::to_string(points));
  setText(text_point_value_1, std::to_string(missing.value_or(0)));
  // The bar works in percent, so 130 points are drawn as 100, while the text above keeps the full
  // number.
  const double target = static_cast<double>(std::min<std::int64_t>(points, 100));
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(progress);
  // Only the first fill after opening sets the bar here. After that just barTarget changes, and
  // update closes the gap.
  if (bar && (taskData().uiShowProgress || target != barTarget)) {
    if (taskData().uiShowProgress) bar->setPercent(target);
    taskData().uiShowProgress = false;
  }
  barTarget = target;
}

void TaskUI::update(double dt) {
  ui::UIWindow::update(dt);
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(progress);
  if (!bar) return;
  const double now = bar->getPercent();
  // The bar moves 0.2 a frame whatever dt is, so a gain of 10 points takes about 50 frames.
  // Stopping within one step of the target keeps it from swinging back and forth around it.
  if (std::abs(now - barTarget) <= 0.2) return;
  bar->setPercent(now + (barTarget > now ? 0.2 : -0.2));
}

void TaskUI::fillMain() {
  auto& model = taskData();
  mainTask = model.getMainTask();
  // The panel keeps its earlier content in this case, but mainTask is now null, which the reward
  // and get handlers test before acting.
  if (!mainTask) return;
  const auto id = whole(mainTask->task_id);
  setText(field("mainView.con_detail.txt_task_type"), "目标:" + mainTask->name.value_or(""));
  setText(field("mainView.con_detail.txt_detail"), TaskData::getTaskDesc(*mainTask));
  setImage(field("mainView.btn_go.icon"), id == 10033 ? "image/ui/TaskUI/task_btn_copy.png" : "task_up_way.png");
  const bool can = model.checkTaskCanFinsh(id);
  auto get = field("mainView.btn_get");
  setShown(get, can);
  ui::setButtonPoint(get, can);
  setShown(field("mainView.btn_go"), !can);
  // Lifts the lock set by onMainViewBtnGet, so that the next main task can be handed in.
  setPressable(get, true);
  const auto coins = TaskData::getTaskCoins(*mainTask);
  // The panel has four slots; rewards beyond the fourth are not shown.
  const std::size_t n = std::min<std::size_t>(coins.size(), 4);
  const double step = 100, mid = mainView ? mainView->getContentSize().width / 2 : 0;
  for (std::size_t i = 0; i < 4; ++i) {
    auto slot = field("mainView.item_" + std::to_string(i + 1));
    if (!slot) continue;
    setShown(slot, i < n);
    if (i >= n) continue;
    // Centres the shown slots on the panel: three stand at -100, 0 and 100 from the middle, two at
    // -50 and 50.
    slot->setPositionX(mid + (static_cast<double>(i) - (static_cast<double>(n) - 1) / 2) * step);
    const auto& coin = coins[i];
    setImage(ui::fieldPath(*slot, "icon"), TaskData::taskRewardIcon(coin));
    setText(ui::fieldPath(*slot, "num"), std::to_string(coin.val));
    setImage(ui::fieldPath(*slot, "frame"),
             "image/ui/bagUI/itembg/ItemBg_" + std::to_string(CoinData::getCoinQuality(coin.cate, coin.objid)) + ".png");
    setText(ui::fieldPath(*slot, "name"), ui::coinData().getCoinName(coin.cate, coin.objid).value_or(""));
  }
}

void TaskUI::fillBranches() {
  auto& model = taskData();
  // Refreshed together with the panels, because presses and slides use the slot number as an index
  // into this list.
  branchList = model.getTaskDataForType(c::kTaskTypeBranch);
  for (int i = 0; i < 3; ++i) {
    auto panel = branchView[i];
    if (!panel) continue;
    // Undoes slideBranch, which leaves panels one step to the left; with the list read anew, slot
    // i shows task i at its home position again.
    panel->setPositionX(kBranchX0 + i * kBranchStep);
    const bool has = static_cast<std::size_t>(i) < branchList.size();
    setShown(panel, has);
    if (!has) continue;
    const auto& e = branchList[i];
    auto row = server::findTask(e.task_id);
    if (!row) continue;
    const auto coins = TaskData::getTaskCoins(*row);
    auto item = ui::fieldPath(*panel, "item");
    if (item && !coins.empty()) {
      setImage(ui::fieldPath(*item, "icon"), TaskData::taskRewardIcon(coins.front()));
      setText(ui::fieldPath(*item, "num"), std::to_string(coins.front().val));
      setImage(ui::fieldPath(*item, "frame"), "image/ui/bagUI/itembg/ItemBg_" +
                                                  std::to_string(CoinData::getCoinQuality(coins.front().cate, coins.front().objid)) +
                                                  ".png");
    }
    setText(ui::fieldPath(*panel, "text_info"), row->name.value_or(""));
    const auto target = TaskData::getTaskCoinVal(*row);
    // Progress is capped at the target, so 12 of 10 reads 10/10.
    setText(ui::fieldPath(*panel, "task_progress"),
            std::to_string(std::min(e.task.cond, target)) + "/" + std::to_string(target));
    const bool can = model.checkTaskCanFinsh(e.task_id);
    auto btn = ui::fieldPath(*panel, "btn");
    setShown(btn, can);
    ui::setButtonPoint(btn, can);
    setPressable(btn, true);
    setShown(ui::fieldPath(*panel, "task_un"), !can);
    // The glow is found by its name in the panel and not through a member, so it is added once and
    // taken off when the slot's task can't be handed in. initLayout runs again after each such
    // change to the panel's children.
    auto glow = ui::fieldPath(*panel, "glow");
    if (can && !glow) {
      if (auto g = effect("image/armature/ui/cardui/", "xck-tx-03", panel, 100, 60, false)) {
        g->setScale(0.56);
        g->setName("glow");
        ui::initLayout(panel);
      }
    } else if (!can && glow) {
      glow->removeFromParent();
      ui::initLayout(panel);
    }
  }
}

void TaskUI::pressBox(int box) {
  trail("[TaskUI] click [pintView_box]" + std::to_string(box));
  auto row = server::findDayTaskValReward(box);
  if (!row) return;
  const auto points = CoinData::getCoinByCate(c::kCoinDayTaskVal);
  const bool enough = points >= static_cast<std::int64_t>(whole(row->need_val));
  std::vector<trans::S3UInt32> reward;
  for (const auto& t : row->reward) {
    reward.push_back({static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid), static_cast<std::uint32_t>(t.val)});
  }
  // The reward window opens whether or not the points suffice, with enough passed along; the claim
  // itself goes out only when they do.
  ports::effectsPort().openRewardGetUI(reward, enough, "", {});
  if (enough) core::command().run(TaskData::kDayValReward, {std::int64_t{box}});
}

void TaskUI::onMainViewBtnGet() {
  trail("[TaskUI] click [ mainView_reward]");
  // The tutorial presses it too: a second press within a second is one press.
  const double now = static_cast<double>(core::use<core::DeviceClock>().timeMsec()) / 1000.0;
  // A dropped press doesn't extend the wait: after one at 10.0 s, a press at 10.6 is ignored and
  // one at 11.1 gets through.
  if (now - lastGetPress_ < 1.0) return;
  lastGetPress_ = now;
  auto get = field("mainView.btn_get");
  // The tutorial calls this method without touching the button, so the lock set below has to be
  // tested here as well.
  if (!mainTask || !pressable(get)) return;
  perform();
  taskData().goSubmit(whole(mainTask->task_id), true);
  // Holds until fillMain runs again on the next update.
  setPressable(get, false);
}

void TaskUI::onMainViewBtnGo() {
  trail("[TaskUI] click [mainView_btn_go]");
  const auto cond = mainTask && mainTask->cond ? *mainTask->cond : server::Triple{};
  const auto cate = static_cast<std::uint32_t>(cond.cate);
  // Until kDayTaskCopy is cleared, every main task leads to the copy window. The kind is elite
  // only for a boss-kill condition with objid 2, and a copy is named only by a copy-finished
  // condition; otherwise it stays 0.
  if (!ports::copyPort().checkClearance(TaskData::kDayTaskCopy)) {
    std::int64_t kind = c::kCopyMopupTypeNormal, copy = 0;
    if (cate == c::kTaskCondBossKillCount && static_cast<std::uint32_t>(cond.objid) == 2) kind = c::kCopyMopupTypeElite;
    if (cate == c::kTaskCondCopyFinished) copy = static_cast<std::int64_t>(cond.objid);
    core::command().run("NCopyUI show copy", {kind, copy});
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindowByName(kName);
    return;
  }
  if (cate == c::kTaskCondTeamLevel) {
    // The clearance test above has passed, so selectTab's own test of it for tab 2 passes too.
    selectTab(2);
    return;
  }
  taskData().goToFinsh(mainTask.get());
}

void TaskUI::onBranchViewBtn(const engine::NodePtr& button) {
  trail("[TaskUI] click [ branchView_btn]");
  for (int i = 0; i < 3; ++i) {
    // The slot is found by node identity, so a button that belongs to no branch panel leaves the
    // method without any effect.
    if (!branchView[i] || ui::fieldPath(*branchView[i], "btn") != button) continue;
    if (static_cast<std::size_t>(i) < branchList.size()) {
      perform();
      taskData().goSubmit(branchList[i].task_id, true);
      setPressable(button, false);
    }
    // Kept from 1 to 3 for showComBranch, which falls back on it when called without a slot.
    taskData().showComBranchIndex = i + 1;
    // From here on updates leave the branch panels alone, so the reply to the hand-in can't
    // rearrange them before the slide.
    taskData().uiIsAction = true;
    return;
  }
}

// Acts on the window now showing and does nothing when there is none.
void TaskUI::ShowNewMain() {
  if (auto w = openWindow()) w->playNewMain();
}

void TaskUI::playNewMain() {
  if (tab != 1) return;
  effect(kArmature, "rwsxzh-tx-01", mainView, 0, 0, true);
}

void TaskUI::showComBranch(std::optional<int> slot) {
  if (auto w = openWindow()) w->slideBranch(slot.value_or(taskData().showComBranchIndex));
}

// Takes a finished branch off the screen: its panel is hidden and those to its right move one step
// left. For slot 1, panels 2 and 3 go from 250 and 470 to 30 and 250.
void TaskUI::slideBranch(int slot) {
  if (tab != 1 || slot < 1 || slot > 3) return;
  setShown(branchView[slot - 1], false);
  if (static_cast<std::size_t>(slot) > branchList.size()) return;
  // Nothing stands to the right of slot 3, so there is no slide to wait for.
  if (slot == 3) {
    newBranchStep();
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // slot counts from 1 and i from 0, so the loop starts at the panel just right of the hidden one.
  for (int i = slot; i < 3; ++i) {
    auto panel = branchView[i];
    if (!panel) continue;
    std::vector<engine::FiniteActionPtr> steps{engine::MoveBy::create(0.3, {-kBranchStep, 0})};
    // Only the last panel carries the callback, so newBranchStep runs once, when its move is done.
    if (i == 2) {
      steps.push_back(engine::CallFunc::create([weak] {
        if (auto w = std::dynamic_pointer_cast<TaskUI>(weak.lock())) w->newBranchStep();
      }));
    }
    panel->runAction(engine::Sequence::create(std::move(steps)));
  }
}

void TaskUI::newBranchStep() {
  if (tab != 1) return;
  // A new task fills the last slot only if the model again has three branch tasks. The effect goes
  // on the layout at that slot's home, x = 470, because the panel itself is hidden or has moved
  // left.
  if (taskData().getTaskDataForType(c::kTaskTypeBranch).size() >= 3 && branchView[2]) {
    effect(kArmature, "gzsxzh-tx-01", layout ? layout : nullptr, kBranchX0 + 2 * kBranchStep, 0, true);
  }
  // Cleared before the dispatch, because updateData skips fillBranches while it is set and the
  // panels would stay where the slide left them.
  taskData().uiIsAction = false;
  core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
}

std::shared_ptr<TaskUI> openTaskUI() { return openWindow(); }

void registerTaskWindows() {
  ui::createUIClass<TaskUI>(TaskUI::kName, TaskUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
