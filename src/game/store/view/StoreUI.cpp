/*
 * Builds the shop window and switches its pages. ctor finds the layout nodes and sets up the tab
 * row; from then on a tab choice runs through selectTab, which writes the shop model, hides the
 * old page, creates or reuses the new one and refreshes the currency box. onShow does the same for
 * the page requested in the model's SelectType and starts the timers, which onClose stops. isMudi
 * is the shared state: it decides which currency setCoin draws and where addCoin leads.
 */
#include "game/store/view/StoreUI.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/store/view/ShopRules.h"
#include "manager/PopMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "utils/Number.h"

namespace game {

namespace c = trans::consts;
using namespace store_view;

namespace {
// Z orders inside the vector node: the chosen page lies above the others, which are also made
// invisible.
constexpr int kSelectedZ = 5, kHiddenZ = 1;
// Order matters: position plus one is the tab id in StoreTabs. Each name has two buttons in the
// layout, so tab 1 uses xunzhanbtn2 when selected and xunzhanbtn1 when not.
const char* const kTabNames[] = {"xunzhanbtn", "meiribtn", "gonghuibtn", "yongqibtn", "dijinbtn"};
}  // namespace

// An ordinary method, not the C++ constructor: it calls shared_from_this, so a shared_ptr must
// already own the window.
void Store::ctor() {
  isUpRoleTopView = true;
  sceneName = "common";
  isMudi = 1;
  storeData().initData();
  ui::initLayout(layout);
  vector = field("bg_1.vector");
  xunzhanbg = field("xunzhanbg");
  xunzhan = field("xunzhanbg.xunzhan");
  xunzhanlabel = field("xunzhanbg.xunzhanlabel");
  addbtn = field("xunzhanbg.addbtn");
  timelabel = field("timebg.timelabel");
  // Turns false as soon as one tab lacks either button. The entry is still stored but gets no
  // place, so places ends up shorter than entries, which choose checks for.
  bool complete = true;
  for (const char* base : kTabNames) {
    ui::TabEntry e{field(std::string(base) + "2"), field(std::string(base) + "1")};
    complete = complete && e.btn_selected && e.btn_unselected;
    if (e.btn_selected && e.btn_unselected) {
      const auto a = e.btn_unselected->getPosition();
      const auto b = e.btn_selected->getPosition();
      places.push_back({a.x, a.y, b.x, b.y});
    }
    entries.push_back(e);
  }
  // Start text only; tick replaces it with the hour worked out from the server date.
  setText(timelabel, "21时更新");
  setShown(xunzhanbg, true);
  if (addbtn) {
    ui::createScaleButton(addbtn);
    // The button's closure holds a weak pointer, because a strong one would let the window's own
    // child keep the window alive.
    std::weak_ptr<Store> weak = std::dynamic_pointer_cast<Store>(shared_from_this());
    ui::addTouchEnded(addbtn, [weak](const display::TouchArgs&) {
      if (auto self = weak.lock()) self->addCoin();
    });
  }
  std::weak_ptr<Store> weak = std::dynamic_pointer_cast<Store>(shared_from_this());
  // Kept in a member because onClose needs the same handler to remove the listener.
  onCount_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = weak.lock()) self->setCoin();
  });
  core::eventMgr().addListener(core::EventType::UpdataXZCount, onCount_);
  // Sent after the listener is added, so this first dispatch can reach setCoin and fill the
  // currency box.
  core::eventMgr().dispatch(core::EventType::UpdataXZCount);
  // With a button missing, tabs stays null; choose and onShow test for that, and the window still
  // works with the pages onShow opens.
  if (!complete) return;
  // The tab controller gives the buttons their press look.
  tabs = ui::createTab(entries, {core::Value(1), core::Value(2), core::Value(3), core::Value(4), core::Value(5)}, true);
  // Stays empty when the global row or its data is missing, and visibleTabs is given that empty
  // value. Before the player data is loaded, guild id and team level count as 0.
  std::optional<double> open;
  if (auto g = server::findGlobal("guild_store_open"); g && g->data) open = core::toMyNumber(*g->data);
  const bool loaded = gameData().loaded();
  choose(store::visibleTabs(loaded ? gameData().user.simple.guild_id : 0,
                            loaded ? gameData().user.simple.team_level : 0, open));
  // Attached after choose, so the tab row is set up before selections lead to selectTab. A
  // selection without a number counts as tab 1.
  tabs->addEventListener(this, [weak](const ui::TabSelection& s) {
    if (auto self = weak.lock()) self->selectTab(static_cast<int>(s.data.intOr(1)));
  });
}

// Tab ids start at 1. With shown = {1, 2, 4}, tabs 3 and 5 are hidden, and the recorded places are
// passed on to lay out the rest. Does nothing unless every tab has both its buttons.
void Store::choose(const std::vector<int>& shown) {
  if (!tabs || places.size() < entries.size()) return;
  for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
    const bool on = std::find(shown.begin(), shown.end(), i) != shown.end();
    if (!on) tabs->setIndexVible(i, false);
  }
  ui::createTabselect(entries, places, shown, {}, tabs.get());
}

