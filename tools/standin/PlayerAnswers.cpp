#include "PlayerAnswers.h"

#include <algorithm>
#include <string>

#include "Purse.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

bool useItem(testing_support::StandInGameServer& wire, const trans::PQItemUse& q, trans::SUserData& user,
             StandInTables& tables, const std::function<void(const std::string&)>& say) {
  const std::string what = "PQItemUse " + std::to_string(q.item.second);
  Purse purse(wire, user);
  auto& bag = purse.bag();
  auto it = std::find_if(bag.begin(), bag.end(), [&](const trans::SUserItem& i) { return i.guid == q.item.second; });
  if (q.item.first != c::kBagFuncCommon || it == bag.end()) {
    refuse(wire, e::kErrItemGuidNotExist);
    say(what + ": refused (no such item)");
    return true;
  }
  const std::uint32_t count = std::max<std::uint32_t>(q.count, 1);
  if (it->count < count) {
    refuse(wire, e::kErrItemDataNotExist);
    say(what + ": refused (too few)");
    return true;
  }
  std::uint32_t level = 0;
  if (tables.ready()) {
    StandInTables::Use use(tables);
    if (auto row = server::findItem(it->item_id)) level = wholeOf(row->limitlevel);
  }
  if (level > user.simple.team_level) {
    refuse(wire, e::kErrItemUseLimitLevel);
    say(what + ": refused (team level below the item's)");
    return true;
  }
  std::uint32_t id = 0;
  purse.takeItem(q.item.second, count, &id);
  trans::PRItemUse r;
  r.item_id = id;
  r.count = count;
  wire.sendOrdered(r);
  say(what + ": PRItemSet, PRItemUse");
  return true;
}

bool changeAvatar(testing_support::StandInGameServer& wire, const trans::PQTeamChangeAvatar& q, trans::SUserData& user,
                  StandInTables& tables, const std::function<void(const std::string&)>& say) {
  bool known = false;
  if (tables.ready()) {
    StandInTables::Use use(tables);
    known = server::findAvatar(q.avatar) != nullptr;
  }
  const std::string what = "PQTeamChangeAvatar " + std::to_string(q.avatar);
  if (!known) {
    refuse(wire, e::kErrTeamAvatarNoExist);
    say(what + ": refused (no such avatar)");
    return true;
  }
  user.simple.avatar = q.avatar;
  say(what + ": taken");
  return true;
}

}  // namespace

bool answerPlayer(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                  StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
                  const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQItemUse>()) return useItem(wire, *q, user, tables, say);
  if (const auto* q = m.as<trans::PQTeamChangeAvatar>()) return changeAvatar(wire, *q, user, tables, say);
  if (m.as<trans::PQSign>()) {
    if (openTime == 0 || now < openTime) {
      refuse(wire, e::kErrSignBeforeSvrOpen);
      say("PQSign: refused (before the server's opening)");
      return true;
    }
    trans::PRSign r;
    r.sign.day_id = (now - openTime) / 86400 + 1;
    r.sign.sign_type = c::kSignNormal;
    r.sign.sign_time = now;
    user.sign_info.sign_list.push_back(r.sign);
    wire.sendOrdered(r);
    say("PQSign: PRSign day " + std::to_string(r.sign.day_id));
    return true;
  }
  if (const auto* q = m.as<trans::PQTakeSignSumReward>()) {
    user.sign_info.sum_list.push_back(q->reward_id);
    wire.sendOrdered(trans::PRTakeSignSumReward{q->reward_id});
    say("PQTakeSignSumReward " + std::to_string(q->reward_id) + ": PRTakeSignSumReward");
    return true;
  }
  if (m.as<trans::PQTakeHaohuaReward>()) {
    wire.sendOrdered(trans::PRTakeHaohuaReward{});
    say("PQTakeHaohuaReward: PRTakeHaohuaReward");
    return true;
  }
  return false;
}

}  // namespace standin
