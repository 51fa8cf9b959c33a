/*
 * Exercises how window classes are registered by name, instantiated, and given named fields from
 * an exported layout file. The window manager creates an instance on request, and the image sheets
 * of its layout are reported to a pool port, here replaced by a probe that keeps text lines. Other
 * cases build layouts without a window, compare the field lookups with each other, and check small
 * helpers for buttons, switches and rows. The last case runs without a window manager and reads
 * the toolkit's default host instead.
 */
#include "ui/UIClass.h"

#include <gtest/gtest.h>

#include "core/Command.h"
#include "core/Registration.h"
#include "display/ProgramMgr.h"
#include "manager/WindowWorld.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LayoutReader.h"
#include "platform/engine/ui/Text.h"
#include "ui/LayoutCopies.h"
#include "ui/ports/WindowHost.h"

namespace {

using namespace window_test;
// Shared fixture layout: 400 by 300, two image sheets (panel0 and panel1) and a button at
// bg.orange.confirm. Many expected sizes and counts below depend on these values.
const std::string kPanel = "layouts/Panel.ExportJson";

struct PoolProbe final : manager::WindowPoolPort {
  std::vector<std::string> lines;
  void addPlistPool(const std::string& owner, const std::string& sheet, const std::string& image,
                    bool scene) override {
    lines.push_back(owner + (scene ? " scene " : " window ") + sheet + " " + image);
  }
  void releaseWindow(const std::string& owner) override { lines.push_back("release " + owner); }
};

struct UIClassTest : ::testing::Test {
  WindowWorld w;
  // The root takes ownership of the probe and this reference only borrows it. It must be declared
  // after w, whose root it is installed in.
  PoolProbe& pool = w.t.root.install<manager::WindowPoolPort>(std::make_unique<PoolProbe>());
};

TEST_F(UIClassTest, LayoutWindowHasItsNamedFields) {
  w.journal.options["PanelUI"] = {};
  ui::createUIClass<ProbeWindow>("PanelUI", kPanel, ui::kPopNone);
  auto win = w.pop.getOrCreateWin("PanelUI");
  ASSERT_TRUE(win->layout);
  EXPECT_EQ(win->getContentSize(), (engine::Size{400, 300}));
  auto confirm = win->fieldAs<engine::ui::Button>("bg.orange.confirm");
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->getContentSize(), (engine::Size{80, 40}));
  // Under an unnamed container: not a field.
  EXPECT_FALSE(win->field("hidden"));
  EXPECT_FALSE(win->field("bg.hidden"));
  EXPECT_FALSE(win->field("bg.nothing"));
  // A control named like a contract member is only a field: the contract stays.
  EXPECT_TRUE(win->field("show"));
  // Popping up runs the window's own show, which proves that the control called "show" has not
  // taken its place.
  EXPECT_TRUE(w.pop.popUpWindow("PanelUI"));
  EXPECT_TRUE(win->isShow());
}

TEST_F(UIClassTest, FrameFlagAddsTheStandardFrameUnderTheLayout) {
  w.journal.options["FramedUI"] = {};
  ui::createUIClass<ProbeWindow>("FramedUI", kPanel, ui::kPopNone, true);
  auto win = w.pop.getOrCreateWin("FramedUI");
  // The window grows by the frame's title strip.
  EXPECT_EQ(win->getContentSize(), (engine::Size{400, 365}));
  auto* kept = win->getExtra<engine::NodePtr>("_normalbg");
  // getExtra returns a pointer to the stored node pointer, so both the entry and the node it holds
  // must be checked before use.
  ASSERT_TRUE(kept && *kept);
  EXPECT_EQ((*kept)->getParent(), win);
  // A negative z-order draws the frame behind the layout, which is a child of the same window.
  EXPECT_EQ((*kept)->getLocalZOrder(), -1);
  // Only the window grows to 365. The frame node keeps the layout's 300, and its title parts reach
  // above that.
  EXPECT_EQ((*kept)->getContentSize(), (engine::Size{400, 300}));
  EXPECT_GE((*kept)->getChildrenCount(), 7u);
  EXPECT_EQ(win->layout->getParent(), win);
}

TEST_F(UIClassTest, ClassMembersComeFromTheRegistrationAndTheTable) {
  w.table.rows["GroupedUI"] = 4;
  // A row holding 0 and no row at all are different cases: ZeroUI gets group 0, FreeUI gets an
  // empty optional. Testing the group for truth instead of presence would merge them.
  w.table.rows["ZeroUI"] = 0;
  auto grouped = w.define("GroupedUI", ui::kPopUpToBottom);
  w.define("ZeroUI");
  w.define("FreeUI");
  // The group is already known on the class, before any instance exists; the instance then carries
  // the same value.
  EXPECT_EQ(grouped->uiGroup, 4);
  auto win = w.pop.getOrCreateWin("GroupedUI");
  EXPECT_EQ(win->winName, "GroupedUI");
  EXPECT_EQ(win->uiGroup, 4);
  EXPECT_EQ(win->popType, ui::kPopUpToBottom);
  EXPECT_FALSE(win->isNeedCache);
  EXPECT_EQ(w.pop.getOrCreateWin("ZeroUI")->uiGroup, 0);
  EXPECT_FALSE(w.pop.getOrCreateWin("FreeUI")->uiGroup.has_value());
}