// Returns the page of a tab, creating it on first use and keeping it in its member for later
// calls. If createView gives null, the member stays null and the next call tries again. A new page
// is attached at the hidden depth, but its visibility is left to the caller. Tabs without a page
// here, such as dijin, give null, which showPage accepts.
std::shared_ptr<StorePage> Store::ensure(int tab) {
  auto add = [this](const std::shared_ptr<StorePage>& page) {
    if (page && page->node && vector) vector->addChild(page->node, kHiddenZ);
  };
  switch (tab) {
    case StoreTabs::xunzhan:
      if (!xunzhansurr) {
        xunzhansurr = StorexunzhanSurr::createView();
        add(xunzhansurr);
      }
      return xunzhansurr;
    case StoreTabs::meiri:
      if (!meirisurr) {
        meirisurr = StoremeiriSurr::createView();
        add(meirisurr);
      }
      return meirisurr;
    case StoreTabs::gonghui:
      if (!guildsurr) {
        guildsurr = StoreguildSurr::createView();
        add(guildsurr);
      }
      return guildsurr;
    case StoreTabs::yongqi:
      if (!yongqisurr) {
        yongqisurr = StoreyongqiSurr::createView();
        add(yongqisurr);
      }
      return yongqisurr;
    default: return nullptr;
  }
}

void Store::hidePages() {
  for (const std::shared_ptr<StorePage>& p : std::initializer_list<std::shared_ptr<StorePage>>{
           xunzhansurr, meirisurr, guildsurr, yongqisurr}) {
    if (p && p->node) {
      p->node->setVisible(false);
      p->node->setLocalZOrder(kHiddenZ);
    }
  }
}

void Store::showPage(const std::shared_ptr<StorePage>& page) {
  if (!page || !page->node) return;
  page->node->setVisible(true);
  page->node->setLocalZOrder(kSelectedZ);
}

// Starts from the defaults (currency 1, flag off, currency box hidden, no page visible), so each
// case sets only what differs. Achieve is written for tabs 1 and 4 alone and keeps its last value
// on the others. An id with no case leaves all pages hidden.
void Store::selectTab(int tab) {
  trail("Store click " + std::to_string(tab));
  auto& model = storeData();
  isMudi = 1;
  model.yongqiflag = false;
  setShown(xunzhanbg, false);
  hidePages();
  switch (tab) {
    case StoreTabs::xunzhan:
      model.Achieve = "JJ";
      model.StoreDataType = Type::XZ;
      setShown(xunzhanbg, true);
      break;
    case StoreTabs::meiri:
      model.StoreDataType = Type::MR;
      setShown(timelabel, true);
      break;
    case StoreTabs::gonghui:
      model.StoreDataType = Type::GH;
      isMudi = 3;
      setShown(xunzhanbg, true);
      setShown(timelabel, true);
      break;
    case StoreTabs::yongqi:
      model.Achieve = "MD";
      model.StoreDataType = Type::DJ;
      isMudi = 2;
      setShown(xunzhanbg, true);
      model.yongqiflag = true;
      setShown(timelabel, true);
      break;
    default: break;
  }
  // Comes after the model fields are set, so a page created here finds StoreDataType already
  // matching its tab.
  showPage(ensure(tab));
  setCoin();
}

