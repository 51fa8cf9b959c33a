/*
 * Runs the main screen's chat strip: the latest messages, a notice board, the chat and mail
 * buttons and a hold-to-record button. createView builds the nodes, while onShow fills the list
 * and starts the listeners and the per-frame update, which onClose ends again. New entries arrive
 * as events and become rows, the oldest row being reused once the list is full. The record
 * button's callbacks drive the recorder, the overlay and the music together, and update measures
 * the clip's length in between. The recorder's flags, the play queue and the music flag are shared
 * state outside the strip.
 */
#include "game/chat/view/MainChatUI.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/ports/ChatNotices.h"
#include "game/chat/view/ChatRows.h"
#include "game/chat/view/ChatViewRules.h"
#include "game/chat/view/ChatViewState.h"
#include "game/chat/view/TalkSound.h"
#include "game/friend/FriendData.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/RedPoint.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"
#include "utils/DateTools.h"
#include "utils/MathUtil.h"
#include "utils/StringTools.h"

namespace game {

namespace {

constexpr int kWorld = 1;

void crumb(const char* text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
}

manager::SoundMgr* sounds() { return core::Services::current().find<manager::SoundMgr>(); }

display::ProgramMgr* programs() { return core::Services::current().find<display::ProgramMgr>(); }

// Nodes that are not widgets, such as plain nodes, are passed over.
void touchable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}

engine::NodePtr need(const engine::NodePtr& root, const char* path, const char* layout) {
  return chatControl(root, path, layout);
}

// Measured at size 12; refreshData multiplies by 1.5 to get the width at size 18.
double labelWidth(const std::string& text) { return core::StringTools::getStringWidth(text, 12); }

}  // namespace

// --- row ---------------------------------------------------------------------------------

std::shared_ptr<MainChatUntil> MainChatUntil::createView(const ChatEntry* entry, int channel) {
  // setup is separate from construction because it calls weak_from_this, which needs the shared
  // pointer to exist already. Without an entry the row stays empty until refreshData.
  auto r = std::make_shared<MainChatUntil>();
  r->setup();
  if (entry) r->refreshData(*entry, channel);
  return r;
}

MainChatUntil::~MainChatUntil() { onClose(); }

void MainChatUntil::setup() {
  node = ui::getLayout(kLayout);
  if (!node) {
    core::logMgr().error("chat view: layout missing:", kLayout);
    node = engine::Node::create();
  }
  vector = need(node, "vector", kLayout);
  sound = need(node, "sound", kLayout);
  soundplay = need(node, "sound.soundplay", kLayout);
  soundstop = need(node, "sound.soundstop", kLayout);
  time = need(node, "sound.time", kLayout);
  // The sizes as laid out. refreshData enlarges the nodes for long texts and has to start from
  // these each time.
  rowBase_ = node->getContentSize();
  vectorBase_ = vector->getContentSize();
  soundPos_ = sound->getPosition();
  std::weak_ptr<MainChatUntil> weak = weak_from_this();
  // The voice reports which of the two buttons to show. The pointer is weak because the voice is
  // part of the row itself.
  voice.onShow = [weak](bool stopShown) {
    if (auto self = weak.lock()) {
      self->soundstop->setVisible(stopShown);
      self->soundplay->setVisible(!stopShown);
    }
  };
  soundButton_ = PressButton::initBtn(sound, false);
  soundButton_->addTouchEnded([weak] {
    crumb("MainChatUntil click up sound");
    auto self = weak.lock();
    // Taps do nothing while the shared isPlaying flag is set; otherwise the visible button tells
    // whether this tap stops or starts the clip.
    if (!self || chatData().isPlaying) return;
    if (self->soundstop->isVisible()) {
      self->voice.stopSound();
    } else {
      self->voice.playSound();
    }
  });
  ui::createScaleButton(soundplay);
  ui::createScaleButton(soundstop);
  ui::addTouchEnded(soundplay, [weak](const display::TouchArgs&) {
    crumb("MainChatUntil click up soundplay");
    auto self = weak.lock();
    if (self && !chatData().isPlaying) self->voice.playSound();
  });
  ui::addTouchEnded(soundstop, [weak](const display::TouchArgs&) {
    crumb("MainChatUntil click up soundstop");
    auto self = weak.lock();
    if (self && !chatData().isPlaying) self->voice.stopSound();
  });
  ui::createScaleButton(vector, {.scaleOnPress = false, .lighten = false});
  touchable(vector, false);
}

