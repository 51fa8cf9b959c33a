/*
 * Keeps the client's copy of guild state and turns commands into guild requests. A named command
 * builds a message and sends it through the session; the handlers set up in the constructor take
 * the replies, write them into cached lists and maps, and dispatch an event so that views read
 * again. The player's own guild id is not held here but in the player's simple record, where 0
 * stands for no guild. The init methods ask once behind flags, and the clear methods lower those
 * flags so the next call asks anew. Lookups return cached data, and some send a request when it is
 * absent.
 */
#include "game/guild/GuildData.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/GuildRules.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "trans/Registry.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"

namespace game {

namespace {

namespace c = trans::consts;
constexpr std::string_view kChannel = "guild";

template <class... A>
void glog(const A&... values) {
  core::logMgr().log(kChannel, values...);
}

// Writers call this after the cached data is in place, so a listener that reads back during the
// dispatch finds the new state.
void changed(std::string_view event) { core::eventMgr().dispatch(std::string(event)); }

// Message records start with their head: fields are set by name.
template <class M, class T>
M with(T M::*field, T value) {
  // T is deduced from both the field and the value, so their types must match exactly or the call
  // does not compile. That is why "guild img" casts its number to std::uint8_t before passing it.
  M q;
  q.*field = value;
  return q;
}

// The name and the fields text go to the log alone; the type of q decides what is sent. A wrong
// name here would mislead the log without changing the request.
template <class M>
void send(const char* name, const M& q, const std::string& fields = {}) {
  glog("发送协议：", name, fields);
  session().send_msg(q);
}

// Reads argument i as an unsigned 32-bit number, or gives none when it is missing, not a number,
// negative, too large or fractional. For 3.5 the round trip through int64 yields 3.0, which
// differs, so the result is none; 7.0 comes back equal and gives 7.
std::optional<std::uint32_t> whole(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n)))
    return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Accepts two forms: an opaque vector, as askUserPanels passes it, returned as it is, or an array
// value whose entries are checked one by one. Array entries that are not numbers or lie outside
// the 32-bit range are skipped, and a missing argument gives an empty list.
std::vector<std::uint32_t> idsArg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size()) return {};
  if (const auto* list = args[i].opaqueAs<std::vector<std::uint32_t>>()) return *list;
  std::vector<std::uint32_t> out;
  if (!args[i].isArray()) return out;
  for (const core::Value& v : args[i].asArray()) {
    if (v.isNumber() && v.asNumber() >= 0 && v.asNumber() <= 4294967295.0)
      out.push_back(static_cast<std::uint32_t>(v.asInt()));
  }
  return out;
}

// Bounds a list that came from the server before it is cached. A list of exactly kListCap entries
// passes untouched; a longer one loses its tail, with an error logged under the reply's name.
template <class T>
void capList(std::vector<T>& list, std::string_view reply) {
  if (list.size() <= guild::kListCap) return;
  core::logMgr().error(std::string(reply), ": more entries than a guild list holds; kept",
                       static_cast<std::int64_t>(guild::kListCap), "of",
                       static_cast<std::int64_t>(list.size()));
  list.resize(guild::kListCap);
}

// Binds a command whose first argument is a whole number; without one nothing is sent.
template <class F>
void bindNumber(const char* name, F make) {
  // The lambda keeps the bare name pointer, so name must outlive the binding; the string literals
  // passed below do. Arguments after the first are left for make to read and default.
  core::command().bind(name, [name, make](const core::Command::Args& args) {
    auto n = whole(args, 0);
    if (!n) {
      core::logMgr().error(name, ": no number argument; nothing sent");
      return core::Value();
    }
    make(*n, args);
    return core::Value();
  });
}

template <class M>
void bindEmpty(const char* name, const char* msg) {
  core::command().bind(name, [msg](const core::Command::Args&) {
    send(msg, M{});
    return core::Value();
  });
}

// The destructor unbinds by this list, so each command bound in bindCommands or in the constructor
// needs its name here. One left out would stay bound after the object is gone, and "guild create"
// holds a pointer to it.
constexpr const char* kCommands[] = {
    "guild simple",       "guild panel",        "guild memberlist",
    "guild list",         "guild create",       "guild invite",
    "guild apply",        "guild apply_inivte_list", "guild apply_users",
    "guild approve",      "guild quit",         "guild kick",
    "guild setjob",       "guild contribute",   "guild levelup",
    "guild post",         "guild user_guild_panel",  "guild log_list",
    "guild apply_inivtedfriendlist", "guild search", "guild img"};

