/*
 * Decodes nothing itself: the wire hands each request to onRequest, which finds the session of the
 * sending connection, lets ordered faults act first, then offers the request to a chain of answer
 * functions until one returns true. A login takes its own path, which checks the issued session
 * number, reads the role's profile and builds the session. Live sessions are keyed by connection;
 * a lost one moves to a second map keyed by role, from which sessionFor can bring it back. Guilds,
 * trees, friends, chat and the auction house are shared by the sessions and reach other players
 * through callbacks set in the constructor.
 */
#include "GameStandIn.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ActivityAnswers.h"
#include "ArenaAnswers.h"
#include "CopyAnswers.h"
#include "CopyBossAnswers.h"
#include "CopyBossFightAnswers.h"
#include "CopyWalkAnswers.h"
#include "EquipAnswers.h"
#include "PaperAnswers.h"
#include "PlayerAnswers.h"
#include "ProductionAnswers.h"
#include "RankAnswers.h"
#include "SoldierAnswers.h"
#include "StandInWeb.h"
#include "StoreAnswers.h"
#include "TaskAnswers.h"
#include "TotemTempleAnswers.h"
#include "TrialTombAnswers.h"
#include "VipAnswers.h"
#include "server/JsonLoad.h"
#include "trans/Zlib.h"

namespace standin {

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string; callers then test the decoded result
// instead of the file.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Wall-clock seconds since the Unix epoch, narrowed to the 32 bits the messages carry.
std::uint32_t now() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

std::uint32_t GameStandIn::openTimeFor(std::int64_t startSeconds) {
  // The client reads dates in the machine's zone, the stand-in runs beside it: 10:00 of the
  // local date two game days before. Game days turn at 06:00, so before 06:00 the game's
  // today is still the calendar's yesterday.
  const std::time_t start = static_cast<std::time_t>(startSeconds - kGameDayTurn);
  std::tm tm{};
  localtime_r(&start, &tm);
  // May leave a day of zero or less; mktime carries it into the month before. From 1 March, 1 - 2
  // = -1 becomes 27 February in a common year. With the 06:00 turn, a start at 05:00 on the 10th
  // counts as the 9th and gives the 7th, while 07:00 on the 10th gives the 8th.
  tm.tm_mday -= 2;
  tm.tm_hour = 10;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  // Makes mktime work out daylight saving for the new date; the flag localtime_r set belongs to
  // the start date, and across a clock change it would shift 10:00 by an hour.
  tm.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&tm));
}

// The tables' path is built from the member dataDir_, since the parameter has been moved from by
// then, so dataDir_ must stay declared before tables_. Two levels are taken off the folder:
// "x/demo/game" leads to "x/res". A trailing slash would count as one of those levels. The
// callbacks capture this, so the object has to stay where it was built.
GameStandIn::GameStandIn(std::string dataDir, std::string issuedFile, LogLine log, std::uint16_t port)
    : dataDir_(std::move(dataDir)),
      issuedFile_(std::move(issuedFile)),
      log_(std::move(log)),
      wire_(port),
      tables_((fs::path(dataDir_).parent_path().parent_path() / "res").string(),
              [this](const std::string& line) { say(line); }) {
  wire_.onRequest = [this](testing_support::StandInGameServer&, const trans::AnyMessage& m) { onRequest(m); };
  wire_.onClosed = [this](Connection c) { onClosed(c); };
  guilds_.online.connection = [this](std::uint32_t role) { return connectionOf(role); };
  trees_.connection = guilds_.online.connection;
  // Gives the live record itself, not a copy, so guild and friend answers can change another
  // online player. The pointer holds until that session leaves the map; a role whose session sits
  // in lost_ yields null.
  guilds_.online.record = [this](std::uint32_t role) -> trans::SUserData* {
    for (auto& [c, s] : sessions_)
      if (s.role == role) return &s.user;
    return nullptr;
  };
  // Friends share the guilds' two lookups and add a third, which turns a guild id into its name,
  // or into an empty string when no such guild is held.
  friends_.online = {guilds_.online.connection, guilds_.online.record, [this](std::uint32_t guild) {
                       const auto* g = guilds_.find(guild);
                       return g ? g->simple.name : std::string();
                     }};
  openTime_ = openTimeFor(now());
  // The boss resets cost what the client's design rows say (the packaged tables beside demo/).
  resetPrices_ = resetPricesFromFile((fs::path(dataDir_).parent_path().parent_path() / "res/xls/Level.json").string());
}

