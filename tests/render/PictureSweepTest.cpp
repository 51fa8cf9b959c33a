// The picture sweep: every registered window and every registered scene of the started
// client, drawn off screen at the design size once it has settled, is lit and shows every
// visible label of its tree (ink inside the label's rectangle). A window or scene added
// later is swept without editing this file; the line-up window is looked at over the war map
// it stands on in play. The pictures go to a folder that a failing run names
// (GC_PICTURES_DIR chooses it and keeps it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PictureWorld.h"
#include "app/Game.h"
#include "app/Seen.h"
#include "core/Command.h"
#include "display/ArmatureSprite.h"
#include "game/chat/view/ChatUI.h"
#include "game/formation/view/FormationWin.h"
#include "game/opening/view/OpeningNotice.h"
#include "game/friend/FriendData.h"
#include "game/friend/view/FriendViews.h"
#include "game/player/GameData.h"
#include "game/player/view/BagItem.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/render/Run.h"
#include "support/ScratchDir.h"
#include "trans/gen/Constants.h"

namespace {

namespace fs = std::filesystem;
using picture_test::Picture;
using picture_test::Rgb;
using picture_test::inkIn;
using picture_test::isUnder;
using picture_test::worldRect;

constexpr double kLitShare = 0.10;

double litShare(const Picture& p) {
  long lit = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      Rgb c = p.at(x, y);
      lit += std::max({c.r, c.g, c.b}) > 24 ? 1 : 0;
    }
  return static_cast<double>(lit) / (static_cast<double>(p.width) * p.height);
}

engine::Rect intersect(engine::Rect a, engine::Rect b) {
  double x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
  double y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }

struct SweepWorld {
  fs::path write = testing_support::scratchDir("picture_sweep");
  fs::path pictures;
  bool keepPictures = false;
  std::vector<std::string> errors;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<render::Backend> backend;
  render::RunOptions seen;  // the seen run's view of what has settled
  std::string error;

  SweepWorld() {
    const char* chosen = std::getenv("GC_PICTURES_DIR");
    keepPictures = chosen != nullptr;
    pictures = chosen ? fs::path(chosen) : fs::temp_directory_path() / ("gc_picture_sweep_" + std::to_string(::getpid()));
    fs::create_directories(write);
    fs::create_directories(pictures);
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = write.string() + "/";
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    game = std::make_unique<app::Game>(o);
    game->start();
    render::BackendOptions bo;
    bo.sound = false;
    bo.display.width = picture_test::PictureWorld::kWidth;
    bo.display.height = picture_test::PictureWorld::kHeight;
    backend = render::Backend::open(engine::director(), bo, error);
    app::watchShown(*game, seen);
  }
  ~SweepWorld() {
    const bool failed = ::testing::Test::HasFailure();
    backend.reset();
    game.reset();
    std::error_code ec;
    fs::remove_all(write, ec);
    if (failed) {
      std::printf("the sweep's pictures are in %s\n", pictures.string().c_str());
    } else if (!keepPictures) {
      fs::remove_all(pictures, ec);
    }
  }

  // Frames until the window or scene of the name has settled, as the seen run waits for
  // it, then the picture, kept under the file name.
  Picture settle(const std::string& name, const std::string& file) {
    const double dt = 1.0 / 60;
    render::SettleWait wait;
    do game->frame(dt);
    while (!wait.frame(dt, seen.settled(name)));
    Picture p = drawn();
    backend->writePng((pictures / (file + ".png")).string());
    return p;
  }
  // The last frame's tree drawn and read back.
  Picture drawn() {
    backend->drawFrame();
    Picture p;
    p.width = backend->display().width();
    p.height = backend->display().height();
    p.px = backend->readFrame();
    return p;
  }
};

// Every label drawn under the top node that is visible on screen (inside every clipping
// node above it) has ink inside its rectangle.
void checkLabels(const Picture& p, const engine::Node& top) {
  const engine::Rect screen{0, 0, static_cast<double>(p.width), static_cast<double>(p.height)};
  for (const auto& item : engine::director().getLastDrawPass().items()) {
    auto node = item.node.lock();
    auto* label = dynamic_cast<engine::Label*>(node.get());
    if (!label || blank(label->getString()) || label->getDisplayedOpacity() < 40) continue;
    if (&top != engine::director().getRunningScene().get() && !isUnder(*label, top)) continue;
    engine::Rect r = intersect(worldRect(*label), screen);
    for (auto a = label->getParent(); a; a = a->getParent())
      if (a->clipsSubtree()) r = intersect(r, worldRect(*a));
    if (r.size.width < 4 || r.size.height < 4) continue;
    EXPECT_GT(inkIn(p, r), 3) << "no ink where the label \"" << label->getString() << "\" stands ("
                              << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x"
                              << r.size.height << ")";
  }
}

