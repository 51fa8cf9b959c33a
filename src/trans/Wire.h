#pragma once
// Wire: the byte-level writer and reader of the record encoding (docs/protocol.md).
// Numbers are little-endian and fixed-width, strings and bytes carry a uint32 length,
// containers a uint32 count. The reader trusts nothing: every length and count is
// checked against the bytes left and against the caps of Limits, and the first
// failure stops the decode with a message that names where it happened.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace trans {

static_assert(std::endian::native == std::endian::little,
              "the record encoding is written for little-endian hosts");

// Caps of one decode. The defaults hold the largest record the game sends (the whole
// player record) many times over.
struct Limits {
  std::size_t maxFrame = 16u << 20;     // bytes of one frame after its length prefix
  std::size_t maxString = 16u << 20;    // bytes of one string or bytes field
  std::size_t maxCount = 1u << 20;      // elements of one container
  std::size_t maxElements = 4u << 20;   // container elements of one whole decode
  std::size_t maxDepth = 64;            // nested records and containers
  std::size_t maxInflated = 64u << 20;  // unpacked size of one SCompressData
};

class Writer {
 public:
  Writer() = default;
  // Appends to an existing buffer (a frame around a record).
  explicit Writer(std::string start) : buf_(std::move(start)) {}

  void u8(std::uint8_t v) { out().push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) { raw(&v, sizeof v); }
  void u32(std::uint32_t v) { raw(&v, sizeof v); }
  void i8(std::int8_t v) { raw(&v, sizeof v); }
  void i16(std::int16_t v) { raw(&v, sizeof v); }
  void i32(std::int32_t v) { raw(&v, sizeof v); }
  void f32(float v) { raw(&v, sizeof v); }
  void str(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    out().append(s.data(), s.size());
  }
  void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
  void raw(const void* p, std::size_t n) { out().append(static_cast<const char*>(p), n); }

  // Overwrites 4 bytes already written (frame length, message id).
  void patchU32(std::size_t at, std::uint32_t v) { std::memcpy(out().data() + at, &v, sizeof v); }

  void reserve(std::size_t n) { buf_.reserve(n); }
  std::size_t size() const { return buf_.size(); }
  const std::string& bytes() const { return buf_; }
  std::string take() { return std::move(buf_); }

 private:
  std::string& out() { return buf_; }
  std::string buf_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes, const Limits& limits = {})
      : p_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(limits) {}

  std::uint8_t u8() {
    if (!need(1)) return 0;
    return static_cast<std::uint8_t>(*p_++);
  }
  std::uint16_t u16() { return fixed<std::uint16_t>(); }
  std::uint32_t u32() { return fixed<std::uint32_t>(); }
  std::int8_t i8() { return fixed<std::int8_t>(); }
  std::int16_t i16() { return fixed<std::int16_t>(); }
  std::int32_t i32() { return fixed<std::int32_t>(); }
  float f32() { return fixed<float>(); }
  void str(std::string& out);

  // A container count, checked against the caps and against the bytes left, given the
  // smallest encoded size of one element. Answers 0 after a failure.
  std::size_t count(std::size_t minElementSize);

  // Nesting guard around every record and container.
  bool enter();
  void leave() { --depth_; }

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
  bool failed() const { return failed_; }
  // The first failure with its field path ("data.item_map[3].guid: needs 4 bytes, 2 left").
  std::string error() const;
  const Limits& limits() const { return limits_; }

  void fail(std::string text);
  // Adds one step of the field path ("name" or "[3]") as a failure unwinds.
  void addContext(std::string_view step);
  void addIndex(std::size_t index);
  void addKey(std::string_view key);

 private:
  template <class T>
  T fixed() {
    if (!need(sizeof(T))) return T{};
    T v;
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }
  bool need(std::size_t n) {
    if (failed_) return false;
    if (remaining() < n) {
      fail("needs " + std::to_string(n) + " bytes, " + std::to_string(remaining()) + " left");
      return false;
    }
    return true;
  }

  const char* p_;
  const char* end_;
  Limits limits_;
  std::size_t depth_ = 0;
  std::size_t elements_ = 0;
  bool failed_ = false;
  std::string reason_;
  std::string path_;
};

}  // namespace trans
