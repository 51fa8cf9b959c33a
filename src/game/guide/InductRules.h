#pragma once
// The tutorial runner's rules as plain functions over the tutorial data: the completion
// key, the conditions of a start rule, the start step an event picks, the start scan that
// takes at most one tutorial (the lowest id whose rule holds), the next events of a guide
// step, and the campaign building test. What a condition means in the game is the
// caller's (`Holds`); negation is applied here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "game/guide/InductData.h"

namespace game::guide {

using Holds = std::function<bool(const Condition&)>;

// "induct_" + id, the server variable of a finished tutorial.
std::string getKey(std::uint32_t id);
// A value above 0 means done.
bool isDoneValue(std::int64_t value);

bool holds(const Condition& c, const Holds& test);
// Every condition holds (an empty list holds).
bool checkCanStart(const std::vector<Condition>& list, const Holds& test);

// An event rule matches when its value is absent or equals the event's (numbers compare
// as numbers); a condition rule when its condition holds.
bool indexRuleMatches(const IndexRule& rule, const core::Value& value, const Holds& test);

struct StartChoice {
  int step = 1;
  bool matched = false;
};
StartChoice chooseStartStep(const StartRecord& start, const core::Value& value, const Holds& test);

// What the scan found: the tutorial, its start step, and how it starts.
struct ScanHit {
  enum Kind { Request, ReadyGut, Fight };
  std::uint32_t id = 0;
  int step = 1;
  Kind kind = Request;
  bool operator==(const ScanHit&) const = default;
};
std::optional<ScanHit> scan(const InductData& data, std::string_view event, const core::Value& value,
                            const std::function<bool(std::uint32_t)>& done, const Holds& test);

// The step advances on this event: one of its next events names it with no value or the
// same value.
bool nextEventMatches(const Step& step, std::string_view event, const core::Value& value);

// `checkRunCopyBuilding`: the next copy lies in the shown area, up to 4071 on the normal
// campaign and 2071 on the elite one.
bool checkRunCopyBuilding(double nextCopy, double areaId, double areaType);

}  // namespace game::guide
