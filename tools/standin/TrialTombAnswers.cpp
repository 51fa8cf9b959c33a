/*
 * Answers trial and tomb requests by reading and changing the role's record in place. Requests
 * without a fight go through answerTrial, then answerTomb; a false return means the request was
 * not theirs, while a refusal still counts as answered. Fights take two steps: trialEnter or
 * tombFight checks the request, builds both sides and issues the fight, and a callback kept with
 * it later applies the verdict to the record. The tomb code shares `tomb_info.win_count`, which is
 * both the number of beaten stages and the zero-based index of the next target, so it has to stay
 * in step with the target list.
 */
#include "TrialTombAnswers.h"

#include "Purse.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Spacing of the stages whose box holds the extra tomb coins, see boxOf; it does not limit the
// length of the target list.
constexpr std::uint32_t kStages = 5;
// Lowest id a swapped-in player target gets; PQTombPlayerReset counts upwards from here.
constexpr std::uint32_t kFirstDemoPlayer = 1000001;
// Shared by the retreat, which raises the variable, and the restart, which clears it, so both must
// use the same name.
const std::string kTombQuitVar = "tomb_quit_count";
// What a won trial fight pays: the sweep's rewards.
const std::vector<trans::S3UInt32> kTrialFightRewards = {{c::kCoinMoney, 0, 300}, {c::kCoinItem, 61, 2}, {c::kCoinItem, 62, 1}};

// Sends the state as it stands at the call, so callers change `tomb_info` first and call this
// afterwards.
void sendInfo(testing_support::StandInGameServer& wire, const trans::SUserData& user) {
  trans::PRTombInfo r;
  r.info = user.tomb_info;
  wire.sendOrdered(r);
}

// The position is the stage number counted from 1, not the list index: stage 4 gives money alone,
// stages 5 and 10 give money and 10 tomb coins. Passing an index would move the bonus by one
// stage.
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
  if (const auto* q = m.as<trans::PQTrialMopUp>()) {
    const std::string what = name + " " + std::to_string(q->id) + "/" + std::to_string(q->difficulty);
    trans::SUserTrial* record = nullptr;
    std::uint32_t used = 0;
    // The loop runs to the end without a break because it does two jobs: it adds up the tries of
    // the trial over its difficulties and finds the record of the requested one. With one try on
    // difficulty 1 and one on difficulty 2, `used` is 2 whichever of them is swept.
    for (auto& r : user.trial_map) {
      if (r.trial_id != q->id) continue;
      used += r.try_count;
      if (r.difficulty == q->difficulty) record = &r;
    }
    // A missing record, fewer than three stars or a best value of 0 all refuse. trialEnter's
    // callback stores at least 1 as the best value of a win, so a three-star win passes this test.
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
    // Counted before the record is copied into the update, so the client sees the new count ahead
    // of the sweep's answer.
    record->try_count += 1;
    trans::PRTrialUpdate u;
    u.user_trial = *record;
    wire.sendOrdered(u);
    trans::PRTrialMopUp r;
    r.id = q->id;
    // The same coins as kTrialFightRewards, written out a second time; a change to one has to be
    // made to the other for sweep and fight to pay alike.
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
  if (m.as<trans::PQTombRewardGet>()) {
    // The stage number is counted from 1, so its target sits at `stage - 1`. After three wins this
    // looks at list[2]; with no win, stage 0 is refused before the subtraction could wrap.
    const std::uint32_t stage = info.win_count;
    if (stage == 0 || stage > list.size() || list[stage - 1].reward != 0) {
      refuse(wire, trans::err::kErrTombRewardNotGet);
      say(name + ": refused (no closed box of a beaten stage)");
      return true;
    }
    // 0 is a closed box and 1 an opened one. Marking it before the answer is filled makes the sent
    // target show the open box, and a second request for the stage is refused.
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
    // The index is zero-based, so after three wins index 2 is already beaten and index 3, the
    // current target, can still be swapped. The bounds test comes first because the last test
    // reads the list.
    if (q->player_index >= list.size() || q->player_index < info.win_count ||
        list[q->player_index].attr == c::kAttrMonster) {
      refuse(wire, trans::err::kErrTombPlayerData);
      say(what + ": refused (no player target ahead)");
      return true;
    }
    // Checked before the subtraction because an unsigned balance below the cost would wrap to a
    // huge number.
    if (user.coin.gold < kTombSwapCost) {
      refuse(wire, trans::err::kErrCoinLack);
      say(what + ": refused (diamonds)");
      return true;
    }
    user.coin.gold -= kTombSwapCost;
    trans::PRNotifyCoin coin;
    // The notice carries the amount taken, not the new balance; kObjectDel marks it as a
    // deduction.
    coin.set_type = static_cast<std::uint8_t>(c::kObjectDel);
    coin.path = c::kPathTombPlayerReset;
    coin.coins.push_back({c::kCoinGold, 0, kTombSwapCost});
    wire.sendOrdered(coin);
    auto& target = list[q->player_index];
    // An id from the demo range moves up by one, so 1000001 becomes 1000002; a lower id jumps to
    // 1000001. Either way the id changes, and a tomb fight request that still names the old one is
    // refused by tombFight.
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
    // The variable is written only when it is not 0 already, so a run without a retreat causes no
    // extra message.
    if (varOf(user, kTombQuitVar) != 0) setVar(wire, user, kTombQuitVar, 0);
    // Both counts and the box marks go back together: the sweep requires both counts to be 0, and
    // a mark left at 1 would block that stage's box in the new run. `max_win_count` stays, since
    // the sweep reads it.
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
    // Limited by the list's length, because the loop writes to list[p - 1]. A best of 15 with 10
    // targets sweeps 10 stages.
    const std::uint32_t upTo = std::min<std::uint32_t>(info.max_win_count, static_cast<std::uint32_t>(list.size()));
    trans::PRTombMopUp r;
    for (std::uint32_t p = 1; p <= upTo; ++p) {
      list[p - 1].reward = 1;
      r.reward_list.push_back(boxOf(p));
    }
    // Leaves the run as if the stages had been fought and their boxes taken: the next fight is at
    // index `upTo`, and the box of stage `upTo` cannot be taken again.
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
    r.data = tombPlayerPanel(q->target_id);
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->target_id) + ": PRUserTombPanel");
    return true;
  }
  return false;
}

