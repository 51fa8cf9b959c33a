// The pickers' rules: tabs, orders and filters of the lists, cell looks, the sub-button
// column, the tap-or-hold decision, the attachment records and the emoticon grid.
#include <gtest/gtest.h>

#include <map>

#include "game/chat/ChatAddData.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/view/ChatAddRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace ca = game::chat_add;

// Goes through the five tabs against a table of expected values, then checks the numbers just
// outside it. Those give a null pointer, so a caller has to test the result before using it.
TEST(ChatPickRules, TabsNameTheirListsCellsAndRowSizesAndOnlyTheGlyphTabIsDead) {
  struct Row {
    int n;
    const char* list;
    const char* cell;
    int perRow;
    double w, h;
    bool enabled;
  };
  const Row rows[] = {
      {1, "image/ui/ChatUI/ChatDiao.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 4, 288, 72, false},
      {2, "image/ui/ChatUI/ChatZhuan.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 3, 288, 72, true},
      {3, "image/ui/ChatUI/ChatTu.ExportJson", "image/ui/ChatUI/ChatTuUntil.ExportJson", 1, 360, 100, true},
      {4, "image/ui/ChatUI/ChatWu.ExportJson", "image/ui/ChatUI/ChatDiaoUntil.ExportJson", 4, 288, 72, true},
      {5, "image/ui/ChatUI/ChatYing.ExportJson", "image/ui/ChatUI/ChatYingUntil.ExportJson", 4, 288, 85, true},
  };
  for (const Row& r : rows) {
    const ca::Tab* t = ca::tab(r.n);
    ASSERT_NE(t, nullptr) << r.n;
    // The layouts are C strings; the STREQ form compares their text, where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(t->listLayout, r.list);
    EXPECT_STREQ(t->cellLayout, r.cell);
    EXPECT_EQ(t->perRow, r.perRow);
    EXPECT_EQ(t->row.width, r.w);
    EXPECT_EQ(t->row.height, r.h);
    EXPECT_EQ(t->enabled, r.enabled);
  }
  EXPECT_EQ(ca::tab(0), nullptr);
  EXPECT_EQ(ca::tab(6), nullptr);
}

// Covers the small tables behind a cell's look, including the values next to their ends. Element
// and name colour lookups return no value outside their tables, while star marks are capped at
// five.
TEST(ChatPickRules, CellLooksFollowTheirTables) {
  EXPECT_EQ(ca::cellFrame(3), "image/ui/ChatUI/chat_kuan/diaowen_3.png");
  // Colour categories count from white.
  EXPECT_EQ(ca::equipColour(trans::consts::kCoinEquipWhite), 1);
  // The category is the distance from white plus one, so white + 4 gives 5.
  EXPECT_EQ(ca::equipColour(trans::consts::kCoinEquipWhite + 4), 5);

  struct E {
    int type;
    const char* label;
    engine::Color3B colour;
  };
  for (const E& e : {E{1, "土系", {255, 218, 0}}, E{2, "火系", {255, 0, 4}}, E{3, "水系", {0, 255, 240}},
                     E{4, "风系", {255, 255, 255}}}) {
    auto l = ca::totemElement(e.type);
    ASSERT_TRUE(l) << e.type;
    EXPECT_EQ(l->text, e.label);
    EXPECT_EQ(l->colour, e.colour);
  }
  EXPECT_FALSE(ca::totemElement(0));
  EXPECT_FALSE(ca::totemElement(5));

  const std::map<int, engine::Color3B> names{
      {1, {255, 255, 255}}, {2, {0, 56, 0}}, {3, {0, 90, 255}}, {4, {162, 0, 255}}, {5, {255, 48, 0}}};
  for (const auto& [level, colour] : names) EXPECT_EQ(ca::totemNameColour(level), colour) << level;
  EXPECT_FALSE(ca::totemNameColour(6));

  // A design quality of 0 counts as 1.
  EXPECT_EQ(ca::totemQualityFrame(0), "qu_totem_0.png");
  // Frame files count from 0 and qualities from 1, so quality 4 uses frame 3. Quality 0 would give
  // -1 and is raised to 1 first.
  EXPECT_EQ(ca::totemQualityFrame(1), "qu_totem_0.png");
  EXPECT_EQ(ca::totemQualityFrame(4), "qu_totem_3.png");

  // Hero marks: 1 to 4 that many, 5 and more all five.
  const std::pair<int, int> marks[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 5}, {9, 5}};
  for (auto [star, shown] : marks) EXPECT_EQ(ca::heroStarMarks(star), shown) << star;
  EXPECT_EQ(ca::totemLitStars(3), 3);
}

// Takes plain ints for star and level and narrows them to the 16-bit fields of the record, which
// keeps the roster tables below short.
trans::SUserSoldier hero(std::uint32_t guid, std::uint32_t design, int star, int level) {
  trans::SUserSoldier h;
  h.guid = guid;
  h.soldier_id = design;
  h.star = static_cast<std::uint16_t>(star);
  h.level = static_cast<std::uint16_t>(level);
  return h;
}

// Asking for plate drops hero 6, who wears cloth, hero 7, whose design has no row, and heroes 4
// and 5 with 0 and 7 stars. The rest go by stars: 8 with six, 2 with five, then 3 and 1 with three
// each, where level 40 comes before level 10.
TEST(ChatPickRules, HeroesOfOneArmourTypeAreListedByStarThenLevelAndOnlyWithOneToSixStars) {
  // Designs 1xx wear plate (4), 2xx cloth (1); design 999 has no row.
  auto typeOf = [](std::uint32_t id) -> std::optional<std::int64_t> {
    if (id == 999) return std::nullopt;
    return id < 200 ? 4 : 1;
  };
  const std::vector<trans::SUserSoldier> roster{
      hero(1, 101, 3, 10), hero(2, 102, 5, 2),  hero(3, 103, 3, 40), hero(4, 104, 0, 90),
      hero(5, 105, 7, 90), hero(6, 201, 6, 50), hero(7, 999, 4, 1),  hero(8, 106, 6, 1),
  };
  std::vector<std::uint32_t> guids;
  for (const auto& h : ca::heroEntries(roster, 4, typeOf)) guids.push_back(h.guid);
  EXPECT_EQ(guids, (std::vector<std::uint32_t>{8, 2, 3, 1}));
  EXPECT_EQ(ca::heroEntries(roster, 1, typeOf).size(), 1u);
  EXPECT_TRUE(ca::heroEntries(roster, 2, typeOf).empty());
}

// Guids 1 to 4 have levels 2, 5, 1 and 3, so the order by falling level is 2, 4, 1, 3. An empty
// list gives an empty order.
TEST(ChatPickRules, TotemsGoByLevelHighestFirst) {
  std::vector<trans::STotem> list(4);
  const std::uint32_t levels[] = {2, 5, 1, 3};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].guid = static_cast<std::uint32_t>(i + 1);
    list[i].level = levels[i];
  }
  std::vector<std::uint32_t> order;
  for (const auto& t : ca::totemOrder(list)) order.push_back(t.guid);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 4, 1, 3}));
  EXPECT_TRUE(ca::totemOrder({}).empty());
}

