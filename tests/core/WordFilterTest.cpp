/*
 * Runs the word filter on word lists read from disk: masking, name checks, server updates, the off
 * switch and a missing list. The list is loaded at the first use of the filter and not at its
 * creation, so a test that changes the search paths, the file or the switch does so before its
 * first call. The last test compares the filter with a slow but simple search over random words.
 */
#include "utils/WordFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <unistd.h>

#include "core/Debug.h"
#include "core/FileUtils.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

struct WordFilterTest : ::testing::Test {
  testing_support::TestRoot t;
  fs::path writable;
  // Both pointers are borrowed from the root inside t, which owns the objects.
  core::FileUtils* files = nullptr;
  core::WordFilter* wf = nullptr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep tests that run at the same time out of each other's folder.
    writable = fs::temp_directory_path() /
               ("gc_wordfilter_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // A word list left by an earlier run with the same process id could otherwise be picked up.
    fs::remove_all(writable);
    fs::create_directories(writable);
    files = &t.root.emplace<core::FileUtils>(
        std::vector<fs::path>{fs::path(GC_FIXTURES) / "wordfilter"}, writable);
    t.root.emplace<core::Debug>();
    wf = &t.root.emplace<core::WordFilter>();
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed deletion here instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(writable, ec);
  }
};

// The shipped list: ab, abc, SHIT, 坏蛋, "bad word", kill (CRLF, CR and LF line ends).
TEST_F(WordFilterTest, MasksTheLongestWordAtEachStartByteForByte) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // The scan goes on after a masked word and moves one byte on where none starts. In "aab" nothing
  // matches at the first "a", then "ab" matches at the second. Each masked byte becomes one star,
  // so the length stays the same.
  const Case cases[] = {
      {"XaBY", "X**Y"},
      {"abcd", "***d"},  // abc beats ab
      {"aab", "a**"},
      {"他是坏蛋!", "他是******!"},            // two Chinese characters, six bytes
      {"oh ShIt", "oh ****"},                  // the file's upper-case word matches any case
      {"a bad word here", "a ******** here"},  // the blank is part of the word
      {"bad words", "********s"},
      {"badword", "badword"},
      {"skillful", "s****ful"},
      {"hello", "hello"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wf->filter(c.text), c.masked) << c.text;
    // The expected value is derived: check must say yes exactly when masking changes the text. The
    // std::string makes this compare contents, not pointers.
    EXPECT_EQ(wf->check(c.text), std::string(c.text) != c.masked) << c.text;
  }
  EXPECT_EQ(wf->wordCount(), 6u);  // empty lines are no words
  EXPECT_TRUE(core::debug().timeMap.count("WordFilter.filter"));
  EXPECT_TRUE(core::debug().timeMap.count("WordFilter.initDict"));
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(WordFilterTest, CheckNameRejectsForbiddenCharactersWordsAndReservedTexts) {
  struct Case {
    const char* name;
    bool rejected;
  };
  // A name fails for a forbidden character or for a listed word anywhere in it, whatever its case:
  // "Abby" contains "ab". An underscore is allowed.
  const Case cases[] = {
      {"hero", false},      {"勇者", false},   {"a,b", true},    {"x|y", true},
      {"tab\tname", true},  {"say\"hi", true}, {"名字；", true},  // full-width semicolon
      {"ide\u3000x", true}, {"Abby", true},    {"坏蛋王", true}, {"under_score", false},
      {"50%", true},        {"[gm]", true},
  };
  for (const Case& c : cases) EXPECT_EQ(wf->checkName(c.name), c.rejected) << c.name;
  wf->setEspecialNames({"GM"});
  // A reserved text need not be the whole name; "GM" in the middle is enough.
  EXPECT_TRUE(wf->checkName("theGMx"));
}

TEST_F(WordFilterTest, ServerUpdateReplacesThePreviousOne) {
  // The first list adds words and the second removes them. The empty entries after the last commas
  // add nothing, and "ZAP" matches in lower case.
  wf->resetBadWord("x,ZAP,,", "");
  EXPECT_EQ(wf->filter("x zap"), "* ***");
  wf->resetBadWord("", "");
  EXPECT_EQ(wf->filter("x zap"), "x zap");

  // A removal takes a shipped word out only while that update stands.
  wf->resetBadWord("", "ab");
  // "abc" begins with the removed word and must survive its removal.
  EXPECT_EQ(wf->filter("ab abc"), "ab ***");
  wf->resetBadWord("", "");
  EXPECT_EQ(wf->filter("ab abc"), "** ***");

  // Within one update, removals win over additions.
  wf->resetBadWord("zap", "zap");
  EXPECT_FALSE(wf->check("zap"));
}

