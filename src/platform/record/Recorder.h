#pragma once
// Recorder (`record`): the native voice recorder with speech-to-text. start records into
// "temp/recording.mp3" of the writable directory; after stop the callback is called once,
// on the main thread, with the recognised text, a success flag and an error text.
//
// There is no microphone or speech service on this machine: StandInRecorder writes a
// generated tone as long as the recording was held when it stops, reports a generated
// loudness while recording, and answers with a set text a frame later. Tests script the
// text, the outcome and when it comes.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/TimerMgr.h"

namespace record {

class Recorder {
 public:
  using Callback = std::function<void(const std::string& text, bool success, const std::string& error)>;
  static constexpr const char* kFile = "temp/recording.mp3";

  virtual ~Recorder() = default;
  virtual void start(Callback callback) = 0;
  virtual void stop() = 0;
  // Whether it records; none when this recorder cannot tell.
  virtual std::optional<bool> isrecord() const = 0;
  // The input level while recording, 0 (silence) to 100: the overlay's bands read this scale.
  virtual double getVolume() const = 0;
};

class StandInRecorder final : public Recorder {  // a real default: the platform stand-in the client records voice with
 public:
  static constexpr int kSampleRate = 8000;
  static constexpr int kToneHz = 440;

  ~StandInRecorder() override;

  void start(Callback callback) override;
  void stop() override;
  std::optional<bool> isrecord() const override { return recording_; }
  double getVolume() const override;

  // What the next recognition answers.
  std::string text = "你好";
  bool success = true;
  std::string error = "no speech service";
  // Frames after a stop before the answer comes; none: it never comes.
  std::optional<int> answerAfterFrames = 1;
  int starts = 0;
  int stops = 0;

  // A tone of that many seconds (8 kHz, 8-bit mono, in a RIFF wave container).
  static std::string tone(double seconds);

 private:
  void answer(Callback cb, int framesLeft);

  bool recording_ = false;
  double startedAt_ = 0;
  Callback callback_;
  std::set<core::TimerId> pending_;  // answers on their way, one per stopped recording
};

// The root's recorder; StandInRecorder is installed on first use when none is.
Recorder& recorder();

}  // namespace record
