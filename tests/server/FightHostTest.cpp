// The fight host for operators: strict fight files and data folders, the shared
// complete store, batches that give the same verdicts on any number of threads, and
// the built program itself (options, exit codes, samples, bad input).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FightFileReader.h"
#include "FightFileReaders.h"
#include "FightHost.h"
#include "StoreTestRoot.h"
#include "core/Services.h"
#include "server/battle/HostEnv.h"
#include "server/tables/BattleTables.h"

namespace {

namespace fs = std::filesystem;
using fight_file_test::expectSameAsFull;
using fight_file_test::ReadOutcome;
using fight_file_test::readWith;

const std::string kSamples = GC_SOURCE_DIR "/tools/fight_host/samples";
const std::string kSampleData = kSamples + "/data";
const std::string kSampleFights = kSamples + "/fights";

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons of program output
// need. A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the parent folders, so names such as "xls/readme.txt" work. The stream is a temporary
// that closes at the end of the statement, so the text is on disk before a reader or a child
// process looks for it.
void writeFile(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A scratch folder of the test's own, removed after it.
class Scratch {
 public:
  // The folder is named after the running test, the tag and the process id, so test processes
  // running side by side do not share one. It can only be built inside a test, since
  // current_test_info() is null elsewhere. Two scratch folders alive in one test need different
  // tags: the constructor empties its folder first and would otherwise wipe the other one's files.
  explicit Scratch(const std::string& tag = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("fight_host_" + std::string(info->name()) + tag + "_" +
                                        std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  // Writes the file and returns its full path, ready to pass as a program argument or to a reader.
  std::string file(const std::string& name, std::string_view text) const {
    writeFile(dir_ / name, text);
    return (dir_ / name).string();
  }

 private:
  fs::path dir_;
};

// getline drops the newline, and a final newline adds no empty entry: "a\nb\n" gives two lines,
// and an empty text gives none. Blank lines in the middle are kept, so the counts checked below
// include them.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// ---------------------------------------------------------------------------------------
// Fight files and data folders.

TEST(FightHostInput, FightFilesThatAreNotFightsSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{\n  \"fight\": {\n    \"fight_id\": 1,,\n", "not JSON: parse error at line 3, column 19"},
      {"[1, 2]", "expected an object with \"fight\" and \"report\", found a list"},
      {"{\"report\": {}}", "no \"fight\" record"},
      {"{\"fight\": 5}", "fight: expected an object, found a number"},
      {"{\"fight\": {\"fight_id\": 1}}", "fight.fight_randomseed: missing (the seed is required)"},
      {"{\"fight\": {\"fight_randomseed\": \"7\"}}",
       "fight.fight_randomseed: expected a number, found a text"},
      {"{\"fight\": {\"fight_randomseed\": -1}}",
       "fight.fight_randomseed: -1 is not a whole number from 0 to 4294967295"},
      {"{\"fight\": {\"fight_randomseed\": 1.5}}",
       "fight.fight_randomseed: 1.5 is not a whole number from 0 to 4294967295"},
      {"{\"fight\": {\"fight_randomseed\": 1, \"fight_info_list\": [{\"soldier_list\": "
       "[{\"guid\": 1}, {\"hp\": \"full\"}]}]}}",
       "fight.fight_info_list[0].soldier_list[1].hp: expected a number, found a text"},
      {"{\"fight\": {\"fight_randomseed\": 1}, \"report\": []}",
       "report: expected an object, found a list"},
      {"{\"fight\": {\"fight_randomseed\": 1}, \"report\": {\"order_list\": {\"1\": {}}}}",
       "report.order_list: expected a list, found an object"},
  };
  for (const Case& c : cases) {
    fight_host::FightFile f = fight_host::parseFightFile(c.text);
    EXPECT_FALSE(f.fight) << c.text;
    // rfind with position 0 tests for a prefix. A whole-text comparison would not do for the
    // syntax error, where the parser's own wording follows the line and column.
    EXPECT_EQ(f.error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << f.error;
  }
  // Absent fields and null take their defaults, as the records' reader gives them; an
  // empty list may be written {} (the host's own writer does).
  fight_host::FightFile ok =
      fight_host::parseFightFile("{\"fight\": {\"fight_id\": 4, \"fight_randomseed\": 0, "
                                 "\"fight_type\": null, \"order_list\": {}}}");
  // Stops here on failure, since the next check dereferences the optional fight.
  ASSERT_TRUE(ok.fight) << ok.error;
  EXPECT_EQ(ok.fight->fight.fight_id, 4u);
}

TEST(FightHostInput, KeysThatNameNoFieldAreListedAndTheFightStillReads) {
  fight_host::FightFile f = fight_host::parseFightFile(
      "{\"fight\": {\"fight_randomseed\": 3, \"seed\": 1, \"fight_info_list\": "
      "[{\"soldier_list\": [{\"guid\": 1, \"hp\": 5, \"hpp\": 6}]}]}, "
      "\"report\": {\"order_list\": [{\"guid\": 2, \"order\": 1}]}, \"notes\": \"x\"}");
  ASSERT_TRUE(f.fight) << f.error;
  EXPECT_EQ(f.fight->fight.fight_info_list.at(0).soldier_list.at(0).hp, 5u);
  // The order is part of the check, and it is not the file's: "seed" is written before
  // fight_info_list, yet the unknown key inside that list is named first. The top-level key comes
  // ahead of both.
  EXPECT_EQ(f.unknownKeys,
            (std::vector<std::string>{"notes", "fight.fight_info_list[0].soldier_list[0].hpp",
                                      "fight.seed", "report.order_list[0].order"}));
  EXPECT_EQ(f.warning(),
            "unknown keys notes, fight.fight_info_list[0].soldier_list[0].hpp, fight.seed, "
            "report.order_list[0].order ignored");
  fight_host::FightFile one =
      fight_host::parseFightFile("{\"fight\": {\"fight_randomseed\": 3, \"seeed\": 1}}");
  EXPECT_EQ(one.warning(), "unknown key fight.seeed ignored");
  EXPECT_EQ(fight_host::parseFightFile("{\"fight\": {\"fight_randomseed\": 3}}").warning(), "");
}

// "n" copies of an item, comma-separated.
std::string repeated(std::string_view item, std::size_t n) {
  // Commas go between items only, as JSON refuses a trailing one: "{}" three times gives
  // "{},{},{}", and a count of 0 gives an empty text, which makes an empty list.
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    out += item;
  }
  return out;
}

TEST(FightHostInput, FightFilesPastACapAreBadInputNamingTheCap) {
  using Caps = fight_host::FightFileCaps;
  // Ends in a comma with the fight object still open, so each builder below adds at least one
  // field and closes the braces itself.
  const std::string head = "{\"fight\": {\"fight_randomseed\": 1, ";
  // n sides of equally many fighters. With 2 sides of 65 both are over the cap, and the expected
  // error names side 0, the first one met.
  auto sides = [&](std::size_t n, std::size_t fighters) {
    const std::string side = "{\"soldier_list\": [" + repeated("{}", fighters) + "]}";
    return head + "\"fight_info_list\": [" + repeated(side, n) + "]}}";
  };
  // Closes the fight before opening the report, because the orders under this cap are those of
  // report.order_list.
  auto orders = [&](std::size_t n) {
    return head + "\"fight_id\": 1}, \"report\": {\"order_list\": [" +
           repeated("{\"guid\": 1}", n) + "]}}";
  };
  auto named = [&](std::size_t bytes) {
    return head + "\"fight_info_list\": [{\"soldier_list\": [{\"name\": \"" +
           std::string(bytes, 'x') + "\"}]}]}}";
  };
  struct Case {
    std::string text;
    std::string error;  // empty: the file is a fight
  };
  // Each list or text cap is tried as a pair, exactly at the cap and one past it, so a comparison
  // that is off by one fails on one side or the other. The messages spell the caps out as numbers,
  // so changing a cap means changing them too.
  std::vector<Case> cases = {
      {sides(Caps::kSides, 1), ""},
      {sides(Caps::kSides + 1, 1), "fight.fight_info_list: 17 entries, over the cap of 16 sides"},
      {sides(2, Caps::kFightersPerSide), ""},
      {sides(2, Caps::kFightersPerSide + 1),
       "fight.fight_info_list[0].soldier_list: 65 entries, over the cap of 64 fighters per side"},
      {orders(Caps::kOrders), ""},
      {orders(Caps::kOrders + 1), "report.order_list: 4097 entries, over the cap of 4096 orders"},
      {named(Caps::kTextBytes), ""},
      {named(Caps::kTextBytes + 1),
       "fight.fight_info_list[0].soldier_list[0].name: a text of 1025 bytes, over the cap of "
       "1024 bytes"},
      // Nesting: a loose value is built recursively, so a deep file must be refused first.
      {head + "\"x\": " + std::string(10000, '[') + std::string(10000, ']') + "}}",
       "nests deeper than 64 levels"},
  };
  // The padding alone is as long as the cap, so the text around it takes the file over. "pad" is
  // an unknown key and would only cause a warning, which leaves the size as the sole reason to
  // refuse. The expected message takes the size from the text itself.
  const std::string big = head + "\"fight_id\": 1}, \"pad\": \"" + std::string(Caps::kBytes, ' ') + "\"}";
  // Added last on purpose: the check on the file from disk takes this case through cases.back().
  cases.push_back({big, "the file is " + std::to_string(big.size()) +
                            " bytes, over the cap of 1048576 bytes"});
  for (const Case& c : cases) {
    fight_host::FightFile f = fight_host::parseFightFile(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(f.fight) << c.text.substr(0, 80) << "\n  gave: " << f.error;
    } else {
      EXPECT_FALSE(f.fight);
      EXPECT_EQ(f.error, c.error) << c.text.substr(0, 80);
    }
  }
  // A file past the size cap is refused before it is read.
  Scratch s;
  EXPECT_EQ(fight_host::readFightFile(s.file("big.json", cases.back().text)).error,
            cases.back().error);
}

// The strict reader fills the records as the records' own loose reader does wherever the
// file is sound: the samples, and the forms a writer may give (repeated keys, whole
// numbers written as reals, nulls in lists, {} for an empty list, [] for an empty map,
// map keys out of order).
TEST(FightHostInput, TheStrictReaderFillsTheRecordsAsTheRecordsReaderDoes) {
  // The four samples fill places 0 to 3, so the hand-written text that follows is texts[4], which
  // the seed check after the loop uses by index.
  std::vector<std::string> texts;
  for (const char* name : {"copy.json", "arena.json", "trial.json", "tampered.json"})
    texts.push_back(readFile(kSampleFights + "/" + name));
  // Packs the odd forms into one fight. The seed appears twice, first as a text and then as 7.0,
  // so it reads as 7 only if the earlier, wrong value is passed over without an error.
  texts.push_back(
      "{\"fight\": {\"fight_randomseed\": \"x\", \"fight_randomseed\": 7.0, \"fight_id\": 1e2, "
      "\"order_list\": [null, {\"guid\": 3, \"guid\": 4}], \"fight_info_list\": "
      "[{\"camp\": 2, \"soldier_list\": [{\"hp\": 10, \"lastOrderRound\": {\"12\": 3, \"2\": "
      "null}, \"state_list\": [], \"fight_ext_able\": {\"speed\": 5, \"hp\": null}, \"name\": "
      "\"n\"}, null]}]}, \"report\": {\"fightEndInfo\": {\"2\": {\"hurt\": 9}, \"1\": {}}, "
      "\"order_list\": {}}}");
  texts.push_back("{\"fight\": {\"fight_randomseed\": 1}, \"report\": null}");
  for (const std::string& text : texts) {
    fight_host::FightFile strict = fight_host::parseFightFile(text);
    std::optional<server::HostFight> loose = server::readHostFight(text);
    ASSERT_TRUE(strict.fight) << text.substr(0, 80) << "\n  gave: " << strict.error;
    ASSERT_TRUE(loose);
    EXPECT_TRUE(strict.fight->fight == loose->fight) << text.substr(0, 80);
    EXPECT_TRUE(strict.fight->report == loose->report) << text.substr(0, 80);
  }
  // A repeated key: the last one counts, for a bad value as for the seed's presence.
  EXPECT_EQ(fight_host::parseFightFile(texts[4]).fight->fight.fight_randomseed, 7u);
  // The reverse of the case above: the good seed comes first and the null after it. Null counts as
  // absent, so the file ends up without a seed.
  EXPECT_EQ(fight_host::parseFightFile(
                "{\"fight\": {\"fight_randomseed\": 1, \"fight_randomseed\": null}}").error,
            "fight.fight_randomseed: missing (the seed is required)");
}

// A worker's reader keeps its records from one file to the next: nothing of a larger
// file may remain in a smaller one read after it, nor in a file that failed.
TEST(FightHostInput, AReaderReusedOverFilesKeepsNothingOfTheLastOne) {
  // One reader and one set of output variables serve all four reads below. The order matters:
  // large, small, broken, large again, so each read follows one that could leave something behind.
  fight_host::FightFileReader reader;
  server::HostFight fight;
  std::string error;
  std::vector<std::string> unknown;
  const std::string arena = readFile(kSampleFights + "/arena.json");
  const std::string small =
      "{\"fight\": {\"fight_randomseed\": 5, \"fight_info_list\": [{\"soldier_list\": "
      "[{\"guid\": 9}]}]}, \"notes\": 1}";
  ASSERT_TRUE(reader.read(arena, fight, error, unknown)) << error;
  ASSERT_TRUE(reader.read(small, fight, error, unknown)) << error;
  // Read by a separate call as the reference. Any side, fighter or report entry left over from the
  // arena file would make the two fights differ.
  const fight_host::FightFile fresh = fight_host::parseFightFile(small);
  EXPECT_TRUE(fight.fight == fresh.fight->fight);
  EXPECT_TRUE(fight.report == fresh.fight->report);
  EXPECT_EQ(unknown, std::vector<std::string>{"notes"});
  // The text breaks off inside an open list, so the reader stops in the middle of its work. The
  // arena read after it shows that this state does not carry over and that error and unknown are
  // emptied again.
  EXPECT_FALSE(reader.read("{\"fight\": {\"fight_randomseed\": 5, \"hp\": [", fight, error, unknown));
  EXPECT_EQ(error.rfind("not JSON: parse error at line 1", 0), 0u) << error;
  ASSERT_TRUE(reader.read(arena, fight, error, unknown)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(unknown.empty());
  EXPECT_TRUE(fight.fight == fight_host::parseFightFile(arena).fight->fight);
}

// Faults the loose document used to report first still come first: nesting past the cap
// anywhere (even under a field of the wrong kind), then the field's own fault; a map
// key that is no whole number is named on the map.
TEST(FightHostInput, DeepNestingAndBadMapKeysAreNamed) {
  // deep(3) gives [[[]]]: as many lists as levels, each the only item of the one around it.
  auto deep = [](std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
  };
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string head = "{\"fight\": {\"fight_randomseed\": 1, ";
  // For the depth rows, the file is depth 0, the fight object 1 and the outermost list under "x"
  // 2, so deep(62) ends at depth 63 and passes while deep(63) reaches 64 and is refused. In the
  // second row the seed is missing as well, but nesting is reported first.
  const Case cases[] = {
      {head + "\"fight_id\": " + deep(70) + "}}", "nests deeper than 64 levels"},
      {"{\"fight\": {\"fight_id\": " + deep(70) + "}}", "nests deeper than 64 levels"},
      {head + "\"fight_id\": " + deep(3) + "}}", "fight.fight_id: expected a number, found a list"},
      {head + "\"fight_id\": 1, \"fight_id\": " + deep(70) + "}}", "nests deeper than 64 levels"},
      // The top value is at depth 0: a list at depth 63 passes, one at depth 64 does not.
      {head + "\"x\": " + deep(62) + "}}", ""},
      {head + "\"x\": " + deep(63) + "}}", "nests deeper than 64 levels"},
      {head + "\"fight_info_list\": [{\"soldier_list\": [{\"lastOrderRound\": {\"7\": 1, "
              "\"x7\": 2}}]}]}}",
       "fight.fight_info_list[0].soldier_list[0].lastOrderRound: key \"x7\" is not a whole number"},
      {head + "\"fight_info_list\": [{\"soldier_list\": [{\"lastOrderRound\": {\"7\": -1}}]}]}}",
       "fight.fight_info_list[0].soldier_list[0].lastOrderRound.7: -1 is not a whole number from 0 "
       "to 4294967295"},
      {head + "\"fight_info_list\": [{\"soldier_list\": [{\"lastOrderRound\": [1]}]}]}}",
       "fight.fight_info_list[0].soldier_list[0].lastOrderRound: expected an object, found a list"},
      {head + "\"fight_info_list\": [{\"soldier_list\": [{\"gender\": 256}]}]}}",
       "fight.fight_info_list[0].soldier_list[0].gender: 256 is not a whole number from 0 to 255"},
  };
  for (const Case& c : cases) {
    fight_host::FightFile f = fight_host::parseFightFile(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(f.fight) << c.text.substr(0, 80) << "\n  gave: " << f.error;
    } else {
      EXPECT_FALSE(f.fight) << c.text.substr(0, 80);
      // The whole message is compared here, so the path to the field, with its list places and map
      // key, has to match exactly.
      EXPECT_EQ(f.error, c.error) << c.text.substr(0, 80);
    }
  }
}

TEST(FightHostInput, PathsThatAreNoFightFile) {
  Scratch s;
  EXPECT_EQ(fight_host::readFightFile((s.dir() / "nope.json").string()).error, "no such file");
  EXPECT_EQ(fight_host::readFightFile(s.dir().string()).error,
            "is a folder, not a fight file (--batch replays a folder)");
  EXPECT_EQ(fight_host::readFightFile(s.file("empty.json", "")).error, "empty file");
  // Opening a pipe that nobody writes to blocks, so the reader has to check the kind of file
  // before it opens it; otherwise this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((s.dir() / "pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(fight_host::readFightFile((s.dir() / "pipe.json").string()).error, "not a regular file");
  // The counterpart to the refusals above: an ordinary file still reads through the same function.
  EXPECT_TRUE(fight_host::readFightFile(kSampleFights + "/copy.json").fight);
}

// Every object's keys in the reverse of their order: a writer with an order of its own.
nlohmann::ordered_json reversedKeys(const nlohmann::json& j) {
  // nlohmann::json keeps an object's keys sorted, so walking it backwards gives a fixed reverse
  // order, and ordered_json keeps the order of insertion when it is dumped. {"a":1,"b":2} becomes
  // {"b":2,"a":1}.
  if (j.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = j.crbegin(); it != j.crend(); ++it) out[it.key()] = reversedKeys(*it);
    return out;
  }
  if (j.is_array()) {
    // Lists keep their order, since an item's place carries meaning; only the objects inside them
    // are turned round.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : j) out.push_back(reversedKeys(item));
    return out;
  }
  // Numbers, texts, booleans and null cross from one JSON type to the other by way of their text.
  return nlohmann::ordered_json::parse(j.dump());
}

TEST(FightHostInput, TheDirectWalkReadsTheWritersFormsAndLeavesTheRestToTheFullReader) {
  struct Case {
    std::string text;
    bool direct;  // read by the direct walk
  };
  std::vector<Case> cases;
  // Each sample is tried in four shapes, and all of them must take the direct walk. Otherwise
  // files of these common shapes would still read correctly but lose the shortcut without any
  // other test noticing.
  for (const char* name : {"copy.json", "arena.json", "trial.json", "tampered.json"}) {
    const std::string text = readFile(kSampleFights + "/" + name);
    const nlohmann::json parsed = nlohmann::json::parse(text);
    cases.push_back({text, true});
    cases.push_back({parsed.dump(2), true});               // spaced and on many lines
    cases.push_back({reversedKeys(parsed).dump(), true});  // keys in another fixed order
    cases.push_back({"\xEF\xBB\xBF" + text, true});          // a byte-order mark
  }
  const std::string head = "{\"fight\":{\"fight_randomseed\":1,";
  // The flag says which reader did the work, not whether the file is good: a false row may be a
  // sound file in an unusual form or a faulty one, and the comparison with the full reader settles
  // its outcome.
  const std::vector<Case> small = {
      {"{\"fight\":{\"fight_randomseed\":1}}", true},
      {" \t\r\n{ \"report\" : null , \"fight\" : { \"fight_randomseed\" : 0 } }\n", true},
      {head + "\"order_list\":{ },\"fight_info_list\":[null,{\"soldier_list\":[]}]}}", true},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"lastOrderRound\":{\"12\":3,\"0\":null,"
              "\"4294967295\":1},\"limitCountAll\":[],\"name\":\"\xE5\x90\x8D\",\"gender\":255}]}]}}",
       true},
      {head + "\"fight_id\":null},\"report\":{\"fightEndInfo\":{\"2\":{\"hurt\":9},\"1\":{}}}}", true},
      // Forms the full reader takes that the walk leaves to it.
      {head + "\"fight_randomseed\":2}}", false},
      {head + "\"seed\":2}}", false},
      {head + "\"fight\\u005fid\":2}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"name\":\"a\\nb\"}]}]}}", false},
      {head + "\"fight_id\":7.0}}", false},
      {head + "\"fight_id\":1e2}}", false},
      {head + "\"fight_id\":-0}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"lastOrderRound\":{\"07\":1}}]}]}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"lastOrderRound\":{\"7\":1,\"7\":2}}]}]}}", false},
      {"{\"fight\":{\"fight_randomseed\":1},\"fight\":{\"fight_randomseed\":2}}", false},
      {"{\"fight\":{\"fight_randomseed\":1},\"notes\":1}", false},
      // Faults: the full reader's errors.
      {head + "\"fight_id\":01}}", false},
      {head + "\"fight_id\":-1}}", false},
      {head + "\"fight_id\":4294967296}}", false},
      {head + "\"fight_id\":1234567890123456789012}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"gender\":256}]}]}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"name\":\"\xFF\"}]}]}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"name\":\"a\x01\"}]}]}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"name\":7}]}]}}", false},
      {head + "\"fight_info_list\":[{\"soldier_list\":[{\"lastOrderRound\":{\"x\":1}}]}]}}", false},
      {head + "\"order_list\":[{},]}}", false},
      {head + "\"order_list\":[{}]}} x", false},
      {head + "\"order_list\":[{}]}}" + std::string(1, '\0'), false},
      {head + "\"order_list\":[{}]}", false},
      {head + "\"order_list\":nul}}", false},
      {head + "\"fight_id\":true}}", false},
      {"{\"fight\":{\"fight_randomseed\":null}}", false},
      {"{\"fight\":null}", false},
      {"{}", false},
      {"[]", false},
      {"", false},
  };
  cases.insert(cases.end(), small.begin(), small.end());
  fight_host::FightFileReader direct;
  fight_host::FightFileReader full(false);
  for (const Case& c : cases) {
    const ReadOutcome d = readWith(direct, c.text);
    // The same direct reader goes through all the cases, so a fallback or a fault in one must not
    // disturb the next.
    expectSameAsFull(d, readWith(full, c.text), c.text);
    EXPECT_EQ(d.direct, c.direct) << c.text.substr(0, 120) << "\n  gave: " << d.error;
  }
}

// Every single-byte change and every cut of a small file with every kind of field: the
// direct walk never reads a text otherwise than the full reader.
TEST(FightHostInput, TheDirectWalkAgreesWithTheFullReaderOnEveryChangedByte) {
  const std::string text =
      "{\"fight\":{\"fight_id\":10,\"fight_randomseed\":7,\"fight_info_list\":[{\"camp\":1,"
      "\"soldier_list\":[{\"guid\":2,\"name\":\"ab\",\"gender\":1,\"lastOrderRound\":{\"3\":4},"
      "\"glyph_list\":{},\"fight_ext_able\":{\"hp\":90}},null]}]},\"report\":{\"order_list\":"
      "[{\"guid\":2,\"order_id\":5}],\"fightEndInfo\":[]}}";
  fight_host::FightFileReader direct;
  fight_host::FightFileReader full(false);
  // Without this the test could pass for nothing: if the unchanged text already fell back, the
  // loop would mostly compare the full reader with itself.
  ASSERT_TRUE(readWith(direct, text).direct);
  // The zero byte is appended as a string of its own because building a string from a literal
  // stops at the first zero. The others are JSON's structural characters, parts of numbers and
  // literals, a blank, control bytes and the lead byte of an unfinished UTF-8 character.
  const std::string bytes = std::string("\"\\-.e0 9{}[],:nt\x01\x7F\xC3") + std::string(1, '\0');
  std::size_t directReads = 0;
  // Runs one step past the last index so that the cuts go from the empty text up to the whole one.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const std::string cut = text.substr(0, at);
    expectSameAsFull(readWith(direct, cut), readWith(full, cut), cut);
    // At this point the cut was the full text, and there is no byte left at this place to change.
    if (at == text.size()) break;
    for (char b : bytes) {
      std::string changed = text;
      changed[at] = b;
      const ReadOutcome d = readWith(direct, changed);
      directReads += d.direct;
      expectSameAsFull(d, readWith(full, changed), changed);
    }
  }
  // Guards against a direct walk that gives up on almost everything, which the agreement check
  // alone would accept. The count includes replacements that equal the byte they replace.
  EXPECT_GT(directReads, text.size() / 2) << "changed digits, blanks and texts still read directly";
}

TEST(FightHostInput, DataFolders) {
  Scratch s;
  const std::string dir = s.dir().string();
  EXPECT_EQ(fight_host::checkDataFolder(dir + "/nope"), "data folder " + dir + "/nope does not exist");
  EXPECT_EQ(fight_host::checkDataFolder(s.file("plain", "x")),
            "data folder " + dir + "/plain is not a folder");
  const std::string none = "data folder " + dir + " holds no design tables (no xls/*.json in it)";
  // The same message is expected three times while the folder fills up: with no xls folder, with
  // only a text file in it, and with a folder whose name ends in .json.
  EXPECT_EQ(fight_host::checkDataFolder(dir), none);
  s.file("xls/readme.txt", "no tables here");
  fs::create_directories(s.dir() / "xls/Odd.json");  // a folder named like a table
  EXPECT_EQ(fight_host::checkDataFolder(dir), none);
  // An empty optional means the folder is usable; any text returned is the complaint to print.
  EXPECT_EQ(fight_host::checkDataFolder(kSampleData), std::nullopt);
}

TEST(FightHostInput, BatchFilesOfAFolder) {
  Scratch s;
  std::string error;
  // A folder without fights is a failure with a message, not an empty list, so a mistyped folder
  // cannot pass as a batch in which nothing was refused.
  EXPECT_FALSE(fight_host::batchFiles(s.dir().string(), &error));
  EXPECT_EQ(error, "fight folder " + s.dir().string() + " holds no *.json fight files");
  // b.json is written before a.json so that the sorted result below does not simply follow the
  // order of creation. The text file and the folder named c.json must both be left out.
  s.file("b.json", "{}");
  s.file("a.json", "{}");
  s.file("notes.txt", "");
  fs::create_directories(s.dir() / "c.json");
  auto files = fight_host::batchFiles(s.dir().string(), &error);
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, (std::vector<std::string>{(s.dir() / "a.json").string(),
                                              (s.dir() / "b.json").string()}));
  EXPECT_FALSE(fight_host::batchFiles((s.dir() / "a.json").string(), &error));
  EXPECT_EQ(error, (s.dir() / "a.json").string() + " is not a folder (--fight replays one file)");
}