TEST_F(WordFilterTest, TakingBackAnAdditionKeepsAShippedWord) {
  // "kill" is already on the shipped list, so when the next update withdraws this one, only "zap"
  // may go.
  wf->resetBadWord("kill,zap", "");
  wf->resetBadWord("", "");
  EXPECT_TRUE(wf->check("kill"));
  EXPECT_FALSE(wf->check("zap"));
  wf->resetBadWord("", "kill");
  // Replaces the removal before it with an addition of the same word in another case. The empty
  // update that follows must lead back to the shipped list.
  wf->resetBadWord("KILL", "");
  wf->resetBadWord("", "");
  EXPECT_TRUE(wf->check("kill"));
  // Six again: no shipped word was lost and none was entered twice.
  EXPECT_EQ(wf->wordCount(), 6u);
}

TEST_F(WordFilterTest, SwitchedOffBeforeFirstUseLoadsNothing) {
  wf->setIsOpen(false);
  wf->setEspecialNames({"GM"});
  EXPECT_EQ(wf->filter("ab 坏蛋"), "ab 坏蛋");
  // The switch turns off the forbidden characters too, not just the word list; reserved texts are
  // still checked.
  EXPECT_FALSE(wf->checkName("a,b"));
  EXPECT_FALSE(wf->checkName("名字；"));
  EXPECT_TRUE(wf->checkName("GM01"));
  EXPECT_EQ(wf->wordCount(), 0u);
  // Server words are not taken in either: the tree stays empty for the whole run.
  wf->resetBadWord("zap,ab", "");
  EXPECT_EQ(wf->filter("zap ab"), "zap ab");
  EXPECT_FALSE(wf->check("zap"));
  EXPECT_EQ(wf->wordCount(), 0u);
}

TEST_F(WordFilterTest, SwitchingOffAfterTheLoadChangesNothing) {
  // This first use loads the list, so the switch below comes too late to matter.
  EXPECT_TRUE(wf->check("ab"));
  wf->setIsOpen(false);
  EXPECT_EQ(wf->filter("ab"), "**");
  EXPECT_TRUE(wf->checkName("a,b"));
}

TEST_F(WordFilterTest, MissingWordListIsLoggedAndFiltersNothing) {
  // Has to come before the first filter call, which is when the list is looked for.
  files->setSearchPaths({});
  EXPECT_EQ(wf->filter("ab"), "ab");
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(t.printedOn("error").size(), 1u);
  EXPECT_NE(t.printedOn("error")[0].find("cbm/badword.txt"), std::string::npos);
  EXPECT_TRUE(wf->checkName("a,b"));  // the name rules still stand
}

TEST_F(WordFilterTest, EmptyReservedTextIsRefused) {
  wf->setEspecialNames({""});
  // An empty text is contained in every name, so accepting it would reject them all.
  EXPECT_FALSE(wf->checkName("hero"));
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

// The tree against a plain search over the word set, on random words that share many
// prefixes (wide nodes use the sorted-edge search, narrow ones the linear one).
TEST_F(WordFilterTest, AgreesWithAPlainSearchOnRandomWords) {
  // The fixed seed makes a failing run repeatable.
  std::mt19937 rng(20240611);
  // The last three bytes are one Chinese character, but they are picked singly, so words may hold
  // broken sequences. This works because matching goes by bytes.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz\xe4\xb8\xad";
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  std::set<std::string> words;
  // The set drops duplicates, so the loop runs until 400 different words exist. Each has 2 to 6
  // bytes.
  while (words.size() < 400) {
    std::string w;
    for (std::size_t k = 0, len = 2 + pick(5); k < len; ++k) w += alphabet[pick(alphabet.size())];
    words.insert(w);
  }
  std::string file;
  for (const auto& w : words) file += w + "\n";
  // Written before the filter is first used, so this list is the one it loads.
  ASSERT_TRUE(files->writeWritable("cbm/badword.txt", file));

  // The plain search: at each start it tries all words and keeps the longest.
  auto reference = [&](const std::string& text) {
    std::string lower = text;
    // Folds ASCII letters only and leaves other bytes alone. The length is unchanged, so positions
    // in the folded copy also hold for the output.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    std::string out = text;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t best = 0;
      for (const auto& w : words) {
        // Near the end compare sees only the bytes that are left, so a word reaching past the end
        // does not match.
        if (w.size() > best && lower.compare(i, w.size(), w) == 0) best = w.size();
      }
      if (best) {
        out.replace(i, best, best, '*');
        // Goes on behind the masked word, so matches never overlap.
        i += best;
      } else {
        ++i;
      }
    }
    return out;
  };
  // None of the added characters occurs in a word: capitals test the folding, the blank and "!"
  // break words up.
  const std::string textAlphabet = alphabet + "ABCXYZ !";
  for (int n = 0; n < 300; ++n) {
    std::string text;
    // Lengths run from 0 to 39, so empty texts can occur as well.
    for (std::size_t k = 0, len = pick(40); k < len; ++k)
      text += textAlphabet[pick(textAlphabet.size())];
    // Stops at the first difference and prints the text that caused it.
    ASSERT_EQ(wf->filter(text), reference(text)) << text;
  }
}

}  // namespace
