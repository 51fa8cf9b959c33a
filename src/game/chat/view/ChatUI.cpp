/*
 * Runs the chat window: its tabs, message list, input line, voice button, pickers, notices and
 * side panels. `ctor()` binds the controls and prepares handlers, `onShow()` starts the frame
 * updates, and `loadView()` fills the row pools a frame later and begins to listen for events.
 * Entries become pooled rows through `createChatUntil()`, stand in `chatlist` from oldest to
 * newest and are placed by `layoutRows()`. Voice presses work through flags shared in
 * `chatCommon()`, which outlast one touch. `onClose()` undoes the updates, listeners, rows and
 * panels.
 */
#include "game/chat/view/ChatUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/ports/ChatNotices.h"
#include "game/chat/ports/ChatPickers.h"
#include "game/chat/view/ChatViewRules.h"
#include "game/chat/view/ChatViewState.h"
#include "game/chat/view/TalkSound.h"
#include "game/friend/FriendData.h"
#include "game/friend/view/FriendViews.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/view/MailViews.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"
#include "ui/WindowCommands.h"

namespace game {

namespace {

// World and guild channels are numbers while the friend and mail tabs are strings;
// `isChannelNumber` and `isTab` rely on this difference.
const core::Value kWorld{std::int64_t{1}};
const core::Value kGuild{std::int64_t{3}};

void crumb(const char* text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
}

manager::SoundMgr* sounds() { return core::Services::current().find<manager::SoundMgr>(); }

FriendData* friends() { return core::Services::current().find<FriendData>(); }

bool isChannelNumber(const core::Value& v) { return v.isNumber(); }

bool isTab(const core::Value& v, const char* tab) { return v.isString() && v.asString() == tab; }

void musicOn() {
  giveTalkSoundBack();
}

}  // namespace

// --- creation ------------------------------------------------------------------------------

void ChatUI::ctor() {
  core::Services& root = core::Services::current();
  if (auto* expressions = dynamic_cast<ExpressionData*>(root.find<ui::ExpressionData>())) {
    // The flag belongs to the shared expression data, so later windows don't load the sheet again.
    if (!expressions->isload) {
      if (auto* loads = root.find<manager::LoadMgr>()) {
        loads->loadPlist(ExpressionData::kSheet, ExpressionData::kSheetTexture, manager::LoadMgr::MANUAL, "expressui");
      }
      expressions->isload = true;
    }
  }
  notice = ui::createUILayout("ChatNotice", kNotice, std::string(kName))->newInstance();
  if (!notice) {
    core::logMgr().error("chat window: layout missing:", kNotice);
    notice = engine::Node::create();
  }
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(chatControl(notice, "name", kNotice))) {
    img->loadTexture("image/ui/ChatUI/chatui_xitong.png");
  }
  noticeBg = chatControl(notice, "bg", kNotice);
  // Kept as the height of one line; `showNotice` multiplies it by the number of lines and mustn't
  // start from an already enlarged background.
  noticeBase = noticeBg->getContentSize();

  bg = field("bg");
  sc = fieldAs<engine::ui::ScrollView>("bg.sc");
  txt_input = field("bg.txt_input");
  chatvector = field("bg.chatvector");
  fasong = field("bg.fasong");
  clean = field("bg.clean");
  biaoqing = field("bg.biaoqing");
  add = field("bg.add");
  yuyin = field("bg.yuyin");
  yuyinme = field("bg.yuyin.me");
  kuan = field("bg.kuan");
  duihao = field("bg.duihao");
  anniu = field("bg.anniu");
  firiendlabel = field("bg.firiendlabel");
  holder = field("vector");
  static constexpr const char* kTabs[] = {"shijie1", "shijie2", "gonghui1", "gonghui2",
                                          "haoyou1", "haoyou2", "mail1",    "mail2"};
  for (std::size_t i = 0; i < tabButtons.size(); ++i) tabButtons[i] = field(kTabs[i]);
  // These controls are needed throughout. The early return leaves `tabs` null, which `onShow()`
  // and `loadView()` take as the sign to do nothing. The other controls are optional and checked
  // where they are used.
  if (!bg || !sc || !holder || !yuyin || !txt_input || !chatvector) {
    core::logMgr().error("chat window: layout lacks its controls:", kLayout);
    return;
  }
  hideMail();

