#pragma once
// Zlib: packing and unpacking of SCompressData (a zlib stream and its unpacked size).
// Unpacking trusts neither field: the size is capped before anything is allocated and
// the stream must unpack to exactly that many bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "trans/Codec.h"

namespace trans::zlib {

SCompressData compress(std::string_view raw);

// The unpacked bytes, or nothing (with the reason in *error) when the stream is broken,
// unpacks to another length than `size`, or `size` is over the cap.
std::optional<std::string> uncompress(std::string_view data, std::size_t size,
                                      std::string* error = nullptr,
                                      std::size_t cap = Limits{}.maxInflated);
std::optional<std::string> uncompress(const SCompressData& packed, std::string* error = nullptr,
                                      std::size_t cap = Limits{}.maxInflated);

// A record encoded and packed, and back (the player record and the copy state travel so).
template <IsRecord T>
SCompressData compressRecord(const T& record) {
  return compress(encode(record));
}
template <IsRecord T>
std::optional<T> uncompressRecord(const SCompressData& packed, std::string* error = nullptr,
                                  const Limits& limits = {}) {
  auto raw = uncompress(packed, error, limits.maxInflated);
  if (!raw) return std::nullopt;
  return decode<T>(*raw, error, limits);
}

}  // namespace trans::zlib
