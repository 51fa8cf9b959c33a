// The item and equipment tips: the equipment helpers (names, score, suits, worn counts,
// scaled attributes), the plain and equipment forms of the item tip, and the equipment
// tip with and without its quality title, opened through the tips manager.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WindowWorld.h"
#include "manager/ActionMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/EquipmentTips.h"
#include "manager/ports/WindowMgrPorts.h"
#include "manager/tips/TipsEquip.h"
#include "manager/tips/TipsItem.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "ui/ports/ItemData.h"

namespace {

using manager::TipsMgr;
using manager::tips::TipsEquip;
using manager::tips::TipsItem;
using window_test::mentions;
using window_test::WindowWorld;
namespace ports = manager::ports;

using TestLayers = window_test::SceneLayers;

// Holds no level until a test sets one.
struct FixedLevel final : ui::PlayerLevel {
  std::optional<std::uint32_t> level;
  std::optional<std::uint32_t> teamLevel() const override { return level; }
};

// Tests fill pieces directly; the worn counts and suit lines are computed from it.
struct Worn final : ports::WornEquipment {
  std::vector<trans::SUserItem> pieces;
  std::vector<trans::SUserItem> wornEquipment() const override { return pieces; }
};

using window_test::SilentUplink;

// Builds an item record with every other field zero. The factors are in ten-thousandths added to
// the base value, so 2500 means 25 % more. The slaves are one-based indexes into the design row's
// random attributes, and a 0 among them is skipped without an error.
trans::SUserItem piece(std::uint32_t itemId, std::uint32_t mainFactor,
                       std::uint32_t slaveFactor = 0, std::vector<std::uint16_t> slaves = {}) {
  trans::SUserItem p{};
  p.item_id = itemId;
  p.main_attr_factor = mainFactor;
  p.slave_attr_factor = slaveFactor;
  p.slave_attrs = std::move(slaves);
  return p;
}

// A window world with all that the tips read: layers, trail, tables, player level and worn pieces.
// The members are built in the order they are declared, so each service is in the root before the
// ones declared after it; keep that order when adding another.
struct ItemTipsWorld : WindowWorld {
  SilentUplink uplink;
  // The layers get their scene inside the initialiser, before the tips manager below is built.
  TestLayers& layers = [this]() -> TestLayers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<TestLayers>());
    l.scene = scene;
    return l;
  }();
  manager::ActionMgr& trail = t.root.emplace<manager::ActionMgr>(uplink);
  TipsMgr& tips = t.root.emplace<TipsMgr>();
  // The fixture directory joins the search path before the store is made, so that the store can
  // find its tables there.
  server::StaticDataMgr& store = [this]() -> server::StaticDataMgr& {
    files.addSearchPath(GC_FIXTURES "/itemtips", true);
    return t.root.emplace<server::StaticDataMgr>();
  }();
  FixedLevel& level = t.root.install<ui::PlayerLevel>(std::make_unique<FixedLevel>());
  Worn& worn = t.root.install<ports::WornEquipment>(std::make_unique<Worn>());

  // Both tip classes have to be registered before showTips can open them by type. The sprite sheet
  // supplies frames that the tips name.
  ItemTipsWorld() {
    director.getSpriteFrameCache().addSpriteFrames("image/ui/ItemTips0.plist");
    manager::tips::registerTipsItem();
    manager::tips::registerTipsEquip();
  }

  // `count` worn pieces of item `id` at the main factor.
  void wear(std::uint32_t id, std::uint32_t factor, int count) {
    for (int i = 0; i < count; ++i) worn.pieces.push_back(piece(id, factor));
  }

  // Opens the item tip the way the game does, with the design row as an opaque value and the item
  // record, if there is one, as extra. Half a second lets the window finish opening. The result is
  // null when no window of that class is open, which the tests check before using it.
  std::shared_ptr<TipsItem> openItem(double id, core::Value extra = {}) {
    tips.showTips({0, 0}, TipsMgr::TYPE_ITEM, core::Value::opaque(server::findItem(id)),
                  std::move(extra));
    seconds(0.5);
    return std::dynamic_pointer_cast<TipsItem>(pop.getWindow(TipsItem::kClassName));
  }
  // Unlike the item tip, this one takes the record itself as its data and finds the design row
  // from item_id; extra can carry a quality.
  std::shared_ptr<TipsEquip> openEquip(const trans::SUserItem& p, core::Value extra = {}) {
    tips.showTips({0, 0}, TipsMgr::TYPE_EQUIP, trans::toValue(p), std::move(extra));
    seconds(0.5);
    return std::dynamic_pointer_cast<TipsEquip>(pop.getWindow(TipsEquip::kClassName));
  }
  // Presses and releases at the node's centre in world space, with a frame after each so that the
  // two touches are handled separately.
  void tap(const engine::NodePtr& n) {
    const engine::Vec2 at =
        n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    director.injectTouchBegan(1, at);
    frames(1);
    director.injectTouchEnded(1, at);
    frames(1);
  }
};

