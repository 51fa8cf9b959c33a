/*
 * Runs the speed-up window: it offers one or ten speed-ups of a building, sends the request and
 * floats up a word for each result. The type comes from BuildingMgr at construction, where the
 * buttons are bound too; showing the window fills in the prices and starts listening. A press
 * locks the window through canSpeed until the ledger reports the request's end. The result itself
 * arrives separately, as a BuildingCritUpdate event, and speedStyle, set by the press, tells a
 * single result from a ten-times one.
 */
#include "game/production/view/BuildingSpeedStyle.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/production/BuildingData.h"
#include "game/production/BuildingMgr.h"
#include "game/production/SpeedUpRequests.h"
#include "game/production/view/ViewKit.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace game {

namespace pv = production_view;

namespace {

std::string times(std::int64_t n) { return "X" + std::to_string(n); }

}  // namespace

// --- CritWord ------------------------------------------------------------------------

std::shared_ptr<CritWord> CritWord::createCritWord(std::uint32_t type) {
  auto w = std::make_shared<CritWord>();
  w->node = ui::getLayout(kLayout);
  // Without a layout the word comes back with a null node, which showWord tests before using it.
  if (!w->node) return w;
  for (auto [slot, name] : {std::pair{&w->critNum, "critNum"}, {&w->crit, "crit"}, {&w->multiSign, "multiSign"},
                            {&w->holy, "holy"}, {&w->holyNum, "holyNum"}}) {
    *slot = ui::fieldPath(*w->node, name);
  }
  pv::setFrame(w->holy, type == kBuildingTypeWaterFactory ? "building_holy.png" : "building_coin.png");
  // The word floats over the window, so it must not take touches meant for the buttons beneath it.
  if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(w->node)) widget->setTouchEnabled(false);
  return w;
}

void CritWord::updateCritWord(std::int64_t multiplier, std::int64_t gain) {
  // A multiplier of 1 is no crit: its art is hidden and the gain stands alone. From 2 up, the
  // number and its sign show as well.
  const bool shows = multiplier >= 2;
  if (shows) pv::setText(critNum, std::to_string(multiplier));
  pv::setShown(crit, shows);
  pv::setShown(multiSign, shows);
  pv::setShown(critNum, shows);
  pv::setText(holyNum, std::to_string(gain));
}

// --- BuildingSpeedStyle ---------------------------------------------------------------

void BuildingSpeedStyle::ctor() {
  // Copied once, so a later showSpeedStyle event that changes the manager's field does not switch
  // the building under an open window.
  type = buildingMgr().speedType;
  for (const char* path : {"bg2.levleNote.level", "bg3.oneBg.diaNum", "bg3.moreBg.diaNum", "bg3.oneBg.frame.num",
                           "bg3.moreBg.frame.num", "bg3.moreBg.expend", "bg3.moreBg.dia"}) {
    field(path);
  }
  exists = BuildingData::checkBuildingExist(type);
  // Leaves the buttons unbound and listeners_ empty, so onShow registers nothing for a building
  // the player lacks.
  if (!exists) return;
  canSpeed = true;
  const SpeedArt art = BuildingMgr::speedArt(type);
  pv::setText(field("bg2.note.sunwell"), art.name);
  auto icon = field("bg2.box.building");
  pv::setFrame(icon, art.buildingIcon);
  if (icon) icon->setScale(art.iconScale);
  pv::setFrame(field("bg3.oneBg.frame.holy"), art.coinIcon);
  pv::setFrame(field("bg3.moreBg.frame.holy"), art.coinIcon);
  // The window owns the buttons and listeners whose lambdas use this pointer; a strong one would
  // form a cycle and keep the window alive after it closes.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<BuildingSpeedStyle>(weak.lock()); };
  for (auto [path, fn] : {std::pair<const char*, void (BuildingSpeedStyle::*)()>{"bg3.oneBg.one", &BuildingSpeedStyle::onOne},
                          {"bg3.moreBg.more", &BuildingSpeedStyle::onMore}}) {
    if (auto b = fieldAs<engine::ui::Widget>(path)) {
      b->setTouchEnabled(true);
      // Copied in by name: a lambda may not capture a structured binding before clang 16.
      b->addTouchEventListener([self, call = fn](engine::ui::Widget*, engine::ui::TouchEventType t) {
        if (t != engine::ui::TouchEventType::kEnded) return;
        if (auto w = self()) ((*w).*call)();
      });
    }
  }
  listeners_.emplace_back(core::EventType::BuildingCritUpdate,
                          core::EventMgr::handler([self](const core::Value& v, const core::EventName&) {
                            auto w = self();
                            const auto* reply = v.opaqueAs<trans::PRBuildingSpeedOutput>();
                            if (w && reply) w->onResult(*reply);
                          }));
}

