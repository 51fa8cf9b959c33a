/*
 * Shows the city's buildings on the wheel, one BuilderView per click entry, and carries out their
 * taps. BuilderLayer creates the views, and a view's open state is fixed at creation, so a
 * building update replaces the view through buildEntry. A touch runs clickBuilderBegan, then
 * clickBuilderEnded, which calls click only for a real tap. Meanwhile a repeating timer asks the
 * predicates registered in PageData and updates the glow, red dots and arena clock of the current
 * page. The timer and the listeners capture this, so they have to be removed before their object
 * goes.
 */
#include "game/city/view/BuilderLayer.h"

#include <cstdio>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/Particle.h"
#include "game/city/CityRules.h"
#include "game/city/PageData.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/GameData.h"
#include "game/session/DoubleBadges.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/Sprite.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"
#include "ui/RedPoint.h"
#include "ui/UIClass.h"
#include "utils/DateTools.h"

namespace game::city {

namespace {

constexpr int kAltar = 1004;
constexpr int kArena = 8004;
// Refusals shown to the player: the feature is not open yet, the tomb opens at 6 o'clock on the
// second day of the server, and no guild has been joined.
constexpr const char* kNotOpen = "该功能尚未开启";
constexpr const char* kTombNotYet = "开服第二天6点开启";
constexpr const char* kNoGuild = "尚未加入公会";
constexpr const char* kGlowFolder = "image/armature/ui/MainUI/";
constexpr const char* kGlow = "mfts-tx-01";
constexpr const char* kArenaClock = "image/ui/ArenaUI/ArenaTime_1.ExportJson";

// Building type and window by entry id. Type 0 is refused as not open. Any entry with an empty
// window name has to be dealt with in click before the popup call at its end.
const std::map<int, EntryAction>& actions() {
  static const std::map<int, EntryAction> kActions = {
      {1001, {12, "TempleUI"}},     {1002, {9, "EquipmentUI"}},   {1003, {17, ""}},
      {1004, {16, "CardUI"}},       {1005, {6, ""}},              {1006, {2, ""}},
      {1007, {15, "PaperSkillSelectUI"}},
      {2001, {50, "GuildMainUI"}},  {2002, {0, ""}},              {2003, {52, "Store"}},
      {2004, {0, ""}},              {2005, {0, ""}},              {2006, {0, ""}},
      {8001, {19, "AuctionUI"}},    {8002, {22, "TombMainUI"}},   {8003, {21, "TrialMainUI"}},
      {8004, {20, "ArenaUI"}},
  };
  return kActions;
}

void showError(const std::string& text) {
  // Without a FloatingTips service the message is dropped silently.
  if (auto* tips = core::Services::current().find<manager::FloatingTips>()) tips->showError(text);
}

std::string twoDigits(std::int64_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

// A null node or one of another type fails both casts and is left alone, so a layout lacking the
// field does no harm.
void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto* widget = dynamic_cast<engine::ui::Text*>(node.get())) {
    widget->setString(text);
  } else if (auto* label = dynamic_cast<engine::Label*>(node.get())) {
    label->setString(text);
  }
}

}  // namespace

// The pointer leads into a static table and stays valid for the run; an unknown id gives nullptr.
const EntryAction* entryAction(int entryId) {
  auto it = actions().find(entryId);
  return it == actions().end() ? nullptr : &it->second;
}

// --- BuilderView ---------------------------------------------------------------------

void BuilderView::ctor(const Record& r) {
  id = r.value.id;
  data = r.value;
  page = r.page;
  // A snapshot: when the building opens later, the layer has to create a new view.
  isOpen = !r.isNotOpen;
  isClick = isOpen;
  name_p = mapToWheel(data.nameX, data.nameY);

  auto& bubbles = pageData().getBubbleIcon();
  if (auto it = bubbles.find(PageData::key(page, id)); it != bubbles.end() && it->second.icon) {
    const auto& icon = it->second.icon;
    // The registry in PageData keeps the icon alive beyond a single view, so after a rebuild it
    // may still hang under the old view and must be detached before it is added here.
    if (icon->getParent()) icon->removeFromParent(false);
    icon->setPosition(name_p.x + it->second.x, name_p.y + it->second.y);
    addChild(icon, 5);
  }

  if (data.hasName == 1) {
    auto plate = engine::Sprite::create("image/mainPage/txtBg/" + std::to_string(data.color) + ".png");
    plate->setPosition(name_p);
    // The plate turns with its page's place on the wheel: page 1 by nothing, page 2 by one
    // kPageAngle, page 8 by seven.
    plate->setRotation((page - 1) * kPageAngle);
    auto text = engine::Sprite::create("image/mainPage/txt/" + std::to_string(id) + ".png");
    engine::Size s = plate->getContentSize();
    text->setPosition(s.width / 2, s.height / 2);
    plate->addChild(text);
    // A closed building still gets its plate, hidden, so that openBuildingAction can reveal it
    // later.
    plate->setVisible(isOpen);
    addChild(plate, 3);
    bg = plate;
  }
  updateDoubleBadge();
  onDouble_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateDoubleBadge(); });
  core::eventMgr().addListener(core::EventType::ActivityDoubleUpdate, onDouble_);
}

