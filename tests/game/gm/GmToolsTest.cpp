// The game masters' tools: bound only for a game master with the debug setting, run from
// the chat console with literal arguments, each sending "$$ " texts on the world channel.
#include <gtest/gtest.h>

#include <algorithm>

#include "../chat/ChatFixture.h"
#include "core/Command.h"
#include "core/Config.h"
#include "game/gm/Local.h"

namespace {

struct GmToolsTest : chat_test::ChatFixture {
  explicit GmToolsTest(bool gm = true) : ChatFixture(gm) {
    game::registerFeature(t.root, "gm");
    local = &game::gmLocal();
  }
  std::vector<trans::PQChatContent> sent() const { return link->all<trans::PQChatContent>(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& m : sent()) out.push_back(m.text);
    return out;
  }
  // A console line, after the world cooldown of the texts before it.
  void console(std::string line) {
    chat->addChatNum(15);
    common->sendMessage(line);
  }
  game::Local* local = nullptr;
};

struct NotGmToolsTest : GmToolsTest {
  NotGmToolsTest() : GmToolsTest(false) {}
};

TEST_F(GmToolsTest, ConsoleLinesSendTheirDollarTextsWithLiteralArgumentsOnly) {
  core::config().data["debug"] = true;
  local->check();
  ASSERT_TRUE(core::command().isBound("glyph add"));
  console("## glyph add 5001 3");
  EXPECT_EQ(texts(), std::vector<std::string>(3, "$$ totemglyph add 5001"));
  console("## glyph add 5001");
  EXPECT_EQ(texts().size(), 13u);
  console("## $$ 7");
  ASSERT_EQ(texts().size(), 14u);
  EXPECT_EQ(texts().back(), "$$ 7");
  for (const auto& m : sent()) EXPECT_EQ(m.broad_cast, 1);
  // A word that is neither a number nor quoted runs nothing.
  console("## fight monster abc");
  console("## glyph add five");
  EXPECT_EQ(texts().size(), 14u);
  // The raise ends with money and gold.
  local->oneKeyRaise();
  const auto all = texts();
  EXPECT_NE(std::find(all.begin(), all.end(), "$$ role add money 50000000"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "$$ role add gold 500000"), all.end());
}

TEST_F(GmToolsTest, WithoutTheDebugSettingNothingIsBound) {
  core::config().data["debug"] = false;
  local->check();
  EXPECT_FALSE(core::command().isBound("glyph add"));
  EXPECT_FALSE(core::command().isBound("open gm"));
  console("## glyph add 5001 3");
  EXPECT_TRUE(texts().empty());
}

TEST_F(NotGmToolsTest, AnotherPlayerGetsNoToolsAndHisDollarTextIsFiltered) {
  core::config().data["debug"] = true;
  local->check();
  EXPECT_FALSE(core::command().isBound("$$"));
  console("## glyph add 5001 3");
  ASSERT_EQ(texts().size(), 1u);  // ordinary chat, not run
  EXPECT_EQ(texts()[0], "## glyph add 5001 3");
}

}  // namespace