// A missing node or one that is not a Text gives a marker instead of an empty string, so it can't
// pass for an empty label.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "<no text>";
}

// Follows a dotted path of child names, so "midInfo.add" is the child add of midInfo. A null root
// gives null.
engine::NodePtr at(const engine::NodePtr& root, const std::string& path) {
  return root ? ui::fieldPath(*root, path) : nullptr;
}

using Colour = engine::Color3B;

// --- equipment helpers -----------------------------------------------------------------

TEST(EquipmentTipsPort, NamesScoreSuitsAndScaledValues) {
  // The score and suit helpers read the design tables, so even these plain functions need the
  // world.
  ItemTipsWorld w;
  // 0 and 5 lie just outside the known types 1 to 4 and give an empty name.
  const std::vector<std::pair<int, std::string>> types{{0, ""},     {1, "布甲"}, {2, "皮甲"},
                                                       {3, "锁甲"}, {4, "板甲"}, {5, ""}};
  for (const auto& [type, name] : types) EXPECT_EQ(ports::getEquipTypeName(type), name) << type;
  // Qualities run from 21 to 25; the values on either side give an empty name.
  const std::vector<std::pair<int, std::string>> qualities{
      {20, ""}, {21, "白"}, {22, "绿"}, {23, "蓝"}, {24, "紫"}, {25, "橙"}, {26, ""}};
  for (const auto& [q, name] : qualities) EXPECT_EQ(ports::getEquipmentQualityName(q), name) << q;

  // (13333 + 2500 + 3000 / 3) * 100 / 10000 * (2 ^ 2 + 0.5) = 757.485
  trans::SWildItem rec = piece(3001, 2500, 3000);
  // The fraction is cut off, not rounded.
  EXPECT_EQ(ports::getEquipmentScore(&rec, 2), 757);
  EXPECT_EQ(ports::getEquipmentScore(nullptr, 2), 0);

  // The suit of tier, quality and armour type; the first effect pair is the bonus.
  ASSERT_NE(ports::getEquipSuit(2, 21, 1), nullptr);
  EXPECT_EQ(ports::getEquipSuit(2, 21, 1)->id, 2);
  // With only the armour type changed another suit is found, so all three keys take part in the
  // search.
  EXPECT_EQ(ports::getEquipSuit(2, 21, 2)->id, 1);
  EXPECT_EQ(ports::getEquipSuit(4, 21, 1), nullptr);
  EXPECT_EQ(ports::equipSuitBonusText(2, 21, 1), "生命+100");
  EXPECT_EQ(ports::equipSuitBonusText(2, 25, 1), "生命+500");  // effect level from the pair
  // No suit exists for tier 4, so the text is empty rather than an error.
  EXPECT_EQ(ports::equipSuitBonusText(4, 21, 1), "");

  // The shown value is base * (10000 + factor) / 10000, cut to a whole number: 100 at 2499 is
  // 124.99 and shows 124, and 50 at 2500 is 62.5 and shows 62. The 1400 case guards against
  // rounding: 100 * 1.14 in doubles falls just below 114 and would be cut to 113.
  const struct {
    double base;
    std::int64_t factor, shown;
  } scaled[] = {{100, 2500, 125}, {100, 2499, 124}, {100, 1400, 114},
                {50, 2500, 62},   {100, 0, 100},    {0.5, 10000, 1}};
  for (const auto& c : scaled) {
    EXPECT_EQ(ports::scaledAttr(c.base, c.factor), c.shown) << c.base << " " << c.factor;
  }
}