void BuildingSpeedStyle::onShow() {
  pv::setText(field("bg2.levleNote.level"), std::to_string(BuildingData::getBuildingLevel(type)));
  refreshPanel();
  tenGate();
  // The flag keeps a repeated onShow from registering the same listeners twice, which would handle
  // each result twice.
  if (!listeners_.empty() && !listening_) {
    core::eventMgr().addList(listeners_);
    listening_ = true;
  }
}

void BuildingSpeedStyle::onClose() {
  // Makes closing repeatable: dispose calls this again, and the second call finds nothing to
  // remove.
  if (!listening_) return;
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(listeners_);
  listening_ = false;
}

void BuildingSpeedStyle::dispose() {
  onClose();
  words.clear();
}

void BuildingSpeedStyle::refreshPanel() {
  // Only the two production buildings have prices and output to show.
  if (type != kBuildingTypeGoldField && type != kBuildingTypeWaterFactory) {
    core::logMgr().debug("speed-up window without a production building:", static_cast<std::int64_t>(type));
    return;
  }
  pv::setText(field("bg3.oneBg.diaNum"), times(BuildingData::consumeDiamond(type)));
  pv::setText(field("bg3.moreBg.diaNum"), times(BuildingData::tenConsumeDiamond(type)));
  const std::int64_t one = BuildingData::obtainCoinCount(type);
  pv::setText(field("bg3.oneBg.frame.num"), std::to_string(one));
  // The ten-times output is the single one times ten: 1200 shows as 12000.
  pv::setText(field("bg3.moreBg.frame.num"), std::to_string(one * 10));
}

void BuildingSpeedStyle::tenGate() {
  auto row = field("bg3.moreBg");
  auto more = field("bg3.moreBg.more");
  // The label is created once, at the place of the ten-times button, and kept; later shows only
  // switch its visibility.
  if (!vipText && row) {
    auto text = engine::ui::Text::create(kVipGate, "", 22);
    text->setTextColor({255, 0, 0, 255});
    text->setPosition({more ? more->getPositionX() : 0, more ? more->getPositionY() : 0});
    row->addChild(text);
    vipText = text;
  }
  // The label and the ten-times controls swap places on this test: one side shows while the other
  // is hidden. A missing VIP level counts as 0.
  const bool open = gameData().getSimpleDataByKey("vip_level").value_or(0) >= kTenVip;
  pv::setShown(vipText, !open);
  for (const char* path : {"bg3.moreBg.more", "bg3.moreBg.expend", "bg3.moreBg.dia", "bg3.moreBg.diaNum"}) {
    pv::setShown(field(path), open);
  }
}

// Returns the text of the first rule broken, or an empty string when the speed-up may go. Having
// used exactly the allowed number of speed-ups refuses, while holding exactly the price passes.
std::string BuildingSpeedStyle::check() const {
  if (BuildingData::obtainSpeedTimes(type) >= BuildingData::getMaxSpeedTimes(type)) return kTooMany;
  if (BuildingData::consumeDiamond(type) > coinData().getCoinByCate(trans::consts::kCoinGold)) return kNoDiamond;
  const std::int64_t level = BuildingData::getBuildingLevel(type);
  if (level < 0 || level > BuildingMgr::MAXLEVEL) return kBadLevel;
  return "";
}

void BuildingSpeedStyle::buy(const char* word, const char* style, std::int64_t count) {
  pv::trail(pv::clickText(kName, word));
  if (!canSpeed || type == 0) {
    core::logMgr().debug(kRefused);
    return;
  }
  if (std::string why = check(); !why.empty()) {
    manager::floatingTips().showError(why);
    core::logMgr().debug(kRefused);
    return;
  }
  // Both are set before the request goes out: the lock stops a second press at the test above, and
  // onResult needs the style that belongs to this request.
  canSpeed = false;
  speedStyle = style;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Only this window's own speed-up frees it: one sent from an earlier opening ends alone.
  waited_ = SpeedUpRequests::send(type, count, [weak](WaitedRequests::Id id) {
    auto w = std::static_pointer_cast<BuildingSpeedStyle>(weak.lock());
    if (!w || w->waited_ != id) return;
    w->waited_ = 0;
    w->canSpeed = true;
  });
  if (!waited_) canSpeed = true;  // no ledger to wait on
}