// These bindings capture no GuildData, unlike "guild create", which needs the object for its wait
// and is therefore bound in the constructor.
void bindCommands() {
  auto& cmd = core::command();
  bindNumber("guild simple", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildSimple", with(&trans::PQGuildSimple::target_id, id), fmt::format("target_id={}", id));
  });
  bindNumber("guild panel", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildPanel", with(&trans::PQGuildPanel::target_id, id), fmt::format("target_id={}", id));
  });
  bindNumber("guild memberlist", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildMemberList", with(&trans::PQGuildMemberList::target_id, id), fmt::format("target_id={}", id));
  });
  bindNumber("guild list", [](std::uint32_t page, const core::Command::Args& args) {
    trans::PQGuildList q;
    q.index = page;
    // The page size is optional: a missing or unusable second argument falls back to
    // kGuildDefault.
    q.count = whole(args, 1).value_or(guild::kGuildDefault);
    send("PQGuildList", q, fmt::format("index={} count={}", q.index, q.count));
  });
  bindNumber("guild invite", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildInvite", with(&trans::PQGuildInvite::target_id, id), fmt::format("target_id={}", id));
  });
  bindNumber("guild apply", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQGuildApply q;
    q.guild_id = id;
    // Without a second argument the request is an application; passing another set type, such as
    // kObjectDel, goes through unchanged.
    q.set_type = whole(args, 1).value_or(c::kObjectAdd);
    send("PQGuildApply", q, fmt::format("guild_id={} set_type={}", id, q.set_type));
  });
  bindEmpty<trans::PQGuildApplyInivteList>("guild apply_inivte_list", "PQGuildApplyInivteList");
  bindEmpty<trans::PQGuildApplyUsers>("guild apply_users", "PQGuildApplyUsers");
  bindNumber("guild approve", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQGuildApprove q;
    q.target_id = id;
    // Anything but a usable nonzero number counts as a refusal: 1 and 7 both send 1, while 0, a
    // missing argument or text sends 0.
    q.is_accept = whole(args, 1).value_or(0) != 0 ? 1 : 0;
    send("PQGuildApprove", q, fmt::format("target_id={} is_accept={}", id, q.is_accept));
  });
  bindEmpty<trans::PQGuildQuit>("guild quit", "PQGuildQuit");
  bindNumber("guild kick", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildKick", with(&trans::PQGuildKick::target_id, id), fmt::format("target_id={}", id));
  });
  bindNumber("guild setjob", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQGuildSetJob q;
    q.target_id = id;
    // Clamped before the narrowing cast, since a cast alone would wrap: 300 becomes 255 here,
    // where the bare cast would give 44, a different job.
    q.job = static_cast<std::uint8_t>(std::min<std::uint32_t>(whole(args, 1).value_or(0), 255));
    send("PQGuildSetJob", q, fmt::format("target_id={} job={}", id, q.job));
  });
  bindNumber("guild contribute", [](std::uint32_t id, const core::Command::Args&) {
    send("PQGuildContribute", with(&trans::PQGuildContribute::id, id), fmt::format("id={}", id));
  });
  bindEmpty<trans::PQGuildLevelup>("guild levelup", "PQGuildLevelup");
  cmd.bind("guild post", [](const core::Command::Args& args) {
    trans::PQGuildPost q;
    q.content = !args.empty() ? args[0].stringOr("") : "";
    // Type 1 is the default, and the PRGuildPost handler files that type as the guild's
    // declaration; other types go to its post message.
    q.post_type =
        static_cast<std::uint8_t>(std::min<std::uint32_t>(whole(args, 1).value_or(1), 255));
    send("PQGuildPost", q, fmt::format("post_type={}", q.post_type));
    return core::Value();
  });
  cmd.bind("guild user_guild_panel", [](const core::Command::Args& args) {
    trans::PQUserGuildPanel q;
    q.id_list = idsArg(args, 0);
    send("PQUserGuildPanel", q, fmt::format("count={}", q.id_list.size()));
    return core::Value();
  });
  bindEmpty<trans::PQGuildLogList>("guild log_list", "PQGuildLogList");
  bindEmpty<trans::PQGuildInvitedFriends>("guild apply_inivtedfriendlist",
                                          "PQGuildInvitedFriends");
  cmd.bind("guild search", [](const core::Command::Args& args) {
    trans::PQGuildSearch q;
    q.name = !args.empty() ? args[0].stringOr("") : "";
    send("PQGuildSearch", q, q.name);
    return core::Value();
  });
  bindNumber("guild img", [](std::uint32_t img, const core::Command::Args&) {
    // The request field is one byte, so the range is tested on the full number first; 256 would
    // otherwise turn into emblem 0.
    if (img >= guild::kEmblemCount) {
      core::logMgr().error("guild img: emblem", static_cast<std::int64_t>(img),
                           "outside 0 to 19; nothing sent");
      return;
    }
    send("PQGuildImg", with(&trans::PQGuildImg::img, static_cast<std::uint8_t>(img)),
         fmt::format("img={}", img));
  });
}

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }

core::Value num(std::uint32_t n) { return core::Value(static_cast<std::int64_t>(n)); }