  manager::popWayMgr().setSTBSkew(kSkew, 0);
  isUpRoleTopView = true;
  // The input line.
  const engine::Size box = txt_input->getContentSize();
  input = ui::TextInput::create(box.width, box.height);
  input->setMaxByteLength(ui::TextInput::kDefaultMaxLength);
  input->setPlaceHolder(kPlaceholder);
  input->setReturnType(engine::ui::EditBox::KeyboardReturnType::kSend);
  if (auto style = display::FontStyle::byName("ZH_5")) display::FontStyle::applyStyle(input.get(), style);
  // The input takes the place of the layout's text field, which supplies just the size and
  // position and is then hidden.
  input->setPosition(txt_input->getPosition());
  chatvector->addChild(input);
  txt_input->setVisible(false);

  std::vector<ui::TabEntry> entries;
  // `tabButtons` holds two nodes per tab, and the second of each pair is passed first: i = 1
  // passes nodes 3 and 2.
  for (std::size_t i = 0; i < 4; ++i) entries.push_back({tabButtons[2 * i + 1], tabButtons[2 * i]});
  // The values stand in tab order, counted from 1: world 1, guild 2, friends 3, mail 4. The
  // `setSelectedIndex` calls elsewhere depend on this order.
  tabs = ui::createTab(entries, {kWorld, kGuild, core::Value(ChatData::kFriendTab), core::Value(ChatData::kMailTab)}, true);
  // Selected before the listener is attached, so `selectTab` doesn't run while the window is still
  // being built.
  tabs->setSelectedIndex(1);
  tabs->addEventListener(this, [this](const ui::TabSelection& s) { selectTab(s.data); });

  auto tapped = [](const engine::NodePtr& n, std::function<void()> fn) {
    if (!n) return;
    ui::createScaleButton(n);
    ui::addTouchEnded(n, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
  };
  tapped(fasong, [this] { onSend(); });
  tapped(clean, [this] { onClean(); });
  tapped(biaoqing, [this] { onBiaoqing(); });
  tapped(add, [this] { onAdd(); });
  tapped(kuan, [this] { onKuan(); });
  anniuButton_ = PressButton::initBtn(anniu, false);
  voiceButton_ = PressButton::initBtn(yuyin);
  voiceButton_->addTouchBegan([this] { voicePress(); });
  // A finger that returns to the button runs the same code as a press; the `time` flag decides
  // there whether a recording may start.
  voiceButton_->addTouchMovedIn([this] { voicePress(); });
  voiceButton_->addTouchMoveOut([this] { voiceMoveOut(); });
  voiceButton_->addTouchEnded([this] { voiceRelease(); });
  voiceButton_->addTouchCancel([this] { voiceCancel(); });
  // The tick means that sound is on, the opposite of the stored close flag.
  if (duihao) duihao->setVisible(!chatData().getCloseSound());
  if (firiendlabel) firiendlabel->setVisible(false);

  sc->addEventListener([this](engine::ui::ScrollView* view, engine::ui::ScrollView::EventType e) {
    using E = engine::ui::ScrollView::EventType;
    // The inner container's y runs from -ph at the top of the list to 0 at the bottom, so
    // `percent` counts up from the bottom. An inner height of 1000 in a view of 400 gives ph 600,
    // and y -150 then gives 25.
    const double ph = view->getInnerContainerSize().height - view->getContentSize().height;
    const double y = view->getInnerContainerPosition().y;
    if (e == E::kScrolling) {
      percent = ph > 0 ? -y / ph * 100 : 0;
      // True once the list is pulled past its top edge. The bounce that follows reads it, so
      // reaching the top without pulling further loads nothing.
      flag = y < -ph;
    } else if (e == E::kBounceTop) {
      if (flag) loadMore();
    }
  });

  // The timer and the command hold the window weakly, so neither keeps it alive, and a late call
  // finds nothing to do.
  std::weak_ptr<ChatUI> weak = std::static_pointer_cast<ChatUI>(shared_from_this());
  rid_ = core::timerMgr().startTimer([weak](double) {
    if (auto self = weak.lock()) self->refreshRedPoints();
  }, 1);

  isrecord = false;
  recordtime = 0;
  recordui.reset();
  chatlist.clear();
  for (auto& p : pools) p.clear();
  if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(fasong)) {
    b->loadTextureNormal("image/ui/ChatUI/chatui_ff.png");
  }
  if (fasong) {
    if (auto inner = ui::fieldOf(*fasong, "fasong")) inner->setVisible(false);
  }
  ui::bindWindowCommand(*this, "chatother", [weak](const core::Command::Args& a) {
    auto self = weak.lock();
    if (!self || a.empty() || !a[0].isString()) return core::Value();
    chatData().isTime = false;
    std::string line = self->input ? self->input->getText() : std::string();
    chatCommon().sendMessage(line, a[0].asString());
    return core::Value();
  });

