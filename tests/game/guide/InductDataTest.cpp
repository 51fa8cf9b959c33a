// The tutorial data: the shipped file passes the check whole, and broken entries are
// refused with the tutorial, step and field named while the other tutorials load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/arena/ArenaNames.h"
#include "game/equip/EquipNames.h"
#include "game/guide/InductData.h"
#include "game/guide/InductVocab.h"
#include "game/player/PlayerNames.h"
#include "game/soldier/SoldierNames.h"
#include "game/task/TaskNames.h"
#include "game/totem/TotemNames.h"
#include "game/unlock/UnlockNames.h"
#include "support/TestRoot.h"

namespace {

using namespace game::guide;

// A file that can't be opened gives an empty string here with no failure of its own; the tutorial
// count in the calling test is what fails then.
std::string shippedText() {
  std::ifstream in(std::filesystem::path(GC_SOURCE_DIR) / "res" / InductData::kPath);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class InductDataTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the root exists before `data` and
  // outlives it. Its captured "error" lines are read back by the broken-entry test.
  testing_support::TestRoot t;
  // Fresh for each test, but loaded several times within one, so the tests also rely on a load
  // replacing what the load before it left.
  InductData data;
};

TEST_F(InductDataTest, TheShippedFileHoldsAll57TutorialsAndPassesTheCheck) {
  const auto problems = data.load(shippedText());
  // One failure per problem, so a single run names every broken entry instead of stopping at the
  // first.
  for (const auto& p : problems) ADD_FAILURE() << p.text();
  // Fatal on purpose: the checks further down dereference `steps(id)` and `start(id)`, which are
  // null for a disabled tutorial.
  ASSERT_EQ(data.Data.size(), kTutorialCount);
  ASSERT_EQ(data.StartData.size(), kTutorialCount);
  EXPECT_TRUE(data.disabled.empty());
  std::size_t steps = 0;
  std::vector<std::uint32_t> selfless;
  for (const auto& [id, list] : data.Data) steps += list.size();
  for (const auto& [id, start] : data.StartData) {
    if (start.empty()) selfless.push_back(id);
  }
  // Totals over the shipped content: adding or removing a step in the data file means changing
  // this number too.
  EXPECT_EQ(steps, 207u);
  // These tutorials have an empty start rule, so no event starts them. The comparison is
  // order-sensitive and needs StartData to be walked by ascending id.
  EXPECT_EQ(selfless, (std::vector<std::uint32_t>{1, 14, 20, 23, 28, 51, 52}));
  // No steps is a valid state: the pointer is set and the list empty, unlike a disabled tutorial,
  // whose pointer is null.
  EXPECT_TRUE(data.steps(28)->empty());

  // A few fixed points of the content.
  const auto& arena = *data.steps(33);
  EXPECT_EQ(arena[0].type, kTypeNo);
  EXPECT_EQ(arena[0].responseTpye, kResponseTpyeSlide);
  EXPECT_EQ(arena[0].bg, "yd-tx-01");
  EXPECT_EQ(arena[0].offPoint.x, 500);
  const auto& arenaStart = *data.start(33);
  ASSERT_EQ(arenaStart.checkIndexList.size(), 2u);
  EXPECT_EQ(arenaStart.checkIndexList[1].type, kIndexTypeFun);
  EXPECT_EQ(arenaStart.checkIndexList[1].check->kind, "mainPageIs");
  // Rule indexes count steps from 1 while the vector counts from 0, so index 2 means `arena[1]`.
  EXPECT_EQ(arenaStart.checkIndexList[1].index, 2);
  EXPECT_EQ(arena[5].handle.size(), 6u);

  const auto& book = *data.steps(10);
  // The fourth of the steps carries the mark; the runner records a tutorial on leaving such a
  // step, which need not be the last one.
  EXPECT_TRUE(book[3].isEnd);
  EXPECT_EQ(book[1].ui, "windowNode");
  EXPECT_EQ(book[1].getter, "getSelectedItem");
  EXPECT_EQ(book[0].showHandle[0].kind, "closeAllWindows");

  const auto& mail = *data.start(45);
  EXPECT_TRUE(mail.mustEvent);
  EXPECT_TRUE(mail.checkIndexList[1].data.isNil());  // matches any value
  const auto& drag = (*data.steps(50))[1];
  EXPECT_EQ(drag.responseTpye, kResponseTpyeDrag);
  // A drag needs more than x and y: the table of broken entries below has a drag with only those
  // two, and it is refused at offPoint.
  EXPECT_EQ(drag.offPoint.x1, -90);
  EXPECT_EQ(drag.offPoint.y1, 130);
  const auto& guide = *data.start(53);
  EXPECT_TRUE(guide.optional);
  EXPECT_TRUE(guide.notRecord);
  EXPECT_EQ((*data.steps(53))[0].nextEvent.size(), 3u);
}

// 57 tutorials that never start and have no steps, with one entry replaced.
std::string fileWith(std::uint32_t id, const std::string& entry) {
  std::string out = "{\"tutorials\": [";
  for (std::uint32_t i = 1; i <= kTutorialCount; ++i) {
    if (i > 1) out += ", ";
    // The entry goes in by position and the id inside it is not looked at. `fileWith(7, {"id":
    // 6})` therefore gives a file with 6 twice and no 7.
    out += i == id ? entry : "{\"id\": " + std::to_string(i) + "}";
  }
  return out + "]}";
}

TEST_F(InductDataTest, ABrokenEntryIsNamedAndDisablesOnlyItsTutorial) {
  // One valid step. Placed before a broken step it proves the reported step number is 2; as the
  // only step it puts a start rule's index 2 out of range.
  const std::string tap = R"({"type": "window", "ui": "TaskUI", "module": "btn_2"})";
  struct Case {
    const char* what;
    std::string entry;
    // Counted from 1, and empty when the fault lies in the start rule, which belongs to no step.
    std::optional<std::size_t> step;
    // Path to the fault, with list positions counted from 0. In `start.checks[0][0]` the second
    // position skips the condition's name, so it points at "ten" in `["teamLevelAtLeast", "ten"]`.
    const char* field;
  } cases[] = {
      {"unknown target kind", R"({"id": 5, "steps": [{"type": "code"}]})", 1, "type"},
      {"unknown window", R"({"id": 5, "steps": [{"type": "window", "ui": "NoSuchUI", "module": "btn"}]})", 1, "ui"},
      {"control outside the window's table",
       R"({"id": 5, "steps": [{"type": "window", "ui": "TaskUI", "module": "btn_9"}]})", 1, "module"},
      {"unknown target root", R"({"id": 5, "steps": [{"type": "fun", "ui": "anyNode"}]})", 1, "ui"},
      {"HUD path of another panel",
       R"({"id": 5, "steps": [{"type": "fun", "ui": "hudPanel", "getter": "getRoleRight", "module": "con_bottom.btn_hero"}]})",
       1, "module"},
      {"window getter with a missing argument",
       R"({"id": 5, "steps": [{"type": "fun", "ui": "windowNode", "window": "SoldierUI", "getter": "getSelectedItem"}]})",
       1, "args"},
      {"unknown pointer effect", R"({"id": 5, "steps": [{"type": "no", "bg": "boom"}]})", 1, "bg"},
      {"misspelt field", R"({"id": 5, "steps": [{"type": "no", "isend": true}]})", 1, "isend"},
      {"drag without a start", R"({"id": 5, "steps": [{"type": "no", "response": "drag", "offPoint": {"x": 1, "y": 2}}]})",
       1, "offPoint"},
      {"unknown action", R"({"id": 5, "steps": [)" + tap + R"(, {"type": "no", "handle": [{"do": "eval"}]}]})", 2,
       "handle[0].do"},
      {"command outside the list",
       R"({"id": 5, "steps": [{"type": "no", "handle": [{"do": "runCommand", "command": "os.execute", "args": ["rm"]}]}]})",
       1, "handle[0].command"},
      {"command with too many arguments",
       R"({"id": 5, "steps": [{"type": "no", "handle": [{"do": "runCommand", "command": "holy collect", "args": [1]}]}]})",
       1, "handle[0].args"},
      {"window method outside the list",
       R"({"id": 5, "steps": [{"type": "no", "show": [{"do": "callWindow", "window": "TaskUI", "method": "close"}]}]})", 1,
       "show[0].method"},
      {"widget argument that is no control",
       R"({"id": 5, "steps": [{"type": "no", "handle": [{"do": "callWindow", "window": "EquipmentUI", "method": "onItemClicked", "args": [{"widget": "item_9"}]}]}]})",
       1, "handle[0].args[0]"},
      {"unknown constant",
       R"({"id": 5, "steps": [{"type": "no", "handle": [{"do": "setField", "owner": "FormationData", "field": "attr", "value": {"const": "kAttrDragon"}}]}]})",
       1, "handle[0].value"},
      {"window the tutorial never closes",
       R"({"id": 5, "steps": [{"type": "no", "handle": [{"do": "closeWindow", "window": "ChatUI"}]}]})", 1,
       "handle[0].window"},
      {"unknown start event", R"({"id": 5, "start": {"events": ["Tick"]}})", std::nullopt, "start.events[0]"},
      {"unknown condition", R"({"id": 5, "start": {"events": ["SceneShows"], "checks": [["isRich"]]}})", std::nullopt,
       "start.checks[0]"},
      {"condition with a text for a number",
       R"({"id": 5, "start": {"events": ["SceneShows"], "checks": [["teamLevelAtLeast", "ten"]]}})", std::nullopt,
       "start.checks[0][0]"},
      {"unknown scene", R"({"id": 5, "start": {"events": ["SceneShows"], "checks": [["sceneIs", "moon"]]}})", std::nullopt,
       "start.checks[0]"},
      {"tutorial outside 1 to 57",
       R"({"id": 5, "start": {"events": ["SceneShows"], "checks": [["not", "tutorialDone", 99]]}})", std::nullopt,
       "start.checks[0]"},
      {"unknown field of valueIs",
       R"({"id": 5, "start": {"events": ["SceneShows"], "checks": [["valueIs", "GameData.gold", 1]]}})", std::nullopt,
       "start.checks[0]"},
      {"index rule past the steps",
       R"({"id": 5, "start": {"events": ["SceneShows"], "index": [{"type": "event", "index": 2}]}, "steps": [)" + tap + "]}",
       std::nullopt, "start.index[0].index"},
      {"unknown flag", R"({"id": 5, "start": {"events": ["SceneShows"], "flags": ["always"]}})", std::nullopt,
       "start.flags[0]"},
      {"rule without events", R"({"id": 5, "start": {"checks": [["noFightScene"]]}})", std::nullopt, "start.events"},
  };
  for (const auto& c : cases) {
    // All cases fail on the same lines, so the trace is what tells which case it was.
    SCOPED_TRACE(c.what);
    const auto problems = data.load(fileWith(5, c.entry));
    // Must be fatal, since `problems[0]` is read next. It also ends the test, leaving the later
    // cases unrun.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].tutorial, 5u);
    EXPECT_EQ(problems[0].step, c.step);
    EXPECT_EQ(problems[0].field, c.field) << problems[0].text();
    // The whole set is compared, so an id left over from an earlier load would fail here as well.
    EXPECT_EQ(data.disabled, (std::set<std::uint32_t>{5}));
    EXPECT_EQ(data.steps(5), nullptr);
    EXPECT_EQ(data.start(5), nullptr);
    // 56 of the 57 stay loaded: the fault costs its own tutorial and no other.
    EXPECT_EQ(data.Data.size(), kTutorialCount - 1);
  }
  bool logged = false;
  // Looks at the lines of all cases together: one line naming tutorial 5 is enough, not one per
  // case.
  for (const auto& line : t.printedOn("error")) logged |= line.find("tutorial 5") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(InductDataTest, FileFaultsAreReportedWithoutACrash) {
  // `at(0)` throws on an empty list, so a load that reported nothing fails the test instead of
  // reading past the end.
  EXPECT_EQ(data.load("{not json").at(0).field, "tutorials");
  EXPECT_TRUE(data.Data.empty());

  auto twice = fileWith(7, R"({"id": 6})");
  auto problems = data.load(twice);
  // A repeated id disables the tutorial altogether; neither the first nor the second entry is
  // kept.
  EXPECT_EQ(data.disabled.count(6), 1u);
  EXPECT_EQ(data.Data.count(6), 0u);
  bool missingSeven = false;
  // The message is matched word for word, and the runner's tests filter on the same "missing", so
  // rewording it breaks both.
  for (const auto& p : problems) missingSeven |= p.tutorial == 7 && p.message == "missing";
  EXPECT_TRUE(missingSeven);
  // 57 less the doubled 6 and the absent 7 leaves 55.
  EXPECT_EQ(data.Data.size(), kTutorialCount - 2);

  problems = data.load(R"({"tutorials": [{"id": 0}, {"id": "three"}]})");
  EXPECT_EQ(problems[0].field, "id");
  // Neither id is usable, and the 55 tutorials of the load before are gone too.
  EXPECT_TRUE(data.Data.empty());
}

// The calls the vocabulary allows on windows whose feature keeps a name table must stand in
// that table, so a rename in the feature shows here.
TEST(InductVocab, WindowCallsStandInTheFeaturesNameTables) {
  // Three answers: true when the call is listed, false when the window has a table without that
  // call, and empty when no table knows the window.
  auto listed = [](std::string_view window, std::string_view member, std::string_view method) -> std::optional<bool> {
    const std::string full = member.empty() ? std::string(method) : std::string(member) + "." + std::string(method);
    auto look = [&](const auto& table) -> std::optional<bool> {
      bool hasWindow = false;
      for (const auto& r : table) {
        if (r.window != window) continue;
        hasWindow = true;
        // A table may list a call with its member, as "member.method", or by the bare method name;
        // either form counts.
        if (r.name == full || r.name == method) return true;
      }
      return hasWindow ? std::optional<bool>(false) : std::nullopt;
    };
    for (auto r : {look(game::soldier_names::kReachedByName), look(game::task_names::kReachedByName),
                   look(game::totem_names::kReachedByName), look(game::equip_names::kReachedByName),
                   look(game::equip_names::kMadeReachedByName), look(game::arena_names::kReachedByName),
                   look(game::names::kReachedByName)}) {
      // The first table that knows the window decides, even with false; the tables after it are
      // not consulted.
      if (r) return r;
    }
    // Reached only when none of the tables above knows the window. The row's handler is compared
    // with the method alone, so the member plays no part.
    for (const auto& r : game::unlock::kTutorialNames) {
      if (r.window == window) return r.handler == method;
    }
    return std::nullopt;
  };
  int checked = 0;
  for (const auto& c : vocab::windowCalls()) {
    auto found = listed(c.window, c.member, c.method);
    if (!found) continue;  // no name table for that window
    ++checked;
    EXPECT_TRUE(*found) << c.window << " " << c.member << " " << c.method;
  }
  // Keeps the loop from passing on nothing: if the lookups stopped matching windows, every call
  // would be skipped and no expectation would run.
  EXPECT_GT(checked, 20);
  for (auto [w, g] : {std::pair{"SoldierUI", "getSelectedItem"}, {"SoldierInfo", "GetBtnStepUp"},
                      {"TaskUI", "getMainView"}, {"EquipmentMadeUI", "getRightButton"}}) {
    // Stricter than the loop above: a window without a table counts as a failure here, not as a
    // skip.
    EXPECT_TRUE(listed(w, "", g).value_or(false)) << w << " " << g;
  }
}

}  // namespace