// Builds the two hooks the mail answers use: one tells whether a role exists, the other puts a
// mail into another player's box.
MailPost GameStandIn::mailPost() {
  MailPost post;
  // The role list is read again at each call, so an edit to roles.json counts at once. A role with
  // a missing or empty profile name is unknown.
  post.known = [this](std::uint32_t role) {
    auto roles = server::decodeJson(readFile(fs::path(dataDir_) / "roles.json"));
    return roles && !roles->get(std::to_string(role)).stringOr("").empty();
  };
  // Delivery reaches roles with a live session; for others the loop finds nothing and the mail is
  // not kept. The id is drawn from the receiver's own record, because ids are keys of that
  // record's mail map. The mail is copied into the map before it is moved into the push; the other
  // order would store an emptied mail.
  post.deliver = [this](std::uint32_t role, trans::SUserMail mail) {
    for (auto& [c, s] : sessions_) {
      if (s.role != role) continue;
      mail.mail_id = nextMailId(s.user);
      s.user.mail_map[mail.mail_id] = mail;
      trans::PRMailData r;
      r.set_type = trans::consts::kObjectAdd;
      r.data = std::move(mail);
      wire_.sendOrderedTo(c, r);
      return;
    }
  };
  return post;
}

// The map is ordered by connection, so the last entry is the one with the highest connection
// number. The three readers below pick the same session.
std::uint32_t GameStandIn::admittedRole() const {
  return sessions_.empty() ? 0 : sessions_.rbegin()->second.role;
}

// With nobody admitted this refers to a constant empty member, so the caller always gets a valid
// reference. A reference into a session lasts as long as that session stays in the map.
const std::map<std::string, std::uint32_t>& GameStandIn::vars() const {
  return sessions_.empty() ? noVars_ : sessions_.rbegin()->second.vars;
}

const ArenaLadder& GameStandIn::arena() const {
  return sessions_.empty() ? noArena_ : sessions_.rbegin()->second.arena;
}

const trans::SUserData& GameStandIn::user() const {
  return sessions_.empty() ? noUser_ : sessions_.rbegin()->second.user;
}

std::vector<std::uint32_t> GameStandIn::admittedRoles() const {
  std::vector<std::uint32_t> out;
  for (const auto& [c, s] : sessions_) out.push_back(s.role);
  return out;
}

// Looks at live sessions alone: a role whose connection was lost gives null until it resumes.
const GameStandIn::Session* GameStandIn::sessionOf(std::uint32_t role) const {
  for (const auto& [c, s] : sessions_)
    if (s.role == role) return &s;
  return nullptr;
}

// Stricter than sessionOf: a session may still be in the map when its connection is no longer
// open, and then there is nowhere to send a push.
std::optional<GameStandIn::Connection> GameStandIn::connectionOf(std::uint32_t role) const {
  for (const auto& [c, s] : sessions_)
    if (s.role == role && wire_.isOpen(c)) return c;
  return std::nullopt;
}

// Moves the session from the live map to lost_, where sessionFor can find it by role. A connection
// that was never admitted, or whose session onLogin already erased, has nothing to keep.
void GameStandIn::onClosed(Connection c) {
  auto it = sessions_.find(c);
  if (it == sessions_.end()) return;
  const std::uint32_t role = it->second.role;
  // The chat seat is copied into the session before leave is called, so that a resumed session can
  // put it back.
  if (auto seat = chat_.players.find(role); seat != chat_.players.end()) it->second.seat = seat->second;
  chat_.leave(role);
  lost_[role] = std::move(it->second);
  sessions_.erase(it);
  say("role " + std::to_string(role) + ": connection closed; its session ended");
}

// Finds the session for a request, or revives a lost one. A known connection is accepted without
// looking at the head; onRequest compares role and session afterwards. Null means the request is
// to be ignored.
GameStandIn::Session* GameStandIn::sessionFor(Connection c, const trans::SMsgHead* head) {
  if (auto it = sessions_.find(c); it != sessions_.end()) return &it->second;
  if (!head) return nullptr;
  // The client back on a new connection after a loss goes on with its session.
  auto lost = lost_.find(head->role_id);
  // Resuming needs a lost session of that role, the same session number, and no open connection
  // already serving the role.
  if (lost == lost_.end() || lost->second.session != head->session || connectionOf(head->role_id)) return nullptr;
  Session& s = sessions_[c] = std::move(lost->second);
  lost_.erase(lost);
  // Must come before the next line: s.connection still holds the old connection here, from which
  // the order count is carried to the new one.
  wire_.continueOrders(s.connection, c);
  s.connection = c;
  chat_.players[s.role] = s.seat;  // its channels as they were
  say("role " + std::to_string(s.role) + ": session resumed on a new connection");
  return &s;
}