BuilderView::~BuilderView() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::ActivityDoubleUpdate, onDouble_);
  }
}

// Made once while the building is open and its activity runs; the trial building's badge
// names the trial doubles running when it was made.
void BuilderView::updateDoubleBadge() {
  const double_badges::Running running = [](const std::string& name) {
    return ports::cityBuildingNeighbours().doubleActivityRuns(name);
  };
  if (!isOpen || !double_badges::checkIsOpenBuilding(id, false, running)) {
    if (double_fla) double_fla->removeFromParent();
    double_fla = nullptr;
    return;
  }
  if (double_fla) return;
  // A null badge leaves double_fla empty, so the next activity update tries again.
  auto badge = double_badges::getBuildViewFla(id, false, running);
  if (!badge) return;
  badge->setPosition(double_badges::getFlaPosInBuilding(id, name_p, false));
  badge->setRotation((page - 1) * kPageAngle);
  addChild(badge, 6);
  double_fla = badge;
}

void BuilderView::clickBuilderBegan() {
  // A second touch start keeps the highlight already shown instead of stacking another.
  if (grow) return;
  auto g = engine::Sprite::create("image/mainPage/grow/" + data.grow + ".png");
  g->setAnchorPoint({0, 0});
  double h = g->getContentSize().height;
  // growY is the image's top edge measured downward on the map, while the wheel has its origin at
  // the centre and y upward. For entry 1004 (1686, 299) and an image 200 high, the lower-left
  // corner lands at x 1686 - 1750 = -64 and y 3500 - 299 - 200 - 1750 = 1251.
  g->setPosition(data.growX - PageInfo::radius, PageInfo::height - data.growY - h - PageInfo::radius);
  addChild(g, 2);
  grow = g;
}

// The trail entry and the removal of the highlight happen for a cancelled touch too.
void BuilderView::clickBuilderEnded(bool clicked) {
  char text[96];
  std::snprintf(text, sizeof text, "%s[%d] click [%s]", "BuilderView", id, "MainScene");
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
  if (grow) grow->removeFromParent();
  grow = nullptr;
  if (clicked) click();
}

void BuilderView::click() {
  const EntryAction* action = entryAction(id);
  if (!action) return;
  auto& command = core::command();
  if (id == 1003) command.run("NCopyUI show default", {});
  auto& neighbours = ports::cityBuildingNeighbours();
  // While a bubble shows, the tap collects it and ends here, ahead of the building check. Without
  // a bubble the same tap goes on to the building's info.
  if (id == 1005 && neighbours.holyBubbleShows()) {
    command.run("holy collect", {});
    return;
  }
  if (id == 1006 && neighbours.mineBubbleShows()) {
    command.run("mine collect", {});
    return;
  }
  // Type 0 short-circuits, so the port is not asked. The port's default answers false, which
  // refuses every building until a real one is provided.
  if (action->buildingType == 0 || !ports::cityBuildingsPort().checkBuildingExist(action->buildingType)) {
    showError(kNotOpen);
    return;
  }
  auto& store = game::gameData();
  // Both times come from the game data's server values, so the device clock has no say.
  if (id == 8002 && !core::DateTools::isOneDayPass(store.getOpenTime(), store.getServerTime())) {
    showError(kTombNotYet);
    return;
  }
  if (id == 2003) {
    if (auto row = server::findGlobal("guild_store_open"); row && row->data && !row->data->empty()) {
      // With "30" in the row, level 29 is refused and level 30 goes on to the guild check. Text
      // that is not a number reads as 0 and lets any level pass. A missing level or guild id
      // counts as 0.
      double need = std::atof(row->data->c_str());
      if (store.getSimpleDataByKey("team_level").value_or(0) < need) {
        showError(kNoGuild);
        return;
      }
      if (store.getSimpleDataByKey("guild_id").value_or(0) == 0) {
        showError(kNoGuild);
        return;
      }
      neighbours.selectGuildShopTab();
    }
  }
  if (id == 1005 || id == 1006) {
    core::eventMgr().dispatch(core::EventType::showBuildingInfoByType,
                              core::Value(static_cast<std::int64_t>(action->buildingType)));
    return;
  }
  // The command at the top already served 1003, and its window name is empty.
  if (id == 1003) return;
  std::string window = action->window;
  // With a crafting skill already chosen, the player skips the selection window.
  if (id == 1007 && neighbours.paperSkillId() > 0) window = "PaperCreateUI";
  if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
    pop->popUpWindow(window, true, manager::SPECIAL);
  }
}

