/*
 * Turns game-master commands into chat messages for the server. The constructor fills cmdMap_,
 * gives its names to the console's allow-list and hooks check() to the login and logout events.
 * From then on check() is the switch: it reads the right, binds or unbinds the table and has the
 * panel built or removed. Compound commands and panel buttons expand into several send calls, and
 * the task finisher carries itself on through a timer.
 */
#include "game/gm/Local.h"

#include <fmt/format.h>

#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/gm/ports/GmPorts.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "game/task/TaskData.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Layout.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

// The cast comes first because std::to_string of a double writes six decimals: 12.0 gives "12"
// here and not "12.000000".
std::string id(double v) { return std::to_string(static_cast<long long>(v)); }

// A whole-number argument, or none.
std::optional<std::int64_t> whole(const core::Command::Args& a, std::size_t i) {
  // A missing argument and a text one give the same empty result, so callers treat both as not
  // given.
  if (i >= a.size() || !a[i].isNumber()) return std::nullopt;
  return a[i].asInt();
}

std::string joined(const core::Command::Args& a) {
  std::string out;
  for (const auto& v : a) {
    if (!out.empty()) out += ' ';
    out += v.isString() ? v.asString() : v.isNumber() ? core::numberText(v.asNumber()) : std::string();
  }
  return out;
}

}  // namespace

Local& gmLocal() { return core::use<Local>(); }

Local::Local() {
  insertCommand("$$", [](const core::Command::Args& a) {
    send(joined(a));
    return core::Value();
  });
  insertCommand("soldier add all", [](const core::Command::Args&) {
    for (const auto& [key, row] : *server::GetDataList<server::SoldierTable>()) {
      // Heroes already in the local data are passed over, so a second run asks only for those
      // still missing.
      if (!SoldierData::getSoldierBySId(static_cast<std::uint32_t>(row->id))) send("soldier add " + id(row->id));
    }
    return core::Value();
  });
  insertCommand("totem add all", [](const core::Command::Args&) {
    for (const auto& [key, row] : *server::GetDataList<server::TotemTable>()) send("totem add " + id(row->id));
    return core::Value();
  });
  insertCommand("glyph add all", [](const core::Command::Args&) {
    for (const auto& [key, row] : *server::GetDataList<server::TotemGlyphTable>()) send("totemglyph add " + id(row->id));
    return core::Value();
  });
  insertCommand("glyph add", [](const core::Command::Args& a) {
    const auto glyph = whole(a, 0);
    if (!glyph) {
      core::logMgr().error("glyph add: needs a glyph id");
      return core::Value();
    }
    // Without a count ten are sent. The loop stops at 1000 whatever was asked, so 5000 sends 1000,
    // and zero or a negative count sends none.
    const std::int64_t count = whole(a, 1).value_or(10);
    for (std::int64_t i = 0; i < count && i < 1000; ++i) send("totemglyph add " + std::to_string(*glyph));
    return core::Value();
  });
  insertCommand("fight monster", [](const core::Command::Args& a) {
    const auto monster = whole(a, 0);
    if (!monster) {
      core::logMgr().error("fight monster: needs a monster line-up id");
      return core::Value();
    }
    const std::string text = "fight monster " + std::to_string(*monster);
    auto& cmd = core::command();
    // Without the formation command there is nowhere to hand the fight over to, so the handler
    // ends quietly and sends nothing.
    if (!cmd.isBound("formation show monster")) return core::Value();
    // The fight is not sent here: it goes along as a callback for the formation command. The text
    // is captured by value, so it stays valid after this handler has returned.
    cmd.run("formation show monster",
            {core::Value(*monster), core::Value::opaque(std::function<void()>([text] { send(text); }))});
    return core::Value();
  });
  // The console runs these and nothing else of ours.
  if (auto* common = core::Services::current().find<ChatCommon>()) {
    // This has to follow the insertCommand calls above, since the loop sees only names already in
    // cmdMap_. kOpenGm is not in that table and is not added here.
    for (const auto& [name, handler] : cmdMap_) common->allowConsoleCommand(name);
  }
  // The handler is kept in a member because the destructor has to pass the same one to
  // removeListener.
  onCheck_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { check(); });
  core::eventMgr().addListener(core::EventType::UserDataLoaded, onCheck_);
  core::eventMgr().addListener(core::EventType::UserLogout, onCheck_);
}

