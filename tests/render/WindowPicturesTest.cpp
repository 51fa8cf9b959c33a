// Pictures of real windows opened by the window manager in the started client: the
// message box, the rules tip and the reward popup, checked for their text and buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "PictureWorld.h"
#include "app/Game.h"
#include "core/Command.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/RewardGetUI.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Label.h"

namespace {

namespace fs = std::filesystem;
using picture_test::Picture;
using picture_test::Rgb;
using picture_test::inkIn;
using picture_test::isUnder;
using picture_test::worldRect;

// One started client per test, with a write directory named after the process id so that parallel
// runs do not share files. Lines on the "error" channel collect in errors, which the tests expect
// to stay empty.
struct ClientWorld {
  fs::path write = fs::temp_directory_path() / ("gc_window_pictures_" + std::to_string(::getpid()));
  std::vector<std::string> errors;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<render::Backend> backend;
  std::string error;

  ClientWorld() {
    fs::create_directories(write);
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = write.string() + "/";
    // The sink captures this, so the object must stay where it was built for as long as the game
    // can log.
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    game = std::make_unique<app::Game>(o);
    game->start();
    render::BackendOptions bo;
    bo.sound = false;
    // A failed open leaves backend null and the reason in error; GC_CLIENT_WORLD turns that into a
    // skip, so no test reaches settle() without a backend.
    backend = render::Backend::open(engine::director(), bo, error);
  }
  ~ClientWorld() {
    // Torn down in reverse order of creation: the backend was opened on the director while the
    // game was running. The directory goes last, and the error_code overload keeps a failed
    // removal from throwing out of the destructor.
    backend.reset();
    game.reset();
    std::error_code ec;
    fs::remove_all(write, ec);
  }
  // Advances the game in fixed steps of 1/60 s, so time is simulated and does not depend on the
  // machine: the default 1.0 gives 60 frames. Only then is one frame drawn and read back, which
  // also fills the draw pass that checkTexts walks.
  Picture settle(double seconds = 1.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game->frame(1.0 / 60);
    backend->drawFrame();
    Picture p;
    p.width = backend->display().width();
    p.height = backend->display().height();
    p.px = backend->readFrame();
    // Kept for a look when a check fails.
    if (const char* dir = std::getenv("GC_PICTURES_DIR")) {
      // The file is named after the running test alone, so a second settle() in one test writes to
      // the same name.
      backend->writePng((fs::path(dir) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png")).string());
    }
    return p;
  }
};

// Every label the window draws has ink inside its own rectangle, which lies inside the
// window's; returns the texts seen.
std::vector<std::string> checkTexts(const Picture& p, const engine::Node& window) {
  std::vector<std::string> seen;
  engine::Rect box = worldRect(window);
  // Walks what was drawn last, so settle() must come first; a label that never reached the draw
  // pass is not examined and shows up only as a text absent from the result.
  for (const auto& item : engine::director().getLastDrawPass().items()) {
    auto node = item.node.lock();
    auto* label = dynamic_cast<engine::Label*>(node.get());
    // A node that has since gone locks to null, and the cast of null is null too, so this one test
    // covers both that and nodes of other types.
    if (!label || label->getString().empty() || !isUnder(*label, window)) continue;
    if (label->getDisplayedOpacity() == 0) continue;
    engine::Rect r = worldRect(*label);
    SCOPED_TRACE(label->getString());
    EXPECT_GT(inkIn(p, r), 5) << "no ink where the label stands";
    // One unit of overhang is tolerated at the left and right edges.
    EXPECT_GE(r.getMinX(), box.getMinX() - 1);
    EXPECT_LE(r.getMaxX(), box.getMaxX() + 1);
    seen.push_back(label->getString());
  }
  return seen;
}

// A button shows: most of its rectangle is drawn over the dimmed scene.
void checkButton(const Picture& p, const engine::NodePtr& button) {
  // A failed ASSERT leaves only this function; the calling test carries on with its next check.
  ASSERT_NE(button, nullptr);
  engine::Rect r = worldRect(*button);
  ASSERT_GT(r.size.width, 4);
  int drawn = 0, all = 0;
  // The outermost pixels are left out on each side. If nothing remains to sample, the final check
  // fails, since 0 > 0 is false.
  for (int y = static_cast<int>(r.getMinY()) + 1; y < static_cast<int>(r.getMaxY()) - 1; ++y)
    for (int x = static_cast<int>(r.getMinX()) + 1; x < static_cast<int>(r.getMaxX()) - 1; ++x) {
      Rgb c = p.at(x, y);
      // A pixel counts as drawn when its channels add up to more than 90: 30,30,30 does not count,
      // 31,30,30 does.
      drawn += c.r + c.g + c.b > 90 ? 1 : 0;
      ++all;
    }
  // Strictly more than eight tenths: of 1000 sampled pixels at least 801 must be drawn.
  EXPECT_GT(drawn, all * 8 / 10) << "the button at " << r.getMinX() << "," << r.getMinY() << " is not drawn";
}

bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
  for (const auto& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself; the world must also live in the test's own scope.
#define GC_CLIENT_WORLD(var)                                                         \
  ClientWorld var;                                                                   \
  if (!var.backend) GTEST_SKIP() << "no OpenGL ES context off screen: " << var.error

TEST(WindowPictures, TheMessageBoxShowsItsTextAndButtons) {
  GC_CLIENT_WORLD(w);
  manager::msgBox().showConfirmMsgBox("背包已满，是否前往整理？");
  Picture p = w.settle();
  auto box = manager::msgBox().window(manager::MsgBox::MSG_BOX);
  ASSERT_NE(box, nullptr);
  // The texts are measured against the bg node, which serves as the window's rectangle here.
  auto texts = checkTexts(p, *box->bg);
  EXPECT_TRUE(anyContains(texts, "背包已满")) << ::testing::PrintToString(texts);
  checkButton(p, box->orange);
  checkButton(p, box->green);
  // Comparing with an empty list, instead of asking empty(), prints the stray errors when the
  // check fails.
  EXPECT_EQ(w.errors, std::vector<std::string>{});
}

TEST(WindowPictures, TheRulesTipShowsItsRowsAndTitle) {
  GC_CLIENT_WORLD(w);
  manager::tipsMgr().showRules(core::Value::array({"[font=TIP_C]规则一：每日可挑战三次", "[font=TIP_C]规则二"}), "规则");
  Picture p = w.settle();
  auto rules = manager::popMgr().getWindow(manager::TipsMgr::kRulesWindow);
  ASSERT_NE(rules, nullptr);
  auto texts = checkTexts(p, *rules);
  // The check looks for the words after the [font=TIP_C] tag, so it holds whether or not the
  // label's string keeps the tag.
  EXPECT_TRUE(anyContains(texts, "规则一")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(anyContains(texts, "规则二"));
  EXPECT_EQ(w.errors, std::vector<std::string>{});
}

TEST(WindowPictures, TheRewardPopupShowsItsCellsAndOkButton) {
  GC_CLIENT_WORLD(w);
  core::command().run("ui show", {"RewardGetUI", manager::SPECIAL});
  // Looked up with no frame in between, so the command has to open the window before it returns.
  // The cast gives access to setData and btnOk.
  auto win = std::dynamic_pointer_cast<manager::RewardGetUI>(manager::popMgr().getWindow("RewardGetUI"));
  ASSERT_NE(win, nullptr);
  core::Value list = core::Value::array();
  list.push(core::Value::object({{"cate", 1}, {"objid", 0}, {"val", 1200}}));
  list.push(core::Value::object({{"cate", 3}, {"objid", 0}, {"val", 50}}));
  // The data goes in before settle(), so that the frame read back already holds the cells.
  win->setData(list);
  Picture p = w.settle();
  auto texts = checkTexts(p, *win);
  EXPECT_TRUE(anyContains(texts, "1200")) << ::testing::PrintToString(texts);
  checkButton(p, win->btnOk);
  EXPECT_EQ(w.errors, std::vector<std::string>{});
}

}  // namespace
