// Guilds: the guild model with its request commands and replies, the lookups of the
// guild windows, the player record's login requests and the guild hall's red dot.
#include "core/Command.h"
#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViews.h"
#include "manager/PopMgr.h"
#include "ui/UIClass.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "game/player/GameData.h"
#include "trans/gen/Constants.h"

namespace game {

// After friends (190): a member list asks for the friend list.
extern const int guildFeatureRank = 192;

namespace {

// The login reply's calls (the player record's guild id is already set).
class GuildLogin final : public ports::GuildPort {
 public:
  void init() override { guildData().init(); }
  // Without an id, as the login calls it: init has asked for the members already.
  void memberInit() override { guildData().memberInit(); }
  void applyUsersInit() override { guildData().applyUsersInit(); }
};

// The guild hall's red dot (applications waiting); the rest goes to the provider before.
class GuildBuildingMarks final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool guildRedPoint() const override { return GuildMgr::isRedPoint(); }
};

// The guild windows and the two commands that open a side window on given data.
struct GuildWindows {
  GuildWindows() {
    registerGuildWindows();
    auto& cmd = core::command();
    cmd.bind("GuildEditMsg show", [](const core::Command::Args& args) -> core::Value {
      const int type = !args.empty() && args[0].isNumber() ? static_cast<int>(args[0].asNumber()) : 2;
      const std::string text = args.size() > 1 && args[1].isString() ? args[1].asString() : std::string();
      core::command().run("ui show", {GuildMainEditMsg::kName, core::Value(std::int64_t{manager::SPECIAL})});
      if (auto w = std::dynamic_pointer_cast<GuildMainEditMsg>(manager::popMgr().getWindow(GuildMainEditMsg::kName)))
        w->setData(type, text);
      return {};
    });
    cmd.bind("GuildMainLogo show", [](const core::Command::Args& args) -> core::Value {
      const double n = !args.empty() && args[0].isNumber() ? args[0].asNumber() : 0;
      core::command().run("ui show", {GuildMainLogo::kName, core::Value(std::int64_t{manager::SPECIAL})});
      if (auto w = std::dynamic_pointer_cast<GuildMainLogo>(manager::popMgr().getWindow(GuildMainLogo::kName)))
        w->setIndex(n >= 0 && n < guild::kEmblemCount ? static_cast<std::uint32_t>(n) : 0);
      return {};
    });
  }
  ~GuildWindows() {
    core::Services* root = core::Services::currentOrNull();
    if (auto* cmd = root ? root->find<core::Command>() : nullptr) {
      cmd->unbind("GuildEditMsg show");
      cmd->unbind("GuildMainLogo show");
    }
  }
  GuildWindows(const GuildWindows&) = delete;
  GuildWindows& operator=(const GuildWindows&) = delete;
};

// Every guild request's account on the session's ledger. A guild update the server pushes
// to every member ends only the request whose sender it names: what was asked, or the
// player's own name in the log line.
void describeGuildAccounts() {
  using trans::AnyMessage;
  namespace c = trans::consts;
  const auto own = [](const trans::SGuildLog& log, std::uint32_t type) {
    const auto* simple = gameData().simple();
    if (log.type != type || !simple || simple->name.empty()) return false;
    return log.params.substr(0, log.params.find('|')) == simple->name;
  };
  describePlain("guild", {
      // Only its sender's count of the day moves; the level and log go to every member.
      {"PQGuildContribute", {"PRVarSet"},
       {"kErrGuildNoExist", "kErrGuildData", "kErrGuildContributeVipLevel", "kErrGuildContributeTimeLimit", "kErrCoinLack"},
       false,
       [](const AnyMessage&, const AnyMessage& m) {
         const auto* v = m.as<trans::PRVarSet>();
         return v && v->var_key == GuildData::kContributeTimesVar;
       }},
      {"PQGuildLevelup", {"PRGuildLog"}, {"kErrGuildNoExist", "kErrGuildAuthority", "kErrGuildData", "kErrGuildLevelupXpLack"},
       false,
       [own](const AnyMessage&, const AnyMessage& m) {
         const auto* r = m.as<trans::PRGuildLog>();
         return r && own(r->log, c::kGuildLogLevelup);
       }},
      {"PQGuildApply", {"PRGuildApply"},
       {"kErrGuildNoExist", "kErrGuildExist", "kErrGuild", "kErrGuildApplyMax", "kErrGuildApplyFull",
        "kErrGuildAlreadyApply", "kErrGuildMemberMax"},
       false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildApply>();
         const auto* r = m.as<trans::PRGuildApply>();
         return q && r && r->guild_id == q->guild_id;
       }},
      {"PQGuildApprove", {"PRGuildApplySet"},
       {"kErrGuildNoExist", "kErrGuildAuthority", "kErrGuildApplyNotFound", "kErrGuildData", "kErrGuildMemberMax"},
       false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildApprove>();
         const auto* r = m.as<trans::PRGuildApplySet>();
         return q && r && r->user_id == q->target_id && r->set_type == c::kObjectDel;
       }},
      {"PQGuildQuit", {"PRGuildInOrOut"}, {"kErrGuildNoExist", "kErrGuildExitMaster"}, false,
       [](const AnyMessage&, const AnyMessage& m) {
         const auto* r = m.as<trans::PRGuildInOrOut>();
         return r && r->set_type == c::kGuildLogQuit;
       }},
      {"PQGuildKick", {"PRGuildMemberSet"},
       {"kErrGuildNoExist", "kErrGuildJobChangeSelf", "kErrGuildMemberNoExist", "kErrGuildAuthority"}, false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildKick>();
         const auto* r = m.as<trans::PRGuildMemberSet>();
         return q && r && r->set_type == c::kObjectDel && r->member.role_id == q->target_id;
       }},
      // The server tells the invited friend; the inviter hears nothing back.
      {"PQGuildInvite", {}, {"kErrGuildNoExist", "kErrGuildMemberNoExist", "kErrGuildExist", "kErrGuildAuthority"}},
      // The job reply carries its own refusals in `err`; the keys stand for the same refusals.
      {"PQGuildSetJob", {"PRGuildSetJob"},
       {"kErrGuildNoExist", "kErrGuildJobChangeSelf", "kErrGuildMemberNoExist", "kErrGuildJobChangePurview",
        "kErrGuildJobMemberFull"},
       false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildSetJob>();
         const auto* r = m.as<trans::PRGuildSetJob>();
         return q && r && r->target_id == q->target_id;
       }},
      {"PQGuildPost", {"PRGuildPost"}, {"kErrGuildNoExist", "kErrGuildAuthority"}, false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildPost>();
         const auto* r = m.as<trans::PRGuildPost>();
         return q && r && r->post_type == q->post_type && r->content == q->content;
       }},
      {"PQGuildImg", {"PRGuildImg"}, {"kErrGuildNoExist", "kErrGuildAuthority", "kErrGuildData"}, false,
       [](const AnyMessage& asked, const AnyMessage& m) {
         const auto* q = asked.as<trans::PQGuildImg>();
         const auto* r = m.as<trans::PRGuildImg>();
         return q && r && r->img == q->img;
       }},
  });
  describeWaited("guild", {
      {"PQGuildCreate", {"PRGuildCreate"},
       std::vector<std::string>(std::begin(GuildData::kCreateRefusals), std::end(GuildData::kCreateRefusals))},
  });
  describeUnrefused("guild", {
      {"PQGuildSimple", "a guild's summary: sent when found, nothing when not"},
      {"PQGuildPanel", "a guild's panel: sent when found, nothing when not"},
      {"PQGuildMemberList", "a guild's member list, empty for none"},
      {"PQGuildList", "a page of the guild list, empty past the end"},
      {"PQGuildSearch", "a search by name, empty when nothing matches"},
      {"PQUserGuildPanel", "players' guild panels: the missing ones come back as delayed"},
      {"PQGuildApplyInivteList", "the player's own applications and invitations"},
      {"PQGuildApplyUsers", "the own guild's applicants, empty without a guild"},
      {"PQGuildLogList", "the own guild's log, empty without a guild"},
      {"PQGuildInvitedFriends", "the friends already invited, empty without a guild"},
  });
}

}  // namespace

void registerGuildFeature(FeatureContext& ctx) {
  describeGuildAccounts();
  auto& root = ctx.root();
  ctx.emplace<GuildData>(ctx.replies());
  root.provide<ports::GuildPort>(std::make_unique<GuildLogin>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<GuildBuildingMarks>(before); });
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<GuildWindows>();
}

}  // namespace game