// ---------------------------------------------------------------------------------------
// The host's store and roots across threads.

TEST(FightHostThreads, TheHostsStoreIsCompleteAfterItsLoad) {
  store_test::HostStoreRoot t(store_test::kFixtures + "/");
  server::LoadStaticData();
  ASSERT_TRUE(t.store->complete());
  // Every row already carries its defaults: a lookup has nothing left to write.
  for (const auto& [id, inner] : *server::GetDataList<server::OddTable>())
    for (const auto& [level, row] : inner) EXPECT_TRUE(row->max_count.has_value()) << id;
  // Clearing makes the store incomplete again, and the next eager load completes it.
  server::ClearDataInList({"xls/Odd"});
  EXPECT_FALSE(t.store->complete());
  server::LoadStaticData();
  EXPECT_TRUE(t.store->complete());
  EXPECT_TRUE(t.store->isCached("xls/Odd"));
}

TEST(FightHostThreads, EachThreadHasItsOwnCurrentRoot) {
  core::Services mine;
  // Starts out as the address of mine, so the null checked below can only have been written by the
  // other thread.
  const core::Services* seenElsewhere = &mine;
  bool ownElsewhere = false;
  // The thread is joined in the same statement, so both variables are written before they are read
  // and the captured references stay valid. It asks for the current root before it creates one of
  // its own.
  std::thread([&] {
    seenElsewhere = core::Services::currentOrNull();
    core::Services theirs;
    // Asked while theirs lives: its address says nothing once it is gone.
    ownElsewhere = &core::Services::current() == &theirs;
  }).join();
  EXPECT_EQ(seenElsewhere, nullptr) << "another thread's root is not current here";
  EXPECT_TRUE(ownElsewhere) << "a thread's own root is current there";
  // Checked after the other thread's root has been created and destroyed, so neither event may
  // change what is current here.
  EXPECT_EQ(&core::Services::current(), &mine) << "a thread's root leaves this one alone";
}

