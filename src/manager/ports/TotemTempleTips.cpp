/*
 * Turns design rows and player records into the lines of totem, glyph and rune tips. Player
 * records are first read into pair lists, where bad data becomes an empty list or zero; each
 * pair's id is then looked up in the effect or status tables and its value formatted next to the
 * name. Totem and temple tips have separate line builders with different fonts and rules for empty
 * places. The two accessors at the end install the table versions only when the root has no
 * provider.
 */
#include "manager/ports/TotemTempleTips.h"

#include <array>
#include <cstdio>
#include <memory>

#include "core/Services.h"
#include "manager/ports/SkillTips.h"

namespace manager::ports {

namespace {

struct TotemType {
  const char* name;
  const char* armour;  // the heroes its awakening reaches
  engine::Color3B colour;
};

// By totem type 1 (earth) to 4 (air).
constexpr std::array<TotemType, 4> kTypes{{
    {"土系", "板甲", {255, 213, 44}},
    {"火系", "锁甲", {255, 0, 0}},
    {"水系", "布甲", {83, 233, 255}},
    {"风系", "皮甲", {255, 255, 255}},
}};

// Types count from 1, so type 1 reads index 0. Types such as 0 or 5 give null, and each caller
// supplies its own fallback.
const TotemType* typeOf(int t) {
  return t >= 1 && t <= static_cast<int>(kTypes.size()) ? &kTypes[static_cast<std::size_t>(t - 1)]
                                                        : nullptr;
}

// Awakening effects that are never described.
constexpr double kSilentWake1 = 1122, kSilentWake2 = 1151;

std::string num(double d) {
  return core::numberText(d);
}

double numField(const core::Value& v, std::string_view key) {
  return v.get(key).numberOr(0);
}

// One malformed entry makes the whole list empty, not just that entry, because `pairListOf`
// rejects it as a unit.
server::PairList listField(const core::Value& v, std::string_view key) {
  return pairListOf(v.get(key)).value_or(server::PairList{});
}

// Runs of consecutive equal ids, their seconds summed.
server::PairList runs(const server::PairList& list) {
  // Only neighbours merge and order is kept: (7, 10), (7, 5), (8, 1), (7, 2) becomes (7, 15), (8,
  // 1), (7, 2).
  server::PairList out;
  for (const server::Pair& p : list) {
    if (!out.empty() && out.back().first == p.first) {
      out.back().second += p.second;
    } else {
      out.push_back(p);
    }
  }
  return out;
}

std::string effectName(double id) {
  server::EffectPtr e = server::findEffect(id);
  return e ? e->desc.value_or("") : std::string();
}

}  // namespace

std::optional<server::PairList> pairListOf(const core::Value& v) {
  if (!v.isArray()) return std::nullopt;
  server::PairList out;
  for (const core::Value& e : v.asArray()) {
    const core::Value& a = e.isArray() ? e.at(0) : e.get("first");
    const core::Value& b = e.isArray() ? e.at(1) : e.get("second");
    // Rejecting the whole list, instead of skipping the entry, keeps the remaining pairs from
    // moving to other positions, which the tip lines use as numbers.
    if (!a.isNumber() || !b.isNumber()) return std::nullopt;
    out.push_back({a.asNumber(), b.asNumber()});
  }
  return out;
}

// --- totems ---------------------------------------------------------------------------

std::string TableTotemTips::getTypeName(int t) {
  const TotemType* type = typeOf(t);
  return type ? type->name : "";
}

engine::Color3B TableTotemTips::getTypeColor(int t) {
  const TotemType* type = typeOf(t);
  return type ? type->colour : engine::Color3B::white();
}

std::string TableTotemTips::getWakeName(int t) {
  const TotemType* type = typeOf(t);
  return type ? type->armour : "";
}

std::string TableTotemTips::getSkillDesc(const server::SkillPtr& skill) {
  return skill ? skill->desc.value_or("") : std::string();
}

std::string TableTotemTips::getSpeedDesc(const server::OddPtr& odd) {
  // A missing row or effect still produces the sentence, with a speed of 0.
  const double v = odd && odd->effect ? odd->effect->objid : 0;
  return "增加同列英雄" + num(v) + "速度";
}

std::string TableTotemTips::getFormationDesc(const server::OddPtr& odd) {
  return odd ? odd->description.value_or("") : std::string();
}

// The chance comes from the status pair of the wake effect, stored in hundredths of a percent:
// 2500 gives 25, or 50 when doubled. A missing status reads as 0.
std::string TableTotemTips::getWakeDesc(int t, const server::TotemAttrPtr& attr, bool isDouble) {
  if (!attr || !attr->wake) return {};
  const server::Pair wake = *attr->wake;
  if (wake.first == kSilentWake1 || wake.first == kSilentWake2) return {};
  server::OddPtr odd = server::findOdd(wake.first, wake.second);
  if (!odd) return {};
  double chance = (odd->status ? odd->status->objid : 0) / 100;
  if (isDouble) chance *= 2;
  return "图腾发动时有" + num(chance) + "%几率觉醒" + getWakeName(t) + "英雄";
}

// More than one attribute makes a merged glyph, which gets the fixed name even when a row was
// passed in. Otherwise the caller's row is preferred, and the table is searched by the glyph's id
// only when that row is null.
std::string TableTotemTips::getGlyphName(const core::Value& glyph, server::TempleGlyphPtr row) {
  if (glyph.isObject()) {
    if (listField(glyph, "attr_list").size() > 1) return "合成雕文";
    if (!row) row = server::findTempleGlyph(numField(glyph, "id"));
  }
  return row ? row->name.value_or("") : std::string();
}

std::string TableTotemTips::getGlyphAttrDesc(const server::Pair& p, bool hidden) {
  if (hidden) {
    // A row without a description is named like a missing one: an empty text would
    // leave a blank between the separators of the totem tip.
    server::OddPtr odd = server::findOdd(p.first, p.second);
    if (odd && !odd->description.value_or("").empty()) return *odd->description;
    return "该隐藏属性没有描述。odd id " + num(p.first) + " level " + num(p.second);
  }
  server::EffectPtr e = server::findEffect(p.first);
  if (!e) return {};
  // Only a flag of exactly 1 means percent here, with the value in hundredths: 1200 is shown as
  // 12%, while an unflagged 1200 stays 1200.
  const bool percent = e->PercenValue.value_or(0) == 1;
  return e->desc.value_or("") + "+" + (percent ? num(p.second / 100) + "%" : num(p.second));
}

// Lines are added after those already in `list`, which is taken by value, so the caller must use
// the returned list. Neighbouring pairs with the same id are summed into one line first.
std::vector<std::string> TableTotemTips::getGlyphBaseDescList(const core::Value& glyph,
                                                              std::vector<std::string> list) {
  for (const server::Pair& p : runs(listField(glyph, "attr_list"))) {
    list.push_back(getGlyphAttrDesc(p, false));
  }
  return list;
}

// Hidden pairs go through the same merging, but the summed second number then serves as the level
// in the status lookup.
std::vector<std::string> TableTotemTips::getGlyphHidenDescList(const core::Value& glyph,
                                                               std::vector<std::string> list) {
  for (const server::Pair& p : runs(listField(glyph, "hide_attr_list"))) {
    list.push_back(getGlyphAttrDesc(p, true));
  }
  return list;
}

int TableTotemTips::maxAttrCount(int quality) {
  switch (quality) {
    case 2:
      return 2;
    case 3:
      return 3;
    case 4:
      return 3;
    case 5:
      return 4;
    default:
      return 0;
  }
}

std::string TableTotemTips::glyphArrForList(const server::PairList& attrs, const std::string& label,
                                            std::optional<int> quality) {
  std::string out;
  int written = 0;
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    const server::Pair& p = attrs[i];
    if (p.first == 0) continue;
    server::EffectPtr e = server::findEffect(p.first);
    // Any nonzero flag counts as percent in this builder.
    const bool percent = e && e->PercenValue.value_or(0) != 0;
    if (i != 0) out += "[br]";
    out += fontTag("TIP_T2") + label + std::to_string(i + 1) + ":" + fontTag("TIP_C") +
           (e ? e->desc.value_or("") : "") + "+" +
           (percent ? num(p.second / 100) + "%" : num(p.second));
    ++written;
  }
  // Fills up to the quality's limit, counting written lines and not positions: quality 5 allows 4,
  // so two written attributes are followed by two lines for free places.
  if (quality) {
    for (int n = written + 1; n <= maxAttrCount(*quality); ++n) {
      out += "[br]" + fontTag("TIP_T2") + "属性X:" + fontTag("TIP_C") + "可合成";
    }
  }
  return out;
}