#define GC_SWEEP_WORLD(var)                                                          \
  SweepWorld var;                                                                    \
  if (!var.backend) GTEST_SKIP() << "no OpenGL context off screen: " << var.error

TEST(PictureSweep, EveryWindowSettledIsLitAndShowsItsLabels) {
  GC_SWEEP_WORLD(w);
  // Over the city, where the windows open in play.
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  auto& windows = manager::popMgr();
  std::vector<std::string> names;
  for (const auto& [name, cls] : windows.getWinCreateDic())
    if (cls) names.push_back(name);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (windows.isOpen(name)) {
      windows.removeWindowByName(name, true);
      w.game->runFor(0.2);
    }
    ui::UIWindowPtr win = windows.popUpWindow(name, true);
    ASSERT_NE(win, nullptr);
    Picture p = w.settle(name, name);
    EXPECT_GE(litShare(p), kLitShare) << "too dark";
    EXPECT_TRUE(render::litFrame(p.px, p.width, p.height)) << "too dark or too few colours";
    checkLabels(p, *win);
    windows.removeWindowByName(name, true);
    w.game->runFor(0.2);
  }
}

// A window without a show style that makes its own entrance under plain nodes (a banner
// played once, a star popping in) has settled only once that has ended; what loops for
// ever (a glow turning) does not hold it.
TEST(PictureSweep, AWindowSettlesOnceItsOwnEntranceHasEnded) {
  GC_SWEEP_WORLD(w);
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  const std::string name = "FightResultUI";
  ui::UIWindowPtr win = manager::popMgr().popUpWindow(name, true);
  ASSERT_NE(win, nullptr);
  w.game->runFor(0.1);
  EXPECT_TRUE(w.seen.settled(name));
  auto holder = engine::Node::create();
  win->addChild(holder);
  auto glow = engine::Sprite::create();
  holder->addChild(glow);
  glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
  EXPECT_TRUE(w.seen.settled(name));
  auto star = engine::Sprite::create();
  holder->addChild(star);
  star->runAction(engine::ScaleTo::create(0.5, 1));
  EXPECT_FALSE(w.seen.settled(name)) << "the star pops in";
  auto banner = display::ArmatureSprite::addArmatureEx("image/armature/fight/effect/", "shengli-tx-01", name,
                                                       holder, 0, 0, {}, 0, 0);
  ASSERT_NE(banner, nullptr);
  w.game->runFor(1);
  EXPECT_FALSE(w.seen.settled(name)) << "the banner plays on";
  w.game->runFor(5);
  EXPECT_TRUE(w.seen.settled(name));
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
}

// Pixels of the box of half-side `half` around a world point that differ between two
// pictures of the same frame size.
int changedAround(const Picture& a, const Picture& b, engine::Vec2 at, int half) {
  int n = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x)
      if (x >= 0 && y >= 0 && x < a.width && y < a.height && !picture_test::near(a.at(x, y), b.at(x, y), 8)) ++n;
  return n;
}

