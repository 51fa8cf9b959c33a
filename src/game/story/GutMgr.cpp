/*
 * Runs a story from request to end. Requests arrive by event, command or scene entry; start picks
 * the source in GutData, queueWindow waits for the popup's turn, and runGutNext then plays a row
 * per step until none is left and hides the window, whose closing leads to endGut. isRing marks a
 * story in play, and lock holds it while a box or reward is open. A copy story can step aside for
 * a fight, its place kept in held_ until storyFightEnd.
 */
#include "game/story/GutMgr.h"

#include <fmt/format.h>

#include <cstdint>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ShakeMgr.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/story/GutData.h"
#include "game/story/ports/StoryPorts.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "trans/Record.h"

namespace game {

namespace {

namespace ET = core::EventType;

core::Services& root() { return core::Services::current(); }

// A missing command service or an unbound name makes this do nothing, so callers cannot tell
// whether the command ran.
void runCommand(std::string_view name, const core::Command::Args& args = {}) {
  auto* cmd = root().find<core::Command>();
  if (cmd && cmd->isBound(name)) cmd->run(name, args);
}

// Gives nothing for a value that is not a number or not a known story type; callers log that and
// start no story.
std::optional<int> sourceOf(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const auto t = v.asInt();
  if (!story::isGutType(static_cast<int>(t))) return std::nullopt;
  return static_cast<int>(t);
}

}  // namespace

GutMgr& gutMgr() { return core::use<GutMgr>(); }

GutMgr::GutMgr() {
  auto on = [this](core::EventName name, auto fn) {
    // Every handler also goes into events_, the list the destructor uses to remove them.
    events_.emplace_back(std::move(name), core::EventMgr::handler([fn](const core::Value& v, const core::EventName&) { fn(v); }));
  };
  on(ET::GutInfo, [this](const core::Value& v) {
    if (auto t = sourceOf(v)) {
      start(*t);
    } else {
      core::logMgr().error("GutInfo: not a story source: ", v.toText());
    }
  });
  on(ET::FightCopyGut, [this](const core::Value& v) {
    const auto id = v.get("first");
    // The id must fit an unsigned 32-bit number and not be 0, since the cast below would otherwise
    // wrap to another story. A missing cursor counts as 0.
    if (!id.isNumber() || id.asInt() <= 0 || id.asInt() > 0xFFFFFFFF) {
      core::logMgr().error("FightCopyGut: no story id");
      return;
    }
    onFightGut(static_cast<std::uint32_t>(id.asInt()), v.get("second").intOr(0));
  });
  on(ET::clickGutTalk, [this](const core::Value&) { clickGutTalk(); });
  on(ET::endGutBox, [this](const core::Value&) { endGutBox(); });
  on(ET::endGutReward, [this](const core::Value&) { endGutReward(); });
  core::eventMgr().addList(events_);
  // A logout ends the story here, before the window manager hides the window (a listener
  // of higher priority): nothing is committed into the closing session and the story is
  // offered again at the next login.
  logout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    isRing = false;
    lock = false;
    playingId_ = 0;
    lastGut.reset();
    gutLogList.clear();
    held_.reset();
  });
  core::eventMgr().addListener(ET::UserLogout, logout_, std::nullopt, core::EventMgr::HIGHER);

  auto& cmd = core::command();
  cmd.bind("startGut", [this](const core::Command::Args& a) {
    if (auto t = a.empty() ? std::nullopt : sourceOf(a[0])) {
      start(*t);
    } else {
      core::logMgr().error("startGut: not a story source");
    }
    return core::Value();
  });
  cmd.bind("gut info", [](const core::Command::Args&) {
    session().send_msg(trans::PQGutInfo{});
    return core::Value();
  });
  cmd.bind("gut commit", [](const core::Command::Args& a) {
    // Accepts whole numbers in the 32-bit range only: 2.5 fails because its integer form 2 differs
    // from it.
    if (a.empty() || !a[0].isNumber() || a[0].asNumber() != static_cast<double>(a[0].asInt()) ||
        a[0].asInt() < INT32_MIN || a[0].asInt() > INT32_MAX) {
      core::logMgr().error("gut commit: no event index; nothing sent");
      return core::Value();
    }
    trans::PQGutCommitEvent q;
    q.index = static_cast<std::int32_t>(a[0].asInt());
    session().send_msg(q);
    return core::Value();
  });
}

