#pragma once
// TotemTips and TempleTips (ports): the texts and markup that the totem, rune and glyph
// tips take from the totem and temple subsystem (`TotemData.*`, `TempleData.*`). The
// defaults build them from the design tables; the totem and temple models replace them
// when they are built.
//
// Player records come in their catalogue value form (STotemGlyph, STempleGlyph); a
// missing or wrongly typed field counts as absent (0, empty list).
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "server/tables/BattleTables.h"
#include "server/tables/TotemTables.h"

namespace manager::ports {

class TotemTips {
 public:
  virtual ~TotemTips() = default;
  virtual std::string getTypeName(int totemType) = 0;
  virtual engine::Color3B getTypeColor(int totemType) = 0;
  // The armour kind whose heroes the totem type awakens.
  virtual std::string getWakeName(int totemType) = 0;
  virtual std::string getSkillDesc(const server::SkillPtr& skill) = 0;
  virtual std::string getSpeedDesc(const server::OddPtr& odd) = 0;
  virtual std::string getFormationDesc(const server::OddPtr& odd) = 0;
  virtual std::string getWakeDesc(int totemType, const server::TotemAttrPtr& attr,
                                  bool isDouble) = 0;
  virtual bool isWakeDouble() = 0;
  // With a null row the row is `findTempleGlyph` of the glyph's `id`.
  virtual std::string getGlyphName(const core::Value& glyph, server::TempleGlyphPtr row) = 0;
  virtual std::vector<std::string> getGlyphBaseDescList(const core::Value& glyph,
                                                        std::vector<std::string> list) = 0;
  virtual std::vector<std::string> getGlyphHidenDescList(const core::Value& glyph,
                                                         std::vector<std::string> list) = 0;
  // The attribute lines of a glyph design row (label "属性").
  virtual std::string getJGlyphArr(const server::TotemGlyphPtr& row) = 0;
  // The tip text of a player glyph at a quality.
  virtual std::string getSGlyphArr(const core::Value& glyph, int quality) = 0;
};

class TempleTips {
 public:
  virtual ~TempleTips() = default;
  // A player rune's attribute lines at its level, with the next level's values.
  virtual std::string getJGlyphArr(const core::Value& rune) = 0;
  // A rune design row's attribute lines at its `init_lv`, followed by "[br]".
  virtual std::string getJGlyphArrByJGlyph(const server::TempleGlyphPtr& row) = 0;
  virtual double getJGlyphExp(const core::Value& rune) = 0;
  virtual std::string getRuneTypeName(int armourType) = 0;
  // Summed attribute lines; `word` is not shown. Null gives an empty text.
  virtual std::string totalGlyphArrForList(const server::PairList* attrs,
                                           const std::string& word) = 0;
};

// The element table of the totem types 1 to 4: name, awakened armour kind, colour.
// Other types give an empty name and white.
class TableTotemTips : public TotemTips {
 public:
  std::string getTypeName(int totemType) override;
  engine::Color3B getTypeColor(int totemType) override;
  std::string getWakeName(int totemType) override;
  std::string getSkillDesc(const server::SkillPtr& skill) override;
  std::string getSpeedDesc(const server::OddPtr& odd) override;
  std::string getFormationDesc(const server::OddPtr& odd) override;
  std::string getWakeDesc(int totemType, const server::TotemAttrPtr& attr, bool isDouble) override;
  bool isWakeDouble() override { return wakeDouble; }
  std::string getGlyphName(const core::Value& glyph, server::TempleGlyphPtr row) override;
  std::vector<std::string> getGlyphBaseDescList(const core::Value& glyph,
                                                std::vector<std::string> list) override;
  std::vector<std::string> getGlyphHidenDescList(const core::Value& glyph,
                                                 std::vector<std::string> list) override;
  std::string getJGlyphArr(const server::TotemGlyphPtr& row) override;
  std::string getSGlyphArr(const core::Value& glyph, int quality) override;

  // Attribute lines of a glyph tip: label + position per line, and with a quality the
  // free places a merge can still fill.
  static std::string glyphArrForList(const server::PairList& attrs, const std::string& label,
                                     std::optional<int> quality = std::nullopt);
  // One attribute's text: hidden, the status effect's description (or a placeholder);
  // else the attribute's name, "+" and the value.
  static std::string getGlyphAttrDesc(const server::Pair& pair, bool hidden);
  // `QualityData.getMaxArr`: attribute places of a quality (white 0 .. orange 4).
  static int maxAttrCount(int quality);

  bool wakeDouble = false;  // nothing sets it
};

class TableTempleTips : public TempleTips {
 public:
  std::string getJGlyphArr(const core::Value& rune) override;
  std::string getJGlyphArrByJGlyph(const server::TempleGlyphPtr& row) override;
  double getJGlyphExp(const core::Value& rune) override;
  std::string getRuneTypeName(int armourType) override;
  std::string totalGlyphArrForList(const server::PairList* attrs, const std::string& word) override;

  // Lines of (attrs) with the next level's values in parentheses where `next` has a pair
  // at the same position.
  static std::string glyphArrForList(const server::PairList& attrs, const server::PairList* next);
};

// A pair list from its value form: an array of {first, second} objects or of two-number
// arrays. Null when the value is no array or an entry is malformed.
std::optional<server::PairList> pairListOf(const core::Value& v);

// The root's ports; the table defaults are installed on first use when none is.
TotemTips& totemTips();
TempleTips& templeTips();

}  // namespace manager::ports