// A batch of every sample fight many times over, with a refused and a bad one among
// them: the verdicts on several threads equal the one-thread run, line for line. Under
// ThreadSanitizer (the tsan preset) this is the proof that threads share nothing
// writable.
TEST(FightHostThreads, ABatchGivesTheSameVerdictsOnAnyNumberOfThreads) {
  Scratch s;
  const std::string bad = s.file("bad.json", "{\"fight\": {\"fight_randomseed\": \"x\"}}");
  std::vector<std::string> files;
  // Six rounds of five files make 30: three accepted samples, the tampered one and the bad file
  // each time, hence 18 accepted, 6 refused and 6 bad.
  for (int round = 0; round < 6; ++round) {
    for (const char* name : {"copy.json", "arena.json", "trial.json", "tampered.json"})
      files.push_back(kSampleFights + "/" + name);
    files.push_back(bad);
  }
  // Loaded once and shared by all three runs. The callback receives messages about the tables, and
  // any message fails the test, so the verdicts rest on a complete data folder.
  fight_host::Tables tables(kSampleData, [](std::string_view t) { ADD_FAILURE() << t; });
  auto run = [&](unsigned threads) {
    std::vector<std::string> out;
    fight_host::BatchSummary sum = fight_host::runBatch(
        tables, files, threads, false, [&](const fight_host::FightResult& r) {
          // The vector has no lock, and its order is compared exactly later on, so runBatch has to
          // hand over results one at a time and in the order of the files, whichever thread
          // finishes first.
          out.push_back(r.line);
          EXPECT_TRUE(r.log.empty()) << r.log;
        });
    EXPECT_EQ(sum.accepted, 18u);
    EXPECT_EQ(sum.refused, 6u);
    EXPECT_EQ(sum.badInput, 6u);
    EXPECT_EQ(sum.threads, threads);
    // The batch holds refused fights as well as bad files; bad input outranks a refusal in the
    // exit code.
    EXPECT_EQ(sum.exitCode(), fight_host::kExitBadInput);
    return out;
  };
  const std::vector<std::string> one = run(1);
  // Checked before the lines are picked by index. Places 0 to 4 are the first round: copy, arena,
  // trial, tampered, bad.
  ASSERT_EQ(one.size(), files.size());
  EXPECT_EQ(one[0], kSampleFights + "/copy.json: accepted (win_camp 2, is_roundout 1)");
  EXPECT_EQ(one[3].rfind(kSampleFights + "/tampered.json: refused", 0), 0u) << one[3];
  EXPECT_EQ(one[4], bad + ": bad input: fight.fight_randomseed: expected a number, found a text");
  // 30 files divide evenly by neither 4 nor 7, so the threads cannot all get equal shares, and the
  // output must still match the one-thread run.
  EXPECT_EQ(run(4), one);
  EXPECT_EQ(run(7), one);
}

