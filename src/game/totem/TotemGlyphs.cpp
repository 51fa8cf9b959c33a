// The glyph half of TotemData: glyph records and slot indices, merge and slot checks,
// the glyph node, and the glyph and totem skill texts. The texts share their markup
// rules with the tips' table defaults (manager/ports/TotemTempleTips), so a tip reads the
// same before and after this feature is loaded.
#include <algorithm>

#include "core/Command.h"
#include "core/Value.h"
#include "game/player/AccountTips.h"
#include "game/player/OpenFuncData.h"
#include "game/totem/TotemData.h"
#include "manager/ports/TotemTempleTips.h"
#include "platform/engine/Sprite.h"
#include "server/tables/BattleTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

// The shared tip rules work on pairs of doubles, and a double holds every 32-bit value exactly, so
// nothing is rounded here.
server::PairList pairsOf(const std::vector<trans::S2UInt32>& list) {
  server::PairList out;
  out.reserve(list.size());
  for (const auto& p : list) out.push_back({static_cast<double>(p.first), static_cast<double>(p.second)});
  return out;
}

// 0 stands both for an id without a table row and for a row without a type; a caller that must
// tell them apart has to look the row up itself.
int staticType(std::uint32_t glyphId) {
  auto row = server::findTempleGlyph(glyphId);
  return row ? static_cast<int>(row->type.value_or(0)) : 0;
}

// Runs of consecutive equal ids, summed.
std::vector<trans::S2UInt32> runs(const std::vector<trans::S2UInt32>& list) {
  std::vector<trans::S2UInt32> out;
  for (const auto& p : list) {
    // Only neighbours are joined, so the order of the list matters: (5,10), (5,20), (7,1), (5,3)
    // becomes (5,30), (7,1), (5,3), with the last 5 kept apart.
    if (!out.empty() && out.back().first == p.first) {
      out.back().second += p.second;
    } else {
      out.push_back(p);
    }
  }
  return out;
}

// The tips' table rules; the object holds only the wake flag, which stays off here.
manager::ports::TableTotemTips tableTexts() { return {}; }

}  // namespace

const std::array<const char*, 5> TotemData::QUALITY_DATA{"粗糙", "普通", "精良", "史诗", "传说"};
// The limit of 4 in the second rule is also the slot range 1 to 4 in getTotemGlyphList; the text
// and that loop have to change together.
const std::array<const char*, 3> TotemData::RULE_SLOT{
    "[font=JJ_1]1、雕文只能镶嵌在同系别的图腾上",
    "[font=JJ_1]2、每个图腾最多镶嵌4个雕文，每次镶嵌都有可能成功镶嵌或者随机替换一个已有雕文",
    "[font=JJ_1]3、同一个图腾上如果镶嵌有相同属性雕文，只计算效果最大的一个"};
// getMayGlyphList builds its previews on rules 2 and 3: on success the attributes add up under
// either glyph's type, on failure one of the two glyphs remains.
const std::array<const char*, 4> TotemData::RULE_MERGE{
    "[font=JJ_1]1、只有同品质的雕文可以合成", "[font=JJ_1]2、合成成功则两个雕文属性叠加，系别在两个参与合成的雕文系别中随机",
    "[font=JJ_1]3、合成失败则参与合成的雕文随机失去一个", "[font=JJ_1]4、合成成功有一定几率激活雕文隐藏属性"};

// --- records ---------------------------------------------------------------------------

std::vector<trans::STotemGlyph>& TotemData::getGlyphList() { return getMap(0).glyph_list; }

// The pointer leads into the stored list itself, so writes through it change the model, and adding
// or erasing glyphs can invalidate it. An unknown guid gives null.
trans::STotemGlyph* TotemData::getGlyph(std::uint32_t guid) {
  for (auto& g : getGlyphList())
    if (g.guid == guid) return &g;
  return nullptr;
}

// Having more than one base attribute is what marks a glyph as merged; hidden attributes do not
// count, and null is not merged.
bool TotemData::isMergedGlyph(const trans::STotemGlyph* g) { return g && g->attr_list.size() > 1; }

// A merged glyph takes the common merged name even when the caller passes a row. Otherwise a given
// row wins over the lookup by id, and without a glyph the row alone supplies the name. With
// neither, the name is empty.
std::string TotemData::getGlyphName(const trans::STotemGlyph* g, server::TempleGlyphPtr row) {
  if (g) {
    if (isMergedGlyph(g)) return kMergedName;
    if (!row) row = server::findTempleGlyph(g->id);
  }
  return row ? row->name.value_or("") : std::string();
}