TEST(EquipmentTipsPort, WornCountsByArmourTypeTierAndQuality) {
  ItemTipsWorld w;
  EXPECT_EQ(ports::getEquipmentCountForQuality(1, 2, 21), 0);
  w.wear(3001, 500, 2);                       // white
  w.wear(3002, 4500, 2);                      // blue
  w.wear(3002, 9000, 1);                      // orange
  w.wear(3003, 9000, 3);                      // another tier
  w.wear(3004, 9000, 3);                      // another armour type
  w.worn.pieces.push_back(piece(999, 9000));  // no row: never counts
  // A piece counts for its own quality and for each lower one. White takes all five matching
  // pieces (2 + 2 + 1), green and blue take the two blue and the orange one, purple and orange
  // only the orange one.
  const struct { int quality, count; } cases[] = {{21, 5}, {22, 3}, {23, 3}, {24, 1}, {25, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ports::getEquipmentCountForQuality(1, 2, c.quality), c.count) << c.quality;
  }
  EXPECT_EQ(ports::getEquipmentCountForQuality(1, 3, 21), 3);
  EXPECT_EQ(ports::getEquipmentCountForQuality(2, 2, 25), 3);
}

TEST(EquipmentTipsPort, RecordValuesReadLoosely) {
  ItemTipsWorld w;
  EXPECT_FALSE(ports::readEquipRecord(core::Value()).has_value());
  // A string is not a record, even when it reads like an item id.
  EXPECT_FALSE(ports::readEquipRecord(core::Value("3001")).has_value());
  core::Value v = trans::toValue(piece(3001, 2500, 1000, {2, 0, 1}));
  // A field of the wrong type falls back to empty while the rest of the record is still read.
  v["slave_attrs"] = "not a list";
  auto rec = ports::readEquipRecord(v);
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->item_id, 3001u);
  EXPECT_TRUE(rec->slave_attrs.empty());

  // An index the design row does not have is left out, with a line on "error".
  const auto odd = ports::readEquipRecord(trans::toValue(piece(3001, 0, 0, {7, 1})));
  auto lines = ports::equipAttrLines(*server::findItem(3001), &*odd);
  // Two base attributes and the one valid random attribute; the unknown index leaves no gap.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].name, "暴击");
  EXPECT_TRUE(lines[2].random);
  EXPECT_TRUE(mentions(w.errors(), "no random attribute 7"));
}

// --- the item tip ----------------------------------------------------------------------

std::vector<std::shared_ptr<engine::RichTextRow>> rowsOf(const TipsItem& tip) {
  std::vector<std::shared_ptr<engine::RichTextRow>> rows;
  for (const auto& c : tip.richCon->getChildren()) {
    // Children of other types are passed over, so the result counts text rows only.
    if (auto r = std::dynamic_pointer_cast<engine::RichTextRow>(c)) rows.push_back(r);
  }
  return rows;
}