void GutMgr::bindReplies(ReplyTable& call) {
  call.on<trans::PRGutInfo>([](const trans::PRGutInfo& r) {
    // Stored before the event goes out, because the event leads to start, which loads the account
    // story from this very field.
    if (auto* store = core::Services::current().find<GameData>()) store->user.gut = r.data;
    core::eventMgr().dispatch(core::EventType::GutInfo, core::Value(std::int64_t{story::kGutInfo}));
  });
}

GutMgr::~GutMgr() {
  if (auto* ev = root().find<core::EventMgr>()) {
    ev->removeList(events_);
    ev->removeListener(ET::UserLogout, logout_);
  }
  if (auto* cmd = root().find<core::Command>()) {
    // The bound startGut closure points at this object, so the commands must not outlive it.
    for (const char* name : {"startGut", "gut info", "gut commit"}) cmd->unbind(name);
  }
}

// With no story playing, the source is loaded now and checked. While one plays, only the type is
// passed on, because setType would overwrite the record and cursor in use. A fight story that
// cannot run must still release its paused fight.
void GutMgr::start(int type) {
  auto& data = gutData();
  const bool switchNow = !isRing;
  if (switchNow) data.setType(type);
  if (auto* trail = root().find<manager::ActionMgr>()) {
    trail->save("mgr", fmt::format("[GutMgr] data={} id={} step={}", type, data.getId(), data.getStep()));
  }
  // A story that plays keeps its record to the end; the new request waits for the window
  // and takes its source when it runs.
  if (switchNow) {
    if (data.CheckCanRun()) {
      queueWindow(std::nullopt);
    } else if (type == story::kGutFightInfo) {
      dropFightStory();
    }
  } else {
    queueWindow(type);
  }
}

// Offers whatever story GutData currently holds; scenes that offer none and a story already
// playing are passed over.
void GutMgr::sceneEnter(std::string_view scene) {
  if (!story::sceneOffersStory(scene)) return;
  if (isRing) return;
  if (gutData().CheckCanRun()) queueWindow(std::nullopt);
}

// The callback may run much later, once the popup's turn comes. With reload set, it loads that
// source then and repeats the start check; without it, it uses the record already current.
void GutMgr::queueWindow(std::optional<int> reload) {
  auto* pop = root().find<manager::PopMgr>();
  if (!pop) return;
  pop->checkPriorityPop(std::string(kWindow), manager::Gut, [this, reload] {
    auto& data = gutData();
    if (reload) {
      data.setType(*reload);
      if (!data.CheckCanRun()) {
        if (*reload == story::kGutFightInfo) dropFightStory();
        return;
      }
    }
    // Checked when the turn comes, not when queued, as the same story may have been queued twice
    // and finished in the meantime.
    if (endGutList.count(data.getId())) {
      runCommand("ui hide", {core::Value(kWindow)});
      if (data.getType() == story::kGutFightInfo) dropFightStory();
      return;
    }
    runCommand("ui show", {core::Value(kWindow), core::Value(std::int64_t{manager::MODEL}), core::Value(true)});
    runGutStart();
  });
}

void GutMgr::runGutStart() {
  // The cursor loaded from the source served the start check; playback itself begins at 0.
  gutData().index = 0;
  gutLogList.clear();
  runGutNext();
}

// Effects that any row may carry whatever its type. Missing fields count as 0, which leaves the
// weather unchanged.
void GutMgr::commonEffects(const server::GutRecord& row) {
  if (auto path = server::gutSoundPath(row)) {
    if (auto* sound = root().find<manager::SoundMgr>()) sound->playEffect(*path);
  }
  if (const auto weather = row.weather.value_or(0); weather != 0) {
    core::eventMgr().dispatch(ET::ChangeMainState, core::Value(weather));
  }
  switch (story::shakeOf(row.shaking_screen.value_or(0))) {
    case story::Shake::Start: {
      auto* scenes = root().find<manager::SceneMgr>();
      auto scene = scenes ? scenes->getCurrentScene() : nullptr;
      if (auto* shakes = root().find<display::ShakeMgr>(); shakes && scene) {
        // Started under this class's own group name, so the stop below ends that group and not
        // shakes started under other names.
        shakes->startShake(scene, kShakeStrength, kShakeGroup);
      }
      break;
    }
    case story::Shake::Stop:
      if (auto* shakes = root().find<display::ShakeMgr>()) shakes->stopAllShake(kShakeGroup);
      break;
    case story::Shake::None:
      break;
  }
}