// 0 means that no index has been given yet; getTotemGlyphList hands out 1 to 4.
std::uint32_t TotemData::glyphIndex(std::uint32_t guid) const {
  auto it = glyphIndex_.find(guid);
  return it == glyphIndex_.end() ? 0 : it->second;
}

// Returns copies, ordered by slot index, of the glyphs whose totem_guid matches; 0 selects those
// not embedded in a totem. The call also writes to the model, because glyphs still without an
// index get one here, and they keep it on later calls until forgetGlyphIndex drops it.
std::vector<trans::STotemGlyph> TotemData::getTotemGlyphList(std::uint32_t totemGuid, std::optional<int> type) {
  std::vector<trans::STotemGlyph> picked;
  for (const auto& g : getGlyphList()) {
    if (g.totem_guid != totemGuid) continue;
    // The type filter counts only for loose glyphs; for a real totem the argument is ignored.
    if (totemGuid == 0 && type && staticType(g.id) != *type) continue;
    picked.push_back(g);
  }
  // Each newcomer takes the lowest index that no picked glyph holds, and indices already given
  // stay put. With glyphs 11 (index 2), 12 and 13 (none), 12 gets 1 and 13 gets 3, so the result
  // is 12, 11, 13. If 1 to 4 are all held, free keeps its starting value 1.
  for (const auto& g : picked) {
    if (glyphIndex(g.guid) != 0) continue;
    std::uint32_t free = 1;
    for (std::uint32_t k = 1; k <= 4; ++k) {
      const bool held = std::any_of(picked.begin(), picked.end(),
                                    [&](const trans::STotemGlyph& o) { return glyphIndex(o.guid) == k; });
      if (!held) {
        free = k;
        break;
      }
    }
    glyphIndex_[g.guid] = free;
  }
  // The sort is stable, so glyphs sharing an index stay in the order of the stored list.
  std::stable_sort(picked.begin(), picked.end(), [this](const trans::STotemGlyph& a, const trans::STotemGlyph& b) {
    return glyphIndex(a.guid) < glyphIndex(b.guid);
  });
  return picked;
}

// Puts the wanted type first, then the others by rising type, with guid as the order inside a
// type. For type 3, glyphs of types 2, 3, 1 come out as 3, 1, 2.
void TotemData::sortGlyphByType(std::vector<trans::STotemGlyph>& list, int type) {
  std::stable_sort(list.begin(), list.end(), [type](const trans::STotemGlyph& a, const trans::STotemGlyph& b) {
    const int ta = staticType(a.id), tb = staticType(b.id);
    if (ta == tb) return a.guid < b.guid;
    // The types differ at this point, so at most one of them is the wanted one, and the comparison
    // stays consistent in both directions, as the sort requires.
    if (ta == type || tb == type) return ta == type;
    return ta < tb;
  });
}

// Both ids need a table row, and a missing quality counts as 0. An unknown id is refused with the
// same tip as unequal qualities.
bool TotemData::getCanMerge(std::uint32_t idA, std::uint32_t idB, bool silent) {
  auto a = server::findTempleGlyph(idA), b = server::findTempleGlyph(idB);
  if (a && b && a->quality.value_or(0) == b->quality.value_or(0)) return true;
  if (!silent) showErrorTip(kMergeQuality);
  return false;
}

bool TotemData::getCanSlot(const trans::STotem* t, const trans::STotemGlyph* g, bool silent) {
  // A missing or already embedded glyph is refused without a tip, even when silent is false; only
  // the type check below tells the player why.
  if (!g || g->totem_guid != 0) return false;
  auto totem = t ? server::findTotem(t->id) : nullptr;
  const int totemType = totem ? static_cast<int>(totem->type.value_or(0)) : 0;
  if (!t || totemType != staticType(g->id)) {
    if (!silent) showErrorTip(kSlotType);
    return false;
  }
  return true;
}

// Lists the possible outcomes in the order a, a with b, b, b with a. Each combined form is a copy
// of its first glyph, so it keeps that glyph's id and therefore its type, and it carries the
// attributes of both with no hidden ones. With a holding (1,5) and b holding (2,7), ab holds
// (1,5), (2,7) and ba the reverse.
std::vector<trans::STotemGlyph> TotemData::getMayGlyphList(const trans::STotemGlyph& a, const trans::STotemGlyph& b) {
  trans::STotemGlyph ab = a;
  ab.attr_list.insert(ab.attr_list.end(), b.attr_list.begin(), b.attr_list.end());
  ab.hide_attr_list.clear();
  trans::STotemGlyph ba = b;
  ba.attr_list.insert(ba.attr_list.end(), a.attr_list.begin(), a.attr_list.end());
  ba.hide_attr_list.clear();
  return {a, ab, b, ba};
}