// The role's record of a trial difficulty, made when it has none yet.
trans::SUserTrial& trialRecord(trans::SUserData& user, std::uint32_t id, std::uint32_t difficulty) {
  // Looks for the pair of trial and difficulty, so one trial can have several records. The
  // returned reference should not be kept across another call, as adding a record may move the
  // others.
  for (auto& r : user.trial_map)
    if (r.trial_id == id && r.difficulty == difficulty) return r;
  user.trial_map.push_back({id, difficulty, 0, 0, 0, 0});
  return user.trial_map.back();
}

// The damage a camp took: its fighters' hp at the start less their hp at the end.
std::uint32_t damageTo(const trans::SFightRecord& record, const std::vector<trans::SFightPlayerSimple>& end,
                       std::uint32_t camp) {
  // Fighters are matched by guid alone, over both camps, so the result relies on guids being
  // distinct within a fight.
  std::map<std::uint32_t, std::uint32_t> endHp;
  for (const auto& side : end)
    for (const auto& s : side.soldier_list) endHp[s.guid] = s.hp;
  std::uint64_t sum = 0;
  for (const auto& side : record.fight_info_list) {
    if (side.camp != camp) continue;
    for (const auto& s : side.soldier_list) {
      const auto it = endHp.find(s.guid);
      // A fighter absent from the end state counts as unhurt, and one with more hp than at the
      // start adds nothing. From 1800 hp down to 600 adds 1200.
      const std::uint32_t left = it == endHp.end() ? s.hp : it->second;
      if (s.hp > left) sum += s.hp - left;
    }
  }
  // Summed in 64 bits and capped, so a very large total stays at the 32-bit maximum instead of
  // wrapping to a small number.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xFFFFFFFFu));
}

// Takes the list by value, so the request's own rows keep their type while the stored copy gets
// the one it is filed under.
std::vector<trans::SUserFormation> asLineUp(std::vector<trans::SUserFormation> list, std::uint32_t type) {
  for (auto& e : list) e.formation_type = type;
  return list;
}

