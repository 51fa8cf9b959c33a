// Sweeps over everything registered in a full headless start-up: every window class opens
// and closes with the controls its code looks up present in its layout, and every handled
// reply takes a default record without throwing or logging an error. A window or handler
// added later is swept here without editing this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Services.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "support/ScratchDir.h"
#include "trans/AnyMessage.h"
#include "trans/Registry.h"

namespace {

namespace fs = std::filesystem;

struct FullRoot {
  fs::path write = testing_support::scratchDir("sweep");
  std::vector<std::pair<std::string, std::string>> lines;  // (channel, text)
  app::Game game{options()};

  app::GameOptions options() {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = write.string() + "/";
    o.logSink = [this](std::string_view channel, std::string_view text) {
      lines.emplace_back(std::string(channel), std::string(text));
    };
    return o;
  }
  FullRoot() {
    fs::create_directories(write);
    game.start();
  }
  ~FullRoot() {
    game.services().clear();
    std::error_code ec;
    fs::remove_all(write, ec);
  }

  std::vector<std::string> errorsSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (lines[i].first == "error") out.push_back(lines[i].second);
    }
    return out;
  }
};

TEST(Sweep, TheStartUpLogsNoError) {
  FullRoot r;
  EXPECT_EQ(r.errorsSince(0), std::vector<std::string>{});
}

TEST(Sweep, EveryWindowClassOpensAndClosesWithEveryControlItLooksUp) {
  FullRoot r;
  auto& windows = r.game.services().get<manager::PopMgr>();
  std::vector<std::string> names;
  for (const auto& [name, cls] : windows.getWinCreateDic()) {
    if (cls) names.push_back(name);
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A window may open another as it closes (a detail window brings its list back).
    if (windows.isOpen(name)) {
      windows.removeWindowByName(name, true);
      r.game.runFor(0.5);
    }
    const std::size_t mark = r.lines.size();
    ui::UIWindowPtr w = windows.popUpWindow(name);
    ASSERT_NE(w, nullptr);
    r.game.runFor(0.5);  // its show style plays out
    EXPECT_EQ(w->missedFields(), std::vector<std::string>{});
    windows.removeWindowByName(name, true);
    r.game.runFor(0.5);
    EXPECT_FALSE(windows.isOpen(name));
    EXPECT_EQ(r.errorsSince(mark), std::vector<std::string>{});
  }
}

TEST(Sweep, EveryHandledReplyTakesADefaultRecord) {
  FullRoot r;
  auto& call = r.game.services().get<game::ReplyTable>();
  const std::vector<std::string> names = call.names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const trans::RecordInfo* info = trans::findRecord(name);
    ASSERT_NE(info, nullptr) << "a handler for a message the catalogue does not have";
    const std::size_t mark = r.lines.size();
    const trans::AnyMessage message(*info);
    const game::ReplyTable::Handler* handler = call.find(name);
    ASSERT_NE(handler, nullptr);
    EXPECT_NO_THROW((*handler)(message));
    r.game.runFor(0.1);
    std::vector<std::string> errors = r.errorsSince(mark);
    if (const std::string* refusal = call.refusalOf(name)) {
      std::erase_if(errors, [&](const std::string& e) { return e.starts_with(*refusal); });
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

}  // namespace
