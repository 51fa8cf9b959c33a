#include "TrialTombAnswers.h"

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kStages = 5;
constexpr std::uint32_t kFirstDemoPlayer = 1000001;

void sendInfo(testing_support::StandInGameServer& wire, const trans::SUserData& user) {
  trans::PRTombInfo r;
  r.info = user.tomb_info;
  wire.sendOrdered(r);
}

std::vector<trans::S3UInt32> boxOf(std::uint32_t position) {
  std::vector<trans::S3UInt32> list = {{c::kCoinMoney, 0, 500}};
  if (position % kStages == 0) list.push_back({c::kCoinTomb, 0, 10});
  return list;
}

bool answerTrial(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  if (m.as<trans::PQTrialUpdate>()) {
    for (const auto& r : user.trial_map) {
      trans::PRTrialUpdate u;
      u.user_trial = r;
      wire.sendOrdered(u);
    }
    say(name + ": PRTrialUpdate x" + std::to_string(user.trial_map.size()));
    return true;
  }
  if (const auto* q = m.as<trans::PQTrialEnter>()) {
    refuse(wire, trans::err::kErrTrialNotOpen);
    say(name + " " + std::to_string(q->id) + "/" + std::to_string(q->difficulty) + ": refused (no fights played here)");
    return true;
  }
  if (const auto* q = m.as<trans::PQTrialMopUp>()) {
    const std::string what = name + " " + std::to_string(q->id) + "/" + std::to_string(q->difficulty);
    trans::SUserTrial* record = nullptr;
    std::uint32_t used = 0;
    for (auto& r : user.trial_map) {
      if (r.trial_id != q->id) continue;
      used += r.try_count;
      if (r.difficulty == q->difficulty) record = &r;
    }
    if (!record || record->trial_val != 3 || record->max_single_val == 0) {
      refuse(wire, trans::err::kErrTrialDataNoExit);
      say(what + ": refused (not three stars)");
      return true;
    }
    if (used >= kTrialTriesADay) {
      refuse(wire, trans::err::kErrTrialTryCount);
      say(what + ": refused (no try left)");
      return true;
    }
    record->try_count += 1;
    trans::PRTrialUpdate u;
    u.user_trial = *record;
    wire.sendOrdered(u);
    trans::PRTrialMopUp r;
    r.id = q->id;
    r.coin_list = {{c::kCoinMoney, 0, 300}, {c::kCoinItem, 61, 2}, {c::kCoinItem, 62, 1}};
    wire.sendOrdered(r);
    say(what + ": PRTrialUpdate, PRTrialMopUp");
    return true;
  }
  if (const auto* q = m.as<trans::PQTrialRewardList>()) {
    trans::PRTrialRewardList r;
    r.id = q->id;
    wire.sendOrdered(r);
    say(name + ": PRTrialRewardList (empty)");
    return true;
  }
  if (const auto* q = m.as<trans::PQTrialRewardGet>()) {
    trans::PRTrialRewardGet r;
    r.id = q->id;
    r.index = q->index;
    wire.sendOrdered(r);
    say(name + ": PRTrialRewardGet");
    return true;
  }
  if (const auto* q = m.as<trans::PQTrialRewardEnd>()) {
    trans::PRTrialRewardEnd r;
    r.id = q->id;
    wire.sendOrdered(r);
    say(name + ": PRTrialRewardEnd");
    return true;
  }
  return false;
}