// Reached from the strip and again from the destructor, so it must bear being called twice: the
// button is gone after the first call.
void MainChatUntil::onClose() {
  voice.onShow = nullptr;
  if (soundButton_) soundButton_->close();
  soundButton_.reset();
}

// Serves new and reused rows alike, so each thing an earlier entry may have left (link, text,
// size, clip) is reset before the new one is put in.
void MainChatUntil::refreshData(const ChatEntry& entry, int channel) {
  data = entry;
  // An entry without a time takes the server's present one, in the row's copy; the caller's entry
  // is unchanged.
  if (data->time == 0) data->time = gameData().getServerTime();
  // The previous link goes first.
  hasLink = false;
  touchable(vector, false);
  ui::addTouchBegan(vector, nullptr);
  if (rich_text) rich_text->removeFromParent();
  rich_text = nullptr;
  // Without this a short line in a reused row would keep the height of the long one before it.
  vector->setContentSize(vectorBase_);
  node->setContentSize(rowBase_);

  const std::string prefix = chat_view::stripPrefix(entry.purview, channel);
  // A length other than 0 marks a voice entry; its text then goes through the voice markup and its
  // text_ext is not read.
  issound_ = entry.length != 0;
  ui::RichTextLayout l;
  l.width = kTextWidth;
  if (issound_) {
    markup = chat_view::stripVoiceMarkup(prefix, entry.name, entry.text);
    l.rowGap = 2;
  } else {
    std::optional<ChatLink> link;
    std::optional<core::Value> record;
    if (!entry.text_ext.empty()) {
      record = ChatAddData::read(entry.text_ext);
      // A link needs both a readable record and a link in it; otherwise the entry is shown as
      // plain text and `vector` stays untouchable.
      if (record) link = ChatAddData::link(*record);
    }
    markup = chat_view::stripTextMarkup(prefix, entry.name, entry.text, link);
    l.rowGap = 1;
    l.fixedIndent = 10;
    if (link) {
      hasLink = true;
      touchable(vector, true);
      // The handler outlives this call, so it keeps its own copy of the record.
      auto rec = *record;
      ui::addTouchBegan(vector, [rec](const display::TouchArgs&) {
        crumb("MainChatUntil click vector");
        ChatAddData::tap(rec);
      });
    }
  }
  rich_text = engine::Node::create();
  vector->addChild(rich_text);
  ui::RichTextUtil::DisposeRichText(markup, rich_text, l);
  // Lines hang below the node's origin at negative y, so the lowest child can reach deeper than
  // the content height tells. With a content height of 20 and a lowest child at -46, h is 46; over
  // a base of 30 both `vector` and the row grow by 16.
  double low = 0;
  for (const auto& c : rich_text->getChildren()) low = std::min(low, c->getPositionY());
  const double h = std::max(rich_text->getContentSize().height, -low);
  double growth = 0;
  if (h > vectorBase_.height) {
    growth = h - vectorBase_.height;
    vector->setContentSize({vectorBase_.width, h});
    node->setContentSize({rowBase_.width, rowBase_.height + growth});
  }
  rich_text->setPositionY(vector->getContentSize().height);  // hangs from the top

  sound->setVisible(issound_);
  touchable(soundplay, issound_);
  touchable(soundstop, issound_);
  // Comes before the return for text entries, so a reused row does not keep the clip of its former
  // voice entry.
  voice.clear();
  if (!issound_) return;
  voice.setEntry(*data, true);
  soundplay->setVisible(true);
  soundstop->setVisible(false);
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(time)) {
    t->setString(std::to_string(static_cast<long long>(voice.length)) + "''");
  }
  // Puts the voice button behind the name. The width is taken with this fixed prefix whatever the
  // channel: a measured 60 becomes 90, plus 15 gives 105 to the right of `vector`. The button
  // rises by the row's growth.
  const double x = vector->getPositionX() + 1.5 * labelWidth("(公会)" + entry.name + ":") + 15;
  sound->setPosition({x, soundPos_.y + growth});
}

