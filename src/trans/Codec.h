#pragma once
// Codec: records to bytes and back, and the message frame of the game connection.
//
//   frame = u32 length (of what follows) | u32 message id | the message's record
//
// Decoding checks everything against the bytes and the caps of Limits; a malformed
// input gives an error text and no record at all, never a partly filled one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trans/AnyMessage.h"
#include "trans/Record.h"
#include "trans/Wire.h"

namespace trans {

struct DecodeResult {
  AnyMessage message;  // empty on error
  std::string error;   // "" on success
  bool ok() const { return error.empty(); }
};

// One record, without frame.
template <IsRecord T>
std::string encode(const T& record) {
  Writer w;
  encodeRecord(w, record);
  return w.take();
}
std::string encode(const AnyMessage& record);

// Decodes exactly one record that must use every byte.
DecodeResult decode(const RecordInfo& info, std::string_view bytes, const Limits& limits = {});
DecodeResult decode(std::string_view name, std::string_view bytes, const Limits& limits = {});
template <IsRecord T>
std::optional<T> decode(std::string_view bytes, std::string* error = nullptr,
                        const Limits& limits = {}) {
  Reader r(bytes, limits);
  T record{};
  decodeRecord(r, record);
  if (!r.failed() && r.remaining() != 0) {
    r.fail(std::to_string(r.remaining()) + " bytes left over");
  }
  if (r.failed()) {
    if (error) *error = std::string(Meta<T>::name) + ": " + r.error();
    return std::nullopt;
  }
  return record;
}

// A whole frame of the message; msg_cmd goes out as the message id whatever the record
// holds. Encoding a record that is not a message is a programming error.
std::string encodeFrame(const AnyMessage& message);
template <IsRecord T>
requires(Meta<T>::id != 0) std::string encodeFrame(const T& message) {
  Writer w;
  w.u32(0);
  w.u32(Meta<T>::id);
  encodeRecord(w, message);
  w.patchU32(8, Meta<T>::id);  // msg_cmd, the first field of every message
  w.patchU32(0, static_cast<std::uint32_t>(w.size() - 4));
  return w.take();
}

// Decodes one whole frame (with its length prefix). Unknown ids, a wrong length, a
// head whose msg_cmd disagrees with the frame and left-over bytes are errors.
DecodeResult decodeFrame(std::string_view frame, const Limits& limits = {});

// Cuts a byte stream from the connection into frames.
class FrameSplitter {
 public:
  enum class Status { kFrame, kNeedMore, kError };

  explicit FrameSplitter(const Limits& limits = {}) : limits_(limits) {}

  void feed(std::string_view bytes);
  // The next whole frame (length prefix included) into `frame`. After kError (a length
  // over the cap or shorter than a message id) the stream cannot be trusted any more and
  // every further call answers kError.
  Status next(std::string& frame);
  const std::string& error() const { return error_; }
  std::size_t buffered() const { return buf_.size() - pos_; }

 private:
  Limits limits_;
  std::string buf_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace trans