TEST(TipsItemPlain, DescriptionRowsUseLevelAndHeader) {
  ItemTipsWorld w;
  // One below the item's use level of 30, so the level line is added, in red.
  w.level.level = 29;
  auto tip = w.openItem(2001);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->width, TipsItem::kNormalWidth);
  // The style tag opens the text, each [br] starts a new row, and the level line comes last.
  EXPECT_EQ(tip->markup(),
            "[font=TIP_C]Heals well[br][font=ITEM_1]Stacks[br][font=ITEM_1]Sells"
            "[br][font=TIP_C_1]使用等级：30");
  auto rows = rowsOf(*tip);
  // Three [br] tags make four rows.
  ASSERT_EQ(rows.size(), 4u);
  const Colour item1{252, 255, 0};
  EXPECT_EQ(rows[1]->getElements().front().color, item1);
  EXPECT_EQ(rows[2]->getElements().front().color, item1);
  EXPECT_EQ(rows[3]->getElements().front().color, (Colour{255, 0, 0}));

  // Header: the name bottom-left at (0, 10), "物品" bottom-right at (width - 50, 10).
  ASSERT_EQ(tip->otherCon->getChildrenCount(), 2u);
  auto name = std::dynamic_pointer_cast<engine::ui::Text>(tip->otherCon->getChildren()[0]);
  auto kind = std::dynamic_pointer_cast<engine::ui::Text>(tip->otherCon->getChildren()[1]);
  ASSERT_TRUE(name && kind);
  EXPECT_EQ(name->getString(), "Potion");
  EXPECT_EQ(name->getPosition(), (engine::Vec2{0, 10}));
  EXPECT_EQ(name->getColor(), (Colour{255, 138, 0}));
  EXPECT_EQ(kind->getString(), "物品");
  EXPECT_EQ(kind->getPosition(), (engine::Vec2{280, 10}));
  EXPECT_EQ(kind->getAnchorPoint(), (engine::Vec2{1, 0}));
  EXPECT_EQ(tip->otherCon->getContentSize().height, name->getContentSize().height + 10);
  // The window is a fixed 50 higher than its text and header together.
  EXPECT_EQ(tip->getContentSize().height,
            50 + tip->richCon->getContentSize().height + tip->otherCon->getContentSize().height);
  EXPECT_EQ(tip->getContentSize().width, 330);

  // At the use level the level line is left out.
  w.level.level = 30;
  // Setting data on the open window redraws it in place, so the rows counted below must not
  // include the old ones.
  tip->setData(core::Value::opaque(server::findItem(2001)), {});
  EXPECT_FALSE(mentions({tip->markup()}, "使用等级"));
  EXPECT_EQ(rowsOf(*tip).size(), 3u);
  // An item without a description shows the style tag alone (the level is reached).
  tip->setData(core::Value::opaque(server::findItem(2002)), {});
  EXPECT_EQ(tip->markup(), "[font=TIP_C]");
}

TEST(TipsItemPlain, DataWithoutRowShowsNothingAndLogs) {
  ItemTipsWorld w;
  // A plain table with an id is not the opaque design row the tip expects, and the id is not
  // looked up.
  w.tips.showTips({0, 0}, TipsMgr::TYPE_ITEM, core::Value::object({{"id", 2001}}));
  w.seconds(0.5);
  auto tip = std::dynamic_pointer_cast<TipsItem>(w.pop.getWindow(TipsItem::kClassName));
  // The window still opens; it only stays empty.
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->richStrs.empty());
  EXPECT_EQ(tip->otherCon->getChildrenCount(), 0u);
  EXPECT_TRUE(mentions(w.errors(), "TipsItem: no item row"));
}