// Adds the player to a guild's broadcast channel or removes them, depending on setType. The caller
// passes the guild id, so on leaving this has to run while the old id is still known.
void channel(std::uint32_t setType, std::uint32_t guildId) {
  trans::PQBroadCastSet q;
  q.set_type = static_cast<std::uint8_t>(setType);
  q.broad_cast = static_cast<std::uint16_t>(c::kCastGuild);
  q.broad_id = guildId;
  send("PQBroadCastSet", q, fmt::format("set_type={} guild={}", setType, guildId));
}

// The text is read as markup together with the button tag added here, so names typed by players
// have to be escaped before they reach this helper.
void box(const std::string& text) { manager::messageBoxes().showMsgBox(text + "[btn=one]"); }

}  // namespace

// --- construction -------------------------------------------------------------------

GuildData::GuildData(ReplyTable& call) {
  bindCommands();
  core::command().bind("guild create", [this](const core::Command::Args& args) {
    trans::PQGuildCreate q;
    q.name = !args.empty() ? args[0].stringOr("") : "";
    send("PQGuildCreate", q, q.name);
    waitCreation();
    return core::Value();
  });
  call.on<trans::PRGuildSimple>([this](const trans::PRGuildSimple& r) { setSimple(r.data); });
  call.on<trans::PRGuildPanel>([this](const trans::PRGuildPanel& r) { setGuildPanel(r.data); });
  call.on<trans::PRGuildMemberList>([this](const trans::PRGuildMemberList& r) {
    setMebmerList(r.target_id, r.list);
  });
  call.on<trans::PRGuildList>([this](const trans::PRGuildList& r) { updateList(r); });
  // The guild is the server's word whenever it comes; only the answer of a creation still
  // waited for takes the chosen emblem with it.
  call.set("PRGuildCreate", [this](const trans::AnyMessage& m) {
    // This reply is registered with set and not on, because the ledger's answer needs the whole
    // AnyMessage to match it to the waiting request.
    const auto* r = m.as<trans::PRGuildCreate>();
    if (!r) return;
    glog("PRGuildCreate", static_cast<std::int64_t>(r->guild_id), r->name);
    // The id is stored before the event goes out, so listeners of GuildState already see the new
    // guild.
    setGuildId(r->guild_id);
    channel(c::kObjectAdd, r->guild_id);
    changed(core::EventType::GuildState);
    auto* ledger = findWaitedRequests();
    // Without a ledger no wait could have been started, so the emblem is sent directly. With one,
    // answer leads to onReply from waitCreation, which sends it; a false result means nothing was
    // waiting any more.
    if (!ledger) return sendPendingImg();
    if (!ledger->answer(m)) glog("PRGuildCreate after its wait ended; no emblem sent");
  });
  call.on<trans::PRGuildApplySet>([this](const trans::PRGuildApplySet& r) {
    guildSetApply(r.set_type, r.user_id);
  });
  call.on<trans::PRGuildApply>([this](const trans::PRGuildApply& r) {
    if (r.err != 0) {
      box(GuildMgr::getErr(r.err));
      return;
    }
    setApply(r.set_type, r.guild_id);
  });
  call.on<trans::PRGuildApplyList>(
      [this](const trans::PRGuildApplyList& r) { updateApplyList(r.apply_list); });
  call.on<trans::PRGuildInviteList>(
      [this](const trans::PRGuildInviteList& r) { updateInviteList(r.invite_list); });
  call.on<trans::PRGuildApplyUsers>(
      [this](const trans::PRGuildApplyUsers& r) { updateGuildApplyUsers(r.apply_users); });
  call.on<trans::PRGuildMemberSet>(
      [this](const trans::PRGuildMemberSet& r) { setMember(r.set_type, r.member); });
  call.on<trans::PRGuildSetJob>([this](const trans::PRGuildSetJob& r) { onSetJob(r); });
  call.on<trans::PRGuildLevel>([this](const trans::PRGuildLevel& r) { onLevel(r); });
  call.on<trans::PRGuildPost>([this](const trans::PRGuildPost& r) {
    // Used as a presence test: with neither half of the panel cached, getGuildPanel sends a
    // request for it and the text in this reply is dropped. The returned view is a copy, so the
    // writes below go to the maps themselves.
    auto panel = getGuildPanel();
    if (!panel) return;
    const std::uint32_t id = getGuildId();
    if (r.post_type == 1) {
      if (auto it = simpleList.find(id); it != simpleList.end()) it->second.declaration = r.content;
    } else if (auto it = infoList.find(id); it != infoList.end()) {
      it->second.post_msg = r.content;
    }
    changed(core::EventType::GuildPanel);
  });
  call.on<trans::PRUserGuildPanel>([this](const trans::PRUserGuildPanel& r) { onUserPanels(r); });
  call.on<trans::PRGuildLogList>(
      [this](const trans::PRGuildLogList& r) { updateLogList(r.log_list); });
  call.on<trans::PRGuildLog>([this](const trans::PRGuildLog& r) { setLog(r.log); });
  call.on<trans::PRGuildInvitedFriends>(
      [this](const trans::PRGuildInvitedFriends& r) { updateInvitedFriendList(r.friends); });
  call.on<trans::PRGuildInvite>([this](const trans::PRGuildInvite& r) { setInvite(r.from_who); });
  call.on<trans::PRGuildSearch>([this](const trans::PRGuildSearch& r) {
    // The result replaces the previous search, also when it is empty. Capping comes before the
    // copy into simpleList, so just the kept entries reach that cache.
    searchList = r.list;
    capList(searchList, "PRGuildSearch");
    for (const auto& s : searchList) simpleList[s.guid] = s;
    changed(core::EventType::GuildSimple);
  });
  call.on<trans::PRGuildInOrOut>([this](const trans::PRGuildInOrOut& r) { onInOrOut(r); });
  call.on<trans::PRGuildImg>([this](const trans::PRGuildImg& r) {
    auto it = simpleList.find(getGuildId());
    // Changes the emblem alone and ignores the reply when the player has no guild or its simple
    // record is not cached, so no half-filled record is created.
    if (getGuildId() == 0 || it == simpleList.end()) return;
    it->second.img = r.img;
    changed(core::EventType::GuildPanel);
  });

  auto& events = core::eventMgr();
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    clear();
    // Guilds and players of one server mean nothing on the next.
    guild_sum = 0;
    // clear() leaves these caches alone, so they are emptied here. panelAsked_ and delayTries_
    // have to go as well, or a player id of the next server could be held back by a request made
    // on this one.
    guildList.clear();
    simpleList.clear();
    infoList.clear();
    userGuildPanelList.clear();
    logList.clear();
    groupLogList.clear();
    panelAsked_.clear();
    delayTries_.clear();
    pendingImg = 0;
  });
  events.addListener(core::EventType::UserLogout, onLogout_);
  onLogo_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    if (getGuildId() != 0 || !v.isNumber()) return;
    const double n = v.asNumber();
    // The choice is remembered until the guild exists. With twenty emblems, 19 is kept while 20 or
    // -1 becomes 0, which sendPendingImg treats as nothing to send.
    pendingImg = n >= 0 && n < guild::kEmblemCount ? static_cast<std::uint32_t>(n) : 0;
  });
  events.addListener(core::EventType::GuildLogo, onLogo_);
  clear();
}

