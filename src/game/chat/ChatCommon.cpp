/*
 * Carries typed text, attachments and voice clips from the input controls to the chat commands,
 * and plays clips for a voice row. Typed text passes the cooldown, then either the game master's
 * console or the word filter. A recording runs through recordStart, recordStop and setSound, which
 * fills the Handover that the recogniser's callback later sends; canSend stays false between
 * setSound and that callback. Voice rows share ChatData's isPlaying and fetch a missing clip
 * through it, then start when the ShowChatView event reaches them.
 */
#include "game/chat/ChatCommon.h"

#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/Command.h"
#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/chat/ChatData.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/SoundMgr.h"
#include "platform/record/Recorder.h"
#include "utils/DateTools.h"
#include "utils/WordFilter.h"

namespace game {

namespace {

bool startsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    auto blank = line.find(' ');
    // A blank at position 0 means a leading or doubled blank, which yields no word: "open  gm"
    // gives "open" and "gm". Only the space character separates words.
    if (blank != 0) out.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return out;
}

bool literalWord(std::string_view w) {
  if (w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front()) {
    // The same quote may not occur inside. A quoted text with a blank arrives here as two words,
    // neither closed by its own quote, so it does not pass as a quoted word.
    return w.substr(1, w.size() - 2).find(w.front()) == std::string_view::npos;
  }
  const core::Value v = core::commandArgument(w);
  return v.isNumber();
}

manager::SoundMgr* sound() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::SoundMgr>() : nullptr;
}

void breadcrumb(const char* text) {
  core::Services* root = core::Services::currentOrNull();
  if (auto* trail = root ? root->find<manager::ActionMgr>() : nullptr) trail->save("UI", text);
}

}  // namespace

ChatCommon::ChatCommon() {
  for (const char* name : {"open gm", "cmd chatTime", "induct start"}) console_.insert(name);
}

// --- text ----------------------------------------------------------------------------

bool ChatCommon::consoleAllows(const std::string& line) const {
  const auto w = words(line);
  // Tries the longest command name first. For "open gm 5" the name "open gm 5" is unknown, "open
  // gm" is known, and 5 is left as a literal argument. Once a name matches, a bad argument refuses
  // the line without trying shorter names. An empty line has no words and is refused.
  for (std::size_t n = w.size(); n >= 1; --n) {
    std::string name(w[0]);
    for (std::size_t i = 1; i < n; ++i) name.append(" ").append(w[i]);
    if (console_.count(name) == 0) continue;
    for (std::size_t i = n; i < w.size(); ++i) {
      if (!literalWord(w[i])) return false;
    }
    return true;
  }
  return false;
}

bool ChatCommon::runConsole(const std::string& line) {
  if (!core::config().is_debug()) {
    core::logMgr().info("chat console needs the debug setting; refused:", line);
    return false;
  }
  // No console command, or a word behind it that is not a literal: the parser's own refusal.
  if (!consoleAllows(line)) {
    core::logMgr().error("Command parse error: " + line);
    return false;
  }
  core::command().parse(line);
  return true;
}

void ChatCommon::showTip() const {
  auto& chat = chatData();
  if (chat.isCanChat()) return;
  // getLeftTime rounds down, so 0.4 seconds left gives 0 while sending is still barred; that case
  // gets the fixed one-second text instead of "0秒".
  const std::int64_t left = chat.getLeftTime();
  showErrorTip(left == 0 ? std::string(kWaitOne) : kWait + std::to_string(left) + "秒");
}

void ChatCommon::sendMessage(std::string& input, const std::optional<std::string>& attachment) {
  auto& chat = chatData();
  // The cooldown holds back typed text, console lines included, but not attachments.
  if (!attachment && !chat.isCanChat()) {
    showTip();
    return;
  }
  core::Value message = core::Value::object({{"type", chat.getChannel()}});
  if (input.empty() && !attachment) return;
  if (!attachment) {
    const bool gm = gameData().getIsGM();
    if (gm && startsWith(input, "## ")) {
      std::string line = input;
      input.clear();
      // Removes each "## ", not just the first: "## open ## gm" becomes "open gm" before the
      // console sees it.
      for (auto at = line.find("## "); at != std::string::npos; at = line.find("## ")) line.erase(at, 3);
      runConsole(line);
      return;
    }
    std::string text = input;
    input.clear();
    // Only a game master's text with the "$$ " prefix skips the word filter, and the prefix is
    // sent along.
    if (!(gm && startsWith(text, "$$ "))) text = core::wordFilter().filter(text);
    message["msg"] = text;
  } else {
    message["text_ext"] = *attachment;
  }
  if (chat.onFriendTab()) {
    const auto& partner = chat.getChatWithFriendData();
    message["friend_id"] = static_cast<std::int64_t>(partner ? partner->friend_id : 0);
    core::command().run("chatfriendmessage", {message});
  } else {
    core::command().run("chatmessage", {message});
  }
}