TEST(TipsItemEquip, BaseValuesWithoutRecord) {
  ItemTipsWorld w;
  // Without an extra there is no item record, so the base values show unscaled and no random
  // attributes appear.
  auto tip = w.openItem(3001);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->width, TipsItem::kEquipWidth);
  EXPECT_TRUE(tip->richStrs.empty());
  auto lay = tip->equipLayout;
  ASSERT_NE(lay, nullptr);
  EXPECT_EQ(lay->getParent().get(), tip->otherCon.get());
  EXPECT_EQ(tip->otherCon->getContentSize(), lay->getContentSize());
  // In the equipment form the rich text is empty, so only the layout adds to the fixed 50.
  EXPECT_EQ(tip->getContentSize().height, 50 + lay->getContentSize().height);
  EXPECT_EQ(textOf(at(lay, "title")), "Cloth Helm");
  EXPECT_EQ(textOf(at(lay, "levelInfo.add")), "20");
  EXPECT_EQ(textOf(at(lay, "typeName")), "T2布甲");
  EXPECT_EQ(textOf(at(lay, "info_1")), "力量:100");
  EXPECT_EQ(textOf(at(lay, "info_2")), "智力:50");
  // Rows without an attribute are hidden rather than left with the layout's own text.
  for (int i = 3; i <= 6; ++i) EXPECT_FALSE(at(lay, "info_" + std::to_string(i))->isVisible()) << i;
  EXPECT_TRUE(at(lay, "info_2")->isVisible());
}

TEST(TipsItemEquip, ScaledAndRandomAttributesAndSuitLines) {
  ItemTipsWorld w;
  // Another item than the one in the tip, but of the same tier and armour type, so it counts
  // towards the same suits.
  w.wear(3002, 500, 5);
  auto tip = w.openItem(3001, trans::toValue(piece(3001, 2500, 1000, {2, 0, 1})));
  ASSERT_NE(tip, nullptr);
  auto lay = tip->equipLayout;
  ASSERT_NE(lay, nullptr);
  EXPECT_EQ(textOf(at(lay, "info_1")), "力量:125");
  EXPECT_EQ(textOf(at(lay, "info_2")), "智力:62");
  // Random attributes follow the base ones in the record's order: index 2 first, then index 1.
  // They are scaled by the slave factor, here 10 %, and not by the main one.
  EXPECT_EQ(textOf(at(lay, "info_3")), "闪避:44");
  EXPECT_EQ(textOf(at(lay, "info_4")), "暴击:11");
  // The 0 between the two indexes takes up no row.
  EXPECT_FALSE(at(lay, "info_5")->isVisible());

  // Five white pieces: grey, 5/6.
  const Colour grey{127, 122, 117};
  auto mid = at(lay, "midInfo");
  EXPECT_EQ(textOf(mid), "T2套装(5/6):");
  EXPECT_EQ(mid->getColor(), grey);
  EXPECT_EQ(textOf(at(lay, "midInfo.add")), "生命+100");
  EXPECT_EQ(at(lay, "midInfo.add")->getColor(), grey);
  // The bonus is placed after the measured width of the line before it, so it moves along when the
  // count or tier text changes length.
  EXPECT_EQ(at(lay, "midInfo.add")->getPositionX(), mid->getContentSize().width + 5);
  // White pieces don't count towards the higher qualities, so these lines stay at 0.
  EXPECT_EQ(textOf(at(lay, "arr1")), "T2绿装(0/6):");
  EXPECT_EQ(textOf(at(lay, "arr4")), "T2橙装(0/6):");
  EXPECT_EQ(textOf(at(lay, "arr4.add")), "生命+500");

  // A sixth piece reaches the white suit: gold line, white bonus; the tip piece itself
  // is not counted unless worn.
  w.wear(3001, 4500, 1);
  // The extra is empty this time, so the record from the first call must not linger.
  tip->setData(core::Value::opaque(server::findItem(3001)), {});
  // Taken again after setData, so that the checks read the layout now in use.
  lay = tip->equipLayout;
  EXPECT_EQ(textOf(at(lay, "midInfo")), "T2套装(6/6):");
  EXPECT_EQ(at(lay, "midInfo")->getColor(), (Colour{255, 218, 0}));
  EXPECT_EQ(at(lay, "midInfo.add")->getColor(), Colour::white());
  // The sixth piece is blue: it completes the white suit and is also the only one that counts
  // here.
  EXPECT_EQ(textOf(at(lay, "arr2")), "T2蓝装(1/6):");
  EXPECT_EQ(at(lay, "arr2")->getColor(), grey);
  // Without a record the random attributes are gone again.
  EXPECT_EQ(textOf(at(lay, "info_1")), "力量:100");
  EXPECT_FALSE(at(lay, "info_3")->isVisible());
}

