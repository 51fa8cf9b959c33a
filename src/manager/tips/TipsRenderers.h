#pragma once
// The tip windows of skills, effects, totems, runes, rune sets and text hints: each a
// TipsBase with its own render step, a window class of its own name opened small-to-big,
// registered with TipsMgr for its tip type by its register function (the start-up calls
// registerTipWindows). TipsGlyph exists but is never registered: glyph tips open nothing.
#include <string>

#include "manager/tips/TipsBase.h"
#include "ui/UIClass.h"

namespace manager::tips {

// Rows of plain text: the data cut at every "[br]", each piece yellow, size 18.
class TipsString : public TipsBase {
 public:
  static constexpr engine::Color3B kColour{255, 218, 0};
  const char* typeName() const override { return "TipsString"; }
  void render() override;
};

// An active skill (data: the skill row), then the extra data's `cue` when there is one.
class TipsSkill : public TipsBase {
 public:
  const char* typeName() const override { return "TipsSkill"; }
  void render() override;
};

// A passive skill (data: its effect row), then `cue` likewise.
class TipsOdd : public TipsBase {
 public:
  const char* typeName() const override { return "TipsOdd"; }
  void render() override;
};

// A totem: name, type and stars above its abilities and inlaid glyphs. Data: a player
// totem (with `guid`), a record with `totem_id` and `level`, or the totem design row;
// extra data: the player's glyph list.
class TipsTotem : public TipsBase {
 public:
  static constexpr int kMaxStars = 5;  // a totem has at most five stars
  static inline const std::string kStarFrame = "start_bright.png";
  const char* typeName() const override { return "TipsTotem"; }
  void render() override;
};

// A rune: data its design row, extra data (optional) the player's rune.
class TipsRune : public TipsBase {
 public:
  static inline const std::string kMaterialDesc = "用于神符升级的特殊道具，被吞噬后可提供神符经验";
  const char* typeName() const override { return "TipsRune"; }
  void render() override;
};

// A rune set: data a list of attribute pairs, extra data the armour type.
class TipsRuneTotalAttr : public TipsBase {
 public:
  const char* typeName() const override { return "TipsRuneTotalAttr"; }
  void render() override;
};

// A glyph: data its design row (TotemGlyph), extra data (optional) the player's glyph.
class TipsGlyph : public TipsBase {
 public:
  static inline const std::string kDesc =
      "雕文可以镶嵌在同系别的图腾上或者合成新雕文；雕文被镶嵌后，站在图腾后面的英雄将会获得对应属性"
      "加成。";
  const char* typeName() const override { return "TipsGlyph"; }
  void render() override;
};

// The text both rune tips end with for a rune of an armour type.
inline const std::string kRuneDesc =
    "神符可以在神殿中镶嵌给对应系别的英雄，对该系别的所有英雄生效。神符可以进行升级，或者作为本系别"
    "神符的升级材料。";
// "image/ui/TempleUI/glyph_type_<type>.png"
std::string runeTypeIcon(int armourType);

// Each makes the window class (named after the class) and registers it for its type.
ui::WindowClassPtr registerTipsString();
ui::WindowClassPtr registerTipsSkill();
ui::WindowClassPtr registerTipsOdd();
ui::WindowClassPtr registerTipsTotem();
ui::WindowClassPtr registerTipsRune();
ui::WindowClassPtr registerTipsRuneTotalAttr();
// The six renderers and the rules popup.
void registerTipWindows();

}  // namespace manager::tips
