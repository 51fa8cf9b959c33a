/*
 * Drives the arena window from the shared ArenaData model: onShow binds buttons and events and
 * normally requests data with "arenainfo", and the event steps then repaint labels and cards from
 * the model. A card's button leads to challenge, which checks cooldown and count and preloads
 * models, and on to challengeProper, which opens the line-up screen with setFun as its confirm
 * action. Two model flags carry the way back: outShowFlag lets reShow open the window again, and
 * isIntoScene tells onShow that the player comes from the line-up screen. Callbacks that need the
 * window hold it weakly, and onClose takes down the listeners, the timer and the cards.
 */
#include "game/arena/view/ArenaUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/FontStyle.h"
#include "game/formation/FormationData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/view/TeamCommon.h"
#include "game/arena/ports/ArenaPorts.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ArenaTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/RichText.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

using ui::setText;
using ui::setImage;
using ui::setShown;
// Null nodes are skipped, so a control absent from the layout does not stop a repaint.
void setStyle(const engine::NodePtr& n, const char* style) {
  if (n) display::FontStyle::applyStyle(n, display::FontStyle::byName(style));
}
void trail(const std::string& what) {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", "ArenaUI click " + what);
}
std::int64_t now() { return gameData().getServerTime(); }
void showWindow(const char* name) {
  core::command().run("ui show", {std::string(name), std::int64_t{manager::SPECIAL}});
}
// A press that shows something while held.
void onHold(const engine::NodePtr& n, std::function<void(bool)> fn) {
  // A node that is not a Widget gets no listener. A cancelled touch counts as a release, because a
  // finger that slides off would otherwise leave the tip on screen.
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  if (!w) return;
  w->setTouchEnabled(true);
  w->addTouchEventListener([fn = std::move(fn)](engine::ui::Widget*, engine::ui::TouchEventType t) {
    if (t == engine::ui::TouchEventType::kBegan) fn(true);
    else if (t == engine::ui::TouchEventType::kEnded || t == engine::ui::TouchEventType::kCanceled) fn(false);
  });
}

}  // namespace

// --- module steps --------------------------------------------------------------------

void ArenaUI::reShow(const std::string& sceneName) {
  // Only an empty name (from returnToArena) or "main" goes on; other scenes leave outShowFlag set
  // for a later show. The flag is read in the next frame, not now, and cleared before the window
  // opens, so two queued calls open it once.
  if (!sceneName.empty() && sceneName != "main") return;
  core::timerMgr().runNextFrame([] {
    auto* model = core::Services::current().find<ArenaData>();
    if (!model || !model->outShowFlag) return;
    model->outShowFlag = false;
    showWindow(kName);
  });
}

// Used as the cancel action of the line-up screen, and for the defence line-up as confirm too. It
// drops both lists in the model, so the next line-up starts without the previous one's entries.
void ArenaUI::returnToArena() {
  reShow();
  arenaData().setRolelist(nullptr);
  arenaData().setEmenylist(nullptr);
}

void ArenaUI::setWarLister(std::function<void()> confirm, std::function<void()> cancel,
                           const std::vector<trans::SUserFormation>* entries,
                           const trans::SSingleArenaOpponent* record) {
  // A null entries pointer leaves list as an empty Value, while an empty vector still becomes a
  // FormationList; the two cases mean different things to the receiver. Entries and record are
  // converted here, so the caller's pointers need to live only for this call.
  core::Value list;
  if (entries) {
    FormationList l;
    for (const auto& e : *entries) l.emplace_back(e);
    list = core::Value::opaque(std::move(l));
  }
  core::command().run("formation show arena",
                      {list, core::Value::opaque(std::move(confirm)), core::Value::opaque(std::move(cancel)),
                       record ? trans::recordToValue(*record) : core::Value()});
}

// Clearing isIntoScene before the fight makes the next onShow request fresh data. outShowFlag
// stays as challengeProper set it, so once the main scene is shown again reShow finds it true and
// brings the window back.
std::function<void()> ArenaUI::setFun(std::uint32_t kind, std::uint32_t targetId) {
  return [kind, targetId] {
    arenaData().isIntoScene = false;
    core::command().run("fight arena", {std::int64_t{kind}, std::int64_t{targetId}});
  };
}