GuildData::~GuildData() {
  // The services may already be gone at shutdown, so each is looked up and skipped when absent.
  // The two handler members are kept because removeListener needs the same handlers that were
  // added.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
    events->removeListener(core::EventType::GuildLogo, onLogo_);
  }
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
}

// Before the player's simple record exists this gives 0, the same as having no guild, so callers
// need just the one test.
std::uint32_t GuildData::getGuildId() const {
  const auto* s = gameData().simple();
  return s ? s->guild_id : 0;
}

// Does nothing while there is no simple record; the id is then not remembered anywhere.
void GuildData::setGuildId(std::uint32_t id) {
  if (auto* s = gameData().simple()) s->guild_id = id;
}

// --- once per login -----------------------------------------------------------------

void GuildData::init(std::optional<std::uint32_t> id) {
  const std::uint32_t g = id.value_or(getGuildId());
  // The flag is raised only for a real guild, so a call made while the id is still 0 does not use
  // up the one request and a later call can still ask.
  if (guildFlag || g == 0) return;
  guildFlag = true;
  run("guild panel", {num(g)});
  memberInit(g);
}

// Limited to the player's own guild: for another id, none or 0 it returns without touching the
// flag. The friend lists are requested along with the members, once per raised flag.
void GuildData::memberInit(std::optional<std::uint32_t> id) {
  if (!id || *id == 0 || *id != getGuildId() || guildMemberInitFlag) return;
  guildMemberInitFlag = true;
  run("guild memberlist", {num(*id)});
  run("friend list");
  run("friend limit_list");
}

void GuildData::applyUsersInit() {
  if (guildApplyUsersInitFlag) return;
  guildApplyUsersInitFlag = true;
  run("guild apply_users");
}

// The cached log itself serves as the flag here: once logList has an entry for the guild nothing
// is asked, until logout empties the map.
void GuildData::logInit() {
  const std::uint32_t g = getGuildId();
  if (g == 0 || logList.count(g)) return;
  run("guild log_list");
}

void GuildData::invitedFriendInit() { run("guild apply_inivtedfriendlist"); }

void GuildData::unGuildInit() {
  if (unGuildInitFlag) return;
  unGuildInitFlag = true;
  run("guild apply_inivte_list");
}

// Drops what belongs to being in a guild and lowers the flags so init asks again. Simple records,
// guild pages, players' panels and logs stay cached.
void GuildData::guildClear() {
  guildFlag = guildMemberInitFlag = guildApplyUsersInitFlag = false;
  infoList.clear();
  memberList.clear();
  applyUsersList.clear();
  invitedFriendList.clear();
}