// Buttons 2 and 3 stand for types 3 and 2, so a button's number must not be used as a type
// directly. A button past the fourth gives 0.
TEST(ChatPickRules, GlyphButtonsSelectTypesAndTheListIsOneSelectionPass) {
  EXPECT_EQ(ca::glyphTypeOfButton(1), 1);
  EXPECT_EQ(ca::glyphTypeOfButton(2), 3);
  EXPECT_EQ(ca::glyphTypeOfButton(3), 2);
  EXPECT_EQ(ca::glyphTypeOfButton(4), 4);
  EXPECT_EQ(ca::glyphTypeOfButton(5), 0);

  // Only the number of plain and hidden attributes matters for the order, so the lists are resized
  // and their contents left at defaults.
  auto glyph = [](std::uint32_t guid, std::uint32_t id, std::size_t attrs, std::size_t hidden) {
    trans::STotemGlyph g;
    g.guid = guid;
    g.id = id;
    g.attr_list.resize(attrs);
    g.hide_attr_list.resize(hidden);
    return g;
  };
  // Design id / 100 is the glyph type.
  auto typeOf = [](std::uint32_t id) -> std::optional<std::int64_t> { return id / 100; };
  // Glyph 2 has design 201, type 2, and is left out. Among the others the comparison runs in a
  // circle: 3 beats 1, 4 beats 3 and 1 beats 4. It is therefore no valid ordering for std::sort,
  // and the expected result depends on the exact pass, including the swap that moves the chosen
  // glyph into place and the replaced one into its old position.
  const std::vector<trans::STotemGlyph> list{glyph(1, 101, 1, 0), glyph(2, 201, 3, 0), glyph(3, 102, 2, 0),
                                             glyph(4, 103, 0, 2), glyph(5, 104, 3, 0)};
  std::vector<std::uint32_t> order;
  for (const auto& g : ca::glyphEntries(list, 1, typeOf)) order.push_back(g.guid);
  // Each later glyph is weighed against the choice so far, not the best: place 1 ends on
  // 5 (3 beats 1, 4 beats 3 by hidden ones, 5 beats 4); place 2 on 1 (4 beats 3, then
  // 1 beats 4 by plain ones); place 3 on 3.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{5, 1, 3, 4}));
}

