// Sweeps over everything registered in a full headless start-up: every window class opens
// and closes twice with the controls its code looks up present in its layout, stands
// centred with its panel taking the taps its controls leave, and every
// handled reply takes a default record without throwing or logging an error. A window or
// handler added later is swept here without editing this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"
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

// --- where every window stands and what a tap on it does ----------------------------------

engine::Rect worldBox(const engine::Node& n) {
  const engine::Size s = n.getContentSize();
  return n.getNodeToWorldTransform().apply(engine::Rect{0, 0, s.width, s.height});
}

bool shownUnder(const engine::Node& n, const engine::Node& top) {
  for (const engine::Node* at = &n; at; at = at->getParent().get()) {
    if (!at->isVisible()) return false;
    if (at == &top) return true;
  }
  return false;
}

// The widgets of the window that take touches: its controls, its lists and their cells.
// The panel itself and the window's frame are its background.
void controlsOf(const engine::NodePtr& node, const engine::Node& window, const engine::Node* panel,
                const engine::Node* frame, std::vector<std::shared_ptr<const engine::ui::Widget>>& out) {
  if (!node) return;
  auto w = std::dynamic_pointer_cast<const engine::ui::Widget>(node);
  if (w && node.get() != panel && node.get() != frame && w->isTouchEnabled() && w->isEnabled() &&
      shownUnder(*node, window))
    out.push_back(w);
  for (const auto& c : node->getChildren()) controlsOf(c, window, panel, frame, out);
}

bool takenAt(const std::vector<std::shared_ptr<const engine::ui::Widget>>& controls, engine::Vec2 at) {
  return std::any_of(controls.begin(), controls.end(), [&](const std::shared_ptr<const engine::ui::Widget>& c) {
    return c->hitTestWidget(at) && c->isClippingParentContainsPoint(at);
  });
}

// The point of the box nearest its middle that no control takes, if any.
std::optional<engine::Vec2> emptyPointOf(const engine::Rect& box,
                                         const std::vector<std::shared_ptr<const engine::ui::Widget>>& controls) {
  std::optional<engine::Vec2> best;
  double bestDistance = 0;
  const engine::Vec2 middle{box.getMidX(), box.getMidY()};
  constexpr int kSteps = 24;
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const engine::Vec2 at{box.getMinX() + box.size.width * i / kSteps,
                            box.getMinY() + box.size.height * j / kSteps};
      const bool taken = takenAt(controls, at);
      const double d = (at.x - middle.x) * (at.x - middle.x) + (at.y - middle.y) * (at.y - middle.y);
      if (!taken && (!best || d < bestDistance)) {
        best = at;
        bestDistance = d;
      }
    }
  }
  return best;
}

// A point of the screen just beside the box (at least 8 px off it, towards the screen's
// middle lines rather than its corners, where the back button stands) that no control of
// the window takes, if the box leaves a margin.
std::optional<engine::Vec2> outsidePointOf(const engine::Rect& box, const engine::Size& screen,
                                           const std::vector<std::shared_ptr<const engine::ui::Widget>>& controls) {
  std::optional<engine::Vec2> best;
  double bestScore = 0;
  constexpr int kSteps = 48;
  for (int i = 1; i < kSteps; ++i) {
    for (int j = 1; j < kSteps; ++j) {
      const engine::Vec2 at{screen.width * i / kSteps, screen.height * j / kSteps};
      const double gap = std::max({box.getMinX() - at.x, at.x - box.getMaxX(), box.getMinY() - at.y,
                                   at.y - box.getMaxY()});
      if (gap < 8 || takenAt(controls, at)) continue;
      const double score = gap + std::min(std::abs(at.x - screen.width / 2), std::abs(at.y - screen.height / 2));
      if (!best || score < bestScore) {
        best = at;
        bestScore = score;
      }
    }
  }
  return best;
}

// Windows that stand where their own code puts them, not where the manager centres them:
// beside another window, slid in from an edge, moved or resized by a set amount.
const std::set<std::string, std::less<>> kPlacedByThemselves{
    "AuctionUI",          "ChatUI",           "EquipRuneBag",       "ExchangeRuneBag",
    "MailContent",        "PaperCreateUI",    "PaperSkillLevelupUI", "PaperSkillSelectUI",
    "RankUI",             "TeamUpgradeUI",    "TempleRuneAttr",     "TempleRuneBagUI",
    "TempleScoreDetail",  "TempleUI",         "TipsTotemUI",        "TotemUI"};