bool answerTomb(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  auto& info = user.tomb_info;
  auto& list = user.tomb_target_list;
  if (m.as<trans::PQTombInfo>()) {
    sendInfo(wire, user);
    say(name + ": PRTombInfo");
    return true;
  }
  if (m.as<trans::PQTombTargetList>()) {
    trans::PRTombTargetList r;
    r.tomb_target_list = list;
    wire.sendOrdered(r);
    say(name + ": PRTombTargetList (" + std::to_string(list.size()) + " targets)");
    return true;
  }
  if (m.as<trans::PQTombFight>()) {
    refuse(wire, trans::err::kErrTombNotOpen);
    say(name + ": refused (no fights played here)");
    return true;
  }
  if (m.as<trans::PQTombRewardGet>()) {
    const std::uint32_t stage = info.win_count;
    if (stage == 0 || stage > list.size() || list[stage - 1].reward != 0) {
      refuse(wire, trans::err::kErrTombRewardNotGet);
      say(name + ": refused (no closed box of a beaten stage)");
      return true;
    }
    list[stage - 1].reward = 1;
    info.reward_count += 1;
    trans::PRTombRewardGet r;
    r.target = list[stage - 1];
    r.reward_list = boxOf(stage);
    wire.sendOrdered(r);
    sendInfo(wire, user);
    say(name + " stage " + std::to_string(stage) + ": PRTombRewardGet, PRTombInfo");
    return true;
  }
  if (const auto* q = m.as<trans::PQTombPlayerReset>()) {
    const std::string what = name + " " + std::to_string(q->player_index);
    if (q->player_index >= list.size() || q->player_index < info.win_count ||
        list[q->player_index].attr == c::kAttrMonster) {
      refuse(wire, trans::err::kErrTombPlayerData);
      say(what + ": refused (no player target ahead)");
      return true;
    }
    if (user.coin.gold < kTombSwapCost) {
      refuse(wire, trans::err::kErrCoinLack);
      say(what + ": refused (diamonds)");
      return true;
    }
    user.coin.gold -= kTombSwapCost;
    trans::PRNotifyCoin coin;
    coin.set_type = static_cast<std::uint8_t>(c::kObjectDel);
    coin.path = c::kPathTombPlayerReset;
    coin.coins.push_back({c::kCoinGold, 0, kTombSwapCost});
    wire.sendOrdered(coin);
    auto& target = list[q->player_index];
    target.target_id = target.target_id >= kFirstDemoPlayer ? target.target_id + 1 : kFirstDemoPlayer;
    trans::PRTombPlayerReset r;
    r.player_index = q->player_index;
    r.target = target;
    wire.sendOrdered(r);
    say(what + ": PRNotifyCoin, PRTombPlayerReset");
    return true;
  }
  if (m.as<trans::PQTombReset>()) {
    const std::uint32_t allowed = user.simple.vip_level >= 3 ? 2 : 1;
    if (info.try_count >= allowed) {
      refuse(wire, trans::err::kErrTombNotOpen);
      say(name + ": refused (no restart left today)");
      return true;
    }
    info.try_count += 1;
    info.history_reset_count += 1;
    info.win_count = 0;
    info.reward_count = 0;
    for (auto& t : list) t.reward = 0;
    trans::PRTombReset r;
    r.tomb_info = info;
    r.tomb_target_list = list;
    wire.sendOrdered(r);
    say(name + ": PRTombReset");
    return true;
  }
  if (m.as<trans::PQTombMopUp>()) {
    if (info.win_count != 0 || info.reward_count != 0 || info.max_win_count == 0) {
      refuse(wire, trans::err::kErrTombNotOpen);
      say(name + ": refused (not at the start of a run)");
      return true;
    }
    const std::uint32_t upTo = std::min<std::uint32_t>(info.max_win_count, static_cast<std::uint32_t>(list.size()));
    trans::PRTombMopUp r;
    for (std::uint32_t p = 1; p <= upTo; ++p) {
      list[p - 1].reward = 1;
      r.reward_list.push_back(boxOf(p));
    }
    info.win_count = upTo;
    info.reward_count = upTo;
    wire.sendOrdered(r);
    sendInfo(wire, user);
    trans::PRTombTargetList l;
    l.tomb_target_list = list;
    wire.sendOrdered(l);
    say(name + ": PRTombMopUp (" + std::to_string(upTo) + " stages), PRTombInfo, PRTombTargetList");
    return true;
  }
  if (const auto* q = m.as<trans::PQUserTombPanel>()) {
    trans::PRUserTombPanel r;
    r.target_id = q->target_id;
    r.data.simple.name = "守墓人" + std::to_string(q->target_id % 100);
    r.data.simple.team_level = 28;
    r.data.formation_map = {{1, c::kAttrSoldier, c::kFormationTypeTomb, 4}};
    r.data.soldier_map[1].guid = 1;
    r.data.soldier_map[1].soldier_id = 10001;
    r.data.soldier_map[1].quality = 2;
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->target_id) + ": PRUserTombPanel");
    return true;
  }
  return false;
}

}  // namespace

bool answerTrialTomb(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                     const std::function<void(const std::string&)>& say) {
  return answerTrial(wire, m, user, say) || answerTomb(wire, m, user, say);
}

}  // namespace standin
