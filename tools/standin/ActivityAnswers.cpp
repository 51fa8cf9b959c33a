/*
 * Answers a player's activity requests from activities.json and the player's own variables.
 * answerActivity sorts the request by type, serves the two lists as loaded, and for a claim
 * follows the run to its data, then to the line's condition and reward. load reads the file anew
 * for each request that needs it, so no table is kept between calls. What lasts is the caller's:
 * the anchor that fixes the run times, and the user's variables, where the taken flags stop a
 * second claim.
 */
#include "ActivityAnswers.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "Purse.h"
#include "core/FileUtils.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;


// Both lists come from one read of the file; the times in info are already absolute.
struct Loaded {
  trans::PRActivityList list;
  trans::PRActivityInfoList info;
};

// Nothing comes back when the text is not a JSON object or its "list" is not a PRActivityList. A
// missing "info" only leaves that list empty.
std::optional<Loaded> load(const std::string& dataDir, std::uint32_t base) {
  auto file = server::decodeJson(core::FileUtils::readFile(std::filesystem::path(dataDir) / "activities.json").value_or(""));
  if (!file || !file->isObject()) return std::nullopt;
  auto any = trans::AnyMessage::fromValue("PRActivityList", file->get("list"));
  const auto* list = any.as<trans::PRActivityList>();
  if (!list) return std::nullopt;
  // list points into the local any, so the record is copied out before any goes away.
  Loaded out{*list, {}};
  const auto& info = file->get("info");
  if (info.isArray()) {
    for (const auto& e : info.asArray()) {
      const double start = e.get("start").numberOr(0), end = e.get("end").numberOr(0);
      trans::SActivityInfo i;
      i.name = e.get("name").stringOr("");
      i.start_time = static_cast<std::uint32_t>(base + start);
      // An end of 0 must stay 0 to mean permanent; adding base would turn it into an end at the
      // anchor. With base 1000, start 60 and end 3600 become 1060 and 4600.
      i.end_time = end == 0 ? 0 : static_cast<std::uint32_t>(base + end);
      out.info.list.push_back(i);
    }
  }
  return out;
}

// Whether the line's condition holds, for the kinds this stand-in checks.
bool met(const trans::SUserData& user, const std::string& name, const trans::SActivityFactor& f) {
  // The limits are inclusive: a value of 10 is met at level 10. A kind not listed counts as not
  // met, so its claim is refused.
  switch (f.type) {
    case c::kActivityFactorTypeLevel: return f.value <= user.simple.team_level;
    case c::kActivityFactorTypeVipLevel: return f.value <= user.simple.vip_level;
    case c::kActivityFactorTypeAddPay: return f.value <= varOf(user, "activity_" + name + "add_pay");
    case c::kActivityFactorTypeSerialLogin: return f.value <= varOf(user, "login_continuous_day");
    default: return false;
  }
}

// The condition's id, before the '%': "12%5" gives 12. Everything before the sign must be digits,
// so "1x%5" gives nothing, and neither do "%5", "12" or an id of 0.
std::optional<std::uint32_t> factorOf(const std::string& entry) {
  const auto cut = entry.find('%');
  if (cut == std::string::npos || cut == 0) return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(entry.data(), entry.data() + cut, v);
  if (ec != std::errc() || end != entry.data() + cut || v == 0) return std::nullopt;
  return v;
}

// The reward of a line: the id after its '%'.
std::optional<std::uint32_t> rewardIdOf(const std::string& entry) {
  const auto pair = server::patternPair(entry);
  // An id of 0 counts as no reward; the claim then still succeeds, with nothing paid.
  const std::uint32_t id = pair ? wholeOf(pair->second) : 0;
  return id ? std::optional(id) : std::nullopt;
}

}  // namespace