engine::NodePtr ArenaUI::reach(std::string_view name) {
  if (name == "definebtn") return definebtn;
  // The length test guarantees at least one character after the dot. For "card2.card.coin",
  // name[4] gives k = 1 and "card.coin" is looked up inside card2; "card5.x" gives k = 4 and is
  // refused.
  if (name.size() > 6 && name.substr(0, 4) == "card" && name[5] == '.') {
    const int k = name[4] - '1';
    if (k < 0 || k >= static_cast<int>(kCards)) return nullptr;
    const auto& view = cardField(static_cast<std::size_t>(k));
    return view ? ui::fieldPath(*view, name.substr(6)) : nullptr;
  }
  return nullptr;
}

// --- construction and show -----------------------------------------------------------

engine::NodePtr& ArenaUI::cardField(std::size_t i) {
  switch (i) {
    case 0: return card1;
    case 1: return card2;
    case 2: return card3;
    default: return card4;
  }
}

void ArenaUI::ctor() {
  isUpRoleTopView = true;
  definebtn = field("fanshoubtn");
  addbtn = field("addbg.add");
  leftlabel = field("shenxia");
  alllabel = field("all1");
  nowranklabel = field("paiminglabel");
  historytoplabel = field("lishilabel");
  warpowerlabel = field("zhanlilabel");
  needdialabel = field("diamondnum");
  calculabel = field("jiesuanlabel");
  rolecoin = field("rolecoin");
  showcd = field("cdtime");
  czzhuanshi = field("chongzhi.dam");
  czbtn = field("chongzhi");
  storebtn = field("storebtn");
  rankbtn = field("paihangbtn");
  warreportbtn = field("zhanbaobtn");
  rulebtn = field("rulebtn");
  refreshbtn = field("refreshbtn");
  refreshbg = field("xbg.btnbg");
  rewardbox = field("xbg.xz");
  huodong = field("huodong");
  addlabel = field("huodong.addlabel");
  shenyu = field("shenyu");
  field("bg1.vector");

  setImage(huodong, "image/ui/ArenaUI/arenaui_huodong1.png");
  TeamCommon::createButton(huodong, [] {
    trail("huodong");
    showWindow("ActivityUI");
  });
  // The activity state is read once, here, so an activity that starts or ends later does not
  // change these controls until ctor runs again. With "3" in the table row the label reads "+3".
  const bool running = arena::ports::activityPort().checkIsInActivity(ArenaData::kActivity);
  setShown(huodong, running);
  setShown(addlabel, running);
  if (running) {
    std::string bonus;
    if (auto row = server::findGlobal("activity_singlearena_times_i"); row && row->data) bonus = *row->data;
    setText(addlabel, "+" + bonus);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The handler is kept in a member because onClose needs the same object to remove it. It
  // captures no window: it only asks the model, one frame later, to run sendRealRole, and looks
  // the model up then in case it is gone. Both onOpponents and clearCd raise this event.
  onLoadSoldier_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {
    core::timerMgr().runNextFrame([] {
      if (auto* m = core::Services::current().find<ArenaData>()) m->sendRealRole();
    });
  });
  core::eventMgr().addListener(ET::ArenaloadSoldier, onLoadSoldier_);
}