TEST_F(UIClassTest, SecondClassUnderANameIsRefused) {
  auto first = w.define("BagUI");
  EXPECT_THROW(w.define("BagUI"), core::DuplicateRegistration);
  // The refused definition must leave the first class in the dictionary, so windows created later
  // still come from it.
  EXPECT_EQ(w.pop.getWinCreateDic().at("BagUI"), first);
  EXPECT_TRUE(mentions(w.errors(), "窗口重名 BagUI"));
  // A null class is handled more mildly than a duplicate name: an error is logged, nothing is
  // thrown and no entry is made.
  w.pop.addWinCreate("NullUI", nullptr);
  EXPECT_TRUE(mentions(w.errors(), "没有窗口类"));
  EXPECT_FALSE(w.pop.hasWinCreate("NullUI"));
}

TEST_F(UIClassTest, SheetsAreRecordedUnderTheWindowAndTheListIsParsedOnce) {
  w.journal.options["PanelUI"] = {};
  w.journal.options["PanelTwoUI"] = {};
  ui::createUIClass<ProbeWindow>("PanelUI", kPanel);
  ui::createUIClass<ProbeWindow>("PanelTwoUI", kPanel);
  w.pop.getOrCreateWin("PanelUI");
  w.pop.getOrCreateWin("PanelTwoUI");
  // Both windows name the same layout file, so the second one reuses the parsed list. The sheets
  // are still recorded for the window that asked, since releasing goes by owner.
  EXPECT_EQ(w.classes.parsedTextureLists(), 1u);
  EXPECT_TRUE(contains(pool.lines, "PanelUI window layouts/panel0.plist layouts/panel0.png"));
  EXPECT_TRUE(contains(pool.lines, "PanelUI window layouts/panel1.plist layouts/panel1.png"));
  w.pop.popUpWindow("PanelUI");
  w.pop.removeWindowByName("PanelUI");
  // Removing the window hands its sheets back under the same name they were recorded with.
  EXPECT_EQ(pool.lines.back(), "release PanelUI");
}

TEST_F(UIClassTest, CodeWindowWithALayoutPathRecordsOnlyTheSheets) {
  w.journal.options["CodeUI"] = {};
  ui::createUIClassEx<ProbeWindow>("CodeUI", ui::kPopNone, kPanel);
  auto win = w.pop.getOrCreateWin("CodeUI");
  EXPECT_FALSE(win->layout);
  // The two lines are the panel's two sheets. The path is used only to find them, and no layout
  // tree is attached to the window.
  EXPECT_EQ(pool.lines.size(), 2u);
}

TEST_F(UIClassTest, LayoutClassesRecordOnlyWithAnOwner) {
  auto cell = ui::createUILayout("Cell", kPanel);
  auto tree = cell->newInstance();
  ASSERT_TRUE(tree);
  EXPECT_TRUE(ui::fieldPath(*tree, "bg.orange.confirm"));
  // No owner was given, so there is no name to record the sheets under and the pool hears nothing,
  // although the tree is complete.
  EXPECT_TRUE(pool.lines.empty());
  // With the owner "copy" and the scene flag set, the same layout does record its sheets, and the
  // line reads "scene" instead of "window".
  auto sceneCell = ui::createUILayout("SceneCell", kPanel, std::string("copy"), true);
  EXPECT_NE(sceneCell->newInstance(), tree);
  EXPECT_TRUE(contains(pool.lines, "copy scene layouts/panel0.plist layouts/panel0.png"));
  // Cloning keeps the fields.
  auto copy = ui::cloneLayout(tree);
  ASSERT_TRUE(copy);
  // The clone must point at its own button. If it kept the source's fields, changing a cell would
  // change the tree it was cloned from.
  EXPECT_NE(ui::fieldPath(*copy, "bg.orange.confirm"), ui::fieldPath(*tree, "bg.orange.confirm"));
  EXPECT_TRUE(ui::fieldPath(*copy, "bg.orange.confirm"));
}