// A worker with the fight log on keeps one fight's log at most, however long its batch.
TEST(FightHostThreads, AWorkerKeepsOneFightsLogHoweverLongTheBatch) {
  fight_host::Tables tables(kSampleData, [](std::string_view t) { ADD_FAILURE() << t; });
  // true turns the fight log on, which is the setting under which a worker's memory could grow
  // with its batch.
  fight_host::Worker worker(tables, true);
  std::size_t first = 0;
  for (int round = 0; round < 20; ++round) {
    // The same fight every round, so its log has the same size each time and any growth comes from
    // logs of earlier rounds being kept.
    const fight_host::FightResult r = worker.replay(kSampleFights + "/copy.json");
    ASSERT_EQ(r.outcome, fight_host::Outcome::kAccepted) << r.line;
    ASSERT_FALSE(r.log.empty());
    if (round == 0) first = worker.keptLogBytes();
    EXPECT_EQ(worker.keptLogBytes(), first) << "round " << round;
  }
  // With nothing kept at all, the equal sizes above would prove nothing.
  EXPECT_GT(first, 0u);
}

TEST(FightHostThreads, SummaryExitCodes) {
  // The counts are raised one after another without being reset, so each step shows which outcome
  // wins: a single refusal outweighs three accepted fights, and a single bad file outweighs both.
  fight_host::BatchSummary s;
  s.accepted = 3;
  EXPECT_EQ(s.exitCode(), fight_host::kExitAccepted);
  s.refused = 1;
  EXPECT_EQ(s.exitCode(), fight_host::kExitRefused);
  s.badInput = 1;
  EXPECT_EQ(s.exitCode(), fight_host::kExitBadInput);
  s.threads = 2;
  s.seconds = 0.5;
  // The rate is all fights over the seconds: (3 + 1 + 1) / 0.5 = 10.0, so refused and bad files
  // count as well.
  EXPECT_EQ(s.line(), "fights 5: accepted 3, refused 1, bad input 1; 10.0 fights/s on 2 threads");
}