  // The handlers are kept in members because `removeListener` needs the same objects that
  // `addListener` got. They capture a plain `this`, so `stopListening()` must run before the
  // window goes away.
  onUpdate_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) { addWorld(d.get("type")); });
  onExp_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    if (input && d.isString()) input->setText(input->getText() + d.asString());
  });
  onDetail_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    addFriendDetail(d.isNumber() ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(d.asInt())) : std::nullopt);
  });
  onFriendChat_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { showFriendchat(); });
  onChatView_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) { onChatView(d); });
}

// --- showing -------------------------------------------------------------------------------

void ChatUI::onShow() {
  // Null when `ctor()` gave up on an incomplete layout.
  if (!tabs) return;
  // Hides the second tab, the guild channel.
  tabs->setIndexVible(2, false);
  core::command().run("friend list", {});
  flag = false;
  // Showing the window again without a close in between mustn't register a second update, which
  // would count time twice.
  if (!perFrame_) {
    core::timerMgr().callPerFrame(this, [this](double dt) { update(dt); });
    perFrame_ = true;
  }
  std::weak_ptr<ChatUI> weak = std::static_pointer_cast<ChatUI>(shared_from_this());
  core::timerMgr().runNextFrame([weak] {
    if (auto self = weak.lock()) self->loadView();
  });
  auto& chat = chatData();
  // Mail and friends open at once. `loadView()` runs a frame later and leaves them in place, as it
  // fills the world list only for the type "server".
  if (chat.isType == "mail") {
    tabs->setSelectedIndex(4);
    chat.setChannel(core::Value(ChatData::kMailTab));
    hideChat();
    showMail();
  } else if (chat.isType == "haoyou") {
    tabs->setSelectedIndex(3);
    hideChat();
    hideMail();
    chat.setChannel(core::Value(ChatData::kFriendTab));
    showFriendUI();
  }
}

void ChatUI::loadView() {
  // The window may have been hidden during the frame between the request and this call.
  if (!tabs || !_isShow) return;
  // Done once per opening: `onClose()` empties the pools and clears the flag.
  if (!loaded) {
    for (int p = 0; p < 4; ++p) {
      for (std::size_t i = 0; i < kPoolStart; ++i) pools[static_cast<std::size_t>(p)].push_back(ChatRow::create(p));
    }
    loaded = true;
  }
  auto& chat = chatData();
  // A request for the friend tab works once and takes precedence over `isType`.
  if (chat.isFriend) {
    chat.isFriend = false;
    tabs->setSelectedIndex(3);
    hideChat();
    hideMail();
    chat.setChannel(core::Value(ChatData::kFriendTab));
    showFriendUI();
  } else if (chat.isType == "server") {
    tabs->setSelectedIndex(1);
    initChatList(kWorld);
    showChat();
  }
  // Resets the request, so the next opening shows the world chat unless something asks for another
  // tab.
  chat.isType = "server";
  // Comes after the pools and the first list, so no event can add a row before they exist.
  startListening();
}

void ChatUI::startListening() {
  // The flag keeps the listeners from being added twice, which would add each new message twice.
  if (listening_) return;
  auto& events = core::eventMgr();
  events.addListener(core::EventType::UpdateChat, onUpdate_);
  events.addListener(core::EventType::AddExp, onExp_);
  events.addListener(core::EventType::addFriendDetail, onDetail_);
  events.addListener(core::EventType::ShowFriendChat, onFriendChat_);
  events.addListener(core::EventType::ShowChatView, onChatView_);
  listening_ = true;
}

void ChatUI::stopListening() {
  if (!listening_) return;
  auto& events = core::eventMgr();
  events.removeListener(core::EventType::UpdateChat, onUpdate_);
  events.removeListener(core::EventType::AddExp, onExp_);
  events.removeListener(core::EventType::addFriendDetail, onDetail_);
  events.removeListener(core::EventType::ShowFriendChat, onFriendChat_);
  events.removeListener(core::EventType::ShowChatView, onChatView_);
  listening_ = false;
}