// Cells of a long list share one read of their file; each copy has fields of its own.
TEST_F(UIClassTest, LayoutCopiesReadTheFileOnceAndStandApart) {
  auto a = ui::getLayoutCopy(kPanel);
  auto b = ui::getLayoutCopy(kPanel);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(core::port<ui::LayoutCopies>().reads(), 1u);
  auto confirmA = ui::fieldPath(*a, "bg.orange.confirm");
  auto confirmB = ui::fieldPath(*b, "bg.orange.confirm");
  ASSERT_TRUE(confirmA && confirmB);
  EXPECT_NE(confirmA, confirmB);
  // Hiding the button in one copy must reach neither the other copy nor the kept original, so a
  // copy taken afterwards still shows it.
  confirmA->setVisible(false);
  EXPECT_TRUE(confirmB->isVisible());
  EXPECT_TRUE(ui::fieldPath(*ui::getLayoutCopy(kPanel), "bg.orange.confirm")->isVisible());
  EXPECT_EQ(a->getContentSize(), (engine::Size{400, 300}));
  // A missing file gives nothing each time and keeps nothing.
  EXPECT_FALSE(ui::getLayoutCopy("layouts/Missing.ExportJson"));
  EXPECT_FALSE(ui::getLayoutCopy("layouts/Missing.ExportJson"));
  // One read for the panel plus one for each failed request makes three. A failure is not
  // remembered, so a missing file costs a read every time it is asked for.
  EXPECT_EQ(core::port<ui::LayoutCopies>().reads(), 3u);
}

// Repeated sibling names and names with a dot: the engine's field list, its path lookup
// and the window fields all follow one rule (the last sibling of a name is the field; a
// dotted name is none), so every listed path finds its node everywhere.
TEST_F(UIClassTest, FieldPathsAgreeOnRepeatedAndDottedNames) {
  // Two siblings share the name "a" (tags 1 and 2). A node literally named "b.c" (tag 3) competes
  // with the child "c" of "b" (tag 4) for the path b.c.
  const std::string text = R"({"root": {"class": "Layout", "name": "R", "children": [
    {"class": "Layout", "name": "a", "tag": 1, "children": [{"class": "Widget", "name": "x"}]},
    {"class": "Layout", "name": "a", "tag": 2, "children": [{"class": "Widget", "name": "y"}]},
    {"class": "Layout", "name": "b.c", "tag": 3, "children": [{"class": "Widget", "name": "d"}]},
    {"class": "Layout", "name": "b", "tag": 4, "children": [{"class": "Widget", "name": "c"}]}
  ]}})";
  engine::NodePtr root = engine::ui::LayoutReader::widgetFromText(text, "dups", "");
  ASSERT_TRUE(root);
  ui::initLayout(root);
  std::vector<std::string> paths;
  for (const auto& [path, node] : engine::ui::namedFields(root)) {
    paths.push_back(path);
    EXPECT_EQ(engine::ui::getFieldByPath(root, path), node) << path;
    EXPECT_EQ(ui::fieldPath(*root, path), node) << path;
  }
  // The second "a" wins, so its child gives a.y and the first one's x is not listed. The path b.c
  // here comes from "b" and its child "c".
  EXPECT_EQ(paths, (std::vector<std::string>{"a", "a.y", "b", "b.c"}));
  EXPECT_EQ(engine::ui::getFieldByPath(root, "a")->getTag(), 2);
  // The name is "c", not "b.c": the path was split at the dot and ended at the child of tag 4.
  EXPECT_EQ(engine::ui::getFieldByPath(root, "b.c")->getName(), "c");
  // Not fields: under the shadowed "a", and the dotted name and its children.
  for (const char* path : {"a.x", "b.c.d", "b..c"}) {
    EXPECT_FALSE(engine::ui::getFieldByPath(root, path)) << path;
    EXPECT_FALSE(ui::fieldPath(*root, path)) << path;
  }
  // fieldOf is asked for one name rather than a path, and a name with a dot is no field there
  // either.
  EXPECT_FALSE(ui::fieldOf(*root, "b.c"));
}

TEST_F(UIClassTest, MissingLayoutGivesAnEmptyWindowAndAnError) {
  w.journal.options["LostUI"] = {};
  ui::createUIClass<ProbeWindow>("LostUI", "layouts/Nowhere.ExportJson");
  // A failed layout does not stop the window from opening. Code that uses the layout of a
  // popped-up window must therefore be ready for it to be empty.
  auto win = w.pop.popUpWindow("LostUI");
  ASSERT_TRUE(win);
  EXPECT_FALSE(win->layout);
  EXPECT_FALSE(w.errors().empty());
}