// All checks and both sides come before the first change to the record, so a refused entry costs
// no try and leaves the saved line-up alone.
bool trialEnter(testing_support::StandInGameServer& wire, const trans::PQTrialEnter& q, trans::SUserData& user,
                std::uint32_t role, FightBook& fights, StandInTables& tables,
                const std::function<void(const std::string&)>& say) {
  const std::string what = "PQTrialEnter " + std::to_string(q.id) + "/" + std::to_string(q.difficulty);
  auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say(what + ": refused (" + why + ")");
    return true;
  };
  if (!tables.ready()) return fail(trans::err::kErrTrialNotOpen, "no design tables");
  StandInTables::Use host(tables);
  const auto row = server::findTrial(q.id);
  // Ids 1 to 4 are also what keeps the fight and line-up types computed below inside their four
  // consecutive values.
  if (!row || q.id < 1 || q.id > 4) return fail(trans::err::kErrTrialNotOpen, "no such trial");
  // Difficulties count from 1 while the table's lists count from 0; a monster id of 0 means there
  // is nothing to fight at that difficulty.
  if (q.difficulty == 0 || q.difficulty > row->monster_id.size() || row->monster_id[q.difficulty - 1] == 0)
    return fail(trans::err::kErrTrialNotOpen, "no such difficulty");
  // A difficulty beyond the end of the level list has no level requirement.
  if (q.difficulty <= row->limit_level.size() && user.simple.team_level < wholeOf(row->limit_level[q.difficulty - 1]))
    return fail(trans::err::kErrTrialNotOpen, "team level");
  std::uint32_t used = 0;
  for (const auto& r : user.trial_map)
    if (r.trial_id == q.id) used += r.try_count;
  if (used >= wholeOf(row->try_count)) return fail(trans::err::kErrTrialTryCount, "no try left");
  // Trial 1 maps to the survival type itself and trial 4 to the type three above it. The fight
  // type is derived the same way, so the two groups of constants must keep the same order.
  const std::uint32_t lineUpType = c::kFormationTypeTrialSurvival + q.id - 1;
  FightBuilder b(c::kFightTypeTrialSurvival + q.id - 1);
  if (!b.add(b.roleSide(user, role, q.formation_list, c::kFightLeft)))
    return fail(trans::err::kErrTrialNotOpen, "no hero in the line-up");
  if (!b.add(b.monsterSides(row->monster_id[q.difficulty - 1], c::kFightRight)))
    return fail(trans::err::kErrTrialNotOpen, "no monster line-up");
  user.formation_map[lineUpType] = asLineUp(q.formation_list, lineUpType);
  trans::SUserTrial& record = trialRecord(user, q.id, q.difficulty);
  record.try_count += 1;
  trans::PRTrialUpdate u;
  u.user_trial = record;
  wire.sendOrdered(u);
  const std::uint32_t id = q.id, difficulty = q.difficulty;
  // Copied because the builder is gone when the verdict arrives, and the callback needs the
  // starting hp to work out the damage.
  const trans::SFightRecord issued = b.record;
  // The callback holds `wire` and `user` by reference, so both must outlive the issued fight. It
  // looks the record up again by its ids instead of holding `record`, which may have moved by
  // then.
  const std::uint32_t fightId = fights.issue(wire, b.record, [&wire, &user, id, difficulty, issued](const server::HostVerdict& v) {
    std::vector<trans::S3UInt32> paid;
    trans::SUserTrial& r = trialRecord(user, id, difficulty);
    if (v.result.win_camp == c::kFightLeft) {
      const Losses l = lossesOf(v.sides, c::kFightLeft);
      const std::uint32_t stars = l.fell == 0 ? 3 : l.fell == 1 ? 2 : 1;
      // Stars and damage keep their best values separately, so a later two-star win with more
      // damage raises the damage and leaves three stars in place.
      r.trial_val = std::max(r.trial_val, stars);
      r.max_single_val = std::max(r.max_single_val, std::max<std::uint32_t>(damageTo(issued, v.sides, c::kFightRight), 1));
      Purse(wire, user).pay(kTrialFightRewards, c::kPathTrialFinish);
      paid = kTrialFightRewards;
    }
    // Sent after a loss too; the record is then unchanged and the returned coin list is empty.
    trans::PRTrialUpdate up;
    up.user_trial = r;
    wire.sendOrdered(up);
    return paid;
  });
  say(what + ": PRTrialUpdate, PRCommonFightInfo fight " + std::to_string(fightId) + " (" +
      std::to_string(b.record.fight_info_list.size()) + " sides)");
  return true;
}

