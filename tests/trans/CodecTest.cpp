// Round trips through the record encoding and the frame, the type-erased holder, the
// conversion to and from core::Value, and malformed input of every kind.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "trans/Catalogue.h"

namespace {

using namespace trans;

// Fills maps within maps, including an empty inner map and, under down_map[1][3], an empty list.
// Both must come back as present but empty, not as missing keys.
CMarket sampleMarket() {
  CMarket m;
  m.social_time = 7;
  m.global_id = 0xFFFFFFFFu;
  m.indices_map[3][9].paper_list = {1, 2, 3};
  m.indices_map[3][10].material_list = {4};
  m.indices_map[4];  // an empty inner map
  m.down_map[1][2] = {5, 6};
  m.down_map[1][3] = {};
  m.user_map[8] = {9, 10, 11};
  return m;
}

// The malformed cases below depend on this exact shape: two orders in order_list and an empty
// fight_info_list at the end. The frame is 76 bytes long, so changing the sample shifts their
// offsets and error texts.
PQCopyCommitEventFight sampleCommit() {
  PQCopyCommitEventFight q;
  q.role_id = 1234;
  q.session = 99;
  q.order = 5;
  q.posi = -3;  // a field of the base message
  q.index = 12;
  q.fight_id = 777;
  q.order_list.push_back({1, 2, 3});
  q.order_list.push_back({4, 5, 6});
  return q;
}

TEST(CodecRoundTrip, NestedContainersKeepEveryLevel) {
  CMarket m = sampleMarket();
  std::string bytes = encode(m);
  std::string error;
  auto back = decode<CMarket>(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, m);
  EXPECT_EQ(back->indices_map.at(3).at(9).paper_list, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_TRUE(back->indices_map.at(4).empty());
  EXPECT_EQ(encode(*back), bytes);  // the encoding is canonical
}

TEST(CodecRoundTrip, ListsOfListsAndMapsByText) {
  // copy: coins array array S3UInt32; var_map map SUserVar in the player record.
  SUserData u;
  u.var_map["day.sign"] = {3, 100};
  u.var_map[""] = {1, 0};
  // Two default items; one then gets a field of the base and the other a field of its own, so each
  // part of a derived record is tried separately.
  u.item_map[1].resize(2);
  u.item_map[1][0].item_id = 501;  // a base field of SUserItem
  u.item_map[1][1].guid = 42;      // its own field
  // An element left at its defaults still counts: the list must come back with one entry, not
  // empty.
  u.soldier_map[2][7].skill_list.push_back({});
  u.simple.name = "名字";
  std::string bytes = encode(u);
  auto back = decode<SUserData>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, u);
  EXPECT_EQ(back->var_map.at("day.sign").timelimit, 100u);
  EXPECT_EQ(back->item_map.at(1).at(0).item_id, 501u);
}

TEST(CodecRoundTrip, BasedMessageFieldsGoFirst) {
  PQCopyCommitEventFight q = sampleCommit();
  std::string frame = encodeFrame(q);
  // length | id | SMsgHead (msg_cmd first) | base message fields | own fields
  std::uint32_t length, id, cmd;
  std::int32_t posi;
  // memcpy reads the numbers without asking for aligned addresses. The offsets are 0 for the
  // length, 4 for the id, 8 for msg_cmd and 8 + 28 = 36 for the first field after the head.
  std::memcpy(&length, frame.data(), 4);
  std::memcpy(&id, frame.data() + 4, 4);
  std::memcpy(&cmd, frame.data() + 8, 4);
  std::memcpy(&posi, frame.data() + 8 + 28, 4);
  EXPECT_EQ(length, frame.size() - 4);
  EXPECT_EQ(id, Meta<PQCopyCommitEventFight>::id);
  EXPECT_EQ(cmd, id);  // written by the codec, whatever msg_cmd held
  EXPECT_EQ(posi, -3);

  DecodeResult r = decodeFrame(frame);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_NE(r.message.as<PQCopyCommitEventFight>(), nullptr);
  EXPECT_EQ(r.message.as<PQCopyCommitEvent>(), nullptr);  // exactly the kind, not its base
  PQCopyCommitEventFight expect = q;
  expect.msg_cmd = id;
  EXPECT_EQ(*r.message.as<PQCopyCommitEventFight>(), expect);
  EXPECT_EQ(r.message.name(), "PQCopyCommitEventFight");
  // The head can be read through the holder without knowing the message type.
  EXPECT_EQ(r.message.head()->session, 99u);
}

TEST(CodecRoundTrip, RecordsNamedBeforeTheirModuleLoads) {
  // system names SUserData (module user, loaded later); client names SFightLog (fight).
  PRSystemUserLoad load;
  load.guid = 3;
  load.data.simple.team_level = 20;
  // emplace_back returns a reference to the new default element, so guid can be set in the same
  // expression.
  load.data.item_map[1].emplace_back().guid = 5;
  DecodeResult r = decodeFrame(encodeFrame(load));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.message.as<PRSystemUserLoad>()->data.item_map.at(1).at(0).guid, 5u);