void ChatUI::selectTab(const core::Value& data) {
  auto& chat = chatData();
  hideFriendUI();
  // Leaving a private talk by any tab ends it; `backHandler()` reads this id to decide whether to
  // return to the friend list.
  if (auto* f = friends()) f->isFriendChatId.reset();
  if (isChannelNumber(data)) {
    crumb("ChatUI click up chat");
    hideMail();
    showChat();
    chat.setChannel(data);
    // Lets the new list reuse the pools from their first row. That requires `chatlist` to be
    // emptied before rows are taken, which `initChatList` does.
    chatViewState().resetCursors();
    initChatList(data);
  } else if (isTab(data, ChatData::kMailTab)) {
    crumb("ChatUI click up mail");
    hideChat();
    showMail();
    chat.setChannel(data);
  } else if (isTab(data, ChatData::kFriendTab)) {
    crumb("ChatUI click up const_haoyou");
    hideChat();
    hideMail();
    chat.setChannel(data);
    showFriendUI();
  }
}

// --- panels --------------------------------------------------------------------------------

void ChatUI::showChat() {
  if (!bg) return;
  bg->setVisible(true);
  if (firiendlabel) firiendlabel->setVisible(false);
}

void ChatUI::hideChat() {
  if (bg) bg->setVisible(false);
  // The pickers and the detail panel are children of the window and not of `bg`, so hiding `bg`
  // wouldn't hide them.
  closePickers();
  closeDetail();
}

void ChatUI::showFriendUI() {
  if (!holder) return;
  // The hide methods take the holder out of the tree while the member keeps it alive, so it is put
  // back when needed.
  if (!holder->getParent()) addChild(holder);
  holder->setVisible(true);
  social.showTab(SocialTabs::kFriendTab);
  if (auto* f = friends()) f->isFriendChatId.reset();
}

void ChatUI::hideFriendUI() {
  if (holder && holder->getParent()) holder->removeFromParent();
  // Only acts while the friend tab is current, so an open mail tab keeps its mark in `social`. The
  // friend panel itself is kept for later use.
  if (social.current == SocialTabs::kFriendTab && social.friendUI) {
    social.friendUI->removeFromParent();
    social.current.clear();
  }
}

void ChatUI::showMail() {
  if (!holder) return;
  if (!holder->getParent()) addChild(holder);
  holder->setVisible(true);
  if (social.showTab(SocialTabs::kMailTab) && social.mailUI) social.mailUI->setPosition({-4, -4});
}

void ChatUI::hideMail() {
  if (holder && holder->getParent()) holder->removeFromParent();
  if (social.mailUI) {
    // Unlike the friend panel, the mail panel is released and dropped here, not kept for the next
    // showing.
    social.mailUI->releaseAll();
    social.mailUI->removeFromParent();
    social.mailUI.reset();
    if (social.current == SocialTabs::kMailTab) social.current.clear();
  }
}

void ChatUI::closePickers() {
  for (auto* p : {&chatadd, &chatexp}) {
    if (*p) (*p)->removeFromParent();
    p->reset();
  }
}

void ChatUI::closeDetail() {
  if (!friend_detail) return;
  friend_detail->onClose();
  friend_detail->removeFromParent();
  friend_detail.reset();
}

// --- lists ---------------------------------------------------------------------------------

ChatRowPtr ChatUI::createChatUntil(const ChatEntry& entry) {
  const auto pool = chat_view::poolOf(entry.type, entry.length);
  // An entry that fits no pool gets no row; callers skip a null result.
  if (!pool) return nullptr;
  auto& list = pools[static_cast<std::size_t>(*pool)];
  auto& cursor = chatViewState().cursors[static_cast<std::size_t>(*pool)];
  ChatRowPtr row;
  // Cursors count from 1: with 10 rows and cursor 3 the entry goes into `list[2]`, and the cursor
  // moves to 4. A cursor of 0 would read before the list. Rows at or after the cursor are taken
  // without checking whether they are shown, so a cursor reset must go with clearing `chatlist`,
  // or a visible message would be overwritten.
  if (cursor <= list.size()) {
    row = list[cursor - 1];
    row->refreshData(entry);
  } else {
    // Past the cursor a row that no longer shows is taken before a new one is made, so a
    // flood of messages keeps the pool at what the window shows.
    auto unused = std::find_if(list.begin(), list.end(), [this](const ChatRowPtr& r) {
      return std::find(chatlist.begin(), chatlist.end(), r) == chatlist.end();
    });
    if (unused != list.end()) {
      row = *unused;
      row->refreshData(entry);
    } else {
      row = ChatRow::create(*pool, &entry);
      list.push_back(row);
    }
  }
  // Moves on for reused and new rows too, so once past the pool's size it stays there until the
  // cursors are reset.
  ++cursor;
  return row;
}

