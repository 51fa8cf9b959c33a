// Both walks of a fight file at the edges of what a field holds: every whole-number width
// the fight records use, in each place a number stands (a record's own field, a list's
// entry, a map's value and key), at its smallest and largest, one past each and in the
// forms the direct walk leaves to the full reader; and texts at their cap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "FightFileFields.h"
#include "FightFileReaders.h"
#include "trans/Record.h"

namespace {

using fight_file_test::expectSameAsFull;
using fight_file_test::ReadOutcome;
using fight_file_test::readWith;

// The integer widths (bits, signed) of every field reachable from a fight file's records.
struct Widths {
  // Pairs of bits and signedness. A bool is entered as one unsigned bit, which keeps it apart from
  // the 8-bit integers.
  std::set<std::pair<int, bool>> found;
  // Type names already walked, so that each record type is opened once however many fields lead to
  // it.
  std::set<std::string> records;
};

// Walks a type, not a value: lists lead to their element, maps to key and mapped type, records to
// their fields. A type that is none of these, such as a text, matches no branch and adds nothing.
template <class F>
void collectWidths(Widths& w) {
  // Tested before the integral branch because bool is an integral type too and would otherwise be
  // entered as an 8-bit number.
  if constexpr (std::is_same_v<F, bool>) {
    w.found.insert({1, false});
  } else if constexpr (std::is_integral_v<F>) {
    w.found.insert({static_cast<int>(sizeof(F) * 8), std::is_signed_v<F>});
  } else if constexpr (fight_host::fields::IsVector<F>::value) {
    collectWidths<typename F::value_type>(w);
  } else if constexpr (fight_host::fields::IsMap<F>::value) {
    collectWidths<typename F::key_type>(w);
    collectWidths<typename F::mapped_type>(w);
  } else if constexpr (trans::IsRecord<F>) {
    // insert reports false for a name already present. Returning there also ends the walk for a
    // record that can reach itself through a list, which would otherwise recurse without end.
    if (!w.records.insert(typeid(F).name()).second) return;
    // forEachField needs an object to visit; only the types of the probe's fields matter, never
    // their values.
    F probe{};
    trans::forEachField(probe, [&w](std::string_view, auto& field) {
      collectWidths<std::remove_cvref_t<decltype(field)>>(w);
    });
  }
}

// A place in a fight file where a whole number stands, and how to read it back.
struct Slot {
  const char* where;
  int bits;
  // Takes the number exactly as it should stand in the file, unquoted, and returns the whole file
  // around it. The lambdas in kSlots capture nothing, which is what lets them convert to plain
  // function pointers.
  std::string (*file)(const std::string& raw);
  std::uint64_t (*value)(const server::HostFight& f);
};

// Leaves both the file and the fight object open after a comma, so a user adds at least one field
// and closes with two braces. The seed stands here because a fight without one is refused.
const std::string kHead = R"({"fight":{"fight_randomseed":1,)";

std::string inFighter(const std::string& fields) {
  return kHead + R"("fight_info_list":[{"soldier_list":[{)" + fields + "}]}]}}";
}

// Returns a reference into f, so f has to outlive its use. at() throws when the side or fighter is
// missing instead of reading past the list.
const auto& fighter(const server::HostFight& f) {
  return f.fight.fight_info_list.at(0).soldier_list.at(0);
}

const Slot kSlots[] = {
    {"a record's 32-bit field", 32, [](const std::string& raw) { return kHead + R"("fight_id":)" + raw + "}}"; },
     [](const server::HostFight& f) -> std::uint64_t { return f.fight.fight_id; }},
    {"a record's 16-bit field", 16,
     [](const std::string& raw) { return kHead + R"("fight_info_list":[{"camp":)" + raw + "}]}}"; },
     [](const server::HostFight& f) -> std::uint64_t { return f.fight.fight_info_list.at(0).camp; }},
    {"a record's 8-bit field", 8, [](const std::string& raw) { return inFighter(R"("gender":)" + raw); },
     [](const server::HostFight& f) -> std::uint64_t { return fighter(f).gender; }},
    {"a report's 16-bit field in a list", 16,
     [](const std::string& raw) {
       // Does not use kHead, since the report stands beside the fight object and that object must
       // be closed first.
       return R"({"fight":{"fight_randomseed":1},"report":{"order_list":[{"order_level":)" + raw + "}]}}";
     },
     [](const server::HostFight& f) -> std::uint64_t { return f.report.order_list.at(0).order_level; }},
    {"a 16-bit list entry", 16,
     [](const std::string& raw) { return inFighter(R"("item_list":[{"slave_attrs":[)" + raw + "]}]"); },
     [](const server::HostFight& f) -> std::uint64_t { return fighter(f).item_list.at(0).slave_attrs.at(0); }},
    {"a 32-bit map value", 32, [](const std::string& raw) { return inFighter(R"("lastOrderRound":{"5":)" + raw + "}"); },
     [](const server::HostFight& f) -> std::uint64_t { return fighter(f).lastOrderRound.at(5); }},
};

// A number's text and what it stands for: nothing when it is no JSON number.
struct Form {
  std::string text;
  // Nothing here differs from a value out of range: "-1" means -1 and fails on its range, while
  // "017" is no JSON number at all.
  std::optional<long double> means;
  bool plain;  // digits only, no leading zero: the form writers give
};

// For an 8-bit field most is 255, which gives 254, 255, 256, -255 and 255.0. The long fixed
// numbers run up to 18446744073709551615, the largest 64-bit value, and one past it, where a
// 64-bit accumulator would wrap. most + 1 cannot wrap for the widths in kSlots.
std::vector<Form> formsFor(std::uint64_t most) {
  const std::string top = std::to_string(most);
  const auto whole = [](std::uint64_t v) { return static_cast<long double>(v); };
  return {
      {"0", 0, true},
      {"1", 1, true},
      {"17", 17, true},
      {std::to_string(most - 1), whole(most - 1), true},
      {top, whole(most), true},
      {std::to_string(most + 1), whole(most + 1), true},
      {"-1", -1, false},
      {"-" + top, -whole(most), false},
      {"-0", 0, false},
      {"00", std::nullopt, false},
      {"017", std::nullopt, false},
      {"12345678901234567", 12345678901234567.0L, true},
      {"123456789012345678", 123456789012345678.0L, true},
      {"1234567890123456789", 1234567890123456789.0L, true},
      {"18446744073709551615", 18446744073709551615.0L, true},
      {"18446744073709551616", 18446744073709551616.0L, true},
      {"1e3", 1000, false},
      {"1E0", 1, false},
      {"1.0", 1, false},
      {top + ".0", whole(most), false},
      {"1.5", 1.5L, false},
      {"-1e0", -1, false},
      {"+1", std::nullopt, false},
  };
}

TEST(FightFileEdges, TheTableCoversEveryWholeNumberWidthOfTheFightRecords) {
  Widths w;
  collectWidths<trans::SFightRecord>(w);
  collectWidths<trans::PQCommonFightClientEnd>(w);
  std::set<std::pair<int, bool>> covered;
  // Slots are entered as unsigned, so a signed field added to a record fails the comparison below
  // even if its size is already covered.
  for (const Slot& s : kSlots) covered.insert({s.bits, false});
  EXPECT_EQ(w.found, covered) << "a width the records use has no row in kSlots (or a row names one they do not)";
}

TEST(FightFileEdges, BothReadersAgreeOnEveryNumberAtItsEdges) {
  fight_host::FightFileReader direct;
  // false turns the direct walk off; expectSameAsFull relies on that and checks that this reader
  // never reports a direct read.
  fight_host::FightFileReader full(false);
  for (const Slot& slot : kSlots) {
    SCOPED_TRACE(slot.where);
    // The one is 64 bits wide because a 32-bit slot shifts by 32, which a 32-bit int cannot do.
    // Result for 8 bits: 256 - 1 = 255.
    const std::uint64_t most = (std::uint64_t{1} << slot.bits) - 1;
    for (const Form& form : formsFor(most)) {
      SCOPED_TRACE(form.text);
      const std::string text = slot.file(form.text);
      const ReadOutcome d = readWith(direct, text);
      const ReadOutcome f = readWith(full, text);
      expectSameAsFull(d, f, text);
      // Accepted means a JSON number, whole, and from 0 to most. So "1.0" and "-0" pass, "1.5"
      // fails, and "1e3" fails at 8 bits (1000 is over 255) but passes at 16.
      const bool inRange = form.means && *form.means == std::trunc(*form.means) && *form.means >= 0 &&
                           *form.means <= static_cast<long double>(most);
      EXPECT_EQ(f.ok, inRange) << f.error;
      // Stricter than being accepted: "1e3" in a 16-bit field reads correctly, yet through the
      // full reader.
      EXPECT_EQ(d.direct, form.plain && inRange) << "read by the direct walk";
      if (d.ok && f.ok) {
        EXPECT_EQ(static_cast<long double>(slot.value(d.fight)), *form.means);
        EXPECT_EQ(slot.value(f.fight), slot.value(d.fight));
      }
    }
  }
}

TEST(FightFileEdges, AFieldPastItsRangeNamesTheRange) {
  fight_host::FightFileReader reader;
  // 4294967296 is 2^32, one past the 32-bit limit. The expected message names fight_id, so that
  // row has to stay first in kSlots.
  const ReadOutcome r = readWith(reader, kSlots[0].file("4294967296"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "fight.fight_id: 4294967296 is not a whole number from 0 to 4294967295");
}

// A map's key is a text holding a whole number.
TEST(FightFileEdges, BothReadersAgreeOnMapKeysAtTheirEdges) {
  enum class Taken { kDirect, kRefused, kHandedOn };  // kHandedOn: whatever the full reader says
  struct Key {
    const char* text;
    Taken taken;
  };
  const Key keys[] = {
      {"0", Taken::kDirect},           {"4294967294", Taken::kDirect},
      {"4294967295", Taken::kDirect},  {"4294967296", Taken::kRefused},
      {"18446744073709551616", Taken::kRefused}, {"-1", Taken::kRefused},
      {"", Taken::kRefused},           {"007", Taken::kHandedOn},
      {"-0", Taken::kHandedOn},        {"1e3", Taken::kHandedOn},
      {"+1", Taken::kHandedOn},        {" 1", Taken::kHandedOn},
  };
  fight_host::FightFileReader direct;
  fight_host::FightFileReader full(false);
  for (const Key& k : keys) {
    SCOPED_TRACE(k.text);
    const std::string text = inFighter(std::string(R"("lastOrderRound":{")") + k.text + R"(":3})");
    const ReadOutcome d = readWith(direct, text);
    const ReadOutcome f = readWith(full, text);
    // For the handed-on keys this agreement, together with not being direct, is the whole check;
    // whether the full reader accepts them is left open.
    expectSameAsFull(d, f, text);
    EXPECT_EQ(d.direct, k.taken == Taken::kDirect);
    if (k.taken == Taken::kDirect) {
      ASSERT_TRUE(f.ok) << f.error;
      EXPECT_EQ(fighter(d.fight).lastOrderRound.count(static_cast<std::uint32_t>(std::stoull(k.text))), 1u);
    } else if (k.taken == Taken::kRefused) {
      EXPECT_FALSE(f.ok);
    }
  }
}

TEST(FightFileEdges, BothReadersAgreeOnTextsAtTheirCap) {
  const std::string wide = "\xE5\x90\x8D";  // three bytes of UTF-8
  // The cap counts bytes, not characters: 340 characters of three bytes make 1020, and four plain
  // letters fill up to exactly 1024, which three-byte characters alone cannot reach.
  std::string wideCap;
  for (int i = 0; i < 340; ++i) wideCap.append(wide);
  wideCap.append("abcd");
  // Built ahead: an optimised build warns of concatenations inside the table's braces.
  std::string widePast = wideCap;
  widePast.append("a");
  // The escape takes two bytes in the file but stands for one, so the text is 1023 + 1 = 1024
  // bytes and passes although its quoted form is 1025 long.
  std::string escapeToCap(1023, 'a');
  escapeToCap.append("\\n");
  std::string escapePast(1024, 'a');
  escapePast.append("\\\"");
  struct Text {
    const char* what;
    std::string quoted;  // as it stands in the file
    std::size_t bytes;   // the text it stands for
    bool ok;
    bool direct;
  };
  const std::vector<Text> texts = {
      {"empty", "", 0, true, true},
      {"at the cap", std::string(1024, 'a'), 1024, true, true},
      {"one past the cap", std::string(1025, 'a'), 1025, false, false},
      {"wide characters at the cap", wideCap, 1024, true, true},
      {"wide characters one past", widePast, 1025, false, false},
      {"an escape", "a\\nb", 3, true, false},
      {"a unicode escape", "\\u00e5", 2, true, false},
      {"an escape that reaches the cap", escapeToCap, 1024, true, false},
      {"an escape one past the cap", escapePast, 1025, false, false},
  };
  fight_host::FightFileReader direct;
  fight_host::FightFileReader full(false);
  for (const Text& t : texts) {
    SCOPED_TRACE(t.what);
    const std::string text = inFighter(R"("name":")" + t.quoted + "\"");
    const ReadOutcome d = readWith(direct, text);
    const ReadOutcome f = readWith(full, text);
    expectSameAsFull(d, f, text);
    EXPECT_EQ(f.ok, t.ok) << f.error;
    EXPECT_EQ(d.direct, t.direct);
    if (t.ok && d.ok) {
      EXPECT_EQ(fighter(d.fight).name.size(), t.bytes);
    }
  }
}

}  // namespace