  SFightClientRoundData round;
  round.log_list.emplace_back().order.order_id = 8;
  auto back = decode<SFightClientRoundData>(encode(round));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->log_list.at(0).order.order_id, 8u);
}

TEST(CodecAnyMessage, CopiesDeeplyAndDispatchesByName) {
  AnyMessage a{sampleCommit()};
  AnyMessage b = a;
  // Changes only the copy. If the two holders shared one record, a would show 1 instead of 777 on
  // the next line.
  b.as<PQCopyCommitEventFight>()->fight_id = 1;
  EXPECT_EQ(a.as<PQCopyCommitEventFight>()->fight_id, 777u);
  AnyMessage c = std::move(b);
  EXPECT_TRUE(b.empty());  // NOLINT: moved-from is empty by contract
  EXPECT_EQ(c.id(), Meta<PQCopyCommitEventFight>::id);
  // A record that is not a message has no head, so callers must expect null here.
  EXPECT_EQ(AnyMessage(*findRecord("SInteger")).head(), nullptr);

  // The same frame from a typed record and from the holder.
  EXPECT_EQ(encodeFrame(a), encodeFrame(sampleCommit()));
}

TEST(CodecValue, ConvertsBothWaysIgnoringStrangersAndDefaultingTheAbsent) {
  PQCopyCommitEventFight q = sampleCommit();
  core::Value v = toValue(q);
  EXPECT_EQ(v.get("posi").asInt(), -3);
  // Index 1 is the second order, {4, 5, 6}, whose middle field is 5.
  EXPECT_EQ(v.get("order_list").at(1).get("order_id").asInt(), 5);
  EXPECT_EQ(fromValue<PQCopyCommitEventFight>(v), q);

  CMarket m = sampleMarket();
  core::Value mv = toValue(m);
  // Numeric map keys turn into text in a core::Value, so the path is "1", "2" and then list
  // position 1.
  EXPECT_EQ(mv.get("down_map").get("1").get("2").at(1).asInt(), 6);
  EXPECT_EQ(fromValue<CMarket>(mv), m);

  // A request as the scripts give it: some fields, an extra key, loose kinds.
  core::Value loose = core::Value::object(
      {{"protocol_name", "x"},
       {"fight_id", "15"},
       {"posi", 2.9},
       {"order_list", core::Value::array({core::Value::object({{"guid", true}})})}});
  // Kinds are converted where they can be: the text "15" gives 15, 2.9 loses its fraction and
  // gives 2, true gives 1. protocol_name matches no field and is ignored, and the absent index
  // stays 0.
  auto f = fromValue<PQCopyCommitEventFight>(loose);
  EXPECT_EQ(f.fight_id, 15u);
  EXPECT_EQ(f.posi, 2);
  EXPECT_EQ(f.index, 0);
  ASSERT_EQ(f.order_list.size(), 1u);
  EXPECT_EQ(f.order_list[0].guid, 1u);

  // Keys of an indices map that are no whole number give no entry.
  core::Value sys =
      core::Value::object({{"sessions", core::Value::object({{"4", 1}, {"x", 2}, {"-1", 3}})}});
  // "x" is no number and "-1" does not fit an unsigned key, so of three entries only 4 remains.
  EXPECT_EQ(fromValue<CSystem>(sys).sessions, (std::map<std::uint32_t, std::uint32_t>{{4, 1}}));

  AnyMessage byName =
      AnyMessage::fromValue("PQSystemResend", core::Value::object({{"server_order", 9}}));
  ASSERT_NE(byName.as<PQSystemResend>(), nullptr);
  EXPECT_EQ(byName.as<PQSystemResend>()->server_order, 9u);
  // An unknown name gives an empty holder, so callers must test empty() before using the result.
  EXPECT_TRUE(AnyMessage::fromValue("PQNoSuchThing", core::Value::object()).empty());
}

// Compares two sources of the same order, the visitor over a live record and the registry's
// description. The lambda takes auto& because the fields differ in type.
TEST(CodecVisit, ListsBaseFieldsFirstUnderTheirCatalogueNames) {
  SUserItem item;
  std::vector<std::string> names;
  forEachField(item, [&](std::string_view name, auto&) { names.emplace_back(name); });
  std::vector<std::string> registry;
  for (const auto& f : recordInfo<SUserItem>().fields()) registry.emplace_back(f.name);
  EXPECT_EQ(names, registry);
  EXPECT_EQ(names.front(), "item_id");
}

