#pragma once
// ChatCommon: what happens when the player sends typed text or an attachment, records
// and sends a voice message, or plays a clip. The chat window and the main-screen strip
// own the input box and the hold-to-talk buttons and call in here.
//
// A recording's clip, held seconds, channel and partner are taken when it is handed over
// (right after the recorder stopped and wrote the file), so a second recording cannot
// overwrite what the first one sends when its text comes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/TimerMgr.h"
#include "core/Value.h"
#include "platform/engine/AudioEngine.h"

namespace game {

struct ChatEntry;

class ChatCommon {
 public:
  static constexpr double kMinSeconds = 1;
  static constexpr double kMaxSeconds = 10;
  static constexpr const char* kRecording = "temp/recording.mp3";
  static constexpr const char* kBusy = "稍等!正在识别发送";
  static constexpr const char* kNoText = "语音转文字失败";
  static constexpr const char* kTooLong = "[image=alert.png][font=ZH_3]  录音时间过长（需十秒内）[btn=one]";
  static constexpr const char* kWaitOne = "莫急请等待1秒";
  static constexpr const char* kWait = "莫急请等待";

  ChatCommon();
  ChatCommon(const ChatCommon&) = delete;
  ChatCommon& operator=(const ChatCommon&) = delete;

  // Sends the input box's text, or the attachment when one is given, on the current
  // channel. The box is emptied when its text went (or ran on the console).
  void sendMessage(std::string& input, const std::optional<std::string>& attachment = std::nullopt);
  void showTip() const;

  void recordStart();
  void recordStop();
  // Hands the finished recording over: its bytes, the held seconds, the channel (none:
  // the previous one) and the partner of a private talk.
  void setSound(double heldSeconds, std::optional<core::Value> channel = std::nullopt);
  // Reads the recorded file and sends it with the text.
  void sendSound(std::optional<double> heldSeconds, const core::Value& channel, const std::string& text);

  // The game master's console: true when the line ran. Only with the debug setting, only
  // allow-listed commands, and only numbers or quoted words as arguments.
  bool runConsole(const std::string& line);
  void allowConsoleCommand(std::string name) { console_.insert(std::move(name)); }
  bool consoleAllows(const std::string& line) const;

  bool canSend = true;
  double seconds = 0;
  core::Value chancel;
  bool out = false;
  bool iscancel = false;
  bool time = true;
  bool recordingStarted = false;

 private:
  struct Handover {
    bool filled = false;
    std::string bytes;
    double seconds = 0;
    core::Value channel;
    std::uint32_t partner = 0;
  };
  void recognised(const std::shared_ptr<Handover>& h, const std::string& text, bool success,
                  const std::string& error);
  void send(double heldSeconds, const core::Value& channel, std::uint32_t partner,
            std::string bytes, const std::string& text);

  std::shared_ptr<Handover> current_;
  std::set<std::string, std::less<>> console_;
};

ChatCommon& chatCommon();

// The playback of one voice row (chat window or strip): which clip, and whether its
// `play` or its `stop` button shows. Only one clip plays at a time (ChatData.isPlaying).
class VoiceRow {
 public:
  enum class Button { sound, play, stop };

  VoiceRow() = default;
  ~VoiceRow();
  VoiceRow(const VoiceRow&) = delete;
  VoiceRow& operator=(const VoiceRow&) = delete;

  // Takes the clip of an entry; the strip keeps whole seconds.
  void setEntry(const ChatEntry& entry, bool wholeSeconds = false);
  void clear();

  void playSound();
  void stopSound();
  void playSoundView();
  // A tap on the bar, `play` or `stop`.
  void tap(Button button);
  // `ShowChatView` on the strip: play the fetched clip, or stop when it is gone.
  void onChatView(std::uint32_t roleid, std::uint32_t index, bool isover);
  // The same on the chat window: show the row as playing, or stop it.
  void onChatViewWindow(std::uint32_t roleid, std::uint32_t index, bool isover);

  bool stopShown() const { return stopShown_; }
  bool matches(std::uint32_t roleid, std::uint32_t index) const {
    return hasClip_ && roleid_ && *roleid_ == roleid && sound_index_ && *sound_index_ == index;
  }
  // Called with true when `stop` shows, false when `play` does.
  std::function<void(bool)> onShow;

  double length = 0;
  int hour = 0, minute = 0, second = 0;
  bool hasTime = false;
  std::optional<std::uint32_t> roleid_;
  std::optional<std::uint32_t> sound_index_;
  std::string path;

 private:
  void show(bool stop);
  void schedule();

  bool hasClip_ = false;
  bool stopShown_ = false;
  std::optional<engine::AudioEngine::EffectId> effect_;
  core::TimerId stopTimer_ = 0;
};

}  // namespace game