// The count of glyphs already slotted is the index into the rates; a count past the table's end
// gives 0 instead of reading beyond it.
int TotemData::getSlotRate(std::size_t slotted) {
  return slotted < SLOT_RATE.size() ? SLOT_RATE[slotted] : 0;
}

// --- node ------------------------------------------------------------------------------

std::shared_ptr<TotemGlyphNode> TotemData::getGlyphObject(std::uint32_t id, const std::string& owner,
                                                          const engine::NodePtr& parent, double x, double y,
                                                          std::optional<trans::STotemGlyph> glyph) {
  auto row = server::findTempleGlyph(id);
  if (!row) return nullptr;
  auto node = engine::makeNode<TotemGlyphNode>();
  node->setName("GlyphNode");
  const std::string icon = row->icon.value_or("");
  // Icon names come from the table: a name that would leave its folder draws nothing.
  if (!icon.empty() && icon.find('/') == std::string::npos && icon.find('\\') == std::string::npos &&
      icon.find("..") == std::string::npos) {
    // An icon named "fire" loads image/armature/glyph/fire/fire.ExportJson, placed at the centre
    // of the 60 by 60 node.
    node->icon = display::ArmatureSprite::addArmature("image/armature/glyph/" + icon + "/" + icon + ".ExportJson",
                                                      icon, owner, node, 30, 30);
  }
  const int type = static_cast<int>(row->type.value_or(0));
  // Type 0 means the row has no type, so no badge picture is asked for.
  if (type != 0) {
    auto badge = engine::Sprite::create("image/ui/TempleUI/type_" + std::to_string(type) + ".png");
    badge->setPosition(30, 8);
    badge->setScale(0.8);
    node->addChild(badge, 4);
    node->t_icon = badge;
  }
  node->setContentSize({60, 60});
  // With the anchor in the middle, x and y give the node's centre, not its corner.
  node->setAnchorPoint({0.5, 0.5});
  node->setPosition(x, y);
  node->_dwname = icon;
  node->jGlyph = row;
  node->sGlyph = std::move(glyph);
  // The parent is optional; without one the returned pointer is what keeps the node, and the
  // caller has to attach it.
  if (parent) parent->addChild(node);
  return node;
}

// --- glyph texts -----------------------------------------------------------------------

std::string TotemData::getGlyphAttrDesc(const trans::S2UInt32& pair, bool hidden) {
  return manager::ports::TableTotemTips::getGlyphAttrDesc(
      {static_cast<double>(pair.first), static_cast<double>(pair.second)}, hidden);
}

// The list comes in by value and is extended, so a caller can pass lines that should stand before
// the attributes. Neighbouring pairs of the same id are summed into one line first.
std::vector<std::string> TotemData::getGlyphBaseDescList(const trans::STotemGlyph& g, std::vector<std::string> list) {
  for (const auto& p : runs(g.attr_list)) list.push_back(getGlyphAttrDesc(p, false));
  return list;
}

std::vector<std::string> TotemData::getGlyphHidenDescList(const trans::STotemGlyph& g,
                                                          std::vector<std::string> list) {
  for (const auto& p : runs(g.hide_attr_list)) list.push_back(getGlyphAttrDesc(p, true));
  return list;
}

std::string TotemData::glyphArrForList(const std::vector<trans::S2UInt32>* list, const std::string& label,
                                       std::optional<int> quality) {
  // No list at all gives an empty text here, while an existing but empty list still goes through
  // the shared rules.
  if (!list) return {};
  return manager::ports::TableTotemTips::glyphArrForList(pairsOf(*list), label, quality);
}

std::string TotemData::getJGlyphArr(const server::TotemGlyphPtr& row) {
  return row ? manager::ports::TableTotemTips::glyphArrForList(row->attrs, "属性") : std::string();
}

std::string TotemData::getSGlyphArr(const trans::STotemGlyph* g, int quality) {
  if (!g) return {};
  // The shared rules read the value form of a glyph, so the record is converted back before the
  // call.
  return tableTexts().getSGlyphArr(trans::toValue(*g), quality);
}

// --- skill texts -----------------------------------------------------------------------

namespace {

// The row names its skill by a pair, and both parts are needed for the lookup. A missing row or an
// empty cell gives null, so the callers can pass their lookups straight in.
server::SkillPtr skillOf(const server::TotemAttrPtr& row) {
  if (!row || !row->skill) return nullptr;
  return server::findSkill(row->skill->first, row->skill->second);
}
server::OddPtr oddOf(const server::PairCell& cell) {
  if (!cell) return nullptr;
  return server::findOdd(cell->first, cell->second);
}

}  // namespace

