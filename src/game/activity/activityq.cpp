// The activity request commands: each sends one request through the session.
#include "core/Command.h"
#include "core/LogMgr.h"
#include "game/activity/ActivityData.h"
#include "game/session/Session.h"

namespace game {

namespace {

// A u32 argument, or none (a missing, fractional or out-of-range value).
std::optional<std::uint32_t> u32Arg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // The range test comes first so that the cast to int64 stays in range. The cast drops a
  // fraction, so 2.5 turns into 2, no longer matches and is refused.
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n))) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Binds a command that ignores its arguments and sends a default-built Request, for requests that
// carry no choice of the player.
template <class Request>
void bindPlain(const char* name) {
  core::command().bind(name, [](const core::Command::Args&) {
    session().send_msg(Request{});
    return core::Value();
  });
}

}  // namespace

void ActivityData::bindCommands() {
  bindPlain<trans::PQActivityList>(kActivityList);
  bindPlain<trans::PQActivityInfoList>(kInfoList);
  bindPlain<trans::PQPayFristPayReward>(kFirstRecharge);
  bindPlain<trans::PQActivityOpenLoad>("activity openload");
  bindPlain<trans::PQActivityDataLoad>("activity dataload");
  bindPlain<trans::PQActivityFactorLoad>("activity factorload");
  bindPlain<trans::PQActivityRewardLoad>("activity rewardload");
  core::command().bind(kTakeReward, [](const core::Command::Args& args) {
    auto guid = u32Arg(args, 0);
    auto index = u32Arg(args, 1);
    // This asks whether the values could be read, not whether they are nonzero.
    // ActivityInfo::onClaim counts lines from 0, so index 0 is valid and must pass.
    if (!guid || !index) {
      core::logMgr().error(kTakeReward, ": needs an open guid and a line index; nothing sent");
      return core::Value();
    }
    trans::PQActivityTakeReward q;
    q.open_guid = *guid;
    q.index = *index;
    session().send_msg(q);
    return core::Value();
  });
}

}  // namespace game