TEST_F(UIClassTest, OutputUINamesListsWindowsMissingFromTheTable) {
  w.table.rows["BagUI"] = 1;
  // Defined out of order on purpose: the output is sorted by name. BagUI has a table row and is
  // left out of the plain listing.
  w.define("ZetaUI");
  w.define("BagUI");
  w.define("AlphaUI");
  EXPECT_EQ(core::command().run("outputuinames").asString(), "AlphaUI\nZetaUI");
  EXPECT_EQ(w.files.readWritable("uinames.txt"), "AlphaUI\nZetaUI");
  // Passing true lists every defined window, including those that have a row.
  EXPECT_EQ(core::command().run("outputuinames", {core::Value(true)}).asString(),
            "AlphaUI\nBagUI\nZetaUI");
  w.table.rows["AlphaUI"] = 1;
  w.table.rows["ZetaUI"] = 1;
  core::command().run("outputuinames");
  // With nothing missing the file is still written, as empty text. Skipping the write would leave
  // the earlier names in it.
  EXPECT_EQ(w.files.readWritable("uinames.txt"), "");
}

TEST_F(UIClassTest, SetBtnGrayLeavesTextLabelsAlone) {
  auto& programs = w.t.root.emplace<display::ProgramMgr>();
  (void)programs;
  auto button = engine::ui::ImageView::create();
  auto label = engine::ui::Text::create();
  auto inner = engine::ui::ImageView::create();
  // One image sits under a text label and another under a plain node. Neither may receive a shader
  // state, so the greying must not pass through either kind of parent.
  label->addChild(inner);
  button->addChild(label);
  auto plain = engine::Node::create();
  auto underPlain = engine::ui::ImageView::create();
  plain->addChild(underPlain);
  button->addChild(plain);
  ui::setBtnGray(button, "light", 1.25);
  auto* state = button->getVirtualRenderer()->getGLProgramState().get();
  ASSERT_TRUE(state);
  EXPECT_FALSE(inner->getVirtualRenderer()->getGLProgramState());
  EXPECT_FALSE(underPlain->getVirtualRenderer()->getGLProgramState());
}

TEST_F(UIClassTest, OneShowShowsOneNodeAtATime) {
  std::vector<engine::NodePtr> nodes{engine::Node::create(), engine::Node::create(),
                                     engine::Node::create()};
  auto sw = ui::createOneShow(nodes);
  EXPECT_TRUE(nodes[0]->isVisible());
  EXPECT_FALSE(nodes[1]->isVisible());
  // Positions count from 1, so the node at vector index 2 is number 3. The same numbering applies
  // to showByIndex.
  EXPECT_EQ(sw->indexOf(*nodes[2]), 3);
  sw->showByIndex(3);
  EXPECT_FALSE(nodes[0]->isVisible());
  EXPECT_TRUE(nodes[2]->isVisible());
}

TEST_F(UIClassTest, GroupTriangleSpacing) {
  auto box = engine::Node::create();
  box->setContentSize({500, 80});
  // The returned 10 is the number of columns, while the box receives 20 children, two for each
  // column.
  EXPECT_EQ(ui::createGroupTriangle(box, 20), 10);  // floor(480 / 47)
  ASSERT_EQ(box->getChildrenCount(), 20u);
  const double gap = (500 - 10 * 47) / 46.0;
  // Child 2 opens the second column. The gap is 30 / 46, about 0.652, so its x is 20 + 47 + 0.652
  // = 67.652.
  EXPECT_DOUBLE_EQ(box->getChildren()[2]->getPositionX(), 20 + 47 + gap);
}

// Without a window manager the toolkit's default host keeps what it is told.
TEST(UIClassAlone, TheDefaultHostKeepsTheClassesTheSheetsAndTheShows) {
  testing_support::TestRoot t;
  t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/ui"},
                                  std::filesystem::temp_directory_path() / "gc_windows/");
  t.root.emplace<engine::Director>();
  // File access, a director and the class registry are set up, but no window host, which makes
  // windowHost() fall back to the default one.
  t.root.emplace<ui::UIClassRegistry>();
  auto cls = ui::createUIClassEx<ui::UIWindow>("LoneUI", ui::kPopNone, kPanel);
  // A repeated name does not throw here, unlike with the window manager. The host keeps the first
  // class, as the checks on size and identity show.
  ui::createUIClassEx<ui::UIWindow>("LoneUI");
  auto* host = dynamic_cast<ui::RecordingWindowHost*>(&ui::windowHost());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->classes.size(), 1u);
  EXPECT_EQ(host->classes.at("LoneUI"), cls);
  auto win = cls->newInstance();
  ASSERT_TRUE(win);
  // Creating the instance is what reports the sheets. They come in layout order, and the final
  // false marks them as window sheets, not scene sheets.
  EXPECT_EQ(host->sheets, (std::vector<ui::RecordingWindowHost::Sheet>{
                              {"LoneUI", "layouts/panel0.plist", "layouts/panel0.png", false},
                              {"LoneUI", "layouts/panel1.plist", "layouts/panel1.png", false}}));
  EXPECT_TRUE(win->show());
  EXPECT_TRUE(win->close());
  EXPECT_EQ(host->shown, std::vector<std::string>{"LoneUI"});
  EXPECT_EQ(host->hidden, std::vector<std::string>{"LoneUI"});
}

}  // namespace
