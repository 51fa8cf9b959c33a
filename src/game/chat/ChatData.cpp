/*
 * Holds the chat state: public lines per channel, private talks per partner, voice clips, the send
 * cooldown and the auto-play queue. Commands bound here build the outgoing messages; replies are
 * stored by addWord and addFriendWorld, which then send events to the windows. A public voice line
 * is stored without its bytes, so its clip stays in pending_ until getSound asks for it and
 * resetSound writes it, whereas a private clip is written as its line is stored. isPlaying is
 * shared with the voice rows, so a fetch for playback must free it when no row starts. clear()
 * sets the start state.
 */
#include "game/chat/ChatData.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/equip/EquipmentData.h"
#include "game/friend/FriendData.h"
#include "game/mail/MailBoxData.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/device/Archive.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "utils/DateTools.h"
#include "utils/WordFilter.h"

namespace game {

namespace {

namespace c = trans::consts;
using Args = core::Command::Args;

constexpr const char* kChatUI = "ChatUI";

std::uint32_t u32(const core::Value& v) {
  if (!v.isNumber()) return 0;
  const double n = v.asNumber();
  // Clamps instead of refusing: -5 and NaN give 0, 7.9 gives 7, and 5000000000 gives 4294967295.
  if (!(n >= 0)) return 0;
  if (n > 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(n);
}

// A channel number for the head; tabs and anything else give 0.
std::uint16_t castOf(const core::Value& v) {
  if (!v.isNumber()) return 0;
  const double n = v.asNumber();
  // 70000 gives 0 rather than a wrapped channel number. 0 therefore does not prove that a number
  // was given, which is why callers also test isNumber().
  return n >= 0 && n <= 65535 ? static_cast<std::uint16_t>(n) : 0;
}

// Milliseconds of a held time given in (fractional) milliseconds.
std::uint32_t millis(const core::Value& v) {
  if (!v.isNumber()) return 0;
  const double n = std::round(v.asNumber());
  // Unlike u32, a value past the range becomes 0 and is not clamped. 2500.4 gives 2500.
  return n > 0 && n < 4294967295.0 ? static_cast<std::uint32_t>(n) : 0;
}

std::uint32_t ownAvatar() {
  return gameData().getSimpleDataByKey("avatar").value_or(0);
}

manager::PopMgr* popMgr() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::PopMgr>() : nullptr;
}

FriendData* friends() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<FriendData>() : nullptr;
}

manager::TipsMgr* tipsMgr() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::TipsMgr>() : nullptr;
}

const core::Value& setting(const char* name) {
  return core::config().data.get(name);
}

}  // namespace

ChatData::ChatData(ReplyTable& call) {
  bindCommands();
  installReplies(call);
  onLogout_ =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
  // Runs last and sets the same start values that a logout sets, so a new player begins like a
  // fresh object.
  clear();
}

ChatData::~ChatData() {
  // Looks the services up without creating them, because at shutdown the root or some of its
  // members may already be gone.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
  if (auto* cmd = root->find<core::Command>()) {
    // The bound functions hold this, so each name bound in bindCommands must be unbound here. A
    // command added there belongs in this list too.
    for (const char* name : {"chatmessage", "chatsound", "chatfriendmessage", "chatfriendsound",
                             "getsound", "chattotem", "chatsoldier", "chatequip", "cmd chatTime"}) {
      cmd->unbind(name);
    }
  }
}

// --- requests ------------------------------------------------------------------------

void ChatData::sendMessage(const core::Value& message) {
  trans::PQChatContent q;
  q.broad_cast = castOf(message.get("type"));
  q.avater = ownAvatar();
  q.text = message.get("msg").stringOr("");
  q.text_ext = message.get("text_ext").stringOr("");
  session().send_msg(q);
  // A false isTime lets one message through without restarting the cooldown, then turns true again
  // so that the next one does restart it.
  if (!isTime) {
    isTime = true;
  } else {
    resetChatNum();
  }
}

