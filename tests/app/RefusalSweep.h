#pragma once
// The refusal sweep's world: the demo world with a road a player takes from the city (a
// play script or a few taps), run once as it goes to learn which requests it sends, then
// once for each of them refused and once lost (the game stand-in's RequestFaults). After
// each fault: no "error" line but the refusal's own unheard-key line, a scene with a way
// back that leads to the city by the back button or the scene's back step, and the road
// taken again answers that request. A lost request's wait overlay stays up until its
// time-out, which the sweep reaches by framing the client's clock, not by sleeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "app/PlayScript.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/copy/view/CopySceneUI.h"
#include "game/formation/view/FormationWin.h"
#include "game/login/LoadingOverlays.h"
#include "game/session/WaitedRequests.h"
#include "manager/BackButton.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace testing_support {

struct RefusalSweep : DemoWorld {
  enum class Fault { kRefuse, kDrop };
  struct Road {
    std::string name;
    // From the city: what the player does (the play script followed, or the taps made).
    std::function<void()> go;
    // The road's end, reached: its last step done or its answer shown.
    std::function<bool()> arrived;
    double seconds = 90;
    // What leads to the road and is not swept (a login into a prepared account), if any.
    std::function<void()> before = {};
    // What the road's answer leaves and must keep once every time-out has passed (the
    // draw's result screen), if anything.
    std::function<bool()> kept = {};
    // Whether the road's request still holds the feature's own lock (the draw's, the
    // bless's), which a lost request keeps until its own time-out, as a wait overlay does.
    std::function<bool()> waiting = {};
    // Whether the road's end is its request's answer alone (a draw, a bless, a hand-in, a
    // board), so the road again must reach it well before any time-out.
    bool quick = false;
  };