void ChatUI::layoutRows() {
  std::vector<engine::NodePtr> rows;
  for (const auto& row : chatlist) rows.push_back(row->node);
  stackRows(*sc, rows);
}

void ChatUI::jumpBottom() {
  sc->jumpToBottom();
  // Set by hand, so that `percent` is right even before a scroll event arrives.
  percent = 0;
}

void ChatUI::initChatList(const core::Value& channel) {
  if (!sc) return;
  auto& chat = chatData();
  chatlist.clear();
  // Must come before `getInitList()`, which takes no argument and so can't be told the channel.
  chat.setChannel(channel);
  std::vector<ChatEntry> source;
  if (isTab(channel, ChatData::kFriendTab)) {
    const auto& partner = chat.getChatWithFriendData();
    if (partner) {
      // A private talk is copied whole; a partner without one leaves the list empty.
      if (const auto* talk = chat.getFriendChatList(partner->friend_id)) source.assign(talk->begin(), talk->end());
    }
  } else {
    source = chat.getInitList();
  }
  for (const auto& e : source) {
    // The source runs from newest to oldest, so each row goes in front: e1, e2, e3 end up as e3,
    // e2, e1. Inserting at the end would turn the talk upside down.
    if (auto row = createChatUntil(e)) chatlist.insert(chatlist.begin(), row);
  }
  layoutRows();
  jumpBottom();
}

void ChatUI::addWorld(const core::Value& type) {
  if (!sc) return;
  const auto list = chatData().getWordListBy(type);
  if (list.empty()) return;
  // The oldest row leaves before a new one is requested, so that `createChatUntil` can find it
  // unused and refill it instead of enlarging the pool.
  if (chatlist.size() >= chat_view::kWindowRows) chatlist.erase(chatlist.begin());
  auto row = createChatUntil(list.front());
  if (!row) return;
  chatlist.push_back(row);
  layoutRows();
  switch (chat_view::newRowJump(chatlist.size(), percent)) {
    case chat_view::Jump::bottom: jumpBottom(); break;
    // `percent` counts from the bottom and the scroll view from the top, so 25 becomes 75.
    case chat_view::Jump::keep: sc->jumpToPercentVertical(100 - percent); break;
    case chat_view::Jump::top:
      sc->jumpToTop();
      percent = 100;
      break;
  }
}

void ChatUI::loadMore() {
  auto& chat = chatData();
  if (!sc || !isChannelNumber(chat.getChannel())) return;  // a private talk is listed whole
  const auto more = chat.getMoreList();
  double added = 0;
  for (const auto& e : more) {
    if (auto row = createChatUntil(e)) {
      // Each older entry goes above the one before, as in `initChatList`.
      chatlist.insert(chatlist.begin(), row);
      added += row->height();
    }
  }
  if (added == 0) return;
  layoutRows();
  // Needs the new inner height, so it must follow `layoutRows()`. The height added above goes into
  // the target, since the old rows have moved down by that much.
  sc->jumpToPercentVertical(chat_view::pageJumpPercent(added, sc->getInnerContainerSize().height));
}

void ChatUI::showFriendchat() {
  hideFriendUI();
  showChat();
  // Must follow `showChat()`, which hides this label.
  if (firiendlabel) firiendlabel->setVisible(true);
  initChatList(core::Value(ChatData::kFriendTab));
  auto& state = chatViewState();
  const auto& partner = chatData().getChatWithFriendData();
  // Without a partner name, the name left by the last avatar tap stays in use.
  if (partner && !partner->friend_name.empty()) state.name = partner->friend_name;
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(firiendlabel)) t->setString("与 " + state.name + " 聊天中...");
}

