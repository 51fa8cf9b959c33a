// The rune side of the temple model against tests/fixtures/xls-totem: lists and their
// order, eaten runes, holes and their costs, prices and worth, suits, the same-attribute
// check, the rune badge and the texts.
#include <gtest/gtest.h>

#include "../totem/TotemTempleFixture.h"

namespace {

using game::TempleData;
using totem_test::TotemTempleFixture;
namespace ET = core::EventType;

struct TempleDataTest : TotemTempleFixture {
  // Cloth: two holes open, a green rune in hole 0; a blue and an orange rune in the bag,
  // an experience material; leather: one green rune in the bag.
  void loginTemple(std::uint32_t teamLevel = 30) {
    trans::STempleInfo info;
    info.hole_cloth = 2;
    info.hole_leather = 1;
    info.glyph_list = {rune(1, 101, 1, 1, 0), rune(2, 103, 1), rune(3, 102, 1), rune(4, 900, 3), rune(5, 201, 9)};
    login({}, teamLevel, info);
  }
  static std::vector<std::uint32_t> guids(const std::vector<trans::STempleGlyph>& list) {
    std::vector<std::uint32_t> out;
    for (const auto& g : list) out.push_back(g.guid);
    return out;
  }
};

TEST_F(TempleDataTest, ListsPutEmbeddedRunesFirstThenQualityAndLeaveEatenOnesOut) {
  loginTemple();
  EXPECT_EQ(guids(temple().getRuneListByType(1)), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(guids(temple().getRuneListByType(1, true)), (std::vector<std::uint32_t>{3, 2}));
  EXPECT_TRUE(temple().getRuneListByType(0).empty());  // materials belong to no type
  // Feeding candidates: bag runes up to blue of the type, and materials.
  EXPECT_EQ(guids(temple().getGlyphListByQuality(3, 1)), (std::vector<std::uint32_t>{2, 4}));
  temple().DelGlyphByGuid(2);
  EXPECT_EQ(seen, names({ET::TempleEatGlyph}));
  EXPECT_EQ(temple().getEatGlyph(), 2u);
  EXPECT_EQ(guids(temple().getGlyphListByQuality(3, 1)), std::vector<std::uint32_t>{4});
  EXPECT_NE(TempleData::getGlyphByGuid(2), nullptr);  // until the next full record
  EXPECT_TRUE(temple().isEaten(2));
  temple().setData(TempleData::getData());
  EXPECT_FALSE(temple().isEaten(2));
  temple().DelGlyphByGuid(99);  // not held: remembered, nothing marked
  EXPECT_EQ(temple().getEatGlyph(), 99u);
}

TEST_F(TempleDataTest, SortIsAStrictOrder) {
  const auto green = rune(1, 101, 9, 1), orange = rune(2, 102, 1), greenBag = rune(3, 101, 9);
  EXPECT_TRUE(TempleData::sortFunc(&green, &orange));  // embedded green before bag orange
  EXPECT_TRUE(TempleData::sortFunc(&orange, &greenBag));  // orange level 1 before green level 9
  EXPECT_FALSE(TempleData::sortFunc(&orange, &orange));
  EXPECT_TRUE(TempleData::sortFunc(&orange, nullptr));
  EXPECT_FALSE(TempleData::sortFunc(nullptr, &orange));
  const auto twin = rune(4, 102, 1);
  EXPECT_NE(TempleData::sortFunc(&orange, &twin), TempleData::sortFunc(&twin, &orange));  // ties by guid
}

TEST_F(TempleDataTest, EmptyHolesCountOnlyWithARuneLeftInTheBag) {
  loginTemple();
  EXPECT_FALSE(temple().checkIsEmpty(1, 0));  // holds a rune
  EXPECT_TRUE(temple().checkIsEmpty(1, 1));
  EXPECT_FALSE(temple().checkIsEmpty(1, 2));  // not open
  EXPECT_EQ(temple().getEmptyIndex(1), 1);
  EXPECT_TRUE(temple().checkHasEmptyByType(1));
  EXPECT_TRUE(temple().checkRuneIsRed());
  TempleData::getData().glyph_list[1].embed_type = 1;  // the blue rune goes into hole 1
  TempleData::getData().glyph_list[1].embed_index = 1;
  TempleData::getData().glyph_list[2].embed_type = 1;  // the orange one claims a hole not open
  TempleData::getData().glyph_list[2].embed_index = 5;
  EXPECT_FALSE(temple().checkBoxIsEmpty(1));
  EXPECT_EQ(temple().getEmptyIndex(1), -1);
  EXPECT_TRUE(temple().checkBoxIsEmpty(2));  // leather still has one in the bag
  loginTemple(19);  // below the rune open level (20)
  EXPECT_FALSE(temple().checkRuneIsRed());
}

TEST_F(TempleDataTest, HolesOpenWithinTheirLevelAndCostAndNeverPastTheEighth) {
  loginTemple(20);
  data->user.coin.gold = 50;
  EXPECT_TRUE(TempleData::checkIsEnoughOpen(2, 2));  // 50 diamonds
  EXPECT_FALSE(TempleData::checkIsEnoughOpen(1, 2));  // no scroll in the bag
  data->user.coin.gold = 49;
  EXPECT_FALSE(TempleData::checkIsEnoughOpen(2, 2));
  EXPECT_TRUE(TempleData::checkIsEnoughOpen(2, 1));  // nothing asked
  EXPECT_FALSE(TempleData::checkIsEnoughOpen(2, 9));  // row 9 exists and asks nothing
  EXPECT_FALSE(TempleData::checkIsEnoughOpen(2, 4));  // team level 40
  EXPECT_FALSE(TempleData::checkIsEnoughOpen(2, 7));  // no row
  EXPECT_EQ(TempleData::getNextOpenHole()->id, 4);
  EXPECT_EQ(TempleData::getOpenItemString(2, 2), "50钻石");
  EXPECT_EQ(TempleData::getOpenItemString(1, 3), "1个铁矿,50钻石");
  EXPECT_EQ(TempleData::getOpenItemString(2, 4), "50钻石,1铁矿");
  EXPECT_EQ(TempleData::getPackNum(2), 0);
}

TEST_F(TempleDataTest, PricesAndWorth) {
  loginTemple();
  struct Case {
    std::uint32_t id, level, exp;
    std::int64_t diamonds;
  };
  // The next level asks 59, 60 or 61 more; six experience a diamond, rounded up.
  for (Case k : {Case{201, 1, 0, 10}, {103, 1, 0, 10}, {102, 1, 0, 11}, {102, 1, 61, 0}, {401, 1, 0, 0}}) {
    auto r = rune(1, k.id, k.level);
    r.exp = k.exp;
    EXPECT_EQ(TempleData::getLvUpCostStr(&r), k.diamonds) << k.id;
  }
  auto top = rune(1, 401, 1);
  EXPECT_TRUE(TempleData::CheckIsEnoughLvUp(&top));
  EXPECT_EQ(TempleData::getLvUpCostStr(nullptr), 0);
  EXPECT_DOUBLE_EQ(TempleData::getJGlyphExp(rune(1, 201, 3)), 10 + 0 + 59 + 30);
  EXPECT_DOUBLE_EQ(TempleData::getJGlyphExp(rune(1, 900, 7)), 50);  // a material is worth its own value
  EXPECT_EQ(TempleData::getMaxLevel(), 20u);
  EXPECT_EQ(TempleData::getRuneOpenLevel(), 20u);
  EXPECT_EQ(TempleData::GetNum(10000), "10000");
  EXPECT_EQ(TempleData::GetNum(10001), "1.0w");
  EXPECT_EQ(TempleData::GetNum(15000), "1.5w");
}

TEST_F(TempleDataTest, SuitsInForceAndAttributeSums) {
  loginTemple();
  auto& list = TempleData::getData().glyph_list;
  list[2].embed_type = 1;  // the orange rune into hole 1
  list[2].embed_index = 1;
  EXPECT_EQ(temple().getQualityNum(1, 2), 2u);
  EXPECT_EQ(temple().getCurAttrByType(1, false)->id, 2);  // rows 1 and 2 hold: the later wins
  EXPECT_DOUBLE_EQ(temple().getTotalEmbedExp(1), 10 + 40);
  EXPECT_EQ(temple().getCurAttrByType(1, true)->id, 3);
  EXPECT_EQ(temple().getCurAttrByType(2, true), nullptr);
  auto attrs = temple().getGlyphAttrByType(1);
  EXPECT_EQ(attrs, (server::PairList{{1, 100}, {2, 30}, {7, 150}}));
  EXPECT_EQ(TempleData::getSuitAttrByType(1, false).size(), 2u);
}

TEST_F(TempleDataTest, SameAttributeCheckNamesTheHoleOfTheTwin) {
  loginTemple();
  temple().setCurType(1);
  // The blue rune's main attribute (effect 1) is the embedded green rune's.
  EXPECT_EQ(temple().checkIsSameGlyph(rune(2, 103, 1), 1, false), 0);
  EXPECT_EQ(temple().checkIsSameGlyph(rune(2, 103, 1), 0, false), -1);  // replacing that very rune
  EXPECT_EQ(temple().checkIsSameGlyph(rune(3, 102, 1), 1, false), -1);
  temple().setCurSelected(2);
  EXPECT_EQ(temple().checkIsSameGlyph(rune(2, 103, 1), 1, true), -1);
}

TEST_F(TempleDataTest, RecordPatchesAndTexts) {
  trans::STempleInfo info;
  info.hole_plate = 12;  // more than eight holes from outside is clamped
  temple().setData(info);
  EXPECT_EQ(TempleData::getBoxLenById(4), 8u);
  EXPECT_FALSE(TempleData::getBoxLenById(5));
  EXPECT_EQ(seen, names({ET::TempleInfo}));
  seen.clear();
  temple().setGlyph(rune(1, 101));
  temple().setGlyph(rune(1, 101, 2));
  EXPECT_EQ(TempleData::getData().glyph_list.size(), 1u);
  temple().setGlyphByGuid(1, 1);
  temple().setGlyphByGuid(9, 1);
  EXPECT_EQ(TempleData::getGlyphByGuid(1)->is_locked, 1u);
  EXPECT_EQ(seen, names({ET::TempleInfo}));
  EXPECT_EQ(TempleData::getRuneTypeName(4), "板甲神符");
  EXPECT_EQ(TempleData::getRuneTypeIcon(7), "");
  EXPECT_EQ(TempleData::getColorName(5), "橙色");
  const server::PairList three{{1, 5}, {2, 6}, {7, 8}};
  const std::string total = TempleData::totalGlyphArrForList(&three);
  EXPECT_EQ(std::count(total.begin(), total.end(), '['), 2 * 3 + 2) << total;  // two font tags a pair, two breaks
  auto r = rune(1, 101, 1);
  EXPECT_NE(TempleData::getJGlyphArr(&r).find("(下级"), std::string::npos);
  EXPECT_EQ(TempleData::getJGlyphArr(nullptr), "");
}

TEST_F(TempleDataTest, GlyphNodeForAMissingRowAddsNothing) {
  auto parent = engine::Node::create();
  EXPECT_EQ(TempleData::getGlyphObject(4242, "TempleUI", parent, 0, 0), nullptr);
  EXPECT_TRUE(parent->getChildren().empty());
  EXPECT_EQ(game::TotemData::getGlyphObject(4242, "TotemUI", parent, 0, 0), nullptr);
}

}  // namespace
