// Commands a window instance binds for its own life.
#include "ui/WindowCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Command.h"
#include "support/TestRoot.h"

namespace {

// Binds "talker say" each time it is shown, as a window kept between showings does.
struct Talker : ui::UIWindow {
  int said = 0;
  int shown = 0;
  void onShow() override {
    const int showing = ++shown;
    ui::bindWindowCommand(*this, "talker say", [this, showing](const core::Command::Args&) {
      said += showing;
      return core::Value();
    });
  }
};

TEST(WindowCommands, AKeptWindowBindsAgainAtEachShowingAndTheNextInstanceAfterARelease) {
  testing_support::TestRoot t;
  auto kept = engine::makeNode<Talker>();
  kept->onShow();
  ASSERT_NO_THROW(kept->onShow());
  core::command().run("talker say");
  EXPECT_EQ(kept->said, 2);  // the second showing's handler answers

  ui::releaseWindowCommands(*kept);
  EXPECT_FALSE(core::command().isBound("talker say"));
  auto next = engine::makeNode<Talker>();
  ASSERT_NO_THROW(next->onShow());
  core::command().run("talker say");
  EXPECT_EQ(next->said, 1);
  EXPECT_EQ(kept->said, 2);
}

// An instance that goes without being released frees its names: the next one binds them,
// wherever it is made, and its release unbinds only what it bound.
TEST(WindowCommands, AWindowThatWentUnreleasedLeavesItsNamesToTheNext) {
  testing_support::TestRoot t;
  auto gone = engine::makeNode<Talker>();
  gone->onShow();
  gone.reset();
  auto next = engine::makeNode<Talker>();
  ASSERT_NO_THROW(next->onShow());
  core::command().run("talker say");
  EXPECT_EQ(next->said, 1);
  core::command().bind("other", [](const core::Command::Args&) { return core::Value(); });
  ui::releaseWindowCommands(*next);
  EXPECT_FALSE(core::command().isBound("talker say"));
  EXPECT_TRUE(core::command().isBound("other"));
}

}  // namespace