// --- strip -------------------------------------------------------------------------------

std::shared_ptr<MainChatUI> MainChatUI::createView() {
  auto s = std::make_shared<MainChatUI>();
  s->root_ = ui::getLayout(kLayout);
  if (!s->root_) {
    core::logMgr().error("chat view: layout missing:", kLayout);
    s->root_ = engine::Node::create();
  }
  auto& chat = chatData();
  // Drawn when the index is still 0; a value already there is kept, so building the strip again
  // does not change it.
  if (chat.sound_index == 0) chat.sound_index = static_cast<std::uint32_t>(core::MathUtil::random(100, 100000));
  const auto& r = s->root_;
  s->bg = need(r, "bg", kLayout);
  s->sc = std::dynamic_pointer_cast<engine::ui::ScrollView>(ui::fieldPath(*r, "bg.sc"));
  if (!s->sc) {
    core::logMgr().error("chat view: no scroll list bg.sc in", kLayout);
    s->sc = engine::makeNode<engine::ui::ScrollView>();
    s->bg->addChild(s->sc);
  }
  s->chatbtn = need(r, "bg.chatbtn", kLayout);
  s->mailbtn = need(r, "bg.mailbtn", kLayout);
  s->recordbtn = need(r, "bg.recordbtn", kLayout);
  s->me = need(r, "bg.recordbtn.me", kLayout);
  s->bg1 = need(r, "bg1", kLayout);
  s->bg1coin = need(r, "bg1.coin", kLayout);
  s->bg1vector = need(r, "bg1.vector", kLayout);
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(s->bg1coin)) img->loadTexture("image/ui/ChatUI/chatui_xitong.png");
  s->bg1->setVisible(false);
  ui::createScaleButton(s->sc, {.scaleOnPress = false, .lighten = false});
  ui::createScaleButton(s->chatbtn);
  ui::createScaleButton(s->mailbtn);
  ui::createScaleButton(s->bg, {.scaleOnPress = false, .lighten = false});
  MainChatUI* self = s.get();  // the buttons live in the strip's own tree
  ui::addTouchEnded(s->bg, [self](const display::TouchArgs&) { self->openChat("MainChatUI click up bg"); });
  ui::addTouchEnded(s->sc, [self](const display::TouchArgs&) { self->openChat("MainChatUI click up sc"); });
  ui::addTouchEnded(s->chatbtn, [self](const display::TouchArgs&) { self->openChat("MainChatUI click up chatbtn"); });
  ui::addTouchEnded(s->mailbtn, [self](const display::TouchArgs&) { self->mailbtnTouch(); });
  if (auto* p = programs()) p->setGray(s->recordbtn.get());
  s->mailbtn->setVisible(false);
  s->sc->addEventListener([self](engine::ui::ScrollView* view, engine::ui::ScrollView::EventType) {
    // Percent runs from 0 at the bottom to 100 at the top. With an inner height of 500 in a view
    // of 100, ph is 400, and an inner y of -100 gives 25. A list that does not exceed its view
    // counts as 0.
    const double ph = view->getInnerContainerSize().height - view->getContentSize().height;
    self->percent = ph > 0 ? -view->getInnerContainerPosition().y / ph * 100 : 0;
    self->percentSet = true;
  });
  s->onUpdate_ = core::EventMgr::handler([self](const core::Value& d, const core::EventName&) { self->addWorld(d); });
  s->onRemove_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {});
  s->onChatView_ = core::EventMgr::handler([self](const core::Value& d, const core::EventName&) { self->ShowChatView(d); });
  return s;
}

