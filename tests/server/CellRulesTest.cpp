// The number and pattern rules and the column kinds, through the real loader on a probe
// table that has one column of every kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"

namespace {

using server::Pair;
using server::Triple;

struct ProbeRecord {
  server::KeyNumber id = 0;
  server::Number n;
  server::Text t;
  server::PairCell p;
  server::TripleCell tr;
  server::NumberList nl;
  server::TextList tl;
  server::PairList pl;
  server::TripleList tpl;
};

struct ProbeTable {
  using Record = ProbeRecord;
  static constexpr std::string_view name = "Probe";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(n),          GC_COLUMN(t),          GC_COLUMN(p),          GC_COLUMN(tr),
      GC_LIST_COLUMN(nl, 4), GC_LIST_COLUMN(tl, 3), GC_LIST_COLUMN(pl, 3), GC_LIST_COLUMN(tpl, 2)};
};

struct TextKeyRecord {
  server::KeyText name;
  server::Number v;
};
struct TextKeyTable {
  using Record = TextKeyRecord;
  static constexpr std::string_view name = "TextKey";
  static constexpr auto keys = std::tuple{GC_COLUMN(name)};
  static constexpr auto columns = std::tuple{GC_COLUMN(v)};
};

server::TableMap<ProbeTable> probe(const std::string& rows) {
  return server::buildTable<ProbeTable>(server::JsonRows::fromText("{\"Array\":[" + rows + "]}"));
}

// One row with id 1 and the given cell in the number, pair and triple columns.
ProbeRecord probeCell(const std::optional<std::string>& cell) {
  std::string row = "{\"id\":1";
  if (cell) row += ",\"n\":" + *cell + ",\"p\":" + *cell + ",\"tr\":" + *cell;
  row += "}";
  auto map = probe(row);
  EXPECT_EQ(map.size(), 1u);
  return map.size() == 1 ? *map.at(0).second : ProbeRecord{};
}

struct CellCase {
  const char* label;
  std::optional<std::string> json;  // nothing: the row has no such column
  std::optional<double> number;     // the number rule; nothing: no number
  std::optional<Pair> pair;
  std::optional<Triple> triple;
};

const CellCase kCellCases[] = {
    {"empty", "\"\"", 0, {}, {}},
    {"missing", std::nullopt, 0, {}, {}},
    {"blanks around", "\" 12 \"", 12, {}, {}},
    {"hex", "\"0x10\"", 16, {}, {}},
    {"fraction", "\"1.5\"", 1.5, {}, {}},
    {"letters", "\"abc\"", {}, {}, {}},
    {"trailing letters", "\"12abc\"", {}, {}, {}},
    {"pair", "\"5%3\"", {}, Pair{5, 3}, {}},
    {"signed pair", "\"-5%3\"", {}, Pair{5, 3}, {}},
    {"pair with blanks", "\"5 % 3\"", {}, {}, {}},
    {"decimal pair", "\"1.5%2\"", {}, Pair{5, 2}, {}},
    {"three parts", "\"5%3%7\"", {}, Pair{5, 3}, Triple{5, 3, 7}},
    {"letters in a part", "\"ab%3\"", {}, {}, {}},
    {"hex parts", "\"0x10%2%1\"", {}, Pair{16, 2}, Triple{16, 2, 1}},
    {"text around a pair", "\"id:7%8 rest\"", {}, Pair{7, 8}, {}},
    {"zero", "\"0\"", 0, {}, {}},
    {"JSON number", "7", 7, {}, {}},
    {"JSON zero", "0", 0, {}, {}},
    {"negative", "\"-3\"", -3, {}, {}},
    {"plus sign", "\"+4\"", 4, {}, {}},
    {"exponent", "\"2e3\"", 2000, {}, {}},
    {"inf", "\"inf\"", {}, {}, {}},
    {"nan", "\"nan\"", {}, {}, {}},
    {"hex fraction", "\"0x1p4\"", {}, {}, {}},
    {"signed hex", "\"-0x10\"", {}, {}, {}},
    {"bare 0x", "\"0x\"", {}, {}, {}},
    {"blanks only", "\"  \"", {}, {}, {}},
    {"out of range", "\"1e999\"", {}, {}, {}},
    {"null", "null", {}, {}, {}},
};

