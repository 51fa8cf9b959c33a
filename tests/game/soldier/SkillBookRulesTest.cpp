// The skill-book window's rules: the main button, the level and attribute texts, the trail
// and material places, and the merge button's and the one-tap chain's next step.
#include <gtest/gtest.h>

#include <map>

#include "game/soldier/SkillBookRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace r = game::skillbook_rules;
namespace c = trans::consts;

// Feeds literal inputs to the window's rule functions, with no window, login or link. The first
// tests pin the button, the texts and the positions; the later ones share a small recipe tree with
// a bag. The merge button rule decides what one tap does, and the chain rule picks the next merge
// to send. Both read recipes and held counts through callbacks, so a test plays the arrival of
// merged items by changing the bag and asking again.
TEST(SkillBookRules, TheMainButtonEquipsAHeldBookElseGetsOrMerges) {
  struct Case {
    bool held, recipe;
    int usage;
    const char* image;
  } cases[] = {
      {true, true, r::kUsageEquip, "btn_text_equip.png"},
      {true, false, r::kUsageEquip, "btn_text_equip.png"},
      {false, false, r::kUsageGet, "btn_text_source.png"},
      {false, true, r::kUsageMerge, "btn_text_merge.png"},
  };
  for (const auto& k : cases) {
    // Holding the book outweighs having a recipe; the recipe matters just for a book that is not
    // held, where it separates merging from looking up sources.
    const int usage = r::buttonUsage(k.held, k.recipe);
    EXPECT_EQ(usage, k.usage) << k.held << k.recipe;
    EXPECT_EQ(r::buttonImage(usage), k.image);
  }
  // A value that is no usage gives an empty name instead of some button's picture.
  EXPECT_EQ(r::buttonImage(0), "");
}

TEST(SkillBookRules, TheLevelNeedIsRedOnlyBelowItAndMovesForTwoDigits) {
  // The flag tells whether the need is met. The red run has to be closed by the normal font again,
  // or the last character would be red too.
  EXPECT_EQ(r::levelText(20, false), "[font=SBM_B18]需要英雄达到[font=SBM_RED]20[font=SBM_B18]级");
  EXPECT_EQ(r::levelText(20, true), "[font=SBM_B18]需要英雄达到20级");
  // Two digits shift the text one unit left, while one and three digits share the same place.
  EXPECT_DOUBLE_EQ(r::levelTextAt(5).x, 124);
  EXPECT_DOUBLE_EQ(r::levelTextAt(30).x, 123);
  EXPECT_DOUBLE_EQ(r::levelTextAt(100).x, 124);
  EXPECT_DOUBLE_EQ(r::levelTextAt(30).y, 46);
}

TEST(SkillBookRules, AttributeTextPadsTwoCharacterNamesAndTightensWithMoreLines) {
  // Two wide spaces bring a two-character name to the length of a four-character one, so the
  // values after them line up.
  EXPECT_EQ(r::attrName("生命"), "生\u3000\u3000命");
  EXPECT_EQ(r::attrName("物理攻击"), "物理攻击");
  EXPECT_EQ(r::attrName("ab"), "a\u3000\u3000b");  // characters, not bytes
  EXPECT_EQ(r::attrName("攻"), "攻");
  // Attributes keep the order given, the description comes last, and each line ends with its own
  // break.
  EXPECT_EQ(r::attrMarkup({{"生命", 50}, {"物理攻击", 30}}, "说明"),
            "[font=SBM_Y22]生\u3000\u3000命：\u3000[font=SBM_B22]+50[br]"
            "[font=SBM_Y22]物理攻击：\u3000[font=SBM_B22]+30[br]"
            "[font=SBM_BLK]说明[br]");
  // Pairs of line count and gap: 20 up to three lines, 18 at four, and 12 from five on, without
  // shrinking further at eight.
  const std::pair<std::size_t, double> gaps[] = {{1, 20}, {3, 20}, {4, 18}, {5, 12}, {8, 12}};
  for (auto [lines, gap] : gaps) EXPECT_DOUBLE_EQ(r::lineGap(lines), gap) << lines;
}