// --- recording -----------------------------------------------------------------------

void ChatCommon::recordStart() {
  if (!canSend) {
    showErrorTip(kBusy);
    return;
  }
  auto& rec = record::recorder();
  // An unknown recorder state counts as idle here but as recording in recordStop, so an unclear
  // answer blocks neither the start nor the stop.
  if (rec.isrecord().value_or(false) || recordingStarted) return;
  // Shared by current_ and the callback: setSound fills it through current_, and the callback
  // still owns it after setSound lets go.
  auto handover = std::make_shared<Handover>();
  current_ = handover;
  rec.start([this, handover](const std::string& text, bool success, const std::string& error) {
    recognised(handover, text, success, error);
  });
  recordingStarted = true;
}

void ChatCommon::recordStop() {
  if (canSend) {
    auto& rec = record::recorder();
    if (rec.isrecord().value_or(true)) rec.stop();
  } else {
    // The earlier clip is still waiting for its text. Releasing the button then leaves the
    // recorder alone and only lifts the block, so a new recording can start.
    canSend = true;
  }
  recordingStarted = false;
}

void ChatCommon::setSound(double heldSeconds, std::optional<core::Value> channel) {
  if (!canSend) return;
  canSend = false;
  seconds = heldSeconds;
  if (channel) chancel = *channel;
  if (!current_) return;
  current_->filled = true;
  current_->seconds = heldSeconds;
  current_->channel = chancel;
  auto& chat = chatData();
  const core::Value& target = chancel.isNil() ? chat.getChannel() : chancel;
  if (target.isString() && target.asString() == ChatData::kFriendTab) {
    const auto& partner = chat.getChatWithFriendData();
    current_->partner = partner ? partner->friend_id : 0;
  }
  // Read now, because the next recording writes to the same kRecording file while this one may
  // still wait for its text.
  current_->bytes = core::fileUtils().readWritable(kRecording).value_or("");
  current_.reset();
}

void ChatCommon::recognised(const std::shared_ptr<Handover>& h, const std::string& text, bool success,
                            const std::string& error) {
  iscancel = false;
  // Set before the test of out, so a result that is not sent still lets the next recording go.
  canSend = true;
  if (!out) return;
  std::string said;
  if (success) {
    said = core::wordFilter().filter(text);
  } else {
    core::logMgr().info("speech to text failed:", error);
    // A failed recognition does not drop the clip; it is sent with this text in place of the
    // words.
    said = kNoText;
  }
  if (h->filled) {
    send(h->seconds, h->channel, h->partner, h->bytes, said);
  } else {
    sendSound(seconds, chancel, said);
  }
}

void ChatCommon::sendSound(std::optional<double> heldSeconds, const core::Value& channel,
                           const std::string& text) {
  auto& chat = chatData();
  const auto& partner = chat.getChatWithFriendData();
  send(heldSeconds.value_or(0), channel, partner ? partner->friend_id : 0,
       core::fileUtils().readWritable(kRecording).value_or(""), text);
}

void ChatCommon::send(double heldSeconds, const core::Value& channel, std::uint32_t partner,
                      std::string bytes, const std::string& text) {
  // Negated so that NaN is dropped as well. 0.9 seconds ends here silently, 1 to 10 inclusive are
  // sent, and 10.5 opens the message box below.
  if (!(heldSeconds >= kMinSeconds)) return;
  if (heldSeconds > kMaxSeconds) {
    manager::messageBoxes().showMsgBox(kTooLong);
    return;
  }
  auto& chat = chatData();
  const core::Value type = channel.isNil() ? chat.getChannel() : channel;
  core::Value message = core::Value::object({{"type", type},
                                             {"msg", std::move(bytes)},
                                             {"text", text},
                                             {"time", heldSeconds * 1000}});
  if (type.isString() && type.asString() == ChatData::kFriendTab) {
    message["friend_id"] = static_cast<std::int64_t>(partner);
    core::command().run("chatfriendsound", {message});
  } else {
    core::command().run("chatsound", {message});
  }
}

ChatCommon& chatCommon() {
  return core::use<ChatCommon>();
}

// --- voice rows ----------------------------------------------------------------------

