/*
 * Keeps the guilds in memory and answers the requests about them. The world is read from
 * "guilds.json" at the first guild request; later changes stay in that world and in the players'
 * records, and nothing is written back. answerGuild refreshes the requester's panel, offers the
 * request to answerGuildMembers, and handles what that leaves: lists, applications, founding,
 * notices and the log. Applying and founding share the GuildWorld methods, which keep member
 * lists, applications, seekers and logs in step and push the changes to the players concerned.
 */
#include "GuildAnswers.h"

#include <algorithm>
#include <filesystem>

#include "core/FileUtils.h"
#include "Purse.h"
#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Reads a JSON number as an unsigned value. Missing, negative and too large values become 0, and
// fractions are cut, so 7.9 gives 7. The range is tested first because converting an out-of-range
// double to an integer is undefined.
std::uint32_t u32(const core::Value& v) {
  const double n = v.numberOr(0);
  return n > 0 && n < 4294967296.0 ? static_cast<std::uint32_t>(n) : 0;
}
// Large values stop at the limit: 70000 becomes 65535. A number beyond 32 bits becomes 0, since
// u32 has already turned it into that.
std::uint16_t u16(const core::Value& v) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(u32(v), 65535)); }

// Builds the world afresh from the file. A missing or malformed file leaves a world without
// guilds, not an error.
void load(GuildWorld& w, const std::string& dataDir, std::uint32_t role) {
  // The online callbacks were set by the owner of the world, not by the file, so they are carried
  // across the reset; without them no push could find its player.
  GuildWorld::Online online = std::move(w.online);
  w = GuildWorld{};
  w.online = std::move(online);
  // Set before the file is read, so an unreadable file is not tried again at each request.
  w.loaded = true;
  auto file = server::decodeJson(core::FileUtils::readFile(std::filesystem::path(dataDir) / "guilds.json").value_or(""));
  const core::Value* list = file && file->isObject() ? &file->get("guilds") : nullptr;
  if (list && list->isArray()) {
    for (const auto& g : list->asArray()) {
      GuildWorld::Guild guild;
      guild.simple.guid = u32(g.get("id"));
      // Zero is the id that means "in no guild" in a player's record, so a guild can't carry it.
      if (guild.simple.guid == 0) continue;
      guild.simple.name = g.get("name").stringOr("");
      guild.simple.level = std::max<std::uint16_t>(1, u16(g.get("level")));
      guild.simple.creator_id = u32(g.get("creator"));
      guild.simple.declaration = g.get("declaration").stringOr("");
      // The same upper bound that PQGuildImg enforces for a change of image.
      guild.simple.img = static_cast<std::uint8_t>(std::min<std::uint32_t>(u32(g.get("img")), 19));
      guild.info.xp = u32(g.get("xp"));
      guild.info.post_msg = g.get("notice").stringOr("");
      guild.autoAccept = g.get("auto_accept").boolOr(false);
      if (g.get("members").isArray()) {
        for (const auto& m : g.get("members").asArray()) {
          trans::SGuildMember member;
          member.role_id = u32(m.get("id"));
          // A member without a job reads as 0 and is raised to the common job; a value above the
          // master's is lowered to it.
          member.job = std::clamp<std::uint32_t>(u32(m.get("job")), c::kGuildJobCommon, c::kGuildJobMaster);
          member.daily_contribute = u32(m.get("daily"));
          member.history_contribute = u32(m.get("history"));
          trans::SUserGuildPanel p;
          p.guid = member.role_id;
          p.name = m.get("name").stringOr("");
          p.avatar = u16(m.get("avatar"));
          p.team_level = u32(m.get("team_level"));
          p.soldier_count = u16(m.get("soldiers"));
          p.totem_count = u16(m.get("totems"));
          if (member.role_id == 0) continue;
          // Panels are shared by the whole world and keyed by role, so a role listed twice shows
          // the entry read last.
          w.panels[p.guid] = p;
          guild.members.push_back(member);
        }
      }
      if (g.get("applicants").isArray())
        for (const auto& a : g.get("applicants").asArray()) guild.applicants.push_back(u32(a));
      if (g.get("log").isArray()) {
        for (const auto& e : g.get("log").asArray()) {
          trans::SGuildLog entry;
          entry.type = u32(e.get("type"));
          entry.time = u32(e.get("time"));
          entry.params = e.get("params").stringOr("");
          guild.log.push_back(entry);
        }
      }
      // Counted from the members actually kept, so entries skipped for a zero id don't inflate it.
      guild.simple.member_count = static_cast<std::uint16_t>(guild.members.size());
      w.guilds.push_back(std::move(guild));
    }
  }
  const core::Value* seekers = file && file->isObject() ? &file->get("seekers") : nullptr;
  if (seekers && seekers->isArray()) {
    for (const auto& s : seekers->asArray()) {
      trans::SUserGuildPanel p;
      p.guid = u32(s.get("id"));
      // The player whose request caused the load is left out, so it can't turn up as an applicant
      // to a guild it founds itself.
      if (p.guid == 0 || p.guid == role) continue;
      p.name = s.get("name").stringOr("");
      p.avatar = u16(s.get("avatar"));
      p.team_level = u32(s.get("team_level"));
      p.soldier_count = u16(s.get("soldiers"));
      p.totem_count = u16(s.get("totems"));
      w.panels[p.guid] = p;
      w.seekers.push_back(p.guid);
    }
  }
}