TEST(ChatPickRules, ThePanelStandsBelowTheSelectedButtonAndTheRestBelowIt) {
  // Plate at the top, cloth at the bottom; buttons 40 high, a panel of 200.
  const auto c = ca::subColumn({4, 3, 2, 1}, 3, 400, 40, 200);
  EXPECT_EQ(c.button[3], 400);  // plate
  EXPECT_EQ(c.button[2], 360);  // mail, selected
  EXPECT_EQ(c.panel, 320);
  EXPECT_EQ(c.button[1], 120);
  EXPECT_EQ(c.button[0], 80);
  // With the lowest button selected nothing has to make room: it stands at 400 - 3 * 40 = 280, and
  // the panel follows 40 below.
  const auto bottom = ca::subColumn({4, 3, 2, 1}, 1, 400, 40, 200);
  EXPECT_EQ(bottom.button[0], 280);
  EXPECT_EQ(bottom.panel, 240);
}

// The limit has to be exceeded, not just reached. Four frames of 0.05 add up to 0.2 and still
// post, while the fifth turns the touch into a hold, after which the release posts nothing.
TEST(ChatPickRules, ATouchPostsOnAShortReleaseInsideAndBecomesAHoldOnceAfterAFifthOfASecond) {
  struct Case {
    int frames;
    double dt;
    bool inside;
    bool posts;
    int holds;
  };
  for (const Case& c : {Case{3, 0.05, true, true, 0}, Case{4, 0.05, true, true, 0}, Case{5, 0.05, true, false, 1},
                        Case{30, 0.05, true, false, 1}, Case{2, 0.05, false, false, 0}}) {
    ca::Hold h;
    h.begin();
    int holds = 0;
    // tick reports the change to a hold with a single true, so 30 frames still count one hold and
    // the caller opens its view once.
    for (int i = 0; i < c.frames; ++i) holds += h.tick(c.dt) ? 1 : 0;
    EXPECT_EQ(holds, c.holds) << c.frames;
    EXPECT_EQ(h.release(c.inside), c.posts) << c.frames;
    // A release clears the flag and the time, whatever it returned, so the next touch starts from
    // zero.
    EXPECT_FALSE(h.pressflag());
    EXPECT_EQ(h.held(), 0);
  }
  // A release with no touch started posts nothing.
  ca::Hold idle;
  EXPECT_FALSE(idle.release(true));
}

