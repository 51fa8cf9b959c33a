#pragma once
// The choices and arithmetic of the skill-book window as plain functions: what the main
// button does, the level-need and attribute texts, where the trail icons and material
// places go, and the merge button's and the one-tap chain's next step over a recipe lookup
// and the bag counts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "server/tables/ItemTables.h"

namespace game::skillbook_rules {

// --- the left panel -----------------------------------------------------------------------

inline constexpr int kUsageGet = 1;
inline constexpr int kUsageEquip = 2;
inline constexpr int kUsageMerge = 3;

// Equip when the bag holds the book, else get without a recipe, else merge.
int buttonUsage(bool held, bool hasRecipe);
// The main button's caption image for a usage (none for another value).
std::string buttonImage(int usage);
// The level need, its number red while the hero is below it.
std::string levelText(std::uint32_t need, bool reached);
engine::Vec2 levelTextAt(std::uint32_t need);

// An attribute name of exactly two characters gets two ideographic spaces between them.
std::string attrName(std::string_view name);
struct AttrLine {
  std::string name;
  std::int64_t bonus = 0;
};
std::string attrMarkup(const std::vector<AttrLine>& attrs, std::string_view desc);
// The gap between the attribute text's lines.
double lineGap(std::size_t lines);

// SoldierEatBookQ's payload: the hero whose book is being worn, and whether it still is
// (false once the wearing is refused or goes unanswered). Without one: the shown hero's,
// being worn.
core::Value eatBookMark(std::uint32_t heroGuid, bool worn);
struct EatBookMark {
  std::optional<std::uint32_t> hero;
  bool worn = true;
};
EatBookMark readEatBookMark(const core::Value& payload);

// --- the merge path -----------------------------------------------------------------------

// The path trail over the merge panel for a path of `depth` entries: the entries before
// the current one, at most the last four (index into the path), and where the current
// item's icon goes.
struct TrailIcon {
  std::size_t entry = 0;
  double x = 0;
};
struct MergeTrail {
  std::vector<TrailIcon> icons;
  double currentX = 0;
};
MergeTrail mergeTrail(std::size_t depth);
inline constexpr double kTrailArrowGap = 40;
// The x of each item material's place, for one to three materials.
std::vector<double> materialXs(std::size_t materials);
// The source panel's trail: every entry of the path, then the target frame and the
// material's icon.
struct SourceTrail {
  std::vector<double> iconXs;
  double targetX = 0;
  double iconX = 0;
};
SourceTrail sourceTrail(std::size_t depth);
inline constexpr double kSourceArrowGap = 42;
std::string countText(std::int64_t held, std::int64_t need);

// A recipe as the window reads it: item materials and money, in recipe order.
struct Material {
  std::uint32_t cate = 0;
  std::uint32_t id = 0;
  std::int64_t amount = 0;
};
struct Recipe {
  std::uint32_t id = 0;
  std::vector<Material> materials;
};
Recipe recipeOf(const server::ItemMergeRecord& row);
using RecipeLookup = std::function<std::optional<Recipe>(std::uint32_t itemId)>;
using HeldCount = std::function<std::int64_t(std::uint32_t itemId)>;

// One step of the one-tap chain for `count` units of an item: the materials walked into
// (pushed on the path, deepest last) and the merge to run, none when the walk ended on an
// item without a recipe or at the depth cap (a recipe cycle).
struct ChainPlan {
  std::vector<std::uint32_t> pushed;
  std::optional<std::uint32_t> recipeId;
  std::int64_t count = 0;
};
inline constexpr int kMaxChainDepth = 16;
ChainPlan chainStep(std::uint32_t itemId, std::int64_t count, const RecipeLookup& recipes, const HeldCount& held);

// The first item material held short of one merge that has a recipe of its own.
std::optional<std::uint32_t> firstShortWithRecipe(const Recipe& recipe, const RecipeLookup& recipes,
                                                  const HeldCount& held);

// What the merge button does for the current item.
enum class MergeChoice { kNothing, kMerge, kStartChain, kWalk, kShort };
struct MergeDecision {
  MergeChoice choice = MergeChoice::kNothing;
  std::uint32_t walkTo = 0;
};
// `allHeld`: every material held; `atBook`: the current item is the book; `chainMakeable`:
// the book can be made through its sub-recipes with what is held.
MergeDecision mergeButton(const std::optional<Recipe>& recipe, bool allHeld, bool atBook, bool chainMakeable,
                          const RecipeLookup& recipes, const HeldCount& held);

}  // namespace game::skillbook_rules
