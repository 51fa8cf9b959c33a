#include "SoldierAnswers.h"

#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
constexpr std::uint16_t kTopStar = 6;

}  // namespace

bool answerSoldier(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                   const std::function<void(const std::string&)>& say) {
  const auto* lvUp = m.as<trans::PQSoldierLvUp>();
  const auto* starUp = m.as<trans::PQSoldierStarUp>();
  if (!lvUp && !starUp) return false;
  const std::string name(m.name());
  const trans::S2UInt32 pair = lvUp ? lvUp->soldier : starUp->soldier;
  auto refuse = [&](std::uint32_t err, const std::string& why) {
    trans::PRSystemErrCode e;
    e.err_no = err;
    wire.sendOrdered(e);
    say(name + " " + std::to_string(pair.second) + ": refused (" + why + ")");
  };
  auto& roster = user.soldier_map[pair.first];
  auto it = roster.find(pair.second);
  if (it == roster.end()) {
    refuse(trans::err::kErrSoldierGuidNotExist, "no such hero");
    return true;
  }
  trans::SUserSoldier& hero = it->second;
  if (starUp && hero.star >= kTopStar) {
    refuse(trans::err::kErrSoldierStarNotExist, "top star");
    return true;
  }
  if (lvUp) {
    ++hero.level;
  } else {
    ++hero.star;
  }
  trans::PRSoldierSet r;
  r.set_type = c::kObjectUpdate;
  r.set_path = lvUp ? c::kPathSoldierLvUp : c::kPathSoldierStarUp;
  r.soldier = hero;
  wire.sendOrdered(r);
  say(name + " " + std::to_string(pair.second) + ": PRSoldierSet level " + std::to_string(hero.level) + " star " +
      std::to_string(hero.star));
  return true;
}

}  // namespace standin