void ChatData::bindCommands() {
  auto& cmd = core::command();
  // A command run without arguments gets an empty object, so the members read from it fall back to
  // empty text and 0.
  auto arg = [](const Args& a) { return a.empty() ? core::Value::object() : a[0]; };
  cmd.bind("chatmessage", [this, arg](const Args& a) {
    sendMessage(arg(a));
    return core::Value();
  });
  cmd.bind("chatsound", [this, arg](const Args& a) {
    const core::Value m = arg(a);
    const std::string bytes = m.get("msg").stringOr("");
    // Checked before sound_index is raised, so a refused clip uses up no index.
    if (bytes.size() > clipMax()) {
      core::logMgr().info("chatsound: clip of", bytes.size(), "bytes over the limit; not sent");
      showErrorTip(kClipTooLarge);
      return core::Value();
    }
    // Together with the sender's id this number names the clip in later fetches, so it must differ
    // for each clip sent in a session; clear() starts it at 0 again.
    ++sound_index;
    trans::PQChatContent q;
    q.broad_cast = castOf(m.get("type"));
    q.avater = ownAvatar();
    q.sound_data = bytes;
    q.text = m.get("text").stringOr("");
    q.sound_length = millis(m.get("time"));
    q.sound_index = sound_index;
    session().send_msg(q);
    resetChatNum();
    return core::Value();
  });
  // The private sends build the own entry from what was sent.
  auto ownEntry = [](const core::Value& m) {
    ChatEntry e;
    e.isPrivate = true;
    // An own entry has the player as target_id and the partner as friend_id. addFriendWorld
    // prefers friend_id, which files the line under the partner and not under the player.
    e.target_id = gameData().id;
    e.friend_id = u32(m.get("friend_id"));
    e.avater = ownAvatar();
    e.level = gameData().getSimpleDataByKey("team_level").value_or(0);
    if (const auto* s = gameData().simple()) e.name = s->name;
    e.type = me;
    return e;
  };
  cmd.bind("chatfriendmessage", [this, arg, ownEntry](const Args& a) {
    const core::Value m = arg(a);
    trans::PQFriendChatContent q;
    q.friend_id = u32(m.get("friend_id"));
    q.broad_cast = 0;  // the tab's name is no channel number
    q.avater = ownAvatar();
    q.text = m.get("msg").stringOr("");
    q.text_ext = m.get("text_ext").stringOr("");
    q.length = 0;
    session().send_msg(q);
    isTime = true;
    // Built after sending and from the same values as the request, so the talk shows what went
    // out. No reply is needed for the line to appear.
    ChatEntry e = ownEntry(m);
    e.text = q.text;
    e.text_ext = q.text_ext;
    addFriendWorld(std::move(e));
    return core::Value();
  });
  cmd.bind("chatfriendsound", [this, arg, ownEntry](const Args& a) {
    const core::Value m = arg(a);
    const std::string bytes = m.get("msg").stringOr("");
    if (bytes.size() > clipMax()) {
      core::logMgr().info("chatfriendsound: clip of", bytes.size(), "bytes over the limit; not sent");
      showErrorTip(kClipTooLarge);
      return core::Value();
    }
    trans::PQFriendChatContent q;
    q.friend_id = u32(m.get("friend_id"));
    q.broad_cast = 0;
    q.avater = ownAvatar();
    q.sound = bytes;
    q.text = m.get("text").stringOr("");
    q.length = millis(m.get("time"));
    session().send_msg(q);
    ChatEntry e = ownEntry(m);
    e.text = q.text;
    e.sound_length = q.length;
    // length decides in addFriendWorld whether the bytes are written as a clip file. A time that
    // millis turns into 0 leaves a line without a clip.
    e.length = q.length;
    e.sound = bytes;
    addFriendWorld(std::move(e));
    return core::Value();
  });
  cmd.bind("getsound", [](const Args& a) {
    trans::PQChatSound q;
    // Missing arguments become 0 here and in the three commands below, so the request is still
    // sent.
    q.target_id = a.size() > 0 ? u32(a[0]) : 0;
    q.sound_index = a.size() > 1 ? u32(a[1]) : 0;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("chattotem", [](const Args& a) {
    trans::PQChatGetTotem q;
    q.target_id = a.size() > 0 ? u32(a[0]) : 0;
    q.totem_guid = a.size() > 1 ? u32(a[1]) : 0;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("chatsoldier", [](const Args& a) {
    trans::PQChatGetSoldier q;
    q.target_id = a.size() > 0 ? u32(a[0]) : 0;
    q.soldier_guid = a.size() > 1 ? u32(a[1]) : 0;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("chatequip", [](const Args& a) {
    trans::PQChatGetEquip q;
    q.target_id = a.size() > 0 ? u32(a[0]) : 0;
    q.equip_type = a.size() > 1 ? u32(a[1]) : 0;
    q.equip_level = a.size() > 2 ? u32(a[2]) : 0;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("cmd chatTime", [this](const Args&) {
    setLimitTime();
    return core::Value();
  });
}

// --- replies -------------------------------------------------------------------------

void ChatData::installReplies(ReplyTable& call) {
  call.on<trans::PRChatContent>([this](const trans::PRChatContent& r) { addWord(r); });
  call.on<trans::PRFriendChatContent>([this](const trans::PRFriendChatContent& r) {
    ChatEntry e;
    e.isPrivate = true;
    e.target_id = r.target_id;
    e.name = r.name;
    e.level = r.level;
    e.avater = r.avater;
    e.text = r.text;
    e.text_ext = r.text_ext;
    e.purview = r.purview;
    e.sound_length = r.length;
    e.length = r.length;
    e.sound = r.sound;
    e.type = other;
    addFriendWorld(std::move(e));
  });
  // Takes the untyped message because answerWaited needs it at the end.
  call.set("PRChatSound", [this](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRChatSound>();
    if (!r) return;
    if (r->result == 0) {
      // Stores the clip before the event goes out: the rows react to ShowChatView by asking
      // isHaveSound and clipPathOf, which must already know the file.
      resetSound(r->target_id, r->sound_index, r->sound_data);
    } else {
      showErrorTip(kClipGone);
    }
    // Cleared before the dispatch, so that after it the flag tells whether a row started the clip.
    // The waiting fetch reads it in its onReply, which is why answerWaited comes last.
    clipStarted_ = false;
    core::eventMgr().dispatch(core::EventType::ShowChatView,
                              core::Value::object({{"roleid", static_cast<std::int64_t>(r->target_id)},
                                                   {"index", static_cast<std::int64_t>(r->sound_index)},
                                                   {"isover", r->result != 0}}));
    // Then the fetch waited for playing ends by its own answer.
    answerWaited(m);
  });
  call.on<trans::PRChatGetTotem>([](const trans::PRChatGetTotem& r) {
    // Id 0 counts as no totem and is not looked up. Without a design row no tip opens.
    auto row = r.totem_data.id != 0 ? server::findTotem(r.totem_data.id) : nullptr;
    if (!row) {
      core::logMgr().info("PRChatGetTotem: no design row for totem", r.totem_data.id);
      return;
    }
    if (auto* t = tipsMgr()) {
      t->showTips({}, manager::TipsMgr::TYPE_TOTEM_WIN, core::Value::opaque(row),
                  core::Value::opaque(r.totem_data));
    }
  });
  call.on<trans::PRChatGetSoldier>([](const trans::PRChatGetSoldier& r) {
    if (r.soldier_data.soldier_id == 0 || !server::findSoldier(r.soldier_data.soldier_id)) {
      core::logMgr().info("PRChatGetSoldier: no design row for hero", r.soldier_data.soldier_id);
      return;
    }
    if (auto* t = tipsMgr()) {
      t->showTips({}, manager::TipsMgr::TYPE_SOLDIER_WIN,
                  core::Value::object(
                      {{"jSoldier", core::Value::opaque(server::findSoldier(r.soldier_data.soldier_id))},
                       {"sSoldier", core::Value::opaque(r.soldier_data)},
                       {"sFightExtAble1", core::Value::opaque(r.ext_able)}}));
    }
  });
  // The equipment's overview of another player's suit (nothing in a root without it).
  call.on<trans::PRChatGetEquip>([](const trans::PRChatGetEquip& r) {
    if (auto* equipment = core::Services::current().find<EquipmentData>()) equipment->showSuit(r);
  });
  call.on<trans::PRChatMaskUpdate>([](const trans::PRChatMaskUpdate& r) {
    if (r.add_string.empty() && r.del_string.empty()) return;  // nothing to change
    core::wordFilter().resetBadWord(r.add_string, r.del_string);
  });
}

// --- storing -------------------------------------------------------------------------

bool ChatData::chatUiShown() const {
  auto* pop = popMgr();
  return pop && pop->getIsShow(kChatUI);
}

bool ChatData::chatUiExists() const {
  auto* pop = popMgr();
  return pop && pop->hasWindow(kChatUI);
}

bool ChatData::onFriendTab() const {
  return channel_.isString() && channel_.asString() == kFriendTab;
}

std::string ChatData::takeClipPath(std::int64_t time, std::uint32_t roleId) {
  const std::string stem = std::string(kSoundFolder) + "/" + std::to_string(core::DateTools::getHour(time)) +
                           "/" + std::to_string(roleId) + "_" +
                           std::to_string(core::DateTools::getMinute(time)) + "_" +
                           std::to_string(core::DateTools::getSecond(time));
  std::string path = stem + ".mp3";
  // For role 77 at 14:05:09 the first path is "14/77_5_9.mp3" below kSoundFolder, with no padding
  // zeros, and a second clip in the same second gets "77_5_9_2.mp3". takenPaths_ is emptied only
  // by clear(), so the name of a dropped line is not given out again in the same session.
  for (int n = 2; takenPaths_.count(path) > 0; ++n) path = stem + "_" + std::to_string(n) + ".mp3";
  takenPaths_.insert(path);
  return path;
}

std::size_t ChatData::clipMax() const {
  const core::Value& v = setting(kClipMaxSetting);
  // A missing, non-numeric, zero or negative setting falls back to kClipMax, so the limit cannot
  // be switched off that way.
  return v.isNumber() && v.asNumber() > 0 ? static_cast<std::size_t>(v.asNumber()) : kClipMax;
}

bool ChatData::writeClip(const std::string& path, const std::string& bytes) const {
  // Covers received clips, which did not pass the size check of the send commands.
  if (bytes.size() > clipMax()) {
    core::logMgr().info("chat clip of", bytes.size(), "bytes over the limit; not written:", path);
    return false;
  }
  if (!core::fileUtils().writeWritable(path, bytes)) {
    core::logMgr().error("chat clip not written:", path);
    return false;
  }
  return true;
}

void ChatData::addWord(const trans::PRChatContent& r) {
  if (auto* f = friends()) {
    for (const auto& black : f->getCurrentDataList(FriendData::TYPE_BLIACK)) {
      // A blacklisted sender's line is dropped before anything is stored: no entry, no clip path,
      // no event.
      if (black.friend_id == r.role_id) return;
    }
  }
  ChatEntry e;
  e.role_id = r.role_id;
  e.broad_cast = r.broad_cast;
  e.name = r.name;
  e.level = r.level;
  e.avater = r.avater;
  e.text = r.text;
  e.text_ext = r.text_ext;
  e.sound_length = r.sound_length;
  e.sound_index = r.sound_index;
  e.purview = r.purview;
  // The public send commands store nothing themselves, so the player's own line can only appear by
  // arriving here, recognised by its role_id.
  e.type = r.role_id == gameData().id ? me : other;
  e.time = gameData().getServerTime();
  e.length = r.sound_length;
  if (e.sound_length != 0) {
    // The clip is known by sender and index. While it is still pending, a repeated arrival shares
    // the first one's path, so one fetch serves both lines.
    const auto key = std::make_pair(e.role_id, e.sound_index);
    auto it = pending_.find(key);
    if (it == pending_.end()) {
      e.clipPath = takeClipPath(e.time, e.role_id);
      pending_[key] = Pending{e.time, e.clipPath};
    } else {
      e.clipPath = it->second.path;  // same clip: the first arrival's file
    }
  }
  const std::uint16_t channel = e.broad_cast;
  auto& list = lists_[channel];
  // castOf gives 0 for the friend tab as well, so without isNumber() a line on channel 0 would
  // count as shown there.
  const bool current = castOf(channel_) == channel && channel_.isNumber();
  // shown_ repeats the front of the channel's list, and getMoreList uses its size as the offset of
  // the next page. A new line must therefore go to the front of both. An empty shown_ means that
  // paging is not in use and stays empty. The copy is made before e is moved away.
  if (current && !shown_.empty()) shown_.insert(shown_.begin(), e);
  list.push_front(std::move(e));

  auto& events = core::eventMgr();
  if (list.size() >= kChannelCap) {
    // Moved out before pop_back, because its clip path and ids are still needed to tidy up the
    // file and the clip maps.
    const ChatEntry dropped = std::move(list.back());
    list.pop_back();
    if (!dropped.clipPath.empty()) {
      // The file goes with its last entry; a pending clip of it no longer has a row.
      const bool shared = std::any_of(list.begin(), list.end(),
                                      [&](const ChatEntry& x) { return x.clipPath == dropped.clipPath; });
      if (!shared) {
        device::writable::unlink(dropped.clipPath);
        auto key = std::make_pair(dropped.role_id, dropped.sound_index);
        if (auto p = pending_.find(key); p != pending_.end() && p->second.path == dropped.clipPath)
          pending_.erase(p);
        fetched_.erase(key);
      }
    }
    // The list has just lost its last entry. If shown_ had reached that far, it is cut to the same
    // length so that both still match.
    if (current && shown_.size() > list.size()) shown_.resize(list.size());
    events.dispatch(core::EventType::RemoveMainChat);
    if (chatUiShown()) events.dispatch(core::EventType::RemoveChat);
  }
  const core::Value payload = core::Value::object({{"type", static_cast<std::int64_t>(channel)}});
  // The chat window is told only when it is visible and on this channel, while the main screen's
  // UpdateMainChat below goes out for each stored line.
  if (chatUiShown() && current && (channel == c::kCastServer || channel == c::kCastGuild)) {
    events.dispatch(core::EventType::UpdateChat, payload);
  }
  events.dispatch(core::EventType::UpdateMainChat, payload);
}

void ChatData::addFriendWorld(ChatEntry entry) {
  entry.isPrivate = true;
  entry.broad_cast = 0;
  // friend_id is set on lines the player sent. With 0 there, as for a received line, target_id
  // names the partner.
  const std::uint32_t partner = entry.friend_id != 0 ? entry.friend_id : entry.target_id;
  // Own and received lines both carry the partner's id as role_id, although type still tells who
  // spoke. setShown needs this to find the talk.
  entry.role_id = partner;
  entry.time = gameData().getServerTime();
  // The bytes go to the clip's file; the entry keeps the path, not a copy of them.
  entry.clipPath.clear();
  if (entry.length != 0) {
    std::string path = takeClipPath(entry.time, partner);
    // If writing fails, the path stays empty and the line is kept; its voice row then finds no
    // clip file.
    if (writeClip(path, entry.sound)) entry.clipPath = std::move(path);
  }
  // Done after the write, so that a long talk does not keep the clips in memory.
  entry.sound.clear();
  auto& talk = talks_[partner];
  talk.push_front(std::move(entry));
  if (talk.size() > kTalkCap) talk.pop_back();

  auto& events = core::eventMgr();
  FriendData* f = friends();
  const bool openTalk = f && f->isFriendChatId && partner_ && partner_->friend_id == partner;
  if (chatUiExists() && openTalk && onFriendTab()) {
    events.dispatch(core::EventType::UpdateChat, core::Value::object({{"type", kFriendTab}}));
  }
  // Sent for each line, also when the talk is not open; UpdateChat above goes out only while the
  // window exists with this partner's talk on the friend tab.
  events.dispatch(core::EventType::FriendChatUpdate, static_cast<std::int64_t>(partner));
}

const std::deque<ChatEntry>* ChatData::getFriendChatList(std::uint32_t partner) const {
  auto it = talks_.find(partner);
  return it == talks_.end() ? nullptr : &it->second;
}

std::vector<ChatEntry> ChatData::getWordListBy(const core::Value& channel) const {
  if (channel.isNumber()) {
    // A number whose channel has no lines yet is not added to the map; the result is simply empty
    // unless the friend tab is open.
    if (auto it = lists_.find(castOf(channel)); it != lists_.end())
      return {it->second.begin(), it->second.end()};
  }
  if (onFriendTab() && partner_) {
    if (const auto* talk = getFriendChatList(partner_->friend_id)) return {talk->begin(), talk->end()};
  }
  return {};
}

std::vector<ChatEntry> ChatData::getInitList() {
  std::vector<ChatEntry> list = getWordListBy(channel_);
  shown_.clear();
  // Paging starts only with a full first page. A shorter list is returned whole and shown_ stays
  // empty, which getMoreList takes as nothing more to load.
  if (list.size() >= kNumLine) {
    shown_.assign(list.begin(), list.begin() + kNumLine);
    return shown_;
  }
  return list;
}

std::vector<ChatEntry> ChatData::getMoreList() {
  std::vector<ChatEntry> list = getWordListBy(channel_);
  std::vector<ChatEntry> page;
  if (shown_.size() < kNumLine || list.size() <= shown_.size()) return page;
  const std::size_t n = shown_.size();
  // With a page of 10 and 25 lines, getInitList gives 10, then this gives 10, then 5, then an
  // empty page. Lines that arrived meanwhile are at the front of shown_ and of the list, so no
  // line is repeated.
  const std::size_t take = std::min(kNumLine, list.size() - n);
  for (std::size_t i = n; i < n + take; ++i) {
    shown_.push_back(list[i]);
    page.push_back(list[i]);
  }
  return page;
}

double ChatData::getHeight(const std::vector<double>& rowHeights) {
  double sum = 0;
  for (double h : rowHeights) sum += h;
  return sum;
}

void ChatData::chatWithFriend(const trans::SUserFriend& partner) {
  // Stored before the event, so that listeners already find the new partner.
  partner_ = partner;
  if (chatUiExists()) core::eventMgr().dispatch(core::EventType::ShowFriendChat);
}

// --- cooldown ------------------------------------------------------------------------

bool ChatData::isCanChat() const {
  // Only the server channel has a wait. counter_ climbs from 0 to limit_, and sending is open once
  // it gets there.
  if (channel_.isNumber() && castOf(channel_) == c::kCastServer) return counter_ >= limit_;
  return true;
}

void ChatData::addChatNum(double seconds) {
  // Ignores zero, negative and NaN steps, so the counter cannot run backwards or become NaN. It
  // stops at limit_, so long idle time saves up no further credit.
  if (!(seconds > 0)) return;
  counter_ = std::min(limit_, counter_ + seconds);
}

void ChatData::resetChatNum() {
  counter_ = 0;
  // Also puts channel_ on the server channel, so code that still needs the channel of the message
  // must read it before this call.
  channel_ = core::Value(static_cast<std::int64_t>(c::kCastServer));
}

std::int64_t ChatData::getLeftTime() const {
  // With limit_ 10 and counter_ 7.6 this gives 2. In the last second it gives 0 although
  // isCanChat() is still false, so 0 does not mean ready.
  return static_cast<std::int64_t>(std::floor(std::max(0.0, limit_ - counter_)));
}

// --- clips ---------------------------------------------------------------------------

bool ChatData::isPending(std::uint32_t sender, std::uint32_t index) const {
  return pending_.count({sender, index}) > 0;
}

std::string ChatData::clipPathOf(std::uint32_t sender, std::uint32_t index) const {
  // The path is fixed while the clip is still pending, so a result here does not prove that the
  // file exists; isHaveSound tells that for public clips.
  if (auto it = pending_.find({sender, index}); it != pending_.end()) return it->second.path;
  if (auto it = fetched_.find({sender, index}); it != fetched_.end()) return it->second;
  return {};
}

void ChatData::getSound(std::uint32_t sender, std::uint32_t index, bool forPlay) {
  // A clip that was already fetched, or is unknown, sends no request and starts no wait.
  if (!isPending(sender, index)) return;
  core::command().run("getsound", {static_cast<std::int64_t>(sender), static_cast<std::int64_t>(index)});
  if (!forPlay) return;
  // Playback waits for this fetch: its answer, its refusal or its time-out frees it.
  const core::Value& t = setting(kClipTimeoutSetting);
  WaitedRequests::Request fetch;
  fetch.feature = kFeature;
  fetch.kind = "PQChatSound";
  fetch.replies = {"PRChatSound"};
  fetch.refusals = {kClipRefusal};
  // Another clip's answer may come first, so sender and index must both match before this wait
  // ends.
  fetch.takes = [sender, index](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRChatSound>();
    return r && r->target_id == sender && r->sound_index == index;
  };
  fetch.timeout = t.isNumber() && t.asNumber() > 0 ? t.asNumber() : kClipTimeout;
  fetch.onReply = [this](WaitedRequests::Id, const trans::AnyMessage&) {
    // A fetch for playing that no row took must not hold playback.
    if (!clipStarted_) isPlaying = false;
  };
  auto freed = [this, sender, index](const std::string& why) {
    core::logMgr().info("chat clip", sender, index, why + "; playback freed");
    // Set here and not left to the event, because perhaps no row matches the clip any more. The
    // event then turns a matching row back to its play button.
    isPlaying = false;
    core::eventMgr().dispatch(core::EventType::ShowChatView,
                              core::Value::object({{"roleid", static_cast<std::int64_t>(sender)},
                                                   {"index", static_cast<std::int64_t>(index)},
                                                   {"isover", true}}));
  };
  fetch.onRefused = [freed](WaitedRequests::Id, const std::string& key) { freed("refused (" + key + ")"); };
  fetch.onTimeout = [freed](WaitedRequests::Id) { freed("did not come"); };
  playFetch_.wait(std::move(fetch));
}

bool ChatData::isHaveSound(std::optional<std::uint32_t> sender,
                           std::optional<std::uint32_t> index) const {
  // Without both ids nothing can be fetched, so the row is told to use its own path. Private clips
  // take this way, and the friend tab is never asked to fetch either.
  if (!sender || !index) return true;
  if (!onFriendTab() && isPending(*sender, *index)) return false;
  return true;
}

void ChatData::resetSound(std::uint32_t sender, std::uint32_t index, const std::string& bytes) {
  auto it = pending_.find({sender, index});
  if (it == pending_.end()) return;
  // The clip leaves pending_ only after its file was written. After a failed write it can still be
  // requested again.
  if (!writeClip(it->second.path, bytes)) return;
  fetched_[{sender, index}] = it->second.path;
  pending_.erase(it);
}

void ChatData::clearSoundFile() {
  device::writable::unlink(kSoundFolder);
  for (auto& [channel, list] : lists_) {
    for (ChatEntry& e : list) {
      if (e.clipPath.empty()) continue;
      // A fetched clip is gone with the folder: playing it asks again.
      auto key = std::make_pair(e.role_id, e.sound_index);
      if (auto f = fetched_.find(key); f != fetched_.end()) {
        // Keeps the old path, which the entry also still holds, so a new fetch writes the file
        // back to the place that the entry names. For two lines sharing a clip the second finds
        // the key already moved.
        pending_[key] = Pending{e.time, f->second};
        fetched_.erase(f);
      }
    }
  }
  for (auto& [partner, talk] : talks_) {
    // Private clips came with their line and have no fetch request, so once the folder is gone
    // they cannot be played again.
    for (ChatEntry& e : talk) e.clipPath.clear();
  }
}

// --- auto-play -----------------------------------------------------------------------

void ChatData::saveYuyin() const {
  // Stored under the player's id, so the id must be known before saving or loading. "1" stands for
  // auto-play switched off.
  manager::localDataMgr().save_string(gameData().id, kYuyinKey, closeSound_ ? "1" : "0");
}

void ChatData::loadYuyin() {
  auto text = manager::localDataMgr().load_string(gameData().id, kYuyinKey);
  // With nothing stored, or text other than "0" and "1", the current value stays; after clear()
  // that is off.
  if (!text) return;
  if (*text == "0") closeSound_ = false;
  if (*text == "1") closeSound_ = true;
}

void ChatData::addPlaySound(std::weak_ptr<ChatPlayRow> row) {
  // In a full queue the newest waiting row gives way to the new one, and the older ones keep their
  // turn. Rows are held weakly, so the queue does not keep a removed row alive.
  if (playQueue_.size() >= kPlayQueue) playQueue_.pop_back();
  playQueue_.push_back(std::move(row));
}

void ChatData::updatePlaySound() {
  if (isPlaying || playQueue_.empty()) return;
  // Takes at most one row per call. A row that is gone or has no sound is dropped and uses up the
  // call; the next row waits for the next one.
  auto row = playQueue_.front().lock();
  playQueue_.pop_front();
  if (row && row->issound()) row->playSound();
}

// --- others --------------------------------------------------------------------------

bool ChatData::getMailFlag() {
  return MailBoxMgr::hasNewMail();
}

void ChatData::clear() {
  // Ends the wait first, so that a late answer or time-out of the old session does not act on the
  // emptied state.
  playFetch_.forget();
  channel_ = core::Value(static_cast<std::int64_t>(c::kCastServer));
  lists_.clear();
  shown_.clear();
  pending_.clear();
  fetched_.clear();
  takenPaths_.clear();
  talks_.clear();
  partner_.reset();
  limit_ = kSendLimit;
  // Starts full, so the first message needs no wait.
  counter_ = kSendLimit;
  closeSound_ = true;
  playQueue_.clear();
  blocked_.clear();
  sound_index = 0;
  isTime = true;
  isType = "server";
  isFriend = false;
}

ChatData& chatData() {
  return core::use<ChatData>();
}

void ChatData::setShown(const ChatEntry& entry, bool show) {
  auto mark = [&](std::deque<ChatEntry>& list) {
    for (auto& x : list) {
      // Callers hold copies, so the stored entry is found by its contents. The first match not yet
      // shown is taken, newest first: with two equal lines in the same second, one call marks the
      // newer and the next call the older.
      if (!x.isshow && x.time == entry.time && x.role_id == entry.role_id && x.type == entry.type &&
          x.sound_index == entry.sound_index && x.text == entry.text) {
        x.isshow = show;
        return;
      }
    }
  };
  if (entry.isPrivate) {
    if (auto it = talks_.find(entry.role_id); it != talks_.end()) mark(it->second);
  } else if (auto it = lists_.find(entry.broad_cast); it != lists_.end()) {
    mark(it->second);
  }
}

}  // namespace game