void ArenaUI::onShow() {
  auto& model = arenaData();
  model.outShowFlag = false;
  setText(shenyu, "可挑战次数");
  setText(calculabel, "");
  setText(showcd, "");
  // The layout's sample values stay hidden until onRole has a row to show.
  for (const auto& n : {rolecoin, leftlabel, alllabel, nowranklabel, historytoplabel, warpowerlabel})
    setShown(n, false);
  if (auto box = rewardbox) display::ArmatureSprite::addArmatureEx("image/armature/ui/ArenaUI/", "bxx-tx-01", kName, box,
                                                                   0, 0, {}, 0, 1);
  rolelist.clear();

  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ArenaUI>(weak.lock()); };
  // The press is logged before the window is looked up, so a press that finds the window gone
  // leaves a log entry and does nothing else.
  auto bindPress = [&](const engine::NodePtr& n, const char* name, std::function<void(ArenaUI&)> fn) {
    TeamCommon::createButton(n, [self, name, fn] {
      trail(name);
      if (auto w = self()) fn(*w);
    });
  };
  bindPress(addbtn, "addbtn", [](ArenaUI& w) { w.buyTimes(); });
  bindPress(definebtn, "definebtn", [](ArenaUI&) { core::eventMgr().dispatch(ET::ArenaDefine); });
  bindPress(storebtn, "storebtn", [](ArenaUI&) { showWindow("Store"); });
  // The window is opened before the request is sent, so that the listener added in its onShow can
  // catch the ranking event. The record button below follows the same order.
  bindPress(rankbtn, "rankbtn", [](ArenaUI&) {
    showWindow("ArenaRanking");
    core::command().run("arenarank", {std::int64_t{1}, std::int64_t{50}});
  });
  bindPress(warreportbtn, "warreportbtn", [](ArenaUI&) {
    showWindow("ArenaWarRecord");
    core::command().run("arenalog", {});
  });
  bindPress(rulebtn, "rulebtn", [](ArenaUI&) { arenaData().setRuleList(); });
  bindPress(refreshbtn, "refreshbtn", [](ArenaUI&) { core::command().run("arenarefresh", {}); });
  bindPress(czbtn, "czbtn", [](ArenaUI& w) { w.clearCd(); });
  onHold(rewardbox, [self](bool on) {
    trail(on ? "down xz" : "up xz");
    if (auto w = self()) w->rewardTip(on);
  });
  // The argument counts from 1: 1 opens rolelist[0]. Values below 1 or beyond the filled cards,
  // and arguments that are not numbers, are ignored.
  core::command().rebind("arenachallege", [self](const core::Command::Args& a) {
    auto w = self();
    if (w && !a.empty() && a[0].isNumber()) {
      const auto i = a[0].asInt();
      if (i >= 1 && static_cast<std::size_t>(i) <= w->rolelist.size()) w->challengeProper(static_cast<std::size_t>(i - 1));
    }
    return core::Value();
  });
  // The model keeps this callback beyond the call, so onClose sets it back to null.
  model.resultStep = [self] {
    if (auto w = self()) w->result();
  };

  // Each name and handler pair goes into events_ so that onClose can remove exactly these
  // handlers. The list is registered in one go after the last call to on.
  auto on = [&](const core::EventName& name, std::function<void(ArenaUI&, const core::Value&)> fn) {
    events_.emplace_back(core::EventName(name), core::EventMgr::handler([self, fn](const core::Value& v, const core::EventName&) {
      if (auto w = self()) fn(*w, v);
    }));
  };
  on(ET::ArenaRole, [](ArenaUI& w, const core::Value&) { w.onRole(); });
  on(ET::ArenaOpponent, [](ArenaUI& w, const core::Value&) { w.onOpponents(); });
  on(ET::ArenaCdtime, [](ArenaUI& w, const core::Value& v) { w.onCdTime(v); });
  on(ET::ArenaAddnum, [](ArenaUI& w, const core::Value& v) { w.onAddnum(v); });
  on(ET::ArenaWarReport, [](ArenaUI& w, const core::Value&) { w.onWarReport(); });
  on(ET::ArenaDefine, [](ArenaUI& w, const core::Value&) { w.onDefine(); });
  core::eventMgr().addList(events_);

  auto& timers = core::timerMgr();
  // The steps are spread over two frames: leftover battle coins and ShowWarRecord come in the next
  // frame, and result in the one after, so it sees a lishiflag set in between.
  timers.runNextFrame([self] {
    core::timerMgr().runNextFrame([self] {
      if (auto w = self()) w->result();
    });
    auto& m = arenaData();
    if (!m.battleEndCoins().empty()) m.dropBattleEndCoins();
    m.ShowWarRecord();
  });
  // A first entry or a return from a fight has isIntoScene false and asks the server side for
  // data. A return from the line-up screen clears the stored lists instead. The reShow queued by
  // returnToArena opens nothing by itself, since outShowFlag was cleared at the top of onShow.
  if (!model.isIntoScene) {
    timers.runNextFrame([] { core::command().run("arenainfo", {}); });
  } else {
    returnToArena();
    model.isIntoScene = false;
  }
}