// --- BuilderLayer --------------------------------------------------------------------

void BuilderLayer::ctor(int page) {
  // The red dots' frame lives in the common sheet, kept with the scene.
  if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
    pools->loadPlist("image/ui/Common/Common0.plist", "image/ui/Common/Common0.png", manager::LoadMgr::SCENE, "main");
  }
  currPage = page;
  // These are the pages that have click entries in PageInfo.
  buildPages({1, 2, 8});
  setRotation(pageAngle(page));
  startPoll();
  onUpdate_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) { onBuildingUpdate(v); });
  core::eventMgr().addListener(core::EventType::UserBuildingUpdate, onUpdate_);
}

BuilderLayer::~BuilderLayer() {
  // Covers a layer destroyed without dispose. Each service is looked up separately because any of
  // them may be gone at shutdown.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) rid = timers->killTimer(rid);
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserBuildingUpdate, onUpdate_);
}

void BuilderLayer::buildPages(std::initializer_list<int> pages) {
  for (int p : pages) {
    if (p < 1 || p > 8) continue;
    auto entries = pageData().getPageBuilding(p);
    for (const auto& [entryId, entry] : entries) buildEntry(p, entry);
  }
}

// Creates or replaces one building, reading its open state afresh. A replacement starts without
// dot, glow or clock, and the next poll that needs them makes them again.
void BuilderLayer::buildEntry(int page, const ClickEntry& entry) {
  bool open = ports::cityBuildingsPort().isEntryOpen(entry.id);
  auto& views = builderList[page];
  if (auto it = views.find(entry.id); it != views.end()) {
    it->second->removeFromParent();
    views.erase(it);
  }
  auto view = BuilderView::create({!open, entry, page});
  views[entry.id] = view;
  addChild(view);
  if (const auto* particles = PageData::getPageParticle(page)) {
    auto it = particles->find(entry.id);
    // The particle is a child of the layer and not of the view, so it survives a rebuild; the
    // count check prevents a second one. A failed creation is not recorded and is tried again at
    // the next build.
    if (it != particles->end() && partiList[page].count(entry.id) == 0) {
      const PageParticleRecord& r = it->second;
      engine::Vec2 at = mapToWheel(r.x, r.y);
      auto particle = display::Particle::create(r.plist + ".plist", at.x, at.y);
      if (particle) {
        if (r.rotation) particle->setRotation(*r.rotation);
        addChild(particle, 20);
        partiList[page][entry.id] = particle;
      }
    }
  }
}

const std::map<int, std::shared_ptr<BuilderView>>& BuilderLayer::getBuilderList(int page) {
  // operator[] adds an empty list for an unknown page, unlike getBuilding, which leaves the map
  // untouched.
  return builderList[page];
}

std::shared_ptr<BuilderView> BuilderLayer::getBuilding(int page, int id) const {
  auto p = builderList.find(page);
  if (p == builderList.end()) return nullptr;
  auto it = p->second.find(id);
  return it == p->second.end() ? nullptr : it->second;
}

void BuilderLayer::startPoll() {
  // Killing the previous timer first keeps a repeated call from leaving two polls running.
  rid = core::timerMgr().killTimer(rid);
  rid = core::timerMgr().startTimer([this](double) { pollRedPoints(); }, kPollSeconds);
}

// Unlike a jump that froze the dots until the next show, the poll goes on.
void BuilderLayer::jumpToPage(int page) { currPage = page; }

void BuilderLayer::showAll() {
  // Every entry of the three pages is rebuilt, which is how changed open states reach views that
  // already exist.
  buildPages({prevPage(currPage), currPage, nextPage(currPage)});
}

void BuilderLayer::openBuildingAction(int page, int id) {
  // Only the plate appears; isOpen and isClick stay as they were at creation.
  if (auto view = getBuilding(page, id); view && view->bg) view->bg->setVisible(true);
}