MainChatUI::~MainChatUI() {
  // At teardown the root's services may be gone one by one: only what is still there.
  core::Services* root = core::Services::currentOrNull();
  // The timer and listener callbacks hold a raw pointer to the strip, so they must be gone before
  // it is. After onClose active_ is false and the listeners are already removed.
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) timers->killPerFrame(this);
  if (auto* events = root->find<core::EventMgr>(); events && active_) {
    events->removeListener(core::EventType::ShowChatView, onChatView_);
    events->removeListener(core::EventType::UpdateMainChat, onUpdate_);
    events->removeListener(core::EventType::RemoveMainChat, onRemove_);
  }
  active_ = false;
}

void MainChatUI::openChat(const char* trail) {
  crumb(trail);
  // isType is set before the command, so it already holds the wanted page when the command runs;
  // mailbtnTouch does the same with "mail".
  chatData().isType = "server";
  core::command().run("ui show", {core::Value("ChatUI"), core::Value(static_cast<std::int64_t>(manager::SPECIAL))});
}

void MainChatUI::mailbtnTouch() {
  crumb("MainChatUI click up mailbtnTouch");
  chatData().isType = "mail";
  core::command().run("ui show", {core::Value("ChatUI"), core::Value(static_cast<std::int64_t>(manager::SPECIAL))});
}

void MainChatUI::onShow() {
  // Ends a recording and overlay left from before, so the strip starts with no clip under way.
  chatCommon().recordStop();
  deleteRecord();
  isrecord = false;
  recordButton_ = PressButton::initBtn(recordbtn, true, true);
  recordButton_->addTouchBegan([this] { recordPress(); });
  recordButton_->addTouchMovedIn([this] { recordMoveIn(); });
  recordButton_->addTouchMoveOut([this] { recordMoveOut(); });
  recordButton_->addTouchEnded([this] { recordRelease(); });
  recordButton_->addTouchCancel([this] { recordCancel(); });
  initChatList(kWorld);
  auto& timers = core::timerMgr();
  // This check and active_ keep a second onShow without an onClose from registering the update or
  // the listeners twice.
  if (!timers.hasPerFrame(this)) timers.callPerFrame(this, [this](double dt) { update(dt); });
  if (!active_) {
    auto& events = core::eventMgr();
    events.addListener(core::EventType::ShowChatView, onChatView_);
    events.addListener(core::EventType::UpdateMainChat, onUpdate_);
    events.addListener(core::EventType::RemoveMainChat, onRemove_);
  }
  active_ = true;
}

void MainChatUI::onClose() {
  core::timerMgr().killPerFrame(this);
  // Rows are closed before their nodes leave the tree, which cuts the voice's callback and
  // releases the press button.
  for (auto& row : chatlist) {
    row->onClose();
    row->node->removeFromParent();
  }
  chatlist.clear();
  if (recordButton_) recordButton_->close();
  recordButton_.reset();
  if (active_) {
    auto& events = core::eventMgr();
    events.removeListener(core::EventType::ShowChatView, onChatView_);
    events.removeListener(core::EventType::UpdateMainChat, onUpdate_);
    events.removeListener(core::EventType::RemoveMainChat, onRemove_);
  }
  active_ = false;
  deleteRecord();
  auto& chat = chatData();
  chat.isPlaying = false;
  // addWorld may have queued rows for playing; the queue is emptied with the list they came from.
  chat.clearSounList();
}

void MainChatUI::layoutRows() {
  std::vector<engine::NodePtr> rows;
  for (const auto& row : chatlist) rows.push_back(row->node);
  stackRows(*sc, rows);
}