// The requester's own panel, from its record as it stands.
void ownPanel(GuildWorld& w, const trans::SUserData& user, std::uint32_t role) {
  // Creates the panel if the role has none. The soldier and totem counts are not touched, so those
  // read from the file remain.
  trans::SUserGuildPanel& own = w.panels[role];
  own.guid = role;
  own.name = user.simple.name;
  own.avatar = user.simple.avatar;
  own.team_level = user.simple.team_level;
}

}  // namespace

// Withdraws a role from all guilds at once, as it is about to belong to one. Approvers are told
// just for guilds that really listed it; then its own list of applications and its invitations go
// too. References into those two lists are invalid afterwards.
void GuildWorld::leaveApplications(testing_support::StandInGameServer& wire, std::uint32_t requester,
                                   std::uint32_t role) {
  trans::PRGuildApplySet gone;
  gone.set_type = trans::consts::kObjectDel;
  gone.user_id = role;
  for (auto& g : guilds) {
    if (std::erase(g.applicants, role) != 0) pushToApprovers(wire, requester, g, gone);
  }
  applied.erase(role);
  invitations.erase(role);
}

// Makes a role a common member and tells both sides. The caller must have checked that the role
// may join, as nothing is tested here. A null record is allowed: the guild gains the member, but
// no guild id is written to a player record.
void GuildWorld::join(Guild& g, std::uint32_t role, std::uint32_t now, testing_support::StandInGameServer& wire,
                      std::uint32_t requester, trans::SUserData* record) {
  leaveApplications(wire, requester, role);
  trans::SGuildMember joined;
  joined.role_id = role;
  joined.job = trans::consts::kGuildJobCommon;
  joined.join_time = now;
  g.members.push_back(joined);
  g.simple.member_count = static_cast<std::uint16_t>(g.members.size());
  // No longer looking for a guild, so it can't be picked as the first applicant of a later one.
  std::erase(seekers, role);
  if (record) record->simple.guild_id = g.simple.guid;
  trans::PRGuildInOrOut in;
  in.set_type = trans::consts::kGuildLogJoin;
  in.guild_id = g.simple.guid;
  push(wire, requester, role, in);
  // The others hear of the new member; the new one asks for the list and log itself.
  trans::PRGuildMemberSet added;
  added.set_type = trans::consts::kObjectAdd;
  added.member = joined;
  trans::PRGuildLog entry;
  // keepLog returns a reference into the guild's log; the entry is copied here, before anything
  // else can change that log. The name comes from the panels, or is the role number if there is
  // none.
  entry.log = keepLog(g, trans::consts::kGuildLogJoin, now, nameOf(role));
  for (const auto& m : g.members) {
    if (m.role_id == role) continue;
    push(wire, requester, m.role_id, added);
    push(wire, requester, m.role_id, entry);
  }
}

// Appends an entry and drops the oldest ones beyond the limit, so one entry over the limit removes
// one from the front. A longer log loaded from the file is cut down at its first new entry. The
// new entry is at the back and survives the cut; the reference holds until the log changes again.
const trans::SGuildLog& GuildWorld::keepLog(Guild& g, std::uint32_t type, std::uint32_t now, std::string params) {
  trans::SGuildLog entry;
  entry.type = type;
  entry.time = now;
  entry.params = std::move(params);
  g.log.push_back(std::move(entry));
  if (g.log.size() > trans::consts::kGuildLogMax) g.log.erase(g.log.begin(), g.log.end() - trans::consts::kGuildLogMax);
  return g.log.back();
}

