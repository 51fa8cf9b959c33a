/*
 * Imitates a voice recorder by timing the span from start to stop and writing a sine tone of that
 * length. stop then hands the callback to answer, which re-arms itself frame by frame until its
 * count is used up. The timers capture this, so pending_ keeps their ids and the destructor kills
 * those still waiting.
 */
#include "platform/record/Recorder.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "core/Clock.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace record {

namespace {

double nowSeconds() {
  return static_cast<double>(core::use<core::DeviceClock>().timeMsec()) / 1000.0;
}

// Lowest byte first, as RIFF wants it: 8000 (0x1F40) in four bytes is 40 1F 00 00.
void putLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

StandInRecorder::~StandInRecorder() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) {
    for (core::TimerId id : pending_) timers->killTimer(id);
  }
}

std::string StandInRecorder::tone(double seconds) {
  const auto samples = static_cast<std::uint32_t>(std::max(0.0, seconds) * kSampleRate);
  std::string out;
  out.reserve(44 + samples);
  out += "RIFF";
  // The size leaves out the first 8 bytes: half a second is 4000 samples, 4036 here, 4044 in all.
  putLe(out, 36 + samples, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);
  putLe(out, 1, 2);  // PCM
  putLe(out, 1, 2);  // mono
  putLe(out, kSampleRate, 4);
  putLe(out, kSampleRate, 4);
  putLe(out, 1, 2);
  putLe(out, 8, 2);
  out += "data";
  putLe(out, samples, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double s = std::sin(2 * std::numbers::pi * kToneHz * i / kSampleRate);
    // 8-bit PCM is unsigned around 128; the swing of 100 stays within 28 to 228.
    out.push_back(static_cast<char>(static_cast<unsigned char>(128 + 100 * s)));
  }
  return out;
}

void StandInRecorder::start(Callback callback) {
  ++starts;
  recording_ = true;
  startedAt_ = nowSeconds();
  callback_ = std::move(callback);
}

void StandInRecorder::stop() {
  ++stops;
  if (!recording_) return;
  recording_ = false;
  const double held = nowSeconds() - startedAt_;
  if (!core::fileUtils().writeWritable(kFile, tone(held))) {
    core::logMgr().error("recorder: could not write", kFile);
  }
  Callback cb = std::move(callback_);
  callback_ = nullptr;
  if (!cb || !answerAfterFrames) return;
  answer(std::move(cb), *answerAfterFrames);
}

void StandInRecorder::answer(Callback cb, int framesLeft) {
  // The callback needs its own timer id, known only once runNextFrame returns, hence the shared
  // cell.
  auto id = std::make_shared<core::TimerId>(0);
  *id = core::timerMgr().runNextFrame([this, id, cb = std::move(cb), framesLeft]() mutable {
    pending_.erase(*id);
    if (framesLeft > 1) return answer(std::move(cb), framesLeft - 1);
    // The outcome is read now, so changes made after stop still count.
    cb(success ? text : std::string(), success, success ? std::string() : error);
  });
  pending_.insert(*id);
}

double StandInRecorder::getVolume() const {
  if (!recording_) return 0;
  // A slow swell, so the overlay's level moves.
  const double t = nowSeconds() - startedAt_;
  // Stays between 10 and 90.
  return 50 + 40 * std::sin(t * 3.0);
}

Recorder& recorder() {
  return core::Services::current().installIfMissing<Recorder, StandInRecorder>();
}

}  // namespace record
