/*
 * Turns unlock events into a queue of announcements and plays them one by one in the main scene.
 * Level, task and copy events reach checkRunOpen with their "Open" rows, while new buildings wait
 * in pendingBuildings until their wheel page is shown. Both put an entry in openFuncData and call
 * checkPriorityShow, which opens the popup when checkCanRun allows it. The popup takes the entry
 * and, once closed, hands over an icon and runs the entry's callback, which starts the flight.
 * isOpening stays set from the popup's opening to endPresentation, which clears it and looks for
 * the next entry.
 */
#include "game/unlock/OpenFuncMgr.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/city/MainCity.h"
#include "game/hud/MainUIMgr.h"
#include "game/player/OpenFuncData.h"
#include "game/unlock/UnlockNames.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "trans/gen/Constants.h"

namespace game::unlock {

namespace {

namespace ET = core::EventType;

// False as well when there is no scene manager or no current scene, so callers need no check of
// their own.
bool sceneIs(std::string_view name) {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  return scenes && scenes->getCurrentScene() && scenes->isSceneName(name);
}

manager::PopMgr* pops() { return core::Services::current().find<manager::PopMgr>(); }

// Brings a table number into 32 bits: a missing or negative value gives 0, 7.9 gives 7, and
// anything from 4294967295 up gives 4294967295. The bounds are tested before the cast because
// casting an out-of-range double is undefined.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v <= 0 ? 0 : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

// The wheel page of the icon number, bounded as whole() bounds the number: a cell past 32
// bits stands on the last page one can name, a negative one on page 0.
int pageOfIcon(const server::BuildingPtr& row) {
  // Integer division, so the limit is 4294967 with no fraction, which also fits the int returned
  // below.
  constexpr double kLastPage = 0xFFFFFFFFu / 1000;
  const double page = server::buildingWheelPage(*row);
  if (page > kLastPage) return static_cast<int>(kLastPage);
  return page >= 0 ? static_cast<int>(page) : 0;
}

// The highest level the Level table holds (0 without the table).
std::int64_t lastTableLevel() {
  // Takes the key of the last entry, which is the highest level only while the table is kept in
  // ascending order.
  const auto table = server::GetDataList<server::LevelTable>();
  if (!table || table->empty()) return 0;
  return static_cast<std::int64_t>(whole(table->at(table->size() - 1).first));
}

}  // namespace

// Returns the full name of the command a line would start, without its arguments. For "cmd turnto
// building 12" it tries all four words, then "cmd turnto building", and so on down to "cmd". A
// blank line has no words, so the loop never reaches words[0] and the result is empty.
std::string boundCommandOf(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  // The same choice the command bus makes: the longest bound run of leading words.
  auto& cmd = core::command();
  for (std::size_t n = words.size(); n > 0; --n) {
    std::string name = words[0];
    for (std::size_t i = 1; i < n; ++i) name += " " + words[i];
    if (cmd.isBound(name)) return name;
  }
  return {};
}

// Returns the entry of the fixed table and not the local name: a view of the local string would
// dangle after the return.
std::string_view allowedFinalCommand(std::string_view line) {
  const std::string name = boundCommandOf(line);
  for (auto allowed : kFinalCommands)
    if (!name.empty() && allowed == name) return allowed;
  return {};
}

OpenFuncMgr& openFuncMgr() { return core::use<OpenFuncMgr>(); }

OpenFuncMgr::OpenFuncMgr() {
  // The wrapper keeps name and handler together in listeners_, because the destructor needs the
  // same pair to remove them. The handlers below capture this, so none may outlive the manager.
  auto on = [this](const core::EventName& name, std::function<void(const core::Value&)> fn) {
    auto h = core::EventMgr::handler([fn = std::move(fn)](const core::Value& d, const core::EventName&) { fn(d); });
    core::eventMgr().addListener(name, h);
    listeners_.emplace_back(name, h);
  };
  on(ET::TeamLevelUp, [this](const core::Value& d) {
    // The server's levels never bound the loop alone: it stops at the Level table's end.
    const std::int64_t last = lastTableLevel();
    // Each level gained is checked, not just the new one: going from 58 to 70 with a table that
    // ends at 60 checks 59 and 60. The lower bound of -1 lets level 0 be checked at the earliest,
    // and last is at least 0, so the clamp's bounds are in order.
    const std::int64_t from = std::clamp<std::int64_t>(d.get("old_level").intOr(0), -1, last);
    const std::int64_t to = std::min<std::int64_t>(d.get("new_level").intOr(0), last);
    for (auto level = from + 1; level <= to; ++level)
      for (const auto& row : OpenFuncData::getOpenDataByTerm(OpenFuncData::TERM_LEVEL, level))
        checkRunOpen(row);
  });
  // For events whose payload is the bare number that the term is matched against.
  auto byTerm = [this](int kind) {
    return [this, kind](const core::Value& d) {
      for (const auto& row : OpenFuncData::getOpenDataByTerm(kind, d.intOr(0))) checkRunOpen(row);
    };
  };
  on(ET::TaskAdd, byTerm(OpenFuncData::TERM_TASK_ACCEPTED));
  on(ET::TaskFinsh, byTerm(OpenFuncData::TERM_TASK_FINISHED));
  on(ET::CopyClearance, byTerm(OpenFuncData::TERM_COPY_CLEAR));
  on(ET::UserBuildingAdd, [this](const core::Value& d) {
    if (const auto* r = d.opaqueAs<trans::PRBuildingSet>()) onBuildingAdd(*r);
  });
  on(ET::ScenePage, [this](const core::Value& d) { onScenePage(static_cast<int>(d.intOr(0))); });
  on(ET::SceneShow, [this](const core::Value& d) {
    if (d.stringOr("") != "main") return;
    checkRunPage();
    recheckLater();
  });
  // Both windows hold announcements back. checkCanRun refuses while "NCopyUI" is shown, so its
  // closing is a moment to try again; the task window's closing ends the presentation that
  // doShowOpen left running for it.
  on(ET::CloseWindow, [this](const core::Value& d) {
    const std::string name = d.get("winName").stringOr("");
    if (name == "NCopyUI") {
      checkRunPage();
      checkPriorityShow();
    } else if (name == kTaskIconName && isOpening) {
      endPresentation();
    }
  });
  // isOpening must be cleared here too: an opening cut short by the logout would otherwise make
  // checkCanRun refuse from then on.
  on(ET::UserLogout, [this](const core::Value&) {
    clear();
    pendingBuildings.clear();
    icon_.reset();
  });
}

// Looks the event manager up without creating it, since the services may already be going down
// when this runs.
OpenFuncMgr::~OpenFuncMgr() {
  core::Services* root = core::Services::currentOrNull();
  auto* events = root ? root->find<core::EventMgr>() : nullptr;
  if (!events) return;
  for (const auto& [name, h] : listeners_) events->removeListener(name, h);
}

void OpenFuncMgr::showFuncOpen(std::uint32_t id, std::function<void()> callback, std::function<void()> onBegin) {
  doShowOpen(OpenFuncData::TYPE_FUNC, id, std::move(callback), std::move(onBegin));
}

void OpenFuncMgr::showBuildingOpen(std::uint32_t id, std::function<void()> callback, std::function<void()> onBegin) {
  doShowOpen(OpenFuncData::TYPE_BUILDING, id, std::move(callback), std::move(onBegin));
}

void OpenFuncMgr::doShowOpen(int type, std::uint32_t id, std::function<void()> callback,
                             std::function<void()> onBegin) {
  // The caller's callback may open a window of its own (the task list's); the
  // presentation ends with that window, or at once when none opened.
  auto ends = [this, callback = std::move(callback)] {
    // Empties icon_ before the callback runs, so a later flight cannot pick up this announcement's
    // icon.
    takeIcon();
    if (callback) callback();
    auto* pop = pops();
    // A window still on its way in counts as open; the CloseWindow listener then calls
    // endPresentation in place of the line below.
    if (pop && (pop->getIsPoping(kTaskIconName) || pop->getIsShow(kTaskIconName))) return;
    endPresentation();
  };
  openFuncData().addUIData({type, id, std::move(ends), std::move(onBegin)});
  checkPriorityShow();
}

// The gate for both the popup and the pending buildings. Without a window manager the answer is
// no.
bool OpenFuncMgr::checkCanRun() const {
  if (!sceneIs("main") || isOpening) return false;
  auto* pop = pops();
  return pop && !pop->getIsShow("NCopyUI") && !pop->getRemoveOnce();
}

void OpenFuncMgr::checkPriorityShow() {
  auto* pop = pops();
  if (!pop) return;
  // The queue and the gate are tested inside the callback, when the window manager runs it, and
  // not when the check is requested. Extra calls to checkPriorityShow therefore do no harm: with
  // nothing queued or a presentation running, the callback just returns.
  pop->checkPriorityPop(std::string(kPopName), manager::Com, [this] {
    if (!openFuncData().hasUIData() || !checkCanRun()) return;
    auto* p = pops();
    if (!p) return;
    // Set before the popup is opened, so a check that runs during the opening is refused. A failed
    // opening must reset it, or no later announcement could start.
    isOpening = true;
    if (!p->popUpWindow(kPopName, true, manager::MODEL, true)) {
      core::logMgr().error("OpenFuncMgr: the popup could not open", kPopName);
      isOpening = false;
    }
  });
}

void OpenFuncMgr::recheckLater() {
  core::timerMgr().callLater([this] { checkPriorityShow(); }, kRecheckDelay);
}

void OpenFuncMgr::endPresentation() {
  // The flag has to fall first, because checkCanRun refuses the next announcement while it is set.
  clear();
  checkPriorityShow();
}

void OpenFuncMgr::checkRunOpen(const server::OpenPtr& row) {
  if (!row) return;
  // A run_type of 0, or a missing one, means no presentation: the OpenFunc event goes out at once.
  // For other rows flyToUI sends that event after the flight, so listeners learn of the feature
  // only then.
  if (whole(row->run_type) == 0) {
    core::eventMgr().dispatch(ET::OpenFunc, core::Value::opaque(row));
    return;
  }
  // Our own flight, not a caller's: the flight itself ends the presentation.
  openFuncData().addUIData({OpenFuncData::TYPE_FUNC, static_cast<std::uint32_t>(row->id),
                            [this, row] { flyToUI(takeIcon(), row); }, {}});
  checkPriorityShow();
}

void OpenFuncMgr::onBuildingAdd(const trans::PRBuildingSet& update) {
  auto row = server::findBuilding(update.building.building_type);
  if (!row || !server::buildingPresentsOpening(*row)) {
    core::command().run("bubble show");
    return;
  }
  // Kept by page, since a building is announced only while its own page is in front. checkRunPage
  // then starts it right away if that page is already showing.
  pendingBuildings[pageOfIcon(row)].push_back(update);
  checkRunPage();
}

void OpenFuncMgr::checkRunPage() {
  if (!sceneIs("main")) return;
  // Passed as internal because the wheel has not turned: the pending updates are tried, but no
  // ScenePageBuilding event is sent.
  if (auto circle = city::mainCity().circle()) onScenePage(circle->getPageIndex(), true);
}

void OpenFuncMgr::onScenePage(int page, bool internal) {
  auto it = pendingBuildings.find(page);
  if (it != pendingBuildings.end() && checkCanRun()) {
    // The updates leave the map before any of them runs, so a nested call for the same page finds
    // nothing to run twice. The gate is asked once for the whole batch, and the updates then line
    // up in openFuncData's queue. When the gate says no, they stay in the map for a later call.
    auto updates = std::move(it->second);
    pendingBuildings.erase(it);
    for (const auto& u : updates) doRunBuilding(u);
  }
  if (!internal) core::eventMgr().dispatch(ET::ScenePageBuilding, core::Value(static_cast<std::int64_t>(page)));
}

void OpenFuncMgr::doRunBuilding(const trans::PRBuildingSet& update) {
  auto row = server::findBuilding(update.building.building_type);
  if (!row) return;
  const int page = pageOfIcon(row), icon = static_cast<int>(whole(row->icon));
  // Runs now and again as the entry's onBegin, when the popup shows, so the building is out of
  // sight at that point even if something made it visible while it queued. The circle is looked up
  // on each run because the scene may have changed in between.
  auto hide = [page, icon] {
    if (auto circle = city::mainCity().circle()) circle->getBuilderLayer()->setBuildingVisible(page, icon, false);
  };
  hide();
  openFuncData().addUIData({OpenFuncData::TYPE_BUILDING, static_cast<std::uint32_t>(row->id),
                            [this, row] { turnAndFlyToBuilding(takeIcon(), row); }, hide});
  checkPriorityShow();
}

void OpenFuncMgr::flyToUI(const engine::NodePtr& icon, const server::OpenPtr& row) {
  // The final command runs while isOpening is still set, so an announcement it queues waits for
  // endPresentation. The OpenFunc event comes last, after the next check has been requested.
  auto finish = [this, row] {
    if (row->final_command && !row->final_command->empty()) runFinalCommand(*row->final_command);
    endPresentation();
    core::eventMgr().dispatch(ET::OpenFunc, core::Value::opaque(row));
  };
  if (!icon) {
    finish();
    return;
  }
  engine::Vec2 target{0, 0};
  if (row->run_data && !row->run_data->empty()) {
    auto* huds = core::Services::current().find<hud::MainUIMgr>();
    if (auto button = huds ? huds->getRoleBottom()->getButtonByName(*row->run_data) : nullptr) {
      const auto size = button->getContentSize();
      const auto pos = button->getPosition();
      auto parent = button->getParent();
      // The middle of the button, in its parent's coordinates: a button at (100, 40) sized 80 by
      // 60 gives (140, 70). With no matching button the target stays at (0, 0).
      const engine::Vec2 local{pos.x + size.width / 2, pos.y + size.height / 2};
      target = parent ? parent->convertToWorldSpace(local) : local;
    }
  }
  // finish runs before RemoveSelf, so the icon is still on its layer while the final command
  // executes.
  icon->runAction(engine::Sequence::create(engine::MoveTo::create(kFlightSeconds, target),
                                           engine::CallFunc::create(finish), engine::RemoveSelf::create()));
}

void OpenFuncMgr::runFinalCommand(const std::string& line) {
  // An unbound line goes to the bus anyway, which logs its parse error and runs nothing.
  if (!boundCommandOf(line).empty() && allowedFinalCommand(line).empty()) {
    core::logMgr().error("OpenFuncMgr: final command not allowed, skipped:", line);
    return;
  }
  core::command().parse(line);
}

void OpenFuncMgr::turnAndFlyToBuilding(const engine::NodePtr& icon, const server::BuildingPtr& row) {
  if (!icon) {
    clear();
    checkPriorityShow();
    return;
  }
  // The player may have left the main scene between the popup and this step. There is no page to
  // turn then, so the icon is removed and the turn is ended here.
  if (!sceneIs("main") || !city::mainCity().circle()) {
    icon->removeFromParent();
    clear();
    checkPriorityShow();
    return;
  }
  const int page = pageOfIcon(row), entry = static_cast<int>(whole(row->icon));
  // Handed to the turn command, which decides when it runs, so the circle is fetched afresh and
  // may be gone by then. It holds the icon itself to remove it. The building is made visible
  // before its opening action plays, and isOpening is already clear by that time.
  std::function<void()> after = [this, icon, page, entry] {
    icon->removeFromParent();
    auto circle = city::mainCity().circle();
    if (circle) circle->getBuilderLayer()->setBuildingVisible(page, entry, true);
    endPresentation();
    if (circle) circle->getBuilderLayer()->openBuildingAction(page, entry);
  };
  core::command().run("cmd turnto building",
                      {core::Value(static_cast<std::int64_t>(whole(row->id))), core::Value::opaque(after)});
}

}  // namespace game::unlock