// Windows whose background is meant to let taps through to the mask beside their panels.
const std::set<std::string, std::less<>> kRootTakesNoTouches{"SkillBookMergeUI"};
// Windows whose back handler answers a tap outside in place of the close.
const std::set<std::string, std::less<>> kHandleATapOutside{"OpenFuncUI"};
// Windows with touch targets of their own around their panels (a floating button, a tab
// column) that are no widgets of their tree.
const std::set<std::string, std::less<>> kTargetsBesideThePanel{"AuctionUI", "RankUI"};

// Every window opened centred over a mask that closes it on a tap outside: its panel stands
// whole on the screen with its middle on the screen's middle, a tap on a point of the panel
// that no control takes reaches neither the mask nor anything that closes the window, and a
// tap beside the panel reaches the mask and closes it.
TEST(Sweep, EveryWindowStandsCentredAndOnlyATapOutsideItsPanelClosesIt) {
  FullRoot r;
  auto& windows = r.game.services().get<manager::PopMgr>();
  const engine::Size screen = engine::director().getVisibleSize();
  std::vector<std::string> outClicks;
  auto onOutClick = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    outClicks.push_back(v.get("winName").stringOr(""));
  });
  core::eventMgr().addListener(core::EventType::WindowOutClick, onOutClick);
  std::size_t tappedInside = 0, tappedOutside = 0;
  std::vector<std::string> names;
  for (const auto& [name, cls] : windows.getWinCreateDic()) {
    if (cls) names.push_back(name);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (windows.isOpen(name)) {
      windows.removeWindowByName(name, true);
      r.game.runFor(0.5);
    }
    ui::UIWindowPtr w = windows.popUpWindow(name, true, manager::SPECIAL);
    ASSERT_NE(w, nullptr);
    r.game.runFor(0.5);
    // The panel: the window's box (a frame grows it) and its layout's.
    const engine::Node& panel = w->layout ? *w->layout : *w;
    const engine::Rect box = worldBox(*w).unionWithRect(worldBox(panel));
    if (name != "ChatUI") {  // it slides in from beyond the left edge
      EXPECT_GE(box.getMinX(), -2.0) << "the panel stands off the screen's left";
      EXPECT_GE(box.getMinY(), -2.0) << "the panel stands off the screen's bottom";
      EXPECT_LE(box.getMaxX(), screen.width + 2) << "the panel stands off the screen's right";
      EXPECT_LE(box.getMaxY(), screen.height + 2) << "the panel stands off the screen's top";
    }
    if (!kPlacedByThemselves.count(name)) {
      EXPECT_NEAR(box.getMidX(), screen.width / 2, 1.0) << "the panel is not centred across";
      EXPECT_NEAR(box.getMidY(), screen.height / 2, 1.0) << "the panel is not centred up and down";
    }

    std::vector<std::shared_ptr<const engine::ui::Widget>> controls;
    const engine::NodePtr* frame = w->getExtra<engine::NodePtr>("_normalbg");
    controlsOf(w, *w, &panel, frame ? frame->get() : nullptr, controls);
    // A window built in code has the taps its own code gives it; one read from a layout
    // file has a background that takes what its controls leave.
    const bool fromLayout = w->layout && !kRootTakesNoTouches.count(name);
    if (auto at = fromLayout ? emptyPointOf(box, controls) : std::nullopt; at && windows.isOpen(name)) {
      ++tappedInside;
      outClicks.clear();
      engine::director().injectTap(*at);
      r.game.runFor(0.5);
      EXPECT_TRUE(windows.isOpen(name)) << "a tap on its panel at " << at->x << "," << at->y << " closed it";
      EXPECT_EQ(outClicks, std::vector<std::string>{}) << "a tap on its panel at " << at->x << "," << at->y
                                                       << " reached the mask";
    }
    const bool besideIsFree = !kTargetsBesideThePanel.count(name);
    if (auto at = besideIsFree ? outsidePointOf(box, screen, controls) : std::nullopt; at && windows.isOpen(name)) {
      ++tappedOutside;
      outClicks.clear();
      engine::director().injectTap(*at);
      r.game.runFor(0.5);
      EXPECT_EQ(outClicks, std::vector<std::string>{name}) << "a tap beside the panel at " << at->x << "," << at->y;
      if (!kHandleATapOutside.count(name)) {
        EXPECT_FALSE(windows.isOpen(name)) << "a tap beside the panel at " << at->x << "," << at->y;
      }
    }
    windows.removeWindowByName(name, true);
    r.game.runFor(0.5);
  }
  core::eventMgr().removeListener(core::EventType::WindowOutClick, onOutClick);
  // Most windows have a background to tap and a margin beside it.
  EXPECT_GT(tappedInside, names.size() * 3 / 4);
  EXPECT_GT(tappedOutside, names.size() * 3 / 4);
}

}  // namespace