// The counterpart for a player without a guild: applications and invitations go, and unGuildInit
// may ask for them again.
void GuildData::unGuildClear() {
  unGuildInitFlag = false;
  applyList.clear();
  inviteList.clear();
}

// Resets the flags and the player's own lists; the constructor and the logout handler both call
// it. The caches keyed by guild or page are not touched here, which is why the logout handler
// clears them itself.
void GuildData::clear() {
  guildFlag = guildMemberInitFlag = guildApplyUsersInitFlag = unGuildInitFlag = false;
  memberList.clear();
  applyUsersList.clear();
  invitedFriendList.clear();
  addFriendList.clear();
  applyList.clear();
  inviteList.clear();
  searchList.clear();
}

// --- lookups ------------------------------------------------------------------------

void GuildData::checkList(std::uint32_t page, std::uint32_t count) {
  // Pages are counted from 0 in requests and replies but cached under page + 1, so page 0 is found
  // at key 1. updateList and getGuildList use the same shift and must change together with this. A
  // page still fresh by server time is not asked again.
  auto it = guildList.find(page + 1);
  if (it != guildList.end() && guild::pageFresh(it->second.time, gameData().getServerTime()))
    return;
  run("guild list", {num(page), num(count)});
}

// The pointer is null for a page not yet received, while the total is the one from the last
// accepted list reply. Nothing is requested here; checkList does that.
std::pair<const GuildPage*, std::uint32_t> GuildData::getGuildList(std::uint32_t page) const {
  auto it = guildList.find(page + 1);
  return {it == guildList.end() ? nullptr : &it->second, guild_sum};
}

// Without an id this reads the player's own guild. The pointer leads into the cache, so it must
// not be kept across a logout, which clears the map.
const trans::SGuildSimple* GuildData::getSimple(std::optional<std::uint32_t> id) const {
  const std::uint32_t g = id.value_or(getGuildId());
  auto it = simpleList.find(g);
  return g == 0 || it == simpleList.end() ? nullptr : &it->second;
}

const trans::SGuildInfo* GuildData::getInfo(std::optional<std::uint32_t> id) const {
  const std::uint32_t g = id.value_or(getGuildId());
  auto it = infoList.find(g);
  return g == 0 || it == infoList.end() ? nullptr : &it->second;
}

std::optional<GuildPanelView> GuildData::getGuildPanel(std::optional<std::uint32_t> id) {
  const std::uint32_t g = id.value_or(getGuildId());
  if (g == 0) return std::nullopt;
  const auto* s = getSimple(g);
  const auto* i = getInfo(g);
  // A request goes out only when both halves are missing. With just one cached, the view comes
  // back with the other left unset, so callers check simple and info separately, as onLevel does.
  if (!s && !i) {
    run("guild panel", {num(g)});
    return std::nullopt;
  }
  GuildPanelView v;
  if (s) v.simple = *s;
  if (i) v.info = *i;
  return v;
}

const std::vector<trans::SGuildMember>* GuildData::getMemberList(
    std::optional<std::uint32_t> id) const {
  auto it = memberList.find(id.value_or(getGuildId()));
  return it == memberList.end() ? nullptr : &it->second;
}

// On a miss the panel is requested and the result is {nullptr, 0}. Since 0 is also the first valid
// index, test the pointer and not the position. The pointer leads into a vector that grows in
// updateUserPanelList, so use it at once.
std::pair<const trans::SUserGuildPanel*, std::size_t> GuildData::getUserPanel(
    std::uint32_t roleId) {
  for (std::size_t i = 0; i < userGuildPanelList.size(); ++i) {
    if (userGuildPanelList[i].guid == roleId) return {&userGuildPanelList[i], i};
  }
  askUserPanels({roleId});
  return {nullptr, 0};
}

// One request per player in flight: a list redrawn before its panels came asks nothing.
void GuildData::askUserPanels(const std::vector<std::uint32_t>& ids) {
  const std::int64_t now = gameData().getServerTime();
  std::vector<std::uint32_t> ask;
  for (std::uint32_t id : ids) {
    auto it = panelAsked_.find(id);
    // An id asked at time 100 is skipped until the clock reaches 100 + kPanelTimeout, then asked
    // again, so a lost reply does not block that player for good.
    if (it != panelAsked_.end() && now - it->second < kPanelTimeout) continue;
    // Matters for ids whose last request has run out or was never made; the entry written just
    // below already stops most repeats within the same list.
    if (std::find(ask.begin(), ask.end(), id) != ask.end()) continue;
    panelAsked_[id] = now;
    ask.push_back(id);
  }
  // Ids that were all filtered out send nothing, while a list that was empty from the start still
  // goes out with count 0.
  if (ask.empty() && !ids.empty()) return;
  run("guild user_guild_panel", {core::Value::opaque(ask)});
}

// --- writes -------------------------------------------------------------------------

