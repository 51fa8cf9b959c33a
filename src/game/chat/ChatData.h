#pragma once
// ChatData: the client's side of chat: the world and guild channel lists, the private
// talks, the voice clips of voice messages (fetched when first played), the world
// channel's send cooldown, the voice auto-play switch and queue, and the chat window's
// current channel. It binds the chat request commands and handles the chat replies.
//
// Who may speak and who hears a message is the server's; the model stores what arrives.
// Clip files live under "temp/sound/" of the writable directory, at paths built of
// numbers only; a name already taken this login gets a suffix, and every entry keeps the
// path it was given, so two clips never share a file.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "core/Value.h"
#include "game/session/WaitedRequestSlot.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// One stored message, channel or private.
struct ChatEntry {
  std::uint32_t role_id = 0;     // the sender (channel) or the partner (private)
  std::uint16_t broad_cast = 0;  // the channel; 0 in a private talk
  bool isPrivate = false;        // an entry of a private talk ("cont_haoyou")
  std::string name;
  std::uint32_t level = 0;
  std::uint32_t avater = 0;
  std::string text;
  std::string text_ext;
  std::uint32_t sound_length = 0;  // milliseconds (channel)
  std::uint32_t sound_index = 0;   // the sender's clip number (channel)
  std::uint32_t purview = 0;
  std::uint32_t target_id = 0;  // private: the sender (own entries: the player)
  std::uint32_t friend_id = 0;  // private, own entries: the partner
  std::string sound;            // private: the clip's bytes until they are written
  // Added on arrival.
  std::int64_t time = 0;
  std::string type;         // "me" or "other"
  std::uint32_t length = 0;  // clip milliseconds, 0 for text
  std::optional<bool> isshow;
  std::string clipPath;  // "" for text
};

// A row the auto-play queue may start (the strip's voice rows).
class ChatPlayRow {
 public:
  virtual ~ChatPlayRow() = default;
  // The row still shows a voice message.
  virtual bool issound() const = 0;
  virtual void playSound() = 0;
};

class ChatData {
 public:
  static constexpr const char* kFriendTab = "cont_haoyou";
  static constexpr const char* kMailTab = "cont_mail";
  static constexpr const char* me = "me";
  static constexpr const char* other = "other";
  static constexpr std::size_t kChannelCap = 60;  // reaching it drops the oldest: 59 kept
  static constexpr std::size_t kTalkCap = 60;
  static constexpr std::size_t kNumLine = 15;
  static constexpr double kSendLimit = 15;
  static constexpr std::size_t kPlayQueue = 2;
  static constexpr const char* kSoundFolder = "temp/sound";
  static constexpr const char* kYuyinKey = "chat.yuyin";
  static constexpr const char* kClipGone = "语音过时获取失败";
  static constexpr const char* kClipTooLarge = "语音文件过大";
  // Settings (configuration "data"): seconds a clip fetch may take before playback is
  // freed again, and the largest clip written or sent.
  static constexpr const char* kClipTimeoutSetting = "chat_clip_timeout";
  static constexpr const char* kClipMaxSetting = "chat_clip_max_bytes";
  static constexpr double kClipTimeout = 10;
  // A fetch for playing stands on the session's ledger under this name; the server
  // refuses a clip it no longer holds with this key.
  static constexpr const char* kFeature = "chat clip";
  static constexpr const char* kClipRefusal = "kErrChatSoundNotExist";
  static constexpr std::size_t kClipMax = 512 * 1024;

  explicit ChatData(ReplyTable& call);
  ~ChatData();
  ChatData(const ChatData&) = delete;
  ChatData& operator=(const ChatData&) = delete;

  // --- messages -----------------------------------------------------------------------
  void addWord(const trans::PRChatContent& reply);
  void addFriendWorld(ChatEntry entry);
  const std::deque<ChatEntry>* getFriendChatList(std::uint32_t partner) const;
  std::vector<ChatEntry> getWordListBy(const core::Value& channel) const;
  std::vector<ChatEntry> getInitList();
  std::vector<ChatEntry> getMoreList();
  static std::size_t getNUMLINE() { return kNumLine; }
  static double getHeight(const std::vector<double>& rowHeights);
  const std::vector<ChatEntry>& shownList() const { return shown_; }
  // Keeps a row's time-header decision on the stored entry, so later rows keep it.
  void setShown(const ChatEntry& entry, bool show);

