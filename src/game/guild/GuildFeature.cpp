// Guilds: the guild model with its request commands and replies, the lookups of the
// guild windows, the player record's login requests and the guild hall's red dot.
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/player/ports/Neighbours.h"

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

}  // namespace

void registerGuildFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  ctx.emplace<GuildData>(ctx.replies());
  root.provide<ports::GuildPort>(std::make_unique<GuildLogin>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<GuildBuildingMarks>(before); });
}

}  // namespace game
