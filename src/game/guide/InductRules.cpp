/*
 * Decides which tutorial an event starts and whether an event advances a guide step. scan drops
 * the records that are done or do not name the event, tests their conditions, then has
 * chooseStartStep pick the step. Condition tests and the done check come in as callbacks, so
 * nothing is stored here between calls.
 */
#include "game/guide/InductRules.h"

#include <algorithm>

#include "core/Value.h"

namespace game::guide {

namespace {

bool sameValue(const core::Value& a, const core::Value& b) {
  if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
  return a == b;
}

}  // namespace

std::string getKey(std::uint32_t id) { return "induct_" + std::to_string(id); }

bool isDoneValue(std::int64_t value) { return value > 0; }

bool holds(const Condition& c, const Holds& test) {
  // Without a test a condition counts as false, so a negated one then holds.
  const bool h = test && test(c);
  return c.negated ? !h : h;
}

bool checkCanStart(const std::vector<Condition>& list, const Holds& test) {
  return std::all_of(list.begin(), list.end(), [&](const Condition& c) { return holds(c, test); });
}

bool indexRuleMatches(const IndexRule& rule, const core::Value& value, const Holds& test) {
  if (rule.type == kIndexTypeFun) return rule.check && holds(*rule.check, test);
  return rule.data.isNil() || sameValue(rule.data, value);
}

StartChoice chooseStartStep(const StartRecord& start, const core::Value& value, const Holds& test) {
  // The first matching rule wins, so the order of the list matters; with no match the result is
  // step 1, unmatched.
  for (const auto& rule : start.checkIndexList) {
    if (indexRuleMatches(rule, value, test)) return {rule.index, true};
  }
  return {};
}

std::optional<ScanHit> scan(const InductData& data, std::string_view event, const core::Value& value,
                            const std::function<bool(std::uint32_t)>& done, const Holds& test) {
  for (const auto& [id, start] : data.StartData) {
    if (start.eventList.empty() || (done && done(id))) continue;
    if (std::find(start.eventList.begin(), start.eventList.end(), event) == start.eventList.end()) continue;
    if (!checkCanStart(start.checkList, test)) continue;
    const auto choice = chooseStartStep(start, value, test);
    // Without this test an unmatched event would start the record at the default step 1.
    if (start.mustEvent && !choice.matched) continue;
    ScanHit hit{id, choice.step, ScanHit::Request};
    if (start.readyGut) {
      hit.kind = ScanHit::ReadyGut;
    } else if (event == "FightInduct") {
      hit.kind = ScanHit::Fight;
    }
    return hit;
  }
  return std::nullopt;
}

bool nextEventMatches(const Step& step, std::string_view event, const core::Value& value) {
  return std::any_of(step.nextEvent.begin(), step.nextEvent.end(), [&](const NextEvent& e) {
    return e.event == event && (e.data.isNil() || sameValue(e.data, value));
  });
}

bool checkRunCopyBuilding(double nextCopy, double areaId, double areaType) {
  // With areaId 3, copy 3005 leaves 5 and goes on to the campaign's limit, while 4001 leaves 1001
  // and fails.
  if (nextCopy - 1000 * areaId >= 1000) return false;
  if (areaType == 1) return nextCopy <= 4071;
  if (areaType == 2) return nextCopy <= 2071;
  return false;
}

}  // namespace game::guide
