/*
 * Fills the tip windows for plain text, skills, effects, totems, runes, rune sets and glyphs. Each
 * render first checks what kind of value data holds and logs a mismatch; all but the rune set tip
 * then stop without drawing. The texts come mostly from the ports helpers and are added as rich
 * text or coloured rows, while exData supplies extras such as a cue, the player's own record, a
 * glyph list or an armour type. Totem, rune and glyph tips also place a header at fixed
 * coordinates and pass its size to setOtherSize. The register functions tie window classes to tip
 * types.
 */
#include "manager/tips/TipsRenderers.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/LogMgr.h"
#include "display/UIFactory.h"
#include "manager/TipsMgr.h"
#include "manager/ports/SkillTips.h"
#include "manager/ports/TotemTempleTips.h"
#include "manager/tips/CommonRuleUI.h"
#include "ui/ports/ItemData.h"

namespace manager::tips {

namespace {

using ports::fontTag;

constexpr engine::Color3B kYellow{255, 218, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGreen{49, 255, 22};
constexpr engine::Color3B kRuneText{255, 237, 168};
constexpr engine::Color3B kOrange{255, 138, 0};

// The anchor decides what x means: {0, 0} makes it the label's left edge, {1, 0} its right edge.
// The label is returned so that callers can size the header by its height.
std::shared_ptr<engine::ui::Text> headerText(TipsBase& tips, const std::string& text, double x,
                                             double y, int size, engine::Color3B colour,
                                             engine::Vec2 anchor) {
  display::TextOptions opts;
  opts.size = size;
  opts.colour = colour;
  auto label = display::UIFactory::getText(text, nullptr, 0, 0, opts);
  label->setAnchorPoint(anchor);
  tips.addNode(label, x, y);
  return label;
}

void headerIcon(TipsBase& tips, const std::string& file, double x, double y) {
  auto icon = display::UIFactory::getSprite(file);
  // The icon's right edge sits at x, so callers pass the right end of the space it may use.
  icon->setAnchorPoint({1, 0});
  tips.addNode(icon, x, y);
}

// Pieces at a plain delimiter, empty ones kept.
std::vector<std::string> splitKeep(std::string_view text, std::string_view sep) {
  // The text "a[br][br]b" cut at "[br]" gives "a", "" and "b", and an empty text gives one empty
  // piece, so the result is never empty. The separator must not be empty, or the search would not
  // advance.
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string_view::npos;
       from = at + sep.size()) {
    out.emplace_back(text.substr(from, at - from));
  }
  out.emplace_back(text.substr(from));
  return out;
}

// Called after the main text, so the cue comes below it; a cue that is not a string or is empty
// adds nothing.
void addCue(TipsBase& tips) {
  const core::Value& cue = tips.exData.get("cue");
  if (cue.isString() && !cue.asString().empty()) tips.addRich(cue.asString());
}

// Gives null when the value does not hold this pointer type, which lets each render treat wrong
// data and a null row with one check.
template <class Ptr>
Ptr rowOf(const core::Value& v) {
  const Ptr* p = v.opaqueAs<Ptr>();
  return p ? *p : nullptr;
}

// The class has to be created first, since the tips manager is given the resulting pointer for the
// tip type.
template <class T>
ui::WindowClassPtr registerAs(const char* name, int type) {
  ui::WindowClassPtr cls = ui::createUIClassEx<T>(name, ui::kPopSmallToBig);
  tipsMgr().registerTipsRender(type, cls);
  return cls;
}

}  // namespace

std::string runeTypeIcon(int armourType) {
  return "image/ui/TempleUI/glyph_type_" + std::to_string(armourType) + ".png";
}

// --- text, skills, effects ------------------------------------------------------------

void TipsString::render() {
  if (!data.isString()) {
    core::logMgr().error("TipsString: the tip's data is no text");
    return;
  }
  // Empty pieces are passed on as well, so two breaks in a row still produce a piece of their own.
  for (const std::string& piece : splitKeep(data.asString(), "[br]")) {
    addTextBr(piece, kColour, 18);
  }
}

void TipsSkill::render() {
  server::SkillPtr skill = rowOf<server::SkillPtr>(data);
  if (!skill) {
    core::logMgr().error("TipsSkill: the tip's data is no skill row");
    return;
  }
  // Active skills go through getTipsInfoAct and passive effects, in TipsOdd, through
  // getTipsInfoPass; the two take different row types.
  addRich(ports::skillTips().getTipsInfoAct(skill));
  addCue(*this);
}

void TipsOdd::render() {
  server::OddPtr odd = rowOf<server::OddPtr>(data);
  if (!odd) {
    core::logMgr().error("TipsOdd: the tip's data is no effect row");
    return;
  }
  addRich(ports::skillTips().getTipsInfoPass(odd));
  addCue(*this);
}

// --- totems ---------------------------------------------------------------------------

void TipsTotem::render() {
  // Both forms of data end in the same two values, the design row and the star level, and the rest
  // of the method works from those.
  server::TotemPtr row;
  double level = 0;
  const bool isRecord = data.isObject();
  if (isRecord) {
    // The presence of guid tells a player totem from other records, and with it which key names
    // the design row: "id" for the player's, "totem_id" otherwise.
    const bool player = data.has("guid");
    const core::Value& id = data.get(player ? "id" : "totem_id");
    if (!id.isNumber()) {
      core::logMgr().error(std::string("TipsTotem: a totem record without ") +
                           (player ? "id" : "totem_id"));
      return;
    }
    row = server::findTotem(id.asNumber());
    if (!row) {
      core::logMgr().error("TipsTotem: no totem row " + id.toText());
      return;
    }
    level = data.get("level").numberOr(0);
  } else {
    row = rowOf<server::TotemPtr>(data);
    if (!row) {
      core::logMgr().error("TipsTotem: the tip's data is no totem");
      return;
    }
    // A bare design row has no level of its own, so the tip shows the totem at its initial level.
    level = row->init_lv.value_or(0);
  }
  ports::TotemTips& totems = ports::totemTips();
  const double designId = row->id;
  const int type = static_cast<int>(row->type.value_or(0));

  // Header: name in the colour of its star level, type name, stars.
  headerText(*this, row->name.value_or(""), 0, 35, 20, ui::getQualityColor(static_cast<int>(level)),
             {0, 0});
  // Right-aligned at 320, the same width that is given to setOtherSize below.
  headerText(*this, totems.getTypeName(type), 320, 36, 18, totems.getTypeColor(type), {1, 0});
  // Negative levels give no stars and fractions are cut, so 3.7 shows three. The cap limits only
  // the stars drawn: level itself stays as it was for the skill lookup below.
  int stars = static_cast<int>(std::max(0.0, level));
  if (stars > kMaxStars) {
    core::logMgr().error("TipsTotem: totem " + core::numberText(designId) + " at level " +
                         core::numberText(level));
    stars = kMaxStars;
  }
  for (int n = 1; n <= stars; ++n) {
    auto star = display::UIFactory::getSpriteFrame(kStarFrame);
    star->setScale(0.5);
    // Stars are 30 apart starting at 15, so the fifth and last sits at x 135.
    addNode(star, 15 + 30 * (n - 1), 20);
  }
  setOtherSize(320, 60);

  // A blessing level of the record, or the design row's initial attribute level.
  auto attrAt = [&](std::string_view key) {
    const core::Value& v = data.get(key);
    const double lv = isRecord && v.isNumber() ? v.asNumber() : row->init_attr_lv.value_or(0);
    return server::findTotemAttr(designId, lv);
  };
  auto ability = [&](const char* label, const std::string& text) {
    addText(label, kYellow, 20);
    addTextBr(text, kWhite, 18);
  };
  // The active skill follows the star level, whereas speed, formation and wake each follow a level
  // of their own through attrAt.
  server::TotemAttrPtr starRow = server::findTotemAttr(designId, level);
  // Each lookup passes null on when the attribute row or its reference is missing, so the line
  // still appears with whatever text the helper gives for null.
  server::SkillPtr skill = starRow && starRow->skill
                               ? server::findSkill(starRow->skill->first, starRow->skill->second)
                               : nullptr;
  ability("{主动技能：}", totems.getSkillDesc(skill));
  server::TotemAttrPtr speedRow = attrAt("speed_lv");
  server::OddPtr speed = speedRow && speedRow->speed
                             ? server::findOdd(speedRow->speed->first, speedRow->speed->second)
                             : nullptr;
  ability("{速度加成：}", totems.getSpeedDesc(speed));
  server::TotemAttrPtr formRow = attrAt("formation_add_lv");
  server::OddPtr form =
      formRow && formRow->formation_add_attr
          ? server::findOdd(formRow->formation_add_attr->first, formRow->formation_add_attr->second)
          : nullptr;
  ability("{阵法加成：}", totems.getFormationDesc(form));
  std::string wake = totems.getWakeDesc(type, attrAt("wake_lv"), totems.isWakeDouble());
  // Unlike the three lines above, this one is left out entirely when its text is empty.
  if (!wake.empty()) ability("{觉醒几率：}", wake);

  // Glyphs set into this totem. Only a player totem has a guid to match: loose glyphs
  // (totem_guid 0) must not show under a record that has none.
  const core::Value& guid = data.get("guid");
  if (!isRecord || !guid.isNumber() || !exData.isArray()) return;
  for (const core::Value& glyph : exData.asArray()) {
    const core::Value& holder = glyph.get("totem_guid");
    // exData lists the player's glyphs for all totems, so only those whose totem_guid equals this
    // totem's guid are shown.
    if (!holder.isNumber() || holder.asNumber() != guid.asNumber()) continue;
    server::TempleGlyphPtr glyphRow = server::findTempleGlyph(glyph.get("id").numberOr(0));
    addText(totems.getGlyphName(glyph, glyphRow) + "：", kYellow, 18);
    std::vector<std::string> descs = totems.getGlyphBaseDescList(glyph, {});
    // The base list is moved into this call and replaced by its result, so the base descriptions
    // have to be fetched first.
    descs = totems.getGlyphHidenDescList(glyph, std::move(descs));
    std::string joined;
    // The separator goes before every piece but the first: "a" and "b" become "a;b".
    for (std::size_t i = 0; i < descs.size(); ++i) joined += (i ? ";" : "") + descs[i];
    addTextBr(joined, kGreen, 18);
  }
}

// --- runes ----------------------------------------------------------------------------

void TipsRune::render() {
  server::TempleGlyphPtr row = rowOf<server::TempleGlyphPtr>(data);
  if (!row) {
    core::logMgr().error("TipsRune: the tip's data is no rune row");
    return;
  }
  ports::TempleTips& temple = ports::templeTips();
  // An object in exData means a rune the player owns; its own level and experience then replace
  // the figures of the design row.
  const bool owned = exData.isObject();
  const int type = static_cast<int>(row->type.value_or(0));

  addRich(owned ? temple.getJGlyphArr(exData) : temple.getJGlyphArrByJGlyph(row));
  // Type 0 marks a material, which gets its own description and no armour type icon in the header.
  addRich("[br]" + fontTag("GLYPH_ATTR_DESC") + (type != 0 ? kRuneDesc : kMaterialDesc));
  // For an owned rune the experience already stored in it counts too: 100 from getJGlyphExp plus
  // an exp of 20 shows 120. Otherwise the design row's figure is used.
  const double devour =
      owned ? temple.getJGlyphExp(exData) + exData.get("exp").numberOr(0) : row->exp.value_or(0);
  addRich("[br]" + fontTag("GLYPH_ATTR_E_20") + "吞噬可增加" + fontTag("GLYPH_ATTR_EXP") +
          core::numberText(devour) + fontTag("GLYPH_ATTR_E_20") + "神符经验");

  if (owned) {
    headerText(*this, core::numberText(exData.get("level").numberOr(0)) + "级", 0, 10, 25,
               kRuneText, {0, 0});
  }
  // The name moves from 0 to 52 for an owned rune to make room for the level label at the left.
  auto name = headerText(*this, row->name.value_or(""), owned ? 52 : 0, 10, 23, kRuneText, {0, 0});
  setOtherSize(width, name->getContentSize().height + 10);
  if (type != 0) headerIcon(*this, runeTypeIcon(type), width - 50, 10);
}

void TipsRuneTotalAttr::render() {
  std::optional<server::PairList> attrs = ports::pairListOf(data);
  // Nil data is accepted as a set without attributes and is not logged. Other data that is no list
  // is logged, but the tip is still built, with a null list.
  if (!attrs && !data.isNil()) {
    core::logMgr().error("TipsRuneTotalAttr: the tip's data is no attribute list");
  }
  const int type = static_cast<int>(exData.intOr(0));
  ports::TempleTips& temple = ports::templeTips();

  addRich(temple.totalGlyphArrForList(attrs ? &*attrs : nullptr, "属性"));
  addRich("[br][br]" + fontTag("TIP_Y") + kRuneDesc);

  auto name = headerText(*this, temple.getRuneTypeName(type), 0, 10, 25, kOrange, {0, 0});
  setOtherSize(width, name->getContentSize().height + 10);
  headerIcon(*this, runeTypeIcon(type), width - 50, 10);
}

// --- glyphs (not loaded) --------------------------------------------------------------

void TipsGlyph::render() {
  server::TotemGlyphPtr row = rowOf<server::TotemGlyphPtr>(data);
  if (!row) {
    core::logMgr().error("TipsGlyph: the tip's data is no glyph row");
    return;
  }
  ports::TotemTips& totems = ports::totemTips();
  const int type = static_cast<int>(row->type.value_or(0));
  std::string name = row->name.value_or("");
  if (exData.isObject()) {
    addRich(totems.getSGlyphArr(exData, static_cast<int>(row->quality.value_or(0))));
    // The name built from the player's glyph replaces the design name only if it is not empty, so
    // the header keeps the design name otherwise.
    if (std::string merged = totems.getGlyphName(exData, nullptr); !merged.empty()) {
      name = merged;
    }
  } else {
    addRich(totems.getJGlyphArr(row) + "[br][br]" + fontTag("TIP_Y") + kDesc);
  }
  auto label = headerText(*this, name, 0, 10, 20, kOrange, {0, 0});
  // The right edge is kept 50 short of the width, as with the rune icons.
  headerText(*this, totems.getTypeName(type), width - 50, 10, 18, totems.getTypeColor(type),
             {1, 0});
  setOtherSize(width, label->getContentSize().height + 10);
}

// --- registration ---------------------------------------------------------------------

ui::WindowClassPtr registerTipsString() {
  return registerAs<TipsString>("TipsString", TipsMgr::TYPE_STRING);
}
ui::WindowClassPtr registerTipsSkill() {
  return registerAs<TipsSkill>("TipsSkill", TipsMgr::TYPE_SKILL);
}
ui::WindowClassPtr registerTipsOdd() {
  return registerAs<TipsOdd>("TipsOdd", TipsMgr::TYPE_ODD);
}
ui::WindowClassPtr registerTipsTotem() {
  return registerAs<TipsTotem>("TipsTotem", TipsMgr::TYPE_TOTEM);
}
ui::WindowClassPtr registerTipsRune() {
  return registerAs<TipsRune>("TipsRune", TipsMgr::TYPE_RUNE);
}
ui::WindowClassPtr registerTipsRuneTotalAttr() {
  return registerAs<TipsRuneTotalAttr>("TipsRuneTotalAttr", TipsMgr::TYPE_RUNE_TOTAL_ATTR);
}

// A new renderer in this group has to be added here as well, or its tip type stays without a
// class. Item tips have a register function of their own, registerTipsItem.
void registerTipWindows() {
  registerTipsString();
  registerTipsSkill();
  registerTipsOdd();
  registerTipsTotem();
  registerTipsRune();
  registerTipsRuneTotalAttr();
  registerCommonRuleUI();
}

}  // namespace manager::tips