// Admits or refuses a login in stages: the issued number, the profile, the removal of older
// sessions, the new session, then the replies. Nothing of the older sessions is touched until the
// profile has been decoded, except that a refusal ends whatever session this same connection had.
void GameStandIn::onLogin(const trans::PQSystemLogin& q) {
  const std::uint32_t issued = issuedSession(issuedFile_, q.role_id);
  const Connection conn = wire_.current();
  const auto refuse = [&] {
    // Erased before the drop, so onClosed finds no session for this connection and puts nothing
    // into lost_.
    if (auto it = sessions_.find(conn); it != sessions_.end()) {
      chat_.leave(it->second.role);
      sessions_.erase(it);
    }
    wire_.drop(conn);
  };
  // The zero tests matter on their own: with no login issued, a client sending session 0 would
  // otherwise compare equal.
  if (q.role_id == 0 || issued == 0 || issued != q.session) {
    say("PQSystemLogin role " + std::to_string(q.role_id) + ": refused (no such login issued)");
    refuse();
    return;
  }
  auto roles = server::decodeJson(readFile(fs::path(dataDir_) / "roles.json"));
  const std::string profile = roles ? roles->get(std::to_string(q.role_id)).stringOr("") : std::string();
  std::optional<core::Value> record;
  // Takes a bare file name inside the data folder. Names such as "a/b.json" or "../b.json" leave
  // the record empty, and the login is refused below.
  if (!profile.empty() && profile.find('/') == std::string::npos && profile.find("..") == std::string::npos) {
    record = server::decodeJson(readFile(fs::path(dataDir_) / profile));
  }
  std::optional<trans::AnyMessage> user;
  if (record) user.emplace(trans::AnyMessage::fromValue("SUserData", *record));
  if (!user || !user->data()) {
    say("PQSystemLogin role " + std::to_string(q.role_id) + ": no readable profile; refused");
    refuse();
    return;
  }
  // A profile gives each building's last collection as seconds before the login, so a
  // demo account's stores fill the same way whenever it logs in.
  auto& userData = *static_cast<trans::SUserData*>(user->data());
  const std::uint32_t loginTime = now();
  for (trans::SUserBuilding& b : userData.building_list) {
    std::uint32_t& t = b.ext.time_point;
    // Turns an age into a moment: with a login at 1000000, a stored 600 becomes 999400. Zero stays
    // zero, and an age not smaller than the login time becomes zero instead of wrapping below it.
    if (t != 0) t = t < loginTime ? loginTime - t : 0;
  }
  // A role logs in once: its session elsewhere goes, and its connection with it.
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    // Two kinds of session go: the role's own on another connection, and whatever this connection
    // held before, even for a different role.
    if (it->first != conn && it->second.role != q.role_id) {
      ++it;
      continue;
    }
    // Read before the erase, which invalidates the entry. The erase in turn precedes the drop, so
    // the closing can't store the replaced session as a lost one.
    const Connection old = it->first;
    chat_.leave(it->second.role);
    it = sessions_.erase(it);
    if (old != conn) {
      wire_.drop(old);
      say("PQSystemLogin role " + std::to_string(q.role_id) + ": the older connection of the role closed");
    }
  }
  // A fresh login starts from the profile; an older lost session of the role must not be resumed
  // over it.
  lost_.erase(q.role_id);
  Session& s = sessions_[conn];
  s.connection = conn;
  s.role = q.role_id;
  s.session = q.session;
  s.tasks = {userData.task_map, userData.task_log_map, userData.day_task_reward_list};
  // A copy, because the decoded profile is still needed for the chat entry and the PRUserData
  // reply.
  s.user = userData;
  {
    auto arenaFile = server::decodeJson(readFile(fs::path(dataDir_) / "arena.json"));
    s.arena = loadArena(arenaFile ? &*arenaFile : nullptr, s.role, loginTime);
  }
  // The new session is already in the map, so a size of one means nobody else is online; sessions
  // in lost_ don't count. The seller flag and the chat entry are set after this block, since
  // loading the house and clearing the room would wipe them.
  if (sessions_.size() == 1) {
    // The first player of the world: the house opens anew.
    auto auctionFile = server::decodeJson(readFile(fs::path(dataDir_) / "auction.json"));
    auction_ = loadAuction(auctionFile ? &*auctionFile : nullptr, loginTime, s.role);
    chat_.players.clear();
  }
  auction_.sellers[s.role].salesSent = false;  // each login hears its past sales once
  chat_.join(s.role, userData.simple.name, userData.simple.team_level, userData.other.purview);
  wire_.setNextOrder(1);  // a new login counts its server orders anew
  trans::PRSystemLogin r;
  r.role_id = s.role;
  r.session = s.session;
  r.server_time = now();
  r.open_time = openTime_;
  r.minuteswest = -480;
  wire_.sendUnordered(r);
  trans::PRUserData d;
  d.role_id = s.role;
  d.session = s.session;
  // Packed after the building times were made absolute, so the client and the session hold the
  // same values.
  d.data = trans::zlib::compressRecord(userData);
  wire_.sendOrdered(d);
  friendsJoined(friends_, dataDir_, s.role, s.user, wire_, loginTime, [this](const std::string& line) { say(line); });
  say("PQSystemLogin role " + std::to_string(s.role) + ": admitted; PRSystemLogin, PRUserData from " + profile);
}

