/*
 * Checks lengths, counts and nesting for Reader before the data behind them is taken. A failure is
 * sticky: fail() keeps the first reason, and later reads give zeros or leave their output alone.
 * As the calls unwind, they add steps to the path that error() puts in front of the reason.
 */
#include "trans/Wire.h"

namespace trans {

void Reader::str(std::string& out) {
  std::uint32_t n = u32();
  if (failed_) return;
  if (n > limits_.maxString) {
    fail("string of " + std::to_string(n) + " bytes is over the cap of " +
         std::to_string(limits_.maxString));
    return;
  }
  if (!need(n)) return;
  out.assign(p_, n);
  p_ += n;
}

std::size_t Reader::count(std::size_t minElementSize) {
  std::uint32_t n = u32();
  if (failed_) return 0;
  if (n > limits_.maxCount) {
    fail("count " + std::to_string(n) + " is over the cap of " + std::to_string(limits_.maxCount));
    return 0;
  }
  // Dividing avoids an overflowing product: with 10 bytes left and elements of at least 4, 10 / 4
  // = 2, so a count of 3 is refused.
  if (minElementSize > 0 && n > remaining() / minElementSize) {
    fail("count " + std::to_string(n) + " needs at least " +
         std::to_string(static_cast<std::uint64_t>(n) * minElementSize) + " bytes, " +
         std::to_string(remaining()) + " left");
    return 0;
  }
  // elements_ stays at or below maxElements, so the subtraction cannot wrap.
  if (n > limits_.maxElements - elements_) {
    fail("more than " + std::to_string(limits_.maxElements) + " container elements in one record");
    return 0;
  }
  elements_ += n;
  return n;
}

bool Reader::enter() {
  if (failed_) return false;
  if (depth_ >= limits_.maxDepth) {
    fail("nesting deeper than " + std::to_string(limits_.maxDepth));
    return false;
  }
  // Counted only on success, so leave() belongs only to an enter() that gave true.
  ++depth_;
  return true;
}

void Reader::fail(std::string text) {
  if (failed_) return;
  failed_ = true;
  reason_ = std::move(text);
  p_ = end_;
}

// The path is built innermost first while the failure unwinds, so each step goes in
// front of what is there.
void Reader::addContext(std::string_view step) {
  if (path_.empty()) {
    path_ = std::string(step);
  } else if (path_.front() == '[') {
    // No dot goes before an index: "guid", then "[3]", then "item_map" grows to
    // "item_map[3].guid".
    path_ = std::string(step) + path_;
  } else {
    path_ = std::string(step) + "." + path_;
  }
}

std::string Reader::error() const {
  return path_.empty() ? reason_ : path_ + ": " + reason_;
}

void Reader::addIndex(std::size_t index) {
  addContext("[" + std::to_string(index) + "]");
}

void Reader::addKey(std::string_view key) {
  addContext("[\"" + std::string(key) + "\"]");
}

}  // namespace trans