void Store::onShow() {
  auto& model = storeData();
  std::weak_ptr<Store> weak = std::dynamic_pointer_cast<Store>(shared_from_this());
  core::timerMgr().addTimeFun(this, [weak](double) {
    if (auto self = weak.lock()) self->tick();
  });
  model.TypeXZ = 1;
  // Creation and filling are split: the page is made now, and its list is filled kFirstFill
  // seconds later. An existing page skips both.
  if (!xunzhansurr) {
    ensure(StoreTabs::xunzhan);
    if (xunzhansurr && xunzhansurr->node) xunzhansurr->node->setVisible(false);
    firstFill_ = core::timerMgr().callLater(
        [weak] {
          auto self = weak.lock();
          if (!self) return;
          // The timer has fired, so its id is cleared and onClose has nothing left to kill.
          self->firstFill_ = 0;
          if (self->xunzhansurr) self->xunzhansurr->showScrollview();
        },
        kFirstFill);
  }
  // The tab row may be missing, which is why each case below also shows its page directly instead
  // of relying on the tab selection.
  auto select = [this](int tab) {
    if (tabs) tabs->setSelectedIndex(tab);
  };
  // SelectType is the page asked for before opening. isMudi and setCoin come after select, so the
  // currency box is right with or without a tab row. The MR case skips them because its currency
  // box is hidden.
  switch (model.SelectType) {
    case Type::MR:
      setShown(xunzhanbg, false);
      hidePages();
      showPage(ensure(StoreTabs::meiri));
      select(StoreTabs::meiri);
      break;
    case Type::GH:
      hidePages();
      showPage(ensure(StoreTabs::gonghui));
      select(StoreTabs::gonghui);
      isMudi = 3;
      setCoin();
      break;
    case Type::DJ:
      model.Achieve = "MD";
      model.StoreDataType = Type::DJ;
      hidePages();
      showPage(ensure(StoreTabs::yongqi));
      select(StoreTabs::yongqi);
      isMudi = 2;
      setCoin();
      break;
    default:
      model.Achieve = "JJ";
      hidePages();
      // The medal page was created above if it did not exist, so no ensure is needed.
      showPage(xunzhansurr);
      select(StoreTabs::xunzhan);
      isMudi = 1;
      setCoin();
      break;
  }
  // The request holds for one opening; the next one falls back to the medal page unless SelectType
  // is set again.
  model.SelectType = Type::XZ;
  model.setAutoList();
  if (!model.getAutoList().empty() && model.isShowAuto) {
    // Waits a frame and checks isShow, since the shop may have been hidden in between.
    autoSell_ = core::timerMgr().runNextFrame([weak] {
      auto self = weak.lock();
      if (!self) return;
      self->autoSell_ = 0;
      if (self->isShow()) showWindow("StoreAutoSell");
    });
  }
  // A false isShowAuto therefore suppresses the prompt for a single opening.
  model.isShowAuto = true;
}

void Store::tick() {
  auto& model = storeData();
  model.getStoreRedPoint();
  const auto now = gameData().getServerDate();
  setText(timelabel, std::to_string(store::nextDailyRenewalHour(now.hour)) + "时更新");
  // Red points are refreshed only for the medal page: first the page itself, then the cells of
  // each filled slot.
  if (xunzhansurr) {
    xunzhansurr->updateredPoint();
    for (const auto& slot : xunzhansurr->viewlist) {
      if (!slot) continue;
      for (const auto& cell : *slot) cell->updateRedPoint();
    }
  }
}

// Reads isMudi: 2 shows the tomb coin, 3 the guild contribution, anything else the medal coin.
// Callers must set isMudi first. It also runs on UpdataXZCount, so a balance change redraws
// whichever currency is current.
void Store::setCoin() {
  switch (isMudi) {
    case 2:
      setFrame(xunzhan, "storeui_damudi.png");
      setText(xunzhanlabel, std::to_string(CoinData::getCoinByCate(c::kCoinTomb)));
      break;
    case 3:
      setImage(xunzhan, "image/ui/StoreUI/store_gonghuib.png");
      setText(xunzhanlabel, std::to_string(CoinData::getCoinByCate(c::kCoinGuildContribute)));
      break;
    default:
      setFrame(xunzhan, "storeui_xunzhanstore.png");
      setText(xunzhanlabel, std::to_string(CoinData::getCoinByCate(c::kCoinMedal)));
      break;
  }
}

// Leads to where the shown currency is earned, following the same isMudi values as setCoin. For
// the guild currency a guild level of 0 gives a notice instead of the window.
void Store::addCoin() {
  trail("Store click addbtn");
  if (isMudi == 1 && !storeData().yongqiflag) {
    StoreCommon::intoArena();
  } else if (isMudi == 2) {
    StoreCommon::intoMudi();
  } else if (isMudi == 3) {
    if (guildLevel()) {
      showWindow("GuildMainUI");
    } else {
      floatError("公会尚未开启");
    }
  }
}

void Store::onClose() {
  auto& model = storeData();
  model.yongqiflag = false;
  auto& timers = core::timerMgr();
  // The timers are stopped explicitly because their weak pointers protect only against a destroyed
  // window, not against a closed one that is still held somewhere.
  timers.removeTimeFun(this);
  firstFill_ = timers.killTimer(firstFill_);
  autoSell_ = timers.killTimer(autoSell_);
  core::eventMgr().removeListener(core::EventType::UpdataXZCount, onCount_);
  for (const std::shared_ptr<StorePage>& p : std::initializer_list<std::shared_ptr<StorePage>>{
           xunzhansurr, meirisurr, yongqisurr, guildsurr}) {
    if (p) p->onClose();
  }
  // The auto-sell prompt belongs to this shop and must not outlive it on screen.
  if (auto* pop = core::Services::current().find<manager::PopMgr>(); pop && pop->hasWindow("StoreAutoSell")) {
    pop->removeWindowByName("StoreAutoSell", true);
  }
}

// Has to run before a window is opened by the name in Store::kName.
void registerStoreWindows() {
  ui::createUIClass<Store>(Store::kName, Store::kLayout, ui::kPopSmallToBig);
  registerStoreDialogs();
}

}  // namespace game
