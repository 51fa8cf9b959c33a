/*
 * Exercises the command table: binding names to handlers, running them by name, and parsing a
 * typed line into a name and its arguments. The handlers that recorder() makes write their tag and
 * arguments to one shared list, so a test can tell which binding ran and with what. run() takes
 * the exact name and ready values, while parse() looks for a bound name at the start of the line
 * and turns the words after it into values. The test root captures the log, which is how the
 * failures that return nil are told apart.
 */
#include "core/Command.h"
#include "core/Registration.h"

#include <gtest/gtest.h>

#include "core/Assert.h"
#include "support/TestRoot.h"

using core::Command;
using core::Value;

namespace {

struct CommandTest : ::testing::Test {
  testing_support::TestRoot t;
  // Declared after t, since members are built in order and the root has to exist when
  // core::command() is called.
  Command& cmd = core::command();
  std::vector<std::pair<std::string, Command::Args>> calls;

  // The handler keeps a pointer to the fixture and its own copy of the tag. It also returns the
  // tag, so the result of run() alone names the binding that answered.
  Command::Handler recorder(std::string tag) {
    return [this, tag](const Command::Args& a) {
      calls.emplace_back(tag, a);
      return Value(tag);
    };
  }
};

TEST_F(CommandTest, ARebindingReplacesTheFirst) {
  cmd.bind("ui show", recorder("one"));
  cmd.rebind("ui show", recorder("two"));
  EXPECT_EQ(cmd.run("ui show", {1}), Value("two"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].second, (Command::Args{1}));
}

TEST_F(CommandTest, ASecondBindingFailsNamingBothOwnersAndAnUnboundNameIsFreeAgain) {
  auto& registrar = t.root.emplace<core::Registrar>();
  {
    // This scope ends before the clash, yet the message still names soldier: the owner is noted
    // when bind() runs, and the binding outlives the scope.
    core::Registrar::Scope scope(registrar, "soldier");
    cmd.bind("soldier list", recorder("first"));
  }
  core::Registrar::Scope scope(registrar, "formation");
  try {
    cmd.bind("soldier list", recorder("second"));
    FAIL() << "a second binding went through";
  } catch (const core::DuplicateRegistration& e) {
    EXPECT_STREQ(e.what(), "command \"soldier list\" registered twice: by soldier and by formation");
  }
  EXPECT_EQ(cmd.run("soldier list"), Value("first"));  // the first stays
  cmd.unbind("soldier list");
  cmd.bind("soldier list", recorder("third"));
  EXPECT_EQ(cmd.run("soldier list"), Value("third"));
}

TEST_F(CommandTest, RunOfUnboundOrNonFunctionLogsOnInfoAndReturnsNil) {
  t.log->open("info");
  EXPECT_TRUE(cmd.run("soldier list").isNil());
  // An empty handler is accepted by bind(). run() then treats the name like an unbound one, with
  // nil and a line on info, instead of calling an empty std::function, which would throw.
  cmd.bind("not a function", Command::Handler());
  EXPECT_TRUE(cmd.run("not a function").isNil());
  EXPECT_EQ(t.printedOn("info"),
            (std::vector<std::string>{"soldier list 命令没有绑定处理函数 ", "not a function 命令没有绑定处理函数 "}));
}

TEST_F(CommandTest, NamesMustBeNonEmpty) {
  EXPECT_THROW(cmd.bind("", recorder("x")), core::AssertionFailure);
  EXPECT_THROW(cmd.unbind(""), core::AssertionFailure);
  EXPECT_THROW(cmd.run(""), core::AssertionFailure);
}

TEST_F(CommandTest, ParsePicksTheLongestBoundPrefix) {
  cmd.bind("ui", recorder("ui"));
  cmd.bind("ui show", recorder("ui show"));
  cmd.parse("ui show \"SoldierUI\" 1");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "ui show");
  EXPECT_EQ(calls[0].second, (Command::Args{"SoldierUI", 1}));