  explicit RefusalSweep(
      const std::string& scratch,
      const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : DemoWorld(scratch, accountsIn) {}
  ~RefusalSweep() { stopHearingTimeOuts(); }

  static constexpr double kFrame = 1.0 / 60;
  static constexpr double kStall = 45;  // seconds a play script may wait at one step

  manager::SceneMgr& scenes() { return client->services().get<manager::SceneMgr>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() { return scenes().getSceneName().value_or(""); }
  bool shown(const std::string& name) {
    return scenes().isSceneName(name) && scenes().getCurrentScene() &&
           scenes().getCurrentScene()->getParent();
  }
  std::vector<std::string> openWindows() {
    std::vector<std::string> out;
    for (const auto& [name, cls] : pops().getWinCreateDic())
      if (pops().isOpen(name)) out.push_back(name);
    return out;
  }
  std::set<std::string> waits() { return game::loadingOverlays().keys(); }
  bool inTheCity() { return shown("main") && openWindows().empty() && waits().empty(); }

  // One frame of the client, the stand-in and the play script in force.
  void frame(double dt = kFrame) {
    client->frame(dt);
    game.pollFor(std::chrono::milliseconds(1));
    if (play) play->frame(client->services(), dt);
  }
  // Frames until the condition holds, for at most that much game time (not wall time).
  bool within(double seconds, const std::function<bool()>& done) {
    for (double t = 0; t < seconds; t += kFrame) {
      frame();
      if (done()) return true;
    }
    return done();
  }
  void follow(const std::string& scriptText) {
    std::string why;
    auto script = app::parsePlayScript(scriptText, &why);
    ASSERT_TRUE(script) << why;
    play.emplace(std::move(*script));
  }
  bool played() const { return play && play->done(); }

  // A tap through the touch dispatch, as a finger's.
  static void tapAt(engine::Vec2 at) {
    engine::Touch touch(1, at);
    engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(touch);
  }
  static void tap(const engine::NodePtr& node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }

  // The first shown node of the name in the running scene, depth first.
  static engine::NodePtr findShown(const engine::NodePtr& node, const std::string& name) {
    if (!node || !node->isVisible()) return nullptr;
    if (node->getName() == name) return node;
    for (const auto& child : node->getChildren())
      if (auto found = findShown(child, name)) return found;
    return nullptr;
  }
  static engine::NodePtr shownNode(const std::string& name) {
    auto node = findShown(engine::director().getRunningScene(), name);
    return node && node->isRunning() ? node : nullptr;
  }
  // Frames until the named node shows, then taps it; false when it does not show.
  bool tapWhenShown(const std::string& name, double seconds = 10) {
    if (!within(seconds, [&] { return shownNode(name) != nullptr; })) return false;
    tap(shownNode(name));
    return true;
  }

  // A fight on the road: frames it through (the result window taken by a tap, as a player
  // does) and says, frame by frame, whether the player has left the fight scene after it.
  void fightAhead() {
    sawFight_ = false;
    resultPause_ = 0;
  }
  bool foughtThrough() {
    sawFight_ = sawFight_ || shown("fight");
    resultPause_ += kFrame;
    if (pops().getIsShow("FightResultUI") && resultPause_ >= 0.5) {
      resultPause_ = 0;
      // Beside the centred panel, whose reward cells take their own taps.
      tapAt(engine::Vec2(40, 40));
    }
    return sawFight_ && !shown("fight") && !scene().empty() && !pops().isOpen("FightResultUI");
  }
  // The line-up window's fight button, tapped once the window has slid in.
  bool tapTheLineUpsFight(double seconds = 10);

  // The way back in force: the back button's arrow or campaign button standing in place,
  // else the scene's own back step. None on the city itself or on a scene whose button is
  // hidden (a fight).
  std::optional<engine::Vec2> backButtonPoint() {
    auto& back = manager::backButton();
    const int state = back.getCurrState();
    if (state == manager::BackButton::STATE_NONE) return std::nullopt;
    const bool inPlace =
        state == manager::BackButton::STATE_BACK ? back.isBackActionCom() : back.isHomeActionCom();
    const manager::BackButton::Button* button = back.getButtonByState(state);
    if (!inPlace || !button || !button->node || !button->node->isRunning()) return std::nullopt;
    const engine::Size size = button->node->getContentSize();
    return button->node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
  }
  // Whether the player can leave what is shown: the city itself, a back button, or a scene
  // whose back step leads off it.
  std::string wayBack() {
    if (inTheCity()) return "the city";
    if (!waits().empty()) return "";
    if (backButtonPoint() && !(shown("main") && openWindows().empty())) return "the back button";
    if (!shown("main") && !shown("fight") && !scene().empty()) return "the scene's back step";
    return "";
  }
  // Back to the city the way a player goes: the back button (a window's arrow or the
  // scene's), or the scene's back step where there is no button; twice a second at most.
  bool backToTheCity(double seconds = 30) {
    play.reset();
    double pause = 0;
    return within(seconds, [&] {
      if (inTheCity()) return true;
      pause += kFrame;
      if (pause < 0.5 || !waits().empty()) return false;
      pause = 0;
      // The walk's back asks whether to leave the copy: the player says yes.
      if (const auto* e = manager::msgBox().inForce(manager::MsgBox::MSG_BOX);
          e && e->srcStr == game::CopySceneUI::kLeaveText) {
        if (auto box = manager::msgBox().window(manager::MsgBox::MSG_BOX)) box->onButtonClick(true);
        return false;
      }
      const bool cityButton = shown("main") && openWindows().empty();
      if (auto at = backButtonPoint(); at && !cityButton) {
        tapAt(*at);
      } else if (!shown("main")) {
        core::command().run("scene leave", {});
      }
      return false;
    });
  }

  // The kinds of request the client sent from the `from`th on, each once, in order; not
  // the connection's own (pings, presence, the action trail, resends).
  std::vector<std::string> kindsSince(std::size_t from) {
    static const std::set<std::string, std::less<>> kOwn = {
        "PQSystemPing",         "PQSystemOnline", "PQUserActionSave",
        "PQSystemSessionCheck", "PQSystemResend", "PQSystemLogin"};
    std::vector<std::string> out;
    const auto& requests = game.wire().requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
      const std::string name(requests[i].name());
      if (!kOwn.contains(name) && std::find(out.begin(), out.end(), name) == out.end())
        out.push_back(name);
    }
    return out;
  }
  std::size_t said(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(gameLog.begin(), gameLog.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // Lines of the stand-in that answered (or took) a request of the kind, the faults aside.
  std::size_t answeredCount(const std::string& kind) {
    return static_cast<std::size_t>(
        std::count_if(gameLog.begin(), gameLog.end(), [&](const std::string& l) {
          return l.rfind("game " + kind, 0) == 0 && l.find(" as told") == std::string::npos &&
                 l.find(": ignored") == std::string::npos;
        }));
  }
  std::string tail(std::size_t n = 15) {
    std::string out;
    for (std::size_t i = gameLog.size() > n ? gameLog.size() - n : 0; i < gameLog.size(); ++i)
      out += gameLog[i] + "\n";
    return out;
  }
  std::string where() {
    return "scene " + scene() + ", windows " + ::testing::PrintToString(openWindows()) +
           ", waits " + ::testing::PrintToString(waits()) + ", back state " +
           std::to_string(manager::backButton().getCurrState()) + lineUpState() +
           ", prompts answered " + ::testing::PrintToString(prompts);
  }

  std::string lineUpState() {
    auto w =
        std::dynamic_pointer_cast<game::FormationWin>(pops().getWindow(game::FormationWin::kName));
    if (!w || !pops().isOpen(game::FormationWin::kName)) return "";
    return std::string(", line-up: panel ") + (w->isUIShow ? "out" : "in") +
           (w->isUIMoving ? ", moving" : "") + ", buttons " +
           (w->conBtn && w->conBtn->isVisible() ? "shown" : "hidden") + ", fight button " +
           (w->btn_fight && w->btn_fight->isRunning() ? "running" : "not running") +
           (pops().getIsPoping(game::FormationWin::kName) ? ", popping" : "");
  }

  // Takes the road with nothing in the way: it reaches its end and the city again with no
  // "error" line; the kinds it sent, for the sweep.
  std::vector<std::string> clean(const Road& road) {
    const std::size_t errorsBefore = errors.size();
    if (road.before) road.before();
    const std::size_t from = game.wire().requests().size();
    road.go();
    EXPECT_TRUE(within(road.seconds, road.arrived))
        << road.name << ": the road did not reach its end; " << where() << "\n"
        << tail();
    EXPECT_TRUE(backToTheCity()) << road.name << ": not back in the city; " << where();
    EXPECT_TRUE(quiet());
    EXPECT_EQ(
        std::vector<std::string>(errors.begin() + static_cast<long>(errorsBefore), errors.end()),
        std::vector<std::string>{})
        << road.name;
    return kindsSince(from);
  }

  // One fault on the road: the request of the kind refused with the key, or lost.
  void fault(const Road& road, const std::string& kind, Fault how, const std::string& key) {
    const std::string what =
        road.name + ": " + kind + (how == Fault::kRefuse ? " refused with " + key : " lost");
    SCOPED_TRACE(what);
    if (road.before) road.before();
    const std::size_t errorsBefore = errors.size(), answersAtFault = answeredCount(kind);
    if (how == Fault::kRefuse) {
      ASSERT_TRUE(game.faults().refuseNext(kind, key)) << key << " is no error key";
    } else {
      game.faults().dropNext(kind);
    }
    faulted_ = kind;
    road.go();
    ASSERT_TRUE(within(road.seconds, [&] { return taken(); }))
        << "the road did not send " << kind << "; " << where() << "\n"
        << tail();
    faulted_.clear();
    // Taps stop where the request went (a road of taps waits for its answer); a play
    // script goes on as far as it can, as a player would.
    within(0.5, [] { return false; });  // the refusal arrives
    auto waited = [&] { return waits().empty() && !(road.waiting && road.waiting()); };
    if (!waited()) {
      // A lost request's wait stays until its time-out, the player staying where it was
      // made; a refusal nobody hears leaves it to the time-out too. Then its owner ends it.
      const std::set<std::string> keys = waits();
      if (how == Fault::kDrop) {
        EXPECT_FALSE(within(game::LoadingOverlays::kOverTime - 1.5, waited))
            << "the wait " << ::testing::PrintToString(keys) << " ended before its time-out";
      }
      EXPECT_TRUE(within(game::LoadingOverlays::kOverTime + 3, waited))
          << "the wait " << ::testing::PrintToString(waits()) << " outlived its time-out";
    }
    if (play) {
      // Until its end, or until it has not moved on for a while (before its own step
      // time-out, which would be an "error" line of the script's).
      std::size_t step = play->next();
      double still = 0;
      within(road.seconds, [&] {
        if (play->done() || play->stopped()) return true;
        still = play->next() == step ? still + kFrame : 0;
        step = play->next();
        return still >= kStall;
      });
      play.reset();
    }
    within(2, [] { return false; });  // tips and closing windows settle
    EXPECT_TRUE(quiet());
    const std::string way = wayBack();
    EXPECT_FALSE(way.empty()) << "no way back: " << where();
    EXPECT_TRUE(backToTheCity()) << "not back in the city: " << where();
    EXPECT_TRUE(quiet());
    for (std::size_t i = errorsBefore; i < errors.size(); ++i) {
      const bool theRefusalsOwn =
          how == Fault::kRefuse && errors[i].find("PRSystemErrCode: " + key) == 0;
      EXPECT_TRUE(theRefusalsOwn) << "error line: " << errors[i];
    }
    thenAgain(road, kind, answersAtFault);
  }

  // The same action once more, after the fault: the next request of the kind ends by its
  // own answer, well before any time-out; then, once every time-out has passed, nothing
  // waits, no wait ran out and what the answer left is still there. A line-up goes to the
  // server only when it changed, so the road again may not send it; a tomb target's panel
  // is asked again by the tomb window until one is answered, which may come before the
  // road again.
  void thenAgain(const Road& road, const std::string& kind, std::size_t answersAtFault) {
    SCOPED_TRACE("then again");
    const bool onlyWhenChanged = kind == "PQFormationSet";
    if (road.before) road.before();
    const std::size_t answers = kind == "PQUserTombPanel" ? answersAtFault : answeredCount(kind);
    const std::size_t errorsAfter = errors.size();
    // A road from the login makes a client of its own: its waits and its ledger are heard.
    const std::size_t startedOn = clientNumber();
    const std::size_t timeOutsBefore = requestTimeOuts();
    ranOut_.clear();
    road.go();
    double took = 0;
    const bool arrived = within(road.seconds, [&] {
      hearTimeOuts();
      took += kFrame;
      return (onlyWhenChanged || answeredCount(kind) > answers) && road.arrived();
    });
    EXPECT_TRUE(arrived) << "the road again: " << kind << " answered "
                         << answeredCount(kind) - answers << " time(s); " << where() << "\n"
                         << tail();
    if (arrived && road.quick) {
      EXPECT_LT(took, game::LoadingOverlays::kOverTime - 4)
          << "the road again ended only by a time-out; " << where();
    }
    if (arrived) {
      // Past every time-out: no late withdrawal, nothing left waiting.
      within(game::LoadingOverlays::kOverTime + 2, [] { return false; });
      if (road.kept) {
        EXPECT_TRUE(road.kept()) << "the answer's result was withdrawn; " << where();
      }
      EXPECT_TRUE(road.arrived()) << "the road's end did not last; " << where();
    }
    hearTimeOuts();
    EXPECT_EQ(ranOut_, std::vector<std::string>{}) << "a wait ran out on the road again";
    EXPECT_EQ(requestTimeOuts(), clientNumber() == startedOn ? timeOutsBefore : 0)
        << "a request timed out on the road again";
    stopHearingTimeOuts();
    EXPECT_TRUE(backToTheCity()) << "not back in the city after the road again: " << where();
    EXPECT_TRUE(quiet());
    EXPECT_EQ(
        std::vector<std::string>(errors.begin() + static_cast<long>(errorsAfter), errors.end()),
        std::vector<std::string>{});
  }

  // The waits that run out (`LoadOverTime`, by key) on the client in hand, heard from the
  // first call until stopHearingTimeOuts.
  void hearTimeOuts() {
    if (!client || heardOn_ == clientNumber()) return;
    heardOn_ = clientNumber();
    if (!ranOutHandler_) {
      ranOutHandler_ = core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
        ranOut_.push_back(key.isString() ? key.asString() : "(no key)");
      });
    }
    client->services().get<core::EventMgr>().addListener(core::EventType::LoadOverTime,
                                                         ranOutHandler_);
  }
  void stopHearingTimeOuts() {
    if (client && heardOn_ == clientNumber())
      client->services().get<core::EventMgr>().removeListener(core::EventType::LoadOverTime,
                                                              ranOutHandler_);
    heardOn_ = 0;
  }
  // How many waited requests have run out of time in this login so far.
  std::size_t requestTimeOuts() {
    auto* ledger = client ? client->services().find<game::WaitedRequests>() : nullptr;
    return ledger ? ledger->timedOut() : 0;
  }

  std::optional<app::PlayRunner> play;
  std::vector<std::string> prompts;  // the line-up's prompts answered
  std::vector<std::string> ranOut_;  // the keys whose waits ran out, while heard
  std::size_t heardOn_ = 0;  // a clientNumber()
  core::EventMgr::Handler ranOutHandler_;

  // Whether the fault ordered for the road in hand was carried out: the road's taps stop
  // there, as a player waits for the answer.
  bool taken() { return !faulted_.empty() && !game.faults().pending(faulted_); }

 private:
  std::string faulted_;
  bool sawFight_ = false;
  double resultPause_ = 0;
};

inline bool RefusalSweep::tapTheLineUpsFight(double seconds) {
  // The first tap puts the hero panel away, the next goes to the fight; a prompt that more
  // heroes could stand is answered yes.
  double pause = 0;
  return within(seconds, [&] {
    auto w =
        std::dynamic_pointer_cast<game::FormationWin>(pops().getWindow(game::FormationWin::kName));
    if (!w || !pops().isOpen(game::FormationWin::kName) || taken()) return true;
    pause += kFrame;
    if (pause < 0.5) return false;
    if (pops().getIsShow(manager::MsgBox::MSG_BOX)) {
      if (const auto* e = manager::msgBox().inForce(manager::MsgBox::MSG_BOX))
        prompts.push_back(e->srcStr);
      if (auto box = manager::msgBox().window(manager::MsgBox::MSG_BOX)) box->onButtonClick(true);
      pause = 0;
    } else if (pops().getIsShow(game::FormationWin::kName) &&
               !pops().getIsPoping(game::FormationWin::kName) && w->btn_fight &&
               w->btn_fight->isRunning() && w->conBtn && w->conBtn->isVisible() && !w->isUIMoving) {
      tap(w->btn_fight);
      pause = 0;
    }
    return false;
  });
}

}  // namespace testing_support