bool answerActivity(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                    trans::SUserData& user, std::uint32_t& anchor, std::uint32_t now,
                    const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  const bool listQ = m.as<trans::PQActivityList>() || m.as<trans::PQActivityInfoList>();
  const auto* take = m.as<trans::PQActivityTakeReward>();
  const bool first = m.as<trans::PQPayFristPayReward>() != nullptr;
  if (!listQ && !take && !first) return false;
  // Handled before the file is read, so this gift needs no activities.json and leaves the anchor
  // alone.
  if (first) {
    if (user.pay_info.pay_count < 1 || varOf(user, "frist_pay_reward_flag") >= 1) {
      refuse(wire, trans::err::kErrPayFristPayRewardGet);
      say(name + ": refused (no recharge, or the gift was taken)");
      return true;
    }
    setVar(wire, user, "frist_pay_reward_flag");
    say(name + ": the gift taken; PRVarSet");
    return true;
  }
  // Set once and then kept, so a run's times stay the same from one request to the next.
  if (anchor == 0) anchor = now;
  auto data = load(dataDir, anchor);
  if (!data) {
    // Without data a list request still gets its reply type, only empty, while a claim is refused.
    if (listQ) {
      if (m.as<trans::PQActivityList>()) wire.sendOrdered(trans::PRActivityList{});
      else wire.sendOrdered(trans::PRActivityInfoList{});
    } else {
      refuse(wire, trans::err::kErrActivitySqlInvaild);
    }
    say(name + ": no activities.json; empty");
    return true;
  }
  if (m.as<trans::PQActivityList>()) {
    wire.sendOrdered(data->list);
    say(name + ": PRActivityList of " + std::to_string(data->list.activity_open_list.size()) + " runs");
    return true;
  }
  if (m.as<trans::PQActivityInfoList>()) {
    wire.sendOrdered(data->info);
    say(name + ": PRActivityInfoList of " + std::to_string(data->info.list.size()));
    return true;
  }
  // Both list requests have returned by now, so take is not null from here on.
  const std::string what = name + " " + std::to_string(take->open_guid) + "/" + std::to_string(take->index);
  const trans::SActivityOpen* run = nullptr;
  for (const auto& o : data->list.activity_open_list) {
    // There is no break, so among entries with the same guid the last one is used; the two lookups
    // below work the same way.
    if (o.guid == take->open_guid) run = &o;
  }
  const trans::SActivityData* d = nullptr;
  for (const auto& e : data->list.activity_data_list) {
    if (run && e.guid == run->data_id) d = &e;
  }
  const trans::SActivityFactor* f = nullptr;
  // The index comes from the request and is checked before use. A non-null f therefore implies
  // that run and d are set and the index is in range, which the code below relies on.
  if (d && take->index < d->value_list.size()) {
    if (auto id = factorOf(d->value_list[take->index])) {
      for (const auto& e : data->list.activity_factor_list) {
        if (e.guid == *id) f = &e;
      }
    }
  }
  // Built from the run's name, not its guid: index 2 of a run named spring gives
  // activity_spring_present_2. Runs sharing a name share their flags.
  const std::string taken = run ? "activity_" + run->name + "_present_" + std::to_string(take->index) : "";
  // f is tested first because the other two tests need a run.
  if (!f || varOf(user, taken) > 0 || !met(user, run->name, *f)) {
    refuse(wire, trans::err::kErrActivitySqlInvaild);
    say(what + ": refused (no such line, taken, or not met)");
    return true;
  }
  // The flag is set before the payment and the reply, so the claim counts as taken from here on.
  setVar(wire, user, taken);
  std::vector<trans::S3UInt32> paid;
  if (auto id = rewardIdOf(d->value_list[take->index])) {
    for (const auto& reward : data->list.activity_reward_list) {
      if (reward.guid != *id) continue;
      for (const auto& e : reward.value_list) {
        // An entry that does not parse is reported and left out; the others are still paid.
        if (auto coin = server::patternTriple(e)) paid.push_back(coinOf(*coin));
        else say(what + ": reward entry \"" + e + "\" skipped");
      }
    }
  }
  Purse(wire, user).pay(paid, c::kPathActivityReward);
  trans::PRActivityTakeReward r;
  r.open_guid = take->open_guid;
  r.index = take->index;
  wire.sendOrdered(r);
  say(what + ": taken, " + std::to_string(paid.size()) + " rewards paid; PRVarSet, PRActivityTakeReward");
  return true;
}

}  // namespace standin
