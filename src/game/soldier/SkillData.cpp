/*
 * Builds tip markup and icon paths from skill and effect records. Both tip builders start with
 * titled and append the linked effects through getTipsInfoOdd; the pointer overloads only add a
 * null check in front.
 */
#include "game/soldier/SkillData.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace game {

namespace {

using manager::ports::fontTag;

std::string iconPath(const server::Number& icon) {
  const double v = icon.value_or(0);
  // The range is checked before the cast, and NaN fails it too. Zero, negative, fractional or
  // oversized ids all give the 1000101 icon.
  const bool usable = v > 0 && v == std::floor(v) && v < 4294967296.0;
  return fmt::format("image/icon/skill/{}.png", usable ? static_cast<std::uint64_t>(v) : 1000101u);
}

std::string titled(const server::Text& name, const server::Text& body) {
  return fontTag("TIP_T") + name.value_or("") + "[br]" + fontTag("TIP_C") + body.value_or("");
}

}  // namespace

std::string SkillData::getTipsInfoAct(const server::SkillPtr& skill) {
  return skill ? getTipsInfoAct(*skill) : std::string();
}
std::string SkillData::getTipsInfoPass(const server::OddPtr& odd) {
  return odd ? getTipsInfoPass(*odd) : std::string();
}

std::string SkillData::getTipsInfoAct(const server::SkillRecord& skill) {
  return titled(skill.name, skill.desc) + getTipsInfoOdd(skill.odds);
}

std::string SkillData::getTipsInfoPass(const server::OddRecord& odd) {
  std::string out = titled(odd.name, odd.description);
  // An empty addodd cell reads as zeros: no effect named.
  if (odd.addodd && odd.addodd->first != 0) out += getTipsInfoOdd({*odd.addodd});
  return out;
}

std::string SkillData::getTipsInfoOdd(const server::PairList& odds) {
  std::string out;
  std::set<double> shown;
  for (const server::Pair& p : odds) {
    if (shown.count(p.first)) continue;
    // The break is added before the lookup, so a pair without a row still leaves an empty line in
    // the tip.
    out += "[br]";
    if (server::OddPtr odd = server::findOdd(p.first, p.second)) {
      shown.insert(p.first);
      out += fontTag("TIP_S") + odd->name.value_or("") + "[br]" + fontTag("TIP_C") +
             odd->description.value_or("");
    }
  }
  return out;
}

// Null means no path at all, while a record with an unusable icon still gets the default picture.
std::optional<std::string> SkillData::killUrlByJson(const server::SkillRecord* skill) {
  if (!skill) return std::nullopt;
  return iconPath(skill->icon);
}

std::optional<std::string> SkillData::oddUrlByJson(const server::OddRecord* odd) {
  if (!odd) return std::nullopt;
  return iconPath(odd->icon);
}

}  // namespace game