  // --- channel and partner --------------------------------------------------------------
  const core::Value& getChannel() const { return channel_; }
  void setChannel(core::Value value) { channel_ = std::move(value); }
  bool onFriendTab() const;
  void chatWithFriend(const trans::SUserFriend& partner);
  const std::optional<trans::SUserFriend>& getChatWithFriendData() const { return partner_; }

  // --- cooldown -------------------------------------------------------------------------
  bool isCanChat() const;
  void addChatNum(double seconds);
  void resetChatNum();
  double getLimitTime() const { return limit_; }
  std::int64_t getLeftTime() const;
  void setLimitTime() { limit_ = 0; }

  // --- clips ----------------------------------------------------------------------------
  // Asks for a pending clip; with forPlay, playback is freed again when no row takes the
  // answer or none comes within the timeout.
  void getSound(std::uint32_t sender, std::uint32_t index, bool forPlay = false);
  bool isHaveSound(std::optional<std::uint32_t> sender, std::optional<std::uint32_t> index) const;
  void resetSound(std::uint32_t sender, std::uint32_t index, const std::string& bytes);
  void clearSoundFile();
  // The stored path of a pending or fetched channel clip ("" when unknown).
  std::string clipPathOf(std::uint32_t sender, std::uint32_t index) const;
  bool isPending(std::uint32_t sender, std::uint32_t index) const;
  // A row began playing a file (it took the fetch answer).
  void clipStarted() { clipStarted_ = true; }
  std::size_t clipMax() const;

  // --- auto-play ------------------------------------------------------------------------
  void setCloseSound(std::optional<bool> flag) { closeSound_ = flag.value_or(false); }
  bool getCloseSound() const { return closeSound_; }
  void saveYuyin() const;
  void loadYuyin();
  void addPlaySound(std::weak_ptr<ChatPlayRow> row);
  void updatePlaySound();
  void clearSounList() { playQueue_.clear(); }
  std::size_t playQueueSize() const { return playQueue_.size(); }

  // --- others ---------------------------------------------------------------------------
  static bool getMailFlag();
  bool hasBlack(std::uint32_t roleId) const { return blocked_.count(roleId) > 0; }
  void addBlack(std::uint32_t roleId) { blocked_.insert(roleId); }
  void removeBlack(std::uint32_t roleId) { blocked_.erase(roleId); }
  // Logout: every per-login item back to its start value (isPlaying stays).
  void clear();

  // `Chat.sendMessage`: the same as the command "chatmessage".
  void sendMessage(const core::Value& message);

  bool isPlaying = false;
  std::uint32_t sound_index = 0;
  bool isTime = true;
  std::string isType = "server";
  bool isFriend = false;

 private:
  std::string takeClipPath(std::int64_t time, std::uint32_t roleId);
  bool writeClip(const std::string& path, const std::string& bytes) const;
  void bindCommands();
  void installReplies(ReplyTable& call);
  bool chatUiShown() const;
  bool chatUiExists() const;

  struct Pending {
    std::int64_t time = 0;
    std::string path;
  };

  core::Value channel_;
  std::map<std::uint16_t, std::deque<ChatEntry>> lists_;
  std::vector<ChatEntry> shown_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, Pending> pending_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> fetched_;
  std::set<std::string> takenPaths_;
  std::map<std::uint32_t, std::deque<ChatEntry>> talks_;
  std::optional<trans::SUserFriend> partner_;
  double limit_ = kSendLimit;
  double counter_ = kSendLimit;
  bool closeSound_ = true;
  std::deque<std::weak_ptr<ChatPlayRow>> playQueue_;
  std::set<std::uint32_t> blocked_;
  // The fetch playback waits for; a newer one, or the logout, lets it go.
  WaitedRequestSlot playFetch_;
  bool clipStarted_ = false;
  core::EventMgr::Handler onLogout_;
};

ChatData& chatData();

}  // namespace game