// The pointer goes into a vector, so founding a guild, which appends to it, may invalidate it.
// Null means no such guild.
GuildWorld::Guild* GuildWorld::find(std::uint32_t id) {
  for (auto& g : guilds)
    if (g.simple.guid == id) return &g;
  return nullptr;
}

// As with find, the pointer is good until the member list changes.
trans::SGuildMember* GuildWorld::memberOf(Guild& g, std::uint32_t role) {
  for (auto& m : g.members)
    if (m.role_id == role) return &m;
  return nullptr;
}

// A role without a panel is shown by its number: 42 gives "42".
std::string GuildWorld::nameOf(std::uint32_t id) const {
  auto it = panels.find(id);
  return it == panels.end() ? std::to_string(id) : it->second.name;
}

// Returns false for requests of other kinds, so the caller can try its next answer function, and
// true once a guild request has been taken, even when it was refused or got no reply.
bool answerGuild(const trans::AnyMessage& m, GuildWorld& w, const std::string& dataDir, trans::SUserData& user,
                 std::uint32_t role, testing_support::StandInGameServer& wire, StandInTables& tables,
                 std::uint32_t now, const std::function<void(const std::string&)>& say) {
  const bool guildRequest =
      m.as<trans::PQGuildList>() || m.as<trans::PQGuildSearch>() || m.as<trans::PQGuildSimple>() ||
      m.as<trans::PQGuildPanel>() || m.as<trans::PQGuildMemberList>() || m.as<trans::PQUserGuildPanel>() ||
      m.as<trans::PQGuildApply>() || m.as<trans::PQGuildCreate>() || m.as<trans::PQGuildPost>() ||
      m.as<trans::PQGuildImg>() || m.as<trans::PQGuildApplyInivteList>() || m.as<trans::PQGuildApplyUsers>() ||
      m.as<trans::PQGuildLogList>() || m.as<trans::PQGuildApprove>() || m.as<trans::PQGuildQuit>() ||
      m.as<trans::PQGuildKick>() || m.as<trans::PQGuildSetJob>() || m.as<trans::PQGuildContribute>() ||
      m.as<trans::PQGuildLevelup>() || m.as<trans::PQGuildInvite>() || m.as<trans::PQGuildInvitedFriends>();
  // Comes before the load, so requests of other kinds don't read the guild file.
  if (!guildRequest) return false;
  if (!w.loaded) load(w, dataDir, role);
  // Renewed at each guild request, before any branch reads the panels, so a changed name or level
  // shows at once.
  ownPanel(w, user, role);
  if (answerGuildMembers(m, w, user, role, wire, tables, now, say)) return true;
  // The requester's guild, with 0 for none; the branches below use it for what the player may do.
  const std::uint32_t own = user.simple.guild_id;

  if (const auto* q = m.as<trans::PQGuildList>()) {
    trans::PRGuildList r;
    r.index = q->index;
    r.sum = static_cast<std::uint32_t>(w.guilds.size());
    // The index counts pages, not guilds: index 2 with count 20 starts at guild 40. The cap
    // applies before the multiplication, so index 1 with count 100 starts at 50. A count of 0
    // gives an empty page.
    const std::size_t count = std::min<std::uint32_t>(q->count, 50);
    for (std::size_t i = std::size_t{q->index} * count; i < w.guilds.size() && r.list.size() < count; ++i)
      r.list.push_back(w.guilds[i].simple);
    say("PQGuildList " + std::to_string(q->index) + ": " + std::to_string(r.list.size()) + " of " +
        std::to_string(r.sum));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildSearch>()) {
    trans::PRGuildSearch r;
    r.name = q->name;
    // Matches any part of the name, with case counting. The test for an empty name is needed
    // because an empty text is found in every string and would list all guilds.
    for (const auto& g : w.guilds)
      if (!q->name.empty() && g.simple.name.find(q->name) != std::string::npos) r.list.push_back(g.simple);
    say("PQGuildSearch: " + std::to_string(r.list.size()));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildSimple>()) {
    auto* g = w.find(q->target_id);
    say(std::string("PQGuildSimple: ") + (g ? "found" : "none"));
    // An unknown guild gets no reply at all, just the log line; the member list below answers with
    // an empty list instead.
    if (g) {
      trans::PRGuildSimple r;
      r.data = g->simple;
      wire.sendOrdered(r);
    }
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildPanel>()) {
    auto* g = w.find(q->target_id);
    say(std::string("PQGuildPanel: ") + (g ? "found" : "none"));
    if (g) {
      trans::PRGuildPanel r;
      r.data.simple = g->simple;
      r.data.info = g->info;
      wire.sendOrdered(r);
    }
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildMemberList>()) {
    trans::PRGuildMemberList r;
    r.target_id = q->target_id;
    if (auto* g = w.find(q->target_id)) r.list = g->members;
    say("PQGuildMemberList: " + std::to_string(r.list.size()));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQUserGuildPanel>()) {
    trans::PRUserGuildPanel r;
    for (std::uint32_t id : q->id_list) {
      // Unknown ids are left out, so the reply can be shorter than the request; the rest keep the
      // order asked.
      if (auto it = w.panels.find(id); it != w.panels.end()) r.user_list.push_back(it->second);
    }
    say("PQUserGuildPanel: " + std::to_string(r.user_list.size()) + " of " + std::to_string(q->id_list.size()));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildApply>()) {
    trans::PRGuildApply r;
    r.set_type = q->set_type;
    r.guild_id = q->guild_id;
    auto* g = w.find(q->guild_id);
    // Belonging to a guild is reported ahead of an unknown target when both apply.
    if (!g || own != 0) {
      r.err = own != 0 ? 128580917u /* kErrGuildExist */ : 828404836u /* kErrGuildNoExist */;
      say("PQGuildApply: refused");
      wire.sendOrdered(r);
      return true;
    }
    auto& mine = w.applied[role];
    auto it = std::find(mine.begin(), mine.end(), q->guild_id);
    // Adding twice or withdrawing what isn't there changes nothing, yet the reply below is sent
    // all the same.
    if (q->set_type == c::kObjectAdd && it == mine.end()) mine.push_back(q->guild_id);
    if (q->set_type == c::kObjectDel && it != mine.end()) mine.erase(it);
    // Sent before the join, so the client has the answer to its application before the news that
    // it is in the guild.
    wire.sendOrdered(r);
    const auto& invites = w.invitations[role];
    const bool invited = std::any_of(invites.begin(), invites.end(),
                                     [&](const trans::S2UInt32& i) { return i.second == q->guild_id; });
    if (q->set_type == c::kObjectAdd && (g->autoAccept || invited)) {
      // Joining erases the role's applications and invitations, so mine and invites must not be
      // used after this call.
      w.join(*g, role, now, wire, role, &user);
      say("PQGuildApply: joined " + std::to_string(g->simple.guid));
      return true;
    }
    // The application waits for the guild's master or vice masters.
    trans::PRGuildApplySet set;
    set.user_id = role;
    // Keeps repeated requests from listing the role twice or pushing the same change to the
    // approvers again.
    const bool listed = std::find(g->applicants.begin(), g->applicants.end(), role) != g->applicants.end();
    if (q->set_type == c::kObjectAdd && !listed) {
      g->applicants.push_back(role);
      set.set_type = c::kObjectAdd;
      w.pushToApprovers(wire, role, *g, set);
    } else if (q->set_type == c::kObjectDel && listed) {
      std::erase(g->applicants, role);
      set.set_type = c::kObjectDel;
      w.pushToApprovers(wire, role, *g, set);
    }
    say("PQGuildApply " + std::to_string(q->set_type) + ": " + std::to_string(q->guild_id));
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildCreate>()) {
    // A player in a guild already founds none; a name taken is refused by name.
    const bool taken = std::any_of(w.guilds.begin(), w.guilds.end(),
                                   [&](const GuildWorld::Guild& g) { return g.simple.name == q->name; });
    // The checks are ranked for the error code: membership first, then an empty name, then a name
    // already taken.
    if (own != 0 || q->name.empty() || taken) {
      standin::refuse(wire, own != 0          ? trans::err::kErrGuild
                            : q->name.empty() ? trans::err::kErrGuildNameEmpty
                                              : trans::err::kErrGuildNameExist);
      say("PQGuildCreate: refused");
      return true;
    }
    GuildWorld::Guild g;
    g.simple.guid = w.nextId++;
    g.simple.name = q->name;
    g.simple.level = 1;
    g.simple.creator_id = role;
    g.info.create_time = now;
    trans::SGuildMember me;
    me.role_id = role;
    me.job = c::kGuildJobMaster;
    me.join_time = now;
    g.members.push_back(me);
    g.simple.member_count = 1;
    // The founder's open applications elsewhere are withdrawn before the new guild is added to the
    // list.
    w.leaveApplications(wire, role, role);
    w.guilds.push_back(g);
    user.simple.guild_id = g.simple.guid;
    trans::PRGuildCreate r;
    r.guild_id = g.simple.guid;
    r.name = q->name;
    r.create_time = now;
    say("PQGuildCreate: " + std::to_string(r.guild_id));
    wire.sendOrdered(r);
    if (!w.seekers.empty()) {
      // A new guild draws its first applicant, so a founder has someone to admit.
      const std::uint32_t seeker = w.seekers.front();
      // Goes through back() because the list holds a copy of g; adding to g would no longer reach
      // the world. The seeker stays among the seekers until it joins a guild.
      w.guilds.back().applicants.push_back(seeker);
      trans::PRGuildApplySet applied;
      applied.set_type = c::kObjectAdd;
      applied.user_id = seeker;
      wire.sendOrdered(applied);
      say("PQGuildCreate: " + std::to_string(seeker) + " applies");
    }
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildPost>()) {
    auto* g = w.find(own);
    auto* me = g ? w.memberOf(*g, role) : nullptr;
    // The creator may post whatever its present job; others need the master's job. A player
    // without a guild, or not among its members, is told that there is none.
    if (!me || (me->job != c::kGuildJobMaster && g->simple.creator_id != role)) {
      standin::refuse(wire, me ? trans::err::kErrGuildAuthority : trans::err::kErrGuildNoExist);
      say("PQGuildPost: refused");
      return true;
    }
    // Type 1 changes the public declaration; any other value changes the notice.
    if (q->post_type == 1)
      g->simple.declaration = q->content;
    else
      g->info.post_msg = q->content;
    trans::PRGuildPost r;
    r.post_type = q->post_type;
    r.content = q->content;
    say("PQGuildPost " + std::to_string(q->post_type));
    // The result goes out through the push to the guild; no separate reply is sent.
    w.pushToGuild(wire, role, *g, r);
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildImg>()) {
    auto* g = w.find(own);
    auto* me = g ? w.memberOf(*g, role) : nullptr;
    // Narrower than for posts: the creator has no exception here. Images run from 0 to 19.
    if (!me || me->job != c::kGuildJobMaster || q->img > 19) {
      standin::refuse(wire, !me                             ? trans::err::kErrGuildNoExist
                            : me->job != c::kGuildJobMaster ? trans::err::kErrGuildAuthority
                                                            : trans::err::kErrGuildData);
      say("PQGuildImg: refused");
      return true;
    }
    g->simple.img = q->img;
    trans::PRGuildImg r;
    r.img = q->img;
    say("PQGuildImg " + std::to_string(q->img));
    w.pushToGuild(wire, role, *g, r);
    return true;
  }
  if (m.as<trans::PQGuildApplyInivteList>()) {
    trans::PRGuildApplyList a;
    // Two replies answer this request, the applications first and the invitations second; either
    // may be empty.
    a.apply_list = w.applied[role];
    wire.sendOrdered(a);
    trans::PRGuildInviteList invites;
    invites.invite_list = w.invitations[role];
    wire.sendOrdered(invites);
    say("PQGuildApplyInivteList: " + std::to_string(a.apply_list.size()));
    return true;
  }
  if (m.as<trans::PQGuildApplyUsers>()) {
    trans::PRGuildApplyUsers r;
    // A player without a guild still gets a reply, with an empty list.
    if (auto* g = w.find(own)) r.apply_users = g->applicants;
    say("PQGuildApplyUsers: " + std::to_string(r.apply_users.size()));
    wire.sendOrdered(r);
    return true;
  }
  if (m.as<trans::PQGuildLogList>()) {
    trans::PRGuildLogList r;
    if (auto* g = w.find(own)) r.log_list = g->log;
    say("PQGuildLogList: " + std::to_string(r.log_list.size()));
    wire.sendOrdered(r);
  }
  // The log request ends here, and so does a guild request that no branch above matched: it counts
  // as taken, without a reply.
  return true;
}

}  // namespace standin