  cmd.unbind("ui show");
  // With the longer name gone the same line falls back to "ui", and "show" becomes its first
  // argument.
  cmd.parse("ui show \"SoldierUI\" 1");
  EXPECT_EQ(calls[1].first, "ui");
  EXPECT_EQ(calls[1].second, (Command::Args{"show", "SoldierUI", 1}));
}

// Numbers, booleans and words in matching quotes are converted. The rest stays the text as typed,
// so "os.exit()" is passed on as a string and not evaluated, and a word opened by one kind of
// quote and closed by the other keeps both marks.
TEST_F(CommandTest, ArgumentWordsBecomeLiteralsOnly) {
  struct Case {
    std::string word;
    Value expected;
  } cases[] = {
      {"12", 12},          {"-3", -3},          {"1.5", 1.5},           {"true", true},
      {"false", false},    {"'quoted'", "quoted"}, {"\"q\"", "q"},      {"os.exit()", "os.exit()"},
      {"gameData.id", "gameData.id"}, {"\"", "\""}, {"'mixed\"", "'mixed\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::commandArgument(c.word), c.expected) << c.word;
  }
}

// Nothing to parse is no error: unlike an unbound line, these leave the error channel empty.
TEST_F(CommandTest, ParseIgnoresNonTextAndEmptyLines) {
  cmd.bind("x", recorder("x"));
  EXPECT_TRUE(cmd.parse(Value()).isNil());
  EXPECT_TRUE(cmd.parse(Value(5)).isNil());
  EXPECT_TRUE(cmd.parse("").isNil());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(CommandTest, ParseOfUnboundLineLogsAnError) {
  EXPECT_TRUE(cmd.parse("no such command").isNil());
  EXPECT_EQ(t.printedOn("error"), (std::vector<std::string>{"Command parse error: no such command "}));
  EXPECT_FALSE(cmd.lastCall());
}

TEST_F(CommandTest, LongestBoundPrefixWinsEvenWhenItCannotRun) {
  cmd.bind("ui", recorder("ui"));
  // The name is chosen before its handler is looked at. An empty handler under "ui show" therefore
  // ends in the parse error, with no second try as "ui" with the arguments show and x.
  cmd.bind("ui show", Command::Handler());
  EXPECT_TRUE(cmd.parse("ui show x").isNil());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(t.printedOn("error"), (std::vector<std::string>{"Command parse error: ui show x "}));
}

TEST_F(CommandTest, ParseKeepsTheFoundHandlerAsLastCall) {
  cmd.bind("formation show tree", recorder("tree"));
  cmd.parse("formation show tree 3");
  ASSERT_TRUE(cmd.lastCall());
  EXPECT_EQ(calls[0].second, (Command::Args{3}));
}

TEST_F(CommandTest, EmptyWordsCarryNoArgument) {
  cmd.bind("a", recorder("a"));
  // Split at single spaces, the line gives "a", "", "1" and "". The empty pieces are dropped, so 1
  // is the only argument; an empty text has to be written as a pair of quotes.
  cmd.parse("a  1 ");
  EXPECT_EQ(calls[0].second, (Command::Args{1}));
}

// A pair of quotes with nothing between them is an empty text; one quote mark alone is
// no quoted word at all.
TEST_F(CommandTest, QuotedWordsFromOneToThreeCharacters) {
  struct Case {
    std::string word;
    Value expected;
  } cases[] = {
      {"\"", "\""}, {"'", "'"}, {"\"\"", ""}, {"''", ""}, {"\"a\"", "a"}, {"'a'", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::commandArgument(c.word), c.expected) << c.word;
  }
  cmd.bind("a", recorder("a"));
  cmd.parse("a \"\" '' 1");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].second, (Command::Args{"", "", 1}));
}

TEST_F(CommandTest, HandlerMayUnbindItselfWhileRunning) {
  // The handler removes its own entry in the middle of the call, so run() must not depend on that
  // entry once the call has begun; the result still has to reach the caller.
  cmd.bind("once", [&](const Command::Args&) {
    cmd.unbind("once");
    return Value(1);
  });
  EXPECT_EQ(cmd.run("once"), Value(1));
  EXPECT_FALSE(cmd.isBound("once"));
}

}  // namespace