TEST(SkillBookRules, TheMergeTrailShowsAtMostTheLastFourAncestors) {
  struct Case {
    // The depth counts the current item too, and the entries are indexes into the path. At depth 7
    // the ancestors are 0 to 5, and the last four, 2 to 5, are shown.
    std::size_t depth;
    std::vector<std::size_t> entries;
    // Icons stand 80 apart and the current item 85 after the last: at depth 4 they are at 35, 115
    // and 195, so the current item is at 280. The fifth level moves the start to -10 to make room.
    double firstX, currentX;
  } cases[] = {
      {1, {}, 0, 47},
      {2, {0}, 35, 120},
      {4, {0, 1, 2}, 35, 280},
      {5, {0, 1, 2, 3}, -10, 315},
      {7, {2, 3, 4, 5}, -10, 315},
  };
  for (const auto& k : cases) {
    const auto trail = r::mergeTrail(k.depth);
    std::vector<std::size_t> entries;
    for (const auto& i : trail.icons) entries.push_back(i.entry);
    EXPECT_EQ(entries, k.entries) << k.depth;
    // A path of one has no ancestors, so the 0 given as its first place is not compared.
    if (!trail.icons.empty()) {
      EXPECT_DOUBLE_EQ(trail.icons.front().x, k.firstX) << k.depth;
      if (trail.icons.size() > 1) {
        EXPECT_DOUBLE_EQ(trail.icons[1].x - trail.icons[0].x, 80);
      }
    }
    EXPECT_DOUBLE_EQ(trail.currentX, k.currentX) << k.depth;
  }
  // The source trail lists every entry.
  const auto source = r::sourceTrail(6);
  ASSERT_EQ(source.iconXs.size(), 6u);
  EXPECT_DOUBLE_EQ(source.iconXs.front(), 46);
  EXPECT_DOUBLE_EQ(source.iconXs.back(), 46 + 5 * 84);
  EXPECT_DOUBLE_EQ(source.targetX, 46 + 5 * 84 + 99);
  EXPECT_DOUBLE_EQ(source.iconX, 46 + 5 * 84 + 100);
}

TEST(SkillBookRules, MaterialPlacesCentreOneAndSpreadTwoOrThree) {
  EXPECT_EQ(r::materialXs(0), std::vector<double>{});
  // One material takes the centre at 194; two leave it free and stand 96 to either side.
  EXPECT_EQ(r::materialXs(1), (std::vector<double>{194}));
  EXPECT_EQ(r::materialXs(2), (std::vector<double>{98, 290}));
  EXPECT_EQ(r::materialXs(3), (std::vector<double>{98, 194, 290}));
}

// Book 1 needs 2 of item 2 and money; 2 needs 3 of 3; 3 needs 1 of 4 (no recipe); 7 and 8
// make each other.
struct Tree {
  // Each entry maps an item to its recipe id and its needs as kind, item and count. Item 5 lists
  // the recipeless 4 before 3 on purpose, to test which one a walk picks.
  std::map<std::uint32_t, r::Recipe> recipes{
      {1, {11, {{c::kCoinItem, 2, 2}, {c::kCoinMoney, 0, 100}}}},
      {2, {12, {{c::kCoinItem, 3, 3}}}},
      {3, {13, {{c::kCoinItem, 4, 1}}}},
      {5, {15, {{c::kCoinItem, 4, 1}, {c::kCoinItem, 3, 1}}}},
      {7, {17, {{c::kCoinItem, 8, 1}}}},
      {8, {18, {{c::kCoinItem, 7, 1}}}},
  };
  std::map<std::uint32_t, std::int64_t> bag;
  // The callbacks capture this tree and read it at each call, so later bag changes are seen; the
  // tree must outlive them. No recipe marks a leaf, and an item absent from the bag counts as
  // zero.
  r::RecipeLookup lookup() const {
    return [this](std::uint32_t id) -> std::optional<r::Recipe> {
      auto it = recipes.find(id);
      return it == recipes.end() ? std::nullopt : std::optional<r::Recipe>(it->second);
    };
  }
  r::HeldCount held() const {
    return [this](std::uint32_t id) {
      auto it = bag.find(id);
      return it == bag.end() ? std::int64_t{0} : it->second;
    };
  }
};