void MainChatUI::initChatList(int channel) {
  autoflag = false;
  auto& chat = chatData();
  auto* pops = core::Services::current().find<manager::PopMgr>();
  // While the chat window is open the shared channel is left to it; the strip sets it just when
  // there is no such window.
  if (!pops || !pops->hasWindow("ChatUI")) chat.setChannel(core::Value(static_cast<std::int64_t>(channel)));
  for (auto& row : chatlist) {
    row->onClose();
    row->node->removeFromParent();
  }
  chatlist.clear();
  // The world list itself: the window's paging state stays the window's.
  auto list = chat.getWordListBy(core::Value(static_cast<std::int64_t>(channel)));
  // The entries come newest first, so cutting the tail drops the oldest.
  if (list.size() > ChatData::kNumLine) list.resize(ChatData::kNumLine);
  // Inserting each at the front turns the order round: C, B, A becomes A, B, C, with the oldest
  // row first. addWorld relies on this when it reuses the front row and appends the newest.
  for (const auto& e : list) chatlist.insert(chatlist.begin(), MainChatUntil::createView(&e, channel));
  layoutRows();
  std::weak_ptr<engine::ui::ScrollView> view = sc;
  // The jump waits for the next frame, and by then the strip may be gone, hence the weak pointer.
  core::timerMgr().runNextFrame([view] {
    if (auto v = view.lock()) v->jumpToBottom();
  });
}

// Takes the newest entry of the event's channel, not one carried in the event. Nothing happens
// while the strip is outside the node tree or the channel's list is empty.
void MainChatUI::addWorld(const core::Value& event) {
  if (!root_->getParent()) return;
  autoflag = true;
  const core::Value& type = event.get("type");
  const int channel = static_cast<int>(type.intOr(0));
  auto& chat = chatData();
  const auto list = chat.getWordListBy(type);
  if (list.empty()) {
    autoflag = false;
    return;
  }
  const ChatEntry& entry = list.front();
  MainChatUntilPtr row;
  // At the limit the oldest row is taken from the front, refilled and put at the end, so the
  // number of rows stays the same and no layout is loaded.
  if (chatlist.size() >= ChatData::kNumLine) {
    row = chatlist.front();
    chatlist.erase(chatlist.begin());
    row->refreshData(entry, channel);
  } else {
    row = MainChatUntil::createView(&entry, channel);
  }
  chatlist.push_back(row);
  layoutRows();
  // Four rows or fewer go to the bottom in any case. With more, the jump needs a scroll position
  // reported by the list, and one of 95 or less; percent then becomes 0, the value of the bottom.
  if (chatlist.size() <= 4 || (percentSet && percent <= 95)) {
    sc->jumpToBottom();
    percent = 0;
  }
  // Plays by itself just another player's voice entry, and not when the player has closed the
  // sound. If something is playing already, the row waits in the queue that update works through.
  if (row->issound() && autoflag && entry.role_id != gameData().id && !chat.getCloseSound()) {
    if (!chat.isPlaying) {
      row->playSound();
    } else {
      chat.addPlaySound(row);
    }
  }
  autoflag = false;
}

void MainChatUI::ShowChatView(const core::Value& event) {
  const auto roleid = static_cast<std::uint32_t>(event.get("roleid").intOr(0));
  const auto index = static_cast<std::uint32_t>(event.get("index").intOr(0));
  const bool isover = event.get("isover").boolOr(false);
  for (auto& row : chatlist) {
    // Index and role must both match, so another player's clip with the same index is left alone.
    // Text rows are skipped.
    if (row->issound() && row->data && row->data->sound_index == index && row->data->role_id == roleid) {
      row->voice.onChatView(roleid, index, isover);
    }
  }
}

void MainChatUI::sendSound(double seconds) { chatCommon().setSound(seconds, core::Value(static_cast<std::int64_t>(kWorld))); }