bool tombFight(testing_support::StandInGameServer& wire, const trans::PQTombFight& q, trans::SUserData& user,
               std::uint32_t role, FightBook& fights, StandInTables& tables,
               const std::function<void(const std::string&)>& say) {
  const std::string what = "PQTombFight " + std::to_string(q.player_index);
  auto fail = [&](std::uint32_t code, const std::string& why) {
    refuse(wire, code);
    say(what + ": refused (" + why + ")");
    return true;
  };
  auto& info = user.tomb_info;
  auto& list = user.tomb_target_list;
  // The index must be that of the next unbeaten stage, and the id must match the stored target,
  // which catches a client still showing a target from before a swap. Once the last stage is
  // beaten, win_count equals the list's size and the bounds test refuses.
  if (q.player_index != info.win_count || q.player_index >= list.size() ||
      list[q.player_index].target_id != q.player_guid)
    return fail(trans::err::kErrTombPlayerData, "not the current target");
  if (!tables.ready()) return fail(trans::err::kErrTombNotOpen, "no design tables");
  StandInTables::Use host(tables);
  const trans::STombTarget target = list[q.player_index];
  FightBuilder b(c::kFightTypeTomb);
  if (!b.add(b.roleSide(user, role, q.formation_list, c::kFightLeft)))
    return fail(trans::err::kErrTombNotOpen, "no hero in the line-up");
  bool enemy = false;
  if (target.attr == c::kAttrMonster) {
    enemy = b.add(b.monsterSides(target.target_id, c::kFightRight));
  } else {
    // A player target is dressed up as a user record holding just its panel's heroes, abilities
    // and totems, so roleSide can build the enemy the same way as the role's own side.
    const trans::SUserTombPanel panel = tombPlayerPanel(target.target_id);
    trans::SUserData other;
    other.soldier_map[c::kSoldierTypeCommon] = panel.soldier_map;
    other.fightextable_map[c::kAttrSoldier] = panel.fightextable_map;
    other.totem_map[0] = panel.totem_info;
    auto side = b.roleSide(other, target.target_id, panel.formation_map, c::kFightRight);
    enemy = b.add(std::move(side));
  }
  if (!enemy) return fail(trans::err::kErrTombPlayerData, "the target has no line-up");
  user.formation_map[c::kFormationTypeTomb] = asLineUp(q.formation_list, c::kFormationTypeTomb);
  const std::uint32_t stage = q.player_index;
  const std::uint32_t fightId = fights.issue(wire, b.record, [&wire, &user, stage](const server::HostVerdict& v) {
    auto& t = user.tomb_info;
    // The win counts only while the run still stands at the stage the fight was issued for. If a
    // restart puts win_count back to 0 during a fight for index 3, its win adds nothing; two
    // fights issued for one stage advance it once.
    if (v.result.win_camp == c::kFightLeft && t.win_count == stage) {
      t.win_count += 1;
      t.history_win_count += 1;
      if (t.win_count == user.tomb_target_list.size()) t.history_pass_count += 1;
    }
    sendInfo(wire, user);
    // No coins come from the fight itself; the stage's box is claimed separately by
    // PQTombRewardGet.
    return std::vector<trans::S3UInt32>{};
  });
  say(what + ": PRCommonFightInfo fight " + std::to_string(fightId));
  return true;
}

}  // namespace

// Builds the same single hero for each id; just the name differs, by the last two digits, so
// 1000012 ends in 12. tombFight uses this too, so the panel shown and the enemy fought agree.
trans::SUserTombPanel tombPlayerPanel(std::uint32_t targetId) {
  trans::SUserTombPanel p;
  p.simple.name = "守墓人" + std::to_string(targetId % 100);
  p.simple.team_level = 28;
  p.formation_map = {{1, c::kAttrSoldier, c::kFormationTypeTomb, 4}};
  trans::SUserSoldier& hero = p.soldier_map[1];
  hero.guid = 1;
  hero.soldier_id = 10105;
  hero.soldier_type = c::kSoldierTypeCommon;
  hero.level = 20;
  hero.quality = 2;
  hero.star = 2;
  trans::SFightExtAbleInfo able;
  // The abilities belong to the hero through the guid, so this 1 has to equal the hero's guid and
  // its key in `soldier_map`.
  able.guid = 1;
  able.attr = c::kAttrSoldier;
  able.able.hp = 1800;
  able.able.physical_ack = 160;
  able.able.physical_def = 60;
  able.able.magic_ack = 90;
  able.able.magic_def = 30;
  able.able.speed = 8;
  p.fightextable_map.push_back(able);
  return p;
}

bool answerTrialTombFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                          std::uint32_t role, FightBook& fights, StandInTables& tables,
                          const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQTrialEnter>()) return trialEnter(wire, *q, user, role, fights, tables, say);
  if (const auto* q = m.as<trans::PQTombFight>()) return tombFight(wire, *q, user, role, fights, tables, say);
  if (const auto* q = m.as<trans::PQPlayerFightQuit>()) {
    const auto it = fights.issued.find(q->fight_id);
    // A quit from an unknown fight or one of another type returns false without touching the book,
    // leaving the request to other handlers.
    if (it == fights.issued.end() || it->second.fight_type != c::kFightTypeTomb) return false;
    // Dropping the fight changes no win count, so the role still stands before the same target and
    // can fight it again.
    fights.drop(q->fight_id);
    setVar(wire, user, kTombQuitVar, varOf(user, kTombQuitVar) + 1);
    say("PQPlayerFightQuit " + std::to_string(q->fight_id) + ": tomb retreat, PRVarSet " + kTombQuitVar + " = " +
        std::to_string(varOf(user, kTombQuitVar)));
    return true;
  }
  return false;
}

// The order is free of side effects: answerTrial changes nothing when it returns false, and
// answerTomb is then asked.
bool answerTrialTomb(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                     const std::function<void(const std::string&)>& say) {
  return answerTrial(wire, m, user, say) || answerTomb(wire, m, user, say);
}

}  // namespace standin