std::string TableTotemTips::getJGlyphArr(const server::TotemGlyphPtr& row) {
  return row ? glyphArrForList(row->attrs, "属性") : std::string();
}

std::string TableTotemTips::getSGlyphArr(const core::Value& glyph, int quality) {
  if (!glyph.isObject()) return {};
  const server::PairList attrs = listField(glyph, "attr_list");
  // Only a glyph with several attributes passes its quality on, so a single-attribute glyph shows
  // no free places.
  const bool merged = attrs.size() > 1;
  std::string out =
      glyphArrForList(attrs, "随机属性", merged ? std::optional<int>(quality) : std::nullopt);
  const server::PairList hidden = listField(glyph, "hide_attr_list");
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    if (hidden[i].first == 0) continue;
    server::OddPtr odd = server::findOdd(hidden[i].first, hidden[i].second);
    // Both skips come before the line break is written, so a missing row leaves no blank line;
    // later entries still keep their position number.
    if (!odd) continue;
    out += "[br]" + fontTag("TIP_T2") + "隐藏属性" + std::to_string(i + 1) + ":" +
           fontTag("TIP_C") + odd->description.value_or("");
  }
  return out;
}

// --- temple ---------------------------------------------------------------------------

std::string TableTempleTips::glyphArrForList(const server::PairList& attrs,
                                             const server::PairList* next) {
  std::string out;
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    const server::Pair& p = attrs[i];
    // As in the totem builder, id 0 marks an empty place and gets no line.
    if (p.first == 0) continue;
    if (i != 0) out += "[br]";
    out += fontTag("GLYPH_ATTR_NAME") + effectName(p.first) + ": " + fontTag("GLYPH_ATTR_VALUE") +
           "+" + num(p.second);
    // The next level is matched by position, not by id, so the rows of neighbouring levels must
    // list their attributes in the same order.
    if (next && i < next->size()) {
      out += fontTag("GLYPH_ATTR_NAME") + "    (下级  " + fontTag("GLYPH_ATTR_VALUE") + "+" +
             num((*next)[i].second) + fontTag("GLYPH_ATTR_NAME") + ")";
    }
  }
  return out;
}