void MainChatUI::update(double dt) {
  auto& chat = chatData();
  showNotice(dt);
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(me);
  if (!chat.isCanChat()) {
    if (auto* p = programs()) p->setGray(recordbtn.get());
    if (bar) bar->setPercent(chat_view::gaugePercent(chat.getLeftTime(), chat.getLimitTime()));
  } else {
    if (auto* p = programs()) p->setNormal(recordbtn.get());
    if (bar) bar->setPercent(100);
  }
  chat.updatePlaySound();
  chat.addChatNum(dt);
  // Adds up frame times while recording and falls back to 0 on the first frame without it, so the
  // next press counts from 0.
  recordtime = isrecord ? recordtime + dt : 0;
  if (recordui) recordui->recording();
  const bool mail = ChatData::getMailFlag();
  // Exactly one of the two buttons shows: the mail button while the mail flag is set, else the
  // chat button.
  mailbtn->setVisible(mail);
  chatbtn->setVisible(!mail);
  std::uint32_t awaiting = 0;
  if (auto* friends = core::Services::current().find<FriendData>()) awaiting = friends->getAwaitNum();
  ui::setButtonPoint(chatbtn, awaiting > 0);
}

// Asks the notice port each frame what to do. kNone clears the board and ends here, kNext clears
// it and goes on to the notice now in front, and other answers leave a shown notice as it is.
void MainChatUI::showNotice(double dt) {
  auto& notices = ports::chatNoticePort();
  const int answer = notices.addTime(dt);
  if (answer == ports::ChatNoticePort::kNone || answer == ports::ChatNoticePort::kNext) {
    bg1->setVisible(false);
    if (text) text->removeFromParent();
    text = nullptr;
    if (answer == ports::ChatNoticePort::kNone) return;
  }
  // `text` doubles as the sign that the board is built; without this check a new label would be
  // added each frame.
  if (text || notices.getChatData().empty()) return;
  const std::string& notice = notices.getChatData().front().text;
  // The board grows with the number of lines. With a line height of 24 and two lines the label is
  // 48 high, the coin sits at 43 and the board is 68 high.
  const int n = chat_view::noticeLines(notice, chat_view::kStripNoticeRef);
  const engine::Size line = bg1vector->getContentSize();
  // Plain text: a notice's markup stays visible as typed.
  auto label = engine::Label::createWithTTF(notice, std::string(display::FontNames::HEITI), 18,
                                            {line.width, line.height * n});
  display::addOutline(label.get(), {0, 0, 0, 255}, 2);
  label->setAnchorPoint({0, 1});
  label->setPosition({100, line.height * n});
  bg1->addChild(label);
  text = label;
  bg1coin->setPositionY(line.height * n - 5);
  const engine::Size board = bg1->getContentSize();
  bg1->setContentSize({board.width, line.height * n + 20});
  bg1->setVisible(true);
}

void MainChatUI::addRecord() {
  // One overlay at a time: moving back onto the button finds the one from the press still there.
  if (recordui) return;
  recordui = ChatRecord::createView();
  recordui->node->setAnchorPoint({0.5, 0.5});
  // Converted from world coordinates, so the overlay appears at the same place wherever the
  // strip's root lies.
  const engine::Vec2 centre = root_->convertToNodeSpace({480, 320});
  recordui->node->setPosition(centre);
  root_->addChild(recordui->node, 100);
}

void MainChatUI::deleteRecord() {
  if (!recordui) return;
  recordui->node->removeFromParent();
  recordui.reset();
}

// The flag makes a repeated call harmless and tells resumeMusic that there is something to give
// back. It is kept in the shared view state, not in the strip, and so outlasts a strip that is
// closed.
void MainChatUI::pauseMusic() {
  auto& shared = chatViewState();
  if (shared.stripMusicPaused) return;
  keepTalkSoundSilent();
  if (auto* s = sounds()) {
    s->stopAllEffects();
    s->pauseAllMusic();
    s->setPlayChat(true);
  }
  shared.stripMusicPaused = true;
}