// The line-up window before a campaign fight stands over the fight scene, whose war map
// (not shipped) covers the whole screen: its stations and buttons must still show over it,
// art or no art. The sweep alone does not see this: a window that draws nothing over a
// lit scene is lit.
TEST(PictureSweep, TheLineUpWindowShowsItsStationsAndButtonsOverTheWarMap) {
  GC_SWEEP_WORLD(w);
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  // The wolf king's fight, as the campaign's boss window opens it.
  core::command().run("formation show monster", {core::Value(std::int64_t{101001}), core::Value(), core::Value(),
                                                 core::Value(std::int64_t{0}), core::Value(true)});
  ASSERT_EQ(manager::sceneMgr().getSceneName().value_or(""), "fight");
  Picture shown = w.settle(game::FormationWin::kName, "line-up");
  auto win = std::dynamic_pointer_cast<game::FormationWin>(manager::popMgr().getWindow(game::FormationWin::kName));
  ASSERT_TRUE(win && win->view && win->btn_fight && win->btn_formation);
  // The board and its units stand in the scene, under the window.
  const auto& units = win->view->unitLayer();
  win->setVisible(false);
  win->view->setVisible(false);
  units->setVisible(false);
  w.game->frame(1.0 / 60);
  Picture bare = w.drawn();
  win->setVisible(true);
  win->view->setVisible(true);
  units->setVisible(true);
  EXPECT_GE(litShare(bare), kLitShare) << "the war map stands for the backdrop";

  std::vector<std::pair<std::string, engine::Vec2>> marks;
  for (const auto& n : win->view->circles()->getChildren())
    if (dynamic_cast<engine::Sprite*>(n.get())) marks.emplace_back("station", win->view->circles()->convertToWorldSpace(n->getPosition()));
  ASSERT_GE(marks.size(), 4u) << "the open stations of a new team";
  for (const auto& b : {win->btn_fight, win->btn_formation}) {
    const engine::Size s = b->getContentSize();
    marks.emplace_back("button", b->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  for (const auto& [what, at] : marks)
    EXPECT_GT(changedAround(shown, bare, at, 12), 100) << "nothing of the " << what << " at " << at.x << "," << at.y;
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
}

// The line-up with its side panel out: the panel draws over the boss standing on the
// board's other half, and the boss stands there, drawn.
TEST(PictureSweep, TheLineUpsSidePanelDrawsOverTheBoard) {
  GC_SWEEP_WORLD(w);
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  core::command().run("formation show monster",
                      {core::Value(std::int64_t{101001}), core::Value(), core::Value(),
                       core::Value(std::int64_t{0}), core::Value(true)});
  w.settle(game::FormationWin::kName, "line-up");
  auto win = std::dynamic_pointer_cast<game::FormationWin>(
      manager::popMgr().getWindow(game::FormationWin::kName));
  ASSERT_TRUE(win && win->view);
  // The boss alone at the centre of its half.
  const auto boss = win->view->roles().find(13);
  ASSERT_NE(boss, win->view->roles().end());
  ASSERT_TRUE(boss->second.view) << "the boss's model";
  const engine::Vec2 at = win->view->getRolePosition(13);
  const auto& units = win->view->unitLayer();
  units->setVisible(false);
  w.game->frame(1.0 / 60);
  Picture noBoss = w.drawn();
  units->setVisible(true);
  w.game->frame(1.0 / 60);
  Picture withBoss = w.drawn();
  EXPECT_GT(changedAround(withBoss, noBoss, {at.x, at.y + 40}, 20), 100) << "the boss is drawn";

  core::command().run("formation show ui");
  w.game->runFor(1);
  ASSERT_TRUE(win->ui && win->isUIShow);
  const auto onPanel = win->ui->root->convertToNodeSpace(at);
  ASSERT_TRUE(onPanel.x > 20 && onPanel.x < win->ui->root->getContentSize().width - 20)
      << "the panel covers the boss";
  Picture panel = w.settle(game::FormationWin::kName, "line-up-panel");
  EXPECT_GE(litShare(panel), kLitShare);
  units->setVisible(false);
  win->view->setVisible(false);
  w.game->frame(1.0 / 60);
  Picture panelAlone = w.drawn();
  EXPECT_EQ(changedAround(panel, panelAlone, {at.x, at.y + 40}, 20), 0)
      << "nothing of the board over the panel";
  checkLabels(panel, *win);
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
}

// Share of the pixels of a box around a world point that are lit.
double litAround(const Picture& p, engine::Vec2 at, int half) {
  int lit = 0, all = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const Rgb c = p.at(x, y);
      lit += std::max({c.r, c.g, c.b}) > 60 ? 1 : 0;
      ++all;
    }
  return all ? static_cast<double>(lit) / all : 0;
}

// A tomb run after its first stage: card 2 turned current stands in colour, card 3 still
// locked stands black.
TEST(PictureSweep, ATombCardTurnedCurrentStandsInColour) {
  GC_SWEEP_WORLD(w);
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  auto& user = game::gameData().user;
  user.tomb_target_list.clear();
  for (std::uint32_t stage = 1; stage <= 25; ++stage)
    user.tomb_target_list.push_back(
        {trans::consts::kAttrMonster, stage % 5 == 0 ? 8005u : 8001u, stage == 1 ? 1u : 0u});
  user.tomb_info.win_count = 1;
  user.tomb_info.reward_count = 1;
  game::tombData().init();
  ASSERT_NE(manager::popMgr().popUpWindow(game::TombMainUI::kName, true), nullptr);
  w.game->runFor(0.5);
  Picture shown = w.settle(game::TombMainUI::kName, "tomb-stage");
  auto win = std::dynamic_pointer_cast<game::TombMainUI>(
      manager::popMgr().getWindow(game::TombMainUI::kName));
  ASSERT_TRUE(win && win->list.size() == 5);
  const auto& current = win->list[1];
  const auto& locked = win->list[2];
  ASSERT_EQ(current->state, game::tombrules::CardState::kCurrent);
  ASSERT_EQ(locked->state, game::tombrules::CardState::kLocked);
  ASSERT_TRUE(current->view && locked->view);
  const auto figure = [](const engine::NodePtr& view) {
    return view->convertToWorldSpace({0, 40});
  };
  EXPECT_GT(litAround(shown, figure(current->view), 15),
            litAround(shown, figure(locked->view), 15) + 0.1)
      << "the current card's model is coloured, the locked one's black";
  current->view->setVisible(false);
  w.game->frame(1.0 / 60);
  Picture without = w.drawn();
  EXPECT_GT(changedAround(shown, without, figure(current->view), 15), 100)
      << "the current card's model is drawn";
  current->view->setVisible(true);
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
}

engine::Vec2 middleOf(const engine::NodePtr& n) {
  const engine::Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

void tap(const engine::NodePtr& n) {
  engine::Touch touch(1, middleOf(n));
  engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
  engine::eventDispatcher().dispatchTouchEnded(touch);
}

// A finger's drag from the node's middle, a few points a move.
void drag(const engine::NodePtr& n, engine::Vec2 by) {
  const engine::Vec2 from = middleOf(n);
  engine::Touch touch(1, from);
  engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
  for (int i = 1; i <= 20; ++i) {
    touch.moveTo({from.x + by.x * i / 20, from.y + by.y * i / 20});
    engine::eventDispatcher().dispatchTouchMoved(touch);
  }
  engine::eventDispatcher().dispatchTouchEnded(touch);
}

// A friend's detail in the chat window with fifteen tradeable items (five rows, the list
// 310 high): the gift grid, dragged up, shows its lower rows in its clipped list.
TEST(PictureSweep, TheGiftGridDraggedUpShowsItsLowerRows) {
  GC_SWEEP_WORLD(w);
  manager::sceneMgr().enterScene("main");
  w.game->runFor(0.2);
  auto& bag = game::gameData().user.item_map[trans::consts::kBagFuncCommon];
  bag.clear();
  std::uint32_t guid = 1;
  for (std::uint32_t id : {61001u, 61002u, 61003u, 61004u, 61011u, 61012u, 60001u, 62011u, 62021u,
                           62031u, 62041u, 62051u, 62061u, 71001u, 70902u}) {
    trans::SUserItem item;
    item.item_id = id;
    item.count = guid;
    item.guid = guid++;
    item.bag_type = trans::consts::kBagFuncCommon;
    bag.push_back(item);
  }
  trans::SUserFriend pal;
  pal.friend_id = 5152;
  pal.friend_group = trans::consts::kFriendGroupFriend;
  pal.friend_level = 30;
  pal.friend_name = "管理员";
  game::friendData().friend_list[pal.friend_id] = pal;

  ASSERT_NE(manager::popMgr().popUpWindow(game::ChatUI::kName, true), nullptr);
  w.settle(game::ChatUI::kName, "chat");
  auto chat =
      std::dynamic_pointer_cast<game::ChatUI>(manager::popMgr().getWindow(game::ChatUI::kName));
  ASSERT_TRUE(chat);
  tap(chat->field("haoyou1"));
  w.game->runFor(0.5);
  auto friends = chat->social.friendUI;
  ASSERT_TRUE(friends && friends->rowAt(1)) << "the friend's row";
  tap(friends->rowAt(1)->node);
  w.game->runFor(0.5);
  auto detail = std::dynamic_pointer_cast<game::FriendDetail>(friends->sidePanel("detailui"));
  ASSERT_TRUE(detail);
  tap(detail->part("btn_gift_gift"));
  w.game->runFor(0.5);
  ASSERT_TRUE(detail->sendui);
  auto send = detail->sendui;
  ASSERT_EQ(send->items.size(), 15u);
  auto list = std::dynamic_pointer_cast<engine::ui::ScrollView>(send->part("list"));
  ASSERT_TRUE(list);
  Picture top = w.settle(game::ChatUI::kName, "gift-grid-top");
  const double atTop = list->getInnerContainerPosition().y;
  EXPECT_DOUBLE_EQ(atTop, list->getMinOffset().y) << "the grid opens at its top row";

  // Further than the grid goes: it stops at its last row.
  drag(list, {0, 150});
  w.game->runFor(1);
  EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 0.5) << "the grid is at its bottom";
  EXPECT_NEAR(list->getInnerContainerPosition().y - atTop, 5 * game::FriendItemSend::kGiftRow - 310,
              0.5);
  Picture scrolled = w.settle(game::ChatUI::kName, "gift-grid");
  EXPECT_GE(litShare(scrolled), kLitShare) << "too dark";
  EXPECT_TRUE(render::litFrame(scrolled.px, scrolled.width, scrolled.height))
      << "too dark or too few colours";
  // The last item's cell has come into the list's box, and is drawn there.
  ASSERT_TRUE(send->cellOf(14)) << "the last item's cell is made as its row scrolls in";
  const auto last = send->cellOf(14)->node;
  const engine::Rect box = worldRect(*list);
  const engine::Vec2 cell = last->convertToWorldSpace({20, 20});
  EXPECT_TRUE(box.containsPoint(cell)) << "the last row is in view";
  EXPECT_GT(changedAround(scrolled, top, cell, 12), 100)
      << "the last row is drawn where the grid moved it";
  checkLabels(scrolled, *chat);
  // A finger's tap on the last cell goes through the grid to its item: it is chosen.
  tap(last);
  w.game->runFor(0.2);
  EXPECT_GT(game::friendData().getSelectAllCount(), 0u) << "the tapped item is chosen";
  ASSERT_TRUE(send->cellOf(14));
  EXPECT_TRUE(send->cellOf(14)->btn_item_delect && send->cellOf(14)->btn_item_delect->isVisible());
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
  // The window stays open: the client's teardown closes its panels while its services go.
}

// A scene shown while something closes over it is pictured once that has gone: the new
// account's notice fading out on the top layer as its first fight shows, a window sliding
// away.
TEST(PictureSweep, ASceneSettlesOnceWhatClosesOverItIsGone) {
  GC_SWEEP_WORLD(w);
  auto& scenes = manager::sceneMgr();
  scenes.enterScene("main");
  w.game->runFor(0.2);
  ASSERT_TRUE(w.seen.settled("main"));

  auto notice = game::opening::buildNotice(scenes.getLayer(manager::SceneMgr::LAYER_DEBUG), "通知", [] {});
  notice.white->setOpacity(255);
  std::weak_ptr<engine::Node> white = notice.white, black = notice.black;
  notice.white->runAction(engine::Sequence::create(engine::FadeOut::create(1.5), engine::CallFunc::create([white, black] {
    if (auto n = white.lock()) n->removeFromParent();
    if (auto n = black.lock()) n->removeFromParent();
  })));
  notice = {};
  EXPECT_FALSE(w.seen.settled("main")) << "the notice fades out over the scene";
  const double start = engine::director().getTotalTime();
  Picture p = w.settle("main", "scene-after-notice");
  EXPECT_GE(engine::director().getTotalTime() - start, 1.5) << "pictured before the notice had gone";
  EXPECT_TRUE(white.expired() || !white.lock()->getParent());
  EXPECT_TRUE(render::litFrame(p.px, p.width, p.height)) << "the scene, not the notice's black";

  const std::string name = "NoticeUI";
  ui::UIWindowPtr win = manager::popMgr().popUpWindow(name, true);
  ASSERT_NE(win, nullptr);
  w.game->runFor(0.5);
  win->popType = ui::kPopUpToBottom;
  manager::popMgr().removeWindow(win, true);
  ASSERT_TRUE(manager::popMgr().isClosing(name)) << "the window slides away";
  EXPECT_FALSE(w.seen.settled("main"));
  w.game->runFor(1.5);
  EXPECT_FALSE(manager::popMgr().isClosing(name));
  EXPECT_TRUE(w.seen.settled("main"));
  EXPECT_TRUE(w.errors.empty()) << ::testing::PrintToString(w.errors);
}

TEST(PictureSweep, EverySceneSettledIsLitAndShowsItsLabels) {
  GC_SWEEP_WORLD(w);
  auto& scenes = manager::sceneMgr();
  // Every scene registered, the features' and the scene manager's own.
  const std::vector<std::string> names = scenes.sceneNames();
  ASSERT_GE(names.size(), 3u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    scenes.enterScene(name);
    auto scene = engine::director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    Picture p = w.settle(name, "scene-" + name);
    // The stage under the windows and the developer's scene have no picture of their own;
    // the opening's backdrop is the boot's (the client program test sees it lit).
    if (name != "common" && name != "test" && name != "opening") {
      EXPECT_GE(litShare(p), kLitShare) << "too dark";
      EXPECT_TRUE(render::litFrame(p.px, p.width, p.height)) << "too dark or too few colours";
    }
    checkLabels(p, *scene);
  }
}

}  // namespace