// ---- malformed input --------------------------------------------------------------

std::string withLength(std::string frame) {
  // Rewrites the length prefix to fit the shortened or extended bytes, so the frame passes the
  // length check and the error has to come from the body. The frame must have at least four bytes.
  std::uint32_t n = static_cast<std::uint32_t>(frame.size() - 4);
  std::memcpy(frame.data(), &n, 4);
  return frame;
}

// Overwrites four bytes in place without growing the string, so at + 4 must not exceed its size.
void putU32(std::string& s, std::size_t at, std::uint32_t v) {
  std::memcpy(s.data() + at, &v, 4);
}

// One broken frame with a piece of the message it must cause. limits has a default, so only the
// cases about caps need to give it.
struct BadCase {
  const char* what;
  std::string bytes;
  const char* expect;  // part of the error text
  Limits limits{};
};

TEST(CodecMalformed, EveryBadFrameIsAnErrorWithoutARecord) {
  const std::string commit = encodeFrame(sampleCommit());
  // Position 48, where the count of order_list begins.
  const std::size_t listAt = 8 + 28 + 8 + 4;  // frame head, SMsgHead, posi and index, fight_id
  PRSystemPlacard placard;
  placard.text = "hello";
  const std::string placardFrame = encodeFrame(placard);
  // The text's length prefix lies at 38, behind the frame head, the message head and two bytes of
  // other fields.
  const std::size_t textAt = 8 + 28 + 2;

  std::vector<BadCase> cases;
  cases.push_back({"empty", "", "shorter than its head"});
  cases.push_back({"no id", commit.substr(0, 7), "shorter than its head"});
  cases.push_back(
      {"cut after the prefix was written", commit.substr(0, commit.size() - 1), "does not match"});
  // Three bytes cut from the end leave one byte of the last count, the four bytes of the empty
  // fight_info_list. That is the "1 left" in the text.
  cases.push_back({"cut with a fitting prefix", withLength(commit.substr(0, commit.size() - 3)),
                   "fight_info_list: needs 4 bytes, 1 left"});
  {
    std::string s = commit;
    putU32(s, 4, 12345);
    cases.push_back({"unknown id", s, "unknown message id 12345"});
  }
  {
    std::string s = commit;
    // The huge count fails on the cap before any byte is counted. The 1000 set next passes the cap
    // but not the data: 1000 orders of 10 bytes need 10000 bytes, and 24 follow the count. cases
    // holds its own copy of s, so s can be altered again.
    putU32(s, listAt, 0xFFFFFFFFu);
    cases.push_back({"huge count", s, "over the cap"});
    putU32(s, listAt, 1000);
    cases.push_back({"count past the bytes", s, "order_list: count 1000 needs at least"});
  }
  {
    std::string s = placardFrame;
    putU32(s, textAt, 0xFFFFFFF0u);
    cases.push_back({"huge length", s, "text: string of 4294967280 bytes is over the cap"});
    // One more than the five bytes of "hello", the smallest overrun possible.
    putU32(s, textAt, 6);
    cases.push_back({"length past the bytes", s, "text: needs 6 bytes, 5 left"});
  }
  cases.push_back({"trailing byte", withLength(placardFrame + "x"), "1 bytes left over"});
  {
    std::string s = placardFrame;
    // Offset 8 is msg_cmd, the second place where the id stands. It has to agree with the id at
    // offset 4.
    putU32(s, 8, 1);
    cases.push_back({"msg_cmd disagrees", s, "differs from the frame's id"});
  }
  {
    std::string s = commit;
    // The length does not match the bytes either, yet the cap is what must be reported.
    putU32(s, 0, 0x7FFFFFFFu);
    cases.push_back({"frame over the cap", s, "over the cap"});
  }
  // From here the frame itself is good and a tightened limit alone makes it fail.
  cases.push_back({"nesting too deep", commit, "nesting deeper than 2", Limits{.maxDepth = 2}});
  cases.push_back({"count cap", commit, "count 2 is over the cap of 1", Limits{.maxCount = 1}});
  cases.push_back(
      {"element budget", commit, "more than 1 container elements", Limits{.maxElements = 1}});

  for (const BadCase& c : cases) {
    DecodeResult r = decodeFrame(c.bytes, c.limits);
    EXPECT_FALSE(r.ok()) << c.what;
    // A failed decode must hand out no half-filled record.
    EXPECT_TRUE(r.message.empty()) << c.what;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.what << ": " << r.error;
  }
}

