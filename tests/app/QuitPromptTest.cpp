#include "app/QuitPrompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "manager/MsgBox.h"
#include "platform/engine/Director.h"
#include "support/ScratchDir.h"

namespace {

TEST(QuitPrompt, TheBackKeyOpensThePromptClosesItAsCancelAndOpensItAgain) {
  const auto dir = testing_support::scratchDir("quit");
  std::vector<std::string> errors;
  app::GameOptions o;
  o.resourceRoot = GC_SOURCE_DIR "/res";
  o.writablePath = dir;
  o.logSink = [&](std::string_view ch, std::string_view text) {
    if (ch == "error") errors.emplace_back(text);
  };
  {
    app::Game game(o);
    game.start();
    auto& prompt = game.services().get<app::QuitPrompt>();
    auto& boxes = manager::msgBox();
    auto press = [&] {
      engine::director().injectBackKey();
      game.frame(1.0 / 60);
    };
    press();
    EXPECT_TRUE(prompt.showing());
    ASSERT_TRUE(boxes.inForce(manager::MsgBox::QUIT_CONFIRM));
    EXPECT_NE(boxes.inForce(manager::MsgBox::QUIT_CONFIRM)->srcStr.find("是否退出游戏？"), std::string::npos);
    press();
    EXPECT_FALSE(prompt.showing());
    EXPECT_FALSE(boxes.inForce(manager::MsgBox::QUIT_CONFIRM));
    EXPECT_FALSE(game.exitRequested());
    press();
    EXPECT_TRUE(prompt.showing());
    boxes.window(manager::MsgBox::QUIT_CONFIRM)->onButtonClick(true);
    EXPECT_TRUE(game.exitRequested());
    EXPECT_TRUE(errors.empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