void ArenaUI::onClose() {
  core::command().run("loading wait hide", {std::string(ArenaData::kWaitKey)});
  // The model is looked up with find, so closing also works when the service no longer exists.
  // resultStep must go, or the model would keep calling into a closed window's callback.
  if (auto* m = core::Services::current().find<ArenaData>()) {
    m->lishiflag = false;
    m->resultStep = nullptr;
  }
  core::timerMgr().removeTimeFun(ArenaData::updatekey);
  core::eventMgr().removeList(events_);
  events_.clear();
  core::eventMgr().removeListener(ET::ArenaloadSoldier, onLoadSoldier_);
  if (auto* cmd = core::Services::current().find<core::Command>()) cmd->unbind("arenachallege");
  core::command().run("loading close", {});
  hideTip();
  // Card nodes and rolelist are emptied together because onOpponents fills a Card's node pointers
  // only when it builds the view. Clearing just one would leave cards whose labels are no longer
  // updated.
  for (std::size_t i = 0; i < kCards; ++i) cardField(i).reset();
  rolelist.clear();
}

// --- steps ---------------------------------------------------------------------------

void ArenaUI::result() {
  auto& model = arenaData();
  // lishiflag is used up here, so calling result from both onShow's timer and resultStep queues
  // the result window once. The window goes through PopMgr's priority queue rather than opening at
  // once.
  if (!model.lishiflag) return;
  if (auto* pop = core::Services::current().find<manager::PopMgr>())
    pop->checkPriorityPop(std::string("ArenaResult"), manager::Com, [] { showWindow("ArenaResult"); });
  model.lishiflag = false;
}

void ArenaUI::onRole() {
  // Without an own row nothing changes and hasRow stays false, which keeps challenge switched off.
  const auto* row = arenaData().ownRow();
  if (!row) return;
  hasRow = true;
  setImage(rolecoin, TeamData::getAvatarUrlById(row->id));
  setStyle(leftlabel, row->left == 0 ? "JJ_4" : "JJ_1");
  for (const auto& n : {rolecoin, leftlabel, alllabel, nowranklabel, historytoplabel, warpowerlabel})
    setShown(n, true);
  setText(leftlabel, std::to_string(row->left));
  setText(alllabel, "/" + std::to_string(row->all));
  setText(nowranklabel, arena::rankLabel(row->rank));
  setText(historytoplabel, arena::rankLabel(row->historytop));
  setText(warpowerlabel, std::to_string(row->power));
  setText(needdialabel, "换一批");
  setText(calculabel, "每天" + row->calcul + "结算");
  setText(czzhuanshi, std::to_string(arenaData().clearPrice()));
  // These copies feed the later steps: rolecd and left decide in challenge, all goes into
  // buyTimes, rolerank picks the reward tip and lishirank decides which cards show the badge.
  rolecd = row->cd;
  left = row->left;
  all = row->all;
  rolerank = row->rank;
  lishirank = row->historytop;
  arenaData().saveRank(row->rank);
  arenaData().saveServerRank(row->rank);
  if (auto t = arena::cooldownText(rolecd, now())) setText(showcd, *t);
  switchCd();
  // The repeating step reaches the model by lookup and not through the window; onClose removes it
  // by the same key.
  core::timerMgr().addTimeFun(ArenaData::updatekey, [](double) {
    if (auto* m = core::Services::current().find<ArenaData>()) m->updatecd();
  });
}

void ArenaUI::switchCd() {
  // The comparison is strict: with rolecd 500 the refresh button is back at 501, while at 500 the
  // time, price and clear button still show. The two groups are never visible together.
  const bool free = rolecd < now();
  setShown(refreshbtn, free);
  setShown(refreshbg, free);
  setShown(showcd, !free);
  setShown(czzhuanshi, !free);
  setShown(czbtn, !free);
  if (!free) setText(czzhuanshi, std::to_string(arenaData().clearPrice()));
}

