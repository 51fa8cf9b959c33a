/*
 * Runs the guild window with its member and application tabs, supplies the layout-holding node
 * they are built on, and registers the guild's windows. The window keeps buttons and pages by page
 * number, builds a page the first time it is needed and afterwards hides or shows it. A guild id
 * of 0 leads to the create page, any other id to the tabbed pages. Taps send commands through run,
 * while events from the event manager make the window redraw pages from the shared guild data.
 * init must choose the page before onShow draws it, and onClose takes the listeners and touch
 * handlers off again.
 */
#include <algorithm>

#include <fmt/format.h>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/chat/ChatData.h"
#include "game/friend/FriendData.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViewCommon.h"
#include "game/guild/view/GuildViewRules.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "ui/ScrollLists.h"

namespace game {

namespace c = trans::consts;
namespace gv = guild_view;
using namespace guild_ui;

namespace {
constexpr double kRowGap = 3;

std::uint32_t selfId() { return gameData().id; }

// The face of a player in a holder, replacing an earlier one.
void setFace(const engine::NodePtr& holder, std::uint32_t avatar) {
  // Leaves without drawing when the layout lacks the part. Otherwise the face is centred in the
  // holder, so an 80 by 80 holder puts it at 40, 40.
  if (!holder) return;
  holder->removeAllChildren();
  auto face = engine::Sprite::create(TeamData::getAvatarUrlById(avatar));
  face->setScale(0.8);
  const engine::Size s = holder->getContentSize();
  face->setPosition(s.width / 2, s.height / 2);
  holder->addChild(face);
}

// Copies typed row pointers into base pointers, because a vector of shared_ptr to a derived class
// does not convert to a vector of shared_ptr to its base.
std::vector<engine::NodePtr> nodes(const auto& rows) {
  std::vector<engine::NodePtr> out;
  for (const auto& r : rows) out.push_back(r);
  return out;
}
}  // namespace

// --- GuildPanelNode -----------------------------------------------------------------------

bool GuildPanelNode::load(const std::string& file, const std::string& owner) {
  const std::string path = layoutPath(file);
  if (!owner.empty()) ui::analyseExportJson(owner, path, false);
  layout = ui::getLayout(path);
  // On failure layout stays null and the node stays empty. From then on part returns null for any
  // path, so code using a part directly has to check it.
  if (!layout) {
    core::logMgr().error("guild windows: no layout", path);
    return false;
  }
  addChild(layout);
  setContentSize(layout->getContentSize());
  return true;
}

engine::NodePtr GuildPanelNode::part(std::string_view path) const {
  return layout ? ui::fieldPath(*layout, path) : nullptr;
}

// --- members tab ----------------------------------------------------------------------------

std::shared_ptr<GuildMainMemberInfo> GuildMainMemberInfo::create() {
  auto row = engine::makeNode<GuildMainMemberInfo>();
  row->load("GuildMainMember/member_info.ExportJson");
  // The callbacks sit on the row's own children. A strong pointer in them would make row and
  // callback keep each other alive, so they lock a weak one at the tap.
  std::weak_ptr<GuildMainMemberInfo> weak = row;
  guild_ui::onTap(row->part("btn"), [weak] {
    if (auto r = weak.lock()) r->onButton();
  });
  guild_ui::onTap(row->part("btn_panel.btn_kick"), [weak] {
    if (auto r = weak.lock()) run("guild kick", {num(r->member.role_id)});
  });
  if (auto appoint = std::dynamic_pointer_cast<engine::ui::Widget>(row->part("btn_panel.btn_appoint"))) {
    appoint->setTouchEnabled(true);
    // A plain click listener is used here because the touch point is needed to place the popup.
    // The row does not open the popup itself: it sends a copy of the member and the point to the
    // window, which passes them to GuildMainMember::showAppoint. The listener there reads this
    // exact pair type, so both sides must change together.
    appoint->addClickEventListener([weak](engine::ui::Widget* w) {
      auto r = weak.lock();
      if (!r) return;
      const engine::Vec2 pt = w ? w->getTouchBeganPosition() : engine::Vec2{};
      core::eventMgr().dispatch(std::string(core::EventType::GuildMemberAppoinShow),
                                core::Value::opaque(std::pair{r->member, pt}));
    });
  }
  return row;
}

void GuildMainMemberInfo::setData(const trans::SGuildMember& m, int drawnState) {
  member = m;
  state = drawnState;
  setText(part("daily"), std::to_string(m.daily_contribute));
  setText(part("history"), std::to_string(m.history_contribute));
  // Ordinary members carry no job badge, so its picture is set for the other jobs alone.
  guild_ui::show(part("job"), m.job != c::kGuildJobCommon);
  if (m.job != c::kGuildJobCommon) setFrame(part("job"), "member/guildmain_memberjob1.png");
  setText(part("day"), std::to_string(gv::memberDays(m.join_time, gameData().getServerTime())) + "天");
  setRole(GuildMgr::getUserPanel(m.role_id).first);
  // Everything optional is hidden first, because look.button may be empty and nothing further down
  // would then hide a button left from an earlier draw.
  guild_ui::show(part("text_panel"), false);
  guild_ui::show(part("btn"), false);
  guild_ui::show(part("btn_panel"), false);
  const bool self = m.role_id == selfId();
  const bool isFriend = friendData().getFriendDataByRoleIdType(m.role_id) != nullptr;
  // Filled by onButton when a friend request is sent, which is how a later draw knows to treat
  // this member as already asked.
  const bool requested = guildData().addFriendList.count(m.role_id) != 0;
  const auto look = gv::memberRowLook(state, self, m.job, isFriend, requested);
  setFrame(part("bg"), look.background);
  if (look.button) {
    setFrame(part("btn"), *look.button);
    guild_ui::show(part("btn"), true);
  }
  guild_ui::show(part("btn_panel"), look.buttonPanel);
  guild_ui::show(part("text_panel"), look.requestNote);
}

void GuildMainMemberInfo::setRole(const trans::SUserGuildPanel* p) {
  // The member's panel may not be there yet. The row is still drawn, and face, level and name keep
  // what they had.
  if (!p) return;
  setFace(part("panel"), p->avatar);
  setText(part("level"), "Lv" + std::to_string(p->team_level));
  setText(part("name"), p->name);
}

void GuildMainMemberInfo::onButton() {
  // Friendship is looked up again at the tap, so a row drawn before it changed still picks its
  // action by the present state.
  const auto* f = friendData().getFriendDataByRoleIdType(member.role_id);
  switch (gv::rowButton(state, f != nullptr)) {
    case gv::RowButton::Dismiss:
      run("guild setjob", {num(member.role_id), num(c::kGuildJobCommon)});
      return;
    case gv::RowButton::AddFriend:
      run("frined make_group", {num(member.role_id), num(c::kFriendGroupFriend)});
      // Marks the request as sent for the next draw; this row keeps its look until then.
      // try_emplace leaves an existing mark as it is.
      guildData().addFriendList.try_emplace(member.role_id, 1);
      return;
    case gv::RowButton::Chat: {
      auto* root = core::Services::currentOrNull();
      auto* chat = root ? root->find<ChatData>() : nullptr;
      if (!chat) return;
      chat->isType = "haoyou";
      run("ui show", {"ChatUI", num(manager::SPECIAL)});
      const std::uint32_t id = member.role_id;
      // The partner is chosen one frame later, after the command to show the chat window has gone
      // out. The callback holds the id by value, so it works even if a redraw has dropped this
      // row, and it looks the services up again because they may be gone by then.
      core::timerMgr().runNextFrame([id] {
        auto* r = core::Services::currentOrNull();
        auto* fd = r ? r->find<FriendData>() : nullptr;
        auto* cd = r ? r->find<ChatData>() : nullptr;
        if (!fd || !cd) return;
        fd->isFriendChatId = id;
        if (const auto* partner = fd->getFriendDataByRoleIdType(id)) cd->chatWithFriend(*partner);
        fd->setFrineChatMapByRoId(id);
      });
      return;
    }
  }
}

std::shared_ptr<GuildMainMemberAppoint> GuildMainMemberAppoint::create() {
  auto p = engine::makeNode<GuildMainMemberAppoint>();
  p->load("GuildMainMember/member_appoint.ExportJson");
  std::weak_ptr<GuildMainMemberAppoint> weak = p;
  guild_ui::onTap(p->part("close"), [weak] {
    if (auto s = weak.lock()) s->setVisible(false);
  });
  guild_ui::onTap(p->part("master"), [weak] {
    if (auto s = weak.lock()) s->onMaster();
  });
  guild_ui::onTap(p->part("vice"), [weak] {
    if (auto s = weak.lock()) s->onOffice(c::kGuildJobVice);
  });
  guild_ui::onTap(p->part("officer"), [weak] {
    if (auto s = weak.lock()) s->onOffice(c::kGuildJobOfficer);
  });
  return p;
}

void GuildMainMemberAppoint::setData(const trans::SGuildMember& m, const trans::SUserGuildPanel* p) {
  member = m;
  // Copied, so the popup holds no pointer into the guild data while it waits for a tap. A null
  // panel also clears the one from the member shown before, so onMaster cannot ask with the wrong
  // name.
  userPanel = p ? std::optional(*p) : std::nullopt;
}

void GuildMainMemberAppoint::onMaster() {
  // The confirmation names the member: without the member's panel there is nothing to ask.
  if (!userPanel) return;
  std::weak_ptr<GuildMainMemberAppoint> weak =
      std::static_pointer_cast<GuildMainMemberAppoint>(shared_from_this());
  // The id is fixed when the question is asked. If the popup is given another member while the box
  // is open, the transfer still goes to the one the box names. The weak pointer serves only to
  // hide the popup, so the command goes out even when the popup is gone.
  const std::uint32_t id = member.role_id;
  manager::messageBoxes().showMsgBox(gv::masterTransferAsk(userPanel->name), [weak, id] {
    run("guild setjob", {num(id), num(c::kGuildJobMaster)});
    if (auto s = weak.lock()) s->setVisible(false);
  });
}

void GuildMainMemberAppoint::onOffice(std::uint32_t wanted) {
  // The member's current job, as the list holds it now.
  const std::uint32_t current = GuildMgr::getJob(member.role_id);
  // The rule weighs the member's present job against the wanted one and how many already hold it.
  // A refusal shows its reason and leaves the popup open for another choice; otherwise the command
  // is sent and the popup closes.
  if (auto no = gv::appointRefusal(current, wanted, GuildMgr::getJobPepoleCount(wanted))) {
    showGreenTip(*no);
    return;
  }
  run("guild setjob", {num(member.role_id), num(wanted)});
  setVisible(false);
}

std::shared_ptr<GuildMainMember> GuildMainMember::create() {
  auto tab = engine::makeNode<GuildMainMember>();
  tab->load("GuildMainMember/member.ExportJson");
  std::weak_ptr<GuildMainMember> weak = tab;
  guild_ui::onTap(tab->part("btn"), [weak] {
    if (auto t = weak.lock()) t->onButton();
  });
  tab->appoint = GuildMainMemberAppoint::create();
  tab->appoint->setVisible(false);
  const auto sv = tab->part("scrollview");
  // The popup stands at a fixed offset from the list, so a list at x 20 gives 545. Its height is
  // set in showAppoint, next to the tapped row. One popup serves all rows, and its z-order of 10
  // draws it above them.
  tab->appoint->setPositionX((sv ? sv->getPositionX() : 0) + 525);
  tab->addChild(tab->appoint, 10);
  return tab;
}

void GuildMainMember::update() {
  const auto* list = guildData().getMemberList();
  // No list yet means no redraw, so the rows already there stay.
  if (!list) return;
  if (const auto* own = GuildMgr::getMember(selfId())) {
    job = own->job;
    const bool master = job == c::kGuildJobMaster;
    setFrame(part("btn"), gv::memberButtonImage(master));
    // Settled before the rows are made, because each row gets state in setData and derives its
    // picture and buttons from it. If the player is not in the list, job and state keep their last
    // values.
    state = gv::stateOnDraw(state, master);
  }
  // A copy: drawing a row may ask for panels, and nothing here may change the list.
  const std::vector<trans::SGuildMember> members = *list;
  rows.clear();
  for (const auto& m : members) {
    auto row = GuildMainMemberInfo::create();
    row->setData(m, state);
    rows.push_back(row);
  }
  if (auto sv = std::dynamic_pointer_cast<engine::ui::ScrollView>(part("scrollview")))
    ui::initScrollviewWith(sv, nodes(rows), 1, 0, 0, 0, kRowGap);
}

void GuildMainMember::onButton() {
  // Quitting sends its command and changes nothing here. The other actions switch the mode of the
  // whole list, so the rows must be redrawn at once to show the matching buttons.
  const auto action = gv::memberButton(state);
  if (action == gv::MemberButton::Quit) {
    run("guild quit");
    return;
  }
  state = gv::stateAfter(action, state);
  update();
}

void GuildMainMember::showAppoint(const trans::SGuildMember& m, engine::Vec2 pt) {
  // The point comes from the touch in world coordinates, while the popup is a child of this tab. A
  // local y of 400 places it at 250.
  const engine::Vec2 local = convertToNodeSpace(pt);
  appoint->setPositionY(local.y - 150);
  appoint->setData(m, GuildMgr::getUserPanel(m.role_id).first);
  appoint->setVisible(true);
}

// --- applications tab -----------------------------------------------------------------------

std::shared_ptr<GuildMainApplyInfo> GuildMainApplyInfo::create() {
  auto row = engine::makeNode<GuildMainApplyInfo>();
  row->load("GuildMainApply/apply_info.ExportJson");
  std::weak_ptr<GuildMainApplyInfo> weak = row;
  guild_ui::onTap(row->part("btnOk"), [weak] {
    if (auto r = weak.lock()) r->onAnswer(true);
  });
  guild_ui::onTap(row->part("btnCancel"), [weak] {
    if (auto r = weak.lock()) r->onAnswer(false);
  });
  return row;
}

void GuildMainApplyInfo::setData(std::uint32_t roleId) {
  // Stored before the early return below, so an application can be answered even when the
  // applicant's panel is not there.
  role_id = roleId;
  // Who may answer depends on the player's own job. Without an own member record the rule gets an
  // empty value, and when it gives no verdict the buttons stay as they are.
  if (auto shown = gv::applyButtonsShown(GuildMgr::getMember(selfId())
                                             ? std::optional(GuildMgr::getJob(selfId()))
                                             : std::nullopt)) {
    guild_ui::show(part("btnOk"), *shown);
    guild_ui::show(part("btnCancel"), *shown);
  }
  const auto* p = GuildMgr::getUserPanel(roleId).first;
  if (!p) return;
  panel = *p;
  setText(part("name"), p->name);
  setText(part("level"), fmt::format("lv{}", p->team_level));
  setText(part("soldier"), std::to_string(p->soldier_count));
  setText(part("soldierStars"), std::to_string(p->soldier_star));
  setText(part("totem"), std::to_string(p->totem_count));
  setText(part("totemStars"), std::to_string(p->totem_star));
  // The holder from an earlier call is taken off first; otherwise a second setData would leave two
  // of them on the layout.
  if (face) face->removeFromParent();
  face = engine::Node::create();
  face->setContentSize({80, 80});
  face->setPosition(10, 10);
  if (layout) layout->addChild(face);
  setFace(face, p->avatar);
}

void GuildMainApplyInfo::onAnswer(bool ok) {
  run("guild approve", {num(role_id), num(ok ? 1 : 0)});
  // The answer has been sent by now. Only the tip needs the applicant's name, so without a panel
  // it is skipped.
  if (!panel) return;
  showGreenTip(ok ? fmt::format("已批准{}的入会申请", panel->name)
                  : fmt::format("已拒绝{}的入会申请", panel->name));
}

std::shared_ptr<GuildMainApply> GuildMainApply::create() {
  auto tab = engine::makeNode<GuildMainApply>();
  tab->load("GuildMainApply/apply.ExportJson");
  tab->header = engine::Node::create();
  const engine::Size s = tab->getContentSize();
  tab->header->setPosition(20, s.height - 10);
  tab->addChild(tab->header, 5);
  return tab;
}

void GuildMainApply::update() {
  // Copied for the same reason as the list in GuildMainMember::update. The count in the header
  // then matches the rows drawn.
  const std::vector<std::uint32_t> ids = guildData().applyUsersList;
  rows.clear();
  for (std::uint32_t id : ids) {
    auto row = GuildMainApplyInfo::create();
    row->setData(id);
    rows.push_back(row);
  }
  if (auto sv = std::dynamic_pointer_cast<engine::ui::ScrollView>(part("scrollview")))
    ui::initScrollviewWith(sv, nodes(rows), 1, 0, 0, 0, kRowGap);
  // The header node is reused, so the old text must go before the new one is added, or the two
  // would overlap.
  header->removeAllChildren();
  ui::RichTextLayout l;
  l.width = 250;
  ui::RichTextUtil::DisposeRichText(gv::applyHeader(ids.size()), header, l);
}

// --- the window -----------------------------------------------------------------------------

void GuildMainUI::ctor() {
  isUpRoleTopView = true;
  sceneName = "common";
  list_btn.clear();
  list_ui.clear();
  // Comes before listen, because the handlers compare index with page numbers and init is what
  // sets it.
  init();
  listen();
}

void GuildMainUI::init() {
  auto& d = guildData();
  if (d.getGuildId() == 0) {
    index = gv::kPageCreate;
    d.checkList(0, GuildMgr::guildDefault);
    d.unGuildInit();
    guild_ui::show(field("panel_select"), false);
  } else {
    d.init();
    d.applyUsersInit();
    initMainBtn();
    index = gv::kPageInfo;
  }
}

void GuildMainUI::initMainBtn() {
  // Called from init and again from the events that report a new guild, so a second call must not
  // add a second set of buttons. The flag is set before the strip is looked up, so a missing strip
  // is not tried again.
  if (btnInit) return;
  btnInit = true;
  auto strip = field("panel_select");
  if (!strip) return;
  std::weak_ptr<GuildMainUI> weak = std::static_pointer_cast<GuildMainUI>(shared_from_this());
  for (int i = 1; i <= gv::kTabCount; ++i) {
    auto b = ui::getLayout(layoutPath("GuildMainUI/btn_select.ExportJson"));
    if (!b) continue;
    const auto look = gv::tabLook(i, false);
    // The first button starts at x 0 and keeps the pictures of its layout; the others take theirs
    // from tabLook. Once a button is selected or left, styleButton sets its x and pictures by the
    // rule.
    b->setPosition(i == 1 ? 0 : look.x, look.y);
    if (i >= 2) {
      setFrame(ui::fieldPath(*b, "image"), look.background);
      setFrame(ui::fieldPath(*b, "image.txt"), look.text);
      if (look.icon) setFrame(ui::fieldPath(*b, "image.icon"), *look.icon);
    }
    guild_ui::show(ui::fieldPath(*b, "point"), false);
    // A tap on the page already showing is ignored, which avoids hiding and redrawing it.
    guild_ui::onTap(b, [weak, i] {
      auto w = weak.lock();
      if (w && w->index != i) w->parseBtn(i);
    });
    strip->addChild(b);
    list_btn[i] = b;
  }
  guild_ui::show(strip, true);
}

void GuildMainUI::styleButton(int page, bool selected) {
  auto it = list_btn.find(page);
  // A page without a button is passed over here, so parseBtn can hand in any page number, before
  // the buttons exist as well.
  if (it == list_btn.end()) return;
  const auto look = gv::tabLook(page, selected);
  setTouch(it->second, look.touchable);
  setFrame(ui::fieldPath(*it->second, "image"), look.background);
  setFrame(ui::fieldPath(*it->second, "image.txt"), look.text);
  it->second->setPositionX(look.x);
}

void GuildMainUI::parseBtn(int page) {
  const int old = index;
  // index changes first, since update further down draws whichever page it names. Going from page
  // 1 to 2 unselects button 1, hides page 1, selects button 2, builds or shows page 2 and then
  // fills it. The old page is kept in list_ui for a quick return.
  index = page;
  styleButton(old, false);
  if (auto it = list_ui.find(old); it != list_ui.end()) it->second->setVisible(false);
  styleButton(page, true);
  if (auto l = getLayer(page)) l->setVisible(true);
  update();
}

std::shared_ptr<GuildTab> GuildMainUI::getLayer(int page) {
  // A page is built once and then reused, so the data requests in the switch go out on the first
  // visit only. Later visits draw from what the guild data holds. An unknown page number gives
  // null, which callers have to check.
  if (auto it = list_ui.find(page); it != list_ui.end()) return it->second;
  std::shared_ptr<GuildTab> l;
  auto& d = guildData();
  switch (page) {
    case gv::kPageInfo: l = GuildMainInfo::create(winName); break;
    case gv::kPageMember:
      l = GuildMainMember::create();
      d.memberInit(d.getGuildId());
      break;
    case gv::kPageApply:
      l = GuildMainApply::create();
      d.applyUsersInit();
      break;
    case gv::kPageLog:
      l = GuildMainLog::create();
      d.logInit();
      break;
    case gv::kPageCreate: l = GuildMainCreate::create(winName); break;
    default: return nullptr;
  }
  list_ui[page] = l;
  if (auto host = field("panel_ui")) host->addChild(l);
  return l;
}

void GuildMainUI::onShow() {
  if (auto l = getLayer(index)) l->setVisible(true);
  // parseBtn is not used for the first page because there is no earlier one to leave.
  if (index != gv::kPageCreate) styleButton(index, true);
  update();
}

void GuildMainUI::update() {
  if (auto l = getLayer(index)) l->update();
  buttonApplyUpdate();
}

void GuildMainUI::buttonApplyUpdate() {
  if (guildData().getGuildId() == 0 || !btnInit) return;
  auto it = list_btn.find(gv::kPageApply);
  if (it == list_btn.end()) return;
  guild_ui::show(ui::fieldPath(*it->second, "point"), GuildMgr::isRedPoint());
}

void GuildMainUI::listen() {
  std::weak_ptr<GuildMainUI> weak = std::static_pointer_cast<GuildMainUI>(shared_from_this());
  // Wraps a handler so that it runs only while the window is alive. The event list is itself
  // stored in the window, so a strong pointer would keep the window from being freed.
  auto on = [weak](auto fn) {
    return core::EventMgr::handler([weak, fn](const core::Value& v, const core::EventName&) {
      if (auto w = weak.lock()) fn(*w, v);
    });
  };
  namespace E = core::EventType;
  event_list = {
      {E::GuildState, on([](GuildMainUI& w, const core::Value&) {
         auto& d = guildData();
         // Acts on a change only: the create page with a guild id now set means the player joined,
         // and another page with id 0 means the player left. In both cases the old data is cleared
         // before the new is requested.
         if (w.index == gv::kPageCreate) {
           if (d.getGuildId() == 0) return;
           d.guildClear();
           d.init();
           d.applyUsersInit();
           w.initMainBtn();
           w.parseBtn(gv::kPageInfo);
           // initMainBtn returns at once when the buttons exist. After leaving one guild and
           // joining another, this line is what brings the strip back.
           guild_ui::show(w.field("panel_select"), true);
         } else if (d.getGuildId() == 0) {
           d.unGuildClear();
           d.checkList(0, GuildMgr::guildDefault);
           d.unGuildInit();
           w.parseBtn(gv::kPageCreate);
           guild_ui::show(w.field("panel_select"), false);
         }
       })},
      {E::GuildSimple, on([](GuildMainUI& w, const core::Value&) {
         if (w.index != gv::kPageCreate) return;
         if (auto l = w.layer<GuildTab>(gv::kPageCreate)) l->update();
       })},
      {E::GuildBtnApplyUpdate, on([](GuildMainUI& w, const core::Value&) { w.buttonApplyUpdate(); })},
      {E::GuildLogSet, on([](GuildMainUI& w, const core::Value&) {
         // Runs whichever page is showing. updateToday draws just the newest entry and counts it,
         // so skipping one would put the log's load position out of step with the list.
         if (auto l = w.layer<GuildMainLog>(gv::kPageLog)) l->updateToday();
       })},
      {E::GuildList, on([](GuildMainUI& w, const core::Value&) {
         if (auto l = w.layer<GuildMainCreate>(gv::kPageCreate)) l->loadData();
       })},
      {E::GuildPanel, on([](GuildMainUI& w, const core::Value&) {
         // This event and GuildState can both report a new guild. The one that comes first moves
         // the window to the info page; a GuildState after that finds a page and an id that agree
         // and does nothing.
         if (w.index == gv::kPageCreate) {
           if (guildData().getGuildId() == 0) return;
           guildData().init();
           w.initMainBtn();
           w.parseBtn(gv::kPageInfo);
           guild_ui::show(w.field("panel_select"), true);
         } else if (w.index == gv::kPageInfo) {
           if (auto l = w.layer<GuildTab>(gv::kPageInfo)) l->update();
         }
       })},
      {E::GuildMember, on([](GuildMainUI& w, const core::Value&) {
         if (w.index != gv::kPageMember) return;
         if (auto l = w.layer<GuildTab>(gv::kPageMember)) l->update();
       })},
      {E::GuildApplyUsers, on([](GuildMainUI& w, const core::Value&) {
         const int i = w.index;
         if ((i == gv::kPageMember || i == gv::kPageApply || i == gv::kPageCreate) && w.layer<GuildTab>(i))
           w.update();
       })},
      {E::GuildLog, on([](GuildMainUI& w, const core::Value&) {
         if (w.index != gv::kPageLog) return;
         // When the log tab was built before its entries arrived, its own first load found
         // nothing, and this one draws the first step.
         if (auto l = w.layer<GuildMainLog>(gv::kPageLog)) l->loadData(gv::kLogStep);
       })},
      {E::GuildMemberAppoinShow, on([](GuildMainUI& w, const core::Value& v) {
         if (w.index != gv::kPageMember) return;
         const auto* req = v.opaqueAs<std::pair<trans::SGuildMember, engine::Vec2>>();
         auto l = w.layer<GuildMainMember>(gv::kPageMember);
         if (req && l) l->showAppoint(req->first, req->second);
       })},
  };
  core::eventMgr().addList(event_list);
}

void GuildMainUI::onClose() {
  // The services may already be gone when the window closes, so the event manager is looked up and
  // checked here, unlike in listen.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(event_list);
  if (auto l = layer<GuildMainCreate>(gv::kPageCreate)) l->removeScript();
  // The log tab registered its touch handlers with UIMgr, outside the window's own event list, so
  // they have to be removed separately.
  if (auto l = layer<GuildMainLog>(gv::kPageLog)) l->removeScript();
}

// Ties each window's name to its class and layout, so it must run before one of them is opened by
// name.
void registerGuildWindows() {
  ui::createUIClass<GuildMainUI>(GuildMainUI::kName, layoutPath("GuildMainUI/main.ExportJson"),
                                 ui::kPopSmallToBig);
  ui::createUIClass<GuildMainCreateSearch>(GuildMainCreateSearch::kName,
                                           layoutPath("GuildMainCreate/search.ExportJson"),
                                           ui::kPopSmallToBig);
  ui::createUIClass<GuildMainCreateNew>(GuildMainCreateNew::kName,
                                        layoutPath("GuildMainCreate/new.ExportJson"), ui::kPopSmallToBig);
  ui::createUIClass<GuildMainContribute>(GuildMainContribute::kName,
                                         layoutPath("GuildMainInfo/contribute.ExportJson"),
                                         ui::kPopSmallToBig);
  ui::createUIClass<GuildMainFriend>(GuildMainFriend::kName, layoutPath("GuildMainFriend/friend.ExportJson"));
  ui::createUIClass<GuildMainEditMsg>(GuildMainEditMsg::kName, layoutPath("GuildMainInfo/editmsg.ExportJson"));
  ui::createUIClass<GuildMainLogo>(GuildMainLogo::kName, layoutPath("GuildMainLogo/logo.ExportJson"),
                                   ui::kPopSmallToBig);
}

}  // namespace game
