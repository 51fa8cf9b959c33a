/*
 * Turns the user replies into player state. The login reply is unpacked, decoded and stored in
 * gameData(), and then a fixed series of steps feeds the ports, runs follow-up commands and
 * dispatches the load events. Later replies refresh parts of that store or the cache of simple
 * records, and logout clears the store. The order of the login steps matters, since later ones
 * read what earlier ones stored.
 */
#include "game/player/rec_user.h"

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/UserData.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/MessageBoxes.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/AnyMessage.h"
#include "trans/Zlib.h"

namespace game {

namespace c = trans::consts;

namespace {

// The player record of the reply, or none (logged) when it cannot be unpacked or decoded.
std::optional<trans::SUserData> readRecord(const trans::PRUserData& reply) {
  // Both stages write their reason into the same text, and the log tag tells which one failed.
  std::string why;
  auto raw = trans::zlib::uncompress(reply.data, &why);
  if (!raw) {
    core::logMgr().error(RecUser::kUnreadable, "(unpack)", why);
    return std::nullopt;
  }
  auto record = trans::decode<trans::SUserData>(*raw, &why);
  if (!record) core::logMgr().error(RecUser::kUnreadable, "(decode)", why);
  return record;
}

void setMaxLevel() {
  auto row = server::findGlobal("team_level_max");
  auto n = row ? server::cellNumber(row->data.value_or("")) : std::nullopt;
  // A missing row or a value below 1, such as 0, leaves MAX_LEVEL as it was; a cell of 90 sets it
  // to 90.
  if (!n || *n < 1) {
    core::logMgr().error("Global team_level_max missing or not a level; the cap stays",
                         core::config().MAX_LEVEL);
    return;
  }
  core::config().MAX_LEVEL = static_cast<int>(*n);
}

// Runs the whole login sequence for one PRUserData reply. It stops before touching the store when
// the record is unreadable, so earlier player data is not half overwritten.
void bootstrap(const trans::PRUserData& reply) {
  auto& cmd = core::command();
  auto& log = core::logMgr();
  cmd.run("loading fake percent");
  log.log("login", "[login] 登录用户数据\n");
  auto record = readRecord(reply);
  if (!record) {
    // Nothing of a partial record is kept and no later step runs. The confirm takes the
    // whole logout road (UserLogout, SDK mark, login screen), not only the disconnect.
    manager::messageBoxes().showMsgBox(RecUser::kUnreadableBox,
                                       [] { core::command().run("loading logout"); });
    return;
  }
  auto& data = gameData();
  // The record is moved into the store here, so the steps below read it through data.user and must
  // not use the local one.
  data.setUser(reply.role_id, std::move(*record));
  const auto& user = data.user;
  // The player's own simple record is cached under the role id, the same way PRUserSimple replies
  // are cached for any id.
  userData().saveCache(UserData::kSimple, data.id, user.simple);
  setMaxLevel();

  log.log("login", "[login] 初始化任务数据\n");
  auto& tasks = ports::taskPort();
  tasks.setTaskLogMap(user.task_log_map);
  tasks.initLeveTask();
  tasks.searchAcceptTask();
  tasks.onTaskList();

  log.log("login", "[login] 副本数据初始化\n");
  auto& copy = ports::copyPort();
  copy.setUserCopy(user.copy);
  // The position handed over is one past the stored one: posi 4 gives 5.
  copy.setPrePosi(user.copy.posi + 1);
  // A copy_id of 0 means no copy is open, so the next one is opened. The port is asked only after
  // setUserCopy has given it the record.
  if (user.copy.copy_id == 0) cmd.run("copy open", {static_cast<std::int64_t>(copy.getNextCopyId())});

  // A guild_id of 0 means no guild: neither the broadcast request nor the guild setup runs.
  if (user.simple.guild_id != 0) {
    trans::PQBroadCastSet join;
    join.set_type = static_cast<std::uint8_t>(c::kObjectAdd);
    join.broad_cast = static_cast<std::uint16_t>(c::kCastGuild);
    join.broad_id = user.simple.guild_id;
    session().send_msg(join);
    auto& guild = ports::guildPort();
    guild.init();
    guild.memberInit();
    guild.applyUsersInit();
  }

  copy.setMaterialList(user.copy_material_list);
  copy.initAreaBossList();

  cmd.run("altar info");
  cmd.run("extable list", {static_cast<std::int64_t>(c::kAttrSoldier)});
  cmd.run("activity activitylist");
  cmd.run("activity infolist");

  auto& reports = ports::reportsPort();
  // getVar reads the store filled by setUser above. An absent user_step counts as 0, so 0 and 1
  // send the three registration reports and 2 skips them.
  if (VarData::getVar("user_step") < 2) {
    // The clock is read once so that the three reports carry the same time.
    const std::int64_t now = core::use<core::DeviceClock>().timeSec();
    reports.user_register(user.simple.name, 1, now);
    reports.ad_reg(user.simple.name, 1, now);
    reports.role_create(user.simple.name, 1, now);
  }
  reports.role_login(user.simple.team_level);

  log.log("login", "[login] 用户加载事件抛出\n");
  auto& events = core::eventMgr();
  events.dispatch(core::EventType::UserDataLoaded);
  // Both events go out twice in turn, so their listeners must cope with a second call in the same
  // login.
  for (int i = 0; i < 2; ++i) {
    events.dispatch(core::EventType::InfEnterServer);
    events.dispatch(core::EventType::InfCreateRole);
  }

  log.log("login", "[login] 引导流程初始化\n");
  ports::openingPort().initialize();
}

}  // namespace

RecUser::RecUser(ReplyTable& call) {
  call.on<trans::PRUserData>(bootstrap);
  call.documentRefusal("PRUserData", kUnreadable);
  call.on<trans::PRUserSimple>([](const trans::PRUserSimple& r) {
    auto& data = gameData();
    // The store changes only for the player's own id and only once a record is loaded. A reply
    // about another player goes just to the cache below.
    if (r.target_id != 0 && r.target_id == data.id && data.loaded()) {
      data.setSimple(r.data);
      core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
    }
    userData().saveCache(UserData::kSimple, r.target_id, r.data);
  });
  call.on<trans::PRUserOther>([](const trans::PRUserOther& r) {
    gameData().user.other = r.other;
    // The shop and chat times are passed on before UserOther is dispatched, so its listeners find
    // the port already updated.
    ports::storePort().setWinTime(r.other.single_arena_win_times);
    ports::storePort().setChatBanTime(r.other.chat_ban_endtime);
    // The new record answers a waited profession request, if one waits (others are pushed).
    answerWaited(trans::AnyMessage(r));
    core::eventMgr().dispatch(core::EventType::UserOther);
  });
  // The reply's content is not read; its arrival alone makes tasks, trials and tombs be checked
  // again.
  call.on<trans::PRUserTimeLimit>([](const trans::PRUserTimeLimit&) {
    ports::taskPort().searchAcceptTask();
    ports::copyPort().refreshTrialAndTomb();
  });
  // The store empties after every other listener of the logout ran (they may still read it).
  onLogout_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {
    gameData().clearUser();
  });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_, std::nullopt,
                               core::EventMgr::LOWER);
}

RecUser::~RecUser() {
  // The handler is kept in a member so that the one added in the constructor can be removed here.
  // Without a root or event manager there is nothing left to remove it from.
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>())
      events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

}  // namespace game
