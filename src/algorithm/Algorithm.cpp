/*
 * Finds a value in an ascending list by halving; the public overloads all hand over to one search
 * template, so misses and repeated values follow one rule for every element type.
 */
#include "algorithm/Algorithm.h"

namespace core {

namespace {

template <class T, class V>
std::size_t search(std::span<const T> list, const V& value) {
  // 1-based bounds, as the positions the callers receive.
  std::size_t low = 1;
  // An empty list gives high 0, so the loop is skipped and the answer is 0.
  std::size_t high = list.size();
  while (low <= high) {
    // Rounds down: in 5,5,5,5 the first probe for 5 is 1 + 3 / 2 = 2, and 2 is returned.
    std::size_t mid = low + (high - low) / 2;
    const T& probe = list[mid - 1];
    if (probe == value) return mid;
    if (probe < value) {
      low = mid + 1;
    } else {
      if (mid == 1) break;
      high = mid - 1;
    }
  }
  return 0;
}

}  // namespace

std::size_t Algorithm::binarySearch(std::span<const std::int32_t> list, std::int32_t value) {
  return search(list, value);
}
std::size_t Algorithm::binarySearch(std::span<const std::uint32_t> list, std::uint32_t value) {
  return search(list, value);
}
std::size_t Algorithm::binarySearch(std::span<const std::int64_t> list, std::int64_t value) {
  return search(list, value);
}
std::size_t Algorithm::binarySearch(std::span<const double> list, double value) {
  return search(list, value);
}
std::size_t Algorithm::binarySearch(std::span<const std::string> list, std::string_view value) {
  return search(list, value);
}

}  // namespace core