void ArenaUI::onCdTime(const core::Value& v) {
  // An event without "time" keeps the old end time. Unlike onRole, this blanks the label when
  // cooldownText has nothing to say, so no stale time remains.
  rolecd = v.get("time").intOr(rolecd);
  setText(needdialabel, "换一批");
  setText(showcd, arena::cooldownText(rolecd, now()).value_or(""));
  switchCd();
}

void ArenaUI::onAddnum(const core::Value& v) {
  const auto cur = v.get("cur").intOr(0);
  const auto max = v.get("max").intOr(0);
  setStyle(leftlabel, cur == 0 ? "JJ_4" : "JJ_1");
  setText(leftlabel, std::to_string(cur));
  setText(alllabel, "/" + std::to_string(max));
  left = cur;
  all = max;
}

void ArenaUI::onWarReport() { ui::setButtonPoint(warreportbtn, arenaData().redPoint); }

void ArenaUI::onOpponents() {
  const auto& list = arenaData().getArenaList();
  auto vector = field("bg1.vector");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Views are built on the first list and reused afterwards, so a refresh rewrites only texts,
  // pictures and the stored opponent. Entries beyond kCards are ignored. The third card sits at x
  // = 2 * 190 = 380.
  for (std::size_t i = 0; i < list.size() && i < kCards; ++i) {
    const auto& o = list[i];
    if (rolelist.size() <= i) rolelist.emplace_back();
    auto& card = rolelist[i];
    auto& view = cardField(i);
    if (!view) {
      view = ui::getLayout(kCardLayout);
      if (!view) continue;
      if (vector) vector->addChild(view);
      view->setPositionX(static_cast<double>(i) * kCardGap);
      card.view = view;
      card.zhuanshi = ui::fieldPath(*view, "card.zhuanshi");
      card.coin = ui::fieldPath(*view, "card.coin");
      card.level = ui::fieldPath(*view, "card.level");
      card.rank = ui::fieldPath(*view, "card.rank");
      card.name = ui::fieldPath(*view, "card.name");
      card.power = ui::fieldPath(*view, "card.power");
      card.btn = ui::fieldPath(*view, "card.tiaozhanbtn");
      if (card.zhuanshi)
        display::ArmatureSprite::addArmatureEx("image/armature/ui/ArenaUI/", "zsx-tx-01", kName, card.zhuanshi, 0, 0,
                                               {}, 0, 1);
      // The button captures the index and not the opponent, so after a refresh it challenges
      // whoever the card shows then.
      TeamCommon::createButton(card.btn, [weak, i] {
        trail("rolelist[" + std::to_string(i + 1) + "].btn");
        if (auto w = std::dynamic_pointer_cast<ArenaUI>(weak.lock())) w->challenge(i);
      });
      // The badge's own callback holds it weakly: a strong copy would keep it alive for ever.
      std::weak_ptr<engine::Node> badge = card.zhuanshi;
      onHold(card.zhuanshi, [weak, badge](bool on) {
        trail(on ? "down zhuanshi" : "up zhuanshi");
        if (auto w = std::dynamic_pointer_cast<ArenaUI>(weak.lock())) w->diamondTip(on, badge.lock());
      });
    }
    setImage(card.coin, TeamData::getAvatarUrlById(arena::opponentAvatar(o.avatar, o.id)));
    setText(card.level, "LV." + std::to_string(o.level));
    setText(card.rank, std::to_string(o.rank));
    setText(card.name, o.name);
    setText(card.power, "战斗力:" + std::to_string(o.power));
    card.qid = o.id;
    // The field qrank receives the opponent's level; the rank is only written to the label.
    card.qrank = o.level;
    card.list = o.formationlist;
    card.data = o.data;
    // The badge marks opponents ranked better than the player's best. With a best of 120, rank 100
    // shows it and ranks 120 and 150 do not; a best of 0 shows it on every card. lishirank comes
    // from onRole, so it should have run before this list is painted.
    setShown(card.zhuanshi, !(lishirank != 0 && o.rank >= lishirank));
  }
  core::eventMgr().dispatch(ET::ArenaloadSoldier);
}

