/*
 * Turns records into bytes and back through the functions in their registry entry, and wraps
 * messages in length-prefixed frames. Decoding by name or by frame id ends in the same decode over
 * one Reader, whose failure state decides between a message and an error text. FrameSplitter keeps
 * a buffer and a read offset: feed appends, next cuts frames until it needs more, and the first
 * bad length stops both for good.
 */
#include "trans/Codec.h"

#include <cstring>

#include "core/Assert.h"

namespace trans {

std::string encode(const AnyMessage& record) {
  core::gcAssert(!record.empty(), "encode: empty record");
  Writer w;
  record.info()->encode(w, record.data());
  return w.take();
}

DecodeResult decode(const RecordInfo& info, std::string_view bytes, const Limits& limits) {
  DecodeResult out;
  // Filled apart from the result and moved there only on success, so a failure halfway leaves
  // out.message empty.
  AnyMessage m(info);
  Reader r(bytes, limits);
  info.decode(r, m.data());
  if (!r.failed() && r.remaining() != 0) {
    r.fail(std::to_string(r.remaining()) + " bytes left over");
  }
  if (r.failed()) {
    out.error = std::string(info.name) + ": " + r.error();
  } else {
    out.message = std::move(m);
  }
  return out;
}

DecodeResult decode(std::string_view name, std::string_view bytes, const Limits& limits) {
  const RecordInfo* info = findRecord(name);
  if (!info) return {{}, "unknown record '" + std::string(name) + "'"};
  return decode(*info, bytes, limits);
}

std::string encodeFrame(const AnyMessage& message) {
  core::gcAssert(!message.empty() && message.info()->isMessage(),
                 "encodeFrame: the record is not a message");
  Writer w;
  // Holds the place of the length, known only once the record is written: a 12-byte record makes
  // 20 bytes in all and a length of 16.
  w.u32(0);
  w.u32(message.id());
  message.info()->encode(w, message.data());
  w.patchU32(8, message.id());  // msg_cmd, the first field of every message
  w.patchU32(0, static_cast<std::uint32_t>(w.size() - 4));
  return w.take();
}

namespace {

std::uint32_t readU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

}  // namespace

DecodeResult decodeFrame(std::string_view frame, const Limits& limits) {
  if (frame.size() < 8) {
    return {{}, "frame of " + std::to_string(frame.size()) + " bytes is shorter than its head"};
  }
  std::uint32_t length = readU32(frame, 0);
  if (length > limits.maxFrame) {
    return {{},
            "frame length " + std::to_string(length) + " is over the cap of " +
                std::to_string(limits.maxFrame)};
  }
  if (length != frame.size() - 4) {
    return {{},
            "frame length " + std::to_string(length) + " does not match its " +
                std::to_string(frame.size() - 4) + " bytes"};
  }
  std::uint32_t id = readU32(frame, 4);
  const RecordInfo* info = findMessage(id);
  if (!info) return {{}, "unknown message id " + std::to_string(id)};
  DecodeResult out = decode(*info, frame.substr(8), limits);
  // ok() comes first because a failed decode leaves the message empty, and its head() is null.
  if (out.ok() && out.message.head()->msg_cmd != id) {
    return {{},
            std::string(info->name) + ": msg_cmd " + std::to_string(out.message.head()->msg_cmd) +
                " differs from the frame's id " + std::to_string(id)};
  }
  return out;
}

void FrameSplitter::feed(std::string_view bytes) {
  if (!error_.empty()) return;
  // Consumed bytes are dropped only once they fill half the buffer, so an erase moves no more than
  // it removes: at offset 60 of 100, 40 bytes move.
  if (pos_ > 0 && pos_ >= buf_.size() / 2) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  buf_.append(bytes);
}

FrameSplitter::Status FrameSplitter::next(std::string& frame) {
  if (!error_.empty()) return Status::kError;
  std::string_view rest(buf_.data() + pos_, buf_.size() - pos_);
  if (rest.size() < 4) return Status::kNeedMore;
  std::uint32_t length = readU32(rest, 0);
  // Checked before the body arrives, so an oversized length is refused without waiting for its
  // bytes.
  if (length < 4 || length > limits_.maxFrame) {
    error_ = "frame length " + std::to_string(length) + " outside 4.." +
             std::to_string(limits_.maxFrame);
    buf_.clear();
    pos_ = 0;
    return Status::kError;
  }
  // rest holds at least 4 bytes here, so the subtraction cannot wrap.
  if (rest.size() - 4 < length) return Status::kNeedMore;
  frame.assign(rest.data(), 4 + length);
  pos_ += 4 + length;
  if (pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  }
  return Status::kFrame;
}

}  // namespace trans