void GuildData::setGuildPanel(const trans::SGuildPanel& panel) {
  glog("PRGuildPanel", static_cast<std::int64_t>(panel.simple.guid));
  simpleList[panel.simple.guid] = panel.simple;
  infoList[panel.simple.guid] = panel.info;
  changed(core::EventType::GuildPanel);
}

// Raises two events because the record feeds both the panel and the lists that show simple
// records.
void GuildData::setSimple(const trans::SGuildSimple& simple) {
  glog("PRGuildSimple", static_cast<std::int64_t>(simple.guid));
  simpleList[simple.guid] = simple;
  changed(core::EventType::GuildPanel);
  changed(core::EventType::GuildSimple);
}

void GuildData::setMebmerList(std::uint32_t guildId, std::vector<trans::SGuildMember> list) {
  glog("PRGuildMemberList", static_cast<std::int64_t>(guildId),
       static_cast<std::int64_t>(list.size()));
  capList(list, "PRGuildMemberList");
  // The whole list is replaced, ordered with the player's own id in mind. setMember later
  // overwrites records in place, which keeps this order.
  memberList[guildId] = guild::selfFirst(std::move(list), gameData().id);
  changed(core::EventType::GuildMember);
}

// Applies one change to the own guild's members. A known member is erased on kObjectDel and
// overwritten on any other type, so a repeated add makes no duplicate. An unknown one is appended
// only on kObjectAdd and while the list is below the cap; otherwise nothing changes and no event
// is sent.
void GuildData::setMember(std::uint32_t setType, const trans::SGuildMember& member) {
  const std::uint32_t g = getGuildId();
  if (g == 0) {
    glog("PRGuildMemberSet without a guild; dropped");
    return;
  }
  auto& list = memberList[g];
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const trans::SGuildMember& m) { return m.role_id == member.role_id; });
  if (it != list.end()) {
    if (setType == c::kObjectDel) {
      list.erase(it);
    } else {
      *it = member;
    }
  } else if (setType == c::kObjectAdd && list.size() < guild::kListCap) {
    list.push_back(member);
  } else {
    return;
  }
  changed(core::EventType::GuildMember);
}

void GuildData::updateList(const trans::PRGuildList& reply) {
  glog("PRGuildList", static_cast<std::int64_t>(reply.index),
       static_cast<std::int64_t>(reply.list.size()));
  // An empty page leaves the total and any cached copy as they were, and no event follows.
  if (reply.list.empty()) return;
  // Bounds the page numbers the server can put into the cache, and keeps the index + 1 key from
  // wrapping round to 0.
  if (reply.index >= 100000) {
    core::logMgr().error("PRGuildList: page", static_cast<std::int64_t>(reply.index),
                         "is out of reach; dropped");
    return;
  }
  guild_sum = reply.sum;
  // Stamped with server time, the same clock checkList compares against when it judges freshness.
  GuildPage page{gameData().getServerTime(), reply.index, reply.list};
  capList(page.list, "PRGuildList");
  // Runs before the page is moved into the cache, since page.list is empty or unspecified after
  // the move.
  for (const auto& s : page.list) simpleList[s.guid] = s;
  guildList[reply.index + 1] = std::move(page);
  changed(core::EventType::GuildList);
}

void GuildData::updateApplyList(std::vector<std::uint32_t> list) {
  capList(list, "PRGuildApplyList");
  applyList = std::move(list);
  changed(core::EventType::GuildSimple);
}

// An add for a guild already listed and a removal of one not listed leave the list unchanged, yet
// the event goes out in each case, so a waiting view is refreshed anyway.
void GuildData::setApply(std::uint32_t setType, std::uint32_t guildId) {
  auto it = std::find(applyList.begin(), applyList.end(), guildId);
  if (it != applyList.end()) {
    if (setType == c::kObjectDel) applyList.erase(it);
  } else if (setType == c::kObjectAdd) {
    applyList.push_back(guildId);
  }
  changed(core::EventType::GuildSimple);
}

// The second number of a pair is the key and the first its value, so a later pair with the same
// key overwrites the earlier one. At the cap a known key can still be updated, while the first new
// key ends the loop.
void GuildData::updateInviteList(const std::vector<trans::S2UInt32>& pairs) {
  inviteList.clear();
  for (const auto& p : pairs) {
    if (inviteList.size() >= guild::kListCap && !inviteList.count(p.second)) break;
    inviteList[p.second] = p.first;
  }
  changed(core::EventType::GuildApplyUsers);
}

void GuildData::setInvite(const trans::S2UInt32& pair) {
  inviteList[pair.second] = pair.first;
  changed(core::EventType::GuildApplyUsers);
}

void GuildData::updateGuildApplyUsers(std::vector<std::uint32_t> list) {
  capList(list, "PRGuildApplyUsers");
  applyUsersList = std::move(list);
  changed(core::EventType::GuildApplyUsers);
  changed(core::EventType::GuildBtnApplyUpdate);
  // Listeners of the events above may already have asked for some panels through getUserPanel;
  // askUserPanels skips those ids, so they are not requested twice.
  askUserPanels(applyUsersList);
}