TEST(ChatPickRules, AttachmentRecordsCarryTheirKindAndReadBackAsLinks) {
  trans::STotem totem;
  totem.guid = 55;
  totem.id = 80101;
  totem.level = 3;
  auto tu = ca::totemAttachment(1234, totem);
  // Writing and reading back sends the record through the text form it has in a message, so the
  // checks cover the encoding as well as the fields.
  auto read = game::ChatAddData::read(game::ChatAddData::write(tu));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->get("leixin").asString(), "TU");
  EXPECT_EQ(read->get("target_id").asInt(), 1234);
  EXPECT_EQ(read->get("totem_id").asInt(), 55);
  EXPECT_EQ(read->get("id").asInt(), 80101);
  EXPECT_EQ(read->get("level").asInt(), 3);

  trans::SUserSoldier h = hero(9, 101, 3, 10);
  h.quality = 7;
  auto ying = ca::heroAttachment(1234, h);
  EXPECT_EQ(ying.get("soldier_guid").asInt(), 9);
  EXPECT_EQ(ying.get("id").asInt(), 101);
  EXPECT_EQ(ying.get("quality").asInt(), 7);
  EXPECT_EQ(ying.get("leixin").asString(), "YING");

  trans::SUserItem piece;
  piece.item_id = 60;
  piece.guid = 77;
  piece.main_attr_factor = 1500;
  piece.slave_attrs = {3, 4};
  // A piece travels as its whole item record with the kind and the quality added, which is why
  // factors and lists survive the trip too.
  auto zhuan = game::ChatAddData::read(game::ChatAddData::write(ca::pieceAttachment(piece, 4)));
  ASSERT_TRUE(zhuan);
  EXPECT_EQ(zhuan->get("leixin").asString(), "ZHUAN");
  EXPECT_EQ(zhuan->get("quality").asInt(), 4);
  EXPECT_EQ(zhuan->get("guid").asInt(), 77);  // the whole record
  EXPECT_EQ(zhuan->get("main_attr_factor").asInt(), 1500);
  EXPECT_EQ(zhuan->get("slave_attrs").asArray().size(), 2u);
  EXPECT_EQ(ca::itemAttachment(piece).get("leixin").asString(), "WU");
  // A plain item carries no quality. Reading the absent field gives a value that is not a number,
  // so a reader has to test for that.
  EXPECT_FALSE(ca::itemAttachment(piece).get("quality").isNumber());

  auto tao = ca::suitAttachment(1234, 2, 3);
  EXPECT_EQ(tao.get("equip_type").asInt(), 2);
  EXPECT_EQ(tao.get("level").asInt(), 3);
  // The link's name is built from the record alone: level 3 gives "T3" and equipment type 2 gives
  // the leather armour's name.
  auto link = game::ChatAddData::link(tao);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->name, "T3皮甲");

  trans::STotemGlyph g;
  g.id = 7;
  g.attr_list.push_back({});
  auto diao = ca::glyphAttachment(g);
  EXPECT_EQ(diao.get("leixin").asString(), "DIAO");
  EXPECT_EQ(diao.get("attr_list").asArray().size(), 1u);
}

// A place maps to code (row - 1) * 5 + column: row 3, column 2 is 12, and row 10, column 3 is 48,
// the last one. The two places after it have no code.
TEST(ChatPickRules, TheEmoticonGridHasTenRowsOfFiveWithTheLastTwoPlacesEmpty) {
  const auto codes = game::ExpressionData::getShowList();
  EXPECT_EQ(ca::faceAt(codes, 1, 1), "#1 ");
  EXPECT_EQ(ca::faceAt(codes, 3, 2), "#12 ");
  EXPECT_EQ(ca::faceAt(codes, 10, 3), "#48 ");
  EXPECT_FALSE(ca::faceAt(codes, 10, 4));
  EXPECT_FALSE(ca::faceAt(codes, 10, 5));
  // Column 6 would work out as code 6, the start of row 2. The column is checked by itself, so it
  // gives nothing.
  EXPECT_FALSE(ca::faceAt(codes, 1, 6));
  EXPECT_EQ(ca::faceNumber("#17 "), 17);
  // The closing space is optional when reading a number back, but at least one digit is needed; "#
  // " yields no value, not 0.
  EXPECT_EQ(ca::faceNumber("#5"), 5);
  EXPECT_FALSE(ca::faceNumber("#x "));
  EXPECT_FALSE(ca::faceNumber("# "));
}

}  // namespace