// ---------------------------------------------------------------------------------------
// The program.

struct ProgramRun {
  // Stays -1 when the command did not end by a normal exit, a value that no exit code can take.
  int status = -1;
  std::string out;
  std::string err;
};

// Wraps a word for the shell so that blanks and special characters reach the program untouched. A
// single quote cannot stand inside single quotes, so the text is closed, an escaped quote added
// and the text reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the built program through the shell with its three streams tied to files, then reads those
// back. Output and errors stay apart, so the tests can check which stream a line went to.
ProgramRun host(const std::vector<std::string>& args, const std::string& input = "") {
  // The tag keeps this folder apart from the calling test's own Scratch, which often holds the
  // very files named in args and would be emptied under the same name.
  Scratch scratch("_run");
  std::string cmd = quoted(GC_FIGHT_HOST);
  for (const std::string& a : args) cmd += " " + quoted(a);
  const fs::path in = scratch.dir() / "stdin", out = scratch.dir() / "stdout",
                 err = scratch.dir() / "stderr";
  // Written even when input is empty, so a program that reads standard input meets its end at once
  // instead of waiting on the terminal. The case of "--batch -" without paths depends on that.
  writeFile(in, input);
  cmd += " <" + quoted(in.string()) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
  ProgramRun r;
  const int raw = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code; on Linux an exit with 2 arrives as 512, so
  // the code has to be extracted.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // Both files are read before the function returns, because the scratch folder goes away with it.
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

TEST(FightHostProgram, HelpExplainsEveryOptionAndTheExitCodes) {
  for (const char* flag : {"--help", "-h"}) {
    ProgramRun r = host({flag});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--data", "--fight", "--client", "--batch", "--jobs", "--log",
                             "--help", "0  accepted", "1  refused", "2  bad input"})
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // Help that was asked for belongs on standard output, and nothing may go to the error stream.
    EXPECT_EQ(r.err, "");
  }
}

