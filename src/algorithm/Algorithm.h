#pragma once
// Algorithm: searches over ascending lists (the campaign's copy ids and the like).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

class Algorithm {
 public:
  // Position of the value counting from 1, or 0 when absent. Each step probes the
  // lower middle of the remaining range, which fixes the answer for repeated values.
  static std::size_t binarySearch(std::span<const std::int32_t> list, std::int32_t value);
  static std::size_t binarySearch(std::span<const std::uint32_t> list, std::uint32_t value);
  static std::size_t binarySearch(std::span<const std::int64_t> list, std::int64_t value);
  static std::size_t binarySearch(std::span<const double> list, double value);
  static std::size_t binarySearch(std::span<const std::string> list, std::string_view value);
};

}  // namespace core