void BuilderLayer::pollRedPoints() {
  // The page comes from PageData and not from the layer's own currPage, so the marks follow the
  // model.
  int current = pageData().getCurrPage();
  const auto& views = getBuilderList(current);
  for (const auto& [key, record] : pageData().getRedPointData()) {
    // Predicates of other pages run on every poll too, so they should be cheap. An empty callback
    // counts as off, since calling it would throw.
    bool on = record.callback ? record.callback() : false;
    if (record.page != current) continue;
    auto it = views.find(record.id);
    if (it == views.end()) continue;
    BuilderView& view = *it->second;
    // The altar shows a glow instead of a red dot, created and dropped only when the answer
    // changes.
    if (record.id == kAltar) {
      if (on && !view.cardEff) {
        view.cardEff = display::ArmatureSprite::addArmatureScene(kGlowFolder, kGlow, "main", it->second,
                                                                 view.name_p.x, view.name_p.y + 60, {}, 1000);
      } else if (!on && view.cardEff) {
        auto glow = view.cardEff;
        view.cardEff = nullptr;
        // The lambda's copy keeps the glow alive until it is detached in the next frame. cardEff
        // is cleared at once, so the next poll does not remove it twice.
        core::timerMgr().runNextFrame([glow] { glow->removeFromParent(); });
      }
    } else {
      // The dot is made at the first true answer and afterwards only shown or hidden.
      if (on && !view.rPoint) {
        view.rPoint = ui::setButtonPoint(it->second, true, record.pos, 9);
      } else if (view.rPoint) {
        view.rPoint->setVisible(on);
      }
    }
    // The clock is driven from the arena's red-dot record, so that record has to be registered for
    // the countdown to run here.
    if (record.id == kArena) arenaClock(view);
  }
}

void BuilderLayer::arenaClock(BuilderView& view) {
  if (!view.time) {
    auto clock = ui::getLayout(kArenaClock);
    // If the layout cannot be made, time stays empty and the next poll tries again.
    if (!clock) return;
    clock->setRotation(-45);
    clock->setPosition(-1065, 851);
    setText(ui::fieldOf(*clock, "minute"), "10");
    setText(ui::fieldOf(*clock, "second"), "00");
    clock->setVisible(false);
    view.addChild(clock, 20);
    view.time = clock;
  }
  std::int64_t end = ports::cityBuildingNeighbours().arenaCdTime();
  std::int64_t now = game::gameData().getServerTime();
  // An end of 0 means no cooldown. With 125 seconds left the fields read 02 and 05; once now
  // reaches the end, the clock is hidden.
  if (end != 0 && now < end) {
    std::int64_t r = end - now;
    setText(ui::fieldOf(*view.time, "minute"), twoDigits((r / 60) % 60));
    setText(ui::fieldOf(*view.time, "second"), twoDigits(r % 60));
    view.time->setVisible(true);
  } else {
    view.time->setVisible(false);
  }
}

void BuilderLayer::onBuildingUpdate(const core::Value& payload) {
  // The bubbles are refreshed for every update, even one whose payload names no building.
  core::command().run("bubble show", {});
  const auto* record = payload.get("data").opaqueAs<trans::SUserBuilding>();
  if (!record) return;
  auto entryId = ports::cityBuildingsPort().entryOfType(record->building_type);
  if (!entryId) return;
  int i = *entryId;
  // Entries of pages 2 to 7 are not rebuilt here: 2001 stops, while 1004 and 8001 go on.
  if (i > 2000 && i < 8000) return;
  // An id belongs to a single page, so the first match ends the search. An entry outside the
  // current page and its neighbours keeps its present view.
  for (int p : {currPage, prevPage(currPage), nextPage(currPage)}) {
    auto entries = pageData().getPageBuilding(p);
    auto it = entries.find(i);
    if (it == entries.end()) continue;
    buildEntry(p, it->second);
    return;
  }
}

// The poll is stopped before the views go. Particles need their own pass because they hang on the
// layer, not on the buildings.
void BuilderLayer::dispose() {
  rid = core::timerMgr().killTimer(rid);
  for (auto& [p, views] : builderList) {
    for (auto& [id, view] : views) view->removeFromParent();
  }
  builderList.clear();
  for (auto& [p, parts] : partiList) {
    for (auto& [id, node] : parts) node->removeFromParent();
  }
  partiList.clear();
  core::eventMgr().removeListener(core::EventType::UserBuildingUpdate, onUpdate_);
}

}  // namespace game::city