TEST(CellRules, NumberPairAndTripleCells) {
  for (const CellCase& c : kCellCases) {
    SCOPED_TRACE(c.label);
    // The rule itself, on the text of a string cell.
    if (c.json && c.json->front() == '"') {
      std::string text = c.json->substr(1, c.json->size() - 2);
      EXPECT_EQ(server::cellNumber(text), c.number);
    }
    ProbeRecord r = probeCell(c.json);
    // A number field is set only by a number other than 0.
    if (c.number && *c.number != 0) {
      EXPECT_EQ(r.n, c.number);
    } else {
      EXPECT_FALSE(r.n.has_value());
    }
    EXPECT_EQ(r.p, c.pair);
    EXPECT_EQ(r.tr, c.triple);
  }
}

TEST(CellRules, PatternTakesTheFirstPlaceThatMatches) {
  // The first joined runs decide; a later well-formed pair does not rescue a bad first one.
  EXPECT_EQ(server::patternPair("x%y 5%3"), std::nullopt);
  // A run that is not joined is passed over.
  EXPECT_EQ(server::patternPair("ab% 5%3"), (Pair{5, 3}));
  EXPECT_EQ(server::patternTriple("5%3% 1%2%3"), (Triple{1, 2, 3}));
  EXPECT_EQ(server::patternPair("12abc%3"), std::nullopt);
  EXPECT_EQ(server::patternPair("1e2%3"), (Pair{100, 3}));
}

// The letters and digits of a run, at each end of each class and just outside it. A
// letter glued to the front of "5" spoils the part; any other sign ends the run there.
TEST(CellRules, PatternRunsHoldExactlyTheAsciiLettersAndDigits) {
  const std::pair<const char*, std::optional<Pair>> cases[] = {
      {"`5%3", Pair{5, 3}},  {"a5%3", std::nullopt}, {"b5%3", std::nullopt},
      {"y5%3", std::nullopt}, {"z5%3", std::nullopt}, {"{5%3", Pair{5, 3}},
      {"@5%3", Pair{5, 3}},  {"A5%3", std::nullopt}, {"B5%3", std::nullopt},
      {"Y5%3", std::nullopt}, {"Z5%3", std::nullopt}, {"[5%3", Pair{5, 3}},
      {"/5%3", Pair{5, 3}},  {"50%3", Pair{50, 3}},  {"51%3", Pair{51, 3}},
      {"58%3", Pair{58, 3}}, {"59%3", Pair{59, 3}},  {":5%3", Pair{5, 3}},
  };
  for (const auto& [cell, pair] : cases) EXPECT_EQ(server::patternPair(cell), pair) << cell;
}

TEST(CellRules, TextCells) {
  auto map =
      probe(R"({"id":1,"t":""},{"id":2,"t":"x y"},{"id":3,"t":5},{"id":4,"t":1.5},{"id":5})");
  ASSERT_EQ(map.size(), 5u);
  EXPECT_FALSE((*map.get(1))->t.has_value());
  EXPECT_EQ((*map.get(2))->t, "x y");
  EXPECT_EQ((*map.get(3))->t, "5");
  EXPECT_EQ((*map.get(4))->t, "1.5");
  EXPECT_FALSE((*map.get(5))->t.has_value());
}

TEST(CellRules, ListsCloseUpOverCellsThatAddNothing) {
  auto map = probe(R"(
    {"id":1,"nl1":"7","nl2":"","nl3":"0"},
    {"id":2,"nl1":"7","nl2":"","nl3":"0","nl4":"abc"},
    {"id":3,"tl1":"","tl2":"b","tl3":3},
    {"id":4,"pl1":"1%2","pl2":"","pl3":"5%6"},
    {"id":5,"pl1":"5 % 6","pl2":"bad","tpl1":"5%3","tpl2":"1%2%3"})");
  ASSERT_EQ(map.size(), 5u);
  // A missing cell adds 0 to a number list, an empty one nothing, a non-number nothing.
  EXPECT_EQ((*map.get(1))->nl, (server::NumberList{7, 0, 0}));
  EXPECT_EQ((*map.get(2))->nl, (server::NumberList{7, 0}));
  EXPECT_EQ((*map.get(3))->tl, (server::TextList{"b", "3"}));
  EXPECT_EQ((*map.get(4))->pl, (server::PairList{{1, 2}, {5, 6}}));
  EXPECT_TRUE((*map.get(5))->pl.empty());
  EXPECT_EQ((*map.get(5))->tpl, (server::TripleList{{1, 2, 3}}));
  // Lists are always present: a row without their cells has empty ones (numbers: all 0).
  EXPECT_EQ((*map.get(3))->nl, (server::NumberList{0, 0, 0, 0}));
  EXPECT_TRUE((*map.get(1))->tl.empty());
}