TEST(TipsItemEquip, RowsStopAtTheSixth) {
  ItemTipsWorld w;
  // Three base and six random attributes make nine lines for a layout of six rows. info_4 to
  // info_6 take the random indexes 1 to 3, and the last three lines are dropped.
  auto tip = w.openItem(3005, trans::toValue(piece(3005, 0, 0, {1, 2, 3, 4, 5, 6})));
  ASSERT_NE(tip, nullptr);
  auto lay = tip->equipLayout;
  EXPECT_EQ(textOf(at(lay, "info_4")), "闪避:4");
  EXPECT_EQ(textOf(at(lay, "info_5")), "力量:5");
  EXPECT_EQ(textOf(at(lay, "info_6")), "智力:6");
  // Dropping the surplus lines is normal and logs nothing.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// --- the equipment tip -----------------------------------------------------------------

TEST(TipsEquipWindow, WithoutQualityIs460HighWithoutTitle) {
  ItemTipsWorld w;
  // Five white pieces, one short of the suit.
  w.wear(3002, 500, 5);
  auto tip = w.openEquip(piece(3001, 2500, 1000, {2, 0, 1}));
  ASSERT_NE(tip, nullptr);
  // The extra holds no quality, so no title is made and the window is exactly as high as its
  // background.
  EXPECT_EQ(tip->title, nullptr);
  EXPECT_EQ(tip->height, 460);
  EXPECT_EQ(tip->bgHeight, 460);
  EXPECT_EQ(tip->getContentSize(), (engine::Size{491, 460}));
  EXPECT_EQ(tip->bg->getContentSize(), (engine::Size{491, 460}));
  // The close button sits 30 in from the right and top edges: 491 - 30 and 460 - 30.
  EXPECT_EQ(tip->base_close->getPosition(), (engine::Vec2{461, 430}));
  EXPECT_EQ(tip->base_close->getLocalZOrder(), TipsEquip::kCloseZ);
  EXPECT_EQ(tip->content->getParent().get(), tip->bg.get());

  auto c = tip->content;
  // main_attr_factor 2500 lies in the green band.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(at(c, "itemLay.itemBg"))
                ->getImageSource()
                .name,
            "image/ui/StoreUI/ItemBg/ItemBg_2.png");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(at(c, "itemLay.icon"))
                ->getImageSource()
                .name,
            "image/icon/item/301.png");
  EXPECT_EQ(textOf(at(c, "itemLay.name")), "Cloth Helm");
  // The name takes the colour of the same quality band as the item's background.
  EXPECT_EQ(at(c, "itemLay.name")->getColor(), (Colour{49, 255, 22}));
  EXPECT_EQ(textOf(at(c, "info_1.value")), "布甲");
  EXPECT_EQ(textOf(at(c, "info_2.value")), "T2");
  EXPECT_EQ(textOf(at(c, "info_3.value")), "20");
  // (13333 + 2500 + 1000 / 3) * 100 / 10000 * 4.5 = 727.5
  EXPECT_EQ(textOf(at(c, "score_num")), "评分:727");

  // The first three info rows hold type, tier and level, so attributes start at info_4.
  EXPECT_EQ(textOf(at(c, "info_4")), "力量：");
  EXPECT_EQ(textOf(at(c, "info_4.value")), "125");
  EXPECT_EQ(at(c, "info_4.value")->getColor(), (Colour{49, 255, 22}));
  EXPECT_EQ(textOf(at(c, "info_5.value")), "62");
  // A random row has a fixed label, and its value holds both name and number.
  EXPECT_EQ(textOf(at(c, "info_6")), "随机属性：");
  EXPECT_EQ(textOf(at(c, "info_6.value")), "闪避44");
  EXPECT_EQ(at(c, "info_6.value")->getColor(), (Colour{83, 233, 255}));
  EXPECT_EQ(textOf(at(c, "info_7.value")), "暴击11");
  // Rows 4 to 7 are in use; the rest of the layout's attribute rows are hidden.
  for (int i = 8; i <= 15; ++i) EXPECT_FALSE(at(c, "info_" + std::to_string(i))->isVisible()) << i;

  // Five white pieces: not reached.
  EXPECT_EQ(textOf(at(c, "midInfo")), "T2套装(   /6)：");
  // The count is a separate label laid over the gap in the line's text, which lets it have its own
  // colour.
  EXPECT_EQ(textOf(at(c, "midInfo.num")), "5");
  EXPECT_EQ(at(c, "midInfo.num")->getColor(), (Colour{255, 0, 0}));
  EXPECT_EQ(textOf(at(c, "midInfo.add")), "生命+100");
  EXPECT_EQ(at(c, "midInfo.add")->getColor(), (Colour{232, 161, 97}));
  // This tip has lines for green, blue and purple below the white one; the arrays start at 0 and
  // the layout's names at 1.
  const char* names[] = {"绿", "蓝", "紫"};
  const char* bonuses[] = {"生命+200", "生命+300", "生命+400"};
  for (int i = 1; i <= 3; ++i) {
    const std::string arr = "arr" + std::to_string(i);
    EXPECT_EQ(textOf(at(c, arr)), std::string("全身") + names[i - 1] + "装(   /6)：");
    // The count's name repeats the line's number, as in arr2.num2.
    EXPECT_EQ(textOf(at(c, arr + ".num" + std::to_string(i))), "0");
    EXPECT_EQ(textOf(at(c, arr + ".add")), bonuses[i - 1]);
    // The bonus of a suit not reached is grey here, unlike that of the white line above.
    EXPECT_EQ(at(c, arr + ".add")->getColor(), (Colour{110, 110, 110}));
    EXPECT_FALSE(at(c, arr + ".open")->isVisible());
    EXPECT_EQ(at(c, arr + ".open")->getPositionX(), at(c, arr + ".add")->getPositionX() + 200);
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(TipsEquipWindow, QualityTitleAndRedrawReplaceTheOldState) {
  ItemTipsWorld w;
  w.wear(3002, 4500, 6);  // six blue pieces: white, green and blue suits reached
  // The quality in the extra picks the title and its icon; it does not change the piece's own
  // quality, which comes from its main factor.
  auto tip = w.openEquip(piece(3001, 500), core::Value::object({{"quality", 3}}));
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(tip->title, nullptr);
  EXPECT_EQ(tip->title->getParent().get(), tip->bg.get());
  EXPECT_EQ(tip->title->getPosition(), (engine::Vec2{0, 450}));
  EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::ImageView>(at(tip->title, "qualityIcon"))
                ->getImageSource()
                .name,
            "equiptip_type3.png");
  EXPECT_EQ(tip->content->getLocalZOrder(), TipsEquip::kContentZ);
  // With a title the window is 60 higher than its background, 540 against 480. The close button
  // follows the window's height: 540 - 30 = 510.
  EXPECT_EQ(tip->height, 540);
  EXPECT_EQ(tip->bg->getContentSize(), (engine::Size{491, 480}));
  EXPECT_EQ(tip->getContentSize(), (engine::Size{491, 540}));
  EXPECT_EQ(tip->base_close->getPosition(), (engine::Vec2{461, 510}));

  auto c = tip->content;
  const Colour green{49, 255, 22};
  EXPECT_EQ(textOf(at(c, "midInfo.num")), "6");
  EXPECT_EQ(at(c, "midInfo.num")->getColor(), green);
  EXPECT_EQ(at(c, "midInfo.add")->getColor(), green);
  // arr2 is the blue line, reached by the six blue pieces.
  EXPECT_EQ(textOf(at(c, "arr2.num2")), "6");
  EXPECT_EQ(at(c, "arr2")->getColor(), green);
  EXPECT_EQ(at(c, "arr2.add")->getColor(), green);
  // Blue pieces don't count for purple, so this line keeps its red count and its plain colour.
  EXPECT_EQ(textOf(at(c, "arr3.num3")), "0");
  EXPECT_EQ(at(c, "arr3.num3")->getColor(), (Colour{255, 0, 0}));
  EXPECT_NE(at(c, "arr3")->getColor(), green);
  // A factor of 500 adds 5 % to the base of 100.
  EXPECT_EQ(textOf(at(c, "info_4.value")), "105");  // no random rows without slave_attrs
  EXPECT_FALSE(at(c, "info_6")->isVisible());

  // New data without quality: the title goes, the panel is 460 high, the rows follow.
  w.worn.pieces.clear();
  // Three base and nine random attributes make twelve lines, which fill info_4 to info_15 exactly.
  // An index may come up more than once and gets a row each time.
  tip->setData(trans::toValue(piece(3005, 0, 0, {1, 2, 3, 4, 5, 6, 1, 2, 3})), {});
  EXPECT_EQ(tip->title, nullptr);
  // Counts what is left on the background besides the content: clearing the pointer alone would
  // leave the old title on screen.
  int titles = 0;
  for (const auto& child : tip->bg->getChildren()) titles += child != tip->content ? 1 : 0;
  EXPECT_EQ(titles, 0);
  EXPECT_EQ(tip->getContentSize(), (engine::Size{491, 460}));
  // c was taken before setData, so the content is refilled in place and rows hidden earlier have
  // to be shown again.
  EXPECT_TRUE(at(c, "info_6")->isVisible());
  EXPECT_EQ(textOf(at(c, "info_15.value")), "智力6");  // the 12th line, the layout's last
  // The green of a reached suit must be undone once the pieces are gone.
  EXPECT_EQ(at(c, "arr2")->getColor(), Colour::white());
  EXPECT_EQ(textOf(at(c, "midInfo.num")), "0");
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(TipsEquipWindow, BadRecordFillsNothingAndCloseButtonLeavesATrail) {
  ItemTipsWorld w;
  // The record is readable but its item has no design row, so the window opens at its usual size
  // with empty labels.
  auto tip = w.openEquip(piece(999, 0));
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(mentions(w.errors(), "TipsEquip: no item row"));
  EXPECT_EQ(textOf(at(tip->content, "itemLay.name")), "");
  EXPECT_EQ(tip->getContentSize(), (engine::Size{491, 460}));

  w.tap(tip->base_close);
  w.seconds(0.5);
  EXPECT_FALSE(w.pop.isOpen(TipsEquip::kClassName));
  const auto& q = w.trail.data().queue;
  // The trail line names the base class that handles the close button, not the window that was
  // closed.
  EXPECT_NE(std::find(q.begin(), q.end(), "UI: TipsBase click btn_close"), q.end());
}

TEST(TipsItemEquip, CloseButtonLeavesATrail) {
  ItemTipsWorld w;
  auto tip = w.openItem(3001);
  ASSERT_NE(tip, nullptr);
  // The item tip gets its close button from the same base, so it leaves the same trail line as the
  // equipment tip.
  w.tap(tip->base_close);
  w.seconds(0.5);
  EXPECT_FALSE(w.pop.isOpen(TipsItem::kClassName));
  const auto& q = w.trail.data().queue;
  EXPECT_NE(std::find(q.begin(), q.end(), "UI: TipsBase click btn_close"), q.end());
}

}  // namespace