TEST(FightHostProgram, BadOptionsAndBadInputExitWithTwoAndOneLine) {
  Scratch s;
  const std::string empty = (s.dir() / "empty").string();
  fs::create_directories(empty);
  // The fault is placed by hand: on the second line two blanks and a brace come first, so the bare
  // word starts at column 4, as the expected message says.
  const std::string notJson = s.file("broken.json", "{\"fight\":\n  {oops}\n}");
  const std::string wrongType =
      s.file("wrong.json", "{\"fight\": {\"fight_randomseed\": 1, \"fight_type\": \"copy\"}}");
  const std::string copy = kSampleFights + "/copy.json";
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the first line on standard error
  };
  // Each row gets everything right except one thing, so the message can only be about that. "4x"
  // checks that a number followed by other characters is refused and not read as 4.
  const std::vector<Case> cases = {
      {{}, "fight_host: --data is required"},
      {{"--frob"}, "fight_host: unknown option '--frob'"},
      {{"--data"}, "fight_host: --data needs a value"},
      {{"--data", kSampleData}, "fight_host: give one of --fight and --batch"},
      {{"--data", kSampleData, "--fight", copy, "--batch", kSampleFights},
       "fight_host: give one of --fight and --batch"},
      {{"--data", kSampleData, "--batch", kSampleFights, "--jobs", "0"},
       "fight_host: --jobs needs a whole number from 1 to 1024, not '0'"},
      {{"--data", kSampleData, "--batch", kSampleFights, "--jobs", "4x"},
       "fight_host: --jobs needs a whole number from 1 to 1024, not '4x'"},
      {{"--data", kSampleData, "--fight", copy, "--jobs", "2"},
       "fight_host: --jobs goes with --batch"},
      {{"--data", kSampleData, "--batch", kSampleFights, "--client"},
       "fight_host: --client goes with --fight"},
      {{"--data", s.dir().string() + "/missing", "--fight", copy},
       "fight_host: data folder " + s.dir().string() + "/missing does not exist"},
      {{"--data", copy, "--fight", copy}, "fight_host: data folder " + copy + " is not a folder"},
      {{"--data", empty, "--fight", copy},
       "fight_host: data folder " + empty + " holds no design tables (no xls/*.json in it)"},
      {{"--data", kSampleData, "--fight", notJson},
       "fight_host: " + notJson +
           ": not JSON: parse error at line 2, column 4: syntax error while parsing object key"},
      {{"--data", kSampleData, "--fight", wrongType},
       "fight_host: " + wrongType + ": fight.fight_type: expected a number, found a text"},
      {{"--data", kSampleData, "--fight", kSampleFights},
       "fight_host: " + kSampleFights + ": is a folder, not a fight file (--batch replays a folder)"},
      {{"--data", kSampleData, "--batch", copy},
       "fight_host: " + copy + " is not a folder (--fight replays one file)"},
      {{"--data", kSampleData, "--batch", empty},
       "fight_host: fight folder " + empty + " holds no *.json fight files"},
      {{"--data", kSampleData, "--batch", "-"}, "fight_host: no fight file paths on standard input"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    ProgramRun r = host(c.args);
    EXPECT_EQ(r.status, 2) << shown;
    // Standard output stays empty on bad input, so a script that reads verdicts from it never
    // takes an error for one.
    EXPECT_EQ(r.out, "") << shown;
    const std::vector<std::string> err = lines(r.err);
    // Without a line there is no err[0] to look at, so the test stops here instead of reading past
    // the end.
    ASSERT_FALSE(err.empty()) << shown;
    EXPECT_EQ(err[0].rfind(c.error, 0), 0u) << shown << "\n  gave: " << err[0];
  }
}