TEST(CellRules, KeyCells) {
  auto map = probe(R"(
    {"id":"","n":"1"}, {"id":"abc","n":"2"}, {"id":" 7 ","n":"3"},
    {"id":null,"n":"4"}, {"id":1.5,"n":"5"}, {"n":"6"})");
  // An empty or missing key reads 0 (the later row wins); abc and null are not stored.
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ((*map.get(0))->n, 6);
  EXPECT_EQ((*map.get(7))->n, 3);
  EXPECT_EQ((*map.get(1.5))->n, 5);
  EXPECT_EQ((*map.get(7))->id, 7);

  auto texts = server::buildTable<TextKeyTable>(server::JsonRows::fromText(
      R"({"Array":[{"name":"","v":"1"},{"v":"2"},{"name":"a","v":"3"},{"name":12,"v":"4"}]})"));
  // A missing text key is not stored; the empty text is a key like any other.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ((*texts.get(""))->v, 1);
  EXPECT_EQ((*texts.get("a"))->v, 3);
  EXPECT_EQ((*texts.get("12"))->v, 4);
}

TEST(CellRules, RowsInAnyColumnOrderAndRepeatedNames) {
  // Rows that list their columns in another order than the row before are read alike.
  auto map = probe(R"({"id":1,"n":"3","t":"a"},{"t":"b","n":"4","id":2},{"id":3,"n":"1","n":"2"})");
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ((*map.get(1))->n, 3);
  EXPECT_EQ((*map.get(2))->n, 4);
  EXPECT_EQ((*map.get(2))->t, "b");
  EXPECT_EQ((*map.get(3))->n, 2);  // a name given twice keeps its last cell
}

TEST(CellRules, DuplicateKeysKeepTheLaterRowAndTheMapIsInKeyOrder) {
  auto map =
      probe(R"({"id":3,"n":"1"},{"id":1,"n":"2"},{"id":3,"n":"3"},{"id":2},{"id":1,"n":"5"})");
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at(0).first, 1);
  EXPECT_EQ(map.at(1).first, 2);
  EXPECT_EQ(map.at(2).first, 3);
  EXPECT_EQ((*map.get(1))->n, 5);
  EXPECT_EQ((*map.get(3))->n, 3);
}

TEST(CellRules, DefaultsFillOnlyAbsentScalarFields) {
  auto map = probe(R"({"id":1,"n":"4"})");
  ProbeRecord& r = **map.get(1);
  server::setDefaults<ProbeTable>(r);
  EXPECT_EQ(r.n, 4);
  EXPECT_EQ(r.t, "");
  EXPECT_EQ(r.p, (Pair{0, 0}));
  EXPECT_EQ(r.tr, (Triple{0, 0, 0}));
  EXPECT_TRUE(r.pl.empty());
}

TEST(CellRules, ColumnsOfATableAsToolsSeeThem) {
  auto cols = server::columnsOf<ProbeTable>();
  ASSERT_EQ(cols.size(), 9u);
  EXPECT_EQ(cols[0].name, "id");
  EXPECT_TRUE(cols[0].key);
  EXPECT_EQ(cols[0].kind, server::ColumnKind::kKeyNumber);
  EXPECT_EQ(cols[5].name, "nl");
  EXPECT_EQ(cols[5].kind, server::ColumnKind::kNumberList);
  EXPECT_EQ(cols[5].count, 4);
  EXPECT_FALSE(cols[5].key);
}

}  // namespace
