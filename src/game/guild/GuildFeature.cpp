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

}  // namespace

void registerGuildFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("guild", {
      {"PQGuildContribute", {"PRGuildLevel"}, {"kErrGuildNoExist", "kErrGuildData", "kErrGuildContributeVipLevel", "kErrGuildContributeTimeLimit", "kErrCoinLack"}},
      {"PQGuildLevelup", {"PRGuildLevel"}, {"kErrGuildNoExist", "kErrGuildAuthority", "kErrGuildData", "kErrGuildLevelupXpLack"}},
      {"PQGuildApprove", {"PRGuildApplySet"}, {"kErrGuildNoExist", "kErrGuildAuthority", "kErrGuildApplyNotFound", "kErrGuildData", "kErrGuildMemberMax"}},
      {"PQGuildQuit", {"PRGuildInOrOut"}, {"kErrGuildNoExist", "kErrGuildExitMaster"}},
      {"PQGuildKick", {"PRGuildMemberSet"}, {"kErrGuildNoExist", "kErrGuildJobChangeSelf", "kErrGuildMemberNoExist", "kErrGuildAuthority"}},
      {"PQGuildInvite", {}, {"kErrGuildNoExist", "kErrGuildMemberNoExist", "kErrGuildExist"}},
      {"PQGuildSetJob", {"PRGuildSetJob"}, {"kErrGuildNoExist"}},
  });
  auto& root = ctx.root();
  ctx.emplace<GuildData>(ctx.replies());
  root.provide<ports::GuildPort>(std::make_unique<GuildLogin>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<GuildBuildingMarks>(before); });
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<GuildWindows>();
}

}  // namespace game
