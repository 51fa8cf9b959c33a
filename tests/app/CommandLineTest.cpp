/*
 * Feeds argument lists to app::parseCommandLine and checks both sides of its answer: a line
 * holding the options when the arguments are good, an error text when they are not. The good cases
 * assert on the line before reading through it. The parser looks at the disk too, so these cases
 * name folders and files of the source tree, and several bad ones name paths in it that do not
 * exist.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
  auto r = app::parseCommandLine(
      {"--headless", "--res", GC_SOURCE_DIR "/res", "--write", "w/", "--seconds", "1.5", "--all-logs"});
  ASSERT_TRUE(r.line) << r.error;
  EXPECT_EQ(r.line->options.resourceRoot, GC_SOURCE_DIR "/res");
  EXPECT_EQ(r.line->options.writablePath, "w/");
  EXPECT_DOUBLE_EQ(r.line->seconds, 1.5);
  // One argument sets two switches: --all-logs turns on the system channel as well as the rest.
  EXPECT_TRUE(r.line->options.printAllChannels);
  EXPECT_TRUE(r.line->options.printSystemChannel);
  EXPECT_FALSE(r.line->options.boot);

  auto b = app::parseCommandLine({"--res", GC_SOURCE_DIR "/res", "--boot", "--config", GC_SOURCE_DIR "/demo",
                                  "--login", GC_SOURCE_DIR "/demo/accounts/new.login.json"});
  ASSERT_TRUE(b.line) << b.error;
  EXPECT_TRUE(b.line->options.boot);
  // None of the arguments names real time; it comes with the boot and login options given here.
  EXPECT_TRUE(b.line->options.realTime);
  EXPECT_EQ(b.line->options.configFolders, std::vector<std::filesystem::path>{GC_SOURCE_DIR "/demo"});
  EXPECT_EQ(b.line->options.loginFile, std::filesystem::path(GC_SOURCE_DIR "/demo/accounts/new.login.json"));

  auto p = app::parseCommandLine({"--res", GC_SOURCE_DIR "/res", "--play", GC_SOURCE_DIR "/demo/accounts/new.play.json"});
  ASSERT_TRUE(p.line) << p.error;
  EXPECT_EQ(p.line->options.playFile, std::filesystem::path(GC_SOURCE_DIR "/demo/accounts/new.play.json"));
}

TEST(CommandLine, BadInputIsAnErrorNamingWhatIsWrong) {
  const std::string res = GC_SOURCE_DIR "/res";
  struct Row {
    std::vector<std::string> args;
    const char* error;
  };
  // Each row has one fault, so that the message expected is the only one due. "2x" starts with a
  // good number and must still be refused, and "nan" compares false with both ends of the range.
  // The row with --shot-every 0 also gives --screenshots, or the missing folder could be what is
  // reported. The play row names a file that exists, so it gets past the existence check and fails
  // on its format.
  const Row rows[] = {
      {{"--res", res, "--seconds", "abc"}, "--seconds takes a number of seconds from 0 to 86400, not \"abc\""},
      {{"--res", res, "--seconds", "2x"}, "--seconds takes a number of seconds from 0 to 86400, not \"2x\""},
      {{"--res", res, "--seconds", "-1"}, "--seconds takes a number of seconds from 0 to 86400, not \"-1\""},
      {{"--res", res, "--seconds", "nan"}, "--seconds takes a number of seconds from 0 to 86400, not \"nan\""},
      {{"--res", res, "--seconds"}, "missing value after --seconds"},
      {{"--res", res, "--fast"}, "unknown option --fast"},
      {{"--res", res, "--screenshots"}, "missing value after --screenshots"},
      {{"--res", res, "--screenshots", "s/", "--shot-every", "0"},
       "--shot-every takes a number of seconds above 0, not \"0\""},
      {{"--res", res, "--shot-every", "2"}, "--shot-every needs --screenshots DIR"},
      {{"--res", res, "--config", res + "/none"}, "config folder " GC_SOURCE_DIR "/res/none does not exist"},
      {{"--res", res + "/no-such-folder"}, "resource folder " GC_SOURCE_DIR "/res/no-such-folder does not exist"},
      {{"--res", res, "--login", res + "/none.json"}, "login file " GC_SOURCE_DIR "/res/none.json does not exist"},
      {{"--res", res, "--login"}, "missing value after --login"},
      {{"--res", res, "--play", res + "/none.json"}, "play file " GC_SOURCE_DIR "/res/none.json does not exist"},
      {{"--res", res, "--play", GC_SOURCE_DIR "/demo/accounts/new.login.json"},
       "play file " GC_SOURCE_DIR "/demo/accounts/new.login.json is not of the format \"play 1\""},
      {{"--res", res, "--play"}, "missing value after --play"},
      {{"--res", res, "--gl", "vulkan"}, "--gl takes auto, es2 or core, not \"vulkan\""},
      {{"--res", res, "--gl"}, "missing value after --gl"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.error);
    auto parsed = app::parseCommandLine(r.args);
    EXPECT_FALSE(parsed.line);
    // The whole text is compared: a message reworded in the parser needs its row changed as well.
    EXPECT_EQ(parsed.error, r.error);
  }
}

TEST(CommandLine, ShownRunsTakeAWindowAndAPictureFolder) {
  auto r = app::parseCommandLine(
      {"--res", GC_SOURCE_DIR "/res", "--window", "--screenshots", "shots/", "--shot-every", "5"});
  ASSERT_TRUE(r.line) << r.error;
  EXPECT_TRUE(r.line->window);
  EXPECT_EQ(r.line->screenshots, "shots/");
  EXPECT_EQ(r.line->shotEvery, 5);
  // Tells a run length left out from one given, which the number alone could not, as 0 is within
  // the accepted range.
  EXPECT_FALSE(r.line->secondsGiven);
  EXPECT_EQ(r.line->gl, "auto");
  auto core = app::parseCommandLine({"--res", GC_SOURCE_DIR "/res", "--window", "--gl", "core"});
  ASSERT_TRUE(core.line) << core.error;
  EXPECT_EQ(core.line->gl, "core");
  // The last of --window and --headless wins.
  auto h = app::parseCommandLine({"--res", GC_SOURCE_DIR "/res", "--window", "--headless"});
  ASSERT_TRUE(h.line);
  EXPECT_FALSE(h.line->window);
}

TEST(CommandLine, HelpNeedsNothingElse) {
  // The folder is not looked for once help is asked, unlike the missing folder in the table above,
  // which is an error.
  auto r = app::parseCommandLine({"--help", "--res", "/nowhere"});
  ASSERT_TRUE(r.line);
  EXPECT_TRUE(r.line->help);
}

}  // namespace