void MainChatUI::resumeMusic() {
  auto& shared = chatViewState();
  // A release after the finger has left the button comes here a second time; the flag keeps the
  // sound from being given back twice.
  if (!shared.stripMusicPaused) return;
  giveTalkSoundBack();
  shared.stripMusicPaused = false;
}

// Starts a clip unless the cooldown runs or canSend is off; `out` is set even then. The overlay
// must be added before showRecord, since recordui is null until addRecord has run.
void MainChatUI::recordPress() {
  auto& common = chatCommon();
  common.out = true;
  crumb("MainChatUI click down recordbtn");
  if (!chatData().isCanChat() || !common.canSend) return;
  common.iscancel = false;
  common.recordStart();
  isrecord = true;
  addRecord();
  pauseMusic();
  recordui->showRecord();
}

// The finger coming back starts a new recording, because recordMoveOut stopped the former one. The
// overlay may still be up with its cancel notice, so showRecord is called just when the recording
// panel is not showing.
void MainChatUI::recordMoveIn() {
  auto& common = chatCommon();
  common.out = true;
  crumb("MainChatUI click down recordbtn");
  if (!chatData().isCanChat() || !common.canSend) return;
  common.iscancel = false;
  common.recordStart();
  isrecord = true;
  addRecord();
  pauseMusic();
  if (!recordui->recordShown()) recordui->showRecord();
}

void MainChatUI::recordMoveOut() {
  auto& common = chatCommon();
  common.out = false;
  crumb("MainChatUI click up recordbtn");
  // A recording under way stops even when the cooldown began while the button was held.
  if (!isrecord && (!chatData().isCanChat() || !common.canSend)) return;
  if (isrecord || common.canSend) common.recordStop();
  resumeMusic();
  // With this off, a later release sends nothing, and the next update sets recordtime back to 0.
  isrecord = false;
  // The overlay stays up with the cancel notice while the finger is held outside; release, cancel
  // or closing the strip removes it.
  if (recordui) recordui->showCancel();
  common.iscancel = true;
}

void MainChatUI::recordRelease() {
  auto& common = chatCommon();
  crumb("MainChatUI click up recordbtn");
  const bool allowed = chatData().isCanChat();
  if (!allowed) {
    common.showTip();
    // In the cooldown this touch's clip is not sent: its recognised text must not go out
    // either. A touch that recorded nothing leaves the flag to an earlier clip.
    if (isrecord) common.out = false;
  }
  if (recordui) recordui->reset();
  common.recordStop();
  resumeMusic();
  deleteRecord();
  // The recorder is stopped before the clip is sent, and isrecord is cleared after, because it
  // decides here whether there is a clip at all. recordtime still holds the length, as no update
  // runs in between.
  if (allowed && isrecord) sendSound(recordtime);
  isrecord = false;
  // Captures nothing of the strip, so it can still run after the strip has gone.
  core::timerMgr().callLater([] { chatCommon().canSend = true; }, 2);
}

// Drops the clip: nothing is sent, and `out` and iscancel mark it as cancelled for the recorder.
void MainChatUI::recordCancel() {
  auto& common = chatCommon();
  common.out = false;
  crumb("MainChatUI click up recordbtn");
  if (!chatData().isCanChat()) common.showTip();
  common.iscancel = true;
  if (recordui) recordui->reset();
  common.recordStop();
  // Unlike resumeMusic this gives the sound back without looking at the flag, then clears the flag
  // so that the next press pauses the music again.
  giveTalkSoundBack();
  chatViewState().stripMusicPaused = false;
  deleteRecord();
  isrecord = false;
  // Recording is allowed again at once, where a release waits for the delay; here the delayed step
  // concerns `time` instead.
  common.canSend = true;
  core::timerMgr().callLater([] { chatCommon().time = true; }, 2);
}

}  // namespace game
