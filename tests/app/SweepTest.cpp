// Sweeps over everything registered in a full headless start-up: every window class opens
// and closes twice with the controls its code looks up present in its layout, and every
// handled reply takes a default record without throwing or logging an error. A window or
// handler added later is swept here without editing this file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

TEST(Sweep, EveryWindowClassOpensAndClosesTwiceWithEveryControlItLooksUp) {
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
    // Twice: what an instance binds for its life must be let go when it is released.
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(opening);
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
}

// The window table of docs/architecture.md: name -> (kinds held back, never removed).
std::map<std::string, std::pair<std::set<int>, bool>> documentedTraits() {
  std::ifstream in(GC_SOURCE_DIR "/docs/architecture.md");
  std::map<std::string, std::pair<std::set<int>, bool>> table;
  bool inTable = false;
  const std::regex row(R"(^\s*\| `(\w+)`[^|]*\|([^|]*)\|([^|]*)\|)");
  for (std::string line; std::getline(in, line);) {
    if (line.find("| Window | Kinds it holds back | Never removed |") != std::string::npos) inTable = true;
    if (!inTable) continue;
    std::smatch m;
    if (line.find('|') == std::string::npos) break;
    if (!std::regex_search(line, m, row)) continue;
    std::set<int> kinds;
    const std::string cell = m[2].str().substr(0, m[2].str().find('('));
    for (char c : cell) {
      if (c >= '1' && c <= '5') kinds.insert(c - '0');
    }
    table[m[1].str()] = {kinds, m[3].str().find("yes") != std::string::npos};
  }
  return table;
}

// The queue reads only what each window registers, so the registered traits must be the
// documented ones (a result screen registered without them lets popups open over it).
TEST(Sweep, EveryWindowRegistersTheTraitsOfTheWindowTable) {
  FullRoot r;
  const auto& registered = r.game.services().get<manager::PopMgr>().getWinCreateDic();
  auto traitsOf = [&registered](const std::string& name) -> const ui::WindowTraits* {
    auto it = registered.find(name);
    return it == registered.end() || !it->second ? nullptr : &it->second->traits;
  };
  const auto table = documentedTraits();
  ASSERT_GE(table.size(), 15u);
  for (const auto& [name, expected] : table) {
    SCOPED_TRACE(name);
    const ui::WindowTraits* traits = traitsOf(name);
    if (!traits) continue;  // not a managed window: it never blocks
    EXPECT_EQ(traits->holdsBack, expected.first);
    EXPECT_EQ(traits->neverRemoved, expected.second);
  }
  for (const std::string name : {"FightResultUI", "CopySearchCompleteUI", "SaoDangUI", "CopyTipsMainUI", "CardUI",
                                 "ArenaResult", "TeamUpgradeUI", "GutUI", "InductUI", "OpenFuncUI", "TotemGetUI"}) {
    EXPECT_NE(traitsOf(name), nullptr) << name << " is not registered";
  }
  for (const auto& [name, cls] : registered) {
    if (!cls || (cls->traits.holdsBack.empty() && !cls->traits.neverRemoved)) continue;
    EXPECT_TRUE(table.count(name)) << name << " holds popups back but is not in the window table";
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