// Plays the row at the cursor, then moves the cursor on. If rows exist for cursors 0 to 2, the
// fourth call finds none at 3 and hides the window instead. While lock is set it does nothing, so
// taps cannot skip an open box or reward.
void GutMgr::runGutNext() {
  if (lock) return;
  auto& data = gutData();
  const auto id = data.getId();
  auto row = server::findGut(id, static_cast<double>(data.index));
  if (!row || row->id == 0) {
    runCommand("ui hide", {core::Value(kWindow)});
    // Without a first row the window's close ends nothing: a fight story resumes here.
    if (!isRing && data.getType() == story::kGutFightInfo) dropFightStory();
    return;
  }
  // Taken from the first row only; later rows belong to the same story.
  if (!isRing) playingId_ = id;
  isRing = true;
  commonEffects(*row);
  // Only a copy story steps aside for a fight row; in other sources such a row is played like the
  // rest.
  const bool fightRow =
      data.getType() == story::kGutCopyInfo && row->type.value_or(0) == static_cast<double>(story::kGutTypeFight);
  switch (story::rowAct(row->type.value_or(0))) {
    case story::RowAct::Talk:
      if (screen_) screen_->updateGut(*row);
      break;
    case story::RowAct::Box:
      // Released by endGutBox, or by endGutReward in the reward case below.
      lock = true;
      if (screen_) screen_->runBox(*row);
      break;
    case story::RowAct::Reward:
      lock = true;
      if (screen_) screen_->runReward(*row);
      break;
    case story::RowAct::None:
      break;
  }
  // Must come before playStoryFight, which saves the cursor: a fight row at cursor 4 is held as 5,
  // so the story resumes after the fight and does not repeat it.
  ++data.index;
  lastGut = *row;
  if (fightRow) playStoryFight(*row);
}

void GutMgr::playStoryFight(const server::GutRecord& row) {
  auto& data = gutData();
  const auto* record = data.record();
  if (!record) return;
  const auto id = data.getId();
  // The story steps aside before the fight starts: the fight may enter its scene at once.
  held_ = Held{*record, data.index};
  isRing = false;
  lock = false;
  playingId_ = 0;
  // If the fight cannot be started, the playing state is put back. The cursor is already past the
  // fight row, so the next tap plays the row after it.
  if (!story_ports::storyCopyPort().fightStory()) {
    held_.reset();
    isRing = true;
    playingId_ = id;
    core::logMgr().error(fmt::format("story {}: the fight of step {} cannot be played; the story goes on without it", id,
                                     static_cast<double>(row.step)));
    return;
  }
  // The window makes way for the fight, its result and its own stories; its close ends
  // nothing while the story waits.
  runCommand("ui hide", {core::Value(kWindow)});
  // Returns the type to the account source, so stories that start during the fight load their own
  // record.
  data.clear();
}

// Does nothing when no story waits for a fight. A lost fight drops the held place; a won one
// queues the window again like a new story.
void GutMgr::storyFightEnd(bool won) {
  if (!held_) return;
  if (!won) {
    core::logMgr().info("GutMgr: story ", std::to_string(held_->record.gut_id), " lost its fight; it is given up");
    held_.reset();
    lastGut.reset();
    return;
  }
  auto* pop = root().find<manager::PopMgr>();
  if (!pop) return;
  pop->checkPriorityPop(std::string(kWindow), manager::Gut, [this] {
    // Tested again because a logout may have dropped the held story while the window waited its
    // turn.
    if (!held_) return;
    const Held h = std::move(*held_);
    // Emptied before the story goes on, so waitsForFight is false again and a later fight row can
    // hold a new place.
    held_.reset();
    gutData().resume(story::kGutCopyInfo, h.record, h.cursor);
    // Set here because runGutNext records the id only when isRing is false, and it is about to be
    // true.
    playingId_ = h.record.gut_id;
    isRing = true;  // the rows after the fight play on; with none the story ends here
    runCommand("ui show", {core::Value(kWindow), core::Value(std::int64_t{manager::MODEL}), core::Value(true)});
    runGutNext();
  });
}

// Advances first, then looks at what was played last: the talk line stays only if that row is
// again a talk row. It is hidden when a box or reward took over, when the story stepped aside for
// a fight, or when it has ended.
void GutMgr::clickGutTalk() {
  runGutNext();
  if (!isRing || !lastGut || story::rowAct(lastGut->type.value_or(0)) != story::RowAct::Talk) {
    core::eventMgr().dispatch(ET::hideGutTalk);
  }
}