TEST(FightHostProgram, TheSamplesReplayAsShipped) {
  // Each sample's report is the client's own run: --client writes the file again.
  for (const char* name : {"copy", "arena", "trial"}) {
    const std::string file = kSampleFights + "/" + name + ".json";
    ProgramRun client = host({"--data", kSampleData, "--fight", file, "--client"});
    EXPECT_EQ(client.status, 0) << name;
    // Compared byte for byte, so the sample files must be stored exactly as the program writes
    // them, spacing and final newline included. A change to the writer or to the fight rules means
    // making them anew.
    EXPECT_EQ(client.out, readFile(file)) << name;
    ProgramRun r = host({"--data", kSampleData, "--fight", file});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.out, readFile(kSampleFights + "/" + name + ".out")) << name;
    EXPECT_EQ(r.err, "") << "a complete data folder logs nothing";
  }
  ProgramRun refused = host({"--data", kSampleData, "--fight", kSampleFights + "/tampered.json"});
  EXPECT_EQ(refused.status, 1);
  // The reason stands in brackets on the verdict line; the check covers that ending only and
  // leaves the rest of the output free.
  EXPECT_NE(refused.out.find(" refused (kErrFightCheck)\n"), std::string::npos);
}

TEST(FightHostProgram, BatchesFromAFolderAndFromStandardInput) {
  ProgramRun folder = host({"--data", kSampleData, "--batch", kSampleFights, "--jobs", "3"});
  EXPECT_EQ(folder.status, 1) << "one sample is refused";
  // In the order of the file names, not in the order in which the three threads finish.
  const std::vector<std::string> expected = {
      kSampleFights + "/arena.json: accepted (win_camp 1, is_roundout 0)",
      kSampleFights + "/copy.json: accepted (win_camp 2, is_roundout 1)",
      kSampleFights + "/tampered.json: refused (win_camp 2, is_roundout 1)",
      kSampleFights + "/trial.json: accepted (win_camp 2, is_roundout 0)",
  };
  EXPECT_EQ(lines(folder.out), expected);
  ASSERT_EQ(lines(folder.err).size(), 1u) << folder.err;
  // The check stops before the rate, which depends on the machine and differs from run to run; the
  // thread count after it is checked separately.
  EXPECT_EQ(folder.err.rfind("fights 4: accepted 3, refused 1, bad input 0; ", 0), 0u);
  EXPECT_NE(folder.err.find(" fights/s on 3 threads"), std::string::npos) << folder.err;

  // The list holds a blank line and a Windows line end on purpose: the first must be skipped and
  // the carriage return must not become part of the path. The results follow the order given, copy
  // before arena, unlike the folder run.
  ProgramRun listed = host({"--data", kSampleData, "--batch", "-"},
                    kSampleFights + "/copy.json\n\n" + kSampleFights + "/arena.json\r\n");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(lines(listed.out), (std::vector<std::string>{expected[1], expected[0]}));
}