// A cap is the largest size still accepted: one below the size refuses, the size itself
// and one above accept.
TEST(CodecMalformed, CapsAcceptExactlyTheirSize) {
  // The frame cap is measured against the length prefix, which leaves out its own four bytes, and
  // the string cap against the text alone, 5 bytes here.
  PRSystemPlacard placard;
  placard.text = "hello";
  const std::string frame = encodeFrame(placard);
  const std::size_t length = frame.size() - 4;
  const std::size_t text = placard.text.size();
  struct Case {
    std::size_t cap;
    bool ok;
  };
  for (const Case& c : {Case{length - 1, false}, Case{length, true}, Case{length + 1, true}}) {
    SCOPED_TRACE("frame cap " + std::to_string(c.cap));
    DecodeResult r = decodeFrame(frame, Limits{.maxFrame = c.cap});
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find("is over the cap of"), std::string::npos) << r.error;
    }
    // decodeFrame and the splitter each check the cap, and both must draw the line at the same
    // size.
    FrameSplitter split(Limits{.maxFrame = c.cap});
    split.feed(frame);
    std::string out;
    EXPECT_EQ(split.next(out), c.ok ? FrameSplitter::Status::kFrame : FrameSplitter::Status::kError);
  }
  for (const Case& c : {Case{text - 1, false}, Case{text, true}, Case{text + 1, true}}) {
    SCOPED_TRACE("string cap " + std::to_string(c.cap));
    DecodeResult r = decodeFrame(frame, Limits{.maxString = c.cap});
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.message.as<PRSystemPlacard>()->text, "hello");
    } else {
      EXPECT_NE(r.error.find("text: string of 5 bytes is over the cap of 4"), std::string::npos)
          << r.error;
    }
  }
}

TEST(CodecMalformed, NoPrefixOfAFrameDecodes) {
  PRSystemUserLoad load;
  load.data.item_map[1].emplace_back().slave_attrs = {1, 2};
  load.data.var_map["a"] = {1, 2};
  load.data.simple.name = "abc";
  std::string frame = encodeFrame(load);
  // Shows that the whole frame decodes, so the failures below come from the cut and nothing else.
  ASSERT_TRUE(decodeFrame(frame).ok());
  // Starts at 8 because anything shorter lacks a full frame head. The prefix is corrected each
  // time, so the decoder has to notice the missing bytes itself.
  for (std::size_t n = 8; n < frame.size(); ++n) {
    DecodeResult r = decodeFrame(withLength(frame.substr(0, n)));
    ASSERT_FALSE(r.ok()) << n;
    ASSERT_TRUE(r.message.empty()) << n;
  }
}

TEST(CodecMalformed, RepeatedKeysAndUnknownNames) {
  // Writes a map of two entries, 4 to 1 and 4 to 2. The second 4 must be refused instead of
  // overwriting the first, and the error names the record, the field and the key.
  Writer w;
  w.count(2);
  w.u32(4);
  w.u32(1);
  w.u32(4);
  w.u32(2);
  std::string error;
  EXPECT_FALSE(decode<CSystem>(w.bytes(), &error));
  EXPECT_EQ(error, "CSystem: sessions[4]: key repeated");

  EXPECT_EQ(decode("SNoSuchRecord", "").error, "unknown record 'SNoSuchRecord'");
  // The explicit length 4 is needed because the text contains zero bytes, at which a plain C
  // string would end.
  DecodeResult ok = decode("SInteger", std::string("\x05\0\0\0", 4));
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.message.as<SInteger>()->value, 5u);
}

TEST(CodecFrameSplitter, CutsAStreamIntoFramesAndStopsOnABadLength) {
  std::string a = encodeFrame(sampleCommit());
  PQSystemPing ping;
  std::string b = encodeFrame(ping);
  std::string stream = a + b;
  FrameSplitter split;
  std::vector<std::string> frames;
  std::string f;
  for (char ch : stream) {  // byte by byte, the worst a socket can do
    // The view covers a loop variable that is gone on the next pass, so the splitter has to keep
    // the bytes itself. The inner loop then takes out whatever became complete.
    split.feed(std::string_view(&ch, 1));
    while (split.next(f) == FrameSplitter::Status::kFrame) frames.push_back(f);
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], a);
  EXPECT_EQ(frames[1], b);
  // Nothing may remain once the last frame has been taken.
  EXPECT_EQ(split.buffered(), 0u);

  // The commit frame announces 72 bytes, above this cap of 64. The lower bound of 4 in the message
  // is the size of the id.
  FrameSplitter bad(Limits{.maxFrame = 64});
  bad.feed(a);
  EXPECT_EQ(bad.next(f), FrameSplitter::Status::kError);
  EXPECT_NE(bad.error().find("outside 4..64"), std::string::npos);
  // The error stays even when a good frame follows: after a bad length the splitter cannot know
  // where the next frame starts.
  bad.feed(b);
  EXPECT_EQ(bad.next(f), FrameSplitter::Status::kError);
}

}  // namespace
