#pragma once
// CoinData (port): what the UI toolkit needs of the player-state currency table: the
// display name and icon file of a reward of a category and object, and the two cell
// decorations of reward lists for runes and heroes. The player-state model installs its
// own; until it does, DefaultCoinData answers from the fixed currency names, the design
// lookups (DesignLookup) and the design-table store. The icon and the two decorations
// keep their default rules in the base, so a table that only names coins (a test
// stand-in) still draws reward cells.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace ui {

// What the rune decoration puts in a frame child: a node naming the rune's armature file,
// holding that armature (still unless animated) where the root has armatures. A later
// call replaces it.
class GlyphFigure : public engine::Node {
 public:
  static constexpr const char* kName = "glyphFigure";
  const char* typeName() const override { return "GlyphFigure"; }
  std::string armatureFile;  // "image/armature/glyph/<icon>/<icon>.ExportJson"
  std::string owner;
  bool animate = false;
};

class CoinData {
 public:
  virtual ~CoinData() = default;
  // The object's name for items, equipment colours, runes, heroes and totems (none when
  // its design row is missing); the fixed name of a currency; else "货币-" and the
  // category number.
  virtual std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const = 0;
  // The icon file of a reward: the item's icon for items and equipment colours (none when
  // the item has no row), else "image/icon/coin/<cate>.png".
  virtual std::optional<std::string> getCoinUrl(std::uint32_t cate, std::uint32_t objid) const;
  // A rune reward ({cate, objid, val}): hides the cell's icon child and puts the rune's
  // figure, scaled 1.5, at the position in the cell's frame child. Nothing when the rune
  // row is missing. `owner` is the window whose pool the figure's files belong to.
  virtual void setGlyphItem(const core::Value& reward, const std::string& owner,
                            const engine::NodePtr& cell, const std::string& iconField,
                            const std::string& frameField, engine::Vec2 position,
                            bool animate) const;
  // A hero reward: the first hero quality frame into the frame child and the hero's
  // avatar into the icon child, at the position raised by the avatar offset. Nothing when
  // the hero row is missing.
  virtual void setSoldierItem(const core::Value& reward, const engine::NodePtr& cell,
                              const std::string& iconField, const std::string& frameField,
                              engine::Vec2 position) const;

  static constexpr double kGlyphScale = 1.5;
  // The hero cell: the quality frame of the first colour grade (a sprite frame) and the
  // avatar file by the hero row's `avatar` number, raised by kAvatarOffset.
  static constexpr const char* kSoldierFrame = "soldier_quality_1.png";
  static constexpr engine::Vec2 kAvatarOffset{0, 5};
  static std::string soldierAvatarUrl(double avatar);
};

class DefaultCoinData final : public CoinData {
 public:
  std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const override;
};

// The root's table; DefaultCoinData is installed on first use when none is.
CoinData& coinData();

}  // namespace ui
