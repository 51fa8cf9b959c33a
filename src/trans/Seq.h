#pragma once
// seq: byte streams and their files, and records to streams by type or by name. A
// record name that the catalogue does not know, or a stream that does not decode, gives
// nothing and a line on "error".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "trans/Codec.h"

namespace trans::seq {

// A line on "error" for a stream that failed.
void logError(const std::string& text);

struct Stream {
  std::string bytes;
  bool operator==(const Stream&) const = default;
};

template <IsRecord T>
Stream object_to_stream(const T& record) {
  return Stream{encode(record)};
}
// The named record filled from a keyed value (absent fields at their defaults, other
// keys ignored).
std::optional<Stream> object_to_stream(std::string_view name, const core::Value& record);

std::optional<core::Value> stream_to_object(std::string_view name, const Stream& stream);
AnyMessage stream_to_record(std::string_view name, const Stream& stream);
template <IsRecord T>
std::optional<T> stream_to_object(const Stream& stream) {
  std::string error;
  auto record = decode<T>(stream.bytes, &error);
  if (!record) logError(error);
  return record;
}

// The whole file at a full path; an absent or unreadable file gives an empty stream.
Stream read_stream_file(const std::string& fullPath);
// Replaces the file at a path relative to the writable directory (folders are made);
// false, with a line on "error", when it cannot be written.
bool write_stream_file(std::string_view relativePath, const Stream& stream);

Stream string_to_stream(std::string_view text);
std::string stream_to_string(const Stream& stream);
std::size_t stream_length(const Stream& stream);

}  // namespace trans::seq
