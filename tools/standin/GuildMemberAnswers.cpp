/*
 * Changes a guild's membership, jobs, contributions and level, and records invitations, all in the
 * shared GuildWorld. The requester's guild and member entry are looked up once, then the branch
 * for the request checks it, changes the world and pushes the news to the players concerned.
 * Branches finish their checks before they touch the guild, so a refusal leaves it as it was.
 * Pointers into the guild and member vectors don't survive an erase, which is why the removing
 * branches copy what they still need first.
 */
#include <algorithm>

#include "GuildAnswers.h"
#include "Purse.h"
#include "StandInTables.h"
#include "server/tables/BuildingTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

// Name of the variable in the role's record that counts its contributions; it is compared with the
// limit for the member's job and raised by one after each paid contribution.
constexpr const char* kTimesVar = "guild_contribute_times";

// A new entry, pushed to the guild's members online.
void addLog(GuildWorld& w, GuildWorld::Guild& g, testing_support::StandInGameServer& wire, std::uint32_t requester,
            std::uint32_t type, std::uint32_t now, std::string params) {
  trans::PRGuildLog r;
  r.log = GuildWorld::keepLog(g, type, now, std::move(params));
  w.pushToGuild(wire, requester, g, r);
}

// Reaches whoever is in g.members at the moment of the call. Quit and kick call it after the
// erase, so the one who left isn't among the receivers, and they must pass a copy of the entry
// because the original is gone by then.
void memberSet(GuildWorld& w, const GuildWorld::Guild& g, testing_support::StandInGameServer& wire,
               std::uint32_t requester, std::uint32_t setType, const trans::SGuildMember& member) {
  trans::PRGuildMemberSet r;
  r.set_type = setType;
  r.member = member;
  w.pushToGuild(wire, requester, g, r);
}

// Reads level and xp from the guild itself, so it has to be called after both are changed; a
// level-up changes the two together and the client gets them in one message.
void level(GuildWorld& w, const GuildWorld::Guild& g, testing_support::StandInGameServer& wire,
           std::uint32_t requester) {
  trans::PRGuildLevel r;
  r.level = g.simple.level;
  r.xp = g.info.xp;
  w.pushToGuild(wire, requester, g, r);
}

// The job's text as it is written into log entries; a common member and any value without a case
// both read as "成员".
const char* jobText(std::uint32_t job) {
  switch (job) {
    case c::kGuildJobOfficer: return "官员";
    case c::kGuildJobVice: return "副会长";
    case c::kGuildJobMaster: return "会长";
    default: return "成员";
  }
}

}  // namespace

