/*
 * Builds tip markup for active and passive skills from design rows. Both kinds write a title and
 * description, then pass their effect pairs to one shared section builder; a null row gives an
 * empty text.
 */
#include "manager/ports/SkillTips.h"

#include <memory>
#include <set>

#include "core/Services.h"

namespace manager::ports {

namespace {

std::string effectSection(const server::PairList& odds) {
  std::string out;
  std::set<double> seen;
  for (const server::Pair& p : odds) {
    // Only the id counts, so of (5, 1) and (5, 2) just the first is described, at level 1.
    if (!seen.insert(p.first).second) continue;
    out += "[br]";
    if (server::OddPtr odd = server::findOdd(p.first, p.second)) {
      out += fontTag("TIP_S") + odd->name.value_or("") + "[br]" + fontTag("TIP_C") +
             odd->description.value_or("");
    }
  }
  return out;
}

}  // namespace

std::string fontTag(const char* styleName) {
  return std::string("[font=") + styleName + "]";
}

std::string TableSkillTips::getTipsInfoAct(const server::SkillPtr& skill) {
  if (!skill) return {};
  return fontTag("TIP_T") + skill->name.value_or("") + "[br]" + fontTag("TIP_C") +
         skill->desc.value_or("") + effectSection(skill->odds);
}

std::string TableSkillTips::getTipsInfoPass(const server::OddPtr& odd) {
  if (!odd) return {};
  // The single optional pair becomes a list of none or one, so the shared section builder serves
  // passive skills too.
  server::PairList add;
  if (odd->addodd) add.push_back(*odd->addodd);
  return fontTag("TIP_T") + odd->name.value_or("") + "[br]" + fontTag("TIP_C") +
         odd->description.value_or("") + effectSection(add);
}

SkillTips& skillTips() {
  core::Services& root = core::Services::current();
  if (SkillTips* s = root.find<SkillTips>()) return *s;
  return root.install<SkillTips>(std::make_unique<TableSkillTips>());
}

}  // namespace manager::ports