void ChatUI::addFriendDetail(std::optional<std::uint32_t> roleId) {
  // A tap on the player's own avatar does nothing, and an open panel stays as it is.
  if (roleId && *roleId == gameData().id) return;
  // An open panel is closed and not refilled, even if another player was tapped; the next tap
  // opens the new one.
  if (friend_detail) {
    closeDetail();
    return;
  }
  if (!roleId) return;
  if (chatadd) {
    chatadd->removeFromParent();
    chatadd.reset();
  }
  friend_detail = FriendDetail::create();
  friend_detail->setRoleId(*roleId);
  const engine::Size size = friend_detail->getSize();
  const double right = bg ? bg->getPositionX() + bg->getContentSize().width : 0;
  // Stands 10 to the right of the chat background, and y depends on the panel's height: a height
  // of 300 gives y 260.
  friend_detail->setPosition({right + 10, 560 - size.height});
  addChild(friend_detail, 5);
}

void ChatUI::onChatView(const core::Value& event) {
  // Missing fields count as 0 and false, so an incomplete event still runs through the rows and
  // simply has to match one.
  const auto roleid = static_cast<std::uint32_t>(event.get("roleid").intOr(0));
  const auto index = static_cast<std::uint32_t>(event.get("index").intOr(0));
  const bool isover = event.get("isover").boolOr(false);
  for (auto& row : chatlist) {
    if (row->voice && row->voiceRow.matches(roleid, index)) row->voiceRow.onChatViewWindow(roleid, index, isover);
  }
}

// --- buttons -------------------------------------------------------------------------------

void ChatUI::onSend() {
  if (!input) return;
  std::string line = input->getText();
  if (line.empty()) {
    showErrorTip(kEmpty);
    return;
  }
  chatCommon().sendMessage(line);
  // Shows whatever `line` holds after the send, so the field isn't cleared separately here.
  input->setText(line);
  if (auto* expressions = dynamic_cast<ExpressionData*>(core::Services::current().find<ui::ExpressionData>())) {
    expressions->resetCount();
  }
}

void ChatUI::onClean() {
  crumb("ChatUI click clean");
  if (input) input->setText("");
  if (auto* expressions = dynamic_cast<ExpressionData*>(core::Services::current().find<ui::ExpressionData>())) {
    expressions->resetCount();
  }
}

void ChatUI::onKuan() {
  crumb("ChatUI click kuan");
  if (!duihao) return;
  // Read before the switch. A visible tick means sound is on, so the old state is the new close
  // flag: ticked becomes hidden, and the sound is closed.
  const bool ticked = duihao->isVisible();
  duihao->setVisible(!ticked);
  chatData().setCloseSound(ticked);
}

void ChatUI::onAdd() {
  crumb("ChatUI click add");
  // The button is a toggle: a second tap closes the picker. Opening it first closes the detail
  // panel and the emoticon picker, which would take the same place beside the chat.
  if (chatadd) {
    chatadd->removeFromParent();
    chatadd.reset();
    return;
  }
  closeDetail();
  if (chatexp) {
    chatexp->removeFromParent();
    chatexp.reset();
  }
  chatadd = ports::chatPickerPort().newAttachmentPicker();
  // The port may return no picker; then nothing is added, and the next tap tries again.
  if (chatadd && bg) {
    chatadd->setPosition({bg->getPositionX() + bg->getContentSize().width + 10, bg->getPositionY()});
    addChild(chatadd, 5);
  }
}

void ChatUI::onBiaoqing() {
  crumb("ChatUI click biaoqing");
  // Works like `onAdd()` with the two pickers exchanged, so that one of them at most is open.
  if (chatexp) {
    chatexp->removeFromParent();
    chatexp.reset();
    return;
  }
  closeDetail();
  if (chatadd) {
    chatadd->removeFromParent();
    chatadd.reset();
  }
  chatexp = ports::chatPickerPort().newEmoticonPicker();
  if (chatexp && bg) {
    chatexp->setPosition({bg->getPositionX() + bg->getContentSize().width + 10, bg->getPositionY()});
    addChild(chatexp, 5);
  }
}

// --- voice ---------------------------------------------------------------------------------