server::SkillPtr TotemData::getTotemSkill(const trans::STotem& t) { return skillOf(server::findTotemAttr(t.id, t.level)); }

// For a totem known only by its table row: the starting level from init_lv replaces the owned
// totem's level, with 0 when the row has none.
server::SkillPtr TotemData::getTotemInitSkill(const server::TotemPtr& row) {
  return row ? skillOf(server::findTotemAttr(row->id, row->init_lv.value_or(0))) : nullptr;
}

// The formation bonus follows its own level, formation_add_lv, not the level that picks the skill
// in getTotemSkill; getTotemInitOdd likewise reads init_attr_lv.
server::OddPtr TotemData::getTotemOdd(const trans::STotem& t) {
  auto row = server::findTotemAttr(t.id, t.formation_add_lv);
  return row ? oddOf(row->formation_add_attr) : nullptr;
}

server::OddPtr TotemData::getTotemInitOdd(const server::TotemPtr& row) {
  if (!row) return nullptr;
  auto attr = server::findTotemAttr(row->id, row->init_attr_lv.value_or(0));
  return attr ? oddOf(attr->formation_add_attr) : nullptr;
}

std::string TotemData::getSkillDesc(const server::SkillPtr& skill) { return tableTexts().getSkillDesc(skill); }
std::string TotemData::getSpeedDesc(const server::OddPtr& odd) { return tableTexts().getSpeedDesc(odd); }
std::string TotemData::getFormationDesc(const server::OddPtr& odd) { return tableTexts().getFormationDesc(odd); }
std::string TotemData::getWakeDesc(int type, const server::TotemAttrPtr& row, bool isDouble) {
  return tableTexts().getWakeDesc(type, row, isDouble);
}

std::string TotemData::getTypeDesc(int type, const server::TotemAttrPtr& row) {
  std::string wake = getWakeDesc(type, row, false);
  std::string out = getTypeName(type);
  // The dash is added only with a wake text behind it, so a type without one shows its bare name.
  if (!wake.empty()) out += "——" + wake;
  return out;
}

std::string TotemData::getTargetRangeName(const server::OddPtr& odd) {
  static constexpr std::array<const char*, 4> kNames{"布甲", "皮甲", "锁甲", "板甲"};
  const double n = odd ? odd->target_range_count.value_or(0) : 0;
  // Counts 1 to 4 map to entries 0 to 3, so 3 gives "锁甲". The range is checked before the index is
  // formed, and a null row counts as 0 and gives an empty text.
  return n >= 1 && n <= 4 ? kNames[static_cast<std::size_t>(n) - 1] : "";
}

// Tells what the given level adds over the one before it. Speed and wake return two texts, the
// full line and the bare amount, while the formation bonus returns only its described text; a
// caller must check the size. A missing row or another skill type gives an empty list.
std::vector<std::string> TotemData::getBlessAdd(std::uint32_t id, std::uint32_t level, int skill) {
  auto cur = server::findTotemAttr(id, level);
  if (!cur) return {};
  // Level 0 has no level before it. With no previous row the base below is 0, so the whole value
  // counts as gain.
  server::TotemAttrPtr prev = level > 0 ? server::findTotemAttr(id, static_cast<double>(level) - 1) : nullptr;
  switch (skill) {
    case trans::consts::kTotemSkillTypeFormationAdd:
      return {cur->formation_attr_up_desc.value_or("")};
    case trans::consts::kTotemSkillTypeSpeed: {
      server::OddPtr before = prev ? oddOf(prev->speed) : nullptr;
      server::OddPtr now = oddOf(cur->speed);
      if (!now) return {};
      const double base = before && before->effect ? before->effect->objid : 0;
      // An effect of 30 at the previous level and 45 now gives a gain of 15, shown as "英雄速度+15".
      const double gain = (now->effect ? now->effect->objid : 0) - base;
      return {"英雄速度+" + core::numberText(gain), core::numberText(gain)};
    }
    case trans::consts::kTotemSkillTypeWake: {
      server::OddPtr before = prev ? oddOf(prev->wake) : nullptr;
      server::OddPtr now = oddOf(cur->wake);
      if (!now) return {};
      const double base = before && before->status ? before->status->objid : 0;
      const double gain = (now->status ? now->status->objid : 0) - base;
      // The table value is in hundredths of a percent: going from 500 to 800 is a gain of 300,
      // shown as 3%.
      const std::string percent = core::numberText(gain / 100) + "%";
      return {getTargetRangeName(now) + "觉醒率+" + percent + " ", percent};
    }
    default:
      return {};
  }
}

}  // namespace game
