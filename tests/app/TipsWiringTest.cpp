// The scene manager's drag check in the composed client: a drag cancels the tip that was
// asked for and has not opened yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "core/Services.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "support/ScratchDir.h"

namespace {

TEST(TipsWiring, ADragCancelsThePendingTipAndATapLetsItOpen) {
  const auto dir = testing_support::scratchDir("tips-wiring");
  app::GameOptions o;
  o.resourceRoot = GC_SOURCE_DIR "/res";
  o.writablePath = dir;
  {
    app::Game game(o);
    game.start();
    auto& tips = game.services().get<manager::TipsMgr>();
    auto& windows = game.services().get<manager::PopMgr>();
    auto& director = engine::director();
    const std::string name = tips.renderOf(manager::TipsMgr::TYPE_STRING)->name;

    director.injectTouchBegan(0, {300, 300});
    game.frame(1.0 / 60);
    tips.showTips({300, 300}, manager::TipsMgr::TYPE_STRING, core::Value("提示"));
    director.injectTouchMoved(0, {360, 300});  // past the fuzzy distance
    game.frame(1.0 / 60);
    director.injectTouchEnded(0, {360, 300});
    game.runFor(0.3);
    EXPECT_FALSE(windows.isOpen(name));

    director.injectTouchBegan(0, {300, 300});
    game.frame(1.0 / 60);
    tips.showTips({300, 300}, manager::TipsMgr::TYPE_STRING, core::Value("提示"));
    director.injectTouchMoved(0, {301, 300});  // a tap's wobble
    game.frame(1.0 / 60);
    director.injectTouchEnded(0, {301, 300});
    game.runFor(0.3);
    EXPECT_TRUE(windows.isOpen(name));
    game.services().clear();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
