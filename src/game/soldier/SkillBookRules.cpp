/*
 * Turns the skill-book window's inputs into values to show: captions, marked-up texts, x positions
 * and merge decisions. Nothing here keeps state; bag counts and recipes arrive through the
 * HeldCount and RecipeLookup callbacks. recipeOf converts a table row into a Recipe, whose
 * materials chainStep and firstShortWithRecipe scan in recipe order. mergeButton picks one action
 * and asks firstShortWithRecipe only once merging and the chain are ruled out.
 */
#include "game/soldier/SkillBookRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "trans/gen/Constants.h"

namespace game::skillbook_rules {

namespace c = trans::consts;

core::Value eatBookMark(std::uint32_t heroGuid, bool worn) {
  return core::Value::object({{"guid", std::int64_t{heroGuid}}, {"worn", worn}});
}

EatBookMark readEatBookMark(const core::Value& payload) {
  EatBookMark mark;
  if (!payload.isObject()) return mark;
  // The -1 fallback fails the range check below, as does a value above 32 bits, so hero stays
  // unset instead of being truncated to another hero's guid.
  const std::int64_t guid = payload.get("guid").intOr(-1);
  if (guid >= 0 && guid <= 0xFFFFFFFFLL) mark.hero = static_cast<std::uint32_t>(guid);
  mark.worn = payload.get("worn").boolOr(true);
  return mark;
}

int buttonUsage(bool held, bool hasRecipe) {
  if (held) return kUsageEquip;
  return hasRecipe ? kUsageMerge : kUsageGet;
}

std::string buttonImage(int usage) {
  switch (usage) {
    case kUsageGet: return "btn_text_source.png";
    case kUsageEquip: return "btn_text_equip.png";
    case kUsageMerge: return "btn_text_merge.png";
    default: return {};
  }
}

std::string levelText(std::uint32_t need, bool reached) {
  if (reached) return fmt::format("[font=SBM_B18]需要英雄达到{}级", need);
  return fmt::format("[font=SBM_B18]需要英雄达到[font=SBM_RED]{}[font=SBM_B18]级", need);
}

// Two-digit needs start one unit further left: 45 is placed at x 123, while 9 and 100 both get
// 124.
engine::Vec2 levelTextAt(std::uint32_t need) { return {need >= 10 && need <= 99 ? 123.0 : 124.0, 46.0}; }

namespace {
// Characters of a UTF-8 text (bytes that start a character).
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
}  // namespace

// Length is counted in characters because one may take several bytes. Two three-byte characters
// are cut at byte 3, giving 3 + 6 + 3 = 12 bytes; names of other lengths come back unchanged.
std::string attrName(std::string_view name) {
  if (characters(name) != 2) return std::string(name);
  // The split falls after the first character's bytes.
  std::size_t cut = 1;
  while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) ++cut;
  std::string out(name.substr(0, cut));
  out += kIdeographicSpace;
  out += kIdeographicSpace;
  out += name.substr(cut);
  return out;
}

std::string attrMarkup(const std::vector<AttrLine>& attrs, std::string_view desc) {
  std::string out;
  for (const auto& a : attrs) {
    out += fmt::format("[font=SBM_Y22]{}：", attrName(a.name));
    out += kIdeographicSpace;
    out += fmt::format("[font=SBM_B22]+{}[br]", a.bonus);
  }
  out += fmt::format("[font=SBM_BLK]{}[br]", desc);
  return out;
}

double lineGap(std::size_t lines) {
  if (lines > 4) return 12;
  if (lines > 3) return 18;
  return 20;
}

// Depth 4 shows path indexes 0 to 2 at x 35, 115 and 195, with the current item at 280. Depth 6
// drops index 0 and shows 1 to 4 from x -10 to 230, with the current item at 315. Depth 0 or 1 has
// no icons, so the early return also keeps back() off an empty list.
MergeTrail mergeTrail(std::size_t depth) {
  MergeTrail trail;
  trail.currentX = 47;
  if (depth <= 1) return trail;
  // Entries are 1-based in the path: from entry 1 up to four deep, else from depth - 4.
  const std::size_t first = depth <= 4 ? 1 : depth - 4;
  const double start = depth > 4 ? -10 : 35;
  double x = start;
  for (std::size_t entry = first; entry < depth; ++entry) {
    trail.icons.push_back({entry - 1, x});
    x += 80;
  }
  trail.currentX = trail.icons.back().x + 85;
  return trail;
}