bool answerGuildMembers(const trans::AnyMessage& m, GuildWorld& w, trans::SUserData& user, std::uint32_t role,
                        testing_support::StandInGameServer& wire, StandInTables& tables, std::uint32_t now,
                        const std::function<void(const std::string&)>& say) {
  // A request type must be listed here as well as have a branch below: one missing from this list
  // returns false before its branch is reached.
  const bool ours = m.as<trans::PQGuildApprove>() || m.as<trans::PQGuildQuit>() || m.as<trans::PQGuildKick>() ||
                    m.as<trans::PQGuildSetJob>() || m.as<trans::PQGuildContribute>() ||
                    m.as<trans::PQGuildLevelup>() || m.as<trans::PQGuildInvite>() ||
                    m.as<trans::PQGuildInvitedFriends>();
  if (!ours) return false;
  const std::string what(m.name());
  // me is null when no guild is found and also when the guild doesn't list the role, so a guild_id
  // in the record alone doesn't make a member. g is non-null wherever me is.
  auto* g = w.find(user.simple.guild_id);
  trans::SGuildMember* me = g ? GuildWorld::memberOf(*g, role) : nullptr;
  // Returns true because a refusal is an answer too; a branch can return the call directly and the
  // caller won't look for another handler.
  const auto refused = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say(what + ": refused (" + why + ")");
    return true;
  };

  // Stands before the membership check, so a role without a guild gets its list as well; with
  // nobody invited the list is empty.
  if (m.as<trans::PQGuildInvitedFriends>()) {
    trans::PRGuildInvitedFriends r;
    r.friends = w.invited[role];
    wire.sendOrdered(r);
    say(what + ": " + std::to_string(r.friends.size()));
    return true;
  }
  if (!me) return refused(e::kErrGuildNoExist, "no guild");

  if (const auto* q = m.as<trans::PQGuildApprove>()) {
    if (me->job < c::kGuildJobVice) return refused(e::kErrGuildAuthority, "job");
    auto it = std::find(g->applicants.begin(), g->applicants.end(), q->target_id);
    if (it == g->applicants.end()) return refused(e::kErrGuildApplyNotFound, "no such applicant");
    // Only an acceptance needs the tables and a free place; an applicant can be turned down in a
    // full guild or with no tables loaded. A level without a row leaves allowed at 0, which counts
    // as full. With 30 places, 29 members let one more in and 30 don't.
    std::uint32_t allowed = 0;
    if (q->is_accept == 1) {
      if (!tables.ready()) return refused(e::kErrGuildData, "no tables");
      StandInTables::Use use(tables);
      const auto row = server::findGuildLevel(g->simple.level);
      allowed = row ? wholeOf(row->member_count) : 0;
      if (g->members.size() >= allowed) return refused(e::kErrGuildMemberMax, "full");
    }
    // Erased after the capacity check, so an applicant who met a full guild stays on the list for
    // a later try. Both outcomes below end the application, hence the one message to the approvers
    // here.
    g->applicants.erase(it);
    trans::PRGuildApplySet gone;
    gone.set_type = c::kObjectDel;
    gone.user_id = q->target_id;
    w.pushToApprovers(wire, role, *g, gone);
    if (q->is_accept != 1) {
      // The applicant's list of applications loses the guild.
      auto& theirs = w.applied[q->target_id];
      std::erase(theirs, g->simple.guid);
      trans::PRGuildApply no;
      no.set_type = c::kObjectDel;
      no.guild_id = g->simple.guid;
      w.push(wire, role, q->target_id, no);
      say(what + " " + std::to_string(q->target_id) + ": refused by the guild");
      return true;
    }
    w.join(*g, q->target_id, now, wire, role, w.recordOf(q->target_id));
    say(what + " " + std::to_string(q->target_id) + ": joined " + std::to_string(g->simple.guid));
    return true;
  }
  if (m.as<trans::PQGuildQuit>()) {
    // A master can leave only as the last member; otherwise the guild must be handed over first
    // through PQGuildSetJob.
    if (me->job == c::kGuildJobMaster && g->members.size() > 1) return refused(e::kErrGuildExitMaster, "master");
    // The id and the member entry are copied because the erases below invalidate me, and g too
    // when the guild itself is removed.
    const std::uint32_t id = g->simple.guid;
    const trans::SGuildMember gone = *me;
    std::erase_if(g->members, [&](const trans::SGuildMember& x) { return x.role_id == role; });
    g->simple.member_count = static_cast<std::uint16_t>(g->members.size());
    // The last member takes the guild along. From here g must not be used, and there is nobody
    // left to tell or to keep a log for.
    if (g->members.empty()) {
      std::erase_if(w.guilds, [&](const GuildWorld::Guild& x) { return x.simple.guid == id; });
    } else {
      // No longer a member: the others hear of it.
      memberSet(w, *g, wire, role, c::kObjectDel, gone);
      addLog(w, *g, wire, role, c::kGuildLogQuit, now, w.nameOf(role));
    }
    user.simple.guild_id = 0;
    w.invited.erase(role);
    // Sent to the leaver directly, since a push to the guild no longer reaches a role that isn't
    // in its member list.
    trans::PRGuildInOrOut r;
    r.set_type = c::kGuildLogQuit;
    r.guild_id = id;
    wire.sendOrdered(r);
    say(what + ": left " + std::to_string(id));
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildKick>()) {
    if (q->target_id == role) return refused(e::kErrGuildJobChangeSelf, "self");
    auto* target = GuildWorld::memberOf(*g, q->target_id);
    if (!target) return refused(e::kErrGuildMemberNoExist, "no such member");
    // The target's job must be strictly lower, so a vice master can't remove another vice master
    // or the master.
    if (me->job < c::kGuildJobVice || target->job >= me->job) return refused(e::kErrGuildAuthority, "job");
    // The copy is also what the predicate compares with: erase_if shifts the entries while it
    // runs, so target would soon point at a different member.
    const trans::SGuildMember gone = *target;
    std::erase_if(g->members, [&](const trans::SGuildMember& x) { return x.role_id == gone.role_id; });
    g->simple.member_count = static_cast<std::uint16_t>(g->members.size());
    // The record can be reached only while the player is online; for one who is offline, just the
    // guild's member list changes.
    if (trans::SUserData* theirs = w.recordOf(gone.role_id)) theirs->simple.guild_id = 0;
    w.invited.erase(gone.role_id);
    trans::PRGuildInOrOut out;
    out.set_type = c::kGuildLogKick;
    out.guild_id = g->simple.guid;
    w.push(wire, role, gone.role_id, out);
    memberSet(w, *g, wire, role, c::kObjectDel, gone);
    addLog(w, *g, wire, role, c::kGuildLogKick, now, w.nameOf(gone.role_id));
    say(what + " " + std::to_string(gone.role_id) + ": kicked");
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildSetJob>()) {
    // The outcome travels in the err field of this answer, on failure too, instead of through
    // refused().
    trans::PRGuildSetJob r;
    r.target_id = q->target_id;
    r.job = q->job;
    auto* target = GuildWorld::memberOf(*g, q->target_id);
    if (q->target_id == role) {
      r.err = e::kErrGuildJobChangeSelf;
    } else if (!target) {
      r.err = e::kErrGuildMemberNoExist;
    } else if (me->job != c::kGuildJobMaster || q->job < c::kGuildJobCommon || q->job > c::kGuildJobMaster) {
      r.err = e::kErrGuildJobChangePurview;
    }
    wire.sendOrdered(r);
    // Past this point target is non-null and someone other than the requester: the checks above
    // set err in both other cases.
    if (r.err != 0) {
      say(what + ": refused (" + std::to_string(r.err) + ")");
      return true;
    }
    // Kept for the log, which names the job a member lost when it is reset to common.
    const std::uint32_t before = target->job;
    target->job = q->job;
    memberSet(w, *g, wire, role, c::kObjectUpdate, *target);
    // The new master is already set and announced; the requester, who was master, now becomes
    // vice, so the guild ends with one master. creator_id follows the master.
    if (q->job == c::kGuildJobMaster) {
      // Handing the guild over: the old master steps down to vice.
      me->job = c::kGuildJobVice;
      g->simple.creator_id = q->target_id;
      memberSet(w, *g, wire, role, c::kObjectUpdate, *me);
      addLog(w, *g, wire, role, c::kGuildLogMasterChange, now, w.nameOf(role) + "|" + w.nameOf(q->target_id));
    } else if (q->job == c::kGuildJobCommon) {
      addLog(w, *g, wire, role, c::kGuildLogResetJob, now, w.nameOf(q->target_id) + "|" + jobText(before));
    } else {
      addLog(w, *g, wire, role, c::kGuildLogSetJob, now, w.nameOf(q->target_id) + "|" + jobText(q->job));
    }
    say(what + " " + std::to_string(q->target_id) + ": " + std::to_string(q->job));
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildContribute>()) {
    if (!tables.ready()) return refused(e::kErrGuildData, "no tables");
    StandInTables::Use use(tables);
    const auto row = server::findGuildContribute(q->id);
    if (!row) return refused(e::kErrGuildData, "no such kind");
    if (wholeOf(row->vip_level) > user.simple.vip_level) return refused(e::kErrGuildContributeVipLevel, "vip");
    // The limit depends on both the kind's row and the member's job. With a limit of 3, the counts
    // 0, 1 and 2 pass and 3 is refused.
    const std::uint32_t times = varOf(user, kTimesVar);
    if (times >= static_cast<std::uint32_t>(server::guildContributeLimit(*row, me->job)))
      return refused(e::kErrGuildContributeTimeLimit, "times");
    Purse purse(wire, user);
    // Charged after the vip and times checks, so those refusals cost nothing, and before the
    // rewards, so these can't help to pay the price. A row without a cost is charged as an empty
    // Triple.
    if (!purse.charge(coinOf(row->cost.value_or(server::Triple{})), c::kPathGuildContribute)) return refused(e::kErrCoinLack, "coins");
    std::vector<trans::S3UInt32> rewards;
    for (const auto& t : row->coins) rewards.push_back(coinOf(t));
    purse.pay(rewards, c::kPathGuildContribute);
    setVar(wire, user, kTimesVar, times + 1);
    me->daily_contribute += wholeOf(row->contribute);
    me->history_contribute += wholeOf(row->contribute);
    memberSet(w, *g, wire, role, c::kObjectUpdate, *me);
    g->info.xp += wholeOf(row->xp);
    level(w, *g, wire, role);
    // Parameters joined by "|": name, kind, contribution, xp. A kind worth 10 contribution and 20
    // xp gives "Ann|Gold|10|20".
    addLog(w, *g, wire, role, c::kGuildLogContribute, now,
           w.nameOf(role) + "|" + row->name.value_or("") + "|" + std::to_string(wholeOf(row->contribute)) + "|" +
               std::to_string(wholeOf(row->xp)));
    say(what + " " + std::to_string(q->id) + ": xp " + std::to_string(g->info.xp));
    return true;
  }
  if (m.as<trans::PQGuildLevelup>()) {
    if (me->job < c::kGuildJobVice) return refused(e::kErrGuildAuthority, "job");
    if (!tables.ready()) return refused(e::kErrGuildData, "no tables");
    StandInTables::Use use(tables);
    const auto row = server::findGuildLevel(g->simple.level);
    // A missing row or a need of 0 is refused, so a level without a price can't be risen from for
    // free.
    const std::uint32_t need = row ? wholeOf(row->levelup_xp) : 0;
    if (!row || !server::guildCanRise(g->simple.level) || need == 0 || g->info.xp < need)
      return refused(e::kErrGuildLevelupXpLack, "xp");
    // One level per request, and the surplus stays: 120 xp against a need of 100 leaves 20 for the
    // next level. The check above keeps this subtraction from wrapping below zero.
    g->info.xp -= need;
    g->simple.level = static_cast<std::uint16_t>(g->simple.level + 1);
    level(w, *g, wire, role);
    addLog(w, *g, wire, role, c::kGuildLogLevelup, now, w.nameOf(role));
    say(what + ": level " + std::to_string(g->simple.level));
    return true;
  }
  if (const auto* q = m.as<trans::PQGuildInvite>()) {
    // The invitation reaches the friend's own connection; the inviter hears nothing back.
    if (q->target_id == 0 || q->target_id == role) return refused(e::kErrGuildMemberNoExist, "no friend");
    if (GuildWorld::memberOf(*g, q->target_id)) return refused(e::kErrGuildExist, "already a member");
    // Any member may invite, whatever the job. A repeated invitation isn't listed twice here, but
    // it is pushed to the friend again.
    auto& mine = w.invited[role];
    if (std::find(mine.begin(), mine.end(), q->target_id) == mine.end()) mine.push_back(q->target_id);
    trans::S2UInt32 from;
    from.first = role;
    from.second = g->simple.guid;
    auto& theirs = w.invitations[q->target_id];
    // One invitation per guild is kept, the latest: after {5, 9000}, an invitation from role 8
    // leaves just {8, 9000}. It is stored even when the friend is offline and the push below
    // reaches nobody.
    std::erase_if(theirs, [&](const trans::S2UInt32& i) { return i.second == from.second; });
    theirs.push_back(from);
    trans::PRGuildInvite r;
    r.from_who = from;
    w.push(wire, role, q->target_id, r);
    say(what + " " + std::to_string(q->target_id) + ": invited");
    return true;
  }
  return true;
}

}  // namespace standin