void GutMgr::endGutBox() {
  // Must be cleared first, because runGutNext returns at once while lock is set.
  lock = false;
  runGutNext();
}

void GutMgr::endGutReward() {
  lock = false;
  runGutNext();
}

// Order matters: the log is built and sent while GutData still holds the record, then the source
// is told, and only then is the state cleared. Closing the window with no row played, or while the
// story waits for a fight, returns at the first line because isRing is false.
void GutMgr::endGut() {
  if (!isRing) return;
  auto& data = gutData();
  story_ports::storyInductPort().replayerCopyOpen();
  const auto* record = data.record();
  gutLogList = record ? story::buildLog(*record) : std::vector<story::LogEntry>{};
  const int type = data.getType();
  // Copied now, because it is still needed for the events and the finished list.
  const auto id = data.getId();
  core::Value log = core::Value::array();
  // A copy story's fight step carries what its commit needs: the orders and the fight
  // list of the story chunk's fight.
  std::optional<story_ports::StoryFight> fought;
  if (type == story::kGutCopyInfo) fought = story_ports::storyCopyPort().storyFight();
  for (const auto& e : gutLogList) {
    auto entry = core::Value::object({{"type", static_cast<std::int64_t>(e.type)}, {"index", e.index}});
    // The fight entry gets both lists even when no outcome is known; they are then empty and the
    // gap is logged.
    if (type == story::kGutCopyInfo && e.type == static_cast<std::uint32_t>(story::kGutTypeFight)) {
      if (!fought) core::logMgr().error(fmt::format("story {}: fight step {} ends with no fight outcome", id, e.index));
      core::Value orders = core::Value::array();
      core::Value info = core::Value::array();
      if (fought) {
        for (const auto& o : fought->orderList) orders.push(trans::toValue(o));
        for (const auto& f : fought->fightInfoList) info.push(trans::toValue(f));
      }
      entry["orderList"] = std::move(orders);
      entry["fightInfoList"] = std::move(info);
    }
    log.push(std::move(entry));
  }
  // The copy scene reads the list under "log".
  core::eventMgr().dispatch(ET::GutEnd,
                            core::Value::object({{"type", type}, {"logList", log}, {"log", log}}));
  if (type == story::kGutFightInfo) {
    story_ports::storyFightPort().fightContinue();
  } else if (type == story::kGutInfo) {
    // One commit per log entry. Only the account story joins endGutList, which makes queueWindow
    // refuse it for the rest of the run.
    for (const auto& e : gutLogList) runCommand("gut commit", {core::Value(e.index)});
    endGutList.insert(id);
  }
  // Reset before GutInductEnd goes out, so a listener that asks checkGutEndForId about this story
  // already gets true.
  lock = false;
  isRing = false;
  playingId_ = 0;
  core::eventMgr().dispatch(ET::GutInductEnd, core::Value(static_cast<std::int64_t>(id)));
  gutLogList.clear();
  data.clear();
  lastGut.reset();
}

// The fight paused for a story that will not play: resume it, and forget the story so a
// later scene does not offer it as the account's.
void GutMgr::dropFightStory() {
  // Logged first, since clear wipes the id.
  core::logMgr().info("GutMgr: fight story ", std::to_string(gutData().getId()), " cannot play; the fight resumes");
  gutData().clear();
  story_ports::storyFightPort().fightContinue();
}

// Pauses the fight, stores the pseudo record, then sends GutInfo, which reaches start. The record
// must be stored before the event because setType reads it from fightData. The pause is undone by
// fightContinue, either in endGut or in dropFightStory.
void GutMgr::onFightGut(std::uint32_t gutId, std::int64_t cursor) {
  story_ports::storyFightPort().fightPause();
  gutData().setFightData(gutId, cursor);
  core::eventMgr().dispatch(ET::GutInfo, core::Value(std::int64_t{story::kGutFightInfo}));
}

// False only while this very story is playing. A story that never started counts as ended, and so
// does one waiting for its fight, since playingId_ is 0 then.
bool GutMgr::checkGutEndForId(std::uint32_t gutId) const { return !(isRing && playingId_ == gutId); }

// Builds a record for a story that has none from a server, using the step types in the story
// table.
trans::SGutInfo GutMgr::getTransformGut(std::uint32_t gutId) const {
  return story::transformGut(gutId, server::gutStepTypes(gutId));
}

}  // namespace game