TEST(FightHostProgram, AnUnknownKeyIsOneWarningAndTheFightIsReplayed) {
  Scratch s;
  std::string text = readFile(kSampleFights + "/copy.json");
  // The insertion below counts characters from the start of the file, so the sample has to begin
  // with exactly this text; with other spacing the key would land in the wrong place.
  ASSERT_EQ(text.rfind("{\"fight\":{", 0), 0u);
  // Goes in as the first field of the fight with its own comma, leaving the rest of the file as it
  // was.
  text.insert(std::string("{\"fight\":{").size(), "\"fight_seed\":9,");
  const std::string file = s.file("typo.json", text);
  ProgramRun one = host({"--data", kSampleData, "--fight", file});
  EXPECT_EQ(one.status, 0);
  // The same expected output as for the untouched sample: the unknown key changes neither the
  // verdict nor the printed result.
  EXPECT_EQ(one.out, readFile(kSampleFights + "/copy.out"));
  EXPECT_EQ(one.err, "fight_host: warning: " + file + ": unknown key fight.fight_seed ignored\n");
  // The folder holds typo.json alone, since each run of the program keeps its streams in a
  // separate scratch folder beside it.
  ProgramRun batch = host({"--data", kSampleData, "--batch", s.dir().string()});
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(lines(batch.out),
            (std::vector<std::string>{file + ": accepted (win_camp 2, is_roundout 1)"}));
  const std::vector<std::string> err = lines(batch.err);
  // The warning and then the summary. In a batch the warning starts with the file's path, without
  // the program's name that a single fight puts in front.
  ASSERT_EQ(err.size(), 2u) << batch.err;
  EXPECT_EQ(err[0], file + ": warning: unknown key fight.fight_seed ignored");
}

TEST(FightHostProgram, AMissingTableIsOneLine) {
  Scratch s;
  // Three kinds of table in one folder: Odd is sound, Skill is broken JSON, and the others the
  // program loads are not there.
  s.file("data/xls/Odd.json", readFile(kSampleData + "/xls/Odd.json"));
  s.file("data/xls/Skill.json", "{\"Array\": [}");
  ProgramRun r = host({"--data", (s.dir() / "data").string(), "--fight", kSampleFights + "/copy.json"});
  const std::vector<std::string> err = lines(r.err);
  const std::string prefix = "design table " + (s.dir() / "data").string() + "/xls/";
  ASSERT_FALSE(err.empty());
  std::size_t missing = 0;
  for (const std::string& l : err) {
    ASSERT_EQ(l.rfind(prefix, 0), 0u) << "every line names its table: " << l;
    if (l.ends_with(": missing")) ++missing;
  }
  // All lines but one report a missing table; the remaining one is Skill's, which exists but does
  // not parse.
  EXPECT_EQ(missing, err.size() - 1);
  EXPECT_NE(r.err.find(prefix + "Skill.json: not valid JSON"), std::string::npos);
  // A table that loaded well must not be mentioned at all.
  EXPECT_EQ(r.err.find("Odd.json"), std::string::npos);
}

}  // namespace