// Unlike setApply, this stays silent when nothing changes: an add for a listed player or a removal
// of an unlisted one returns before the events.
void GuildData::guildSetApply(std::uint32_t setType, std::uint32_t roleId) {
  auto it = std::find(applyUsersList.begin(), applyUsersList.end(), roleId);
  if (it != applyUsersList.end()) {
    if (setType != c::kObjectDel) return;
    applyUsersList.erase(it);
  } else if (setType == c::kObjectAdd) {
    applyUsersList.push_back(roleId);
  } else {
    return;
  }
  changed(core::EventType::GuildApplyUsers);
  changed(core::EventType::GuildBtnApplyUpdate);
}

void GuildData::updateUserPanelList(const std::vector<trans::SUserGuildPanel>& records) {
  if (records.empty()) return;
  for (const auto& r : records) {
    // The request is answered, so the player may be asked for again at once and the count of
    // delays starts over.
    panelAsked_.erase(r.guid);
    delayTries_.erase(r.guid);
    auto it = std::find_if(userGuildPanelList.begin(), userGuildPanelList.end(),
                           [&](const trans::SUserGuildPanel& p) { return p.guid == r.guid; });
    // Overwriting in place keeps the positions that getUserPanel hands out; new players go to the
    // end.
    if (it != userGuildPanelList.end()) {
      *it = r;
    } else {
      userGuildPanelList.push_back(r);
    }
  }
  changed(core::EventType::GuildApplyUsers);
}

void GuildData::onUserPanels(const trans::PRUserGuildPanel& r) {
  glog("PRUserGuildPanel", static_cast<std::int64_t>(r.user_list.size()),
       static_cast<std::int64_t>(r.delay_users.size()));
  auto users = r.user_list;
  capList(users, "PRUserGuildPanel");
  updateUserPanelList(users);
  std::vector<std::uint32_t> again;
  for (std::uint32_t id : r.delay_users) {
    if (again.size() >= guild::kListCap) break;
    // Without this the repeat would be dropped by askUserPanels, which still counts the id as
    // asked until its timeout ends.
    panelAsked_.erase(id);
    // The first kDelayTries delays of a player lead to another request and the next one ends the
    // automatic repeats. The count stays above the limit until a panel arrives or the player logs
    // out.
    if (++delayTries_[id] > kDelayTries) {
      core::logMgr().error("PRUserGuildPanel: the panel of", static_cast<std::int64_t>(id),
                           "stays delayed; no longer asked");
      continue;
    }
    again.push_back(id);
  }
  if (again.empty()) return;
  // The server is still gathering them: a pause before asking keeps it from a busy loop.
  core::timerMgr().callLater([this, again] { askUserPanels(again); }, kDelayPause);
}

// Puts an entry into its day's group, with the day worked out by the device clock. A new day's
// group is added at the end, so groups stand in the order their days were first met, and it starts
// with nothing marked as read.
void GuildData::fileLog(std::uint32_t guildId, const trans::SGuildLog& entry) {
  const std::int64_t key = guild::dayKey(entry.time, core::use<core::DeviceClock>());
  auto& groups = groupLogList[guildId];
  auto it = std::find_if(groups.begin(), groups.end(),
                         [&](const GuildDayGroup& g) { return g.time == key; });
  if (it != groups.end()) {
    it->list.push_back(entry);
  } else {
    groups.push_back({key, {entry}, {}});
  }
}

void GuildData::updateLogList(std::vector<trans::SGuildLog> list) {
  const std::uint32_t g = getGuildId();
  if (g == 0) {
    glog("PRGuildLogList without a guild; dropped");
    return;
  }
  capList(list, "PRGuildLogList");
  // A second whole log replaces the first; what the log tab has shown stays shown.
  std::map<std::int64_t, std::vector<std::uint32_t>> read;
  // The read marks are moved out by day key before the groups are cleared, then handed back to the
  // rebuilt groups with the same key. A day no longer present in the new log loses its marks.
  for (auto& group : groupLogList[g]) read[group.time] = std::move(group.read);
  groupLogList[g].clear();
  for (const auto& e : list) fileLog(g, e);
  for (auto& group : groupLogList[g]) {
    if (auto it = read.find(group.time); it != read.end()) group.read = std::move(it->second);
  }
  // The move comes last because the loop above still reads from list.
  logList[g] = std::move(list);
  changed(core::EventType::GuildLog);
}

void GuildData::setLog(const trans::SGuildLog& entry) {
  const std::uint32_t g = getGuildId();
  if (g == 0) {
    glog("PRGuildLog without a guild; dropped");
    return;
  }
  auto& log = logList[g];
  // At the cap the front entry makes room for the new one, so the flat log stays within kListCap.
  if (log.size() >= guild::kListCap) log.erase(log.begin());
  log.push_back(entry);
  fileLog(g, entry);
  changed(core::EventType::GuildLogSet);
}