Local::~Local() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  // At teardown some services may be gone before the tools are, so they are looked up here instead
  // of being used outright.
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserDataLoaded, onCheck_);
    events->removeListener(core::EventType::UserLogout, onCheck_);
  }
  // The pending step's callback holds this, so it must not fire once the object is gone.
  if (auto* timers = root->find<core::TimerMgr>()) taskTimer_ = timers->killTimer(taskTimer_);
  if (root->find<core::Command>()) closeCommands();
  if (gm_win) gm_win->removeFromParent();
}

void Local::insertCommand(std::string name, core::Command::Handler handler) {
  cmdMap_.emplace_back(std::move(name), std::move(handler));
}

void Local::openCommands() {
  for (const auto& [name, handler] : cmdMap_) core::command().bind(name, handler);
  bound_ = true;
}

void Local::closeCommands() {
  // check() comes here at each event for a player without the right, so a call with nothing bound
  // has to do nothing.
  if (!bound_) return;
  auto& cmd = core::command();
  for (const auto& [name, handler] : cmdMap_) cmd.unbind(name);
  bound_ = false;
}

bool Local::getIsGM() {
  // Until GameData exists the answer is no, so an early check binds nothing.
  auto* data = core::Services::current().find<GameData>();
  return data && data->getIsGM() && core::config().is_debug();
}

void Local::check() {
  const bool gm = getIsGM();
  auto& cmd = core::command();
  if (gm) {
    // A check while bound ("open gm" itself, a second login) keeps the commands bound.
    if (!bound_) {
      // Running check() again also brings back a panel closed by its own button: that button
      // leaves isOpen true and gm_win null, so the last line of check builds a new one.
      cmd.bind(kOpenGm, [this](const core::Command::Args&) {
        check();
        return core::Value();
      });
      openCommands();
    }
  } else {
    cmd.unbind(kOpenGm);
    closeCommands();
  }
  if (isOpen) initGMButton(gm);
}

void Local::send(const std::string& text) {
  chatData().sendMessage(core::Value::object(
      {{"type", std::int64_t{trans::consts::kCastServer}}, {"msg", "$$ " + text}, {"text_ext", ""}}));
}

void Local::initGMButton(bool show) {
  if (!show) {
    if (gm_win) gm_win->removeFromParent();
    gm_win = nullptr;
    return;
  }
  // A standing panel is kept, so repeated checks do not stack panels. Without a debug layer gm_win
  // stays null, and a later check tries again.
  if (gm_win) return;
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_DEBUG) : nullptr;
  if (!layer) return;
  const std::vector<std::pair<const char*, std::function<void()>>> buttons = {
      {"关闭", [this] { initGMButton(false); }},
      {"一键飞升", [this] { oneKeyRaise(); }},
      {"完成任务", [this] { finishTasks(); }},
  };
  const double n = static_cast<double>(buttons.size());
  auto panel = engine::ui::Layout::create();
  panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::kSolid);
  panel->setBackGroundColor(engine::Color3B{255, 255, 255});
  panel->setBackGroundColorOpacity(16);
  // The height follows the number of buttons: three give 55 * 3 + 20 - 8 = 177.
  panel->setContentSize({kPanelWidth, kRowHeight * n + 20 - 8});
  panel->setPosition({30, 120});
  panel->setTouchEnabled(true);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto b = engine::ui::Button::create("btn_green_new.png");
    b->setTitleText(buttons[i].first);
    b->setTitleFontSize(22);
    b->setTitleColor({255, 255, 255});
    b->setAnchorPoint({0, 0});
    // Counting down from n puts the first button on top, as y grows upwards: with three buttons
    // they sit at 120, 65 and 10.
    b->setPosition({10, (n - static_cast<double>(i + 1)) * kRowHeight + 10});
    // The action is copied into the click handler because the list of buttons ends with this
    // method.
    auto action = buttons[i].second;
    b->addClickEventListener([action](engine::ui::Widget*) { action(); });
    panel->addChild(b);
  }
  // The panel is a widget: its touches come through its own touch events, which carry the
  // sender, not the touch; the sender keeps the touch's world points.
  std::weak_ptr<engine::Node> weak = panel;
  // The touch handlers take the panel weakly, so they do not keep it alive after it has been
  // removed.
  display::UIMgr::addTouchBegin(panel, [this, weak](const display::TouchArgs& t) {
    auto p = weak.lock();
    if (!p || !t.sender) return;
    dragFrom_ = t.sender->getTouchBeganPosition();
    dragStart_ = p->getPosition();
  });
  display::UIMgr::addTouchMoved(panel, [this, weak](const display::TouchArgs& t) {
    auto p = weak.lock();
    if (!p || !t.sender) return;
    // The position is worked out from the start of the drag, not from the last move, so steps do
    // not add up errors. A panel at (30, 120) touched at (100, 100) and dragged to (130, 90) lands
    // at (60, 110).
    p->setPosition(dragStart_ + (t.sender->getTouchMovePosition() - dragFrom_));
  });
  layer->addChild(panel);
  gm_win = panel;
}