void BuildingSpeedStyle::onOne() { buy("one", "OneUp", 1); }
void BuildingSpeedStyle::onMore() { buy("more", "TenUp", 10); }

void BuildingSpeedStyle::onResult(const trans::PRBuildingSpeedOutput& reply) {
  // A multiplier the server sends is never shown. One word per speed-up asked (1 or 10):
  // a longer list from outside would size the words and their timers.
  const std::size_t asked = speedStyle == "TenUp" ? 10 : 1;
  const std::size_t kept = std::min(reply.list_crit_times.size(), asked);
  if (reply.list_crit_times.size() > asked)
    core::logMgr().error(fmt::format("{}: {} multipliers for {} speed-up(s); {} left out", kName,
                                     reply.list_crit_times.size(), asked, reply.list_crit_times.size() - asked));
  // Only the length of the server's list is used. Each kept entry is 1, which updateCritWord shows
  // without crit art; 12 entries for a ten-times speed-up leave 10, and 3 leave 3.
  multipliers.assign(kept, 1);
  total = reply.add_value;
  if (speedStyle == "TenUp") {
    core::Value list = core::Value::array();
    for (auto m : multipliers) list.asArray().push_back(m);
    // BuildingMgr listens for this event: it stores the type, list and sum, then opens the result
    // window.
    core::eventMgr().dispatch(core::EventType::showProdCount,
                              core::Value::object({{"type", static_cast<std::int64_t>(type)},
                                                   {"list", list},
                                                   {"sum", total}}));
  }
  refreshPanel();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (std::size_t i = 0; i < multipliers.size(); ++i) {
    if (i == 0) {
      showWord(0);
      continue;
    }
    // Staggers the words by 0.8 seconds: the second starts at 0.8 and the tenth at 7.2, while the
    // first was shown directly.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.8 * static_cast<double>(i)),
                                       engine::CallFunc::create([weak, i] {
                                         if (auto w = std::static_pointer_cast<BuildingSpeedStyle>(weak.lock())) {
                                           w->showWord(i);
                                         }
                                       })));
  }
}

void BuildingSpeedStyle::showWord(std::size_t i) {
  // The list may have been replaced since the timer was set: if a single result follows a
  // ten-times one, a timer for index 7 finds one entry and stops here.
  if (i >= multipliers.size()) return;
  auto word = CritWord::createCritWord(type);
  if (!word->node) return;
  word->updateCritWord(multipliers[i], BuildingData::obtainCoinCount(type));
  const double width = getContentSize().width;
  const double y = speedStyle == "TenUp" ? 50 : 190;
  // Measured from the right edge: a window 800 wide and a word 200 wide give x = 660.
  word->node->setPosition({width - word->node->getContentSize().width + 60, y});
  addChild(word->node, 10);
  // The word rises 50 units in one second and then leaves the window by itself; the list below
  // still holds its object until dispose.
  word->node->runAction(
      engine::Sequence::create(engine::MoveBy::create(1, {0, 50}), engine::RemoveSelf::create()));
  words.push_back(word);
}

bool BuildingSpeedStyle::backHandler() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Cancels the words still waiting on timers. It has to come before the closing animation, which
  // runs on this same node and would be stopped too.
  stopAllActions();
  runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(0.14, 1.05), engine::FadeOut::create(0.14)),
      engine::CallFunc::create([weak] {
        auto w = std::static_pointer_cast<ui::UIWindow>(weak.lock());
        if (!w) return;
        if (auto* pop = core::Services::current().find<manager::PopMgr>()) pop->removeWindow(w);
      })));
  return true;
}

void registerSpeedStyleWindows() {
  ui::createUIClass<BuildingSpeedStyle>(BuildingSpeedStyle::kName, BuildingSpeedStyle::kLayout, ui::kPopNone);
}

}  // namespace game