void ChatUI::voicePress() {
  crumb("ChatUI click down yuyin");
  auto& common = chatCommon();
  // Set before the checks below, so a finger back on the button is noted even when no recording
  // starts.
  common.out = true;
  // `time` acts as a lock: it is cleared here and set again by the delayed calls after a release
  // or cancel. Until then, further presses, or moving back onto the button in the same touch,
  // start nothing.
  if (!common.time || !chatData().isCanChat()) return;
  common.time = false;
  if (!common.canSend) return;
  keepTalkSoundSilent();
  if (auto* s = sounds()) {
    s->stopAllEffects();
    s->pauseAllMusic();
    s->setPlayChat(true);
  }
  // An overlay left from moving out still exists, so it is used again rather than added a second
  // time.
  const bool fresh = !recordui;
  if (fresh) {
    recordui = ChatRecord::createView();
    recordui->node->setAnchorPoint({0.5, 0.5});
    recordui->node->setPosition(convertToNodeSpace({480, 320}));
    addChild(recordui->node, 100);
  }
  // Together with the checks before each `recordStop()`, this flag gives every start one matching
  // stop.
  if (!isrecord) common.recordStart();
  isrecord = true;
  if (fresh || !recordui->recordShown()) recordui->showRecord();
  common.iscancel = false;
}

void ChatUI::voiceMoveOut() {
  crumb("ChatUI click up yuyin");
  auto& common = chatCommon();
  common.out = false;
  // A recording under way stops even when the cooldown began while the button was held.
  if (!isrecord && (!chatData().isCanChat() || !common.canSend)) return;
  musicOn();
  if (isrecord) common.recordStop();
  isrecord = false;
  // The overlay stays, now with the cancel panel, until the touch ends and the release or cancel
  // handler removes it.
  if (recordui) recordui->showCancel();
  common.iscancel = true;
}

void ChatUI::voiceRelease() {
  crumb("ChatUI click up yuyin");
  auto& common = chatCommon();
  common.showTip();
  // Read once, so that the check before the stop and the one before the send agree even if the
  // cooldown changes in between.
  const bool allowed = chatData().isCanChat();
  if (!allowed && isrecord) {
    // In the cooldown this touch's clip is not sent: its recognised text must not go out
    // either. A touch that recorded nothing leaves the flag to an earlier clip.
    common.out = false;
  }
  musicOn();
  if (recordui) {
    recordui->node->removeFromParent();
    recordui.reset();
  }
  if (isrecord) common.recordStop();
  // Must run in this call: once `isrecord` is false, the next `update()` sets `recordtime` to 0
  // and the clip's length is lost.
  if (allowed) common.setSound(recordtime, chatData().getChannel());
  isrecord = false;
  // Captures nothing of the window, so the flags are restored even if the window has been closed
  // by then.
  core::timerMgr().callLater([] {
    chatCommon().time = true;
    chatCommon().canSend = true;
  }, 2);
}

void ChatUI::voiceCancel() {
  crumb("ChatUI click up yuyin");
  auto& common = chatCommon();
  common.out = false;
  common.showTip();
  musicOn();
  if (isrecord) common.recordStop();
  if (recordui) {
    recordui->node->removeFromParent();
    recordui.reset();
  }
  isrecord = false;
  common.iscancel = true;
  // After a cancel `canSend` returns at once, and only `time` waits for the delay. Nothing is
  // handed to `setSound` on this path.
  common.canSend = true;
  core::timerMgr().callLater([] { chatCommon().time = true; }, 2);
}

// --- frames --------------------------------------------------------------------------------

void ChatUI::update(double dt) {
  showNotice(dt);
  auto& chat = chatData();
  auto* programs = core::Services::current().find<display::ProgramMgr>();
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(yuyinme);
  if (!chat.isCanChat()) {
    if (programs && yuyin) programs->setGray(yuyin.get());
    if (bar) bar->setPercent(chat_view::gaugePercent(chat.getLeftTime(), chat.getLimitTime()));
  } else {
    if (programs && yuyinme) programs->setNormal(yuyinme.get());
    if (bar) bar->setPercent(100);
  }
  // Counts only while recording and falls back to 0 in the first frame after it, so a new
  // recording starts from 0.
  recordtime = isrecord ? recordtime + dt : 0;
  if (recordui) recordui->recording();
}