void ArenaUI::onDefine() {
  // Both flags are set before the window hides, since either way out of the line-up screen runs
  // returnToArena, which relies on outShowFlag to reopen this window. Null entries select the
  // defence line-up.
  auto& model = arenaData();
  model.isIntoScene = true;
  model.outShowFlag = true;
  setWarLister(returnToArena, returnToArena, nullptr, nullptr);
  core::command().run("ui hide", {std::string(kName)});
}

// --- challenges ------------------------------------------------------------------------

void ArenaUI::challenge(std::size_t index) {
  if (!hasRow || index >= rolelist.size()) return;
  const std::int64_t t = now();
  if (rolecd < t && left > 0) {
    auto units = arenaData().loadChallege(rolelist[index].qid);
    const core::Value tipText = core::command().run("loading get tips", {});
    const std::string label = "加载竞技场数据（不消耗流量）";
    core::command().run("loading show preload", {});
    core::command().run("loading set percent", {0, tipText, label});
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Loading can finish much later, so the callback holds the window weakly, and challengeProper
    // tests the index again because rolelist may have been cleared meanwhile.
    auto done = [weak, index] {
      if (auto w = std::dynamic_pointer_cast<ArenaUI>(weak.lock())) w->challengeProper(index);
    };
    auto* pools = core::Services::current().find<manager::LoadMgr>();
    // With nothing to load, or no loader service, the challenge goes on at once; otherwise done
    // would never be called.
    if (units.empty() || !pools) {
      done();
      return;
    }
    pools->loadFightModelListAsyncForWait(units, done, [tipText, label](double percent, const std::string&) {
      core::command().run("loading set percent", {percent, tipText, label});
    });
  } else if (rolecd > t) {
    setText(czzhuanshi, std::to_string(arenaData().clearPrice()));
    clearCd();
  } else if (left <= 0) {
    manager::messageBoxes().showMsgBox("[image=alert.png][font=ZH_3]  免费挑战次数没有了");
  }
}

void ArenaUI::challengeProper(std::size_t index) {
  if (index >= rolelist.size()) return;
  auto& model = arenaData();
  model.outShowFlag = true;
  model.isIntoScene = true;
  // A copy, because onClose empties rolelist and the pointers passed on below must stay valid
  // until setWarLister returns.
  const Card card = rolelist[index];
  if (ArenaData::isRealMan(card.qid)) {
    auto confirm = setFun(c::kAttrPlayer, card.qid);
    // A real player's line-up arrives later as the command's argument, so the command is bound
    // before waitPanel starts the wait. Rebinding replaces the handler of an earlier challenge. If
    // no list comes, entries is empty but not null, which keeps this apart from the defence
    // line-up.
    core::command().rebind("arenauerimformation", [confirm, record = card.data](const core::Command::Args& a) {
      std::vector<trans::SUserFormation> entries;
      if (!a.empty())
        if (const auto* l = a[0].opaqueAs<FormationList>())
          for (const auto& e : *l) entries.push_back(e);
      setWarLister(confirm, returnToArena, &entries, &record);
      return core::Value();
    });
    model.waitPanel(card.qid);
  } else {
    // Other opponents bring their formation in the card, so the line-up screen opens without
    // waiting.
    setWarLister(setFun(c::kAttrMonster, card.qid), returnToArena, &card.list, &card.data);
  }
}

