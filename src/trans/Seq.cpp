/*
 * Turns records into byte streams and back by catalogue name, and moves streams to and from files.
 * The by-name conversions go through AnyMessage, whose empty state stands for failure.
 */
#include "trans/Seq.h"

#include "core/FileUtils.h"
#include "core/LogMgr.h"

namespace trans::seq {

void logError(const std::string& text) {
  core::logMgr().error("seq:", text);
}

std::optional<Stream> object_to_stream(std::string_view name, const core::Value& record) {
  AnyMessage m = AnyMessage::fromValue(name, record);
  if (m.empty()) {
    logError("unknown record '" + std::string(name) + "'");
    return std::nullopt;
  }
  return Stream{encode(m)};
}

// Logs a failed decode but still hands back whatever message the result holds; stream_to_object
// gives nothing only when that message is empty.
AnyMessage stream_to_record(std::string_view name, const Stream& stream) {
  DecodeResult r = decode(name, stream.bytes);
  if (!r.ok()) logError(r.error);
  return std::move(r.message);
}

std::optional<core::Value> stream_to_object(std::string_view name, const Stream& stream) {
  AnyMessage m = stream_to_record(name, stream);
  if (m.empty()) return std::nullopt;
  return m.toValue();
}

Stream read_stream_file(const std::string& fullPath) {
  auto bytes = core::FileUtils::readFile(fullPath);
  // An absent file and an empty one look the same to the caller, and neither is logged here.
  return Stream{bytes ? std::move(*bytes) : std::string()};
}

bool write_stream_file(std::string_view relativePath, const Stream& stream) {
  if (core::fileUtils().writeWritable(relativePath, stream.bytes)) return true;
  logError("cannot write '" + std::string(relativePath) + "' in the writable directory");
  return false;
}

Stream string_to_stream(std::string_view text) {
  return Stream{std::string(text)};
}

std::string stream_to_string(const Stream& stream) {
  return stream.bytes;
}

std::size_t stream_length(const Stream& stream) {
  return stream.bytes.size();
}

}  // namespace trans::seq