VoiceRow::~VoiceRow() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  // The timer's callback holds this, so it must not outlive the row. Services are looked up
  // without creating them, since the row may be destroyed after them.
  if (auto* timers = root->find<core::TimerMgr>()) stopTimer_ = timers->killTimer(stopTimer_);
}

void VoiceRow::setEntry(const ChatEntry& entry, bool wholeSeconds) {
  clear();
  hasClip_ = entry.length != 0;
  length = entry.length / 1000.0;
  // An entry of 3500 ms plays for 3.5 seconds in the chat window and 3 in the strip.
  if (wholeSeconds) length = std::floor(length);
  hour = core::DateTools::getHour(entry.time);
  minute = core::DateTools::getMinute(entry.time);
  second = core::DateTools::getSecond(entry.time);
  hasTime = true;
  roleid_ = entry.role_id;
  // A private clip gets no index, so matches() is false for it and isHaveSound() true: it is
  // played from its file and never fetched.
  if (!entry.isPrivate) sound_index_ = entry.sound_index;
  path = entry.clipPath;
}

void VoiceRow::clear() {
  if (stopTimer_ != 0) stopTimer_ = core::timerMgr().killTimer(stopTimer_);
  hasClip_ = false;
  hasTime = false;
  roleid_.reset();
  sound_index_.reset();
  path.clear();
  effect_.reset();
  show(false);
}

void VoiceRow::show(bool stop) {
  stopShown_ = stop;
  if (onShow) onShow(stop);
}

void VoiceRow::schedule() {
  auto& timers = core::timerMgr();
  if (stopTimer_ != 0) stopTimer_ = timers.killTimer(stopTimer_);
  stopTimer_ = timers.callLater(
      [this] {
        // The timer has just fired, so its id is dropped before stopSound, which would otherwise
        // kill it again.
        stopTimer_ = 0;
        stopSound();
      },
      length);
}

void VoiceRow::playSound() {
  show(true);
  auto& chat = chatData();
  // Claimed before the clip is known to be there, so that no second row starts while a fetch is
  // under way.
  chat.isPlaying = true;
  manager::SoundMgr* snd = sound();
  if (hasTime && roleid_ && snd) {
    snd->stopAllEffects();
    snd->setMusicValume(manager::SoundMgr::kChatMusicVolume);
  }
  if (chat.isHaveSound(roleid_, sound_index_)) {
    // Without a file the row still runs its timer below, and stopSound then frees isPlaying.
    if (path.empty()) {
      core::logMgr().info("voice row: no clip file to play");
    } else if (snd) {
      effect_ = snd->playChat((std::filesystem::path(core::fileUtils().writablePath()) / path).string());
      snd->setPlayChat(true);
    }
    chat.clipStarted();
    schedule();
  } else {
    // Both ids are set here, because isHaveSound returns false only when they are. Playback goes
    // on in onChatView when the fetched clip is announced.
    chat.getSound(*roleid_, *sound_index_, true);
  }
}

void VoiceRow::stopSound() {
  chatData().isPlaying = false;
  show(false);
  if (stopTimer_ != 0) stopTimer_ = core::timerMgr().killTimer(stopTimer_);
  manager::SoundMgr* snd = sound();
  if (!snd) return;
  if (effect_) snd->stopEffect(*effect_);
  effect_.reset();
  snd->setPlayChat(false);
  snd->resumeAllEffect();
  snd->resetMusicValume();
}

void VoiceRow::playSoundView() {
  show(true);
  schedule();
}

void VoiceRow::tap(Button button) {
  // Indexed by Button, so the order must follow the enum: sound, play, stop.
  static constexpr const char* kCrumbs[] = {"ChatCommon click sound", "ChatCommon click play",
                                            "ChatCommon click stop"};
  breadcrumb(kCrumbs[static_cast<int>(button)]);
  if (chatData().isPlaying) return;
  switch (button) {
    case Button::sound:
      if (stopShown_) {
        stopSound();
      } else {
        playSound();
      }
      break;
    case Button::play: playSound(); break;
    case Button::stop: stopSound(); break;
  }
}

void VoiceRow::onChatView(std::uint32_t roleid, std::uint32_t index, bool isover) {
  if (!matches(roleid, index)) return;
  if (isover) {
    stopSound();
  } else {
    path = chatData().clipPathOf(roleid, index);
    playSound();
  }
}

void VoiceRow::onChatViewWindow(std::uint32_t roleid, std::uint32_t index, bool isover) {
  if (!matches(roleid, index)) return;
  if (isover) {
    stopSound();
  } else {
    // The window only mirrors the playing state for the clip's length and starts no sound itself;
    // the strip's onChatView plays the clip.
    playSoundView();
  }
}

}  // namespace game
