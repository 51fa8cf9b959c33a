// The log tab: day blocks of entries, the newest day at the bottom, loaded twenty at a
// time from the model's day groups and scrolled by hand.
#include "core/Clock.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViewCommon.h"
#include "game/guild/view/GuildViewRules.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/GameData.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/ActionHelpers.h"
#include "ui/RichText.h"
#include "utils/DateTools.h"

namespace game {

namespace gv = guild_view;
using namespace guild_ui;

namespace {
constexpr double kBlockWidth = 700;
constexpr double kSentenceWidth = 615;

// Hours, day keys and day headers go through this one clock, so an entry's printed time and the
// day block it falls under follow the same calendar.
const core::DeviceClock& deviceClock() { return core::use<core::DeviceClock>(); }
}  // namespace

// --- day block ------------------------------------------------------------------------------

std::shared_ptr<GuildMainLogInfo> GuildMainLogInfo::create(std::int64_t key) {
  auto block = engine::makeNode<GuildMainLogInfo>();
  block->load("GuildMainLog/log_info.ExportJson");
  block->time = key;
  return block;
}

// Adds one entry row to the block and to infoList, where index 0 is the newest entry and sits
// lowest. With no position, or one past the end, the row goes to the back, which is the oldest
// place. Callers must run sortInfo afterwards, since the row's final height is not turned into a
// position here.
engine::NodePtr GuildMainLogInfo::createLog(const trans::SGuildLog& entry, std::optional<std::size_t> position,
                                            bool read) {
  auto node = engine::Node::create();
  node->setPositionX(50);
  auto bg = engine::ui::ImageView::create();
  bg->loadTexture(read ? "GuildMainLog/log/guildmain_logimg3.png" : "GuildMainLog/log/guildmain_logimg1.png",
                  engine::ui::TextureResType::kPlist);
  bg->setName("bg");
  node->addChild(bg);
  const std::tm at = deviceClock().localTime(entry.time);
  auto clock = engine::ui::Text::create(gv::clockText(at.tm_hour, at.tm_min), "", 20);
  clock->setName("time");
  clock->setPosition(30, 0);
  bg->addChild(clock);
  auto sentence = engine::Node::create();
  sentence->setName("text");
  sentence->setPosition(70, 0);
  ui::RichTextLayout l;
  l.width = kSentenceWidth;
  ui::RichTextUtil::DisposeRichText(gv::logSentence(entry.type, entry.params), sentence, l);
  node->addChild(sentence);
  // The node's height is its sentence's (at least one row).
  const double h = std::max(sentence->getContentSize().height, 20.0);
  sentence->setPositionY(h);
  node->setContentSize({kSentenceWidth, h});
  addChild(node);
  if (position && *position <= infoList.size())
    infoList.insert(infoList.begin() + static_cast<std::ptrdiff_t>(*position), node);
  else
    infoList.push_back(node);
  return node;
}

// Draws up to n more entries, walking back from the newest, and returns how many it made. With 30
// entries and loadCount 20 the next index is 30 - 1 - 20 = 9. Times drawn for the first time are
// added to the caller's read list, so a block built later from the same list draws them with the
// read picture. Entries are matched by time alone.
std::size_t GuildMainLogInfo::setData(const std::vector<trans::SGuildLog>& entries, std::int64_t today,
                                      std::size_t n, std::vector<std::uint32_t>& read) {
  if (loadCount >= entries.size()) return 0;
  std::size_t made = 0;
  while (made < n && loadCount < entries.size()) {
    const auto& e = entries[entries.size() - 1 - loadCount];
    const bool seen = std::find(read.begin(), read.end(), e.time) != read.end();
    if (!seen) read.push_back(e.time);
    createLog(e, std::nullopt, seen);
    ++loadCount;
    ++made;
  }
  sortInfo(today);
  return made;
}

// Puts a just-arrived entry at the bottom. The caller's list has already grown by one, so
// loadCount must grow too: with 20 of 30 drawn, the next index was 9, and after the push it is 31
// - 1 - 21, still 9. Without the increment, entry 10 would be drawn twice.
void GuildMainLogInfo::push(const trans::SGuildLog& entry, std::int64_t today) {
  createLog(entry, 0, false);
  ++loadCount;
  sortInfo(today);
}

// Stacks rows upward from y 0, then puts the day header above the oldest one. Rows 20 and 44 high
// land at 0 and 26, the header text at 76, its image at 89, and the block becomes 100 high.
// GuildMainLog::sortInfo reads that height, so this must run first.
void GuildMainLogInfo::sortInfo(std::int64_t today) {
  double top = 0;
  for (auto& n : infoList) {
    const double h = n->getContentSize().height + 6;
    n->setPositionY(top);
    top += h;
  }
  if (auto label = part("text")) {
    label->setPositionY(top);
    setText(label, gv::dayHeader(time, today, deviceClock()));
  }
  if (auto image = part("image")) image->setPositionY(top + 13);
  setContentSize({kBlockWidth, top + 24});
}

// --- the tab --------------------------------------------------------------------------------

std::shared_ptr<GuildMainLog> GuildMainLog::create() {
  auto tab = engine::makeNode<GuildMainLog>();
  tab->load("GuildMainLog/log.ExportJson");
  tab->view = tab->part("view");
  tab->panel = tab->part("view.panel");
  // The view and panel take no touches themselves; the tab moves the panel by hand in the three
  // handlers registered below.
  setTouch(tab->view, false);
  setTouch(tab->panel, false);
  // Set before loadData, because getInfo compares day keys with it to choose the end of the list
  // for a new block.
  tab->loadTime = tab->today();
  tab->scroll_.moveTime = core::DateTools::getMiliSecond();
  std::weak_ptr<GuildMainLog> weak = tab;
  using Phase = display::UIMgr::Phase;
  auto at = [](const display::TouchArgs& a) {
    return a.touch ? a.touch->getLocation() : a.point.value_or(engine::Vec2{});
  };
  display::UIMgr::registerScriptHandler(
      tab, [weak, at](const display::TouchArgs& a) { if (auto t = weak.lock()) t->touchBegan(at(a)); },
      Phase::kBegan, true);
  display::UIMgr::registerScriptHandler(
      tab, [weak, at](const display::TouchArgs& a) { if (auto t = weak.lock()) t->touchMoved(at(a)); },
      Phase::kMoved, true);
  display::UIMgr::registerScriptHandler(
      tab, [weak, at](const display::TouchArgs& a) { if (auto t = weak.lock()) t->touchEnded(at(a)); },
      Phase::kEnded, true);
  tab->loadData(gv::kLogStep);
  return tab;
}

std::int64_t GuildMainLog::today() const {
  return guild::dayKey(gameData().getServerTime(), deviceClock());
}

void GuildMainLog::removeScript() { display::UIMgr::removeScriptHandler(shared_from_this()); }

std::shared_ptr<GuildMainLogInfo> GuildMainLog::getInfo(std::int64_t key) {
  for (auto& b : infoList)
    if (b->time == key) return b;
  auto block = GuildMainLogInfo::create(key);
  // Keeps infoList ordered from newest to oldest. Say loadTime is 10: days 9 and 8, visited in
  // that order by loadData, go to the back, and an entry for day 11 later opens a block at the
  // front and raises loadTime to 11.
  if (key >= loadTime) {
    infoList.insert(infoList.begin(), block);
    loadTime = key;
  } else {
    infoList.push_back(block);
  }
  if (panel) panel->addChild(block);
  return block;
}

void GuildMainLog::loadData(std::size_t n) {
  auto* groups = GuildMgr::getGuildGroupLog();
  if (!groups || groups->empty()) return;
  const std::int64_t now = today();
  // The target covers all days together, and blocks already drawn in full return 0. With days of
  // 15 and 30 entries and n 20, the first call draws 15 and 5; the second draws 0 and 20, ending
  // at loadCount 40.
  const std::size_t target = loadCount + n;
  bool made = false;
  for (auto it = groups->rbegin(); it != groups->rend() && loadCount < target; ++it) {
    auto block = getInfo(it->time);
    const std::size_t c = block->setData(it->list, now, target - loadCount, it->read);
    loadCount += c;
    made = made || c > 0;
  }
  if (made) sortInfo();
}

void GuildMainLog::updateToday() {
  auto* groups = GuildMgr::getGuildGroupLog();
  if (!groups || groups->empty()) return;
  const auto& newest = groups->back();
  if (newest.list.empty()) return;
  const std::int64_t now = today();
  getInfo(newest.time)->push(newest.list.back(), now);
  ++loadCount;
  sortInfo();
}

void GuildMainLog::sortInfo() {
  if (!panel) return;
  double top = 0;
  for (auto& b : infoList) {
    b->setPosition(10, top);
    top += b->getContentSize().height + 6;
  }
  panel->setContentSize({kBlockWidth, top});
  // The starting position is chosen once. Later loads add older days above, so the entries in view
  // keep their place while the panel grows.
  if (!placed) {
    panel->setPosition(2, gv::logFirstPlacement(top));
    placed = true;
  }
}

void GuildMainLog::touchBegan(engine::Vec2 p) {
  scroll_.lastY = p.y;
  scroll_.baseY = p.y;
}

void GuildMainLog::touchMoved(engine::Vec2 p) {
  if (!panel) return;
  panel->stopAllActions();
  panel->setPosition(2, panel->getPositionY() + (p.y - scroll_.lastY));
  scroll_.lastY = p.y;
  const std::int64_t now = core::DateTools::getMiliSecond();
  // A pause of 200 ms or more starts a new stretch, so the fling is measured from here and not
  // from where the finger first went down. If the first move after a pause is at 310 and the
  // release at 340, the fling is worked out from 310.
  if (now - scroll_.moveTime >= 200) scroll_.baseY = p.y;
  scroll_.moveTime = now;
}

void GuildMainLog::touchEnded(engine::Vec2 p) {
  if (!panel) return;
  // A finger that rested before lifting gets no fling, and the panel settles where it is.
  // Otherwise it glides for half a second and settles when the glide ends.
  if (core::DateTools::getMiliSecond() - scroll_.moveTime >= 200) {
    settle();
    return;
  }
  const double d = gv::flingDistance(p.y, scroll_.baseY);
  std::weak_ptr<GuildMainLog> weak = std::static_pointer_cast<GuildMainLog>(shared_from_this());
  ui::a_moveto(panel.get(), 0.5, {2, panel->getPositionY() + d}, [weak] {
    if (auto t = weak.lock()) t->settle();
  });
}

void GuildMainLog::settle() {
  const double y = panel->getPositionY(), h = panel->getContentSize().height;
  std::weak_ptr<GuildMainLog> weak = std::static_pointer_cast<GuildMainLog>(shared_from_this());
  if (auto to = gv::logSnap(y, h)) {
    ui::a_moveto(panel.get(), 0.2, {2, *to}, [weak] {
      if (auto t = weak.lock()) t->check();
    });
  } else {
    check();
  }
}

void GuildMainLog::check() {
  if (!gv::logPulled(panel->getPositionY(), panel->getContentSize().height)) return;
  loadData(gv::kLogStep);
  // The height is read again after loadData, which may have made the panel taller. The target
  // makes y plus height equal kLogTop, and the move also runs when there was nothing more to load.
  ui::a_moveto(panel.get(), 0.2, {2, gv::kLogTop - panel->getContentSize().height});
}

}  // namespace game