void Local::oneKeyRaise() {
  auto& data = gameData();
  const auto team = data.getSimpleDataByKey("team_level").value_or(1);
  // Experience is sent level by level, the current and the top one included: from level 38 that is
  // 38, 39 and 40. A level without a row is skipped, and a player above the top gets none.
  for (std::uint32_t l = team; l <= kTopTeamLevel; ++l) {
    if (auto row = server::findLevel(l)) {
      send(fmt::format("role add coin {} 0 {}", trans::consts::kCoinTeamXp, id(row->team_xp.value_or(0))));
    }
  }
  send("role add money " + std::to_string(50000000));
  send("role add gold " + std::to_string(500000));
  const auto vip = data.getSimpleDataByKey("vip_level").value_or(0);
  for (std::uint32_t l = vip; l <= kTopVipLevel; ++l) {
    if (auto row = server::findLevel(l)) {
      send(fmt::format("role add coin {} 0 {}", trans::consts::kCoinVipXp, id(row->vip_xp.value_or(0))));
    }
  }
  ports::gmTutorialPort().setOpen(false);
  if (auto* scenes = core::Services::current().find<manager::SceneMgr>()) {
    // Each pass leaves one scene unless main is showing. The limit of ten ends the loop even if
    // main is not reached.
    for (int i = 0; i < 10; ++i) {
      if (!scenes->isSceneName("main")) core::command().run("scene leave", {});
    }
  }
  // This goes through the bound command, so the table must be open; check() binds it before it
  // builds the panel.
  core::command().run("soldier add all", {});
}

void Local::finishTasks() {
  lastTask_ = 0;
  sameSteps_ = 0;
  taskSteps_ = 0;
  finishStep();
}

// One step every 0.3 s while a main-line task is held; a task the server does not finish
// (three steps on it) or a hundred steps end the run.
void Local::finishStep() {
  auto* tasks = core::Services::current().find<TaskData>();
  auto task = tasks ? tasks->getMainTask() : nullptr;
  // The pending step is killed before anything can return, so pressing the button during a run
  // restarts the one chain instead of adding a second.
  taskTimer_ = core::timerMgr().killTimer(taskTimer_);
  if (!task) return;
  // The count includes this step: a task met for the first time has 1 and is sent at 1, 2 and 3.
  // When it comes up a fourth time, 4 is over the limit and the run ends without sending.
  sameSteps_ = task->task_id == lastTask_ ? sameSteps_ + 1 : 1;
  lastTask_ = task->task_id;
  if (sameSteps_ > kSameTaskSteps || taskSteps_ >= kMostTaskSteps) {
    core::logMgr().info("GM finish tasks: stopped at task", id(task->task_id), "after", taskSteps_, "steps");
    return;
  }
  ++taskSteps_;
  send("task finish " + id(task->task_id));
  taskTimer_ = core::timerMgr().callLater([this] {
    // This timer has just fired, so its id is cleared before finishStep would try to kill it.
    taskTimer_ = 0;
    finishStep();
  }, kTaskStep);
}

}  // namespace game