void ChatUI::refreshRedPoints() {
  const auto mail = chat_view::mailPoint(ChatData::getMailFlag(), MailBoxData::countUnReadMail());
  const auto* f = friends();
  const auto fr = chat_view::friendPoint(f ? f->getAwaitNum() : 0);
  // Places 6 and 7 are the two mail nodes, and 4 and 5 the two friend nodes. Both of a pair get
  // the point, as either can be the one shown.
  for (std::size_t i : {6u, 7u}) {
    if (tabButtons[i]) ui::setButtonPointWithNum(tabButtons[i], mail.show, mail.text);
  }
  for (std::size_t i : {4u, 5u}) {
    if (tabButtons[i]) ui::setButtonPointWithNum(tabButtons[i], fr.show, fr.text);
  }
}

void ChatUI::showNotice(double dt) {
  auto& notices = ports::chatNoticePort();
  const int answer = notices.addTime(dt);
  // Both answers take the old notice down. `kNone` ends here, while `kNext` goes on below and
  // builds the following line in the same frame.
  if (answer == ports::ChatNoticePort::kNone || answer == ports::ChatNoticePort::kNext) {
    if (text) text->removeFromParent();
    text = nullptr;
    notice->removeFromParent();
    if (answer == ports::ChatNoticePort::kNone) return;
  }
  // This runs every frame; while a label is up, the method stops here instead of building it
  // again.
  if (text || !bg || notices.getChatData().empty()) return;
  const std::string& line = notices.getChatData().front().text;
  const int n = chat_view::noticeLines(line, chat_view::kWindowNoticeRef);
  // A one-line height of 30 with two lines gives 60.
  const double height = noticeBase.height * n;
  noticeBg->setContentSize({noticeBase.width, height});
  auto label = engine::Label::createWithTTF(line, std::string(display::FontNames::HEITI), 18, {380, height});
  display::addOutline(label.get(), {0, 0, 0, 255}, 2);
  label->setAnchorPoint({0, 0});
  label->setPosition({60, 0});
  notice->addChild(label);
  text = label;
  if (!notice->getParent()) {
    // Subtracting the notice's own height keeps its top edge at the top of the message list,
    // however many lines it has.
    notice->setPosition({sc->getPositionX(), sc->getPositionY() + sc->getContentSize().height - height});
    bg->addChild(notice, 10);
  }
}

// --- back and close ------------------------------------------------------------------------

bool ChatUI::backHandler() {
  crumb("ChatUI click up backHandler");
  // Each call closes one layer, from the top one down: a picker, then the detail panel, then the
  // friend panel's windows or a private talk.
  if (chatadd) {
    chatadd->removeFromParent();
    chatadd.reset();
    return true;
  }
  if (chatexp) {
    chatexp->removeFromParent();
    chatexp.reset();
    return true;
  }
  if (friend_detail) {
    closeDetail();
    return true;
  }
  bool handled = false;
  if (social.friendUI) handled = social.friendUI->hideOtherAllWin();
  auto* f = friends();
  // In a private talk, back returns to the friend list instead of closing the window.
  if (f && f->isFriendChatId && isTab(chatData().getChannel(), ChatData::kFriendTab)) {
    hideChat();
    showFriendUI();
    handled = true;
  }
  // False means that nothing was left to close here.
  return handled;
}

void ChatUI::onClose() {
  auto& chat = chatData();
  chat.setChannel(kWorld);
  // Forgets the last time header, so the next opening decides its headers afresh.
  chatViewState().header = {};
  chat.saveYuyin();
  chatlist.clear();
  for (auto& p : pools) {
    // Closing a row releases its buttons and handlers even if something else still holds the row.
    for (auto& row : p) row->close();
    p.clear();
  }
  loaded = false;
  // The per-frame call captures a plain `this`, so it must end with the window.
  core::timerMgr().killPerFrame(this);
  perFrame_ = false;
  stopListening();
  // Comes before `social.close()`, so the mail panel can still release its contents.
  if (social.mailUI) hideMail();
  rid_ = core::timerMgr().killTimer(rid_);
  social.close();
  closeDetail();
  if (auto* f = friends()) f->isFriendChatId.reset();
  if (recordui) {
    recordui->node->removeFromParent();
    recordui.reset();
  }
  isrecord = false;
}

void registerChatWindow() {
  // Ties the window's name to its class and layout, so this must run before the window is opened
  // by name.
  ui::createUIClass<ChatUI>(ChatUI::kName, ChatUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