TEST(SkillBookRules, TheChainMakesTheDeepestFirstMissingMaterialFirst) {
  Tree t;
  t.bag = {{3, 4}, {4, 10}};
  // Two of 2 need 6 of 3; 4 are held, so 2 more are made from 4.
  auto plan = r::chainStep(1, 1, t.lookup(), t.held());
  // The path leaves out the starting item and goes down while something is short. It ends at 3,
  // because the two of 4 needed are covered by the ten held.
  EXPECT_EQ(plan.pushed, (std::vector<std::uint32_t>{2, 3}));
  ASSERT_TRUE(plan.recipeId);
  EXPECT_EQ(*plan.recipeId, 13u);
  EXPECT_EQ(plan.count, 2);

  t.bag[3] = 6;  // those arrived: two of 2 next
  // Nothing is remembered between calls: the plan is worked out afresh from the bag, so the path
  // gets shorter as materials arrive.
  plan = r::chainStep(1, 1, t.lookup(), t.held());
  EXPECT_EQ(plan.pushed, std::vector<std::uint32_t>{2});
  EXPECT_EQ(plan.recipeId.value_or(0), 12u);
  EXPECT_EQ(plan.count, 2);

  t.bag[2] = 2;  // then the book itself
  plan = r::chainStep(1, 1, t.lookup(), t.held());
  EXPECT_TRUE(plan.pushed.empty());
  // The recipe's 100 money does not hold the plan back, as the bag has no entry for it.
  EXPECT_EQ(plan.recipeId.value_or(0), 11u);
  EXPECT_EQ(plan.count, 1);
}

TEST(SkillBookRules, TheChainStopsAtAnItemWithoutRecipeAndAtACycle) {
  Tree t;
  auto plan = r::chainStep(1, 1, t.lookup(), t.held());  // nothing held: walks down to 4
  // The leaf itself is on the path, but without a recipe there is nothing to merge.
  EXPECT_EQ(plan.pushed, (std::vector<std::uint32_t>{2, 3, 4}));
  EXPECT_FALSE(plan.recipeId);
  EXPECT_FALSE(r::chainStep(4, 1, t.lookup(), t.held()).recipeId);

  plan = r::chainStep(7, 1, t.lookup(), t.held());
  EXPECT_FALSE(plan.recipeId);
  // Items 7 and 8 need each other, so only the depth limit ends this walk; the path is then one
  // longer than the limit, which tells a cycle from a plain leaf.
  EXPECT_EQ(plan.pushed.size(), static_cast<std::size_t>(r::kMaxChainDepth) + 1);
}

TEST(SkillBookRules, TheMergeButtonMergesChainsWalksOrSaysShort) {
  Tree t;
  const auto book = t.lookup()(1);
  const auto five = t.lookup()(5);
  using C = r::MergeChoice;
  // After the recipe come three flags: it can be merged now, the trail stands at the book, and the
  // chain could make everything. Without a recipe the tap does nothing.
  EXPECT_EQ(r::mergeButton(std::nullopt, false, true, false, t.lookup(), t.held()).choice, C::kNothing);
  EXPECT_EQ(r::mergeButton(book, true, true, true, t.lookup(), t.held()).choice, C::kMerge);
  EXPECT_EQ(r::mergeButton(book, false, true, true, t.lookup(), t.held()).choice, C::kStartChain);
  // Below the book the chain never starts: the first short material with a recipe is walked.
  auto d = r::mergeButton(book, false, false, true, t.lookup(), t.held());
  EXPECT_EQ(d.choice, C::kWalk);
  EXPECT_EQ(d.walkTo, 2u);
  // Item 4 is short first but has no recipe: 3 is walked.
  d = r::mergeButton(five, false, true, false, t.lookup(), t.held());
  EXPECT_EQ(d.choice, C::kWalk);
  EXPECT_EQ(d.walkTo, 3u);
  // Only money short: nothing to walk.
  t.bag = {{2, 2}};
  // The two of item 2 are held, so no material is left to walk into and the tap can only report
  // the lack.
  EXPECT_EQ(r::mergeButton(book, false, true, false, t.lookup(), t.held()).choice, C::kShort);
}

}  // namespace