// The VIP row sets how many purchases are allowed, and a missing row allows none. The price is
// that of the next purchase: with 2 made and 5 allowed, the row for level 3 gives it; with 5 made
// the limit message appears.
void ArenaUI::buyTimes() {
  auto& model = arenaData();
  const auto vip = gameData().loaded() ? gameData().user.simple.vip_level : 0;
  std::int64_t allowed = 0;
  if (auto row = server::findLevel(arena::vipRowFor(vip)); row && row->singlearena_times)
    allowed = static_cast<std::int64_t>(*row->singlearena_times);
  const std::int64_t base = model.addTimesBase();
  const std::int64_t made = arena::purchasesMade(all, model.freeTimes(), base);
  if (made < allowed) {
    std::int64_t price = 0;
    if (auto row = server::findLevel(static_cast<double>(made + 1)); row && row->singlearena_price)
      price = static_cast<std::int64_t>(*row->singlearena_price);
    if (CoinData::getCoinByCate(c::kCoinGold) >= price) {
      manager::messageBoxes().showMsgBox(arena::buyPrompt(base, price),
                                         [] { core::command().run("arenaaddtimes", {}); });
    } else {
      manager::messageBoxes().showMsgBox("[image=diamond.png][font=ZH_3] 钻石不足，是否前往",
                                         [] { showWindow("VipPayUI"); });
    }
  } else {
    manager::messageBoxes().showMsgBox("[image=alert.png][font=ZH_3] 添加的挑战次数超过上限 [btn=one]");
  }
}

void ArenaUI::clearCd() {
  const std::int64_t price = arenaData().clearPrice();
  // The price is fixed when the prompt is built, so the player is compared with the amount shown,
  // but the balance is read on confirm and counts coins gained or spent while the box was open.
  manager::messageBoxes().showMsgBox(arena::clearPrompt(price), [price] {
    trail("confirmHandler");
    if (CoinData::getCoinByCate(c::kCoinGold) < price) {
      showWindow("VipPayUI");
    } else {
      core::command().run("arenaclear", {});
      core::eventMgr().dispatch(ET::ArenaloadSoldier);
    }
  });
}

// --- tips ------------------------------------------------------------------------------

void ArenaUI::showTip(const std::string& markup, const engine::NodePtr& at) {
  // Removing the old tip first keeps at most one on screen, even when no tips layer is found and
  // nothing new appears.
  hideTip();
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_TIPS) : nullptr;
  if (!layer) return;
  auto box = engine::ui::Layout::create();
  auto text = engine::Node::create();
  ui::RichTextLayout l;
  l.width = 300;
  l.rowGap = 8;
  ui::RichTextUtil::DisposeRichText(markup, text, l);
  box->addChild(text);
  // The box can be sized only after DisposeRichText has filled the text node: a text 62 high gives
  // a box of 112.
  box->setContentSize({190, 50 + text->getContentSize().height});
  if (at) box->setPosition(at->convertToWorldSpace({0, 0}));
  layer->addChild(box);
  tip = box;
}

void ArenaUI::hideTip() {
  if (tip) tip->removeFromParent();
  tip.reset();
}

void ArenaUI::rewardTip(bool show) {
  if (!show) return hideTip();
  // At most one row is passed on, the one covering rolerank. A rank outside the table leaves rows
  // empty, and dayRewardTip decides whether any text is shown.
  std::vector<arena::DayRewardRow> rows;
  if (auto row = server::findSingleArenaDayRewardOfRank(static_cast<double>(rolerank))) {
    arena::DayRewardRow r{static_cast<std::int64_t>(row->rank->first), static_cast<std::int64_t>(row->rank->second),
                          {}};
    for (const auto& t : row->reward_)
      r.reward.push_back({static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid),
                          static_cast<std::uint32_t>(t.val)});
    rows.push_back(std::move(r));
  }
  if (auto text = arena::dayRewardTip(rows, rolerank)) showTip(*text, rewardbox);
}

void ArenaUI::diamondTip(bool show, const engine::NodePtr& at) {
  if (!show) return hideTip();
  showTip("[font=TIP_C]打败该玩家[br][font=TIP_C]可以获得钻石", at);
}

}  // namespace game

namespace game {
// The class is registered under kName, the same name reShow uses to open the window and onDefine
// to hide it.
void registerArenaWindows() {
  auto cls = ui::createUIClass<ArenaUI>(ArenaUI::kName, ArenaUI::kLayout, ui::kPopSmallToBig);
  (void)cls;
}
}  // namespace game