void GuildData::updateInvitedFriendList(std::vector<std::uint32_t> list) {
  capList(list, "PRGuildInvitedFriends");
  invitedFriendList = std::move(list);
  changed(core::EventType::GuildFriend);
}

// --- replies with rules -------------------------------------------------------------

void GuildData::onInOrOut(const trans::PRGuildInOrOut& r) {
  glog("PRGuildInOrOut", static_cast<std::int64_t>(r.set_type),
       static_cast<std::int64_t>(r.guild_id));
  if (r.set_type == c::kGuildLogJoin) {
    setGuildId(r.guild_id);
    channel(c::kObjectAdd, r.guild_id);
  } else {
    // The channel is left first because the old guild id is read from the player's record; after
    // setGuildId(0) the request would name guild 0.
    channel(c::kObjectDel, getGuildId());
    setGuildId(0);
  }
  changed(core::EventType::GuildState);
  // The name comes from the cache, so for a guild whose simple record was never received the tip
  // is shown without one.
  const auto* s = getSimple(r.guild_id);
  const char* verb = r.set_type == c::kGuildLogKick   ? "您已被移出"
                     : r.set_type == c::kGuildLogQuit ? "您已退出"
                                                      : "您已加入";
  showGreenTip(std::string(verb) + (s ? s->name : std::string()) + "公会");
}

void GuildData::onSetJob(const trans::PRGuildSetJob& r) {
  if (r.err != 0) {
    box(GuildMgr::getErr(r.err));
    return;
  }
  // The reply carries just the player's id, so the name is taken from the cached panel. When it is
  // missing, the lookup requests it and this box is skipped.
  auto [panel, pos] = getUserPanel(r.target_id);
  if (!panel) return;
  // The box text is markup: another player's name goes in escaped.
  const std::string name = ui::RichTextUtil::escape(panel->name);
  if (r.job == c::kGuildJobCommon) {
    box(name + "已被撤职");
    return;
  }
  box("已成功任职" + name + "为" + guild::jobName(r.job));
}

void GuildData::onLevel(const trans::PRGuildLevel& r) {
  const std::uint32_t g = getGuildId();
  auto panel = getGuildPanel();
  // Both halves are needed: level lives in the simple record and xp in the info record, and the []
  // lookups below would otherwise create blank entries.
  if (!panel || !panel->simple || !panel->info) return;
  auto& simple = simpleList[g];
  // Compared before the cached level is overwritten. Going from 5 to 6 shows the tip; a repeated 6
  // updates xp without one.
  if (r.level > simple.level) showGreenTip(fmt::format("公会已升至{}级", r.level));
  // The cached level has 16 bits, so a larger value stops at 65535; a bare cast would turn 70000
  // into 4464.
  simple.level = static_cast<std::uint16_t>(std::min<std::uint32_t>(r.level, 65535));
  infoList[g].xp = r.xp;
  changed(core::EventType::GuildPanel);
}

// Registers the creation request with the ledger, which ends it in one of three ways: a reply
// sends the chosen emblem, while a refusal or a timeout drops it. Without a ledger no wait starts,
// and the PRGuildCreate handler then sends the emblem itself.
void GuildData::waitCreation() {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  WaitedRequests::Request ask;
  ask.feature = kFeature;
  ask.kind = "PQGuildCreate";
  ask.replies = {"PRGuildCreate"};
  ask.refusals.assign(std::begin(kCreateRefusals), std::end(kCreateRefusals));
  ask.timeout = kCreateTimeout;
  ask.onReply = [this](WaitedRequests::Id, const trans::AnyMessage&) { sendPendingImg(); };
  // No guild: the emblem chosen for it goes too (a later guild starts from the first).
  ask.onRefused = [this](WaitedRequests::Id, const std::string& key) {
    glog("PQGuildCreate refused:", key);
    pendingImg = 0;
    // The player is told why by the guild's own text (the coin key has its common tip).
    const auto code = key.starts_with("kErrGuild") ? trans::findErr(key) : std::nullopt;
    if (code) manager::floatingTips().showError(GuildMgr::getErr(*code));
  };
  ask.onTimeout = [this](WaitedRequests::Id) {
    glog("PQGuildCreate unanswered; its wait ends");
    // A PRGuildCreate arriving after this still sets the guild, but its emblem choice is gone and
    // must be made again.
    pendingImg = 0;
    manager::floatingTips().showError(kOverTimeText);
  };
  ledger->wait(std::move(ask));
}

void GuildData::sendPendingImg() {
  // The value is taken and zeroed in one step before the command runs, so a choice is sent at most
  // once. Emblem 0 needs no request, since it is what a guild starts with.
  const std::uint32_t img = std::exchange(pendingImg, 0);
  if (img != 0) run("guild img", {num(img)});
}

GuildData& guildData() { return core::use<GuildData>(); }

}  // namespace game