// Places are 96 apart from x 98: one material takes the middle (194), two take the ends (98 and
// 290). Above three there are still three places, so the result can be shorter than the material
// list.
std::vector<double> materialXs(std::size_t materials) {
  std::vector<int> places;
  if (materials == 1) places = {1};
  if (materials == 2) places = {0, 2};
  if (materials >= 3) places = {0, 1, 2};
  std::vector<double> out;
  for (int k : places) out.push_back(98 + 96.0 * k);
  return out;
}

// Depth 2 gives icons at 46 and 130, the target at 229 and the material's icon at 230. An empty
// path counts the last x as 0.
SourceTrail sourceTrail(std::size_t depth) {
  SourceTrail trail;
  for (std::size_t i = 0; i < depth; ++i) trail.iconXs.push_back(46 + 84.0 * static_cast<double>(i));
  const double last = trail.iconXs.empty() ? 0 : trail.iconXs.back();
  trail.targetX = last + 99;
  trail.iconX = last + 100;
  return trail;
}

std::string countText(std::int64_t held, std::int64_t need) { return fmt::format("{}/{}", held, need); }

namespace {
// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined.
std::uint32_t whole(double v) { return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0)); }
}  // namespace

Recipe recipeOf(const server::ItemMergeRecord& row) {
  Recipe r;
  r.id = whole(row.id);
  for (const auto& m : row.materials) {
    r.materials.push_back({whole(m.cate), whole(m.objid), static_cast<std::int64_t>(whole(m.val))});
  }
  return r;
}

// With count 1, a recipe needing 3 of A with 1 held walks into A for 2 units. If A needs 2 of B
// each and 4 are held, the plan is A's recipe with count 2 and A pushed. Only kCoinItem materials
// are compared, and the first short one decides the branch.
ChainPlan chainStep(std::uint32_t itemId, std::int64_t count, const RecipeLookup& recipes, const HeldCount& held) {
  ChainPlan plan;
  std::uint32_t item = itemId;
  std::int64_t n = count;
  for (int depth = 0; depth <= kMaxChainDepth; ++depth) {
    const auto recipe = recipes(item);
    if (!recipe) return plan;
    const Material* shortOf = nullptr;
    for (const auto& m : recipe->materials) {
      if (m.cate == c::kCoinItem && held(m.id) < m.amount * n) {
        shortOf = &m;
        break;
      }
    }
    if (!shortOf) {
      plan.recipeId = recipe->id;
      plan.count = n;
      return plan;
    }
    plan.pushed.push_back(shortOf->id);
    // Only the shortfall is made, and it is at least 1 because the material was just found short.
    const std::int64_t next = shortOf->amount * n - held(shortOf->id);
    item = shortOf->id;
    n = next;
  }
  // Deeper than any real recipe tree: the recipes go round in a circle.
  plan.recipeId.reset();
  return plan;
}

// Unlike chainStep, this passes over a short material that has no recipe and tries the next one.
std::optional<std::uint32_t> firstShortWithRecipe(const Recipe& recipe, const RecipeLookup& recipes,
                                                  const HeldCount& held) {
  for (const auto& m : recipe.materials) {
    if (m.cate == c::kCoinItem && held(m.id) < m.amount && recipes(m.id)) return m.id;
  }
  return std::nullopt;
}

// The order of the tests is the priority. walkTo carries an item id only with kWalk and is 0
// otherwise.
MergeDecision mergeButton(const std::optional<Recipe>& recipe, bool allHeld, bool atBook, bool chainMakeable,
                          const RecipeLookup& recipes, const HeldCount& held) {
  if (!recipe) return {};
  if (allHeld) return {MergeChoice::kMerge, 0};
  if (atBook && chainMakeable) return {MergeChoice::kStartChain, 0};
  if (auto walk = firstShortWithRecipe(*recipe, recipes, held)) return {MergeChoice::kWalk, *walk};
  return {MergeChoice::kShort, 0};
}

}  // namespace game::skillbook_rules