// Replays held requests in the order takeHeld returns them. One without a refusal code goes
// through the whole of onRequest again, session check and faults included; one with a code gets
// just that error, and no answer function sees it.
void GameStandIn::letThrough(std::size_t count) {
  for (const auto& h : faults_.takeHeld(count)) {
    // Answered on its own connection, whoever sent last.
    testing_support::StandInGameServer::SendingTo to(wire_, h.from);
    if (h.refusal == 0) {
      onRequest(h.request);
      continue;
    }
    trans::PRSystemErrCode r;
    r.err_no = h.refusal;
    wire_.sendOrdered(r);
    say(std::string(h.request.name()) + ": refused as told (" + h.key + ")");
  }
}

// A login is handled first because no session exists for it yet. For the rest, the order is
// session, faults, snapshot of the heroes, the answer, then the hero blocks.
void GameStandIn::onRequest(const trans::AnyMessage& m) {
  const std::string name(m.name());
  if (const auto* q = m.as<trans::PQSystemLogin>()) return onLogin(*q);
  const trans::SMsgHead* head = m.head();
  Session* session = sessionFor(wire_.current(), head);
  // Needed even when sessionFor found a session, since a match by connection says nothing about
  // the role and number in the head.
  if (!session || !head || head->role_id != session->role || head->session != session->session) {
    say(name + ": ignored (not the admitted role and session)");
    return;
  }
  Session& s = *session;
  // True means the fault has dealt with the request, so no answer may run and change the record.
  if (faults_.take(m, wire_, [this](const std::string& line) { say(line); })) return;
  // Taken before any answer touches the record, because the last line of this function compares
  // against it.
  const HeroRoster heroesBefore = commonRoster(s.user);
  // The first branch that accepts the request ends the chain, so the order decides when two could
  // accept it. An empty branch means the called function has already sent its replies and written
  // its log line.
  if (m.as<trans::PQSystemPing>()) {
    trans::PRSystemPing r;
    r.server_time = now();
    wire_.sendUnordered(r);
    say(name + ": PRSystemPing");
  } else if (m.as<trans::PQSystemGetOpenTime>()) {
    trans::PRSystemGetOpenTime r;
    r.open_time = openTime_;
    wire_.sendOrdered(r);
    say(name + ": PRSystemGetOpenTime");
  } else if (m.as<trans::PQSystemOnline>() || m.as<trans::PQUserActionSave>()) {
    // The client's presence and action trail: the server keeps them and answers nothing.
    say(name + ": kept");
  } else if (m.as<trans::PQSystemSessionCheck>()) {
    wire_.sendUnordered(trans::PRSystemSessionCheck{});
    say(name + ": PRSystemSessionCheck");
  } else if (const auto* v = m.as<trans::PQVarSet>()) {
    // A repeated key overwrites the old value. The reply echoes the request, its time limit
    // included, though just the value is stored.
    s.vars[v->var_key] = v->var_value;
    trans::PRVarSet r;
    r.set_type = v->set_type;
    r.var_key = v->var_key;
    r.var_value = v->var_value;
    r.timelimit = v->timelimit;
    wire_.sendOrdered(r);
    say(name + " " + v->var_key + " = " + std::to_string(v->var_value) + ": PRVarSet");
  } else if (m.as<trans::PQGutInfo>()) {
    trans::PRGutInfo r;
    r.data = s.user.gut;
    wire_.sendOrdered(r);
    say(name + ": PRGutInfo " + std::to_string(r.data.gut_id));
  } else if (const auto* g = m.as<trans::PQGutCommitEvent>()) {
    // A story step reached: the server keeps it and answers nothing of its own.
    s.user.gut.index = g->index;
    say(name + " " + std::to_string(g->index) + ": kept");
  } else if (answerTask(m, s.tasks, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerArena(m, s.arena, s.user, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerArenaFight(m, s.arena, s.user, s.role, s.fights, tables_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerTotemTemple(wire_, m, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerCopy(wire_, m, dataDir_, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerCopyWalk(wire_, m, s.user, s.role, s.fights, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerCopyBoss(wire_, m, s.user, now(), [this](const std::string& line) { say(line); }, resetPrices_)) {
  } else if (answerCopyBossFight(wire_, m, s.user, s.role, s.fights, tables_, [this](const std::string& line) { say(line); })) {
  } else if (answerTrialTombFight(wire_, m, s.user, s.role, s.fights, tables_, [this](const std::string& line) { say(line); })) {
  } else if (answerFight(wire_, m, s.fights, tables_, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerTrialTomb(wire_, m, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerProduction(wire_, m, s.user, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerMarketBatch(wire_, m, auction_, s.user, (fs::path(dataDir_).parent_path().parent_path() / "res/xls").string(), now(), [this](const std::string& line) { say(line); })) {
  } else if (answerEquip(wire_, m, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerPaper(wire_, m, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerSoldier(wire_, m, s.user, [this](const std::string& line) { say(line); })) {
  } else if (answerPlayer(wire_, m, s.user, tables_, openTime_, now(),
                          [this](std::uint32_t role) -> std::optional<trans::SUserSimple> {
                            // A player's card: as played now when logged in, else its profile's.
                            for (const auto& [c, other] : sessions_)
                              if (other.role == role) return other.user.simple;
                            // Friends' records stand in for players who are not logged in; a role
                            // found in neither place has no card.
                            auto it = friends_.records.find(role);
                            if (it == friends_.records.end()) return std::nullopt;
                            return it->second.simple;
                          },
                          [this](const std::string& line) { say(line); })) {
  } else if (answerAltar(wire_, m, s.altar, s.user, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerAuction(wire_, m, auction_, s.role, s.user, (fs::path(dataDir_).parent_path().parent_path() / "res/xls").string(),
                           now(), [this](const std::string& line) { say(line); })) {
  } else if (answerMail(wire_, m, s.user, mailPost(), now(), [this](const std::string& line) { say(line); })) {
  } else if (answerStore(wire_, m, s.user, (fs::path(dataDir_).parent_path().parent_path() / "res/xls").string(),
                         [this](const std::string& line) { say(line); })) {
  } else if (answerRank(wire_, m, dataDir_, s.user, s.role, [this](const std::string& line) { say(line); })) {
  } else if (answerTreeFight(m, trees_, dataDir_, s.role, s.user, s.fights, tables_, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerTree(m, trees_, dataDir_, s.role, wire_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerActivity(wire_, m, dataDir_, s.user, s.activityAnchor, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerOpenTarget(wire_, m, s.user, tables_, openTime_, now(),
                              [this](const std::string& line) { say(line); })) {
  } else if (answerVip(wire_, m, s.user, tables_, openTime_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerGuild(m, guilds_, dataDir_, s.user, s.role, wire_, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerFriend(m, friends_, dataDir_, s.role, s.user, s.fights, wire_, tables_, now(), [this](const std::string& line) { say(line); })) {
  } else if (answerChat(chat_, s.role, m, [this](std::uint32_t to, const trans::AnyMessage& r) {
               // A refusal goes to the sender in order, as every refusal does.
               if (const auto* no = r.as<trans::PRSystemErrCode>()) {
                 wire_.sendOrdered(*no);
                 return;
               }
               // A recipient without an open connection is skipped, and the line is not kept for
               // it here.
               if (auto c = connectionOf(to)) wire_.sendRawTo(*c, trans::encodeFrame(r));
             })) {
    say(name + ": chat answered");
  } else {
    say(name + ": no answer here");
  }
  // Runs after unanswered requests too, but not after a login, an ignored request or one a fault
  // took, as those return earlier.
  sendChangedHeroBlocks(wire_, tables_, s.user, heroesBefore, [this](const std::string& line) { say(line); });
}

}  // namespace standin