std::string TableTempleTips::getJGlyphArr(const core::Value& rune) {
  if (!rune.isObject()) return {};
  const double id = numField(rune, "id");
  const double level = numField(rune, "level");
  server::TempleGlyphAttrPtr cur = server::findTempleGlyphAttr(id, level);
  if (!cur) return {};
  // At the last level there is no further row; the null pointer then leaves out the parentheses.
  server::TempleGlyphAttrPtr next = server::findTempleGlyphAttr(id, level + 1);
  return glyphArrForList(cur->attrs, next ? &next->attrs : nullptr);
}

std::string TableTempleTips::getJGlyphArrByJGlyph(const server::TempleGlyphPtr& row) {
  if (!row) return {};
  // A design row has no player level, so its starting level is used, and no next level is shown.
  server::TempleGlyphAttrPtr attr = server::findTempleGlyphAttr(row->id, row->init_lv.value_or(0));
  if (!attr) return {};
  return glyphArrForList(attr->attrs, nullptr) + "[br]";
}

namespace {

// A level from outside data beyond any real table: the walk over level rows stops here.
constexpr double kMaxRuneLevel = 1000;

}  // namespace

// A rune of type 0 is worth only its row's own experience. Other types add the level rows: a base
// of 100 at level 3 with rows of 10, 20 and 30 gives 160.
double TableTempleTips::getJGlyphExp(const core::Value& rune) {
  const double id = numField(rune, "id");
  server::TempleGlyphPtr row = server::findTempleGlyph(id);
  if (!row) return 0;
  double exp = row->exp.value_or(0);
  if (row->type.value_or(0) != 0) {
    // Worth every level reached: the experience rows of levels 1 to the rune's level.
    const double level = numField(rune, "level");
    // The cap bounds the number of lookups, since the level comes from the player record: level
    // 5000 stops after row 1000. Levels without a row add nothing.
    for (double k = 1; k <= level && k <= kMaxRuneLevel; ++k) {
      if (server::TempleGlyphAttrPtr attr = server::findTempleGlyphAttr(id, k)) {
        exp += attr->exp.value_or(0);
      }
    }
  }
  return exp;
}

// The numbering here differs from the totem types: 1 is 布甲, while totem type 1 awakens 板甲. The two
// tables cannot share an index.
std::string TableTempleTips::getRuneTypeName(int t) {
  static constexpr std::array<const char*, 4> kNames{"布甲神符", "皮甲神符", "锁甲神符",
                                                     "板甲神符"};
  return t >= 1 && t <= 4 ? kNames[static_cast<std::size_t>(t - 1)] : "";
}

std::string TableTempleTips::totalGlyphArrForList(const server::PairList* attrs,
                                                  const std::string& /*word*/) {
  if (!attrs) return {};
  std::string out;
  for (const server::Pair& p : *attrs) {
    // The break depends on text already written, not on the index, and pairs with id 0 are not
    // skipped here. Values are printed as they are, without percent handling.
    if (!out.empty()) out += "[br]";
    out += fontTag("GG_YELLOW") + effectName(p.first) + fontTag("GG_GREEN") + " +" +
           num(p.second);
  }
  return out;
}

// The search comes first so that a provider installed earlier is kept. Otherwise the root takes
// ownership of the new default, and the reference stays tied to the root's copy.
TotemTips& totemTips() {
  core::Services& root = core::Services::current();
  if (TotemTips* t = root.find<TotemTips>()) return *t;
  return root.install<TotemTips>(std::make_unique<TableTotemTips>());
}

// Follows the same find-then-install order as `totemTips`, but independently, so one port can be
// replaced while the other keeps its table default.
TempleTips& templeTips() {
  core::Services& root = core::Services::current();
  if (TempleTips* t = root.find<TempleTips>()) return *t;
  return root.install<TempleTips>(std::make_unique<TableTempleTips>());
}

}  // namespace manager::ports
